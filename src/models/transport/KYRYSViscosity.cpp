/*
 * Computes viscosity as a dilute-gas mixture value plus an exponential term driven by how close
 * the density is to a compressed reference density. Each compound needs two parameters, taken from
 * a built-in table by CAS number or else fitted to its liquid viscosity correlation. They are
 * determined at the first evaluation and again after the compound list changes. The same static
 * functions serve both the fit and the final evaluation, so a change to one of them affects both
 * and puts the table values out of step.
 */
#include "models/transport/KYRYSViscosity.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/SafeMath.h"
#include "models/pengrobinson/PackageStateGuard.h"
#include "models/transport/KYRYSFFitter.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

TOV_REGISTER_CLASS(KYRYSViscosity, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {
constexpr int kStdStdLiqVolFraction = 61;
constexpr int kFitPoints = 11;
constexpr double kTiny = 1e-38;
}  // namespace

const std::vector<YSViscosityRow>& KYRYSViscosity::Table()
{
    // Built when the library loads, searched in this order.
    static const std::vector<YSViscosityRow> table = {
        {"74-82-8", 504.329, 0.0221423},  {"74-84-0", 653.709, 0.0324138},  {"74-98-6", 698.727, 0.0354379},
        {"106-97-8", 721.668, 0.0351092}, {"109-66-0", 744.098, 0.0389764}, {"110-54-3", 765.441, 0.0415584},
        {"142-82-5", 770.754, 0.0400335}, {"111-65-9", 776.746, 0.0413867}, {"124-18-5", 792.496, 0.0445348},
        {"112-40-3", 797.4, 0.0462361},   {"629-59-4", 801.876, 0.0475062}, {"544-76-3", 812.672, 0.0524341},
        {"112-95-8", 826.685, 0.0672336}, {"646-31-1", 836.194, 0.0631294}, {"110-82-7", 859.368, 0.0588827},
        {"108-87-2", 849.246, 0.0503448}, {"493-01-6", 952.99, 0.0593572},  {"287-92-3", 872.181, 0.0526073},
        {"292-64-8", 887.086, 0.0593941}, {"71-43-2", 973.89, 0.04886},     {"108-88-3", 957.481, 0.0421244},
        {"95-47-6", 959.132, 0.045857},   {"106-42-3", 951.621, 0.0455716}, {"100-41-4", 953.398, 0.0432405},
        {"96-14-0", 764.994, 0.0400791},  {"590-35-2", 758.612, 0.0377276}, {"591-76-4", 771.525, 0.0421945},
        {"590-73-8", 771.665, 0.0430156}, {"592-27-8", 778.126, 0.0423179}, {"111013", 825.611, 0.0671346},
        {"119-64-2", 1027.85, 0.051406},  {"91-20-3", 1111.78, 0.0637606},  {"85-01-8", 1163.42, 0.0652767},
        {"90-12-0", 1069.83, 0.0507449},  {"91-57-6", 1057.28, 0.050993},   {"100-42-5", 976.962, 0.0394025},
        {"115-07-1", 724.977, 0.032709},  {"592-41-6", 777.487, 0.0380567}, {"111-66-0", 799.75, 0.0444278},
        {"111-84-2", 791.176, 0.0466266},
    };
    return table;
}

KYRYSViscosity::KYRYSViscosity(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kMissingIndex);
}

void KYRYSViscosity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    casIndex_ = tov::StringRow(package_, "CASN");
    massDensityIndex_ = package_->GetStdPropertyIndex(tov::kStdMassDensity);
    volumeFractionIndex_ = package_->GetStdPropertyIndex(kStdStdLiqVolFraction);
    // Rows are stored by position, so the order of these names must match the row constants passed
    // to Value.
    static const char* const names[kRowCount] = {
        "GasViscosityA",       "GasViscosityB",    "GasViscosityC",       "MolecularWeight",  "LiquidViscosityA",
        "LiquidViscosityB",    "LiquidViscosityC", "LiquidViscosityD",    "LiquidViscosityTmin",
        "LiquidViscosityTmax", "Antoine5LogA",     "Antoine5LogB",        "Antoine5LogC",     "Antoine5LogD",
        "Antoine5LogE",        "CriticalTemperature", "NormalBoilingPoint"};
    for (int r = 0; r < kRowCount; ++r) rows_[r] = tov::DoubleRow(package_, names[r]);
    c3_ = 0.035;
    bound_ = 1;
}

