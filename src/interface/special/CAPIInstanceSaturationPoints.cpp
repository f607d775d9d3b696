// Bubble and dew points, the cricondentherm and cricondenbar, the flash of
// a feed into the working objects with per-phase values, and the refractive
// index of a petroleum liquid: the calculations the special-properties
// commands hand off.
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "envelopes/EnvelopePoint.h"
#include "flash/BasicFlashObject.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/SafeDivide.h"
#include "interface/exports/CurveExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashExports.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/special/RefractiveIndex.h"
#include "interface/special/SpecialCommandFrame.h"
#include "properties/framework/FlashProcessOptions.h"
#include "tovpkg.h"

namespace {


// The setting that KYRFlash3 switches to 1 for a single flash when the caller asks for fractions
// by volume.
constexpr long kVolumeBasisSetting = 11;

// Formats with the shared answer width and precision, so the numbers in these commands' texts look
// alike.
std::string Fixed(double value) { return tov::special::FormatNumber(value, tov::special::kAnswerWidth, tov::special::kAnswerPrecision); }

// The flash object a kind runs on, as the flash entry picks it.
BasicFlashObject* FlashObjectOfKind(FluidContainer* container, long kind)
{
    // A negative default version shifts the index by 100 for each step: version -1 with kind 5
    // gives 5 + 100 = 105, while version 0 or above uses the kind itself. An index outside the
    // container's range gives null, which the caller must check.
    if (container == nullptr) return nullptr;
    const long version = FlashOptions().defaultFlashVersion;
    const long index = version < 0 ? kind - 100L * version : kind;
    if (index < 0 || index >= FluidContainer::kFlashObjectCount) return nullptr;
    return container->FlashObject(static_cast<int>(index));
}

bool SameTextIgnoringCase(const std::string& a, const char* b)
{
    return tov::special::SameWordIgnoringCase(a, b);
}

}  // namespace

// Kind 2 is the bubble temperature, 3 the dew temperature, 6 the bubble pressure, and any other
// value the dew pressure. Each becomes a flash at a fixed vapour fraction in which one of pressure
// and temperature is known and the other is found.
long CAPIInstance::KYRBubblePointOrDewPoint(long pkgHandle, long feedObj, std::string& result, std::string& status,
                                            const long* objects, double* fractions, long kind, double value,
                                            double* out, std::string& message)
{
    const char* label = "dew point pressure";
    // The starting values describe the dew pressure: flash kind 5 solves for pressure at a known
    // temperature, with everything vapour. The branches below change only what differs; flash kind
    // 1 solves for temperature at a known pressure.
    long flashKind = 5;
    double given[3] = {1.0, 0.0, 0.0};
    bool temperatureOut = false;
    if (kind == 2 || kind == 3) {
        label = kind == 2 ? "bubble point temperature" : "dew point temperature";
        flashKind = 1;
        temperatureOut = true;
    } else if (kind == 6) {
        label = "bubble point pressure";
    }
    // At a bubble point the feed is all liquid, so the vapour fraction is 0 and the first liquid
    // takes 1.
    if (kind == 2 || kind == 6) {
        given[0] = 0.0;
        given[1] = 1.0;
    }
    try {
        const long ids[2] = {-1, -2};
        // The known value goes into its own slot and the unknown is marked undefined. For a bubble
        // temperature at 500 kPa the array starts as 500 and undefined, and the flash leaves the
        // answer in the second slot.
        double values[2] = {temperatureOut ? value : kUndefinedValue, temperatureOut ? kUndefinedValue : value};
        long code = tov::TovLetMultipleObjectDoubleValuesWithUnit(pkgHandle, feedObj, 2, ids, values, 0, message);
        if (code >= 0) {
            // The flash works on a copy, so the caller's fractions change only after it has
            // succeeded.
            double local[4] = {given[0], given[1], given[2], 0.0};
            code = tov::TovEquilibriumObjectFlashWithProps(pkgHandle, 0, flashKind, 2, 0, 0, feedObj, objects, local,
                                                           2, ids, values, 3, message);
            if (code >= 0) {
                if (fractions != nullptr)
                    for (int i = 0; i < 3; ++i) fractions[i] = local[i];
                const double found = temperatureOut ? values[1] : values[0];
                if (out != nullptr) *out = found;
                result = Fixed(found);
                status = "OK";
                return 0;
            }
        }
        // The flash's own code survives only in this text; the method itself returns TOV_E_FAIL
        // for every failure.
        result = tov::CFormat("Error calculating %s : Error Code %ld", label, code);
    } catch (...) {
        result = tov::CFormat("Undefined error calculating %s : Try/Catch", label);
    }
    status = "Error";
    if (out != nullptr) *out = kUndefinedValue;
    return TOV_E_FAIL;
}

