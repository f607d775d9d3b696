/*
 * Builds the mixture enthalpy from per-compound polynomials and derives Cp from it by
 * differencing. CalculateScalar takes one of three routes: Peng-Robinson departure plus ideal gas,
 * ideal gas less the temperature slope of ln phi, or liquid integrals plus heat of absorption.
 * They share the ideal-gas offsets, so their values stand on the same formation-enthalpy datum.
 * Bind must run first to resolve the constant rows; PrepareTables then fills the coefficient
 * tables at the first calculation and again after any change to the compound list.
 */
#include "models/amines/KYRAminesEnthalpy.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/Constants.h"
#include "models/LiquidHeatIntegral.h"
#include "models/amines/KYRAminesLnFugCoef.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRAminesEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRAminesCp, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// PrepareTables reads these by position: 0-4 ideal-gas Cp, 5-8 liquid Cp, 9-11 vaporisation, 12
// formation enthalpy, 13 critical temperature, 14 boiling point, 15 Tmin. Reordering the names
// means changing the indices there.
constexpr const char* kRowNames[16] = {
    "Poly5IdealGasCpA",          "Poly5IdealGasCpB",         "Poly5IdealGasCpC",         "Poly5IdealGasCpD",
    "Poly5IdealGasCpE",          "LiquidHeatCapacityA",      "LiquidHeatCapacityB",      "LiquidHeatCapacityC",
    "LiquidHeatCapacityD",       "EnthalpyOfVapourizationA", "EnthalpyOfVapourizationB", "EnthalpyOfVapourizationN",
    "IdealGasEnthalpyOfFormation@298", "CriticalTemperature", "NormalBoilingPoint", "LiquidHeatCapacityTmin"};
constexpr int kLiquidTmin = 15;

// Solvent CAS numbers in the order of the heat table, then water, CO2, H2S.
constexpr int kSolventCount = 10;
// The first ten entries line up with the rows of kHeat, and the index constants below point into
// this same order.
constexpr const char* kCas[13] = {"141-43-5", "111-42-2", "105-59-9", "110-97-4", "102-71-6", "929-06-6", "126-33-0",
                                  "124-68-5", "584-08-7", "110-85-0", "7732-18-5", "124-38-9", "7783-06-4"};
constexpr int kSulfolane = 6, kWater = 10, kCO2 = 11, kH2S = 12;
// dH (kJ/kmol acid gas): CO2 method 1, CO2 other, H2S method 1, H2S other.
constexpr double kHeat[kSolventCount][4] = {
    {-117207.6103, -77766.77968, -116497.2611, -34988.79564}, {-59809.85, -64970.4952, -26088.93, -26664.7979},
    {-61000, -52175.56762, -41200, -27457.81584},             {-61000, -67019.0472, -41200, -23890.5913},
    {-64500, -40915.056, -31700, -20322.58384},               {-51000, -80325.94487, -48100, -39744.5525},
    {-11900, -11900, -19300, -19300},                         {-61000, -60915.036, -41200, -41200},
    {-72494, -72494, -72494, -72494},                         {-59809.85, -59809.85, -26088.93, -26088.93},
};

// Linear in ln v between the limits: v = 1e-5 between 1e-6 and 1e-4 gives 0.5. Values at or below
// lo return early, so a zero or negative v never reaches the logarithm.
double AbsorptionHeatRamp(double v, double lo, double hi)
{
    if (v <= lo) return 0.0;
    if (v >= hi) return 1.0;
    return (std::log(v) - std::log(lo)) / (std::log(hi) - std::log(lo));
}

}  // namespace

// The smallest ramp decides, so one missing ingredient is enough to bring the weight to 0. From c
// = 0.5 upwards the ramp on b takes over; the caller passes c folded about 0.5 as b, which returns
// the weight to 0 as c approaches 1.
double AbsorptionHeatWeight(double a, double b, double c, double d, double e)
{
    const double ra = AbsorptionHeatRamp(a, 1e-6, 1e-4);
    const double rd = AbsorptionHeatRamp(d, 1e-12, 1e-6);
    const double rc = c < 0.5 ? AbsorptionHeatRamp(c, 0.4, 0.5) : AbsorptionHeatRamp(b, 1e-6, 1e-4);
    const double re = AbsorptionHeatRamp(e, 1e-6, 1e-4);
    return std::min({ra, rd, rc, re});
}

KYRAminesEnthalpy::KYRAminesEnthalpy(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
{
    // Both branches stand on the ideal gas anchored at the formation
    // enthalpy, and the switch temperature (and, below 298.15 K, the boiling
    // point) places the liquid's anchor; liquid heat capacities and heats of
    // vaporisation have rules of their own when absent.
    RequireConstants({"Poly5IdealGasCpA", "Poly5IdealGasCpB", "Poly5IdealGasCpC", "Poly5IdealGasCpD",
                      "Poly5IdealGasCpE", "IdealGasEnthalpyOfFormation@298", "CriticalTemperature",
                      "NormalBoilingPoint"});
}

void KYRAminesEnthalpy::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonEnthalpy");
    // The cast gives null when the package's ln phi is of another class; CalculateScalar then
    // skips the molecular-only test.
    lnPhi_ = dynamic_cast<KYRAminesLnFugCoef*>(package_->GetStdProperty(kStdLnFugacityCoefficient));
    for (int k = 0; k < 16; ++k) rows_[k] = package_->FindCompoundDoublePropIndex(kRowNames[k]);
    casIndex_ = package_->GetStringConstantIndex("CASN");
    tablesValid_ = false;
    bound_ = 1;
}

