// Flash settings, flash versions and phase-identifier rules of a package,
// through the C interface only.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kComposition;
using hosttest::kEnthalpy;
using hosttest::kTemperature;
constexpr long kPV = 1;
constexpr long kDynPH = 12;
constexpr long kIterationLimit = 2;
const std::vector<double> kZ{0.4, 0.2, 0.4};

class HostFlashSettings : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        feed = Register("Feed");
        phases = {Register("Vapour"), Register("Liquid")};
        ASSERT_EQ(Define(feed, 6, 2000.0, 260.0, kZ), 0) << Message();
    }
    long Flash(long kind, double vapourFraction = 0.0)
    {
        const long init = 0, liqCount = 1, withSolid = 0, others = 0;
        fractions = {vapourFraction, 0.0};
        long code = 12345;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        return code;
    }
    long Version(long kind, long* code)
    {
        long version = -99;
        TovGetFlashVersion(&pkg, &kind, &version, code);
        return version;
    }
    long LetVersion(long kind, long version)
    {
        long code = 12345;
        TovLetFlashVersion(&pkg, &kind, &version, &code);
        return code;
    }
    long Rule(long useCount, long kind, const char* name = "Methane")
    {
        const long a = 0, b = 1;
        const double threshold = 0.0;
        long code = 12345;
        TovAddPhaseIdentifierRule(&pkg, &useCount, &kind, &a, &b, name, &threshold, &code);
        return code;
    }
    double Methane(long obj)
    {
        long code = 0;
        std::vector<double> x(3, 0.0);
        const long id = kComposition, capacity = 3, keep = 0;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, x.data(), &capacity, &keep, &code);
        EXPECT_GE(code, 0) << Message();
        return x[0];
    }

    long feed = 0;
    std::vector<long> phases;
    std::vector<double> fractions;
};

TEST_F(HostFlashSettings, AnUnknownSettingNumberChangesNothing)
{
    ASSERT_EQ(Flash(0), 0) << Message();
    const std::vector<double> before = fractions;
    const long id = 25;
    const double value = 1.0;
    long code = 12345;
    TovLetFlashSetting(&pkg, &id, &value, &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(Flash(0), 0) << Message();
    EXPECT_EQ(fractions, before);
    // A known number does reach the flashes: one pressure-enthalpy iteration is not enough.
    const long limit = kIterationLimit;
    const double one = 1.0;
    TovLetFlashSetting(&pkg, &limit, &one, &code);
    EXPECT_EQ(code, 0);
    long unitSet = 0;
    std::vector<long> ids = {kEnthalpy};
    std::vector<double> h = {-2000.0};
    const long n = 1;
    TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &n, ids.data(), h.data(), &unitSet, &code);
    EXPECT_LT(Flash(kDynPH), 0);
}

