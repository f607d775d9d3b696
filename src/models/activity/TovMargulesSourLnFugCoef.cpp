/*
 * Adds sour-water chemistry to the Margules liquid: ln phi is first computed with Raoult's law,
 * then the values of water, NH3, CO2, H2S and SO2 are blended with those of an ion speciation.
 * Weights that ramp with composition make the blend fade in and out without jumps, and a failed
 * speciation falls back to the values saved in margules_. The same pass sets pH_ and can post a
 * text report of the ions. TovMargulesSourpH gets its pH by asking the ln phi object for that
 * report first.
 */
#include "models/activity/TovMargulesSourLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovMargulesSourLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargulesSourpH, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr const char* kReportSource = "TovMargulesSourLnFugCoef";
// Molality of the record's activity basis over the report's.
constexpr double kMolalityBasis = 1.002945651;
constexpr double kWaterMolarMass = 18.015;

// The order has to follow the Role enumerators, because Refresh pairs entry r with roles_[r].
constexpr const char* kRoleCas[TovMargulesSourLnFugCoef::kRoleCount] = {
    "7732-18-5", "7664-41-7", "124-38-9", "7783-06-4", "1310-73-2", "57-13-6",
    "7647-01-0", "7647-14-5", "144-55-8", "497-19-8",  "7446-09-5"};

// Names, charges and the ion slots filled in PostReport share one order. An unspeciated report
// uses just the first eight, so the two SO2 ions and Na+ have to stay at the end.
constexpr const char* kIonNames[] = {"HCO3-", "CO3--", "HS-", "S--", "NH4+", "OH-",
                                     "H+",    "Cl-",   "Na+", "HSO3-", "SO3--"};
constexpr double kIonCharges[] = {-1, -2, -1, -2, 1, -1, 1, -1, 1, -1, -2};

// Zero and negative arguments also end at -150, so the ramps below stay finite.
double FloorLn(double v) { return v < std::exp(-150.0) ? -150.0 : std::log(v); }

Logger* SourLog() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TovMargulesSourLnFugCoef"); }

}  // namespace

// Weight that runs from 0 at a to 1 at b, linear in ln c, for a below or above b. LogRamp(1e-12,
// 1e-6, 1e-9) is 0.5. The early returns cover the whole range outside the two ends and also a ==
// b, so the division is not reached with a zero denominator from equal ends.
double LogRamp(double a, double b, double c)
{
    const bool rising = a < b;
    if (c == a || (rising ? c < a : c > a)) return 0.0;
    if (c == b || (rising ? c > b : c < b)) return 1.0;
    return (FloorLn(c) - FloorLn(a)) / (FloorLn(b) - FloorLn(a));
}

// The weight is 0 up to a water fraction of 0.05, 1 from 0.1 to 0.999999999, and 0 again for pure
// water. At 0.07 it is ln 1.4 / ln 2 = 0.485.
double SourSpeciationWeight(double xw) { return std::min(LogRamp(0.05, 0.1, xw), LogRamp(1.0, 0.999999999, xw)); }

// A solute fades in between 1e-12 and 1e-6 and out between 0.4 and 0.5, and its weight cannot
// exceed the water weight J. At xs = 0.45 and J = 1 the result is 0.472.
double SourSoluteWeight(double xs, double J)
{
    return std::min({LogRamp(1e-12, 1e-6, xs), LogRamp(0.5, 0.4, xs), J});
}

TovMargulesSourLnFugCoef::TovMargulesSourLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TovMargulesLnFugCoef(package, name)
{
    skipTraceCompounds_ = false;
    // Water pairs keep their UNIFAC fit, or zero if it fails, instead of the fixed fatty-acid and
    // hydrocarbon values.
    waterRule_ = false;
    std::fill(std::begin(roles_), std::end(roles_), kNotFound);
}

void TovMargulesSourLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        BindLiquid();
        // Raoult's law: ln Psat (the light-gas rule off) is the standard state.
        standardState_ = package_->GetStdProperty(kStdLnVaporPressure);
        nameIndex_ = package_->GetStringConstantIndex("Name");
        massDensity_ = package_->GetPropertyByName("TovStdMassDensity");
        molWeight_ = package_->GetPropertyByName("TovStdMolWeight");
    }
    bound_ = 1;
    Refresh();
}

