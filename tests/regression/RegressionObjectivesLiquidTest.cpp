// The phase-split, gas partial-pressure and property objectives on live
// packages: what each point adds on success and on failure, and the
// divisors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RegressionObjectiveFixture.h"
#include "foundation/numerics/SafeMath.h"
#include "regression/RegressionObjectivesLiquid.h"

namespace {

using regressiontest::Sq;

class LiquidObjectives : public RegressionObjectiveTest {
protected:
    // Water and hexane on the NRTL package split into two liquids at 300 K.
    KYRDataSet& Liquids(KYRPropertySet& set, const std::string& objective, const std::string& row,
                        const std::string& key = "WATER", double z0 = 1e-5)
    {
        KYRDataSet& d = Data(set, {"Temperature", "Pressure", "molefractionL1", "molefractionL2"}, {row},
                             {"0.1 1 0.01 0.02 0.03 0.04"}, objective);
        d.keyCompounds = {key};
        d.z0 = z0;
        d.z1 = 0.5;
        d.solubilityPoints = 40;
        d.Prepare();
        return d;
    }
    // Methane over propane: bubble points with the methane partial pressure.
    KYRDataSet& Gas(KYRPropertySet& set, const std::string& objective, std::vector<std::string> rows)
    {
        std::vector<std::string> u(rows.size(), "0.1 10 0.01 0.01 0.5");
        KYRDataSet& d =
            Data(set, {"Temperature", "Pressure", "molefractionL1", "PartialPressureGas"}, rows, u, objective);
        d.ActiveGasVector = {"METHANE"};
        return d;
    }
};

TEST_F(LiquidObjectives, LiquidPairsInEitherOrder)
{
    KYRPropertySet& set = Set({"WATER", "N-HEXANE"}, "NRTL/Ideal/HC");
    KYRRegPack& pack = *set.regPack;
    KYRDataSet& d = Liquids(set, "MinimizeLLEatPT", "300 101.325 0.02 0.98 0.97 0.03");
    ASSERT_NE(d.objective, nullptr);
    const double value = Evaluate(d);
    // Two different liquids were found, and the value is the nearer pairing.
    ASSERT_GT(std::fabs(pack.liquid1[0] - pack.liquid2[0]), 0.5);
    const double* x1 = d.liquid1Fractions[0].data();
    const double* x2 = d.liquid2Fractions[0].data();
    const double* u1 = d.liquid1Uncertainty[0].data();
    const double* u2 = d.liquid2Uncertainty[0].data();
    EXPECT_DOUBLE_EQ(value, LiquidPairResidual(2, pack.liquid1.data(), pack.liquid2.data(), x1, u1, x2, u2));
    EXPECT_DOUBLE_EQ(LiquidPairResidual(2, pack.liquid2.data(), pack.liquid1.data(), x1, u1, x2, u2), value);
    EXPECT_LT(value, 1.0);

    // The measured liquids the other way round: the same value.
    KYRDataSet& swapped = Liquids(set, "MinimizeLLEatPT", "300 101.325 0.97 0.03 0.02 0.98");
    swapped.liquid1Uncertainty = d.liquid2Uncertainty;
    swapped.liquid2Uncertainty = d.liquid1Uncertainty;
    EXPECT_NEAR(Evaluate(swapped), value, 1e-12 * value);
    EXPECT_EQ(trace.back().rfind("\nMinimizeLLEatPT ", 0), 0u);
}

TEST_F(LiquidObjectives, PhaseSplitSuccessAndPenalties)
{
    KYRPropertySet& set = Set({"WATER", "N-HEXANE"}, "NRTL/Ideal/HC");
    KYRRegPack& pack = *set.regPack;
    const std::string row = "300 101.325 0.02 0.98 0.97 0.03";
    const double x1[2] = {0.02, 0.98}, u1[2] = {0.01, 0.02}, x2[2] = {0.97, 0.03}, u2[2] = {0.03, 0.04};
    const double p1 = 100 * (Sq(x1[0] / u1[0]) + Sq(x1[1] / u1[1]));
    const double p2 = 100 * (Sq(x2[0] / u2[0]) + Sq(x2[1] / u2[1]));
    const struct {
        const char* name;
        const char* header;
        double penalty;
    } cases[] = {{"MinimizeXatPT", "\nMinimizeXatPT", p1 / 4},
                 {"MinimizeLiquidXatPT", "\nMinimizeLiquidXatPT", p1 / 4},
                 {"MinimizeLLEatPT", "\nMinimizeLLEatPT", (p1 + p2) / 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KYRDataSet& d = Liquids(set, c.name, row);
        const double value = Evaluate(d);
        if (std::string(c.name) != "MinimizeLLEatPT") {
            // The liquid whose water fraction lies nearest the measured first liquid's.
            EXPECT_LT(pack.liquid1[0], 0.5);
            EXPECT_NEAR(value, (Sq((pack.liquid1[0] - x1[0]) / u1[0]) + Sq((pack.liquid1[1] - x1[1]) / u1[1])) / 4,
                        1e-12);
        }
        // A key compound the package lacks searches on the first compound.
        EXPECT_DOUBLE_EQ(Evaluate(Liquids(set, c.name, row, "NOSUCHCOMPOUND")), value);
        // A search that starts inside the gap fails: the measured liquids
        // against zero, or nothing without the penalty.
        KYRDataSet& inside = Liquids(set, c.name, row, "WATER", 0.3);
        EXPECT_NEAR(Evaluate(inside), c.penalty, 1e-9 * c.penalty);
        EXPECT_EQ(trace.back().rfind(c.header, 0), 0u);
        inside.penalizeUnconverged = false;
        EXPECT_EQ(Evaluate(inside), 0.0);
    }
}

TEST_F(LiquidObjectives, LogarithmicPartialPressure)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    KYRRegPack& pack = *set.regPack;
    KYRDataSet& d = Gas(set, "MinimizePartialPressure", {"250 3600 0.25 0.75 3000", "250 3600 0.25 0.75 0"});
    d.Prepare();
    ASSERT_NE(d.objective, nullptr);
    d.usePoint = {1, 0};  // the inactive point fails the filters and leaves the divisor
    const double one = Evaluate(d);
    const double calc = pack.vapour[0] * pack.pressure;
    ASSERT_GT(calc, 100.0);
    EXPECT_NEAR(one, Sq((std::log(calc) - std::log(3000.0)) / 0.5), 1e-9);
    EXPECT_EQ(trace.back().rfind("\nMinimizePartialPressure ", 0), 0u);

    // A measured 0 is skipped on success: the second point adds nothing but
    // counts in the divisor.
    d.usePoint = {1, 1};
    EXPECT_NEAR(Evaluate(d), one / 4, 1e-9);

    // On failure (no bubble point at 900 K) a measured 0 is penalised as ln 1e-38.
    KYRDataSet& hot = Gas(set, "MinimizePartialPressure", {"900 3600 0.25 0.75 3000", "900 3600 0.25 0.75 0"});
    hot.Prepare();
    const double failed = Sq(100 * std::log(3000.0) / 0.5) + Sq(100 * std::log(1e-38) / 0.5);
    EXPECT_NEAR(Evaluate(hot), failed / 4, 1e-9 * failed);
    hot.penalizeUnconverged = false;
    EXPECT_EQ(Evaluate(hot), 0.0);

    // A failed calculation keeps its place in the divisor, a filtered point does not.
    KYRDataSet& mixed = Gas(set, "MinimizePartialPressure", {"250 3600 0.25 0.75 3000", "900 3600 0.25 0.75 3000"});
    mixed.penalizeUnconverged = false;
    mixed.Prepare();
    EXPECT_NEAR(Evaluate(mixed), one / 4, 1e-9);
    mixed.filters.push_back({"PartialPressureGas", "METHANE", 2800.0, -12321.0});
    mixed.gasPartialPressures[1][0] = 2500.0;
    EXPECT_NEAR(Evaluate(mixed), one, 1e-9);

    // No active gas: the data set cannot be evaluated, and says nothing.
    KYRDataSet& none = Gas(set, "MinimizePartialPressure", {"250 3600 0.25 0.75 3000"});
    none.ActiveGasVector.clear();
    none.fields.pop_back();
    none.MixturePoint = {"250 3600 0.25 0.75"};
    none.MixturePointUncertainty = {"0.1 10 0.01 0.01"};
    none.Prepare();
    trace.clear();
    EXPECT_EQ(Evaluate(none), 1e12);
    EXPECT_TRUE(trace.empty());
}

TEST_F(LiquidObjectives, PercentPartialPressure)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    KYRRegPack& pack = *set.regPack;
    for (const char* name : {"MinimizePartialPressurePercent", "MinimizePartialPressureLoadingPercent"}) {
        SCOPED_TRACE(name);
        KYRDataSet& d = Gas(set, name, {"250 3600 0.25 0.75 3000"});
        d.Prepare();
        const double mean = Evaluate(d);
        const double deviation = std::fabs((pack.pressure - 3600) / 3600) +
                                 std::fabs((pack.vapour[0] * pack.pressure - 3000) / 3000);
        EXPECT_NEAR(mean, deviation / 2, 1e-12);

        // A failed datum counts as 100, and a measured 0 is no datum.
        KYRDataSet& mixed = Gas(set, name, {"250 3600 0.25 0.75 3000", "900 3600 0.25 0.75 3000",
                                            "900 3600 0.25 0.75 0"});
        mixed.Prepare();
        EXPECT_NEAR(Evaluate(mixed), (deviation + 100 * 3) / 5, 1e-9);
        mixed.penalizeUnconverged = false;
        EXPECT_NEAR(Evaluate(mixed), mean, 1e-12);

        KYRDataSet& empty = Gas(set, name, {});
        empty.Prepare();
        EXPECT_EQ(Evaluate(empty), 151807041.0);
    }
}

