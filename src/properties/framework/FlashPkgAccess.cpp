/*
 * Puts one interface between the flash calculations and a property package: it loads phase type,
 * pressure, temperature and composition into the package, evaluates a property there and hands
 * back the result. Package property and constant indices are looked up once at binding, so a
 * change of package has to go through Init or BindPackage before further calls. The vector
 * evaluations share the package's current state and one scratch block, so a returned pointer
 * should be used or copied before the next evaluation. On top of these evaluations sit vapour
 * pressures, start phase splits, reactions and two routines that decide whether a phase is vapour
 * or liquid through a cascade of tests.
 */
#include "properties/framework/FlashPkgAccess.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "compounds/ChemicalFamilies.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/LnPhiOfBothTypes.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/StartPhaseSplitAccess.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Step of the forward temperature difference in CalcLnFugCoefWithDT, used both to shift the
// temperature and to divide the difference, so the two stay consistent.
constexpr double kDTStep = 0.01;
constexpr double kPureCompoundFraction = 0.9999;
constexpr double kCompressibilityLimit = 0.000049346;
constexpr double kDefaultZThreshold = 0.3;
constexpr double kMaxLnPressure = 1100.0;
constexpr const char* kExternalEquationPackage = "KYRRefProp";
constexpr const char* kWaterCas = "7732-18-5";

// Looked up on every evaluation: kept as strings so a look-up allocates nothing.
const std::string& AntoineName()
{
    static const std::string name = "TovLnAntoine5VapourPressure";
    return name;
}
const std::string& StartPhaseSplitName()
{
    static const std::string name = "TovStartPhaseSplit";
    return name;
}

// Clears the package's per-phase data pointer when an evaluation ends, also
// when the model throws.
class EvaluationHintScope {
public:
    // The hint is set on construction and reset to null on destruction, so the object has to live
    // until the property call has returned. Scopes do not nest: an inner one would leave the outer
    // evaluation with a null hint, because the previous pointer is not restored.
    EvaluationHintScope(TOVPropertyPackage& package, PropertyResultCache* hint) : package_(package)
    {
        package_.SetEvaluationHint(hint);
    }
    ~EvaluationHintScope() { package_.SetEvaluationHint(nullptr); }
    EvaluationHintScope(const EvaluationHintScope&) = delete;
    EvaluationHintScope& operator=(const EvaluationHintScope&) = delete;

private:
    TOVPropertyPackage& package_;
};

// Folds every negative look-up result into kUnknownIndex, so later code compares with one marker
// instead of testing for several negative codes.
int ParameterIndex(const TOVPropertyPackage& package, const char* name)
{
    const int index = package.FindCompoundDoublePropIndex(name);
    return index < 0 ? FlashPkgAccess::kUnknownIndex : index;
}

// Accepts a model result as a number only if it is finite and neither of the two markers for a
// missing value. The identification tests call it before comparing, since a marker would otherwise
// pass as a very small value and choose a phase.
bool Defined(double v) { return std::isfinite(v) && v != kNotSetValue && v != -12321.0; }

}  // namespace

FlashPkgAccess::FlashPkgAccess() = default;

FlashPkgAccess::FlashPkgAccess(TOVPropertyPackage* package) { Init(package); }

FlashPkgAccess::~FlashPkgAccess() = default;

void FlashPkgAccess::Init(TOVPropertyPackage* package)
{
    Reset();
    BindPackage(package);
}

void FlashPkgAccess::Reset()
{
    lnFugCoefIndex_ = kUnknownIndex;
    lnFugacityIndex_ = kUnknownIndex;
    tcIndex_ = kUnknownIndex;
    pcIndex_ = kUnknownIndex;
    omegaIndex_ = kUnknownIndex;
    vcIndex_ = kUnknownIndex;
    lnActCoefIndex_ = kUnknownIndex;
    casnIndex_ = kUnknownIndex;
    package_ = nullptr;
    // The value 2 means not asked yet; LnFugCoefIsPrimary and ThermalPropsArePrimary replace it by
    // 0 or 1 on their first call.
    lnFugCoefPrimary_ = 2;
    thermalPrimary_ = 2;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<double>().swap(scratch_);
    waterIndex_ = -1;
    volumeSlot_ = compressibilitySlot_ = zSlot_ = mechanicalZSlot_ = -1;
}

