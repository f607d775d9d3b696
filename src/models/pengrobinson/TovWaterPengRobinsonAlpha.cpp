#include "models/pengrobinson/TovWaterPengRobinsonAlpha.h"

#include <cmath>

#include "compounds/AlphaCorrelation.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonAlpha, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using A = TovWaterPengRobinsonAlpha;

const CubicSpecialAlpha kSpecialRows[] = {
    {0, 0.8893939, -0.1574192, 0.1101459, false},
    {3, 0.741957, 0.0218228, -0.0906792, false},
    {1, 0.323053, 0.05634043, 0.003559761, true},
    {2, 0.2509708, 0.017996, -0.002208705, true},
    {6, 1.25005, -0.583642, 0.421079, false},
    {26, 2.78284, -7.07346, 9.93756, false},
    {27, 1.23006, 0.0868052, 0.269182, false},
    {28, 2.84579, -4.77845, 3.78355, false},
    {29, 1.0, 0.0, 0.0, false},
    {-1, -8.47042, 30.144024, -26.433758, false, "7439-97-6"},
    {-1, 2.747271898, -3.795964619, 2.910196582, false, "56-81-5"},
    {-1, 2.051285829732165, -0.8802555025300735, -1.1375439092850714, false, "57-55-6"},
    {-1, 2.3125861575629405, -2.6670395837826986, 1.0506453569972447, false, "504-63-2"},
    {-1, 1.3526993875540567, -0.644567375858211, 0.377436988119696, false, "64-17-5"},
};
const CubicSpecialAlphaTable kSpecialAlphas{kSpecialRows, 14};

// ln Psat (Pa) = A - B/T - C ln T + D T^E with the fixed critical point
// handed to the alpha correlation, and the form below 273.15 K,
// s = exp(F (1/T - 0.003661) + G).
struct VapourPressureRow {
    int row;
    double A, B, C, D, E, Tc, Pc, F, G;
};
const VapourPressureRow kVapourRows[] = {
    {A::kMercury, 30.951, 7717.0, 1.1296, 2.6938e-7, 2.0, 1735.05, 160800.0, -13.0705, 0.057234},
    {A::kEG, 84.09, 10411.0, 8.1976, 1.6536e-18, 6.0, 645.1, 7530.0, 68.96089, 0.425623},
    {A::kDEG, 142.45, 15050.0, 16.318, 5.9506e-18, 6.0, 744.7, 4600.0, 85.32685, 0.437936},
    {A::kTEG, 152.48, 16449.0, 17.67, 6.4481e-18, 6.0, 700.1, 3320.0, 48.13445, 0.515691},
    {A::kGlycerol, 99.986, 13808.0, 10.088, 3.5712e-19, 6.0, 723.0, 4000.0, 0.0, 0.0},
};

constexpr double kIceLimit = 273.15;

const AlphaCorrelationSet* Correlation()
{
    static const struct Made {
        AlphaCorrelationSet set;
        bool ready = MakeAlphaCorrelation(3, set, 3);
    } made;
    return made.ready ? &made.set : nullptr;
}

// The vapour-pressure forms up to Tc; the table's polynomial where the
// correlation has no answer (-12321 T/Tc is no square-root alpha) and for
// glycerol below 273.15 K.
bool VapourPressureForm(int row, double T, double Tr, double& s)
{
    const VapourPressureRow* v = nullptr;
    for (const VapourPressureRow& k : kVapourRows)
        if (k.row == row) v = &k;
    if (v == nullptr || Tr > 1.0) return false;
    if (T < kIceLimit) {
        if (row == A::kGlycerol) return false;
        s = std::exp(v->F * (1.0 / T - 0.003661) + v->G);
        return true;
    }
    const double psat = std::exp(v->A - v->B / T - v->C * std::log(T) + v->D * std::pow(T, v->E)) / 1000.0;
    const AlphaCorrelationSet* set = Correlation();
    const double r = set != nullptr ? EvaluateAlphaCorrelation(T, v->Tc, psat, v->Pc, *set) : -12321.0;
    const double alpha = (T / v->Tc) * r;
    if (r != -12321.0 && alpha >= 0.0) {
        s = std::sqrt(alpha);
        return true;
    }
    if (row != A::kGlycerol) return false;
    s = std::exp(61.9302 / T + 0.279873);
    return true;
}

