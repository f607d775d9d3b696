/*
 * Finds the temperature at which ice meets vapour or liquid at a given pressure, and grades how
 * far a state lies outside the ranges of the water correlations. The sublimation and melting
 * pressures are explicit in T, so both temperature routines invert them with one bracketing search
 * on the logarithm of the pressure ratio. IceLineTemperature picks the line by comparing P with
 * the triple-point pressure, and the range codes use its answer for their ice test.
 */
#include "models/water/WaterIceLines.h"

#include <algorithm>
#include <cmath>

#include "models/water/IAPWS95.h"
#include "models/water/WaterTransport.h"

namespace {

constexpr double kTripleT = 273.16;
constexpr double kTripleP = 0.000611657;

// False position with the step fraction limited to [0.01, 0.99]; r rises
// with x. x is 1/T for the sublimation line and T for the melting lines.
template <class Residual>
double FalsePosition(double low, double high, double rLow, double rHigh, Residual residual, int& status)
{
    // Needs rLow at or below 0 and rHigh at or above 0. Status 3 is set first and stands unless
    // the loop converges, so the residual must not write to the same variable.
    double x = high;
    status = 3;
    for (int k = 0; k < 100; ++k) {
        // Linear estimate of the root: rLow = -1 and rHigh = 3 give f = 0.25. The clamp keeps x
        // strictly inside the bracket, so one slow end cannot stall the search, and a root lying
        // exactly on an end is approached by cutting the bracket to a hundredth per step.
        double f = -rLow / (rHigh - rLow);
        f = std::clamp(f, 0.01, 0.99);
        x = low + f * (high - low);
        const double r = residual(x);
        // The residual is ln(p/P), so this is a relative pressure error of about 1e-8.
        if (std::fabs(r) < 1e-8) {
            status = 0;
            return x;
        }
        if (r > 0.0) {
            high = x;
            rHigh = r;
        } else {
            low = x;
            rLow = r;
        }
    }
    return x;
}

}  // namespace

double IceSublimationPressure(double T, int& status)
{
    status = T < 190.0 ? 1 : (T > kTripleT ? 2 : 0);
    const double theta = T / kTripleT;
    // At the triple point theta is 1, both brackets vanish and the result is kTripleP; at 190 K it
    // is about 3.2e-8 MPa.
    return kTripleP * std::exp(34.7078238 * (1.0 - std::pow(theta, -1.25)) - 13.928169 * (1.0 - std::pow(theta, -1.5)));
}

double IceSublimationTemperature(double P, int& status)
{
    // Receives the range status of the pressure routine, separate from the solver's own status.
    int s = 0;
    const double pLow = IceSublimationPressure(190.0, s);
    // The negated comparison sends a NaN pressure here as well.
    if (!(P >= pLow)) {
        status = 1;
        return 190.0;
    }
    if (P > kTripleP) {
        status = 2;
        return kTripleT;
    }
    const auto residual = [&](double inverseT) { return std::log(IceSublimationPressure(1.0 / inverseT, s) / P); };
    // In 1/T the residual falls; the search wants it rising, so it runs on -1/T.
    const double x = FalsePosition(
        -1.0 / 190.0, -1.0 / kTripleT, std::log(pLow / P), std::log(kTripleP / P),
        [&](double negativeInverseT) { return residual(-negativeInverseT); }, status);
    return -1.0 / x;
}

double IceMeltingTemperature(double P, int& iceForm, int& status)
{
    iceForm = 0;
    if (P < kTripleP) {
        status = 1;
        return kTripleT;
    }
    if (P > 20618.0) {
        status = 2;
        return 715.0;
    }
    int flag = 0;
    double pm = 0.0;
    if (P <= 209.9) {
        iceForm = 1;
        const auto residual = [&](double T) {
            IceIhMeltingPressure(T, flag, pm);
            // The ice Ih melting pressure falls as T rises, so the sign is turned to give the
            // rising residual the search needs.
            return -std::log(pm / P);
        };
        return FalsePosition(251.165, kTripleT, residual(251.165), -std::log(kTripleP / P), residual, status);
    }
    int form = 0;
    const auto residual = [&](double T) {
        HighPressureIceMeltingPressure(T, flag, form, pm);
        return std::log(pm / P);
    };
    // The lower end takes 209.9 MPa as its pressure, so the low residual is negative for any P
    // that gets here.
    const double T = FalsePosition(251.165, 715.0, std::log(209.9 / P), residual(715.0), residual, status);
    // Evaluated at the returned T so that the reported ice form belongs to that temperature.
    HighPressureIceMeltingPressure(T, flag, form, pm);
    iceForm = form;
    return T;
}

