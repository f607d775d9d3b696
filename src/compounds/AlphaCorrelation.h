#pragma once
// Generalised alpha correlations of the cubic equations of state: alpha as
// a function of the reduced vapour pressure, and back, from fixed sets of 20
// coefficients per equation of state. The Mathias-Copeman fitter turns
// vapour pressures into alpha values with them.
#include <memory>

// Coefficients of m = c0 + c1 w + c2 w^2 (w the acentric factor) by type:
// 0 and 1 give (1, 0, 0), 2 the Soave values, 3 the Peng-Robinson values;
// any other type leaves all three at -12321.
struct CubicAlphaMCoefficients {
    explicit CubicAlphaMCoefficients(int type);
    double c0 = -12321.0;
    double c1 = -12321.0;
    double c2 = -12321.0;
};

// Alpha-term classes of the four families; they carry nothing.
class TovAlphaTerm {
public:
    virtual ~TovAlphaTerm() = default;
    virtual double Term(double Tr, double omega) const;
    virtual double Derivative(double Tr, double omega) const;
};
class TovvdWAlphaTerm : public TovAlphaTerm {};
class TovRKAlphaTerm : public TovAlphaTerm {};
class TovAPISRKAlphaTerm : public TovAlphaTerm {};
class TovPRAlphaTerm : public TovAlphaTerm {};

struct AlphaCorrelationSet {
    std::unique_ptr<CubicAlphaMCoefficients> m;
    std::unique_ptr<TovAlphaTerm> term;
    double c[20] = {};
};

// Families: 0 van der Waals, 1 Redlich-Kwong, 2 API Soave-Redlich-Kwong,
// 3 Peng-Robinson (1 and 2 share one coefficient set). False, and the set
// untouched, for another family.
bool MakeAlphaCorrelation(int family, AlphaCorrelationSet& set, int mType);

// Alpha from a vapour-pressure point: x = ln((P/Pc) / (T/Tc)) / -10, then
// 1 + c10 x + c11 x^1.5 + c12 x^2 + c13 x^3 + ... + c19 x^9; -12321 when x < 0.
double EvaluateAlphaCorrelation(double T, double Tc, double P, double Pc, const AlphaCorrelationSet& set);

// dr/dx and d2r/dx2 of that series at x >= 0 (d2r/dx2 is infinite at x = 0,
// where the x^1.5 term's curvature is).
void AlphaCorrelationSlopes(double x, const AlphaCorrelationSet& set, double& dr, double& d2r);

// The inverse series, ln of the reduced vapour pressure over Tr from
// y = alpha / Tr - 1: -12321 for y <= 0, 1 above Tr = 0.9999.
double EvaluateAlphaSeries(double Tr, double y, const AlphaCorrelationSet& set);
