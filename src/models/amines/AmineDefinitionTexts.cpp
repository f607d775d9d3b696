/*
 * Keeps the reaction chemistry of each solvent as one text and finds a text by short name. In a
 * text, q ends a statement: Components lists the species in groups of five tokens, and each
 * AddReaction gives one coefficient per species in that same order, then four ln K constants. The
 * first MEA reaction, -1 -1 0 -1 1 1 0 0, therefore reads H2O + CO2 + MEA = HCO3- + MEAH+. Adding
 * or moving a species means changing the coefficients of every reaction in that text, as a shifted
 * number would be read as a constant.
 */
#include "models/amines/AmineDefinitionTexts.h"

// The built-in chemistry of the amine model: species with charge, type and
// two parameters, reactions as signed coefficients over the text's own
// component list, then A B C D of ln K = A + B/T + C ln T + D T.
const AmineDefinitionText kAmineDefinitionTexts[kAmineDefinitionTextCount] = {
    {"MEA",
     " Components H2O 0 S 0.0 0.0  CO2 0 H 0.0 0.0  H2S 0 H 0.0 0.0  MEA 0 S 0.0 0.0  HCO3- -1 A -692.4383e+03 0.0  MEAH+ 1 C -12321 -12321  MEACarb -1 A -12321 -12321  HS- -1 A -12321 -12321 q AddReaction -1 -1 0 -1 1 1 0 0 -113.219 6690.44 21.1989 -0.0707257 q AddReaction -1 0 0 1 1 0 -1 0 2.9998 -3635.09 0.0 0.0 q AddReaction 0 0 -1 -1 0 1 0 1 -157.979 6688.84 29.1049 -0.0766406 q"},
    {"DEA",
     " Components H2O 0 S 0.0 0.0  CO2 0 H 0.0 0.0  H2S 0 H 0.0 0.0  DEA 0 S 0.0 0.0  HCO3- -1 A -692.4383e+03 0.0  DEAH+ 1 C -8129.397 0.0  DEACarb -1 A -1.30087e5 0.0  HS- -1 A -17.5841e3 0.0 q AddReaction -1 -1 0 -1 1 1 0 0 -226.187 6686.96 42.9369 -0.117391 q AddReaction -1 0 0 1 1 0 -1 0 16.5027 -4068.76 -1.5027 0.0 q AddReaction 0 0 -1 -1 0 1 0 1 -268.122 6685.46 50.2722 -0.121836 q"},
    {"TEA",
     " Components H2O 0 S 0.0 0.0  CO2 0 H 0.0 0.0  H2S 0 H 0.0 0.0  TEA 0 S 0.0 0.0  HCO3- -1 A -692.4383e+03 0.0  TEAH+ 1 C -12321 -12321  HS- -1 A -12321 -12321 q AddReaction -1 -1 0 -1 1 1 0 -10.7059 4213.47 0.0 0.0 q AddReaction 0 0 -1 -1 0 1 1 -8.24259 3225.82 0.0 0.0 q"},
    {"DGA",
     " Components H2O 0 S 0.0 0.0  CO2 0 H 0.0 0.0  H2S 0 H 0.0 0.0  DGA 0 S 0.0 0.0  HCO3- -1 A -692.4383e+03 0.0  DGAH+ 1 C -12321 0.0  DGACarb -1 A -12321 0.0  HS- -1 A -12321 0.0 q AddReaction -1 -1 0 -1 1 1 0 0 -186.045 6525.76 35.3095 -0.100495 q AddReaction -1 0 0 1 1 0 -1 0 0.394122 -2047.37 0.0 0.0 q AddReaction 0 0 -1 -1 0 1 0 1 -226.337 6524.29 42.395 -0.105732 q"},
    {"MDEA",
     " Components H2O 0 S 0.0 0.0  CO2 0 H 0.0 0.0  H2S 0 H 0.0 0.0  MDEA 0 S 0.0 0.0  HCO3- -1 A -692.4383e+03 0.0  MDEAH+ 1 C -12321 0.0  HS- -1 A -12321 0.0 q AddReaction -1 -1 0 -1 1 1 0 -187.04 6688.15 35.6685 -0.107841 q AddReaction 0 0 -1 -1 0 1 1 -238.593 6686.35 44.9585 -0.117471 q"},
    {"DIPA",
     " Components H2O 0 S 0.0 0.0  CO2 0 H 0.0 0.0  H2S 0 H 0.0 0.0  DIPA 0 S 0.0 0.0  HCO3- -1 A -692.4383e+03 0.0  DIPAH+ 1 C -12321 0.0  DIPACarb -1 A -12321 0.0  HS- -1 A -12321 0.0 q AddReaction -1 -1 0 -1 1 1 0 0 -16.3775 6662.78 0.0 0.0 q AddReaction -1 0 0 1 1 0 -1 0 -1.20761 -1353.22 0.0 0.0 q AddReaction 0 0 -1 -1 0 1 0 1 -9.10258 4019.72 0.0 0.0 q"},
    {"AMP",
     " Components H2O 0 S 0.0 0.0  CO2 0 H 0.0 0.0  H2S 0 H 0.0 0.0  AMP 0 S 0.0 0.0  HCO3- -1 A -692.4383e+03 0.0  AMPH+ 1 C -12321 0.0  AMPCarb -1 A -12321 0.0  HS- -1 A -12321 0.0 q AddReaction -1 -1 0 -1 1 1 0 0 -10.5544 5832.08 0.0 0.0 q AddReaction -1 0 0 1 1 0 -1 0 0.438336 -460.198 0.0 0.0 q AddReaction 0 0 -1 -1 0 1 0 1 -14.5752 6850.88 0.0 0.0 q"},
    {"K2CO3",
     " Components H2O 0 S 0.0 0.0  CO2 0 H 0.0 0.0  H2S 0 H 0.0 0.0  K2CO3 0 I 0.0 0.0  KHCO3 0 I -12321 0.0  KHS 0 I -12321 0.0 q AddReaction -1 -1 0 -1 2 0 -5.98431E-01 3.05245E+03 0 0 q AddReaction 0 0 -1 -1 0 1 7.62949E+00 -4.64762E+02 0 0 q"},
    {"PIP",
     " Components H2O 0 S 0.0 0.0  CO2 0 H 0.0 0.0  H2S 0 H 0.0 0.0  PIP 0 S 0.0 0.0  PIPC 0 I 0.0 0.0  HCO3- -1 A 0.0 0.0  PIPC1 -1 A 0.0 0.0  PIPC2 -2 A 0.0 0.0  PIP3 1 C 0.0 0.0  PIP4 2 C 0.0 0.0  HS- -1 A 0.0 0.0 q AddReaction 1 0 0 -1 0 -1 1 0 0 0 0 +5.49464e+000 -6.91901e+002 0 0 q AddReaction -1 -1 0 -1 0 1 0 0 1 0 0 -9.00083e+000 +5.33780e+003 0 0 q AddReaction 0 0 -1 -1 0 0 0 0 1 0 1 -4.18517e1 1.86347e3 9.50300e0 -4.11302e-2 q AddReaction 0 0 -1 0 0 0 0 0 -1 1 1 -1.01573e2 1.86149e3 1.90563e1 -5.73337e-2 q"},
};

// The match is exact and case-sensitive, so "MEA" finds a text and "mea" does not. The returned
// pointer refers to a string literal: it stays valid for the whole run and must not be freed.
const char* AmineDefinitionTextOf(const std::string& name)
{
    // A linear search is enough for nine entries, and the names are distinct, so their order does
    // not affect the result.
    for (const auto& entry : kAmineDefinitionTexts)
        if (name == entry.name) return entry.text;
    // A known compound need not have a text: "SUL" is a short name in kAmineKnownCompounds but has
    // no entry here, so it ends at this null. Callers have to test for it before building a string
    // from the result.
    return nullptr;
}
