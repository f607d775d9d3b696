// Envelope and curve exports: methods and C exports.
#include "interface/exports/CurveExports.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "envelopes/FlashEnvelop.h"
#include "envelopes/XYCurve.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportArguments.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashExports.h"
#include "interface/exports/MethodFrame.h"
#include "interface/exports/ObjectConfigExports.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/TovThermoContainer.h"
#include "interface/operations/GibbsCurve.h"
#include "properties/framework/FlashPhase.h"
#include "tovpkg.h"

namespace {

// Traces phase envelopes and computes Gibbs and XY curves for a package, first as C++ methods and
// then as C exports that turn pointers into values and call them. Each method checks its
// arguments, gets the package's FluidContainer and lets it do the computing. The envelope call
// also registers three working objects for the flash, sets up the tracer held by the container's
// envelope flash, runs the flash and then reads the points back from that same tracer. Small guard
// objects undo its side effects, and their order of declaration fixes the order of the clean-up.
// The two curve methods share their refusal and error reporting.
constexpr int kEnvelopeKind = 17;
// Registered in this order, so the handles line up with the phase fractions given to the envelope
// flash: vapour, first liquid, second liquid.
constexpr const char* kWorkingNames[3] = {"WorkingVap", "WorkingLiq1", "WorkingLiq2"};

void LogInfo(const std::string& text) { tov::FrameLog(text, kLogInfo); }

std::string UndefinedObjects(long first, long second)
{
    return "undefined object (" + std::to_string(first) + ", " + std::to_string(second) + ")";
}

// The messages of a curve's non-zero result (info lines).
void ReportCurveResult(long result, long first, long second, const char* computationError, std::string& message)
{
    if (result == 0) return;
    // A result of -1 is reported as a problem with the two objects, so handles 3 and 9 give
    // "undefined object (3, 9)". Any other non-zero result gets the caller's text, and 0 leaves
    // the message as it was.
    message = result == -1 ? UndefinedObjects(first, second) : std::string(computationError);
    LogInfo(message);
}

// Unregisters the working objects of one envelope call on every way out.
class WorkingObjects {
public:
    explicit WorkingObjects(long pkgHandle) : pkgHandle_(pkgHandle) {}
    ~WorkingObjects()
    {
        // Clean-up messages go to a throwaway string, so they cannot replace the message the call
        // is returning.
        std::string scratch;
        // Goes through count_ and not a fixed three, so after a partly failed Register only the
        // handles that were obtained are unregistered, the newest first.
        for (int i = count_ - 1; i >= 0; --i) tov::TovUnregisterObject(pkgHandle_, handles_[i], scratch);
    }
    // A copy would unregister the same handles a second time.
    WorkingObjects(const WorkingObjects&) = delete;
    WorkingObjects& operator=(const WorkingObjects&) = delete;