// Everything remembered about the previous package is dropped first: the two primary answers
// return to 2 and the four property slots to -1, so that each is worked out again for the new
// package. With a null package the indices become unknown and the method ends before any look-up.
void FlashPkgAccess::BindPackage(TOVPropertyPackage* package)
{
    package_ = package;
    lnFugCoefPrimary_ = 2;
    thermalPrimary_ = 2;
    volumeSlot_ = compressibilitySlot_ = zSlot_ = mechanicalZSlot_ = -1;
    if (package == nullptr) {
        lnFugCoefIndex_ = lnFugacityIndex_ = lnActCoefIndex_ = kUnknownIndex;
        tcIndex_ = pcIndex_ = omegaIndex_ = vcIndex_ = casnIndex_ = kUnknownIndex;
        waterIndex_ = -1;
        return;
    }
    auto stdIndex = [&](int id) {
        const int index = package->GetStdPropertyIndex(id);
        return index < 0 ? kUnknownIndex : index;
    };
    lnFugCoefIndex_ = stdIndex(kStdLnFugacityCoefficient);
    lnFugacityIndex_ = stdIndex(kStdLnFugacity);
    lnActCoefIndex_ = stdIndex(kStdLnActivityCoefficient);
    tcIndex_ = ParameterIndex(*package, "CriticalTemperature");
    pcIndex_ = ParameterIndex(*package, "CriticalPressure");
    omegaIndex_ = ParameterIndex(*package, "AcentricFactor");
    vcIndex_ = ParameterIndex(*package, "CriticalVolume");
    const int cas = package->GetStringConstantIndex("CASN");
    casnIndex_ = cas < 0 ? kUnknownIndex : cas;
    // The flashes size their work from here; keep one evaluation's worth ready.
    Scratch(package->GetCompoundCount());
    FindWaterIndex();
}

int FlashPkgAccess::CompoundCount() const { return package_ != nullptr ? package_->GetCompoundCount() : 0; }

// Asks the package on each call and stores the answer, so waterIndex_ follows a changed compound
// list once this has been called again. Any negative answer becomes -1.
int FlashPkgAccess::FindWaterIndex() const
{
    const int index = package_ != nullptr ? package_->GetWaterIndex() : -1;
    waterIndex_ = index < 0 ? -1 : index;
    return waterIndex_;
}

namespace {

// Compounds added without the estimator carry no index: water and carbon
// dioxide are told by their CAS number.

int SpecialCompoundRow(const TOVPureComponent* compound)
{
    // An index already held by the compound wins; the CAS comparison is the fallback. A compound
    // without a CASN string, for which the look-up gives -12321, yields -1 like an ordinary
    // compound.
    if (compound == nullptr) return -1;
    if (compound->specialCompoundIndex >= 0) return compound->specialCompoundIndex;
    const int32_t index = compound->GetStringIndex("CASN");
    if (index == -12321) return -1;
    const std::string& cas = compound->StringPropertyAt(index).value;
    if (cas == SpecialCompoundCas(kWaterSpecialRow)) return kWaterSpecialRow;
    if (cas == SpecialCompoundCas(kCarbonDioxideSpecialRow)) return kCarbonDioxideSpecialRow;
    return -1;
}

}  // namespace

int FlashPkgAccess::BuiltInCompoundIndex(int i) const
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    if (i < 0 || i >= n) return -1;
    // The table is rebuilt for all compounds when the package, its constants stamp or the compound
    // count differs from the last build. The size check also covers the first call, when the table
    // is still empty. Otherwise a call costs one array access, which matters because the rebuild
    // may compare strings.
    if (builtInPackage_ != package_ || builtInStamp_ != package_->GetConstantsStamp() ||
        builtIn_.size() != static_cast<size_t>(n)) {
        builtIn_.assign(static_cast<size_t>(n), -1);
        for (int k = 0; k < n; ++k) builtIn_[static_cast<size_t>(k)] = SpecialCompoundRow(package_->GetCompoundAt(k));
        builtInPackage_ = package_;
        builtInStamp_ = package_->GetConstantsStamp();
    }
    return builtIn_[static_cast<size_t>(i)];
}

std::string FlashPkgAccess::GetCompoundName(int i) const
{
    if (package_ == nullptr || i < 0 || i >= package_->GetCompoundCount()) return "Unknown";
    const int k = package_->GetStringConstantIndex("Name");
    if (k < 0) return "Unknown";
    return package_->CompoundStringValue(k, i);
}

int FlashPkgAccess::FindStdPropertyIndex(int stdId) const
{
    if (package_ == nullptr) return -1;
    const int index = package_->GetStdPropertyIndex(stdId);
    // An index counts only when a property object stands behind it, so an index stored in a slot
    // by EvaluatePhaseProperty was usable at the time it was stored.
    return index < 0 || package_->GetProperty(index) == nullptr ? -1 : index;
}

double FlashPkgAccess::CalculatePhaseProperty(int propertyIndex, int phaseType, int configuration,
                                              PropertyResultCache* cache, double pressure, double temperature,
                                              const double* composition)
{
    TOVProperty* property = StdProperty(propertyIndex);
    if (property == nullptr) return kNotSetValue;
    // A null composition skips the whole state load, not just the composition: the property is
    // then evaluated at whatever state the package currently holds, and the pressure, temperature,
    // phase type and configuration arguments have no effect.
    if (composition != nullptr) LoadState(phaseType, pressure, temperature, composition, configuration);
    EvaluationHintScope hint(*package_, cache);
    return property->CalculateScalar();
}

