#include "models/activity/TovStandardUNIFAC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/PkgPreferences.h"
#include "support/TempFolder.h"
#include "models/activity/UnifacPairFit.h"

namespace {

// The group files the build writes beside the library.
class UnifacData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPreferencesForTesting();
        LoadPreferences();
        SetPrfDBPath(TOVDB_LIBRARY_FOLDER);
        ASSERT_TRUE(model.LoadParameters("StandardUNIFAC"));
        ASSERT_TRUE(model.HasSubgroups());
    }
    void TearDown() override { ResetPreferencesForTesting(); }

    std::vector<double> Gamma(const std::vector<std::string>& structures, const std::vector<double>& x, double T)
    {
        model.ClearCompounds();
        for (const std::string& s : structures) EXPECT_TRUE(model.AddCompound(s)) << s;
        model.BuildGroupTables();
        std::vector<double> g(x.size(), -1.0);
        EXPECT_TRUE(model.LnGamma(T, x.data(), g.data()));
        return g;
    }

    TovStandardUNIFAC model;
};

TEST_F(UnifacData, EthanolWaterAgreesWithThePublishedValues)
{
    const std::vector<double> g = Gamma({"1 1 1 2 1 15", "1 17"}, {0.5, 0.5}, 298.0);
    EXPECT_NEAR(g[0], 0.185341420, 1e-8);
    EXPECT_NEAR(g[1], 0.403313959, 1e-8);
}

TEST_F(UnifacData, PureCompoundAndOneMainGroupAreIdealInTheResidualPart)
{
    EXPECT_DOUBLE_EQ(Gamma({"1 17"}, {1.0}, 300.0)[0], 0.0);
    // n-hexane and 2,2-dimethylbutane: groups of main group 1 only, so only
    // the combinatorial part remains; it equals that of a model without
    // interaction table.
    const std::vector<double> real = Gamma({"2 1 4 2", "4 1 1 2 1 4"}, {0.4, 0.6}, 320.0);
    TovStandardUNIFAC bare;
    bare.SetTables({{1, 1, 0.9011, 0.848}, {1, 2, 0.6744, 0.54}, {}, {1, 4, 0.2195, 0.0}}, {}, {}, {});
    ASSERT_TRUE(bare.AddCompound("2 1 4 2"));
    ASSERT_TRUE(bare.AddCompound("4 1 1 2 1 4"));
    bare.BuildGroupTables();
    double g[2];
    const double x[2] = {0.4, 0.6};
    bare.LnGamma(320.0, x, g);
    EXPECT_NEAR(real[0], g[0], 1e-14);
    EXPECT_NEAR(real[1], g[1], 1e-14);
}

TEST_F(UnifacData, StructureTexts)
{
    model.ClearCompounds();
    EXPECT_FALSE(model.AddCompound("1 2 3"));       // a pair without its second number
    EXPECT_TRUE(model.AddCompound("1 17 x 5"));      // reads its first pair only
    EXPECT_EQ(model.CompoundPairCount(1), 1);
    EXPECT_FALSE(model.AddCompound("1 999"));        // beyond the loaded subgroups
    EXPECT_TRUE(model.AddCompound(""));
    EXPECT_EQ(model.CompoundCount(), 4);             // refused texts keep their place
    model.BuildGroupTables();
    const double x[4] = {0.0, 0.5, 0.0, 0.5};
    double g[4];
    model.LnGamma(300.0, x, g);
    for (double v : g) EXPECT_TRUE(std::isfinite(v));
    EXPECT_DOUBLE_EQ(g[3], 0.0);
}

