/*
 * Builds mixture properties from component fluids held in order and addressed from 1, mostly as
 * sums weighted by mole fractions in x[1..n]. The residual Helmholtz part and the reducing values
 * come from the mixing model in form, but a single component bypasses that model and answers with
 * its own equation. AddComponentFluid grows the component arrays and clears setUp, so Initialize
 * has to run again before the model matches the components. A non-zero ammoniaWaterIndex replaces
 * the gas constant and the lower temperature limit with ammonia-water values. Range checks build
 * on GetLimits, and chemical potentials combine the model's composition slopes with the residual
 * derivatives.
 */
#include "models/referencefluids/Mixture.h"

#include <cmath>

#include "foundation/Constants.h"
#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/PureFluid.h"

namespace {

constexpr double kDefaultGasConstant = 8.314472;

// Matches a prefix, since rfind with start 0 can only succeed at the first character. A null code
// becomes an empty string and matches no keyword; mixed case such as "Stn" matches neither
// spelling.
bool CodeIs(const char* code, const char* upper, const char* lower)
{
    const std::string c = code != nullptr ? code : "";
    return c.rfind(upper, 0) == 0 || c.rfind(lower, 0) == 0;
}

// Freezing temperature of the ammonia-water solution at ammonia fraction a.
double AmmoniaWaterFreezingTemperature(double a)
{
    // The four branches meet closely at their borders: at a = 0.33367 this one and the next both
    // give about 166.8, and at 0.58396 the neighbours give about 186.7. Changing one coefficient
    // alone would put a step in the lower temperature limit. The ends are 273.16 at a = 0 and
    // 195.495 at a = 1.
    if (a < 0.33367) return 273.16 * (1.0 - 0.3439823 * a - 1.3274271 * a * a - 274.973 * std::pow(a, 7));
    if (a < 0.58396) return 193.549 * (1.0 - 4.987368 * (a - 0.5) * (a - 0.5));
    if (a < 0.81473) {
        const double b = a - 2.0 / 3.0;
        return 194.38 * (1.0 - 4.886151 * b * b + 10.37298 * b * b * b);
    }
    const double c = 1.0 - a;
    return 195.495 * (1.0 - 0.323998 * c - 15.8756 * c * c * c * c);
}

}  // namespace

Mixture::Mixture()
{
    mixtureFlag = 1;
    componentCount = 0;
}

Mixture::~Mixture()
{
    // owned_ runs parallel to components_, so both must always grow together; only entries flagged
    // 1 are deleted here.
    for (size_t i = 0; i < components_.size(); ++i)
        if (owned_[i] == 1) delete components_[i];
}

// Null both for an index outside 1..componentCount and for a component that is not a PureFluid, so
// callers have to test the result.
PureFluid* Mixture::Pure(int i) const { return dynamic_cast<PureFluid*>(Component(i)); }

bool Mixture::AddComponentFluid(int cas)
{
    // A CAS number already present counts as success and adds nothing, so a repeated call leaves
    // the component order and setUp unchanged.
    for (Fluid* component : components_)
        if (component->casNumber == cas) return true;
    Fluid* fluid = CreateCatalogueFluid(cas);
    if (fluid == nullptr) return false;
    components_.push_back(fluid);
    owned_.push_back(1);
    ++componentCount;
    // The cached composition vectors gain one entry per component to keep their length in step
    // with componentCount.
    saturationCache.x.push_back(0.0);
    saturationCache.xl.push_back(0.0);
    saturationCache.xv.push_back(0.0);
    for (auto& v : spareVectors) v.push_back(0.0);
    // The mixing model was set up for the previous component count, and density roots remembered
    // for the old mixture no longer apply.
    setUp = false;
    ForgetDensityRoots();
    return true;
}

int Mixture::Initialize()
{
    if (componentCount <= 0) {
        setUp = false;
        return kMixtureEmpty;
    }
    // Without a mixing model the result is the same 999 as for an empty mixture.
    const int status = form != nullptr ? form->Initialize() : kMixtureEmpty;
    // Negative codes are warnings: -117, an estimated pair, still leaves the mixture usable, while
    // 117 does not.
    setUp = status <= 0;
    ForgetDensityRoots();
    return status;
}