const MixedProp* FlashPkgAccess::GetPhaseBlendOverride(int stdId) const
{
    return package_ != nullptr ? package_->GetPhaseBlendOverride(stdId) : nullptr;
}

// Checks the package as well as the index. Callers rely on this: once they have a property that is
// not null they use package_ without testing it again.
TOVProperty* FlashPkgAccess::StdProperty(int packageIndex) const
{
    if (package_ == nullptr || packageIndex < 0) return nullptr;
    return package_->GetProperty(packageIndex);
}

// Needs a bound package. A null x keeps the composition already in the package, and a selector
// other than 0 or 2 keeps the active configuration, so in both cases the result depends on the
// calls made before.
void FlashPkgAccess::LoadState(int phaseType, double P, double T, const double* x, int selector)
{
    if (x != nullptr) package_->SetComposition(x);
    package_->SetPhaseType(phaseType);
    package_->SetPressure(P);
    package_->SetTemperature(T);
    if (selector == 0 || selector == 2) package_->SetActiveConfiguration(selector);
}

// The block is shared by the methods of this object, and a call with a larger n may move it. A
// pointer obtained earlier is therefore good only until the next method that uses the block, and
// its contents may be overwritten even without growth. Gives null while nothing has been
// allocated.
double* FlashPkgAccess::Scratch(int n)
{
    // Grows only; a flash with a bound package reuses the same block.
    if (n > static_cast<int>(scratch_.size())) scratch_.resize(static_cast<size_t>(n));
    return scratch_.empty() ? nullptr : scratch_.data();
}

const double* FlashPkgAccess::EvaluateVector(int packageIndex, int phaseType, PropertyResultCache* phaseData,
                                             double P, double T, int selector, const double* x)
{
    TOVProperty* property = StdProperty(packageIndex);
    if (property == nullptr) return nullptr;
    // The state is loaded before the hint is set, and the hint is withdrawn when the method
    // returns; the returned vector belongs to the property, not to the caller.
    LoadState(phaseType, P, T, x, selector);
    EvaluationHintScope hint(*package_, phaseData);
    return property->CalculateVector();
}

const double* FlashPkgAccess::CalcLnFugCoef(int phaseType, PropertyResultCache* phaseData, double P, double T,
                                            int selector, const double* x)
{
    const double* lnPhi = EvaluateVector(lnFugCoefIndex_, phaseType, phaseData, P, T, selector, x);
    const double f = FlashOptions().idealBlendFactor;
    // A factor of 1 is the pure model and returns the package's own vector without a copy. Other
    // factors return the scratch block instead, so callers cannot assume which of the two they
    // hold.
    if (lnPhi == nullptr || f == 1.0) return lnPhi;
    // Blend into our own block: the package's vector may be its cached result
    // and must not be altered.
    const int n = package_->GetCompoundCount();
    double* out = Scratch(n);
    std::copy_n(lnPhi, n, out);
    // A pressure that is zero, negative or not a number is replaced by 1e-150, which gives a
    // finite logarithm of about -345 instead of an infinity or NaN spreading through the blend.
    const double lnP = std::log(P > 0.0 ? P : 1e-150);
    for (int i = 0; i < n; ++i) {
        // The reference is ln P for a vapour and ln psat for any other type, so at factor 0 liquid
        // minus vapour is ln(psat / P), which is Raoult's law. With psat 200 and P 100 this is ln
        // 2 = 0.693, a K-value of 2. At factor 0.5, a reference of 4.6 and a model value of -0.2
        // blend to 2.2.
        double reference = lnP;
        if (phaseType != 0) {
            const double psat = VapourPressure(i, T);
            // Without a vapour pressure the compound keeps its model value.
            if (!(psat > 0.0)) continue;
            reference = std::log(psat);
        }
        out[i] = (1.0 - f) * reference + f * out[i];
    }
    return out;
}

LnPhiOfBothTypesSource* FlashPkgAccess::BothTypesSource()
{
    TOVProperty* property = StdProperty(lnFugCoefIndex_);
    if (property == nullptr) return nullptr;
    // The dynamic_cast is repeated only when the property object changes. The class is compared as
    // well as the address, because a new object of another class may be created where the old one
    // stood. A null result is remembered too, so a model without this interface is not cast again
    // each time.
    if (property != bothProperty_ || &typeid(*property) != bothClass_) {
        bothSource_ = dynamic_cast<LnPhiOfBothTypesSource*>(property);
        bothProperty_ = property;
        bothClass_ = &typeid(*property);
    }
    return bothSource_;
}

