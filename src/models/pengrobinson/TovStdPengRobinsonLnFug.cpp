/*
 * Supplies ln phi with a switch to solid carbon dioxide, and registers the fugacity and activity
 * classes that come ready from the shared cubic code. The override copies the standard ln phi,
 * then replaces the whole vector if temperature, pressure and composition all point to the solid.
 */
#include "models/pengrobinson/TovStdPengRobinsonLnFug.h"

#include <algorithm>
#include <cmath>

#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoefSolidCO2.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonBPALnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

TOVProperty* StandardPengRobinsonLnPhi(TOVPropertyPackage* p)
{
    return p != nullptr ? p->GetPropertyByName("TovStdPengRobinsonLnFugCoef") : nullptr;
}

// --- ln phi with the solid carbon dioxide override --------------------------

void TovStdPengRobinsonBPALnFugCoef::Bind()
{
    if (bound_ != 0) return;
    lnPhi_ = StandardPengRobinsonLnPhi(package_);
    BindCO2();
    FindCompounds();
    bound_ = 1;
}

// Any addition may move or add carbon dioxide, so the index passed in is ignored and the list is
// searched again.
void TovStdPengRobinsonBPALnFugCoef::OnCompoundAdded(int)
{
    Refresh();
    bound_ = 1;
}

double* TovStdPengRobinsonBPALnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (lnPhi_ == nullptr || out == nullptr) return out;
    // With unchanged stamps the vector still holds the last result.
    if (!RefreshStamps(kDependsOnState)) return out;
    const double* lnphi = lnPhi_->CalculateVector();
    const double* x = package_->GetComposition();
    if (lnphi == nullptr || x == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnPhi_->GetCompoundArrayLength()});
    std::copy_n(lnphi, n, out);
    const double T = package_->GetTemperature();
    const int co2 = CO2Index();
    if (co2 < 0 || co2 >= n || T > temperatureLimit_) return out;
    const double lnPsub = tov::SolidCO2LnSublimationPressure(T);
    const double lnP = package_->GetLnPressure();
    const double E = package_->GetCompositionSum();
    // Divided by the sum because the fractions need not be normalised: 1.2 in a sum of 2.0 counts
    // as 0.6 and passes the test below.
    const double xCO2 = E > 0.0 ? x[co2] / E : 0.0;
    // Written as negations so that a NaN keeps the fluid values.
    if (!(lnPsub < lnP) || !(xCO2 > 0.5)) return out;
    static const double kLnLarge = std::log(1e12);
    for (int i = 0; i < n; ++i) out[i] = kLnLarge;
    // The solid's fugacity is taken as its sublimation pressure. At 200 K ln Psub is 5.049, so at
    // 500 kPa (ln P = 6.215) this gives -1.166, while the other compounds hold about 27.6 before
    // the clamp.
    out[co2] = lnPsub - lnP;
    const double e = tov::LnPhiClampThreshold();
    const double f = tov::LnPhiClampLimit();
    for (int i = 0; i < n; ++i) out[i] = tov::SmoothClamp(out[i], e, f);
    return out;
}
