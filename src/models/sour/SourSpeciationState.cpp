/*
 * Solves the ionic equilibrium of ammonia, CO2, H2S and SO2 in water and turns it into K-values or
 * species amounts. An entry function converts mole fractions to molalities in SourSpeciationState,
 * and SolveAt sets the temperature and constants. SearchPH then repeats two steps: SolveAtPH finds
 * all species at a trial pH, and StepPH moves the pH by the sign of the charge residual. The state
 * object carries everything between these methods, so the molalities and hydrolysis terms must be
 * set before SolveAt. The entry functions finally derive the free molecular amounts from the ions.
 */
#include "models/sour/SourSpeciationState.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/SafeDivide.h"
#include "foundation/numerics/SafeMath.h"

namespace {

constexpr int kCarbonPasses = 100;
constexpr double kPHTolerance = 1e-12;
// Added to denominators and logarithm arguments so that a zero species gives a finite number.
constexpr double kGuard = 1e-38;
// A mole fraction, small enough not to matter but above zero so that balances over an absent gas
// keep a nonzero total.
constexpr double kVolatileFloor = 1e-12;
constexpr double kWaterMolarMass = 18.015;

// a/T + b + c/T^2 + d/T^3 + e/T^4, the form of most dissociation constants.
double InversePowers(double T, double a, double b, double c, double d, double e)
{
    const double u = 1.0 / T;
    return b + u * (a + u * (c + u * (d + u * e)));
}

double Molality(double x, double waterMass) { return SafeDivide(1000.0 * x, waterMass); }

// Sodium released by a salt that hydrolyses with constant k.
double HydrolysisTerm(double k, double m) { return (std::sqrt(k * k + 4.0 * k * m) - k) / 2.0; }

}  // namespace

// Needs TR, mCO2 and mH2S to be set, since two constants are corrected for the other dissolved
// gas.
void SourSpeciationState::ComputeEquilibriumConstants()
{
    // T is in degrees Rankine and t in kelvin. The SO2 correlations use t and the others T, so the
    // two must not be exchanged.
    const double T = TR, t = TR / 1.8;
    KH2S = BoundedExp(InversePowers(T, 683858.0, -293.88, -627125000.0, 255510000000.0, -39175700000000.0) +
                      0.427 * mCO2);
    KCO2 = BoundedExp(InversePowers(T, 536256.0, -241.79, -481230000.0, 194000000000.0, -29644500000000.0) -
                      0.278 * mH2S);
    KHCO3 = BoundedExp(InversePowers(T, 655893.0, -295.6, -596670000.0, 242490000000.0, -37192000000000.0));
    KNH4 = BoundedExp(11160.0 / T + 1.587);
    Kw = BoundedExp(InversePowers(T, -177822.0, 39.5554, 184300000.0, -85410000000.0, 14292000000000.0));
    Kcarb = BoundedExp(3465.0 / T - 5.4);
    KHS = BoundedExp(InversePowers(T, 1649360.0, -657.965, -1589640000.0, 672472000000.0, -106043000000000.0));
    // With this value the acid is half dissociated at [H+] = 1 and almost fully at any pH near
    // neutral.
    Kacid = 1.0;
    KSO2 = std::exp(160.3981 * std::log(t) + 26404.29 / t - 0.2752224 * t - 924.6255);
    KHSO3 = std::exp(43.13158 - 5421.93 / t - 4.689868 * std::log(t) - 0.0498769 * t);
}