// An optional shortcut that writes ln phi straight into out. False tells the caller to take the
// general route through CalcLnFugCoef: the model lacks the interface or declines, the type is
// neither vapour nor liquid, there is no composition, or a blend is active, which this route does
// not apply.
bool FlashPkgAccess::CalcLnFugCoefOfType(int phaseType, double P, double T, int selector, const double* x,
                                         double* out)
{
    if (x == nullptr || (phaseType != FlashPhase::kTypeVapour && phaseType != FlashPhase::kTypeLiquid) ||
        FlashOptions().idealBlendFactor != 1.0)
        return false;
    LnPhiOfBothTypesSource* source = BothTypesSource();
    if (source == nullptr) return false;
    LoadState(phaseType, P, T, x, selector);
    EvaluationHintScope hint(*package_, nullptr);
    return source->LnPhiOfType(phaseType, out);
}

bool FlashPkgAccess::CalcLnFugCoefOfBothTypes(double P, double T, int selector, const double* x, double* vapour,
                                              double* liquid)
{
    if (x == nullptr || FlashOptions().idealBlendFactor != 1.0) return false;
    LnPhiOfBothTypesSource* source = BothTypesSource();
    if (source == nullptr) return false;
    LoadState(FlashPhase::kTypeVapour, P, T, x, selector);
    EvaluationHintScope hint(*package_, nullptr);
    if (!source->LnPhiOfBothTypes(vapour, liquid)) return false;
    // The state was loaded as vapour; after success the package is left as a liquid, as if the two
    // types had been evaluated one after the other with the liquid last. On failure the type stays
    // vapour, so the caller has to load its own state.
    package_->SetPhaseType(FlashPhase::kTypeLiquid);
    return true;
}

bool FlashPkgAccess::CalcLnFugCoefOfBothTypes(double P, double T, int selector, int count, int n, const double* x,
                                              double* vapour, double* liquid)
{
    if (x == nullptr || count < 1 || n < 1 || FlashOptions().idealBlendFactor != 1.0) return false;
    LnPhiOfBothTypesSource* source = BothTypesSource();
    if (source == nullptr) return false;
    // x holds count compositions of n fractions, one after another. The last one is loaded, so the
    // package ends in the state that evaluating them in turn would leave. For count 3 and n 4 it
    // starts at element 8. The cast makes the product in the wider type, so a large batch does not
    // overflow int.
    LoadState(FlashPhase::kTypeVapour, P, T, x + static_cast<std::ptrdiff_t>(count - 1) * n, selector);
    EvaluationHintScope hint(*package_, nullptr);
    if (!source->LnPhiOfBothTypesOf(count, n, x, vapour, liquid)) return false;
    package_->SetPhaseType(FlashPhase::kTypeLiquid);
    return true;
}

const double* FlashPkgAccess::CalcLnFugCoefWithDT(int phaseType, const double* x, int selector,
                                                  PropertyResultCache* phaseData, double P, double T,
                                                  double* dlnphidT)
{
    // A model without a root for the phase at the state marks a present
    // compound's ln phi: no point a saturation search may step on.
    const int n = CompoundCount();
    // Only compounds with a positive fraction are examined, so a marker on an absent compound does
    // not reject the point. Without a composition nothing counts as marked.
    auto marked = [&](const double* lnPhi) {
        for (int i = 0; x != nullptr && i < n; ++i)
            if (x[i] > 0.0 && lnPhi[i] == kUndefinedValue) return true;
        return false;
    };
    if (dlnphidT == nullptr) {
        const double* lnPhi = CalcLnFugCoef(phaseType, phaseData, P, T, selector, x);
        return lnPhi == nullptr || marked(lnPhi) ? nullptr : lnPhi;
    }
    // The shifted temperature comes first and without phase data, so that the evaluation at T is
    // the last one and the only one given the phase's result cache. The reverse order would leave
    // the package at T + 0.01 and could overwrite the vector to be returned.
    const double* shifted = CalcLnFugCoef(phaseType, nullptr, P, T + kDTStep, selector, x);
    if (shifted == nullptr || marked(shifted)) return nullptr;
    // A copy is needed because the second evaluation may return the same block. Until the
    // difference is taken, dlnphidT holds ln phi at the shifted temperature, so its contents mean
    // nothing when the method returns null.
    std::copy_n(shifted, n, dlnphidT);
    const double* lnPhi = CalcLnFugCoef(phaseType, phaseData, P, T, selector, x);
    if (lnPhi == nullptr || marked(lnPhi)) return nullptr;
    // Forward difference: 0.5003 at T + 0.01 and 0.5000 at T give 0.0003 / 0.01 = 0.03 per kelvin.
    for (int i = 0; i < n; ++i) dlnphidT[i] = (dlnphidT[i] - lnPhi[i]) / kDTStep;
    return lnPhi;
}

const double* FlashPkgAccess::CalcLnFugacity(double P, double T, int phaseType, const double* x, int selector)
{
    return EvaluateVector(lnFugacityIndex_, phaseType, nullptr, P, T, selector, x);
}

const double* FlashPkgAccess::CalcLnActCoef(double P, double T, const double* x, int selector)
{
    // Activity coefficients are evaluated with phase type 1, the liquid, whatever phase the caller
    // is working on.
    return EvaluateVector(lnActCoefIndex_, 1, nullptr, P, T, selector, x);
}

