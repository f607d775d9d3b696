/*
 * Chooses default Peng-Robinson interaction parameters for a compound pair from families, CAS
 * numbers and physical constants. EstimatePengRobinsonKij hands its figures to
 * EstimateKijFromPresentFigures, which runs EstimateFromFigures and cancels a result that leaned
 * on a missing constant. The rule sends two hydrocarbons to the critical temperature formula,
 * gives two non-hydrocarbons zero, and takes a mixed pair through EstimateOneHydrocarbonKij before
 * a few extra partner rows. The correlations hold no state between calls; each returns its number
 * and writes the method text through a reference.
 */
#include "models/pengrobinson/EstimatePengRobinsonKij.h"

#include <algorithm>
#include <cmath>

#include "compounds/ChemicalFamilies.h"
#include "foundation/numerics/SafeMath.h"
#include "models/cubic/CubicZFactor.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/PropertyServices.h"

namespace {

// Goes with k0, k1 and k2 left at zero, so the text is what tells a zero for want of a rule from
// an estimated zero.
constexpr char kNoMethod[] = "No Estimation Method Available - Set to Zero";

// Density relative to 999.022 in the same unit, so 699.3 gives about 0.70.
double SpecificGravity(double density) { return density / 999.022; }
double WatsonK(double boilingPoint, double density)
{
    // The factor 1.8 turns kelvin into degrees Rankine. A boiling point of 371.5 and a specific
    // gravity of 0.688 give 8.745 / 0.688, about 12.7.
    return std::cbrt(1.8 * boilingPoint) / SpecificGravity(density);
}

// Returns -1 when the family is not known. Zero would not do as the marker, because NatGroup takes
// index 0 as a paraffin.
int FamilyIndexOrNone(const std::string& family)
{
    if (family.empty() || family == "Unknown") return -1;
    return ChemicalFamilyIndex(family);
}

// Nishiumi-Arai-Takeuchi group of one compound, with its name.
int NatGroup(const std::string& family, const std::string& cas, double molecularWeight, std::string& name)
{
    // A compound outside the nine groups returns 0 with an empty name, which the caller may
    // replace with "Hydrocarbon". Families are tested before CAS numbers, so a compound whose
    // family is listed never reaches the CAS tests.
    name.clear();
    const int f = FamilyIndexOrNone(family);
    if (f == 0 || f == 17 || f == 40 || f == 45) {
        // Molecular weight splits the paraffins: C17 at about 240.5 stays in group 1, while C18 at
        // about 254.5 and C20 at about 282.55 fall in group 5 under its first name.
        if (molecularWeight < 254.0) {
            name = "Paraffin";
            return 1;
        }
        name = molecularWeight < 282.6 ? "Heavy Paraffin (C18 to C20)" : "Heavy Paraffin (C21+)";
        return 5;
    }
    if (f == 13 || f == 25 || f == 28 || f == 62) {
        name = "Naphthene";
        return 2;
    }
    if (f == 2 || f == 8 || f == 14 || f == 19 || f == 21 || f == 41) {
        name = "Olefin";
        return 3;
    }
    if (f >= 0 && tov::IsAromaticFamily(family)) {
        name = "Aromatic";
        return 4;
    }
    if (cas == GetKnownCompoundCAS(4)) {
        name = "Carbon Dioxide";
        return 6;
    }
    if (cas == GetKnownCompoundCAS(12)) {
        name = "Nitrogen";
        return 7;
    }
    if (cas == GetKnownCompoundCAS(5)) {
        name = "Hydrogen Sulfide";
        return 8;
    }
    if (cas == "74-86-2") {
        name = "Acetylene";
        return 9;
    }
    return 0;
}

// Maps two groups to a coefficient set from 1 to 14, or 0 when the pair has none. The order of the
// arguments does not matter, since the smaller is moved to the front.
int NatSet(int a, int b)
{
    if (a > b) std::swap(a, b);
    // After the swap a holds the smaller code, so this one test catches an ungrouped compound on
    // either side.
    if (a == 0) return 0;
    // Groups run from 1 to 9, so the two digits cannot collide: groups 6 and 1 become key 16 and
    // select set 5. A new group 10 would break this coding.
    const int key = a * 10 + b;
    switch (key) {
    case 11: case 12: case 22: return 1;
    case 13: case 33: return 2;
    case 14: case 24: case 34: case 44: return 3;
    case 15: case 35: return 4;
    case 16: case 26: return 5;
    case 36: case 46: return 6;
    case 17: case 37: case 47: return 7;
    case 18: case 38: return 8;
    case 39: return 9;
    case 19: return 10;
    case 49: return 11;
    case 48: case 67: return 12;
    case 68: return 13;
    case 78: return 14;
    default: return 0;
    }
}

}  // namespace

