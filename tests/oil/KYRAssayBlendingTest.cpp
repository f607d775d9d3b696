// Blended properties of an assay's cuts, their Rackett anchoring, the bulk
// molecular-weight and density adjustment and the density and viscosity
// adjustments to bulk data.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "oil/AssayCutsFixture.h"
#include "oil/KYRAssay.h"

namespace {

constexpr double kT60F = 288.7055555555555;
constexpr double kT100F = 310.9277778;
constexpr double kT210F = 372.0388889;

TEST(AssayBlends, RackettAnchoringAndDensityBlend)
{
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    for (const auto& c : a.cuts) {
        EXPECT_NEAR(c->LiquidDensityAt(kT60F), c->ld60, 1e-9 * c->ld60) << c->name;
        EXPECT_EQ(c->rackettTc, c->tc);
        EXPECT_EQ(c->rackettTmin, kT60F);
        EXPECT_EQ(c->rackettN, 2.0 / 7.0);
        EXPECT_NEAR(c->rackettB, c->vc * c->pc / 8.31439 / c->tc, 1e-15);
    }
    // Volumes add at 60 F: the blend of the anchored cuts is the ideal mix.
    double mass = 0.0, volume = 0.0;
    for (const auto& c : a.cuts) mass += c->xmol * c->mw, volume += c->xmol * c->mw / c->ld60;
    EXPECT_NEAR(a.BlendRackettDensity(kT60F, 1.0, 1.0, 1.0), mass / volume, 1e-9);
    // Above a cut's rackettTc its density is a x rackettA.
    KYRAssay one(nullptr, false);
    one.moleLightEndFraction = 0.0;
    one.cuts.push_back(std::make_unique<KYROilCut>(*a.cuts[0]));
    EXPECT_NEAR(one.BlendRackettDensity(700.0, 1.0, 1.0, 1.0), a.cuts[0]->rackettA, 1e-9);
    EXPECT_NEAR(one.BlendRackettDensity(700.0, 2.0, 1.0, 1.0), 2.0 * a.cuts[0]->rackettA, 1e-9);
    EXPECT_EQ(a.cuts[0]->LiquidDensityAt(700.0), a.cuts[0]->rackettA);

    // A cut with tc below 60 F is anchored at its boiling point.
    KYROilCut& gas = *one.cuts[0];
    gas.nbp = 231.0, gas.tc = 280.0, gas.ld60 = 500.0;
    one.SetRackettParameters();
    EXPECT_NEAR(gas.LiquidDensityAt(231.0), 500.0, 1e-9);
    EXPECT_EQ(gas.rackettTmin, 231.0);
}

TEST(AssayBlends, ViscosityConductivitySurfaceTensionHeatCapacity)
{
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    double lnMu = 0.0, sigma = 0.0, cp = 0.0;
    for (const auto& c : a.cuts) {
        lnMu += c->xmol * (c->visca + c->viscb / 350.0);
        sigma += c->xmol * c->surtenA * std::pow(1.0 - 350.0 / c->surtenB, c->surtenN);
        cp += c->xmol * c->IdealGasHeatCapacityAt(350.0);
    }
    EXPECT_NEAR(a.BlendLogProperty(350.0), std::exp(lnMu), 1e-12);
    EXPECT_NEAR(a.BlendSurfaceTension(350.0), sigma, 1e-12);
    EXPECT_NEAR(a.BlendIdealGasHeatCapacity(350.0), cp, 1e-9);
    // Above a cut's tc the viscosity blend evaluates it at its tc; the
    // surface tension of a cut above its surtenB is 0.
    double hot = 0.0, hotSigma = 0.0;
    for (const auto& c : a.cuts) {
        const double T = std::fmin(700.0, c->tc);
        hot += c->xmol * (c->visca + c->viscb / T);
        if (700.0 < c->surtenB) hotSigma += c->xmol * c->surtenA * std::pow(1.0 - 700.0 / c->surtenB, c->surtenN);
    }
    EXPECT_NEAR(a.BlendLogProperty(700.0), std::exp(hot), 1e-12);
    EXPECT_NEAR(a.BlendSurfaceTension(700.0), hotSigma, 1e-15);
    // Light ends take their share: the cuts are weighted light-ends free.
    a.moleLightEndFraction = 0.2;
    EXPECT_NEAR(a.BlendIdealGasHeatCapacity(350.0), cp / 0.8, 1e-9);
    a.moleLightEndFraction = 0.0;

    // One cut: the conductivity blend is the cut's own.
    KYRAssay one(nullptr, false);
    one.moleLightEndFraction = 0.0;
    one.cuts.push_back(std::make_unique<KYROilCut>(*a.cuts[1]));
    for (double T : {250.0, 330.0, 500.0})
        EXPECT_NEAR(one.BlendThermalConductivity(T, 1.0, 1.0, 1.0), one.cuts[0]->LiquidThermalConductivity(T, 1, 1, 1), 1e-15);
    // Equal cuts blend to their common value.
    EXPECT_NEAR(a.BlendThermalConductivity(330.0, 1.0, 1.0, 1.0), 0.18 - 1.5e-4 * 330.0, 1e-12);
}

TEST(AssayBlends, CutConductivityOutsideItsRange)
{
    KYROilCut c;
    c.liqtconA = 0.2, c.liqtconB = -2e-4, c.liqtconC = 1e-7, c.liqtconTmin = 300.0, c.liqtconTmax = 400.0;
    auto k = [](double T) { return 0.2 - 2e-4 * T + 1e-7 * T * T; };
    struct Case {
        double T, expected;
    } cases[] = {
        {350.0, k(350.0)},
        {300.0, k(300.0)},
        {250.0, k(300.0) + (-2e-4 + 2e-7 * 300.0) * -50.0},
        {450.0, k(400.0) + (-2e-4 + 2e-7 * 400.0) * 50.0},
        {2000.0, 0.0},  // a negative continuation becomes 0
    };
    for (const Case& x : cases) EXPECT_NEAR(c.LiquidThermalConductivity(x.T, 1.0, 1.0, 1.0), x.expected, 1e-15) << x.T;
    EXPECT_NEAR(c.LiquidThermalConductivity(350.0, 2.0, 0.5, 0.0), 0.4 - 1e-4 * 350.0, 1e-15);
}

TEST(AssayBlends, CutsWithoutCriticalConstantsAreLeftOut)
{
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    const double rhoGood = a.BlendRackettDensity(330.0, 1.0, 1.0, 1.0);
    struct Case {
        double KYROilCut::* field;
        double value;
    } cases[] = {{&KYROilCut::tc, 0.0}, {&KYROilCut::pc, -5.0}, {&KYROilCut::vc, kUndefinedValue}};
    for (const Case& c : cases) {
        AssayCutsFixture g;
        KYRAssay& b = g.assay;
        KYROilCut& bad = *b.cuts.back();
        bad.*c.field = c.value;
        bad.rackettA = bad.rackettB = bad.rackettN = bad.rackettTc = kUndefinedValue;
        b.Report.clear();
        b.SetRackettParameters();
        EXPECT_EQ(CountOccurrences(b.Report, "\n***** Warning - cut C2 has no valid critical temperature, pressure or volume"), 1u);
        EXPECT_EQ(bad.rackettA, kUndefinedValue);
        EXPECT_EQ(bad.LiquidDensityAt(330.0), kUndefinedValue);
        for (double v : {b.BlendRackettDensity(330.0, 1, 1, 1), b.BlendLogProperty(330.0),
                         b.BlendThermalConductivity(330.0, 1, 1, 1), b.BlendSurfaceTension(330.0),
                         b.BlendIdealGasHeatCapacity(330.0)})
            EXPECT_TRUE(std::isfinite(v));
        // The remaining two cuts blend as if the third were not there.
        KYRAssay two(nullptr, false);
        two.moleLightEndFraction = 0.0;
        for (int i = 0; i < 2; ++i) two.cuts.push_back(std::make_unique<KYROilCut>(*a.cuts[i]));
        EXPECT_NEAR(b.BlendRackettDensity(330.0, 1, 1, 1), two.BlendRackettDensity(330.0, 1, 1, 1), 1e-9);
        EXPECT_NE(b.BlendRackettDensity(330.0, 1, 1, 1), rhoGood);
        b.oil = nullptr;
        b.densityVsT = {{300.0, 800.0}, {350.0, 770.0}};
        b.oilLEFreeDensity = 810.0;
        b.AdjustDensityToCurve();
        EXPECT_EQ(b.Report.find("nan"), std::string::npos);
        for (const auto& cut : b.cuts) EXPECT_FALSE(std::isnan(cut->rackettA));
    }
}

TEST(AssayBulkAdjustment, MatchingUnreachableAndEmpty)
{
    // Cuts whose blend is the bulk: the first pass meets the tolerance.
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    a.CutFractionsFromVolume();
    a.oilLEFreeMW = a.BlendMolecularWeight();
    a.oilLEFreeDensity = a.BlendDensity();
    a.SetBulk(kBulkABP, "520");
    a.SetBulk(kBulkLD60, "780");
    std::vector<double> mw, ld;
    for (const auto& c : a.cuts) mw.push_back(c->mw), ld.push_back(c->ld60);
    a.Report.clear();
    a.AdjustBulkProperties();
    for (size_t i = 0; i < mw.size(); ++i) {
        EXPECT_NEAR(a.cuts[i]->mw, mw[i], 1e-12 * mw[i]);
        EXPECT_NEAR(a.cuts[i]->ld60, ld[i], 1e-12 * ld[i]);
    }
    EXPECT_EQ(CountOccurrences(a.Report, "\nError in oil light ends free liquid density   = "), 1u);
    EXPECT_EQ(CountOccurrences(a.Report, "\nError in oil light ends free molecular weight = "), 1u);
    // UOPK was unset: it follows from ABP and LD60.
    EXPECT_NEAR(tov::CAtof(a.bulkValue[kBulkUOPK].c_str()), std::cbrt(1.8 * 520.0) / (780.0 / 999.022), 1e-6);

    // Targets away from the blend are met after scaling; a user UOPK stays.
    AssayCutsFixture g;
    KYRAssay& b = g.assay;
    b.oilLEFreeMW = 210.0;
    b.oilLEFreeDensity = 800.0;
    b.SetBulk(kBulkABP, "520");
    b.SetBulk(kBulkLD60, "800");
    b.SetBulk(kBulkUOPK, "11.8");
    b.AdjustBulkProperties();
    EXPECT_EQ(b.bulkValue[kBulkUOPK], "11.8");
    b.CutFractionsFromVolume();
    EXPECT_NEAR(b.BlendMolecularWeight(), 210.0, 1e-6);
    EXPECT_NEAR(b.BlendDensity(), 800.0, 1e-6);
    double sw = 0.0, sx = 0.0;
    for (const auto& c : b.cuts) sw += c->xweight, sx += c->xmol;
    EXPECT_NEAR(sw, 1.0, 1e-12);
    EXPECT_NEAR(sx, 1.0, 1e-12);

    // A target beyond what double precision can meet within 1e-6.
    AssayCutsFixture h;
    KYRAssay& c = h.assay;
    c.oilLEFreeMW = 1e15;
    c.oilLEFreeDensity = 800.0;
    c.AdjustBulkProperties();
    EXPECT_EQ(CountOccurrences(c.Report, "\nUnable to adjust molecular weight or liquid density to specified bulk values"), 1u);
    EXPECT_EQ(c.Report.find("Error in oil"), std::string::npos);
    EXPECT_EQ(c.bulkValue[kBulkUOPK], "-12321");

    // No cuts: nothing to divide by; one line says so.
    KYRAssay empty(nullptr, false);
    empty.oilLEFreeMW = 200.0;
    empty.oilLEFreeDensity = 800.0;
    empty.AdjustBulkProperties();
    EXPECT_EQ(empty.Report, "\nNo cuts to adjust to the bulk molecular weight and liquid density - adjustment skipped");
    EXPECT_EQ(empty.BlendMolecularWeight(), 0.0);
}

TEST(AssayBulkAdjustment, DensityCurveAndBulkViscosities)
{
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    a.CutFractionsFromVolume();
    a.oilLEFreeDensity = a.BlendRackettDensity(kT60F, 1.0, 1.0, 1.0);
    // One measured point: the fit runs on it and the 60 F anchor.
    a.densityVsT = {{350.0, 0.97 * a.BlendRackettDensity(350.0, 1, 1, 1)}};
    const double before = std::fabs(a.densityVsT[0].density - a.BlendRackettDensity(350.0, 1, 1, 1));
    a.AdjustDensityToCurve();
    EXPECT_EQ(CountOccurrences(a.Report, "\n***** Liquid Density Adjustment Results *****"), 1u);
    EXPECT_EQ(CountOccurrences(a.Report, "\n  2.88706e+02 "), 1u);
    EXPECT_EQ(CountOccurrences(a.Report, "\n  3.50000e+02 "), 1u);
    EXPECT_LT(std::fabs(a.densityVsT[0].density - a.BlendRackettDensity(350.0, 1, 1, 1)), 0.2 * before);
    EXPECT_NEAR(a.BlendRackettDensity(kT60F, 1, 1, 1), a.oilLEFreeDensity, 0.01 * a.oilLEFreeDensity);
    // Without points nothing happens.
    AssayCutsFixture g;
    g.assay.AdjustDensityToCurve();
    EXPECT_TRUE(g.assay.Report.empty());

    // VISC100 only: the same shift on every visca, viscb unchanged.
    AssayCutsFixture h;
    KYRAssay& b = h.assay;
    std::vector<double> A, B;
    for (const auto& c : b.cuts) A.push_back(c->visca), B.push_back(c->viscb);
    b.SetBulk(kBulkVisc100, "3e-6");
    b.AdjustViscosityToBulk();
    const double shift = b.cuts[0]->visca - A[0];
    EXPECT_NE(shift, 0.0);
    for (size_t i = 0; i < A.size(); ++i) {
        EXPECT_NEAR(b.cuts[i]->visca - A[i], shift, 1e-12);
        EXPECT_EQ(b.cuts[i]->viscb, B[i]);
    }
    EXPECT_NEAR(b.BlendLogProperty(kT100F), 3e-6 * b.BlendRackettDensity(kT100F, 1, 1, 1), 1e-12);
    // Both: the blend meets both bulk values.
    b.SetBulk(kBulkVisc210, "1e-6");
    b.AdjustViscosityToBulk();
    EXPECT_NEAR(b.BlendLogProperty(kT100F), 3e-6 * b.BlendRackettDensity(kT100F, 1, 1, 1), 1e-9);
    EXPECT_NEAR(b.BlendLogProperty(kT210F), 1e-6 * b.BlendRackettDensity(kT210F, 1, 1, 1), 1e-9);
}

}  // namespace
