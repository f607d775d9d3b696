// The tray-efficiency exports. They need no property package and work
// before start-up; every text in and out is a plain NUL-terminated string
// whatever the string mode.
#include <string>
#include <utility>

#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/operations/AmineTrayEfficiency.h"
#include "tovpkg.h"

namespace {

// Runs tray-efficiency calculations for C callers and tells them which methods exist. The three
// calculation exports differ in their last arguments; each packs the common ones into a TrayCall
// and hands it to RunTrayCall. That checks the counts, then the numbers those counts bound, and
// moves everything into a TrayTowerArguments for the API instance. The arrays stay the caller's
// and are passed on as pointers, not copied. Two further exports give the text sizes and the
// method count, and then the names and descriptions themselves.
struct TrayCall {
    // May be null, which RunTrayCall turns into an empty string.
    const char* command;
    char** compoundIds;
    char** trayMessages;
    // Required even when trayMessages is null.
    const long* messageLength;
    const long* trayCount;
    const long* compoundCount;
    // One entry per tray, where a value above 0 means active. When the array is null, the checks
    // treat all trays as active.
    const long* trayActive;
    // The order is repeated in kPerTray, in the fields table of RunTrayCall and in TOV_TRAY_CALL,
    // and TrayValuesPass takes temperature and pressure by index. A change here has to be made in
    // all of these places.
    const double* perTray[13];  // trayDiameter ... liquidViscosity, in the argument order
    // This and the next three are arrays of row pointers, indexed by tray and then by compound.
    // The checks skip a null array and a null row.
    double** liquidFractions;
    double** vapourFractions;
    double** kValues;
    double** feedFractions;
    // Not looked at by TrayValuesPass; the pointer goes straight to the method.
    double** efficiencies;
};

// Every number the call may read obeys the argument rules: per-tray values
// and rows finite (an infinite flow would give efficiencies), and the
// temperature and pressure of an active tray within their ceilings. Inactive
// trays may carry zeros. Missing arrays are left to the method, which names
// the one its command needs.
bool TrayValuesPass(tov::ExportArguments& args, const TrayCall& c, long trays, long compounds,
                    const double* activeArea, const double* downcomerArea)
{
    // Entry k names the array in perTray[k], so a refusal points at the wrong argument if the two
    // orders differ.
    static constexpr const char* kPerTray[13] = {
        "tray diameters", "weir lengths",    "weir heights",     "temperatures",       "pressures",
        "liquid flows",   "vapour flows",    "feed flows",       "liquid densities",   "vapour densities",
        "liquid molar masses", "vapour molar masses", "liquid viscosities"};
    // Covers inactive trays as well: their entries may be zero but must still be finite. The first
    // refused array ends the check, and the caller then returns args.Refusal().
    for (int k = 0; k < 13; ++k)
        if (c.perTray[k] != nullptr && !args.FiniteArray(c.perTray[k], trays, kPerTray[k])) return false;
    for (const auto& [values, what] : {std::pair<const double*, const char*>{activeArea, "active areas"},
                                       {downcomerArea, "downcomer areas"}})
        if (values != nullptr && !args.FiniteArray(values, trays, what)) return false;
    for (const auto& [rows, what] :
         {std::pair<double* const*, const char*>{c.liquidFractions, "liquid fractions"},
          {c.vapourFractions, "vapour fractions"}, {c.kValues, "K-values"}, {c.feedFractions, "feed fractions"}}) {
        if (rows == nullptr) continue;
        // With 2 trays and 3 compounds this reads entries 0 to 2 of rows 0 and 1. Trays count from
        // 0 in the text, so a bad K-value in the second row is reported for tray 1.
        for (long t = 0; t < trays; ++t)
            if (rows[t] != nullptr &&
                !args.FiniteArray(rows[t], compounds, (std::string(what) + " of tray " + std::to_string(t)).c_str()))
                return false;
    }
    // Indices 3 and 4 are the temperatures and pressures in the order of perTray.
    const double* temperature = c.perTray[3];
    const double* pressure = c.perTray[4];
    for (long t = 0; t < trays; ++t) {
        // Zero and negative entries both mean inactive. With {1, 0, 1} the ceilings are tested for
        // trays 0 and 2, and tray 1 may carry zeros.
        if (c.trayActive != nullptr && !(c.trayActive[t] > 0)) continue;
        const std::string tray = " of tray " + std::to_string(t);
        if (temperature != nullptr && !args.Temperature(temperature[t], ("temperature" + tray).c_str())) return false;
        if (pressure != nullptr && !args.Pressure(pressure[t], ("pressure" + tray).c_str())) return false;
    }
    return true;
}

// Common body of the three calculation exports. The arguments after the TrayCall are those that
// the plain export lacks; it passes null for them.
long RunTrayCall(const char* exportName, long* code, const TrayCall& c, const double* h2sFactor,
                 const double* co2Factor, const long* passCount, const double* activeArea,
                 const double* downcomerArea)
{
    return tov::GuardExport(exportName, code, [&]() -> long {
        tov::ExportArguments args(exportName);
        tov::TrayTowerArguments a;
        // The counts come first because they are the lengths of the arrays read by TrayValuesPass.
        if (!args.Count(c.trayCount, "tray count", a.trayCount) ||
            !args.Count(c.compoundCount, "compound count", a.compoundCount))
            return args.Refusal();
        // The messages may be absent; the length, which only bounds them, may not.
        if (!args.Check({tov::ListSizeArg(c.messageLength, "message length")})) return args.Refusal();
        // A null factor skips the check and leaves the value that TrayTowerArguments starts with.
        // The exports that take factors replace null by 1.0 themselves, so this concerns the plain
        // export.
        if (h2sFactor != nullptr && !args.Finite(h2sFactor, "H2S factor", a.h2sFactor)) return args.Refusal();
        if (co2Factor != nullptr && !args.Finite(co2Factor, "CO2 factor", a.co2Factor)) return args.Refusal();
        // Has to follow the count checks and precede the call, so that the method is not started
        // with a refused number.
        if (!TrayValuesPass(args, c, a.trayCount, a.compoundCount, activeArea, downcomerArea))
            return args.Refusal();
        a.compoundIds = c.compoundIds;
        a.trayMessages = c.trayMessages;
        // Dereferenced without a test of its own, because the length check above has already
        // refused a null pointer.
        a.messageLength = *c.messageLength;
        a.trayActive = c.trayActive;
        // Addresses of the struct's pointer members, in the order of perTray, so that the loop can
        // set them by index: k = 3 puts the temperature array into a.temperature. All have the
        // same type, so the compiler would not notice two entries in the wrong order.
        const double** fields[13] = {&a.trayDiameter,   &a.weirLength,     &a.weirHeight,      &a.temperature,
                                     &a.pressure,       &a.liquidFlow,     &a.vapourFlow,      &a.feedFlow,
                                     &a.liquidDensity,  &a.vapourDensity,  &a.liquidMolarMass, &a.vapourMolarMass,
                                     &a.liquidViscosity};
        for (int k = 0; k < 13; ++k) *fields[k] = c.perTray[k];
        a.liquidFractions = c.liquidFractions;
        a.vapourFractions = c.vapourFractions;
        a.kValues = c.kValues;
        a.feedFractions = c.feedFractions;
        a.efficiencies = c.efficiencies;
        // The pointer is passed on without a check here; the two area arrays below have been
        // tested for finite values when present.
        a.passCount = passCount;
        a.activeArea = activeArea;
        a.downcomerArea = downcomerArea;
        // A std::string must not be built from a null pointer, hence the test.
        const std::string command = c.command != nullptr ? std::string(c.command) : std::string();
        return TheAPIInstance().TovTrayTowerEfficiency(command, a, LastMessage);
    });
}

}  // namespace