double EstimateKijNishiumiAraiTakeuchi(const std::string& familyI, const std::string& familyJ,
                                       const std::string& casI, const std::string& casJ, std::string& method,
                                       double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                                       double criticalVolumeJ, double acentricI, double acentricJ)
{
    std::string nameI, nameJ;
    const int gi = NatGroup(familyI, casI, molecularWeightI, nameI);
    const int gj = NatGroup(familyJ, casJ, molecularWeightJ, nameJ);
    int set = NatSet(gi, gj);
    // Pairs outside the table fall back on the broader hydrocarbon test. Heavy paraffin with
    // carbon dioxide has key 56, which is not listed, and gets set 5 here when the paraffin's
    // family counts as a hydrocarbon.
    if (set == 0) {
        const bool hcI = tov::IsHydrocarbonFamily(familyI);
        const bool hcJ = tov::IsHydrocarbonFamily(familyJ);
        if (hcI && gi == 0) nameI = "Hydrocarbon";
        if (hcJ && gj == 0) nameJ = "Hydrocarbon";
        if (hcI && hcJ) {
            // Two hydrocarbons without a set of their own, such as groups 2 and 3, share the
            // paraffin and naphthene coefficients.
            set = 1;
        } else if (hcI || hcJ) {
            auto either = [&](int g) { return gi == g || gj == g; };
            if (either(6)) set = 5;
            else if (either(7)) set = 7;
            else if (either(8)) set = 8;
            else if (either(9)) set = 10;
        }
    }
    // The smaller group code comes first; i stays first on a tie.
    const bool swapped = gj < gi;
    std::string firstName = swapped ? nameJ : nameI;
    std::string secondName = swapped ? nameI : nameJ;
    const double firstM = swapped ? molecularWeightJ : molecularWeightI;
    const double secondM = swapped ? molecularWeightI : molecularWeightJ;
    double firstVc = swapped ? criticalVolumeJ : criticalVolumeI;
    double secondVc = swapped ? criticalVolumeI : criticalVolumeJ;
    std::string suffix;
    // From set 5 up, a member heavier than 226.5 gets the fixed critical volume 0.93, so the
    // volume ratio stops following its size. Sets 1 to 4 keep the volumes they were given.
    if (set >= 5) {
        if (firstM > 226.5) {
            firstName = "Heavy Hydrocarbon (C16+)";
            firstVc = 0.93;
            suffix = " - Limiting Value";
        }
        if (secondM > 226.5) {
            secondName = "Heavy Hydrocarbon (C16+)";
            secondVc = 0.93;
            suffix = " - Limiting Value";
        }
    }
    // Taking the larger of the two quotients makes r at least 1 and independent of the pair order:
    // volumes 0.3 and 0.1 give 3 either way. Both volumes must be nonzero, as r is formed for each
    // set, even one without a D term.
    const double r = std::max(firstVc / secondVc, secondVc / firstVc);
    const double dw = std::fabs(acentricI - acentricJ);
    method = "Nishiumi-Arai-Takeuchi (1988) " + firstName + " / " + secondName + suffix;
    double C = 0.0, D = 0.0, E = 0.0;
    switch (set) {
    case 1: C = 1.041 + 0.11 * dw; D = 0.0367 * dw - 0.0403; break;
    case 2: C = 1.017 - 0.417 * dw; D = 0.0852 * dw - 0.0124; break;
    case 3: C = 1.025 + 0.317 * dw; D = -0.0385 - 0.0258 * dw; break;
    case 4: C = 0.823; D = 0.0673; E = -0.0051; break;
    case 5: C = 0.883; D = 0.0023; break;
    case 6: C = 0.948; D = -0.0084; break;
    case 7: C = 0.982; D = -0.0241; break;
    case 8: C = 0.907; D = 0.0109; break;
    case 9: C = 1.09; D = -0.1435; break;
    case 10: C = 0.855; break;
    case 11: C = 0.965; break;
    case 12: C = 1.016; break;
    case 13: C = 0.894; break;
    case 14: C = 0.848; break;
    // C, D and E stay zero here, which the return below recognises.
    default: method = "Invalid combination for Nishiumi-Arai"; break;
    }
    const double K = C + D * r + E * r * r;
    // The correlation yields K = 1 - k. Set 5 with r = 3 gives K = 0.883 + 0.0069 = 0.8899 and k =
    // 0.1101. K is exactly zero when no set applied, and the result must then be 0 and not 1.
    return K == 0.0 ? 0.0 : 1.0 - K;
}

