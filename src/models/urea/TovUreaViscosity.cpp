/*
 * Computes mixture viscosity and thermal conductivity by corresponding states. Both calculations
 * sum over compound pairs, correct the sums with the attached pair matrix, evaluate reference
 * fluids at the equivalent state and scale the result back. Bind has to run first, since it
 * resolves the row numbers that Value reads. The conductivity also carries a deferred fit: adding
 * a compound sets a flag, and the next evaluation fills in missing shape factors before reading
 * them, moving the package state and putting it back. The last result stays in scalarResult_ and
 * is returned again when RefreshStateStamps returns false.
 */
#include "models/urea/TovUreaViscosity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/CorrelationRegression.h"
#include "models/activity/MethaneReferenceFluid.h"
#include "models/cubic/AmmoniaPengRobinson.h"
#include "models/transport/TransportSupport.h"
#include "models/urea/TovUreaViscosity4.h"
#include "models/urea/UreaSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovUreaViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaThermalConductivity, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Methane reference: Tc, Vc0, Zc0, M0.
constexpr double kTc0 = 190.555, kVc0 = 0.09775171, kZc0 = 0.283742, kM0 = 16.043;
// Cp of the translational degrees of freedom, 5R/2, kJ/(kmol K).
constexpr double kTranslationalCp = 20.785975;

double Cube(double v) { return v * v * v; }

// Reference-state density of methane for a mixture reduced by (f, h).
double ReferenceDensity(int phase, double T0, double P0)
{
    // A scaled liquid state can land below methane's saturation pressure, where no stable liquid
    // exists. Raising P0 to the vapour pressure at T0 keeps the liquid density request on the
    // liquid side; other phases use P0 as given.
    if (phase == 1) P0 = std::max(P0, MethaneVapourPressure(T0));
    return MethaneReferenceDensity(phase, T0, P0);
}

}  // namespace

// --- common part ----------------------------------------------------------------------

double UreaCorrespondingStates::Pair(int k, int i, int j) const
{
    // A zero turns the correction factors of the mixing rules into 1, so a pair without data falls
    // back to the uncorrected rule. The sentinel has to be caught here, or it would enter the sums
    // as an ordinary number.
    if (matrix_ == nullptr || k >= matrix_->GetMatrixCount()) return 0.0;
    const double v = matrix_->GetValue(k, i, j);
    return v == kUndefinedValue ? 0.0 : v;
}

double UreaCorrespondingStates::Value(int row, int i) const
{
    // The arguments swap order on the way: this helper takes the row first, CompoundDoubleValue
    // the compound first. Without a package the result is the undefined marker, which callers have
    // to test for themselves.
    return package_ != nullptr ? package_->CompoundDoubleValue(i, row) : kUndefinedValue;
}

void UreaCorrespondingStates::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    MatrixCompoundAdded();
    if (matrix_ != nullptr && package_ != nullptr) {
        TOVInteractionMatrix& m = *matrix_;
        // The matrix and the package may differ in size at this moment, so the smaller count keeps
        // the indices valid in both.
        const int n = std::min(package_->GetCompoundCount(), m.GetCompoundCount());
        const int panes = std::min(2, m.GetMatrixCount());
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) {
                // The diagonal is rewritten on each call, while an off-diagonal pair is touched
                // only if pane 0 at (i, j) is still undefined. Values already entered there
                // therefore survive the addition of further compounds. A defaulted pair is written
                // in both directions, because the viscosity reads (i, j) and (j, i) separately.
                if (i == j) {
                    for (int k = 0; k < panes; ++k) m.SetParameter(i, i, k, 0.0, "Main Diagonal");
                } else if (panes > 0 && m.GetValue(0, i, j) == kUndefinedValue) {
                    for (int k = 0; k < panes; ++k) {
                        m.SetParameter(i, j, k, 0.0, "Set To Zero by Default");
                        m.SetParameter(j, i, k, 0.0, "Set To Zero by Default");
                    }
                }
            }
    }
    // The stored result belongs to the previous compound list.
    Invalidate();
}

// --- viscosity --------------------------------------------------------------------------

