/*
 * Holds the fitted constants of the amine model and copies them into two kinds of store.
 * ApplyAmineElectrolyteDefaults writes NRTL and pair-term values between molecules and ions into
 * the pair matrices of a reaction list through Writer, which drops a pair when either species is
 * absent. ApplyAmineBinaryDefaults writes kij and Henry coefficients into the package's
 * interaction matrices, finding partners by CAS or chemical family. Both take the known array,
 * indexed by AmineKnownCompound, and both let later blocks overwrite earlier ones, so the order of
 * the blocks decides which value stands.
 */
#include "models/amines/AmineModelDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "compounds/ChemicalFamilies.h"
#include "compounds/EstimationCorrelations.h"
#include "models/ModelConstants.h"
#include "models/amines/SpeciationReactionList.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// The sign is built in: added to 1/T, this gives zero at 273.15 K.
constexpr double kInvFreezing = -1.0 / 273.15;

// Pair matrices of the definition: quadratic A, B, C and NRTL a, b, c, alpha.
constexpr int kPairA = 0, kPairB = 3, kPairC = 4, kTauA = 5, kTauB = 6, kAlpha = 8;

constexpr const char* kLiteratureKij = "Amine package kij fitted to published water-hydrocarbon mutual solubilities";
constexpr const char* kLiteratureHenry = "Amine package Henry constants fitted to published solubility data";

// Callers may pass an absent index without testing it, because Nrtl and Pair return before
// touching a matrix. The object keeps a reference and a pointer, so the list and the known array
// must outlive it.
class Writer {
public:
    Writer(SpeciationReactionList& list, const int* known) : list_(list), known_(known) {}

    // A species of the definition by its text name (package compounds through their short name).
    int Species(const char* name) const
    {
        const int i = list_.IndexOf(name);
        return i >= 0 && i < list_.SpeciesCount() ? i : kAbsentIndex;
    }
    // The package index is used directly as the species index, which relies on the list numbering
    // package compounds as the package does.
    int Compound(int k) const { return known_[k] >= 0 && known_[k] < list_.SpeciesCount() ? known_[k] : kAbsentIndex; }

    // b both ways and alpha; a only where given (NaN leaves it).
    void Nrtl(int i, int j, double bij, double bji, double alpha, double aij = NAN, double aji = NAN)
    {
        if (i == kAbsentIndex || j == kAbsentIndex) return;
        // NaN means not given, so an earlier a survives; passing 0.0 would overwrite it.
        if (!std::isnan(aij)) list_.pairMatrices[kTauA][i][j] = aij;
        if (!std::isnan(aji)) list_.pairMatrices[kTauA][j][i] = aji;
        list_.pairMatrices[kTauB][i][j] = bij;
        list_.pairMatrices[kTauB][j][i] = bji;
        list_.pairMatrices[kAlpha][i][j] = alpha;
        list_.pairMatrices[kAlpha][j][i] = alpha;
    }
    void Pair(int i, int j, double a, double b = 0.0, double c = 0.0)
    {
        if (i == kAbsentIndex || j == kAbsentIndex) return;
        // All three coefficients are written in both orders, so a call that omits b and c resets
        // them to zero.
        for (const auto& [m, v] : {std::pair{kPairA, a}, std::pair{kPairB, b}, std::pair{kPairC, c}}) {
            list_.pairMatrices[m][i][j] = v;
            list_.pairMatrices[m][j][i] = v;
        }
    }

private:
    SpeciationReactionList& list_;
    const int* known_;
};

struct AmineWaterNrtl {
    int amine;
    double bAmineWater, bWaterAmine, alpha;
};
// Each row gives b from amine to water, b from water to amine, and one alpha shared by both
// directions.
constexpr AmineWaterNrtl kAmineWater[] = {
    {kAmineMEA, -261.109, 485.922, 1.40347},       {kAmineDEA, -82.1435, -15.2855, 0.142176},
    {kAmineTEA, 0.0, 0.0, 0.3},                    {kAmineMDEA, -316.011, 67.9406, -1.48805},
    {kAmineDIPA, 300.249807, -384.288095, 0.3},    {kAmineDGA, 72.502671, -235.623298, 0.3},
    {kAmineAMP, -261.109, 485.922, 1.40347},
};

