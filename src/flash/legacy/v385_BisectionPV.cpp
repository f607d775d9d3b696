/*
 * Finds the temperature for a given vapour fraction: Solve runs the search and asks NextTrial for
 * trial temperatures, each a secant step or a bracket midpoint.
 */
#include "flash/legacy/v385_BisectionPV.h"

#include <cmath>

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_BisectionPV, v385_BisectionPV::kClassId);

int v385_BisectionPV::Flash(FlashFluid& fluid, int initFlag) { return Solve(fluid, initFlag, true); }

double v385_BisectionPV::NextTrial(double current, double value) const { return NextTemperature(current, value); }

double v385_BisectionPV::NextTemperature(double degK, double value) const
{
    const double a = std::fabs(value);
    if (a > myTolerance && a < 1.0 - myTolerance && myLower->temperature < myTwoPhase->temperature) {
        // With 0.4 at 290 and 0.6 at 300, a target of 0.5 gives 295; a result outside the bracket
        // is dropped for bisection.
        const double Ts = degK - (value - myTarget) / ((value - myTwoPhase->value) / (degK - myTwoPhase->temperature));
        if (Ts > myLower->temperature && Ts < myUpper->temperature) return Ts;
    }
    return value <= myTarget ? 0.5 * (degK + myUpper->temperature) : 0.5 * (degK + myLower->temperature);
}