extern "C" {

// Builds the TrayCall from the parameter names of the export it stands in, so those exports must
// spell their parameters exactly like this. The values follow the member order of TrayCall, since
// the struct is filled by position. The macro is undefined after its last use.
#define TOV_TRAY_CALL                                                                                            \
    TrayCall{command,         compoundIds,    trayMessages,    messageLength,   trayCount,    compoundCount,     \
             trayActive,                                                                                          \
             {trayDiameter, weirLength, weirHeight, temperature, pressure, liquidFlow, vapourFlow, feedFlow,      \
              liquidDensity, vapourDensity, liquidMolarMass, vapourMolarMass, liquidViscosity},                   \
             liquidFractions, vapourFractions, kValues,         feedFractions,   efficiencies}

// The unnamed spare parameters are ignored but hold their places: C callers pass by position, so
// removing one would shift all the arguments after it.
TOVPKG_API long TovTrayTowerEfficiency(const char* command, char** compoundIds, char** trayMessages,
                                       const long* messageLength, const long* trayCount, const long* compoundCount,
                                       const long* trayActive, const double* trayDiameter, const double* weirLength,
                                       const double* weirHeight, const double* temperature, const double* pressure,
                                       const double* liquidFlow, const double* vapourFlow, const double* feedFlow,
                                       const double* liquidDensity, const double* vapourDensity,
                                       const double* liquidMolarMass, const double* vapourMolarMass,
                                       const double* liquidViscosity, const double* /*spareTrayValues1*/,
                                       const double* /*spareTrayValues2*/, double** liquidFractions,
                                       double** vapourFractions, double** kValues, double** feedFractions,
                                       const double* /*spareValues*/, double** efficiencies, long* code)
{
    // The nulls stand for the H2S factor, the CO2 factor, the pass count, the active areas and the
    // downcomer areas, in that order.
    return RunTrayCall("TovTrayTowerEfficiency", code, TOV_TRAY_CALL, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TOVPKG_API long TovTrayTowerEfficiency1(const char* command, char** compoundIds, char** trayMessages,
                                        const long* messageLength, const long* trayCount, const long* compoundCount,
                                        const long* trayActive, const double* trayDiameter, const double* weirLength,
                                        const double* weirHeight, const double* temperature, const double* pressure,
                                        const double* liquidFlow, const double* vapourFlow, const double* feedFlow,
                                        const double* liquidDensity, const double* vapourDensity,
                                        const double* liquidMolarMass, const double* vapourMolarMass,
                                        const double* liquidViscosity, const double* /*spareTrayValues1*/,
                                        const double* /*spareTrayValues2*/, double** liquidFractions,
                                        double** vapourFractions, double** kValues, double** feedFractions,
                                        const double* /*spareValues*/, double** efficiencies, const double* h2sFactor,
                                        const double* co2Factor, long* code)
{
    // Stands in for a factor the caller left null. RunTrayCall reads the factors before it
    // returns, so the address of a local is enough.
    const double one = 1.0;
    return RunTrayCall("TovTrayTowerEfficiency1", code, TOV_TRAY_CALL, h2sFactor != nullptr ? h2sFactor : &one,
                       co2Factor != nullptr ? co2Factor : &one, nullptr, nullptr, nullptr);
}

TOVPKG_API long TovTrayTowerEfficiency2(const char* command, char** compoundIds, char** trayMessages,
                                        const long* messageLength, const long* trayCount, const long* compoundCount,
                                        const long* trayActive, const double* trayDiameter, const double* weirLength,
                                        const double* weirHeight, const double* temperature, const double* pressure,
                                        const double* liquidFlow, const double* vapourFlow, const double* feedFlow,
                                        const double* liquidDensity, const double* vapourDensity,
                                        const double* liquidMolarMass, const double* vapourMolarMass,
                                        const double* liquidViscosity, const double* /*spareTrayValues1*/,
                                        const double* /*spareTrayValues2*/, double** liquidFractions,
                                        double** vapourFractions, double** kValues, double** feedFractions,
                                        const double* /*spareValues*/, double** efficiencies, const double* h2sFactor,
                                        const double* co2Factor, const long* passCount, const double* activeArea,
                                        const double* downcomerArea, long* code)
{
    const double one = 1.0;
    // Only the factors get a default here; a null pass count or area array is passed on as null.
    return RunTrayCall("TovTrayTowerEfficiency2", code, TOV_TRAY_CALL, h2sFactor != nullptr ? h2sFactor : &one,
                       co2Factor != nullptr ? co2Factor : &one, passCount, activeArea, downcomerArea);
}

#undef TOV_TRAY_CALL

// The caller owns both lists and their text buffers, and gives the room per text in nameSize and
// descriptionSize.
TOVPKG_API long TovTrayTowerEfficiencyMethods(char** names, char** descriptions, const long* count,
                                              const long* nameSize, const long* descriptionSize, long* code)
{
    // A list may be null (nothing is copied into it); its size may be null only with it.
    const std::initializer_list<tov::ArgumentRule> rules = {
        tov::CountArg(count, "count"), tov::OptionalListSizeArg(nameSize, names, "name size"),
        tov::OptionalListSizeArg(descriptionSize, descriptions, "description size")};
    return tov::GuardExport("TovTrayTowerEfficiencyMethods", code, rules, [&] {
        // count is dereferenced directly because its rule has been checked by then. A size may be
        // null when its list is null too, and 0 is passed for it.
        return TheAPIInstance().TovTrayTowerEfficiencyMethods(
            names, descriptions, *count, nameSize != nullptr ? *nameSize : 0,
            descriptionSize != nullptr ? *descriptionSize : 0, LastMessage);
    });
}

// Gives the sizes and the count that a caller needs to set up the lists for
// TovTrayTowerEfficiencyMethods.
TOVPKG_API long TovTrayTowerEfficiencyStringSizes(long* nameSize, long* descriptionSize, long* methodCount,
                                                  long* code)
{
    return tov::GuardExport("TovTrayTowerEfficiencyStringSizes", code, [&] {
        // The instance fills locals, so the caller may leave out any of the three outputs. They
        // start at 0 and are copied out whatever the result code is.
        long names = 0, descriptions = 0, methods = 0;
        const long result = TheAPIInstance().TovTrayTowerEfficiencyStringSizes(names, descriptions, methods,
                                                                               LastMessage);
        if (nameSize != nullptr) *nameSize = names;
        if (descriptionSize != nullptr) *descriptionSize = descriptions;
        if (methodCount != nullptr) *methodCount = methods;
        return result;
    });
}

}  // extern "C"
