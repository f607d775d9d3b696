// Transport and auxiliary properties of the reference fluids: the fluid-level
// entries over the viscosity, conductivity and corresponding-states models,
// surface tension and the dielectric constant.
#include <cmath>
#include <string>

#include "foundation/Constants.h"
#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/ConductivityModels.h"
#include "models/referencefluids/DielectricRecord.h"
#include "models/referencefluids/EcsTransport.h"
#include "models/referencefluids/EcsTransportRecord.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/RecordTokens.h"
#include "models/referencefluids/ThermalConductivityRecord.h"
#include "models/referencefluids/ViscosityModels.h"

namespace {

// Stored as the value while the status stays 0, so a caller has to compare against it to notice an
// unknown model word.
constexpr double kUnknownDielectric = -9999990.0;

bool NoModel(const std::string& word) { return word.empty() || word == " " || word == "NUL"; }
// A prefix test, so longer words starting with EC count too, whereas
// ThermalConductivityEnhancement compares with the whole word ECS.
bool ByEcs(const std::string& word) { return word.rfind("EC", 0) == 0; }

}  // namespace

int Fluid::TransportProperties(double, double, const double*, double& eta, double& lambda, int& ierr, std::string*)
{
    // Fallback for fluid types without transport models: zeros and no error.
    eta = lambda = 0.0;
    ierr = 0;
    return 0;
}

double Fluid::ThermalConductivityEnhancement(const double*, double, double, int&, int) { return 0.0; }
int Fluid::SurfaceTension(double, const double*, double&) { return -1; }
int Fluid::DielectricConstant(double, double, const double*, double&) { return 0; }
// The comma expression sets ierr and then returns 0, so the failure shows in ierr and not in the
// return value.
int Fluid::ComponentVaporPressureAncillary(int, double, double&, int& ierr) { return ierr = kAncillaryMissing, 0; }
int Fluid::ComponentLiquidPressureAncillary(int, double, double&, int& ierr) { return ierr = kAncillaryMissing, 0; }
int Fluid::ComponentLiquidDensityAncillary(int, double, double&, int& ierr) { return ierr = kAncillaryMissing, 0; }
int Fluid::ComponentVaporDensityAncillary(int, double, double&, int& ierr) { return ierr = kAncillaryMissing, 0; }

// The component index is ignored in these four, since a pure fluid has a single set of
// ancillaries.
int PureFluid::ComponentVaporPressureAncillary(int, double T, double& P, int& ierr) { return EvaluateVaporPressureAncillary(T, P, ierr); }
int PureFluid::ComponentLiquidPressureAncillary(int, double T, double& P, int& ierr) { return EvaluateLiquidPressureAncillary(T, P, ierr); }
int PureFluid::ComponentLiquidDensityAncillary(int, double T, double& rho, int& ierr) { return EvaluateLiquidDensityAncillary(T, rho, ierr); }
int PureFluid::ComponentVaporDensityAncillary(int, double T, double& rho, int& ierr) { return EvaluateVaporDensityAncillary(T, rho, ierr); }

