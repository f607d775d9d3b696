// A host traces the phase envelope of the example host's natural gas, the
// Gibbs-energy and x-y curves between two objects, and critical and spinodal
// points, through the C exports of a Peng-Robinson package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

const std::vector<double>& kGas = hosttest::kNaturalGas;
using hosttest::kCritical;
// Length of each composition vector here; a full envelope row is three values wider, so 10 values.
constexpr long kCompounds = 7;
// Value found in the first column of an envelope row that sits at one of the pressures passed in.
// It equals kCompounds by coincidence only.
constexpr long kSetPressure = 7;

// Fixture that adds one registered object, feed, to the session of its base class. Its helpers
// trace an envelope, look up registered names and flash the feed, so a test can check envelope
// rows against separate flashes and see which working objects remain.
class HostEnvelope : public hosttest::NaturalGasSession {
protected:
    void SetUp() override
    {
        hosttest::NaturalGasSession::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the feed would be registered in a session that failed to start.
        if (HasFatalFailure()) return;
        feed = Register("Feed");
        ASSERT_EQ(Define(feed, 6, 2000.0, 250.0, kGas), 0) << Message();
    }

    // Rows of the envelope at vapour fraction beta; code in code.
    long Envelop(double beta, std::vector<double>& points, long& rows, long& width,
                 const std::vector<double>& pressures = {1000.0, 2000.0})
    {
        // Room for full rows and more, so that nothing written past the rows goes unseen.
        points.assign(static_cast<size_t>(rows * (kCompounds + 3) + 8), -7.0);
        const long count = static_cast<long>(pressures.size());
        // Starting from a value that is not 0 means a call that never writes the code cannot pass
        // for success.
        long code = 12345;
        // rows and width go in as the capacity and the row stride and come back changed, so
        // callers must set both again before another call. An empty pressure list is passed as a
        // count of 0 with a null pointer.
        TovEnvelop(&pkg, &feed, &count, pressures.empty() ? nullptr : pressures.data(), &beta, &width, &rows,
                   points.data(), &code);
        return code;
    }

    // Walks the object list from its head and compares names. A failed name lookup does not end
    // the walk, because the next call overwrites code; the zeroed buffer then simply matches no
    // real name.
    bool Registered(const std::string& name)
    {
        long obj = 0;
        long code = 0;
        TovObjectGetHead(&pkg, &obj, &code);
        while (code == 0 && obj > 0) {
            char buffer[64] = {};
            const long size = sizeof buffer;
            TovGetObjectName(&pkg, &obj, buffer, &size, &code);
            if (name == buffer) return true;
            long next = 0;
            TovObjectGetNext(&pkg, &obj, &next, &code);
            // An object that names itself as its successor would loop for ever. A next of 0 passes
            // here and ends the loop at its obj > 0 condition.
            if (code != 0 || next == obj) break;
            obj = next;
        }
        return false;
    }

    // Temperature of a flash of kind at pressure P with vapour fraction vf.
    double SaturationTemperature(long kind, double P, double vf)
    {
        // This redefines the shared feed, so after the call the feed stays at P and not at the
        // pressure the test gave it. EXPECT is used because ASSERT cannot return from a function
        // with a result.
        EXPECT_EQ(Define(feed, 6, P, 250.0, kGas), 0) << Message();
        const long vapour = Register("V"), liquid = Register("L");
        const long init = 0, liq = 1, solid = 0, others = 0, n = 1, unitSet = 0, id = -2;
        long phases[2] = {vapour, liquid};
        // Same order as phases: vf = 1.0 gives {1.0, 0.0}, all vapour and no liquid.
        double fractions[2] = {vf, 1.0 - vf};
        double T = 0.0;
        long code = 12345;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liq, &solid, &others, &feed, phases, fractions, &n,
                                           &id, &T, &unitSet, &code);
        // Positive codes are accepted, since they report a result with a warning; only negative
        // ones are failures.
        EXPECT_GE(code, 0) << Message();
        // The two phase objects are removed on each call, so calling this in a loop does not pile
        // up objects named V and L. The flash's code has been checked by now and can be
        // overwritten.
        TovUnregisterObject(&pkg, &vapour, &code);
        TovUnregisterObject(&pkg, &liquid, &code);
        return T;
    }

    long feed = -1;
};

