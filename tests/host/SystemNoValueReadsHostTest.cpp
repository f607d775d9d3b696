// Reads that have no value to give fail, naming where the value is to be
// found, instead of answering 0 with code 0: partial pressures of a liquid
// or a feed, per-compound ids in a scalar read, the vapour shares of a feed
// after its flash, unknown CAPE-OPEN identifiers and unit names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

constexpr long kPartialPressure = 79;

// Peng-Robinson methane/propane 0.5/0.5 at 250 K and 2000 kPa: two phases.
class HostNoValueReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
        long code = -1;
        TovAddPkgFromName("Peng-Robinson", &pkg, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : {"Methane", "Propane"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        feed = hosttest::Object(pkg, "Feed");
        phases[0] = hosttest::Object(pkg, "Vapour");
        phases[1] = hosttest::Object(pkg, "Liquid");
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, 2000.0, 250.0, {0.5, 0.5}), 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    // The PT flash into one vapour and one liquid with the bulk values of ids.
    std::vector<double> Flash(const std::vector<long>& ids)
    {
        long init = 0, kind = 0, liquids = 1, solid = 0, others = 0, units = 0, code = -1;
        long n = static_cast<long>(ids.size());
        std::vector<double> values(ids.size(), 0.0);
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases, fractions,
                                           &n, const_cast<long*>(ids.data()), values.data(), &units, &code);
        EXPECT_EQ(code, 0) << Message();
        return values;
    }
    std::vector<double> Scalars(long obj, const std::vector<long>& ids, long& code)
    {
        std::vector<double> values(ids.size(), 1.0);
        const long n = static_cast<long>(ids.size());
        TovGetMultipleObjectDoubleValues(&pkg, &obj, &n, ids.data(), values.data(), &code);
        return values;
    }

    long pkg = -1, feed = -1;
    long phases[2] = {-1, -1};
    double fractions[2] = {0.0, 0.0};
};