TEST_F(UnifacData, InteractionEditsTouchOneGroupPairUntilTheNextAddition)
{
    // ethanol (CH3, CH2, OH) + water: main groups 0, 4 and 6.
    Gamma({"1 1 1 2 1 15", "1 17"}, {0.5, 0.5}, 298.0);
    EXPECT_DOUBLE_EQ(model.GetInteractionParameter(4, 6, 0), 353.5);
    EXPECT_EQ(model.GetInteractionParameter(4, 6, 3), -12321.0);
    EXPECT_EQ(model.GetInteractionParameter(4, 30, 0), -12321.0);
    EXPECT_FALSE(model.SetInteractionParameter(4, 6, 3, 1.0));
    // Two groups (CH3, CH2) of main group 0: only CH3-H2O changes.
    const double before = model.GetInteractionParameter(0, 6, 0);
    ASSERT_TRUE(model.SetInteractionParameter(0, 6, 0, 5.0));
    EXPECT_DOUBLE_EQ(model.GetInteractionParameter(0, 6, 0), 5.0);
    double edited[2], restored[2];
    const double x[2] = {0.5, 0.5};
    model.LnGamma(298.0, x, edited);
    EXPECT_GT(std::fabs(edited[0] - 0.185341420), 1e-3);
    model.AddCompound("1 17");
    model.DeleteCompound(2);
    model.BuildGroupTables();
    EXPECT_DOUBLE_EQ(model.GetInteractionParameter(0, 6, 0), before);
    model.LnGamma(298.0, x, restored);
    EXPECT_NEAR(restored[0], 0.185341420, 1e-8);
}

TEST(UnifacModel, ResultsClampAtTheLnGammaLimit)
{
    TovStandardUNIFAC model;
    model.SetTables({{1, 1, 1.0, 1.0}, {2, 2, 1.0, 1.0}}, {}, {}, {{0, 1, 1e6, -1e5, 0, 0, 0, 0}});
    model.AddCompound("1 1");
    model.AddCompound("1 2");
    model.BuildGroupTables();
    const double x[2] = {1e-12, 1.0 - 1e-12};
    double g[2];
    model.LnGamma(300.0, x, g);
    EXPECT_EQ(std::fabs(g[0]), TovStandardUNIFAC::kLnGammaLimit);
    EXPECT_EQ(TovStandardUNIFAC::kLnGammaLimit, 87.49823353);
}

// Without group files the "<name>.txt" file of six-word records gives the
// subgroups; a record cut short by the end is dropped.
TEST(UnifacModel, TextFileFallBackAndNumbersOutsideTheTables)
{
    tov::test::TempFolder folder("unifac-txt");
    std::ofstream(folder.Path() / "MyGroups.txt") << "CH2 CH3 1 1 0.9011 0.848\n{ comment } H2O H2O 7 2 0.92 1.4\nCH2 CH2 1 3 0.6744";
    ResetPreferencesForTesting();
    LoadPreferences();
    SetPrfDBPath(folder.Path().string());
    TovStandardUNIFAC model;
    EXPECT_TRUE(model.LoadParameters("MyGroups"));
    ASSERT_TRUE(model.HasSubgroups());
    EXPECT_TRUE(model.AddCompound("2 1 1 2"));
    EXPECT_FALSE(model.AddCompound("1 3"));
    EXPECT_DOUBLE_EQ(model.CalculateR("1 2"), 0.92);
    // A name that would steer the path out of the data folder opens nothing.
    std::filesystem::create_directory(folder.Path() / "sub");
    SetPrfDBPath((folder.Path() / "sub").string());
    TovStandardUNIFAC steered;
    EXPECT_TRUE(steered.LoadParameters("../MyGroups"));
    EXPECT_FALSE(steered.HasSubgroups());
    // A whole record with a word that is no number is refused, naming the
    // file, rather than read from the word's start.
    SetPrfDBPath(folder.Path().string());
    for (const char* text : {"CH2 CH3 1 1 0.9x11 0.848\n", "CH2 CH3 1a 1 0.9011 0.848\n", "CH2 CH3 1 1 0.9011 inf\n"}) {
        SCOPED_TRACE(text);
        std::ofstream(folder.Path() / "Damaged.txt") << text;
        TovStandardUNIFAC damaged;
        try {
            damaged.LoadParameters("Damaged");
            ADD_FAILURE() << "read";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find((folder.Path() / "Damaged.txt").string()), std::string::npos)
                << e.what();
        }
    }
    ResetPreferencesForTesting();

    // Subgroup, Joback and element numbers outside 1..100000 never size a table.
    TovStandardUNIFAC bounded;
    TovUnifacGroup huge{1, 2000000000, 1.0, 1.0}, negative{1, -4, 1.0, 1.0}, noMain{-12321, 3, 1.0, 1.0};
    TovJobackGroup joback;
    joback.id = 2147483647;
    bounded.SetTables({huge, negative, noMain}, {joback}, {}, {});
    EXPECT_FALSE(bounded.HasSubgroups());
    EXPECT_FALSE(bounded.AddCompound("1 3"));
}

