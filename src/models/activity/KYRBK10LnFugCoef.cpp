/*
 * Turns a compound's ln K at 10 psia into a liquid ln phi at the package's temperature and
 * pressure. Bind resolves the indices and ends in Refresh, which marks the coefficients stale; the
 * next CalculateVector rebuilds them through SetUp, from a built-in table row or from a cubic
 * fitted to Antoine data. CalculateVector then lets ApplyFreeWater settle the water entry and
 * applies a pressure correction to LnK10 for the other liquid entries. The arrays c_ and range_
 * are indexed by compound position, so they hold good only until the compound list changes.
 */
#include "models/activity/KYRBK10LnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/CorrelationRegression.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRBK10LnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// One table row: the CASN text it is looked up by, and c0 to c5 in rising powers of 1/T, the order
// SetUp copies into c_.
struct K10Row {
    const char* cas;
    double c[6];
};

// ln K10(T) = c0 + c1/T + c2/T^2 + c3/T^3 + c4/T^4 + c5/T^5, T in K.
constexpr K10Row kK10[] = {
    {"74-82-8", {7.4978, -2792.62, 1.84762e6, -5.26112e8, 6.12075e10, -2.54399e12}},
    {"74-84-0", {2.12117, 6213.44, -3.49337e6, 7.82214e8, -8.68189e10, 3.74381e12}},
    {"74-85-1", {3.11009, 4299.88, -2.1531e6, 3.97756e8, -3.65304e10, 1.30613e12}},
    {"74-98-6", {4.03169, 2774.21, -1.70152e6, 3.07434e8, -3.03049e10, 1.23558e12}},
    {"115-07-1", {7.0861, -1216.83, 289477, -1.51414e8, 1.9589e10, -8.26154e11}},
    {"75-28-5", {-0.00563536, 8346.42, -4.85646e6, 1.13197e9, -1.36975e11, 6.64496e12}},
    {"115-11-7", {-2.77148, 10699, -5.40948e6, 1.11065e9, -1.17153e11, 4.98044e12}},
    {"106-98-9", {5.03081, 646.67, -397003, -1.07371e8, 2.72526e10, -1.71765e12}},
    {"106-97-8", {6.22416, -1170.68, 667448, -4.25883e8, 7.34756e10, -4.28754e12}},
    {"624-64-6", {-36.1608, 46353.2, -2.02991e7, 4.12735e9, -4.14239e11, 1.634e13}},
    {"590-18-1", {-1.37154, 8897.63, -4.42025e6, 8.02455e8, -7.04474e10, 2.26504e12}},
    {"78-78-4", {5.17308, 96.5518, 53105.3, -3.46756e8, 7.32585e10, -4.74367e12}},
    {"109-66-0", {6.32059, -1813.02, 1.25142e6, -7.33254e8, 1.33174e11, -8.34837e12}},
    {"107-83-5", {4.40993, 2381.76, -2.12976e6, 4.58603e8, -6.90105e10, 4.83504e12}},
    {"110-54-3", {1.34543, 7640.88, -5.60088e6, 1.53477e9, -2.30718e11, 1.43036e13}},
    {"591-76-4", {-3.97792, 16137.1, -1.09111e7, 3.07607e9, -4.46015e11, 2.5719e13}},
    {"142-82-5", {-0.734999, 11660.2, -8.54635e6, 2.4454e9, -3.64044e11, 2.15473e13}},
    {"540-84-1", {-26.4354, 59536.9, -4.36582e7, 1.5039e10, -2.59088e12, 1.76869e14}},
    {"111-65-9", {-4.10693, 19055, -1.47254e7, 4.81306e9, -8.09334e11, 5.44165e13}},
    {"111-84-2", {-3.28455, 17969.6, -1.4498e7, 4.91553e9, -8.80434e11, 6.44938e13}},
    {"124-18-5", {-1.28364, 12090.3, -7.9888e6, 1.43012e9, -2.8639e10, -1.27463e13}},
    {"106-99-0", {-20.9745, 38781.7, -2.24517e7, 6.14987e9, -8.42826e11, 4.57638e13}},
    {"590-19-2", {-15.7868, 31282.1, -1.80473e7, 4.83085e9, -6.52911e11, 3.53559e13}},
    {"563-45-1", {-2.3894, 11898.1, -7.12169e6, 1.76718e9, -2.24313e11, 1.13296e13}},
    {"563-46-2", {-25.9318, 47811.2, -2.87148e7, 8.16403e9, -1.16682e12, 6.66357e13}},
    {"109-67-1", {-16.6307, 33464.3, -1.99427e7, 5.5082e9, -7.65867e11, 4.24162e13}},
    {"78-79-5", {4.72818, 837.099, -314991, -3.16361e8, 8.59673e10, -6.67717e12}},
    {"627-20-3", {3.71585, 4018.15, -3.42478e6, 1.00175e9, -1.70668e11, 1.20249e13}},
    {"646-04-8", {3.71585, 4018.15, -3.42478e6, 1.00175e9, -1.70668e11, 1.20249e13}},
    {"513-35-9", {7.11549, -2472.14, 1.24358e6, -6.12964e8, 9.92911e10, -5.55202e12}},
    {"1574-41-0", {12.5611, -10609.9, 6.11197e6, -2.08814e9, 3.2359e11, -1.91778e13}},
    {"2004-70-8", {12.5611, -10609.9, 6.11197e6, -2.08814e9, 3.2359e11, -1.91778e13}},
    {"760-20-3", {15.9111, -15737.7, 9.27778e6, -3.10897e9, 4.88893e11, -2.98469e13}},
    {"691-37-2", {15.9111, -15737.7, 9.27778e6, -3.10897e9, 4.88893e11, -2.98469e13}},
    {"763-29-1", {2.17255, 4791.12, -2.63768e6, 2.13553e8, 3.96949e10, -6.22919e12}},
    {"592-41-6", {-11.5384, 27824.3, -1.80447e7, 5.31536e9, -7.96374e11, 4.7856e13}},
    {"7688-21-3", {-8.44533, 21961.7, -1.36377e7, 3.66145e9, -4.89255e11, 2.5337e13}},
    {"4050-45-7", {-8.44533, 21961.7, -1.36377e7, 3.66145e9, -4.89255e11, 2.5337e13}},
    {"563-79-1", {1.53985, 2032.67, 1.53683e6, -1.89505e9, 4.90937e11, -4.17127e13}},
    {"592-76-7", {-38.8274, 73791.1, -4.88946e7, 1.55269e10, -2.48122e12, 1.58523e14}},
    {"111-66-0", {158.559, -280521, 2.03583e8, -7.38763e10, 1.32291e13, -9.37734e14}},
    {"74-86-2", {5.44291, 37.3375, 259091, -2.20244e8, 3.57386e10, -1.89579e12}},
    {"74-99-7", {4.04077, 820.387, 573915, -6.72943e8, 1.45138e11, -9.99729e12}},
    {"107-00-6", {37.76, -55734.3, 3.77404e7, -1.27968e10, 2.09463e12, -1.33668e14}},
    {"627-19-0", {13.9648, -15039.7, 1.05357e7, -4.05247e9, 7.2905e11, -5.0715e13}},
    {"693-02-7", {249.185, -444849, 3.2267e8, -1.16783e11, 2.09549e13, -1.49313e15}},
    {"628-71-7", {13.0952, -15720.3, 1.23635e7, -5.32463e9, 1.04758e12, -7.9143e13}},
    {"287-92-3", {-13.9468, 30627.6, -1.91315e7, 5.48888e9, -7.95448e11, 4.5973e13}},
    {"96-37-7", {-202.12, 344720, -2.27096e8, 7.36792e10, -1.18809e13, 7.60685e14}},
    {"110-82-7", {55.864, -93480.9, 6.7962e7, -2.48029e10, 4.4106e12, -3.08229e14}},
    {"108-87-2", {-38.4124, 73819.1, -4.93151e7, 1.57447e10, -2.52535e12, 1.61598e14}},
    {"589-90-2", {-78.3554, 170967, -1.38484e8, 5.48981e10, -1.08537e13, 8.51676e14}},
    {"1678-91-7", {-362.205, 688587, -5.13736e8, 1.90085e11, -3.5073e13, 2.57857e15}},
    {"1678-92-8", {-288.896, 591959, -4.74457e8, 1.88513e11, -3.73754e13, 2.95382e15}},
    {"1678826", {-827.154, 1.58707e6, -1.2072e9, 4.57037e11, -8.6357e13, 6.51144e15}},
    {"71-43-2", {-101.006, 185774, -1.28801e8, 4.3779e10, -7.40992e12, 4.97243e14}},
    {"108-88-3", {142.754, -261483, 1.96079e8, -7.30958e10, 1.33822e13, -9.65897e14}},
    {"100-41-4", {-278.098, 550537, -4.25232e8, 1.62485e11, -3.09167e13, 2.33959e15}},
    {"108-38-3", {520.434, -949043, 6.94605e8, -2.53177e11, 4.57619e13, -3.28422e15}},
    {"106-42-3", {520.434, -949043, 6.94605e8, -2.53177e11, 4.57619e13, -3.28422e15}},
    {"95-47-6", {-405.611, 785092, -5.98384e8, 2.26634e11, -4.2863e13, 3.23444e15}},
    {"98-82-8", {137.637, -243088, 1.75844e8, -6.32563e10, 1.10803e13, -7.55723e14}},
    {"104-51-8", {-258.451, 518997, -4.10097e8, 1.6197e11, -3.23055e13, 2.6e15}},
};

