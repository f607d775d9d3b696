/* Bubble points of ethanol and water at atmospheric pressure with the
 * UNIFAC activity-coefficient package: for each liquid composition the
 * bubble temperature, the vapour in equilibrium with it and the activity
 * coefficients of the liquid. */
#include <math.h>
#include <stdio.h>

#include "example_support.h"

#define COMPOUND_COUNT 2
static const char* const kCompounds[COMPOUND_COUNT] = {"Ethanol", "Water"};

int main(void)
{
    static const double kEthanol[] = {0.02, 0.05, 0.1, 0.2, 0.4, 0.6, 0.8, 0.9, 0.95};
    const long unitSet = EXAMPLE_METRIC_SET, overall = 6, liquidType = 1;
    const long kind = 2; /* P and V = 0: the bubble temperature */
    const long liquids = 1, solid = 0, others = 0, init = 0, one = 1, temperatureId = -2;
    const long composition = -4, lnGamma = 5, capacity = COMPOUND_COUNT, keep = 0;
    const double P = 1.01325; /* bar */
    const double anyT = 80.0; /* C; the flash finds the temperature */
    long code = 0;
    size_t k;
    long pkg = ExampleStart("UNIFAC/Ideal/HC", kCompounds, COMPOUND_COUNT);
    long feed = ExampleObject(pkg, "Liquid feed");
    long phases[2];
    phases[0] = ExampleObject(pkg, "Vapour");
    phases[1] = ExampleObject(pkg, "Liquid");

    printf("Bubble points of ethanol and water at %.5f bar (UNIFAC)\n\n", P);
    printf("  %10s %10s %10s %10s %10s\n", "x ethanol", "T [C]", "y ethanol", "gamma EtOH", "gamma H2O");
    for (k = 0; k < sizeof kEthanol / sizeof kEthanol[0]; ++k) {
        const double x[COMPOUND_COUNT] = {kEthanol[k], 1.0 - kEthanol[k]};
        double fractions[2] = {0.0, 1.0};
        double y[COMPOUND_COUNT], g[COMPOUND_COUNT];
        double T = 0.0;
        TovDefineObject(&pkg, &feed, &overall, &P, &anyT, x, &unitSet, &code);
        ExampleCheck(code, "TovDefineObject");
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases, fractions,
                                           &one, &temperatureId, &T, &unitSet, &code);
        ExampleCheck(code, "bubble temperature flash");
        TovGetObjectDoubleArrayValue2(&pkg, &phases[0], &composition, y, &capacity, &keep, &code);
        ExampleCheck(code, "vapour composition");
        /* The activity coefficients of the feed liquid at its bubble point. */
        TovDefineObject(&pkg, &feed, &liquidType, &P, &T, x, &unitSet, &code);
        ExampleCheck(code, "TovDefineObject");
        TovGetObjectDoubleArrayValue2(&pkg, &feed, &lnGamma, g, &capacity, &keep, &code);
        ExampleCheck(code, "ln gamma");
        printf("  %10.3f %10.2f %10.4f %10.4f %10.4f\n", x[0], T, y[0], exp(g[0]), exp(g[1]));
    }

    ExampleStop();
    return 0;
}