// Stores both weighted offsets in the object. They stay those of this x until the next call, so a
// changed composition needs a new call.
void Mixture::SetComposition(const double* x)
{
    enthalpyOffset = GetEnthalpyOffset(x);
    entropyOffset = GetEntropyOffset(x);
}

double Mixture::GetComponentMaxPressure(int i)
{
    const Fluid* c = Component(i);
    return c != nullptr && c->form != nullptr ? c->form->Pmax : 0.0;
}

double Mixture::GetComponentTriplePointTemperature(int i)
{
    Fluid* c = Component(i);
    return c != nullptr ? c->GetTriplePointTemperature() : 0.0;
}

double Mixture::GetComponentTriplePointPressure(int i)
{
    Fluid* c = Component(i);
    return c != nullptr ? c->GetTriplePointPressure() : 0.0;
}

double Mixture::GetMolarMass(const double* x)
{
    // The fractions are not normalised here: an x summing to 0.9 gives a proportionally smaller
    // molar mass. The other weighted sums work the same way.
    double sum = 0.0;
    for (int i = 1; i <= componentCount; ++i) sum += x[i] * Component(i)->GetMolarMass(nullptr);
    return sum;
}

double Mixture::GetEnthalpyOffset(const double* x)
{
    double sum = 0.0;
    for (int i = 1; i <= componentCount; ++i) sum += x[i] * Component(i)->GetEnthalpyOffset(nullptr);
    return sum;
}

double Mixture::GetEntropyOffset(const double* x)
{
    double sum = 0.0;
    for (int i = 1; i <= componentCount; ++i) sum += x[i] * Component(i)->GetEntropyOffset(nullptr);
    return sum;
}

double Mixture::GetGasConstant(const double* x)
{
    if (componentCount <= 0) return kDefaultGasConstant;
    // The ammonia-water formulation takes one gas constant, the ammonia
    // equation's, for every composition (water included); the
    // composition-weighted mean would shift its pressures by up to 1e-5.
    if (ammoniaWaterIndex != 0) return Component(ammoniaWaterIndex)->GetGasConstant(x);
    double sum = 0.0;
    for (int i = 1; i <= componentCount; ++i) sum += x[i] * Component(i)->GetGasConstant(x);
    // An all-zero composition would give a gas constant of 0, so a vanishing sum falls back to the
    // default.
    return sum < 1e-10 ? kDefaultGasConstant : sum;
}

void Mixture::GetReducingValues(const double* x, double& Tred, double& rhored)
{
    // Both values stay 0 when no model is attached or the only component is not a PureFluid.
    // GetLimits and ResidualChemicalPotentials test for that.
    Tred = rhored = 0.0;
    if (componentCount == 1) {
        if (PureFluid* c = Pure(1)) c->FormReducingValues(Tred, rhored);
        return;
    }
    if (form != nullptr) form->GetReducingValues(x, Tred, rhored);
}

double Mixture::IdealPhi(int itau, int idelta, double T, double rho, const double* x)
{
    if (componentCount == 1) {
        const Fluid* c = Component(1);
        return c->idealForm != nullptr ? c->idealForm->IdealPhi(itau, idelta, T, rho) : 0.0;
    }
    double sum = 0.0;
    for (int i = 1; i <= componentCount; ++i) {
        // Skips absent components so that the logarithm below never sees 0, which would turn 0
        // times minus infinity into NaN. The negated test also drops a NaN fraction.
        if (!(x[i] > 1e-10 && x[i] <= 1.0000000001)) continue;
        const Fluid* c = Component(i);
        if (c->idealForm != nullptr) sum += x[i] * c->idealForm->IdealPhi(itau, idelta, T, rho);
        if (itau == 0) sum += x[i] * std::log(x[i]);
    }
    return sum;
}

