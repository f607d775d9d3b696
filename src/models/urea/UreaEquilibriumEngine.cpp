/*
 * Finds the true composition of an ammonia, carbon dioxide, water and urea liquid in which five
 * reactions are at equilibrium. Solve starts from the apparent amounts with ideal activities, then
 * sweeps: each reaction is brought to its own equilibrium in turn, and the new mole fractions give
 * new activity coefficients for the next sweep. The amounts n are shared by all reactions, so each
 * one starts from what the previous one left. Sweeping ends when the amounts settle or kMaxSweeps
 * is reached.
 */
#include "models/urea/UreaEquilibriumEngine.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/FindRootBrent.h"
#include "models/ModelConstants.h"

namespace {

constexpr double kFloor = 1e-20;
// This is 38 ln 10, so activity coefficients stay between 1e-38 and 1e38.
constexpr double kUreaEquilibriumEngineLnLimit = 87.49823353;

}  // namespace

// The tables below and the Gamma products share one species order; moving a species means changing
// all of them together.
const double UreaEquilibriumEngine::kCharge[kSpecies] = {0, 0, 0, 1, -1, -1, 0, 0, 0};
const double UreaEquilibriumEngine::kR[kSpecies] = {0.92, 1.0, 1.32, 0.91, 1.54, 1.71, 1.99, 2.16, 3.32};
const double UreaEquilibriumEngine::kQ[kSpecies] = {1.4, 1.0, 1.12, 0.99, 1.44, 1.58, 1.92, 2.0, 3.0};
const double UreaEquilibriumEngine::kMolarMass[kSpecies] = {18.0153, 17.0306, 44.0098, 18.0385, 61.0171,
                                                            60.0324, 61.0404, 60.0556, 103.081};