// The given value is the pressure, and out receives the temperature.
long CAPIInstance::KYRBubbleTemperature(long pkgHandle, long feedObj, std::string& result, std::string& status,
                                        const long* objects, double* fractions, double pressure, double* out,
                                        std::string& message)
{
    return KYRBubblePointOrDewPoint(pkgHandle, feedObj, result, status, objects, fractions, 2, pressure, out, message);
}

// The given value is the temperature, and out receives the pressure.
long CAPIInstance::KYRBubblePressure(long pkgHandle, long feedObj, std::string& result, std::string& status,
                                     const long* objects, double* fractions, double temperature, double* out,
                                     std::string& message)
{
    return KYRBubblePointOrDewPoint(pkgHandle, feedObj, result, status, objects, fractions, 6, temperature, out,
                                    message);
}

// Traces the dew and the bubble line and keeps the highest temperature (kind 1) or the highest
// pressure (kind 2) found on either. Both kinds return the pressure of that point in out1 and its
// temperature in out2.
long CAPIInstance::KYRCricondenValue(long pkgHandle, long feedObj, std::string& result, std::string& status,
                                     long kind, double* out1, double* out2, std::string& message)
{
    // Sets every output for a failure and yields the return code, so each early exit is a single
    // return.
    auto fail = [&](const std::string& text) {
        result = text;
        status = "Error";
        if (out1 != nullptr) *out1 = kUndefinedValue;
        if (out2 != nullptr) *out2 = kUndefinedValue;
        return TOV_E_FAIL;
    };
    if (kind != 1 && kind != 2)
        return fail(tov::CFormat("Can not calculate %s %s", "cricondenbar / cricondentherm",
                                 "because calculation type not specified."));
    const char* label = kind == 1 ? "cricondentherm" : "cricondenbar";
    try {
        // The list rises from standard pressure through 1000 kPa to 100000 kPa in steps of 1000.
        // Its first entry must stay the lowest, since it is used below as the starting pressure.
        std::vector<double> pressures{kStandardPressure};
        for (int i = 1; i <= 100; ++i) pressures.push_back(1000.0 * i);
        long n = 0;
        if (tov::TovGetSelectedCompoundCount(pkgHandle, &n, message) < 0)
            return fail(tov::CFormat("Could not determine number of selected compounds in %s", label));
        message.clear();
        // The envelope flash starts each trace at the feed's pressure and
        // follows the line from there: a feed above the extreme's pressure
        // would miss it. Both traces start from the lowest pressure of the
        // list instead, so the answer is the feed's composition's alone; the
        // feed gets its own state back afterwards.
        const long stateIds[2] = {-1, -2};
        double feedState[2] = {kUndefinedValue, kUndefinedValue};
        std::string scratch;
        if (tov::TovGetMultipleObjectDoubleValuesWithUnit(pkgHandle, feedObj, 2, stateIds, feedState, 0, scratch) < 0)
            return fail(tov::CFormat("Could not read the state of the feed for %s", label));
        // Restores the feed on every way out from here on, early failures and exceptions included.
        // It holds only pointers, so stateIds and feedState must be declared before it in order to
        // outlive it.
        struct FeedStateGuard {
            long pkg, feed;
            const long* ids;
            const double* state;
            ~FeedStateGuard()
            {
                std::string ignored;
                tov::TovLetMultipleObjectDoubleValuesWithUnit(pkg, feed, 2, ids, state, 0, ignored);
            }
        } restore{pkgHandle, feedObj, stateIds, feedState};
        // Only the pressure is moved; the feed keeps its own temperature.
        const double start[2] = {pressures.front(), feedState[1]};
        if (tov::TovLetMultipleObjectDoubleValuesWithUnit(pkgHandle, feedObj, 2, stateIds, start, 0, scratch) < 0)
            return fail(tov::CFormat("Could not set the feed to %.6g kPa for %s", start[0], label));

        // The marker -12321 lies below any real pressure or temperature, so the first real point
        // replaces it, and an undefined entry in a row cannot become a maximum.
        double tMax = kUndefinedValue, pAtTMax = kUndefinedValue, pMax = kUndefinedValue, tAtPMax = kUndefinedValue;
        // Whether each extreme lies at an end of the curve that holds it:
        // there the curve may only have stopped, not turned. An end that the
        // tracer marked as the critical point or as that extreme is one (the
        // line of a pure compound ends at its critical point).
        bool tMaxAtEnd = false, pMaxAtEnd = false;
        long codes[2] = {0, 0};
        // Vapour fraction 1 traces the dew line and 0 the bubble line. Both are needed because the
        // highest pressure can lie on either side of the critical point.
        const double vapourFractions[2] = {1.0, 0.0};
        for (int trace = 0; trace < 2; ++trace) {
            std::vector<double> points;
            // One row holds the point type, the pressure, the temperature and one value per
            // compound. The call may change the width, so the rows are stepped through with the
            // value it leaves.
            long width = n + 3;
            std::string traceMessage;
            codes[trace] = tov::TovEnvelop(pkgHandle, feedObj, pressures, vapourFractions[trace], 1000, points, &width,
                                           traceMessage);
            message += traceMessage;
            // A failed trace is skipped and the other may still give the answer. A width below 3
            // would have no temperature column, and zero would divide by zero in the row count.
            if (codes[trace] < 0 || width < 3) continue;
            const std::size_t step = static_cast<std::size_t>(width);
            const std::size_t rows = points.size() / step;
            for (std::size_t r = 0; r < rows; ++r) {
                const std::size_t row = r * step;
                const int type = static_cast<int>(points[row]);
                const double p = points[row + 1], t = points[row + 2];
                // A critical point is accepted for both extremes, while a point marked as maximum
                // temperature is excused only for the temperature, and one marked as maximum
                // pressure only for the pressure.
                const bool end = (r == 0 || r + 1 == rows) && type != EnvelopePoint::kCritical;
                // The strict comparison keeps the first of two equal points together with its end
                // flag, so at a point shared by both lines the dew line's entry stands.
                if (t > tMax) {
                    tMax = t;
                    pAtTMax = p;
                    tMaxAtEnd = end && type != EnvelopePoint::kMaxT;
                }
                if (p > pMax) {
                    pMax = p;
                    tAtPMax = t;
                    pMaxAtEnd = end && type != EnvelopePoint::kMaxP;
                }
            }
        }
        // Fails only when neither line could be traced; the text then carries both codes.
        if (codes[0] < 0 && codes[1] < 0)
            return fail(tov::CFormat("Error calculating %s : Error Codes %ld", label, codes[0]) +
                        tov::CFormat("%s and %ld", "", codes[1]));
        // A trace can succeed and still return no usable row, which leaves the requested maximum
        // at its starting marker.
        if ((kind == 1 && tMax == kUndefinedValue) || (kind == 2 && pMax == kUndefinedValue))
            return fail(tov::CFormat("No meaningful values calculated for %s", label));
        // Only the requested extreme is tested. A curve that stops at its highest pressure can
        // still give a cricondentherm if its temperature has already turned back.
        if ((kind == 1 && tMaxAtEnd) || (kind == 2 && pMaxAtEnd)) {
            const double p = kind == 1 ? pAtTMax : pMax;
            const double t = kind == 1 ? tMax : tAtPMax;
            return fail(tov::CFormat("The traced envelope ends at its highest %s (%.6g kPa, %.6g K): the %s lies "
                                     "beyond the traced curve",
                                     kind == 1 ? "temperature" : "pressure", p, t, label));
        }
        const double p = kind == 1 ? pAtTMax : pMax;
        const double t = kind == 1 ? tMax : tAtPMax;
        if (out1 != nullptr) *out1 = p;
        if (out2 != nullptr) *out2 = t;
        // The text has the same order as the outputs, pressure and then temperature, whichever
        // extreme was asked for.
        result = Fixed(p) + " " + Fixed(t);
        status = "OK";
        return 0;
    } catch (...) {
        return fail(tov::CFormat("Undefined error calculating %s : Try/Catch", label));
    }
}