double Mixture::ResidualPhi(int itau, int idelta, double tau, double delta, const double* x)
{
    // At vanishing density the residual part is zero, so neither the model nor a component
    // equation is evaluated.
    if (delta <= 1e-10) return 0.0;
    if (componentCount == 1) {
        const Fluid* c = Component(1);
        return c->form != nullptr ? c->form->ResidualPhi(itau, idelta, tau, delta, nullptr) : 0.0;
    }
    return form != nullptr ? form->ResidualPhi(itau, idelta, tau, delta, x) : 0.0;
}

namespace {

// Shared loop of the three ideal-gas functions below: f picks the quantity from each component's
// ideal form, and a component without one contributes nothing.
template <typename F>
double IdealSum(Mixture& m, const double* x, F f)
{
    if (m.componentCount == 1) const_cast<double*>(x)[1] = 1.0;
    double sum = 0.0;
    for (int i = 1; i <= m.componentCount; ++i) {
        PureEOS* ideal = m.Component(i)->idealForm;
        if (ideal != nullptr) sum += x[i] * f(*ideal);
    }
    return sum;
}

}  // namespace

double Mixture::IdealCp(double T, const double* x)
{
    return IdealSum(*this, x, [T](PureEOS& e) { return e.IdealCp(T); });
}

double Mixture::IdealEnthalpyIntegral(double T, const double* x)
{
    return IdealSum(*this, x, [T](PureEOS& e) { return e.IdealEnthalpyIntegral(T); });
}

double Mixture::IdealEntropyIntegral(double T, const double* x)
{
    return IdealSum(*this, x, [T](PureEOS& e) { return e.IdealEntropyIntegral(T); });
}

double Mixture::EstimateComponentVaporPressure(int i, double T)
{
    const PureFluid* c = Pure(i);
    if (c == nullptr || T <= 0.0) return 0.0;
    // Corresponding-states estimate from the critical point and acentric factor. At T = TcEq the
    // exponent is 0 and the result is PcEq; at T = 0.7 TcEq with acentric factor 0 it is -2.333333
    // * 0.428571 = -1, giving a tenth of PcEq.
    return c->PcEq * std::pow(10.0, (c->TcEq / T - 1.0) * (-2.333333) * (1.0 + c->acentricFactor));
}

double Mixture::GetAcentricFactor(const double* x)
{
    double sum = 0.0;
    // The argument 1 is the component's index within itself: each component is a fluid of its own,
    // whatever its position in the mixture.
    for (int i = 1; i <= componentCount; ++i) sum += x[i] * Component(i)->GetComponentAcentricFactor(1);
    return sum;
}

double Mixture::EstimateSaturationTemperature(const double* x, double P)
{
    // Composition of a pure fluid in the 1-based layout; entry 0 is a filler.
    const double one[2] = {0.0, 1.0};
    double sum = 0.0;
    for (int i = 1; i <= componentCount; ++i) sum += x[i] * Component(i)->EstimateSaturationTemperature(one, P);
    return sum;
}

double Mixture::GetCriticalTemperatureSpread()
{
    const PureFluid* a = Pure(1);
    const PureFluid* b = Pure(2);
    // Signed difference, component 2 minus component 1, so swapping the components flips the sign.
    // Further components are ignored.
    return a != nullptr && b != nullptr ? b->TcEq - a->TcEq : 0.0;
}

// This getter and the next three are not averaged: component 1 stands for the whole mixture, and
// an empty mixture gives 0.
double Mixture::GetTriplePointTemperature() { return componentCount > 0 ? Component(1)->GetTriplePointTemperature() : 0.0; }
double Mixture::GetTriplePointPressure() { return componentCount > 0 ? Component(1)->GetTriplePointPressure() : 0.0; }
double Mixture::GetTriplePointLiquidDensity() { return componentCount > 0 ? Component(1)->GetTriplePointLiquidDensity() : 0.0; }
double Mixture::GetAuxiliaryDensity() { return componentCount > 0 ? Component(1)->GetAuxiliaryDensity() : 0.0; }

