// Compounds the host describes itself, and bulk changes of the compounds'
// owner text.
#include <cstddef>
#include <string>

#include <algorithm>
#include <vector>

#include "compounds/CompoundExportText.h"
#include "foundation/numerics/CorrelationForms.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVPureComponentEstimator.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "foundation/Constants.h"
#include "properties/framework/TOVPropertyPackage.h"

bool TOVPropertyPackage::AddGeneralCompound(std::span<const std::string> texts, std::span<const int32_t> integers,
                                            std::span<const double> doubles)
{
    TOVPureComponent* compound = NewCompound();
    const int index = GetCompoundCount() - 1;
    try {
        // The setters ignore positions beyond the layout, so longer lists
        // cannot write outside the tables.
        for (size_t k = 0; k < texts.size() && k < static_cast<size_t>(compound->StringCount()); ++k)
            compound->SetStringValue(static_cast<int>(k), texts[k]);
        for (size_t k = 0; k < integers.size() && k < static_cast<size_t>(compound->LongCount()); ++k)
            compound->SetLongValue(static_cast<int>(k), integers[k]);
        for (size_t k = 0; k < doubles.size() && k < static_cast<size_t>(compound->DoubleCount()); ++k)
            compound->SetDoubleValue(static_cast<int>(k), doubles[k]);
    } catch (...) {
        RemoveCompoundObject(index);
        throw;
    }
    return CompleteNewCompound(index);
}

bool TOVPropertyPackage::CompleteNewCompound(int index, bool requireWeight)
{
    TOVPureComponent* compound = GetCompoundAt(index);
    try {
        if (TOVPureComponentEstimator* estimator = GetEstimator()) {
            // A failed estimate still adds the compound: the report says what
            // stayed missing.
            estimator->EstimateMissingProperties(*compound, GetPropertyPackageName());
            compound->estimationReport = estimator->GetMessage();
        }
    } catch (...) {
        // Nothing but the list knows the compound yet; leaving it there would
        // give the package a compound its arrays and properties never saw.
        RemoveCompoundObject(index);
        throw;
    }
    // Every amount the package converts (mass fractions, densities, the
    // mixtures' weights) needs the molecular weight: without one, and without
    // a formula to compute it from, the compound cannot join.
    const int32_t mw = requireWeight ? compound->GetDoubleIndex("MolecularWeight") : -1;
    if (mw >= 0 && !IsUsableValue(compound->DoublePropertyAt(mw).value)) {
        NoteModelFailure("compound " + compound->GetStringValueByName("Name") +
                         " has no molecular weight (give MolecularWeight, or a Formula to compute it from)");
        RemoveCompoundObject(index);
        return false;
    }
    AddCompound(index);
    TOVPureComponent::RegisterCompoundAsTokenObj(compound, this);
    return true;
}

TOVPureComponent* TOVPropertyPackage::CreateHypotheticalCompoundObject(const CompoundCreationSpec& spec)
{
    TOVPureComponent empty;
    const TOVPureComponent& layout = compoundMapping_ != nullptr ? *compoundMapping_ : empty;
    auto* compound = new TOVPureComponent(layout, spec.textPairs, spec.longPairs, spec.doublePairs);
    AppendCompound(compound);
    return compound;
}

namespace {

Logger* PackageLogger() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TOVPropertyPackage"); }

// Takes the double pairs of a hypothetical compound. Extended-Antoine pairs
// ("ExtAntoine0" ... "ExtAntoine5" and the range "ExtAntoine6", "ExtAntoine7")
// become Antoine5Log coefficients unless an Antoine5 variable is given
// directly (a direct value wins; later extended pairs are passed over).
void TakeDoublePairs(TOVPureComponent& compound, const std::vector<std::pair<std::string, double>>& pairs)
{
    int mode = 0;
    double extended[8] = {};
    std::vector<bool> taken(static_cast<size_t>(compound.DoubleCount()), false);
    for (const auto& [name, value] : pairs) {
        if (StartsWithKeyword("extantoine", name, "EXTANTOINE")) {
            if (mode == -1) continue;
            const char* start = name.c_str() + std::min<size_t>(10, name.size());
            const char* end = start;
            const long k = tov::CStrtol(start, &end);
            if (end != start && k >= 0 && k <= 7) extended[k] = value;
            mode = 1;
            continue;
        }
        const int index = compound.GetDoubleIndex(name);
        if (index != kCompoundNotFound) {
            if (!taken[static_cast<size_t>(index)]) {
                compound.SetDoubleValue(index, value);
                taken[static_cast<size_t>(index)] = true;
            }
            if (name.compare(0, 8, "Antoine5") == 0) mode = -1;
            continue;
        }
        Logger* logger = PackageLogger();
        if (logger != nullptr && logger->Enabled(kLogWarn))
            Logger::Write("Unrecognized property " + name + ", value (" + tov::FormatDefaultDouble(value) +
                              ") discarded.",
                          logger, kLogWarn);
    }
    if (mode != 1) return;
    std::vector<double> converted;
    if (!ConvertCorrelationForm("ExtendedAntoine", "Antoine5Log", converted, extended, extended[6], extended[7]))
        return;
    static const char* const kNames[5] = {"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD",
                                          "Antoine5LogE"};
    for (int k = 0; k < 5; ++k) compound.SetDoubleValueByName(kNames[k], converted[static_cast<size_t>(k)]);
    compound.SetDoubleValueByName("Antoine5LogTmin", extended[6]);
    compound.SetDoubleValueByName("Antoine5LogTmax", extended[7]);
}

}  // namespace

bool TOVPropertyPackage::AddHypotheticalCompound(const CompoundCreationSpec& spec)
{
    TOVPureComponent* compound = CreateHypotheticalCompoundObject(spec);
    const int index = GetCompoundCount() - 1;
    try {
        const CreationInfoText info = BuildCreationInfoText(spec);
        if (!info.given) compound->SetStringValueByName("CreationInfo", info.text);
        for (int i = 0; i < compound->StringCount(); ++i)
            for (const auto& [name, text] : spec.textPairs)
                if (name == compound->StringPropertyAt(i).name) {
                    compound->SetStringValue(i, text);
                    break;
                }
        for (int i = 0; i < compound->LongCount(); ++i)
            for (const auto& [name, value] : spec.longPairs)
                if (name == compound->LongPropertyAt(i).name) {
                    compound->SetLongValue(i, value);
                    break;
                }
        TakeDoublePairs(*compound, spec.doublePairs);
    } catch (...) {
        RemoveCompoundObject(index);
        throw;
    }
    return CompleteNewCompound(index, true);
}

void TOVPropertyPackage::ReplaceCompoundOwner(const std::string& newOwner, const std::string& oldOwner)
{
    const int owner = GetStringConstantIndex("Owner");
    if (owner == kNotFound) return;
    for (int i = 0; i < GetCompoundCount(); ++i) {
        TOVPureComponent* compound = GetCompoundAt(i);
        if (compound == nullptr) continue;
        // The compound's own position of "Owner": every compound copies the
        // mapping's layout, but look it up rather than trust that.
        const int k = compound->GetStringIndex("Owner");
        if (k == kCompoundNotFound) continue;
        if (compound->StringPropertyAt(k).value == oldOwner) compound->SetStringValue(k, newOwner);
    }
}
