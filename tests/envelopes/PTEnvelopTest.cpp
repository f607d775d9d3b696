// The envelope tracer's data, status, point store, predictor and results,
// driven without a package where the physics does not matter, and a pure
// feed on the Peng-Robinson package.
#include "envelopes/PTEnvelop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <filesystem>
#include <unistd.h>

#include "EnvelopeTestSupport.h"
#include "foundation/Logger.h"

namespace {

// Passed as the value to SetStatus, it leaves the number out of the message.
constexpr double kNoValue = PTEnvelop::kNoValue;

TEST(PTEnvelopData, StatusTexts)
{
    PTEnvelop t;
    EXPECT_EQ(t.StatusCode(), 0);
    EXPECT_EQ(t.GetStatusMessage(), "OK");
    struct Case {
        const char* note;
        double value;
        int code;
        const char* expected;
    };
    // A value is printed right-aligned in 14 characters after the colon, and a note follows a
    // semicolon. A code without a text of its own, such as -42, gives "Unknown error".
    const Case cases[] = {
        {nullptr, kNoValue, -2, "[M] P is out of range"},
        {nullptr, 0.97, -2, "[M] P is out of range :          0.97"},
        {"reduce step size", 3, -8, "[M] Iteration loop failed to converge :             3; reduce step size"},
        {"n", kNoValue, -11, "[M] Converged to the trivial root; n"},
        {nullptr, kNoValue, -42, "[M] Unknown error"},
    };
    for (const Case& c : cases) {
        t.SetStatus(c.note, c.value, c.code, "M");
        EXPECT_EQ(t.StatusCode(), c.code);
        EXPECT_EQ(t.GetStatusMessage(), c.expected);
    }
    // The bracketed name and the reason take 39 characters, so 61 remain of the 100 and the
    // 200-character note is cut.
    const std::string longNote(200, 'x');
    t.SetStatus(longNote.c_str(), kNoValue, -1, "PTEnvelop::Trace");
    EXPECT_EQ(t.GetStatusMessage().size(), 100u);
    EXPECT_EQ(t.GetStatusMessage().substr(0, 39), "[PTEnvelop::Trace] Step size too small;");
    // The exception cuts its own text to 100 characters too, independently of SetStatus.
    EnvelopException copy(-10, std::string(150, 'y'));
    EXPECT_EQ(std::string(copy.what()).size(), 100u);
}

TEST(PTEnvelopData, SpecifiedPressures)
{
    PTEnvelop t;
    // Zero and negative pressures have no logarithm; both are stored as the marker -150, so the
    // list keeps its length and order.
    const double P[] = {100.0, 0.0, -5.0};
    t.SetSpecifiedPressures(3, P);
    ASSERT_EQ(t.Settings().SpecifiedLnP.size(), 3u);
    EXPECT_DOUBLE_EQ(t.Settings().SpecifiedLnP[0], std::log(100.0));
    EXPECT_EQ(t.Settings().SpecifiedLnP[1], -150.0);
    EXPECT_EQ(t.Settings().SpecifiedLnP[2], -150.0);
    // Resizing drops the old values: the three entries become four, all -1, instead of three kept
    // and one added.
    ResizeEnvelopeSpecList(t.Settings(), 4);
    EXPECT_EQ(t.Settings().SpecifiedLnP, std::vector<double>(4, -1.0));
    ResizeEnvelopeSpecList(t.Settings(), 0);
    EXPECT_TRUE(t.Settings().SpecifiedLnP.empty());
    PTEnvelop other;
    other.SetSpecifiedPressures(1, P);
    PTEnvelop complementary;
    complementary.Settings().MaxPoints = 7;
    // The complementary curve takes over the other tracer's pressure list, here the single ln 100,
    // and is set to stop at the critical point.
    complementary.StartComplementaryCurve(other);
    EXPECT_EQ(complementary.Settings().SpecifiedLnP, other.Settings().SpecifiedLnP);
    EXPECT_EQ(complementary.Settings().StopAtCritical, 1);
    EXPECT_EQ(PointTypeName(2), std::string("Crit"));
    EXPECT_EQ(PointTypeName(7), std::string("Set P"));
    EXPECT_EQ(PointTypeName(9), std::string("Unknown"));
}

// A tracer sized for n compounds with its state at (P, T), first point done.
struct Sized {
    explicit Sized(int n, double P = 1000.0, double T = 250.0) : z(n, 1.0 / n), K(n, 2.0)
    {
        // Alternating 2 and 0.5 gives ln K of +0.693 and -0.693, so the state has ln K of both
        // signs and lies away from the trivial solution.
        for (int i = 0; i < n; ++i) K[i] = i % 2 == 0 ? 2.0 : 0.5;
        t.Initialize(n, P, T, 0.0, z.data(), K.data());
    }
    std::vector<double> z, K;
    PTEnvelop t;
};

TEST(PTEnvelopData, PointStoreGrowsInBlocks)
{
    // The block size follows MaxPoints: 20 points at a limit of 20, 100 at a limit of 500.
    for (auto [maxPoints, block] : {std::pair{20, 20}, {500, 100}}) {
        Sized s(3);
        s.t.Settings().MaxPoints = maxPoints;
        s.t.AddPoint(0, nullptr, 1, 0, 250.0, 1000.0, 1.0);
        EXPECT_EQ(s.t.PointCapacity(), block);
        // With the point added above this makes block + 1 points, for example 21, which no longer
        // fit the first block and bring the capacity to 40.
        for (int i = 1; i <= block; ++i) s.t.AddPoint(0, nullptr, 1, 0, 250.0, 1000.0, 1.0);
        EXPECT_EQ(s.t.PointCapacity(), 2 * block);
        EXPECT_EQ(s.t.PointCount(), block + 1);
        // A point added with a null K array reads back with K of 1.
        EXPECT_EQ(s.t.Point(0).K[2], 1.0);
    }
    // The specified variable recorded with a point: -2 for ln P, -1 for ln T, i for ln K_i.
    Sized s(4);
    s.t.AddPoint(0, s.K.data(), 1, 0, 250.0, 1000.0, 1.0);
    EXPECT_EQ(s.t.Point(0).specifiedVariable, -2);
    EXPECT_EQ(s.t.Point(0).K[1], 0.5);
    // A new trace with another compound count frees the old points.
    s.t.Initialize(3, 1000.0, 250.0, 0.0, s.z.data(), s.K.data());
    EXPECT_EQ(s.t.PointCapacity(), 0);
    EXPECT_EQ(s.t.PointCount(), 0);
}

TEST(PTEnvelopData, StartPointAndAbsentCompounds)
{
    std::vector<double> z{0.5, 0.5, 0.0};
    std::vector<double> K{3.0, 0.2, 7.0};
    PTEnvelop t;
    t.Initialize(3, 0.0, 0.0, 0.0, z.data(), K.data());
    // P0 and T0 of 0 start from 1e-10; the absent compound's K is 1.
    EXPECT_DOUBLE_EQ(t.PrimaryVariables()[4], std::log(1e-10));
    EXPECT_DOUBLE_EQ(t.PrimaryVariables()[3], std::log(1e-10));
    EXPECT_EQ(t.PrimaryVariables()[2], 0.0);
    EXPECT_DOUBLE_EQ(t.PrimaryVariables()[0], std::log(3.0));
    // The variables are ordered ln K_0 to ln K_2, then ln T at 3 and ln P at 4, so a new trace
    // starts with ln P specified.
    EXPECT_EQ(t.SpecifiedVariable(), 4);
}

TEST(PTEnvelopData, ResultsAndReversal)
{
    Sized s(4);
    // Five points with T from 200 to 204 and P from 1000 to 1004; the second one is typed
    // critical.
    for (int i = 0; i < 5; ++i) s.t.AddPoint(i == 1 ? 2 : 0, s.K.data(), 3, i, 200.0 + i, 1000.0 + i, 0.5);
    std::vector<double> out(64, -1.0);
    int status = 1, rows = 0, columns = 0;
    // The first argument limits the rows written and the fourth the columns. The counts returned
    // still describe the whole table: 5 points by 7 columns, which are type, P, T and four K.
    s.t.GetResults(2, status, out.data(), 3, rows, columns, false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(columns, 7);
    // Two rows of three values fill the first six places; the -1 after them shows that nothing was
    // written past the limits.
    EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 7),
              (std::vector<double>{0, 1000.0, 200.0, 2, 1001.0, 201.0, -1.0}));
    std::fill(out.begin(), out.end(), -1.0);
    s.t.GetResults(2, status, out.data(), 5, rows, columns, false);
    EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 11),
              (std::vector<double>{0, 1000.0, 200.0, 2.0, 0.5, 2, 1001.0, 201.0, 2.0, 0.5, -1.0}));
    // The detailed layout puts four more columns between the type and P, which makes 11. With a
    // limit of 9 the last two K are left out.
    s.t.GetResults(1, status, out.data(), 9, rows, columns, true);
    EXPECT_EQ(columns, 11);
    EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 9),
              (std::vector<double>{0, 3, -2, 0, 0.5, 1000.0, 200.0, 2.0, 0.5}));
    // Critical points stored first or second are not the curve's.
    EXPECT_EQ(s.t.FindCriticalPointIndex(), -1);
    s.t.AddPoint(2, s.K.data(), 0, 0, 240.0, 5000.0, 1.0);
    EXPECT_EQ(s.t.FindCriticalPointIndex(), 5);
    // An odd count keeps its middle point.
    s.t.AddPoint(0, s.K.data(), 0, 0, 260.0, 6000.0, 1.0);
    // Seven points are stored now, so index 3 stays in place while 0 and 6 change ends.
    s.t.ReversePoints();
    EXPECT_EQ(s.t.Point(0).T, 260.0);
    EXPECT_EQ(s.t.Point(3).T, 203.0);
    EXPECT_EQ(s.t.Point(6).T, 200.0);
    std::ostringstream report;
    s.t.PrintResult(report);
    EXPECT_NE(report.str().find("Crit"), std::string::npos);
    EXPECT_NE(report.str().find("rows = 7, cols = 11"), std::string::npos);
}

