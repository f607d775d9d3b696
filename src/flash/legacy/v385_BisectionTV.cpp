/*
 * Finds the pressure for a given vapour fraction: Solve runs the search and asks NextTrial for
 * trial pressures, each a secant step or a midpoint.
 */
#include "flash/legacy/v385_BisectionTV.h"

#include <cmath>

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_BisectionTV, v385_BisectionTV::kClassId);

int v385_BisectionTV::Flash(FlashFluid& fluid, int initFlag) { return Solve(fluid, initFlag, false); }

double v385_BisectionTV::NextTrial(double current, double value) const { return NextPressure(current, value); }

double v385_BisectionTV::NextPressure(double kpa, double value) const
{
    const double a = std::fabs(value);
    if (a > myTolerance && a < 1.0 - myTolerance && myTwoPhase->pressure > 0.0 &&
        myTwoPhase->pressure < myLower->pressure) {
        const double Ps = kpa - (value - myTarget) / ((value - myTwoPhase->value) / (kpa - myTwoPhase->pressure));
        if (Ps > myLower->pressure && Ps < myUpper->pressure) return Ps;
    }
    // More vapour needs a lower pressure: from 400 with a lower end of 200, a value below the
    // target gives 300.
    return value <= myTarget ? 0.5 * (myLower->pressure + kpa) : 0.5 * (myUpper->pressure + kpa);
}