void Mixture::SetAuxiliaryDensity(double value)
{
    // Writes to the same component that GetAuxiliaryDensity reads, so the pair stays consistent;
    // without components the value is dropped.
    if (componentCount > 0) Component(1)->SetAuxiliaryDensity(value);
}

double Mixture::GetComponentAcentricFactor(int i)
{
    Fluid* c = Component(i);
    return c != nullptr ? c->GetComponentAcentricFactor(1) : 0.0;
}

// The six model getters translate mixture position i into the component's own index 1 and return
// null for a position outside the mixture.
const char* Mixture::GetVaporPressureModel(int i) { return Component(i) != nullptr ? Component(i)->GetVaporPressureModel(1) : nullptr; }
const char* Mixture::GetLiquidPressureModel(int i) { return Component(i) != nullptr ? Component(i)->GetLiquidPressureModel(1) : nullptr; }
const char* Mixture::GetLiquidDensityModel(int i) { return Component(i) != nullptr ? Component(i)->GetLiquidDensityModel(1) : nullptr; }
const char* Mixture::GetVaporDensityModel(int i) { return Component(i) != nullptr ? Component(i)->GetVaporDensityModel(1) : nullptr; }
const char* Mixture::GetMeltingModel(int i) { return Component(i) != nullptr ? Component(i)->GetMeltingModel(1) : nullptr; }
const char* Mixture::GetSublimationModel(int i) { return Component(i) != nullptr ? Component(i)->GetSublimationModel(1) : nullptr; }

int Mixture::GetCriticalPoint(const double* x, double& Tc, double& Pc, double& rhoc, int& ierr, std::string* message)
{
    // The cast also yields null when form is null, so a mixture without a mixing model takes the
    // general Fluid routine.
    if (auto* mix = dynamic_cast<MixEOS*>(form)) return mix->GetCriticalPoint(x, Tc, Pc, rhoc, ierr, message);
    return Fluid::GetCriticalPoint(x, Tc, Pc, rhoc, ierr, message);
}

// Averages the component limits in reduced form and scales them back with the mixture's reducing
// values. With equal fractions, reducing temperatures 400 and 600 and both tmin 200, ST = 0.5 * 2
// + 0.5 * 3 = 2.5; a Tred of 500 then gives 500 / 2.5 - 5 = 195. Pmax is a plain weighted sum.
void Mixture::GetLimits(const char* code, const double* x, double& Tmin, double& Tmax, double& Dmax, double& Pmax)
{
    double ST = 0.0, SU = 0.0, SD = 0.0, linearT = 0.0, linearV = 0.0;
    Pmax = 0.0;
    const bool stn = CodeIs(code, "STN", "stn");
    const bool tcx = !stn && CodeIs(code, "TCX", "tcx");
    const bool eta = !stn && !tcx && CodeIs(code, "ETA", "eta");
    for (int i = 1; i <= componentCount; ++i) {
        PureFluid* c = Pure(i);
        if (c == nullptr) continue;
        double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
        c->GetEquationLimits(0, tmin, tmax, dmax, pmax);
        if (stn) {
            // A component without the record keeps its equation's temperatures.
            if (c->surfaceTension != nullptr) {
                tmin = c->surfaceTension->Tmin;
                tmax = c->surfaceTension->Tmax;
            }
            // Surface tension depends on temperature only here, so density and pressure get limits
            // too large to be reached.
            dmax = pmax = 9.99e99;
        } else if (tcx || eta) {
            int ignored = 0;
            // The state 1, 1, 1 is a dummy: the call serves only to fill the four limits, and its
            // verdict is discarded.
            c->CheckLimits(tcx ? "TCX" : "ETA", 1.0, 1.0, 1.0, nullptr, tmin, tmax, dmax, pmax, ignored, nullptr);
        }
        double tr = 0.0, rr = 0.0;
        c->FormReducingValues(tr, rr);
        linearT += x[i] * tr;
        // Sums reducing molar volumes, not densities, hence the reciprocal when linearV is turned
        // into rhored below.
        if (rr != 0.0) linearV += x[i] / rr;
        if (tmin != 0.0) ST += x[i] * tr / tmin;
        if (tmax != 0.0) SU += x[i] * tr / tmax;
        if (rr != 0.0) SD += x[i] * dmax / rr;
        Pmax += x[i] * pmax;
    }
    // Keeps the divisions below defined when no component supplied a temperature bound.
    if (ST == 0.0) ST = 100.0;
    if (SU == 0.0) SU = 100.0;
    double Tred = 0.0, rhored = 0.0;
    GetReducingValues(x, Tred, rhored);
    // Without its mixing model the mixture has no reducing values; the
    // limits then rest on the linear ones, so that the missing model is
    // reported by the operation that needs it, not as a range fault.
    if (Tred <= 0.0 && linearT > 0.0 && linearV > 0.0) {
        Tred = linearT;
        rhored = 1.0 / linearV;
    }
    Tmin = Tred / ST - 5.0;
    Tmax = Tred / SU;
    Dmax = rhored * SD;
    // Replaces the averaged value outright, without the 5 K margin and whichever property code was
    // asked for.
    if (ammoniaWaterIndex != 0) Tmin = AmmoniaWaterFreezingTemperature(x[ammoniaWaterIndex]);
}

