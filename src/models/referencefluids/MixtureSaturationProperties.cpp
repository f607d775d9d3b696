// Ancillary estimates, their temperature inversion and the surface tension
// of a reference-fluid mixture.
#include <cmath>
#include <vector>

#include "foundation/Constants.h"
#include "models/referencefluids/Mixture.h"
#include "models/referencefluids/PureFluid.h"

namespace {

constexpr int kAncillaryNoConvergence = 124;
constexpr int kAboveCritical = 121;
constexpr int kSurfaceTensionFailed = 160;

using ComponentAncillary = int (Fluid::*)(int, double, double&, int&);

}  // namespace

namespace {

// Component i answers from its own record; a component without the equation
// reports the missing-ancillary code and no value.
int FromComponent(Fluid* c, ComponentAncillary ancillary, double T, double& value, int& ierr)
{
    // A component is asked as its own component 1, whatever its place in the mixture. For a null
    // component the comma expression sets ierr and yields 0, leaving value as the caller had it.
    return c != nullptr ? (c->*ancillary)(1, T, value, ierr) : (ierr = kAncillaryMissing, 0);
}

}  // namespace

int Mixture::ComponentVaporPressureAncillary(int i, double T, double& P, int& ierr)
{
    return FromComponent(Component(i), &Fluid::ComponentVaporPressureAncillary, T, P, ierr);
}
int Mixture::ComponentLiquidPressureAncillary(int i, double T, double& P, int& ierr)
{
    return FromComponent(Component(i), &Fluid::ComponentLiquidPressureAncillary, T, P, ierr);
}
int Mixture::ComponentLiquidDensityAncillary(int i, double T, double& rho, int& ierr)
{
    return FromComponent(Component(i), &Fluid::ComponentLiquidDensityAncillary, T, rho, ierr);
}
int Mixture::ComponentVaporDensityAncillary(int i, double T, double& rho, int& ierr)
{
    return FromComponent(Component(i), &Fluid::ComponentVaporDensityAncillary, T, rho, ierr);
}

namespace {

// sum x_i v_i; a component without the equation stops the sum (value left).
int Averaged(Mixture& m, ComponentAncillary component, double T, const double* x, double& value, int& ierr)
{
    ierr = 0;
    double sum = 0.0;
    // Fractions are 1-based, so x[1] weighs component 1: fractions 0.25 and 0.75 of the values 100
    // and 200 give 175.
    for (int i = 1; i <= m.componentCount; ++i) {
        double v = 0.0;
        int e = 0;
        (m.*component)(i, T, v, e);
        if (e == kAncillaryMissing) {
            ierr = e;
            return 0;
        }
        // Errors other than the missing code do not stop the sum: ierr keeps the last one and
        // value is still written.
        if (e != 0) ierr = e;
        sum += x[i] * v;
    }
    value = sum;
    return 0;
}

}  // namespace

int Mixture::VaporPressureAncillary(double T, const double* x, double& P, int& ierr, std::string*)
{
    return Averaged(*this, &Fluid::ComponentVaporPressureAncillary, T, x, P, ierr);
}
int Mixture::LiquidPressureAncillary(double T, const double* x, double& P, int& ierr, std::string*)
{
    return Averaged(*this, &Fluid::ComponentLiquidPressureAncillary, T, x, P, ierr);
}
int Mixture::LiquidDensityAncillary(double T, const double* x, double& rho, int& ierr, std::string*)
{
    return Averaged(*this, &Fluid::ComponentLiquidDensityAncillary, T, x, rho, ierr);
}
int Mixture::VaporDensityAncillary(double T, const double* x, double& rho, int& ierr, std::string*)
{
    return Averaged(*this, &Fluid::ComponentVaporDensityAncillary, T, x, rho, ierr);
}