// Must follow the speciation, because the ammonia and H2S expressions read NH3free.
void SourSpeciationState::ComputeVolatilityConstants()
{
    const double T = TR, t = TR / 1.8;
    HNH3 = std::exp(178.339 - 15517.91 / T - 25.6767 * std::log(T) + 0.01966 * T + (131.4 / T - 0.1682) * NH3free +
                    0.06 * (2.0 * mCO2 + mH2S));
    HCO2 = std::exp(InversePowers(T, -24895.1, 18.33, 22399600.0, -9091800000.0, 1260100000000.0));
    HH2S = std::exp(InversePowers(T, -246254.0, 100.684, 239029000.0, -101898000000.0, 15973400000000.0) -
                    0.05 * NH3free + (0.965 - 486.0 / T) * mCO2);
    // Water vapour pressure in psia: at 671.67 R, which is 373.15 K, the exponent is about 2.687
    // and the pressure about 14.7.
    Pw = std::exp(14.466 - 6996.6 / (T - 77.67));
    HSO2 = 1000.0 * std::exp(209.74 * std::log(t) + 30861.36 / t - 1203.75 - 0.32612 * t);
}

void SourSpeciationState::ResetIteration()
{
    pHLow = 0.0;
    pHHigh = 14.0;
    negativeNH3 = -mNH3;
    acidGasEquivalents = 2.0 * mCO2 + mH2S;
    residualScale = std::max(AcidEquivalents(), BaseEquivalents()) + 0.0001;
    lastStep = 1.0;
    stepFactor = 1.0;
    HCO3 = 0.0;
    NH2COO = 0.0;
}

double SourSpeciationState::AcidEquivalents() const { return 2.0 * mCO2 + mH2S + 2.0 * mSO2 + mAcid; }

double SourSpeciationState::BaseEquivalents() const { return mNH3 + mNaOH + y1 + y2; }

// Finds the carbon split at a fixed pH by repeated substitution on HCO3. Each pass derives the
// other carbon species and the ammonia split from the current HCO3, then rescales it until the
// carbon species add up to mCO2. The ionic strength is updated along the way and carries over to
// the next pH.
void SourSpeciationState::SolveAtPH()
{
    // 10^-pH, written with ln 10.
    H = BoundedExp(-2.30259 * pH);
    HCO3 = mCO2;
    const double gammaPrime = BoundedExp(1558.8 / TR - 1.32);
    // What depends on [H+] alone is computed once per pH, on the first pass
    // that reaches it (a pass that stops earlier leaves the old values).
    const double protonatedNH4 = KNH4 * H, carbonateRatio = SafeDivide(KHCO3, H), KCO2Gamma = gammaPrime * KCO2;
    bool pHSpeciesDone = false;
    double fixedIonic = 0.0;
    for (int pass = 0; pass < kCarbonPasses; ++pass) {
        KCO2eff = SafePow(ionicStrength, 0.4) * KCO2Gamma;
        CO2free = SafeDivide(H * HCO3, KCO2eff);
        CO3 = carbonateRatio * HCO3;
        // Solves the ammonia balance directly, with free NH3, NH4 and carbamate adding up to mNH3.
        // If protonatedNH4 is 2, Kcarb * HCO3 is 1 and mNH3 is 4, then D is 2, NH4 is 2 and NH2COO
        // is 1, which leaves 1 free.
        const double D = 1.0 + Kcarb * HCO3;
        NH4 = SafeDivide(protonatedNH4 * mNH3, (SafeDivide(protonatedNH4, D) + 1.0) * D);
        NH2COO = SafeDivide((mNH3 - NH4) * Kcarb * HCO3, D);
        carbonTotal = NH2COO + CO2free + HCO3 + CO3;
        if (std::fabs(SafeDivide(carbonTotal, mCO2) - 1.0) <= 1e-12) return;
        // Rescaling would divide by almost nothing here, so a fixed split is used: half the carbon
        // as bicarbonate, half as free CO2, and only traces of carbonate and carbamate.
        if (carbonTotal < 1e-16) {
            HCO3 = CO2free = mCO2 / 2.0;
            CO3 = NH2COO = 1e-19;
            NH4 = SafeDivide(protonatedNH4 * mNH3, protonatedNH4 + 1.0);
            return;
        }
        // Scales by the carbon mismatch: with mCO2 = 1 and a total of 1.25, an HCO3 of 1 becomes
        // 0.8.
        HCO3 = SafeDivide(mCO2 * HCO3, carbonTotal);
        if (!pHSpeciesDone) {
            const double KH2SOverH = SafeDivide(KH2S, H), KHSOverH = SafeDivide(KHS, H);
            // Closed form of the two-step H2S balance, in which free H2S, HS and S add up to mH2S.
            // The SO2 lines below have the same shape.
            HS = SafeDivide(mH2S * KH2S, ((KHSOverH + 1.0) * KH2SOverH + 1.0) * H);
            S = SafeDivide(HS * KHS, H);
            OHnet = SafeDivide(Kw, H) - mNaOH - y1 - y2;
            acidAnion = SafeDivide(mAcid * Kacid, H + Kacid);
            NaOHLessOH = mNaOH - OHnet;
            HSO3 = SafeDivide(mSO2 * KSO2, ((SafeDivide(KHSO3, H) + 1.0) * SafeDivide(KSO2, H) + 1.0) * H);
            SO3 = SafeDivide(KHSO3 * HSO3, H);
            fixedIonic = 4.0 * SO3 + 4.0 * S + HS + OHnet + H + acidAnion + NaOHLessOH + mNaOH + HSO3;
            pHSpeciesDone = true;
        }
        // Half the sum of concentration times charge squared, hence the factor 4 on doubly charged
        // ions. The next pass uses it in KCO2eff.
        ionicStrength = 0.5 * (fixedIonic + 4.0 * CO3 + HCO3 + NH4 + NH2COO);
    }
}

