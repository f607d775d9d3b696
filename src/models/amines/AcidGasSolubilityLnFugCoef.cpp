/*
 * Computes ln phi for an aqueous amine liquid in two layers: Peng-Robinson values for every
 * compound, then data-based values for the acid gases when the liquid is in range. Bind must come
 * first, since it finds the Peng-Robinson property and the CAS index that the scan needs.
 */
#include "models/amines/AcidGasSolubilityLnFugCoef.h"

#include <algorithm>

#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

void AcidGasSolubilityLnFugCoef::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    casIndex_ = package_->GetStringConstantIndex("CASN");
    primaryCapability_ = 0;
    FillData();
    package_->SetMaxFluidPhases(1);
    bound_ = 1;
}

double* AcidGasSolubilityLnFugCoef::CalculateVector()
{
    if (package_ == nullptr || !RefreshStateStamps()) return values_.get();
    try {
        Evaluate();
    } catch (...) {
    }
    return values_.get();
}

void AcidGasSolubilityLnFugCoef::Evaluate()
{
    double* out = values_.get();
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    if (out == nullptr || n <= 0) return;
    const double* pr = pengRobinson_ != nullptr ? pengRobinson_->CalculateVector() : nullptr;
    // The fill comes before the range tests, so each early exit leaves Peng-Robinson values, or
    // -12321 without that property.
    for (int i = 0; i < n; ++i) out[i] = pr != nullptr ? pr[i] : -12321.0;
    if (package_->GetPhaseType() == 0) return;
    const AcidGasLiquid liquid = ScanAcidGasLiquid(*package_, casIndex_, package_->GetComposition());
    if (liquid.InAcidGasRange() && HoldsDataAmine(liquid)) EvaluateGases(liquid, out, n);
}

bool AcidGasSolubilityLnFugCoef::InAcidGasRange(const double* x)
{
    if (package_ == nullptr || x == nullptr) return false;
    // The scan needs casIndex_, so this binds on first use.
    Bind();
    const AcidGasLiquid liquid = ScanAcidGasLiquid(*package_, casIndex_, x);
    return liquid.InAcidGasRange() && HoldsDataAmine(liquid);
}

double AcidGasSolubilityLnFugCoef::GasLnPhi(double y, double secondVirial) const
{
    constexpr double kR = 8.31439;
    const double T = package_->GetTemperature(), P = package_->GetPressure();
    // Equal fugacities give ln phi = ln(p/x) - ln P + BP/(RT); p/x = 200 at P = 100 contributes ln
    // 2 = 0.693 before the virial term.
    return SmoothClamp(y - package_->GetLnPressure() + secondVirial * P / (kR * T), tov::LnPhiClampThreshold(),
                       tov::LnPhiClampLimit());
}
