// Critical points, spinodal points and spinodal curves on the built-in
// Peng-Robinson package with the generated database.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnvelopeTestSupport.h"
#include "envelopes/TovStbLimit.h"
#include "foundation/Constants.h"
#include "foundation/numerics/SymmetricEigen.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

std::unique_ptr<flashtest::PrSystem> Package(const std::vector<std::string>& names,
                                             const std::string& packageName = "Peng-Robinson")
{
    ResetFlashOptionsForTesting();
    return std::make_unique<flashtest::PrSystem>(TOVDB_LIBRARY_FOLDER, names, packageName);
}

// The cubic's critical point of a pure compound is (Tc, Pc) itself; the
// volume-explicit cubic form limits the answer to about 1e-5.
TEST(StabilityLimitPhysics, PureCompoundCriticalPointIsItsOwn)
{
    for (const char* name : {"Methane", "Propane", "n-Octane"}) {
        auto sys = Package({name});
        ASSERT_TRUE(sys->ok) << name;
        TovStbLimit limit(&sys->package);
        const double x[] = {1.0};
        double T = 0.0, P = 0.0;
        std::string message;
        ASSERT_EQ(limit.CalculateCriticalPoint(T, message, TovStbLimit::kMixingRuleEstimate, x, P), 0) << name;
        EXPECT_NEAR(T / sys->package.CriticalTemperatures()[0], 1.0, 5e-5) << name;
        EXPECT_NEAR(P / sys->package.CriticalPressures()[0], 1.0, 5e-5) << name;
        EXPECT_EQ(message, "<<< TovStbLimit >>> CalculateCriticalPoint : Converged within acceptable tolerances.");
    }
}

// At a binary's critical point d ln f1/d x1 and its second derivative
// vanish at constant T and P; checked here by differences of the
// pressure-explicit ln f, a road independent of the volume-explicit solver.
TEST(StabilityLimitPhysics, BinaryCriticalPointMeetsTheGibbsCriteria)
{
    auto sys = Package({"Methane", "n-Butane"});
    ASSERT_TRUE(sys->ok);
    TovStbLimit limit(&sys->package);
    const double x1 = 0.7;
    const double x[] = {x1, 1.0 - x1};
    double T = 0.0, P = 0.0;
    std::string message;
    ASSERT_EQ(limit.CalculateCriticalPoint(T, message, TovStbLimit::kMixingRuleEstimate, x, P), 0) << message;
    // Between the two compounds' critical temperatures, above both pressures.
    EXPECT_GT(T, 190.0);
    EXPECT_LT(T, 425.0);
    EXPECT_GT(P, 4600.0);
    auto lnf1 = [&](double t, double p, double a) {
        const double c[] = {a, 1.0 - a};
        return sys->access.CalcLnFugacity(p, t, 0, c, 0)[0];
    };
    auto criteria = [&](double t, double p, double& first, double& second) {
        const double h = 2e-3;
        const double up = lnf1(t, p, x1 + h), mid = lnf1(t, p, x1), down = lnf1(t, p, x1 - h);
        // Scaled by the ideal-solution values 1/x1 and 1/x1^2.
        first = (up - down) / (2.0 * h) * x1;
        second = (up - 2.0 * mid + down) / (h * h) * x1 * x1;
    };
    double first = 0.0, second = 0.0;
    criteria(T, P, first, second);
    EXPECT_LT(std::fabs(first), 1e-3);
    EXPECT_LT(std::fabs(second), 2e-2);
    // 5 K away the mixture is plainly stable: the criteria are far from zero there.
    double farFirst = 0.0, farSecond = 0.0;
    criteria(T + 5.0, P, farFirst, farSecond);
    EXPECT_GT(farFirst, 50.0 * std::fabs(first));
}

