// Critical-point and spinodal exports: methods and C exports.
#include "interface/StabilityLimitExports.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "envelopes/TovStbLimit.h"
#include "interface/CAPIInstance.h"
#include "interface/MethodFrame.h"
#include "tovpkg.h"
#include "units/TovUnitSystem.h"

namespace {

// Written to the point outputs before any work, so that a refused estimate or an unusable package
// handle leaves this marker there instead of the caller's own input.
constexpr double kUnset = -12321.0;
// These ids name the quantity in unit conversions. ConvertToInternal takes the unit set before the
// id, ConvertFromInternal the id before the unit set; both are plain longs, so a swap would
// compile unnoticed.
constexpr long kPressureId = -1;
constexpr long kVolumeId = 2;
constexpr long kTemperatureId = -2;

// The two overloads let the C exports turn null argument pointers into defaults, and let the point
// methods read in/out arguments that may be null.
long ValueOr(const long* value, long fallback) { return value != nullptr ? *value : fallback; }
double ValueOr(const double* value, double fallback) { return value != nullptr ? *value : fallback; }

// Message "OK", the initialised test, the entry line, work() under a
// catch-all; a negative result becomes E_FAIL with the error line.
template <class Work>
long StabilityCall(const char* name, std::string& message, Work&& work)
{
    // Set first, so the work needs to write a message only when it has something to report. A call
    // refused for missing initialisation returns before the entry line and so logs neither Enter
    // nor Exit.
    message = "OK";
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    tov::FrameLog(std::string(name) + ": Enter", kLogDebug);
    long result = TOV_E_FAIL;
    try {
        result = work();
    } catch (...) {
        // Replaces whatever text the work had written before it threw. Catching here also makes
        // sure that the error and exit lines below are still logged.
        message = "API-Try/Catch.";
        result = TOV_E_FAIL;
    }
    // Negative codes are all folded into TOV_E_FAIL, while positive ones pass through: the result
    // 1 of a truncated curve reaches the caller together with its message.
    if (result < 0) {
        result = TOV_E_FAIL;
        tov::FrameLog(std::string(name) + ": " + message, kLogError);
    }
    tov::FrameLog(std::string(name) + ": Exit", kLogDebug);
    return result;
}

// The package's calculator and the unit system; null calculator on failure.
long Prepare(long pkgHandle, std::unique_ptr<TovStbLimit>& calculator, TovUnitSystem*& units, std::string& message)
{
    CAPIInstance& api = TheAPIInstance();
    TOVPropertyPackage* package = nullptr;
    const long result = api.SafeGetPropertyPackagePointer(pkgHandle, package, message);
    // A nonzero result is handed on as it is. A zero result with a null package is turned into
    // TOV_E_FAIL, because callers take 0 to mean that the calculator exists.
    if (result != 0 || package == nullptr) return result != 0 ? result : TOV_E_FAIL;
    calculator = std::make_unique<TovStbLimit>(package);
    // The unit look-up writes to a scratch text and its result is not tested, so a missing unit
    // system neither fails the call nor changes the message. Callers must test units for null
    // before converting.
    std::string scratch;
    api.SafeGetUnitsPointer(units, scratch);
    return 0;
}

// The checks of the caller's estimates, in this order; the last failing
// one's message stays.
long CheckEstimates(const double* P, const double* V, const double* T, std::string& message)
{
    // A null pointer skips its check, which is how the critical point leaves out the volume. Zero
    // is refused like a negative value. With P = -1 and T = 0 both tests fail, and the temperature
    // message is the one returned.
    long result = 0;
    if (P != nullptr && *P <= 0.0) {
        message = "User estimate was lower than zero pressure.";
        result = TOV_E_FAIL;
    }
    if (V != nullptr && *V <= 0.0) {
        message = "User estimate was lower than zero volume.";
        result = TOV_E_FAIL;
    }
    if (T != nullptr && *T <= 0.0) {
        message = "User estimate was lower than zero temperature.";
        result = TOV_E_FAIL;
    }
    return result;
}

}  // namespace

