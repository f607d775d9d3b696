// Cut property estimation and definition lists, and the whole calculation
// from a distillation curve to characterised cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "compounds/EstimationCorrelations.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "oil/KYRAssay.h"
#include "oil/KYRAssayEstimates.h"
#include "oil/KYROilNode.h"

namespace {

// An oil that owns one assay, as the estimates do nothing for an assay without an owning oil. The
// assay pointer is a plain view into oil.assays and is valid as long as that entry stays.
struct OilFixture {
    KYROilNode oil;
    KYRAssay* assay;
    OilFixture()
    {
        oil.name = "Crude";
        oil.assays.push_back(std::make_unique<KYRAssay>(&oil, false));
        assay = oil.assays.back().get();
        assay->SetBulk(kBulkName, "A1");
        assay->moleLightEndFraction = 0.0;
    }
    // Adds a cut with just its boiling point, density, molecular weight and amounts, leaving the
    // fields to be estimated unset. One number serves as mole, weight and volume amount. The name
    // takes the list size before the cut is added, so the first is "Cut0".
    KYROilCut& AddCut(double nbp, double ld60, double mw, double xmol = 1.0)
    {
        auto cut = std::make_unique<KYROilCut>();
        cut->name = "Cut" + std::to_string(assay->cuts.size());
        cut->family = "OIL";
        cut->nbp = nbp, cut->ld60 = ld60, cut->mw = mw;
        cut->xmol = cut->xweight = cut->xvolume = xmol;
        assay->cuts.push_back(std::move(cut));
        return *assay->cuts.back();
    }
    // Every range of the active set names method for property.
    void RangeMethod(const std::string& property, const std::string& method)
    {
        // Writing the method into all ranges makes the choice independent of which range a cut
        // falls in. The property has to be one the ranges list, because the index found is used
        // without a check.
        assay->SetBulk(kBulkHypoPhysProps, "RANGEBASED");
        for (auto& r : oil.rangeSets[static_cast<size_t>(assay->rangeOption)]->ranges)
            r->properties[static_cast<size_t>(r->FindPropIndex(property))].second = method;
    }
};

// The reference has to be positive: a negative one would make the result negative, and it would
// pass any upper limit.
double Rel(double v, double ref) { return std::fabs(v - ref) / ref; }

// Catches NaN and infinity but does not compare with kUndefinedValue; tests that need a field to
// be set check that themselves.
bool Finite(const KYROilCut& c)
{
    for (double v : {c.tc, c.pc, c.vc, c.w, c.cpa, c.cpb, c.cpc, c.visca, c.viscb, c.rackettA, c.rackettB, c.rackettN,
                     c.liqtconA, c.liqtconB, c.surtenA, c.ld25})
        if (!std::isfinite(v)) return false;
    return true;
}

// Reference compounds of the project's compound data.
struct Reference {
    const char* name;
    // Temperatures in K, density in kg/m3, pressure in kPa.
    double Tb, d, Tc, Pc, MW;
    // A tolerance of 0.01 on 723 K allows an error of 7.23 K.
    double tcTwu, pcTwu, mwTwu, tcLeeKesler;  // relative tolerances
} const kReferences[] = {
    {"n-hexadecane", 559.98, 775.1, 723.0, 1400.0, 226.44, 0.01, 0.05, 0.03, 0.02},
    {"n-decane", 447.3, 735.648745633, 617.7, 2110.0, 142.2817, 0.01, 0.05, 0.03, 0.02},
};

// Uses the default methods first, then replaces the one for critical temperature, and compares
// both with the tabulated values.
TEST(CutEstimation, ReferenceCompoundsByTwuAndLeeKesler)
{
    for (const Reference& r : kReferences) {
        OilFixture f;
        f.AddCut(r.Tb, r.d, r.MW);
        f.assay->EstimatePureCompProps();
        const KYROilCut& c = *f.assay->cuts[0];
        EXPECT_LT(Rel(c.tc, r.Tc), r.tcTwu) << r.name << " " << c.tc;
        EXPECT_LT(Rel(c.pc, r.Pc), r.pcTwu) << r.name << " " << c.pc;
        EXPECT_LT(Rel(SliceMolecularWeight(r.Tb, r.d, "TWU"), r.MW), r.mwTwu) << r.name;
        // The straight-chain alkanes sit near 0.25 to 0.75 in acentric factor.
        EXPECT_GT(c.w, 0.3) << r.name;
        EXPECT_LT(c.w, 0.9) << r.name;
        EXPECT_TRUE(Finite(c)) << r.name;

        // A second oil is needed because a cut whose tc is already set keeps it, so a new estimate
        // on the first cut would change nothing.
        OilFixture lk;
        lk.RangeMethod("CriticalTemperature", "LEE-KESLER");
        lk.AddCut(r.Tb, r.d, r.MW);
        lk.assay->EstimatePureCompProps();
        EXPECT_LT(Rel(lk.assay->cuts[0]->tc, r.Tc), r.tcLeeKesler) << r.name << " " << lk.assay->cuts[0]->tc;
    }
}

// Above the last support temperature of 1000 K, pressure and volume are extended from two Twu
// values, while the critical temperature still comes straight from the correlation.
TEST(CutEstimation, HeavyCutExtrapolatesTwuPressure)
{
    OilFixture f;
    const double d = 950.0;
    f.AddCut(1100.0, d, 900.0);
    f.assay->EstimatePureCompProps();
    const KYROilCut& c = *f.assay->cuts[0];
    EXPECT_DOUBLE_EQ(c.tc, TwuCriticalTemperature(1100.0, d));
    // ln pc straight in 1 / T through the Twu values at 944.4 K and 1000 K.
    const double x1 = 1.0 / 944.444444444, x2 = 1.0 / 1000.0;
    const double y1 = std::log(TwuCriticalPressure(944.444444444, d)), y2 = std::log(TwuCriticalPressure(1000.0, d));
    // Carries the line well past its supports: in 1 / T the factor for 1100 K is about 2.55, where
    // 1 would be the value at 1000 K.
    EXPECT_NEAR(std::log(c.pc), y1 + (y2 - y1) * (1.0 / 1100.0 - x1) / (x2 - x1), 1e-9);
    const double v1 = TwuCriticalVolume(944.444444444, d), v2 = TwuCriticalVolume(1000.0, d);
    // The volume is straight in T itself, not in 1 / T and not in its logarithm; the factor is
    // 155.56 / 55.56 = 2.8.
    EXPECT_NEAR(c.vc, v1 + (v2 - v1) * (1100.0 - 944.444444444) / (1000.0 - 944.444444444), 1e-9 * std::fabs(c.vc));
}

TEST(CutEstimation, PresetFieldsLightCutsAndOwnerlessAssays)
{
    OilFixture f;
    // A cut whose tc was set keeps it; with tc below 25 C, ld25 = ld60.
    KYROilCut& light = f.AddCut(250.0, 600.0, 58.0);
    // The preset 290 K is below 25 C, 298.15 K, so there is no liquid at that temperature to give
    // a density for.
    light.tc = 290.0;
    // A cut boiling below 25 C starts its conductivity and surface-tension
    // ranges at its boiling point.
    f.AddCut(280.0, 620.0, 62.0);
    f.assay->EstimatePureCompProps();
    EXPECT_EQ(light.tc, 290.0);
    EXPECT_EQ(light.ld25, light.ld60);
    const KYROilCut& low = *f.assay->cuts[1];
    // The cut boils at 280 K, so a range starting at 298.15 K would begin above its boiling point.
    EXPECT_EQ(low.liqtconTmin, 280.0);
    EXPECT_EQ(low.surtenTmin, 280.0);
    EXPECT_EQ(low.surtenB, low.tc);
    // The exponent is 11 / 9, used together with the critical temperature in surtenB.
    EXPECT_EQ(low.surtenN, 1.2222222222222223);

    // Without an owning oil nothing is estimated and no lists are written.
    KYRAssay ownerless(nullptr, false);
    // Built by hand, since AddCut works on the fixture's own assay. The inputs set below are those
    // that give full estimates elsewhere, so the missing owner is the one reason for the unset
    // results.
    ownerless.cuts.push_back(std::make_unique<KYROilCut>());
    KYROilCut& c = *ownerless.cuts[0];
    c.nbp = 559.98, c.ld60 = 775.1, c.mw = 226.44;
    ownerless.EstimatePureCompProps();
    ownerless.BuildPseudoDefinitions();
    for (double v : {c.tc, c.pc, c.vc, c.w, c.cpa, c.visca, c.liqtconA, c.surtenA, c.ld25, c.rackettA})
        EXPECT_EQ(v, kUndefinedValue);
    EXPECT_TRUE(c.stringProperties.empty());
    EXPECT_TRUE(c.doubleProperties.empty());
    EXPECT_TRUE(c.longProperties.empty());
}

// Runs one method at a time on the same hexadecane-like cut and looks at one field that the method
// fills. It checks that a value arrives and is finite, not how accurate it is.
TEST(CutEstimation, RangeMethodsAndRefusals)
{
    struct Case {
        const char* property;
        const char* method;
        // A pointer to member lets one loop read a different field of the cut in each case.
        double KYROilCut::* field;
        bool set;  // false: the field stays unset
    } cases[] = {
        {"CriticalVolume", "NONE", &KYROilCut::vc, false},
        {"CriticalVolume", "HALL-YARBOROUGH", &KYROilCut::vc, true},
        {"CriticalTemperature", "RIAZI-DAUBERT", &KYROilCut::tc, true},
        {"CriticalTemperature", "CAVETT", &KYROilCut::tc, true},
        {"CriticalPressure", "API", &KYROilCut::pc, true},
        {"AcentricFactor", "TWU", &KYROilCut::w, true},
        {"AcentricFactor", "EDMISTER", &KYROilCut::w, true},
        {"AcentricFactor", "KESLER-LEE", &KYROilCut::w, true},
        {"IdealGasHeatCapacity", "CAVETT", &KYROilCut::cpa, true},
        {"IdealGasHeatCapacity", "TWU-BLACK", &KYROilCut::cpa, true},
        {"LiquidViscosity", "API", &KYROilCut::visca, true},
        {"LiquidViscosity", "TWU", &KYROilCut::visca, true},
        {"LiquidViscosity", "LETSOU-STIEL", &KYROilCut::visca, true},
        {"LiquidViscosity", "NONE", &KYROilCut::visca, false},
        {"LiquidThermalConductivity", "RIAZI-FAGHRI", &KYROilCut::liqtconA, true},
        {"LiquidThermalConductivity", "COALLIQUID", &KYROilCut::liqtconA, true},
        {"LiquidSurfaceTension", "BROCK-BIRD", &KYROilCut::surtenA, true},
    };
    for (const Case& k : cases) {
        OilFixture f;
        // The method is chosen before the estimate runs, and the new fixture keeps one case's
        // ranges from reaching the next.
        f.RangeMethod(k.property, k.method);
        f.AddCut(559.98, 775.1, 226.44);
        f.assay->EstimatePureCompProps();
        const KYROilCut& c = *f.assay->cuts[0];
        if (k.set) {
            EXPECT_NE(c.*k.field, kUndefinedValue) << k.property << " " << k.method;
            EXPECT_TRUE(std::isfinite(c.*k.field)) << k.property << " " << k.method;
        } else {
            EXPECT_EQ(c.*k.field, kUndefinedValue) << k.property << " " << k.method;
        }
    }
    // Viscosities fall with temperature whichever method gave them.
    for (const char* method : {"API", "API-KYR", "TWU", "LETSOU-STIEL"}) {
        OilFixture f;
        f.RangeMethod("LiquidViscosity", method);
        f.AddCut(559.98, 775.1, 226.44);
        f.assay->EstimatePureCompProps();
        // A positive viscb stands for a viscosity that falls as temperature rises. The lower
        // limit, 310.93 K, is 100 F for all four methods.
        EXPECT_GT(f.assay->cuts[0]->viscb, 0.0) << method;
        EXPECT_EQ(f.assay->cuts[0]->visctmin, 310.9277778) << method;
    }

    OilFixture f;
    f.AddCut(500.0, 800.0, 180.0);
    // Both entry points refuse an unknown property with the same text, which names
    // EstimatePureCompProp in either case and gives the cut index and the property.
    for (auto call : {&KYRAssay::EstimatePureCompProp, &KYRAssay::EstimatePureCompPropByRange}) {
        try {
            (f.assay->*call)(0, "Density");
            // Reached just when the call did not throw; without it a missing refusal would pass
            // unnoticed.
            ADD_FAILURE();
        } catch (const KYRException& e) {
            EXPECT_STREQ(e.what(), "Invalid request to KYRAssay::EstimatePureCompProp 0 - Density");
        }
    }
}

// A missing input has to stay visible as kUndefinedValue. If it went into the formulas as a
// number, the result would look like a real coefficient or turn into NaN.
TEST(CutEstimation, UnsetInputsGiveUnsetValuesNotNaN)
{
    OilFixture f;
    // Without a molecular weight the heat-capacity estimator gives no
    // coefficients and the viscosity estimate has no input.
    KYROilCut& c = f.AddCut(500.0, 800.0, kUndefinedValue);
    f.assay->EstimatePureCompProps();
    // The critical temperature needs no molecular weight, so it is still estimated.
    EXPECT_NE(c.tc, kUndefinedValue);
    EXPECT_EQ(c.cpa, kUndefinedValue);
    EXPECT_EQ(c.cpb, kUndefinedValue);
    EXPECT_EQ(c.cpc, kUndefinedValue);
    // Unlike the three coefficients before it, this one is set to 0 even when the estimator gives
    // nothing.
    EXPECT_EQ(c.cpd, 0.0);
    EXPECT_EQ(c.visca, kUndefinedValue);
    for (double v : {c.cpa, c.cpb, c.cpc, c.visca, c.viscb, c.liqtconA, c.surtenA, c.ld25, c.rackettA})
        EXPECT_FALSE(std::isnan(v));
}

// The lists are name and value pairs in a fixed order, with all values as text. The checks pin
// positions as well as names, so inserting an entry in the middle fails here.
TEST(CutEstimation, DefinitionLists)
{
    OilFixture f;
    // AddCut returns the stored cut, so the formula lands in the assay's list and not on a copy.
    f.AddCut(559.98, 775.1, 226.44).formula = "C16H34";
    f.assay->EstimatePureCompProps();
    f.assay->BuildPseudoDefinitions();
    const KYROilCut& c = *f.assay->cuts[0];
    ASSERT_EQ(c.stringProperties.size(), 4u);
    EXPECT_EQ(c.stringProperties[0], (std::pair<std::string, std::string>{"Name", "Cut0"}));
    EXPECT_EQ(c.stringProperties[1].second, "OIL");
    // The owner is the oil's name and the assay's name joined by a dot, both from the fixture.
    EXPECT_EQ(c.stringProperties[2], (std::pair<std::string, std::string>{"Owner", "Crude.A1"}));
    EXPECT_EQ(c.stringProperties[3].second, "C16H34");
    ASSERT_EQ(c.doubleProperties.size(), 38u);
    EXPECT_EQ(c.doubleProperties[0].first, "MolecularWeight");
    // 288.7055556 K is 60 F, the temperature of the ld60 density.
    EXPECT_EQ(c.doubleProperties[2], (std::pair<std::string, std::string>{"LiquidDensityRefT", "288.7055556"}));
    EXPECT_EQ(c.doubleProperties[5].first, "CriticalTemperature");
    // The number has been through text, so it is compared with a relative tolerance and not
    // exactly.
    EXPECT_NEAR(tov::CAtof(c.doubleProperties[5].second.c_str()), c.tc, 1e-6 * c.tc);
    EXPECT_EQ(c.doubleProperties[32].first, "LiquidThermalConductivityTmax");
    // Surface tension takes the last five places, 33 to 37 of the 38 entries.
    EXPECT_EQ(c.doubleProperties[33].first, "SurfaceTensionA");
    EXPECT_EQ(c.doubleProperties.back().first, "SurfaceTensionTmax");
    ASSERT_EQ(c.longProperties.size(), 1u);
    EXPECT_EQ(c.longProperties[0], (std::pair<std::string, std::string>{"LiquidThermalConductivityEqType", "100"}));
    for (const auto& p : c.doubleProperties) EXPECT_EQ(p.second.find("nan"), std::string::npos) << p.first;
}

// Guards against values carried over from one cut to the next, for both estimation styles.
TEST(CutEstimation, EstimatesDoNotDependOnCutOrder)
{
    const double cutsData[][3] = {{400.0, 760.0, 120.0}, {700.0, 900.0, 420.0}, {1100.0, 980.0, 900.0}};
    for (const char* style : {"ORIGINAL", "RANGEBASED"}) {
        OilFixture forward, backward;
        forward.assay->SetBulk(kBulkHypoPhysProps, style);
        backward.assay->SetBulk(kBulkHypoPhysProps, style);
        for (int i = 0; i < 3; ++i) {
            // The name is the cut's index in cutsData in both lists, as the whole-cut comparison
            // below may not differ by name. Forward cut 0 and backward cut 2 are both the 400 K
            // cut.
            forward.AddCut(cutsData[i][0], cutsData[i][1], cutsData[i][2]).name = std::to_string(i);
            backward.AddCut(cutsData[2 - i][0], cutsData[2 - i][1], cutsData[2 - i][2]).name = std::to_string(2 - i);
        }
        forward.assay->EstimatePureCompProps();
        backward.assay->EstimatePureCompProps();
        for (int i = 0; i < 3; ++i) {
            // Compared with ==, not within a tolerance: the order may not change even the last
            // digit.
            EXPECT_TRUE(*forward.assay->cuts[i] == *backward.assay->cuts[2 - i]) << style << " " << i;
            EXPECT_TRUE(Finite(*forward.assay->cuts[i])) << style << " " << i;
        }
    }
}

// ------------------------------------------------------------ end to end

TEST(AssayCharacterisation, FivePointTBPWithDensityAndMolecularWeight)
{
    // Follows the whole path, from five points and two bulk values through CalculateCuts to
    // estimated cuts with their definition lists.
    OilFixture f;
    KYRAssay& a = *f.assay;
    a.SetBulk(kBulkExperiment, "TBP");
    // With the percent basis the fractions run from 0 to 100, not from 0 to 1.
    a.SetBulk(kBulkTBBasis, "VOLUMEPCT");
    // The first pair is spelled out to fix the element type; the braced ones after it are
    // converted to it.
    for (const auto& p : {std::pair{"0", "340"}, {"25", "430"}, {"50", "520"}, {"75", "640"}, {"100", "800"}})
        a.tcurve.push_back({p.first, p.second});
    a.SetBulk(kBulkLD60, "860");
    a.SetBulk(kBulkMW, "250");
    // Cutting, the adjustment to the bulk values, the estimates and the definition lists all
    // follow from this one call.
    a.CalculateCuts();
    ASSERT_GT(a.cuts.size(), 10u);
    double sum = 0.0;
    for (const auto& c : a.cuts) {
        sum += c->xvolume;
        for (double v : {c->tc, c->pc, c->w, c->cpa, c->cpb, c->cpc, c->rackettA, c->rackettB, c->rackettN,
                         c->rackettTc, c->visca, c->viscb}) {
            // Both checks are needed, as an unset field is not necessarily NaN or infinite.
            EXPECT_NE(v, kUndefinedValue) << c->name;
            EXPECT_TRUE(std::isfinite(v)) << c->name;
        }
        EXPECT_FALSE(c->doubleProperties.empty());
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // The cuts blended back together have to reproduce the molecular weight and density of the oil
    // within 1e-5.
    EXPECT_NEAR(a.BlendMolecularWeight(), a.oilLEFreeMW, 1e-5);
    EXPECT_NEAR(a.BlendDensity(), a.oilLEFreeDensity, 1e-5);
    // There are no light ends, so the values free of light ends are the bulk values entered, 250
    // and 860.
    EXPECT_NEAR(a.oilLEFreeMW, 250.0, 1e-9);
    EXPECT_NEAR(a.oilLEFreeDensity, 860.0, 1e-9);
    // This line is expected in a good run and gives the size of the remaining error. A failed
    // adjustment would instead show up as the text looked for next.
    EXPECT_NE(a.Report.find("Error in oil light ends free molecular weight"), std::string::npos);
    EXPECT_EQ(a.Report.find("Unable to adjust"), std::string::npos);
    EXPECT_EQ(a.Report.find("transport properties"), std::string::npos);
    EXPECT_EQ(a.Status, "OK");
}

}  // namespace
