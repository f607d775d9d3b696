/*
 * Checks what an assay works out from a distillation curve: the internal curves of other methods
 * and bases, and the split into seven products. A test fills a KYRAssay through CutIntoTenths,
 * which ends in CalculateCuts, and then reads the finished curves, Report and ProductDistribution
 * from the same object. Bulk settings such as the D86 method or the viscosities have to be in
 * place before that call. The product text is taken apart by Products, which depends on its fixed
 * column widths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/DistillationChartSet.h"
#include "oil/KYRAssay.h"
#include "OilTestSupport.h"

namespace {

// Ten of the 760 mmHg that make 101.325 kPa: 101.325 * 10 / 760 = 1.33322..., so this is in the
// pressure unit of the 101.325 passed elsewhere here.
constexpr double kTenMmHg = 1.3332236842105263;

// A TBP assay (volume fractions, K) cut into ten equal fractions.
void CutIntoTenths(KYRAssay& a, const std::vector<std::pair<double, double>>& tbp)
{
    // CalculateCuts comes last because it works from the settings and points stored above it. The
    // curve is cleared first, so a second use on one assay would not append to the old points.
    a.SetBulk(kBulkExperiment, "TBP");
    a.SetBulk(kBulkTBBasis, "VOLUME");
    a.tcurve.clear();
    // Points are held as text, and %g keeps six significant digits, so inputs with more digits
    // than that would be rounded here.
    for (const auto& [x, T] : tbp) a.tcurve.push_back({tov::CFormat("%g", x), tov::CFormat("%g", T)});
    a.SetBulk(kBulkLD60, "800");
    a.SetBulk(kBulkSliceStyle, "FIXEDCUTS");
    a.SetBulk(kBulkNumberOfCuts, "10");
    a.CalculateCuts();
}

const std::vector<std::pair<double, double>> kCrude = {{0, 350}, {0.1, 400}, {0.3, 450}, {0.5, 500},
                                                       {0.7, 560}, {0.9, 650}, {1, 720}};

// Pins the names, bases and order of the derived curves, then the point counts and a few values of
// selected ones.
TEST(AssayDerivedCurves, TwentyFourCurvesOnThreeBases)
{
    KYRAssay a(nullptr, false);
    CutIntoTenths(a, kCrude);
    std::vector<std::string> names;
    // The list also holds the input TBP, whose owner is "ME", so the owner filter keeps just the
    // derived curves.
    for (const auto& c : a.curves)
        if (c->GetOwner() == "INTERNAL") names.push_back(c->GetName() + ":" + c->GetBasis());
    const std::vector<std::string> expected = {
        "myCompleteTBP:VOLUME", "myD86:VOLUME",         "myD1160:VOLUME",     "myD1160Vac:VOLUME",
        "myEFV:VOLUME",         "myD2887:MASS",         "myMW:VOLUME",        "mySG:VOLUME",
        "myTBPMass:MASS",       "myD86Mass:MASS",       "myD1160Mass:MASS",   "myD1160vacMass:MASS",
        "myEFVMass:MASS",       "myMWMass:MASS",        "mySGMass:MASS",      "myTBPMole:MOLE",
        "myD86Mole:MOLE",       "myD1160Mole:MOLE",     "myD1160vacMole:MOLE", "myEFVMole:MOLE",
        "myMWMole:MOLE",        "mySGMole:MOLE",        "myD2887Volume:VOLUME", "myD2887Mole:MOLE"};
    EXPECT_EQ(names, expected);

    // Without light ends: the cut midpoints and the working TBP at 1, no point at 0.
    const KYRCurve& complete = a.CurveOf("INTERNAL", "myCompleteTBP");
    // Ten midpoints plus the end point make 11. For i = 3 the expected x is 0.05 + 0.3 = 0.35, the
    // middle of the cut from 0.3 to 0.4.
    ASSERT_EQ(complete.PointCount(), 11);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(complete.Points()[i].x, 0.05 + 0.1 * i, 1e-12);
        EXPECT_DOUBLE_EQ(complete.Points()[i].y, a.cuts[i]->nbp);
    }
    EXPECT_EQ(complete.Points()[10].x, 1.0);
    EXPECT_DOUBLE_EQ(complete.Points()[10].y, a.CurveOf("ME", "TBP").Evaluate(1.0));

    for (const char* name : {"myD86", "myD1160", "myD1160Vac", "myEFV", "myD2887", "myD2887Volume", "myTBPMass",
                             "mySGMole", "myD2887Mole"})
        EXPECT_TRUE(a.CurveOf("INTERNAL", name).IsBuilt()) << name;
    EXPECT_EQ(a.CurveOf("INTERNAL", "myEFV").PointCount(), 7);
    EXPECT_EQ(a.CurveOf("INTERNAL", "myTBPMass").PointCount(), 29);
    // "KAES" keeps the TBP temperatures at eight fractions.
    KYRCurve& tbp = a.CurveOf("INTERNAL", "myCompleteTBP");
    // Index 3 of the eight points is the one at fraction 0.5, so its temperature can be compared
    // with the TBP read at 0.5.
    const KYRCurve& sd = a.CurveOf("INTERNAL", "myD2887");
    ASSERT_EQ(sd.PointCount(), 8);
    EXPECT_EQ(sd.Points()[0].x, 0.05);
    EXPECT_DOUBLE_EQ(sd.Points()[3].y, tbp.Evaluate(0.5));
    // The D1160 at 10 mmHg lies well below the one at atmospheric pressure.
    EXPECT_LT(a.CurveOf("INTERNAL", "myD1160Vac").Evaluate(0.5), a.CurveOf("INTERNAL", "myD1160").Evaluate(0.5) - 100.0);
    EXPECT_EQ(a.Report.find("Invalid"), std::string::npos);
}

// The method has to be set before CutIntoTenths, as the D86 is built during that call.
TEST(AssayDerivedCurves, D86TailsAndTheCappedD1160End)
{
    struct Case {
        const char* method;
        int points;
    } cases[] = {{"EDMISTER", 17}, {"API94", 17}, {"API92", 16}};
    for (const Case& c : cases) {
        KYRAssay a(nullptr, false);
        a.SetBulk(kBulkConversionD86, c.method);
        CutIntoTenths(a, kCrude);
        const KYRCurve& d86 = a.CurveOf("INTERNAL", "myD86");
        EXPECT_EQ(d86.PointCount(), c.points) << c.method;
        // Strictly rising x rules out duplicate fractions where the added tail points meet the
        // others.
        for (int i = 1; i < d86.PointCount(); ++i) EXPECT_GT(d86.Points()[i].x, d86.Points()[i - 1].x) << c.method;
        // The D86 50 % point lies below the TBP 50 % point for every method.
        EXPECT_LT(a.CurveOf("INTERNAL", "myD86").Evaluate(0.5), a.CurveOf("INTERNAL", "myCompleteTBP").Evaluate(0.5));
        EXPECT_EQ(a.Report.find("IS NOT RECOMMENDED") != std::string::npos, std::string(c.method) == "API92");
    }
    // The chart method inverts the conversion of D86 to TBP at the midpoint.
    KYRAssay e(nullptr, false);
    // No D86 method is set on this assay, so the check covers the default one. The chart
    // correction is looked up at the D86 temperature in Fahrenheit and added to it, which has to
    // lead back to the TBP within 0.01 K.
    CutIntoTenths(e, kCrude);
    const double tbp50 = e.CurveOf("INTERNAL", "myCompleteTBP").Evaluate(0.5);
    const DistillationChartSet charts;
    const double d50F = KelvinToFahrenheit(e.CurveOf("INTERNAL", "myD86").Evaluate(0.5));
    EXPECT_NEAR(FahrenheitToKelvin(d50F + charts.At(3, d50F)), tbp50, 0.01);

    // A TBP reaching 1300 K: the D1160 starts from 1200 K at 100 %.
    KYRAssay h(nullptr, false);
    CutIntoTenths(h, {{0, 400}, {0.1, 500}, {0.3, 600}, {0.5, 700}, {0.7, 850}, {0.9, 1000}, {1, 1300}});
    // Makes sure the cap is really reached; with an end below 1200 K the next checks would not
    // test it.
    ASSERT_GT(h.CurveOf("INTERNAL", "myCompleteTBP").Evaluate(1.0), 1200.0);
    const KYRCurve& vac = h.CurveOf("INTERNAL", "myD1160Vac");
    ASSERT_EQ(vac.PointCount(), 7);
    // Point 6 is the last of seven, the 100 % end. Both pressures start from the same capped 1200
    // K, not from the TBP's own end.
    EXPECT_NEAR(vac.Points()[6].y, TemperatureAtPressure(kTenMmHg, 1200.0, 12.0), 0.01);
    EXPECT_NEAR(h.CurveOf("INTERNAL", "myD1160").Points()[6].y, TemperatureAtPressure(101.325, 1200.0, 12.0), 0.01);
}

// On an assay without curves, building the complete TBP throws, while the four conversions leave
// the curve empty and each append one line to Report.
TEST(AssayDerivedCurves, FailuresLeaveEmptyCurves)
{
    KYRAssay a(nullptr, false);
    KYRCurve curve;
    EXPECT_EQ(RefusalOf([&] { a.BuildCompleteTBP(curve); }), "Invalid curve in KYRAssay::GetCurveFromOwnerAndType");
    a.ConvertTBPToD86(curve);
    a.ConvertTBPToD1160(curve, 101.325);
    a.ConvertD86ToEFV(curve);
    a.ConvertTBPToD2887(curve);
    EXPECT_EQ(curve.PointCount(), 0);
    EXPECT_EQ(a.Report, "\nInvalid TBP to D86 conversion\nInvalid TBP to D1160 conversion\nInvalid D86 to EFV conversion"
                        "\nInvalid TBP to D2887 conversion");
    EXPECT_EQ(RefusalOf([&] { a.CalculateProductDistribution(); }), "Invalid curve in KYRAssay::GetCurveFromOwnerAndType");
}

// Reads the percentages from ProductDistribution. An item is a name padded to 20 characters, a
// space, a number of 12 and a semicolon, 34 in all, so the number is read from offset 20, with the
// space as leading blank. Text after the last semicolon is ignored.
std::vector<double> Products(const KYRAssay& a)
{
    std::vector<double> p;
    size_t at = 0;
    for (size_t end = a.ProductDistribution.find(';'); end != std::string::npos;
         at = end + 1, end = a.ProductDistribution.find(';', at))
        p.push_back(tov::CAtof(a.ProductDistribution.c_str() + at + 20));
    return p;
}

TEST(AssayProducts, SplitAtTheCutTemperatures)
{
    // A light oil ending below 200 F is all straight-run naphtha.
    KYRAssay light(nullptr, false);
    // The end point of 360 K is 188.3 F.
    CutIntoTenths(light, {{0, 300}, {0.3, 320}, {0.6, 340}, {1, 360}});
    EXPECT_EQ(Products(light), (std::vector<double>{0, 100, 0, 0, 0, 0, 0}));
    const char* names[] = {"Lights", "Straight Run Naphtha", "Naphtha", "Kerosene", "Diesel", "GasOil", "Resid"};
    size_t at = 0;
    for (const char* name : names) {
        const std::string item = light.ProductDistribution.substr(at, 34);
        EXPECT_EQ(item, tov::CFormat("%20s ", name) + tov::CFormatExponent3(std::string(name) == "Straight Run Naphtha" ? 100 : 0, 12, 5) + ";");
        EXPECT_NE(light.Report.find(tov::CFormat("\n%-20s - ", name)), std::string::npos);
        at += 34;
    }
    EXPECT_EQ(at, light.ProductDistribution.size());
    EXPECT_NE(light.Report.find("\n\nApproximate Product Distribution in volume %"), std::string::npos);
    EXPECT_EQ(light.Report.find("Kinematic Viscosity"), std::string::npos);
    // Light ends boiling up to 272.65 K are the lights; the naphtha takes the rest.
    for (const char* nbp : {"231.1", "272.65", "309.2"}) {
        auto le = std::make_unique<OilComponentRecord>();
        le->normalBoilingPoint = nbp;
        le->volumeFraction = 0.05;
        light.lights.push_back(std::move(le));
    }
    // The light ends were added after the cuts were calculated, so the split is run again by
    // itself.
    light.CalculateProductDistribution();
    const std::vector<double> withLights = Products(light);
    ASSERT_EQ(withLights.size(), 7u);
    EXPECT_NEAR(withLights[0], 10.0, 1e-9);
    EXPECT_NEAR(withLights[1], 90.0, 1e-9);
    EXPECT_NEAR(withLights[6], 0.0, 1e-9);

    // A crude ending between 670 F and 950 F has no residue; the cumulative
    // fractions come from the complete TBP.
    KYRAssay crude(nullptr, false);
    crude.SetBulk(kBulkVisc100, "5e-6");
    crude.SetBulk(kBulkVisc210, "2e-6");
    // This crude ends at 720 K, which is 836.3 F.
    CutIntoTenths(crude, kCrude);
    const std::vector<double> p = Products(crude);
    ASSERT_EQ(p.size(), 7u);
    double sum = 0.0;
    for (double v : p) {
        EXPECT_GE(v, 0.0);
        sum += v;
    }
    EXPECT_NEAR(sum, 100.0, 1e-3);
    EXPECT_EQ(p[0], 0.0);
    EXPECT_NEAR(p[6], 0.0, 1e-3);
    KYRCurve& tbp = crude.CurveOf("INTERNAL", "myCompleteTBP");
    // 466.4833 K is 380 F, the upper limit of the two naphthas together, so their sum has to match
    // the volume fraction distilled at that temperature.
    EXPECT_NEAR(p[1] + p[2], 100.0 * tbp.InverseEvaluate(466.48333333333335), 0.5);
    EXPECT_NE(crude.Report.find("\nKinematic Viscosity at 210 F = 2e-6 (m2/s)"), std::string::npos);
    EXPECT_NE(crude.Report.find("\nUOPK                         = "), std::string::npos);
}

}  // namespace
