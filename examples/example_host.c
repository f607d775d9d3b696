/* A minimal host: starts TovPkg, builds a Peng-Robinson package for a natural
 * gas, flashes it at a pressure and temperature inside the two-phase region,
 * then at the same pressure and the enthalpy that flash gave, and prints both
 * results in bar and degrees Celsius. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tovpkg.h"

/* Sizes the name list, the feed and every composition buffer. The names and feed fractions are
   matched by position, so a new compound needs an entry in both. */
#define COMPOUND_COUNT 7
#define PHASE_COUNT 2 /* vapour, one liquid */

static const char* const kCompounds[COMPOUND_COUNT] = {
    "Methane", "Ethane", "Propane", "n-Butane", "n-Pentane", "Carbon Dioxide", "Nitrogen",
};
/* A gas rich enough in propane and heavier to drop a liquid at -40 C. */
static const double kFeed[COMPOUND_COUNT] = {0.70, 0.10, 0.08, 0.05, 0.02, 0.03, 0.02};

/* The properties printed for each phase, by standard property id. */
#define SHOWN_COUNT 7
/* PrintResult turns each id into a row of the property table, so an id must lie from -9 to 9
   unless the table constants change too. */
static const long kShownIds[SHOWN_COUNT] = {-2, -1, 8, 9, 3, 0, 1};
/* The property table is read from id -9 up to the highest shown id (9). */
#define TABLE_COUNT 19
/* Subtracting this from an id gives its row: -9 is row 0, 0 is row 9 and 9 is row 18, which makes
   the 19 rows. */
#define TABLE_FIRST_ID (-9)

/* Prints the library's own message text and ends the program with status 1, so code after a failed
   check never runs. The buffer starts as an empty string so that it can be printed even if nothing
   is written to it. */
static void FailWithMessage(const char* what)
{
    char message[1024];
    long length = sizeof message;
    message[0] = '\0';
    TovMessageString(message, &length);
    fprintf(stderr, "%s failed: %s\n", what, message);
    exit(1);
}

/* Negative codes are failures; positive ones are warnings and go on. */
static void Check(long code, const char* what)
{
    if (code < 0) FailWithMessage(what);
}

/* Filled once by ReadPropertyTable and read afterwards by PrintResult and main, both by row
   number. */
static char gNames[TABLE_COUNT][64];
static char gUnits[TABLE_COUNT][32];

/* Fills the shared name and unit tables for one unit set. It has to run before PrintResult, and
   with the unit set whose values will be printed, or the labels would not match the numbers. */
static void ReadPropertyTable(long unitSet)
{
    long ids[TABLE_COUNT];
    /* The descriptions are not printed; the call takes buffers for them, so they get only 8 bytes
       each. */
    char descriptionStorage[TABLE_COUNT][8];
    char* names[TABLE_COUNT];
    char* descriptions[TABLE_COUNT];
    char* units[TABLE_COUNT];
    const long nameSize = sizeof gNames[0];
    const long descriptionSize = sizeof descriptionStorage[0];
    const long unitSize = sizeof gUnits[0];
    long count = TABLE_COUNT;
    long code = 0;
    int k;
    /* The call takes arrays of char pointers, which a two-dimensional char array is not, so each
       row's address is entered separately. */
    for (k = 0; k < TABLE_COUNT; ++k) {
        names[k] = gNames[k];
        descriptions[k] = descriptionStorage[k];
        units[k] = gUnits[k];
    }
    TovGetObjectPropertyTableWithUnit(&unitSet, &count, ids, names, descriptions, units, &nameSize,
                                      &descriptionSize, &unitSize, &code);
    Check(code, "TovGetObjectPropertyTableWithUnit");
    /* Later lookups compute the row from the id without searching, so a table of another length or
       starting at another id would put wrong names beside the values. The program stops instead. */
    if (count != TABLE_COUNT || ids[0] != TABLE_FIRST_ID) {
        fprintf(stderr, "TovGetObjectPropertyTableWithUnit returned %ld entries\n", count);
        exit(1);
    }
}

/* The first unit set whose pressure unit is bar and temperature unit degrees
 * Celsius; its name goes to setName (32 bytes). */
