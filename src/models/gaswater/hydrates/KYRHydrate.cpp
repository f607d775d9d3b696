/*
 * Sets up the hydrate object over a fluid package and gives its calculations their common
 * services: unit conversion, number formatting, status texts and logging. Construction registers
 * the flash objects, finds which package compounds are water, inhibitors or hydrate formers, and
 * builds the freezing curves; destruction hands the flash objects back. Status codes become text
 * through the object's current limits, units and number formats, so a message describes the object
 * as it is when the text is made.
 */
#include "models/gaswater/hydrates/KYRHydrate.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>

#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "foundation/numerics/SplineInterpolator.h"
#include "foundation/numerics/TovRootFunction.h"
#include "models/gaswater/hydrates/HydrateTables.h"

namespace {

[[maybe_unused]] Logger* const kHydrateLoggerAtLoad = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.KYRHydrate");

// The order matters: entry k belongs to the k-th pointer of roles in the constructor, so a name
// moved or inserted here needs the same change there. The positions also agree with the aqueous
// slots that kFreezingSlot names, such as 6 for diethylene glycol.
const char* const kWaterAndInhibitorNames[10] = {"WATER",
                                                 "ETHYLENE GLYCOL",
                                                 "METHANOL",
                                                 "NaClBrine",
                                                 "1,2-PROPYLENE GLYCOL",
                                                 "1,3-PROPYLENE GLYCOL",
                                                 "DIETHYLENE GLYCOL",
                                                 "TRIETHYLENE GLYCOL",
                                                 "ETHANOL",
                                                 "CaCl2"};

}  // namespace

std::vector<MethanolHydratePoint>& MethanolHydrateData()
{
    // No measured table is shipped (see data/hydrates/README.md).
    static std::vector<MethanolHydratePoint> table;
    // Handed out by reference, so points added by a caller stay for the rest of the process.
    return table;
}