bool FlashPkgAccess::CalcLnFugCoefDerivatives(int phaseType, int selector, int n, double* dT, double* dP,
                                              double** dx, double P, double T, const double* moles, double* lnPhi,
                                              int* phaseTypeOut, double* z)
{
    TOVProperty* property = StdProperty(lnFugCoefIndex_);
    // n must equal the package's compound count, since the arrays are sized by the caller and
    // filled by the model. The check for a null property comes first because it also covers a
    // missing package.
    if (property == nullptr || moles == nullptr || n != package_->GetCompoundCount() || n <= 0) return false;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += moles[i];
    // Written as a negation so that a NaN sum is refused along with zero and negative ones. Moles
    // 2 and 6 become fractions 0.25 and 0.75; the model receives fractions, not the moles. They
    // sit in the scratch block, so lnPhi must not point into it.
    if (!(sum > 0.0)) return false;
    double* x = Scratch(n);
    for (int i = 0; i < n; ++i) x[i] = moles[i] / sum;
    // A package of one model per phase type forwards to the model of the
    // type current before the call: the type asked for, not the last one
    // evaluated (the vapour's ln phi answered for the liquid otherwise).
    package_->SetPhaseType(phaseType);
    property->CalculateFugacityDerivatives(P, T, x, phaseType, selector, dP, dT, dx, lnPhi, phaseTypeOut, z,
                                           nullptr, nullptr, nullptr);
    return true;
}

const double* FlashPkgAccess::CalcLnFugCoefWithSlots(int phaseType, double P, double T, const double* x,
                                                     int selector, double* value)
{
    TOVProperty* property = StdProperty(lnFugCoefIndex_);
    if (property == nullptr) return nullptr;
    LoadState(phaseType, P, T, x, selector);
    // Called for its side effect: the returned vector is ignored, and the auxiliary value and
    // vector read below are those this evaluation leaves in the property. Reading them earlier
    // would give the results of a previous state.
    property->CalculateVector();
    if (value != nullptr) *value = property->GetAuxiliaryValue();
    return property->GetAuxiliaryVector();
}

// On false, Tc and Pc keep what the caller put there. True means that the constants exist in the
// package, not that their values are sensible.
bool FlashPkgAccess::GetCriticalTP(int i, double& Tc, double& Pc) const
{
    if (package_ == nullptr || i < 0 || i >= package_->GetCompoundCount()) return false;
    if (tcIndex_ == kUnknownIndex || pcIndex_ == kUnknownIndex) return false;
    Tc = package_->CompoundDoubleValue(i, tcIndex_);
    Pc = package_->CompoundDoubleValue(i, pcIndex_);
    return true;
}

double FlashPkgAccess::VapourPressure(int i, double T)
{
    double Tc = 0.0;
    double Pc = 0.0;
    if (!GetCriticalTP(i, Tc, Pc) || !(T > 0.0)) return kNotSetValue;
    // At and above Tc, ln P is extended as a straight line in 1/T through the points at Tc - 0.5
    // and Tc - 1. Both lie below Tc, so the recursion goes one level deep. With Tc 400, P1 3000
    // and P2 2970, B is about -3204, and at T 500 ln P rises by 1.61, giving about 15000.
    if (T >= Tc) {
        // Two points just below Tc; no sensible line without them.
        if (!(Tc > 1.0)) return kNotSetValue;
        const double T1 = Tc - 0.5;
        const double T2 = Tc - 1.0;
        const double P1 = VapourPressure(i, T1);
        const double P2 = VapourPressure(i, T2);
        if (!(P1 > 0.0) || !(P2 > 0.0)) return kNotSetValue;
        const double lnP1 = std::log(P1);
        const double lnP2 = std::log(P2);
        const double B = (lnP1 - lnP2) / (1.0 / T1 - 1.0 / T2);
        const double lnP = std::min(lnP1 - B / T1 + B / T, kMaxLnPressure);
        // Far above Tc the line may climb past what a double holds.
        return BoundedExp(lnP);
    }
    if (TOVProperty* antoine = package_->GetPropertyByName(AntoineName())) {
        // The correlation reads its temperature from the package, so this call leaves the package
        // at T, or at Tc - 1 after the extension above Tc. Load the state again before evaluating
        // anything else. If there is no vector or it is too short for compound i, the general
        // correlation below takes over.
        package_->SetTemperature(T);
        const double* lnPsat = antoine->CalculateVector();
        if (lnPsat != nullptr && i < antoine->GetCompoundArrayLength()) return BoundedExp(lnPsat[i]);
    }
    // An unknown acentric factor counts as 0, leaving just the f0 term. The result has the unit of
    // Pc. At Tr 0.7 both f0 and f1 are about -2.3026, so omega 0.3 gives Pc * exp(-2.993), about
    // 0.050 Pc; at Tr 1 both are nearly 0 and the curve ends at Pc.
    const double omega = omegaIndex_ != kUnknownIndex ? package_->CompoundDoubleValue(i, omegaIndex_) : 0.0;
    const double Tr = T / Tc;
    const double lnTr = std::log(Tr);
    const double Tr6 = Tr * Tr * Tr * Tr * Tr * Tr;
    // Lee-Kesler vapour-pressure correlation.
    const double f0 = 5.92714 - 6.09648 / Tr - 1.28862 * lnTr + 0.169347 * Tr6;
    const double f1 = 15.2518 - 15.6875 / Tr - 13.4721 * lnTr + 0.43577 * Tr6;
    return Pc * BoundedExp(f0 + omega * f1);
}