// Puts the known state on the feed, runs the flash, then copies the same count of properties from
// each phase object into that phase's array. Kinds 1 and 5 start from given phase fractions. On
// entry result may hold the word "VOLUME", which asks for fractions by volume; on return it holds
// the outcome text.
long CAPIInstance::KYRFlash3(long pkgHandle, long feedObj, std::string& result, std::string& status,
                             const long* objects, double* fractions, long count, long kind, const long* ids,
                             double* values, double* vapour, double* liquid1, double* liquid2, double* liquid3,
                             std::string& message)
{
    // The number of liquid phases follows from the arrays passed: a third liquid is considered
    // only when there is an array to receive it.
    const long liquids = liquid3 != nullptr ? 3 : 2;
    const bool fractionKind = kind == 1 || kind == 5;
    double saved[4] = {0.0, 0.0, 0.0, 0.0};
    auto fail = [&](const std::string& text) {
        result = text;
        status = "Error";
        for (double* array : {vapour, liquid1, liquid2, liquid3})
            if (array != nullptr)
                for (long i = 0; i < count; ++i) array[i] = kUndefinedValue;
        if (fractionKind && fractions != nullptr)
            for (long i = 0; i < (liquid3 != nullptr ? 4 : 3); ++i) fractions[i] = saved[i];
        return TOV_E_FAIL;
    };
    try {
        BasicFlashObject* volumeFlash = nullptr;
        double previousBasis = 0.0;
        if (fractionKind) {
            // Kind 1 knows the pressure (-1) and kind 5 the temperature (-2). Only that value is
            // written to the feed, since the other state value is what the flash has to find.
            const long wanted = kind == 1 ? -1 : -2;
            for (long i = 0; i < count; ++i)
                if (ids[i] == wanted) {
                    if (tov::TovLetMultipleObjectDoubleValuesWithUnit(pkgHandle, feedObj, 1, &ids[i], &values[i], 0,
                                                                      message) < 0)
                        return fail("Error calculating flash");
                    break;
                }
            if (fractions != nullptr)
                for (long i = 0; i < (liquid2 != nullptr ? 4 : 3); ++i) saved[i] = fractions[i];
            // This must be read before any outcome text is written, because result carries both
            // the request and the answer.
            if (SameTextIgnoringCase(result, "VOLUME")) {
                FluidContainer* container = nullptr;
                std::string scratch;
                GetFluidContainer(pkgHandle, container, scratch);
                if (container == nullptr) message = "No property package is associated with the handle";
                volumeFlash = FlashObjectOfKind(container, kind);
                if (volumeFlash == nullptr) {
                    message = "No property package or flash object is associated with the handle";
                    tov::LogInterfaceDebug("KYRFlash3: " + message);
                    return TOV_E_FAIL;
                }
                // The setting belongs to the package's flash object and would outlast this call.
                // The old value is kept so that later flashes are not left working by volume.
                previousBasis = LetFlashObjectSetting(kVolumeBasisSetting, 1.0, volumeFlash);
            }
        } else if (count > 0 &&
                   tov::TovLetMultipleObjectDoubleValuesWithUnit(pkgHandle, feedObj, count, ids, values, 0, message) <
                       0) {
            return fail("Error calculating flash");
        }
        long code = 0;
        try {
            code = tov::TovEquilibriumObjectFlashWithProps(pkgHandle, 0, kind, liquids, 0, 0, feedObj, objects,
                                                           fractions, count, ids, values, 3, message);
        } catch (...) {
            // The basis is put back here as well, because the exception skips the line after the
            // flash; the outer handler then reports the failure.
            if (volumeFlash != nullptr) LetFlashObjectSetting(kVolumeBasisSetting, previousBasis, volumeFlash);
            throw;
        }
        if (volumeFlash != nullptr) LetFlashObjectSetting(kVolumeBasisSetting, previousBasis, volumeFlash);
        if (code < 0) return fail("Error calculating flash");
        long read = 0;
        double* arrays[4] = {vapour, liquid1, liquid2, liquid3};
        // The objects are in the order vapour, first, second, third liquid, matching the arrays.
        // Phases without an array are skipped, and the fourth object is touched only when a third
        // liquid was requested.
        for (long p = 0; p < liquids + 1; ++p)
            if (arrays[p] != nullptr) {
                std::string scratch;
                read = tov::TovGetMultipleObjectDoubleValuesWithUnit(pkgHandle, objects[p], count, ids, arrays[p], 0,
                                                                     scratch);
            }
        result = "Flash was successfully calculated";
        status = read != 0 ? "WARNING" : "OK";
        return 0;
    } catch (...) {
        return fail("Undefined error calculating three phase flash (Try/Catch)");
    }
}