TEST_F(HostEnvelope, DewEnvelopeHoldsACriticalPointAndTheDewTemperaturesAtTheGivenPressures)
{
    // The trace starts at the feed's pressure and rises from there.
    ASSERT_EQ(Define(feed, 6, 200.0, 250.0, kGas), 0) << Message();
    std::vector<double> points;
    long rows = 400, width = kCompounds + 3;
    ASSERT_EQ(Envelop(1.0, points, rows, width), 0) << Message();
    EXPECT_EQ(width, kCompounds + 3);
    ASSERT_GT(rows, 10);
    int critical = -1;
    // The scan stops at the first critical row. Columns are marker, pressure, temperature: with
    // width 10 and the critical point in row 12, its pressure is at index 121 and its temperature
    // at 122.
    for (long r = 0; r < rows && critical < 0; ++r)
        if (points[static_cast<size_t>(r * width)] == kCritical) critical = static_cast<int>(r);
    ASSERT_GE(critical, 0) << "no critical point among " << rows << " points";
    const double Pc = points[static_cast<size_t>(critical * width + 1)];
    const double Tc = points[static_cast<size_t>(critical * width + 2)];

    // The dew side: the points before the critical point.
    int found = 0;
    for (long r = 0; r < critical; ++r) {
        const double* row = &points[static_cast<size_t>(r * width)];
        if (row[0] != kSetPressure) continue;
        ++found;
        SCOPED_TRACE(row[1]);
        // The row's temperature must agree with a separate flash at the row's own pressure and
        // vapour fraction 1, which is the dew point.
        EXPECT_NEAR(row[2], SaturationTemperature(3, row[1], 1.0), 0.05);
    }
    // Envelop passes 1000 and 2000 by default, and both must appear before the critical point.
    // More rows are allowed, as a curve may meet a pressure twice.
    EXPECT_GE(found, 2);
    for (const char* name : {"WorkingVap", "WorkingLiq1", "WorkingLiq2"}) EXPECT_FALSE(Registered(name)) << name;

    // The critical point of the mixture itself.
    const long flags = 2, reserved = 0, unitSet = 0;
    // With flags 2 these zeros are accepted as they stand; with flags 1 the same arguments are
    // read as the caller's estimate and checked.
    double P = 0.0, T = 0.0;
    long code = 12345;
    TovCriticalPoint(&pkg, &flags, &reserved, kGas.data(), &P, &T, &unitSet, &code);
    ASSERT_EQ(code, 0) << Message();
    // The limits are wide because a point on the traced curve is compared with a direct solution.
    EXPECT_NEAR(T, Tc, 1.0);
    EXPECT_NEAR(P, Pc, 100.0);
}

TEST_F(HostEnvelope, RowsOfThreeAndFewerRowsThanTraced)
{
    std::vector<double> points;
    // A width of 3 packs the rows as marker, pressure and temperature without the compound
    // columns. The call then reports the full width of 10, so the loop below must step by 3 and
    // not by width.
    long rows = 5, width = 3;
    ASSERT_EQ(Envelop(1.0, points, rows, width), 0) << Message();
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(width, kCompounds + 3);
    for (long r = 0; r < 5; ++r) {
        EXPECT_GE(points[static_cast<size_t>(r * 3)], 0.0);
        EXPECT_GT(points[static_cast<size_t>(r * 3 + 1)], 0.0) << "pressure in the second column";
        EXPECT_GT(points[static_cast<size_t>(r * 3 + 2)], 50.0) << "temperature in the third";
    }
    // Five rows of three fill indexes 0 to 14, so 15 is the first element that must keep its fill
    // value.
    EXPECT_EQ(points[15], -7.0) << "nothing past the rows asked for";

    long all = 1000;
    width = kCompounds + 3;
    ASSERT_EQ(Envelop(1.0, points, all, width), 0) << Message();
    EXPECT_LT(all, 1000) << "the traced number comes back";
}