TEST(UnifacModel, NoTablesMeansNoSubgroups)
{
    ResetPreferencesForTesting();
    LoadPreferences();
    SetPrfDBPath("/nonexistent-folder");
    TovStandardUNIFAC model;
    EXPECT_TRUE(model.LoadParameters("StandardUNIFAC"));
    EXPECT_FALSE(model.HasSubgroups());
    EXPECT_FALSE(model.AddCompound("1 17"));
    ResetPreferencesForTesting();
}

// Pair fits on a model holding two compounds.
class PairFit : public UnifacData {
protected:
    void SetUp() override
    {
        UnifacData::SetUp();
        model.ClearCompounds();
        ASSERT_TRUE(model.AddCompound("1 1 1 2 1 15"));
        ASSERT_TRUE(model.AddCompound("1 17"));
        model.BuildGroupTables();
        for (int k = 0; k < 11; ++k) {
            x1.push_back(k == 0 ? 0.001 : (k == 10 ? 0.999 : 0.1 * k));
            T.push_back(298.15);
        }
    }
    std::vector<double> Margules(double a12, double a21)
    {
        std::vector<double> targets;
        const double P[6] = {a12, a21, 0, 0, 0, 0};
        for (double x : x1) {
            double g[2];
            PairLnGamma(0, 298.15, x, nullptr, g, P);
            targets.push_back(g[0]);
            targets.push_back(g[1]);
        }
        return targets;
    }
    std::vector<double> x1, T;
    std::string report;
};

TEST_F(PairFit, MargulesTargetsAreRecoveredInEitherOrientation)
{
    // (0.4, 1.3): compound 2 is the more non-ideal at infinite dilution, so
    // the fit runs exchanged and still answers in the caller's order.
    for (const auto& [a12, a21] : {std::pair{1.3, 0.4}, std::pair{0.4, 1.3}}) {
        const std::vector<double> targets = Margules(a12, a21);
        double P[6] = {9, 9, 0, 0, 0, 0};
        const int flags[3] = {1, 0, 0};
        ASSERT_TRUE(model.FitPairParameters(0, nullptr, 11, x1.data(), T.data(), targets.data(), 3, flags, P, 0, report));
        EXPECT_NEAR(P[0], a12, 2e-3) << report;
        EXPECT_NEAR(P[1], a21, 2e-3) << report;
        EXPECT_EQ(report.rfind("avg err % (1/2) = (", 0), 0u) << report;
    }
}

TEST_F(PairFit, NoFreeParameterKeepsTheGivenValues)
{
    double P[6] = {0.1, 0.2, 3, 4, 0, 0};
    const int flags[3] = {0, 0, 0};
    EXPECT_TRUE(model.FitPairParameters(0, nullptr, 11, x1.data(), T.data(), nullptr, 3, flags, P, 0, report));
    EXPECT_EQ(P[0], 0.1);
    EXPECT_EQ(P[1], 0.2);
    EXPECT_EQ(P[2], 3.0);
    EXPECT_NE(report.find("ssq = "), std::string::npos);
}

TEST_F(PairFit, NrtlFitToUnifacReproducesItsLnGamma)
{
    double P[8] = {0, 0, 0, 0, 0, 0, 0.3, 0.3};
    const int flags[4] = {0, 1, 0, 0};
    ASSERT_TRUE(model.FitPairParameters(0, nullptr, 11, x1.data(), T.data(), nullptr, 4, flags, P, 3, report));
    double g[2], u[2];
    const double x[2] = {0.5, 0.5};
    PairLnGamma(3, 298.15, 0.5, nullptr, g, P);
    model.LnGamma(298.15, x, u);
    EXPECT_NEAR(g[0], u[0], 0.05) << report;
    EXPECT_NEAR(g[1], u[1], 0.05) << report;
}

