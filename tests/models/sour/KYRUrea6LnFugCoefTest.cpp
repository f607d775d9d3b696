// Urea6 over a stand-in reactor that records the commands it is sent and
// returns set true fractions and ln gamma: the chemistry sent at binding,
// the liquid ln phi from the reactor, the clamp, and the enthalpy's
// carbamate correction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/activity/ActivityTestSupport.h"
#include "models/sour/KYRUrea6LnFugCoef.h"

namespace {

class StandIn : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override { bound_ = 1; }
    int CustomCommand(const std::string& owner, const std::string& keyword, const std::string& text) override
    {
        commands.push_back(owner + "|" + keyword + "|" + text);
        return 1;
    }
    double* CalculateVector() override { return Fill(values, valueBuffer); }
    double* GetExtraVector() override { return Fill(trueFractions, trueBuffer); }
    // Only mode 2 yields ln gamma; any other mode gets null, so the liquid result can pick up
    // these numbers by this one request.
    double* GetVector(int mode) override { return mode == 2 ? Fill(lnGamma, gammaBuffer) : nullptr; }
    // H = a + sum x_i d_i: shows which composition the enthalpy read.
    double CalculateScalar() override
    {
        double h = scalar;
        // The second bound covers a list shorter than the compound count: with no values set, the
        // result is just the scalar.
        for (int i = 0; i < package_->GetCompoundCount() && i < static_cast<int>(values.size()); ++i)
            h += package_->GetComposition()[i] * values[static_cast<size_t>(i)];
        return h;
    }

    std::vector<std::string> commands;
    std::vector<double> values, trueFractions, lnGamma;
    double scalar = 0.0;

private:
    double* Fill(const std::vector<double>& v, std::vector<double>& buffer)
    {
        // Copies into a buffer of its own for each getter, so a pointer from one getter survives a
        // call to another, but not a second call to the same one. Padding to the current compound
        // count keeps reads by compound index in range.
        buffer.assign(v.begin(), v.end());
        buffer.resize(static_cast<size_t>(package_->GetCompoundCount()), 0.0);
        return buffer.data();
    }
    std::vector<double> valueBuffer, trueBuffer, gammaBuffer;
};

class Urea6 : public ::testing::Test {
protected:
    // These indices must follow the order of the AddCompound calls in SetUp and the entries of x.
    enum { kNH3, kCO2, kWater, kUrea };

    void SetUp() override
    {
        lnPhi = p.Add<KYRUrea6LnFugCoef>("KYRUrea6LnFugCoef");
        enthalpy = p.Add<KYRUrea6Enthalpy>("KYRUrea6Enthalpy");
        reactor = p.Add<StandIn>("TovExtendedReactor");
        pr = p.Add<StandIn>("TovStdPengRobinsonLnFugCoef");
        standard = p.Add<StandIn>("KYRElectrolyteLnStdStateFug");
        prH = p.Add<StandIn>("TovStdPengRobinsonEnthalpy");
        idealH = p.Add<StandIn>("TOVPolyEnthalpy");
        // Binding comes after all seven properties are added, and before the compounds, so the
        // chemistry is sent while the compound list is still empty.
        p.Bind();
        p.AddCompound(acttest::Compound{"Ammonia", "7664-41-7", ""});
        p.AddCompound(acttest::CarbonDioxide());
        p.AddCompound(acttest::Water());
        p.AddCompound(acttest::Compound{"Urea", "57-13-6", ""});
    }

    std::vector<double> LnPhi(int phase, double P = 15000.0)
    {
        // Phase 0 is vapour and 1 is liquid. The result is copied out because the pointer belongs
        // to the property.
        p.SetState(430.0, P, x, phase);
        const double* v = lnPhi->CalculateVector();
        return std::vector<double>(v, v + x.size());
    }

    acttest::Package p;
    std::vector<double> x{0.3, 0.15, 0.45, 0.1};
    KYRUrea6LnFugCoef* lnPhi = nullptr;
    KYRUrea6Enthalpy* enthalpy = nullptr;
    StandIn *reactor = nullptr, *pr = nullptr, *standard = nullptr, *prH = nullptr, *idealH = nullptr;
};

TEST_F(Urea6, BindingSendsTheUreaChemistryInOrder)
{
    ASSERT_EQ(reactor->commands.size(), 14u);
    EXPECT_EQ(reactor->commands[0], "KYRTHERMO|TOVEXTENDEDREACTOR|PUSHCOMPONENT NH4COONH2 2.62   2.57 0  0 78.08 END");
    EXPECT_EQ(reactor->commands[12], "KYRTHERMO|TOVEXTENDEDREACTOR|GAMMAMODEL MARGULES");
    EXPECT_NE(reactor->commands[8].find("PUSHREACTION UREA"), std::string::npos);
    EXPECT_FALSE(lnPhi->HasPrimaryCapability());
    // Binding twice sends nothing more.
    lnPhi->Bind();
    // The count matters because a second round would push every component and reaction into the
    // reactor twice.
    EXPECT_EQ(reactor->commands.size(), 14u);
}

TEST_F(Urea6, VapourIsPengRobinson)
{
    pr->values = {0.1, -0.2, -0.3, -4.0};
    EXPECT_EQ(LnPhi(0), pr->values);
}

