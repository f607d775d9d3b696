/*
 * Computes thermal conductivity by mapping a fluid at T and rho to an equivalent propane state and
 * adding propane's scaled residual to a dilute-gas value. The constructor caches compound
 * constants and settles A_, B_ and m_ for each compound, which may drive the package through trial
 * states. MixtureConductivity then builds diagonal f_ and h_ terms, pair terms and mixture sums in
 * that order, while PureConductivity does the same for one compound from its arguments alone. The
 * matrices and fit arrays are members reused between calls, so one model cannot serve two
 * evaluations at once.
 */
#include "models/transport/TRAPPConductivityModel.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/CorrelationRegression.h"
#include "foundation/numerics/SafeMath.h"
#include "models/pengrobinson/PackageStateGuard.h"
#include "models/transport/KYRTConShapeParameterFFitter.h"
#include "models/transport/TRAPPConductivityShapeTable.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

namespace {
constexpr double kConductivityE1 = 15.2583985944, kConductivityE3 = 5.29917319127, kConductivityE4 = -3.05330414748,
                 kConductivityE4t = 0.450477583739, kConductivityE5 = 1.03144050679,
                 kConductivityE5t = -0.185480417707;
constexpr double kOneAtmosphere = 101.325;

// Beyond either limit f is held at 1, and neither the table nor the fit is consulted.
bool OutsideMethod(double Tc, double w) { return Tc > 1068.5 || w > 1.64; }
}  // namespace

TRAPPConductivityModel::TRAPPConductivityModel(TOVPropertyPackage* package)
    : package_(package),
      eqTypeRow_(tov::LongRow(package, "LiquidThermalConductivityEqType")),
      casRow_(tov::StringRow(package, "CASN")),
      empiricalIndex_(package != nullptr ? package->GetPropertyIndex("TovEmpirical2TConductivity") : kMissingIndex)
{
    n_ = package != nullptr ? package->GetCompoundCount() : 0;
    const size_t n = static_cast<size_t>(n_);
    for (auto* v : {&f_, &h_, &M_}) v->assign(n * n, 0.0);
    for (auto* v : {&w_, &Tc_, &MW_, &Pc_}) v->assign(n, kUndefinedValue);
    for (auto* v : {&A_, &B_, &unit_, &saved_}) v->assign(n, 0.0);
    m_.assign(n, 1.0);
    // The order must match the Row enum, since rows_[r] is later indexed by those enumerators.
    static const char* const names[kRowCount] = {
        "LiquidThermalConductivityA", "LiquidThermalConductivityB",    "LiquidThermalConductivityC",
        "LiquidThermalConductivityTmin", "LiquidThermalConductivityTmax", "Antoine5LogA",
        "Antoine5LogB",               "Antoine5LogC",                  "Antoine5LogD",
        "Antoine5LogE",               "CriticalTemperature",           "CriticalPressure",
        "AcentricFactor",             "MolecularWeight",               "GasThermalConductivityA",
        "GasThermalConductivityB",    "GasThermalConductivityC"};
    for (int r = 0; r < kRowCount; ++r) rows_[r] = tov::DoubleRow(package, names[r]);
    for (int i = 0; i < n_; ++i) {
        const size_t k = static_cast<size_t>(i);
        Tc_[k] = Value(i, kTcRow);
        MW_[k] = Value(i, kMwRow);
        w_[k] = Value(i, kWRow);
        Pc_[k] = Value(i, kPcRow);
        M_[k * n + k] = MW_[k];
    }
    // Runs after the constants are loaded because the limits, the fit range and the fit itself
    // read Tc_, w_ and MW_.
    for (int i = 0; i < n_; ++i) DetermineShapeParameters(i);
}

double TRAPPConductivityModel::Value(int i, int row) const
{
    return tov::CompoundValue(package_, i, rows_[row]);
}

double TRAPPConductivityModel::ShapeFactorF(double T, int i) const
{
    const size_t k = static_cast<size_t>(i);
    if (OutsideMethod(Tc_[k], w_[k])) return 1.0;
    return BoundedExp(A_[k] + B_[k] / T);
}