// Roles are resolved again because compound positions change, and margules_ is sized after the
// base Refresh so that it follows n_.
void TovMargulesSourLnFugCoef::Refresh()
{
    if (package_ == nullptr) return;
    ActivityLiquidLnFugCoef::Refresh();
    TovCasnTableEntry table[kRoleCount];
    for (int r = 0; r < kRoleCount; ++r) table[r] = {kRoleCas[r], &roles_[r]};
    package_->ResolveCompoundIndicesByCasnTable(table);
    margules_.assign(static_cast<size_t>(n_), 0.0);
}

// reporting_ has to be cleared on both ways out, or later ordinary calculations would use the
// report's pH. A return of 1 means that the calculation did not throw; a failed speciation is
// handled inside and gives 1 as well.
int TovMargulesSourLnFugCoef::CustomCommand(const std::string& owner, const std::string& keyword, const std::string&)
{
    if (!MatchKeyword("kyrthermo", "KYRTHERMO", owner) || !MatchKeyword("ioncomposition", "IONCOMPOSITION", keyword))
        return 0;
    reporting_ = true;
    try {
        CalculateVector();
    } catch (...) {
        reporting_ = false;
        return 0;
    }
    reporting_ = false;
    return 1;
}

// pH_ is cleared only when the vector is really recomputed, so a call at an unchanged state
// returns the pH of the last calculation.
double TovMargulesSourLnFugCoef::CalculateScalar()
{
    CalculateVector();
    return scalarResult_ = pH_;
}

double* TovMargulesSourLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    const double *lnf0 = nullptr, *x = nullptr;
    double* h = nullptr;
    // Margules-Raoult values, kept for a failed speciation.
    const int n = MargulesLnGamma(out, lnf0, x, h);
    if (n <= 0 || static_cast<int>(margules_.size()) < n) return out;
    pH_ = kUndefinedValue;
    AddStandardState(n, lnf0, h, out);
    // The copy must be taken after the standard state is added and before Speciate changes out,
    // since it is what a failure restores.
    std::copy(out, out + n, margules_.begin());

    double T = package_->GetTemperature();
    if (Has(kWater, n)) {
        double s = 0.0, E = 0.0;
        for (Role r : {kWater, kAmmonia, kCarbonDioxide, kHydrogenSulfide, kSodiumHydroxide, kSulfurDioxide})
            if (Has(r, n)) s += x[roles_[r]];
        for (Role r : {kAmmonia, kCarbonDioxide, kHydrogenSulfide, kSulfurDioxide})
            if (Has(r, n)) E += x[roles_[r]];
        // xw counts water among the sour species and NaOH only: with water 0.90, NH3 0.05, CO2
        // 0.03 and 0.02 of another compound, s = 0.98 and xw = 0.918. With s = 0 it becomes 0,
        // which makes J 0 and skips speciation.
        const double xw = s > 0.0 ? x[roles_[kWater]] / s : 0.0;
        const double J = SourSpeciationWeight(xw);
        // Pure water has J = 0 but can still be reported. Speciate then leaves ln phi as it was,
        // because its blend weights are 0 too.
        if (J > 0.0 || (reporting_ && xw > 0.9)) {
            bool solutes = false;
            for (Role r : {kAmmonia, kCarbonDioxide, kHydrogenSulfide, kSulfurDioxide})
                solutes = solutes || (Has(r, n) && x[roles_[r]] > 0.0);
            if (!solutes && !reporting_) {
                PostReport(n, x, xw, false);
            } else {
                T = std::max(T, 273.15);
                bool ok = false;
                try {
                    ok = Speciate(n, x, s, E, J, xw, T, out);
                } catch (...) {
                    // Speciate returns false before it writes to out, but an exception, for
                    // example while the report is built, can come after the blend; hence the full
                    // restore below.
                    ok = false;
                }
                if (!ok) {
                    // The whole vector goes back to the unspeciated values.
                    std::copy(margules_.begin(), margules_.begin() + n, out);
                    pH_ = kUndefinedValue;
                    Logger::Write("TovMargulesSourLnFugCoef: speciation failed, unspeciated Margules values used",
                                  SourLog(), kLogWarn);
                }
            }
        }
    }
    // Salts and urea stay in the liquid.
    for (Role r : {kSodiumHydroxide, kSodiumChloride, kSodiumBicarbonate, kSodiumCarbonate, kUrea})
        if (Has(r, n)) out[roles_[r]] = -37.0 - 1.0 / T;
    // Clamping comes last so that it also covers the blended values and the salt values, which are
    // written whether or not speciation ran.
    ClampLnPhi(n, out);
    return out;
}