TovUreaViscosity::TovUreaViscosity(TOVPropertyPackage* package, const std::string& name)
    : UreaCorrespondingStates(package, name)
{
    SetUreaWaterConstants(water_);
}

void TovUreaViscosity::Bind()
{
    // The row numbers are looked up once; bound_ is set only after the last lookup, and later
    // calls return here.
    if (bound_ != 0 || package_ == nullptr) return;
    // What the mixture's pseudo-criticals are made of; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure", "CriticalVolume", "MolecularWeight", "AcentricFactor"});
    tc_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
    pc_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
    vc_ = package_->FindCompoundDoublePropIndex("CriticalVolume");
    mw_ = package_->FindCompoundDoublePropIndex("MolecularWeight");
    omega_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
    bound_ = 1;
}

double TovUreaViscosity::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    const TOVPropertyPackage& p = *package_;
    const int n = p.GetCompoundCount();
    const double* x = p.GetComposition();
    const double T = p.GetTemperature(), P = p.GetPressure();
    double M = 0.0, omega = 0.0, Zc = 0.0, Vc = 0.0, TV = 0.0;
    for (int i = 0; i < n; ++i) {
        // Absent compounds are skipped in both loops, so a missing constant of a compound that is
        // not present cannot spoil the sums.
        if (x[i] == 0.0) continue;
        const double Tci = Value(tc_, i), Vci = Value(vc_, i);
        M += x[i] * Value(mw_, i);
        omega += x[i] * Value(omega_, i);
        // The compressibility is formed from each compound's own Pc, Vc and Tc and mixed linearly;
        // the mixture's critical pressure is derived from it after the loop.
        Zc += x[i] * Value(pc_, i) * Vci / (kGasConstant * Tci);
        for (int j = 0; j < n; ++j) {
            if (x[j] == 0.0) continue;
            const double Tcj = Value(tc_, j), Vcj = Value(vc_, j);
            // The pair volume is the cube of the mean cube root. Volumes 0.027 and 0.064 have
            // roots 0.3 and 0.4, giving 0.343 / 8 = 0.042875, a little below their arithmetic mean
            // of 0.0455.
            Vc += x[i] * x[j] * Cube(std::cbrt(Vci) + std::cbrt(Vcj)) / 8.0;
            // The pair correction depends on composition, and each direction is weighted by its
            // own mole fraction. With x[i] = x[j] = 0.5, a_ij = 0.1, a_ji = 0.3 and no b terms,
            // the factor is 1 - 0.05 - 0.15 = 0.8. Exchanging i and j gives the same factor, so
            // both visits to a pair add the same amount.
            TV += x[i] * x[j] * std::sqrt(Tci * Vci * Tcj * Vcj) *
                  (1.0 - x[i] * (Pair(0, i, j) + Pair(1, i, j) / T) - x[j] * (Pair(0, j, i) + Pair(1, j, i) / T));
        }
    }
    vcMix_ = Vc;
    tvMix_ = TV;
    // For a pure compound with a zero diagonal these reduce to its own Tc and Pc: TV is Tc Vc, and
    // Zc R Tc / Vc gives back the pressure Zc was made from.
    const double Tc = TV / Vc, Pc = Zc * kGasConstant * Tc / Vc;
    const int phase = GetPhaseIndex();
    // Both references are evaluated at the mixture's reduced temperature and pressure. With Tc =
    // 600 K and T = 450 K the reduced temperature is 0.75, which puts ammonia at 304.24 K and
    // water at 485.35 K.
    const double etaA = AmmoniaViscosityFromDensity(T * 405.65 / Tc, P * 11278.0 / Pc, phase);
    const double etaW = UreaWaterReferenceValue(water_, false, phase, T * 647.13 / Tc, P * 22055.0 / Pc);
    const double lnA = std::log(etaA * kXiAmmonia);
    // The logarithm of the reduced viscosity is linear in the acentric factor: 0.252 gives
    // ammonia, 0.345 gives water, and 0.2985 lies halfway, the geometric mean of the two. Values
    // outside that span extrapolate, and the exponential still keeps the result positive.
    const double lnMix = lnA + (std::log(etaW * kXiWater) - lnA) * (omega - 0.252) / 0.09299999999999997;
    const double xi = std::pow(Vc, kUreaTwoThirds) / std::sqrt(Tc * M);
    return scalarResult_ = std::exp(lnMix) / xi;
}