int Mixture::CheckLimits(const char* code, double T, double rho, double P, const double* x, double& Tmin, double& Tmax, double& Dmax,
                         double& Pmax, int& ierr, std::string* message)
{
    ierr = 0;
    GetLimits(code, x, Tmin, Tmax, Dmax, Pmax);
    // The huge start value lets the melting test pass when no melting pressure is computed, as for
    // P = 0; with no components, 0 switches that test off.
    double Pm = componentCount > 0 ? 1e15 : 0.0;
    if (std::fabs(P) > 1e-10 && T > 0.0) MeltingPressureAtT(x, T, Pm, ierr, message);
    int cx = 0, ct = 0, cd = 0, cp = 0;
    bool fatal = false, warning = false;
    // A single component needs no composition check, so x[1] is not examined for it.
    if (componentCount != 1) {
        double sum = 0.0;
        bool bad = componentCount < 1;
        for (int i = 1; i <= componentCount; ++i) {
            if (x[i] < -1e-10 || x[i] > 1.0000000001) bad = true;
            sum += x[i];
        }
        if (bad || sum < 0.999999 || sum > 1.000001) {
            cx = 8;
            fatal = true;
        }
    }
    if (T < Tmin - 1e-10 && std::fabs(T + 1.0) > 1e-15) {
        ierr = 0;
    } else if (T > 1.5 * Tmax) {
        ct = 1;
        fatal = true;
    } else if (T > Tmax) {
        ct = -1;
        warning = true;
    }
    if (rho < 0.0 || rho > Dmax) {
        cd = 2;
        fatal = true;
    }
    if (P < 0.0 || P > 2.0 * Pmax) {
        cp = 4;
        fatal = true;
    } else if (P > Pmax + 1e-8) {
        cp = -4;
        warning = true;
    }
    if (Pm != 0.0 && P > Pm + 0.0001) {
        // Overwrites a pressure code of 4 or -4, so exceeding the melting pressure is reported as
        // 16 alone and the two never add up.
        cp = 16;
        fatal = true;
    }
    // The codes are distinct powers of two, so the sum tells which checks failed: 1 temperature, 2
    // density, 4 pressure, 8 composition, 16 melting. One fatal fault makes the sum positive,
    // warnings included: T slightly above Tmax with rho above Dmax gives 3. Warnings alone are
    // negative: T and P both slightly too high give -5.
    const int sum = std::abs(cx) + std::abs(ct) + std::abs(cd) + std::abs(cp);
    if (fatal) ierr = sum;
    else if (warning) ierr = -sum;
    return 0;
}

int Mixture::TransportProperties(double, double, const double*, double& eta, double& lambda, int& ierr, std::string*)
{
    eta = lambda = 0.0;
    ierr = ammoniaWaterIndex == 1 ? 50 : 0;
    return 0;
}

