/*
 * Turns one list of rows into everything the program knows about its standard properties. The rows
 * feed three things: two columns made at compile time, for the domain and the per-compound flag,
 * and a run-time table of ObjPropVar objects with their mixing rules, so an edit to a row reaches
 * them together. All three are indexed by id + 9. A lookup by id is a range check and one index,
 * while a lookup by name scans the table. GetBulkValue starts from a variable the caller already
 * holds and asks the package first for a rule that replaces the variable's own. Nothing here
 * changes the table once it is built, so the pointers handed out stay valid until static
 * destruction.
 */
#include "properties/framework/ObjPropVar.h"

#include "foundation/StringFunctions.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/MixedProp.h"

#include <array>

// The name and the rule are moved in, so the caller's unique_ptr is null afterwards. A null rule
// is a normal argument: it marks a variable that GetBulkValue reads from the feed instead of
// blending.
ObjPropVar::ObjPropVar(int id, int perCompound, int unitType, std::string name,
                       std::unique_ptr<MixedProp> rule)
    : id_(id), perCompound_(perCompound), unitType_(unitType), name_(std::move(name)), rule_(std::move(rule))
{
}

// Defaulted here and not in the header, because destroying rule_ needs the complete MixedProp,
// which the header only declares.
ObjPropVar::~ObjPropVar() = default;

