/*
 * Gives ln phi of each compound from what the extended reactor makes of the liquid. Bind looks up
 * the helper properties and sends the reactor the command table; CalculateVector then runs
 * Evaluate when the state stamps ask for it. Evaluate scans the liquid for amine, acid gas, water
 * and sulfolane and takes one of three ways: a Peng-Robinson copy, a form rebuilt from the reacted
 * fractions, or a plain activity-coefficient form. Sulfolane shifts the acid gases' standard state
 * in both liquid forms.
 */
#include "models/amines/KYRAminesLnFugCoef2002.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "models/amines/AcidGasLiquidScan.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRAminesLnFugCoef2002, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Fractions at or below this count as absent, so they never reach a logarithm or a division.
constexpr double kTiny = 1e-38;

// Ions, reactions, solvent and unsymmetric convention, interaction pairs.
constexpr const char* kCommands[] = {
    "PUSHCOMPONENT MEANH+    3.56 5.07 1  1 0 END",
    "PUSHCOMPONENT MEANCOO-  4.86 6.66 1 -1 0 END",
    "PUSHCOMPONENT DEANH+    6.55 9.43 1  1 0 END",
    "PUSHCOMPONENT DEANCOO-  7.86 11.0 1 -1 0 END",
    "PUSHCOMPONENT DIPANH+   8.66 12.4 1  1 0 END",
    "PUSHCOMPONENT DIPANCOO- 13.8 14.0 1 -1 0 END",
    "PUSHCOMPONENT MDEANH+   7.60 10.9 1  1 0 END",
    "PUSHCOMPONENT H3O+      0.92 1.40 1  1 0 END",
    "PUSHCOMPONENT OH-       0.68 0.99 1 -1 0 END",
    "PUSHCOMPONENT HS-       1.27 1.45 1 -1 0 END",
    "PUSHCOMPONENT S--       1.05 1.07 1 -2 0 END",
    "PUSHCOMPONENT HCO3-     2.20 2.92 1 -1 0 END",
    "PUSHCOMPONENT CO3--     1.98 2.58 1 -2 0 END",
    "PUSHREACTION H2O 7732-18-5 -2 H3O+ 1 OH- 1 END 132.899 -13445.9 -22.4773 0.00000 END KEYS 7732-18-5 END",
    "PUSHREACTION CO2 7732-18-5 -2 124-38-9 -1 H3O+ 1 HCO3- 1 END 231.465 -12092.1 -36.7816 0.00000 END "
    "KEYS 7732-18-5 124-38-9 END",
    "PUSHREACTION HCO3- 7732-18-5 -1 HCO3- -1 H3O+ 1 CO3-- 1 END 216.049 -12431.7 -35.4819 0.00000 END "
    "KEYS 7732-18-5 124-38-9 END",
    "PUSHREACTION MEA 7732-18-5 -1 MEANH+ -1 H3O+ 1 141-43-5 1 END 2.1211 -8189.38 0.0000 -0.007484 END "
    "KEYS 7732-18-5 141-43-5 END",
    "PUSHREACTION MEACOO- MEANCOO- -1 7732-18-5 -1 141-43-5 1 HCO3- 1 END 2.8898 -3635.09 0.0000 0.000000 END "
    "KEYS 7732-18-5 141-43-5 124-38-9 END",
    "PUSHREACTION DEA 7732-18-5 -1 DEANH+ -1 H3O+ 1 111-42-2 1 END -13.3373 -4218.71 0.0000 0.009872 END "
    "KEYS 7732-18-5 111-42-2 END",
    "PUSHREACTION DEANCOO- DEANCOO- -1 7732-18-5 -1 111-42-2 1 HCO3- 1 END 16.5027 -4068.76 -1.5027 0.000000 END "
    "KEYS 7732-18-5 111-42-2 124-38-9 END",
    "PUSHREACTION MDEA 7732-18-5 -1 MDEANH+ -1 H3O+ 1 105-59-9 1 END -5.42753e+000 -5.29211e+003 0.0000 0.000000 END "
    "KEYS 7732-18-5 105-59-9 END",
    "PUSHREACTION MDEAH2S 7783-06-4 -1 105-59-9 -1 MDEANH+ 1 HS- 1 END -1.16876e+001 +3.70890e+003 +5.92257e-001 "
    "0.000000 END KEYS 7783-06-4 105-59-9 END",
    "PUSHREACTION DIPA 7732-18-5 -1 DIPANH+ -1 H3O+ 1 110-97-4 1 END -5.14355e+000 -5.58839e+003 0.0000 0.000000 END "
    "KEYS 7732-18-5 110-97-4 END",
    "PUSHREACTION DIPANCOO- DIPANCOO- -1 7732-18-5 -1 110-97-4 1 HCO3- 1 END -5.50925e-001 -1.42141e+003 0.0000 "
    "0.000000 END KEYS 7732-18-5 110-97-4 124-38-9 END",
    "PUSHREACTION DIPAH2S 7783-06-4 -1 110-97-4 -1 DIPANH+ 1 HS- 1 END -8.18926e+000 +3.57652e+003 0.0000 0.000000 "
    "END KEYS 7783-06-4 110-97-4 END",
    "SOLVENT 7732-18-5 END",
    "UNSYMMETRIC 124-38-9 END",
    "UNSYMMETRIC 7783-06-4 END",
    "PUSHAIJVALUE 7732-18-5 126-33-0 0.0 0.0 +3.20664e+002 +4.91457e+002 0.0 0.0 END",
    "PUSHAIJVALUE 110-97-4 126-33-0 0.0 0.0 +0.00000e+000 +0.00000e+000 0.0 0.0 END",
    "PUSHAIJVALUE 124-38-9 126-33-0 -7.89600e-001 +9.61611e-001 +4.79265e+002 +1.17908e+002 0.0 0.0 END",
    "PUSHAIJVALUE 7783-06-4 126-33-0 -4.17398e-001 -2.87413e+000 -1.25103e+002 +5.12642e+002 0.0 0.0 END",
    "PUSHAIJVALUE HCO3- 126-33-0 0.0 0.0 +5.64043e+003 -1.11779e+003 0.0 0.0 END",
    "PUSHAIJVALUE 7732-18-5 DIPANCOO- 0.0 0.0 -9.18437e+003 -6.71229e+003 0.0 0.0 END",
    "PUSHAIJVALUE 126-33-0 DIPANCOO- 0.0 0.0 +4.13872e+002 +6.00525e+003 0.0 0.0 END",
    "PUSHAIJVALUE HS- 126-33-0 0.0 0.0 +3.52721e+002 -9.25161e+001 0.0 0.0 END",
    "PUSHAIJVALUE HS- 110-97-4 0.0 0.0 +4.29567e+003 -2.27771e+003 0.0 0.0 END",
    "PUSHAIJVALUE 105-59-9 MDEANH+ 0.0 0.0 -4.16689e+004 +3.59284e+001 0.0 0.0 END",
    "PUSHAIJVALUE 105-59-9 HCO3- 0.0 0.0 +2.44252e+004 -2.37148e+004 0.0 0.0 END",
    "PUSHAIJVALUE MDEANH+ 7732-18-5 0.0 0.0 +6.13989e+003 -8.18914e+003 0.0 0.0 END",
    "PUSHAIJVALUE 105-59-9 HS- 0.0 0.0 +2.06055e+004 -4.72922e+004 0.0 0.0 END",
};
constexpr int kCommandCount = static_cast<int>(sizeof kCommands / sizeof kCommands[0]);
// The 13 PUSHAIJVALUE rows must stay last in the table and this number must follow their count.
// With 41 commands the first pair is index 28; a pair added without changing the 13 would send the
// first one under the other owner and keyword spelling.
constexpr int kFirstPairCommand = kCommandCount - 13;

