#pragma once
// The only road from a flash to its property package: loads a phase state
// into the package (P, T, phase type, composition, configuration selector,
// per-phase result cache) and reads back ln phi, ln gamma, ln f, any standard
// property, critical constants, vapour pressures, phase-split hints, the
// reaction of a reacting package and the vapour/liquid identification of a
// single phase. The process-wide ideal-blend factor is applied here.
//
// The virtual operations are what the mixing rules need of a container's
// package; tests replace them.
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/Constants.h"

class FlashPhase;
class LnPhiOfBothTypesSource;
class MixedProp;
class PropertyResultCache;
class TOVPropertyPackage;
class TOVProperty;

class FlashPkgAccess {
public:
    static constexpr int kUnknownIndex = -32767;
    // Phase identification results and methods.
    static constexpr int kIdentifiedVapour = 0;
    static constexpr int kIdentifiedLiquid = 1;
    static constexpr int kUndecided = 2;
    static constexpr int kMethodGibbs = 0;
    static constexpr int kMethodCriticalVolume = 1;
    static constexpr int kMethodCompressibility = 2;
    static constexpr int kMethodZFactor = 3;
    static constexpr int kMethodExternalEquation = 5;

    FlashPkgAccess();
    explicit FlashPkgAccess(TOVPropertyPackage* package);
    virtual ~FlashPkgAccess();

    // Reset, then BindPackage.
    void Init(TOVPropertyPackage* package);
    // Every member to its reset value; scratch freed.
    void Reset();
    // Stores the package and its property and parameter indices; the primary
    // flags are asked again on next use. The water index is refreshed too.
    void BindPackage(TOVPropertyPackage* package);

    // The package of the container; null while none is bound.
    virtual TOVPropertyPackage* GetPackage() const { return package_; }
    int CompoundCount() const;
    // Refreshes and returns the first compound of the package that is water;
    // negative when none.
    virtual int FindWaterIndex() const;
    int WaterIndex() const { return waterIndex_; }
    // The "Name" text of compound i of the package; "Unknown" when the record
    // has none.
    virtual std::string GetCompoundName(int compoundIndex) const;
    // Index of the package's property serving a standard id; negative when the
    // package has none.
    virtual int FindStdPropertyIndex(int stdId) const;
    // Value of the package property at propertyIndex for the given phase
    // state. When composition is given the package state is set first (phase
    // type, pressure and temperature; configuration 0 or 2 made active); the
    // cache, when given, is the package's evaluation hint for the duration.
    // May throw.
    virtual double CalculatePhaseProperty(int propertyIndex, int phaseType, int configuration,
                                          PropertyResultCache* cache, double pressure, double temperature,
                                          const double* composition);
    // The package's phase blend override of a standard id 0..89; null when none.
    virtual const MixedProp* GetPhaseBlendOverride(int stdId) const;

    // ln phi per compound (owned by the package, valid until the next
    // evaluation) with the ideal blend applied; null without the property.
    const double* CalcLnFugCoef(int phaseType, PropertyResultCache* phaseData, double P, double T, int selector,
                                const double* x);
    // ln phi of composition x as a vapour and as a liquid (n values each)
    // where the package's ln phi property gives both from one evaluation, as
    // CalcLnFugCoef gives them (without a phase cache) and leaving the
    // package at the liquid's state as it would; false, nothing written,
    // where it does not. May throw.
    bool CalcLnFugCoefOfBothTypes(double P, double T, int selector, const double* x, double* vapour,
                                  double* liquid);
    // The same of count compositions (rows of n values in x) into rows of
    // vapour and liquid, the package left as the last one's evaluation
    // leaves it; false where any of them has none (the rows written are then
    // not to be used). May throw.
    bool CalcLnFugCoefOfBothTypes(double P, double T, int selector, int count, int n, const double* x,
                                  double* vapour, double* liquid);
    // ln phi of composition x as phase type 0 or 1 (n values into out) by
    // the same one evaluation, as CalcLnFugCoef gives it without a phase
    // cache, leaving the package at that state; false, nothing written, where
    // the property has no such evaluation. May throw.
    bool CalcLnFugCoefOfType(int phaseType, double P, double T, int selector, const double* x, double* out);
    // A K-value search reads a marked ln phi (the model has no root of the
    // phase type there) as a fugacity so high that the compound leaves that
    // phase: the phase then takes nothing, where the marker's large negative
    // value would have given it everything.
    static double LnPhiForK(double lnPhi) { return lnPhi == kUndefinedValue ? 1e3 : lnPhi; }
    // As CalcLnFugCoef; with dlnphidT, also the forward difference in T (0.01 K).
    const double* CalcLnFugCoefWithDT(int phaseType, const double* x, int selector, PropertyResultCache* phaseData,
                                      double P, double T, double* dlnphidT);
    // ln f per compound (no blend); null without the property.
    const double* CalcLnFugacity(double P, double T, int phaseType, const double* x, int selector);
    // ln gamma per compound at the liquid state; null without the property.
    const double* CalcLnActCoef(double P, double T, const double* x, int selector);
    // Derivatives of ln phi for the envelope tracer: the n mole numbers are
    // normalised first, then the package's ln phi property fills the given
    // outputs (each n doubles; dx n row pointers; nulls skipped). False when
    // the package lacks the property or the mole numbers do not sum above 0.
    bool CalcLnFugCoefDerivatives(int phaseType, int selector, int n, double* dT, double* dP, double** dx,
                                  double P, double T, const double* moles, double* lnPhi, int* phaseTypeOut,
                                  double* z);
    // The auxiliary vector result of the ln phi property at the state, its
    // auxiliary scalar in value when given; null without the property.
    const double* CalcLnFugCoefWithSlots(int phaseType, double P, double T, const double* x, int selector,
                                         double* value);