namespace tov {

long TovCriticalPoint(long pkgHandle, long flags, long /*reserved*/, const double* composition, double* pressure,
                      double* temperature, long unitSetId, std::string& message)
{
    return StabilityCall("TovCriticalPoint", message, [&]() -> long {
        // The same pointers carry the estimates in and the results out, so they must be read
        // before the next lines overwrite them with kUnset.
        double P = ValueOr(pressure, 0.0);
        double T = ValueOr(temperature, 0.0);
        if (pressure != nullptr) *pressure = kUnset;
        if (temperature != nullptr) *temperature = kUnset;
        std::unique_ptr<TovStbLimit> calculator;
        TovUnitSystem* units = nullptr;
        long result = Prepare(pkgHandle, calculator, units, message);
        if (result != 0) return result;
        // Without the estimate flag the numbers go to the calculator unconverted and unchecked.
        if ((flags & TovStbLimit::kUserEstimate) != 0 && units != nullptr) {
            P = units->ConvertToInternal(P, unitSetId, kPressureId);
            T = units->ConvertToInternal(T, unitSetId, kTemperatureId);
            // The check has to follow the conversion: on a temperature scale with an offset, a
            // negative reading can still be a valid estimate once it is in internal units.
            if (const long refused = CheckEstimates(&P, nullptr, &T, message)) return refused;
        }
        // P and T go in as starting values and are read back below as the results. T comes first
        // in the argument list and P last.
        result = calculator->CalculateCriticalPoint(T, message, static_cast<int>(flags), composition, P);
        // With a good result but no unit system neither branch runs, and the outputs keep kUnset.
        if (result >= 0 && units != nullptr) {
            if (pressure != nullptr) *pressure = units->ConvertFromInternal(P, kPressureId, unitSetId);
            if (temperature != nullptr) *temperature = units->ConvertFromInternal(T, kTemperatureId, unitSetId);
        } else if (result < 0) {
            // On failure the caller receives the calculator's last P and T in internal units, not
            // in those of the unit set. TovSpinodalPoint differs here: it leaves kUnset in place.
            if (pressure != nullptr) *pressure = P;
            if (temperature != nullptr) *temperature = T;
        }
        return result;
    });
}

long TovSpinodalPoint(long pkgHandle, long flags, long /*reserved*/, const double* composition, double* pressure,
                      double* volume, double* temperature, long unitSetId, std::string& message)
{
    return StabilityCall("TovSpinodalPoint", message, [&]() -> long {
        // Read before the loop below resets the outputs, since the estimates arrive through the
        // same pointers.
        double P = ValueOr(pressure, 0.0);
        double V = ValueOr(volume, 0.0);
        double T = ValueOr(temperature, 0.0);
        for (double* out : {pressure, volume, temperature})
            if (out != nullptr) *out = kUnset;
        std::unique_ptr<TovStbLimit> calculator;
        TovUnitSystem* units = nullptr;
        long result = Prepare(pkgHandle, calculator, units, message);
        if (result != 0) return result;
        if ((flags & TovStbLimit::kUserEstimate) != 0 && units != nullptr) {
            P = units->ConvertToInternal(P, unitSetId, kPressureId);
            V = units->ConvertToInternal(V, unitSetId, kVolumeId);
            T = units->ConvertToInternal(T, unitSetId, kTemperatureId);
            if (const long refused = CheckEstimates(&P, &V, &T, message)) return refused;
        }
        // The calculator's interface asks for these two, but their values are not passed on to the
        // caller.
        double extra = 0.0;
        int extraCode = 0;
        result = calculator->CalculateSpinodalPoint(V, T, static_cast<int>(flags), composition, P, extra, extraCode,
                                                    message);
        // There is no branch for a negative result, so after a failed calculation all outputs that
        // were supplied still hold kUnset.
        if (result >= 0 && units != nullptr) {
            if (pressure != nullptr) *pressure = units->ConvertFromInternal(P, kPressureId, unitSetId);
            if (volume != nullptr) *volume = units->ConvertFromInternal(V, kVolumeId, unitSetId);
            if (temperature != nullptr) *temperature = units->ConvertFromInternal(T, kTemperatureId, unitSetId);
        }
        return result;
    });
}

long TovSpinodalCurve(long pkgHandle, long flags, double step, long /*reserved*/, const double* composition,
                      long maxPoints, std::vector<double>& pressures, std::vector<double>& volumes,
                      std::vector<double>& temperatures, std::vector<long>& codes, long unitSetId,
                      std::string& message)
{
    return StabilityCall("TovSpinodalCurve", message, [&]() -> long {
        std::unique_ptr<TovStbLimit> calculator;
        TovUnitSystem* units = nullptr;
        long result = Prepare(pkgHandle, calculator, units, message);
        if (result != 0) return result;
        if ((flags & TovStbLimit::kUserEstimate) != 0 && units != nullptr) {
            const bool all = !pressures.empty() && !volumes.empty() && !temperatures.empty();
            if (all) pressures[0] = units->ConvertToInternal(pressures[0], unitSetId, kPressureId);
            if (!volumes.empty()) volumes[0] = units->ConvertToInternal(volumes[0], unitSetId, kVolumeId);
            if (!temperatures.empty())
                temperatures[0] = units->ConvertToInternal(temperatures[0], unitSetId, kTemperatureId);
            // An empty vector means that no estimate was supplied; it becomes a null pointer, and
            // its check is skipped. Only the first element counts as the estimate.
            if (const long refused = CheckEstimates(pressures.empty() ? nullptr : &pressures[0],
                                                    volumes.empty() ? nullptr : &volumes[0],
                                                    temperatures.empty() ? nullptr : &temperatures[0], message))
                return refused;
        }
        std::vector<double> scratch;
        // The calculator works on int codes while the interface uses long, so the codes are
        // converted here and copied back after the call, even when it fails.
        std::vector<int> kinds(codes.begin(), codes.end());
        result = calculator->CalculateSpinodalCurve(volumes, temperatures, static_cast<int>(flags), step,
                                                    composition, pressures, scratch, kinds, message);
        codes.assign(kinds.begin(), kinds.end());
        if (result >= 0 && units != nullptr) {
            // The smallest of the four sizes bounds the loop, so no vector is indexed past its
            // end.
            const size_t n = std::min({pressures.size(), volumes.size(), temperatures.size(), codes.size()});
            // A negative maxPoints is raised to 0 before the cast, which would otherwise turn it
            // into a huge size. With 120 points and a maxPoints of 50, r is 50: the first 50 are
            // converted, the rest are dropped and the result is 1.
            const size_t r = std::min(n, static_cast<size_t>(std::max(maxPoints, 0L)));
            for (size_t i = 0; i < r; ++i) {
                pressures[i] = units->ConvertFromInternal(pressures[i], kPressureId, unitSetId);
                volumes[i] = units->ConvertFromInternal(volumes[i], kVolumeId, unitSetId);
                temperatures[i] = units->ConvertFromInternal(temperatures[i], kTemperatureId, unitSetId);
            }
            if (r < n) {
                result = 1;
                message = "Had to truncate the returned number of points.";
                // All four vectors are cut to the same length, because the C export refuses
                // vectors of differing sizes.
                pressures.resize(r);
                volumes.resize(r);
                temperatures.resize(r);
                codes.resize(r);
            }
        }
        return result;
    });
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovCriticalPoint(const long* pkgHandle, const long* flags, const long* reserved,
                                 const double* composition, double* pressure, double* temperature,
                                 const long* unitSetId, long* code)
{
    // Null arguments fall back to handle -1, flags 0 and unit set 0. The message goes straight
    // into LastMessage, where the caller can find it after the call.
    tov::GuardExport("TovCriticalPoint", code, [&] {
        return tov::TovCriticalPoint(ValueOr(pkgHandle, -1), ValueOr(flags, 0), ValueOr(reserved, 0), composition,
                                     pressure, temperature, ValueOr(unitSetId, 0), LastMessage);
    });
}

TOVPKG_API void TovSpinodalPoint(const long* pkgHandle, const long* flags, const long* reserved,
                                 const double* composition, double* pressure, double* volume, double* temperature,
                                 const long* unitSetId, long* code)
{
    tov::GuardExport("TovSpinodalPoint", code, [&] {
        return tov::TovSpinodalPoint(ValueOr(pkgHandle, -1), ValueOr(flags, 0), ValueOr(reserved, 0), composition,
                                     pressure, volume, temperature, ValueOr(unitSetId, 0), LastMessage);
    });
}

TOVPKG_API void TovSpinodalCurve(const long* pkgHandle, const long* flags, const double* step, const long* reserved,
                                 const double* composition, long* maxPoints, double* pressures, double* volumes,
                                 double* temperatures, long* pointCodes, const long* unitSetId, long* code)
{
    tov::GuardExport("TovSpinodalCurve", code, [&]() -> long {
        std::vector<double> P, V, T;
        std::vector<long> codes;
        const long flagValue = ValueOr(flags, 0);
        // The first element of each array is then an input. Pushing it makes the vectors
        // non-empty, which is how the method recognises an estimate; the code 0 keeps the fourth
        // vector at the same length for the size test below.
        if ((flagValue & 1) != 0 && pressures != nullptr && volumes != nullptr && temperatures != nullptr) {
            P.push_back(pressures[0]);
            V.push_back(volumes[0]);
            T.push_back(temperatures[0]);
            codes.push_back(0);
        }
        // A null maxPoints gives capacity 0, so any returned point is then refused or cut away.
        const long capacity = ValueOr(maxPoints, 0);
        long result = tov::TovSpinodalCurve(ValueOr(pkgHandle, -1), flagValue, ValueOr(step, 1.0),
                                            ValueOr(reserved, 0), composition, capacity, P, V, T, codes,
                                            ValueOr(unitSetId, 0), LastMessage);
        // One count is reported for all four arrays, so their lengths must agree before anything
        // is copied.
        if (P.size() != V.size() || P.size() != T.size() || P.size() != codes.size()) {
            LastMessage = "Mismatch in returned array sizes.";
            return TOV_E_FAIL;
        }
        // The method cuts the vectors only when it also converts units. Without a unit system they
        // can arrive longer than the caller's arrays, and this test prevents copying past their
        // end.
        if (static_cast<long>(P.size()) > capacity) {
            LastMessage = "Ran out of memory for return values.";
            return TOV_E_FAIL;
        }
        // Null arrays are accepted only when there are no points, in which case the copies below
        // write nothing.
        if (!P.empty() && (pressures == nullptr || volumes == nullptr || temperatures == nullptr ||
                           pointCodes == nullptr)) {
            LastMessage = "Missing output array";
            return TOV_E_FAIL;
        }
        std::copy(P.begin(), P.end(), pressures);
        std::copy(V.begin(), V.end(), volumes);
        std::copy(T.begin(), T.end(), temperatures);
        std::copy(codes.begin(), codes.end(), pointCodes);
        // maxPoints carries the capacity in and the number of points out. The error returns above
        // leave it unchanged.
        if (maxPoints != nullptr) *maxPoints = static_cast<long>(P.size());
        return result;
    });
}

}  // extern "C"
