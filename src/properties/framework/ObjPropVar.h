#pragma once
// The standard object-property variables: every quantity a caller can ask of
// a material object, a phase or a package has a standard id from -9 to 80,
// a name, a per-compound flag, a unit type and (when it can be blended over
// phases) a mixing rule. The table is built once and never changes.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/ValueDomain.h"

class FlashPhaseSet;
class FlashPkgAccess;
class MixedProp;

// Standard property ids.
enum StdPropertyId : int {
    kStdPhaseDeterminant = -9,
    kStdBulkVapFracVol = -8,
    kStdBulkVapFracMass = -7,
    kStdBulkVapFracMole = -6,
    kStdPhaseFrac = -5,
    kStdComposition = -4,
    kStdPhaseType = -3,
    kStdTemperature = -2,
    kStdPressure = -1,
    kStdMolecularWeight = 0,
    kStdZFactor = 1,
    kStdVolume = 2,
    kStdMassDensity = 3,
    kStdLnFugacityCoefficient = 4,
    kStdLnActivityCoefficient = 5,
    kStdLnStandardStateFugacity = 6,
    kStdLnFugacity = 7,
    kStdEnthalpy = 8,
    kStdEntropy = 9,
    kStdCp = 10,
    kStdCv = 11,
    kStdIdealGasEnthalpy = 12,
    kStdIdealGasEntropy = 13,
    kStdIdealGasCp = 14,
    kStdResidualEnthalpy = 15,
    kStdResidualEntropy = 16,
    kStdResidualCp = 17,
    kStdResidualCv = 18,
    kStdViscosity = 19,
    kStdThermalConductivity = 20,
    kStdSurfaceTension = 21,
    kStdSpeedOfSound = 22,
    kStdIsothermalCompressibility = 23,
    kStdDPdVt = 24,
    kStdPhaseIdentity = 25,
    kStdIdealGasFormation = 26,
    kStdIdealGasGibbs = 27,
    kStdMechanicalZFactor = 28,
    kStdDVdTp = 29,
    kStdLnPoynting = 30,
    kStdLnSatFugacity = 31,
    kStdLnVaporPressure = 32,
    kStdMassFraction = 33,
    kStdIdealVolumeFraction = 34,
    kStdGibbsFreeEnergy = 35,
    kStdHelmholtzEnergy = 36,
    kStdInternalEnergy = 37,
    kStdIdealKValue = 38,
    kStdPH = 39,
    kStdStdLiqDensity = 40,
    kStdActualPhaseComposition = 41,
    kStdExcessEnthalpy = 42,
    kStdExcessEntropy = 43,
    kStdExcessCp = 44,
    kStdExcessCv = 45,
    kStdExcessGibbs = 46,
    kStdExcessHelmholtz = 47,
    kStdExcessInternalEnergy = 48,
    kStdExcessVolume = 49,
    kStdStdLiqVolume = 50,
    kStdRxnBasisOffset = 51,
    kStdKinematicViscosity = 52,
    kStdLowHeatingValue = 53,
    kStdHighHeatingValue = 54,
    kStdLowWobbeIndex = 55,
    kStdHighWobbeIndex = 56,
    kStdRONClear = 57,
    kStdMONClear = 58,
    kStdJT = 59,
    kStdStdLiqVolFraction = 61,
    kStdStdLiqVolumePerCmp = 62,
    kStdPseudoTc = 63,
    kStdPseudoPc = 64,
    kStdPseudoVc = 65,
    kStdEnvelopeCmp = 66,
    kStdMolecularWeightArray = 67,
    kStdMassCp = 68,
    kStdMassCv = 69,
    kStdMassEnthalpy = 70,
    kStdMassEntropy = 71,
    kStdZFactorFromDensity = 72,
    kStdExergy = 73,
    kStdMechanicalPc = 74,
    kStdMechanicalVc = 75,
    kStdMechanicalTc = 76,
    kStdMechanicalPhaseIdentity = 77,
    kStdCpCv = 78,
    kStdPartialPressure = 79,
    kStdTowerViscosity = 80,
};

constexpr int kStdPropertyMinId = -9;
constexpr int kStdPropertyMaxId = 80;
constexpr int kStdPropertySlots = kStdPropertyMaxId - kStdPropertyMinId + 1;  // 90; id 60 unused

class ObjPropVar {
public:
    // Takes ownership of the rule (may be null).
    ObjPropVar(int id, int perCompound, int unitType, std::string name, std::unique_ptr<MixedProp> rule);
    virtual ~ObjPropVar();
    ObjPropVar(const ObjPropVar&) = delete;
    ObjPropVar& operator=(const ObjPropVar&) = delete;

    int Id() const { return id_; }
    // 1 when the value is one double per compound.
    int PerCompound() const { return perCompound_; }
    // Unit-type code of the unit-conversion service; 0 = dimensionless.
    int UnitType() const { return unitType_; }
    std::string GetName() const { return name_; }
    const std::string& Name() const { return name_; }
    // Null when the variable is not blended over phases.
    const MixedProp* MixingRule() const { return rule_.get(); }

    // The value of a scalar variable for the phases of the set together: the
    // package's phase blend override of the id or else the variable's own rule;
    // for a variable without a rule, the feed's value. -32767 for per-compound
    // variables and when the value cannot be formed.
    static double GetBulkValue(const ObjPropVar& variable, FlashPkgAccess& container,
                               const FlashPhaseSet& phases);

private:
    int id_;
    int perCompound_;
    int unitType_;
    std::string name_;
    std::unique_ptr<MixedProp> rule_;
};

// The variable of a standard id; null outside -9..80 and for id 60.
const ObjPropVar* GetStdPropertyVar(int id);
// The physical domain a usable value of each id lies in, slot id + 9 (id 60
// kAny), in the package's internal units: the rule every read exit applies.
extern const std::array<ValueDomain, kStdPropertySlots> kStdPropertyDomains;
// The id's domain; kAny outside the table.
inline ValueDomain StdPropertyDomain(int id)
{
    return id >= kStdPropertyMinId && id <= kStdPropertyMaxId ? kStdPropertyDomains[static_cast<size_t>(id - kStdPropertyMinId)]
                                                              : ValueDomain::kAny;
}
// Whether the id's variable holds one value per compound (its PerCompound),
// without the table look-up; false outside the table and for id 60.
extern const std::array<bool, kStdPropertySlots> kStdPropertyPerCompound;
inline bool IsPerCompoundStdProperty(int id)
{
    return id >= kStdPropertyMinId && id <= kStdPropertyMaxId &&
           kStdPropertyPerCompound[static_cast<size_t>(id - kStdPropertyMinId)];
}
// The name of the variable of an id; "UnknownProperty" when there is none.
std::string GetStdPropertyName(int id);
// The id of the variable of that name (letter case ignored, one leading
// "TOV" prefix in any case removed first); -1 when none.
int FindStdPropertyId(std::string_view name);