    // False (values untouched) outside the compound list or without a package.
    bool GetCriticalTP(int i, double& Tc, double& Pc) const;
    // Compound i's row of the special-compound table (water, carbon dioxide),
    // -1 for any other or outside the list.
    int BuiltInCompoundIndex(int i) const;
    // kPa. Above Tc extrapolated in 1/T from Tc - 0.5 and Tc - 1.0, the
    // exponent limited to 1100 and the result bounded; -32767 outside the
    // compound list.
    double VapourPressure(int i, double T);

    // Writes n flags (1: compound may seed a new phase); returns the count written.
    int GetStartPhaseSplitFlags(int selector, const double* x, int* flags, double P, double T);
    // Present compounds within their limits; present gets the present count
    // (0 and the compound count without the phase-split property).
    int CountStartPhaseSplitCompounds(const double* x, int& present, double P, double T, int selector);

    bool LnFugCoefIsPrimary();
    bool ThermalPropsArePrimary();

    // Without a reactor of record y := x and 1. Otherwise loads x as a liquid
    // at P and T (selector 0 or 2 becomes the active configuration), reacts
    // it with reactFlag through the reactor of record (ReactAt with the
    // per-compound phaseData, React without), copies the reactor's result
    // vector (amounts after reaction per unit of x) into y and returns its sum.
    double ReactWithPhaseData(const double* phaseData, double* y, int selector, double reactFlag, double P, double T,
                              const double* x);
    double React(double* y, int selector, double reactFlag, double P, double T, const double* x);

    // 0 vapour, 1 liquid, 2 undecided at the phase's state; requestedType 99
    // means the phase's own type. method gets the deciding test.
    int IdentifyPhase(FlashPhase& phase, int requestedType, int& method);
    // The identification of the older flash versions.
    int IdentifyPhaseLegacy(FlashPhase& phase, int requestedType);

    // False for an empty key-compound list; true when each listed compound
    // has x above threshold.
    bool ListedCompoundsAllPresent(const double* x, double threshold) const;

    FlashPkgAccess(const FlashPkgAccess&) = delete;
    FlashPkgAccess& operator=(const FlashPkgAccess&) = delete;

private:
    // Loads x (when given), phase type, P, T and selector (0 or 2 only).
    void LoadState(int phaseType, double P, double T, const double* x, int selector);
    TOVProperty* StdProperty(int packageIndex) const;
    const double* EvaluateVector(int packageIndex, int phaseType, PropertyResultCache* phaseData, double P,
                                 double T, int selector, const double* x);
    double* Scratch(int n);
    // Gibbs energies of the phase as vapour and liquid (HUGE_VAL for a type
    // the model gives no ln phi of); false without ln phi or with neither.
    bool GibbsVapourLiquid(FlashPhase& phase, double& gV, double& gL);
    int VolumeTest(FlashPhase& phase, int requestedType, bool waterException, int& decided);

    int lnFugCoefIndex_ = kUnknownIndex;
    int lnFugacityIndex_ = kUnknownIndex;
    int tcIndex_ = kUnknownIndex;
    int pcIndex_ = kUnknownIndex;
    int omegaIndex_ = kUnknownIndex;
    int vcIndex_ = kUnknownIndex;
    int lnActCoefIndex_ = kUnknownIndex;
    int casnIndex_ = kUnknownIndex;
    TOVPropertyPackage* package_ = nullptr;
    int lnFugCoefPrimary_ = 2;
    int thermalPrimary_ = 2;
    std::vector<double> scratch_;
    std::vector<double> lnX_;  // GibbsVapourLiquid's ln x
    mutable int waterIndex_ = -1;
    // BuiltInCompoundIndex per compound: asked for every compound at every
    // flash start, kept until the package or its constants change.
    mutable std::vector<int> builtIn_;
    mutable const TOVPropertyPackage* builtInPackage_ = nullptr;
    mutable uint32_t builtInStamp_ = 0;
    // Property indices of the standard ids the identification reads.
    int volumeSlot_ = -1;
    int compressibilitySlot_ = -1;
    int zSlot_ = -1;
    int mechanicalZSlot_ = -1;
    // The ln phi property's LnPhiOfBothTypes side, cast once per property
    // object and class (a cross cast is dear on every trial).
    const TOVProperty* bothProperty_ = nullptr;
    const std::type_info* bothClass_ = nullptr;
    LnPhiOfBothTypesSource* bothSource_ = nullptr;
    // The ln phi property's one-evaluation entry, null where it has none.
    LnPhiOfBothTypesSource* BothTypesSource();
};

// The package's value of a standard property for one phase state. The slot
// caches the package's property index for the id: pass a variable holding -1
// and reuse it for repeated calls. -32767 (slot left negative) when the
// package does not serve the id. Exceptions of the evaluation pass through.
double EvaluatePhaseProperty(int phaseType, int configuration, PropertyResultCache* cache, double pressure,
                             double temperature, int stdId, const double* composition, int& packageIndexSlot,
                             FlashPkgAccess& access);