int FlashPkgAccess::GetStartPhaseSplitFlags(int selector, const double* x, int* flags, double P, double T)
{
    if (package_ == nullptr || flags == nullptr) return 0;
    const int n = package_->GetCompoundCount();
    // The span takes its length from the package, so flags must have room for one entry per
    // package compound.
    return ::GetStartPhaseSplitFlags(*package_, P, T, x, selector, std::span<int>(flags, static_cast<size_t>(n)));
}

int FlashPkgAccess::CountStartPhaseSplitCompounds(const double* x, int& present, double P, double T, int selector)
{
    present = 0;
    if (package_ == nullptr) return 0;
    // Without the start phase split property every compound counts, while present stays 0; a
    // caller has to read the returned number rather than present in that case.
    if (package_->GetPropertyByName(StartPhaseSplitName()) == nullptr) return package_->GetCompoundCount();
    LoadState(1, P, T, x, selector);
    return ::CountStartPhaseSplitCompounds(*package_, P, T, x, present);
}

bool FlashPkgAccess::LnFugCoefIsPrimary()
{
    // A missing package counts as primary. The answer is kept until the next Reset or BindPackage,
    // so a change in the package's property chain is not noticed before then.
    if (lnFugCoefPrimary_ == 2) lnFugCoefPrimary_ = package_ == nullptr || package_->LnFugCoefChainHasPrimaryFlag() ? 1 : 0;
    return lnFugCoefPrimary_ == 1;
}

bool FlashPkgAccess::ThermalPropsArePrimary()
{
    if (thermalPrimary_ == 2)
        thermalPrimary_ = package_ == nullptr || (package_->StdPropertyChainHasPrimaryFlag(kStdEnthalpy) &&
                                                  package_->StdPropertyChainHasPrimaryFlag(kStdResidualEnthalpy))
                              ? 1
                              : 0;
    return thermalPrimary_ == 1;
}

double FlashPkgAccess::ReactWithPhaseData(const double* phaseData, double* y, int selector, double reactFlag, double P,
                                          double T, const double* x)
{
    ReactorProperty* reactor = package_ != nullptr ? package_->GetReactor() : nullptr;
    if (reactor == nullptr) {
        // Without a reactor the composition passes through unchanged with the result 1.0. The test
        // y != x avoids copying an array onto itself, so callers may react in place.
        if (y != nullptr && x != nullptr && y != x) std::copy_n(x, CompoundCount(), y);
        return 1.0;
    }
    LoadState(1, P, T, x, selector);
    if (phaseData != nullptr)
        reactor->ReactAt(reactFlag, phaseData);
    else
        reactor->React(reactFlag);
    return reactor->CopyResultVector(y);
}

double FlashPkgAccess::React(double* y, int selector, double reactFlag, double P, double T, const double* x)
{
    return ReactWithPhaseData(nullptr, y, selector, reactFlag, P, T, x);
}

bool FlashPkgAccess::ListedCompoundsAllPresent(const double* x, double threshold) const
{
    if (package_ == nullptr || x == nullptr) return false;
    const std::vector<int>& listed = package_->GetKeyComponents();
    if (listed.empty()) return false;
    const int n = package_->GetCompoundCount();
    // An empty list gives false, not the true that a loop without iterations would suggest. The
    // negated comparison also makes a NaN fraction count as not present, and an index outside the
    // package fails the whole test.
    for (int i : listed)
        if (i < 0 || i >= n || !(x[i] > threshold)) return false;
    return true;
}