void KYRYSViscosity::OnCompoundAdded(int)
{
    prepared_ = false;
}
void KYRYSViscosity::OnCompoundDeleted(int)
{
    prepared_ = false;
}
void KYRYSViscosity::OnCompoundsExchanged(int, int)
{
    prepared_ = false;
}
void KYRYSViscosity::OnCompoundMoved(int, int)
{
    prepared_ = false;
}

double KYRYSViscosity::Value(int i, int row) const
{
    return tov::CompoundValue(package_, i, rows_[row]);
}

// The value falls to 0.015 at MW = 50 and rises on either side: MW = 16 gives 0.015 + 0.00042 * 34
// = 0.02928. At 97 the formula gives 0.03474, close to the constant 0.035 used above it.
double KYRYSViscosity::C3(double MW)
{
    return MW <= 97.0 ? 0.015 + 0.00042 * std::fabs(50.0 - MW) : 0.035;
}

// At P = 0 the exponential is 1 and rhoS comes back unchanged. At very high pressure the result
// approaches rhoS / (1 - c3), which is about 3.6 percent higher for c3 = 0.035.
double KYRYSViscosity::CompressedDensity(double rhoS, double MW, double P, double c3)
{
    return rhoS / (1.0 - c3 * (1.0 - std::exp(-1.194e-6 * std::pow(MW, 0.4267) * P)));
}

// When rsStar equals rho, g is 1 and the denominator is 0, so a nonzero c gives an infinite beta.
// Callers therefore test the size of beta before taking its exponential. rho must not be zero.
double KYRYSViscosity::Beta(double rsStar, double rho, double c)
{
    const double g = std::pow(std::fabs(rsStar / rho), kDensityExponent);
    return c / (std::exp(g - 1.0) - 1.0);
}

// Resizes the parameter arrays to the current compound count and fills each entry by table look-up
// or fit. The CAS text must match exactly. The unit vector is work space shared by the fits.
void KYRYSViscosity::DetermineParameters()
{
    n_ = package_ != nullptr ? package_->GetCompoundCount() : 0;
    rhoS_.assign(static_cast<size_t>(n_), kUndefinedValue);
    c2_.assign(static_cast<size_t>(n_), kUndefinedValue);
    mu_.assign(static_cast<size_t>(n_), 0.0);
    std::vector<double> unit(static_cast<size_t>(n_), 0.0);
    for (int i = 0; i < n_; ++i) {
        const std::string cas = casIndex_ != kMissingIndex ? package_->CompoundStringValue(casIndex_, i) : "";
        const auto& table = Table();
        const auto row = std::find_if(table.begin(), table.end(), [&cas](const YSViscosityRow& r) { return cas == r.cas; });
        if (row != table.end()) {
            rhoS_[static_cast<size_t>(i)] = row->rhoS;
            c2_[static_cast<size_t>(i)] = row->c2;
            continue;
        }
        FitCompound(i, unit);
    }
    prepared_ = true;
}

// Fits one compound as a pure liquid along its saturation line: it tabulates density, liquid
// viscosity and gas viscosity at eleven temperatures, then minimises over (rhoS, c2). The default
// c2 of 0.05 remains if data are missing or the minimiser reports failure.
void KYRYSViscosity::FitCompound(int i, std::vector<double>& unit)
{
    const size_t k = static_cast<size_t>(i);
    c2_[k] = 0.05;
    TOVProperty* density = package_->GetPropertyAt(massDensityIndex_);
    const double T1 = Value(i, kLiqTmin), Tmax = Value(i, kLiqTmax), Tc = Value(i, kTc), Tb = Value(i, kTb);
    const double MW = Value(i, kMw);
    // Without a range, a boiling point or a density there is nothing to fit.
    if (density == nullptr || T1 == kUndefinedValue || Tmax == kUndefinedValue || Tc == kUndefinedValue ||
        Tb == kUndefinedValue || MW == kUndefinedValue)
        return;
    // Created ahead of the first setter, because the fit changes the package's composition,
    // temperature, pressure and phase type.
    tov::PackageStateGuard keep(package_, saved_);
    std::fill(unit.begin(), unit.end(), 0.0);
    unit[k] = 1.0;
    package_->SetComposition(unit.data());
    // Stopping at 0.9 Tc keeps the points away from the critical region. Eleven points need ten
    // steps: T1 = 200 and T2 = 300 give a step of 10, with both ends included.
    const double T2 = std::min(Tmax, 0.9 * Tc);
    const double step = (T2 - T1) / 10.0;
    double P[kFitPoints], rho[kFitPoints], muL[kFitPoints], muG[kFitPoints];
    for (int p = 0; p < kFitPoints; ++p) {
        const double T = T1 + p * step;
        // Up to the boiling point the pressure is held at 101.325; above it, it follows the
        // vapour-pressure equation, whose coefficients give a base-10 logarithm.
        P[p] = T <= Tb ? 101.325
                       : std::pow(10.0, Value(i, kAntA) + Value(i, kAntB) / T + Value(i, kAntC) * std::log10(T) +
                                            Value(i, kAntD) * T + Value(i, kAntE) * T * T);
        package_->SetTemperature(T);
        package_->SetPressure(P[p]);
        package_->SetPhaseType(1);
        package_->SetComposition(unit.data());
        // The density is read after all the setters, so that it belongs to this fit point.
        rho[p] = density->CalculateScalar();
        muL[p] = std::exp(Value(i, kLiqA) + Value(i, kLiqB) / T + Value(i, kLiqC) * T + Value(i, kLiqD) * T * T);
        muG[p] = Value(i, kGasA) + Value(i, kGasB) * T + Value(i, kGasC) * T * T;
    }
    KYRYSFFitter objective(kFitPoints, MW, P, rho, muL, muG);
    // The density guess for the search is taken at 298.15 or the boiling point, whichever is
    // lower, with pressure, phase and composition left from the last fit point.
    package_->SetTemperature(std::min(298.15, Tb));
    const double start[2] = {density->CalculateScalar(), 0.05};
    double result[2];
    if (tov::MinimizeTwoParameters(&objective, 1e-6, 10000, start, result)) {
        rhoS_[k] = result[0];
        c2_[k] = result[1];
    }
}