// Viscosity is settled first because a corresponding-states run yields both properties, and its
// conductivity can then be reused below. The return value is 0 on every path; problems are
// reported through ierr.
int PureFluid::TransportProperties(double T, double rho, const double* x, double& eta, double& lambda, int& ierr, std::string*)
{
    ierr = 0;
    eta = lambda = kUndefinedValue;
    bool ecsDone = false;
    double ecsLambda = kUndefinedValue;
    // Without corresponding-states data the outputs keep what they held. A zero status leaves an
    // earlier ierr standing, so a limit code survives a successful fallback.
    auto runEcs = [&](double& etaOut, double& lambdaOut) {
        int status = 0;
        if (ecsTransport == nullptr) return;
        EcsTransport(*ecsTransport, x, etaOut, lambdaOut, status, 0, T, rho);
        if (status != 0) ierr = status;
        ecsDone = true;
    };
    double Tmin, Tmax, Dmax, Pmax;
    int viscosityStage = 0;
    if (NoModel(viscosityWord)) {
    } else if (ByEcs(viscosityWord)) {
        runEcs(eta, ecsLambda);
    } else {
        int code = 0;
        CheckLimits("ETA", T, rho, 0.0, x, Tmin, Tmax, Dmax, Pmax, code, nullptr);
        if (code < 1) {
            ViscosityAtTD(eta, ierr, T, rho, *this);
        } else {
            // Limit code 1 becomes -41 and code 2 becomes -42. The copy in viscosityStage is
            // needed because runEcs may overwrite ierr before the conductivity branch reads it.
            ierr = -code - 40;
            viscosityStage = ierr;
            runEcs(eta, ecsLambda);
        }
    }
    if (NoModel(conductivityWord)) {
    } else if (ByEcs(conductivityWord)) {
        if (ecsDone) {
            lambda = ecsLambda;
        } else {
            double unused = 0.0;
            runEcs(unused, lambda);
        }
    } else {
        int D = 0;
        CheckLimits("TCX", T, rho, 0.0, x, Tmin, Tmax, Dmax, Pmax, D, nullptr);
        if (D < 1) {
            int status = 0;
            ThermalConductivityAtTD(*this, status, lambda, T, rho);
            if (status != 0) ierr = status;
        } else {
            // Merges both limit checks into one code. With D = 2 alone the result is -32; after
            // -41 it is -52, after -42 also -52, while -42 followed by D = 1 gives -53.
            if (viscosityStage == 0) ierr = -30 - D;
            else if (viscosityStage == -41) ierr = -50 - D;
            else if (viscosityStage == -42 && D == 2) ierr = -52;
            else ierr = -53;
            if (ecsDone) {
                lambda = ecsLambda;
            } else {
                // The viscosity of this run is dropped so that the value already obtained for eta
                // is not replaced.
                double unused = 0.0;
                runEcs(unused, lambda);
            }
        }
    }
    // The conductivity diverges at the critical point. The test is for exact equality, so a state
    // next to it keeps its computed value.
    if (T == Tc && rho == rhoc) {
        ierr = 51;
        lambda = kUndefinedValue;
    }
    if (eta < 0.0) eta = 0.0;
    if (lambda < 0.0) lambda = 0.0;
    return 0;
}

double PureFluid::ThermalConductivityEnhancement(const double*, double T, double rho, int& ierr, int)
{
    // At vanishing density the critical enhancement is taken as zero before any model is
    // evaluated.
    if (rho < 1e-6) return 0.0;
    if (T == Tc && rho == rhoc) ierr = -60;
    ModeCouplingParameters p;
    // This reference temperature serves when neither block applies. A block replaces the whole
    // parameter set, Tref included, and the fluid's own conductivity block takes precedence over
    // the corresponding-states one.
    p.Tref = 1.5 * Tc;
    if (conductivity != nullptr && (conductivity->enhancementWord == "TK3" || conductivity->enhancementWord == "TK6"))
        p = ModeCouplingFromBlock(conductivity->enhancement);
    else if (ecsTransport != nullptr && ecsTransport->enhancementWord == "TK6")
        p = ModeCouplingFromBlock(ecsTransport->enhancement);
    double value = 0.0;
    // The helper returns the enhancement multiplied by viscosity, hence the division by eta at the
    // end.
    if (!ModeCouplingTimesViscosity(*this, T, rho, p, value)) return 0.0;
    // For the word ECS the stored member is used as it stands; otherwise ViscosityAtTD supplies
    // eta for this state.
    double eta = ecsViscosity;
    if (viscosityWord != "ECS") ViscosityAtTD(eta, ierr, T, rho, *this);
    if (eta == 0.0) {
        ierr = -1;
        return 0.0;
    }
    return value / eta;
}

int PureFluid::SurfaceTension(double T, const double*, double& sigma)
{
    // A missing record returns -1 and leaves sigma untouched, while an unsupported word returns 0
    // with -999 in sigma.
    if (surfaceTension == nullptr) return -1;
    if (surfaceTension->word != "ST1") {
        sigma = -999.0;
        return 0;
    }
    SurfaceTensionST1(1.0 - T / Tc, *surfaceTension, sigma);
    return 0;
}

