// The regression objective of a data set is a function of its parameters
// alone: flashes run before it, through its own package or another one, or
// by the cases before it in the process, do not move a single bit of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RegressionObjectiveFixture.h"
#include "tovpkg.h"

namespace {

using RegressionRepeatability = RegressionObjectiveTest;

TEST_F(RegressionRepeatability, ObjectiveBitsDoNotDependOnEarlierFlashes)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    const std::vector<std::string> fields{"Temperature", "Pressure", "molefractionL1", "molefractionV"};
    const std::vector<std::string> rows{"250 3600 0.25 0.75 0.9 0.1", "230 2500 0.2 0.8 0.92 0.08"};
    const std::vector<std::string> uncertainties{"0.1 10 0.01 0.01 0.01 0.01", "0.1 10 0.01 0.01 0.01 0.01"};
    KYRDataSet& bubble = Data(set, fields, rows, uncertainties, "MinimizePYX");
    KYRDataSet& dew = Data(set, fields, rows, uncertainties, "MinimizeTXY");
    for (KYRDataSet* d : {&bubble, &dew}) {
        d->Prepare();
        ASSERT_NE(d->objective, nullptr);
    }
    auto bits = [](double v) {
        unsigned long long b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    const double firstBubble = Evaluate(bubble), firstDew = Evaluate(dew);
    ASSERT_GT(firstBubble, 0.0);
    ASSERT_GT(firstDew, 0.0);

    // Flashes at other states through the data set's own package, and a
    // flash through a second package of another model.
    KYRRegPack& pack = *set.regPack;
    pack.feed = {0.5, 0.5};
    for (double t : {150.0, 260.0, 330.0, 900.0})
        for (int code : {0, 62, 61}) pack.CalculatePoint(code, 0, nullptr, 0, code == 62 ? -12321.0 : 2000.0,
                                                         code == 61 ? -12321.0 : t, 0.0, 0, nullptr);
    KYRPropertySet& other = Set({"METHANE", "N-BUTANE"}, "SRK");
    other.regPack->feed = {0.3, 0.7};
    other.regPack->CalculatePoint(0, 0, nullptr, 0, 1500.0, 300.0, 0.0, 0, nullptr);

    EXPECT_EQ(bits(Evaluate(bubble)), bits(firstBubble));
    EXPECT_EQ(bits(Evaluate(dew)), bits(firstDew));

    // The same first values in a process started afresh from the binary (the
    // "threadsafe" death-test style re-executes it and runs this case up to
    // here, with this process's values in its environment).
    const std::string mine = std::to_string(bits(firstBubble)) + " " + std::to_string(bits(firstDew));
    const char* parents = std::getenv("TOVPKG_REGRESSION_BITS");
    if (parents == nullptr) setenv("TOVPKG_REGRESSION_BITS", mine.c_str(), 1);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(parents != nullptr && mine == parents ? 0 : 1), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    if (parents == nullptr) unsetenv("TOVPKG_REGRESSION_BITS");
}

}  // namespace