// The state after a converged point: a0/a1 hold the previous point, X and
// dX/dS the new one; specified variable ln K_0.
struct Step {
    Step() : s(2)
    {
        s.t.SetFirstPoint(true);
        s.t.SetSpecVar(0);
        double* a0 = s.t.Coefficients(0);
        double* a1 = s.t.Coefficients(1);
        // Ordered ln K_0, ln K_1, ln T, ln P. ln K_0 is the specified variable, so its slope with
        // respect to itself is 1.
        const double prev[] = {0.70, -0.70, 5.00, 7.00};
        const double prevSlope[] = {1.0, -1.0, 1.0, 1.0};
        for (int j = 0; j < 4; ++j) {
            a0[j] = prev[j];
            a1[j] = prevSlope[j];
        }
        s.t.SetFirstPoint(false);
        // Each value equals the previous one plus slope times the step of -0.01, such as 5.00 to
        // 4.99. The segment is therefore straight, and an extremum appears only once a test
        // changes a slope or a value.
        const double now[] = {0.69, -0.69, 4.99, 6.99};
        for (int j = 0; j < 4; ++j) {
            s.t.PrimaryVariables()[j] = now[j];
            s.t.Sensitivities()[j] = prevSlope[j];
        }
    }
    int Count(int type)
    {
        int c = 0;
        for (int i = 0; i < s.t.SpecialPointCount(); ++i) c += s.t.SpecialPointType(i) == type;
        return c;
    }
    Sized s;
};