const double* Mixture::LnFugCoefArrayAtTP(const double*, double T, double P, bool liquid)
{
    // Filled with the failure marker first, so a component skipped below keeps it. The array
    // belongs to the object and the next call overwrites it.
    standardFugacity_.assign(componentCount, kUndefinedValue);
    const double one[2] = {0.0, 1.0};
    for (int i = 1; i <= componentCount; ++i) {
        Fluid* c = Component(i);
        double rho = 0.0, f[2] = {0.0, 0.0};
        int ierr = 0;
        // Each component is solved as a pure fluid at the mixture's T and P, so the mixture
        // composition has no influence.
        c->DensityFromTP(T, P, one, liquid ? -1 : -2, 0, rho, ierr);
        if (ierr != 0) continue;
        c->Fugacities(T, rho, one, f);
        if (f[1] > 0.0) standardFugacity_[i - 1] = std::log(f[1]);
    }
    return standardFugacity_.data();
}

bool Mixture::ResidualChemicalPotentials(double T, double rho, const double* x, double* L)
{
    const int n = componentCount;
    if (n < 1 || T <= 0.0) return false;
    double Tr = 0.0, rr = 0.0;
    GetReducingValues(x, Tr, rr);
    // Rejects missing reducing values before dividing by them; written this way, the test also
    // catches NaN.
    if (!(Tr > 0.0 && rr > 0.0)) return false;
    const double tau = Tr / T, delta = rho / rr;
    const double a = ResidualPhi(0, 0, tau, delta, x), ad = ResidualPhi(0, 1, tau, delta, x);
    if (n == 1) {
        L[1] = a + ad;
        return true;
    }
    auto* model = dynamic_cast<MixEOS*>(form);
    // One buffer holds three 1-based arrays of n + 1 entries each, kept in the object to avoid an
    // allocation on every call.
    compositionSlopes_.resize(static_cast<size_t>(3 * (n + 1)));
    double* dT = compositionSlopes_.data();
    double* dV = dT + n + 1;
    double* dA = dV + n + 1;
    if (model == nullptr || !model->CompositionDerivatives(x, tau, delta, dT, dV, dA)) return false;
    const double at = ResidualPhi(1, 0, tau, delta, x);
    double sT = 0.0, sV = 0.0, sA = 0.0;
    for (int k = 1; k <= n; ++k) {
        sT += x[k] * dT[k];
        sV += x[k] * dV[k];
        sA += x[k] * dA[k];
    }
    // Adding dn_i at constant T and V moves x by dn (e_i - x), tau by the
    // reducing temperature's slope and delta by n and by the reducing
    // volume's slope.
    const double vr = 1.0 / rr;
    // The weighted means sT, sV and sA are subtracted because raising one mole number lowers the
    // other fractions. With x = (0.25, 0.75) and dT = (100, 20), sT is 40 and the differences are
    // 60 and -20, whose weighted sum is 0. So for fractions summing to 1, the x-weighted sum of L
    // equals a + ad, the single-component result.
    for (int i = 1; i <= n; ++i) L[i] = a + ad * (1.0 + (dV[i] - sV) / vr) + at * (dT[i] - sT) / Tr + dA[i] - sA;
    return true;
}

int Mixture::ComponentMeltingPressure(int i, double T, double& P, int& ierr)
{
    // Cleared first, so a component that is absent or not a PureFluid reports pressure 0 without
    // an error.
    P = 0.0;
    ierr = 0;
    PureFluid* c = Pure(i);
    return c != nullptr ? c->MeltingPressure(T, P, ierr) : 0;
}

int Mixture::ComponentSublimationPressure(int i, double T, double& P, int& ierr)
{
    P = 0.0;
    ierr = 0;
    PureFluid* c = Pure(i);
    // As for melting, a missing component returns 0 with P and ierr at 0, so callers cannot tell
    // it from success by the status alone.
    return c != nullptr ? c->SublimationPressure(T, P, ierr) : 0;
}
