/*
 * Turns temperature, pressure and composition into a Z factor, and Z into a molar volume. For the
 * vapour, the composition is reduced to a gravity and three contents, these to a pseudo-critical
 * point, and the reduced state to a density root; any other phase takes water's density fit.
 * Positions of the key compounds are shared state, refreshed on each compound-list event after
 * Bind has set the property up. A failed step yields kUndefinedValue, which the volume passes on.
 */
#include "models/gaswater/KYRGasWaterZFactor.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRGasWaterZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2Volume, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kAirMolecularWeight = 28.96256;
constexpr double kStartSwitchTpr = 1.021705;

}  // namespace

void GasWaterKeys::Find(const TOVPropertyPackage& package)
{
    water = package.FindCompoundByCasn("7732-18-5");
    co2 = package.FindCompoundByCasn("124-38-9");
    h2s = package.FindCompoundByCasn("7783-06-4");
    n2 = package.FindCompoundByCasn("7727-37-9");
    nacl = package.FindCompoundByCasn("7647-14-5");
}

// The cache is dropped even without a package. OnKeysFound runs after the slots are set, so an
// override can rely on them.
void GasWaterKeyedProperty::FindKeys()
{
    Invalidate();
    if (package_ == nullptr) return;
    keys_.Find(*package_);
    OnKeysFound();
    bound_ = 1;
}

// One edit can shift several positions, so the event's indices are ignored and every slot is
// looked up again.
void GasWaterKeyedProperty::OnCompoundAdded(int) { FindKeys(); }
void GasWaterKeyedProperty::OnCompoundDeleted(int) { FindKeys(); }
void GasWaterKeyedProperty::OnCompoundsExchanged(int, int) { FindKeys(); }
void GasWaterKeyedProperty::OnCompoundMoved(int, int) { FindKeys(); }

namespace {

struct PseudoCritical {
    double Tpc, Ppc;
};

PseudoCritical SourGasPseudoCritical(double g, double a, double n, double s)
{
    const double f = 1.0 - n - a - s;
    const double gh = (g - (44.01 * a + 28.0134 * n + 34.082 * s) / kAirMolecularWeight) / f;
    const double Tpc = f * (120.1 + 429.0 * gh - 62.9 * gh * gh) + 227.19 * n + 547.4 * a + 672.07 * s;
    const double Ppc = f * (671.1 + 14.0 * gh - 34.3 * gh * gh) + 492.8 * n + 1070.0 * a + 1300.0 * s;
    const double A = a + s, B = s;
    // Acid-gas correction in degrees Rankine, zero when a and s are zero. With a = 0.1 and s = 0
    // it is 120 (0.1259 - 0.0251) = 12.1.
    const double e = 120.0 * (std::pow(A, 0.9) - std::pow(A, 1.6)) + 15.0 * (std::sqrt(B) - std::pow(B, 4.0));
    const double corrected = Tpc - e;
    return {corrected, Ppc * corrected / (Tpc + B * (1.0 - B) * e)};
}

}  // namespace

double GasPseudoCriticalTemperature(double gravity, double yCO2, double yN2, double yH2S)
{
    return SourGasPseudoCritical(gravity, yCO2, yN2, yH2S).Tpc;
}

double GasPseudoCriticalPressure(double gravity, double yCO2, double yN2, double yH2S)
{
    return SourGasPseudoCritical(gravity, yCO2, yN2, yH2S).Ppc;
}

// Solves F(y) = 0 for the reduced density y, where F is Tpr y Z(y) - 0.27 Ppr; Z then follows from
// the root.
double DranchukAbouKassemZ(double Tpr, double Ppr)
{
    // The negated test also rejects NaN, which a gas with f = 0 in the pseudo-critical fit
    // produces.
    if (!(Tpr >= 0.26)) return kUndefinedValue;
    const double t = 1.0 / Tpr;
    const double C1 = 0.3265 * Tpr - 1.07 + t * t * (-0.5339 + 0.01569 * t - 0.05165 * t * t);
    const double C2 = 0.5475 * Tpr - 0.7361 + 0.1844 * t;
    const double C3 = -0.1056 * (-0.7361 + 0.1844 * t);
    const double C4 = 0.6134 * t * t;
    const double target = 0.27 * Ppr;
    for (int pass = 0; pass < 2; ++pass) {
        // At or above the switch the start is the ideal gas (Z = 1). Below it, pass 0 climbs from
        // zero density and pass 1 starts dense: Tpr 0.9 gives y = 1.631.
        double y = Tpr >= kStartSwitchTpr ? target / Tpr
                   : pass == 0           ? 0.0
                                         : Tpr * (1.571 - 2.067 * Tpr) + 0.1893 / (Tpr - 0.2216) + 1.612;
        double F = 0.0, dF = 0.0, d2F = 0.0, step = 0.0;
        bool converged = false;
        for (int k = 1; k <= 30; ++k) {
            const double y2 = y * y;
            const double u = 0.721 * y2;
            const double e = std::exp(-u);
            F = Tpr * y + C1 * y2 + C2 * y2 * y + C3 * y2 * y2 * y2 + C4 * (1.0 + u) * y2 * y * e - target;
            dF = Tpr + 2.0 * C1 * y + 3.0 * C2 * y2 + 6.0 * C3 * y2 * y2 * y + C4 * y2 * e * (3.0 + u * (3.0 - 2.0 * u));
            d2F = 2.0 * C1 + y * (6.0 * C2 + 30.0 * C3 * y2 * y + C4 * e * (6.0 + u * (6.0 + u * (4.0 * u - 18.0))));
            // step is still 0 at k = 1 and y may be 0, so the step test waits for k = 2. Zero
            // pressure converges at y = 0 and is rejected below.
            if (std::fabs(F) <= 1e-6 * target || (k >= 2 && std::fabs(step / y) <= 1e-6)) {
                converged = true;
                break;
            }
            // Root of the second-order Taylor expansion of F. A negative discriminant is clamped
            // to 0, which moves y to the parabola's extremum instead of producing NaN.
            step = (std::sqrt(std::fmax(dF * dF - 2.0 * F * d2F, 0.0)) - dF) / d2F;
            y += step;
        }
        // A gas heavier than the pseudo-critical fit (gravity above about
        // 4.65) has a negative pseudo-critical pressure: its root is a
        // negative density, no gas, though Z = 0.27 Ppr / (y Tpr) is positive.
        if (!converged || !(y > 0.0)) return kUndefinedValue;
        // A negative discriminant here means the pass settled near an extremum, not a root; below
        // the switch that leads to the dense start.
        if (dF * dF - 2.0 * F * d2F >= 0.0 || Tpr >= kStartSwitchTpr) return target / (y * Tpr);
    }
    return kUndefinedValue;
}

