#pragma once
// Helmholtz-energy equation of state: polynomial, exponential, Gaussian
// bell-shaped and nonanalytic terms in tau = Tred/T and delta = rho/Dred.
// Each object keeps the derivatives of its last state, so repeated requests at
// one state cost nothing; the cache belongs to the object (not re-entrant).
// A new state costs only what changed: the temperature factors of every term
// are kept while tau stays the same (a density solve at fixed T), a new
// density forms the delta derivatives alone, and the tau derivatives follow
// from the kept term values when first asked for. A bell-shaped term whose
// bound (with all its delta derivatives) lies below 1e-17 of the summed
// magnitudes of the other terms is left out of the delta derivatives.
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
    // left out or kept: the check of the evaluation ResidualPhi uses.
    double ResidualPhiAllTerms(int itau, int idel, double tau, double delta) const;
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
    // Bell-shaped term i at delta: the exponent and derivative ratios of its delta part.
    void GaussianDeltaPart(int i, double delta, double& E, double (&f)[4]) const;
    void EvaluateAllTerms(double tau, double delta, double (&phi)[4][4]) const;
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

    // The shared evaluation. Per plain term: its distinct tau exponent, its integer
    // delta exponent (-1 when not integer) and its (l, gamma) pair.
    static constexpr int kMaxPower = 16;
    int tSlot_[kMaxTerms] = {}, dPower_[kMaxTerms] = {}, pairOf_[kMaxTerms] = {};
    int nPlainT_ = 0;
    double plainT_[kMaxTerms] = {}, pairL_[kMaxPairs] = {}, pairGamma_[kMaxPairs] = {};
    bool plainTInteger_[kMaxTerms] = {};
    // Bells: integer powers l and m, ln |N|.
    int bellL_[kMaxTerms] = {}, bellM_[kMaxTerms] = {};
    double lnAbsN_[kMaxTerms] = {};
    int pairPower_[kMaxPairs] = {};
    double dMin_ = 0.0, dMax_ = 0.0;
    int maxPower_ = 0;
    bool shared_ = false, anyFractionalD_ = false, anyNonanalytic_ = false;
    // Kept while tau stays: N tau^t (times the bell's tau factor), ln of its
    // magnitude, and the tau derivative factors tau^k d^k ln-term / dtau^k
    // combined (f1, f2, f3: t, t(t-1), t(t-1)(t-2) for the plain terms).
    double factorTau_ = 0.0, maxTauLog_ = 0.0;
    double tauFactor_[kMaxTerms] = {}, lnTauFactor_[kMaxTerms] = {};
    double f1_[kMaxTerms] = {}, f2_[kMaxTerms] = {}, f3_[kMaxTerms] = {};
    // Of the current state: term values and first two delta derivatives,
    // which left out, and the nonanalytic terms' sums.
    double value_[kMaxTerms] = {}, d1_[kMaxTerms] = {}, d2_[kMaxTerms] = {};
    bool left_[kMaxTerms] = {};
    int leftOut_ = 0;
    double nonanalytic_[4][4] = {};
};