// Picks the formula by the partner's CAS number and takes density and boiling point from the
// hydrocarbon. Limits that come into play are appended to the method text, so the text has to be
// set first.
double EstimateKijWonBaltatuWalker(const std::string& familyI, const std::string& casI, const std::string& casJ,
                                   std::string& method, double densityI, double densityJ, double boilingPointI,
                                   double boilingPointJ, double criticalTI, double criticalTJ)
{
    method = "Won-Baltatu-Walker Method";
    const bool useI = tov::IsHydrocarbonFamily(familyI);
    const double SG = SpecificGravity(useI ? densityI : densityJ);
    const double TbR = 1.8 * (useI ? boilingPointI : boilingPointJ);
    // API gravity, held at 10 or more, the value at specific gravity 1. Y is then at least 101,
    // which bounds the 1 / Y terms for dense liquids.
    double api = 141.5 / SG - 131.5;
    if (api < 10.0) api = 10.0;
    const double X = TbR * TbR / SG;
    const double Y = api * api + 1.0;
    double k;
    if (tov::PairHasCas(casI, casJ, GetKnownCompoundCAS(5))) {
        // With a boiling point of 600 Rankine and specific gravity 0.7, X is about 514286 and Y
        // about 4991, so k = 0.0883 - 0.0106 - 0.0106 + 0.0005, about 0.068. The X terms lower k
        // as the hydrocarbon gets heavier, until the floor holds it.
        k = 0.0883 - 2.06e-8 * X - 4e-14 * X * X + 2.252 / Y;
        if (k < 0.027) {
            k = 0.027;
            method += " kij set to 0.027 - Limiting Value for H2S / C16";
        }
    } else if (tov::PairHasCas(casI, casJ, GetKnownCompoundCAS(25))) {
        k = 0.059 + 4.5e-8 * X - 9.27e-14 * X * X - 43.18 / Y;
        if (k < -0.01) {
            k = -0.01;
            method += " kij set to -0.01 - Limiting Value for MethylMercaptan / nC10 (KYR)";
        }
    } else if (tov::PairHasCas(casI, casJ, "75-08-1") || tov::PairHasCas(casI, casJ, "75-33-2") ||
               tov::PairHasCas(casI, casJ, "107-03-9") || tov::PairHasCas(casI, casJ, "75-66-1") ||
               tov::PairHasCas(casI, casJ, "75-18-3")) {
        // Geometric over arithmetic mean of the critical temperatures, at most 1 for positive
        // values, so k is not negative. Temperatures 400 and 600 give 0.9798 and k of about 0.109;
        // equal ones give 0. Density and boiling point play no part in this branch.
        const double ratio = 2.0 * SafePow(criticalTI * criticalTJ, 0.5) / (criticalTI + criticalTJ);
        k = 1.0 - SafePow(ratio, 5.67617385);
    } else {
        // Takes whatever partner the tests above did not name, so the caller has to decide
        // beforehand that the method suits the pair.
        k = 0.021 + 1.06e-7 * X - 1.05e-13 * X * X;
        if (k < -0.05) {
            k = -0.05;
            method += " kij set to -0.05 - Limiting Value (KYR)";
        }
    }
    return k;
}

bool EstimateOneHydrocarbonKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                               const std::string& casJ, std::string& method, double& k0, double& k1, double& k2,
                               double densityI, double densityJ, double boilingPointI, double boilingPointJ,
                               double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                               double criticalVolumeJ, double acentricI, double acentricJ, double criticalTI,
                               double criticalTJ)
{
    // Cleared first because most rows set k0 alone, and because a false return must leave zeros
    // for the caller to build on.
    k0 = k1 = k2 = 0.0;
    // The hydrocarbon's own figures feed the correlations.
    const bool hcI = tov::IsHydrocarbonFamily(familyI);
    const double hcDensity = hcI ? densityI : densityJ;
    const double hcBoiling = hcI ? boilingPointI : boilingPointJ;
    const double M = hcI ? molecularWeightI : molecularWeightJ;
    // Either compound's family may set these flags. Where a row uses both, the aromatic value is
    // tested first and wins.
    const bool aromatic = tov::IsAromaticFamily(familyI) || tov::IsAromaticFamily(familyJ);
    const bool naphthene = tov::IsNaphtheneFamily(familyI) || tov::IsNaphtheneFamily(familyJ);
    auto has = [&](const std::string& cas) { return tov::PairHasCas(casI, casJ, cas); };
    // Both helpers write the method text through the captured reference, so the branches that call
    // them set none themselves.
    auto nat = [&] {
        return EstimateKijNishiumiAraiTakeuchi(familyI, familyJ, casI, casJ, method, molecularWeightI,
                                               molecularWeightJ, criticalVolumeI, criticalVolumeJ, acentricI,
                                               acentricJ);
    };
    auto wbw = [&] {
        return EstimateKijWonBaltatuWalker(familyI, casI, casJ, method, densityI, densityJ, boilingPointI,
                                           boilingPointJ, criticalTI, criticalTJ);
    };
    // The first match wins. The partner is found by CAS number on either side, so the pair order
    // does not matter here.
    if (has(GetKnownCompoundCAS(4))) {
        k0 = nat();
    } else if (has(GetKnownCompoundCAS(5)) || has(GetKnownCompoundCAS(25)) || has(GetKnownCompoundCAS(24))) {
        k0 = wbw();
    } else if (has(GetKnownCompoundCAS(12))) {
        k0 = nat();
    } else if (has(GetKnownCompoundCAS(0))) {
        // The Watson factor is capped at 15, which limits k0 to about 0.556. A factor of 12 gives
        // 0.5222 - 0.0968, about 0.425.
        k0 = 0.0435176 * std::min(WatsonK(hcBoiling, hcDensity), 15.0) - 0.0968428;
        method = "Standard Water-Hydrocarbon";
    } else if (has(GetKnownCompoundCAS(1))) {
        // The one row here with a temperature term: at 300 K, k is -0.8926 + 392.198 / 300, about
        // 0.415.
        k0 = -0.892648;
        k1 = 392.198;
        method = "Halvorn Group Estimation Method for Hydrogen-Hydrocarbon";
    } else if (has(GetKnownCompoundCAS(26))) {
        k0 = aromatic ? -0.015 : (naphthene ? 0.22 : 0.097);
        method = "Halvorn Group Estimation Method for EG / Hydrocarbon systems";
    } else if (has(GetKnownCompoundCAS(27))) {
        k0 = aromatic ? 0.021 : 0.134;
        method = "Halvorn Group Estimation Method for DEG / Hydrocarbon systems";
    } else if (has(GetKnownCompoundCAS(28))) {
        // The two molecular weight pieces meet: 0.2226 - 0.0018 * 86.17536 is 0.067484352, the
        // constant used from there on. Changing one figure alone would put a step in k.
        k0 = aromatic ? 0.056 : (M < 86.17536 ? 0.2226 - 0.0018 * M : 0.067484352);
        method = "Halvorn Group Estimation Method for TEG / Hydrocarbon systems";
    } else if (has(GetKnownCompoundCAS(2))) {
        // A zero that counts as an estimate: returning true keeps the caller from going on to its
        // own rows and replacing the text.
        k0 = 0.0;
        method = "Standard Helium-Hydrocarbon";
    } else if (has(GetKnownCompoundCAS(6))) {
        k0 = aromatic ? 0.149822 : (naphthene ? 0.299029 : 0.307138);
        method = "Halvorn Group Estimation Method for Methanol / Hydrocarbon systems";
    } else if (has("7664-39-3")) {
        k0 = 0.332;
        method = "Halvorn Group Estimation Method for HF / Hydrocarbon systems";
    } else {
        return false;
    }
    return true;
}