// --- thermal conductivity --------------------------------------------------------------

TovUreaThermalConductivity::TovUreaThermalConductivity(TOVPropertyPackage* package, const std::string& name)
    : UreaCorrespondingStates(package, name)
{
}

void TovUreaThermalConductivity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // The shape factors and dilute-gas parts read these of every compound present.
    RequireConstants({"CriticalTemperature", "CriticalPressure", "CriticalVolume", "MolecularWeight",
                      "CriticalCompressibility"});
    const TOVPropertyPackage& p = *package_;
    // The shape-factor and liquid-conductivity rows are looked up without being required above,
    // since a compound may arrive without shape factors and have them fitted later.
    theta1_ = p.FindCompoundDoublePropIndex("TCondTheta1");
    theta2_ = p.FindCompoundDoublePropIndex("TCondTheta2");
    lambdaA_ = p.FindCompoundDoublePropIndex("LiquidThermalConductivityA");
    lambdaB_ = p.FindCompoundDoublePropIndex("LiquidThermalConductivityB");
    lambdaC_ = p.FindCompoundDoublePropIndex("LiquidThermalConductivityC");
    lambdaTmin_ = p.FindCompoundDoublePropIndex("LiquidThermalConductivityTmin");
    lambdaTmax_ = p.FindCompoundDoublePropIndex("LiquidThermalConductivityTmax");
    eqType_ = tov::LongRow(&p, "LiquidThermalConductivityEqType");
    tc_ = p.FindCompoundDoublePropIndex("CriticalTemperature");
    pc_ = p.FindCompoundDoublePropIndex("CriticalPressure");
    vc_ = p.FindCompoundDoublePropIndex("CriticalVolume");
    mw_ = p.FindCompoundDoublePropIndex("MolecularWeight");
    zc_ = p.FindCompoundDoublePropIndex("CriticalCompressibility");
    bound_ = 1;
}

double TovUreaThermalConductivity::MethaneConductivity(double T0, double rho0)
{
    // The sum has a density-driven excess part, a dilute-gas part proportional to viscosity, and a
    // correction linear in density that vanishes at rho0 = 0. At T0 = 168 K the logarithm is zero,
    // l is 1.12 and the bracket is about 0.0001666.
    const double l = 1.12 - std::log(T0 / 168.0);
    return MethaneExcessThermalConductivity(T0, rho0) + 0.00019434504 * MethaneDiluteGasViscosity(T0) +
           (0.00033432859 * l * l - 0.00025276292) * rho0 / 1000.0;
}

