#pragma once
// Liquid chemistry of NH3, CO2, H2S and SO2 in water (with sodium hydroxide,
// an acid and three sodium salts) by a charge-balance search on the pH. The
// correlations are in field units: temperature in degrees Rankine, pressure
// in psia, concentrations in molalities (mol per kg of water). The record
// belongs to the calling property object, which reads the species, the free
// molecules and the flags after a call.

// Codes of the two solves: the pH search either met its tolerance or ran
// out of steps, leaving its last iterate in the record.
constexpr int kSourSpeciationConverged = 0;
constexpr int kSourSpeciationNotConverged = 1;

struct SourSpeciationState {
    double mNH3 = 0.0;  // totals
    double mCO2 = 0.0;
    double mH2S = 0.0;
    double mAcid = 0.0;
    double mNaOH = 0.0;
    double pH = 7.0;
    double unused = 0.0;
    double pHLow = 0.0;  // limits, set and not read
    double pHHigh = 14.0;
    double residual = 0.0;    // charge residual of the last step
    double stepFactor = 1.0;  // halved on each sign change of the residual
    double negativeNH3 = 0.0;      // -m NH3, set and not read
    double acidGasEquivalents = 0.0;  // 2 m CO2 + m H2S, set and not read
    double residualScale = 0.0;
    double lastStep = 1.0;  // signed
    double TR = 0.0;        // degrees Rankine
    double KH2S = 0.0;
    double KCO2 = 0.0;
    double KHCO3 = 0.0;
    double KNH4 = 0.0;  // NH4+ = K_NH4 [H+] NH3
    double Kw = 0.0;
    double Kcarb = 0.0;  // NH2COO- = K_carb NH3 HCO3-
    double KHS = 0.0;
    double Kacid = 0.0;
    double KCO2eff = 0.0;  // with the ionic-strength factor
    double ionicStrength = 0.0;
    double HCO3 = 0.0;
    double CO3 = 0.0;
    double NH2COO = 0.0;
    double carbonTotal = 0.0;
    double NaOHLessOH = 0.0;  // m NaOH - OH net
    double HS = 0.0;
    double NH4 = 0.0;
    double OHnet = 0.0;
    double H = 0.0;  // 10^-pH
    double S = 0.0;
    double acidAnion = 0.0;
    double HNH3 = 0.0;  // Henry constants, psia per molality
    double HCO2 = 0.0;
    double HH2S = 0.0;
    double Pw = 0.0;  // psia
    double NH3free = 0.0;
    double H2Sfree = 0.0;
    double CO2free = 0.0;
    double mNaHCO3 = 0.0;
    double mNa2CO3 = 0.0;
    double saltSodium = 0.0;    // m NaCl + m NaHCO3 + 2 m Na2CO3
    double saltChloride = 0.0;  // m NaCl
    double y1 = 0.0;  // bicarbonate term
    double y2 = 0.0;  // carbonate term
    double mSO2 = 0.0;
    double SO2free = 0.0;
    double HSO3 = 0.0;
    double SO3 = 0.0;
    double KSO2 = 0.0;
    double KHSO3 = 0.0;
    double HSO2 = 0.0;  // kPa per molality
    bool hasNH3 = false;
    bool hasH2S = false;
    bool hasCO2 = false;
    bool hasNaOH = false;
    bool hasAcid = false;
    bool hasNaCl = false;
    bool hasNaHCO3 = false;
    bool hasNa2CO3 = false;
    bool hasSO2 = false;
    // Beyond the record: pH steps a search may take, kept from call to call.
    int stepLimit = 100;

    // Dissociation constants at TR from the totals.
    void ComputeEquilibriumConstants();
    // Henry constants and the water vapour pressure at TR from the free molecules.
    void ComputeVolatilityConstants();
    // Start of a pH search: scale, last step and step factor; no ions carried over.
    void ResetIteration();
    // Species at the current pH: carbon balance by successive substitution.
    void SolveAtPH();
    // Charge residual at the current species and the sign-driven pH step.
    void StepPH();
    // Anions minus cations at the current species.
    double ChargeResidual() const;
    // Charge equivalents of the acids and of the bases in the totals.
    double AcidEquivalents() const;
    double BaseEquivalents() const;
    // SolveAtPH / StepPH until the scaled residual falls below 1e-12, at most
    // 100 steps; the code says which ended it.
    int SearchPH();
    // The whole search at T (K) from pH 7 for the totals in the record.
    int SolveAt(double T);
};

// Effective K-values (ln phi form) of NH3, CO2, H2S, SO2 and water from the
// liquid mole fractions; T in K, P in kPa. The fractions must hold water.
// False when the pH search ran out of steps (its last iterate stands).
bool SolveSourWaterSpeciation(double T, double P, double xW, double xNH3, double xCO2, double xH2S, double xSO2,
                              double& lnKNH3, double& lnKCO2, double& lnKH2S, double& lnKW, double& lnKSO2,
                              double xNaOH, double xAcid, double xNaCl, double xNaHCO3, double xNa2CO3,
                              SourSpeciationState& state);

// Free molecules and ions per mole of liquid for NH3, CO2 and H2S in water.
int SolveUrea5Speciation(double& NH3free, double& CO2free, double& H2Sfree, double& water, double& HCO3, double& CO3,
                         double& NH2COO, double& HS, double& S, double& NH4, double& OH, double& H, double T, double xW,
                         double xNH3, double xCO2, double xH2S, SourSpeciationState& state);
