/*
 * Works out which declared constants each compound lacks and caches the answer, so that a query
 * costs only a walk over the lacking compounds. The queries all pass through Refresh, which
 * recomputes when the fields, the exemptions, the package or its constants stamp have changed.
 * Check ties the parts together: it finds the first offender and leaves its message on the
 * package.
 */
#include "properties/framework/RequiredConstants.h"

#include <algorithm>

#include "foundation/Constants.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// As the models count a compound present.
constexpr double kRequiredPresentFraction = 1e-38;

}  // namespace

void RequiredConstants::Declare(std::initializer_list<const char*> fields)
{
    fields_.assign(fields.begin(), fields.end());
    fresh_ = false;
    ++declarations_;
}

// Equal flags return early, which keeps the cached result and the process-wide count unchanged.
void RequiredConstants::Exempt(const std::vector<uint8_t>& flags)
{
    if (flags == exempt_) return;
    exempt_ = flags;
    fresh_ = false;
    // A package's "nothing lacks" may change with it.
    ++declarations_;
}

void RequiredConstants::Refresh(const TOVPropertyPackage& package)
{
    // The stamp is compared together with the package address, as a stamp only has meaning for the
    // package it came from.
    if (fresh_ && seen_ == &package && stamp_ == package.GetConstantsStamp()) return;
    const int n = std::max(package.GetCompoundCount(), 0);
    missing_.assign(static_cast<size_t>(n), -1);
    lacking_.clear();
    for (size_t f = 0; f < fields_.size(); ++f) {
        // A field the package's layout lacks reads as the marker for every compound.
        const int row = package.FindCompoundDoublePropIndex(fields_[f]);
        for (int i = 0; i < n; ++i) {
            // The first declared field that fails is kept: if fields 1 and 2 are both unusable,
            // the entry stays 1 and the message names field 1.
            if (missing_[static_cast<size_t>(i)] >= 0) continue;
            // Compounds beyond the end of the flags count as not exempt.
            if (static_cast<size_t>(i) < exempt_.size() && exempt_[static_cast<size_t>(i)] != 0) continue;
            if (!IsUsableValue(package.CompoundDoubleValue(i, row))) missing_[static_cast<size_t>(i)] = static_cast<int>(f);
        }
    }
    for (int i = 0; i < n; ++i)
        if (missing_[static_cast<size_t>(i)] >= 0) lacking_.push_back(i);
    seen_ = &package;
    stamp_ = package.GetConstantsStamp();
    fresh_ = true;
}

int RequiredConstants::FirstLacking(const TOVPropertyPackage& package, const double* x, int n)
{
    Refresh(package);
    for (int i : lacking_) {
        // lacking_ is in ascending order, so the later entries are out of range too.
        if (i >= n) break;
        // Without a composition every compound counts as present.
        if (x == nullptr || x[i] > kRequiredPresentFraction) return i;
    }
    return -1;
}

bool RequiredConstants::Has(const TOVPropertyPackage& package, int i)
{
    Refresh(package);
    return i < 0 || i >= static_cast<int>(missing_.size()) || missing_[static_cast<size_t>(i)] < 0;
}

std::string RequiredConstants::LackingText(const TOVPropertyPackage& package, int i, const std::string& who)
{
    Refresh(package);
    if (i < 0 || i >= static_cast<int>(missing_.size()) || missing_[static_cast<size_t>(i)] < 0) return "";
    const int nameRow = package.GetStringConstantIndex("Name");
    std::string name = nameRow >= 0 ? package.CompoundStringValue(nameRow, i) : std::string();
    if (name.empty()) name = "at position " + std::to_string(i);
    return who + ": compound " + name + " has no " + fields_[static_cast<size_t>(missing_[static_cast<size_t>(i)])] +
           "; the property has no value while it is present (a host gives the constant with the compound, "
           "TovAddGeneralCompound, or a boiling point to estimate it from)";
}

bool RequiredConstants::Check(TOVPropertyPackage& package, const double* x, int n, const std::string& who)
{
    const int i = FirstLacking(package, x, n);
    if (i < 0) return true;
    package.NoteModelFailure(LackingText(package, i, who));
    return false;
}
