// Formation points of simple hydrates on a Peng-Robinson package against
// measured values, and the curves through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Logger.h"
#include "models/gaswater/hydrates/HydratePackageSupport.h"
#include "models/gaswater/hydrates/KYRHydrate.h"
#include "support/TempLogFolder.h"

namespace {

// The fixture adds nothing of its own; it gives these tests their suite name, while MakePackage,
// access, pkg and ObjectCount come from the base.
class HydratePhysics : public hydratetest::HydratePackageTest {};

TEST_F(HydratePhysics, FormationPressuresAgainstMeasuredPoints)
{
    // The tolerance is a fraction of the measured pressure: 0.10 on 2600 accepts 2340 to 2860, and
    // 0.15 on 210 accepts 178.5 to 241.5.
    const struct {
        const char* former;
        double T, measured, tolerance;
        const char* structure;
    } cases[] = {
        {"Methane", 273.2, 2600.0, 0.10, "sI"},
        {"Methane", 283.2, 7100.0, 0.10, "sI"},
        {"Propane", 274.2, 210.0, 0.15, "sII"},
    };
    for (const auto& c : cases) {
        MakePackage({"Water", c.former});
        const double z[2] = {0.5, 0.5};
        // Both engines are held to the same bounds, and a new KYRHydrate for each keeps one
        // engine's results from reaching the other.
        for (int engine : {1, 2}) {
            KYRHydrate h(&access, pkg, 0);
            h.engine = engine;
            // Starting at -1 makes the ratio test fail if the call leaves P unset, instead of
            // passing on a leftover value.
            double P = -1.0;
            std::string structure, message;
            EXPECT_EQ(h.CalculateFormationPressure(P, 1, c.T, z, structure, message), 0) << c.former << message;
            EXPECT_NEAR(P / c.measured, 1.0, c.tolerance) << c.former << " " << c.T << " engine " << engine;
            EXPECT_EQ(structure, c.structure) << c.former;
            if (std::string(c.structure) == "sII") {
                // Propane is expected to give sII, so slot 0 must stay undefined; a number there
                // would mean that a competing structure had a solution too.
                EXPECT_EQ(h.formationPressure[0], kUndefinedValue);
            }
        }
    }
    // Read after the loops, when each h has been destroyed at the end of its scope; inside the
    // inner loop one would still be alive.
    EXPECT_EQ(ObjectCount(), 0);
}

TEST_F(HydratePhysics, MethaneCurveRisesWithTemperature)
{
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    for (int engine : {1, 2}) {
        KYRHydrate h(&access, pkg, 0);
        h.engine = engine;
        int count = 8;
        std::vector<double> P(8), T(8);
        std::string result, status, message;
        const long code = h.CalculateHydrateCurve(8, false, 1, z, count, P.data(), T.data(), result, status, message,
                                                  274.0, 288.0, 10.0, 100000.0);
        ASSERT_EQ(code, 0) << message;
        // The count is asserted, not just expected, because front, back and the loop below rely on
        // all eight points being filled.
        ASSERT_EQ(count, 8) << "engine " << engine;
        EXPECT_EQ(status, "OK");
        EXPECT_NEAR(T.front(), 274.0, 1e-6);
        EXPECT_NEAR(T.back(), 288.0, 1e-3);
        for (int i = 1; i < count; ++i) {
            EXPECT_GT(T[i], T[i - 1]) << "engine " << engine << " point " << i;
            EXPECT_GT(P[i], P[i - 1]) << "engine " << engine << " point " << i;
        }
    }
}

TEST_F(HydratePhysics, FormationTemperatureReturnsToTheFormationPressure)
{
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    for (int engine : {1, 2}) {
        KYRHydrate h(&access, pkg, 0);
        h.engine = engine;
        double T = -1.0;
        std::string structure, message;
        const long code = h.CalculateFormationTemperature(T, 1, 5000.0, z, structure, message);
        EXPECT_GE(code, 0) << message;
        EXPECT_EQ(structure, "sI");
        // The temperature found at 5000 is fed back as input, and the pressure must return to
        // within 1e-3 of the ratio, that is between 4995 and 5005.
        double P = -1.0;
        h.CalculateFormationPressure(P, 1, T, z, structure, message);
        EXPECT_NEAR(P / 5000.0, 1.0, 1e-3) << "engine " << engine << " T " << T;
    }
}

}  // namespace