    // Stops at the first failure and returns its code. If the second name fails, count_ is 1 and
    // the destructor removes just the first object. Call it once per instance, as handles_ has
    // room for a single set.
    long Register(std::string& message)
    {
        for (const char* name : kWorkingNames) {
            long handle = -1;
            const long result = tov::TovRegisterObject(pkgHandle_, name, &handle, message);
            if (result != 0) return result;
            handles_[count_++] = handle;
        }
        return 0;
    }
    // Points into this object, so the array is valid only as long as the guard lives. The flash
    // reads all three entries.
    const long* Handles() const { return handles_; }

private:
    long pkgHandle_;
    long handles_[3] = {-1, -1, -1};
    int count_ = 0;
};

// Ends the envelope flash's view of the host's objects on every way out.
class ReleaseOnExit {
public:
    explicit ReleaseOnExit(long pkgHandle) : pkgHandle_(pkgHandle) {}
    ~ReleaseOnExit()
    {
        // Looks the container up by handle at exit instead of keeping a pointer, so the guard can
        // be set up before the envelope call has fetched the container. If the lookup fails there
        // is nothing to release.
        FluidContainer* container = nullptr;
        std::string scratch;
        if (TheAPIInstance().GetFluidContainer(pkgHandle_, container, scratch) == 0 && container != nullptr)
            container->ReleaseObjects();
    }
    ReleaseOnExit(const ReleaseOnExit&) = delete;
    ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

private:
    long pkgHandle_;
};

// The host's feed as it was before the envelope flash, put back on every
// way out: tracing a curve is a reading of the feed, not a change to it.
class FeedKeeper {
public:
    // Takes a full copy at construction, so it must be created before the flash runs. A null feed
    // is allowed and makes the guard do nothing.
    explicit FeedKeeper(FlashPhase* feed) : feed_(feed), saved_(feed != nullptr ? new FlashPhase(*feed) : nullptr) {}
    ~FeedKeeper()
    {
        // saved_ is set whenever feed_ is, so one test covers both. The feed object itself must
        // still exist at this point, since only a pointer to it is kept.
        if (feed_ != nullptr) feed_->CopyFrom(*saved_);
    }
    FeedKeeper(const FeedKeeper&) = delete;
    FeedKeeper& operator=(const FeedKeeper&) = delete;

private:
    // Not owned; it belongs to the package's container.
    FlashPhase* feed_;
    std::unique_ptr<FlashPhase> saved_;
};

// The points, limits and step of a curve of the package: 0, or the
// refusal's code.
long RefusedCurve(const char* name, long pkgHandle, long nPoints, double start, double end, std::string& message)
{
    tov::ExportArguments args(name, message);
    TovThermoContainer* container = nullptr;
    // The checks stop at the first failure, and that one supplies the code. The step is tested
    // last because it is worked out from the limits and the point count, which have passed by
    // then. The container is only there to receive the lookup's result.
    if (!args.Count(nPoints, "number of points") || !args.Finite(start, "start") || !args.Finite(end, "end") ||
        !args.LivePackage(&pkgHandle, container) || !args.CurveStep(start, end, nPoints))
        return args.Refusal();
    return 0;
}

}  // namespace

