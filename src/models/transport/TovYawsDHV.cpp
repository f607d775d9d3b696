/*
 * Computes heat of vaporisation from three constants per compound, then the residual liquid
 * enthalpy and entropy from it, and residual Cp and Cv from a liquid heat-capacity polynomial.
 * Bind() turns constant names into row numbers once; the calculate methods read those rows per
 * compound and weight the terms by mole fraction. RefreshStamps() guards the cached scalars, while
 * the temperature derivative is worked out on each call. The entropy finds the enthalpy by name in
 * the package.
 */
#include "models/transport/TovYawsDHV.h"

#include <algorithm>
#include <cmath>

#include "properties/framework/TOVPropertyPackage.h"


void TovYawsDHV::Bind()
{
    // Without a package bound_ stays 0, so a later call can still bind.
    if (bound_ != 0 || package_ == nullptr) return;
    aRow_ = tov::DoubleRow(package_, "EnthalpyOfVapourizationA");
    bRow_ = tov::DoubleRow(package_, "EnthalpyOfVapourizationB");
    nRow_ = tov::DoubleRow(package_, "EnthalpyOfVapourizationN");
    bound_ = 1;
}

int TovYawsDHV::Invalidate()
{
    // The vector keeps stamps of its own; without this line CalculateVector() could go on
    // returning old values after an invalidation.
    vectorStamps_.Invalidate();
    return TOVProperty::Invalidate();
}

double TovYawsDHV::Term(int i, double T) const
{
    const double B = tov::CompoundValue(package_, i, bRow_);
    const double tau = 1.0 - T / B;
    // The negated test also sends a NaN tau to 0. With B = 600, T = 450 gives tau = 0.25, and T =
    // 600 gives 0.
    if (!(tau > 0.0)) return 0.0;
    return tov::CompoundValue(package_, i, aRow_) * std::pow(tau, tov::CompoundValue(package_, i, nRow_));
}

double TovYawsDHV::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const int n = tov::StateCompoundCount(package_);
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += tov::MoleFraction(package_, i) * Term(i, T);
    return scalarResult_ = sum;
}

double* TovYawsDHV::CalculateVector()
{
    double* out = GetValueArray();
    if (!vectorStamps_.Refresh(package_, kDependsOnState) || out == nullptr || package_ == nullptr) return out;
    const double T = package_->GetTemperature();
    for (int i = 0; i < GetCompoundArrayLength(); ++i) out[i] = Term(i, T);
    return out;
}

double TovYawsDHV::CalculateScalarDT()
{
    const int n = tov::StateCompoundCount(package_);
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double A = tov::CompoundValue(package_, i, aRow_);
        const double B = tov::CompoundValue(package_, i, bRow_);
        const double N = tov::CompoundValue(package_, i, nRow_);
        const double tau = 1.0 - T / B;
        // The derivative of A tau^N is -A N tau^(N-1) / B, with the minus applied once to the
        // whole sum. For N < 1 the power grows without bound as tau nears 0, hence the guard.
        if (tau > 0.0) sum += tov::MoleFraction(package_, i) * A * N * std::pow(tau, N - 1.0) / B;
    }
    return scalarDT_ = -sum;
}

double TovYawsResidualLiquidEnthalpy::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const int n = tov::StateCompoundCount(package_);
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += tov::MoleFraction(package_, i) * Term(i, T);
    return scalarResult_ = -sum;
}

void TovYawsResidualLiquidEntropy::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    enthalpy_ = package_->GetPropertyByName("TovYawsResidualLiquidEnthalpy");
    bound_ = 1;
}

double TovYawsResidualLiquidEntropy::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (enthalpy_ == nullptr || package_ == nullptr) return scalarResult_ = kUndefinedValue;
    return scalarResult_ = enthalpy_->CalculateScalar() / package_->GetTemperature();
}

void TovYawsResidualLiquidCp::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    static const char* const names[6] = {"LiquidHeatCapacityA", "LiquidHeatCapacityB",    "LiquidHeatCapacityC",
                                         "LiquidHeatCapacityD", "LiquidHeatCapacityTmin", "LiquidHeatCapacityTmax"};
    const char* const* rowNames = rowNames_ != nullptr ? rowNames_ : names;
    for (int r = 0; r < 6; ++r) rows_[r] = tov::DoubleRow(package_, rowNames[r]);
    idealGasCpIndex_ = package_->GetStdPropertyIndex(tov::kStdIdealGasCp);
    calculator_.SetEquationByName("Yaws1");
    bound_ = 1;
}

double TovYawsResidualLiquidCp::ResidualCp()
{
    const int n = tov::StateCompoundCount(package_);
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int r = 0; r < 4; ++r) record_[r] = tov::CompoundValue(package_, i, rows_[r]);
        record_[4] = 0.0;
        // Slot 4 of the record is a fixed zero, so the temperature limits, rows 4 and 5, move up
        // to slots 5 and 6.
        record_[5] = tov::CompoundValue(package_, i, rows_[4]);
        record_[6] = tov::CompoundValue(package_, i, rows_[5]);
        sum += tov::MoleFraction(package_, i) * calculator_.Evaluate(record_, 7, T);
    }
    const double igCp = tov::PropertyScalar(package_, idealGasCpIndex_);
    // Tested first because sum - (-12321) would pass for a real heat capacity.
    return igCp == kUndefinedValue ? kUndefinedValue : sum - igCp;
}

double TovYawsResidualLiquidCp::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    return scalarResult_ = ResidualCp();
}

double TovYawsResidualLiquidCv::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    // Calls ResidualCp(), not the Cp class's CalculateScalar(): the stamps were just refreshed, so
    // that method would find nothing changed and return the old scalarResult_.
    const double cp = ResidualCp();
    return scalarResult_ = cp == kUndefinedValue ? kUndefinedValue : cp - tov::kTransportR;
}