TEST_F(LiquidObjectives, PhysicalPropertyOfTheFlashedFluid)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    KYRRegPack& pack = *set.regPack;
    KYRDataSet& missing =
        Data(set, {"Temperature", "Pressure", "molefractionL1"}, {"250 3600 0.25 0.75"}, {"0.1 10 0.01 0.01"},
             "MinimizePhysicalProperty");
    missing.Prepare();
    trace.clear();
    EXPECT_EQ(Evaluate(missing), 151807041.0);
    EXPECT_EQ(trace, std::vector<std::string>{"\nMinimizePhysicalProperty (Property Not Found) 151807041.00000"});

    KYRDataSet& d = Data(set, {"Temperature", "Pressure", "molefractionL1", "PhysicalProperty"},
                         {"250 3600 0.25 0.75 500", "250 200 0.25 0.75 500"},
                         {"0.1 10 0.01 0.01 10", "0.1 10 0.01 0.01 10"}, "MinimizePhysicalProperty");
    // An unknown display name reads the temperature (id -2).
    d.PhysicalPropertyName = "MassDensity";
    d.Prepare();
    EXPECT_EQ(d.physicalPropertyId, -2);
    d.PhysicalPropertyName = "Mass Density";
    d.Prepare();
    ASSERT_EQ(d.physicalPropertyId, 3);
    d.usePoint = {1, 0};
    const double value = Evaluate(d);
    // The bulk value is read in unit set 3.
    double bulk = -1;
    ASSERT_EQ(pack.CalculateBulkProperty(3, 3, bulk), 1);
    EXPECT_NEAR(value, Sq((bulk - 500) / 10), 1e-9);
    EXPECT_EQ(trace.back().rfind("\nMinimizePhysicalProperty ", 0), 0u);
    // A failed flash adds (e / u)^2, without the factor 100.
    d.usePoint = {1, 1};
    d.pressure[1] = -5.0;
    EXPECT_NEAR(Evaluate(d), (value + Sq(500.0 / 10)) / 4, 1e-9);
}

