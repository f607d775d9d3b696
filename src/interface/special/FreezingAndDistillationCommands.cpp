// The dispatcher's hand-offs to the solid-freezing and distillation-curve
// operations of the interface object.
#include <string>
#include <vector>

#include "interface/instance/CAPIInstance.h"
#include "interface/special/SpecialCommands.h"

namespace tov::special {

namespace {

// Sizes both curve buffers and is also passed on as their capacity, so the limit given to the
// curve routine and the memory behind it change together.
constexpr long kCurveCapacity = 1000;

}  // namespace

// The number delivered through out is not used further; the answer travels in result, status,
// message and code. The pressure starts as kUndefinedValue, which is what goes on if the reader
// sets nothing.
void FreezingPointCommand(CAPIInstance& api, SpecialCall& call, long kind, long which)
{
    double pressure = kUndefinedValue, out = kUndefinedValue;
    call.words->Pressure(pressure);
    call.code = api.KYRPureCompoundFreezing(kind, which, call.pkg, call.feed, *call.result, *call.status,
                                            call.objects, call.fractions, pressure, &out, kAnswerWidth, kAnswerPrecision,
                                            *call.message);
}

void FreezingCurveCommand(CAPIInstance& api, SpecialCall& call, long kind, long which)
{
    long points = 10;
    // A failed read puts 10 back, whatever the reader may have left in points.
    if (!call.words->Count(points, "number of points")) points = 10;
    double bounds[4] = {kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue};
    // The words are taken in this order, both temperatures before both pressures, and the bounds
    // go on in the same order.
    call.words->Temperature(bounds[0], "lowest temperature");
    call.words->Temperature(bounds[1], "highest temperature");
    call.words->Pressure(bounds[2], "lowest pressure");
    call.words->Pressure(bounds[3], "highest pressure");
    std::vector<double> pressures(kCurveCapacity, kUndefinedValue), temperatures(kCurveCapacity, kUndefinedValue);
    call.code = api.KYRPureFreezingCurve(kind, which, call.pkg, call.feed, *call.result, *call.status, call.objects,
                                         call.fractions, bounds[0], bounds[1], bounds[2], bounds[3], kCurveCapacity,
                                         points, pressures.data(), temperatures.data(), kAnswerWidth, kAnswerPrecision,
                                         *call.message);
}

// Reads no input itself: the command word and the word reader are handed on along with the feed.
void DistillationCommand(CAPIInstance& api, SpecialCall& call)
{
    call.code = api.KYRDistillationCurves(call.word, *call.words, call.pkg, *call.message, *call.status, *call.result,
                                          call.feed, kAnswerWidth, kAnswerPrecision);
}

}  // namespace tov::special
