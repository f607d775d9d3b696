/*
 * Supplies the chemistry and built-in pair parameters of the ammonia flue-gas model to the shared
 * speciation base class, which owns the calculation. The constructor passes the known compounds
 * and the three ions. ParseChemistry then provides the reaction text, and WriteBuiltInPairs looks
 * up species by name in the resulting list to fill the NRTL, cubic and quadratic pair tables.
 */
#include "models/sour/KYRSuperSourLnFugCoef.h"

#include "models/amines/SpeciationReactionList.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"

TOV_REGISTER_CLASS(KYRSuperSourLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr int K = SpeciationModel::kKnownRole, G = SpeciationModel::kAcidGasRole, B = SpeciationModel::kBaseRole,
              W = SpeciationModel::kSolventRole, S = SpeciationModel::kSaltRole;

// Potassium carbonate has the salt role only: no known index, so the
// Rackett volume and the water dielectric constant.
constexpr AmineKnownCompoundInfo kKnown[] = {
    {"H2O", "7732-18-5", K | W, 2, {}, 0, {}},
    {"CO2", "124-38-9", K | G, 0, {}, 0, {}},
    {"NO2", "10102-44-0", K | G, 0, {}, 0, {}},
    {"SO2", "7446-09-5", K | G, 0, {}, 0, {}},
    {"NH3", "7664-41-7", K | B, 1, {236.89, 0.25471, 0.2887, 17.03056, 405.65}, 1,
     {19.31, 7481.0, 0.0, 405.65, -1.0 / 273.15}},
    {"K2CO3", "584-08-7", S, 2, {}, 0, {}},
};

// The adjacent literals join into one string for Parse, so the leading space of each piece is
// needed to keep its first token apart from the last one before it.
constexpr const char* kAmmonia =
    " Components NH3 0.0 S 0.0 0.0  H2O 0.0 S 0.0 0.0  CO2 0.0 H 0.0 0.0  NH4+ +1.0 C -12321.0 -12321.0"
    "  NH2COO- -1.0 A -12321.0 -12321.0  HCO3- -1.0 A -692.4383e+03 0.0 q"
    " AddReaction -2 0 -1 1 1 0 -1.62673e+000 +8.56225e+003 -1.29100e+000 -2.62484e-002 q"
    " AddReaction -1 -1 -1 1 0 1 +1.19374e+001 +3.54765e+003 -1.12371e+000 -4.12933e-002 q";

// Stored beside each cubic pair parameter as its source text.
constexpr const char* kSource = "NH3FlueGasTreating Model - Ammonia + Water + Carbon Dioxide Mixtures";

// A row is directional: i-j and j-i have their own values, so both orders are listed.
struct NrtlPair {
    const char* i;
    const char* j;
    double a, b, c, alpha;
};
constexpr NrtlPair kNrtl[] = {
    {"H2O", "NH3", -15.9678, 12968.4, -2510350, 0.3},
    {"NH3", "H2O", 10.5933, -7952.57, 1305640, 0.3},
    {"CO2", "H2O", -66.5138, 51709.5, -8835940, 0.3},
    {"H2O", "CO2", -15.3207, 12885.5, -2209660, 0.3},
};

// A row holds for both orders of the pair; WriteBuiltInPairs writes it twice.
struct AprPair {
    const char* i;
    const char* j;
    double k[3];
};
constexpr AprPair kApr[] = {
    {"H2O", "NH3", {0.116663, 29.7958, -0.141168}},
    {"CO2", "NH3", {0.90457, 0.0, 0.0}},
    {"CO2", "H2O", {0.269929, -115.334, 0.0}},
};

// Constant term and coefficient of T of the quadratic pair term.
struct QuadraticPair {
    const char* i;
    const char* j;
    double constant, linear;
};
constexpr QuadraticPair kQuadratic[] = {
    {"HCO3-", "NH3", 2.21561, -0.00622516},     {"HCO3-", "CO2", 4.18671, -0.0321633},
    {"HCO3-", "NH2COO-", 21.8117, -0.0633526}, {"NH2COO-", "NH3", -8.61055, 0.013365},
    {"NH2COO-", "CO2", 12.4032, -0.0333235},
};

}  // namespace

KYRSuperSourLnFugCoef::KYRSuperSourLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : SpeciationLnFugCoef(package, name, kKnown, {{"xNH4+", "NH4+"}, {"xHCO3-", "HCO3-"}, {"xNH2COO-", "NH2COO-"}},
                          false)
{
}

void KYRSuperSourLnFugCoef::ParseChemistry(SpeciationReactionList& list)
{
    // The text needs all three compounds, so without one of them nothing is parsed.
    if (HasKnownCompound("NH3") && HasKnownCompound("H2O") && HasKnownCompound("CO2")) list.Parse(kAmmonia);
}

// Depends on the species list being filled, since rows are matched by name. A row whose species is
// absent is skipped, so a package without CO2 still gets its water-ammonia values.
void KYRSuperSourLnFugCoef::WriteBuiltInPairs(SpeciationReactionList& list)
{
    const int species = list.SpeciesCount();
    // Turns any index outside the species range into -1, giving the loops below one test for
    // absence.
    auto at = [&](const char* name) {
        const int s = list.IndexOf(name);
        return s >= 0 && s < species ? s : -1;
    };
    for (const NrtlPair& p : kNrtl) {
        const int i = at(p.i), j = at(p.j);
        if (i < 0 || j < 0) continue;
        const double v[4] = {p.a, p.b, p.c, p.alpha};
        // Matrices 5 to 8 take a, b, c and alpha in that order, for the i-j direction only.
        for (int k = 0; k < 4; ++k) list.pairMatrices[5 + k][i][j] = v[k];
    }
    const int n = Model().compoundCount;
    if (TOVInteractionMatrix* apr = AprMatrix()) {
        for (const AprPair& p : kApr) {
            const int i = at(p.i), j = at(p.j);
            // The cubic matrix takes package compounds only, so species indexes from compoundCount
            // upwards are refused.
            if (i < 0 || j < 0 || i >= n || j >= n) continue;
            for (int k = 0; k < 3; ++k) {
                apr->SetParameter(i, j, k, p.k[k], kSource);
                apr->SetParameter(j, i, k, p.k[k], kSource);
            }
        }
    }
    for (const QuadraticPair& p : kQuadratic) {
        const int i = at(p.i), j = at(p.j);
        if (i < 0 || j < 0) continue;
        // Matrix 0 holds the constant and matrix 3 the coefficient of T, both kept symmetric. For
        // HCO3- with CO2 at 300 K the term is 4.18671 - 0.0321633 * 300, about -5.462.
        list.pairMatrices[0][i][j] = list.pairMatrices[0][j][i] = p.constant;
        list.pairMatrices[3][i][j] = list.pairMatrices[3][j][i] = p.linear;
    }
}
