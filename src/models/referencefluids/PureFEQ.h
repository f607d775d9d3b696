#pragma once
// Helmholtz-energy equation of state: polynomial, exponential, Gaussian
// bell-shaped and nonanalytic terms in tau = Tred/T and delta = rho/Dred.
// Each object keeps the derivatives of its last state, so repeated requests at
// one state cost nothing; the cache belongs to the object (not re-entrant).
#include "models/referencefluids/BasicEOS.h"

class PureFEQ : public PureEOS {
public:
    static constexpr int kMaxTerms = 72;
    static constexpr int kMaxCritical = 20;
    static constexpr int kMaxPairs = 71;

    int ReadFile(const char* path) override;
    double ResidualPhi(int itau, int idel, double tau, double delta, const double* extra) override;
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

private:
    struct Term {
        double N = 0.0, t = 0.0, d = 0.0, l = 0.0, gamma = 1.0;
        double c[8] = {};
    };
    // Checks the counts, then stores; false (nothing stored) when they exceed
    // the capacities.
    bool StoreTerms(int terms, int crit, const Term* table);
    void BuildTables();
    void Evaluate(double tau, double delta);
    void AddGaussian(const Term& term, double tau, double delta);
    void AddNonanalytic(const Term& term, double tau, double delta);
    void WriteOwner();
    void StoreConstants(const double* lim, const double* fixed, const int* n, const std::string& igWord);

    Term terms_[kMaxTerms];
    int nDistinctT_ = 0, nDistinctD_ = 0, nPairs_ = 0;
    // Derivative sums of the last state, by (itau, idel): 0..3 each.
    double phi_[4][4] = {};
    double cachedTau_ = 0.0, cachedDelta_ = 0.0;
    bool cacheValid_ = false;
};