static long FindBarCelsiusSet(char* setName)
{
    long ids[32];
    const long capacity = 32;
    long count = 0;
    long code = 0;
    long k;
    TovGetUnitSets(&count, ids, &capacity, &code);
    Check(code, "TovGetUnitSets");
    /* The second bound keeps the loop inside ids should the reported count exceed the 32 entries
       it holds. */
    for (k = 0; k < count && k < capacity; ++k) {
        const long pressure = 1, temperature = 2;
        char pressureUnit[32], temperatureUnit[32];
        long item = 0;
        TovGetUnitItemFromSetDef(&ids[k], &pressure, pressureUnit, &item, &code);
        Check(code, "TovGetUnitItemFromSetDef");
        TovGetUnitItemFromSetDef(&ids[k], &temperature, temperatureUnit, &item, &code);
        Check(code, "TovGetUnitItemFromSetDef");
        /* The comparison is exact and case-sensitive, and both units must match in the same set. */
        if (strcmp(pressureUnit, "bar") == 0 && strcmp(temperatureUnit, "C") == 0) {
            long itemIds[64], setDefIds[64];
            const long itemCapacity = 64;
            long itemCount = 0;
            /* Only the name is used here; the item arrays just receive the rest of the call's
               output. */
            TovGetUnitSetFromId(&ids[k], setName, &itemCount, itemIds, setDefIds, &itemCapacity, &code);
            Check(code, "TovGetUnitSetFromId");
            return ids[k];
        }
    }
    fprintf(stderr, "No unit set has its pressure in bar and its temperature in C\n");
    exit(1);
}

/* Creates a named object in the package and returns its handle. A negative code ends the program
   in Check, so callers do not test the result. */
static long Register(long pkg, const char* name)
{
    long obj = -1;
    long code = 0;
    TovRegisterObject(&pkg, name, &obj, &code);
    Check(code, "TovRegisterObject");
    return obj;
}

/* Reads the compositions and properties back from the objects, so it shows whatever the latest
   flash left in them. Index 0 of phases and fractions must be the vapour and index 1 the liquid,
   to agree with the headings. */
static void PrintResult(long pkg, long feed, const long* phases, const double* fractions, long unitSet)
{
    static const char* const kHeadings[PHASE_COUNT] = {"Vapour", "Liquid"};
    double x[PHASE_COUNT][COMPOUND_COUNT];
    double values[PHASE_COUNT][SHOWN_COUNT];
    double z[COMPOUND_COUNT];
    const long capacity = COMPOUND_COUNT;
    const long keep = 0;
    const long composition = -4;
    const long shownCount = SHOWN_COUNT;
    long code = 0;
    int p, i;

    TovGetObjectDoubleArrayValue2(&pkg, &feed, &composition, z, &capacity, &keep, &code);
    Check(code, "TovGetObjectDoubleArrayValue2 (feed composition)");
    for (p = 0; p < PHASE_COUNT; ++p) {
        TovGetObjectDoubleArrayValue2(&pkg, &phases[p], &composition, x[p], &capacity, &keep, &code);
        Check(code, "TovGetObjectDoubleArrayValue2 (composition)");
        /* The values are requested in one call and read in the order of kShownIds, so values[p][i]
           belongs to kShownIds[i]. */
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phases[p], &shownCount, kShownIds, values[p], &unitSet,
                                                 &code);
        Check(code, "TovGetMultipleObjectDoubleValuesWithUnit");
    }

    printf("  %-30s %12s %12s %12s\n", "", "Feed", kHeadings[0], kHeadings[1]);
    printf("  %-30s %12s %12.6f %12.6f\n", "Phase fraction", "", fractions[0], fractions[1]);
    printf("  Mole fractions\n");
    for (i = 0; i < COMPOUND_COUNT; ++i)
        printf("    %-28s %12.6f %12.6f %12.6f\n", kCompounds[i], z[i], x[0][i], x[1][i]);
    printf("  Properties\n");
    for (i = 0; i < SHOWN_COUNT; ++i) {
        /* Id 8, for example, gives row 8 + 9 = 17. */
        const int row = (int)(kShownIds[i] - TABLE_FIRST_ID);
        /* The 4 extra bytes hold the space, the two brackets and the terminating zero, so a full
           name and a full unit fit in the 100 bytes. */
        char label[sizeof gNames[0] + sizeof gUnits[0] + 4];
        /* A property with an empty unit is printed without brackets. */
        if (gUnits[row][0] != '\0')
            snprintf(label, sizeof label, "%s [%s]", gNames[row], gUnits[row]);
        else
            snprintf(label, sizeof label, "%s", gNames[row]);
        printf("    %-28s %12s %12.4f %12.4f\n", label, "", values[0][i], values[1][i]);
    }
}