// The conditions themselves, evaluated apart from the solver: the smallest
// eigenvalue of the stability matrix (Jacobi) and the cubic form along its
// eigenvector as the Richardson-refined central difference of the quadratic
// form of the model's amount derivatives. Each, divided by its temperature
// slope, says how far in T the answer lies from where it vanishes; a cubic
// form taken as a plain difference leaves the point microkelvins off.
TEST(StabilityLimitPhysics, CriticalPointMeetsTheConditionsToTheMicrokelvin)
{
    const struct {
        const char* label;
        std::vector<std::string> names;
        std::vector<double> z;
    } gases[] = {
        {"lean gas", {"Methane", "Ethane", "Propane", "n-Butane"}, {0.80, 0.10, 0.06, 0.04}},
        {"ten compounds",
         {"Nitrogen", "Carbon Dioxide", "Methane", "Ethane", "Propane", "Isobutane", "n-Butane", "Isopentane",
          "n-Pentane", "n-Hexane"},
         {0.01, 0.02, 0.60, 0.10, 0.08, 0.04, 0.05, 0.03, 0.03, 0.04}},
    };
    for (const auto& gas : gases) {
        SCOPED_TRACE(gas.label);
        auto sys = Package(gas.names);
        ASSERT_TRUE(sys->ok);
        TovStbLimit limit(&sys->package);
        double T = 0.0, P = 0.0;
        std::string message;
        ASSERT_EQ(limit.CalculateCriticalPoint(T, message, TovStbLimit::kMixingRuleEstimate, gas.z.data(), P), 0)
            << message;
        const std::vector<double> x(limit.Composition(), limit.Composition() + gas.z.size());
        const double V = limit.VolumeAtPT(P, T, x.data(), 0);
        TOVProperty* lnFug = sys->package.GetStdProperty(kStdLnFugacity);
        const size_t n = x.size();
        std::vector<double> D(n * n), B(n * n), work(2 * n * n), u(n), dn(n), shifted(n);
        std::vector<double*> rows(n);
        for (size_t i = 0; i < n; ++i) rows[i] = D.data() + i * n;
        auto amountDerivatives = [&](const double* a, double v, double t) {
            double Z = 0.0;
            int phase = 0;
            lnFug->CalculateLnFugDerivatives(a, v, t, nullptr, 0, &phase, 0, &Z, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, rows.data());
        };
        auto conditions = [&](double t, double& lambda, double& cubic) {
            amountDerivatives(x.data(), V, t);
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 0; j < n; ++j)
                    B[i * n + j] = std::sqrt(x[i] * x[j]) * D[i * n + j] + (i == j ? 1.0 : 0.0);
            ASSERT_EQ(SmallestSymmetricEigenpair(static_cast<int>(n), B.data(), work.data(), lambda, u.data()), 0);
            double sum = 0.0;
            for (size_t i = 0; i < n; ++i) {
                dn[i] = std::sqrt(x[i]) * u[i];
                sum += dn[i];
            }
            // dn' M(x + s dn) dn with the ideal 1/n_i, M of the shifted
            // amounts being that of the unit amount at V / L over L.
            auto quadratic = [&](double s) {
                const double L = 1.0 + s * sum;
                for (size_t i = 0; i < n; ++i) shifted[i] = (x[i] + s * dn[i]) / L;
                amountDerivatives(shifted.data(), V / L, t);
                double form = 0.0;
                for (size_t i = 0; i < n; ++i) {
                    double row = 0.0;
                    for (size_t j = 0; j < n; ++j) row += D[i * n + j] * dn[j];
                    form += dn[i] * row / L + dn[i] * dn[i] / (x[i] + s * dn[i]);
                }
                return form;
            };
            const double h = 1e-3;
            const double coarse = (quadratic(h) - quadratic(-h)) / (2.0 * h);
            const double fine = (quadratic(h / 2.0) - quadratic(-h / 2.0)) / h;
            cubic = (4.0 * fine - coarse) / 3.0;
        };
        double lambda = 0.0, cubic = 0.0, lambdaUp = 0.0, cubicUp = 0.0, lambdaDown = 0.0, cubicDown = 0.0;
        const double dT = 0.01;
        conditions(T, lambda, cubic);
        conditions(T + dT, lambdaUp, cubicUp);
        conditions(T - dT, lambdaDown, cubicDown);
        const double lambdaSlope = (lambdaUp - lambdaDown) / (2.0 * dT);
        const double cubicSlope = (cubicUp - cubicDown) / (2.0 * dT);
        EXPECT_LT(std::fabs(lambda / lambdaSlope), 2e-7);
        EXPECT_LT(std::fabs(cubic / cubicSlope), 2e-7);
    }
}

TEST(StabilityLimitPhysics, RefusalsComeBeforeAnyEvaluation)
{
    auto gas = Package({"Methane", "Ethane"});
    ASSERT_TRUE(gas->ok);
    const double x[] = {0.5, 0.5};
    const double zero[] = {0.0, 0.0};
    struct Case {
        const char* label;
        int options;
        bool spinodal;
        bool zeros;
        bool foreign;
        int status;
    };
    const Case cases[] = {
        {"all-zero composition", TovStbLimit::kMixingRuleEstimate, false, true, false, -102},
        {"standard-state estimate", TovStbLimit::kStandardStateEstimate | TovStbLimit::kMixingRuleEstimate, false,
         false, false, -112},
        {"no estimate", 0, false, false, false, -111},
        {"spinodal without estimate", TovStbLimit::kVolumeFixed, true, false, false, -111},
        {"spinodal without fixed variable", TovStbLimit::kUserEstimate, true, false, false, -131},
        {"foreign composition", TovStbLimit::kOwnComposition | TovStbLimit::kUserEstimate |
                                    TovStbLimit::kVolumeFixed,
         true, false, true, -801},
    };
    for (const Case& c : cases) {
        TovStbLimit limit(&gas->package);
        std::string message;
        double T = 300.0, P = 1000.0, V = 1.0, C = 1.0;
        int phase = 0;
        const double* composition = c.zeros ? zero : x;
        const int status = c.spinodal
                               ? limit.CalculateSpinodalPoint(V, T, c.options, composition, P, C, phase, message)
                               : limit.CalculateCriticalPoint(T, message, c.options, composition, P);
        EXPECT_EQ(status, c.status) << c.label;
        EXPECT_EQ(T, 0.0) << c.label;
        EXPECT_EQ(P, 0.0) << c.label;
        EXPECT_NE(message.find(" : "), std::string::npos) << c.label;
    }
    // An activity-model package: its ln f is not volume-explicit.
    auto activity = Package({"Methane", "Ethane"}, "NRTL/Ideal/HC");
    if (activity->ok) {
        TovStbLimit limit(&activity->package);
        std::string message;
        double T = 300.0, P = 1000.0;
        EXPECT_EQ(limit.CalculateCriticalPoint(T, message, TovStbLimit::kMixingRuleEstimate, x, P), -101);
        EXPECT_EQ(message, "<<< TovStbLimit >>> CalculateCriticalPoint : Method not implemented for this thermodynamic "
                           "model.");
    } else {
        ADD_FAILURE() << "no NRTL package: " << activity->setupError;
    }
}

