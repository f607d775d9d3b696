/*
 * Holds the fixed list that ties property names to ids and tells which properties have a value per
 * compound. BuildTable copies the literal rows into a vector and closes it with an end row;
 * RegressionVariableTable keeps that vector for the life of the program, and
 * FindRegressionVariable searches it by name. The table is shared and constant, so callers may
 * keep pointers to its rows.
 */
#include "regression/RegressionVariableTable.h"

#include <iterator>

namespace {

// Marks the end row. It must differ from the id of each named row, or the search would stop too
// early.
constexpr int32_t kEndId = -10;

std::vector<RegressionVariableRow> BuildTable()
{
    // A plain aggregate, so the literal rows need no constructor calls; the strings are made when
    // the vector is filled.
    struct Named {
        int32_t id;
        const char* name;
        int32_t perCompound;
    };
    // Ids 25, 41, 77, 80 and those below -5 have no name a case file can use.
    static const Named kRows[] = {
        {-5, "PhaseFrac", 0},
        {-4, "Composition", 1},
        {-3, "PhaseType", 0},
        {-2, "Temperature", 0},
        {-1, "Pressure", 0},
        {0, "MolecularWeight", 0},
        {1, "ZFactor", 0},
        {2, "Volume", 0},
        {3, "MassDensity", 0},
        {4, "LnFugacityCoefficient", 1},
        {5, "LnActivityCoefficient", 1},
        {6, "LnStandardStateFugacity", 1},
        {7, "LnFugacity", 1},
        {8, "Enthalpy", 0},
        {9, "Entropy", 0},
        {10, "Cp", 0},
        {11, "Cv", 0},
        {12, "IdealGasEnthalpy", 0},
        {13, "IdealGasEntropy", 0},
        {14, "IdealGasCp", 0},
        {15, "ResidualEnthalpy", 0},
        {16, "ResidualEntropy", 0},
        {17, "ResidualCp", 0},
        {18, "ResidualCv", 0},
        {19, "Viscosity", 0},
        {20, "ThermalConductivity", 0},
        {21, "SurfaceTension", 0},
        {22, "SpeedOfSound", 0},
        {23, "IsothermalCompressibility", 0},
        {24, "dPdVt", 0},
        {26, "IdealGasFormation", 0},
        {27, "IdealGasGibbs", 0},
        {28, "MechanicalZFactor", 0},
        {29, "dVdTp", 0},
        {30, "LnPoynting", 1},
        {31, "LnSatFugacity", 1},
        {32, "LnVaporPressure", 1},
        {33, "MassFraction", 1},
        {34, "IdealVolumeFraction", 1},
        {35, "GibbsFreeEnergy", 0},
        {36, "HelmholtzEnergy", 0},
        {37, "InternalEnergy", 0},
        {38, "IdealKValue", 1},
        {39, "pH", 0},
        {40, "StdLiqDensity", 0},
        {42, "ExcessEnthalpy", 0},
        {43, "ExcessEntropy", 0},
        {44, "ExcessCp", 0},
        {45, "ExcessCv", 0},
        {46, "ExcessGibbs", 0},
        {47, "ExcessHelmholtz", 0},
        {48, "ExcessInternalEnergy", 0},
        {49, "ExcessVolume", 0},
        {50, "StdLiqVolume", 0},
        {51, "RxnBasisOffset", 0},
        {52, "KinematicViscosity", 0},
        {53, "LowHeatingValue", 0},
        {54, "HighHeatingValue", 0},
        {55, "LowWobbeIndex", 0},
        {56, "HighWobbeIndex", 0},
        {57, "RONClear", 0},
        {58, "MONClear", 0},
        {59, "JT", 0},
        {60, "LnSolidFugacityCoefficient", 1},
        {61, "StdLiqVolFraction", 1},
        {62, "StdLiqVolumePerCmp", 1},
        {63, "PseudoTc", 0},
        {64, "PseudoPc", 0},
        {65, "PseudoVc", 0},
        {66, "EnvelopeCmp", 1},
        {67, "MolecularWeightArray", 1},
        {68, "MassCp", 0},
        {69, "MassCv", 0},
        {70, "MassEnthalpy", 0},
        {71, "MassEntropy", 0},
        {72, "ZFactorFromDensity", 0},
        {73, "Exergy", 0},
        {74, "MechanicalPc", 0},
        {75, "MechanicalVc", 0},
        {76, "MechanicalTc", 0},
        {78, "CpCv", 0},
        {79, "PartialPressure", 1},
    };
    std::vector<RegressionVariableRow> rows;
    // One more than the named rows, to make room for the end row.
    rows.reserve(std::size(kRows) + 1);
    // A row's position is not its id, because the ids start at -5 and have gaps: id 0 is at index
    // 5, id 24 at index 29, but id 26 at index 30.
    for (const Named& r : kRows) rows.emplace_back(r.id, r.name, r.perCompound, 1);
    rows.emplace_back(kEndId, "", -1, 0);
    return rows;
}

// Built while the library loads, before any export can run.
[[maybe_unused]] const std::vector<RegressionVariableRow>& kTableAtLoad = RegressionVariableTable();

}  // namespace

const std::vector<RegressionVariableRow>& RegressionVariableTable()
{
    // A function-local static is built on the first call, so it is complete even when that call
    // comes from another static initializer.
    static const std::vector<RegressionVariableRow> rows = BuildTable();
    return rows;
}

const RegressionVariableRow* FindRegressionVariable(const std::string& name)
{
    for (const RegressionVariableRow& row : RegressionVariableTable()) {
        // The end row has an empty name. Stopping before it makes a search for an empty name
        // return null instead of that row.
        if (row.id == kEndId) break;
        if (row.name == name) return &row;
    }
    return nullptr;
}