double EstimateKijArgonHydrocarbon(double boilingPoint, double density, std::string& method)
{
    method = "Halvorn Group Estimation Method for Argon / Hydrocarbon systems";
    // The power is negative, so k falls as the Watson factor rises: 12 gives about 0.130. The
    // clamp keeps k between about 0.036 at 19.6 and 0.377 at 8.
    return 89.633 * std::pow(std::clamp(WatsonK(boilingPoint, density), 8.0, 19.6), -2.631);
}

double EstimateKijGao(double criticalTI, double criticalTJ, std::string& method)
{
    method = "Gao et al. Method";
    // Equal critical temperatures give 0, and k grows slowly as they part: 400 and 600 give about
    // 0.0055. Both must be positive.
    return 1.0 - std::pow(2.0 * std::sqrt(criticalTI * criticalTJ) / (criticalTI + criticalTJ), 0.27);
}

namespace {

// The unguarded rule. It may compute with a missing-value marker, so outside callers reach it
// through EstimatePengRobinsonKij, which checks for that.
void EstimateFromFigures(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                         const std::string& casJ, std::string& method, double& k0, double& k1, double& k2,
                         double densityI, double densityJ, double boilingPointI, double boilingPointJ,
                         double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                         double criticalVolumeJ, double acentricI, double acentricJ, double criticalTI,
                         double criticalTJ)
{
    k0 = k1 = k2 = 0.0;
    const bool hcI = tov::IsHydrocarbonFamily(familyI);
    const bool hcJ = tov::IsHydrocarbonFamily(familyJ);
    if (hcI && hcJ) {
        k0 = EstimateKijGao(criticalTI, criticalTJ, method);
        return;
    }
    if (!hcI && !hcJ) {
        method = kNoMethod;
        return;
    }
    // On true, method and parameters are already complete. On false they are untouched text and
    // zeros, and the rows below take over.
    if (EstimateOneHydrocarbonKij(familyI, familyJ, casI, casJ, method, k0, k1, k2, densityI, densityJ,
                                  boilingPointI, boilingPointJ, molecularWeightI, molecularWeightJ, criticalVolumeI,
                                  criticalVolumeJ, acentricI, acentricJ, criticalTI, criticalTJ))
        return;
    const double hcDensity = hcI ? densityI : densityJ;
    const double hcBoiling = hcI ? boilingPointI : boilingPointJ;
    const double M = hcI ? molecularWeightI : molecularWeightJ;
    auto has = [&](const std::string& cas) { return tov::PairHasCas(casI, casJ, cas); };
    if (has("75-08-1")) {
        // The quadratic reaches about -0.0096 at 170.33484, where the constant takes over without
        // a visible step. A molecular weight of 100 gives 0.0396 + 0.0163 - 0.0265, about 0.029.
        // The next row is built the same way and levels off at -0.0135.
        k0 = M > 170.33484 ? -0.0096 : 0.0396074 + 0.000162795 * M - 2.65177e-6 * M * M;
        method = "Halvorn Group Estimation Method for Ethyl Mercaptan / Hydrocarbon systems";
    } else if (has("107-03-9")) {
        k0 = M > 170.33484 ? -0.0135 : 0.0311183 + 0.000134999 * M - 2.3313e-6 * M * M;
        method = "Halvorn Group Estimation Method for n-Propyl Mercaptan / Hydrocarbon systems";
    } else if (has("7440-37-1")) {
        k0 = EstimateKijArgonHydrocarbon(hcBoiling, hcDensity, method);
    } else {
        method = kNoMethod;
    }
}

}  // namespace