/* The steps depend on each other: start-up, package and compounds, unit set and property table,
   objects, then the two flashes. The second flash reuses the feed, the phase objects and the
   fractions of the first. */
int main(void)
{
    double version = 0.0;
    long build = 0;
    long code = 0;
    long pkg = -1;
    long feed, phases[PHASE_COUNT];
    double fractions[PHASE_COUNT] = {0.0, 0.0};
    char setName[32];
    long unitSet;
    int i;
    const long liqCount = 1, withSolid = 0, othersCount = 0, initFromInput = 0;
    /* The library takes its arguments by address, so even fixed choices such as the flash kind
       need a variable. */
    const long ptKind = 0, phKind = 4;
    const long overall = 6;
    const double pressure = 50.0;     /* bar */
    const double temperature = -40.0; /* C */
    const long enthalpyId = 8;
    const long one = 1;
    double enthalpy = 0.0;

    TovGetPackageVersion(&version, &code);
    Check(code, "TovGetPackageVersion");
    TovGetPackageBuild(&build, &code);
    Check(code, "TovGetPackageBuild");
    printf("TovPkg version %.4f build %ld\n", version, build);

    /* Start-up reads kyr.ini and the compound databases found beside the
     * library. */
    TovInitializePkg(&code);
    Check(code, "TovInitializePkg");

    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    Check(code, "TovAddPkgFromName");
    for (i = 0; i < COMPOUND_COUNT; ++i) {
        TovAddCompound(&pkg, kCompounds[i], &code);
        Check(code, kCompounds[i]);
    }
    printf("Package \"Peng-Robinson\" (handle %ld) with %d compounds\n", pkg, COMPOUND_COUNT);

    /* Chosen before the feed is defined, because 50 and -40 mean bar and degrees Celsius only
       together with this set. */
    unitSet = FindBarCelsiusSet(setName);
    printf("Unit set %ld \"%s\": pressure in bar, temperature in C\n", unitSet, setName);
    ReadPropertyTable(unitSet);

    feed = Register(pkg, "Feed");
    phases[0] = Register(pkg, "Vapour");
    phases[1] = Register(pkg, "Liquid");

    TovDefineObject(&pkg, &feed, &overall, &pressure, &temperature, kFeed, &unitSet, &code);
    Check(code, "TovDefineObject");

    /* The bulk enthalpy of the result comes back with the flash. */
    TovEquilibriumObjectFlashWithProps(&pkg, &initFromInput, &ptKind, &liqCount, &withSolid, &othersCount, &feed,
                                       phases, fractions, &one, &enthalpyId, &enthalpy, &unitSet, &code);
    Check(code, "PT flash");
    printf("\nPT flash at %.1f bar and %.1f C\n", pressure, temperature);
    /* Printed before the second flash, which writes its result to the same phase objects and
       fractions. */
    PrintResult(pkg, feed, phases, fractions, unitSet);

    /* The PH flash takes its enthalpy from the feed's specified value. */
    TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &one, &enthalpyId, &enthalpy, &unitSet, &code);
    Check(code, "TovLetMultipleObjectDoubleValuesWithUnit");
    TovEquilibriumObjectFlash(&pkg, &initFromInput, &phKind, &liqCount, &withSolid, &othersCount, &feed, phases,
                              fractions, &code);
    Check(code, "PH flash");
    /* The enthalpy's unit comes from the table read earlier, at row 8 + 9 = 17. */
    printf("\nPH flash at %.1f bar and %.2f %s\n", pressure, enthalpy, gUnits[enthalpyId - TABLE_FIRST_ID]);
    PrintResult(pkg, feed, phases, fractions, unitSet);

    /* Comes last, after the final use of the package and object handles. */
    TovTerminatePkg(&code);
    Check(code, "TovTerminatePkg");
    return 0;
}
