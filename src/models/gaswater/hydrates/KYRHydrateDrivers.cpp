// Formation drivers of the hydrate object: mixture check, formation pressure
// and temperature over both structures, the stability verdict and the entry
// points with their result and status texts.
#include <algorithm>
#include <cmath>
#include <exception>

#include "models/gaswater/hydrates/HydrateTables.h"
#include "models/gaswater/hydrates/KYRHydrate.h"
#include "foundation/Constants.h"

namespace {
// Solves for the formation point of both hydrate structures, picks the winner and turns it into
// codes and texts. FormationCore checks the mixture first, then solves for pressure, temperature
// or both, and only then gives the stability verdict. The results of each structure wait in member
// arrays until ChooseStructure selects one, and FinishFormationPoint flashes that point again and
// can still reject it. In FormationCore a negative code leaves the caller's temperature and
// pressure alone, while zero or a positive code writes them back, possibly as the undefined
// marker.
const char* const kStructureNames[2] = {"sI", "sII"};
}  // namespace

// Needs at least one hydrate former above the presence threshold. Code 2 is not a failure: the
// calculation goes on without water in the mixture, but as an ordinary rather than a two-phase
// search.
long KYRHydrate::CheckMixture(const double* composition, std::string& message)
{
    bool former = false;
    for (long g : guestIndex)
        if (g != noIndex && composition[g] > presenceThreshold) former = true;
    if (!former) {
        message = StatusMessage(-6);
        return -6;
    }
    if (indexWater != noIndex && composition[indexWater] > presenceThreshold) {
        waterPresent = true;
        return 0;
    }
    waterPresent = false;
    // Two-phase hydrate is refused only when water is not among the compounds at all. If water is
    // listed with a zero amount, the request is downgraded below instead.
    if (indexWater == noIndex && wantTwoPhaseHydrate) {
        message = StatusMessage(-20);
        return -20;
    }
    message = StatusMessage(2);
    wantTwoPhaseHydrate = false;
    return 2;
}

// The marker tests come first so that an unsolved structure can never win a numeric comparison.
int KYRHydrate::ChooseStructure(const double values[2], double tolerance, bool lowerWins, double marker,
                                std::string& name)
{
    if (values[0] == marker && values[1] == marker) {
        name.assign(1, '?');
        return 0;
    }
    if (values[1] == marker) {
        name = "sI";
        return 0;
    }
    if (values[0] == marker) {
        name = "sII";
        return 1;
    }
    // With the pressure tolerance of 1e-5, values of 2500 and 2500.000001 count as equal, and the
    // point of sI is used for both.
    if (std::fabs(values[0] - values[1]) < tolerance) {
        name = "sI and sII";
        return 0;
    }
    // Pressures of 2500 and 1800 with lowerWins give false == true, so index 1 wins. Temperatures
    // of 285 and 279 without it give false == false, so index 0 wins.
    const int winner = (values[0] < values[1]) == lowerWins ? 0 : 1;
    name = kStructureNames[winner];
    return winner;
}

// The missing-value test precedes the range test, so an undefined input is reported as missing and
// not as out of range. Both limits are themselves accepted.
long KYRHydrate::CheckFormationInput(double given, double low, double high, long missingCode, long rangeCode,
                                     int& used, double& result, std::string& message)
{
    used = engine == 0 ? defaultEngine : engine;
    long code = 0;
    if (given == kUndefinedValue)
        code = missingCode;
    else if (given < low || given > high)
        code = rangeCode;
    else if (used != 1 && used != 2)
        code = -7;
    if (code != 0) {
        result = kUndefinedValue;
        message = StatusMessage(code);
    }
    return code;
}

// The ice temperature is reset because WaterActivity does not set it on its path without water;
// otherwise the second structure could start from the ice point of the first.
void KYRHydrate::BeginStructure(int s)
{
    iceTemperature = 273.15;
    if (debugLog) Log(std::string(25, '*') + " Hydrate Structure '" + kStructureNames[s] + "' " + std::string(25, '*'));
    structureMessage[s].clear();
}