TEST_F(HostNoValueReads, PartialPressuresAreAVapoursOnly)
{
    Flash({});
    ASSERT_GT(fractions[0], 0.0);
    ASSERT_GT(fractions[1], 0.0);
    long code = -1;
    const std::vector<double> vapour = hosttest::Array(pkg, phases[0], kPartialPressure, 2, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_NEAR(vapour[0] + vapour[1], 2000.0, 1e-9);
    EXPECT_GT(vapour[0], vapour[1]);
    for (long obj : {phases[1], feed}) {
        const std::vector<double> none = hosttest::Array(pkg, obj, kPartialPressure, 2, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << obj;
        EXPECT_EQ(none, (std::vector<double>{-12321.0, -12321.0})) << obj;
        EXPECT_NE(Message().find("flash it and read them on the vapour"), std::string::npos) << Message();
    }
}

TEST_F(HostNoValueReads, PerCompoundIdsInAScalarReadAreRefused)
{
    Flash({});
    for (long obj : {phases[0], phases[1], feed}) {
        for (long id : {4L, 5L, 6L, 7L, kPartialPressure}) {
            long code = 0;
            const std::vector<double> v = Scalars(obj, {-2, id, -1}, code);
            EXPECT_EQ(code, TOV_E_FAIL) << obj << " id " << id;
            EXPECT_EQ(v[1], -12321.0) << id;
            EXPECT_EQ(Message(), "Property " + std::to_string(id) +
                                     " holds one value per compound: read it with TovGetObjectDoubleArrayValue2");
            // The scalars around it are still read.
            EXPECT_EQ(v[0], 250.0);
            EXPECT_EQ(v[2], 2000.0);
        }
    }
}

TEST_F(HostNoValueReads, AFeedsVapourSharesAreItsFlashs)
{
    const std::vector<double> bulk = Flash({-6, -7, -8});
    EXPECT_NEAR(bulk[0], fractions[0], 1e-12);
    for (double share : bulk) {
        EXPECT_GT(share, 0.0);
        EXPECT_LT(share, 1.0);
    }
    for (long id : {-6L, -7L, -8L}) {
        long code = 0;
        const std::vector<double> v = Scalars(feed, {id}, code);
        EXPECT_EQ(code, TOV_E_FAIL) << id;
        EXPECT_EQ(v[0], -12321.0) << id;
        EXPECT_NE(Message().find("TovGetMultipleBulkObjectDoubleValues"), std::string::npos) << Message();
    }
    // The phases' own shares stay what their phase types say.
    long code = -1;
    EXPECT_EQ(Scalars(phases[0], {-6}, code)[0], 1.0);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(Scalars(phases[1], {-6}, code)[0], 0.0);
    EXPECT_EQ(code, 0) << Message();
}

TEST_F(HostNoValueReads, AFeedsEnergiesAndVolumeAfterASplitAreItsFlashs)
{
    // The feed alone was evaluated as one liquid: its H read as the flash's
    // with code 0, far from the bulk value.
    const std::vector<double> bulk = Flash({8, 9, 2});
    for (long id : {8L, 9L, 2L}) {
        long code = 0;
        EXPECT_EQ(Scalars(feed, {id}, code)[0], -12321.0) << id;
        EXPECT_EQ(code, TOV_E_FAIL) << id;
        EXPECT_NE(Message().find("split into 2 phases is the flash's bulk value"), std::string::npos) << Message();
    }
    // A value the host specified stays its own (the enthalpy of a PH flash).
    long code = -1;
    const long n = 1, id = 8;
    TovLetMultipleObjectDoubleValues(&pkg, &feed, &n, &id, &bulk[0], &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(Scalars(feed, {8}, code)[0], bulk[0]);
    EXPECT_EQ(code, 0) << Message();
    // A new state is no longer the flash's: the feed's own values read again.
    long reset = 0;
    TovResetAllObjectVariables(&pkg, &feed, &reset);
    ASSERT_EQ(hosttest::Define(pkg, feed, 6, 2000.0, 400.0, {0.5, 0.5}), 0) << Message();
    Scalars(feed, {8, 9, 2}, code);
    EXPECT_EQ(code, 0) << Message();
    // A flash that leaves one phase leaves the feed's values its own.
    const std::vector<double> vapour = Flash({8});
    ASSERT_EQ(fractions[1], 0.0);
    EXPECT_NEAR(Scalars(feed, {8}, code)[0], vapour[0], 1e-6 * std::abs(vapour[0]) + 1e-6);
    EXPECT_EQ(code, 0) << Message();
}

TEST_F(HostNoValueReads, UnknownNamesGiveAPositiveCode)
{
    // An identifier not in the table (the names are case-sensitive) gives no
    // value and moves the later ones up: the host is told.
    double values[2] = {0.0, 0.0};
    long count = 2, code = -1;
    TovCompoundDoublePropertyCAPEOPEN(&pkg, "Methane", "criticalTemperature molecularWeight", values, &count, &code);
    ASSERT_EQ(code, 0) << Message();
    const double mw = values[1];
    TovCompoundDoublePropertyCAPEOPEN(&pkg, "Methane", "CriticalTemperature molecularWeight", values, &count, &code);
    EXPECT_EQ(code, TOV_S_UNKNOWN_NAMES);
    EXPECT_NE(Message().find("CriticalTemperature"), std::string::npos) << Message();
    EXPECT_EQ(values[0], mw);

    // A set by its id where its name belongs converts nothing.
    const struct Case {
        const char* type;
        const char* item;
        const char* set;
        long code;
        const char* named;  // in the message
    } cases[] = {
        {"Temperature", "K", "Metric", 0, ""},
        {"Temperature", "K", "4", TOV_S_UNKNOWN_NAMES, "unit set \"4\""},
        {"Temperature", "kelvin", "Metric", TOV_S_UNKNOWN_NAMES, "unit \"kelvin\""},
        {"Temp", "K", "Metric", TOV_S_UNKNOWN_NAMES, "unit type \"Temp\""},
    };
    for (const Case& c : cases) {
        const double value = 300.0;
        double result = 0.0;
        TovConvertItemToSet(&value, c.type, c.item, c.set, &result);
        long last = -1;
        TovMethodReturnCode(&last);
        EXPECT_EQ(last, c.code) << c.set << " " << c.item;
        if (c.code == 0) {
            EXPECT_NEAR(result, 26.85, 1e-9);
        } else {
            EXPECT_NE(Message().find(c.named), std::string::npos) << Message();
        }
    }
}

}  // namespace