TEST(PTEnvelopPredictor, ExtremaAtZeroSlope)
{
    struct Case {
        const char* label;
        double slopeT, slopeP;
        int temperatureExtrema, pressureExtrema;
    };
    // The previous point has slope 1 for both variables. A new slope of exactly 0 counts as an
    // extremum for temperature but not for pressure, which needs a real change of sign.
    const Case cases[] = {
        {"temperature slope exactly 0", 0.0, 1.0, 1, 0},
        {"pressure slope exactly 0", 1.0, 0.0, 0, 0},
        {"pressure slope changes sign", 1.0, -1.0, 0, 1},
        {"temperature slope changes sign", -1.0, 1.0, 1, 0},
    };
    for (const Case& c : cases) {
        Step step;
        // With two compounds, index 2 is ln T and index 3 is ln P.
        step.s.t.Sensitivities()[2] = c.slopeT;
        step.s.t.Sensitivities()[3] = c.slopeP;
        step.s.t.UpdateExtrapolationCoeffs();
        // Maxima and minima are added together, so the check does not depend on which kind the
        // predictor assigns.
        EXPECT_EQ(step.Count(EnvelopePoint::kMaxT) + step.Count(EnvelopePoint::kMinT), c.temperatureExtrema)
            << c.label;
        EXPECT_EQ(step.Count(EnvelopePoint::kMaxP) + step.Count(EnvelopePoint::kMinP), c.pressureExtrema) << c.label;
        EXPECT_EQ(step.Count(EnvelopePoint::kCritical), 0) << c.label;
        // Found between the two points (t from 0 to 0.01, the ln K_0 step back).
        for (int i = 0; i < step.s.t.SpecialPointCount(); ++i) {
            EXPECT_GE(step.s.t.SpecialPointPosition(i), 0.0) << c.label;
            EXPECT_LE(step.s.t.SpecialPointPosition(i), 0.01) << c.label;
        }
        // Each special point found is also added to the point store, which was empty before this
        // call.
        EXPECT_EQ(step.s.t.PointCount(), step.s.t.SpecialPointCount());
    }
}

