/* The phase envelope of a natural gas with a Peng-Robinson package: traces
 * the dew and bubble lines through the critical point and prints the
 * cricondenbar, the cricondentherm, the critical point and every tenth
 * point of the line above 1 bar, in bar and degrees Celsius. */
#include <stdio.h>

#include "example_support.h"

#define COMPOUND_COUNT 7
#define ITEMS_PER_POINT (COMPOUND_COUNT + 3) /* point type, P, T, K-values */
#define MAX_POINTS 500

static const char* const kCompounds[COMPOUND_COUNT] = {
    "Methane", "Ethane", "Propane", "n-Butane", "n-Pentane", "Carbon Dioxide", "Nitrogen",
};
static const double kFeed[COMPOUND_COUNT] = {0.70, 0.10, 0.08, 0.05, 0.02, 0.03, 0.02};

/* Point types of TovEnvelop's rows. */
enum { kNormal = 0, kUnstable = 1, kCritical = 2, kMaxPressure = 3, kMaxTemperature = 4 };

static double gPoints[MAX_POINTS * ITEMS_PER_POINT];

/* The envelope's points come in internal units: kPa and K. */
static double Bar(double kPa) { return kPa / 100.0; }
static double Celsius(double K) { return K - 273.15; }

static void PrintPoint(const char* label, long row)
{
    const double* p = &gPoints[row * ITEMS_PER_POINT];
    printf("  %-16s %10.2f %10.2f\n", label, Bar(p[1]), Celsius(p[2]));
}

int main(void)
{
    const long internalUnits = 0, overall = 6;
    const double pressure = 200.0, temperature = 250.0; /* kPa, K: the trace starts at this pressure */
    const long noSetPressures = 0;
    const double dewLine = 1.0; /* vapour fraction 1: the dew line first, then on past the critical point */
    long itemsPerPoint = ITEMS_PER_POINT, points = MAX_POINTS;
    long code = 0;
    long feed, row;
    long critical = -1, maxP = -1, maxT = -1;
    long pkg = ExampleStart("Peng-Robinson", kCompounds, COMPOUND_COUNT);

    feed = ExampleObject(pkg, "Feed");
    TovDefineObject(&pkg, &feed, &overall, &pressure, &temperature, kFeed, &internalUnits, &code);
    ExampleCheck(code, "TovDefineObject");
    TovEnvelop(&pkg, &feed, &noSetPressures, NULL, &dewLine, &itemsPerPoint, &points, gPoints, &code);
    ExampleCheck(code, "TovEnvelop");

    for (row = 0; row < points; ++row) {
        const int type = (int)gPoints[row * ITEMS_PER_POINT];
        if (type == kCritical && critical < 0) critical = row;
        if (type == kMaxPressure) maxP = row;
        if (type == kMaxTemperature) maxT = row;
    }
    printf("Phase envelope of a natural gas (Peng-Robinson), %ld points\n\n", points);
    printf("  %-16s %10s %10s\n", "", "P [bar]", "T [C]");
    if (maxP >= 0) PrintPoint("Cricondenbar", maxP);
    if (maxT >= 0) PrintPoint("Cricondentherm", maxT);
    if (critical >= 0) PrintPoint("Critical point", critical);

    printf("\n  %-16s %10s %10s\n", "Line", "P [bar]", "T [C]");
    for (row = 0; row < points; ++row) {
        const int type = (int)gPoints[row * ITEMS_PER_POINT];
        if (row % 10 != 0 && row != points - 1) continue;
        if (type == kUnstable || gPoints[row * ITEMS_PER_POINT + 1] < 100.0) continue; /* below 1 bar */
        PrintPoint(critical < 0 || row < critical ? "dew" : "bubble", row);
    }

    ExampleStop();
    return maxP >= 0 && maxT >= 0 ? 0 : 1;
}