// Pair-term A of amine X; NaN marks no assignment. Columns: XH+/H2S,
// XH+/CO2, XH+/HS-, XH+/HCO3-, XH+/XCarb, X/HS-, X/HCO3-, X/XCarb, X/X.
constexpr double kNo = NAN;
struct AminePairs {
    int amine;
    double a[9];
};
// A kNo entry leaves the matrix cell as it was, while 0.0 is written: MDEA/MDEA is set to zero,
// but DIPA/DIPA is not touched.
constexpr AminePairs kAminePairs[] = {
    {kAmineMEA, {-0.73543, -4.74335, 1.70295, 2.09634, 0.257471, 2.62535, -1.3604, -0.303585, -1.00689}},
    {kAmineDEA, {-3.01641, 6.70447, 0.346903, 1.99377, 0.106847, 2.44652, 3.4562, 0.85037, -2.87437}},
    {kAmineTEA, {1.56413, 2.64958, 0.825079, 1.12225, kNo, -1.13921, -1.34755, kNo, 0.740332}},
    {kAmineMDEA, {-40.6887, -0.235163, -0.212015, -24.9647, kNo, -8.68279, -3.46017, kNo, 0.0}},
    {kAmineDIPA, {-1.33667, -3.64717, 0.368562, 0.63066, -0.54122, -0.894823, 0.6092, 2.13165, kNo}},
    {kAmineDGA, {-0.422492, 0.0066392, -0.33719, -1.06637, 0.147193, 0.712251, 0.661036, -0.602311, -0.0199443}},
    {kAmineAMP, {15.3589, 4.06986, 3.76315, 0.969517, -21.9629, 9.93497, 8.19324, 12.2892, kNo}},
};
// MDEA's B and C in the columns MDEAH+/H2S, /CO2, /HS-, /HCO3-, MDEA/HS-, /HCO3-, MDEA/MDEA.
constexpr double kMdeaB[7] = {0.124563, 0.0190676, -0.00802305, 0.0633308, 0.0202905, -6.35915e-05, 0.0};
constexpr double kMdeaC[7] = {3.03843e-8, -7.88391e-8, 2.69181e-7, 9.60018e-8, -8.63584e-8, 1.30845e-7, 0.0};

}  // namespace

// Rows are read by enum value, so they must stay in the order of AmineKnownCompound. Roles add up
// as bits: water is 1 + 8 = 9, known and solvent, and MEA is 1 + 4 = 5, known and amine. In the
// type 1 dielectric rows Tmax repeats the Tc of the volume data, so the two should change
// together.
const AmineKnownCompoundInfo kAmineKnownCompounds[kAmineKnownCount] = {
    {"H2O", "7732-18-5", 1 + 8, 2, {}, 0, {}},
    {"CO2", "124-38-9", 1 + 2, 0, {}, 0, {}},
    {"H2S", "7783-06-4", 1 + 2, 0, {}, 0, {}},
    {"MEA", "141-43-5", 1 + 4, 1, {271.49, 0.22411, 0.2015, 61.083, 638}, 1, {35.76, 14836, 0, 638, kInvFreezing}},
    {"DEA", "111-42-2", 1 + 4, 1, {301.26, 0.23968, 0.1892, 105.14, 715}, 1, {28.01, 9277, 0, 715, kInvFreezing}},
    {"TEA", "102-71-6", 1 + 4, 1, {316.08, 0.24801, 0.2035, 149.19, 787}, 1, {20.26, 3718, 0, 787, kInvFreezing}},
    {"MDEA", "105-59-9", 1 + 4, 1, {322.53, 0.2543, 0.2857, 119.16, 678}, 1, {24.74, 8989.3, 0, 678, kInvFreezing}},
    {"DIPA", "110-97-4", 1 + 4, 1, {293.37, 0.24629, 0.2229, 133.19, 672}, 1, {24.74, 8989.3, 0, 672, kInvFreezing}},
    {"DGA", "929-06-6", 1 + 4, 1, {319.03, 0.24723, 0.28571, 105.14, 672}, 2, {25.97, 298.15, 0, 0, 0}},
    {"SUL", "126-33-0", 1 + 8, 1, {400.6, 0.26983, 0.304, 120.17, 849}, 1, {20.24, 22654, -1143350, 849, 0}},
    {"AMP", "124-68-5", 1 + 4, 1, {418.6427158, 0.382280526, 0.285714286, 89.14, 613.395}, 1,
     {24.74, 8989.3, 0, 613.395, kInvFreezing}},
    {"K2CO3", "584-08-7", 1 + 4, 2, {}, 0, {}},
    {"PIP", "110-85-0", 1 + 4, 1, {278.01, 0.323, 0.28571, 86.13568, 638}, 1, {36.76, 14836, 0, 638, kInvFreezing}},
};

