/*
 * Checks excess properties, the mixture value less the mole-fraction sum of the pure-compound
 * values. The excess object gets all of these from one base property by switching the package
 * composition to each pure compound in turn, so the package state is shared between caller and
 * calculation and the composition has to be put back. A scripted base supplies known values,
 * counts its evaluations and can return the marker or throw. The base must be associated with its
 * standard id before Bind for the excess to find it.
 */
#include "models/idealgas/KYRStdExcessProperty.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "IdealGasTestSupport.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// M(x) = sum a_i x_i + k x_0 x_1: its excess against the pure compounds is
// k x_0 x_1 whatever the a_i.
class ExcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = pkg.Append<igtest::Scripted>("h", kStdEnthalpy);
        // The function reads a and k through this when it is evaluated, so a test can change k
        // between calls without installing it again.
        base->scalar = [this](TOVPropertyPackage& p) {
            const double* x = p.GetComposition();
            double m = 0.0;
            for (int i = 0; i < p.GetStateArrayLength(); ++i) m += a[i] * x[i];
            // The length check keeps x[1] from being read when the package holds fewer than two
            // compounds.
            if (p.GetStateArrayLength() >= 2) m += k * x[0] * x[1];
            return m;
        };
        excess = pkg.Append<KYRStdExcessEnthalpy>("KYRStdExcessEnthalpy");
        pkg.Bind();
    }
    igtest::Package pkg;
    igtest::Scripted* base = nullptr;
    KYRStdExcessProperty* excess = nullptr;
    double a[3] = {100.0, -40.0, 7.0};
    double k = 0.0;
};

TEST_F(ExcessTest, ExcessIsTheNonLinearPartOnly)
{
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    pkg.Add(igtest::Methane());
    struct Case {
        double k;
        std::vector<double> x;
        double expected;
    };
    // In the third row the mixture is 10 - 24 + 2.1 - 48 = -59.9 and the pure sum is -11.9, which
    // leaves -800 * 0.1 * 0.6 = -48.
    const Case cases[] = {{0.0, {0.2, 0.3, 0.5}, 0.0},
                          {-800.0, {0.5, 0.5, 0.0}, -200.0},
                          {-800.0, {0.1, 0.6, 0.3}, -48.0},
                          {-800.0, {0.0, 0.0, 1.0}, 0.0}};
    for (const Case& c : cases) {
        k = c.k;
        pkg.SetState(350.0, 150.0, c.x, 1);
        // Reset just before the call, so the 4 below is one mixture evaluation plus three pure
        // ones.
        base->scalarCalls = 0;
        EXPECT_NEAR(excess->CalculateScalar(), c.expected, 1e-9);
        // Every compound is evaluated pure, absent ones included.
        EXPECT_EQ(base->scalarCalls, 4);
    }
}

TEST_F(ExcessTest, SingleCompoundAndEmptyPackage)
{
    base->value = 55.0;
    // A copy is kept because the next line removes the function, which makes the scripted base
    // return its plain value of 55.
    auto plain = base->scalar;
    base->scalar = nullptr;
    EXPECT_EQ(excess->CalculateScalar(), 55.0);  // no compounds: the base value itself
    base->scalar = plain;
    pkg.Add(igtest::Methane());
    pkg.SetState(350.0, 150.0, {1.0});
    // For a single compound the mixture is the pure compound, so 100 - 1 * 100 leaves 0.
    EXPECT_EQ(excess->CalculateScalar(), 0.0);
}

TEST_F(ExcessTest, RestoresCompositionAndLeavesTheRestOfTheStateAlone)
{
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    k = 300.0;
    pkg.SetState(350.0, 150.0, {0.3, 0.7}, 1);
    // Taken after SetState so that its own updates do not count. Equal counters afterwards show
    // that the evaluation touched neither temperature, pressure nor phase; the composition does
    // have to change, so its values are compared instead.
    const int32_t tCounter = pkg.package.GetTemperatureCounter();
    const int32_t pCounter = pkg.package.GetPressureCounter();
    const int32_t phaseCounter = pkg.package.GetPhaseTypeCounter();
    excess->CalculateScalar();
    EXPECT_EQ(pkg.package.GetComposition()[0], 0.3);
    EXPECT_EQ(pkg.package.GetComposition()[1], 0.7);
    EXPECT_EQ(pkg.package.GetTemperatureCounter(), tCounter);
    EXPECT_EQ(pkg.package.GetPressureCounter(), pCounter);
    EXPECT_EQ(pkg.package.GetPhaseTypeCounter(), phaseCounter);
    EXPECT_EQ(pkg.package.GetPhaseType(), 1);
}

