/*
 * Evaluates the alpha function of four cubic equations of state in both directions from tabulated
 * coefficients. MakeAlphaCorrelation has to run first: it copies one 20-number table into the set,
 * and the evaluators read nothing else from it. Entries 10 to 19 serve the forward polynomial and
 * its slopes, entries 0 to 9 the inverse series. The two value functions answer -12321 for an
 * argument below their range, which callers must test for.
 */
#include "compounds/AlphaCorrelation.h"

#include <cmath>

CubicAlphaMCoefficients::CubicAlphaMCoefficients(int type)
{
    switch (type) {
    case 0:
    case 1:
        c0 = 1.0;
        c1 = 0.0;
        c2 = 0.0;
        break;
    case 2:
        // At w = 0.1 this row gives m = 0.48508 + 0.155171 - 0.0015613, about 0.6387.
        c0 = 0.48508;
        c1 = 1.55171;
        c2 = -0.15613;
        break;
    case 3:
        c0 = 0.37464;
        c1 = 1.54226;
        c2 = -0.26992;
        break;
    default:
        break;
    }
}

double TovAlphaTerm::Term(double, double) const { return 1.0; }
double TovAlphaTerm::Derivative(double, double) const { return 1.0; }

namespace {

const double kVanDerWaals[20] = {
    -2.9959015,    -0.042816888,  0.47692435,   -0.35939335,    -0.0027490208,  0.044205329, -0.011859731,
    0.00174962842, -0.000141793758, 4.9357018e-06, 3.3367006,   -0.03740908,    1.2323935,   -3.8992968,
    6.1673224,     -6.1490279,    4.0102429,    -1.6649152,     0.4000345,      -0.0423743};
const double kRedlichKwong[20] = {
    -3.0486334,    -0.052157649,   0.55002312,     -0.44506984, 0.031735078, 0.041819219,  -0.0118709865,
    0.00179267167, -0.000147491666, 5.19352748e-06, 3.277456,   -0.0297853,  1.2678452,    -4.0066412,
    6.3772941,     -6.4193499,     4.2349683,      -1.7807914,  0.4336884,   -0.04657762};
const double kPengRobinson[20] = {
    -3.3466262,    -0.099145207,  1.01596939,    -1.032780679, 0.2904927517, 0.0164073501, -0.00967894565,
    0.00174161549, -0.00015697411, 5.87311295e-06, 2.9769418,   0.03265849,   1.3986536,    -4.43823,
    7.1787916,     -7.3725007,    4.9543202,     -2.1125683,   0.518624,     -0.055781};

}  // namespace

bool MakeAlphaCorrelation(int family, AlphaCorrelationSet& set, int mType)
{
    const double* c = nullptr;
    switch (family) {
    case 0:
        c = kVanDerWaals;
        set.term = std::make_unique<TovvdWAlphaTerm>();
        break;
    case 1:
        c = kRedlichKwong;
        set.term = std::make_unique<TovRKAlphaTerm>();
        break;
    case 2:
        c = kRedlichKwong;
        set.term = std::make_unique<TovAPISRKAlphaTerm>();
        break;
    case 3:
        c = kPengRobinson;
        set.term = std::make_unique<TovPRAlphaTerm>();
        break;
    default:
        // Leaves before m and c are written. An unknown mType, by contrast, still succeeds and
        // carries the -12321 coefficients.
        return false;
    }
    set.m = std::make_unique<CubicAlphaMCoefficients>(mType);
    for (int i = 0; i < 20; ++i) set.c[i] = c[i];
    return true;
}

double EvaluateAlphaCorrelation(double T, double Tc, double P, double Pc, const AlphaCorrelationSet& set)
{
    const double x = std::log((P / Pc) / (T / Tc)) / -10.0;
    // The negated comparison also rejects NaN, which the log of a negative ratio yields. P/Pc =
    // 0.1 at T/Tc = 0.7 passes with x = 0.1946.
    if (!(x >= 0.0)) return -12321.0;
    const double* c = set.c;
    double sum = 1.0 + c[10] * x + c[11] * std::pow(x, 1.5) + c[12] * x * x;
    // Starts one power low because the loop multiplies before it adds, so c13 meets x^3.
    double power = x * x;
    for (int k = 13; k < 20; ++k) {
        power *= x;
        sum += c[k] * power;
    }
    return sum;
}

void AlphaCorrelationSlopes(double x, const AlphaCorrelationSet& set, double& dr, double& d2r)
{
    const double* c = set.c;
    const double root = std::sqrt(x);
    dr = c[10] + 1.5 * c[11] * root + 2.0 * c[12] * x;
    d2r = 0.75 * c[11] / root + 2.0 * c[12];
    // c13..c19 multiply x^3..x^9.
    double below2 = x;  // x^(k-12) for k = 13
    double below1 = x * x;
    for (int k = 13; k < 20; ++k) {
        // n is the term's exponent: k = 13 adds 3 c13 x^2 to dr and 6 c13 x to d2r.
        const double n = k - 10;
        dr += n * c[k] * below1;
        d2r += n * (n - 1.0) * c[k] * below2;
        below2 *= x;
        below1 *= x;
    }
}

double EvaluateAlphaSeries(double Tr, double y, const AlphaCorrelationSet& set)
{
    // Tested before Tr, so y <= 0 gives -12321 even above Tr = 0.9999.
    if (y <= 0.0) return -12321.0;
    if (Tr > 0.9999) return 1.0;
    const double* c = set.c;
    const double y2 = y * y;
    const double y3 = y2 * y;
    const double y4 = y2 * y2;
    // The index is not the exponent: the powers run 1, 1.5, 2, 2.5, 3, 4 and on to 8, so c4 goes
    // with y^3.
    return c[0] * y + c[1] * std::pow(y, 1.5) + c[2] * y2 + c[3] * y2 * std::sqrt(y) + c[4] * y3 + c[5] * y4 +
           c[6] * y4 * y + c[7] * y3 * y3 + c[8] * y4 * y3 + c[9] * y4 * y4;
}