double GasWaterLiquidZ(double T, double P)
{
    if (!GasWaterLiquidInRange(T)) return kUndefinedValue;
    const double tau = 1.0 - T / 647.096;
    const double rhoS =
        322.0 * (1.0 + 1.99274064 * std::pow(tau, 0.33333333333333) + 1.09965342 * std::pow(tau, 0.66666666666667) -
                 0.510839303 * std::pow(tau, 1.66666666666667) - 1.75493479 * std::pow(tau, 5.33333333333333) -
                 45.5170352 * std::pow(tau, 14.3333333333333) - 674694.45 * std::pow(tau, 36.6666666666667));
    const double Psat = WaterVapourPressure(T);
    double m = 0.0;
    // At or below Psat the fractional power would have no positive base, so the saturated density
    // is used unchanged.
    if (P > Psat) {
        m = (std::exp(-0.004493009 * rhoS) + 0.340654 * std::pow(tau, 8.153581)) *
            (1019.767 * std::pow(P - Psat, 0.08199985) + 0.02224752 * P - 2000.0);
        // Close to saturation the fit is negative: 100 kPa above Psat, 1019.767 * 100^0.082 is
        // about 1488, well under 2000. The clamp keeps the density from dropping below rhoS.
        if (m < 0.0) m = 0.0;
    }
    return 18.01528 * P / ((rhoS + m) * kGasConstant * T);
}

GasWaterGas GasWaterGasOf(const TOVPropertyPackage& package, const GasWaterKeys& keys, int mwRow)
{
    const int n = std::min(package.GetCompoundCount(), package.GetStateArrayLength());
    const double* x = package.GetComposition();
    double total = 0.0, M = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i == keys.water) continue;
        total += x[i];
        M += x[i] * package.CompoundDoubleValue(i, mwRow);
    }
    // An absent compound, or a composition of water alone (total = 0), gives 0 rather than a bad
    // read or a division by zero.
    const auto fraction = [&](int k) { return k >= 0 && k < n && total > 0.0 ? x[k] / total : 0.0; };
    return {M / kAirMolecularWeight, fraction(keys.co2), fraction(keys.n2), fraction(keys.h2s)};
}

KYRGasWaterZFactor::KYRGasWaterZFactor(TOVPropertyPackage* package, const std::string& name)
    : GasWaterKeyedProperty(package, name)
{
}

void KYRGasWaterZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    mwRow_ = package_->FindCompoundDoublePropIndex("MolecularWeight");
    keys_ = GasWaterKeys();
    bound_ = 1;
}

double KYRGasWaterZFactor::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    if (package_->GetPhaseType() != 0) return scalarResult_ = GasWaterLiquidZ(T, P);
    const GasWaterGas gas = GasWaterGasOf(*package_, keys_, mwRow_);
    const PseudoCritical pc = SourGasPseudoCritical(gas.gravity, gas.yCO2, gas.yN2, gas.yH2S);
    // The pseudo-critical point is in psia and Rankine, so kPa and K are converted first: 5000 kPa
    // is 725.2 psia, 300 K is 540 R.
    const double Ppr = (P / 6.894757) / pc.Ppc;
    const double Tpr = 1.8 * T / pc.Tpc;
    return scalarResult_ = DranchukAbouKassemZ(Tpr, Ppr);
}

// Only the pointer is kept, so the name must outlive the object, as a string literal does.
KYRGasWaterVolume::KYRGasWaterVolume(TOVPropertyPackage* package, const std::string& name, const char* zFactorName)
    : TOVProperty(package, name), zFactorName_(zFactorName)
{
}

void KYRGasWaterVolume::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    zIndex_ = package_->GetPropertyIndex(zFactorName_);
    bound_ = 1;
}

double KYRGasWaterVolume::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    TOVProperty* z = package_->GetPropertyAt(zIndex_);
    const double Z = z != nullptr ? z->CalculateScalar() : kUndefinedValue;
    if (Z == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    // For the liquid, P and T cancel against those in Z, leaving 18.01528 over the density.
    return scalarResult_ = Z * kGasConstant * package_->GetTemperature() / package_->GetPressure();
}