bool TovMargulesSourLnFugCoef::Speciate(int n, const double* x, double s, double E, double J, double xw, double T,
                                        double* out)
{
    // The floor is tested on the raw mole fraction, the result is relative to s. Salts and HCl at
    // or below 1e-12 are passed on as absent.
    auto fraction = [&](Role r, double floor) {
        return Has(r, n) && x[roles_[r]] > floor ? x[roles_[r]] / s : 0.0;
    };
    const double xN = fraction(kAmmonia, 0.0), xC = fraction(kCarbonDioxide, 0.0);
    const double xH = fraction(kHydrogenSulfide, 0.0), xS = fraction(kSulfurDioxide, 0.0);
    double lnK[5] = {0, 0, 0, 0, 0};  // NH3, CO2, H2S, water, SO2
    // A pH search out of steps fails like a value that is not finite.
    const bool converged = SolveSourWaterSpeciation(
        T, package_->GetPressure(), xw, xN, xC, xH, xS, lnK[0], lnK[1], lnK[2], lnK[3], lnK[4],
        fraction(kSodiumHydroxide, 1e-12), fraction(kHydrogenChloride, 1e-12), fraction(kSodiumChloride, 1e-12),
        fraction(kSodiumBicarbonate, 1e-12), fraction(kSodiumCarbonate, 1e-12), state_);
    if (!converged || !std::isfinite(state_.pH) || !std::isfinite(state_.H) || !std::isfinite(lnK[3])) return false;

    const double lnRest = std::log(std::max(1.0 - E, 1e-300));
    // The second member indexes both lnK and xs. Slot 3 belongs to water, which is why xs has a
    // 0.0 there and SO2 uses 4.
    const std::pair<Role, int> solutes[] = {{kAmmonia, 0}, {kCarbonDioxide, 1}, {kHydrogenSulfide, 2}, {kSulfurDioxide, 4}};
    const double xs[] = {xN, xC, xH, 0.0, xS};
    // The solutes are tested in a loop of their own, so a return of false leaves out untouched.
    for (const auto& [role, k] : solutes)
        if (Has(role, n) && !std::isfinite(lnK[k])) return false;
    for (const auto& [role, k] : solutes) {
        if (!Has(role, n)) continue;
        const int i = roles_[role];
        // With xs = 1e-9 and J = 1 the weight is 0.5, and the result lies midway between the
        // speciated and the Margules value.
        const double w = SourSoluteWeight(xs[k], J);
        out[i] = w * (lnRest + lnK[k]) + (1.0 - w) * out[i];
    }
    const int w = roles_[kWater];
    // Solutes shift water back toward its Margules value: for J = 1 and E = 0.08 it is 92 %
    // speciated and 8 % Margules.
    out[w] = J * ((1.0 - E) * lnK[3] + E * out[w]) + (1.0 - J) * out[w];
    // The basis factor adds log10(1.002945651), about 0.0013, to the solver's pH. In a reporting
    // run the value is replaced below by one taken straight from H.
    pH_ = -std::log10(std::pow(10.0, -state_.pH) / kMolalityBasis);
    if (reporting_) {
        PostReport(n, x, xw, true);
        pH_ = -std::log10(state_.H);
    }
    return true;
}

