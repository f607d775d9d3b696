// Critical-point and spinodal exports: methods and C exports.
#include "interface/exports/StabilityLimitExports.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "envelopes/TovStbLimit.h"
#include "foundation/Constants.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"
#include "units/TovUnitSystem.h"

namespace {

// Finds the critical point, a spinodal point or a whole spinodal curve of a mixture and hands the
// results back in the caller's units. A C export replaces null scalars by defaults and calls the
// method of the same name in tov, which checks the arguments and then runs its work inside
// StabilityCall. That work gets a calculator and the unit system from Prepare, turns the caller's
// estimates into internal units, calculates, and converts the results back. The two point calls
// share PointCall, while the curve works on vectors. The exports pass LastMessage down by
// reference, so the texts set on the way end up there.
constexpr long kPressureId = -1;
constexpr long kVolumeId = 2;
constexpr long kTemperatureId = -2;
// The sizes of step the spinodal tracer can use.
constexpr double kSmallestStep = 0.01;
constexpr double kLargestStep = 100.0;

// Message "OK", the initialised test, the entry line, work() under a
// catch-all; a negative result becomes E_FAIL with the error line.
template <class Work>
long StabilityCall(const char* name, std::string& message, Work&& work)
{
    // Set before the first test, so a call in which nothing else writes a message ends with "OK".
    message = "OK";
    // Returns before the Enter line is logged, so such a call leaves neither an Enter nor an Exit
    // line and work() never runs.
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    tov::FrameLog(std::string(name) + ": Enter", kLogDebug);
    long result = TOV_E_FAIL;
    try {
        result = work();
    } catch (...) {
        // The exception ends here and its own text is dropped; the code below still logs the error
        // and the Exit line.
        message = "API-Try/Catch.";
        result = TOV_E_FAIL;
    }
    // Each negative code becomes the same TOV_E_FAIL. Zero and positive codes pass unchanged,
    // which lets the curve's 1 for a shortened result reach the caller.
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
    // A null package that came with code 0 is turned into a failure, so a 0 from Prepare means
    // that the calculator exists. The callers compare with 0 and don't dereference the calculator
    // otherwise.
    if (result != 0 || package == nullptr) return result != 0 ? result : TOV_E_FAIL;
    calculator = std::make_unique<TovStbLimit>(package);
    // Takes the text of the unit lookup, so that it can't replace the caller's message. The
    // lookup's code is not used either: without a unit system the calls go on, and the callers
    // test units for null before each conversion.
    std::string scratch;
    api.SafeGetUnitsPointer(units, scratch);
    return 0;
}

// One in-and-out quantity of a point call: the caller's output, its
// standard-property id for the unit conversion and the working value.
struct Quantity {
    // May be null. The working value then starts from 0.0 and the result for this quantity is not
    // written.
    double* out;
    long id;
    double value = 0.0;
};

// The id picks the text, and an id that is neither pressure nor volume gets the temperature text.
const char* RefusalText(long id)
{
    return id == kPressureId ? "User estimate was lower than zero pressure."
           : id == kVolumeId ? "User estimate was lower than zero volume."
                             : "User estimate was lower than zero temperature.";
}

// The checks of the caller's estimates, in the quantities' order; the last
// failing one's message stays.
template <size_t N>
long CheckEstimates(const std::array<Quantity, N>& quantities, std::string& message)
{
    long result = 0;
    // Runs on after a failure, so later texts replace earlier ones: with pressure -1 and
    // temperature 0 the message names the temperature. Zero is refused as well as negative values.
    for (const Quantity& q : quantities)
        if (q.value <= 0.0) {
            message = RefusalText(q.id);
            result = TOV_E_FAIL;
        }
    return result;
}

// The frame of the critical and spinodal points: the estimates kept and the
// outputs at -12321, the estimates checked in internal units with flag 1,
// calculate(calculator) run on the working values, and the results written
// back; on failure the outputs keep -12321, whatever the calculator left in
// its working values.
template <size_t N, class Calculate>
long PointCall(const char* name, long pkgHandle, long flags, const double* composition, long unitSetId,
               std::array<Quantity, N> quantities, std::string& message, Calculate&& calculate)
{
    // These checks run before StabilityCall, so a refusal returns before the outputs are set to
    // -12321. The flags must fit an int because the calculator gets them through a cast to int. A
    // negative compound count is taken as 0, so that no mole fraction is asked for on its account.
    tov::ExportArguments args(name, message);
    if (!args.WithinInt(flags, "flags") ||
        !args.FiniteArray(composition, std::max(tov::PackageCompoundCount(&pkgHandle), 0L), "mole fractions"))
        return args.Refusal();
    return StabilityCall(name, message, [&]() -> long {
        for (Quantity& q : quantities) {
            // The estimate and the result share the caller's variable, so the estimate has to be
            // read before the next line overwrites it.
            q.value = ValueOr(q.out, 0.0);
            if (q.out != nullptr) *q.out = kUndefinedValue;
        }
        std::unique_ptr<TovStbLimit> calculator;
        TovUnitSystem* units = nullptr;
        long result = Prepare(pkgHandle, calculator, units, message);
        // The outputs already hold -12321 at this point, and they keep it when Prepare fails.
        if (result != 0) return result;
        if ((flags & TovStbLimit::kUserEstimate) != 0 && units != nullptr) {
            // Conversion comes before the sign test because the sign depends on the unit: -5
            // degrees Celsius is 268.15 K, a valid start on an absolute scale. Without the flag
            // the values go to the calculator as they were read.
            for (Quantity& q : quantities) q.value = units->ConvertToInternal(q.value, unitSetId, q.id);
            if (const long refused = CheckEstimates(quantities, message)) return refused;
        }
        // The calculator changes the working values in place, in internal units; the caller's
        // variables are not passed to it.
        result = calculate(*calculator, quantities);
        if (result < 0) return result;
        // Reached for zero and positive codes alike. Without a unit system the internal values are
        // written as they are.
        for (const Quantity& q : quantities)
            if (q.out != nullptr)
                *q.out = units != nullptr ? units->ConvertFromInternal(q.value, q.id, unitSetId) : q.value;
        return result;
    });
}

}  // namespace