namespace tov {

// On input, itemsPerPoint and maxPoints give the row width and row count of the points array. On
// return they hold the compound count plus 3 and the number of rows filled, or 0 and 0 when the
// flash fails.
long TovEnvelop(long pkgHandle, long feedObj, long setPCount, const double* setPValues, double vapPhaseFrac,
                long* itemsPerPoint, long* maxPoints, double* points, std::string& message)
{
    // The line is built only when debugging is on. It runs before the argument checks, so the two
    // pointers are read through ValueOr and the pressures are logged as an address only.
    if (InterfaceDebugOn()) {
        std::ostringstream line;
        line << "TovEnvelop(pkgHandle = " << pkgHandle << ", feedObj = " << feedObj << ", setPCount = " << setPCount
             << ", setPValuesPtr = " << static_cast<const void*>(setPValues) << ", vapPhaseFrac = " << vapPhaseFrac
             << ", itemsPerPoint = " << ValueOr(itemsPerPoint, 0) << ", maxPoints = " << ValueOr(maxPoints, 0)
             << ")";
        LogInterfaceDebug(line.str());
    }
    ExportArguments args("TovEnvelop", message);
    long unused = 0;
    // Both counts are read into the same variable. The range test therefore has to follow the
    // maxPoints check directly, so that it sees that count and not the items per point.
    if (!args.Count(setPCount, "count of set pressures") || !args.Finite(vapPhaseFrac, "vapour fraction") ||
        !args.Count(itemsPerPoint, "items per point", unused) ||
        !args.Count(maxPoints, "maximum number of points", unused) ||
        !args.Within(unused, "maximum number of points", 1, TOV_MAX_COUNT))
        return args.Refusal();
    // The pressure array may be null when the count is 0. This test must precede the loop that
    // reads the array.
    if (setPCount > 0 && !args.Present(setPValues, "set pressures")) return args.Refusal();
    for (long i = 0; i < setPCount; ++i)
        if (!args.Pressure(setPValues[i], "set pressure")) return args.Refusal();
    // Release after the flash's own scope, before the working objects go.
    WorkingObjects working(pkgHandle);
    // A failure returns at once, and the guard's destructor removes whatever was registered.
    long result = working.Register(message);
    if (result != 0) return result;
    ReleaseOnExit release(pkgHandle);

    long engine = 0;
    std::string scratch;
    TovGetObjectConfigEngine(pkgHandle, feedObj, engine, scratch);
    // The working objects get the feed's engine, so the flash treats them like the feed. The codes
    // are not looked at and the messages go to scratch; engine starts at 0 for a query that sets
    // nothing.
    for (int i = 0; i < 3; ++i) TovLetObjectConfigEngine(pkgHandle, working.Handles()[i], engine, scratch);

    FluidContainer* container = nullptr;
    TheAPIInstance().GetFluidContainer(pkgHandle, container, scratch);
    // The kind must be the same one passed to the flash below, because the tracer set up here is
    // the one read after it. The cast gives null when the container holds another type of flash
    // object under that kind.
    auto* envelope = container != nullptr ? dynamic_cast<FlashEnvelop*>(container->FlashObject(kEnvelopeKind))
                                          : nullptr;
    if (envelope == nullptr) {
        message = "\n*** Flash type is not supported ***\n";
        LogInterfaceWarning(message);
        return TOV_E_FAIL;
    }
    PTEnvelop& tracer = envelope->Tracer();
    // The tracer's limits and pressures must be in place before the flash starts. The point limit
    // is the caller's row count, so it matches the size of the output array.
    tracer.Settings().MaxPoints = static_cast<int32_t>(std::max(ValueOr(maxPoints, 0), 0L));
    // Done on every call, also with a count of 0, and before the pressures are set, so the list
    // already has the right size when the values arrive.
    ResizeEnvelopeSpecList(tracer.Settings(), static_cast<int>(setPCount));
    if (setPCount > 0) tracer.SetSpecifiedPressures(static_cast<int>(setPCount), setPValues);

    // Declared last of the three guards, so it is destroyed first: the feed is restored, then the
    // container releases its objects, then the working objects are unregistered.
    const FeedKeeper keeper(container->ThermoContainer() != nullptr ? container->ThermoContainer()->GetObject(feedObj)
                                                                    : nullptr);
    // Splits the feed between vapour and first liquid, with nothing in the second liquid. A vapour
    // fraction of 0.25 gives 0.25, 0.75 and 0.
    double fractions[3] = {vapPhaseFrac, 1.0 - vapPhaseFrac, 0.0};
    result = TovEquilibriumObjectFlashWithProps(pkgHandle, 0, kEnvelopeKind, 2, 0, 0, feedObj, working.Handles(),
                                                fractions, 0, nullptr, nullptr, 0, message);
    // Only negative codes count as failure. Zero and positive codes go on to read the traced
    // points and are returned unchanged. The zeroed counts tell the caller that no row is valid.
    if (result < 0) {
        if (maxPoints != nullptr) *maxPoints = 0;
        if (itemsPerPoint != nullptr) *itemsPerPoint = 0;
        return result;
    }
    int status = 0;
    int traced = 0;
    int width = 0;
    const int rows = static_cast<int>(std::max(ValueOr(maxPoints, 0), 0L));
    // The width the caller passed in is still in itemsPerPoint here and is needed to lay out the
    // rows, so it may be overwritten only after this call.
    tracer.GetResults(rows, status, points, static_cast<int>(ValueOr(itemsPerPoint, 0)), traced, width, false);
    message = envelope->GetStatusMessage();
    // The tracer may have more points than the caller has rows; with 50 rows and 64 traced points,
    // 50 is reported.
    if (maxPoints != nullptr) *maxPoints = std::min(rows, traced);
    if (itemsPerPoint != nullptr) *itemsPerPoint = container->ThermoContainer()->CompoundCount() + 3;
    return result;
}

// Sizes the array itself, calls the pointer version and then cuts the array to the rows filled.
long TovEnvelop(long pkgHandle, long feedObj, const std::vector<double>& pressures, double vapPhaseFrac,
                long maxPoints, std::vector<double>& points, long* itemsPerPoint, std::string& message)
{
    // The rows are sized here, so their count passes before anything is.
    ExportArguments args("TovEnvelop", message);
    if (!args.Count(maxPoints, "maximum number of points")) return args.Refusal();
    long n = 0;
    const long counted = TovGetSelectedCompoundCount(pkgHandle, &n, message);
    if (counted < 0) return counted;
    // Must agree with the width the pointer version reports, the compound count plus 3. A package
    // of 4 compounds gives rows of 7 values.
    long width = n + 3;
    if (itemsPerPoint != nullptr) *itemsPerPoint = width;
    long rows = std::max(maxPoints, 0L);
    // Room for the largest possible result. With 4 compounds and 50 points this is 350 values, all
    // zero at first.
    points.assign(static_cast<size_t>(rows * width), 0.0);
    const long result = TovEnvelop(pkgHandle, feedObj, static_cast<long>(pressures.size()),
                                   pressures.empty() ? nullptr : pressures.data(), vapPhaseFrac, &width, &rows,
                                   points.empty() ? nullptr : points.data(), message);
    if (itemsPerPoint != nullptr) *itemsPerPoint = width;
    // Uses the counts as the inner call left them. If 20 of 50 points of width 7 were traced, 140
    // values remain; after a failed flash both counts are 0 and the array becomes empty.
    points.resize(static_cast<size_t>(std::max(width * rows, 0L)));
    return result;
}

long TovGibbsCurve(long pkgHandle, long first, long second, long nPoints, double start, double end, double* x,
                   double* vapour, double* liquid, std::string& message)
{
    const char* name = "TovGibbsCurve";
    FrameLog(std::string(name) + ": Enter", kLogDebug);
    // Zero means nothing was refused, so only a non-zero code enters the branch and is returned.
    if (const long refused = RefusedCurve(name, pkgHandle, nPoints, start, end, message)) return refused;
    FluidContainer* container = nullptr;
    long result = BeginFluidContainerCall(pkgHandle, container, message);
    if (result != 0 || container == nullptr) return result;
    // Two points are the least that can span start to end. All three arrays are written by the
    // computation, so none may be null, and each needs room for nPoints values.
    if (nPoints < 2 || x == nullptr || vapour == nullptr || liquid == nullptr) {
        message = "TovGibbsCurve: at least 2 points and three output arrays are needed";
        LogInfo(message);
        return TOV_E_INVALIDARG;
    }
    result = container->CalcGibbsCurve(first, second, static_cast<int>(nPoints), x, vapour, liquid, start, end);
    // Changes the message only; the container's own code is what the caller gets.
    ReportCurveResult(result, first, second, "Computation error in 'GibbsCurve' ", message);
    FrameLog(std::string(name) + ": Exit", kLogDebug);
    return result;
}

long TovXYCurve(long pkgHandle, long mode, long flashKind, long compound, long first, long second, long nPoints,
                double start, double end, double* x, double* y, double* xMass, double* yMass, double* value,
                std::string& message)
{
    const char* name = "TovXYCurve";
    FrameLog(std::string(name) + ": Enter", kLogDebug);
    if (const long refused = RefusedCurve(name, pkgHandle, nPoints, start, end, message)) return refused;
    // Every mode but 0 and 1 walks the fraction: a cut one would be another.
    ExportArguments args(name, message);
    // These checks have to come before the casts to int further down, which would otherwise cut
    // off high bits wherever long is wider than int.
    if (!args.WithinInt(mode, "mode") || !args.WithinInt(flashKind, "flash kind") ||
        !args.WithinInt(compound, "compound index"))
        return args.Refusal();
    FluidContainer* container = nullptr;
    long result = BeginFluidContainerCall(pkgHandle, container, message);
    if (result != 0 || container == nullptr) return result;
    if (nPoints < 2 || x == nullptr || y == nullptr || xMass == nullptr || yMass == nullptr || value == nullptr) {
        message = "TovXYCurve: at least 2 points and five output arrays are needed";
        LogInfo(message);
        return TOV_E_INVALIDARG;
    }
    const TovThermoContainer* thermo = container->ThermoContainer();
    // The index is zero-based, so a package of 3 compounds accepts 0 to 2. Without a package there
    // is no compound count to compare with, and the index is passed on as it is.
    if (thermo != nullptr && thermo->Package() != nullptr && (compound < 0 || compound >= thermo->CompoundCount())) {
        message = "TovXYCurve: compound index " + std::to_string(compound) + " is not a compound of the package";
        LogInfo(message);
        return TOV_E_INVALIDARG;
    }
    // All five arrays are filled in this one call and each must hold nPoints values. The casts are
    // covered by the range checks above.
    result = container->CalcXYCurve(first, second, static_cast<int>(mode), static_cast<int>(flashKind),
                                    static_cast<int>(compound), static_cast<int>(nPoints), start, end, x, y, xMass,
                                    yMass, value);
    ReportCurveResult(result, first, second, "Computation error in 'TovXYCurve' ", message);
    FrameLog(std::string(name) + ": Exit", kLogDebug);
    return result;
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovEnvelop(const long* pkgHandle, const long* feedObj, const long* setPCount,
                           const double* setPValues, const double* vapPhaseFrac, long* itemsPerPoint,
                           long* maxPoints, double* points, long* code)
{
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(setPCount, "count of set pressures"),
                                                            tov::PresentArg(vapPhaseFrac, "vapour fraction")};
    tov::GuardExport("TovEnvelop", code, rules, [&]() -> long {
        // itemsPerPoint, maxPoints and the arrays are passed on as pointers, because the method
        // reads and rewrites the two counts and tests for null itself.
        return tov::TovEnvelop(ValueOr(pkgHandle, -1), ValueOr(feedObj, 0), ValueOr(setPCount, 0), setPValues,
                               ValueOr(vapPhaseFrac, 0.0), itemsPerPoint, maxPoints, points, LastMessage);
    });
}

TOVPKG_API void TovGibbsCurve(const long* pkgHandle, const long* first, const long* second, const long* nPoints,
                              const double* start, const double* end, double* x, double* vapour, double* liquid,
                              long* code)
{
    tov::GuardExport("TovGibbsCurve", code, {tov::PresentArg(nPoints, "number of points")}, [&]() -> long {
        // Missing limits default to the whole range from 0 to 1. Only the number of points is
        // required by a rule, as it also tells how many values the arrays must hold.
        return tov::TovGibbsCurve(ValueOr(pkgHandle, -1), ValueOr(first, 0), ValueOr(second, 0),
                                  ValueOr(nPoints, 0), ValueOr(start, 0.0), ValueOr(end, 1.0), x, vapour, liquid,
                                  LastMessage);
    });
}

TOVPKG_API void TovXYCurve(const long* pkgHandle, const long* mode, const long* flashKind, const long* compound,
                           const long* first, const long* second, const long* nPoints, const double* start,
                           const double* end, double* x, double* y, double* xMass, double* yMass, double* value,
                           long* code)
{
    tov::GuardExport("TovXYCurve", code, {tov::PresentArg(nPoints, "number of points")}, [&]() -> long {
        // A missing compound becomes -1 and not 0, so the index check refuses it for a loaded
        // package instead of quietly using the first compound.
        return tov::TovXYCurve(ValueOr(pkgHandle, -1), ValueOr(mode, 0), ValueOr(flashKind, 0),
                               ValueOr(compound, -1), ValueOr(first, 0), ValueOr(second, 0), ValueOr(nPoints, 0),
                               ValueOr(start, 0.0), ValueOr(end, 1.0), x, y, xMass, yMass, value, LastMessage);
    });
}

}  // extern "C"
