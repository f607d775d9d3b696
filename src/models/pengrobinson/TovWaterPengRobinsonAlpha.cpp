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

// The glycols' and glycerol's slopes are linear fits at every temperature.
bool OwnSlopes(int row, double T, double Tc, double m, double& d1, double& d2)
{
    switch (row) {
    case -1:
        d1 = -m / (2.0 * std::sqrt(T * Tc));
        d2 = m / (4.0 * T * std::sqrt(T * Tc));
        return true;
    case A::kEG:
        d1 = 1.56084e-6 * T - 0.00183104;
        d2 = 4.4332e-9 * T - 3.84994e-7;
        return true;
    case A::kDEG:
        d1 = 3.49919e-6 * T - 0.00277773;
        d2 = 5.96952e-6 - 6.80611e-9 * T;
        return true;
    case A::kTEG:
        d1 = 3.79427e-6 * T - 0.00295491;
        d2 = 6.36342e-6 - 6.99233e-9 * T;
        return true;
    case A::kGlycerol:
        d1 = 1.5294e-6 * T - 0.0020026;
        d2 = 3.06758e-6;
        return true;
    default:
        return false;
    }
}

const CubicOwnAlpha kWaterOwnAlpha{&VapourPressureForm, &OwnSlopes};

}  // namespace

constinit const CubicFamilySpec kWaterPengRobinsonAlphaFamily = [] {
    CubicFamilySpec s = tov::PengRobinsonSpec("TovWaterPengRobinson");
    s.specials = &kSpecialAlphas;
    s.ownAlpha = &kWaterOwnAlpha;
    return s;
}();