double TovUreaThermalConductivity::CalculateScalar()
{
    // Pending fits have to come before the stamp check. They change the shape factors and end with
    // Invalidate, so the calculation below then works with the fitted values at the caller's
    // restored state.
    if (package_ != nullptr && fitPending_ != 0) RunPendingFits();
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    const TOVPropertyPackage& p = *package_;
    const int n = p.GetCompoundCount();
    const double* x = p.GetComposition();
    const double T = p.GetTemperature(), P = p.GetPressure();
    TOVProperty* cpProperty = p.GetStdProperty(kStdIdealGasCp);
    const double* cp = cpProperty != nullptr ? cpProperty->CalculateVector() : nullptr;
    double hm = 0.0, fh = 0.0, S = 0.0, internal = 0.0;
    // The energy factor is exp(theta1) (T/Tc)^theta2 times Tc/Tc0. With theta1 = 0, theta2 =
    // 0.125, T/Tc = 0.5 and Tc twice methane's, the shape factor is 0.917 and f is 1.834.
    // FitShapeFactors regresses the same form, so the two have to change together.
    auto energy = [&](int i) {
        const double Tc = Value(tc_, i);
        return std::exp(Value(theta1_, i) + Value(theta2_, i) * std::log(T / Tc)) * Tc / kTc0;
    };
    auto volume = [&](int i) { return (Value(vc_, i) / kVc0) * ((Value(zc_, i) / kZc0) / (Value(vc_, i) / kVc0)); };
    // Only heat capacity beyond the translational part counts here, so a gas with Cp = 5R/2
    // contributes nothing. The factor 1000 is applied to the finished sum, whereas the fit has it
    // folded into 1320.
    auto dilute = [&](int i) {
        const double M = Value(mw_, i);
        const double eta = stielThodos_.Estimate(T, M, Value(tc_, i), Value(pc_, i));
        return eta * 1.32 * ((cp != nullptr ? cp[i] : kUndefinedValue) - kTranslationalCp) / M;
    };
    for (int i = 0; i < n; ++i) {
        if (x[i] == 0.0) continue;
        const double fi = energy(i), hi = volume(i), ki = dilute(i), Mi = Value(mw_, i);
        for (int j = 0; j < n; ++j) {
            if (x[j] == 0.0) continue;
            const double fj = energy(j), hj = volume(j), kj = dilute(j), Mj = Value(mw_, j);
            // The energy correction does not depend on composition, unlike the one in the
            // viscosity. The bracket has to stay positive, because S takes the square root of fij.
            const double fij = std::sqrt(fi * fj) * (1.0 - (Pair(0, i, j) + Pair(1, i, j) / T));
            const double hij = Cube(std::cbrt(hi) + std::cbrt(hj)) / 8.0;
            // The pair mass is the harmonic mean: 16 and 48 give 2 * 768 / 64 = 24. The internal
            // contributions ki and kj are combined by the same rule.
            const double Mij = 2.0 * Mi * Mj / (Mi + Mj);
            const double w = x[i] * x[j];
            hm += w * hij;
            fh += w * fij * hij;
            S += w * std::sqrt(fij) * std::pow(hij, 4.0 / 3.0) / std::sqrt(Mij);
            internal += w * 2.0 * ki * kj / (ki + kj);
        }
    }
    const double fm = fh / hm;
    // S gathers the mass-dependent part of the pair terms, and this line solves it for an
    // equivalent molar mass. For a pure compound S squared is f h^(8/3) / M, so Mm comes back as
    // M.
    const double Mm = fm * std::pow(hm, 8.0 / 3.0) / (S * S);
    const int phase = GetPhaseIndex();
    const double T0 = T / fm;
    // Temperature is divided by fm and pressure multiplied by hm / fm, which is the conformal
    // state of methane.
    const double rho0 = ReferenceDensity(phase, T0, P * hm / fm);
    const double lambda0 = MethaneConductivity(T0, rho0);
    return scalarResult_ =
               std::pow(hm, -kUreaTwoThirds) * std::sqrt(fm) * std::sqrt(kM0 / Mm) * lambda0 + 1000.0 * internal;
}

void TovUreaThermalConductivity::OnCompoundAdded(int index)
{
    // The matrix defaults are written first; the fit is only marked here.
    UreaCorrespondingStates::OnCompoundAdded(index);
    // The fit waits for the next evaluation: while the compound is being
    // added, the properties after this one in the package (the ideal-gas heat
    // capacity, the vapour pressure) do not know it yet.
    fitPending_ = 1;
}

void TovUreaThermalConductivity::RunPendingFits()
{
    // Clearing the flag first keeps an evaluation reached from inside the fits from starting them
    // again. It also means a compound whose fit could not be prepared is not tried again until
    // another compound is added.
    fitPending_ = 0;
    TOVPropertyPackage& p = *package_;
    const int n = p.GetCompoundCount();
    bool any = false;
    for (int k = 0; k < n && !any; ++k)
        any = Value(theta1_, k) == kUndefinedValue || Value(theta2_, k) == kUndefinedValue;
    // With nothing to fit, the package state is not touched at all.
    if (!any) return;
    // The fits move the package through their points; the caller's state comes back.
    const double T = p.GetTemperature(), P = p.GetPressure();
    const int phase = p.GetPhaseType();
    // The composition is copied by value because each fit replaces it with a pure compound.
    std::vector<double> x(p.GetComposition(), p.GetComposition() + std::max(p.GetStateArrayLength(), n));
    for (int k = 0; k < n; ++k) {
        // A compound keeps its shape factors only if both are present; if one is missing, the fit
        // writes both.
        if (Value(theta1_, k) != kUndefinedValue && Value(theta2_, k) != kUndefinedValue) continue;
        std::string message;
        FitShapeFactors(k, message);
    }
    p.SetComposition(x.data());
    p.SetTemperature(T);
    p.SetPressure(P);
    p.SetPhaseType(phase);
    Invalidate();
}

