#pragma once
// Helmholtz-energy equation of state: polynomial, exponential, Gaussian
// bell-shaped and nonanalytic terms in tau = Tred/T and delta = rho/Dred.
// Each object keeps the derivatives of its last state, so repeated requests at
// one state cost nothing; the cache belongs to the object (not re-entrant).
// A new state costs only what changed: the temperature factors of every term
// are kept while tau stays the same (a density solve at fixed T), a new
// density forms the delta derivatives alone, and the tau derivatives follow
// from the kept term values when first asked for. A bell-shaped term whose
// bound, in the value and every delta derivative, lies below 1e-17 of the
// plain terms' sum for that derivative is left out of the delta derivatives
// (never out of the tau derivatives).
#include "models/referencefluids/BasicEOS.h"

class PureFEQ : public PureEOS {
public:
    static constexpr int kMaxTerms = 72;
    static constexpr int kMaxCritical = 20;
    static constexpr int kMaxPairs = 71;

    int ReadFile(const char* path) override;
    double ResidualPhi(int itau, int idel, double tau, double delta, const double* extra) override;
    void ResidualDeltaDerivatives(double tau, double delta, double (&r)[3]) override;
    int GetReducingValues(const double* x, double& Tr, double& rhor) override;
    std::string WriteRecord() const override;
    const char* ReadRecord(const char* cursor) override;
    int GetCriticalPoint(double& Tc, double& Pc, double& rhoc) override;

    // Fixed points and limits as read.
    double molarMass = 0.0, Ttp = 0.0, Ptp = 0.0, Dtp = 0.0, Tnbp = 0.0, acentric = 0.0;
    double Tc = 0.0, Pc = 0.0, Dc = 0.0;
    int nTerms = 0, nCoef = 0, nCrit = 0, nCoefCrit = 0, nSpare = 0, nCoefSpare = 0;
    int DistinctTCount() const { return nDistinctT_; }
    int DistinctPairCount() const { return nPairs_; }
    // Every term and derivative at (tau, delta) one by one, with nothing shared,
    // left out or kept: the check of the evaluation ResidualPhi uses. With
    // magnitude, also the sum of the terms' magnitudes, the scale of the
    // value's rounding.
    double ResidualPhiAllTerms(int itau, int idel, double tau, double delta, double* magnitude = nullptr) const;
    // Bell-shaped terms the delta derivatives of the last new state left out.
    int LeftOutTermCount() const { return leftOut_; }

private:
    struct Term {
        double N = 0.0, t = 0.0, d = 0.0, l = 0.0, gamma = 1.0;
        double c[8] = {};
    };
    // Checks the counts, then stores; false (nothing stored) when they exceed
    // the capacities.
    bool StoreTerms(int terms, int crit, const Term* table);
    void BuildTables();
    // The delta derivatives of a new state, and the tau derivatives of the
    // current state from its kept term values.
    void Evaluate(double tau, double delta);
    void EvaluateTauDerivatives();
    void FormTauFactors(double tau);
    void EvaluateAllTerms(double tau, double delta, double (&phi)[4][4], double (*magnitude)[4] = nullptr) const;
    static void AddPlain(const Term& term, double lnTau, double lnDelta, double delta, double (&phi)[4][4]);
    static void AddGaussian(const Term& term, double tau, double delta, double (&phi)[4][4]);
    static void AddNonanalytic(const Term& term, double tau, double delta, double (&phi)[4][4]);
    void WriteOwner();
    void StoreConstants(const double* lim, const double* fixed, const int* n, const std::string& igWord);

    Term terms_[kMaxTerms];
    int nDistinctT_ = 0, nDistinctD_ = 0, nPairs_ = 0;
    // Derivative sums of the last state, by (itau, idel): 0..3 each.
    double phi_[4][4] = {};
    double cachedTau_ = 0.0, cachedDelta_ = 0.0;
    bool cacheValid_ = false, tauDerivativesValid_ = false;

    // The shared evaluation, for equations whose plain terms have integer d
    // and l and whose bells are squares decaying in both variables.
    static constexpr int kMaxPower = 16;
    void PlanSharedEvaluation();
    bool shared_ = false;
    int maxPower_ = 0;
    double dMin_ = 0.0, dMax_ = 0.0;
    // Plain terms by position n, grouped by (l, gamma) pair k and within it by
    // d: group c holds positions groupStart_[c] .. groupStart_[c + 1], pair k
    // groups pairStart_[k] .. pairStart_[k + 1]. Per position: N, the slot of
    // t among the distinct t, d, and t, t(t-1), t(t-1)(t-2); per group d as an
    // integer and d, d^2, d^3.
    int nPlain_ = 0, nPlainPairs_ = 0, nGroups_ = 0, nSlots_ = 0;
    int pairStart_[kMaxTerms + 1] = {}, pairPower_[kMaxTerms] = {};
    double pairL_[kMaxTerms] = {}, pairGamma_[kMaxTerms] = {};
    int groupStart_[kMaxTerms + 1] = {}, groupPower_[kMaxTerms] = {};
    double groupD_[kMaxTerms][3] = {};
    int plainSlot_[kMaxTerms] = {}, plainPower_[kMaxTerms] = {};
    double plainN_[kMaxTerms] = {}, plainD_[kMaxTerms] = {}, plainF_[kMaxTerms][3] = {};
    double slotT_[kMaxTerms] = {};
    bool slotInteger_[kMaxTerms] = {};
    // Bells b: N tau^t delta^d exp(c2 (delta - c5)^2 + c3 (tau - c4)^2), ln |N|.
    int nBells_ = 0, bellPower_[kMaxCritical] = {};
    double bellN_[kMaxCritical] = {}, bellLnN_[kMaxCritical] = {}, bellT_[kMaxCritical] = {}, bellD_[kMaxCritical] = {};
    double bellC2_[kMaxCritical] = {}, bellC3_[kMaxCritical] = {}, bellC4_[kMaxCritical] = {}, bellC5_[kMaxCritical] = {};
    // The nonanalytic terms' indices.
    int nNonanalytic_ = 0, nonanalyticTerm_[kMaxCritical] = {};
    // Kept while tau stays: the plain terms' N tau^t; the bells' tau parts,
    // ln of their magnitude and tau^k d^k ln(part)/dtau^k combined (f1, f2, f3).
    double factorTau_ = 0.0, maxTauLog_ = 0.0;
    double plainTau_[kMaxTerms] = {}, groupTau_[kMaxTerms] = {};  // a group's sum of N tau^t
    double bellTau_[kMaxCritical] = {}, bellLnTau_[kMaxCritical] = {}, bellF_[kMaxCritical][3] = {};
    // Of the current state: delta^k, exp(-gamma delta^l) and l gamma delta^l
    // of each pair, bell values with their first two delta derivatives (0
    // where left out), and the nonanalytic terms' sums.
    double power_[kMaxPower + 1] = {}, pairE_[kMaxTerms] = {}, pairLg_[kMaxTerms] = {};
    double bellValue_[kMaxCritical] = {}, bellD1_[kMaxCritical] = {}, bellD2_[kMaxCritical] = {};
    bool bellLeft_[kMaxCritical] = {};
    int leftOut_ = 0;
    double nonanalytic_[4][4] = {};
};