// The species have to be in the list before this runs, because a name that is not found drops its
// pairs without an error. Cells not assigned here keep what they held.
void ApplyAmineElectrolyteDefaults(SpeciationReactionList& list, const int* known)
{
    Writer w(list, known);
    const int water = w.Compound(kAmineH2O);
    const int co2 = w.Compound(kAmineCO2);
    const int h2s = w.Compound(kAmineH2S);
    const int sul = w.Compound(kAmineSUL);
    for (const auto& row : kAmineWater) {
        const int x = w.Compound(row.amine);
        if (x == kAbsentIndex) continue;
        w.Nrtl(x, water, row.bAmineWater, row.bWaterAmine, row.alpha);
        if (row.amine == kAmineDIPA) w.Nrtl(x, sul, 0.0, 0.0, 0.3);
    }
    const int hs = w.Species("HS-");
    const int hco3 = w.Species("HCO3-");
    for (const auto& row : kAminePairs) {
        const int x = w.Compound(row.amine);
        if (x == kAbsentIndex) continue;
        const std::string name = kAmineKnownCompounds[row.amine].shortName;
        // Ion names are built from the short name, so "MEA" gives "MEAH+" and "MEACarb", which
        // must match the spelling in the definition text. TEA and MDEA have no carbamate there,
        // and their carbamate columns hold kNo.
        const int xh = w.Species((name + "H+").c_str());
        const int carb = w.Species((name + "Carb").c_str());
        // The two arrays turn column k into a species pair, and mdeaColumn turns it into a
        // position in kMdeaB and kMdeaC, with -1 for the carbamate columns. For MDEA, k = 5 is
        // MDEA/HS-: A = -8.68279 and, through position 4, B = 0.0202905.
        const int first[9] = {xh, xh, xh, xh, xh, x, x, x, x};
        const int second[9] = {h2s, co2, hs, hco3, carb, hs, hco3, carb, x};
        const int mdeaColumn[9] = {0, 1, 2, 3, -1, 4, 5, -1, 6};
        for (int k = 0; k < 9; ++k) {
            if (std::isnan(row.a[k])) continue;
            const bool mdea = row.amine == kAmineMDEA && mdeaColumn[k] >= 0;
            w.Pair(first[k], second[k], row.a[k], mdea ? kMdeaB[mdeaColumn[k]] : 0.0,
                   mdea ? kMdeaC[mdeaColumn[k]] : 0.0);
        }
    }
    // Sulfolane starts with neutral gas pairs that the amine blocks below replace. With both DIPA
    // and MDEA present the MDEA block runs last, so its CO2, H2S and HS- values stand, while each
    // amine's own ion pairs remain.
    if (sul != kAbsentIndex) {
        w.Nrtl(sul, water, 312.466, -3.38417, -0.721637);
        w.Nrtl(sul, co2, 0.0, 0.0, 0.3);
        w.Nrtl(sul, h2s, 0.0, 0.0, 0.3);
        const int dipa = w.Compound(kAmineDIPA);
        if (dipa != kAbsentIndex) {
            w.Nrtl(sul, dipa, 0.0, 0.0, 0.3);
            w.Pair(sul, w.Species("DIPAH+"), -17.2679, 0.04656);
            w.Pair(sul, w.Species("DIPACarb"), 899.492, -2.88767);
            w.Pair(sul, hs, 29.7889, -0.0898296);
            w.Nrtl(sul, co2, 745.1, 745.1, 0.3);
            w.Nrtl(sul, h2s, -858.015, -858.015, 0.3);
        }
        const int mdea = w.Compound(kAmineMDEA);
        if (mdea != kAbsentIndex) {
            w.Nrtl(sul, mdea, 0.0, 0.0, 0.3);
            w.Pair(sul, w.Species("MDEAH+"), -15.7006, 0.0273319);
            w.Pair(sul, hs, -4.99778, 0.0161261);
            // Only the MDEA block passes a for the gas pairs; with DIPA alone, a keeps its earlier
            // value.
            w.Nrtl(sul, co2, 1165.07, 1165.07, 0.3, -0.200247, -0.200247);
            w.Nrtl(sul, h2s, -315.328, -315.328, 0.3, 4.28519, 4.28519);
        }
    }
    const int k2co3 = w.Compound(kAmineK2CO3);
    if (k2co3 != kAbsentIndex) {
        // KHCO3 and KHS come from the definition text and have no entry among the known compounds,
        // so they are looked up by name.
        const int khco3 = w.Species("KHCO3");
        const int khs = w.Species("KHS");
        w.Nrtl(k2co3, water, -72.1782, -620.585, -1.82903, -1.82903, 0.21065);
        w.Nrtl(khs, water, -117.425, 170.077, 0.067631);
        w.Nrtl(khco3, k2co3, -29.4402, -22.3782, -5.26451);
        w.Nrtl(khs, k2co3, -18.6294, -83.8135, 0.138818);
        w.Nrtl(khco3, khs, 1065.91, 326.596, -0.594113);
    }
    const int pip = w.Compound(kAminePIP);
    if (pip != kAbsentIndex) {
        w.Nrtl(pip, water, 0.0, 0.0, 0.2, 0.0, 0.0);
        // Matrix 7 is the NRTL c, which Nrtl does not write, so it is cleared here along with the
        // explicit zeros for a.
        list.pairMatrices[7][pip][water] = list.pairMatrices[7][water][pip] = 0.0;
        w.Pair(w.Species("PIP3"), hs, -1.59265);
        w.Pair(w.Species("PIP4"), hs, 0.68052);
    }
}

