/*
 * Checks the volume derivatives of the standard Peng-Robinson model against central differences of
 * its own volume, then the bare dP/dV function, result reuse and the speed of sound.
 * DerivativePackage holds the property objects, four compounds and a k_ij that varies with
 * temperature; its At sets a state and evaluates one property there. SoundPackage puts constants
 * for Cp, Cv and molecular weight into the standard-property table, so the expected speed can be
 * written out from the volume and dP/dV.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PengRobinsonTestSupport.h"
#include "foundation/Constants.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "models/pengrobinson/TovStdPengRobinsonVolume.h"
#include "models/pengrobinson/TovStdPengRobinsondPdVt.h"

namespace {

using Z = TovStdPengRobinsonZFactor;

struct DerivativePackage {
    DerivativePackage()
    {
        pr.AddProperty<TovStdPengRobinsonThermal>("TovStdPengRobinsonThermal");
        v = pr.AddProperty<TovStdPengRobinsonVolume>("TovStdPengRobinsonVolume");
        dpdv = pr.AddProperty<TovStdPengRobinsondPdVt>("TovStdPengRobinsondPdVt");
        dvdt = pr.AddProperty<TovStdPengRobinsondVdTp>("TovStdPengRobinsondVdTp");
        kappa = pr.AddProperty<TovStdPengRobinsonIsothermalCompressibility>(
            "TovStdPengRobinsonIsothermalCompressibility");
        for (const auto* c : {&prtest::kMethane, &prtest::kEthane, &prtest::kHexane, &prtest::kCO2}) pr.Add(*c);
        // Pane 1 is the coefficient of 1/T, so the methane-CO2 k_ij now moves with temperature,
        // contributing -15 / 300 = -0.05 at 300 K. This makes dV/dT depend on the slope of k_ij as
        // well.
        pr.matrix->SetParameter(0, 3, 1, -15.0, "test");
        pr.matrix->SetParameter(3, 0, 1, -15.0, "test");
    }
    // Uses the members x and phase, so the caller must first fill x, which starts empty, with four
    // amounts. Each call sets the state anew, so evaluations at different states can follow in any
    // order.
    double At(TOVProperty* p, double T, double P)
    {
        pr.SetState(T, P, x, phase);
        return p->CalculateScalar();
    }
    prtest::Package pr;
    TOVProperty *v, *dpdv, *dvdt, *kappa;
    std::vector<double> x;
    int phase = 0;
};

struct StateCase {
    int phase;
    double T, P;
    std::vector<double> x;
};

class PengRobinsonVolumetricDerivatives : public ::testing::TestWithParam<StateCase> {};

TEST_P(PengRobinsonVolumetricDerivatives, MatchDifferencesOfTheVolume)
{
    const StateCase& c = GetParam();
    DerivativePackage d;
    d.x = c.x;
    d.phase = c.phase;
    // The steps scale with the state: 0.03 K and 0.03 kPa at 300 K and 3000 kPa, small enough for
    // central differences to meet the relative tolerance of 1e-6.
    const double T = c.T, P = c.P, hT = 1e-4 * T, hP = 1e-5 * P;
    const double V = d.At(d.v, T, P);

    // (1/V)(dV/dT)_P and -(1/V)(dV/dP)_T.
    const double dVdT = (d.At(d.v, T + hT, P) - d.At(d.v, T - hT, P)) / (2 * hT) / V;
    const double dVdP = (d.At(d.v, T, P + hP) - d.At(d.v, T, P - hP)) / (2 * hP) / V;
    EXPECT_NEAR(d.At(d.dvdt, T, P), dVdT, 1e-6 * std::fabs(dVdT));
    EXPECT_NEAR(d.At(d.kappa, T, P), -dVdP, 1e-6 * std::fabs(dVdP));
    // (dP/dV)_T is the inverse of (dV/dP)_T.
    EXPECT_NEAR(d.At(d.dpdv, T, P), 1.0 / (dVdP * V), 1e-6 * std::fabs(1.0 / (dVdP * V)));
}

INSTANTIATE_TEST_SUITE_P(States, PengRobinsonVolumetricDerivatives,
                         ::testing::Values(StateCase{0, 300.0, 3000.0, {0.7, 0.15, 0.05, 0.1}},
                                           StateCase{1, 320.0, 3000.0, {0.05, 0.1, 0.8, 0.05}},
                                           StateCase{0, 250.0, 200.0, {0.25, 0.25, 0.0, 0.5}},
                                           // A total of 2: the derivatives stay per kmol.
                                           StateCase{1, 320.0, 3000.0, {0.1, 0.2, 1.6, 0.1}}),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                             // The index keeps the names unique, as GoogleTest requires, where two
                             // cases share a phase: Vapour_0, Liquid_1, Vapour_2, Liquid_3.
                             return std::string(info.param.phase == 0 ? "Vapour" : "Liquid") + "_" +
                                    std::to_string(info.index);
                         });

TEST(PengRobinsonVolumetricDerivatives, DPdVGuards)
{
    const double T = 300.0, a = 400.0, b = 0.03;
    // The derivative is 2a(V + b) / (V^2 + 2bV - b^2)^2 - RT / (V - b)^2. At V = 0.5 it is about
    // 5443 - 11292 = -5849. From V = b downwards the second denominator becomes 1e-38 squared, and
    // RT / 1e-76, about 2.5e79, still fits a double.
    struct Case {
        double V;
        double expected;
    } cases[] = {
        // Ordinary state: the equation's derivative.
        {0.5, 2 * a * (0.5 + b) / std::pow(0.25 + 2 * b * 0.5 - b * b, 2) - kGasConstant * T / std::pow(0.5 - b, 2)},
        // V at or below b: the repulsive term uses 1e-38 and stays finite.
        {b, 2 * a * (2 * b) / std::pow(2 * b * b, 2) - kGasConstant * T / 1e-76},
        {0.5 * b, 2 * a * (1.5 * b) / std::pow(0.25 * b * b + b * b - b * b, 2) - kGasConstant * T / 1e-76},
    };
    for (const Case& c : cases) {
        const double got = tov::PengRobinsondPdV(a, b, c.V, T);
        EXPECT_TRUE(std::isfinite(got)) << c.V;
        EXPECT_NEAR(got, c.expected, 1e-12 * std::fabs(c.expected)) << c.V;
    }
    // A huge volume: the attraction denominator is capped, the result stays finite and tends to 0.
    const double big = tov::PengRobinsondPdV(a, b, 1e30, T);
    EXPECT_TRUE(std::isfinite(big));
    EXPECT_LT(std::fabs(big), 1e-20);
}

TEST(PengRobinsonVolumetricDerivatives, CachedUntilTheStateMoves)
{
    DerivativePackage d;
    d.x = {0.4, 0.3, 0.2, 0.1};
    const double first = d.At(d.dvdt, 300.0, 2000.0);
    d.pr.z->Invalidate();
    EXPECT_EQ(d.dvdt->CalculateScalar(), first);
    EXPECT_EQ(d.pr.z->GetStamp(0), TOVProperty::kInvalidStamp);
    d.pr.package.SetPressure(2100.0);
    EXPECT_NE(d.dvdt->CalculateScalar(), first);
}

// The speed of sound reads the package's Cp, Cv and molecular weight through
// the standard-property table, and the translated volume when there is one.
struct SoundPackage {
    explicit SoundPackage(bool translated)
    {
        cp = pr.AddProperty<prtest::ConstantProperty>("TestCp");
        cv = pr.AddProperty<prtest::ConstantProperty>("TestCv");
        mw = pr.AddProperty<prtest::ConstantProperty>("TestMolWeight");
        if (translated) tv = pr.AddProperty<prtest::ConstantProperty>("TovTranslatedPengRobinsonV");
        v = pr.AddProperty<TovStdPengRobinsonVolume>("TovStdPengRobinsonVolume");
        dpdv = pr.AddProperty<TovStdPengRobinsondPdVt>("TovStdPengRobinsondPdVt");
        // Slots 10, 11 and 0 are filled before the speed of sound is added, so its partners are in
        // place by then. The translated volume gets no slot here; it is recognised by its
        // registered name.
        pr.package.SetStdPropertyIndex(10, pr.package.GetPropertyIndex("TestCp"));
        pr.package.SetStdPropertyIndex(11, pr.package.GetPropertyIndex("TestCv"));
        pr.package.SetStdPropertyIndex(0, pr.package.GetPropertyIndex("TestMolWeight"));
        sound = pr.AddProperty<TovStdPengRobinsonSpeedOfSound>("TovStdPengRobinsonSpeedOfSound");
        pr.Add(prtest::kMethane);
        cp->value = 40.0;
        cv->value = 30.0;
        mw->value = 16.043;
        if (tv != nullptr) tv->value = 0.9;
        pr.SetState(300.0, 1000.0, {1.0});
    }
    prtest::Package pr;
    prtest::ConstantProperty *cp, *cv, *mw, *tv = nullptr;
    TOVProperty *v, *dpdv, *sound;
};

TEST(PengRobinsonSpeedOfSound, UsesTranslatedVolumeWhenPresent)
{
    for (bool translated : {false, true}) {
        SoundPackage s(translated);
        const double V = translated ? 0.9 : s.v->CalculateScalar();
        // The square of the speed is -(Cp / Cv) V^2 (dP/dV) / M. The slope is negative, hence the
        // sign, and 1000 turns kPa m3/kg into m2/s2. A translated volume replaces V, while dP/dV
        // stays that of the untranslated equation.
        const double expected = std::sqrt(-1000.0 * (40.0 / 30.0) * V * V * s.dpdv->CalculateScalar() / 16.043);
        EXPECT_NEAR(s.sound->CalculateScalar(), expected, 1e-9 * expected) << translated;
    }
}

TEST(PengRobinsonSpeedOfSound, UndefinedInputsGiveTheMarker)
{
    // The cases are the marker itself as Cp, a zero Cv, a zero molecular weight, and a negative Cp
    // that would put a negative number under the root.
    struct Case {
        double cp, cv, mw;
    } cases[] = {{-12321.0, 30.0, 16.0}, {40.0, 0.0, 16.0}, {40.0, 30.0, 0.0}, {-40.0, 30.0, 16.0}};
    for (const Case& c : cases) {
        SoundPackage s(false);
        s.cp->value = c.cp;
        s.cv->value = c.cv;
        s.mw->value = c.mw;
        EXPECT_EQ(s.sound->CalculateScalar(), -12321.0) << c.cp << " " << c.cv << " " << c.mw;
    }
}

// About 450 m/s for methane near ambient conditions.
TEST(PengRobinsonSpeedOfSound, MethaneMagnitude)
{
    // For an ideal gas, sqrt(36 / 27.5 * 8314 * 300 / 16.043) is about 451 m/s, near the middle of
    // the accepted range.
    SoundPackage s(false);
    s.cp->value = 36.0;
    s.cv->value = 27.5;
    const double c = s.sound->CalculateScalar();
    EXPECT_GT(c, 400.0);
    EXPECT_LT(c, 500.0);
}

}  // namespace
