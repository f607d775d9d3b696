// The hydrate commands of TovSpecialProperties as a host runs them: curves
// with two or three fluid phases, letter case of the command words, the
// warning codes of formation points, the empirical inhibitor depression on
// the inhibitor-free gas and the methanol fit without data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpecialCommandSession.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;
using hosttest::SpecialAnswer;

class HostHydrateCommands : public hosttest::SpecialCommandSession {
protected:
    void SetUp() override { Start({"Methane", "Propane", "Water", "Methanol"}, {0.85, 0.05, 0.1, 0.0}, 5000.0, 280.0); }
};

TEST_F(HostHydrateCommands, TwoPhaseCurveOfTenPointsByDefault)
{
    // A gas with a trace of water: the hydrate forms from the vapour alone.
    const std::string z = " 0.9495 0.05 0.0005 0";
    const SpecialAnswer a = Run("hydrate2curve 250 300 1e4" + z);
    ASSERT_GE(a.code, 0) << a.result << " | " << a.status << " | " << Message();
    const std::vector<double> v = Numbers(a.result);
    // Ten temperature-pressure pairs, then the closing undefined number.
    ASSERT_EQ(v.size(), 21u) << a.result;
    EXPECT_EQ(v.back(), -12321.0);
    for (int i = 0; i < 10; ++i) {
        if (v[2 * i] == -12321.0) continue;
        EXPECT_GE(v[2 * i], 250.0 - 1e-9);
        EXPECT_LE(v[2 * i], 300.0 + 1e-9);
    }
    // The general form with two phases, the object's low pressure and ten points.
    EXPECT_EQ(Run("hydratecurveall 2 1 250 300 10 1e4" + z + " 10").result, a.result);
    EXPECT_NE(Run("hydratecurveall 3 1 250 300 10 1e4" + z + " 10").result, a.result);
}

TEST_F(HostHydrateCommands, CurveWordsInAnyLetterCaseRunThreePhase)
{
    const std::string inputs = " 260 290 2e4 0.85 0.05 0.1 0 4";
    const SpecialAnswer upper = Run("HYDRATE3CURVE" + inputs);
    const SpecialAnswer lower = Run("hydrate3curve" + inputs);
    const SpecialAnswer general = Run("hydratecurveall 3 1 260 290 10 2e4 0.85 0.05 0.1 0 4");
    EXPECT_EQ(upper.result, lower.result);
    EXPECT_EQ(upper.code, lower.code);
    EXPECT_EQ(upper.status, lower.status);
    // The general form with phases 3 and the object's own low pressure (10 kPa).
    EXPECT_EQ(general.result, lower.result);
}

TEST_F(HostHydrateCommands, FormationPointsAndTheirPreparedAnswers)
{
    const SpecialAnswer t = Run("hydrate 3 1 N y n 280 5000 K kPa 0.85 0.05 0.1 0");
    EXPECT_GE(t.code, 0) << t.result << Message();
    const SpecialAnswer same = Run("hydrate3phasetemperature 5000 0.85 0.05 0.1 0");
    EXPECT_GE(same.code, 0) << same.result;
    // A hydrate-forming gas at 5 MPa forms hydrate near 280-290 K.
    const double T = std::atof(same.result.c_str());
    EXPECT_GT(T, 270.0) << same.result;
    EXPECT_LT(T, 300.0);

    // No compounds to form hydrate: the routine's negative warnings come back positive.
    const SpecialAnswer noWater = Run("hydrate2phasetemperature 5000 0.9 0.1 0 0");
    EXPECT_NE(noWater.code, -2);
    if (noWater.code != TOV_E_FAIL) {
        EXPECT_GE(noWater.code, 0) << noWater.result;
    }
}

TEST_F(HostHydrateCommands, EmpiricalDepressionUsesTheGasWithoutWaterAndInhibitors)
{
    const SpecialAnswer withInhibitor = Run("EMPIRICALHYDRATEDEPRESSION 5000 0 1 10 0.80 0.05 0.1 0.05");
    const SpecialAnswer dryGas = Run("EMPIRICALHYDRATEDEPRESSION 5000 0 1 10 0.9411764705882353 0.0588235294117647 0 0");
    EXPECT_EQ(withInhibitor.code, 0);
    const std::vector<double> a = Numbers(withInhibitor.result), b = Numbers(dryGas.result);
    ASSERT_EQ(a.size(), 2u) << withInhibitor.result << Message();
    ASSERT_EQ(b.size(), 2u) << dryGas.result;
    EXPECT_NEAR(a[0], b[0], 1e-5 * std::abs(b[0]));
    EXPECT_NEAR(a[1], b[1], 1e-5 * std::abs(b[1]));
    // The inhibitor lowers the hydrate temperature.
    EXPECT_LT(a[0], a[1]);
}

TEST_F(HostHydrateCommands, CurveOfTooManyPointsIsRefused)
{
    const SpecialAnswer a = Run("hydrate2curve 250 300 1e4 0.9495 0.05 0.0005 0 5000");
    EXPECT_EQ(a.code, -14);
    EXPECT_EQ(a.status, "Error");
    EXPECT_EQ(a.result, "-12321");
}

TEST_F(HostHydrateCommands, MethanolFitWithoutDataSaysSo)
{
    const SpecialAnswer a = Run("HYDRATEMEOH");
    EXPECT_EQ(a.status, "No methanol hydrate data available");
    EXPECT_EQ(a.code, 0);
}

}  // namespace
