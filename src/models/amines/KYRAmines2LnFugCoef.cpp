/*
 * Supplies the compound data and reaction texts that the shared speciation class works from. The
 * constructor hands the compound table and the names of five published species to the base class.
 * ParseChemistry feeds the reaction list one text for each base the model has, and
 * Amine2DefinitionTextOf chooses between the two texts held here and those of the Amine model.
 */
#include "models/amines/KYRAmines2LnFugCoef.h"

#include "models/amines/AmineDefinitionTexts.h"
#include "models/amines/SpeciationReactionList.h"
#include "properties/framework/CObjectFactory.h"

TOV_REGISTER_CLASS(KYRAmines2LnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr int K = SpeciationModel::kKnownRole, G = SpeciationModel::kAcidGasRole, B = SpeciationModel::kBaseRole,
              W = SpeciationModel::kSolventRole, S = SpeciationModel::kSaltRole;
// Last dielectric value of the type 1 amine rows; sulfolane has 0 in that place. In each type 1
// row Tmax equals the Tc of the volume data, so the two have to be changed together.
constexpr double kS = -1.0 / 273.15;

// Volume: type, A, B, n, M, Tc (type 1). Dielectric: type 1 A, B, C, Tmax,
// s; type 2 eps_ref, T_ref.
constexpr AmineKnownCompoundInfo kKnown[] = {
    {"H2O", "7732-18-5", K | W, 2, {}, 0, {}},
    {"SUL", "126-33-0", K | W, 1, {400.6, 0.26983, 0.304, 120.17, 849.0}, 1, {20.24, 22654.0, -1143350.0, 849.0, 0.0}},
    {"CO2", "124-38-9", K | G, 0, {}, 0, {}},
    {"H2S", "7783-06-4", K | G, 0, {}, 0, {}},
    {"MEA", "141-43-5", K | B, 1, {271.49, 0.22411, 0.2015, 61.083, 638.0}, 1, {35.76, 14836.0, 0.0, 638.0, kS}},
    {"DEA", "111-42-2", K | B, 1, {301.26, 0.23968, 0.1892, 105.14, 715.0}, 1, {28.01, 9277.0, 0.0, 715.0, kS}},
    {"TEA", "102-71-6", K | B, 1, {316.08, 0.24801, 0.2035, 149.19, 787.0}, 1, {20.26, 3718.0, 0.0, 787.0, kS}},
    {"MDEA", "105-59-9", K | B, 1, {322.53, 0.2543, 0.2857, 119.16, 678.0}, 1, {24.74, 8989.3, 0.0, 678.0, kS}},
    {"DIPA", "110-97-4", K | B, 1, {293.37, 0.24629, 0.2229, 133.19, 672.0}, 1, {24.74, 8989.3, 0.0, 672.0, kS}},
    {"DGA", "929-06-6", K | B, 1, {319.03, 0.24723, 0.28571, 105.14, 672.0}, 2, {25.97, 298.15}},
    {"AMP", "124-68-5", K | B, 1, {418.6427158, 0.382280526, 0.285714286, 89.14, 613.395}, 1,
     {24.74, 8989.3, 0.0, 613.395, kS}},
    {"K2CO3", "584-08-7", K | B | S, 2, {}, 0, {}},
    {"PIP", "110-85-0", K | B, 1, {278.01, 0.323, 0.28571, 86.13568, 638.0}, 1, {36.76, 14836.0, 0.0, 638.0, kS}},
};

// MDEA and piperazine differ from the Amine model's chemistry; the other
// bases share it. The first H2S reaction of piperazine makes the neutral
// PIPC, which the second protonates.
constexpr const char* kMdea =
    " Components H2O 0.0 S 0.0 0.0  CO2 0.0 H 0.0 0.0  H2S 0.0 H 0.0 0.0  MDEA 0.0 S 0.0 0.0"
    "  HCO3- -1.0 A -692.4383e+03 0.0  MDEAH+ 1.0 C -12321 0.0  HS- -1.0 A -12321 0.0 q"
    " AddReaction -1 -1 0 -1 1 1 0 3.478E+02 6.707E+03 -8.003E+01 2.900E-01 q"
    " AddReaction 0 0 -1 -1 0 1 1 -2.394E+02 6.686E+03 4.114E+01 -5.720E-02 q";
// A reaction row holds one coefficient per component, in the order of the Components list and
// negative for reactants, followed by four constants. The first row, with +1 for H2O and PIPC1 and
// -1 for PIP and HCO3-, reads PIP + HCO3- = PIPC1 + H2O. Adding or moving a component therefore
// means editing every row.
constexpr const char* kPip =
    " Components H2O 0.0 S 0.0 0.0  CO2 0.0 H 0.0 0.0  H2S 0.0 H 0.0 0.0  PIP 0.0 S 0.0 0.0  PIPC 0.0 I 0.0 0.0"
    "  HCO3- -1.0 A 0.0 0.0  PIPC1 -1.0 A 0.0 0.0  PIPC2 -2.0 A 0.0 0.0  PIP3 +1.0 C 0.0 0.0  PIP4 +2.0 C 0.0 0.0"
    "  HS- -1.0 A 0.0 0.0 q"
    " AddReaction 1 0 0 -1 0 -1 1 0 0 0 0 +1.76449e+001 -5.08366e+003 0.0 0.0 q"
    " AddReaction -1 -1 0 -1 0 1 0 0 1 0 0 -2.54869e+000 +3.02551e+003 0.0 0.0 q"
    " AddReaction 0 0 -1 -1 1 0 0 0 0 0 1 -4.18517e1 1.86347e3 9.50300e0 -4.11302e-2 q"
    " AddReaction 0 0 -1 0 -1 0 0 0 0 1 1 -1.01573e2 1.86149e3 1.90563e1 -5.73337e-2 q";

constexpr const char* kBases[] = {"MEA", "DEA", "TEA", "MDEA", "DIPA", "DGA", "AMP", "K2CO3", "PIP"};

}  // namespace

// The two local texts are tested first; any other name falls through to the Amine model's lookup,
// so a base needs an entry here only when its chemistry differs.
const char* Amine2DefinitionTextOf(const std::string& base)
{
    if (base == "MDEA") return kMdea;
    if (base == "PIP") return kPip;
    return AmineDefinitionTextOf(base);
}

// KYRAmines2pH looks up these five x_ names at each evaluation, so a rename has to be made in both
// places.
KYRAmines2LnFugCoef::KYRAmines2LnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : SpeciationLnFugCoef(package, name, kKnown,
                          {{"x_hco3", "HCO3-"}, {"x_hs", "HS-"}, {"x_h2o", "H2O"}, {"x_co2", "CO2"}, {"x_h2s", "H2S"}},
                          true)
{
}

// Texts go in by the order of kBases: with MEA and MDEA both present, the list receives MEA's
// first and MDEA's second. A null text is skipped.
void KYRAmines2LnFugCoef::ParseChemistry(SpeciationReactionList& list)
{
    for (const char* base : kBases)
        if (Model().HasKnownCompound(base))
            if (const char* text = Amine2DefinitionTextOf(base)) list.Parse(text);
}