double KYRYSViscosity::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (!prepared_) DetermineParameters();
    TOVProperty* density = package_->GetPropertyAt(massDensityIndex_);
    TOVProperty* fractions = package_->GetPropertyAt(volumeFractionIndex_);
    if (density == nullptr || fractions == nullptr) return scalarResult_ = kUndefinedValue;
    const double rho = density->CalculateScalar();
    const double* phi = fractions->CalculateVector();
    const double T = package_->GetTemperature(), P = package_->GetPressure();
    const double* x = package_->GetComposition();
    // The parameter arrays have n_ entries and the composition has the state's count, so the
    // smaller of the two bounds the loops.
    const int n = std::min(n_, tov::StateCompoundCount(package_));
    if (phi == nullptr || x == nullptr) return scalarResult_ = kUndefinedValue;
    // All gas viscosities are needed first, because the pair loop below reads the value of j while
    // working on i.
    for (int i = 0; i < n; ++i)
        mu_[static_cast<size_t>(i)] = Value(i, kGasA) + Value(i, kGasB) * T + Value(i, kGasC) * T * T;
    double mu0 = 0.0, rsm = 0.0, c2m = 0.0, MWm = 0.0;
    for (int i = 0; i < n; ++i) {
        if (x[i] < kTiny) continue;
        const double mui = mu_[static_cast<size_t>(i)], Mi = Value(i, kMw);
        double D = 0.0;
        for (int j = 0; j < n; ++j) {
            if (x[j] < kTiny) continue;
            const double Mj = Value(j, kMw);
            const double num = 1.0 + SafeSqrt(mui / mu_[static_cast<size_t>(j)]) * SafePow(Mj / Mi, 0.25);
            // This is Wilke's mixing rule for gas viscosity. For i = j the term is 2 * 2 /
            // sqrt(16) = 1, so a pure compound has D = 1 and keeps its own viscosity.
            D += x[j] * num * num / SafeSqrt(8.0 * (1.0 + Mi / Mj));
            // With volume fractions that sum to 1 this reduces to their weighted mean: 0.5 and 0.5
            // with 700 and 900 give 0.25 * (700 + 800 + 800 + 900) = 800.
            rsm += phi[i] * phi[j] * (rhoS_[static_cast<size_t>(i)] + rhoS_[static_cast<size_t>(j)]) / 2.0;
        }
        mu0 += x[i] * mui / D;
        c2m += phi[i] * c2_[static_cast<size_t>(i)];
        MWm += x[i] * Mi;
    }
    // c3 depends on the mixture's molecular weight, so it is computed once the loop has finished
    // summing MWm.
    c3_ = C3(MWm);
    const double beta = Beta(CompressedDensity(rsm, MWm, P, c3_), rho, c2m);
    // A beta near 0 makes the exponential term vanish and leaves the gas value mu0. The limit
    // keeps exp from being called with a huge or infinite argument.
    scalarResult_ = std::fabs(beta) > kBetaLimit ? kBetaLimit : mu0 + kViscosityScale * (std::exp(beta) - 1.0);
    return scalarResult_;
}