// Negative charge less positive charge, with doubly charged ions counted twice. A positive value
// means the pH is too high, and StepPH lowers it.
double SourSpeciationState::ChargeResidual() const
{
    return 2.0 * CO3 + HCO3 + HS - NH4 + OHnet - H + 2.0 * S + NH2COO + acidAnion - mNaOH + HSO3 + 2.0 * SO3;
}

void SourSpeciationState::StepPH()
{
    const double F = ChargeResidual();
    residual = F;
    // Every acid and base the charge balance holds sets its scale, the water
    // ions too: with SO2 or a strong acid alone the volatile floor would
    // ask for a balance far finer than the doubles resolve.
    residualScale = std::max(AcidEquivalents(), BaseEquivalents()) + H + SafeDivide(Kw, H);
    // Same sign as the last step: the residual crossed zero.
    if (F / lastStep > 0.0) stepFactor *= 0.5;
    // The quotient is close to +1 or -1, so the step has length stepFactor whatever the size of F.
    // lastStep starts at 1, so a positive F at pH 7 halves the factor at once and gives 6.5; if F
    // is then negative, the factor becomes 0.25 and the pH 6.75. The small addend avoids 0/0 when
    // F is zero.
    const double step = -(stepFactor * F) / (std::fabs(F) + 1e-19);
    pH += step;
    lastStep = step;
}

// The test comes after the step, so on success the species belong to the pH before the final step,
// while the pH field has already moved on. Running out of stepLimit returns the last species with
// the not-converged code.
int SourSpeciationState::SearchPH()
{
    for (int k = 0; k < stepLimit; ++k) {
        SolveAtPH();
        StepPH();
        if (std::fabs(SafeDivide(residual, residualScale)) < kPHTolerance) return kSourSpeciationConverged;
    }
    return kSourSpeciationNotConverged;
}

// T is in kelvin. The temperature goes in before the constants are computed, and each solve starts
// afresh from pH 7, so no earlier pH is reused.
int SourSpeciationState::SolveAt(double T)
{
    pH = 7.0;
    stepFactor = 1.0;
    ResetIteration();
    TR = 1.8 * T;
    ComputeEquilibriumConstants();
    // Only a starting guess; SolveAtPH replaces it as soon as a pass reaches its end.
    ionicStrength = mNH3;
    return SearchPH();
}