// The polynomial has no constant term, so d = 0 gives exponent 0 and leaves propane uncorrected; d
// = 0.1 gives an exponent near 0.104, a factor of about 1.11.
double TRAPPConductivityModel::CorrectionFactor(double d)
{
    return BoundedExp(d * (1.09752848544815 +
                           d * (-0.639177972684593 + d * (0.648371122397293 + d * (-0.367040369799724 +
                                                                                   d * 0.105264376090417)))));
}

// Each term carries a power of rr, so the residual vanishes at zero density. At rr = tr = 1 the
// bracket sums to about 18.80, giving 0.0188.
double TRAPPConductivityModel::ReferenceResidual(double rr, double tr)
{
    const double rr3 = rr * rr * rr;
    return 0.001 *
           (kConductivityE1 * rr + kConductivityE3 * rr3 + (kConductivityE4 + kConductivityE4t / tr) * rr3 * rr +
            (kConductivityE5 + kConductivityE5t / tr) * rr3 * rr * rr);
}

double TRAPPConductivityModel::BoundedResidual(double R, double lg)
{
    // For positive lg the result stays positive and continuous: L3 below L1, a straight line from
    // L3 up to L2 between the limits, and R itself above. With lg = 0.02 the limits are -0.2 and
    // 2e-6, and R = -0.1 yields about 1e-6.
    const double L1 = -10.0 * lg, L2 = 0.0001 * lg, L3 = 0.001 * L2;
    if (R < L1) return L3;
    if (R < L2) return L3 * (R - L2) / (L1 - L2) + L2 * (L1 - R) / (L1 - L2);
    return R;
}

double TRAPPConductivityModel::MixtureConductivity(const double* x, double T, double rho)
{
    if (package_ == nullptr || x == nullptr || package_->GetPropertyAt(empiricalIndex_) == nullptr)
        return kUndefinedValue;
    T_ = T;
    rho_ = rho;
    // The package state may hold fewer compounds than the model was built for; the loops then
    // cover the smaller count, but the matrices keep their row stride N.
    const size_t n = std::min(static_cast<size_t>(n_), static_cast<size_t>(tov::StateCompoundCount(package_)));
    const size_t N = static_cast<size_t>(n_);
    for (size_t i = 0; i < n; ++i) {
        h_[i * N + i] = (1.0 - (w_[i] - kW0) * (0.1436 - 0.2822 * SafeLog(T / Tc_[i]))) * (kPc0 / Pc_[i]) *
                        (Tc_[i] / kTc0) * m_[i];
        f_[i * N + i] = ShapeFactorF(T, static_cast<int>(i));
    }
    // Pair volumes average the cube roots, so h of 1 and 8 give 0.125 * 27 = 3.375, and pair
    // masses are harmonic means, so 30 and 60 give 40. For j = i both formulas return the diagonal
    // value.
    for (size_t i = 0; i < n; ++i) {
        const double ci = SafePow(h_[i * N + i], 1.0 / 3.0);
        for (size_t j = 0; j <= i; ++j) {
            const double cj = SafePow(h_[j * N + j], 1.0 / 3.0);
            h_[i * N + j] = h_[j * N + i] = 0.125 * SafePow(ci + cj, 3.0);
            M_[i * N + j] = M_[j * N + i] = 2.0 * MW_[i] * MW_[j] / (MW_[i] + MW_[j]);
        }
    }
    double hx = 0.0, fhx = 0.0, wx = 0.0, S = 0.0;
    // Both orders of each pair are visited, so unlike pairs count twice without an explicit factor
    // of 2.
    for (size_t i = 0; i < n; ++i) {
        wx += x[i] * w_[i];
        for (size_t k = 0; k < n; ++k) {
            const double xx = x[i] * x[k];
            const double fik = SafeSqrt(f_[i * N + i] * f_[k * N + k]);
            // The diagonal is left as ShapeFactorF gave it, because later pairs still read it.
            if (i != k) f_[i * N + k] = fik;
            hx += xx * h_[i * N + k];
            fhx += xx * h_[i * N + k] * fik;
            S += xx * SafeSqrt(fik / M_[i * N + k]) * SafePow(h_[i * N + k], 4.0 / 3.0);
        }
    }
    hx_ = hx;
    fhx_ = fhx;
    fx_ = fhx / hx;
    T0_ = T / fx_;
    rho0_ = rho * hx;
    // For a single compound with x = 1 this reduces to sqrt(f * kM0 / M) * h^(-2/3), the F of
    // PureConductivity.
    const double F = std::sqrt(kM0) * S / (hx * hx);
    const double R = ReferenceResidual(rho0_ * kVc0, T0_ / kTc0);

    const double P = package_->GetPressure();
    const int phase = package_->GetPhaseType();
    // The dilute-gas value is read from the package, so its state is switched to low-pressure
    // vapour at T for the one call. T stays set afterwards.
    package_->SetPressure(kOneAtmosphere);
    package_->SetPhaseType(0);
    package_->SetTemperature(T);
    const double lg = tov::PropertyScalar(package_, empiricalIndex_);
    // Pressure and phase type go back before lg is tested, so the early return leaves them
    // restored too.
    package_->SetPressure(P);
    package_->SetPhaseType(phase);
    if (lg == kUndefinedValue) return kUndefinedValue;

    return lg + CorrectionFactor(wx - kW0) * F * BoundedResidual(R, lg);
}