// Treats compound k as a pure liquid at ten temperatures along its saturation line. At each one it
// searches for the theta with which the methane model reproduces the liquid-conductivity
// correlation, then regresses ln theta on ln(T/Tc). It needs a package and bound rows, and a
// caller that cares about the package state has to save and restore it, as RunPendingFits does.
void TovUreaThermalConductivity::FitShapeFactors(int k, std::string& message)
{
    TOVPropertyPackage& p = *package_;
    const double Tc = Value(tc_, k), Pc = Value(pc_, k), Vc = Value(vc_, k), M = Value(mw_, k);
    const struct {
        bool ok;
        const char* text;
    } checks[] = {{p.GetStdProperty(kStdMassDensity) != nullptr, "mass density"},
                  {p.GetStdProperty(kStdIdealGasCp) != nullptr, "ideal gas heat capacity"},
                  {Tc != kUndefinedValue, "critical temperature"},
                  {Pc != kUndefinedValue, "critical pressure"},
                  {Vc != kUndefinedValue, "critical volume"},
                  {M != kUndefinedValue, "molecular weight"}};
    // The first missing item ends the attempt before the package has been moved or a shape factor
    // written.
    for (const auto& c : checks)
        if (!c.ok) {
            message += std::string("\nAttached property package does not contain ") + c.text;
            message += "\nSome error was detected with input data";
            return;
        }
    constexpr int kPoints = 10;
    // The fitting range is the overlap of the correlation's limits with 0.55 to 0.85 Tc. For Tc =
    // 600 K and limits of 350 and 480 K, the window of 330 to 510 K shrinks to 350 to 480 K, in
    // steps of 130 / 9 = 14.4 K.
    const double Tlo = std::max(Value(lambdaTmin_, k), 0.55 * Tc);
    const double Thi = std::min(Value(lambdaTmax_, k), 0.85 * Tc);
    const double A = Value(lambdaA_, k), B = Value(lambdaB_, k), C = Value(lambdaC_, k);
    const bool logarithmic = tov::CompoundLong(&p, eqType_, k) == 105;
    TOVProperty* vapourPressure = p.GetPropertyByName("TovLnAntoine5VapourPressure");
    TOVProperty* cpProperty = p.GetStdProperty(kStdIdealGasCp);
    TOVProperty* density = p.GetStdProperty(kStdMassDensity);
    std::vector<double> unit(static_cast<size_t>(std::max(p.GetStateArrayLength(), p.GetCompoundCount())), 0.0);
    unit[static_cast<size_t>(k)] = 1.0;
    p.SetComposition(unit.data());
    p.SetPhaseType(1);
    // The active flag is saved here and put back after the loop. A return added in between would
    // leave the property switched off.
    const uint8_t active = vapourPressure != nullptr && vapourPressure->IsActive() ? 1 : 0;
    if (vapourPressure != nullptr) vapourPressure->SetActive(0);
    const double Zc = Pc * Vc / (kGasConstant * Tc);
    const double h = (Vc / kVc0) * ((Zc / kZc0) / (Vc / kVc0));
    double lnTr[kPoints], lnTheta[kPoints];
    bool allGood = true;
    for (int point = 0; point < kPoints; ++point) {
        // The divisor is kPoints - 1, so the last point falls exactly on Thi; changing kPoints
        // means changing it too.
        const double Tn = Tlo + point * (Thi - Tlo) / 9.0;
        // C changes its role with the equation type: in the logarithmic form it is a temperature
        // that Tn has to stay below, in the polynomial it is the quadratic coefficient.
        const double lambda = logarithmic ? std::pow(10.0, A + B * std::pow(1.0 - Tn / C, 2.0 / 7.0)) : A + B * Tn + C * Tn * Tn;
        p.SetTemperature(Tn);
        const double* lnPsat = vapourPressure != nullptr ? vapourPressure->CalculateVector() : nullptr;
        // The property returns the logarithm of the pressure; clamping it to 150 either way keeps
        // the exponential finite and above zero.
        const double Psat = std::exp(std::clamp(lnPsat != nullptr ? lnPsat[k] : kUndefinedValue, -150.0, 150.0));
        p.SetPressure(Psat);
        p.SetTemperature(Tn);
        const double* cp = cpProperty->CalculateVector();
        const double cpn = cp != nullptr ? cp[k] : kUndefinedValue;
        const double eta = stielThodos_.Estimate(Tn, M, Tc, Pc);
        if (density != nullptr) density->CalculateScalar();
        const double internal = 1320.0 * (cpn - kTranslationalCp) * eta / M;
        // The residual is the correlation's conductivity minus the model's at a trial theta. It
        // mirrors the pure-compound case of CalculateScalar, with the reference density taken as
        // liquid.
        auto F = [&](double theta) {
            const double f = theta * Tc / kTc0;
            const double T0 = Tn / f;
            const double rho0 = ReferenceDensity(1, T0, Psat * h / f);
            return lambda - (std::sqrt(f) * std::sqrt(kM0 / M) * std::pow(h, -kUreaTwoThirds) *
                                 MethaneConductivity(T0, rho0) +
                             internal);
        };
        double a = 1.0, b = 1.05, Fa = F(a), Fb = F(b);
        for (int widen = 0; widen < 100 && Fa * Fb > 0.0; ++widen) {
            const double width = b - a;
            if (std::fabs(Fa) > std::fabs(Fb)) {
                a -= 1.6 * width;
                Fa = F(a);
            } else {
                b += 1.6 * width;
                Fb = F(b);
            }
        }
        double theta = kUndefinedValue;
        // A root is accepted only with a sign change between finite residuals; otherwise theta
        // stays undefined and the point counts as failed.
        if (Fa * Fb <= 0.0 && std::isfinite(Fa) && std::isfinite(Fb)) {
            // Each halving keeps the end whose sign differs from the midpoint's, so only Fa needs
            // updating. The starting width of 0.05 falls below 1e-6 after 16 halvings.
            for (int halving = 0; halving < 50 && b - a >= 1e-6; ++halving) {
                const double m = 0.5 * (a + b), Fm = F(m);
                if ((Fm <= 0.0) == (Fa <= 0.0)) {
                    a = m;
                    Fa = Fm;
                } else {
                    b = m;
                }
            }
            theta = 0.5 * (a + b);
        }
        // One failed point discards the whole regression. The zero stored for a non-positive theta
        // only keeps the logarithm defined.
        if (theta == kUndefinedValue || !(theta > 0.0)) allGood = false;
        lnTr[point] = std::log(Tn / Tc);
        lnTheta[point] = theta > 0.0 ? std::log(theta) : 0.0;
    }
    if (vapourPressure != nullptr) vapourPressure->SetActive(active);
    // These defaults stand when a point failed or the regression gave fewer than two coefficients.
    double theta1 = 0.9, theta2 = 0.125;
    if (allGood) {
        CorrelationRegression fit;
        if (fit.Fit(lnTr, lnTheta, nullptr, kPoints, 1.0, 1.0, GetCorrelationFormulaText("StraightLine")) &&
            fit.coefficients.size() >= 2) {
            theta1 = fit.coefficients[0];
            theta2 = fit.coefficients[1];
        }
    }
    // Once written, the values are no longer undefined, so later pending fits pass over this
    // compound.
    p.SetCompoundDoubleValue(k, theta1_, theta1);
    p.SetCompoundDoubleValue(k, theta2_, theta2);
}