// The structure that forms at the lower pressure wins. A refused input returns before either
// structure is solved, with pressure set to the marker.
long KYRHydrate::CalculateFormationPressure(double& pressure, int selectRoot, double T, const double* composition,
                                            std::string& structure, std::string& message)
{
    int used = 0;
    if (const long refused = CheckFormationInput(T, temperatureMin, temperatureMax, 3, 5, used, pressure, message))
        return refused;
    LogCalculationHeader(used, selectRoot, composition, T, pressure, "CalculateFormationPressure");
    for (int s = 0; s < 2; ++s) {
        BeginStructure(s);
        if (used == 1) {
            // T is fixed during this search, so the Langmuir constants are computed once up front.
            // The temperature driver has no such call because T is its unknown.
            CalculateLangmuirMunck(s, T);
            structureStatus[s] = RootByBrentPressure(composition, s, T, formationPressure[s], structureMessage[s]);
        } else {
            // GridSearch takes the temperature by reference, so it works on a copy and both
            // structures start from the same T.
            double t = T;
            structureStatus[s] = GridSearch(formationPressure[s], composition, -1, selectRoot < 0 ? 1 : -1, s, t,
                                            structureMessage[s]);
        }
    }
    const int chosen = ChooseStructure(formationPressure, 1e-5, true, kUndefinedValue, structure);
    pressure = formationPressure[chosen];
    // The pressure goes in twice: by value as the point to flash, and by reference as the result
    // that may be cleared.
    return FinishFormationPoint(chosen, T, pressure, pressure, pressureMin, pressureMax, 7, composition, structure,
                                pressureResultText, message);
}

long KYRHydrate::FinishFormationPoint(int chosen, double T, double P, double& value, double low, double high,
                                      long rangeCode, const double* composition, std::string& structure,
                                      std::string& resultText, std::string& message)
{
    long status = structureStatus[chosen];
    message = structureMessage[chosen];
    if (value != kUndefinedValue) {
        // The loop over the structures ended with sII, so the Langmuir constants are set again for
        // the chosen structure before the flash. The flash has its own message, which keeps the
        // solver's message for the caller.
        labelPhases = true;
        std::string flashMessage;
        CalculateLangmuirMunck(chosen, T);
        FlashFluid(flashMessage, T, P, composition);
        labelPhases = false;
        // A two-phase request does not accept a point where an aqueous phase stands beside another
        // phase. The value is cleared and the code becomes -19.
        if (aqueousPhasePresent && wantTwoPhaseHydrate && phaseCount > 1) {
            value = kUndefinedValue;
            structure.assign(1, '?');
            status = -19;
            message = StatusMessage(-19);
        }
    }
    // Built after the two-phase check but before the range check, so a point rejected for its
    // range still shows its structure in this text.
    resultText = ";" + structure + ";" + phaseLabel;
    if (value != kUndefinedValue && (value > high || value < low)) {
        value = kUndefinedValue;
        structure.assign(1, '?');
        status = rangeCode;
        message = StatusMessage(rangeCode);
    }
    return status;
}

// Mirrors the pressure driver with the opposite choice: the structure that is stable up to the
// higher temperature wins. The grid direction for a given selectRoot also has the opposite sign.
long KYRHydrate::CalculateFormationTemperature(double& temperature, int selectRoot, double P,
                                               const double* composition, std::string& structure,
                                               std::string& message)
{
    int used = 0;
    if (const long refused = CheckFormationInput(P, pressureMin, pressureMax, 4, 6, used, temperature, message))
        return refused;
    LogCalculationHeader(used, selectRoot, composition, temperature, P, "CalculateFormationTemperature");
    for (int s = 0; s < 2; ++s) {
        BeginStructure(s);
        if (used == 1) {
            structureStatus[s] =
                RootByBrentTemperature(composition, s, P, formationTemperature[s], structureMessage[s]);
        } else {
            double p = P;
            structureStatus[s] = GridSearch(p, composition, -2, selectRoot < 0 ? -1 : 1, s, formationTemperature[s],
                                            structureMessage[s]);
        }
    }
    const int chosen = ChooseStructure(formationTemperature, 1e-4, false, kUndefinedValue, structure);
    temperature = formationTemperature[chosen];
    return FinishFormationPoint(chosen, temperature, P, temperature, temperatureMin, temperatureMax, 8, composition,
                                structure, temperatureResultText, message);
}

// Compares in kPa and converts to the user's unit only for the text. Equal pressures count as
// stable, so 2500 against 2500 gives 1. Without one of the pressures stable is -1, and the return
// code is still 0.
long KYRHydrate::CompareWithSystemPressure(double P, double Pform, int& stable, std::string& message)
{
    if (P == kUndefinedValue || Pform == kUndefinedValue) {
        stable = -1;
        message = "I could not find a hydrate formation pressure for this system";
        return 0;
    }
    const std::string format = numberFormats[2];
    const std::string a = Format(format.c_str(), ToPressureUnit(Pform));
    const std::string b = Format(format.c_str(), ToPressureUnit(P));
    if (Pform <= P) {
        stable = 1;
        message = "Hydrate formation pressure <= system pressure (" + a + " <= " + b + ") " + pressureUnit +
                  " - Hydrate Phase is Stable";
    } else {
        stable = 0;
        // An empty text makes FormationCore append nothing, so an unstable point in list mode can
        // still end with the status OK.
        message = listMode ? std::string()
                           : "Hydrate formation pressure > system pressure (" + a + " > " + b + ") " + pressureUnit +
                                 " - Hydrate Phase is Unstable";
    }
    return 0;
}