// Linear search with an exact text match. A null result sends a compound to the Antoine fit in
// SetUp and, unless it is water, keeps its Antoine constants required in Refresh, so both must use
// the same lookup.
const K10Row* FindRow(const std::string& cas)
{
    for (const K10Row& r : kK10)
        if (cas == r.cas) return &r;
    return nullptr;
}

// Agrees with kReferencePressure: 68.92857143 kPa times this factor is 10 psia, so dP in
// CalculateVector vanishes there.
constexpr double kPsiaPerKpa = 0.1450777202042471;

// Derivative of the ln K10 polynomial with respect to u = 1/T. A negative value means K10 rises
// with T: for n-heptane the terms sum to about -4434 at 300 K, but to about +282 at 160 K, just
// past the turn.
double TableSlope(const double* c, double u)
{
    return c[1] + u * (2.0 * c[2] + u * (3.0 * c[3] + u * (4.0 * c[4] + u * 5.0 * c[5])));
}

// 1/T at the cold end of a table row: K10 rises with T, and below the
// temperature where the polynomial in 1/T turns (n-heptane's at 160 K, where
// K10 then grows again to 7.6 at 130 K) the row is no K-value. Found from
// 300 K, where every row but the heaviest aromatics still rises, toward the
// side where the slope in 1/T changes sign; 0 when it never turns down to 40 K.
double TableColdEnd(const double* c)
{
    // The limits are in 1/T, so 1000 K is the smallest number and 40 K the largest. A step of 1e-5
    // is about 0.9 K at 300 K and 0.26 K at 160 K.
    constexpr double kFrom = 1.0 / 300.0, kColdest = 1.0 / 40.0, kWarmest = 1.0 / 1000.0, kStep = 1e-5;
    double inside = kFrom, outside = kFrom;
    // A negative slope at 300 K sends the search to colder temperatures; otherwise the row has
    // already turned there and the search goes warmer. Both walks leave inside on the
    // negative-slope side and outside on the other.
    if (TableSlope(c, kFrom) < 0.0) {
        while (outside < kColdest && TableSlope(c, outside) < 0.0) {
            inside = outside;
            outside += kStep;
        }
        if (TableSlope(c, outside) < 0.0) return 0.0;
    }
    else {
        while (inside > kWarmest && TableSlope(c, inside) >= 0.0) {
            outside = inside;
            inside -= kStep;
        }
        // A slope that stays non-negative up to 1000 K also gives 0, which LnK10 reads as no limit
        // on the polynomial.
        if (TableSlope(c, inside) >= 0.0) return 0.0;
    }
    // Sixty halvings take the 1e-5 bracket below the spacing of doubles. Returning inside keeps
    // the end slope negative, so the straight line in LnK10 still falls as T drops.
    for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (inside + outside);
        (TableSlope(c, mid) < 0.0 ? inside : outside) = mid;
    }
    return inside;
}
// The order matters: SetUp reads positions 0 to 4 as the vapour pressure coefficients, and 5 and 6
// as Tmin and Tmax.
constexpr const char* kAntoineRows[7] = {"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD",
                                         "Antoine5LogE", "Antoine5LogTmin", "Antoine5LogTmax"};

}  // namespace