TEST_F(LiquidObjectives, SinglePhaseProperties)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    KYRRegPack& pack = *set.regPack;
    const struct {
        const char* name;
        long id;
        const char* header;
    } cases[] = {{"MinimizeExcessEnthalpy", 42, "\nMinimizeExcessEnthalpy"},
                 {"MinimizeExcessEntropy", 43, "\nMinimizeExcessEntropy"},
                 {"MinimizeExcessCp", 44, "\nMinimizeExcessCp"},
                 {"MinimizeExcessCv", 45, "\nMinimizeExcessCv"},
                 {"MinimizeExcessGibbs", 46, "\nMinimizeExcessGibbs"},
                 {"MinimizeExcessHelmholtz", 47, "\nMinimizeExcessHelmholtz"},
                 {"MinimizeExcessInternalEnergy", 48, "\nMinimizeExcessInternalEnergy"},
                 {"MinimizeExcessVolume", 49, "\nMinimizeExcessVolume"},
                 {"MinimizeSpeedOfSound", 22, "\nMinimizeSpeedOfSound"},
                 {"MinimizeMassDensity", 3, "\nMinimizeMassdensity"},
                 {"MinimizeDynamicViscosity", 19, "\nMinimizeDynamicViscosity"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* phase : {"liquid", "vapor"}) {
            KYRDataSet& d = Data(set, {"Temperature", "Pressure", "molefractionL1", "PhysicalProperty"},
                                 {"250 3600 0.25 0.75 -100"}, {"0.1 10 0.01 0.01 20"}, c.name);
            d.phase = phase;
            d.modifier = "relative";
            d.Prepare();
            ASSERT_NE(d.objective, nullptr);
            const double value = Evaluate(d);
            EXPECT_EQ(trace.back().rfind(std::string(c.header) + " ", 0), 0u);
            // The same read by hand: the point's state, the property in internal units.
            pack.temperature = 250;
            pack.pressure = 3600;
            pack.feed = {0.25, 0.75};
            ASSERT_EQ(pack.CalculateScalarProperty(c.id, std::string(phase) == "liquid" ? 1 : 0), 1);
            EXPECT_NEAR(value, SquaredResidual(1, pack.value, -100, 20), 1e-9 * (1 + value));
        }
    }
}