// The flags are bits: 1 solves for pressure at the given temperature, 2 for temperature at the
// given pressure, and 4 asks for the stability verdict. Both solves read the caller's original
// values, so with flags 3 the second does not depend on the first.
long KYRHydrate::FormationCore(int flags, bool wantTwoPhase, int selectRoot, double& temperature, double& pressure,
                               const double* composition, int& stable, std::string& structure, std::string& result,
                               std::string& status, std::string& message)
{
    // These defaults are what the caller sees if a later step throws, since the normal path sets
    // the result again at the end.
    stable = -1;
    structure.assign(1, '?');
    if (listMode)
        result = "-12321 -12321 UNDEFINED";
    else
        result = flags == 4 ? "UNDEFINED" : "-12321";
    status.clear();
    message.clear();
    double workT = temperature, workP = pressure;
    wantTwoPhaseHydrate = wantTwoPhase;
    flashCount = 0;
    temperatureResultText.clear();
    pressureResultText.clear();

    long code = CheckMixture(composition, message);
    AppendStatus(code, status);
    if (code >= 0) {
        double formationP = kUndefinedValue;
        // The verdict needs a formation pressure too, but with flag 4 alone it stays out of workP.
        // A system pressure of 5000 with a formation pressure of 3000 gives stable = 1 and still
        // returns 5000.
        if (flags & (1 | 4)) {
            code = CalculateFormationPressure(formationP, selectRoot, temperature, composition, structure, message);
            AppendStatus(code, status);
            if (flags & 1) workP = formationP;
        }
        if (flags & 2) {
            double formationT = kUndefinedValue;
            std::string structureT;
            // This code and message replace those of the pressure solve, whose code then survives
            // only in the status text. The structure of the pressure solve is kept when both were
            // asked for.
            code = CalculateFormationTemperature(formationT, selectRoot, pressure, composition, structureT, message);
            AppendStatus(code, status);
            workT = formationT;
            if (!(flags & 1)) structure = structureT;
        }
        // These three codes have already been added to the status and count as success from here
        // on, so they do not block the verdict.
        if (code == 9 || code == 10 || code == 11) code = 0;
        if ((flags & 4) && code == 0) {
            CompareWithSystemPressure(pressure, formationP, stable, message);
            if (!message.empty()) AppendText(status, message);
        }
    }
    const std::string& f0 = numberFormats[0];
    const std::string pair = Format((f0 + ";" + f0).c_str(), workT, workP);
    if (listMode) {
        if (bothMode)
            result = pair + ";" + temperatureResultText + ";" + pressureResultText + ";" + YesNoText(stable);
        else
            result = pair + " " + YesNoText(stable);
        if (status.empty()) status = "OK";
    } else if (flags == 4) {
        result = YesNoText(stable);
    } else if (flags == 1) {
        // The stored text begins with a semicolon, so in both mode the result reads as value,
        // structure and phase label separated by semicolons.
        result = Format(f0.c_str(), workP) + (bothMode ? pressureResultText : "");
    } else if (flags == 2) {
        result = Format(f0.c_str(), workT) + (bothMode ? temperatureResultText : "");
    } else {
        result = "-12321";
    }
    if (code >= 0) {
        temperature = workT;
        pressure = workP;
    }
    return code;
}

// Keeps exceptions from reaching the caller. Temperature and pressure are written only at the end
// of FormationCore, so they still hold the given values after a throw, and FreeRoots drops the
// root functions an interrupted solve left behind.
long KYRHydrate::CalculateHydrateFormation(int flags, bool wantTwoPhase, int selectRoot, double& temperature,
                                           double& pressure, const double* composition, int& stable,
                                           std::string& structure, std::string& result, std::string& status,
                                           std::string& message)
{
    try {
        return FormationCore(flags, wantTwoPhase, selectRoot, temperature, pressure, composition, stable, structure,
                             result, status, message);
    } catch (...) {
        FreeRoots();
        if (debugLog) {
            std::string line = Format("CalculateHydrateFormation (Try/Catch) wantTwoPhase = %d, selectRoot = %d, "
                                      "t = %g, p = %g",
                                      wantTwoPhase ? 1 : 0, selectRoot, temperature, pressure);
            for (long i = 0; i < compoundCount; ++i) line += Format(", z[%ld] = %g", i, composition[i]);
            Log(line + Format(", code = %ld, message = ", kHydrateEFail) + message);
        }
        structure.assign(1, '?');
        message = StatusMessage(kHydrateEFail) + message;
        return kHydrateEFail;
    }
}