void KYRBK10LnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr)
        for (int k = 0; k < 7; ++k) antoine_[k] = package_->FindCompoundDoublePropIndex(kAntoineRows[k]);
    // A compound outside the table is fitted to its Antoine vapour pressure.
    RequireConstants({"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD", "Antoine5LogE",
                      "Antoine5LogTmin", "Antoine5LogTmax"});
    // A compound's Antoine values reach its own row of c_ and its own out[i], not the entries of
    // other compounds.
    requirements_->MarkEntryLocal();
    // The vapour is ideal: its ln phi reads none of them.
    requirements_->SkipPhaseType(0);
    // Comes after RequireConstants because it ends in the virtual Refresh, and this class's
    // override sets its exemptions on requirements_ and returns early without it.
    BindKValue();
    bound_ = 1;
}

void KYRBK10LnFugCoef::Refresh()
{
    // The base call comes first because it finds water_, which the exemption loop reads.
    KValueLnFugCoef::Refresh();
    // A changed compound list shifts the positions c_ and range_ are indexed by. Clearing the flag
    // defers the rebuild to the next CalculateVector.
    ready_ = false;
    if (package_ == nullptr || requirements_ == nullptr) return;
    // A table row needs no Antoine values, nor water, which has a vapour pressure of its own.
    const int n = std::max(package_->GetCompoundCount(), 0);
    std::vector<uint8_t> exempt(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        exempt[static_cast<size_t>(i)] = i == water_ || FindRow(package_->CompoundStringValue(casIndex_, i)) != nullptr;
    requirements_->Exempt(exempt);
}

void KYRBK10LnFugCoef::SetUp()
{
    const int n = package_->GetCompoundCount();
    // Zero is the neutral start: c4 and c5 add nothing when a cubic fills c0 to c3, and an upper
    // range end of 0 switches off the limit in LnK10.
    c_.assign(static_cast<size_t>(std::max(n, 0)) * 6, 0.0);
    range_.assign(static_cast<size_t>(std::max(n, 0)) * 2, 0.0);
    const std::string cubic = GetCorrelationFormulaText("Cubic");
    for (int i = 0; i < n; ++i) {
        double* c = &c_[static_cast<size_t>(i) * 6];
        const K10Row* row = FindRow(package_->CompoundStringValue(casIndex_, i));
        if (row != nullptr) {
            std::copy(row->c, row->c + 6, c);
            // The lower end stays 0, and since 1/T is positive a table row has no limit on the hot
            // side.
            range_[static_cast<size_t>(i) * 2 + 1] = TableColdEnd(c);
            continue;
        }
        double a[7];
        for (int k = 0; k < 7; ++k) a[k] = package_->CompoundDoubleValue(i, antoine_[k]);
        // No vapour pressure to fit: the compound has no K-value (the marker).
        if (std::any_of(a, a + 7, [](double v) { return !IsUsableValue(v); })) {
            // The first coefficient alone carries the marker, and it is the one CalculateVector
            // tests.
            c[0] = kUndefinedValue;
            continue;
        }
        double x[10], y[10];
        for (int k = 0; k < 10; ++k) {
            // Ten evenly spaced temperatures with both ends included: Tmin 200 K and Tmax 290 K
            // give 200, 210 and so on up to 290.
            const double T = a[5] + k * (a[6] - a[5]) / 9.0;
            const double log10P = a[0] + a[1] / T + a[2] * std::log10(T) + a[3] * T + a[4] * T * T;
            x[k] = 1.0 / T;
            // Natural log of the vapour pressure over 10 psia, so a compound at 68.93 kPa gets 0,
            // that is a K10 of one.
            y[k] = log10P * std::log(10.0) - std::log(kReferencePressure);
        }
        CorrelationRegression fit;
        if (fit.Fit(x, y, nullptr, 10, 1.0, 1.0, cubic) && fit.coefficients.size() == 4)
            std::copy(fit.coefficients.begin(), fit.coefficients.end(), c);
        if (a[5] > 0.0 && a[6] > a[5]) {
            // The ends swap because 1/T falls as T rises: Tmin 200 K and Tmax 400 K are stored as
            // 0.0025 and 0.005.
            range_[static_cast<size_t>(i) * 2] = 1.0 / a[6];
            range_[static_cast<size_t>(i) * 2 + 1] = 1.0 / a[5];
        }
    }
    ready_ = true;
}

// Needs a finished SetUp, a valid i and a positive T, and leaves the marker test on c[0] to the
// caller. For methane at 300 K the six terms sum to about 5.742, a K10 near 312.
double KYRBK10LnFugCoef::LnK10(int i, double T) const
{
    const double* c = &c_[static_cast<size_t>(i) * 6];
    const double* range = &range_[static_cast<size_t>(i) * 2];
    const double u = 1.0 / T;
    // Beyond the fitted range: the value and slope at its end.
    const double at = range[1] > 0.0 ? std::clamp(u, range[0], range[1]) : u;
    const double value = c[0] + at * (c[1] + at * (c[2] + at * (c[3] + at * (c[4] + at * c[5]))));
    // std::clamp hands u back unchanged inside the range, so the exact comparison holds and the
    // slope is worked out only outside it.
    if (at == u) return value;
    const double slope = c[1] + at * (2.0 * c[2] + at * (3.0 * c[3] + at * (4.0 * c[4] + at * 5.0 * c[5])));
    // A table row ends where its slope passes zero, so below that point the value stays almost
    // constant: n-heptane at 130 K keeps roughly its value at the turn. A fitted cubic goes on
    // with the slope it has at Tmin or Tmax.
    return value + slope * (u - at);
}

double* KYRBK10LnFugCoef::CalculateVector()
{
    double* out = values_.get();
    const double* x = nullptr;
    const int n = BeginKValue(x);
    // Zero means there is no result array, package, composition or compound to work on; out is
    // returned as it stands and may be null.
    if (n <= 0) return out;
    if (!ready_) SetUp();
    if (static_cast<int>(c_.size()) < 6 * n) return out;
    const double T = package_->GetTemperature();
    // The 1e-300 floor keeps the logarithm finite. Without water the 0.0 is a filler, since
    // ApplyFreeWater returns before reading it.
    const double lnPsat = water_ != kNotFound ? std::log(std::max(WaterVapourPressure(T), 1e-300)) : 0.0;
    // True means water's share is above 0.9 and out is already complete. On false the water entry,
    // if there is one, has been written, which is why the loop skips it.
    if (ApplyFreeWater(x, lnPsat, out)) return out;
    const double P = package_->GetPressure();
    const double dP = kPsiaPerKpa * P - 10.0;
    // F is 1 at 10 psia. At 1000 kPa dP is 135.08, F is about 0.858 and the offset added in the
    // loop about -2.525, so methane at 300 K goes from ln K10 5.742 to a ln phi of about 2.400
    // before Clamp.
    const double F = 1.0 - (0.000325797 * dP + 5.38767e-6 * dP * dP);
    const bool vapour = IsVapour();
    for (int i = 0; i < n; ++i) {
        if (i == water_) continue;
        if (vapour) {
            out[i] = Clamp(0.0);
            continue;
        }
        // Tested before LnK10, because the pressure correction and Clamp would alter the marker
        // until readers no longer recognised it.
        if (c_[static_cast<size_t>(i) * 6] == kUndefinedValue) {
            out[i] = kUndefinedValue;
            continue;
        }
        out[i] = Clamp((3.98265 - 0.942032 * std::log(P)) + F * LnK10(i, T));
    }
    return out;
}
