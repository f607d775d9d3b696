#pragma once
// The per-compound state of a speciating liquid model (Amine2, NH3 flue gas):
// the compounds the model knows by CAS number with their volume and
// dielectric correlations, the classification of the package compounds for
// the speciation engine, and the user's parameter blocks over the built-in
// chemistry.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/amines/AmineModelDefaults.h"
#include "models/water/WaterAuxiliary.h"

class SpecialParameter;
class SpeciationReactionList;
class SpeciesAliasTable;
class TOVInteractionMatrix;
class TOVProperty;
class TOVPropertyPackage;

// One compound the model recognises, with its active and built-in
// correlations (the coefficient meanings of AmineKnownCompoundInfo).
struct BuiltInCompound {
    std::string cas;
    std::string shortName;
    int roles = 0;
    int volumeType = 0;
    double volume[5] = {};
    int dielectricType = 0;
    double dielectric[5] = {};
    int defaultVolumeType = 0;
    double defaultVolume[5] = {};
    int defaultDielectricType = 0;
    double defaultDielectric[5] = {};

    void ResetToDefaults();
    // m3/mol; fallback is kept when the correlation gives no density.
    double MolarVolume(double T, double waterVolume, double fallback) const;
    double DielectricConstant(double T, double waterEpsilon) const;
};

// Matrix cells a set-up wrote from the host's parameter rows, with what
// they held before: the next set-up first puts them back, so that a deleted
// row leaves the matrix as a package that never had it.
class HostRowWrites {
public:
    // SetParameter, remembering the cell (and its mirror) as it was.
    void Set(TOVInteractionMatrix& matrix, int i, int j, int k, double value, const std::string& source);
    // Latest first; a cell the host changed since is left as it is.
    void Undo();
    // After a compound change the cells no longer name the same pairs.
    void Forget() { cells_.clear(); }

private:
    struct Cell {
        TOVInteractionMatrix* matrix;
        int i, j, k;
        double before, written;
        std::string source;
    };
    std::vector<Cell> cells_;
};

class SpeciationModel {
public:
    static constexpr int kAbsent = -12321;
    static constexpr int kKnownRole = 1, kAcidGasRole = 2, kBaseRole = 4, kSolventRole = 8, kSaltRole = 16;
    static constexpr double kWaterDielectricLimit = 647.13;

    SpeciationModel();

    // The known compounds from a built-in table; each (CAS, short name) pair
    // also goes into the alias table.
    void SetKnownCompounds(std::span<const AmineKnownCompoundInfo> table, SpeciesAliasTable& aliases);
    // Per-compound tables for n compounds (freed for n <= 0).
    void ResizeForCompounds(int n);
    void ClassifyCompounds(TOVPropertyPackage& package, int casIndex);
    // Known compound of a short name without regard to ASCII case; -12321 when none.
    int FindKnownCompound(std::string_view name) const;
    bool HasKnownCompound(std::string_view name) const;
    // A compound of the role (kBaseRole ...) present in x.
    bool HoldsRole(const double* x, int role) const;
    void ResetKnownCompounds();

    // The user's "Amine_v", "Amine_es", "Amine_lnK_Rxn", "Amine_NRTL",
    // "Amine_APR" and "Amine_MR" rows over the owner's prepared definition
    // and solver; the APR rows go into apr.
    void ReadParameterBlocks(TOVProperty& owner, TOVInteractionMatrix* apr);
    // What ReadParameterBlocks wrote into apr.
    HostRowWrites aprWrites;

    // Molar volumes and dielectric constants of the package compounds for
    // the long-range term, from the Rackett volumes (m3/kmol, may be null)
    // and the known compounds' correlations.
    void SpeciesVolumes(double T, const double* rackett, double* volume, double* epsilon) const;

    std::vector<BuiltInCompound> known;
    // Auxiliary results: published name, species name, value, result index.
    std::vector<std::string> auxiliaryNames, auxiliarySpecies;
    std::vector<double> auxiliaryValues;
    std::vector<int> auxiliaryIndexes;

    int compoundCount = 0;
    int allocatedCount = 0;
    std::vector<int> kindCode;
    std::vector<std::string> casText;
    std::vector<int> knownIndex, saltIndex;
    std::vector<double> apparent, trueFractions, lnGamma, auxiliaryVector;
    double auxiliaryValue = 0.0;
    WaterSatLiquidDensityCoeffs water{};
};

// The row's lnK coefficients into the first reaction record whose
// non-zero coefficients its "MoleBalanceSpecies"/"MoleBalanceValues" pairs
// all match (names also as alias or CAS number). False when the row is short
// or matches no reaction.
bool ApplyLnKRow(SpeciationReactionList& list, const SpecialParameter& row);

// Helpers of the parameter blocks that the Amine model's own blocks share.
// The special parameters filed under a block name, in id order.
std::vector<const SpecialParameter*> SpecialParameterRows(const TOVPropertyPackage& package, const char* block);
// Type of an "Amine_v" (volume) or "Amine_es" (dielectric) row: "Type"
// (missing: 1) when it is 0, 1 or 2 and the row holds exactly the values
// that type takes; -1 otherwise.
int CorrelationRowType(const SpecialParameter& row, bool dielectric);
// Panes 0-2 of compounds (i, j), the row's first two compound indexes, from
// its first three values with "Reference" (missing: "User Defined.") as
// source, also (j, i) when "Symmetric" is 1. False for a short row or an
// index outside 0 .. n - 1.
bool ApplyPairParameterRow(TOVInteractionMatrix& matrix, const SpecialParameter& row, int n, HostRowWrites& writes);
// The five quadratic pair values of species "Name1" and "Name2" into [i][j]
// and [j][i]. False for a short row or a name that is no species.
bool ApplyQuadraticPairRow(SpeciationReactionList& list, const SpecialParameter& row);