// Sulfolane-mode acid-gas term: ln(a z^b) at 313.15 K blended linearly in
// T towards ln(c z^d) at 373.15 K.
double SulfolaneGasTerm(double z, double T, double a, double b, double c, double d)
{
    // Needs z above zero, which the caller tests first. The weight is (T - 313.15) / 60: 343.15 K
    // gives 0.5, the mean of both logarithms, and temperatures outside 313.15 to 373.15 K
    // extrapolate along the same line.
    const double lo = std::log(a * std::pow(z, b)), hi = std::log(c * std::pow(z, d));
    return lo + (hi - lo) * (T - 313.15) / 60.0;
}

}  // namespace

int KYRAminesLnFugCoef2002::CommandCount() { return kCommandCount; }

// An index outside the table yields an empty string instead of reading past the array.
const char* KYRAminesLnFugCoef2002::CommandText(int i) { return i >= 0 && i < kCommandCount ? kCommands[i] : ""; }

KYRAminesLnFugCoef2002::KYRAminesLnFugCoef2002(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void KYRAminesLnFugCoef2002::Bind()
{
    // A call with bound_ set returns here, so the table is not pushed into the reactor a second
    // time. Without a package bound_ stays 0 and a later call can still bind.
    if (bound_ != 0 || package_ == nullptr) return;
    reactor_ = package_->GetPropertyByName("TovExtendedReactor");
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    standardState_ = package_->GetPropertyByName("KYRElectrolyteLnStdStateFug");
    casIndex_ = package_->GetStringConstantIndex("CASN");
    // The table goes out in order, ions ahead of the reactions that name them. Without a reactor
    // nothing is sent and Evaluate falls back to Peng-Robinson.
    if (reactor_ != nullptr)
        for (int i = 0; i < kCommandCount; ++i) {
            const bool pair = i >= kFirstPairCommand;
            reactor_->CustomCommand(pair ? "KYRThermo" : "KYRTHERMO", pair ? "TovExtendedReactor" : "TOVEXTENDEDREACTOR",
                                    kCommands[i]);
        }
    bound_ = 1;
}

double* KYRAminesLnFugCoef2002::CalculateVector()
{
    // When the stamps report nothing new, the array held from the last evaluation is the answer.
    if (package_ == nullptr || !RefreshStateStamps()) return values_.get();
    try {
        Evaluate();
    } catch (...) {
    }
    return values_.get();
}

void KYRAminesLnFugCoef2002::Evaluate()
{
    double* out = values_.get();
    // The smaller of the two lengths bounds every loop below.
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    if (out == nullptr || n <= 0) return;
    // Taken before the phase test because the vapour and each fallback of the liquid copy from it.
    const double* pr = pengRobinson_ != nullptr ? pengRobinson_->CalculateVector() : nullptr;
    auto copyPengRobinson = [&] {
        // Without the Peng-Robinson property each entry gets the -12321 marker.
        for (int i = 0; i < n; ++i) out[i] = pr != nullptr ? pr[i] : -12321.0;
    };
    if (package_->GetPhaseType() == 0 || reactor_ == nullptr || standardState_ == nullptr) {
        copyPengRobinson();
        return;
    }
    const double* x = package_->GetComposition();
    const AcidGasLiquid liquid = ScanAcidGasLiquid(*package_, casIndex_, x);
    const int water = liquid.water, h2s = liquid.h2s, co2 = liquid.co2, sulfolane = liquid.sulfolane;
    const double xW = liquid.xW, xS = liquid.xS;
    // Needs an acid gas, sulfolane, DIPA and water above 0.1 together; a water fraction of exactly
    // 0.1 does not qualify.
    const bool sulfolaneMode = (co2 >= 0 || h2s >= 0) && xW > 0.1 && xS > 0.0 && liquid.xDIPA > 0.0;
    const double T = package_->GetTemperature(), lnP = package_->GetLnPressure();
    // ln of the gas's standard state in sulfolane, to be blended with the one in water. At 313.15
    // K these give about 9.24 for CO2 and 7.47 for H2S.
    const double co2Term = 13.7898 - 1425.35 / T, h2sTerm = 12.896 - 1700.46 / T;

    // Only here are the reacted fractions z used; a liquid outside the range, or with an amine sum
    // of 0.001 or less, goes to the plain form at the end.
    if (liquid.InAcidGasRange() && liquid.amineSum > 0.001) {
        const double* z = reactor_->GetExtraVector();
        const double* lnGamma = reactor_->GetVector(0);
        double* lnF0 = standardState_->CalculateVector();
        if (z == nullptr || lnGamma == nullptr || lnF0 == nullptr) return copyPengRobinson();
        const double zS = sulfolane >= 0 ? z[sulfolane] : 0.0, zW = z[water];
        for (int i = 0; i < n; ++i) {
            if ((i == co2 || i == h2s) && sulfolane >= 0) {
                const bool isCO2 = i == co2;
                // Weights are the reacted fractions: zS = 0.1 with zW = 0.3 counts the sulfolane
                // term one quarter and the water value three quarters. The test avoids 0 / 0 when
                // both are missing.
                if (zS + zW != 0.0) lnF0[i] = ((isCO2 ? co2Term : h2sTerm) * zS + lnF0[i] * zW) / (zS + zW);
                if (sulfolaneMode) {
                    // The fitted term stands in for both ln(z / x) and ln f0, so the blend above
                    // does not enter this result. A gas reacted away to a trace gets 0 because the
                    // fit takes its logarithm.
                    out[i] = z[i] <= kTiny ? 0.0
                             : (isCO2 ? SulfolaneGasTerm(z[i], T, 143208.0, 0.5471, 141529.0, 0.3049)
                                      : SulfolaneGasTerm(z[i], T, 13550.0, 0.4647, 21654.0, 0.1748)) +
                                 lnGamma[i] - lnP;
                    continue;
                }
            }
            // The ratio z / x carries the effect of reaction: x = 0.02 of which z = 0.001 is left
            // adds ln 0.05, about -3.0, and lowers ln phi. If either fraction is a trace the entry
            // is 0.
            out[i] = x[i] > kTiny && z[i] > kTiny ? std::log(z[i] / x[i]) + lnGamma[i] + lnF0[i] - lnP : 0.0;
        }
        return;
    }
    // No z / x term follows here, so the activity coefficients are taken from the reactor's vector
    // 1 instead of vector 0.
    const double* lnGamma = reactor_->GetVector(1);
    double* lnF0 = standardState_->CalculateVector();
    if (lnGamma == nullptr || lnF0 == nullptr) return copyPengRobinson();
    // Without sulfolane and water the mixed-solvent blend has no weights: ln f0 stays.
    if (sulfolane >= 0 && xS + xW != 0.0) {
        // Same blend as above, but weighted with the apparent fractions x, since z is not read on
        // this path.
        if (co2 >= 0) lnF0[co2] = (co2Term * xS + lnF0[co2] * xW) / (xS + xW);
        if (h2s >= 0) lnF0[h2s] = (h2sTerm * xS + lnF0[h2s] * xW) / (xS + xW);
    }
    for (int i = 0; i < n; ++i) out[i] = lnF0[i] + lnGamma[i] - lnP;
}