double TRAPPConductivityModel::PureConductivity(double T, double rho, double Tc, double Pc, double w, double MW,
                                                double A, double B, double gA, double gB, double gC)
{
    T_ = T;
    rho_ = rho;
    const double d = w - kW0;
    // kM0 / MW takes the place of m_ in MixtureConductivity. A successful fit stores the same
    // ratio in m_, so fitted parameters meet the same h in both methods.
    const double h = (1.0 - d * (0.1436 - 0.2822 * SafeLog(T / Tc))) * (kPc0 / Pc) * (Tc / kTc0) * (kM0 / MW);
    const double f = BoundedExp(A + B / T);
    const double F = SafeSqrt(f * kM0 / MW) * SafePow(h, -2.0 / 3.0);
    const double R = ReferenceResidual(h * rho * kVc0, (T / f) / kTc0);
    const double lg = gA + gB * T + gC * T * T;
    return lg + CorrectionFactor(d) * F * BoundedResidual(R, lg);
}

void TRAPPConductivityModel::SetDefaultShapeParameters(int i)
{
    const size_t k = static_cast<size_t>(i);
    A_[k] = B_[k] = 0.0;
    m_[k] = 1.0;
}

bool TRAPPConductivityModel::LookUpShapeParameters(int i)
{
    // On a miss nothing is written, which lets the caller go on to the fit.
    if (casRow_ == kMissingIndex || package_ == nullptr) return false;
    const TRAPPConductivityShapeRow* row = TRAPPConductivityShapeTable::Find(package_->CompoundStringValue(casRow_, i));
    if (row == nullptr) return false;
    const size_t k = static_cast<size_t>(i);
    A_[k] = row->A;
    B_[k] = row->B;
    m_[k] = row->m;
    return true;
}

bool TRAPPConductivityModel::FitRange(double Tmin, double Tmax, double Tc, double& low, double& high)
{
    if (Tmin == kUndefinedValue || Tmax == kUndefinedValue) {
        low = 0.6 * Tc;
        high = 0.95 * Tc;
    } else {
        high = std::min(Tmax, 0.95 * Tc);
        low = Tmin;
        // A span under a quarter of Tc is replaced by the default one. With Tc = 500, a range of
        // 200 to 400 is kept (0.4), while 300 to 400 (0.2) becomes 300 to 475.
        if ((high - low) / Tc < 0.25) {
            low = 0.6 * Tc;
            high = 0.95 * Tc;
        }
    }
    // Applied to both kinds of range, so the 300 above ends up as 298.15 and the fit reaches room
    // temperature.
    low = std::min(low, 298.15);
    return high - low >= 0.001;
}

void TRAPPConductivityModel::DetermineShapeParameters(int i)
{
    const size_t k = static_cast<size_t>(i);
    if (OutsideMethod(Tc_[k], w_[k])) return SetDefaultShapeParameters(i);
    if (LookUpShapeParameters(i)) return;
    // A failed fit may already have zeroed A_ and B_, so the defaults are written out in full.
    if (!FitShapeParameters(i)) SetDefaultShapeParameters(i);
}

