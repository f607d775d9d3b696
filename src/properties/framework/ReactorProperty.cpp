/*
 * Provides what reactors share: reaction records by id, a vector of amounts per compound, and the
 * matching of species names to the package's compounds. BindSpeciesKeys has to run before
 * BuildStoichiometry, because FindSpeciesCompound matches nothing while both key indexes are
 * unset. BuildStoichiometry takes the reactor whose records it reads as an argument, and
 * ReactionSource can supply it. All four compound-list notices end in CompoundListChanged, which
 * gets true only for an addition.
 */
#include "properties/framework/ReactorProperty.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

ReactorProperty::ReactorProperty(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

ReactorProperty::~ReactorProperty() = default;

void ReactorProperty::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    // Called after the base notice, so an override sees the property as the base has left it.
    CompoundListChanged(true);
}

void ReactorProperty::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    CompoundListChanged(false);
}

void ReactorProperty::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    CompoundListChanged(false);
}

void ReactorProperty::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    CompoundListChanged(false);
}

double* ReactorProperty::ReactAt(double reactFlag, const double*) { return React(reactFlag); }

int ReactorProperty::ReactFrom(const double*) { return kAnyReactionCount; }

Reaction* ReactorProperty::FindReaction(int id) const
{
    const auto found = reactions_.find(id);
    return found != reactions_.end() ? found->second.get() : nullptr;
}

Reaction* ReactorProperty::AddReaction(int id, int speciesCount, int coefficientCount, const double* coefficients,
                                       const double* stoichiometry, const std::string* names)
{
    if (reactions_.count(id) != 0) return nullptr;
    auto record =
        std::make_unique<Reaction>(id, coefficientCount, coefficients, speciesCount, stoichiometry, names);
    // Taken before the move, which empties record. The map owns the object on the heap, so the
    // pointer stays good while the record exists.
    Reaction* added = record.get();
    reactions_.emplace(id, std::move(record));
    return added;
}

int ReactorProperty::SetReactionCoeffs(int id, int count, const double* values)
{
    Reaction* reaction = FindReaction(id);
    if (reaction == nullptr || count < 0 || (count > 0 && values == nullptr)) return -1;
    double* c = reaction->Coefficients();
    // A count of 2 sets c0 and c1 and clears the other four; a count of 8 uses the first six
    // values. Count 0 clears them all and may come with null values. The reaction's stated
    // coefficient count does not change.
    for (int i = 0; i < Reaction::kMaxCoefficients; ++i) c[i] = i < count ? values[i] : 0.0;
    return 0;
}

std::string ReactorProperty::GetSpeciesName(int id, int species) const
{
    const Reaction* reaction = FindReaction(id);
    if (reaction == nullptr || species < 0 || species >= reaction->SpeciesCount()) return "Unknown Species";
    return reaction->SpeciesName(species);
}

std::string ReactorProperty::GetReactionDesc(int id) const
{
    const Reaction* reaction = FindReaction(id);
    return reaction != nullptr ? reaction->Description() : "Unknown Reaction Id";
}

double ReactorProperty::LnK(int id, double T) const
{
    const Reaction* reaction = FindReaction(id);
    // The 0 for an unknown id reads as K = 1; a caller that must tell the two apart should use
    // FindReaction.
    return reaction != nullptr ? reaction->LnK(T) : 0.0;
}

void ReactorProperty::SizeResultVector()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    // Grows only, so a reactor at a steady compound count allocates nothing.
    if (static_cast<int>(resultVector_.size()) < n) resultVector_.assign(static_cast<size_t>(n), 0.0);
}

void ReactorProperty::SetResultVector(const double* source)
{
    SizeResultVector();
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    // A null source leaves the current amounts alone, apart from any growth above.
    if (source != nullptr) std::copy_n(source, n, resultVector_.begin());
}

