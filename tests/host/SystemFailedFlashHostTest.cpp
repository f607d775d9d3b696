// What a host finds in its objects after a flash that failed, and the code of
// a flash that converged far beyond the temperatures its correlations cover.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kComposition;
using hosttest::kEnthalpy;
using hosttest::kEntropy;
using hosttest::kPhaseType;
using hosttest::kPressure;
using hosttest::kTemperature;

// A gas with a heavy end: its bubble temperature at 30000 kPa and its bubble
// and dew pressures at 600 K have no two-phase answer.
class FailedFlash : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Peng-Robinson", &pkg));
        long code = -1;
        for (const char* name : {"Methane", "Ethane", "n-Hexane"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        feed = hosttest::Object(pkg, "Feed");
        vapour = hosttest::Object(pkg, "Vapour");
        liquid = hosttest::Object(pkg, "Liquid");
    }
    void TearDown() override { hosttest::Terminate(); }

    void DefineAll(double P, double T)
    {
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, P, T, kGas), 0) << Message();
        // The phase objects carry states of their own before the call.
        ASSERT_EQ(hosttest::Define(pkg, vapour, 0, 1000.0, 250.0, {0.9, 0.1, 0.0}), 0) << Message();
        ASSERT_EQ(hosttest::Define(pkg, liquid, 1, 500.0, 280.0, {0.0, 0.2, 0.8}), 0) << Message();
    }

    // Pressure, temperature, phase type and mole fractions.
    std::vector<double> State(long obj)
    {
        std::vector<double> values(3, 0.0);
        const std::vector<long> ids = {kPressure, kTemperature, kPhaseType};
        const long n = 3, unitSet = 0;
        long code = -1;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), values.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        long arrayCode = -1;
        for (double x : hosttest::Array(pkg, obj, kComposition, 3, &arrayCode)) values.push_back(x);
        EXPECT_EQ(arrayCode, 0) << Message();
        return values;
    }

    long Flash(long kind, std::vector<double>& fractions, std::vector<double>& values,
               const std::vector<long>& ids = {kEnthalpy})
    {
        const long init = 0, liqCount = 1, withSolid = 0, others = 0, unitSet = 0;
        const long n = static_cast<long>(ids.size());
        const std::vector<long> objects = {vapour, liquid};
        values.assign(ids.size(), -1.0);
        long code = 12345;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, objects.data(),
                                           fractions.data(), &n, ids.data(), values.data(), &unitSet, &code);
        return code;
    }

    long Let(long obj, long id, double value)
    {
        const long n = 1, unitSet = 0;
        long code = -1;
        TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, &id, &value, &unitSet, &code);
        return code;
    }

    const std::vector<double> kGas = {0.7, 0.2, 0.1};
    long pkg = -1, feed = -1, vapour = -1, liquid = -1;
};

TEST_F(FailedFlash, EveryObjectKeepsTheStateItHadBeforeTheCall)
{
    struct Case {
        long kind;
        double P, T, vapourFraction;
    };
    // Bubble and dew temperatures above the cricondenbar; bubble and dew
    // pressures, and the vapour-fraction flashes, above the cricondentherm:
    // each converges to the trivial solution.
    const Case cases[] = {{2, 30000.0, 300.0, 0.0}, {3, 30000.0, 300.0, 1.0}, {1, 30000.0, 300.0, 0.5},
                          {6, 2000.0, 600.0, 0.0},  {7, 2000.0, 600.0, 1.0},  {5, 2000.0, 600.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ASSERT_NO_FATAL_FAILURE(DefineAll(c.P, c.T));
        const std::vector<std::vector<double>> before = {State(feed), State(vapour), State(liquid)};
        // The liquid's entry is no input: a failure leaves it as given too.
        const std::vector<double> given = {c.vapourFraction, 0.375};
        std::vector<double> fractions = given;
        std::vector<double> values;
        const long code = Flash(c.kind, fractions, values);
        ASSERT_LT(code, 0);
        EXPECT_NE(Message().find("The input condition is restored."), std::string::npos);
        const std::vector<std::vector<double>> after = {State(feed), State(vapour), State(liquid)};
        for (size_t k = 0; k < before.size(); ++k)
            for (size_t i = 0; i < before[k].size(); ++i)
                EXPECT_DOUBLE_EQ(after[k][i], before[k][i]) << "object " << k << " value " << i;
        EXPECT_EQ(fractions, given);
    }
}

TEST_F(FailedFlash, TheMessageGivesTheHostsSpecificationAndTheLastIterateApart)
{
    // The feed has moved with the iteration when the flash gives up: the
    // message showed the temperature where a bubble-point search stopped
    // (734.3 K) as if the host had asked for it.
    const struct Case {
        long kind;
        double P, T, vapourFraction;
        const char* state;  // as the host gave it
        const char* specification;
    } cases[] = {
        {2, 30000.0, 300.0, 0.0, "Error @ P = 3e+04, T = 300, flash type = 2(init=0)", "P = 30000, vapour fraction = 0"},
        {6, 2000.0, 600.0, 0.0, "Error @ P = 2000, T = 600, flash type = 6(init=0)", "T = 600, vapour fraction = 0"},
        {5, 2000.0, 600.0, 0.5, "Error @ P = 2000, T = 600, flash type = 5(init=0)", "T = 600, vapour fraction = 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ASSERT_NO_FATAL_FAILURE(DefineAll(c.P, c.T));
        std::vector<double> fractions = {c.vapourFraction, 0.0};
        std::vector<double> values;
        ASSERT_LT(Flash(c.kind, fractions, values), 0);
        const std::string message = Message();
        EXPECT_NE(message.find(c.state), std::string::npos) << message;
        const std::string apart = std::string("Specification (internal units): ") + c.specification +
                                  "; the last iterate: P = ";
        EXPECT_NE(message.find(apart), std::string::npos) << message;
        EXPECT_LT(message.find(c.state), message.find(apart)) << message;
    }
}

TEST_F(FailedFlash, AResultBeyondEveryCompoundsCorrelationRangeIsAWarning)
{
    struct Case {
        long kind;
        long specId;
        double spec;
    };
    // An enthalpy and an entropy that only a state of thousands of kelvin reaches.
    const Case cases[] = {{4, kEnthalpy, 1e9}, {9, kEntropy, 1e7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ASSERT_NO_FATAL_FAILURE(DefineAll(2000.0, 300.0));
        ASSERT_EQ(Let(feed, c.specId, c.spec), 0) << Message();
        std::vector<double> fractions = {0.0, 0.0};
        std::vector<double> values;
        const long code = Flash(c.kind, fractions, values, {kTemperature});
        EXPECT_EQ(code, TOV_S_OUT_OF_RANGE) << Message();
        EXPECT_NE(Message().find("ideal-gas heat capacity"), std::string::npos) << Message();
        EXPECT_GT(State(feed)[1], 5000.0);
    }
    // Inside the range the same flash answers 0.
    ASSERT_NO_FATAL_FAILURE(DefineAll(2000.0, 300.0));
    std::vector<double> fractions = {0.0, 0.0};
    std::vector<double> values;
    ASSERT_EQ(Flash(0, fractions, values, {kEnthalpy}), 0) << Message();
    ASSERT_EQ(Let(feed, kEnthalpy, values[0] + 1000.0), 0) << Message();
    EXPECT_EQ(Flash(4, fractions, values, {kTemperature}), 0) << Message();
}

}  // namespace