namespace {

struct WaterKij {
    const char* cas;
    double k0, k1;
    const char* source;
};
// Looked up before any family estimate, so a listed compound takes its own row even when it also
// belongs to a paraffin, aromatic or naphthene family.
constexpr WaterKij kWaterKij[] = {
    {"74-82-8", 0.7496, -310.8, "API Handbook"},
    {"74-84-0", 0.583, -227.92, "API Handbook"},
    {"74-98-6", 0.3742, -166.1, kLiteratureKij},
    {"106-97-8", 0.3753, -178.88, kLiteratureKij},
    {"75-28-5", 0.3753, -178.88, "Estimated based on n-butane data"},
    {"109-66-0", 0.3565, -182.68, kLiteratureKij},
    {"78-78-4", 0.3565, -182.68, "Estimated based on n-pentane data"},
    {"110-54-3", 0.2139, -147.22, kLiteratureKij},
    {"540-84-1", 0.1408, -149.32, kLiteratureKij},
    {"75-19-4", 0.4062, -154.27, kLiteratureKij},
    {"110-82-7", 0.3636, -153.13, kLiteratureKij},
    {"1678-91-7", 0.2558, -159.12, kLiteratureKij},
    {"71-43-2", 0.2271, -107.11, kLiteratureKij},
    {"100-41-4", 0.2238, -132.01, kLiteratureKij},
};

// Writes both orders to keep kij symmetric, and sets the third pane to zero so that no older
// coefficient stays beside the new two.
void SetKij(TOVInteractionMatrix* kij, int i, int j, double k0, double k1, const std::string& source)
{
    const double panes[3] = {k0, k1, 0.0};
    for (int k = 0; k < 3; ++k) {
        kij->SetParameter(i, j, k, panes[k], source);
        kij->SetParameter(j, i, k, panes[k], source);
    }
}

// Water with another compound: by CAS, else by family, else false.
bool WaterPartnerKij(const TOVPropertyPackage& package, int other, int casIndex, int familyIndex, int water,
                     double& k0, double& k1, std::string& source)
{
    const std::string& cas = package.CompoundStringValue(casIndex, other);
    for (const auto& row : kWaterKij) {
        if (cas == row.cas) {
            k0 = row.k0, k1 = row.k1, source = row.source;
            return true;
        }
    }
    const std::string& f1 = package.CompoundStringValue(familyIndex, other);
    const std::string& f2 = package.CompoundStringValue(familyIndex, water);
    const int mwRow = package.FindCompoundDoublePropIndex("MolecularWeight");
    // The floor keeps the logarithm finite when the molecular weight is zero or negative.
    const double lnM = std::log(std::max(package.CompoundDoubleValue(other, mwRow), 1e-38));
    auto either = [&](bool (*test)(const std::string&)) { return test(f1) || test(f2); };
    // The estimate depends on molecular weight: for M = 100.2, ln M = 4.607 gives k0 = 0.1922 and
    // k1 = -140.6. The specific families are tested before the general hydrocarbon case, which
    // would otherwise take them first.
    if (either(IsParaffinFamily)) {
        k0 = 1.5951 - 0.3045 * lnM, k1 = 79.758 * lnM - 508.05;
        source = "KYR Estimation method for paraffins - Amine package specific";
        return true;
    }
    if (either(IsAromaticFamily)) {
        k0 = 0.22545, k1 = -119.56, source = "KYR Estimation method for aromatics - Amine package specific";
        return true;
    }
    if (either(IsNaphtheneFamily)) {
        k0 = 0.341867, k1 = -155.507, source = "KYR Estimation method for naphthenes - Amine package specific";
        return true;
    }
    auto hydrocarbon = [](const std::string& f) { return !f.empty() && ChemicalFamilyTestByCode(f); };
    if (hydrocarbon(f1) || hydrocarbon(f2)) {
        k0 = 1.5951 - 0.3045 * lnM, k1 = 79.758 * lnM - 508.05;
        source = "KYR Estimation method for hydrocarbons - assumed paraffin behavior - Amine package specific";
        return true;
    }
    if (cas == "7446-09-5") {
        k0 = 0.106445, k1 = -60.4788, source = "KYR Estimation method for so2/h2o - Amine package specific";
        return true;
    }
    if (cas == "10102-44-0") {
        k0 = -0.00648437, k1 = 0.0, source = "KYR Estimation method for no2/h2o - Amine package specific";
        return true;
    }
    // On false the caller writes no kij, so the pair keeps its present value.
    return false;
}

}  // namespace

