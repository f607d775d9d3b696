#pragma once
// Margules liquids: ln phi_i = ln gamma_i + ln f0_i - ln P for condensable
// compounds and Henry's law mixed over the condensable solvents for the light
// gases. Matrix panes: 0 a_ij, 1 b_ij (K), 2 c_ij with
// A_ij(T) = a_ij + b_ij/T + c_ij ln T; the four-suffix form adds pane 3, the
// constant D_ij. Missing pairs are fitted to UNIFAC (a_ij and a_ji) when a
// compound is added, else set to 0; the two-parameter form has fixed values
// for water with fatty acids and with hydrocarbons.
#include <string>
#include <vector>

#include "models/activity/ActivityLiquidLnFugCoef.h"

// The upper cap of the four-suffix and van Laar ln gamma, ln 1e38.
inline constexpr double kLnGammaCap = 87.49823353;

class TovMargulesLnFugCoef : public ActivityLiquidLnFugCoef {
public:
    TovMargulesLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    int Invalidate() override;
    double* CalculateVector() override;

protected:
    TovMargulesLnFugCoef(TOVPropertyPackage* package, const std::string& name, int panes);
    // UNIFAC fit of a_ij, a_ji (form) or 0; false when the fit failed or did not run.
    bool FillFromUnifac(int i, int j, int k, int form);
    virtual void FillPairDefault(int i, int j, int k);
    // ln gamma of the condensable compounds into out (light gases 0); S1,
    // S2, S3 are work vectors; A(T) is filled in A_.
    virtual void ComputeLnGamma(int n, const double* x, double* S1, double* S2, double* S3, double* out);
    void UpdateA(int n);
    // The steps every Margules liquid starts with, up to ln gamma (in out):
    // the compound count (0 when the cached vector stands or a piece is
    // missing), ln f0, the composition and the Henry terms h.
    int MargulesLnGamma(double* out, const double*& lnf0, const double*& x, double*& h);

    int familyIndex_ = kNotFound;
    // The sour-water and urea liquids take ln gamma of trace compounds too.
    bool skipTraceCompounds_ = true;
    // Only the two-parameter liquid has fixed water pairs.
    bool waterRule_ = true;
    std::vector<std::vector<double>> panes_;
    std::vector<double> A_;
};

class TovMargules4LnFugCoef : public TovMargulesLnFugCoef {
public:
    TovMargules4LnFugCoef(TOVPropertyPackage* package, const std::string& name);

protected:
    void FillPairDefault(int i, int j, int k) override;
    void ComputeLnGamma(int n, const double* x, double* S1, double* S2, double* S3, double* out) override;
    // Writes pane 3 of (i, j) and (j, i) to 0 with the description of pane 0
    // after a successful fit of the given form; else zeroes (i, j, k).
    void FillFourParameterPair(int i, int j, int k, int form);
};

// Multicomponent van Laar with a fourth parameter D_ij (pane 3).
class TovvanLaarLnFugCoef : public TovMargules4LnFugCoef {
public:
    TovvanLaarLnFugCoef(TOVPropertyPackage* package, const std::string& name);

protected:
    void FillPairDefault(int i, int j, int k) override;
    void ComputeLnGamma(int n, const double* x, double* S1, double* S2, double* S3, double* out) override;
};

// Four-suffix Margules ln gamma of every compound (no light-gas rule, no
// standard state, no clamp); the H2S pairs with eight sulfur species follow a
// temperature polynomial held constant outside 373.15-723.15 K.
class TovCondMargules4LnGamma : public TovMargules4LnFugCoef {
public:
    TovCondMargules4LnGamma(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    double* CalculateVector() override;
    // The H2S/sulfur A value at T.
    static double HydrogenSulfideSulfurA(double T);

protected:
    void Refresh() override;

private:
    int h2s_ = kNotFound;
    std::vector<int> sulfur_;
};
