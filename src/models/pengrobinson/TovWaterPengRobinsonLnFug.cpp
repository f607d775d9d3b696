#include "models/pengrobinson/TovWaterPengRobinsonLnFug.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

void TovWaterPengRobinsonLnFug::Bind()
{
    if (bound_ != 0) return;
    lnPhi_ = package_ != nullptr ? tov::RequirePropertyByName(package_, Name(), "TovWaterPengRobinsonLnFugCoef")
                                 : nullptr;
    pureSource_ = dynamic_cast<CubicPureLnPhiSource*>(lnPhi_);
    bound_ = 1;
}

double* TovWaterPengRobinsonLnFug::CalculateVector()
{
    double* out = values_.get();
    if (lnPhi_ == nullptr || out == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const double* lnphi = lnPhi_->CalculateVector();
    const double* x = package_->GetComposition();
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnPhi_->GetCompoundArrayLength()});
    if (lnphi == nullptr || x == nullptr) return out;
    tov::LnFugacities(n, std::log(package_->GetPressure()), x, lnphi, out);
    return out;
}

bool TovWaterPengRobinsonLnFug::PureLnFug(int i, double& lnF)
{
    double v = 0.0;
    if (pureSource_ == nullptr || package_ == nullptr || !pureSource_->PureLnPhi(i, package_->GetPhaseType(), v)) return false;
    // CalculateVector's sum with ln x_i = ln 1.
    lnF = std::log(package_->GetPressure()) + 0.0 + v;
    return true;
}

void TovWaterPengRobinsonLnActCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) tov::RequirePropertyByName(package_, Name(), "TovWaterPengRobinsonLnFugCoef");
    CubicLnActCoef::Bind();
}

void TovWaterPengRobinsonLnStdStateFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) tov::RequirePropertyByName(package_, Name(), "TovWaterPengRobinsonLnFug");
    CubicLnStdStateFug::Bind();
}
