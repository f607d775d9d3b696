/*
 * Exercises an oil assay from the entered texts to the finished cuts: bulk values and curve points
 * go in as strings, a calculation step runs, and the public fields, the stored curves and the
 * Report text are compared with expected numbers. The full path is CalculateCuts;
 * PrepareInputCurves and PrepareLightEnds are also called on their own to look at one stage.
 * Refusals are compared by message through RefusalOf, where an empty string means nothing was
 * thrown. Many tests reuse one assay after a failure, so the order of statements inside a test
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/DistillationChartSet.h"
#include "oil/KYRAssay.h"
#include "OilTestSupport.h"
#include "oil/KYRAssayEstimates.h"
#include "oil/OilManager.h"

namespace {

// Advances by one character after each hit, so overlapping matches are counted too. Callers pass a
// part that is not empty; an empty one would match at every position.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A TBP curve in VOLUMEPCT, temperatures in K.
const double kTbp[][2] = {{0, 350}, {10, 400}, {30, 450}, {50, 500}, {70, 560}, {90, 650}, {100, 720}};

// Fills the assay with the table above in the requested basis. A basis whose name contains PCT
// gets x as written, such as 10; any other gets a fraction, so 10 becomes 0.1. Existing points are
// dropped first, but bulk values other than the experiment and the basis stay as they were.
void SetCurve(KYRAssay& a, const char* experiment, const char* basis)
{
    a.SetBulk(kBulkExperiment, experiment);
    a.SetBulk(kBulkTBBasis, basis);
    a.tcurve.clear();
    for (const auto& p : kTbp)
        a.tcurve.push_back({tov::CFormat("%g", std::string(basis).find("PCT") != std::string::npos ? p[0] : p[0] / 100.0),
                            tov::CFormat("%g", p[1])});
}

// ------------------------------------------------------------ input checks

TEST(AssayInputChecks, BulkBoundsAndKeywords)
{
    // The pairs around each limit fix which end belongs to the range. Density excludes 500 and
    // includes 1500, molecular weight excludes 30 and includes 2000, and Watson K includes both 8
    // and 16. The density -12321 lies outside the limits yet is accepted, because it marks a value
    // that was not given.
    struct Case {
        int slot;
        const char* value;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {kBulkLD60, "500", "Can not use specified liquid density - accepted input between 500.0 and 1500 kg/m3"},
        {kBulkLD60, "500.000001", nullptr},
        {kBulkLD60, "1500", nullptr},
        {kBulkLD60, "1500.000001", "Can not use specified liquid density - accepted input between 500.0 and 1500 kg/m3"},
        {kBulkLD60, "", "Can not use specified liquid density - accepted input between 500.0 and 1500 kg/m3"},
        {kBulkLD60, "-12321", nullptr},
        {kBulkMW, "30", "Can not use specified molecular weight - accepted input between 30 and 2000 g/gmol"},
        {kBulkMW, "2000", nullptr},
        {kBulkUOPK, "8", nullptr},
        {kBulkUOPK, "16", nullptr},
        {kBulkUOPK, "7.999", "Unphysical UOPK (Watson K) value - accepted input between 8 and 16"},
        {kBulkABP, "0", "Unphysical Average Boiling Point Value"},
        {kBulkPressure, "0", "Unphysical Assay Pressure"},
        {kBulkVisc100, "-1", "Unphysical Assay Liquid Viscosity at 100 F "},
        {kBulkVisc210, "0", "Unphysical Assay Liquid Viscosity at 210 F "},
        {kBulkSuffix, "k", "Invalid token in KYRAssay k F;C;R;K"},
        {kBulkInterpolation, "", "Invalid token in KYRAssay  QUADRATIC;CUBIC;LINEAR;"},
        {kBulkConversionEFV, "EDMISTER", "Invalid token in KYRAssay EDMISTER API92"},
        {kBulkTBBasis, "MASSPCT", nullptr},
    };
    // A new assay for each row keeps a refused value from affecting the next one. SetBulk stands
    // outside RefusalOf, so the refusal has to come from CheckInput and not from storing the text.
    for (const Case& c : cases) {
        KYRAssay a(nullptr, false);
        a.SetBulk(c.slot, c.value);
        const std::string m = RefusalOf([&] { a.CheckInput(); });
        EXPECT_EQ(m, c.error ? c.error : "") << AssayBulkKeywords[c.slot] << " " << c.value;
    }
    // An empty list is refused, whereas empty entries inside a list are skipped: A;;B; gives just
    // A and B. That is why the keyword lists may end with a semicolon.
    KYRAssay a(nullptr, false);
    EXPECT_EQ(RefusalOf([&] { a.SplitTokenList(""); }), "Invalid length");
    a.SplitTokenList("A;;B;");
    EXPECT_EQ(a.tokenList, (std::vector<std::string>{"A", "B"}));
}

TEST(AssayInputChecks, FlowsAndDensityCurve)
{
    // With 100 entered as a mass flow, the mole flow is 100 / 200 = 0.5 and the volume flow is 100
    // / 800 = 0.125. The entered flow itself comes back unchanged as massFlow.
    KYRAssay a(nullptr, false);
    a.SetBulk(kBulkFlowType, "MASS");
    a.SetBulk(kBulkFlowValue, "100");
    a.SetBulk(kBulkMW, "200");
    a.SetBulk(kBulkLD60, "800");
    a.CalculateFlows();
    EXPECT_DOUBLE_EQ(a.moleFlow, 0.5);
    EXPECT_DOUBLE_EQ(a.massFlow, 100.0);
    EXPECT_DOUBLE_EQ(a.volumeFlow, 0.125);

    KYRAssay d(nullptr, false);
    d.densityVsT = {{300.0, 800.0}};
    // The density given here does not spare the curve from its check: a single point is refused
    // even though 850 is already known.
    d.SetBulk(kBulkLD60, "850");
    EXPECT_EQ(RefusalOf([&] { d.DensityFromTemperatureCurve(); }),
              "I need at least two points to use an oil density as a function of temperature curve");
    // With two points the step succeeds but leaves the given 850 alone. The curve supplies a
    // density only when the slot holds -12321, as the next call shows.
    d.densityVsT = {{300.0, 800.0}, {400.0, 700.0}};
    d.DensityFromTemperatureCurve();
    EXPECT_EQ(d.bulkValue[kBulkLD60], "850");
    d.SetBulk(kBulkLD60, "-12321");
    d.DensityFromTemperatureCurve();
    // The curve falls 1 kg/m3 per K, and 60 F is 288.7055556 K, which lies below its first point.
    // The line is therefore extended downwards: 800 + 11.2944444 = 811.2944444. The tolerance
    // allows for the result being stored as text.
    EXPECT_NEAR(tov::CAtof(d.bulkValue[kBulkLD60].c_str()), 800.0 + (300.0 - 288.7055556), 1e-5);
    EXPECT_NE(d.Report.find("Standard liquid density calculated using oil liquid density curve"), std::string::npos);
    // 1600 kg/m3 passes the curve step and is refused by the bulk checks.
    d.bulkValue[kBulkLD60] = "-12321";
    // The first point sits exactly at 60 F, so its density is the result without interpolation.
    d.densityVsT = {{288.7055556, 1600.0}, {400.0, 1500.0}};
    d.DensityFromTemperatureCurve();
    EXPECT_EQ(RefusalOf([&] { d.CheckInput(); }),
              "Can not use specified liquid density - accepted input between 500.0 and 1500 kg/m3");
    // The slot must be emptied again, since the previous curve step wrote a number into it and a
    // given density would be kept. Too low a value is refused by the curve step itself, unlike too
    // high a value. Only the start of the message is compared.
    d.bulkValue[kBulkLD60] = "-12321";
    d.densityVsT = {{288.7055556, 400.0}, {400.0, 300.0}};
    EXPECT_EQ(RefusalOf([&] { d.DensityFromTemperatureCurve(); }).rfind("Liquid density at 60 F calculated using density curve is too low", 0), 0u);
}

TEST(AssayInputChecks, RepeatedBaseNameInOneOil)
{
    // Both assays carry the base name A, and only the mode of the first one changes. In SPECIFY
    // the name would be used as it stands and the two would clash; the refusal names the other
    // assay, A2, not the one being calculated. In AUTO the shared base name does no harm.
    for (const char* mode : {"SPECIFY", "AUTO"}) {
        KYROilNode oil;
        oil.name = "Crude";
        for (const char* name : {"A1", "A2"}) {
            oil.assays.push_back(std::make_unique<KYRAssay>(&oil, false));
            oil.assays.back()->SetBulk(kBulkName, name);
            oil.assays.back()->SetBulk(kBulkHypoBaseName, "A");
            SetCurve(*oil.assays.back(), "TBP", "VOLUMEPCT");
        }
        oil.assays[0]->SetBulk(kBulkHypoBaseNameMode, mode);
        const std::string m = RefusalOf([&] { oil.assays[0]->CalculateCuts(); });
        if (std::string(mode) == "SPECIFY")
            EXPECT_EQ(m, "Repeated Hypo Base Name in Assay A2 in oil Crude");
        else
            EXPECT_EQ(m, "");
    }
}

// ------------------------------------------------------------ input curves

TEST(AssayInputCurves, PressureCorrections)
{
    // The method depends on both experiment and pressure: D86 at 80 kPa uses the Kaes table, at 60
    // kPa the API procedure. TBP at 101.325 kPa needs no correction, and D1160 gets no such line
    // at either pressure listed.
    struct Case {
        const char* experiment;
        const char* pressure;
        const char* line;  // the one correction line expected, or nullptr
    } cases[] = {
        {"TBP", "50", "\n Corrected boiling points to 101.325 kPa using API procedure 5A1.13"},
        {"TBP", "101.325", nullptr},
        {"D86", "80", "\n Corrected boiling points to 101.325 kPa using Kaes table 3.1"},
        {"D86", "60", "\n Corrected boiling points to 101.325 kPa using API procedure 5A1.13"},
        {"EFV", "60", "\n Corrected boiling points to 101.325 kPa using API procedure 5A1.13"},
        {"D1160", "1.3332236842105263", nullptr},
        {"D1160", "5", nullptr},
    };
    for (const Case& c : cases) {
        KYRAssay a(nullptr, false);
        SetCurve(a, c.experiment, "VOLUMEPCT");
        a.SetBulk(kBulkPressure, c.pressure);
        a.PrepareInputCurves();
        // The common start of both correction lines is counted first, so a second correction by
        // the other method would be noticed as well.
        const std::string any = "\n Corrected boiling points to 101.325 kPa using";
        EXPECT_EQ(Count(a.Report, any), c.line ? 1u : 0u) << c.experiment << " " << c.pressure;
        if (c.line) {
            EXPECT_EQ(Count(a.Report, c.line), 1u) << c.experiment << " " << c.pressure;
        }
        // The entered curve is kept as the first one with owner USER, while the working copy
        // belongs to ME. The working copy has x as a fraction, hence a maximum of 1.0 for an input
        // that ends at 100 percent.
        KYRCurve& me = a.CurveOf("ME", c.experiment);
        EXPECT_EQ(a.curves[0]->GetOwner(), "USER");
        EXPECT_NEAR(me.XMax(), 1.0, 1e-12);
        // Point 3 of the table is 50 percent at 500 K, so the difference from 500 is the
        // correction itself.
        const double shift = me.Points()[3].y - 500.0;
        if (c.line == nullptr)
            EXPECT_NEAR(shift, 0.0, 1e-9) << c.experiment;
        else
            EXPECT_GT(shift, 5.0) << c.experiment << " " << c.pressure;  // below atmospheric: hotter at 101.325 kPa
        // Whatever the experiment, a TBP curve owned by ME must exist afterwards, since the later
        // steps work from it.
        EXPECT_NO_THROW(a.CurveOf("ME", "TBP")) << c.experiment;
    }
}

TEST(AssayInputCurves, RefusalsAndOrdering)
{
    // D2887 is refused on a volume basis. The Report already names the wrong basis when the
    // exception leaves, so the user finds the reason there.
    KYRAssay a(nullptr, false);
    SetCurve(a, "D2887", "VOLUMEPCT");
    EXPECT_EQ(RefusalOf([&] { a.PrepareInputCurves(); }), "text:Invalid basis for D2887 curve");
    EXPECT_NE(a.Report.find("specified as VOLUMEPCT"), std::string::npos);

    KYRAssay few(nullptr, false);
    few.tcurve = {{"0", "300"}, {"50", "400"}, {"100", "500"}};
    EXPECT_EQ(RefusalOf([&] { few.PrepareInputCurves(); }), "I need at least 4 data points to define a distillation curve");

    // Both columns rise here, so it is the starting temperature of 0 that gets the curve refused,
    // with the same message as for a falling curve.
    KYRAssay zero(nullptr, false);
    zero.tcurve = {{"0", "0"}, {"30", "400"}, {"60", "500"}, {"100", "600"}};
    EXPECT_EQ(RefusalOf([&] { zero.PrepareInputCurves(); }),
              "Provided Distillation Curve is Not Monotonic - Please Correct Input Data");

    // Points in any order come back ordered by temperature, a repeated x keeps its first point.
    KYRAssay order(nullptr, false);
    // Five points go in and the second one at 50 percent, 999 K, is dropped, which leaves exactly
    // the minimum of four. Sorted by temperature they read 350, 400, 500 and 720, so index 2 holds
    // 500. The texts are rewritten with seven decimals and a three digit exponent.
    order.tcurve = {{"50", "500"}, {"0", "350"}, {"100", "720"}, {"50", "999"}, {"10", "400"}};
    order.PrepareInputCurves();
    ASSERT_EQ(order.tcurve.size(), 4u);
    EXPECT_EQ(order.tcurve[0].x, "0.0000000e+000");
    EXPECT_EQ(order.tcurve[2].y, "5.0000000e+002");

    // Four components are enough in number, but with every amount at zero none of them counts.
    KYRAssay none(nullptr, false);
    none.SetBulk(kBulkExperiment, "CHROMATOGRAPH");
    for (int i = 0; i < 4; ++i) {
        auto c = std::make_unique<OilComponentRecord>();
        c->name = "C" + std::to_string(i);
        c->amount = "0";
        c->normalBoilingPoint = "400";
        c->molecularWeight = "100";
        c->liquidDensity = "700";
        none.chromo.push_back(std::move(c));
    }
    EXPECT_EQ(RefusalOf([&] { none.PrepareInputCurves(); }),
              "I need at least 4 components in a chromatographic analysis with compositions different than zero");
    // With three components left the message changes, which shows that the size of the list is
    // checked before the amounts.
    none.chromo.pop_back();
    EXPECT_EQ(RefusalOf([&] { none.PrepareInputCurves(); }), "I need at least 4 components in a chromatographic analysis");

    // GAMMA needs a specific gravity. Neither a density nor a viscosity is entered, so there is
    // nothing to estimate it from.
    KYRAssay gamma(nullptr, false);
    gamma.SetBulk(kBulkExperiment, "GAMMA");
    EXPECT_EQ(RefusalOf([&] { gamma.PrepareInputCurves(); }),
              "Specific gravity is unknown and there's no viscosity data for estimation");
}

// Equal masses make each volume fraction proportional to 1 / density, so the expected values
// follow from the densities alone.
TEST(AssayInputCurves, ChromatographOfEqualMasses)
{
    KYRAssay a(nullptr, false);
    a.SetBulk(kBulkExperiment, "CHROMATOGRAPH");
    a.SetBulk(kBulkTBBasis, "MASSPCT");
    // Listed out of boiling order on purpose.
    const double nbp[] = {420, 380, 460, 500}, mw[] = {110, 90, 130, 150}, ld[] = {600, 500, 700, 800};
    for (int i = 0; i < 4; ++i) {
        auto c = std::make_unique<OilComponentRecord>();
        c->name = "C" + std::to_string(i);
        c->amount = "25";
        c->normalBoilingPoint = tov::CFormat("%g", nbp[i]);
        c->molecularWeight = tov::CFormat("%g", mw[i]);
        c->liquidDensity = tov::CFormat("%g", ld[i]);
        a.chromo.push_back(std::move(c));
    }
    a.PrepareInputCurves();
    const double sum = 1.0 / 500 + 1.0 / 600 + 1.0 / 700 + 1.0 / 800;
    // The component list keeps the order of entry, so index i still matches ld[i]. Only the curve
    // built from it is in boiling order.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a.chromo[i]->volumeFraction, 1.0 / ld[i] / sum, 1e-12);
    ASSERT_EQ(a.tcurve.size(), 4u);
    double cum = 0.0;
    // Densities in boiling order: 380 K has 500, 420 K has 600, 460 K has 700 and 500 K has 800.
    const double order[] = {500, 600, 700, 800};
    for (int k = 0; k < 4; ++k) {
        const double f = 1.0 / order[k] / sum;
        // Each component is plotted at the middle of its own volume step. The first fraction is
        // 0.002 / 0.0063452 = 0.3152, so its x is 0.1576; the second is 0.2627, giving 0.3152 +
        // 0.1313 = 0.4465. The tolerance is wider than above because x is read back from text with
        // seven decimals.
        EXPECT_NEAR(tov::CAtof(a.tcurve[k].x.c_str()), cum + f / 2.0, 1e-7);
        cum += f;
    }
    // The input was in mass percent, but the curve made from it is on a volume basis, and both
    // this slot and the working curve must say so.
    EXPECT_EQ(a.bulkValue[kBulkMWExperiment], "VOLUME");
    EXPECT_EQ(a.CurveOf("ME", "TBP").GetBasis(), "VOLUME");
    EXPECT_NE(a.Report.find("\nChromatograph Physical Property Table"), std::string::npos);
}

TEST(AssayConversions, MethodsToTBP)
{
    // Point counts and end points tell the methods apart. Seven points match the input, while KAES
    // for D2887 gives 21 and API94 gives 8 starting at 0.05. API92 for D86 stops at 0.95, yet
    // reaches 1.0 when it starts from D2887. A null reportPart means the Report is not examined.
    struct Case {
        const char* experiment;
        const char* basis;
        int methodSlot;
        const char* method;
        double firstX, lastX;
        int points;
        const char* reportPart;
    } cases[] = {
        {"D86", "VOLUMEPCT", kBulkConversionD86, "EDMISTER", 0.0, 1.0, 7, nullptr},
        {"D86", "VOLUMEPCT", kBulkConversionD86, "API92", 0.0, 0.95, 7, "API92 D86 to TBP conversion"},
        {"D86", "VOLUMEPCT", kBulkConversionD86, "API94", 0.0, 1.0, 7, nullptr},
        {"D2887", "MASSPCT", kBulkConversionD2887, "KAES", 0.0, 1.0, 21, "recommended by Kaes - "},
        {"D2887", "MASSPCT", kBulkConversionD2887, "API94", 0.05, 1.0, 8, nullptr},
        {"D2887", "MASSPCT", kBulkConversionD2887, "API92", 0.0, 1.0, 7, "API92 D86 to TBP conversion"},
        {"D1160", "VOLUMEPCT", kBulkConversionD1160, "API92", 0.0, 1.0, 7, "to TBP at 760 mmHg assuming UOPK"},
        {"EFV", "VOLUMEPCT", kBulkConversionEFV, "API92", 0.0, 1.0, 7, "Assay bulk liquid density is not provided"},
    };
    for (const Case& c : cases) {
        KYRAssay a(nullptr, false);
        SetCurve(a, c.experiment, c.basis);
        a.SetBulk(c.methodSlot, c.method);
        a.PrepareInputCurves();
        KYRCurve& tbp = a.CurveOf("ME", "TBP");
        // This has to stop the test on a mismatch, because the loop below relies on the points
        // being there.
        ASSERT_EQ(tbp.PointCount(), c.points) << c.experiment << " " << c.method;
        EXPECT_NEAR(tbp.XMin(), c.firstX, 1e-12) << c.experiment << " " << c.method;
        EXPECT_NEAR(tbp.XMax(), c.lastX, 1e-12) << c.experiment << " " << c.method;
        if (c.reportPart) {
            EXPECT_NE(a.Report.find(c.reportPart), std::string::npos) << c.method;
        }
        // Every TBP curve rises and stays within a plausible distance of its source.
        for (int i = 1; i < tbp.PointCount(); ++i) EXPECT_GT(tbp.Points()[i].y, tbp.Points()[i - 1].y) << c.method;
        // All inputs have 500 K at the midpoint, so 40 K is a coarse limit that every method must
        // meet. It catches a mix of units or of percent and fraction, not a small error in a
        // coefficient.
        EXPECT_NEAR(tbp.Evaluate(0.5), 500.0, 40.0) << c.experiment << " " << c.method;
    }
    // KAES only resamples.
    KYRAssay k(nullptr, false);
    // No method is chosen here, so the check also depends on the default for D2887 being the one
    // that resamples. Each TBP point must then lie on the source curve.
    SetCurve(k, "D2887", "MASSPCT");
    k.PrepareInputCurves();
    KYRCurve& source = k.CurveOf("ME", "D2887");
    for (const auto& p : k.CurveOf("ME", "TBP").Points()) EXPECT_NEAR(p.y, source.Evaluate(p.x), 1e-9);
    // Through D86: both curves stay in the list.
    KYRAssay d(nullptr, false);
    SetCurve(d, "D2887", "MASSPCT");
    d.SetBulk(kBulkConversionD2887, "API92");
    d.PrepareInputCurves();
    // API92 first turns D2887 into D86 and then D86 into TBP. CurveOf throws when a curve is
    // missing, so this shows that the intermediate curve is kept.
    EXPECT_NO_THROW(d.CurveOf("ME", "D86"));
    // Edmister midpoint: chart 3 lifts a 500 F D86 midpoint by 20 F.
    KYRAssay e(nullptr, false);
    e.SetBulk(kBulkExperiment, "D86");
    // Only the middle point matters: 500 F is 533.15 K and the expected 520 F is about 544.26 K.
    // The comparison is made in F because the chart's lift is a difference in F. No D86 method is
    // set, so this relies on the default one.
    e.tcurve = {{"0", "450"}, {"30", "500"}, {"50", tov::CFormat("%.10f", FahrenheitToKelvin(500.0))}, {"70", "560"},
                {"100", "600"}};
    e.PrepareInputCurves();
    EXPECT_NEAR(KelvinToFahrenheit(e.CurveOf("ME", "TBP").Evaluate(0.5)), 520.0, 1e-9);

    KYRAssay efv(nullptr, false);
    SetCurve(efv, "EFV", "VOLUMEPCT");
    // Writes the slot directly, so the method reaches the conversion without CheckInput having
    // run. The conversion has its own check and its own message.
    efv.bulkValue[kBulkConversionEFV] = "EDMISTER";
    EXPECT_EQ(RefusalOf([&] { efv.PrepareInputCurves(); }), "Invalid interconversion method for EFV");
}

// ------------------------------------------------------- bulk and slices

TEST(AssayBulk, WatsonKAndBoilingPointGiven)
{
    // With K and the average boiling point known, the density follows from the definition K = (1.8
    // T)^(1/3) / SG. For 600 K and K = 12 that is 10.2599 / 12 = 0.85499, or about 854.15 kg/m3.
    KYRAssay a(nullptr, false);
    SetCurve(a, "TBP", "VOLUMEPCT");
    a.SetBulk(kBulkUOPK, "12");
    a.SetBulk(kBulkABP, "600");
    a.SetBulk(kBulkSliceStyle, "FIXEDCUTS");
    a.CalculateCuts();
    const double SG = std::cbrt(1080.0) / 12.0;
    EXPECT_NEAR(tov::CAtof(a.bulkValue[kBulkLD60].c_str()), 999.022 * SG, 1e-4);
    // The density is filled in but still marked as not specified. Without that mark a second
    // calculation would take the computed number for user input.
    EXPECT_EQ(a.bulkSpecified[kBulkLD60], "NO");
    // Each slice uses the same K with its own boiling point, so the density rises along the curve
    // and is not just the bulk value repeated.
    for (size_t i = 0; i < a.nbp.size(); ++i) EXPECT_NEAR(a.ald[i], 999.022 * std::cbrt(1.8 * a.nbp[i]) / 12.0, 1e-9);
    EXPECT_NE(a.Report.find("\nWatson (UOP) K available - liquid density estimated using definition"), std::string::npos);
    EXPECT_NE(a.Report.find("Mass Fraction      1.0000                           0.0000"), std::string::npos);
    // Without light ends the slicing starts at the very beginning of the curve.
    EXPECT_EQ(a.initialSlicingFraction, 0.0);
    EXPECT_EQ(a.Status, "OK");
    EXPECT_TRUE(a.IamCut);
    // Computed values are reset and filled again by a second calculation.
    a.CalculateCuts();
    EXPECT_NEAR(tov::CAtof(a.bulkValue[kBulkLD60].c_str()), 999.022 * SG, 1e-4);
}

TEST(AssayBulk, MolecularWeightMethods)
{
    const double T = 600.0, d = 850.0;
    // SIM-1 switches between two methods: it equals HARIU-SAGE at 894.2 K and TWU at 894.4 K. The
    // third comparison proves that the two differ there; otherwise the first two could pass
    // without any switch.
    EXPECT_EQ(SliceMolecularWeight(894.2, d, "SIM-1"), SliceMolecularWeight(894.2, d, "HARIU-SAGE"));
    EXPECT_EQ(SliceMolecularWeight(894.4, d, "SIM-1"), SliceMolecularWeight(894.4, d, "TWU"));
    EXPECT_NE(SliceMolecularWeight(894.4, d, "HARIU-SAGE"), SliceMolecularWeight(894.4, d, "TWU"));
    for (const char* m : {"TWU", "API2B2", "API1997", "LEE-KESLER", "HARIU-SAGE", "API1982", "SIM-1", "WINN-MOBIL"}) {
        const double mw = SliceMolecularWeight(T, d, m);
        EXPECT_GT(mw, 150.0) << m;  // a 600 K cut of SG 0.85 weighs about 200-260 g/mol
        EXPECT_LT(mw, 320.0) << m;
    }
    // A boiling point that is not given passes through as -12321 instead of entering the
    // correlation.
    EXPECT_EQ(SliceMolecularWeight(-12321.0, d, "API1982"), -12321.0);
    EXPECT_EQ(RefusalOf([] { SliceMolecularWeight(600.0, 850.0, "GUESS"); }), "Unknown molecular weight estimation method GUESS");
    EXPECT_NEAR(EstimateRangeDensity(600.0, 12.0, "CONSTANTUOPK"), 999.022 * std::cbrt(1080.0) / 12.0, 1e-9);
    // The two range estimators answer an unknown method with -12321, while SliceMolecularWeight
    // throws. Callers of the range functions must therefore look at the returned value.
    EXPECT_EQ(EstimateRangeDensity(600.0, 12.0, "OTHER"), -12321.0);
    EXPECT_EQ(EstimateRangeMolecularWeight(600.0, 850.0, "OTHER"), -12321.0);

    // The same unknown method inside a whole calculation must reach the caller as a refusal and
    // must not leave the assay marked as cut.
    KYRAssay a(nullptr, false);
    SetCurve(a, "TBP", "VOLUMEPCT");
    a.bulkValue[kBulkMWEstimation] = "GUESS";  // only a recalled text can hold it
    EXPECT_EQ(RefusalOf([&] { a.CalculateCuts(); }), "Unknown molecular weight estimation method GUESS");
    EXPECT_FALSE(a.IamCut);
}

// ------------------------------------------------------------ light ends

struct LightEndsOil {
    OilManager manager;
    KYROilNode* oil = nullptr;
    KYRAssay* assay = nullptr;

    LightEndsOil()
    {
        manager.oils.push_back(std::make_unique<KYROilNode>(&manager));
        oil = manager.oils.back().get();
        oil->name = "Crude";
        oil->assays.push_back(std::make_unique<KYRAssay>(oil, false));
        assay = oil->assays.back().get();
        assay->SetBulk(kBulkName, "A1");
        // Each row gives name, boiling point in K, molecular weight and liquid density in kg/m3,
        // as texts. Carbon dioxide is listed by its full name, although a test asks for CO2.
        const char* rows[][4] = {{"PROPANE", "231.11", "44.09562", "506.5"},
                                 {"n-BUTANE", "272.65", "58.1222", "583.43"},
                                 {"CARBON DIOXIDE", "185.6", "44.0095", "817.2"},
                                 {"n-PENTANE", "309.22", "72.14878", "630.48"}};
        for (const auto& r : rows) {
            auto c = std::make_unique<LightEndCandidate>();
            c->name = r[0];
            c->normalBoilingPoint = r[1];
            c->molecularWeight = r[2];
            c->liquidDensity = r[3];
            c->family = "PARAFFIN";
            manager.lightEndCandidates.push_back(std::move(c));
        }
    }

    // Stores just the name and the amount. The physical properties are left for PrepareLightEnds
    // to look up among the candidates.
    void Add(const char* name, const char* amount)
    {
        auto le = std::make_unique<OilComponentRecord>();
        le->name = name;
        le->amount = amount;
        assay->lights.push_back(std::move(le));
    }
};

TEST(AssayLightEnds, TotalsAndLookUp)
{
    LightEndsOil f;
    f.assay->SetBulk(kBulkLightEnds, "YES");
    // Entered out of boiling order so that the sorting shows. The amounts add to 10 percent, hence
    // a total of 0.10, and the shares within the light ends are 2/10, 3/10 and 5/10.
    f.Add("n-PENTANE", "5");
    f.Add("CO2", "2");
    f.Add("n-BUTANE", "3");
    f.assay->PrepareLightEnds();
    EXPECT_NEAR(f.assay->lightEndsAmount, 0.10, 1e-12);
    ASSERT_EQ(f.assay->lights.size(), 3u);
    const char* names[] = {"CO2", "n-BUTANE", "n-PENTANE"};
    const double fractions[] = {0.2, 0.3, 0.5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.assay->lights[i]->name, names[i]);
        EXPECT_NEAR(f.assay->lights[i]->volumeFraction, fractions[i], 1e-12);
    }
    // CO2 was found under CARBON DIOXIDE and took its boiling point, yet the entered name stays.
    EXPECT_EQ(f.assay->lights[0]->normalBoilingPoint, "185.6");
    EXPECT_NEAR(f.assay->volumeLightEndFraction, 0.10, 1e-12);
    // The amounts are on a volume basis, so only the volume share of the whole assay is known
    // after this step. The mass and mole shares stay at -1 and must not be used as fractions yet.
    EXPECT_EQ(f.assay->massLightEndFraction, -1.0);
    EXPECT_EQ(f.assay->moleLightEndFraction, -1.0);
    // The highest boiling point among the light ends, here that of n-PENTANE.
    EXPECT_NEAR(f.assay->lightEndMaxTemperature, 309.22, 1e-12);
    double mass = 0.0, mole = 0.0;
    // These fractions are relative to the light ends alone, so they add to 1 and not to 0.10.
    for (const auto& le : f.assay->lights) mass += le->massFraction, mole += le->moleFraction;
    EXPECT_NEAR(mass, 1.0, 1e-12);
    EXPECT_NEAR(mole, 1.0, 1e-12);

    f.Add("XENON", "1");
    EXPECT_EQ(RefusalOf([&] { f.assay->PrepareLightEnds(); }), "Error loading light ends XENON");
    // Removes XENON again. This counts on the failed call having left the list in its order, with
    // the new entry last.
    f.assay->lights.pop_back();
    f.assay->SetBulk(kBulkLightEndsBasis, "PERCENT");
    EXPECT_EQ(RefusalOf([&] { f.assay->PrepareLightEnds(); }), "Invalid concentration type for light ends");

    // Asking for light ends without listing any is reported and ignored, not refused.
    LightEndsOil none;
    none.assay->SetBulk(kBulkLightEnds, "YES");
    none.assay->PrepareLightEnds();
    EXPECT_NE(none.assay->Report.find("I will ignore the use light ends instruction"), std::string::npos);
    // The opposite case: components are listed but the option is not switched on. The list is
    // emptied and the light end share is exactly 0.
    LightEndsOil off;
    off.Add("n-BUTANE", "3");
    off.assay->PrepareLightEnds();
    EXPECT_TRUE(off.assay->lights.empty());
    EXPECT_EQ(off.assay->lightEndMaxTemperature, -12321.0);
    EXPECT_EQ(off.assay->volumeLightEndFraction, 0.0);
}

TEST(AssayLightEnds, MatchingAndCutting)
{
    LightEndsOil f;
    SetCurve(*f.assay, "TBP", "VOLUMEPCT");
    // Lowers the start of the curve from 350 K to 250 K. Otherwise the whole curve would lie above
    // the light ends and there would be no part of it to match.
    f.assay->tcurve[0].y = "250";
    f.assay->SetBulk(kBulkLightEnds, "YES");
    f.assay->SetBulk(kBulkAutoLightEnds, "MATCH");
    f.Add("n-BUTANE", "20");
    f.Add("PROPANE", "30");
    f.assay->PrepareInputCurves();
    f.assay->PrepareLightEnds();
    double sum = 0.0;
    for (const auto& le : f.assay->lights) sum += tov::CAtof(le->amount.c_str());
    // In MATCH the entered amounts serve only as proportions, and the total comes from the curve.
    // The cut point is 309.22 K, the boiling point of n-PENTANE, the next candidate above the
    // heaviest light end entered, not the 272.65 K of n-BUTANE. A straight line from 250 K to 400
    // K would put it near 0.039, so the amounts add to roughly 3.9.
    const double xstar = f.assay->CurveOf("ME", "TBP").InverseEvaluateInRange(309.22, 0.0, 1.0);
    EXPECT_NEAR(sum, 100.0 * xstar, 1e-6);
    // 20 and 30 add to 50, so the amounts are scaled first and the Report says so.
    EXPECT_NE(f.assay->Report.find("does not add to 100. It will be normalized"), std::string::npos);

    // A whole calculation with light ends keeps the volume balance.
    LightEndsOil c;
    SetCurve(*c.assay, "TBP", "VOLUMEPCT");
    c.assay->SetBulk(kBulkLightEnds, "YES");
    c.assay->SetBulk(kBulkLD60, "800");
    c.Add("n-BUTANE", "2");
    c.Add("PROPANE", "1");
    c.assay->CalculateCuts();
    double total = 0.0;
    // After a whole calculation the light end fractions refer to the entire assay, unlike after
    // PrepareLightEnds alone. Here they make up 0.03 and the cuts the remaining 0.97.
    for (const auto& le : c.assay->lights) total += le->volumeFraction;
    for (const auto& cut : c.assay->cuts) total += cut->xvolume;
    EXPECT_NEAR(total, 1.0, 1e-9);
    EXPECT_NEAR(c.assay->volumeLightEndFraction, 0.03, 1e-12);

    // Light ends heavier than the whole curve.
    LightEndsOil h;
    SetCurve(*h.assay, "TBP", "VOLUMEPCT");
    // The whole curve ends at 300 K, below the 309.22 K of n-PENTANE, so no part of it could
    // remain above the light ends.
    const char* cold[] = {"150", "180", "200", "230", "260", "280", "300"};
    for (size_t i = 0; i < h.assay->tcurve.size(); ++i) h.assay->tcurve[i].y = cold[i];
    h.assay->SetBulk(kBulkLightEnds, "YES");
    h.assay->SetBulk(kBulkLD60, "700");
    h.Add("n-PENTANE", "2");
    EXPECT_EQ(RefusalOf([&] { h.assay->CalculateCuts(); }), "Inconsistent Light Ends and Distillation Curve");
    EXPECT_NE(h.assay->Report.find("\nThe distillation curve is inconsistent with light ends."), std::string::npos);
}

// -------------------------------------------------------------- cutting

TEST(AssayCutting, EqualFractionsAndNames)
{
    KYRAssay a(nullptr, false);
    SetCurve(a, "TBP", "VOLUMEPCT");
    a.SetBulk(kBulkLD60, "800");
    // FIXEDCUTS ignores the temperature ranges and divides the volume evenly. Ten cuts have eleven
    // boundaries, and each boiling point is read at the middle of its cut, for instance at 0.35
    // for i = 3.
    a.SetBulk(kBulkSliceStyle, "FIXEDCUTS");
    a.SetBulk(kBulkNumberOfCuts, "10");
    a.CalculateCuts();
    ASSERT_EQ(a.cuts.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(a.cuts[i]->xvolume, 0.1, 1e-12);
        EXPECT_NEAR(a.cuts[i]->nbp, a.workingCurves[0]->Evaluate(0.05 + 0.1 * i), 1e-9);
        // An assay without an oil has no names to build from, so the prefix is Internal.
        EXPECT_EQ(a.cuts[i]->name, "Internal" + a.TemperatureLabel(a.cuts[i]->nbp));
        EXPECT_EQ(a.cuts[i]->family, "OIL");
    }
    EXPECT_EQ(a.cutBoundaries.size(), 11u);
    // A count of zero is a valid number and is refused only once the calculation is under way, so
    // the assay is no longer marked as cut. The next test shows the contrast.
    a.SetBulk(kBulkNumberOfCuts, "0");
    EXPECT_EQ(RefusalOf([&] { a.CalculateCuts(); }), "Unphysical number of cuts (less or equal to zero)");
    EXPECT_FALSE(a.IamCut);
}

// What the cut reads from the assay's texts is checked before any work: a
// cut count beyond the ceiling (it would cut for ever) or a point that is no
// finite number fails the cut and leaves the earlier cuts in place.
TEST(AssayCutting, NumbersOfTheTextsAreCheckedFirst)
{
    const struct {
        int slot;  // -1: the first distillation point's x
        const char* text;
        const char* refusal;
    } cases[] = {
        {kBulkNumberOfCuts, "1e9", "NUMBEROFCUTS 1e9 is above the ceiling 200"},
        {kBulkNumberOfCuts, "100000", "NUMBEROFCUTS 100000 is above the ceiling 200"},
        {kBulkNumberOfCuts, "nan", "NUMBEROFCUTS nan must be a whole number"},
        {kBulkNumberOfCuts, "2.5", "NUMBEROFCUTS 2.5 must be a whole number"},
        {kBulkFlowValue, "inf", "FLOWVALUE inf must be a finite number"},
        {-1, "nan", "distillation point x nan must be a finite number"},
    };
    for (const auto& c : cases) {
        KYRAssay b(nullptr, false);
        SetCurve(b, "TBP", "VOLUMEPCT");
        b.SetBulk(kBulkLD60, "800");
        b.SetBulk(kBulkSliceStyle, "FIXEDCUTS");
        // A good calculation with four cuts comes first, so that there is an earlier result which
        // the failing one could damage.
        b.SetBulk(kBulkNumberOfCuts, "4");
        b.CalculateCuts();
        ASSERT_EQ(b.cuts.size(), 4u);
        if (c.slot >= 0)
            b.SetBulk(c.slot, c.text);
        else
            b.tcurve[0].x = c.text;
        EXPECT_EQ(RefusalOf([&] { b.CalculateCuts(); }), c.refusal);
        // The flag and the four cuts must both survive. Clearing them before the texts are checked
        // would break this.
        EXPECT_TRUE(b.IamCut) << c.text;
        EXPECT_EQ(b.cuts.size(), 4u) << c.text;
    }
}

TEST(AssayCutting, RangesLabelsAndGaps)
{
    KYRAssay a(nullptr, false);
    SetCurve(a, "TBP", "VOLUMEPCT");
    a.SetBulk(kBulkLD60, "800");
    a.CalculateCuts();  // the assay's own ranges: 28 cuts to 700.15 K, 8 to 922.15 K
    // The first range has steps of (700.15 - 310.93) / 28, about 13.9 K. From the curve's start at
    // 350 K that makes some 25 cuts, and the stretch up to 720 K adds little more, so 20 is a
    // cautious lower limit.
    ASSERT_GE(a.cuts.size(), 20u);
    double sum = 0.0;
    for (size_t i = 0; i < a.cuts.size(); ++i) {
        sum += a.cuts[i]->xvolume;
        if (i > 0) {
            EXPECT_GT(a.cuts[i]->nbp, a.cuts[i - 1]->nbp);
        }
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // The first range begins at 310.93 K, but cutting begins where the curve does.
    EXPECT_NEAR(a.cutBoundaries.front(), 350.0, 1e-9);

    // A range that cannot advance is refused by name.
    a.ranges[0]->mint = "700.15";
    EXPECT_EQ(RefusalOf([&] { a.CalculateCuts(); }), "Range Range-1 has no positive cut width (700.15 to 700.15 K in 28 cuts)");
    a.ranges[0]->mint = "310.93";
    a.ranges[0]->ncuts = "-28";
    EXPECT_EQ(RefusalOf([&] { a.CalculateCuts(); }), "NuCuts of range Range-1 -28 must not be negative");
    // Zero passes the check for negative numbers and is then caught as a range without a usable
    // width.
    a.ranges[0]->ncuts = "0";
    EXPECT_NE(RefusalOf([&] { a.CalculateCuts(); }).find("Range Range-1 has no positive cut width"), std::string::npos);
    // A count of cuts beyond the ceiling, or a range so narrow that it would
    // cut the curve into ever more pieces, fails before it runs for ever.
    a.ranges[0]->ncuts = "1e9";
    EXPECT_EQ(RefusalOf([&] { a.CalculateCuts(); }), "NuCuts of range Range-1 1e9 is above the ceiling 200");
    // 200 is exactly at the ceiling, so the check of the single count lets it through and the
    // check of the total has to stop the work. The step is 0.01 / 200 = 0.00005 K, which would
    // need about 7.4 million cuts over the 370 K of the curve.
    a.ranges[0]->ncuts = "200";
    a.ranges[0]->mint = "690";  // every range above the curve's start: the lowest one cuts
    a.ranges[0]->maxt = "690.01";
    EXPECT_EQ(RefusalOf([&] { a.CalculateCuts(); }), "The ranges cut the assay into more than 200 cuts (TOV_MAX_OIL_CUTS)");
    a.ranges[0]->ncuts = "28";
    a.ranges[0]->mint = "310.93";
    a.ranges[0]->maxt = "700.15";

    struct Label {
        const char* suffix;
        double T;
        const char* text;
    } labels[] = {{"F", 400.0, "[260]F"}, {"K", 400.0, "[400]K"}, {"R", 400.0, "[720]R"}, {"C", 400.0, "[127]C"}};
    for (const Label& l : labels) {
        a.SetBulk(kBulkSuffix, l.suffix);
        EXPECT_EQ(a.TemperatureLabel(l.T), l.text);
    }
    EXPECT_FALSE(a.InBoilingRangeGap(500.0));
    // Both ends of a gap belong to it, and without any gaps no temperature is in one.
    a.boilingGaps = {{450.0, 460.0}};
    EXPECT_TRUE(a.InBoilingRangeGap(450.0));
    EXPECT_TRUE(a.InBoilingRangeGap(460.0));
    EXPECT_FALSE(a.InBoilingRangeGap(460.1));
}

TEST(AssayCutting, NamesInAnOil)
{
    // AUTO builds the prefix from the oil and assay names. SPECIFY uses the base name followed by
    // an underscore, and with an empty base name the underscore goes too.
    struct Case {
        const char* mode;
        const char* base;
        const char* prefix;
    } cases[] = {{"AUTO", "", "Crude_A1_ABP"}, {"SPECIFY", "", "ABP"}, {"SPECIFY", "HB", "HB_ABP"}};
    for (const Case& c : cases) {
        KYROilNode oil;
        oil.name = "Crude";
        oil.assays.push_back(std::make_unique<KYRAssay>(&oil, false));
        KYRAssay& a = *oil.assays.back();
        a.SetBulk(kBulkName, "A1");
        a.SetBulk(kBulkHypoBaseNameMode, c.mode);
        a.SetBulk(kBulkHypoBaseName, c.base);
        SetCurve(a, "TBP", "VOLUMEPCT");
        a.SetBulk(kBulkLD60, "800");
        a.CalculateCuts();
        ASSERT_FALSE(a.cuts.empty());
        EXPECT_EQ(a.cuts[0]->name, c.prefix + a.TemperatureLabel(a.cuts[0]->nbp)) << c.mode << c.base;
    }
}

// ------------------------------------------------ curve access and editing

TEST(AssayCurveAccess, LookUpsAndRanges)
{
    KYRAssay a(nullptr, false);
    // Two curves with the same owner and name: the look up returns the first, so a later duplicate
    // is never found this way.
    for (int i = 0; i < 2; ++i) {
        a.curves.push_back(std::make_unique<KYRCurve>());
        a.curves.back()->SetOwner("ME");
        a.curves.back()->SetName("TBP");
    }
    EXPECT_EQ(a.GetCurveFromOwnerAndType("ME", "TBP"), 0);
    EXPECT_EQ(RefusalOf([&] { a.GetCurveFromOwnerAndType("USER", "TBP"); }), "Invalid curve in KYRAssay::GetCurveFromOwnerAndType");
    // Own ranges 310.93-700.15, 700.15-922.15, 922.15-1144.26.
    EXPECT_EQ(a.FindRange(200.0), 0);
    EXPECT_EQ(a.FindRange(800.0), 1);
    EXPECT_EQ(a.FindRange(2000.0), 2);
    // Raising the second range's start opens a hole from 700.15 K to 750 K. Only the outer ends
    // are forgiving; a temperature inside a hole is refused.
    a.ranges[1]->mint = "750";
    EXPECT_EQ(RefusalOf([&] { a.FindRange(720.0); }), "I can not find an appropriate range for desired bp in KYRAssay::FindRange");

    KYROilNode oil;
    KYRAssay b(&oil, false);
    b.rangeOption = 2;  // "SingleRange"
    EXPECT_EQ(b.FindRange(100.0), 0);
    KYRRangeSet set;
    set.ranges.push_back(std::make_unique<KYRRange>("R1", "4", "300", "400"));
    set.ranges.push_back(std::make_unique<KYRRange>("R2", "4", "500", "600"));
    EXPECT_EQ(set.FindRangeFromTemperature(250.0), 0);
    EXPECT_EQ(set.FindRangeFromTemperature(550.0), 1);
    EXPECT_EQ(set.FindRangeFromTemperature(700.0), 1);
    // The range set treats the outer ends in the same way, but answers a hole with -12321 instead
    // of throwing. The result must be tested before it is used as an index.
    EXPECT_EQ(set.FindRangeFromTemperature(450.0), -12321);
}

TEST(AssayCurveAccess, EditingAndComposition)
{
    KYRAssay a(nullptr, false);
    a.SetInputCurvePoint("DistillationCurve", "0.5", "500");
    a.SetInputCurvePoint("DistillationCurve", "0.1", "400");
    // An x that already exists has its temperature replaced, so two points remain and not three.
    // The list is also kept sorted, with 0.1 before 0.5.
    a.SetInputCurvePoint("DistillationCurve", "0.5", "510");
    ASSERT_EQ(a.tcurve.size(), 2u);
    EXPECT_EQ(a.tcurve[0].x, "1.0000000e-001");
    EXPECT_EQ(a.tcurve[1].y, "5.1000000e+002");
    // A negated x together with y = -1 means removal: -0.5 takes out the point at 0.5 and leaves
    // the one at 0.1.
    a.SetInputCurvePoint("DistillationCurve", "-0.5", "-1");
    ASSERT_EQ(a.tcurve.size(), 1u);
    a.SetInputCurvePoint("DistillationCurve", "-0.7", "-1");  // nothing there: stored and sorted first
    ASSERT_EQ(a.tcurve.size(), 2u);
    EXPECT_EQ(a.tcurve[0].x, "-7.0000000e-001");
    // The pair of -12321 values is ignored, so the count stays at two.
    a.SetInputCurvePoint("DistillationCurve", "-12321", "-12321");
    EXPECT_EQ(a.tcurve.size(), 2u);
    a.SetInputCurvePoint("ChromatographCurve", "BENZENE", "3");
    a.SetInputCurvePoint("ChromatographCurve", "BENZENE", "4");
    ASSERT_EQ(a.chromo.size(), 1u);
    EXPECT_EQ(a.chromo[0]->amount, "4");
    // Components are found by name, and an amount of -1 removes the entry.
    a.SetInputCurvePoint("ChromatographCurve", "BENZENE", "-1");
    EXPECT_TRUE(a.chromo.empty());
    // No PROPANE is present to remove, so the entry is stored with its -1, just as an unmatched
    // point is on the distillation curve.
    a.SetInputCurvePoint("LightEndsCurve", "PROPANE", "-1");
    ASSERT_EQ(a.lights.size(), 1u);
    a.ClearInputCurve("T");
    EXPECT_TRUE(a.tcurve.empty());

    for (double w : {0.25, 0.75}) {
        a.cuts.push_back(std::make_unique<KYROilCut>());
        a.cuts.back()->xweight = w;
    }
    // The PCT form multiplies the fractions by 100, and the values follow the order of the cuts,
    // joined by semicolons without one at the end.
    EXPECT_EQ(a.GetPseudoComposition("MASSPCT"), "2.5000000e+001;7.5000000e+001");
    EXPECT_EQ(a.GetPseudoComposition("MASS"), "2.5000000e-001;7.5000000e-001");
    EXPECT_EQ(RefusalOf([&] { a.GetPseudoComposition("WEIGHT"); }),
              "Invalid composition type specification in KYRAssay::GetPseudoComposition");
}

}  // namespace

namespace {

// D86 is worked on a volume basis, so a mass or mole input is converted by repeated passes until
// the result settles. The input texts and the basis are changed during the passes and must be back
// in place at the end, on success as well as on failure.
TEST(AssayBasisConversion, MassPercentD86)
{
    KYRAssay a(nullptr, false);
    SetCurve(a, "D86", "MASSPCT");
    a.SetBulk(kBulkLD60, "800");
    // Sorting first rewrites the points in the assay's own number format. The copy can then be
    // compared with what the calculation leaves, where y must match to the character.
    const std::vector<CurvePointText> entered = [&] {
        a.SortDistillationPoints();
        return a.tcurve;
    }();
    a.CalculateCuts();
    EXPECT_TRUE(a.IamCut);
    EXPECT_EQ(a.bulkValue[kBulkTBBasis], "MASSPCT");
    ASSERT_EQ(a.tcurve.size(), entered.size());
    for (size_t i = 0; i < entered.size(); ++i) {
        EXPECT_NEAR(tov::CAtof(a.tcurve[i].x.c_str()), tov::CAtof(entered[i].x.c_str()), 1e-9);
        // Fourteen characters is the length of a text such as 1.0000000e-001, so x is restored in
        // the same format.
        EXPECT_EQ(a.tcurve[i].x.size(), 14u);
        EXPECT_EQ(a.tcurve[i].y, entered[i].y);
    }
    EXPECT_NE(a.Report.find("\n***** Warning D86 experiment was converted from MASSPCT to VOLUME basis *****"),
              std::string::npos);
    EXPECT_NE(a.Report.find("no density curve was provided"), std::string::npos);
    const size_t at = a.Report.find("\n***** Converged after ");
    ASSERT_NE(at, std::string::npos);
    // The text searched for is 23 characters long with its line break, so the number of passes
    // starts right behind it. atoi skips any blanks used as padding.
    EXPECT_GE(std::atoi(a.Report.c_str() + at + 23), 2);
    EXPECT_GE(a.basisIterations, 2);
    EXPECT_LE(a.basisError, 1e-6);

    // Too few passes allowed: refused with the input as entered.
    KYRAssay b(nullptr, false);
    SetCurve(b, "D86", "MASSPCT");
    b.SetBulk(kBulkLD60, "800");
    // One pass is not enough here. The message reports 2 iterations, one more than the limit,
    // padded with blanks.
    b.conversionIterationLimit = 1;
    const std::string m = RefusalOf([&] { b.CalculateCuts(); });
    EXPECT_EQ(m.rfind("\nCould not converge basis conversion for D86 experiment after   2 iterations", 0), 0u) << m;
    EXPECT_FALSE(b.IamCut);
    EXPECT_EQ(b.bulkValue[kBulkTBBasis], "MASSPCT");
    ASSERT_EQ(b.tcurve.size(), entered.size());
    for (size_t i = 0; i < entered.size(); ++i)
        EXPECT_NEAR(tov::CAtof(b.tcurve[i].x.c_str()), tov::CAtof(entered[i].x.c_str()), 1e-9);

    // A pass that fails restores the input too.
    KYRAssay c(nullptr, false);
    SetCurve(c, "D86", "MOLE");
    c.SetBulk(kBulkLD60, "800");
    c.SetBulk(kBulkSliceStyle, "FIXEDCUTS");
    c.SetBulk(kBulkNumberOfCuts, "0");
    // The failure comes from the cutting inside a pass and not from the conversion, yet the basis
    // must return to MOLE.
    EXPECT_EQ(RefusalOf([&] { c.CalculateCuts(); }), "Unphysical number of cuts (less or equal to zero)");
    EXPECT_EQ(c.bulkValue[kBulkTBBasis], "MOLE");
    // MOLE is not a percent basis, so SetCurve entered the 10 percent point as 0.1, and this is
    // the value to be restored.
    EXPECT_EQ(c.tcurve[1].x, "1.0000000e-001");
}

}  // namespace