// Builds the semicolon-separated report: row count, names, mole fractions, two concentration
// blocks and the charge sum. Rows hold the n compounds first and the ions after them. Water must
// be present, because its role is used as an index without a check.
void TovMargulesSourLnFugCoef::PostReport(int n, const double* x, double xw, bool speciated)
{
    const int ions = speciated ? 11 : 8;
    const int N = n + ions;
    std::vector<double> v(static_cast<size_t>(N), 0.0), q(static_cast<size_t>(N), 0.0);
    const int water = roles_[kWater];
    const SourSpeciationState& r = state_;
    for (int i = 0; i < n; ++i) v[i] = x[i];
    v[water] = xw;
    if (speciated) {
        double* ion = v.data() + n;
        ion[0] = r.hasCO2 ? r.HCO3 : 0.0;
        ion[1] = r.hasCO2 ? r.CO3 : 0.0;
        ion[2] = r.hasH2S ? r.HS : 0.0;
        ion[3] = r.hasH2S ? r.S : 0.0;
        ion[4] = r.hasNH3 ? r.NH4 : 0.0;
        ion[5] = std::fabs(r.OHnet);
        ion[6] = r.H;
        ion[7] = r.acidAnion;
        ion[8] = r.hasNaOH ? r.mNaOH : 0.0;
        ion[9] = r.HSO3;
        ion[10] = r.SO3;
        // The salts' own ions.
        ion[8] += r.saltSodium;
        ion[7] += r.saltChloride;
        // Bicarbonate and carbonate from the salts join the ions already in slots 0 and 1. This
        // must come before the water row, which is reduced by three times each of them.
        ion[0] += r.mNaHCO3;
        ion[1] += r.mNa2CO3;
        auto set = [&](Role role, double value) {
            if (Has(role, n)) v[roles_[role]] = value;
        };
        set(kAmmonia, r.hasNH3 ? r.NH3free : 0.0);
        set(kCarbonDioxide, r.hasCO2 ? r.CO2free : 0.0);
        set(kHydrogenSulfide, r.hasH2S ? r.H2Sfree : 0.0);
        set(kSulfurDioxide, r.SO2free);
        const double acidRow = r.hasAcid ? r.NH2COO : 0.0;
        set(kHydrogenChloride, acidRow);
        // The sodium of these salts is reported in the Na+ row, so their own rows are emptied.
        for (Role role : {kSodiumHydroxide, kSodiumChloride, kSodiumBicarbonate, kSodiumCarbonate}) set(role, 0.0);
        // Starts from 1000 / 18.015 = 55.51 times xw, so xw = 0.95 gives 52.73 before the
        // corrections. The free CO2 row and the ion slots must be final by now.
        v[water] = 1000.0 * xw / kWaterMolarMass + (Has(kCarbonDioxide, n) ? v[roles_[kCarbonDioxide]] : 0.0) -
                   ion[5] - 3.0 * ion[0] - 3.0 * ion[1] - 2.0 * acidRow;
    }
    // Compounds keep charge 0, so only ions count in the sum at the end.
    for (int k = 0; k < ions; ++k) q[n + k] = kIonCharges[k];

    std::string text = tov::CFormat("%d;", N);
    for (int i = 0; i < n; ++i) text += (nameIndex_ != kNotFound ? package_->CompoundStringValue(nameIndex_, i) : "") + ";";
    for (int k = 0; k < ions; ++k) text += std::string(kIonNames[k]) + ";";
    double sum = 0.0;
    for (double value : v) sum += value;
    std::vector<double> fraction(v.size());
    for (size_t i = 0; i < v.size(); ++i) fraction[i] = sum != 0.0 ? v[i] / sum : 0.0;
    auto block = [&](auto value) {
        for (int i = 0; i < N; ++i) text += tov::CFormat("%12.5e;", value(i));
    };
    block([&](int i) { return fraction[i]; });
    if (speciated) {
        // Water is shown at the fixed 55.51 in this block, while the next one uses its computed
        // row.
        block([&](int i) { return i == water ? 1000.0 / kWaterMolarMass : v[i]; });
        block([&](int i) { return v[i] / kMolalityBasis; });
    } else {
        const double w = kWaterMolarMass * v[water];
        const double rho = massDensity_ != nullptr ? massDensity_->CalculateScalar() : 0.0;
        const double mw = molWeight_ != nullptr ? molWeight_->CalculateScalar() : 0.0;
        block([&](int i) { return w != 0.0 ? v[i] / w : 0.0; });
        block([&](int i) { return mw != 0.0 ? v[i] * rho / mw : 0.0; });
    }
    // Each ion adds its squared charge times its mole fraction: NH4+ and HS- at 0.01 each give
    // 0.02. Without speciation the ion rows are 0 and so is the sum.
    double strength = 0.0;
    for (int i = 0; i < N; ++i) strength += q[i] * q[i] * fraction[i];
    text += tov::CFormat("%12.5e;", strength);
    package_->SetExtraOutputText(kReportSource, text);
}

// ---------------------------------------------------------------------------

void TovMargulesSourpH::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName("TovMargulesSourLnFugCoef");
    bound_ = 1;
}

// The command runs first so that pH_ comes from a reporting pass, and CalculateScalar then reads
// it. An undefined result is stored like any other and returned again while the state is
// unchanged.
double TovMargulesSourpH::CalculateScalar()
{
    if (package_ == nullptr || lnFugCoef_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_->GetPhaseType() == 0) return scalarResult_ = kUndefinedValue;
    lnFugCoef_->CustomCommand("KYRTHERMO", "IONCOMPOSITION", "");
    return scalarResult_ = lnFugCoef_->CalculateScalar();
}