// Runs two flashes, one at standard pressure for the boiling temperature and molecular weight and
// one at 60 F for the density, then turns the three into the index. The feed is left at the second
// flash's conditions.
long CAPIInstance::KYRRefractiveIndex(long pkgHandle, long feedObj, std::string& result, std::string& status,
                                      const long* objects, double* fractions, double* out, long width, long precision,
                                      std::string& message)
{
    message = "OK";
    double index = kUndefinedValue;
    long code = 0;
    try {
        // The slots are pressure, temperature, molecular weight and density, in the order in which
        // they are read from values below.
        const long ids[4] = {-1, -2, 0, 3};
        double values[4] = {kStandardPressure, kUndefinedValue, kUndefinedValue, kUndefinedValue};
        // Used when the caller passes no fractions: no vapour, all in the first liquid.
        double local[4] = {0.0, 1.0, 0.0, 0.0};
        double* phase = fractions != nullptr ? fractions : local;
        std::string flashMessage;
        code = tov::TovLetMultipleObjectDoubleValuesWithUnit(pkgHandle, feedObj, 4, ids, values, 0, flashMessage);
        if (code >= 0)
            code = tov::TovEquilibriumObjectFlashWithProps(pkgHandle, 0, 2, 2, 0, 0, feedObj, objects, phase, 4, ids,
                                                           values, 3, flashMessage);
        double tb = 0.0, mw = 0.0;
        if (code >= 0) {
            // The temperature and the molecular weight must be taken out now, because the same
            // array is set up again for the second flash.
            tb = values[1];
            mw = values[2];
            values[1] = kTemperature60F;
            // The density from the first flash belongs to the boiling temperature; it is marked
            // undefined so that the second flash supplies the one at 60 F.
            values[3] = kUndefinedValue;
            code = tov::TovLetMultipleObjectDoubleValuesWithUnit(pkgHandle, feedObj, 4, ids, values, 0, flashMessage);
            if (code >= 0)
                code = tov::TovEquilibriumObjectFlashWithProps(pkgHandle, 0, 0, 2, 0, 0, feedObj, objects, phase, 4,
                                                               ids, values, 3, flashMessage);
        }
        if (code < 0) {
            message = "Refractive Index flash error : " + flashMessage;
            code = TOV_E_FAIL;
        } else {
            // Values outside the correlation's range are only logged; the calculation goes on with
            // them.
            if (mw < 70.0)
                tov::LogInterfaceDebug(
                    "Molecular weight is too low, values extrapolated. API 2B5.1 is defined for MW >= 70");
            if (mw > 600.0)
                tov::LogInterfaceDebug(
                    "Molecular weight is too high, values extrapolated. API 2B5.1 is defined for MW <= 600");
            if (tb <= kTemperature60F)
                tov::LogInterfaceDebug("Boiling point is less then 60 F. The predicted index of refraction is unreliable");
            // The correlation takes the boiling point in degrees Rankine: 350 K becomes 630.
            const double tbR = tb * 1.8;
            // Turns the density at 60 F into a specific gravity: 850 / 999.022 is about 0.851.
            const double sg = values[3] / 999.022;
            const double I = tov::special::RefractiveIndexParameter(tbR, mw, sg);
            // Solves I = (n^2 - 1) / (n^2 + 2) for n^2. With I = 0.28 this is 1.56 / 0.72 = 2.167,
            // and the index is about 1.472.
            const double n2 = SafeDivide(1.0 + 2.0 * I, 1.0 - I);
            if (n2 > 0.0) {
                index = std::sqrt(n2);
                // Drops a positive code left by the flashes, so an index that was computed is
                // reported as "OK".
                code = 0;
            } else {
                message = "Negative square root attempted in procedure API 2B5.1";
                code = TOV_E_FAIL;
            }
        }
    } catch (...) {
        message = "Fatal Error (Try/Catch) : Please contact your KYR representative";
        code = TOV_E_FAIL;
    }
    if (code < 0) index = kUndefinedValue;
    if (out != nullptr) *out = index;
    // The number is appended, so any text the caller already had in result stays in front of it.
    result += tov::special::FormatNumber(index, width, precision);
    status = code == 0 ? "OK" : (code < 0 ? "Error" : "Warning");
    return code;
}