// The slopes of the form that gives the value, so that H, Cp and the
// temperature derivatives of ln phi are those of the Z factor's alpha.
// Fitted linear slopes stood here once: within 1 % of these from 280 to
// 500 K, but a sixth of them at 125 K, and their second derivative was no
// slope of the first, so Cp was not dH/dT.
bool VapourPressureSlopes(int row, double T, double Tc, double m, double& d1, double& d2)
{
    if (row == -1) {
        d1 = -m / (2.0 * std::sqrt(T * Tc));
        d2 = m / (4.0 * T * std::sqrt(T * Tc));
        return true;
    }
    double s;
    if (!VapourPressureForm(row, T, T / Tc, s)) return false;  // the table's own form and slopes
    const VapourPressureRow* v = nullptr;
    for (const VapourPressureRow& k : kVapourRows)
        if (k.row == row) v = &k;
    if (T < kIceLimit) {
        // s = exp(F (1/T - 0.003661) + G)
        const double g1 = -v->F / (T * T);
        d1 = s * g1;
        d2 = s * (g1 * g1 + 2.0 * v->F / (T * T * T));
        return true;
    }
    const double psat = std::exp(v->A - v->B / T - v->C * std::log(T) + v->D * std::pow(T, v->E)) / 1000.0;
    const AlphaCorrelationSet* set = Correlation();
    const double r = set != nullptr ? EvaluateAlphaCorrelation(T, v->Tc, psat, v->Pc, *set) : -12321.0;
    const double alpha = (T / v->Tc) * r;
    if (r != -12321.0 && alpha >= 0.0) {
        // x = -(ln Psat - ln T + const) / 10 and alpha = (T / Tc') r(x).
        const double lnP1 = v->B / (T * T) - v->C / T + v->D * v->E * std::pow(T, v->E - 1.0);
        const double lnP2 =
            -2.0 * v->B / (T * T * T) + v->C / (T * T) + v->D * v->E * (v->E - 1.0) * std::pow(T, v->E - 2.0);
        const double x = std::log((psat / v->Pc) / (T / v->Tc)) / -10.0;
        const double x1 = -(lnP1 - 1.0 / T) / 10.0;
        const double x2 = -(lnP2 + 1.0 / (T * T)) / 10.0;
        double r1, r2;
        AlphaCorrelationSlopes(x, *set, r1, r2);
        const double a1 = r / v->Tc + (T / v->Tc) * r1 * x1;
        const double a2 = 2.0 * r1 * x1 / v->Tc + (T / v->Tc) * (r2 * x1 * x1 + r1 * x2);
        d1 = a1 / (2.0 * s);
        d2 = (a2 - 2.0 * d1 * d1) / (2.0 * s);
        return true;
    }
    // Glycerol's exponential stand-in, s = exp(61.9302 / T + 0.279873).
    const double g1 = -61.9302 / (T * T);
    d1 = s * g1;
    d2 = s * (g1 * g1 + 2.0 * 61.9302 / (T * T * T));
    return true;
}

const CubicOwnAlpha kWaterOwnAlpha{&VapourPressureForm, &VapourPressureSlopes};

}  // namespace

constinit const CubicFamilySpec kWaterPengRobinsonAlphaFamily = [] {
    CubicFamilySpec s = tov::PengRobinsonSpec("TovWaterPengRobinson");
    s.specials = &kSpecialAlphas;
    s.ownAlpha = &kWaterOwnAlpha;
    return s;
}();
