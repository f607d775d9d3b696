/*
 * Extends the working arrays of a cut assay to its initial and final boiling points and lays six
 * cubic curves through the result. The cumulative mass fraction is set to 0 and 1 at these ends,
 * while density and molecular weight there come from straight lines through the two outermost
 * points on each side.
 */
#include "oil/WorkingArrayCurves.h"

#include <cmath>

#include "foundation/KYRException.h"
#include "oil/KYRAssay.h"

namespace {

// Straight line through two points evaluated at x; the mean of the two y
// when their x coincide.
double LineAt(double x1, double y1, double x2, double y2, double x)
{
    if (std::fabs(x2 - x1) < 1e-12) return (y1 + y2) / 2.0;
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

}  // namespace

std::unique_ptr<WorkingArrayCurves> BuildWorkingArrayCurves(const KYRAssay& assay)
{
    const std::vector<double> nbp = assay.nbp, ald = assay.ald, amw = assay.amw, cumMass = assay.cumMass;
    const size_t n = nbp.size();
    // The end lines below read the first two and last two elements, so fewer than two points would
    // index outside the arrays.
    if (n < 2 || ald.size() != n || amw.size() != n || cumMass.size() != n)
        throw KYRException("Assay " + assay.Name() + " has no working arrays to blend from - cut it first");
    const double ibp = assay.InitialBoilingPoint, fbp = assay.FinalBoilingPoint;
    // Boiling points 300 and 320 with densities 800 and 810 give 795 at an initial boiling point
    // of 290.
    const double dLow = LineAt(nbp[0], ald[0], nbp[1], ald[1], ibp);
    const double dHigh = LineAt(nbp[n - 2], ald[n - 2], nbp[n - 1], ald[n - 1], fbp);
    const double mLow = LineAt(nbp[0], amw[0], nbp[1], amw[1], ibp);
    const double mHigh = LineAt(nbp[n - 2], amw[n - 2], nbp[n - 1], amw[n - 1], fbp);

    struct Column {
        // The references bind to the local copies made above, which live until the function
        // returns.
        const std::vector<double>& x;
        const std::vector<double>& y;
        double x0, y0, x1, y1;
    };
    const Column columns[6] = {
        {nbp, cumMass, ibp, 0.0, fbp, 1.0}, {nbp, ald, ibp, dLow, fbp, dHigh}, {nbp, amw, ibp, mLow, fbp, mHigh},
        {cumMass, nbp, 0.0, ibp, 1.0, fbp}, {cumMass, ald, 0.0, dLow, 1.0, dHigh}, {cumMass, amw, 0.0, mLow, 1.0, mHigh},
    };
    auto record = std::make_unique<WorkingArrayCurves>();
    for (int c = 0; c < 6; ++c) {
        auto curve = std::make_unique<KYRCurve>();
        const Column& col = columns[c];
        // The end points go in first and last, so x ascends only if the array itself ascends and
        // lies between them.
        curve->addpoint(col.x0, col.y0);
        for (size_t j = 0; j < n; ++j) curve->addpoint(col.x[j], col.y[j]);
        curve->addpoint(col.x1, col.y1);
        curve->BuildInterpolation("CUBIC");
        curve->SetExtrapolation(c == 3 ? "CURVE" : "ZEROCURVE", c == 3 ? "CURVE" : "ZEROCURVE");
        record->curves.push_back(std::move(curve));
    }
    return record;
}

void DeleteCurveList(WorkingArrayCurves& record) { record.curves.clear(); }
