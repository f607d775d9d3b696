// The fits of the cuts' viscosity and conductivity coefficients to
// distributions along the distillation curve, to whole-oil data against
// temperature and to the bulk viscosities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "oil/AssayCutsFixture.h"
#include "oil/KYRAssay.h"
#include "oil/KYRViscOilFitter1.h"

namespace {

constexpr double kAssayFitsT100F = 310.9277778;

KYRDistributedProperty& AddDistribution(KYRAssay& a, const char* type, const char* basis, double T,
                                  std::vector<KYRDistributedProperty::Point> points)
{
    a.distributions.push_back(std::make_unique<KYRDistributedProperty>(&a));
    KYRDistributedProperty& d = *a.distributions.back();
    d.specialInstruction = type;
    d.basis = basis;
    d.temperature = T;
    d.points = std::move(points);
    return d;
}

// Cumulative fraction at the middle of every cut, in the given field.
std::vector<double> Midpoints(const KYRAssay& a, double KYROilCut::* field, double scale)
{
    std::vector<double> m;
    double c = 0.0;
    for (const auto& cut : a.cuts) {
        m.push_back(c + 0.5 * (*cut).*field * scale);
        c += (*cut).*field * scale;
    }
    return m;
}

TEST(AssayTransportFits, NoDataChangesNothing)
{
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    // Distributions that are no transport data are not read.
    AddDistribution(a, "", "VOLUMEPCT", 300.0, {{0.0, 1.0}, {100.0, 2.0}});
    std::vector<KYROilCut> before;
    for (const auto& c : a.cuts) before.push_back(*c);
    a.FitTransportProperties();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(*a.cuts[i] == before[i]) << i;
    EXPECT_TRUE(a.Report.empty());
}

TEST(AssayTransportFits, BulkAndTemperatureViscosities)
{
    // VISC100 alone: one multiplier, on visca; viscc = viscd = 0.
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    std::vector<double> B;
    for (const auto& c : a.cuts) B.push_back(c->viscb);
    a.SetBulk(kBulkVisc100, "2e-6");
    a.FitOilViscosityToTemperatureData();
    for (size_t i = 0; i < B.size(); ++i) {
        EXPECT_EQ(a.cuts[i]->viscb, B[i]);
        EXPECT_EQ(a.cuts[i]->viscc, 0.0);
        EXPECT_EQ(a.cuts[i]->viscd, 0.0);
    }
    EXPECT_EQ(CountOccurrences(a.Report, "\n\nKYR Oil Viscosity System Optimization Results"), 1u);
    EXPECT_EQ(CountOccurrences(a.Report, " (from bulk Kinematic Viscosity Data)"), 1u);
    const double target = 2e-6 * a.BlendRackettDensity(kAssayFitsT100F, 1, 1, 1);
    EXPECT_NEAR(a.BlendLogProperty(kAssayFitsT100F) / target, 1.0, 1e-3);

    // Four and more points: four multipliers, viscc = 0.01 p3, viscd = 0.0001 p4.
    AssayCutsFixture g;
    KYRAssay& b = g.assay;
    AddDistribution(b, "DynamicViscosityT", "VOLUME", 0.0, {{300.0, 3.0e-3}, {340.0, 1.6e-3}, {380.0, 1.0e-3}});
    AddDistribution(b, "KinematicViscosityT", "VOLUME", 0.0, {{420.0, 0.9e-6}});
    b.SetBulk(kBulkVisc210, "1.3e-6");
    std::vector<KYROilCut> start;
    for (const auto& c : b.cuts) start.push_back(*c);
    b.FitOilViscosityToTemperatureData();
    const double viscc = b.cuts[0]->viscc, viscd = b.cuts[0]->viscd;
    EXPECT_NE(viscc, 0.0);
    EXPECT_NE(viscd, 0.0);
    for (const auto& c : b.cuts) {
        EXPECT_EQ(c->viscc, viscc);
        EXPECT_EQ(c->viscd, viscd);
    }
    // The applied multipliers are the best vertex: the fitter at them beats
    // the start. Kinematic data turn dynamic with the density of the cuts
    // as they were.
    AssayCutsFixture s;
    std::vector<std::pair<double, double>> points;
    for (const auto& d : b.distributions) {
        const bool kinematic = d->specialInstruction == "KinematicViscosityT";
        for (const auto& q : d->points)
            points.emplace_back(q.x, std::log(kinematic ? q.y * s.assay.BlendRackettDensity(q.x, 1, 1, 1) : q.y));
    }
    points.emplace_back(372.0388889, std::log(1.3e-6 * s.assay.BlendRackettDensity(372.0388889, 1, 1, 1)));
    std::vector<KYROilCut*> original;
    for (auto& c : start) original.push_back(&c);
    KYRViscOilFitter1 fitter(points, original, 4);
    const double p[4] = {b.cuts[0]->visca / start[0].visca, b.cuts[0]->viscb / start[0].viscb, viscc / 0.01,
                         viscd / 0.0001};
    const double one[4] = {1.0, 1.0, 1.0, 1.0};
    EXPECT_LT(fitter.Evaluate(p), fitter.Evaluate(one));
    EXPECT_EQ(CountOccurrences(b.Report, " (from bulk Kinematic Viscosity Data)"), 1u);
    EXPECT_EQ(CountOccurrences(b.Report, "\n"), 4u + 5u);  // heading and one line per point
}

TEST(AssayTransportFits, ViscosityAlongTheDistillationCurve)
{
    // One kinematic distribution in VOLUMEPCT: every cut's ln mu at T is its
    // slice average of ln nu plus ln of its own density there.
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    const double T = 330.0;
    // ln nu linear in the volume percent, so the slice average is the midpoint value.
    auto lnNu = [](double x) { return std::log(5e-6) - 0.02 * x; };
    AddDistribution(a, "KinematicViscosityV", "VOLUMEPCT", T,
                    {{0.0, std::exp(lnNu(0.0))}, {50.0, std::exp(lnNu(50.0))}, {100.0, std::exp(lnNu(100.0))}});
    a.FitTransportProperties();
    const std::vector<double> m = Midpoints(a, &KYROilCut::xvolume, 100.0);
    for (size_t i = 0; i < a.cuts.size(); ++i) {
        const KYROilCut& c = *a.cuts[i];
        EXPECT_NEAR(c.visca + c.viscb / T, lnNu(m[i]) + std::log(c.LiquidDensityAt(T)), 1e-3) << i;
    }
    EXPECT_TRUE(a.Report.empty());

    // Two dynamic distributions on a mole basis: a straight line in 1 / T per cut.
    AssayCutsFixture g;
    KYRAssay& b = g.assay;
    AddDistribution(b, "DynamicViscosityV", "MOLE", 320.0, {{0.0, 2e-3}, {1.0, 2e-3}});
    AddDistribution(b, "DynamicViscosityV", "MOLE", 360.0, {{0.0, 1e-3}, {1.0, 1e-3}});
    b.FitCutViscositiesToFractionCurves();
    for (const auto& c : b.cuts) {
        EXPECT_NEAR(c->visca + c->viscb / 320.0, std::log(2e-3), 1e-9);
        EXPECT_NEAR(c->visca + c->viscb / 360.0, std::log(1e-3), 1e-9);
        EXPECT_EQ(c->viscc, 0.0);
    }

    // A value that has no logarithm ends the fits with the warning.
    AssayCutsFixture h;
    KYRAssay& e = h.assay;
    AddDistribution(e, "DynamicViscosityV", "MOLE", 320.0, {{0.0, 0.0}, {1.0, 2e-3}});
    e.FitTransportProperties();
    EXPECT_EQ(e.Report, "\n ***** Warning - error calculating transport properties - check results carefully *****");
}

TEST(AssayTransportFits, ConductivityAlongTheCurveAndAgainstTemperature)
{
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    auto k300 = [](double x) { return 0.15 - 0.0003 * x; };
    auto k350 = [](double x) { return 0.13 - 0.0002 * x; };
    AddDistribution(a, "ThermalConductivityV", "VOLUMEPCT", 300.0, {{0.0, k300(0.0)}, {100.0, k300(100.0)}});
    AddDistribution(a, "ThermalConductivityV", "VOLUMEPCT", 350.0, {{0.0, k350(0.0)}, {100.0, k350(100.0)}});
    a.FitTransportProperties();
    const std::vector<double> m = Midpoints(a, &KYROilCut::xvolume, 100.0);
    for (size_t i = 0; i < a.cuts.size(); ++i) {
        const KYROilCut& c = *a.cuts[i];
        EXPECT_EQ(c.liqtconTmin, 300.0);
        EXPECT_EQ(c.liqtconTmax, 350.0);
        EXPECT_EQ(c.liqtconC, 0.0);
        EXPECT_NEAR(c.LiquidThermalConductivity(300.0, 1, 1, 1), k300(m[i]), 1e-9) << i;
        EXPECT_NEAR(c.LiquidThermalConductivity(350.0, 1, 1, 1), k350(m[i]), 1e-9) << i;
    }
    // No whole-oil data: no report block.
    EXPECT_TRUE(a.Report.empty());

    // One distribution keeps B and C and moves A onto the slice average.
    AssayCutsFixture g;
    KYRAssay& b = g.assay;
    AddDistribution(b, "ThermalConductivityV", "MASS", 320.0, {{0.0, 0.14}, {1.0, 0.12}});
    b.CutFractionsFromVolume();
    b.FitCutConductivitiesToFractionCurves();
    const std::vector<double> mm = Midpoints(b, &KYROilCut::xweight, 1.0);
    for (size_t i = 0; i < b.cuts.size(); ++i) {
        EXPECT_EQ(b.cuts[i]->liqtconB, -1.5e-4);
        EXPECT_NEAR(b.cuts[i]->LiquidThermalConductivity(320.0, 1, 1, 1), 0.14 - 0.02 * mm[i], 1e-9);
    }

    // Whole-oil conductivities against temperature: the fit moves the blend
    // onto them and reports calc minus measured.
    AssayCutsFixture h;
    KYRAssay& c = h.assay;
    AddDistribution(c, "ThermalConductivityT", "VOLUME", 0.0, {{300.0, 0.125}, {340.0, 0.118}, {370.0, 0.113}});
    c.FitTransportProperties();
    EXPECT_EQ(CountOccurrences(c.Report, "\n***** Liquid Thermal Conductivity Adjustment Results *****"), 1u);
    for (double T : {300.0, 340.0, 370.0}) {
        const double measured = T == 300.0 ? 0.125 : T == 340.0 ? 0.118 : 0.113;
        EXPECT_NEAR(c.BlendThermalConductivity(T, 1, 1, 1), measured, 2e-3) << T;
    }
}

}  // namespace