namespace {

// Fills secondaryId for rules that work from a single property. A plain 0 would not do, since 0 is
// the id of MolecularWeight and rows such as MassCp pass it as a real secondary property.
constexpr int kNone = MixedProp::kNoSecondary;

// One row of the catalogue. The struct holds only plain values and a pointer to a literal, which
// lets the whole array be constexpr and be read by the compile-time column functions as well as by
// the StdVarTable constructor.
struct StdVarDef {
    // Decides the slot in all three tables, so it must lie in -9..80 and occur once. The order of
    // the rows themselves does not matter to the builders.
    int id;
    int perCompound;
    int unitType;
    const char* name;
    // When this is 0 the constructor of StdVarTable makes no rule, and the three fields after it
    // are never read.
    int code;  // 0 = no mixing rule
    // The id handed to the rule as its main property. It is mostly the row's own id, but not for
    // derived quantities: CpCv passes 10 and 11 (Cp and Cv), MassDensity passes 0 and 2
    // (MolecularWeight and Volume), and TowerViscosity passes 19, so it works from Viscosity.
    int propertyId;
    int secondaryId;
    // Passed on to CreateMixingRule unchanged. The viscosity flex rows and the power mixing row
    // use 0.25, the other rows with a rule use 1.0.
    double parameter;
    // Goes into kStdPropertyDomains only. ObjPropVar does not carry it, so code that holds a
    // variable gets the domain through StdPropertyDomain with the variable's id.
    ValueDomain domain;
};

// Flex rules are listed in mode 0, which is what CreateMixingRule gives.
constexpr StdVarDef kStdVarDefs[] = {
    {-9, 0, 0, "PhaseDeterminant", MixedProp::kMoleMixing, -9, kNone, 1.0, ValueDomain::kAny},
    {-8, 0, 0, "BulkVapFracVol", 0, 0, 0, 0.0, ValueDomain::kFraction},
    {-7, 0, 0, "BulkVapFracMass", 0, 0, 0, 0.0, ValueDomain::kFraction},
    {-6, 0, 0, "BulkVapFracMole", 0, 0, 0, 0.0, ValueDomain::kFraction},
    {-5, 0, 0, "PhaseFrac", 0, 0, 0, 0.0, ValueDomain::kFraction},
    {-4, 1, 0, "Composition", 0, 0, 0, 0.0, ValueDomain::kFraction},
    {-3, 0, 0, "PhaseType", 0, 0, 0, 0.0, ValueDomain::kAny},
    {-2, 0, 2, "Temperature", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {-1, 0, 1, "Pressure", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {0, 0, 0, "MolecularWeight", MixedProp::kMoleMixing, 0, kNone, 1.0, ValueDomain::kPositive},
    {1, 0, 0, "ZFactor", MixedProp::kMoleMixing, 1, kNone, 1.0, ValueDomain::kPositive},
    {2, 0, 19, "Volume", MixedProp::kMoleMixing, 2, kNone, 1.0, ValueDomain::kPositive},
    {3, 0, 4, "MassDensity", MixedProp::kDensityMixing, 0, 2, 1.0, ValueDomain::kPositive},
    {4, 1, 0, "LnFugacityCoefficient", 0, 0, 0, 0.0, ValueDomain::kLogarithm},
    {5, 1, 0, "LnActivityCoefficient", 0, 0, 0, 0.0, ValueDomain::kLogarithm},
    {6, 1, 0, "LnStandardStateFugacity", 0, 0, 0, 0.0, ValueDomain::kLogarithm},
    {7, 1, 0, "LnFugacity", 0, 0, 0, 0.0, ValueDomain::kLogarithm},
    {8, 0, 20, "Enthalpy", MixedProp::kMoleMixing, 8, kNone, 1.0, ValueDomain::kEnergy},
    {9, 0, 18, "Entropy", MixedProp::kMoleMixing, 9, kNone, 1.0, ValueDomain::kEnergy},
    {10, 0, 18, "Cp", MixedProp::kMoleMixing, 10, kNone, 1.0, ValueDomain::kPositive},
    {11, 0, 18, "Cv", MixedProp::kMoleMixing, 11, kNone, 1.0, ValueDomain::kPositive},
    {12, 0, 20, "IdealGasEnthalpy", MixedProp::kMoleMixing, 12, kNone, 1.0, ValueDomain::kEnergy},
    {13, 0, 18, "IdealGasEntropy", MixedProp::kMoleMixing, 13, kNone, 1.0, ValueDomain::kEnergy},
    {14, 0, 18, "IdealGasCp", MixedProp::kMoleMixing, 14, kNone, 1.0, ValueDomain::kPositive},
    {15, 0, 20, "ResidualEnthalpy", MixedProp::kMoleMixing, 15, kNone, 1.0, ValueDomain::kEnergy},
    {16, 0, 18, "ResidualEntropy", MixedProp::kMoleMixing, 16, kNone, 1.0, ValueDomain::kEnergy},
    {17, 0, 18, "ResidualCp", MixedProp::kMoleMixing, 17, kNone, 1.0, ValueDomain::kEnergy},
    {18, 0, 18, "ResidualCv", MixedProp::kMoleMixing, 18, kNone, 1.0, ValueDomain::kEnergy},
    {19, 0, 10, "Viscosity", MixedProp::kViscosityFlexMixing, 19, kNone, 0.25, ValueDomain::kPositive},
    {20, 0, 25, "ThermalConductivity", MixedProp::kTCondFlexMixing, 20, 0, 1.0, ValueDomain::kPositive},
    {21, 0, 26, "SurfaceTension", MixedProp::kSurTenMixing, 21, kNone, 1.0, ValueDomain::kNonNegative},
    {22, 0, 30, "SpeedOfSound", MixedProp::kSpeedOfSoundMixing, 22, kNone, 1.0, ValueDomain::kPositive},
    {23, 0, 31, "IsothermalCompressibility", MixedProp::kMoleMixing, 23, kNone, 1.0, ValueDomain::kAny},
    {24, 0, 29, "dPdVt", MixedProp::kMoleMixing, 24, kNone, 1.0, ValueDomain::kAny},
    {25, 0, 0, "PhaseIdentity", 0, 0, 0, 0.0, ValueDomain::kAny},
    {26, 0, 20, "IdealGasFormation", MixedProp::kMoleMixing, 26, kNone, 1.0, ValueDomain::kEnergy},
    {27, 0, 20, "IdealGasGibbs", MixedProp::kMoleMixing, 27, kNone, 1.0, ValueDomain::kEnergy},
    {28, 0, 0, "MechanicalZFactor", MixedProp::kMoleMixing, 28, kNone, 1.0, ValueDomain::kPositive},
    {29, 0, 24, "dVdTp", MixedProp::kMoleMixing, 29, kNone, 1.0, ValueDomain::kAny},
    {30, 0, 0, "LnPoynting", 0, 0, 0, 0.0, ValueDomain::kLogarithm},
    {31, 1, 0, "LnSatFugacity", 0, 0, 0, 0.0, ValueDomain::kLogarithm},
    {32, 1, 0, "LnVaporPressure", 0, 0, 0, 0.0, ValueDomain::kLogarithm},
    {33, 1, 0, "MassFraction", 0, 0, 0, 0.0, ValueDomain::kFraction},
    {34, 1, 0, "IdealVolumeFraction", 0, 0, 0, 0.0, ValueDomain::kFraction},
    {35, 0, 20, "GibbsFreeEnergy", MixedProp::kMoleMixing, 35, kNone, 1.0, ValueDomain::kEnergy},
    {36, 0, 20, "HelmholtzEnergy", MixedProp::kMoleMixing, 36, kNone, 1.0, ValueDomain::kEnergy},
    {37, 0, 20, "InternalEnergy", MixedProp::kMoleMixing, 37, kNone, 1.0, ValueDomain::kEnergy},
    {38, 1, 0, "IdealKValue", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {39, 0, 0, "pH", 0, 0, 0, 0.0, ValueDomain::kAny},
    {40, 0, 4, "StdLiqDensity", MixedProp::kDensityMixing, 0, 50, 1.0, ValueDomain::kPositive},
    {41, 1, 0, "ActualPhaseComposition", 0, 0, 0, 0.0, ValueDomain::kFraction},
    {42, 0, 20, "ExcessEnthalpy", MixedProp::kMoleMixing, 42, kNone, 1.0, ValueDomain::kEnergy},
    {43, 0, 18, "ExcessEntropy", MixedProp::kMoleMixing, 43, kNone, 1.0, ValueDomain::kEnergy},
    {44, 0, 18, "ExcessCp", MixedProp::kMoleMixing, 44, kNone, 1.0, ValueDomain::kEnergy},
    {45, 0, 18, "ExcessCv", MixedProp::kMoleMixing, 45, kNone, 1.0, ValueDomain::kEnergy},
    {46, 0, 20, "ExcessGibbs", MixedProp::kMoleMixing, 46, kNone, 1.0, ValueDomain::kEnergy},
    {47, 0, 20, "ExcessHelmholtz", MixedProp::kMoleMixing, 47, kNone, 1.0, ValueDomain::kEnergy},
    {48, 0, 20, "ExcessInternalEnergy", MixedProp::kMoleMixing, 48, kNone, 1.0, ValueDomain::kEnergy},
    {49, 0, 19, "ExcessVolume", MixedProp::kMoleMixing, 49, kNone, 1.0, ValueDomain::kAny},
    {50, 0, 19, "StdLiqVolume", MixedProp::kMoleMixing, 50, kNone, 1.0, ValueDomain::kPositive},
    {51, 0, 20, "RxnBasisOffset", MixedProp::kMoleMixing, 51, kNone, 1.0, ValueDomain::kEnergy},
    {52, 0, 38, "KinematicViscosity", MixedProp::kPowerMixing, 52, kNone, 0.25, ValueDomain::kPositive},
    {53, 0, 20, "LowHeatingValue", MixedProp::kMoleMixing, 53, kNone, 1.0, ValueDomain::kEnergy},
    {54, 0, 20, "HighHeatingValue", MixedProp::kMoleMixing, 54, kNone, 1.0, ValueDomain::kEnergy},
    {55, 0, 20, "LowWobbeIndex", MixedProp::kMoleMixing, 55, kNone, 1.0, ValueDomain::kEnergy},
    {56, 0, 20, "HighWobbeIndex", MixedProp::kMoleMixing, 56, kNone, 1.0, ValueDomain::kEnergy},
    {57, 0, 0, "RONClear", 0, 0, 0, 0.0, ValueDomain::kAny},
    {58, 0, 0, "MONClear", 0, 0, 0, 0.0, ValueDomain::kAny},
    {59, 0, 42, "JT", MixedProp::kMoleMixing, 59, kNone, 1.0, ValueDomain::kAny},
    {61, 1, 0, "StdLiqVolFraction", 0, 0, 0, 0.0, ValueDomain::kFraction},
    {62, 1, 19, "StdLiqVolumePerCmp", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {63, 0, 2, "PseudoTc", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {64, 0, 1, "PseudoPc", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {65, 0, 19, "PseudoVc", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {66, 1, 0, "EnvelopeCmp", 0, 0, 0, 0.0, ValueDomain::kAny},
    {67, 1, 0, "MolecularWeightArray", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {68, 0, 13, "MassCp", MixedProp::kMassMixing, 68, 0, 1.0, ValueDomain::kPositive},
    {69, 0, 13, "MassCv", MixedProp::kMassMixing, 69, 0, 1.0, ValueDomain::kPositive},
    {70, 0, 17, "MassEnthalpy", MixedProp::kMassMixing, 70, 0, 1.0, ValueDomain::kEnergy},
    {71, 0, 13, "MassEntropy", MixedProp::kMassMixing, 71, 0, 1.0, ValueDomain::kEnergy},
    {72, 0, 0, "ZFactorFromDensity", MixedProp::kMoleMixing, 72, kNone, 1.0, ValueDomain::kPositive},
    {73, 0, 20, "Exergy", MixedProp::kMoleMixing, 73, kNone, 1.0, ValueDomain::kEnergy},
    {74, 0, 1, "MechanicalPc", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {75, 0, 19, "MechanicalVc", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {76, 0, 2, "MechanicalTc", 0, 0, 0, 0.0, ValueDomain::kPositive},
    {77, 0, 0, "MechanicalPhaseIdentity", 0, 0, 0, 0.0, ValueDomain::kAny},
    {78, 0, 0, "CpCv", MixedProp::kMoleDivisionMixing, 10, 11, 1.0, ValueDomain::kPositive},
    {79, 1, 1, "PartialPressure", 0, 0, 0, 0.0, ValueDomain::kNonNegative},
    {80, 0, 10, "TowerViscosity", MixedProp::kViscosityFlexMixing, 19, kNone, 0.25, ValueDomain::kPositive},
};

// Ids -9 to 80 make 90 slots, and id 60 has no row, which leaves 89 rows. The check counts rows
// but does not compare ids: a repeated id would overwrite the slot of the earlier row, so a new
// row needs an id of its own, and a higher maximum id needs kStdPropertyMaxId raised with it.
static_assert(sizeof kStdVarDefs / sizeof kStdVarDefs[0] == kStdPropertySlots - 1);

// The domain column by slot, made at compile time so a read looks it up
// with one index.
constexpr std::array<ValueDomain, kStdPropertySlots> DomainColumn()
{
    // The braces value-initialise every element, so the slot without a row holds the enumerator of
    // value zero and not an indeterminate one.
    std::array<ValueDomain, kStdPropertySlots> domains{};
    // Id -9 goes to slot 0, id 8 to slot 17 and id 80 to slot 89. Because this is evaluated as a
    // constant expression, a row with an id outside the range stops the build instead of writing
    // past the array.
    for (const StdVarDef& def : kStdVarDefs) domains[static_cast<size_t>(def.id - kStdPropertyMinId)] = def.domain;
    return domains;
}

// The per-compound column by slot, for the same reason; false for id 60.
constexpr std::array<bool, kStdPropertySlots> PerCompoundColumn()
{
    // Starts as all false, which is what id 60 keeps in slot 69.
    std::array<bool, kStdPropertySlots> perCompound{};
    for (const StdVarDef& def : kStdVarDefs)
        perCompound[static_cast<size_t>(def.id - kStdPropertyMinId)] = def.perCompound != 0;
    return perCompound;
}

// Slot = id + 9; the slot of id 60 stays empty.
class StdVarTable {
public:
    // Builds one variable for each row. A row without a rule passes a null pointer on, which
    // MixingRule() later returns as its sign that the variable is not blended.
    StdVarTable()
    {
        for (const auto& def : kStdVarDefs) {
            std::unique_ptr<MixedProp> rule;
            if (def.code != 0)
                rule = CreateMixingRule(def.code, def.propertyId, def.secondaryId, def.parameter);
            slots_[def.id - kStdPropertyMinId] =
                std::make_unique<ObjPropVar>(def.id, def.perCompound, def.unitType, def.name, std::move(rule));
        }
    }
    // Does no range check: the slot must be 0 to 89. GetStdPropertyVar checks the id first and
    // FindStdPropertyId loops within the bounds. Slot 69 gives null, so callers must test the
    // result.
    const ObjPropVar* At(int slot) const { return slots_[slot].get(); }

private:
    std::array<std::unique_ptr<ObjPropVar>, kStdPropertySlots> slots_;
};

// Built on first use so that other static initialisers may use the table.
const StdVarTable& Table()
{
    // A function-local static is initialised once, even when several threads arrive together; the
    // others wait until the constructor has finished.
    static const StdVarTable table;
    return table;
}

// The table exists before any interface call.
[[maybe_unused]] const StdVarTable& kBuiltAtLoad = Table();

}  // namespace

// constinit makes the compiler refuse any initialiser that would have to run at start-up, so other
// static initialisers can read both columns in any order. The extern declarations in the header
// give these const objects external linkage.
constinit const std::array<ValueDomain, kStdPropertySlots> kStdPropertyDomains = DomainColumn();
constinit const std::array<bool, kStdPropertySlots> kStdPropertyPerCompound = PerCompoundColumn();

const ObjPropVar* GetStdPropertyVar(int id)
{
    // Must come before the subtraction is used as an index, because At does not check. Id 60
    // passes this test and still yields null, from its empty slot.
    if (id < kStdPropertyMinId || id > kStdPropertyMaxId) return nullptr;
    return Table().At(id - kStdPropertyMinId);
}

std::string GetStdPropertyName(int id)
{
    // Null covers both an id out of range and id 60, so both give the fallback text.
    const ObjPropVar* var = GetStdPropertyVar(id);
    return var ? var->GetName() : std::string("UnknownProperty");
}

int FindStdPropertyId(std::string_view name)
{
    // Removes one prefix only: "TOVEnthalpy" is looked up as "Enthalpy" and gives 8, while
    // "TOVTOVCp" becomes "TOVCp" and matches nothing. The view is a by-value parameter, so the
    // caller's text is untouched.
    if (StartsWithKeyword("tov", name, "TOV")) name.remove_prefix(3);
    const StdVarTable& table = Table();
    for (int slot = 0; slot < kStdPropertySlots; ++slot) {
        const ObjPropVar* var = table.At(slot);
        // The null test is needed for slot 69. Name() is used rather than GetName() so that the
        // scan does not copy a string for each slot.
        if (var && EqualNoCase(var->Name(), name)) return var->Id();
    }
    return -1;
}

double ObjPropVar::GetBulkValue(const ObjPropVar& variable, FlashPkgAccess& container,
                                const FlashPhaseSet& phases)
{
    // A single double cannot stand for a list over compounds, so Composition, for example, ends
    // here before any rule or phase is looked at.
    if (variable.perCompound_ != 0) return -32767.0;
    // The variable's own rule is the gate: a variable without one goes on to the feed, and an
    // override for its id is not consulted here.
    if (const MixedProp* own = variable.MixingRule()) {
        const int id = variable.id_;
        // Negative ids have no override. PhaseDeterminant (-9) has a rule, so it reaches this
        // line, and it is blended with that rule without asking the package.
        const MixedProp* blend = id >= 0 && id < 90 ? container.GetPhaseBlendOverride(id) : nullptr;
        return (blend ? blend : own)->Mix(phases, container);
    }
    // Reached by scalar variables without a rule, such as Temperature or PhaseFrac. They are read
    // from the feed phase alone, and a set without a feed gives the failure value.
    FlashPhase* feed = phases.At(FlashPhaseSet::kFeed);
    if (!feed) return -32767.0;
    int slot = -1;
    return GetPhasePropertyValue(variable.id_, *feed, container, slot, 1);
}