bool FlashPkgAccess::GibbsVapourLiquid(FlashPhase& phase, double& gV, double& gL)
{
    const int n = std::min(phase.CompoundCount(), CompoundCount());
    const double* x = phase.CompositionData();
    if (x == nullptr || n <= 0) return false;
    // ln x of each compound, taken once for both sums.
    if (static_cast<int>(lnX_.size()) < n) lnX_.resize(static_cast<size_t>(n));
    double* lnX = lnX_.data();
    // Entries for absent compounds are not written and may hold values from an earlier call; the
    // sums below skip them by the same test x > 0, and the two conditions must stay alike.
    for (int i = 0; i < n; ++i)
        if (x[i] > 0.0) lnX[i] = std::log(x[i]);
    // Raw model values: the identification must not follow the K-value blend.
    // A type whose ln phi the model marks has no root at the state: no phase
    // of that type, however low the marker would put its Gibbs energy.
    const auto gibbs = [&](int type, double& g) {
        const double* lnPhi = EvaluateVector(lnFugCoefIndex_, type, nullptr, phase.Pressure(), phase.Temperature(),
                                             phase.Configuration(), x);
        if (lnPhi == nullptr) return false;
        // Sums x (ln x + ln phi). For two compounds at 0.5, ln phi of 0.1 in the vapour gives
        // -0.593 and -0.2 in the liquid gives -0.893, so the liquid is the more stable. The ln x
        // part is equal for both types and cancels in the comparison.
        g = 0.0;
        for (int i = 0; i < n; ++i)
            if (x[i] > 0.0) {
                if (!IsUsableValue(lnPhi[i])) {
                    // A type without a root gets the highest energy and still returns true, so the
                    // other type can win. False is kept for a vector that could not be evaluated
                    // at all.
                    g = HUGE_VAL;
                    return true;
                }
                g += x[i] * (lnX[i] + lnPhi[i]);
            }
        if (!std::isfinite(g)) g = HUGE_VAL;
        return true;
    };
    if (!gibbs(0, gV) || !gibbs(1, gL)) return false;
    // With no root for either type there is nothing to compare, and the caller moves on to its
    // next test.
    return gV != HUGE_VAL || gL != HUGE_VAL;
}

// 1 when the volume test decided (decided gets 0 or 1); 0 when it does not apply.
int FlashPkgAccess::VolumeTest(FlashPhase& phase, int requestedType, bool waterException, int& decided)
{
    if (vcIndex_ == kUnknownIndex) return 0;
    if (waterException && casnIndex_ == kUnknownIndex) return 0;
    const int n = std::min(phase.CompoundCount(), CompoundCount());
    const double* x = phase.CompositionData();
    for (int i = 0; i < n; ++i) {
        // The test applies to a practically pure phase, with one fraction above 0.9999. At most
        // one compound of a normalised composition can pass, so a mixture reaches the end of the
        // loop and returns 0.
        if (!(x[i] > kPureCompoundFraction)) continue;
        // Almost pure water below 273.15 is left to the later tests when the caller asks for the
        // exception. After the continue no other compound can exceed the limit, so the method
        // returns 0.
        if (waterException && phase.Temperature() < 273.15 &&
            package_->CompoundStringValue(casnIndex_, i) == kWaterCas)
            continue;
        const double vc = package_->CompoundDoubleValue(i, vcIndex_);
        if (!Defined(vc) || !(vc > 0.0)) return 0;
        const double v = EvaluatePhaseProperty(requestedType, phase.Configuration(), nullptr, phase.Pressure(),
                                               phase.Temperature(), kStdVolume, x, volumeSlot_, *this);
        if (!Defined(v)) return 0;
        // A volume below the critical volume gives 1, otherwise 0. The callers return this number
        // directly as the identified phase, so it has to agree with the values of
        // kIdentifiedLiquid and kIdentifiedVapour.
        decided = v < vc ? 1 : 0;
        return 1;
    }
    return 0;
}