namespace {

// Glycol in the water lowers its activity: the hydrate needs more pressure.
// (Brine is found by name too, but this package splits it off as a liquid of its own.)
TEST_F(HydratePhysics, GlycolInTheWaterRaisesTheFormationPressure)
{
    MakePackage({"Water", "Methane", "Ethylene Glycol"});
    auto formation = [&](const std::vector<double>& z) {
        KYRHydrate h(&access, pkg, 0);
        double P = -1.0;
        std::string structure, message;
        EXPECT_EQ(h.CalculateFormationPressure(P, 1, 278.0, z.data(), structure, message), 0) << message;
        return P;
    };
    // The glycol replaces water, 0.05 of the 0.5, and methane stays at 0.5, so the rise comes from
    // the water side alone.
    const double plain = formation({0.5, 0.5, 0.0});
    const double glycol = formation({0.45, 0.5, 0.05});
    EXPECT_GT(glycol, plain * 1.5);
}

}  // namespace


namespace {

// With the debug bit the object traces its engines; without it, nothing.
TEST_F(HydratePhysics, DebugTraceOnlyWithTheDebugBit)
{
    tov::test::TempLogFolder folder;
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.KYRHydrate");
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    auto run = [&](int engine) {
        KYRHydrate h(&access, pkg, 0);
        h.engine = engine;
        double P = -1.0, T = -1.0;
        std::string structure, message;
        EXPECT_EQ(h.CalculateFormationPressure(P, 1, 280.0, z, structure, message), 0);
        EXPECT_GE(h.CalculateFormationTemperature(T, 1, 3000.0, z, structure, message), 0);
        return P;
    };
    // The quiet run goes first, so no text from the debug runs can be in the log that is compared
    // with an empty string.
    logger->SetMask(kLogWarn);
    run(2);
    EXPECT_EQ(folder.Read(logger), "");
    logger->SetMask(kLogDebug);
    // Both engines run under the debug mask because the checks below look for the heading of each
    // in one trace.
    const double P = run(1);
    run(2);
    logger->SetMask(0);
    const std::string trace = folder.Read(logger);
    EXPECT_NE(trace.find(std::string(36, '<') + " KYRHydrate " + std::string(36, '>')), std::string::npos);
    EXPECT_NE(trace.find("Calculation Engine - Line Search plus Brent's Method"), std::string::npos);
    EXPECT_NE(trace.find("Calculation Engine - Grid Search plus Bisection"), std::string::npos);
    EXPECT_NE(trace.find(" Hydrate Structure 'sII' "), std::string::npos);
    EXPECT_NE(trace.find("---> PressureErrorFunction = "), std::string::npos);
    EXPECT_NE(trace.find("---> TemperatureErrorFunction = "), std::string::npos);
    EXPECT_NE(trace.find(" BracketTemperature = True "), std::string::npos);
    // At 280 K the pressure should fall between the measured 2600 at 273.2 K and 7100 at 283.2 K;
    // 3000 is a loose lower bound.
    EXPECT_GT(P, 3000.0);
}

TEST_F(HydratePhysics, DefaultCurveTriesTwoPhaseHydrateFirst)
{
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    KYRHydrate h(&access, pkg, 0);
    int count = 5;
    std::vector<double> P(5), T(5);
    std::string result, status, message;
    ASSERT_EQ(h.CalculateHydrateCurveDefault(1, z, 274.0, 288.0, 10.0, 1e5, 5, count, P.data(), T.data(), result,
                                             status, message),
              0)
        << message;
    // The flags are read after the curve is finished, so they show the state the call leaves
    // behind, not the one it starts from.
    EXPECT_TRUE(h.curveTryTwoPhase);
    EXPECT_FALSE(h.wantTwoPhaseHydrate);
    ASSERT_EQ(count, 5);
    for (int i = 1; i < count; ++i) EXPECT_GT(P[i], P[i - 1]);
    // Two numbers per point and the end mark.
    EXPECT_EQ(std::count(result.begin(), result.end(), 'e'), 2 * 5 + 1);
}

}  // namespace
