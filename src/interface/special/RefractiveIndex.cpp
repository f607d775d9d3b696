/*
 * Evaluates a * exp(b*tb + c*sg + d*tb*sg) * tb^e * sg^f with a coefficient row picked by
 * molecular weight.
 */
#include "interface/special/RefractiveIndex.h"

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"

namespace tov::special {

double RefractiveIndexParameter(double tb, double mw, double sg)
{
    struct Row {
        double a, b, c, d, e, f;
    };
    static constexpr Row kLight{0.02266, 0.0003905, 2.468, -0.0005704, 0.0572, -0.72};
    static constexpr Row kHeavy{0.02341, 0.0006464, 5.144, -0.0003289, -0.407, -3.333};
    // A weight of exactly 300 takes kLight; NaN fails the comparison and takes kHeavy.
    const Row& r = mw <= 300.0 ? kLight : kHeavy;
    return r.a * BoundedExp(r.b * tb + r.c * sg + r.d * tb * sg) * SafePow(tb, r.e) * SafePow(sg, r.f);
}

}  // namespace tov::special