void ApplyAmineBinaryDefaults(TOVPropertyPackage& package, TOVInteractionMatrix* kij, TOVInteractionMatrix* henry,
                              const int* known, int casIndex, int familyIndex)
{
    const int n = package.GetCompoundCount();
    const int water = known[kAmineH2O];
    if (kij != nullptr && water >= 0) {
        for (int other = 0; other < n; ++other) {
            if (other == water) continue;
            double k0 = 0.0, k1 = 0.0;
            std::string source;
            if (WaterPartnerKij(package, other, casIndex, familyIndex, water, k0, k1, source))
                SetKij(kij, water, other, k0, k1, source);
        }
        // Runs after the partner loop so that -0.2 replaces any family estimate already written
        // for an amine with water.
        for (int amine : {kAmineMEA, kAmineDEA, kAmineTEA, kAmineMDEA, kAmineDIPA, kAmineDGA, kAmineAMP, kAminePIP})
            if (known[amine] >= 0) SetKij(kij, water, known[amine], -0.2, 0.0, "KYR Amine / Water default for Amines package");
    }
    // This block does not need water; it only needs one of the four listed amines in the package.
    if (kij != nullptr) {
        struct AmineHc {
            int amine;
            double k0, k1;
        };
        constexpr AmineHc kAmineHc[] = {{kAmineMEA, 0.293658, -153.142}, {kAmineDEA, 0.829451, -133.999},
                                        {kAmineMDEA, 0.212622, -57.4283}, {kAmineDGA, 0.14, 0.0}};
        for (const auto& row : kAmineHc) {
            const int a = known[row.amine];
            if (a < 0) continue;
            for (int other = 0; other < n; ++other) {
                if (other == a) continue;
                const std::string& fa = package.CompoundStringValue(familyIndex, a);
                const std::string& fo = package.CompoundStringValue(familyIndex, other);
                auto hydrocarbon = [](const std::string& f) {
                    if (f.empty()) return false;
                    // Family index 0 is accepted explicitly, in addition to the codes
                    // IsHydrocarbonFamilyCode recognises.
                    const int idx = ChemicalFamilyIndex(f);
                    return idx == 0 || IsHydrocarbonFamilyCode(idx);
                };
                if (hydrocarbon(fa) || hydrocarbon(fo)) SetKij(kij, a, other, row.k0, row.k1, kLiteratureKij);
            }
        }
    }
    // Four coefficients share two panes by using both index orders, so these entries are not
    // symmetric and swapping s and v would mix them up. For CO2 in water, b = -8477.711 goes to
    // (CO2, water) pane 0, c = -21.95743 to (water, CO2) pane 0, d = 0.005781 to (CO2, water) pane
    // 1 and a = 163.8048447 to (water, CO2) pane 1.
    if (henry != nullptr) {
        struct HenryRow {
            int solute, solvent;
            double a, b, c, d;
        };
        constexpr HenryRow kHenry[] = {
            {kAmineCO2, kAmineH2O, 163.8048447, -8477.711, -21.95743, 0.005781},
            {kAmineCO2, kAmineSUL, 13.7863, -1420.34, 0, 0},
            {kAmineH2S, kAmineH2O, 351.2302447, -13236.8, -55.0551, 0.059565},
            {kAmineH2S, kAmineSUL, 14.1421, -1996.64, 0, 0},
        };
        for (const auto& row : kHenry) {
            const int s = known[row.solute], v = known[row.solvent];
            // A negative index marks an absent compound, so a pair is written only when both
            // solute and solvent are in the package.
            if (s < 0 || v < 0) continue;
            henry->SetParameter(s, v, 0, row.b, kLiteratureHenry);
            henry->SetParameter(v, s, 0, row.c, kLiteratureHenry);
            henry->SetParameter(s, v, 1, row.d, kLiteratureHenry);
            henry->SetParameter(v, s, 1, row.a, kLiteratureHenry);
        }
    }
}