TEST_F(HostFlashSettings, ASettingMadeAfterCreationReachesTheInnerTwoPhaseFlash)
{
    // The two-phase split of a PT flash is solved by the PT flash's inner
    // two-phase flash: each setting below, made after the package is built,
    // must change what that inner flash does.
    ASSERT_EQ(Flash(0), 0) << Message();
    ASSERT_GT(fractions[0], 0.0);
    ASSERT_GT(fractions[1], 0.0);
    const std::vector<double> plain = fractions;
    struct Case {
        const char* what;
        long id;
        double value;    // applied after creation
        double restore;  // the default, set back afterwards
    };
    const Case cases[] = {
        {"one iteration", kIterationLimit, 1.0, 400.0},
        {"a loose tolerance", 1, 0.5, 1e-14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long code = 12345;
        TovLetFlashSetting(&pkg, &c.id, &c.value, &code);
        ASSERT_EQ(code, 0);
        const long result = Flash(0);
        EXPECT_TRUE(result != 0 || std::fabs(fractions[0] - plain[0]) > 1e-6) << result << ", " << fractions[0];
        TovLetFlashSetting(&pkg, &c.id, &c.restore, &code);
        ASSERT_EQ(Flash(0), 0) << Message();
        EXPECT_NEAR(fractions[0], plain[0], 1e-9);
    }
}

TEST_F(HostFlashSettings, FlashVersionsComeFromTheFlashClassTable)
{
    long code = 12345;
    EXPECT_EQ(Version(30, &code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Version(1, &code), 0);
    EXPECT_EQ(LetVersion(1, 0), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unrealistic version number");
    EXPECT_EQ(Version(1, &code), 0);
    EXPECT_EQ(LetVersion(30, 1), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Specified flash Type is not supported");
    EXPECT_EQ(LetVersion(1, 9), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Specified version is not supported for the flash type");
    EXPECT_EQ(Version(1, &code), 0);
    // Kind 1 version 2: the table's pressure-vapour-fraction flash, bound to the package.
    ASSERT_EQ(LetVersion(1, 2), 0) << Message();
    EXPECT_EQ(Version(1, &code), 2);
    EXPECT_GE(Flash(kPV, 0.5), 0) << Message();
    EXPECT_NEAR(fractions[0], 0.5, 1e-6);
}

TEST_F(HostFlashSettings, AOneUseRuleActsOnTheNextFlashOnly)
{
    ASSERT_EQ(Flash(0), 0) << Message();
    ASSERT_GT(fractions[0], 0.0);
    ASSERT_GT(fractions[1], 0.0);
    ASSERT_GT(Methane(phases[0]), Methane(phases[1]));
    // The vapour slot is to hold the phase poorer in methane, once.
    EXPECT_EQ(Rule(1, 1), 0);
    ASSERT_EQ(Flash(0), 0) << Message();
    EXPECT_LT(Methane(phases[0]), Methane(phases[1]));
    ASSERT_EQ(Flash(0), 0) << Message();
    EXPECT_GT(Methane(phases[0]), Methane(phases[1]));
    // Removing a rule that is not there answers 0.
    EXPECT_EQ(Rule(0, 1), 0);
    EXPECT_EQ(Rule(0, 2), 0);
    EXPECT_EQ(hosttest::LastCode(), 0);
}

TEST_F(HostFlashSettings, TheTemporarySettingsArrayIsOnlyRead)
{
    ASSERT_EQ(Flash(0), 0) << Message();
    const std::vector<double> plain = fractions;
    const long ids[] = {20, 19, kIterationLimit, 17};
    const double values[] = {1.0, 0.3, 50.0, 2.0};
    double copy[4];
    std::memcpy(copy, values, sizeof values);
    const long kind = 0, liqCount = 1, withSolid = 0, others = 0, count = 4;
    std::vector<double> f(2, 0.0);
    long code = 12345;
    TovEquilibriumFlash(&pkg, &kind, &liqCount, &withSolid, &others, &feed, phases.data(), f.data(), &count, ids,
                        values, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(std::memcmp(copy, values, sizeof values), 0);
    EXPECT_NEAR(f[0], plain[0], 1e-8);
    ASSERT_EQ(Flash(0), 0) << Message();
    EXPECT_EQ(fractions, plain);
}

// A key-compound rule is process-wide and runs after every flash of every
// package: a phase position past the phases of any flash (one where
// position + 2 overflows among them) is refused, and a rule for a position
// this flash lacks leaves its phases alone. In a child, so that a rule a
// faulty build kept cannot reach later cases.
TEST_F(HostFlashSettings, PhaseRulePositionsOutsideEveryFlashAreRefused)
{
    hosttest::InChildProcess([&] {
        ASSERT_EQ(Flash(0), 0) << Message();
        const std::vector<double> plain = fractions;
        const double threshold = 0.0;
        const long keyRule = 1, once = 1;
        struct Case {
            const char* what;  // the argument the message names
            long handle, useCount, kind, a, b;
        };
        const long wide = (1L << 32) + 1;
        const Case cases[] = {
            {"phase A", pkg, once, keyRule, long{INT_MAX} - 1, 1},
            {"phase A", pkg, once, keyRule, 1L << 32, 1},
            {"phase B", -1, -1, keyRule, 0, long{INT_MAX}},
            {"phase B", pkg, once, keyRule, 0, LONG_MIN},
            {"phase A", pkg, once, keyRule, -1, 1},
            {"phase A", pkg, once, keyRule, 2 * TOV_MAX_PHASE_COUNT + 1, 1},
            {"package handle", wide, once, keyRule, 0, 1},
            {"use count", pkg, wide, keyRule, 0, 1},
            {"rule kind", pkg, once, wide, 0, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
            long code = 12345;
            TovAddPhaseIdentifierRule(&c.handle, &c.useCount, &c.kind, &c.a, &c.b, "Methane", &threshold, &code);
            EXPECT_EQ(code, TOV_E_INVALIDARG);
            EXPECT_EQ(Message().rfind(std::string("TovAddPhaseIdentifierRule: the ") + c.what, 0), 0u) << Message();
        }
        ASSERT_EQ(Flash(0), 0) << Message();
        EXPECT_EQ(fractions, plain);
        // Within every flash's positions but past this one's: nothing moves.
        const long far = 2 * TOV_MAX_PHASE_COUNT, first = 0, every = -1;
        long code = 12345;
        TovAddPhaseIdentifierRule(&pkg, &every, &keyRule, &far, &first, "Methane", &threshold, &code);
        EXPECT_EQ(code, 0) << Message();
        ASSERT_EQ(Flash(0), 0) << Message();
        EXPECT_EQ(fractions, plain);
    });
}

// Settings held as whole numbers take values whose conversion fits int32
// (within +-2147483647); a value past it is refused, by the setting call and
// by a flash's own list, and the next flash is as before.
TEST_F(HostFlashSettings, WholeNumberSettingsOutsideTheInt32RangeAreRefused)
{
    ASSERT_EQ(Flash(0), 0) << Message();
    const std::vector<double> plain = fractions;
    struct Case {
        long id;
        double value;
    };
    const Case cases[] = {{3, 1e308},   {3, 3e9},          {3, -3e9},  {2, 1e300}, {12, -1e10},
                          {10, 2147483648.0}, {16, -2147483648.0}, {18, 4e9}, {-10, 3e9}, {-7, 5e9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " = " + std::to_string(c.value));
        long code = 12345;
        TovLetFlashSetting(&pkg, &c.id, &c.value, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG);
        EXPECT_EQ(Message().rfind("TovLetFlashSetting: the value", 0), 0u) << Message();
        const long kind = 0, liqCount = 1, withSolid = 0, others = 0, count = 1;
        std::vector<double> f(2, 0.0);
        TovEquilibriumFlash(&pkg, &kind, &liqCount, &withSolid, &others, &feed, phases.data(), f.data(), &count,
                            &c.id, &c.value, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG);
        EXPECT_EQ(Message().rfind("TovEquilibriumFlash: the value", 0), 0u) << Message();
        ASSERT_EQ(Flash(0), 0) << Message();
        EXPECT_EQ(fractions, plain);
    }
}

}  // namespace