// The steps build on each other: the compound count sizes the arrays, and the names must be read
// before the roles and formers can be matched. A compound that is not in the package leaves its
// index at noIndex.
KYRHydrate::KYRHydrate(HydrateFluidAccess* api, long pkg, int mode)
    : listMode(mode), packageHandle(pkg), api_(api), output_(&std::cout)
{
    logger_ = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.KYRHydrate");
    // The null test guards the call, and leaves debugLog false when there is no logger, which Log
    // relies on.
    debugLog = logger_ != nullptr && logger_->Enabled(kLogDebug);
    if (debugLog) Log(std::string(36, '<') + " KYRHydrate " + std::string(36, '>'));

    std::string message;
    long count = 0;
    api_->SelectedCompoundCount(packageHandle, &count, message);
    // A count that is negative or was never set becomes 0, so the arrays below are empty instead
    // of being given a wrapped-around size.
    compoundCount = count > 0 ? count : 0;
    lnPhi.assign(compoundCount, 0.0);
    for (auto& x : phaseCompositions) x.assign(compoundCount, 0.0);

    api_->RegisterObject(packageHandle, "Overall", &overallObject, message);
    api_->RegisterObject(packageHandle, "Vapour", &vapourObject, message);
    api_->RegisterObject(packageHandle, "Liquid1", &liquid1Object, message);
    api_->RegisterObject(packageHandle, "Liquid2", &liquid2Object, message);
    // Vapour first, then the liquids, as the equilibrium flash expects its phase objects.
    phaseObjects[0] = vapourObject;
    phaseObjects[1] = liquid1Object;
    phaseObjects[2] = liquid2Object;

    api_->SelectedCompoundNames(packageHandle, compoundNames, message);
    long* roles[10] = {&indexWater,     &indexEthyleneGlycol,    &indexMethanol,          &indexNaClBrine,
                       &index12PropyleneGlycol, &index13PropyleneGlycol, &indexDiethyleneGlycol,
                       &indexTriethyleneGlycol, &indexEthanol,           &indexCaCl2};
    // Cleared first, because the search below writes only the roles it finds.
    for (long* role : roles) *role = noIndex;
    for (long& g : guestIndex) g = noIndex;
    // Bounded by both the name list and the count, so an index that is found also fits the arrays
    // sized by compoundCount.
    for (long i = 0; i < static_cast<long>(compoundNames.size()) && i < compoundCount; ++i) {
        for (int k = 0; k < 10; ++k)
            if (EqualNoCase(compoundNames[i], kWaterAndInhibitorNames[k])) {
                *roles[k] = i;
                // Ends only the search over roles for this compound. If two compounds match the
                // same name, the later one wins.
                break;
            }
    }
    for (int g = 0; g < hydrate::kFormerCount; ++g)
        for (long i = 0; i < static_cast<long>(compoundNames.size()) && i < compoundCount; ++i)
            if (EqualNoCase(compoundNames[i], hydrate::kFormerNames[g])) {
                guestIndex[g] = i;
                // Here the loop runs over compounds, so the first match wins, unlike in the role
                // search above.
                break;
            }
    // No real fugacity is negative, so an entry that has not been computed can be told from a
    // genuine zero.
    for (double& f : guestFugacity) f = -100.0;

    for (int c = 0; c < hydrate::kFreezingCurves; ++c) {
        double x[hydrate::kFreezingPoints], t[hydrate::kFreezingPoints];
        for (int k = 0; k < hydrate::kFreezingPoints; ++k) {
            x[k] = hydrate::kFreezingX[c][k];
            t[k] = hydrate::kFreezingT[c][k];
        }
        const int n = hydrate::kFreezingPoints;
        // End slopes are those of the first and last segments. For ethylene glycol the low one is
        // (269.26 - 273.15) / 0.03124, about -124.5 K per unit fraction, and the high one (260.15
        // - 239.26) / 0.27684, about 75.5.
        const double low = (t[1] - t[0]) / (x[1] - x[0]);
        const double high = (t[n - 1] - t[n - 2]) / (x[n - 1] - x[n - 2]);
        freezingCurves_[c] = std::make_unique<SplineInterpolator>(x, t, n, kSplineLinear, low, high);
    }

    // RangeMessage picks by position: entry 1 for temperatures, entry 2 for pressures.
    numberFormats[0] = "%21.14e";
    numberFormats[1] = "%7.2f";
    numberFormats[2] = "%12.5e";
}

// The access object and the package must outlive this object, since the four handles are returned
// through them here.
KYRHydrate::~KYRHydrate()
{
    if (debugLog) Log(std::string(36, '>') + " KYRHydrate " + std::string(36, '<'));
    std::string message;
    for (long handle : {overallObject, vapourObject, liquid1Object, liquid2Object})
        api_->UnregisterObject(packageHandle, handle, message);
    FreeRoots();
}

void KYRHydrate::FreeRoots()
{
    // Resetting an empty pointer does nothing, so this may be called before any root exists or
    // more than once.
    pressureRoot_.reset();
    temperatureRoot_.reset();
    iceRoot_.reset();
}

void KYRHydrate::SetDefaultNumberFormat()
{
    char buffer[64];
    // The doubled percent sign leaves a literal one, so the buffer becomes "%21.14e", the
    // constructor's value. The other two formats are left alone.
    std::snprintf(buffer, sizeof buffer, "%%%d.%de", 21, 14);
    numberFormats[0] = buffer;
}

void KYRHydrate::SetUnits(const std::string& temperatureUnitName, const std::string& pressureUnitName)
{
    // A unit that cannot take these values falls back to the internal one.
    temperatureUnit = temperatureUnitName;
    pressureUnit = pressureUnitName;
    // Both conversions are trial runs whose results are dropped; what counts is that a failing one
    // replaces the unit name just stored.
    ToTemperatureUnit(273.15);
    ToPressureUnit(101.325);
}

