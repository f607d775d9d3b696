/*
 * Decides which compounds may seed a trial phase, giving each a flag of 1 or 0. Bind looks up the
 * property rows, text columns and vapour-pressure property once; CalculateVector then reads the
 * package's state and start-rule number and passes the flags to the matching rule, while phase
 * type 0 has a test of its own. The key oil and the amine flag are cached and refreshed by Bind
 * and the compound-list events, so Bind has to run before the first evaluation.
 */
#include "models/activity/TovStartPhaseSplit.h"

#include <algorithm>

#include "compounds/ChemicalFamilies.h"
#include "compounds/LeeKeslerVaporPressure.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStartPhaseSplit, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kPresentFraction = 1e-10;
// A vapour compound this far above its critical temperature may seed a phase.
constexpr double kSupercriticalMargin = 150.0;
// Rule 5 never seeds a phase from a compound with a lower critical temperature.
constexpr double kStandardMinimumTc = 298.0;
// Applies only when the oilKeyCompoundLimit option is set: of oils with molecular weights 300, 500
// and 700 the key oil is then the 500 one, otherwise the 700 one.
constexpr double kOilKeyMolecularWeightLimit = 563.1;

// These numbers are compared with what GetStabTestInitFlag returns, so they cannot be renumbered
// here alone.
enum StabTestInit : int {
    kWorkingSaving = 0,
    kAll = 1,
    kOrrin1 = 2,
    kOrrin2 = 3,
    kDatabase = 4,
    kStandard = 5,
};

}  // namespace

TovStartPhaseSplit::TovStartPhaseSplit(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(rows_, rows_ + kRowCount, kNotFound);
}

void TovStartPhaseSplit::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        // Entry r fills rows_[r], so the order must match the row constants passed to Value.
        const char* const names[kRowCount] = {"MinT", "MaxT", "MinP", "MaxP", "CriticalTemperature",
                                              "CriticalPressure", "AcentricFactor", "MolecularWeight"};
        for (int r = 0; r < kRowCount; ++r) rows_[r] = package_->FindCompoundDoublePropIndex(names[r]);
        casIndex_ = package_->GetStringConstantIndex("CASN");
        familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
        vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
    }
    // Has to follow the lookups, since the search reads family texts and molecular weights through
    // them.
    FindHeaviestOil();
    Invalidate();
    bound_ = 1;
}

// The cached oil is a position in the compound list, so a change of the list or its order can make
// it stale.
void TovStartPhaseSplit::OnCompoundAdded(int) { FindHeaviestOil(); }
void TovStartPhaseSplit::OnCompoundDeleted(int) { FindHeaviestOil(); }
void TovStartPhaseSplit::OnCompoundsExchanged(int, int) { FindHeaviestOil(); }
void TovStartPhaseSplit::OnCompoundMoved(int, int) { FindHeaviestOil(); }

double TovStartPhaseSplit::Value(int row, int i) const { return package_->CompoundDoubleValue(i, rows_[row]); }

const std::string& TovStartPhaseSplit::Family(int i) const { return package_->CompoundStringValue(familyIndex_, i); }

// Classifies a family text once and remembers the answer by position. The stored text is compared
// on each call, so a moved or replaced compound is classified again instead of inheriting the old
// answer.
bool TovStartPhaseSplit::IsHydrocarbon(int i) const
{
    const std::string& family = Family(i);
    if (i < 0) return IsHydrocarbonFamilyText(family);
    const size_t at = static_cast<size_t>(i);
    if (at >= families_.size()) families_.resize(at + 1);
    KnownFamily& known = families_[at];
    if (!known.known || known.text != family) {
        known.text = family;
        known.hydrocarbon = IsHydrocarbonFamilyText(family);
        known.known = true;
    }
    return known.hydrocarbon;
}

// In an amine package carbon dioxide and hydrogen sulfide, given by CAS number, are kept out of
// the work-saving and standard rules; the other rules do not ask.
bool TovStartPhaseSplit::IsAmineExcluded(int i) const
{
    if (!aminePackage_) return false;
    const std::string& cas = package_->CompoundStringValue(casIndex_, i);
    return cas == "124-38-9" || cas == "7783-06-4";
}