// The tables are indexed by compound position, so each change to the list invalidates them all;
// the rebuild waits for the next calculation.
void KYRAminesEnthalpy::OnCompoundAdded(int) { tablesValid_ = false; }
void KYRAminesEnthalpy::OnCompoundDeleted(int) { tablesValid_ = false; }
void KYRAminesEnthalpy::OnCompoundsExchanged(int, int) { tablesValid_ = false; }
void KYRAminesEnthalpy::OnCompoundMoved(int, int) { tablesValid_ = false; }

// Integral of Cp from 0 to T in nested form; it relies on PrepareTables having already divided
// coefficient k by k + 1.
double KYRAminesEnthalpy::IdealGas(int i, double T) const
{
    return T * (ig_[0][i] + T * (ig_[1][i] + T * (ig_[2][i] + T * (ig_[3][i] + T * ig_[4][i]))));
}

double KYRAminesEnthalpy::Liquid(int i, double T, double tLow) const
{
    const double l[4] = {liq_[0][i], liq_[1][i], liq_[2][i], liq_[3][i]};
    return LiquidHeatIntegral(l, tLow, T);
}

void KYRAminesEnthalpy::PrepareTables()
{
    n_ = package_->GetCompoundCount();
    auto value = [&](int k, int i) {
        const double v = package_->CompoundDoubleValue(i, rows_[k]);
        // Only the optional liquid and vaporisation constants may lack; the
        // reads refuse a present compound without a declared one.
        return v == -12321.0 ? 0.0 : v;
    };
    for (auto& t : ig_) t.assign(static_cast<size_t>(n_), 0.0);
    for (auto& t : liq_) t.assign(static_cast<size_t>(n_), 0.0);
    for (auto& t : hv_) t.assign(static_cast<size_t>(n_), 0.0);
    for (auto* t : {&igOffset_, &liqOffset_, &highOffset_, &switchT_, &liquidTmin_})
        t->assign(static_cast<size_t>(n_), 0.0);
    constexpr double kTr = 298.15;
    for (int i = 0; i < n_; ++i) {
        for (int k = 0; k < 5; ++k) ig_[k][i] = value(k, i) / (k + 1);
        bool liquidGiven = false;
        for (int k = 0; k < 4; ++k) {
            liq_[k][i] = value(5 + k, i) / (k + 1);
            liquidGiven = liquidGiven || liq_[k][i] != 0.0;
        }
        // Without liquid heat-capacity data the liquid follows the ideal-gas Cp.
        if (!liquidGiven)
            for (int k = 0; k < 4; ++k) liq_[k][i] = ig_[k][i];
        else
            liquidTmin_[i] = std::max(value(kLiquidTmin, i), 0.0);
        for (int k = 0; k < 3; ++k) hv_[k][i] = value(9 + k, i);
        // Above this temperature the liquid branch follows the ideal-gas curve shifted by a
        // constant.
        switchT_[i] = 0.95 * value(13, i);
        igOffset_[i] = value(12, i) - IdealGas(i, kTr);
        // The liquid is tied to the gas at 298.15 K unless its switch temperature is lower: a
        // critical temperature of 304 K gives 288.8 K, so the normal boiling point serves instead.
        const double j = kTr <= switchT_[i] ? kTr : value(14, i);
        // The heat of vaporisation is 0 at or above hv_[1], which also keeps pow from receiving a
        // negative base.
        const double hvJ = hv_[1][i] > 0.0 && j < hv_[1][i] ? hv_[0][i] * std::pow(1.0 - j / hv_[1][i], hv_[2][i]) : 0.0;
        // The anchor keeps the cubic's L(J) even below the Cp's range, so H
        // within the range is unchanged.
        liqOffset_[i] = IdealGas(i, j) + igOffset_[i] - hvJ - Liquid(i, j, 0.0);
        // Chosen so that both pieces of LiquidEnthalpy have the same value at the switch
        // temperature; H has no step there.
        highOffset_[i] = liqOffset_[i] + Liquid(i, switchT_[i], liquidTmin_[i]) - IdealGas(i, switchT_[i]);
    }
    tablesValid_ = true;
}

double KYRAminesEnthalpy::LiquidEnthalpy(int i, double T) const
{
    return T <= switchT_[i] ? Liquid(i, T, liquidTmin_[i]) + liqOffset_[i] : IdealGas(i, T) + highOffset_[i];
}