// Tests run from the strongest evidence to the weakest and the first that decides returns: Gibbs
// energies, volume against critical volume, compressibility, then Z factor. The first two are
// skipped for the external equation package, and the Gibbs test also when ln phi is not primary.
// Without a package the answer is undecided and method is left as it was.
int FlashPkgAccess::IdentifyPhase(FlashPhase& phase, int requestedType, int& method)
{
    if (package_ == nullptr) return kUndecided;
    // 99 means no type was requested: the phase's own type is used, with everything except vapour
    // treated as liquid. This type selects the root at which volume, compressibility and Z are
    // evaluated.
    if (requestedType == 99) requestedType = phase.PhaseType() == 0 ? 0 : 1;
    const bool external = package_->PropertyPackageName() == kExternalEquationPackage;
    const double P = phase.Pressure();
    const double T = phase.Temperature();
    const double* x = phase.CompositionData();

    if (!external && LnFugCoefIsPrimary()) {
        double gV = 0.0;
        double gL = 0.0;
        if (GibbsVapourLiquid(phase, gV, gL)) {
            method = kMethodGibbs;
            // Energies closer than 1e-10 mean that both types gave practically the same root, so
            // the choice is left to the later tests. If one type has no root, the difference is
            // infinite and the other type is chosen here.
            if (std::fabs(gL - gV) >= 1e-10) return gV > gL ? kIdentifiedLiquid : kIdentifiedVapour;
        }
    }
    if (!external) {
        int decided = kUndecided;
        if (VolumeTest(phase, requestedType, true, decided) == 1) {
            method = kMethodCriticalVolume;
            return decided;
        }
    }
    const double k = EvaluatePhaseProperty(requestedType, phase.Configuration(), nullptr, P, T,
                                           kStdIsothermalCompressibility, x, compressibilitySlot_, *this);
    // A missing compressibility says nothing about the phase.
    if (Defined(k) && P > 0.0) {
        // Both limits must agree; 0.9 / P compares with the ideal gas value 1 / P. At P 101.325
        // the second limit is 0.00888: an ideal gas has 0.00987 and is a vapour, 5e-7 is a liquid,
        // and 0.001 lies between the limits and goes on to the Z factor.
        if (k < kCompressibilityLimit && k < 0.9 / P) {
            method = kMethodCompressibility;
            return kIdentifiedLiquid;
        }
        if (k > kCompressibilityLimit && k > 0.9 / P) {
            method = kMethodCompressibility;
            return kIdentifiedVapour;
        }
    }
    if (external) {
        method = kMethodExternalEquation;
        // For this package an indecisive compressibility ends the search, and the requested type
        // is returned as the result.
        return requestedType == 1 ? kIdentifiedLiquid : kIdentifiedVapour;
    }
    const double z = EvaluatePhaseProperty(requestedType, phase.Configuration(), nullptr, P, T, kStdZFactor, x,
                                           zSlot_, *this);
    if (!Defined(z)) return kUndecided;
    const double mz = EvaluatePhaseProperty(requestedType, phase.Configuration(), nullptr, P, T,
                                            kStdMechanicalZFactor, x, mechanicalZSlot_, *this);
    // The mechanical Z factor is the dividing line when it is usable, otherwise 0.3. With z 0.05
    // and no mechanical value, 0.3 > 0.05 gives liquid; equality gives vapour.
    const double threshold = Defined(mz) && mz > 0.0 ? mz : kDefaultZThreshold;
    method = kMethodZFactor;
    return threshold > z ? kIdentifiedLiquid : kIdentifiedVapour;
}

// Differs from IdentifyPhase in its rules, so the two can disagree on the same phase: there is no
// external package branch and no water exception, and the method used is not reported.
int FlashPkgAccess::IdentifyPhaseLegacy(FlashPhase& phase, int requestedType)
{
    if (package_ == nullptr) return kUndecided;
    if (requestedType == 99) requestedType = phase.PhaseType() == 0 ? 0 : 1;
    const double P = phase.Pressure();
    const double T = phase.Temperature();
    const double* x = phase.CompositionData();
    if (LnFugCoefIsPrimary()) {
        double gV = 0.0;
        double gL = 0.0;
        if (GibbsVapourLiquid(phase, gV, gL)) {
            // The margins are one-sided: any lower vapour energy decides for vapour, while liquid
            // needs a lead of at least 1e-6. A smaller lead or a tie goes on to the volume test.
            if (gV < gL) return kIdentifiedVapour;
            if (gV - gL >= 1e-6) return kIdentifiedLiquid;
        }
    }
    int decided = kUndecided;
    if (VolumeTest(phase, requestedType, false, decided) == 1) return decided;
    const double k = EvaluatePhaseProperty(requestedType, phase.Configuration(), nullptr, P, T,
                                           kStdIsothermalCompressibility, x, compressibilitySlot_, *this);
    if (Defined(k) && P > 0.0) {
        // Each limit decides alone and the liquid test comes first. At P 20000, 0.9 / P is
        // 0.000045, so a compressibility of 0.000047 satisfies both and becomes liquid here,
        // whereas IdentifyPhase finds the limits in conflict and goes on to Z.
        if (k < kCompressibilityLimit) return kIdentifiedLiquid;
        if (k > 0.9 / P) return kIdentifiedVapour;
    }
    const double z = EvaluatePhaseProperty(requestedType, phase.Configuration(), nullptr, P, T, kStdZFactor, x,
                                           zSlot_, *this);
    if (!Defined(z)) return kUndecided;
    const double mz = EvaluatePhaseProperty(requestedType, phase.Configuration(), nullptr, P, T,
                                            kStdMechanicalZFactor, x, mechanicalZSlot_, *this);
    const double threshold = Defined(mz) && mz > 0.0 ? mz : kDefaultZThreshold;
    return threshold > z ? kIdentifiedLiquid : kIdentifiedVapour;
}

double EvaluatePhaseProperty(int phaseType, int configuration, PropertyResultCache* cache, double pressure,
                             double temperature, int stdId, const double* composition, int& packageIndexSlot,
                             FlashPkgAccess& access)
{
    // The caller's slot remembers the package index, so the look-up by standard id happens once.
    // Use one slot per standard id and package: a filled slot is trusted without looking at stdId
    // again. A failed look-up returns -32767.0 and leaves the slot negative, so the next call
    // tries again.
    if (packageIndexSlot < 0) {
        const int index = access.FindStdPropertyIndex(stdId);
        if (index < 0) return -32767.0;
        packageIndexSlot = index;
    }
    return access.CalculatePhaseProperty(packageIndexSlot, phaseType, configuration, cache, pressure, temperature,
                                         composition);
}
