// Aqueous phase of the hydrate model: water activity by UNIQUAC over the ten
// inhibitor slots, freezing curves and the ice-point root.
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/FindRootBrent.h"
#include "foundation/numerics/SafeMath.h"
#include "foundation/numerics/SplineInterpolator.h"
#include "models/gaswater/hydrates/HydrateTables.h"
#include "models/gaswater/hydrates/KYRHydrate.h"
#include "models/gaswater/hydrates/KYRHydrateRootFunctions.h"
#include "foundation/Constants.h"

// Produces the mole fraction and activity coefficient of water, either from the current phase
// compositions or from a given inhibitor fraction. WaterActivity fills the slots of aqX, asks
// IceTemperature for the ice point and then evaluates the coefficients at T. That order matters,
// because the ice search runs the same coefficient routine at trial temperatures and overwrites
// aqGamma. At or below the ice point the water counts as pure ice with both values 1, except when
// the inhibitor fraction is given.
void KYRHydrate::WaterActivity(double T, double P, double& xw, double& gw)
{
    std::string message;
    // The liquid is water plus one inhibitor, so a fraction of 0.2 leaves 0.8 water. This branch
    // returns before the ice switch at the end, so xw and gw describe the solution even below its
    // ice point.
    if (givenAqueousMode) {
        for (double& x : aqX) x = 0.0;
        aqX[0] = 1.0 - givenInhibitorFraction;
        aqX[givenInhibitorSlot] = givenInhibitorFraction;
        xw = aqX[0];
        double tice = 273.15;
        if (IceTemperature(tice, message, P) != 0) tice = 273.15;
        iceTemperature = tice;
        AqueousActivityCoefficients(T);
        gw = aqGamma[0];
        return;
    }
    xw = 1.0;
    gw = 1.0;
    if (!(phaseFractions[1] > presenceThreshold) && !(phaseFractions[2] > presenceThreshold)) {
        iceTemperature = 273.15;
        if (debugLog)
            Log(Format("  WaterActivity(Gas Only, tice = %g, xw = %g, gw = %g)", iceTemperature, xw, gw));
        return;
    }
    bool liquidPath = false;
    if (indexWater != noIndex) {
        const double x1 = phaseFractions[1] > presenceThreshold ? phaseCompositions[1][indexWater] : 0.0;
        const double x2 = phaseFractions[2] > presenceThreshold ? phaseCompositions[2][indexWater] : 0.0;
        const int aqueous = x1 > x2 ? 1 : 2;
        xw = std::max(x1, x2);
        if (xw > presenceThreshold) {
            liquidPath = true;
            const std::vector<double>& x = phaseCompositions[aqueous];
            auto at = [&](long index) { return index == noIndex ? 0.0 : x[index]; };
            aqX[0] = x[indexWater];
            aqX[1] = at(indexEthyleneGlycol);
            aqX[2] = at(indexMethanol);
            aqX[3] = at(indexNaClBrine);
            aqX[4] = at(index12PropyleneGlycol) + at(index13PropyleneGlycol);
            aqX[5] = 0.0;
            aqX[6] = at(indexDiethyleneGlycol);
            aqX[7] = at(indexTriethyleneGlycol);
            aqX[8] = at(indexEthanol);
            aqX[9] = at(indexCaCl2);
            // Only the first curve whose inhibitor is present is flagged, so a liquid with several
            // inhibitors takes its ice point from one curve.
            for (bool& flag : inhibitorFlags) flag = false;
            if (aqX[0] > 0.0)
                for (int c = 0; c < hydrate::kFreezingCurves; ++c)
                    if (aqX[hydrate::kFreezingSlot[c]] > 0.0) {
                        inhibitorFlags[c] = true;
                        break;
                    }
            // Components without a slot drop out here, so the rest is scaled to a sum of one: 0.72
            // water and 0.18 methanol become 0.8 and 0.2.
            double sum = 0.0;
            for (double v : aqX) sum += v;
            if (sum > 0.0)
                for (double& v : aqX) v /= sum;
            double tice = 273.15;
            if (IceTemperature(tice, message, P) != 0) tice = 273.15;
            iceTemperature = tice;
            xw = aqX[0];
            AqueousActivityCoefficients(T);
            gw = aqGamma[0];
            if (debugLog)
                Log(Format("  WaterActivity(Liquid%d, tice = %g, xw = %g, gw = %g)", aqueous, iceTemperature, xw, gw));
        }
    }
    // A liquid exists but holds no water, so xw is estimated as what the dissolved guests would
    // leave, using Henry constants; 101.325 brings H from atm to the kPa of the fugacities.
    // iceTemperature is not set on this path and keeps its last value.
    if (!liquidPath) {
        double sum = 0.0;
        for (int g = 0; g < hydrate::kFormerCount; ++g) {
            if (guestIndex[g] == noIndex) continue;
            const double* c = hydrate::kHenry[g];
            const double H = BoundedExp(-(c[0] + c[1] / T + c[2] * SafeLog(T) + c[3] * T) / 1.9867);
            sum += guestFugacity[g] / (H * 101.325);
        }
        xw = 1.0 - sum;
        if (!(xw > 0.0)) xw = 1.0;
        gw = 1.0;
        if (debugLog) Log(Format("  WaterActivity(No Water, tice = %g, xw = %g, gw = %g)", iceTemperature, xw, gw));
    }
    if (iceTemperature >= T) {
        xw = 1.0;
        gw = 1.0;
        if (debugLog) Log(Format("  WaterActivity(Ice, tice = %g, xw = %g, gw = %g)", iceTemperature, xw, gw));
    }
}