TEST_F(Urea6, LiquidLnPhiFromTheReactorsTrueComposition)
{
    // The sum is standard state + ln gamma - ln P + ln(x_true / x). For ammonia: 9 - 0.5 - 9.616 +
    // ln(0.12 / 0.3) = -2.032.
    standard->values = {9.0, 10.0, 6.0, -2.0};
    reactor->lnGamma = {-0.5, 0.2, -0.1, 0.3};
    // CO2 fully reacted: no ln(x_true / x) term for it.
    reactor->trueFractions = {0.12, 0.0, 0.5, 0.14};
    const double lnP = std::log(15000.0);
    const std::vector<double> v = LnPhi(1);
    EXPECT_NEAR(v[kNH3], 9.0 - 0.5 - lnP + std::log(0.12 / 0.3), 1e-12);
    EXPECT_NEAR(v[kCO2], 10.0 + 0.2 - lnP, 1e-12);
    EXPECT_NEAR(v[kWater], 6.0 - 0.1 - lnP + std::log(0.5 / 0.45), 1e-12);
    EXPECT_NEAR(v[kUrea], -2.0 + 0.3 - lnP + std::log(0.14 / 0.1), 1e-12);
}

TEST_F(Urea6, ExtremeLiquidLnPhiIsBent)
{
    // Adding ln P here cancels the - ln P of the liquid formula, leaving 290, -290 and 100 before
    // the clamp. The first becomes 100 + (290 - 100) / 4 = 147.5, the second its mirror image, and
    // 100 itself passes unchanged. Gamma and true fractions are unset, so they add nothing.
    standard->values = {290.0 + std::log(15000.0), -290.0 + std::log(15000.0), 100.0 + std::log(15000.0), 0.0};
    const std::vector<double> v = LnPhi(1);
    EXPECT_NEAR(v[kNH3], 147.5, 1e-12);
    EXPECT_NEAR(v[kCO2], -147.5, 1e-12);
    EXPECT_NEAR(v[kWater], 100.0, 1e-12);
}

TEST_F(Urea6, VapourEnthalpyIsDeparturePlusIdealGas)
{
    prH->scalar = -300.0;
    idealH->scalar = 5000.0;
    p.SetState(430.0, 15000.0, x, 0);
    EXPECT_DOUBLE_EQ(enthalpy->CalculateScalar(), 4700.0);
}

TEST_F(Urea6, LiquidEnthalpyChargesTheCarbamateThatForms)
{
    prH->scalar = -300.0;
    idealH->scalar = 5000.0;
    idealH->values = {100.0, 200.0, 300.0, 400.0};
    // x_NH3 = 2 x_CO2: both are used up, s = 1 - 3 xi.
    x = {0.3, 0.15, 0.45, 0.1};
    // The extent is the smaller of x_NH3 / 2 and x_CO2. Each unit removes two ammonia and one CO2,
    // hence s = 1 - 0.45 = 0.55 mole left per mole of liquid.
    const double xi = 0.15, s = 1.0 - 3.0 * xi;
    const std::vector<double> reduced = {0.0, 0.0, 0.45 / s, 0.1 / s};
    const double hReduced = -300.0 + 5000.0 + 300.0 * reduced[2] + 400.0 * reduced[3];
    p.SetState(430.0, 15000.0, x, 1);
    // Worked through: 5018.18 * 0.55 = 2760, less 92107.4 * 0.15 = 13816.11, gives -11056.11.
    EXPECT_NEAR(enthalpy->CalculateScalar(), hReduced * s - 92107.4 * xi, 1e-9);
    // The enthalpy is evaluated at the reduced composition, so the caller's own fractions must be
    // back in the package afterwards, exactly.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.package.GetComposition()[i], x[static_cast<size_t>(i)]);
    // Excess CO2: the ammonia limits.
    x = {0.2, 0.3, 0.4, 0.1};
    p.SetState(430.0, 15000.0, x, 1);
    // Here x_NH3 / 2 = 0.1 is below x_CO2 = 0.3, so 0.2 of CO2 stays in the reduced liquid and
    // still counts in the ideal-gas sum.
    const double xi2 = 0.1, s2 = 1.0 - 3.0 * xi2;
    const double h2 = -300.0 + 5000.0 + (200.0 * 0.2 + 300.0 * 0.4 + 400.0 * 0.1) / s2;
    EXPECT_NEAR(enthalpy->CalculateScalar(), h2 * s2 - 92107.4 * xi2, 1e-9);
}

TEST_F(Urea6, LiquidWithoutCarbonDioxideHasNoCorrection)
{
    prH->scalar = -300.0;
    idealH->scalar = 5000.0;
    x = {0.3, 0.0, 0.6, 0.1};
    p.SetState(430.0, 15000.0, x, 1);
    EXPECT_DOUBLE_EQ(enthalpy->CalculateScalar(), 4700.0);
}

TEST_F(Urea6, TheLaterOfTwoCarbonDioxideCompoundsCounts)
{
    EXPECT_EQ(enthalpy->CarbonDioxideIndex(), kCO2);
    EXPECT_EQ(enthalpy->AmmoniaIndex(), kNH3);
    // The new compound lands at index 4, and the lookup must follow it without another bind.
    p.AddCompound(acttest::CarbonDioxide());
    EXPECT_EQ(enthalpy->CarbonDioxideIndex(), 4);
    p.package.DeleteCompound(kNH3);
    EXPECT_EQ(enthalpy->AmmoniaIndex(), -12321);
}

}  // namespace
