// A host minimises the Gibbs energy of the water-gas shift system through
// the C export, on a Peng-Robinson package of CO, H2O, CO2 and H2.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::kMissing;
using hosttest::Message;

// Feeds carbon monoxide and water to the exported minimiser and compares the vapour it returns
// with the equilibrium constant of the same Gibbs energies. The fixture opens a fresh package and
// registers a feed and four phases for each test. Tests then edit the member arrays and call
// Minimize, which passes their storage directly, so results come back in those same members.
constexpr double kR = 0.008314472;  // kJ/(mol K)
constexpr long kGasOnly = 2;

class HostGibbsMinimization : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        long code = -1;
        hosttest::Terminate();
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
        TovAddPkgFromName("Peng-Robinson", &pkg, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : {"Carbon Monoxide", "Water", "Carbon Dioxide", "Hydrogen"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        feed = Register("Feed");
        for (const char* name : {"Solid", "Vapour", "Liquid1", "Liquid2"}) phases.push_back(Register(name));
    }

    long Minimize(long method, double T = 1000.0, double P = 101.325)
    {
        // Rebuilt on every call because a test may assign a formula in between, which can move
        // that string's buffer.
        std::vector<char*> f;
        for (std::string& s : formulas) f.push_back(s.data());
        // Amounts run vapour, liquids, solid, whereas the phase handles start with the solid;
        // totals follow the order used here.
        double* amounts[4] = {vapour.data(), liquid1.data(), liquid2.data(), solid.data()};
        // A value no test expects, so a call that never writes its code cannot pass for success.
        long code = 12345;
        TovMinimizeGibbs(&pkg, &feed, phases.data(), f.data(), flags.data(), feedAmounts.data(), solidG.data(),
                         liquidG.data(), gasG.data(), &T, &P, &method, totals, amounts, &code);
        return code;
    }

    long feed = -1;
    std::vector<long> phases;
    std::vector<std::string> formulas{"CO", "H2O", "CO2", "H2"};
    std::vector<long> flags{kGasOnly, kGasOnly, kGasOnly, kGasOnly};
    std::vector<double> feedAmounts{1.0, 1.0, 0.0, 0.0};
    // Gibbs energies of formation of the ideal gases at 1000 K, kJ/mol
    // (test inputs close to the tabulated values).
    std::vector<double> gasG{-200.275, -192.590, -395.886, 0.0};
    std::vector<double> liquidG = std::vector<double>(4, kMissing);
    std::vector<double> solidG = std::vector<double>(4, kMissing);
    // The -7.0 fill shows whether a call wrote its outputs. The other three copy vapour, so it
    // must stay declared first.
    std::vector<double> vapour = std::vector<double>(4, -7.0), liquid1 = vapour, liquid2 = vapour, solid = vapour;
    double totals[4] = {-7.0, -7.0, -7.0, -7.0};
};

TEST_F(HostGibbsMinimization, ShiftEquilibriumFollowsTheGivenGibbsEnergies)
{
    ASSERT_EQ(Minimize(1), 0) << Message();
    EXPECT_EQ(Message(), "Converged equilibrium calculation");
    // With the fixture's inputs dG is -395.886 + 0 + 200.275 + 192.590 = -3.021 kJ/mol, so K is
    // exp(0.3633), about 1.44. Two moles react to two, so pressure cancels and mole amounts can
    // stand in for partial pressures.
    const double dG = gasG[2] + gasG[3] - gasG[0] - gasG[1];
    const double K = std::exp(-dG / (kR * 1000.0));
    const double ratio = vapour[2] * vapour[3] / (vapour[0] * vapour[1]);
    EXPECT_NEAR(ratio / K, 1.0, 1e-4);
    EXPECT_NEAR(totals[0], vapour[0] + vapour[1] + vapour[2] + vapour[3], 1e-12);
    EXPECT_NEAR(totals[0], 2.0, 1e-8) << "the shift keeps the moles";
    EXPECT_EQ(totals[1], 0.0);
    EXPECT_EQ(liquid2[0], 0.0);
}

TEST_F(HostGibbsMinimization, CompoundWithoutFormulaBecomesInert)
{
    formulas[3] = "Unknown";
    feedAmounts[3] = 0.5;
    ASSERT_EQ(Minimize(1), 0) << Message();
    // The call rewrites the caller's flag from 2 to 3, so flags are both input and output.
    EXPECT_EQ(flags[3], 3);
    EXPECT_NEAR(vapour[3], 0.5, 1e-10) << "an inert compound keeps its feed";
}

TEST_F(HostGibbsMinimization, FractionalFormulasStopTheCall)
{
    formulas[3] = "C6H12.5";
    EXPECT_EQ(Minimize(1), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Failed to converge because MinimizeGibbs cannot solve with fractional formulas");
    formulas[3] = "C6(H2)1.5";
    // Restores the flags, which a call can change, before the second formula is tried.
    flags.assign(4, kGasOnly);
    Minimize(1);
    // Only the message is checked: a fractional multiplier after a bracket must not give the
    // fractional-formula refusal, whatever else the call returns.
    EXPECT_NE(Message(), "Failed to converge because MinimizeGibbs cannot solve with fractional formulas");
}

TEST_F(HostGibbsMinimization, RefusedArguments)
{
    EXPECT_EQ(Minimize(4), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Failed to converge equilibrium calculation");
    EXPECT_EQ(vapour[0], -7.0) << "outputs untouched";
    // Both values are invalid here, which pins the order of the checks: pressure is reported
    // before temperature.
    EXPECT_EQ(Minimize(1, 0.0, 0.0), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Pressure cannot be 0.0 or lower");
    EXPECT_EQ(Minimize(1, 0.0, 100.0), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Temperature cannot be 0.0 or lower");
    const long bad = 99;
    pkg = bad;
    EXPECT_EQ(Minimize(1), TOV_E_FAIL);
    EXPECT_EQ(Message(), "No property package is associated with the handle");
}

}  // namespace