// Writes the five ln K values even when the search has not converged; the return value tells the
// two cases apart.
bool SolveSourWaterSpeciation(double T, double P, double xW, double xNH3, double xCO2, double xH2S, double xSO2,
                              double& lnKNH3, double& lnKCO2, double& lnKH2S, double& lnKW, double& lnKSO2,
                              double xNaOH, double xAcid, double xNaCl, double xNaHCO3, double xNa2CO3,
                              SourSpeciationState& s)
{
    s.HCO3 = s.CO3 = s.NH2COO = s.HS = s.S = s.NH4 = s.OHnet = s.H = s.acidAnion = s.HSO3 = s.SO3 = 0.0;
    s.mAcid = s.mNaOH = s.mNaHCO3 = s.mNa2CO3 = s.saltSodium = s.saltChloride = 0.0;
    // The flags are taken before the floors are added, since afterwards all four gases would look
    // present.
    s.hasNH3 = xNH3 > 0.0;
    s.hasH2S = xH2S > 0.0;
    s.hasCO2 = xCO2 > 0.0;
    s.hasNaOH = xNaOH > 0.0;
    s.hasAcid = xAcid > 0.0;
    s.hasNaCl = xNaCl > 0.0;
    s.hasNaHCO3 = xNaHCO3 > 0.0;
    s.hasNa2CO3 = xNa2CO3 > 0.0;
    s.hasSO2 = xSO2 > 0.0;

    xNH3 += kVolatileFloor;
    xCO2 += kVolatileFloor;
    xH2S += kVolatileFloor;
    xSO2 += kVolatileFloor;

    const double W = kWaterMolarMass * xW;
    s.mNH3 = Molality(xNH3, W);
    s.mCO2 = Molality(xCO2, W);
    s.mH2S = Molality(xH2S, W);
    s.mSO2 = Molality(xSO2, W);
    s.mNaOH = Molality(xNaOH, W);
    s.mAcid = Molality(xAcid, W);
    const double mNaCl = Molality(xNaCl, W);
    s.mNaHCO3 = Molality(xNaHCO3, W);
    s.mNa2CO3 = Molality(xNa2CO3, W);
    s.saltSodium = mNaCl + s.mNaHCO3 + 2.0 * s.mNa2CO3;
    s.saltChloride = mNaCl;

    // The term y solves y^2 / (m - y) = k: k = 1 with m = 2 gives (3 - 1) / 2 = 1. Both must be
    // set before SolveAt, whose hydroxide line subtracts them.
    s.y1 = HydrolysisTerm(std::exp(-5240.694 / T), s.mNaHCO3);
    s.y2 = HydrolysisTerm(std::exp(-2518.05 / T), s.mNa2CO3);

    const int code = s.SolveAt(T);

    // Puts back the hydrolysis share that SolveAtPH took off.
    s.OHnet += s.y1 + s.y2;
    // The free gases follow from their first ions by the equilibrium constants. NH3free has to be
    // known before the volatility constants are computed.
    s.CO2free = s.HCO3 * s.H / (s.KCO2eff + kGuard);
    s.H2Sfree = s.HS * s.H / (s.KH2S + kGuard);
    s.NH3free = s.NH4 / (s.KNH4 * s.H + kGuard);
    s.SO2free = SafeDivide(s.HSO3 * s.H, s.KSO2);
    s.ComputeVolatilityConstants();

    // Converts kPa to psia: 101.325 becomes 14.696.
    const double Ppsia = P / 101.325 * 14.696;
    // K is the partial pressure over the liquid divided by x * P, where x includes the floor added
    // above.
    lnKNH3 = std::log((s.HNH3 * s.NH3free + kGuard) / (xNH3 + kGuard) / Ppsia);
    lnKCO2 = std::log((s.HCO2 * s.CO2free + kGuard) / (xCO2 + kGuard) / Ppsia);
    lnKH2S = std::log((s.HH2S * s.H2Sfree + kGuard) / (xH2S + kGuard) / Ppsia);
    // Divides by P as passed in, not by Ppsia, so HSO2 must stay in the unit of P.
    lnKSO2 = std::log((s.HSO2 * s.SO2free + kGuard) / (xSO2 + kGuard) / P);

    // The acid input weighs 60.05 g/mol whatever compound the caller maps to it.
    const double freeWater = (1000.0 - 17.03 * s.mNH3 - 44.01 * s.mCO2 - 34.08 * s.mH2S - 60.05 * s.mAcid -
                              40.0 * s.mNaOH - 64.0648 * s.mSO2) /
                                 18.02 -
                             s.HCO3 + s.NH2COO - s.OHnet;
    const double particles = 2.0 * s.mNaOH + s.mCO2 + s.mNH3 + s.mH2S + s.CO3 - s.NH4 + s.HS + s.S + freeWater +
                             s.acidAnion + s.mAcid + s.mSO2 + s.HSO3 + s.SO3;
    double v = SafeDivide(s.Pw * freeWater, particles);
    // When the free-water estimate is zero or negative, v does not exceed the guard and the
    // pure-water vapour pressure stands in, which keeps the logarithm defined.
    v = v > kGuard ? SafeDivide(v, xW) : s.Pw;
    lnKW = std::log(v / Ppsia);
    return code == kSourSpeciationConverged;
}