TEST_F(PairFit, MissingStructureAndNonFiniteFitsFail)
{
    model.ClearCompounds();
    model.AddCompound("1 17");
    model.AddCompound("");
    double P[6] = {1, 2, 3, 4, 5, 6};
    const int flags[3] = {0, 1, 0};
    EXPECT_FALSE(model.FitPairParameters(0, nullptr, 11, x1.data(), T.data(), nullptr, 3, flags, P, 0, report));
    EXPECT_EQ(report, "No UNIFAC structure available");
    for (double v : P) EXPECT_EQ(v, 0.0);

    // Targets that no parameters reach (NaN) end with a non-finite objective.
    model.ClearCompounds();
    model.AddCompound("1 1 1 2 1 15");
    model.AddCompound("1 17");
    model.BuildGroupTables();
    std::vector<double> bad(22, std::nan(""));
    double Q[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(model.FitPairParameters(0, nullptr, 11, x1.data(), T.data(), bad.data(), 3, flags, Q, 0, report));
    EXPECT_EQ(Q[2], 3.0);
    EXPECT_EQ(Q[3], 4.0);
}

TEST(PairForms, ClosedForms)
{
    const double nrtl[8] = {0.5, 1.2, 0, 0, 0, 0, 0.3, 0.3};
    double g[2];
    PairLnGamma(3, 300.0, 0.3, nullptr, g, nrtl);
    EXPECT_NEAR(g[0], 0.690158, 1e-6);
    EXPECT_NEAR(g[1], 0.157539, 1e-6);
    const double zero[8] = {0, 0, 0, 0, 0, 0, 0.7, 0.1};
    PairLnGamma(3, 300.0, 0.3, nullptr, g, zero);
    EXPECT_EQ(g[0], 0.0);
    // Tsuboka-Katayama with zero parameters is ideal for any volumes.
    const double volumes[2] = {0.02, 0.09};
    PairLnGamma(5, 300.0, 0.3, volumes, g, zero);
    EXPECT_NEAR(g[0], 0.0, 1e-15);
    PairLnGamma(2, 300.0, 0.3, volumes, g, zero);
    EXPECT_GT(std::fabs(g[0]), 0.01);
    // UNIQUAC at x1 = 1: ln gamma2 is 0.
    const double rq[4] = {2.1, 0.92, 1.97, 1.4};
    PairLnGamma(4, 300.0, 1.0, rq, g, zero);
    EXPECT_EQ(g[1], 0.0);
}

TEST(GroupEstimates, JobackAndFormationFits)
{
    TovStandardUNIFAC model;
    TovUnifacGroup ch3{1, 1, 0.9011, 0.848};
    ch3.jobackStructure = "1 1";
    TovUnifacGroup si{1, 2, 1.0, 1.0};
    si.jobackStructure = "1 2";
    TovUnifacGroup bare{1, 3, 0.5, 0.5};
    TovJobackGroup methyl;
    methyl.id = 1;
    methyl.atomicStructure = "1 6 3 1";
    methyl.Tc = 0.0141, methyl.Pc = -0.0012, methyl.Vc = 65, methyl.Tb = 23.58, methyl.Tf = -5.1;
    methyl.Hf = -76.45, methyl.Gf = -43.96, methyl.Cpa = 19.5, methyl.Cpb = -0.00808, methyl.Cpc = 0.000153,
    methyl.Cpd = -9.67e-08;
    TovJobackGroup silyl = methyl;
    silyl.id = 2;
    silyl.atomicStructure = "1 14 3 1";
    std::vector<TovGroupElement> elements(14);
    for (int z = 1; z <= 14; ++z) elements[z - 1].id = z, elements[z - 1].atomicWeight = z * 1.0;
    model.SetTables({ch3, si, bare}, {methyl, silyl}, elements, {});

    // No Joback group at all.
    EXPECT_DOUBLE_EQ(model.EstimateNormalBoilingPoint("1 3"), 198.0);
    EXPECT_DOUBLE_EQ(model.EstimateMeltingPoint("1 3"), 122.0);
    // A subgroup without a Joback decomposition (water's, say): the sums
    // would leave its atoms out, so no formation value is estimated.
    for (const char* uncovered : {"1 3", "1 1 1 3"}) {
        SCOPED_TRACE(uncovered);
        EXPECT_EQ(model.EstimateEnthalpyOfFormation(uncovered), -12321.0);
        EXPECT_EQ(model.EstimateGibbsEnergyOfFormation(uncovered), -12321.0);
        double coefficients[3] = {7, 7, 7};
        EXPECT_EQ(model.FitEnthalpyOfFormation(uncovered, coefficients), -12321);
        EXPECT_EQ(model.FitGibbsEnergyOfFormation(uncovered, coefficients), -12321);
        EXPECT_EQ(coefficients[0], 7.0);
    }
    EXPECT_EQ(model.EstimateNormalBoilingPoint("1 2 3"), -12321.0);
    EXPECT_DOUBLE_EQ(model.EstimateCriticalTemperature(-12321.0, "2 1"),
                     model.EstimateCriticalTemperature(model.EstimateNormalBoilingPoint("2 1"), "2 1"));

    // Ethane as two methyl groups: the Gibbs fit passes close to the 298 K value.
    double fit[3];
    ASSERT_EQ(model.FitGibbsEnergyOfFormation("2 1", fit), 1);
    const double g298 = model.EstimateGibbsEnergyOfFormation("2 1");
    EXPECT_NEAR(fit[0] + fit[1] * 298.15 + fit[2] * 298.15 * 298.15, g298, 0.01 * std::fabs(g298));

    // Silicon (14) is outside the element Cp table.
    double out[4] = {7, 7, 7, 7};
    EXPECT_EQ(model.FitEnthalpyOfFormation("1 2", out), -12321);
    EXPECT_EQ(model.FitGibbsEnergyOfFormation("1 2", out), -12321);
    EXPECT_EQ(out[0], 7.0);
    EXPECT_DOUBLE_EQ(model.EstimateMolecularWeight("1 2"), 14.0 + 3.0);
    EXPECT_EQ(model.EstimateIdealGasCp("1 2", out), 1);
    EXPECT_DOUBLE_EQ(out[0], 19.5 - 37.93);

    // A held parse answers for any text until the next compound is added.
    ASSERT_TRUE(model.ParseAndHold(0, "3 1"));
    EXPECT_DOUBLE_EQ(model.CalculateR("1 3"), 3 * 0.9011);
    EXPECT_DOUBLE_EQ(model.CalculateR("garbage 1"), 3 * 0.9011);
    model.AddCompound("1 1");
    EXPECT_DOUBLE_EQ(model.CalculateR("1 3"), 0.5);
    EXPECT_EQ(model.CalculateL("1 3"), 5.0 * (0.5 - 0.5) - (0.5 - 1.0));
}

}  // namespace

#include "compounds/TOVPureComponentEstimator.h"
#include "compounds/TOVVariables.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// A package mapping "StandardUNIFAC" gives its estimator a working model,
// unless no group table loads: a model without subgroups is no estimator.
TEST(UnifacEstimator, PackageEstimatorGetsTheModelOnlyWithGroups)
{
    for (const bool data : {true, false}) {
        ResetPreferencesForTesting();
        LoadPreferences();
        SetPrfDBPath(data ? TOVDB_LIBRARY_FOLDER : "/nonexistent-folder");
        TOVPropertyPackage package;
        package.AppendObjectC(new TOVFSStringVariable("StandardUNIFAC", "StandardUNIFAC"));
        TOVPureComponentEstimator estimator(package);
        EXPECT_EQ(estimator.HasUnifacModel(), data);
        if (data) {
            EXPECT_NEAR(estimator.UnifacModel()->CalculateR("1 17"), 0.92, 1e-12);
            EXPECT_NEAR(estimator.UnifacModel()->EstimateNormalBoilingPoint("2 1 4 2"),
                        198.0 + 2 * 23.58 + 4 * 22.88, 1e-9);
        }
        ResetPreferencesForTesting();
    }
}

}  // namespace