bool TovStartPhaseSplit::WithinLimits(int i, double P, double T) const
{
    const TOVPureComponent* compound = package_->GetCompoundAt(i);
    return compound != nullptr && compound->IsWithinLimits(P, T);
}

void TovStartPhaseSplit::FindHeaviestOil()
{
    heaviestOil_ = kNotFound;
    if (package_ == nullptr) return;
    // The name is read here, not per evaluation: reading it copies the text.
    aminePackage_ = package_->PropertyPackageName() == "Amine";
    // Only the two Orrin rules use the key oil; under other settings it stays kNotFound.
    const int m = package_->GetStabTestInitFlag();
    if (m != kOrrin1 && m != kOrrin2) return;
    const bool limited = FlashOptions().oilKeyCompoundLimit != 0;
    double heaviest = -1.0;
    for (int i = 0; i < package_->GetCompoundCount(); ++i) {
        if (Family(i) != "OIL") continue;
        const double mw = Value(kMw, i);
        if (mw > heaviest && (!limited || mw < kOilKeyMolecularWeightLimit)) {
            heaviestOil_ = i;
            heaviest = mw;
        }
    }
}

// Judges a compound by the first test that has data: key oil, stored limits, critical point with
// vapour pressure, and last a Lee-Kesler estimate. Composition plays no part, so an absent
// compound can be flagged too.
void TovStartPhaseSplit::ApplyOrrinRule(double* flags, int n, const double* lnPsat, double P, double T) const
{
    for (int i = 0; i < n; ++i) {
        if (Family(i) == "OIL") {
            flags[i] = i == heaviestOil_ ? 1.0 : 0.0;
            continue;
        }
        const double minT = Value(kMinT, i), maxT = Value(kMaxT, i);
        const double minP = Value(kMinP, i), maxP = Value(kMaxP, i);
        if (minT != kUndefinedValue && maxT != kUndefinedValue && minP != kUndefinedValue && maxP != kUndefinedValue) {
            flags[i] = (minP <= P && P <= maxP && minT <= T && T <= maxT) ? 1.0 : 0.0;
            continue;
        }
        const double Tc = Value(kTc, i), Pc = Value(kPc, i);
        if (Pc < P && Tc < T) {
            flags[i] = 0.0;
        } else if (lnPsat != nullptr) {
            // A logarithm of exactly 0 counts as a missing value. Otherwise 1 means P exceeds the
            // vapour pressure: a logarithm of 4, about 54.6, against P = 100 gives 1.
            flags[i] = lnPsat[i] != 0.0 && BoundedExp(lnPsat[i]) < P ? 1.0 : 0.0;
        } else {
            // The correlation returns the logarithm of Psat/Pc, so Pc scales it back: Pc = 4000
            // with a logarithm of -2 gives about 541.
            const double estimate = Pc * BoundedExp(LeeKeslerLnReducedVaporPressure(T / Tc, Value(kOmega, i)));
            flags[i] = estimate < P ? 1.0 : 0.0;
        }
    }
}

// Flags the present compounds that are within their limits, then settles the heaviest and lightest
// hydrocarbon and the heaviest other compound separately.
void TovStartPhaseSplit::ApplyWorkSavingRule(double* flags, int n, const double* x, const double* lnPsat, double P,
                                             double T) const
{
    int heavyHc = -1, lightHc = -1, heavyOther = -1;
    double heavyHcMw = -1.0, lightHcMw = 1e38, heavyOtherMw = -1.0;
    for (int i = 0; i < n; ++i) {
        flags[i] = 0.0;
        if (x[i] <= kPresentFraction || IsAmineExcluded(i)) continue;
        if (!(lnPsat != nullptr && lnPsat[i] == 0.0) && WithinLimits(i, P, T)) flags[i] = 1.0;
        const double mw = Value(kMw, i);
        if (IsHydrocarbon(i)) {
            if (mw > heavyHcMw) heavyHc = i, heavyHcMw = mw;
            if (mw < lightHcMw) lightHc = i, lightHcMw = mw;
        } else if (mw > heavyOtherMw) {
            heavyOther = i, heavyOtherMw = mw;
        }
    }
    // With a single hydrocarbon heavyHc and lightHc are the same compound, and the loop below can
    // take this flag away again.
    if (heavyHc >= 0) flags[heavyHc] = 1.0;
    for (int i : {lightHc, heavyOther}) {
        if (i < 0) continue;
        // Without vapour pressures, a compound whose critical temperature is not below T keeps the
        // flag it already has.
        if (lnPsat != nullptr && lnPsat[i] == 0.0) flags[i] = 0.0;
        else if (Value(kTc, i) < T) flags[i] = 0.0;
        else if (lnPsat != nullptr) flags[i] = BoundedExp(lnPsat[i]) < P ? 1.0 : 0.0;
    }
}