TEST(PTEnvelopPredictor, CriticalCrossingSwapsPhases)
{
    Step step;
    // Every ln K changes sign: the critical point lies between the two points.
    step.s.t.PrimaryVariables()[0] = -0.01;
    step.s.t.PrimaryVariables()[1] = 0.01;
    step.s.t.UpdateExtrapolationCoeffs();
    EXPECT_EQ(step.Count(EnvelopePoint::kCritical), 1);
    // Beyond the critical point the incipient and feed phases trade roles, so the phase types must
    // change over for the trace to follow the right roots.
    EXPECT_EQ(step.s.t.PhaseTypeX(), 0);
    EXPECT_EQ(step.s.t.PhaseTypeY(), 1);
    ASSERT_GE(step.s.t.PointCount(), 1);
    EXPECT_EQ(step.s.t.Point(0).type, EnvelopePoint::kCritical);
    EXPECT_NEAR(step.s.t.Point(0).K[0], 1.0, 1e-3);
    // A complementary curve stops there.
    Step stopping;
    stopping.s.t.Settings().StopAtCritical = 1;
    stopping.s.t.PrimaryVariables()[0] = -0.01;
    stopping.s.t.PrimaryVariables()[1] = 0.01;
    // Caught by hand because both the code and the text are checked; the failure line is reached
    // only when nothing is thrown.
    try {
        stopping.s.t.UpdateExtrapolationCoeffs();
        ADD_FAILURE() << "no StopAtCrit";
    } catch (const EnvelopException& e) {
        EXPECT_EQ(e.Code(), -10);
        EXPECT_STREQ(e.what(), "StopAtCrit");
    }
}

TEST(PTEnvelopPredictor, StepsAreHalvedToTheLimits)
{
    struct Case {
        const char* label;
        double slopeT;
        double expected;  // the step after halving from 0.5
    };
    // 3000 kPa from 100000 kPa is ln 1.03 = 0.0296 in ln P; 5 K from 1000 K
    // is ln 1.005 = 0.0050 in ln T (both below the logarithmic limits).
    const Case cases[] = {{"pressure step", 0.0, 0.5 / 32.0}, {"temperature step", 1.0, 0.5 / 128.0}};
    for (const Case& c : cases) {
        // The high pressure makes 3000 kPa a small logarithmic step. The temperature case uses
        // 10000 kPa, where the same limit is ln 1.3 = 0.26 and the 5 K limit decides.
        Sized s(2, c.slopeT == 0.0 ? 100000.0 : 10000.0, c.slopeT == 0.0 ? 300.0 : 1000.0);
        s.t.SetFirstPoint(false);
        double* a0 = s.t.Coefficients(0);
        double* a1 = s.t.Coefficients(1);
        for (int j = 0; j < 4; ++j) {
            a0[j] = s.t.PrimaryVariables()[j];
            a1[j] = 0.0;
        }
        // The slope of ln P is 1, so the step size is directly the change in ln P, and in the
        // second case in ln T as well.
        a1[3] = 1.0;
        a1[2] = c.slopeT;
        s.t.SetStepSize(0.5);
        s.t.PredictNextPoint();
        EXPECT_DOUBLE_EQ(s.t.StepSize(), c.expected) << c.label;
    }
}