void EstimateKijFromPresentFigures(PengRobinsonKijRule rule, const std::string& familyI, const std::string& familyJ,
                                   const std::string& casI, const std::string& casJ, std::string& method, double& k0,
                                   double& k1, double& k2, double densityI, double densityJ, double boilingPointI,
                                   double boilingPointJ, double molecularWeightI, double molecularWeightJ,
                                   double criticalVolumeI, double criticalVolumeJ, double acentricI,
                                   double acentricJ, double criticalTI, double criticalTJ)
{
    // A local copy, because the check overwrites missing markers in place. The order must match
    // f[0] to f[11] in the call below; a swap would compile and silently feed the wrong constant.
    double figures[12] = {densityI,         densityJ,        boilingPointI,   boilingPointJ,
                          molecularWeightI, molecularWeightJ, criticalVolumeI, criticalVolumeJ,
                          acentricI,        acentricJ,        criticalTI,      criticalTJ};
    // The rule can run three times when a marker is present, so it must depend on its arguments
    // alone. Two hydrocarbons without a density keep their estimate, since that formula reads
    // critical temperatures only; without a critical temperature the result shifts and is set to
    // zero.
    EstimateUnlessAFigureIsMissing(figures, 12, method, k0, k1, k2,
                                   [&](const double* f, std::string& text, double& a, double& b, double& c) {
                                       rule(familyI, familyJ, casI, casJ, text, a, b, c, f[0], f[1], f[2], f[3], f[4],
                                            f[5], f[6], f[7], f[8], f[9], f[10], f[11]);
                                   });
}

// The guarded entry point. Its signature matches PengRobinsonKijRule, so it can itself be passed
// to EstimateKijFromRows.
void EstimatePengRobinsonKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                             const std::string& casJ, std::string& method, double& k0, double& k1, double& k2,
                             double densityI, double densityJ, double boilingPointI, double boilingPointJ,
                             double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                             double criticalVolumeJ, double acentricI, double acentricJ, double criticalTI,
                             double criticalTJ)
{
    EstimateKijFromPresentFigures(&EstimateFromFigures, familyI, familyJ, casI, casJ, method, k0, k1, k2, densityI,
                                  densityJ, boilingPointI, boilingPointJ, molecularWeightI, molecularWeightJ,
                                  criticalVolumeI, criticalVolumeJ, acentricI, acentricJ, criticalTI, criticalTJ);
}

void EstimateKijFromRows(PengRobinsonKijRule rule, const CubicZFactor& z, int i, int j, double k[3],
                         std::string& method)
{
    using Z = CubicZFactor;
    // The rule is called directly, so missing constants are caught only if the rule checks for
    // them, as EstimatePengRobinsonKij does. Arguments alternate between i and j in the order of
    // the rule type, and k must have room for three values.
    rule(z.Text(i, Z::kFamilyRow), z.Text(j, Z::kFamilyRow), z.Text(i, Z::kCasRow), z.Text(j, Z::kCasRow), method,
         k[0], k[1], k[2], z.Constant(i, Z::kDensityRow), z.Constant(j, Z::kDensityRow), z.Constant(i, Z::kTbRow),
         z.Constant(j, Z::kTbRow), z.Constant(i, Z::kMwRow), z.Constant(j, Z::kMwRow), z.Constant(i, Z::kVcRow),
         z.Constant(j, Z::kVcRow), z.Constant(i, Z::kOmegaRow), z.Constant(j, Z::kOmegaRow),
         z.Constant(i, Z::kTcRow), z.Constant(j, Z::kTcRow));
}
