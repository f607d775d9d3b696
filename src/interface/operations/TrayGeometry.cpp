/*
 * Turns tray areas into a total weir length by placing the downcomers on a circle. The tower
 * diameter follows from the total area, the side downcomer height from an iterative solution, and
 * the remaining weir positions from sharing the leftover width among the passes. The chords at
 * these positions are then added up and converted from feet to metres.
 */
#include "interface/operations/TrayGeometry.h"

#include <cmath>

#include "foundation/Constants.h"

namespace tov {

namespace {

constexpr double kSquareMetresPerSquareFoot = 0.09290304;
constexpr double kMetresPerFoot = 0.3048;

// Share of the circle's area cut off by a chord at height h.
double SegmentFraction(double h, double diameter)
{
    // At half the diameter m is 0.5 and x is 0, which gives a share of 0.5. Heights outside 0 to
    // the diameter give NaN.
    const double m = h / diameter;
    const double x = 1.0 - 2.0 * m;
    return (std::acos(x) - 2.0 * x * std::sqrt(m * (1.0 - m))) / kPi;
}

}  // namespace

double SolveSegmentHeight(double totalArea, double segmentArea, double diameter, double initialHeight)
{
    const double target = segmentArea / totalArea;
    double h = initialHeight == kUndefinedValue ? 0.1 * diameter : initialHeight;
    for (int i = 0; i < 30; ++i) {
        const double r = SegmentFraction(h, diameter) - target;
        if (std::fabs(r) < 0.001) return h;
        // The slope is a forward difference over 0.01 length units; a NaN from a height outside
        // the circle ends the loop through the finiteness test.
        const double r2 = SegmentFraction(h + 0.01, diameter) - target;
        const double slope = (r2 - r) / 0.01;
        if (slope == 0.0 || !std::isfinite(slope)) return h;
        double step = -r / slope;
        if (std::fabs(step) > 100.0) step = step >= 0.0 ? 100.0 : -100.0;
        h += step;
    }
    return h;
}

double ChordLength(double diameter, double height)
{
    if (height > diameter) return diameter;
    return 2.0 * std::sqrt(height * (diameter - height));
}

int MultipassTrayGeometry(double activeArea, double downcomerArea, long passCount, double& weirLength)
{
    const double A = activeArea / kSquareMetresPerSquareFoot;
    const double B = downcomerArea / kSquareMetresPerSquareFoot;
    const double T = A + 2.0 * B;
    const double D = std::sqrt(4.0 * T / kPi);
    if (passCount == 0 || passCount == static_cast<long>(kUndefinedValue)) return -1;
    if (passCount < 1 || passCount > 5) return -3;
    static constexpr double kSideShare[5] = {1.0, 0.5, 0.34, 0.25, 0.2};
    // With A = 80, B = 10 and two passes, T is 100 and each side segment takes 0.5 x 10, a share
    // of 0.05 of the circle.
    const double h = SolveSegmentHeight(T, kSideShare[passCount - 1] * B, D, kUndefinedValue);
    if (!(h > 0.0)) return -2;
    const double unit = B / D;  // strip widths are fractions of B / D
    double heights[5] = {h, 0.0, 0.0, 0.0, 0.0};
    switch (passCount) {
    case 2: {
        // In each case q is the width of one flow path: the diameter less all downcomer widths,
        // divided by the number of passes.
        const double q = (D - unit - 2.0 * h) / 2.0;
        heights[1] = h + q;
        break;
    }
    case 3: {
        const double W = unit * 8.63 / 12.0;
        const double q = (D - 2.0 * W - 2.0 * h) / 3.0;
        heights[1] = h + q;
        heights[2] = h + q + W;
        break;
    }
    case 4: {
        const double Wc = unit * 6.0 / 12.0, W = unit * 6.78 / 12.0;
        const double q = (D - Wc - 2.0 * h - 2.0 * W) / 4.0;
        heights[1] = h + q;
        heights[2] = h + q + W;
        heights[3] = h + 2.0 * q + W;
        break;
    }
    case 5: {
        const double W1 = unit * 5.66 / 12.0, W2 = unit * 5.5 / 12.0;
        const double q = (D - 2.0 * W1 - 2.0 * h - 2.0 * W2) / 5.0;
        heights[1] = h + q;
        heights[2] = h + q + W2;
        heights[3] = h + 2.0 * q + W2;
        heights[4] = h + 2.0 * q + W1 + W2;
        break;
    }
    default:
        break;
    }
    double length = 0.0;
    // Heights past the centre need no special case, since the chord is the same measured from
    // either side.
    for (long k = 0; k < passCount; ++k) length += ChordLength(D, heights[k]);
    weirLength = length * kMetresPerFoot;
    return 1;
}

}  // namespace tov