bool TRAPPConductivityModel::FitShapeParameters(int i)
{
    const size_t k = static_cast<size_t>(i);
    const double a = Value(i, kLiqA), b = Value(i, kLiqB), c = Value(i, kLiqC);
    // A fit on missing-value markers would mean nothing.
    if (a == kUndefinedValue || b == kUndefinedValue || c == kUndefinedValue) return false;
    double low = 0.0, high = 0.0;
    if (!FitRange(Value(i, kLiqTmin), Value(i, kLiqTmax), Tc_[k], low, high)) return false;
    TOVProperty* massDensity = package_->GetStdProperty(tov::kStdMassDensity);
    TOVProperty* molecularWeight = package_->GetStdProperty(tov::kStdMolecularWeight);
    if (massDensity == nullptr || molecularWeight == nullptr) return false;

    // Puts T, P, phase type and composition back on every path, a throw included.
    tov::PackageStateGuard keep(package_, saved_);
    // A composition of pure compound i makes the package's density and molecular weight those of
    // that compound.
    std::fill(unit_.begin(), unit_.end(), 0.0);
    unit_[k] = 1.0;
    package_->SetPhaseType(1);
    package_->SetComposition(unit_.data());
    const int eqType = tov::CompoundLong(package_, eqTypeRow_, i);
    const double aA = Value(i, kAntA), aB = Value(i, kAntB), aC = Value(i, kAntC), aD = Value(i, kAntD),
                 aE = Value(i, kAntE);
    A_[k] = B_[k] = 0.0;
    for (int p = 0; p < kFitPoints; ++p) {
        // The divisor is kFitPoints - 1, so the first point is low and the last is high; change
        // the two together.
        const double T = low + p * (high - low) / 10.0;
        variance_[p] = 1.0;
        const double s = aA + aB / T + aC * SafeLog(T) / std::log(10.0) + aD * T + aE * T * T;
        // s is log10 of the vapour pressure. Large values go through BoundedExp so that they
        // cannot overflow, and missing Antoine coefficients drive s far negative, which the next
        // line lifts to one atmosphere.
        double P = s < 20.0 ? std::pow(10.0, s) : BoundedExp(std::log(10.0) * s);
        if (P < kOneAtmosphere) P = kOneAtmosphere;
        package_->SetTemperature(T);
        package_->SetPressure(P);
        // Needs T, P, phase and composition set first. Dividing by molecular weight gives the
        // molar density that the reduced density rho * kVc0 expects.
        density_[p] = massDensity->CalculateScalar() / molecularWeight->CalculateScalar();
        // c is a temperature in the type 105 form but the quadratic coefficient in the other.
        conductivity_[p] = eqType == 105 ? SafePow(10.0, a + b * SafePow(1.0 - T / c, 2.0 / 7.0)) : a + b * T + c * T * T;
        const double fd = (1.0 + (w_[k] - 0.152) * (0.05203 - 0.7498 * SafeLog(T / Tc_[k]))) * Tc_[k] / 369.82;
        // A logarithm follows, so a non-positive estimate ends the fit.
        if (fd <= 0.0) return false;
        lnF_[p] = SafeLog(fd);
        temperature_[p] = T;
    }

    // The regression on ln f only supplies a starting point; if it fails, the search starts from
    // zeros, that is f = 1.
    double start[2] = {0.0, 0.0};
    CorrelationRegression regression;
    if (regression.Fit(temperature_, lnF_, variance_, kFitPoints, 1.0, 1.0,
                       GetCorrelationFormulaText("ViscosityLine2_rev2")) &&
        regression.coefficients.size() >= 2) {
        start[0] = regression.coefficients[0];
        // The search works on B/100 to bring the two unknowns closer in size: a coefficient of -40
        // starts as -0.4, and B_ is multiplied back by 100 below.
        start[1] = regression.coefficients[1] / 100.0;
    }
    KYRTConShapeParameterFFitter objective(this, i);
    double result[2];
    if (!tov::MinimizeTwoParameters(&objective, 1e-6, 100, start, result)) return false;
    A_[k] = result[0];
    B_[k] = 100.0 * result[1];
    m_[k] = kM0 / MW_[k];
    return true;
}