TEST_F(LiquidObjectives, FailedPropertyReadsUseTheLastValue)
{
    // The NRTL package has no excess properties of its own for these
    // compounds: each read fails, and the value of the last successful read
    // (a mass density) is compared instead.
    KYRPropertySet& set = Set({"METHANE", "PROPANE"}, "NRTL/Ideal/HC");
    KYRRegPack& pack = *set.regPack;
    const auto data = [&](const char* name) -> KYRDataSet& {
        KYRDataSet& d = Data(set, {"Temperature", "Pressure", "molefractionL1", "PhysicalProperty"},
                             {"250 3600 0.25 0.75 450"}, {"0.1 10 0.01 0.01 5"}, name);
        d.Prepare();
        return d;
    };
    Evaluate(data("MinimizeMassDensity"));
    const double density = pack.value;
    ASSERT_GT(density, 100.0);
    const double plain = Sq((density - 450) / 5);
    EXPECT_NEAR(Evaluate(data("MinimizeExcessVolume")), plain, 1e-9 * plain);
    EXPECT_NEAR(Evaluate(data("MinimizeExcessEnthalpy")), 100 * plain, 1e-9 * plain);
    EXPECT_EQ(pack.value, density);
    KYRDataSet& quiet = data("MinimizeExcessEnthalpy");
    quiet.penalizeUnconverged = false;
    EXPECT_EQ(Evaluate(quiet), 0.0);
}

}  // namespace