// Returns species per mole of feed instead of K-values. Several output parameters share names with
// members of s, so the s. prefix decides which one a line touches.
int SolveUrea5Speciation(double& NH3free, double& CO2free, double& H2Sfree, double& water, double& HCO3, double& CO3,
                         double& NH2COO, double& HS, double& S, double& NH4, double& OH, double& H, double T, double xW,
                         double xNH3, double xCO2, double xH2S, SourSpeciationState& s)
{
    // With practically no water there is no molality to form, so the gases are returned as they
    // came, without ions, and s is left untouched.
    if (xW < 1e-12) {
        NH3free = xNH3;
        CO2free = xCO2;
        H2Sfree = xH2S;
        water = xW;
        HCO3 = CO3 = NH2COO = HS = S = NH4 = OH = H = 0.0;
        return kSourSpeciationConverged;
    }
    xNH3 = std::max(xNH3, kVolatileFloor);
    xCO2 = std::max(xCO2, kVolatileFloor);
    // This system has no acid, caustic, SO2 or hydrolysing salt. SolveAt reads these members, so
    // values from an earlier use of s must be cleared.
    s.mAcid = s.mNaOH = s.mSO2 = s.y1 = s.y2 = 0.0;

    const double W = kWaterMolarMass * xW;
    s.mNH3 = 1000.0 * xNH3 / W;
    s.mCO2 = 1000.0 * xCO2 / W;
    s.mH2S = 1000.0 * xH2S / W;

    const int code = s.SolveAt(T);

    s.CO2free = SafeDivide(s.HCO3 * s.H, s.KCO2eff);
    s.H2Sfree = SafeDivide(s.HS * s.H, s.KH2S);
    s.NH3free = SafeDivide(s.NH4, s.KNH4 * s.H);

    // Undoes the molality scaling: with xW = 0.9 the factor is 0.0162135, which turns 3.084 back
    // into 0.05.
    const double f = W / 1000.0;
    NH3free = s.NH3free * f;
    CO2free = s.CO2free * f;
    H2Sfree = s.H2Sfree * f;
    HCO3 = s.HCO3 * f;
    CO3 = s.CO3 * f;
    NH2COO = s.NH2COO * f;
    HS = s.HS * f;
    S = s.S * f;
    NH4 = s.NH4 * f;
    OH = s.OHnet * f;
    H = s.H * f;
    water = 2.0 * xCO2 + xW - (2.0 * NH2COO + 3.0 * CO3 + 3.0 * HCO3 + OH + CO2free);
    return code;
}