namespace tov {

long TovCriticalPoint(long pkgHandle, long flags, long /*reserved*/, const double* composition, double* pressure,
                      double* temperature, long unitSetId, std::string& message)
{
    // The order fixes the indices used in the lambda below: q[0] is the pressure, q[1] the
    // temperature.
    const std::array<Quantity, 2> quantities{Quantity{pressure, kPressureId}, Quantity{temperature, kTemperatureId}};
    return PointCall("TovCriticalPoint", pkgHandle, flags, composition, unitSetId, quantities, message,
                     [&](TovStbLimit& calculator, std::array<Quantity, 2>& q) -> long {
                         // The temperature goes first and the pressure last. Both are doubles, so
                         // a swap would still compile.
                         return calculator.CalculateCriticalPoint(q[1].value, message, static_cast<int>(flags),
                                                                  composition, q[0].value);
                     });
}

long TovSpinodalPoint(long pkgHandle, long flags, long /*reserved*/, const double* composition, double* pressure,
                      double* volume, double* temperature, long unitSetId, std::string& message)
{
    // Here q[0] is the pressure, q[1] the volume and q[2] the temperature; the order also decides
    // which refusal text stays when several estimates fail.
    const std::array<Quantity, 3> quantities{Quantity{pressure, kPressureId}, Quantity{volume, kVolumeId},
                                             Quantity{temperature, kTemperatureId}};
    return PointCall("TovSpinodalPoint", pkgHandle, flags, composition, unitSetId, quantities, message,
                     [&](TovStbLimit& calculator, std::array<Quantity, 3>& q) -> long {
                         // The calculator needs these two arguments, but their contents are not
                         // passed on to the caller.
                         double extra = 0.0;
                         int extraCode = 0;
                         return calculator.CalculateSpinodalPoint(q[1].value, q[2].value, static_cast<int>(flags),
                                                                  composition, q[0].value, extra, extraCode,
                                                                  message);
                     });
}

// The vectors serve in both directions: entry 0 brings the start in, and the traced points come
// back in the same vectors, in internal units until the last loop converts them.
long TovSpinodalCurve(long pkgHandle, long flags, double step, long /*reserved*/, const double* composition,
                      long maxPoints, std::vector<double>& pressures, std::vector<double>& volumes,
                      std::vector<double>& temperatures, std::vector<long>& codes, long unitSetId,
                      std::string& message)
{
    ExportArguments args("TovSpinodalCurve", message);
    // The step's size scales the tracer's steps by its inverse and only
    // sizes from 0.01 to 100 can be used: 0, a denormal or 1e308 would be
    // cut to a bound after a long walk of the wrong steps.
    if (!args.WithinInt(flags, "flags") || !args.Finite(step, "step") ||
        !args.StepSize(step, "step", kSmallestStep, kLargestStep) ||
        !args.Count(maxPoints, "maximum number of points") ||
        !args.FiniteArray(composition, std::max(PackageCompoundCount(&pkgHandle), 0L), "mole fractions"))
        return args.Refusal();
    return StabilityCall("TovSpinodalCurve", message, [&]() -> long {
        std::unique_ptr<TovStbLimit> calculator;
        TovUnitSystem* units = nullptr;
        long result = Prepare(pkgHandle, calculator, units, message);
        if (result != 0) return result;
        if ((flags & TovStbLimit::kUserEstimate) != 0 && units != nullptr) {
            // The C export fills entry 0 of all three vectors or leaves all three empty.
            const bool all = !pressures.empty() && !volumes.empty() && !temperatures.empty();
            if (all) pressures[0] = units->ConvertToInternal(pressures[0], unitSetId, kPressureId);
            if (!volumes.empty()) volumes[0] = units->ConvertToInternal(volumes[0], unitSetId, kVolumeId);
            if (!temperatures.empty())
                temperatures[0] = units->ConvertToInternal(temperatures[0], unitSetId, kTemperatureId);
            // CheckEstimates looks at the id and the value alone, so these quantities need no
            // output pointer.
            std::array<Quantity, 3> start{Quantity{nullptr, kPressureId}, Quantity{nullptr, kVolumeId},
                                          Quantity{nullptr, kTemperatureId}};
            // A missing start is checked as 1.0, which passes, so an empty vector is not refused
            // for being empty. The 1.0 is used for this check alone and the vector itself stays
            // empty.
            start[0].value = pressures.empty() ? 1.0 : pressures[0];
            start[1].value = volumes.empty() ? 1.0 : volumes[0];
            start[2].value = temperatures.empty() ? 1.0 : temperatures[0];
            if (const long refused = CheckEstimates(start, message)) return refused;
        }
        // Fills an argument of the tracer; its contents are not read here.
        std::vector<double> scratch;
        // The tracer works with int codes and the interface with long ones, so they are copied
        // over and back. The copy back comes before the result is tested, so a failed call also
        // returns the codes it has.
        std::vector<int> kinds(codes.begin(), codes.end());
        result = calculator->CalculateSpinodalCurve(volumes, temperatures, static_cast<int>(flags), step,
                                                    composition, pressures, scratch, kinds, message);
        codes.assign(kinds.begin(), kinds.end());
        if (result >= 0 && units != nullptr) {
            // The shortest of the four vectors sets the limit, so the loop can't index past the
            // end of one of them.
            const size_t n = std::min({pressures.size(), volumes.size(), temperatures.size(), codes.size()});
            // A negative limit is raised to 0 before the cast, since it would otherwise become a
            // huge unsigned number. With 250 points and maxPoints 100, r is 100: the first 100
            // points are converted and the rest are dropped below.
            const size_t r = std::min(n, static_cast<size_t>(std::max(maxPoints, 0L)));
            for (size_t i = 0; i < r; ++i) {
                pressures[i] = units->ConvertFromInternal(pressures[i], kPressureId, unitSetId);
                volumes[i] = units->ConvertFromInternal(volumes[i], kVolumeId, unitSetId);
                temperatures[i] = units->ConvertFromInternal(temperatures[i], kTemperatureId, unitSetId);
            }
            // Exactly maxPoints points are no truncation and leave the result code alone. All four
            // vectors are cut together, so they come out equally long.
            if (r < n) {
                result = 1;
                message = "Had to truncate the returned number of points.";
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
    tov::GuardExport("TovCriticalPoint", code, [&]() -> long {
        // The tov:: is needed: inside this function the plain name means the export itself, which
        // takes pointers.
        return tov::TovCriticalPoint(ValueOr(pkgHandle, -1), ValueOr(flags, 0), ValueOr(reserved, 0), composition,
                                     pressure, temperature, ValueOr(unitSetId, 0), LastMessage);
    });
}

TOVPKG_API void TovSpinodalPoint(const long* pkgHandle, const long* flags, const long* reserved,
                                 const double* composition, double* pressure, double* volume, double* temperature,
                                 const long* unitSetId, long* code)
{
    // With flag 1 the pressure, volume and temperature variables are read as the start before the
    // results are written to them.
    tov::GuardExport("TovSpinodalPoint", code, [&]() -> long {
        return tov::TovSpinodalPoint(ValueOr(pkgHandle, -1), ValueOr(flags, 0), ValueOr(reserved, 0), composition,
                                     pressure, volume, temperature, ValueOr(unitSetId, 0), LastMessage);
    });
}

// maxPoints carries the capacity in and the number of points out. Each of the four arrays needs
// room for that capacity.
TOVPKG_API void TovSpinodalCurve(const long* pkgHandle, const long* flags, const double* step, const long* reserved,
                                 const double* composition, long* maxPoints, double* pressures, double* volumes,
                                 double* temperatures, long* pointCodes, const long* unitSetId, long* code)
{
    // The copy below is bounded by the capacity, so it passes here first.
    const std::initializer_list<tov::ArgumentRule> rules = {tov::CountArg(maxPoints, "maximum number of points")};
    tov::GuardExport("TovSpinodalCurve", code, rules, [&]() -> long {
        std::vector<double> P, V, T;
        std::vector<long> codes;
        const long flagValue = ValueOr(flags, 0);
        // Entry 0 of each array is read here whatever the capacity, so with flag 1 the arrays need
        // at least one element. If one of the three is null, no start is passed at all.
        if ((flagValue & 1) != 0 && pressures != nullptr && volumes != nullptr && temperatures != nullptr) {
            P.push_back(pressures[0]);
            V.push_back(volumes[0]);
            T.push_back(temperatures[0]);
            // Keeps the codes as long as the other three vectors, which are compared by size
            // below.
            codes.push_back(0);
        }
        const long capacity = ValueOr(maxPoints, 0);
        long result = tov::TovSpinodalCurve(ValueOr(pkgHandle, -1), flagValue, ValueOr(step, 1.0),
                                            ValueOr(reserved, 0), composition, capacity, P, V, T, codes,
                                            ValueOr(unitSetId, 0), LastMessage);
        // This and the next two tests return before the first copy, so the caller's arrays and
        // maxPoints stay as they were.
        if (P.size() != V.size() || P.size() != T.size() || P.size() != codes.size()) {
            LastMessage = "Mismatch in returned array sizes.";
            return TOV_E_FAIL;
        }
        // The method shortens the vectors only after a successful trace with a unit system at
        // hand; in the other cases this test keeps the copies within the caller's arrays.
        if (static_cast<long>(P.size()) > capacity) {
            LastMessage = "Ran out of memory for return values.";
            return TOV_E_FAIL;
        }
        // Null arrays are accepted when there are no points, as copying an empty range writes
        // nothing.
        if (!P.empty() && (pressures == nullptr || volumes == nullptr || temperatures == nullptr ||
                           pointCodes == nullptr)) {
            LastMessage = "Missing output array";
            return TOV_E_FAIL;
        }
        std::copy(P.begin(), P.end(), pressures);
        std::copy(V.begin(), V.end(), volumes);
        std::copy(T.begin(), T.end(), temperatures);
        std::copy(codes.begin(), codes.end(), pointCodes);
        if (maxPoints != nullptr) *maxPoints = static_cast<long>(P.size());
        return result;
    });
}

}  // extern "C"