TEST(PTEnvelopPure, PureFeedEndsAtItsCriticalPoint)
{
    ResetFlashOptionsForTesting();
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Methane", "Ethane"});
    ASSERT_TRUE(sys.ok);
    const std::vector<double> z{1.0, 0.0};
    const std::vector<double> K{1.0, 1.0};
    double Tc = 0.0, Pc = 0.0;
    ASSERT_TRUE(sys.access.GetCriticalTP(0, Tc, Pc));
    // A limit of 0 leaves no room for tracing; the critical point must still be stored, as the
    // single point.
    for (int maxPoints : {100, 0}) {
        PTEnvelop t;
        t.Settings().MaxPoints = maxPoints;
        // Methane boils near 111.7 K at 101.325 kPa.
        EXPECT_EQ(t.Calculate(K.data(), 101.325, 111.7, 0.0, &sys.access, 0, z.data()), 0);
        // The near-critical failure of a pure compound ends the trace with an
        // empty message; with no point to trace the start's "OK" stays.
        EXPECT_EQ(t.GetStatusMessage(), maxPoints == 0 ? "OK" : "");
        ASSERT_GE(t.PointCount(), 1);
        if (maxPoints == 0) {
            EXPECT_EQ(t.PointCount(), 1);
        }
        const EnvelopePoint& last = t.Point(t.PointCount() - 1);
        EXPECT_EQ(last.type, EnvelopePoint::kCritical);
        // Compared exactly: the last point carries the compound's own critical constants, not
        // values approached by iteration.
        EXPECT_EQ(last.T, Tc);
        EXPECT_EQ(last.P, Pc);
        EXPECT_EQ(last.K[0], 1.0);
        EXPECT_EQ(last.K[1], 1.0);
        // The vapour-pressure curve rises to the critical point with every K at 1.
        for (int i = 0; i + 1 < t.PointCount(); ++i) {
            EXPECT_EQ(t.Point(i).K[1], 1.0);
            EXPECT_LE(t.Point(i).P, Pc);
            EXPECT_LT(t.Point(i).T, Tc);
            if (i > 0) {
                EXPECT_GT(t.Point(i).P, t.Point(i - 1).P);
            }
        }
    }
}

// With its logger at the debug level a trace writes its steps and its
// report, and traces the same points as without.
TEST(PTEnvelopPure, DebugLoggingLeavesTheTraceAlone)
{
    ResetFlashOptionsForTesting();
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Methane", "Ethane"});
    ASSERT_TRUE(sys.ok);
    const std::string folder = GetLogFolder();
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path temp = std::filesystem::temp_directory_path() / ("tovpkg-envelope-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(temp);
    std::filesystem::create_directories(temp);
    SetLogFolder(temp.string());
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.PTEnvelop");
    const std::vector<double> z{0.9, 0.1};
    const std::vector<double> start{1.4, 0.08};
    PTEnvelop quiet, verbose;
    quiet.Settings().MaxPoints = verbose.Settings().MaxPoints = 40;
    verbose.SetLogger(logger);
    logger->SetMask(31);
    const int code = verbose.Calculate(start.data(), 1000.0, 150.0, 0.0, &sys.access, 0, z.data());
    logger->SetMask(0);
    // The log file is closed before its folder is deleted, and the earlier log folder is put back
    // so that later tests do not write to a removed path.
    logger->CloseFile();
    SetLogFolder(folder);
    std::filesystem::remove_all(temp);
    EXPECT_EQ(quiet.Calculate(start.data(), 1000.0, 150.0, 0.0, &sys.access, 0, z.data()), code);
    // Must hold before the loop, which uses one count to index both tracers.
    ASSERT_EQ(quiet.PointCount(), verbose.PointCount());
    for (int i = 0; i < quiet.PointCount(); ++i) {
        // Exact equality is intended: logging may read the state of the trace but must not alter a
        // single bit of it.
        EXPECT_EQ(quiet.Point(i).T, verbose.Point(i).T) << i;
        EXPECT_EQ(quiet.Point(i).P, verbose.Point(i).P) << i;
    }
}

}  // namespace
