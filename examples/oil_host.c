/* An oil characterised from its distillation curve and flashed: the oil
 * manager of a Peng-Robinson package cuts a crude from its true boiling
 * point curve and density into pseudo-compounds, installs them as compounds
 * of the package, and the oil is flashed at atmospheric pressure over a
 * range of temperatures. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "example_support.h"

#define MAX_COMPOUNDS 64
#define TEXT_SIZE 8192

static char gText[TEXT_SIZE];

/* One oil command; stops on anything but success. */
static const char* Oil(long pkg, const char* command)
{
    char status[256];
    const long textSize = TEXT_SIZE, statusSize = sizeof status;
    long code = 0;
    gText[0] = '\0';
    TovOil(&pkg, command, &textSize, &statusSize, gText, status, &code);
    if (code != 0) {
        fprintf(stderr, "%s: %s (%s)\n", command, gText, status);
        exit(1);
    }
    return gText;
}

int main(void)
{
    /* True boiling point curve: volume percent distilled and K. */
    static const struct {
        int percent;
        int kelvin;
    } kTbp[] = {{0, 330}, {10, 380}, {30, 440}, {50, 500}, {70, 560}, {90, 640}, {100, 700}};
    static const char* const kLightEnds[3] = {"Methane", "Ethane", "Propane"};
    static const double kTemperatures[] = {50.0, 100.0, 150.0, 200.0, 250.0, 300.0, 350.0};
    const long unitSet = EXAMPLE_METRIC_SET, overall = 6;
    const long kind = 0, liquids = 1, solid = 0, others = 0, init = 0;
    const double P = 1.01325; /* bar */
    double z[MAX_COMPOUNDS];
    char command[128];
    long count = 0, code = 0, i;
    size_t k;
    char* word;
    long pkg = ExampleStart("Peng-Robinson", kLightEnds, 3);
    long feed = ExampleObject(pkg, "Crude");
    long phases[2];
    phases[0] = ExampleObject(pkg, "Vapour");
    phases[1] = ExampleObject(pkg, "Liquid");

    Oil(pkg, "AddOil Crude");
    Oil(pkg, "AddAssay Crude TBP");
    Oil(pkg, "AssayBulkValue Crude TBP LD60 850"); /* liquid density at 60 F, kg/m3 */
    for (k = 0; k < sizeof kTbp / sizeof kTbp[0]; ++k) {
        snprintf(command, sizeof command, "AddDistillationCurve Crude TBP %d %d", kTbp[k].percent, kTbp[k].kelvin);
        Oil(pkg, command);
    }
    Oil(pkg, "Cut Crude TBP");
    Oil(pkg, "InstallOil Crude TBP");

    /* One mole fraction per compound of the package, the light ends first. */
    Oil(pkg, "GetOilComposition Crude TBP");
    for (word = strtok(gText, ";"); word != NULL && count < MAX_COMPOUNDS; word = strtok(NULL, ";"))
        z[count++] = strtod(word, NULL);
    printf("Crude cut from its TBP curve (Peng-Robinson), %ld compounds in all\n\n", count);
    printf("  %-24s %12s %10s\n", "Cut", "Mole frac.", "MW");
    for (i = 0; i < count; ++i) {
        if (z[i] == 0.0) continue; /* the light ends, absent from this crude */
        char name[64];
        double mw = 0.0;
        const long size = sizeof name, one = 1;
        TovSelectedCompoundStringProperty(&pkg, &i, "Name", name, &size, &code);
        ExampleCheck(code, "TovSelectedCompoundStringProperty");
        TovSelectedCompoundDoubleProperty(&pkg, &i, "MolecularWeight", &mw, &one, &code);
        ExampleCheck(code, "TovSelectedCompoundDoubleProperty");
        printf("  %-24s %12.6f %10.2f\n", name, z[i], mw);
    }

    printf("\nFlashed at %.5f bar\n\n  %8s %16s\n", P, "T [C]", "Vapour fraction");
    for (k = 0; k < sizeof kTemperatures / sizeof kTemperatures[0]; ++k) {
        double fractions[2] = {0.0, 0.0};
        TovDefineObject(&pkg, &feed, &overall, &P, &kTemperatures[k], z, &unitSet, &code);
        ExampleCheck(code, "TovDefineObject");
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases, fractions, &code);
        ExampleCheck(code, "PT flash");
        printf("  %8.1f %16.4f\n", kTemperatures[k], fractions[0]);
    }

    ExampleStop();
    return 0;
}