int Mixture::TemperatureFromVaporPressure(double P, const double* x, double& T, int& ierr, std::string* message)
{
    return SolveAncillaryTemperature(0, P, x, T, ierr, message);
}
int Mixture::TemperatureFromLiquidPressure(double P, const double* x, double& T, int& ierr, std::string* message)
{
    // Kind 4 has no case of its own in the solver's switch and reaches the default, the liquid
    // pressure.
    return SolveAncillaryTemperature(4, P, x, T, ierr, message);
}
int Mixture::TemperatureFromDensityAncillary(double rho, const double* x, double& T, int& ierr, std::string* message)
{
    return SolveAncillaryTemperature(1, rho, x, T, ierr, message);
}

// Finds T where the chosen ancillary equals target by Newton steps with a difference slope,
// starting midway between the triple-point and critical temperatures of component 1. These bounds
// ignore x and the other components. The return value is 0 even on failure, so callers have to
// read ierr.
int Mixture::SolveAncillaryTemperature(int kind, double target, const double* x, double& T, int& ierr, std::string* message)
{
    ierr = 0;
    Fluid* first = Component(1);
    if (first == nullptr) {
        ierr = kAncillaryMissing;
        return 0;
    }
    const double h = 0.001;
    const double TL = first->GetTriplePointTemperature();
    double TH = 0.0, Pc = 0.0, rhoc = 0.0;
    int e = 0;
    first->GetCriticalPoint(nullptr, TH, Pc, rhoc, e, nullptr);
    auto F = [&](double at, double& value) {
        switch (kind) {
        case 0: return VaporPressureAncillary(at, x, value, ierr, message);
        case 1: return LiquidDensityAncillary(at, x, value, ierr, message);
        case 2: return VaporDensityAncillary(at, x, value, ierr, message);
        default: return LiquidPressureAncillary(at, x, value, ierr, message);
        }
    };
    T = 0.5 * (TL + TH);
    double d = 0.0;
    for (int pass = 0; pass < 50; ++pass) {
        const double before = T;
        // Near the upper bound the two points shift down by h so that neither reaches TH: with TH
        // = 300 and T = 299.9995 the values are taken at 299.9985 and 299.9995.
        const double b = T + h >= TH ? h : 0.0;
        double F1 = 0.0, F2 = 0.0;
        F(T - b, F1);
        // An ancillary error ends the search with T at the current iterate, not at the failure
        // marker set after the loop.
        if (ierr != 0) return 0;
        F(T - b + h, F2);
        if (ierr != 0) return 0;
        // Values this near zero cannot go through the logarithms below. A zero target comes here
        // on each pass and skips the convergence test, so it ends in kAncillaryNoConvergence
        // unless an ancillary reports an error first.
        if (std::fabs(target) < 1e-15 || std::fabs(F2) < 1e-15) {
            T = (T - d) / 2.0;
        } else {
            // Density steps on the value itself, pressure on its logarithm. The absolute slope
            // makes the pressure step follow the sign of ln(target/F1): F1 = 100, target = 200 and
            // a slope of 0.03 per kelvin give d = 0.693 / 0.03 = 23.1.
            if (kind == 1) d = -(F1 - target) / ((F2 - F1) / h);
            else d = -(std::log(F1) - std::log(target)) / (std::fabs(std::log(F2) - std::log(F1)) / h);
            T += d;
            if (std::fabs(d) < 5e-9) return 0;
        }
        // An overshoot lands halfway between the previous iterate and the bound, which keeps T
        // strictly inside: from 120 with TL = 100, a step to 80 becomes 110.
        if (T < TL) T = 0.5 * (before + TL);
        else if (T >= TH) T = 0.5 * (before + TH);
    }
    ierr = kAncillaryNoConvergence;
    T = kFluidFailedTemperature;
    return 0;
}