// Energies are divided by T inside tau = exp(-U/T), so they are in kelvin. The table is not
// symmetric, and a zero gives tau = 1. For row 0, column 1 at 400 K, tau is exp(626.3 / 400),
// about 4.79.
const double UreaEquilibriumEngine::kU[kSpecies][kSpecies] = {
    {0, -626.3, -401.5, 355.6, -18.2, 0.9, -118.0, -110.0, 0},
    {847.3, 0, -291.4, -190.7, -41.9, 335.0, -1366.7, 357.1, 0},
    {2623.7, -610.0, 0, 836.1, 825.3, -204.8, 958.6, 670.5, 0},
    {-272.8, -12.4, -653.6, 0, -907.8, 1476.5, -656.9, 272.8, 0},
    {-2.6, 844.7, -637.1, 284.9, 0, 1158.4, 82.9, -0.9, 0},
    {-96.6, -62.3, -302.6, -337.2, -632.5, 0, 157.5, 221.6, 0},
    {-158.7, 95.6, 89.1, 568.6, 201.1, 98.0, 0, 142.3, 0},
    {91.7, -532.5, 269.0, -162.2, 2.3, -166.2, -33.2, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
};
const double UreaEquilibriumEngine::kLnK[kReactions][4] = {
    {9906.8, 0.074296, -0.0053985, -20.222},
    {8822.6, 0.008404, 0.0018736, -21.6135},
    {8135.8, 0.000283, -0.0001005, -21.509},
    {-1735.2, -0.047506, 0.0093576, 5.6601},
    {-10976.0, 0, 0, 24.518},
};

// Each residual is the mole-fraction equilibrium condition of its reaction
// multiplied through by the denominators; reactions 1 to 3 lose one mole per
// unit extent, 4 and 5 keep the count.
class TovUreaReaction1Root : public TovRootFunction {
public:
    double ammonia = 0, co2 = 0, ammonium = 0, carbamate = 0, total = 0, k = 0;
    double Evaluate(double e) override
    {
        // At the lowest allowed extent a product is used up and the residual is zero or negative;
        // at the highest a reactant is used up and it is zero or positive. The limits set in
        // SolveReaction therefore bracket the root, and no division by a vanishing amount occurs.
        const double a = ammonia - 2.0 * e;
        return (ammonium + e) * (carbamate + e) * (total - e) - k * a * a * (co2 - e);
    }
};

class TovUreaReaction2Root : public TovRootFunction {
public:
    double water = 0, ammonia = 0, co2 = 0, ammonium = 0, bicarbonate = 0, total = 0, k = 0;
    double Evaluate(double e) override
    {
        return (ammonium + e) * (bicarbonate + e) * (total - e) - k * (water - e) * (ammonia - e) * (co2 - e);
    }
};

class TovUreaReaction3Root : public TovRootFunction {
public:
    double ammonia = 0, co2 = 0, carbamicAcid = 0, total = 0, k = 0;
    double Evaluate(double e) override { return (carbamicAcid + e) * (total - e) - k * (ammonia - e) * (co2 - e); }
};

class TovUreaReaction4Root : public TovRootFunction {
public:
    double water = 0, ammonium = 0, carbamate = 0, urea = 0, k = 0;
    // Two moles react to two, so the total cancels and is not needed here.
    double Evaluate(double e) override { return (water + e) * (urea + e) - k * (ammonium - e) * (carbamate - e); }
};

class TovUreaReaction5Root : public TovRootFunction {
public:
    double ammonia = 0, urea = 0, biuret = 0, k = 0;
    double Evaluate(double e) override
    {
        const double u = urea - 2.0 * e;
        return (ammonia + e) * (biuret + e) - k * u * u;
    }
};

UreaEquilibriumEngine::UreaEquilibriumEngine()
{
    z.fill(kUndefinedValue);
    n.fill(kUndefinedValue);
    nPrevious.fill(kUndefinedValue);
    x.fill(kUndefinedValue);
    gamma.fill(kUndefinedValue);
    K.fill(kUndefinedValue);
    Gamma.fill(kUndefinedValue);
    extent.fill(kUndefinedValue);
    // The order has to match the reaction index, because SolveReaction casts each entry to its
    // concrete type without checking.
    roots_[0] = std::make_unique<TovUreaReaction1Root>();
    roots_[1] = std::make_unique<TovUreaReaction2Root>();
    roots_[2] = std::make_unique<TovUreaReaction3Root>();
    roots_[3] = std::make_unique<TovUreaReaction4Root>();
    roots_[4] = std::make_unique<TovUreaReaction5Root>();
}

UreaEquilibriumEngine::~UreaEquilibriumEngine() = default;

void UreaEquilibriumEngine::Solve(double temperature, const double* apparent)
{
    T = temperature;
    std::copy_n(apparent, kSpecies, z.begin());
    // Until the first sweep x holds the apparent amounts unscaled, and it keeps them if the total
    // is not positive.
    x = z;
    for (int j = 0; j < kReactions; ++j) {
        const double* c = kLnK[j];
        // K depends on temperature alone, so one evaluation serves all sweeps.
        K[j] = std::exp(c[0] / T + c[1] * std::log(T) + c[2] * T + c[3]);
        Gamma[j] = 1.0;
    }
    n = z;
    nPrevious = z;
    gamma.fill(1.0);
    extent.fill(0.0);
    sweeps = 0;
    double total = 0.0;
    for (double v : z) total += v;
    // Nothing to speciate: the apparent mixture is the true one.
    if (!(total > 0.0)) return;

    double change = 1000.0;
    while (change > outerTolerance && sweeps < kMaxSweeps) {
        for (int j = 0; j < kReactions; ++j) SolveReaction(j);
        change = 0.0;
        double sum = 0.0;
        for (int i = 0; i < kSpecies; ++i) {
            // The convergence measure is the sum of squared changes in moles since the last sweep.
            // It is absolute, so its meaning scales with the amounts passed in.
            const double d = nPrevious[i] - n[i];
            change += d * d;
            sum += n[i];
        }
        nPrevious = n;
        // Mole fractions have to be refreshed before the activity update, which reads both x and
        // n.
        for (int i = 0; i < kSpecies; ++i) x[i] = n[i] / sum;
        UpdateActivityCoefficients();
        ++sweeps;
    }
}

void UreaEquilibriumEngine::SolveReaction(int j)
{
    if (switches[static_cast<size_t>(j)] == 0) {
        extent[j] = 0.0;
        return;
    }
    double lower = 0.0, upper = 0.0;
    double total = 0.0;
    for (double v : n) total += v;
    // The residuals work with mole fractions, so the activity-coefficient quotient is divided out
    // of the thermodynamic constant first.
    const double kPrime = K[j] / Gamma[j];
    auto floor = [this](int i) { n[i] = std::max(n[i], kFloor); };
    double e = 0.0;
    switch (j) {
    case 0: {
        // The extent may go backward until a product runs out and forward until a reactant does.
        // With 0.2 ammonium, 0.1 carbamate, 1.0 ammonia and 0.4 carbon dioxide it lies between
        // -0.1 and 0.4.
        lower = -std::min(n[kAmmonium], n[kCarbamate]);
        upper = std::min(n[kAmmonia] / 2.0, n[kCarbonDioxide]);
        // Flooring follows the limits, so an absent reactant still gives an upper limit of zero
        // while its term in the residual stays nonzero.
        floor(kAmmonia);
        floor(kCarbonDioxide);
        auto& r = static_cast<TovUreaReaction1Root&>(*roots_[0]);
        r.ammonia = n[kAmmonia];
        r.co2 = n[kCarbonDioxide];
        r.ammonium = n[kAmmonium];
        r.carbamate = n[kCarbamate];
        r.total = total;
        r.k = kPrime;
        e = FindRootBrent(lower, upper, rootTolerance, &rootSuccess, r);
        n[kAmmonia] -= 2.0 * e;
        n[kCarbonDioxide] -= e;
        n[kCarbamate] += e;
        n[kAmmonium] += e;
        break;
    }
    case 1: {
        lower = -std::min(n[kAmmonium], n[kBicarbonate]);
        upper = std::min({n[kWater], n[kAmmonia], n[kCarbonDioxide]});
        floor(kWater);
        floor(kAmmonia);
        floor(kCarbonDioxide);
        auto& r = static_cast<TovUreaReaction2Root&>(*roots_[1]);
        r.water = n[kWater];
        r.ammonia = n[kAmmonia];
        r.co2 = n[kCarbonDioxide];
        r.ammonium = n[kAmmonium];
        r.bicarbonate = n[kBicarbonate];
        r.total = total;
        r.k = kPrime;
        e = FindRootBrent(lower, upper, rootTolerance, &rootSuccess, r);
        n[kWater] -= e;
        n[kAmmonia] -= e;
        n[kCarbonDioxide] -= e;
        n[kBicarbonate] += e;
        n[kAmmonium] += e;
        break;
    }
    case 2: {
        lower = -n[kCarbamicAcid];
        upper = std::min(n[kAmmonia], n[kCarbonDioxide]);
        floor(kAmmonia);
        floor(kCarbonDioxide);
        auto& r = static_cast<TovUreaReaction3Root&>(*roots_[2]);
        r.ammonia = n[kAmmonia];
        r.co2 = n[kCarbonDioxide];
        r.carbamicAcid = n[kCarbamicAcid];
        r.total = total;
        r.k = kPrime;
        e = FindRootBrent(lower, upper, rootTolerance, &rootSuccess, r);
        n[kAmmonia] -= e;
        n[kCarbonDioxide] -= e;
        n[kCarbamicAcid] += e;
        break;
    }
    case 3: {
        lower = -std::min(n[kWater], n[kUrea]);
        upper = std::min(n[kAmmonium], n[kCarbamate]);
        floor(kAmmonium);
        floor(kCarbamate);
        auto& r = static_cast<TovUreaReaction4Root&>(*roots_[3]);
        r.water = n[kWater];
        r.ammonium = n[kAmmonium];
        r.carbamate = n[kCarbamate];
        r.urea = n[kUrea];
        r.k = kPrime;
        e = FindRootBrent(lower, upper, rootTolerance, &rootSuccess, r);
        n[kAmmonium] -= e;
        n[kCarbamate] -= e;
        n[kUrea] += e;
        n[kWater] += e;
        break;
    }
    default: {
        lower = -std::min(n[kAmmonia], n[kBiuret]);
        // Two moles of urea are consumed per unit of extent, hence the half.
        upper = n[kUrea] / 2.0;
        auto& r = static_cast<TovUreaReaction5Root&>(*roots_[4]);
        r.ammonia = n[kAmmonia];
        r.urea = n[kUrea];
        r.biuret = n[kBiuret];
        r.k = kPrime;
        e = FindRootBrent(lower, upper, rootTolerance, &rootSuccess, r);
        n[kUrea] -= 2.0 * e;
        n[kBiuret] += e;
        n[kAmmonia] += e;
        break;
    }
    }
    // This is the step of the current solve only, not a total over the sweeps.
    extent[j] = e;
}

double UreaEquilibriumEngine::DebyeHueckel(int species, double T, double I)
{
    const double t = T - 273.15;
    // The coefficient is a quadratic in degrees Celsius; at 25 it is about 1.172. A singly charged
    // ion at I = 1 then gets -1.172 / 2.5 = -0.469.
    const double A = 1.131 + 0.001335 * t + 1.164e-05 * t * t;
    constexpr double b = 1.5;
    const double sqrtI = I > 0.0 ? std::sqrt(I) : 0.0;
    const double bs = 1.0 + b * sqrtI;
    // CO2 is a solute in every term but this one.
    if (kCharge[species] != 0.0) return -A * kCharge[species] * kCharge[species] * sqrtI / bs;
    // For neutral species the bracket is zero at I = 0, where bs is 1, so the term disappears
    // without ions.
    return 2.0 * A * kMolarMass[species] / (1000.0 * b * b * b) * (bs - 1.0 / bs - 2.0 * std::log(bs));
}

void UreaEquilibriumEngine::UpdateActivityCoefficients()
{
    // The solvent mass counts only water, ammonia, carbon dioxide and urea. The factor 1000 below
    // turns amounts per gram into molalities: 0.1 mol each of two singly charged ions in 50 g
    // gives I = 1 + 1 = 2.
    const double W = kMolarMass[kWater] * n[kWater] + kMolarMass[kAmmonia] * n[kAmmonia] +
                     kMolarMass[kCarbonDioxide] * n[kCarbonDioxide] + kMolarMass[kUrea] * n[kUrea];
    double I = 0.0;
    for (int i = 0; i < kSpecies; ++i)
        if (kCharge[i] != 0.0) I += 0.5 * kCharge[i] * kCharge[i] * 1000.0 * n[i] / W;

    double l[kSpecies], phi[kSpecies], theta[kSpecies], S[kSpecies];
    double sumR = 0.0, sumQ = 0.0, sumXL = 0.0;
    for (int i = 0; i < kSpecies; ++i) {
        // The 5 is half the UNIQUAC coordination number of 10. For water l is 5 (0.92 - 1.4) -
        // (0.92 - 1) = -2.32.
        l[i] = 5.0 * (kR[i] - kQ[i]) - (kR[i] - 1.0);
        sumR += kR[i] * x[i];
        sumQ += kQ[i] * x[i];
        sumXL += x[i] * l[i];
        for (int j = 0; j < kSpecies; ++j) tau_[i][j] = std::exp(-kU[i][j] / T);
    }
    for (int i = 0; i < kSpecies; ++i) {
        phi[i] = kR[i] * x[i] / sumR;
        theta[i] = kQ[i] * x[i] / sumQ;
    }
    for (int k = 0; k < kSpecies; ++k) {
        S[k] = 0.0;
        for (int j = 0; j < kSpecies; ++j) S[k] += theta[j] * tau_[j][k];
    }
    for (int i = 0; i < kSpecies; ++i) {
        // An absent species would put zero into the logarithms below, so its coefficient is set to
        // 1.
        if (!(x[i] > kAbsentFraction)) {
            gamma[i] = 1.0;
            continue;
        }
        // These species are referred to infinite dilution in pure water, the others to their own
        // pure state. Subtracting the limiting terms makes a solute's coefficient approach 1 as it
        // vanishes in water.
        const bool solute = i == kCarbonDioxide || i == kAmmonium || i == kBicarbonate || i == kCarbamate;
        const double comb =
            std::log(phi[i] / x[i]) + 5.0 * kQ[i] * std::log(theta[i] / phi[i]) + l[i] - phi[i] / x[i] * sumXL;
        double sumTheta = 0.0;
        for (int k = 0; k < kSpecies; ++k) sumTheta += theta[k] * tau_[i][k] / S[k];
        const double res = kQ[i] * (1.0 - std::log(S[i]) - sumTheta);
        double combInf = 0.0, resInf = 0.0;
        if (solute) {
            combInf = std::log(kR[i] / kR[0]) + 5.0 * kQ[i] * std::log(kR[0] * kQ[i] / (kR[i] * kQ[0])) + l[i] -
                      kR[i] / kR[0] * l[0];
            // In pure water S[i] reduces to tau_[0][i] and the sum to tau_[i][0], because water's
            // own tau is 1.
            resInf = kQ[i] * (1.0 - std::log(tau_[0][i]) - tau_[i][0]);
        }
        const double dh = DebyeHueckel(i, T, I);
        const double lnGamma = std::clamp(comb + res + dh - combInf - resInf, -kUreaEquilibriumEngineLnLimit, kUreaEquilibriumEngineLnLimit);
        gamma[i] = std::exp(lnGamma);
    }
    // Each quotient has products over reactants raised to their stoichiometric numbers, and has to
    // match the reaction's residual. The next sweep uses it in kPrime.
    Gamma[0] = gamma[5] * gamma[3] / (gamma[1] * gamma[1] * gamma[2]);
    Gamma[1] = gamma[4] * gamma[3] / (gamma[0] * gamma[1] * gamma[2]);
    Gamma[2] = gamma[6] / (gamma[1] * gamma[2]);
    Gamma[3] = gamma[7] * gamma[0] / (gamma[3] * gamma[5]);
    Gamma[4] = gamma[8] * gamma[1] / (gamma[7] * gamma[7]);
}