// A base without a value (the marker) for the mixture or a present pure
// compound leaves the excess without one: M - sum x_i M_i of markers is 0.
TEST_F(ExcessTest, ABaseWithoutAValueGivesNone)
{
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    pkg.Add(igtest::Methane());
    struct Case {
        const char* what;
        std::vector<double> x;
        int markedPure;  // -1: the mixture itself, else the pure compound
        bool hasValue;
    };
    // With a marked mixture or a marked present compound there is no excess. The third compound
    // has fraction 0, so its marker carries no weight, and the linear base then gives an excess of
    // 0.
    const Case cases[] = {{"mixture", {0.3, 0.7, 0.0}, -1, false},
                          {"present pure", {0.3, 0.7, 0.0}, 1, false},
                          {"absent pure", {0.3, 0.7, 0.0}, 2, true}};
    for (const Case& c : cases) {
        base->scalar = [&c, this](TOVPropertyPackage& p) {
            const double* x = p.GetComposition();
            // Comparing with exactly 1.0 is enough to recognise the pure evaluations, and a
            // composition with no entry of 1.0 is taken as the mixture.
            const bool pure = c.markedPure >= 0 && x[c.markedPure] == 1.0;
            const bool mixture = c.markedPure < 0 && x[0] != 1.0 && x[1] != 1.0 && x[2] != 1.0;
            return pure || mixture ? -12321.0 : a[0] * x[0] + a[1] * x[1] + a[2] * x[2];
        };
        pkg.SetState(350.0, 150.0, c.x, 1);
        const double v = excess->CalculateScalar();
        if (c.hasValue) EXPECT_NEAR(v, 0.0, 1e-9) << c.what;
        else EXPECT_EQ(v, -12321.0) << c.what;
        EXPECT_EQ(pkg.package.GetComposition()[1], 0.7) << c.what;
    }
}

TEST_F(ExcessTest, CompositionIsRestoredWhenTheBaseThrows)
{
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    pkg.SetState(350.0, 150.0, {0.3, 0.7});
    base->scalar = [](TOVPropertyPackage& p) -> double {
        // The throw comes while the composition is switched to pure ethane, so the 0.3 and 0.7
        // below can only be there if the restore also runs on the exception path.
        if (p.GetComposition()[1] == 1.0) throw std::runtime_error("pure ethane failed");
        return 1.0;
    };
    EXPECT_THROW(excess->CalculateScalar(), std::runtime_error);
    EXPECT_EQ(pkg.package.GetComposition()[0], 0.3);
    EXPECT_EQ(pkg.package.GetComposition()[1], 0.7);
}

TEST(ExcessBindingTest, EachClassReadsItsOwnBaseProperty)
{
    struct Case {
        const char* name;
        int baseId;
    };
    const Case cases[] = {{"KYRStdExcessEnthalpy", kStdEnthalpy},     {"KYRStdExcessEntropy", kStdEntropy},
                          {"KYRStdExcessCp", kStdCp},                 {"KYRStdExcessCv", kStdCv},
                          {"KYRStdExcessGibbs", kStdGibbsFreeEnergy}, {"KYRStdExcessHelmholtz", kStdHelmholtzEnergy},
                          {"KYRStdExcessInternalEnergy", kStdInternalEnergy}, {"KYRStdExcessVolume", kStdVolume}};
    for (const Case& c : cases) {
        // Each package holds just one base, at index 0 and under one id, so a class that looked up
        // another id would not report index 0.
        igtest::Package pkg;
        pkg.Append<igtest::Scripted>("base", c.baseId);
        // Creating the object from its name also checks that the package knows each of the eight
        // names.
        TOVProperty* made = pkg.package.CreatePropertyObject(c.name);
        ASSERT_NE(made, nullptr) << c.name;
        pkg.package.AppendProperty(made);
        pkg.Bind();
        EXPECT_EQ(static_cast<KYRStdExcessProperty*>(made)->BaseIndex(), 0) << c.name;
    }
    // With no volume property to bind to, the excess gives the marker.
    igtest::Package empty;
    auto* orphan = empty.Append<KYRStdExcessVolume>("KYRStdExcessVolume");
    empty.Bind();
    EXPECT_EQ(orphan->CalculateScalar(), -12321.0);
}

}  // namespace
