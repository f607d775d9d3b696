// Compound constants a model needs and a host did not give: the values that
// depend on them read as the missing marker -12321 (never a number made from
// the marker, never NaN), and a flash that needs them fails with a message
// naming the constant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Array;
using hosttest::Define;
using hosttest::Message;
using hosttest::Object;

using hosttest::kLnActivityCoefficient;

// Water, ammonia and CO2 from the database with the ions of the ammonia and
// CO2 ionisations as general compounds; test values, not fitted data.
class SourIons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Sour", &pkg));
        long code = 0;
        for (const char* name : {"Water", "Ammonia", "Carbon Dioxide"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
    }
    void TearDown() override { hosttest::Terminate(); }

    void AddIon(const char* name, long charge, bool withL)
    {
        const char* textNames[] = {"Name", "CASN", "ChemicalFamily"};
        const char* textValues[] = {name, name, charge > 0 ? "CC-SC" : "CC-SA"};
        const char* integerNames[] = {"ElectricCharge"};
        const long integers[] = {charge};
        const char* realNames[] = {"MolecularWeight", "CriticalTemperature", "CriticalPressure", "AcentricFactor",
                                   "UNIQUACR",        "UNIQUACQ",            "UNIQUACL"};
        const double reals[] = {18.0, 650.0, 20000.0, 0.3, 1.0, 1.0, 0.0};
        const long nText = 3, nInteger = 1, nReal = withL ? 7 : 6;
        long code = -1;
        TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                              const_cast<char**>(integerNames), integers, &nReal, const_cast<char**>(realNames), reals,
                              &code);
        ASSERT_EQ(code, 0) << name << ": " << Message();
    }

    // The reactive PT flash of a feed at 200 kPa and 330 K; the code.
    long ReactiveFlash(const std::vector<double>& z, long phases[2], double fractions[2])
    {
        const long feed = Object(pkg, "Feed");
        phases[0] = Object(pkg, "Vapour");
        phases[1] = Object(pkg, "Liquid1");
        EXPECT_EQ(Define(pkg, feed, 6, 200.0, 330.0, z), 0) << Message();
        const long init = 0, kind = 10, liq = 1, solid = 0, others = 0;
        double total = -1.0;
        long code = -1;
        TovEquilibriumObjectRxnFlash(&pkg, &init, &kind, &liq, &solid, &others, &feed, phases, fractions, &total,
                                     &code);
        return code;
    }

    long pkg = -1;
};

TEST_F(SourIons, AnIonWithoutUniquacLHasNoActivityCoefficient)
{
    ASSERT_NO_FATAL_FAILURE(AddIon("NH4+", 1, true));
    ASSERT_NO_FATAL_FAILURE(AddIon("OH-", -1, false));
    const long obj = Object(pkg, "Liquid");
    long code = -1;

    // Absent from the liquid, only the ion's own value is missing.
    ASSERT_EQ(Define(pkg, obj, 1, 200.0, 330.0, {0.9, 0.05, 0.05, 0.0, 0.0}), 0) << Message();
    std::vector<double> lnGamma = Array(pkg, obj, kLnActivityCoefficient, 5, &code);
    ASSERT_EQ(code, 0) << Message();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(lnGamma[i]) && lnGamma[i] != -12321.0) << i << ": " << lnGamma[i];
    EXPECT_EQ(lnGamma[4], -12321.0);

    // A trace at or below 1e-38 (what a reactor leaves for a species it did
    // not form) is absent to the model as well.
    ASSERT_EQ(Define(pkg, obj, 1, 200.0, 330.0, {0.9, 0.05, 0.05, 0.0, 1e-39}), 0) << Message();
    lnGamma = Array(pkg, obj, kLnActivityCoefficient, 5, &code);
    ASSERT_EQ(code, 0) << Message();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(lnGamma[i]) && lnGamma[i] != -12321.0) << i << ": " << lnGamma[i];
    EXPECT_EQ(lnGamma[4], -12321.0);

    // Present, its constants enter every compound's sums.
    ASSERT_EQ(Define(pkg, obj, 1, 200.0, 330.0, {0.9, 0.04, 0.04, 0.01, 0.01}), 0) << Message();
    lnGamma = Array(pkg, obj, kLnActivityCoefficient, 5, &code);
    ASSERT_EQ(code, 0) << Message();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lnGamma[i], -12321.0) << i;

    // The reactive flash cannot find the ionisation equilibrium without them.
    long phases[2] = {-1, -1};
    double fractions[2] = {-1.0, -1.0};
    EXPECT_LT(ReactiveFlash({0.9, 0.05, 0.05, 0.0, 0.0}, phases, fractions), 0);
    EXPECT_NE(Message().find("UNIQUACL"), std::string::npos);
    for (double f : fractions) EXPECT_FALSE(std::isnan(f));
}

TEST_F(SourIons, IonsWithTheirConstantsStillReact)
{
    ASSERT_NO_FATAL_FAILURE(AddIon("NH4+", 1, true));
    ASSERT_NO_FATAL_FAILURE(AddIon("OH-", -1, true));
    long phases[2] = {-1, -1};
    double fractions[2] = {-1.0, -1.0};
    ASSERT_EQ(ReactiveFlash({0.9, 0.05, 0.05, 0.0, 0.0}, phases, fractions), 0) << Message();
    long code = -1;
    const std::vector<double> lnGamma = Array(pkg, phases[1], kLnActivityCoefficient, 5, &code);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(std::isfinite(lnGamma[i]) && lnGamma[i] != -12321.0) << i;
}

}  // namespace