class SpinodalCurve : public ::testing::Test {
protected:
    void SetUp() override
    {
        sys = Package({"Methane"});
        ASSERT_TRUE(sys->ok);
    }
    int Trace(int options, double P0, double V0, double T0)
    {
        TovStbLimit limit(&sys->package);
        P.assign(1, P0);
        V.assign(1, V0);
        T.assign(1, T0);
        status = limit.CalculateSpinodalCurve(V, T, options, 1.0, x, P, C, kinds, message);
        return status;
    }
    std::unique_ptr<flashtest::PrSystem> sys;
    const double x[1] = {1.0};
    std::vector<double> P, V, T, C;
    std::vector<int> kinds;
    std::string message;
    int status = 0;
};

TEST_F(SpinodalCurve, PureCompoundSpinodalIsMechanical)
{
    ASSERT_EQ(Trace(TovStbLimit::kMixingRuleEstimate, 0.0, 0.0, 0.0), 0) << message;
    ASSERT_GT(P.size(), 10u);
    TovStbLimit limit(&sys->package);
    int critical = -1;
    for (size_t i = 0; i < P.size(); ++i) {
        EXPECT_GT(P[i], 0.0);
        if (kinds[i] == 1) critical = static_cast<int>(i);
        if (P[i] == 0.001) continue;  // fitted through its neighbours, not solved
        // dP/dV = 0 at fixed T: the pure compound's spinodal is its mechanical limit.
        const double h = 1e-6 * V[i];
        int hint = 0;
        const double up = limit.PressureAtVT(x, hint, V[i] + h, T[i]);
        const double down = limit.PressureAtVT(x, hint, V[i] - h, T[i]);
        const double slope = (up - down) / (2.0 * h);
        const double scale = kGasConstant * T[i] / ((V[i] - 0.0) * (V[i] - 0.0));
        EXPECT_LT(std::fabs(slope) / scale, 1e-6) << "point " << i << " P " << P[i] << " T " << T[i];
    }
    // The curve passes the critical point, with the cubic's own Zc.
    ASSERT_GE(critical, 0);
    EXPECT_NEAR(T[critical] / sys->package.CriticalTemperatures()[0], 1.0, 1e-4);
    EXPECT_NEAR(P[critical] * V[critical] / (kGasConstant * T[critical]), 0.307401, 1e-3);
}

TEST_F(SpinodalCurve, ZeroPressureCrossingIsReplaced)
{
    ASSERT_EQ(Trace(TovStbLimit::kMixingRuleEstimate, 0.0, 0.0, 0.0), 0) << message;
    int atFloor = 0;
    for (double p : P) {
        EXPECT_GT(p, 0.0);
        if (p == 0.001) ++atFloor;
    }
    // The liquid branch dips below zero pressure at low temperature.
    EXPECT_GE(atFloor, 1);
}

TEST_F(SpinodalCurve, StartBelowTwentyKelvinIsRaised)
{
    TovStbLimit limit(&sys->package);
    const double V0 = limit.VolumeAtPT(0.001, 20.0, x, 1);
    ASSERT_EQ(Trace(TovStbLimit::kUserEstimate | TovStbLimit::kTemperatureFixed, 0.001, V0, 10.0), 0) << message;
    double lowest = 1e9;
    for (double t : T) lowest = std::min(lowest, t);
    EXPECT_GE(lowest, 20.0);
}

// A start that converges nowhere (a fixed volume below the covolume) leaves
// the first two segments empty; the trace then starts again from the
// mixing-rule critical point and passes it.
TEST_F(SpinodalCurve, UnusableStartFallsBackOnTheCriticalPoint)
{
    ASSERT_EQ(Trace(TovStbLimit::kUserEstimate | TovStbLimit::kVolumeFixed, 100.0, 1e-4, 150.0), 0) << message;
    ASSERT_FALSE(P.empty());
    const double Tc = sys->package.CriticalTemperatures()[0];
    double nearest = 1e9;
    for (double t : T) nearest = std::min(nearest, std::fabs(t - Tc));
    EXPECT_LT(nearest, 1e-3 * Tc);
    for (double v : V) EXPECT_GT(v, 1e-4);
}

}  // namespace