// Tries the two-phase hydrate first and repeats without it on any code other than 0.
long KYRHydrate::CalculateHydrateFormationBoth(int flags, int selectRoot, double& temperature, double& pressure,
                                               const double* composition, int& stable, std::string& structure,
                                               std::string& result, std::string& status, std::string& message)
{
    bothMode = true;
    const double givenT = temperature, givenP = pressure;
    const long code = CalculateHydrateFormation(flags, true, selectRoot, temperature, pressure, composition, stable,
                                                structure, result, status, message);
    if (code == 0) return 0;
    // A positive code may have overwritten the inputs with the marker. With flags 3, for example,
    // the second attempt would then be refused for a missing temperature.
    temperature = givenT;
    pressure = givenP;
    return CalculateHydrateFormation(flags, false, selectRoot, temperature, pressure, composition, stable, structure,
                                     result, status, message);
}

// On entry count is the number of points wanted, on return the number traced. Both arrays must
// have room for pointCount values. The returns that refuse the point counts or the engine leave
// result and status as they were passed in.
long KYRHydrate::CalculateHydrateCurve(int pointCount, bool wantTwoPhase, int selectRoot, const double* composition,
                                       int& count, double* pressures, double* temperatures, std::string& result,
                                       std::string& status, std::string& message, double temperatureStart,
                                       double temperatureEnd, double pressureLow, double pressureHigh)
{
    message.clear();
    wantTwoPhaseHydrate = wantTwoPhase;
    flashCount = 0;
    if (pointCount < 1) {
        count = 0;
        message = StatusMessage(21);
        return 21;
    }
    long code = 0;
    try {
        // Points that the trace does not reach keep the marker.
        for (int i = 0; i < pointCount; ++i) pressures[i] = temperatures[i] = kUndefinedValue;
        // A request for 50 points with room for 20 is cut to 20. The limits below then apply to
        // the room as well as to the request, so room for 1001 points is refused even if only 10
        // are wanted.
        count = std::min(count, pointCount);
        if (pointCount < minCurvePoints || count < minCurvePoints) {
            count = 0;
            message = StatusMessage(-13);
            return -13;
        }
        if (pointCount > maxCurvePoints || count > maxCurvePoints) {
            count = 0;
            message = StatusMessage(-14);
            return -14;
        }
        code = CheckMixture(composition, message);
        if (code >= 0) {
            const int used = engine == 0 ? defaultEngine : engine;
            if (used == 1) {
                code = TraceCurveLineSearch(selectRoot, composition, temperatureStart, temperatureEnd, pressureHigh,
                                            pointCount, temperatures, message, pressures, count);
            } else if (used == 2) {
                code = TraceCurveGridSearch(composition, selectRoot, temperatureStart, temperatureEnd, pressureLow,
                                            pressureHigh, pointCount, count, pressures, temperatures, message);
            } else {
                count = 0;
                message = StatusMessage(-7);
                return -7;
            }
        }
    } catch (...) {
        FreeRoots();
        if (debugLog) {
            std::string line = Format("CalculateHydrateCurve (Try/Catch) wantTwoPhase = %d, selectRoot = %d",
                                      wantTwoPhase ? 1 : 0, selectRoot);
            for (long i = 0; i < compoundCount; ++i) line += Format(", z[%ld] = %g", i, composition[i]);
            Log(line + Format(", code = %ld, message = ", kHydrateEFail) + message);
        }
        // There is no return here, so the text below is still built. With a count of zero it
        // consists of the closing marker alone, and the status is Error.
        code = kHydrateEFail;
        message = StatusMessage(kHydrateEFail) + message;
        count = 0;
    }
    const std::string& f0 = numberFormats[0];
    const std::string pattern = f0 + " " + f0 + "  ";
    result.clear();
    for (int i = 0; i < count; ++i) result += Format(pattern.c_str(), temperatures[i], pressures[i]);
    // The marker closes the list, so a reader can take temperature and pressure pairs until it
    // meets a single undefined value.
    result += Format(f0.c_str(), kUndefinedValue);
    status = code >= 0 ? "OK" : "Error";
    return code;
}

// Traces without a direct two-phase request but sets curveTryTwoPhase, which stays set on the
// object after the call.
long KYRHydrate::CalculateHydrateCurveDefault(int selectRoot, const double* composition, double temperatureStart,
                                              double temperatureEnd, double pressureLow, double pressureHigh,
                                              int pointCount, int& count, double* pressures, double* temperatures,
                                              std::string& result, std::string& status, std::string& message)
{
    curveTryTwoPhase = true;
    return CalculateHydrateCurve(pointCount, false, selectRoot, composition, count, pressures, temperatures, result,
                                 status, message, temperatureStart, temperatureEnd, pressureLow, pressureHigh);
}