double KYRAminesEnthalpy::HeatOfAbsorption(const double* x) const
{
    double f[13] = {};
    for (int i = 0; i < n_; ++i) {
        const std::string& cas = package_->CompoundStringValue(casIndex_, i);
        for (int k = 0; k < 13; ++k)
            if (cas == kCas[k]) f[k] = x[i];
    }
    double amines = 0.0;
    for (int k = 0; k < kSolventCount; ++k)
        if (k != kSulfolane) amines += f[k];
    const double solvent = amines + f[kSulfolane];
    const double gas = f[kCO2] + f[kH2S];
    const double c = f[kWater] + f[kSulfolane];
    // Distance to the nearer end of 0..1: 0.3 stays 0.3 and 0.8 becomes 0.2. A fraction near 1
    // thus fades the heat just as one near 0 does.
    const auto fold = [](double v) { return 0.5 - std::fabs(v - 0.5); };
    const double w = AbsorptionHeatWeight(fold(amines), fold(c), c, fold(gas), f[kWater]);
    // Guards the divisions by solvent and gas below; written as a negation, it also returns 0 when
    // a value is NaN.
    if (!(w > 1e-38 && solvent > 1e-38 && gas > 1e-38)) return 0.0;
    const bool enabled = package_->HeatOfReactionMultipliersEnabled();
    const double m1 = enabled ? package_->GetHeatOfReactionMultiplierVal1() : 1.0;
    const double m2 = enabled ? package_->GetHeatOfReactionMultiplierVal2() : 1.0;
    const int column = package_->GetHeatOfReactionMethod() == 1 ? 0 : 1;
    double co2 = 0.0, h2s = 0.0;
    for (int k = 0; k < kSolventCount; ++k) {
        co2 += f[k] / solvent * kHeat[k][column];
        h2s += f[k] / solvent * kHeat[k][2 + column];
    }
    double heat = 0.0;
    // Solvent caps the gas that counts, shared in proportion: with solvent 0.1, CO2 0.15 and H2S
    // 0.05, the counted amounts are 0.075 and 0.025, which add up to the solvent.
    if (f[kCO2] != 0.0) heat += std::min(f[kCO2], solvent * f[kCO2] / gas) * m1 * co2;
    if (f[kH2S] != 0.0) heat += std::min(f[kH2S], solvent * f[kH2S] / gas) * m2 * h2s;
    return w * heat;
}

double KYRAminesEnthalpy::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    // An unchanged state is not enough to reuse the result, since the compound tables may have
    // been invalidated meanwhile.
    if (!RefreshStamps(kDependsOnState) && tablesValid_) return scalarResult_;
    if (!tablesValid_) PrepareTables();
    const int n = std::min(n_, package_->GetCompoundCount());
    const double T = package_->GetTemperature();
    const double* x = package_->GetComposition();
    if (x == nullptr) return scalarResult_;
    double h = 0.0;
    if (GetPhaseIndex() == 0 || (lnPhi_ != nullptr && lnPhi_->MolecularOnly(x))) {
        h = pengRobinson_ != nullptr ? pengRobinson_->CalculateScalar() : 0.0;
        for (int i = 0; i < n; ++i) h += x[i] * (IdealGas(i, T) + igOffset_[i]);
    } else if (LiquidOfLnPhi(x)) {
        TOVProperty* lnPhi = package_->GetStdProperty(kStdLnFugacityCoefficient);
        const double* slope = lnPhi != nullptr ? lnPhi->CalculateVectorDT() : nullptr;
        // The slope moved the package's temperature there and back.
        RefreshStamps(kDependsOnState);
        if (slope == nullptr) return scalarResult_ = kUndefinedValue;
        for (int i = 0; i < n; ++i) {
            // Absent compounds are passed over before the check, so an unusable slope of theirs
            // cannot make the whole enthalpy undefined.
            if (x[i] == 0.0) continue;
            if (!IsUsableValue(slope[i])) return scalarResult_ = kUndefinedValue;
            h += x[i] * (IdealGas(i, T) + igOffset_[i] - kGasConstant * T * T * slope[i]);
        }
    } else {
        h = HeatOfAbsorption(x);
        for (int i = 0; i < n; ++i) h += x[i] * LiquidEnthalpy(i, T);
    }
    return scalarResult_ = h;
}

void KYRAminesCp::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    enthalpy_ = package_->GetPropertyByName(enthalpyClass_);
    bound_ = 1;
}

double KYRAminesCp::CalculateScalar()
{
    if (package_ == nullptr || enthalpy_ == nullptr) return scalarResult_;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double t0 = package_->GetTemperature();
    // The step scales with temperature: at 300 K it is 0.003 K each way, and the difference is
    // divided by 0.006 K.
    const double dt = 1e-5 * t0;
    package_->SetTemperature(t0 + dt);
    const double hPlus = enthalpy_->CalculateScalar();
    package_->SetTemperature(t0 - dt);
    const double hMinus = enthalpy_->CalculateScalar();
    // The temperature must be restored before the stamps are refreshed, so that they record the
    // caller's state and not the shifted one.
    package_->SetTemperature(t0);
    RefreshStamps(kDependsOnState);
    return scalarResult_ = (hPlus - hMinus) / (2.0 * dt);
}