// UNIQUAC with a combinatorial and a residual part for each slot. It reads aqX as it stands, so
// the slots must be filled and normalised before the call.
void KYRHydrate::AqueousActivityCoefficients(double T)
{
    const auto& a = hydrate::AqueousA();
    const auto& b = hydrate::AqueousB();
    double tau[hydrate::kAqueousSlots][hydrate::kAqueousSlots];
    for (int i = 0; i < hydrate::kAqueousSlots; ++i)
        for (int j = 0; j < hydrate::kAqueousSlots; ++j)
            tau[i][j] = BoundedExp(-(a[i][j] + b[i][j] * T) / (1.9867 * T));
    double rx = 0.0, qx = 0.0, xl = 0.0;
    for (int i = 0; i < hydrate::kAqueousSlots; ++i) {
        aqL[i] = 5.0 * (hydrate::kSlotR[i] - hydrate::kSlotQ[i]) - (hydrate::kSlotR[i] - 1.0);
        rx += hydrate::kSlotR[i] * aqX[i];
        qx += hydrate::kSlotQ[i] * aqX[i];
        xl += aqX[i] * aqL[i];
    }
    for (int i = 0; i < hydrate::kAqueousSlots; ++i) {
        aqPhi[i] = rx > 0.0 ? hydrate::kSlotR[i] * aqX[i] / rx : 0.0;
        aqTheta[i] = qx > 0.0 ? hydrate::kSlotQ[i] * aqX[i] / qx : 0.0;
    }
    for (int i = 0; i < hydrate::kAqueousSlots; ++i) {
        aqLnGammaC[i] = 0.0;
        aqLnGammaR[i] = 0.0;
        // An absent slot gets a coefficient of 1 and is skipped, because its phi over x would be
        // zero divided by zero.
        if (!(aqX[i] > presenceThreshold)) {
            aqGamma[i] = 1.0;
            continue;
        }
        // For a pure liquid phi, theta and x are all 1, so both logarithms vanish and the
        // combinatorial part is l - l = 0.
        const double phiOverX = aqPhi[i] / aqX[i];
        aqLnGammaC[i] =
            SafeLog(phiOverX) + 5.0 * hydrate::kSlotQ[i] * SafeLog(aqTheta[i] / aqPhi[i]) + aqL[i] - phiOverX * xl;
        double s1 = 0.0, s2 = 0.0;
        for (int j = 0; j < hydrate::kAqueousSlots; ++j) {
            s1 += aqTheta[j] * tau[j][i];
            double denominator = 0.0;
            for (int k = 0; k < hydrate::kAqueousSlots; ++k) denominator += aqTheta[k] * tau[k][j];
            if (denominator > 0.0) s2 += aqTheta[j] * tau[i][j] / denominator;
        }
        aqLnGammaR[i] = hydrate::kSlotQ[i] * (1.0 - SafeLog(s1) - s2);
        aqGamma[i] = BoundedExp(aqLnGammaC[i] + aqLnGammaR[i]);
    }
}

// Positive below the ice point and negative above it. At a water activity of 1 the exponents are
// equal at 790 / 2.888, about 273.5 K; at 0.8 the zero moves down to about 253.9 K.
double KYRHydrate::IceFunction(double T)
{
    AqueousActivityCoefficients(T);
    return BoundedExp(14.484 - 5351.0 / T) * aqX[0] * aqGamma[0] - BoundedExp(17.372 - 6141.0 / T);
}

// The step doubles each time, so with the default settings the trial points are 75, 76, 78, 82,
// 90, 106, 138, 202 and 330 K, and a root near 273 K is bracketed by the last two. A step past
// iceSearchHigh ends the search without a bracket.
bool KYRHydrate::BracketIceTemperature(double& low, double& high)
{
    double previous = iceSearchLow;
    const double f0 = IceFunction(previous);
    double step = temperatureStep;
    for (int k = 1; k < iceSearchSteps; ++k) {
        const double t = previous + step;
        if (t > iceSearchHigh) return false;
        if (IceFunction(t) * f0 < 0.0) {
            low = previous;
            high = t;
            return true;
        }
        previous = t;
        step *= 2.0;
    }
    return false;
}

// A flagged freezing curve takes precedence and the activity root is solved only when no curve
// gives a value. On failure the output is the undefined marker, which WaterActivity replaces by
// 273.15.
long KYRHydrate::IceTemperature(double& iceTemperatureOut, std::string& message, double P)
{
    double curveValue = 0.0;
    for (int c = 0; c < hydrate::kFreezingCurves; ++c) {
        if (!inhibitorFlags[c]) continue;
        double t = freezingCurves_[c]->Evaluate(aqX[hydrate::kFreezingSlot[c]]);
        // Curve 4 is not followed below 250 K.
        if (c == 4 && t < 250.0) t = 250.0;
        curveValue = std::max(curveValue, t);
    }
    if (curveValue > presenceThreshold) {
        iceTemperatureOut = curveValue;
        return 0;
    }
    iceRoot_.reset();
    iceTemperatureOut = kUndefinedValue;
    double low = 0.0, high = 0.0;
    if (!BracketIceTemperature(low, high)) {
        message = StatusMessage(-10);
        return -10;
    }
    iceRoot_ = std::make_unique<KYRIceTemperatureRoot>(*this, P);
    bool converged = false;
    iceTemperatureOut = FindRootBrent(low, high, temperatureTolerance, &converged, *iceRoot_);
    iceRoot_.reset();
    return 0;
}