int PureFluid::DielectricConstant(double T, double rho, const double*, double& value)
{
    if (dielectric != nullptr) DielectricConstantAt(*dielectric, value, T, rho);
    return 0;
}

// Rows are gathered in a local record and copied out at the end, so a refused count leaves the
// caller's record unchanged. The returned pointer is where the cursor stopped.
const char* ReadSurfaceTensionRecord(const char* text, PureFluid::SurfaceTensionRecord& record, int& status)
{
    TextCursor cursor(text);
    status = 0;
    PureFluid::SurfaceTensionRecord read;
    read.word = RecordWord(cursor);
    read.Tmin = RecordReal(cursor);
    read.Tmax = RecordReal(cursor);
    const int n = RecordInt(cursor);
    if (n < 0 || n > 3) {
        status = kRecordOverCapacity;
        return cursor.position;
    }
    read.count = n;
    for (int k = 0; k < n; ++k) {
        read.sigma[k] = RecordReal(cursor);
        read.exponent[k] = RecordReal(cursor);
    }
    record = read;
    return cursor.position;
}

// theta is the reduced distance below the critical temperature: T = 0.9 Tc gives 0.1. With
// positive exponents the sum falls to zero at Tc.
void SurfaceTensionST1(double theta, const PureFluid::SurfaceTensionRecord& record, double& value)
{
    value = 0.0;
    for (int k = 0; k < record.count; ++k) value += record.sigma[k] * std::pow(theta, record.exponent[k]);
}

int DielectricConstantAt(const DielectricRecord& r, double& value, double T, double rho)
{
    value = 0.0;
    // The vacuum limit, answered before the model word is looked at.
    if (rho < 1e-12) {
        value = 1.0;
        return 0;
    }
    const int n1 = r.counts[0], n2 = r.counts[1];
    if (r.word == "DE1") {
        double P = 0.0;
        if (r.fluid != nullptr) r.fluid->Pressure(T, rho, nullptr, P);
        const double Pr = P / 1000.0 / r.Pred;
        // A negative pressure cannot be raised to a fractional power, so the value stays 0.
        if (Pr < 0.0) return 0;
        double u = 0.0;
        for (int k = 0; k < n1 + n2; ++k) {
            double term = r.a[k] * std::pow(T / r.Tred, r.t[k]) * std::pow(rho / r.Dred, r.d[k]) * std::pow(Pr, r.p[k]);
            // The first n1 rows are plain products; the n2 rows after them carry this extra
            // logarithm.
            if (k >= n1) term *= std::log(r.Tred / T + 1.0);
            u += term;
        }
        // Solves (value - 1) / (value + 2) = u for the value: u = 0.25 gives 1.5 / 0.75 = 2.
        value = (1.0 + 2.0 * u) / (1.0 - u);
    } else if (r.word == "DE2") {
        double g = 1.0;
        for (int k = 0; k < n1; ++k) g += r.a[k] * std::pow(r.Tred / T, r.t[k]) * std::pow(rho / r.Dred, r.d[k]);
        // These rows keep a temperature in the temperature-exponent column.
        for (int k = n1; k < n1 + n2; ++k) g += r.a[k] * std::pow(rho / r.Dred, r.d[k]) / std::pow(T / r.t[k] - 1.0, r.p[k]);
        // Turns mol/L into molecules per cubic metre, which is why the factor is a thousand times
        // the Avogadro constant.
        const double N = rho * 6.0221367e26;
        const double A = g * N * 3.7675044e-59 / (1.2224605243043588e-34 * T);
        const double B = N * 1.636e-40 / 2.6562563451e-11;
        // Positive root of a quadratic in the dielectric constant. With A = 0 the square root is 3
        // + 3B and the result reduces to (1 + 2B) / (1 - B), the form used for DE1.
        value = (1.0 + A + 5.0 * B + std::sqrt(9.0 + 2.0 * A + 18.0 * B + A * A + 10.0 * A * B + 9.0 * B * B)) / (4.0 - 4.0 * B);
    } else {
        value = kUnknownDielectric;
    }
    return 0;
}
