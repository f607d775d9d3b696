/* Water and steam with the Steam97 package: the saturation temperature at a
 * few pressures, then density, enthalpy, entropy, heat capacity, viscosity
 * and thermal conductivity of liquid water and steam, in bar, degrees
 * Celsius, kg/m3, kJ/kg and cP. */
#include <stdio.h>

#include "example_support.h"

static const char* const kWater[1] = {"Water"};
static const double kPure[1] = {1.0};

/* Standard property ids (docs/reference-tables.md). */
#define SHOWN_COUNT 6
static const long kShownIds[SHOWN_COUNT] = {3, 70, 71, 68, 19, 20};

/* The bubble temperature of pure water at P: flash kind 2 (P, V = 0). */
static double SaturationTemperature(long pkg, long feed, const long* phases, double P)
{
    const long unitSet = EXAMPLE_METRIC_SET, overall = 6;
    const long kind = 2, liquids = 1, solid = 0, others = 0, init = 0, one = 1, temperatureId = -2;
    const double anyT = 100.0; /* C; the flash finds the temperature */
    double fractions[2] = {0.0, 1.0};
    double T = 0.0;
    long code = 0;
    TovDefineObject(&pkg, &feed, &overall, &P, &anyT, kPure, &unitSet, &code);
    ExampleCheck(code, "TovDefineObject");
    TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases, fractions, &one,
                                       &temperatureId, &T, &unitSet, &code);
    ExampleCheck(code, "bubble temperature flash");
    return T;
}

int main(void)
{
    static const struct {
        double P, T; /* bar, C */
        long phaseType; /* 0 vapour, 1 liquid */
    } kStates[] = {
        {1.01325, 25.0, 1}, {1.01325, 150.0, 0}, {10.0, 150.0, 1}, {10.0, 250.0, 0},
        {100.0, 300.0, 1}, {100.0, 400.0, 0},
    };
    static const double kSaturationPressures[] = {1.01325, 10.0, 50.0, 100.0};
    const long unitSet = EXAMPLE_METRIC_SET, shown = SHOWN_COUNT;
    long code = 0;
    long pkg = ExampleStart("Steam97", kWater, 1);
    long feed = ExampleObject(pkg, "Water");
    long phases[2];
    size_t k;
    int i;
    phases[0] = ExampleObject(pkg, "Steam");
    phases[1] = ExampleObject(pkg, "Liquid");

    printf("Saturated water (Steam97)\n\n  %10s %10s\n", "P [bar]", "Tsat [C]");
    for (k = 0; k < sizeof kSaturationPressures / sizeof kSaturationPressures[0]; ++k)
        printf("  %10.3f %10.2f\n", kSaturationPressures[k],
               SaturationTemperature(pkg, feed, phases, kSaturationPressures[k]));

    printf("\nWater and steam (Steam97)\n\n  %8s %7s %-6s %9s %9s %9s %9s %9s %9s\n", "P [bar]", "T [C]", "Phase",
           "rho", "h", "s", "cp", "mu", "k");
    printf("  %8s %7s %-6s %9s %9s %9s %9s %9s %9s\n", "", "", "", "[kg/m3]", "[kJ/kg]", "[kJ/kgK]", "[kJ/kgK]",
           "[cP]", "[W/mK]");
    for (k = 0; k < sizeof kStates / sizeof kStates[0]; ++k) {
        double values[SHOWN_COUNT];
        TovDefineObject(&pkg, &feed, &kStates[k].phaseType, &kStates[k].P, &kStates[k].T, kPure, &unitSet, &code);
        ExampleCheck(code, "TovDefineObject");
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &shown, kShownIds, values, &unitSet, &code);
        ExampleCheck(code, "TovGetMultipleObjectDoubleValuesWithUnit");
        printf("  %8.3f %7.1f %-6s", kStates[k].P, kStates[k].T, kStates[k].phaseType == 0 ? "steam" : "liquid");
        for (i = 0; i < SHOWN_COUNT; ++i) printf(" %9.4g", values[i]);
        printf("\n");
    }

    ExampleStop();
    return 0;
}
