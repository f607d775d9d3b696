/*
 * Checks how an oil known only by bulk values is turned into distillation, molecular weight and
 * density curves through a gamma distribution. Each test fills the bulk slots and calls
 * GenerateGammaCurves, which either throws a message or replaces the curve points, switches the
 * experiment to TBP and writes to the report. A density or molecular weight of -12321 counts as
 * unknown and is estimated from viscosities where these are given. CalculateCuts goes on to cut
 * the oil and leaves the experiment as GAMMA.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "oil/GammaDistribution.h"
#include "oil/KYRAssay.h"
#include "OilTestSupport.h"

namespace {

double NumAssayGamma(const std::string& text) { return tov::CAtof(text.c_str()); }

// Alpha is not set here, so a test that doesn't set it runs with the value a new assay holds.
struct GammaAssay {
    KYRAssay a{nullptr, false};
    // Eta has to stay below the molecular weight, so the default of 90 suits the oils of 100 and
    // 200 used below.
    GammaAssay(const char* mw, const char* ld, const char* eta = "90.0")
    {
        a.SetBulk(kBulkExperiment, "GAMMA");
        a.SetBulk(kBulkMW, mw);
        a.SetBulk(kBulkLD60, ld);
        a.SetBulk(kBulkGammaEta, eta);
    }
};

TEST(AssayGamma, BulkChecks)
{
    // Each refused row is meant to fail one check only. The row with weight 69 lowers eta to 67,
    // because eta 90 would be refused first for not being below the average. Density 1400 gives a
    // specific gravity of 1400 / 999.022 = 1.40, above the bound of 1.3.
    struct Case {
        const char* mw;
        const char* ld;
        const char* alpha;
        const char* eta;
        const char* error;  // empty: accepted
    } cases[] = {
        {"200", "850", "1.0", "67", ""},
        {"200", "850", "1.0", "66.9", "text:Minimum molecular weight should be at least 67 g/gmol"},
        {"200", "850", "0", "90", "Parameter alpha should be greater than zero"},
        {"90", "850", "1.0", "90", "Parameter eta should be less than the average molecular weight"},
        {"200", "1400", "1.0", "90", "Specific gravity beyond acceptable bounds (0.6 <= sg <= 1.3)"},
        {"69", "850", "1.0", "67", "Molecular weight is too low for reliable physical property estimation"},
        {"-12321", "850", "1.0", "90", "Molecular weight is unknown and there's no viscosity data for estimation"},
        {"200", "-12321", "1.0", "90", "Specific gravity is unknown and there's no viscosity data for estimation"},
    };
    for (const Case& c : cases) {
        GammaAssay g(c.mw, c.ld, c.eta);
        g.a.SetBulk(kBulkGammaAlpha, c.alpha);
        // This single point is a marker: if it is still there after a refusal, the curves were not
        // touched.
        g.a.tcurve = {{"0.5", "400"}};
        EXPECT_EQ(RefusalOf([&] { g.a.GenerateGammaCurves(); }), c.error) << c.mw << " " << c.eta;
        if (*c.error != '\0') {
            EXPECT_EQ(g.a.tcurve.size(), 1u);  // refusals leave the points
        }
    }
}

TEST(AssayGamma, SlicesBecomeATbpCurve)
{
    GammaAssay g("200", "850");
    g.a.GenerateGammaCurves();
    ASSERT_EQ(g.a.tcurve.size(), 50u);
    ASSERT_EQ(g.a.mcurve.size(), 50u);
    ASSERT_EQ(g.a.dcurve.size(), 50u);
    double previous = 0.0;
    for (size_t i = 0; i < 50; ++i) {
        // The x of a point is the cumulative volume fraction at the middle of its slice, so it
        // rises strictly and stays below 1 even for the last slice.
        const double x = NumAssayGamma(g.a.tcurve[i].x);
        EXPECT_GT(x, previous) << i;
        EXPECT_LT(x, 1.0);
        EXPECT_EQ(g.a.tcurve[i].x.size(), 14u);
        EXPECT_EQ(g.a.mcurve[i].x, g.a.tcurve[i].x);
        if (i > 0) {
            EXPECT_GT(NumAssayGamma(g.a.tcurve[i].y), NumAssayGamma(g.a.tcurve[i - 1].y));
        }
        previous = x;
    }
    // The slices blend back to the oil's gravity on a volume basis.
    double volume = 0.0, mass = 0.0;
    double c = 0.0;
    for (size_t i = 0; i < 50; ++i) {
        // Undoes the midpoint rule x = c + v / 2 to get the slice volume back. Middles at 0.1 and
        // 0.35 give v = 0.2 and c = 0.2, then v = 2 (0.35 - 0.2) = 0.3 and c = 0.5.
        const double x = NumAssayGamma(g.a.tcurve[i].x), v = 2.0 * (x - c);
        c += v;
        volume += v;
        mass += v * NumAssayGamma(g.a.dcurve[i].y);
    }
    EXPECT_NEAR(c, 1.0, 1e-6);
    EXPECT_NEAR(mass / volume, 850.0, 0.5);
    // The generated points are a volume-based TBP curve, so the experiment and the three bases
    // have to change along with them.
    EXPECT_EQ(g.a.bulkValue[kBulkExperiment], "TBP");
    for (int slot : {kBulkTBBasis, kBulkMWExperiment, kBulkLDExperiment}) EXPECT_EQ(g.a.bulkValue[slot], "VOLUME");
    EXPECT_NE(g.a.Report.find("\n   Number of slices = 50"), std::string::npos);
    EXPECT_EQ(g.a.Report.find("\n   **** "), std::string::npos);  // MW and LD60 given: no notes
    EXPECT_EQ(g.a.Report.find("Problems encountered"), std::string::npos);

    // The whole calculation cuts the oil like a TBP assay and keeps "GAMMA".
    GammaAssay cut("200", "850");
    // Unlike GenerateGammaCurves called alone, which leaves "TBP" in the slot, the whole
    // calculation ends with "GAMMA" there.
    cut.a.CalculateCuts();
    EXPECT_TRUE(cut.a.IamCut);
    EXPECT_FALSE(cut.a.cuts.empty());
    EXPECT_EQ(cut.a.bulkValue[kBulkExperiment], "GAMMA");
    EXPECT_EQ(cut.a.Report.rfind("No distillation curve was provided.", 0), 0u);
}

TEST(AssayGamma, ShortSplitAndUnsolvedFactor)
{
    // A narrow distribution: the far slices fall below 1e-12 and the split stops.
    GammaAssay g("100", "800");
    // The average lies only 10 above eta here (100 against 90), where the oil of 200 had 110.
    g.a.GenerateGammaCurves();
    const size_t k = g.a.tcurve.size();
    ASSERT_GT(k, 0u);
    ASSERT_LT(k, 50u);
    EXPECT_NE(g.a.Report.find("\nProblems encountered slicing C7+ fraction"), std::string::npos);
    EXPECT_NE(g.a.Report.find(tov::CFormat("\nNumber of components in gamma distribution reduced from 50 to %d", int(k))),
              std::string::npos);
    EXPECT_NE(g.a.Report.find(tov::CFormat("\n   Number of slices = %d", int(k))), std::string::npos);

    // A factor that was not solved leaves the points as they were.
    double M[3] = {100, 114, 128}, z[3] = {0.5, 0.3, 0.2};
    g.a.tcurve = {{"0.5", "400"}};
    EXPECT_EQ(RefusalOf([&] { g.a.GammaSlicesToCurves(-12321.0, M, z, 3); }),
              "Could not solve the specific-gravity characterisation factor of the gamma distribution");
    EXPECT_EQ(g.a.tcurve.size(), 1u);
    // With a solved factor the three slices replace the old point, so the size is 3 and not 4.
    g.a.GammaSlicesToCurves(SolveSGCharacterizationFactor(0.8, 116.6, M, z, 3), M, z, 3);
    EXPECT_EQ(g.a.tcurve.size(), 3u);
}

TEST(AssayGamma, BulkValuesFromViscosities)
{
    // Density from the two viscosity options.
    GammaAssay g("200", "-12321");
    g.a.SetBulk(kBulkVisc100, "5e-6");
    g.a.SetBulk(kBulkVisc210, "1.8e-6");
    g.a.GenerateGammaCurves();
    // The correlation takes viscosities in 1e-6 m2/s, hence 5.0 and 1.8 for the bulk texts above.
    // The result is about 0.845, or a density near 845.
    const double sg = 0.7717 * std::pow(5.0, 0.1157) * std::pow(1.8, -0.1616);
    EXPECT_EQ(g.a.bulkValue[kBulkLD60], tov::CFormatExponent3(sg * 999.022, 14, 7));
    // An estimated value stays marked as not specified, which keeps it apart from one the user
    // gave.
    EXPECT_EQ(g.a.bulkSpecified[kBulkLD60], "NO");
    EXPECT_NE(g.a.Report.find("\n   **** Specific gravity estimated using Kinematic Visc 100 and Kinematic Visc 210 ****"
                              "\n   **** Specific gravity estimated using API Procedure 2B2.3 ****"),
              std::string::npos);

    // Molecular weight and the 210 F viscosity from a smoothed curve.
    GammaAssay c("-12321", "850");
    c.a.SetBulk(kBulkVisc100, "5e-6");
    auto d = std::make_unique<KYRDistributedProperty>(&c.a);
    d->specialInstruction = "KinematicViscosityT";
    const double A = -16.0, B = 1400.0;
    // The points lie exactly on ln(nu) = A + B / T, so smoothing has to give back A and B, and the
    // tolerance below only covers rounding.
    for (double T : {300.0, 340.0, 380.0}) d->points.push_back({T, std::exp(A + B / T)});
    c.a.distributions.push_back(std::move(d));
    c.a.GenerateGammaCurves();
    // Both viscosities come from the curve, although VISC100 is set as well: the curve gives about
    // 10.2 at 100 F, not the bulk 5. A result based on the bulk value would miss the expected
    // weight of about 521.
    const double nu100 = std::exp(A + B / 310.9277778) / 1e-6, nu210 = std::exp(A + B / 372.0388889) / 1e-6;
    const double sgC = 850.0 / 999.022;
    const double mw = 223.56 * std::pow(nu100, 1.1228 * sgC - 1.2435) * std::pow(nu210, 3.4758 - 3.038 * sgC) *
                      std::pow(sgC, -0.6665);
    EXPECT_NEAR(NumAssayGamma(c.a.bulkValue[kBulkMW]), mw, 1e-5 * mw);
    EXPECT_NE(c.a.Report.find("smoothed using ln(kin visc) = a + b / T ****\n   **** Molecular Weight estimated using "
                              "API Procedure 2B2.3 ****"),
              std::string::npos);

    // A viscosity curve of one point cannot be used.
    GammaAssay one("-12321", "850");
    auto e = std::make_unique<KYRDistributedProperty>(&one.a);
    e->specialInstruction = "KinematicViscosityT";
    // One point cannot fix the two unknowns of a + b / T, so the curve is refused as if it were
    // missing.
    e->points = {{300.0, 1e-5}};
    one.a.distributions.push_back(std::move(e));
    EXPECT_EQ(RefusalOf([&] { one.a.GenerateGammaCurves(); }),
              "text:Kinematic viscosity curve missing - cannot estimate molecular weight");
}

}  // namespace