bool IceLineTemperature(double P, double& T)
{
    int status = 0;
    if (P <= kTripleP) {
        T = IceSublimationTemperature(P, status);
        // An unconverged search (status 3) still counts as success and hands over its last
        // estimate. T is written even when the result is false.
        return status != 1;
    }
    int form = 0;
    T = IceMeltingTemperature(P, form, status);
    return status != 2;
}

int WaterRangeCodes::Largest() const
{
    // The critical code does not enter the maximum; it marks nearness to the critical point, not a
    // degree of invalidity.
    int m = ice;
    for (int c : auxiliary) m = std::max(m, c);
    return m;
}

void WaterPropertyRangeCodes(double T, double density, const WaterRangeRequest& request, WaterRangeCodes& codes,
                             int lastSolveStatus)
{
    codes = WaterRangeCodes();
    bool anyAuxiliary = false;
    for (bool a : request.auxiliary) anyAuxiliary = anyAuxiliary || a;
    double P = 0.0;
    // The pressure is worked out only when a test needs it; otherwise, or for a T or density not
    // above 0, it stays 0.
    if ((request.ice || anyAuxiliary) && T > 0.0 && density > 0.0) {
        double pr = 0.0, dpr = 0.0;
        IAPWS95ReducedPressureAtDensity(density / 322.0, T / 647.096, pr, dpr);
        P = pr * 22.064;
    }
    if (T < 0.0) {
        if (request.ice) codes.ice = 2;
        for (int k = 0; k < 5; ++k)
            if (request.auxiliary[k]) codes.auxiliary[k] = 2;
        return;
    }
    if (density <= 0.0) {
        for (int k = 0; k < 5; ++k)
            if (request.auxiliary[k]) codes.auxiliary[k] = 2;
        return;
    }
    if (request.ice) {
        double Tice = 0.0;
        // With an ice line at 273 K, 250 K gives 1 and 230 K, below 238 K, gives 2.
        if (IceLineTemperature(P, Tice)) codes.ice = T < Tice - 35.0 ? 2 : (T < Tice ? 1 : 0);
    }
    if (request.critical) {
        const bool solved = lastSolveStatus == 0 || lastSolveStatus == 3 || lastSolveStatus == -3;
        // The density window is 322 kg/m3 plus or minus 0.5 %; the temperature window runs from
        // 0.02 K below to 5 K above 647.096 K.
        codes.critical = solved && T > 647.076 && T < 652.096 && density > 320.39 && density < 323.61 ? 1 : 0;
    }
    const double t = T - 273.15;
    for (int k = 0; k < 5; ++k) {
        if (!request.auxiliary[k]) continue;
        // Coarse limits come first: a state outside them is coded 2 and skips the finer tests,
        // which can only give 1.
        int tc = T > 5000.0 || T < 190.0 ? 2 : 0;
        int pc = P > 10000.0 || P < 1e-20 ? 2 : 0;
        if (tc == 0 && pc == 0) {
            bool tOut = false, pOut = P <= 0.0;
            switch (k) {
            case 0:
                tOut = T > 1273.15 || T < 273.15;
                pOut = P > 1000.0 || P <= 0.0;
                break;
            case 1:
                // The pressure limit drops in steps as t rises: 500 MPa up to 150 C, 350 up to 600
                // C, 300 up to 900 C. So 320 MPa passes at 400 C but gives 1 at 700 C.
                tOut = t > 900.0 || (t > 600.0 && P > 300.0) || (t > 150.0 && P > 350.0) || P > 500.0 || t < 0.0;
                break;
            case 2:
                // Same staircase: 400 MPa up to 125 C, 200 up to 250 C, 150 up to 400 C, 100 up to
                // 800 C.
                tOut = t > 800.0 || (t > 400.0 && P > 100.0) || (t > 250.0 && P > 150.0) || (t > 125.0 && P > 200.0) ||
                       P > 400.0 || t < 0.0;
                break;
            case 3:
                tOut = T > 873.0 || T < 238.0;
                pOut = P > 1000.0 || P <= 0.0;
                break;
            default:
                tOut = T > 773.15 || T < 261.15;
                // This row is limited by density in place of pressure.
                pOut = density > 1060.0;
                break;
            }
            tc = tOut ? 1 : 0;
            pc = pOut ? 1 : 0;
        }
        codes.auxiliary[k] = std::max(tc, pc);
    }
}
