/*
 * Gives ln phi for the hot carbonate package by starting from Peng-Robinson and overwriting the
 * liquid's entries from a speciation solve. Water, CO2, salt and the remaining compounds each have
 * their own formula, and the results pass through one smooth clamp. Changes to the compound list
 * run a separate path that keeps the salt as the package's key component.
 */
#include "models/amines/KYRBenfieldLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"
#include "models/LnFugFromLnFugCoef.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRBenfieldLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBenfieldLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBenfieldLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBenfieldLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

void KYRBenfieldLnFugCoef::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    casIndex_ = package_->GetStringConstantIndex("CASN");
    // The liquid is no cubic phase: flashes must not settle a trivial
    // solution by phase identification.
    primaryCapability_ = 0;
    bound_ = 1;
}

void KYRBenfieldLnFugCoef::UpdateKeyComponent()
{
    if (package_ == nullptr) return;
    FindBenfieldCompounds(*package_, casIndex_, compounds_);
    // Without the salt in the list the package's key component is left as it was.
    if (compounds_.k2co3 >= 0) package_->SetSingleKeyComponent(compounds_.k2co3);
}

// The handlers ignore their index arguments because the search starts afresh over the whole list.
void KYRBenfieldLnFugCoef::OnCompoundAdded(int) { UpdateKeyComponent(); }
void KYRBenfieldLnFugCoef::OnCompoundDeleted(int) { UpdateKeyComponent(); }
void KYRBenfieldLnFugCoef::OnCompoundsExchanged(int, int) { UpdateKeyComponent(); }
void KYRBenfieldLnFugCoef::OnCompoundMoved(int, int) { UpdateKeyComponent(); }

double* KYRBenfieldLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr || pengRobinson_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    try {
        Evaluate(out, std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(),
                                GetCompoundArrayLength(), pengRobinson_->GetCompoundArrayLength()}));
    } catch (...) {
        // The values held are the answer.
    }
    return out;
}

void KYRBenfieldLnFugCoef::Evaluate(double* out, int n)
{
    const bool all = FindBenfieldCompounds(*package_, casIndex_, compounds_);
    const double* pr = pengRobinson_->CalculateVector();
    if (pr == nullptr || n <= 0) return;
    // Copied first, so the early returns below leave a full set of values.
    std::copy(pr, pr + n, out);
    if (GetPhaseIndex() == 0) return;

    const double e = tov::LnPhiClampThreshold();
    const double f = tov::LnPhiClampLimit();
    const int w = compounds_.water, c = compounds_.co2, k = compounds_.k2co3;
    const double* x = package_->GetComposition();
    const bool inside = all && w < n && c < n && k < n;
    if (!(inside && x[k] > kBenfieldSaltThreshold && x[w] > 1e-38 && x[c] > 1e-38)) {
        // A liquid that cannot be speciated stays Peng-Robinson except for the salt, which keeps
        // its fixed ln phi.
        if (k >= 0 && k < n) out[k] = SmoothClamp(kBenfieldSaltLnPhi, e, f);
        return;
    }

    const double T = package_->GetTemperature();
    const double lnP = package_->GetLnPressure();
    BenfieldSpeciationResult& s = speciation_;
    // Solved for one mole of feed; it returns the total moles after reaction and fills s with the
    // true fractions.
    const double nT = SolveBenfieldSpeciation(1.0, x[k], x[w], x[c], T, package_->GetPressure(), s);
    const double L = nT > kHugeNumber ? 150.0 : SafeLog(nT);  // ln n_T within +-150
    for (int i = 0; i < n; ++i) {
        double v;
        if (i == c) {
            // Henry form. The ratio corrects for reacted CO2: x = 0.02 with yCO2 = 0.002 adds ln
            // 0.1, about -2.3. A trace yCO2 leaves the ratio out.
            v = BenfieldCO2LnHenry(T) - lnP;
            if (s.yCO2 > 1e-38) v += SafeLog(s.yCO2 / x[c]);
        } else if (i == w) {
            // Raoult form on the true water fraction, with its activity coefficient.
            v = SafeLog(WaterVapourPressure(T)) - lnP + SafeLog(s.yH2O / x[w]) + BenfieldWaterLnGamma(s.yH2O);
        } else if (i == k) {
            v = kBenfieldSaltLnPhi;
        } else {
            // Unreacted compounds are diluted by the change in total moles: nT = 1.1 lowers ln phi
            // by about 0.095.
            v = pr[i] - L;
        }
        out[i] = SmoothClamp(v, e, f);
    }
}