double ReactorProperty::CopyResultVector(double* destination)
{
    SizeResultVector();
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    double sum = 0.0;
    // Only the current compounds are summed, not a leftover tail; a null destination asks for the
    // sum alone.
    for (int i = 0; i < n; ++i) {
        sum += resultVector_[static_cast<size_t>(i)];
        if (destination != nullptr) destination[i] = resultVector_[static_cast<size_t>(i)];
    }
    return sum;
}

void ReactorProperty::BindSpeciesKeys()
{
    if (package_ == nullptr) return;
    casnIndex_ = package_->GetStringConstantIndex("CASN");
    nameIndex_ = package_->GetStringConstantIndex("Name");
}

int ReactorProperty::FindSpeciesCompound(const std::string& species) const
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    for (int i = 0; i < n; ++i) {
        // Both keys are tried on one compound before moving to the next, so an earlier compound
        // matching by CAS number wins over a later one matching by name.
        if (nameIndex_ != kNotFound && package_->CompoundStringValue(nameIndex_, i) == species) return i;
        if (casnIndex_ != kNotFound && package_->CompoundStringValue(casnIndex_, i) == species) return i;
    }
    return -1;
}

void ReactorProperty::BuildStoichiometry(const ReactorProperty& source, int n, int r, bool dropUnmatched,
                                         std::vector<double>& nu) const
{
    nu.assign(static_cast<size_t>(std::max(n, 0) * std::max(r, 0)), 0.0);
    for (int k = 0; k < r; ++k) {
        // The column number is itself the reaction id, so records with ids outside 0 .. r-1 are
        // never read.
        const Reaction* reaction = source.FindReaction(k);
        if (reaction == nullptr) continue;
        for (int s = 0; s < reaction->SpeciesCount(); ++s) {
            const int i = FindSpeciesCompound(reaction->SpeciesName(s));
            if (i >= 0) {
                // Rows are compounds and columns are reactions: with r = 2, compound 2 in reaction
                // 1 lands at 2 * 2 + 1 = 5.
                nu[static_cast<size_t>(i * r + k)] = reaction->Stoichiometry(s);
            } else if (dropUnmatched) {
                // Species handled earlier may already have filled part of this column, and a
                // partial reaction would not balance. Leaving the loop keeps later species from
                // writing to it again.
                for (int c = 0; c < n; ++c) nu[static_cast<size_t>(c * r + k)] = 0.0;
                break;
            }
        }
    }
}

TOVProperty* ReactorProperty::FindActivityProperty(const std::string& name) const
{
    if (package_ == nullptr) return nullptr;
    // A name the package does not know falls through to the standard property instead of failing.
    if (!name.empty())
        if (TOVProperty* named = package_->GetPropertyByName(name)) return named;
    return package_->GetStdProperty(kStdLnActivityCoefficient);
}

bool ReactorProperty::EvaluateLnGamma(TOVProperty* activity, int n, double* lnGamma)
{
    const double* values = activity != nullptr ? activity->CalculateVector() : nullptr;
    bool complete = true;
    for (int i = 0; i < n; ++i) {
        lnGamma[i] = values != nullptr ? values[i] : 0.0;
        // The undefined marker is an ordinary finite number and needs its own test. The loop goes
        // on after a bad value so that all n outputs are written; without any values the zeros
        // count as complete.
        complete = complete && std::isfinite(lnGamma[i]) && lnGamma[i] != kUndefinedValue;
    }
    return complete;
}

ReactorProperty& ReactorProperty::ReactionSource() const
{
    ReactorProperty* record = package_ != nullptr ? package_->GetReactor() : nullptr;
    // The cast is needed because this method is const while the result is mutable; callers can
    // change this reactor through it.
    return record != nullptr ? *record : const_cast<ReactorProperty&>(*this);
}

void ReactorProperty::LogSolveLimit(Logger* logger) const
{
    Logger::Write(Name() + ": an equilibrium solve ended at its iteration limit; the last iterate is kept", logger,
                  kLogWarn);
}