TEST_F(HostEnvelope, FailedEnvelopeLeavesNothingAndUnregistersTheWorkingObjects)
{
    // A feed without a pressure gives the starting-point flash nothing to work on.
    const std::vector<double> none(kCompounds, 0.0);
    // All amounts are zero, yet defining the object must succeed, so that the failure comes from
    // the envelope call.
    ASSERT_EQ(Define(feed, 6, 2000.0, 250.0, none), 0) << Message();
    std::vector<double> points;
    long rows = 10, width = kCompounds + 3;
    const long code = Envelop(1.0, points, rows, width);
    ASSERT_LT(code, 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(width, 0);
    // All 108 elements keep their fill value: a failed trace reports no rows and writes none.
    EXPECT_TRUE(std::all_of(points.begin(), points.end(), [](double v) { return v == -7.0; }));
    for (const char* name : {"WorkingVap", "WorkingLiq1", "WorkingLiq2"}) EXPECT_FALSE(Registered(name)) << name;

    const long count = 2;
    const double beta = 1.0;
    long c = 0;
    // The failed call set both to 0. They are restored so that the refusal can only be about the
    // null pressures, and points still has room for ten rows of ten.
    rows = 10;
    width = 10;
    TovEnvelop(&pkg, &feed, &count, nullptr, &beta, &width, &rows, points.data(), &c);
    EXPECT_EQ(c, TOV_E_INVALIDARG) << "pressures promised but not given";
}

TEST_F(HostEnvelope, GibbsCurveIsZeroAtBothEndsOfItsLowerBranch)
{
    long second = Register("Second");
    std::vector<double> heavy{0.05, 0.05, 0.3, 0.3, 0.2, 0.05, 0.05};
    ASSERT_EQ(Define(second, 6, 2000.0, 250.0, heavy), 0) << Message();
    const long n = 50;
    const double start = 0.0, end = 1.0;
    std::vector<double> x(n), gv(n), gl(n);
    long code = 12345;
    TovGibbsCurve(&pkg, &feed, &second, &n, &start, &end, x.data(), gv.data(), gl.data(), &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_DOUBLE_EQ(x[0], 0.0);
    EXPECT_DOUBLE_EQ(x[n - 1], 1.0);
    // Only the lower of the two phase curves is zero at an end; the other may lie above it, so
    // neither is tested alone.
    EXPECT_NEAR(std::min(gv[0], gl[0]), 0.0, 1e-12);
    EXPECT_NEAR(std::min(gv[n - 1], gl[n - 1]), 0.0, 1e-12);

    // No object has this id, and the message must repeat it.
    const long bad = 9;
    TovGibbsCurve(&pkg, &feed, &bad, &n, &start, &end, x.data(), gv.data(), gl.data(), &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Message(), "undefined object (1, 9)");
    const long one = 1;
    TovGibbsCurve(&pkg, &feed, &second, &one, &start, &end, x.data(), gv.data(), gl.data(), &code);
    EXPECT_EQ(code, TOV_E_INVALIDARG) << "one point has no step";
}

TEST_F(HostEnvelope, XYCurveRegistersItsObjectsOnce)
{
    long second = Register("Second");
    std::vector<double> heavy{0.05, 0.05, 0.3, 0.3, 0.2, 0.05, 0.05};
    ASSERT_EQ(Define(second, 6, 2000.0, 250.0, heavy), 0) << Message();
    const long mode = 0, kind = 0, compound = 0, n = 5;
    const double start = 0.0, end = 1.0;
    std::vector<double> x(n), y(n), xm(n), ym(n), v(n);
    long countBefore = 0, countAfter = 0, code = 0;
    // The count is taken after each of two identical calls. The first may add objects, but the
    // second must reuse them, so the counts agree.
    for (int call = 0; call < 2; ++call) {
        TovXYCurve(&pkg, &mode, &kind, &compound, &feed, &second, &n, &start, &end, x.data(), y.data(), xm.data(),
                   ym.data(), v.data(), &code);
        ASSERT_EQ(code, 0) << Message();
        TovObjectGetCount(&pkg, call == 0 ? &countBefore : &countAfter, &code);
    }
    EXPECT_EQ(countBefore, countAfter);
    EXPECT_TRUE(Registered("Feed"));
    // Unlike the working objects of the envelope, this one stays registered after the call.
    EXPECT_TRUE(Registered("EqmPhase"));

    // Compound indexes start at 0, so 6 is the last valid one and 7 the first outside.
    const long outside = kCompounds;
    TovXYCurve(&pkg, &mode, &kind, &outside, &feed, &second, &n, &start, &end, x.data(), y.data(), xm.data(),
               ym.data(), v.data(), &code);
    EXPECT_EQ(code, TOV_E_INVALIDARG);
}

TEST_F(HostEnvelope, CriticalAndSpinodalRefusals)
{
    const long reserved = 0, unitSet = 0;
    long flags = 1;
    double P = -5.0, T = 250.0;
    long code = 0;
    TovCriticalPoint(&pkg, &flags, &reserved, kGas.data(), &P, &T, &unitSet, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "User estimate was lower than zero pressure.");
    // A refusal overwrites both estimates with this marker, which is why P and T are set again
    // before the next call.
    EXPECT_EQ(P, -12321.0);
    EXPECT_EQ(T, -12321.0);

    flags = 0;
    P = 5000.0;
    T = 250.0;
    TovCriticalPoint(&pkg, &flags, &reserved, kGas.data(), &P, &T, &unitSet, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    const std::string text = Message();
    const std::string tail = "Methods require at least one initial estimate method.";
    // Without this check a shorter message would make the unsigned subtraction wrap round and
    // substr throw. Only the end of the text is compared, so other words may come before it.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    flags = 1;
    double V = 0.0;
    P = 0.0;
    // A temperature of exactly 0 is refused as well, with the same wording as a negative one.
    T = 0.0;
    TovSpinodalPoint(&pkg, &flags, &reserved, kGas.data(), &P, &V, &T, &unitSet, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "User estimate was lower than zero temperature.");
}

TEST_F(HostEnvelope, SpinodalCurveIsCutToTheCapacity)
{
    const long flags = 2, reserved = 0, unitSet = 0;
    const double step = 1.0;
    long maxPoints = 1000;
    std::vector<double> P(1000), V(1000), T(1000);
    std::vector<long> codes(1000);
    long code = 12345;
    TovSpinodalCurve(&pkg, &flags, &step, &reserved, kGas.data(), &maxPoints, P.data(), V.data(), T.data(),
                     codes.data(), &unitSet, &code);
    ASSERT_GE(code, 0) << Message();
    // The full curve must be longer than the capacity of 3 used next, or nothing would be cut.
    ASSERT_GT(maxPoints, 4);

    long few = 3;
    // The first trace filled these elements, so they are reset to make a write past the third
    // point visible.
    std::fill(P.begin(), P.end(), -7.0);
    TovSpinodalCurve(&pkg, &flags, &step, &reserved, kGas.data(), &few, P.data(), V.data(), T.data(), codes.data(),
                     &unitSet, &code);
    // Truncation is a warning with a positive code: the three points are still delivered.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Message(), "Had to truncate the returned number of points.");
    EXPECT_EQ(few, 3);
    EXPECT_NE(P[2], -7.0);
    EXPECT_EQ(P[3], -7.0);
}

// A step that makes no curve is refused before any work: a spinodal step
// control outside the sizes the tracer can use (it walked the wrong steps
// for seconds), and a Gibbs or x-y curve whose limits give a step of 0 or a
// denormal one.
TEST_F(HostEnvelope, StepsThatMakeNoCurveAreRefused)
{
    long second = Register("Second");
    std::vector<double> heavy{0.05, 0.05, 0.3, 0.3, 0.2, 0.05, 0.05};
    ASSERT_EQ(Define(second, 6, 2000.0, 250.0, heavy), 0) << Message();
    const long flags = 2, reserved = 0, unitSet = 0, mode = 0, kind = 0, compound = 0, n = 5;
    std::vector<double> a(1000, -7.0), b(1000, -7.0), c(1000, -7.0), d(1000, -7.0), e(1000, -7.0);
    std::vector<long> codes(1000, -7);
    // The smallest positive double. A span of four times this over 5 points, that is 4 steps,
    // gives a step of exactly this value.
    const double denormal = 4.9e-324;
    // One refused call: the label for the trace, the exact message expected, and the call itself,
    // which writes its code through the pointer.
    struct Case {
        const char* name;
        std::string message;
        std::function<void(long*)> call;
    };
    // step is captured by value because it is a parameter that is gone once the outer lambda
    // returns; the other captures are locals of the test and outlive the calls. The same holds for
    // start and end below.
    auto spinodal = [&](double step) {
        return [&, step](long* code) {
            long capacity = 1000;
            TovSpinodalCurve(&pkg, &flags, &step, &reserved, kGas.data(), &capacity, a.data(), b.data(), c.data(),
                             codes.data(), &unitSet, code);
        };
    };
    auto gibbs = [&](double start, double end) {
        return [&, start, end](long* code) {
            TovGibbsCurve(&pkg, &feed, &second, &n, &start, &end, a.data(), b.data(), c.data(), code);
        };
    };
    auto xy = [&](double start, double end) {
        return [&, start, end](long* code) {
            TovXYCurve(&pkg, &mode, &kind, &compound, &feed, &second, &n, &start, &end, a.data(), b.data(), c.data(),
                       d.data(), e.data(), code);
        };
    };
    const std::string sizes = " must be at least 0.01 and at most 100 in size";
    // The messages print six significant digits and keep the sign of -0. In the last case 1e308
    // minus -1e308 exceeds the largest double, so the span is already infinite before it is
    // divided by 4.
    const std::vector<Case> cases = {
        {"spinodal 1e308", "TovSpinodalCurve: the step 1e+308" + sizes, spinodal(1e308)},
        {"spinodal -1e308", "TovSpinodalCurve: the step -1e+308" + sizes, spinodal(-1e308)},
        {"spinodal -0", "TovSpinodalCurve: the step -0" + sizes, spinodal(-0.0)},
        {"spinodal 0", "TovSpinodalCurve: the step 0" + sizes, spinodal(0.0)},
        {"spinodal denormal", "TovSpinodalCurve: the step 4.94066e-324" + sizes, spinodal(denormal)},
        {"spinodal 100.5", "TovSpinodalCurve: the step 100.5" + sizes, spinodal(100.5)},
        {"gibbs zero span", "TovGibbsCurve: the step 0 from start 0.5 to end 0.5 over 5 points must not be 0",
         gibbs(0.5, 0.5)},
        {"gibbs denormal", "TovGibbsCurve: the step 4.94066e-324 from start 0 to end 1.97626e-323 over 5 points "
                           "must not be denormal",
         gibbs(0.0, 4 * denormal)},
        {"xy zero span", "TovXYCurve: the step 0 from start 1 to end 1 over 5 points must not be 0", xy(1.0, 1.0)},
        {"xy huge span", "TovXYCurve: the step inf from start -1e+308 to end 1e+308 over 5 points must be a finite number",
         xy(-1e308, 1e308)},
    };
    long objects = 0, after = 0, code = 0;
    TovObjectGetCount(&pkg, &objects, &code);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        long result = 12345;
        k.call(&result);
        EXPECT_EQ(result, TOV_E_INVALIDARG);
        EXPECT_EQ(Message(), k.message);
        // a is the first output array in all three kinds of call, so one check serves every case;
        // only the spinodal calls are given codes.
        EXPECT_EQ(a[0], -7.0);
        EXPECT_EQ(codes[0], -7);
    }
    TovObjectGetCount(&pkg, &after, &code);
    // An equal count shows that no refused call registered anything.
    EXPECT_EQ(after, objects);
    // The smallest size traces, and the sign is ignored.
    for (const double step : {0.01, -1.0}) {
        // Capacity is set anew for each step, because the call replaces it with the number of
        // points. A small step may exceed it, which gives code 1, so any code from 0 up passes.
        long capacity = 1000, result = 12345;
        TovSpinodalCurve(&pkg, &flags, &step, &reserved, kGas.data(), &capacity, a.data(), b.data(), c.data(),
                         codes.data(), &unitSet, &result);
        EXPECT_GE(result, 0) << step << ": " << Message();
    }
}

}  // namespace