// A single component uses its ST1 correlation directly. A mixture blends the components' ST1
// amplitudes by liquid fugacity fractions and scales them with the critical point of a matching
// composition q. The return value is the status.
int Mixture::SurfaceTension(double T, const double* x, double& sigma)
{
    const int n = componentCount;
    std::vector<double> xl(n + 1, 0.0), xv(n + 1, 0.0);
    double P = 0.0, rhol = 0.0, rhov = 0.0;
    int status = 0;
    // Only rhol is used further on, for the fugacities. A positive status is handed back
    // unchanged.
    SaturationAtT(T, x, 1, P, rhol, rhov, xl.data(), xv.data(), status);
    if (status > 0) {
        sigma = 0.0;
        return status;
    }
    double Tc = 0.0, Pc = 0.0, rhoc = 0.0;
    int e = 0;
    GetCriticalPoint(x, Tc, Pc, rhoc, e, nullptr);
    if (e != 0) {
        sigma = 0.0;
        return kSurfaceTensionFailed;
    }
    // Above Tc theta would be negative and its power 1.26 not a number. T equal to Tc passes with
    // theta = 0.
    if (T > Tc) {
        sigma = 0.0;
        return kAboveCritical;
    }
    const double theta = 1.0 - T / Tc;
    // A component without an ST1 record has no surface-tension term to mix.
    std::vector<const PureFluid*> pure(n + 1, nullptr);
    for (int i = 1; i <= n; ++i) {
        pure[i] = dynamic_cast<const PureFluid*>(Component(i));
        if (pure[i] == nullptr || pure[i]->surfaceTension == nullptr || pure[i]->surfaceTension->word != "ST1") {
            // For a single fluid the lack of a record shows only in sigma = -999, with status 0;
            // in a mixture it is an error.
            if (n == 1) {
                sigma = -999.0;
                return 0;
            }
            sigma = kUndefinedValue;
            return kSurfaceTensionFailed;
        }
    }
    if (n == 1) {
        SurfaceTensionST1(theta, *pure[1]->surfaceTension, sigma);
        return 0;
    }
    const double theta126 = std::pow(theta, 1.26);
    // C0 divides each f[i] and multiplies the final expression, so it cancels; the two uses have
    // to stay paired.
    const double C0 = std::pow(3.74, 1.5) * std::sqrt(GetGasConstant(x)) * 0.1 * 0.9 * 1.9;
    std::vector<double> f(n + 1, 0.0), g(n + 1, 0.0), q(x, x + n + 1), psi(n + 1, 0.0), next(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        double si = 0.0;
        SurfaceTensionST1(theta, *pure[i]->surfaceTension, si);
        const double a = theta126 != 0.0 ? si / theta126 : 0.0;
        f[i] = std::pow(a, 1.5) / (std::sqrt(pure[i]->Tc) * C0 * pure[i]->Pc);
    }
    Fugacities(T, rhol, x, g.data());
    double total = 0.0;
    for (int j = 1; j <= n; ++j) total += g[j];
    for (int j = 1; j <= n; ++j) g[j] /= total;
    double Tq = Tc, Pq = Pc, rhoq = rhoc;
    bool converged = false;
    // Searches for the composition q whose fugacity fractions at its own critical point equal g.
    // With q = 0.40, a psi fraction of 0.45 and g = 0.50, the next value is 0.45.
    for (int pass = 0; pass < 20 && !converged; ++pass) {
        GetCriticalPoint(q.data(), Tq, Pq, rhoq, e, nullptr);
        Fugacities(Tq, rhoq, q.data(), psi.data());
        double sum = 0.0;
        for (int j = 1; j <= n; ++j) sum += psi[j];
        double change = 0.0, newSum = 0.0;
        for (int j = 1; j <= n; ++j) {
            next[j] = q[j] - (psi[j] / sum - g[j]);
            if (next[j] < 0.0) next[j] = 0.0;
            change += std::fabs(next[j] - q[j]);
            newSum += next[j];
        }
        // The test comes before q is updated, so Tq and Pq belong to the composition just tested.
        if (change < 1e-5) {
            converged = true;
            break;
        }
        // Clamping at zero can move the sum away from 1, hence the division.
        for (int j = 1; j <= n; ++j) q[j] = next[j] / newSum;
    }
    if (!converged) {
        sigma = kUndefinedValue;
        return kSurfaceTensionFailed;
    }
    double S = 0.0;
    for (int j = 1; j <= n; ++j) S += g[j] * f[j];
    sigma = std::pow(std::sqrt(Tq) * C0 * Pq * S, 2.0 / 3.0) * theta126;
    return 0;
}