void TovStartPhaseSplit::ApplyStandardRule(double* flags, int n, const double* x, const double* lnPsat, double P,
                                           double T) const
{
    int heavyHc = -1, lightHc = -1;
    double heavyHcMw = -1.0, lightHcMw = 1e38;
    for (int i = 0; i < n; ++i) {
        flags[i] = 0.0;
        if (x[i] <= kPresentFraction || IsAmineExcluded(i)) continue;
        // The limits come first: a compound inside them is flagged whatever its critical
        // temperature, and does not compete for heaviest or lightest hydrocarbon.
        if (WithinLimits(i, P, T)) {
            flags[i] = 1.0;
            continue;
        }
        if (Value(kTc, i) < kStandardMinimumTc) continue;
        if (IsHydrocarbon(i)) {
            const double mw = Value(kMw, i);
            if (mw > heavyHcMw) heavyHc = i, heavyHcMw = mw;
            if (mw < lightHcMw) lightHc = i, lightHcMw = mw;
            continue;
        }
        const std::string& family = Family(i);
        const bool neverSeeds = family == "LX" || family == "IG" || family == "TOV1" || family == "TOV2" ||
                                family == "TOV3";
        flags[i] = neverSeeds ? 0.0 : 1.0;
    }
    // The candidates are hydrocarbons outside their limits; those between the two extremes in
    // molecular weight keep 0.
    if (heavyHc >= 0) flags[heavyHc] = 1.0;
    if (lightHc >= 0) {
        flags[lightHc] = Value(kTc, lightHc) > T ? 1.0 : 0.0;
        if (lnPsat != nullptr) flags[lightHc] = BoundedExp(lnPsat[lightHc]) < P ? 1.0 : 0.0;
    }
}

double* TovStartPhaseSplit::CalculateVector()
{
    double* flags = values_.get();
    if (flags == nullptr || package_ == nullptr) return flags;
    // Taking the smaller count keeps the loops inside both the flag array and the compound list.
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    if (n <= 0) return flags;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    if (package_->GetPhaseType() == 0) {
        // With Tc = 190.6 K, T = 350 K is 159.4 K above it and gives 1, while 300 K is only 109.4
        // K above and gives 0.
        for (int i = 0; i < n; ++i) flags[i] = T - Value(kTc, i) > kSupercriticalMargin ? 1.0 : 0.0;
        return flags;
    }
    const double* x = package_->GetComposition();
    const int m = package_->GetStabTestInitFlag();
    // Called only in the cases that need it, so the other rules skip the calculation. Null tells a
    // rule to do without vapour pressures.
    auto vapourPressures = [&]() -> const double* {
        return vapourPressure_ != nullptr ? vapourPressure_->CalculateVector() : nullptr;
    };
    switch (m) {
        case kAll:
            std::fill(flags, flags + n, 1.0);
            break;
        case kDatabase:
            for (int i = 0; i < n; ++i) flags[i] = x[i] > kPresentFraction && WithinLimits(i, P, T) ? 1.0 : 0.0;
            break;
        case kOrrin1:
        case kOrrin2:
            ApplyOrrinRule(flags, n, vapourPressures(), P, T);
            break;
        case kWorkingSaving:
            ApplyWorkSavingRule(flags, n, x, vapourPressures(), P, T);
            break;
        case kStandard:
            ApplyStandardRule(flags, n, x, vapourPressures(), P, T);
            break;
        default:
            break;
    }
    return flags;
}
