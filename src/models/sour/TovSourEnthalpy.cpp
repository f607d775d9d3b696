#include "models/sour/TovSourEnthalpy.h"

#include <algorithm>
#include <cmath>

#include "models/PropertyScalar.h"
#include "models/activity/TovLnAntoine5VapourPressure.h"
#include "models/sour/TovSourLnFugCoef.h"
#include "models/transport/TovSimplePoynting.h"
#include "models/transport/TovYawsDHV.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovSourEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSourEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSourCp, TOVProperty, TOVPropertyPackage, 0, 0);

TovSourEnthalpy::TovSourEnthalpy(TOVPropertyPackage* package, const std::string& name) : TovLemEnthalpy(package, name)
{
}

void TovSourEnthalpy::Bind()
{
    if (bound_ != 0) return;
    TovLemEnthalpy::Bind();
    if (package_ == nullptr) return;
    vapourPressure_ = dynamic_cast<const TovLnAntoine5VapourPressure*>(package_->GetStdProperty(kStdLnVaporPressure));
    lnFugCoef_ = dynamic_cast<const TovSourLnFugCoef*>(package_->GetPropertyByName("TovSourLnFugCoef"));
    yaws_ = dynamic_cast<const TovYawsDHV*>(heatOfVaporisation_);
    poynting_ = dynamic_cast<TovSimplePoynting*>(package_->GetStdProperty(kStdLnPoynting));
}

bool TovSourEnthalpy::ReadsVapourPressure(int i) const
{
    if (lnFugCoef_ == nullptr || i == carbonDioxide_) return false;
    // The ions' and the Henry's-law compounds' ln phi do not read the vapour pressure.
    if (lnFugCoef_->IsNonVolatile(i)) return false;
    for (auto s : {TovSourLnFugCoef::kAmmonia, TovSourLnFugCoef::kNitrogen, TovSourLnFugCoef::kOxygen})
        if (lnFugCoef_->SpecialIndex(s) == i) return false;
    return true;
}

double TovSourEnthalpy::HeatOfVaporisation(int i, double T, const double* dHv) const
{
    if (dHv == nullptr) return 0.0;
    if (vapourPressure_ == nullptr || yaws_ == nullptr || !ReadsVapourPressure(i)) return dHv[i];
    const TovLnAntoine5VapourPressure::Coefficients* k = vapourPressure_->GetCoefficients(i);
    if (k == nullptr || k->missing != 0 || !(T < k->tLow)) return dHv[i];
    return yaws_->Term(i, k->tLow);
}

double TovSourEnthalpy::LiquidEnthalpy()
{
    const int n = std::max(0, std::min(package_->GetCompoundCount(), package_->GetStateArrayLength()));
    const double* hIdeal = idealGasEnthalpy_ != nullptr ? idealGasEnthalpy_->CalculateVector() : nullptr;
    const double* cpIon = ionicHeatCapacity_ != nullptr ? ionicHeatCapacity_->CalculateVector() : nullptr;
    const double* dHv = heatOfVaporisation_ != nullptr ? heatOfVaporisation_->CalculateVector() : nullptr;
    const double* x = package_->GetComposition();
    const double T = package_->GetTemperature(), dT = T - 298.15;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double vaporisation =
            i == carbonDioxide_ ? kCarbonDioxideHeatOfVaporisation : HeatOfVaporisation(i, T, dHv);
        double h = (hIdeal != nullptr ? hIdeal[i] : 0.0) - vaporisation + (cpIon != nullptr ? cpIon[i] : 0.0) * dT;
        // The ln f of such a compound carries ln Poy: its H carries the
        // term's counterpart (2.3 MJ/kmol for H2S at 60 MPa).
        if (poynting_ != nullptr && ReadsVapourPressure(i)) {
            const double poynting = poynting_->EnthalpyTerm(i);
            // Its ln f holds the term: without it H is not that ln f's.
            if (!IsUsableValue(poynting)) {
                if (x[i] > 0.0) return kUndefinedValue;
            } else {
                h += poynting;
            }
        }
        sum += x[i] * h;
    }
    // Without a reactor the liquid keeps its amount.
    ReactorProperty* reactor = package_->GetReactor();
    if (reactor == nullptr) return sum;
    const bool fits = static_cast<int>(reactorResult_.size()) >= package_->GetCompoundCount();
    const double amount = reactor->CopyResultVector(fits ? reactorResult_.data() : nullptr);
    // A reactor with no result for this liquid (none of its reactions takes
    // part) leaves the liquid its amount: a zero sum would make every such
    // liquid's enthalpy 0 at any temperature.
    return (std::isfinite(amount) && amount > 0.0 ? amount : 1.0) * sum;
}

double TovSourEnthalpy::CalculateReactiveScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    if (GetPhaseIndex() == 0)
        scalarResult_ = ScalarOrZero(idealGasEnthalpy_) + ScalarOrZero(residualEnthalpy_);
    else
        scalarResult_ = LiquidEnthalpy();
    return scalarResult_;
}

// ---------------------------------------------------------------------------

TovSourEntropy::TovSourEntropy(TOVPropertyPackage* package, const std::string& name) : ReactiveProperty(package, name)
{
}

void TovSourEntropy::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        residualEntropy_ = package_->GetPropertyByName("TovStdPengRobinsonEntropy");
        idealGasEntropy_ = package_->GetPropertyByName("TOVPolyEntropy");
    }
    bound_ = 1;
}

double TovSourEntropy::CalculateReactiveScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    scalarResult_ = SumOrUndefined(idealGasEntropy_, residualEntropy_);
    return scalarResult_;
}

// ---------------------------------------------------------------------------

TovSourCp::TovSourCp(TOVPropertyPackage* package, const std::string& name) : ReactiveProperty(package, name) {}

void TovSourCp::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        residualCp_ = package_->GetPropertyByName("TovStdPengRobinsonCp");
        idealGasCp_ = package_->GetPropertyByName("TOVPolyCp");
        enthalpy_ = package_->GetPropertyByName(EnthalpyClass());
    }
    bound_ = 1;
}

double TovSourCp::CalculateReactiveScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    // The vapour enthalpy is the ideal gas's plus the Peng-Robinson residual,
    // so its Cp is the sum of both too (the residual alone misses the ideal
    // gas's whole heat capacity).
    if (GetPhaseIndex() == 0)
        scalarResult_ = SumOrUndefined(idealGasCp_, residualCp_);
    else if (enthalpy_ != nullptr && enthalpy_->CalculateScalar() == kUndefinedValue)
        scalarResult_ = kUndefinedValue;  // the slope of no value is no value, not 0
    else
        scalarResult_ = enthalpy_ != nullptr ? enthalpy_->CalculateScalarDT() : 0.0;
    return scalarResult_;
}