// The unit is taken by reference because a failed conversion, reported by a negative return,
// overwrites it. From then on the object works in the internal unit, not just for this one value.
double KYRHydrate::FromInternalUnit(double value, const char* unitType, const char* internal, std::string& unit)
{
    std::string message;
    double result = value;
    if (api_->ConvertItemToItem(value, unitType, internal, unit, &result, message) < 0) {
        unit = internal;  // the message then names the unit of the number
        return value;
    }
    return result;
}

double KYRHydrate::ToTemperatureUnit(double value) { return FromInternalUnit(value, "Temperature", "K", temperatureUnit); }

double KYRHydrate::ToPressureUnit(double value) { return FromInternalUnit(value, "Pressure", "kPa", pressureUnit); }

// Takes an int because there are three states: any value other than 0 and 1, such as -1, reads as
// undefined.
std::string KYRHydrate::YesNoText(int stable) const
{
    if (stable == 1) return "YES";
    if (stable == 0) return "NO";
    return "UNDEFINED";
}

// The arguments must match the pattern as in printf, so strings go in as c_str(). Text beyond 8191
// characters is cut off, still terminated.
std::string KYRHydrate::Format(const char* pattern, ...)
{
    char buffer[8192];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

void KYRHydrate::Log(const std::string& line)
{
    // The level is asked again for each line, so raising it later silences an object that started
    // with debug output.
    if (debugLog && logger_->Enabled(kLogDebug)) Logger::Write(line, logger_, kLogDebug);
}

void KYRHydrate::Print(const std::string& text) { *output_ << text << std::flush; }

// The pattern gets the number format and unit first, then the converted numbers.
std::string KYRHydrate::RangeMessage(const char* pattern, double low, double high, bool temperature)
{
    // Both conversions run before the unit name is used, because a failed one changes it.
    const double a = temperature ? ToTemperatureUnit(low) : ToPressureUnit(low);
    const double b = temperature ? ToTemperatureUnit(high) : ToPressureUnit(high);
    const std::string& format = numberFormats[temperature ? 1 : 2];
    const std::string& unit = temperature ? temperatureUnit : pressureUnit;
    // First of two passes. With "%7.2f" and K, "(%s to %s) %s" becomes "(%7.2f to %7.2f) K"; the
    // second pass puts in the numbers, so 200 and 300 read "( 200.00 to  300.00) K".
    const std::string filled = Format(pattern, format.c_str(), format.c_str(), unit.c_str());
    return Format(filled.c_str(), a, b);
}

// Not const, since the range texts convert their limits and that may reset a unit name. They also
// use the limits of the moment, so ask for the text before changing them.
std::string KYRHydrate::StatusMessage(long code)
{
    switch (code) {
    case 0: return "Solution found within acceptable tolerances";
    case 1: return "Hydrate status message was not initialized";
    case 2: return "No water was found in mixture - free water will be assumed";
    case 3: return "Cannot calculate formation pressure because temperature was not specified";
    case 4: return "Cannot calculate formation temperature because pressure was not specified";
    case 5:
        return RangeMessage("Cannot calculate formation pressure because temperature was outside (%s to %s) %s",
                            temperatureMin, temperatureMax, true);
    case 6:
        return RangeMessage("Cannot calculate formation temperature because pressure was outside (%s to %s) %s",
                            pressureMin, pressureMax, false);
    case 7:
        return RangeMessage("Calculated formation pressure was outside (%s to %s) %s", pressureMin, pressureMax,
                            false);
    case 8:
        return RangeMessage("Calculated formation temperature was outside (%s to %s) %s", temperatureMin,
                            temperatureMax, true);
    case 9:
        return "Rigorous solution for hydrate formation pressure was not found within acceptable tolerances most "
               "probable solution was returned";
    case 10:
        return "Rigorous solution for hydrate formation temperature was not found within acceptable tolerances most "
               "probable solution was returned";
    case 11: return "Solution found with relaxed tolerances";
    case 12: return "Suspicious converged solution as phases were different";
    case 13: return "Suspicious converged solution with relaxed tolerances as phases were different";
    case 21: return "MaxPoints was less than or equal to zero";
    case 22: return "Hydrate formation variable was out of range";
    case kHydrateEFail: return "Fatal Error (Try/Catch) : Please contact your KYR representative";
    case -3: return "Could not converge to solution within the maximum allowable iterations";
    case -4: return "Converged interval and function but incorrect slope";
    case -5: return "Converged interval but function failed to converge";
    case -6: return "Hydrate sI or sII can not form for the specified mixture";
    case -7: return "Hydrate formation calculation engine was not recognized";
    case -8: return "Could not pass input data to flash objects";
    case -9: return "Could not retrieve output data from flash objects";
    // Quotes the limits of the ice search, which are kept apart from the temperature range used by
    // codes 5, 8 and -12.
    case -10:
        return RangeMessage("Failed to find ice formation temperature between (%s to %s) %s", iceSearchLow,
                            iceSearchHigh, true);
    case -11:
        return RangeMessage("Failed to find hydrate formation pressure between (%s to %s) %s", pressureMin,
                            pressureMax, false);
    case -12:
        return RangeMessage("Failed to find hydrate formation temperature between (%s to %s) %s", temperatureMin,
                            temperatureMax, true);
    // The cast makes the argument fit %ld whatever integer type the limit has.
    case -13: return Format("Minimum number of points for hydrate curve is %ld", static_cast<long>(minCurvePoints));
    case -14: return Format("Maximum number of points for hydrate curve is %ld", static_cast<long>(maxCurvePoints));
    case -15: return "Could not find any points on the hydrate curve";
    case -16: return "Could not find sufficient points to calculate hydrate curve";
    case -17: return "Calculation converged to a single phase solution";
    case -18: return "Error in empirical hydrate temperature depression calculation";
    case -19: return "Two phase hydrate converged to at least three phase solution";
    case -20: return "Two phase hydrate specified but water is not present in simulation";
    // Keeps the number in the text, so a new code without a case here can still be traced.
    default: return Format("Status code %ld was not recognized.  ", code);
    }
}

void KYRHydrate::AppendStatus(long code, std::string& status)
{
    // Codes 0, 9, 10 and 11 come with a solution and add nothing to the status. Others that are
    // not negative, such as 2 for assumed free water, are still reported.
    if (code == 0 || code == 9 || code == 10 || code == 11) return;
    AppendText(status, StatusMessage(code));
}

// In list mode the newest text goes in front: "A" followed by "B" gives "B;\nA". Otherwise the
// newest text replaces what was there, leaving "B".
void KYRHydrate::AppendText(std::string& status, const std::string& text)
{
    if (!listMode || status.empty())
        status = text;
    else
        status = text + ";\n" + status;
}

// The composition must hold compoundCount values, as all of them are read when debug output is on.
void KYRHydrate::LogCalculationHeader(int engineUsed, int selectRoot, const double* composition, double T, double P,
                                      const std::string& name)
{
    // Leaves before any text is built, so a run without debug output does not pay for the
    // formatting.
    if (!debugLog) return;
    Log(std::string(10, '=') + name + std::string(10, '='));
    Log(std::string("Calculation Engine - ") +
        (engineUsed == 1 ? "Line Search plus Brent's Method" : "Grid Search plus Bisection"));
    Log(wantTwoPhaseHydrate ? "WantTwoPhaseHydrate = True" : "WantTwoPhaseHydrate = False");
    Log(Format("%-28s%14d", "SelectRoot :", selectRoot));
    Log(Format("%-28s%14.5E", "P / kPa :", P));
    Log(Format("%-28s%14.5E", "T / K :", T));
    // The name list may be shorter than the count; such compounds are logged with a blank name and
    // their composition value.
    for (long i = 0; i < compoundCount; ++i)
        Log(Format("%3ld %-24s%14.5E", i, i < static_cast<long>(compoundNames.size()) ? compoundNames[i].c_str() : "",
                   composition[i]));
    // As wide as the title line: a name of 8 characters gives 28 signs.
    Log(std::string(10 + name.size() + 10, '='));
}
