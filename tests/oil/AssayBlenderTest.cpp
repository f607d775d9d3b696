/*
 * Tests how parent assays are blended into a result assay in the same oil. Step-level tests drive
 * an AssayBlender by hand in its required order: add the parents, merge light ends, build parent
 * curves, merge distributions, then slice. The resulting slices can then feed the gap, input-curve
 * and bulk-slot steps. Whole-blend tests call BlendAssaysWithFlows instead, take the last assay of
 * the oil as the result and also look at the parents, which the blend rebuilds. The oil owns
 * parents and results alike through the fixture, so the fixture must outlive every reference taken
 * from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "oil/AssayBlender.h"
#include "BlendOilFixture.h"

namespace {

// Bulk slots and curve points hold their numbers as text. Checks with a tolerance parse them here,
// while checks of the exact printed form compare strings.
double Num(const std::string& text) { return tov::CAtof(text.c_str()); }

// The new assay goes to the end of the oil's list, so indices of the parents stay as they were.
// The list holds unique_ptrs, so the returned reference survives later additions.
KYRAssay& NewResult(BlendOilFixture& f, const std::string& name)
{
    f.oil->assays.push_back(std::make_unique<KYRAssay>(f.oil, false));
    KYRAssay& r = *f.oil->assays.back();
    r.SetBulk(kBulkName, name);
    return r;
}

// The blender of the parents after its steps up to the first slicing.
std::vector<BlendSlice> SliceParents(AssayBlender& b)
{
    // EXPECT is needed because the ASSERT macros return void and cannot be used in a function with
    // a result. A refusal is therefore reported, but the later steps still run.
    EXPECT_EQ(b.AddParents(), "");
    b.MergeLightEnds();
    b.BuildParentCurves();
    b.MergeDistributions(nullptr, true);
    return b.SliceByBoilingPoint();
}

// Must be called before MergeLightEnds. It fills only three fields; whether the blend uses the
// record also depends on the parent's kBulkLightEnds slot, which the caller sets.
void AddLight(KYRAssay& a, const char* name, double volumeFraction, const char* nbp)
{
    auto r = std::make_unique<OilComponentRecord>();
    r->name = name;
    r->volumeFraction = volumeFraction;
    r->normalBoilingPoint = nbp;
    a.lights.push_back(std::move(r));
}

}  // namespace

TEST(AssayBlending, SelfBlendFollowsTheParentCutByCut)
{
    BlendOilFixture f;
    KYRAssay& a = f.Add("A", kWideTbp, 850.0);
    ASSERT_TRUE(a.IamCut);
    KYRAssay& r = NewResult(f, "R");
    AssayBlender b(r, {&a});
    const std::vector<BlendSlice> slices = SliceParents(b);
    // One slice per cut is a precondition of the loop below, which indexes both lists with the
    // same i.
    ASSERT_EQ(slices.size(), a.cuts.size());
    double total = 0.0, cutTotal = 0.0;
    for (const BlendSlice& s : slices) total += s.volume;
    for (const auto& c : a.cuts) cutTotal += c->xvolume;
    for (size_t i = 0; i < slices.size(); ++i) {
        // Each side is divided by its own total, so the comparison does not depend on the scale in
        // which slices and cuts carry their volumes.
        EXPECT_NEAR(slices[i].volume / total, a.cuts[i]->xvolume / cutTotal, 1e-9) << i;
        EXPECT_NEAR(slices[i].density, a.cuts[i]->ld60, 1e-9) << i;
        EXPECT_NEAR(slices[i].molecularWeight, a.cuts[i]->mw, 1e-9) << i;
        // Boundaries number one more than cuts: entries i and i + 1 enclose cut i, and the slice
        // must sit at their mean.
        EXPECT_NEAR(slices[i].midBoilingPoint, (a.cutBoundaries[i] + a.cutBoundaries[i + 1]) / 2.0, 1e-6) << i;
    }
    // Compared without tolerance: with a single parent the limits of the blend are that parent's
    // end points, unchanged.
    EXPECT_EQ(b.lowBoilingPoint, a.InitialBoilingPoint);
    EXPECT_EQ(b.highBoilingPoint, a.FinalBoilingPoint);
}

TEST(AssayBlending, DirectBlendOfOneAssayWithItself)
{
    BlendOilFixture f;
    KYRAssay& a = f.Add("A", kWideTbp, 850.0);
    // The volumes are copied first because the blend rebuilds the parent's cuts. Reading them
    // afterwards would compare the rebuilt cuts with themselves.
    std::vector<double> before;
    for (const auto& c : a.cuts) before.push_back(c->xvolume);
    ASSERT_TRUE(BlendAssaysWithFlows(f.manager, 0, {f.Index("A")}, "R"));
    KYRAssay& r = *f.oil->assays.back();
    EXPECT_EQ(r.Name(), "R");
    EXPECT_EQ(r.bulkSpecified[kBulkName], "YES");
    EXPECT_EQ(r.parentAssays, std::vector<std::string>{"A"});
    EXPECT_EQ(r.parentBasis, std::vector<std::string>{"STDVOLUME"});
    ASSERT_EQ(r.parentFlows.size(), 1u);
    EXPECT_DOUBLE_EQ(r.parentFlows[0], a.volumeFlow);
    EXPECT_TRUE(r.IamABlend);
    EXPECT_TRUE(r.IamCut);
    EXPECT_EQ(r.bulkValue[kBulkBlend], "YES");
    EXPECT_EQ(r.bulkValue[kBulkFlowType], "STDVOLUME");
    EXPECT_EQ(r.bulkValue[kBulkTBBasis], "VOLUME");
    EXPECT_NEAR(Num(r.bulkValue[kBulkFlowValue]), a.volumeFlow, 1e-9);
    EXPECT_NEAR(Num(r.bulkValue[kBulkLD60]), 850.0, 1e-4);
    EXPECT_NEAR(Num(r.bulkValue[kBulkMW]), Num(a.bulkValue[kBulkMW]), 1e-4 * Num(a.bulkValue[kBulkMW]));
    for (int slot : {kBulkLD60, kBulkMW, kBulkFlowType, kBulkFlowValue, kBulkVisc100, kBulkVisc210, kBulkTBBasis})
        EXPECT_EQ(r.bulkSpecified[slot], "YES") << AssayBulkKeywords[slot];
    // Liquid viscosity falls as temperature rises, so the 100 F value must exceed the 210 F value.
    EXPECT_GT(Num(r.bulkValue[kBulkVisc100]), Num(r.bulkValue[kBulkVisc210]));
    EXPECT_TRUE(r.boilingGaps.empty());
    // The result, cut with the same ranges, follows the parent cut by cut,
    // and so does the parent rebuilt from it (CONSISTENTBLENDBASIS "YES").
    ASSERT_EQ(r.cuts.size(), before.size());
    ASSERT_EQ(a.cuts.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // The tolerance is much wider than in the slicing test, since here the volumes have gone
        // through the result's input curves and a second cutting.
        EXPECT_NEAR(r.cuts[i]->xvolume, before[i], 2e-3) << i;
        EXPECT_NEAR(a.cuts[i]->xvolume, before[i], 2e-3) << i;
    }
    EXPECT_TRUE(a.DoIBelongToABlend);
    EXPECT_EQ(a.MyBlendOwner, "O1.R");
}

// With volume flows of 30 and 70 and a light-ends fraction of 0.1 in the first parent, the flow
// value is 0.9 * 30 + 70 = 97.
TEST(AssayBlending, FlowValueIsTheSumOfTheLightEndsFreeVolumeFlows)
{
    BlendOilFixture f;
    KYRAssay& a = f.Add("A", kLightTbp, 780.0, "30");
    KYRAssay& c = f.Add("C", kHeavyTbp, 900.0, "70");
    // A light-ends share of a parent counts out of its volume flow.
    a.volumeLightEndFraction = 0.1;
    KYRAssay& r = NewResult(f, "R");
    AssayBlender b(r, {&a, &c});
    std::vector<BlendSlice> slices = SliceParents(b);
    b.RecordBoilingGaps();
    b.BuildInputCurves(slices);
    b.SetBlendSlots();
    EXPECT_NEAR(Num(r.bulkValue[kBulkFlowValue]), 0.9 * a.volumeFlow + c.volumeFlow, 1e-6);
    EXPECT_EQ(r.bulkValue[kBulkFlowType], "STDVOLUME");
    // Density and molecular weight divide the total mass by the whole volume and mole flows,
    // including the light-ends share that the flow value leaves out.
    EXPECT_NEAR(Num(r.bulkValue[kBulkLD60]), (a.massFlow + c.massFlow) / (a.volumeFlow + c.volumeFlow), 1e-4);
    EXPECT_NEAR(Num(r.bulkValue[kBulkMW]), (a.massFlow + c.massFlow) / (a.moleFlow + c.moleFlow), 1e-4);
    // The distillation curve starts after the light-ends share of the whole volume.
    const double share = 0.1 * a.volumeFlow / (0.9 * a.volumeFlow + c.volumeFlow);
    // Three points keep the zero point, the start of the curve proper and the end point distinct
    // in the checks below.
    ASSERT_GE(r.tcurve.size(), 3u);
    EXPECT_EQ(r.tcurve.front().x, tov::CFormatExponent3(0.0, 21, 14));
    // The divisor is the light-ends-free flow, so flows of 30 and 70 give 3 / 97, about 0.0309.
    // The curve reaches the light parent's initial 350 K here and the heavy parent's final 720 K
    // at x = 1.
    EXPECT_NEAR(Num(r.tcurve[1].x), share, 1e-12);
    EXPECT_NEAR(Num(r.tcurve[1].y), 350.0, 1e-9);
    EXPECT_NEAR(Num(r.tcurve.back().x), 1.0, 0.0);
    EXPECT_NEAR(Num(r.tcurve.back().y), 720.0, 1e-9);
    // The molecular-weight and density curves run from the parents' lowest
    // start value to their highest end value.
    EXPECT_EQ(r.mcurve.front().y, tov::CFormatExponent3(b.mwLow, 14, 7));
    // End values are compared as text because the curve stores the rounded print of the limit,
    // which need not parse back to the same double.
    EXPECT_EQ(r.mcurve.back().y, tov::CFormatExponent3(b.mwHigh, 14, 7));
    EXPECT_EQ(r.dcurve.front().y, tov::CFormatExponent3(b.sgLow, 14, 7));
    EXPECT_EQ(r.dcurve.size(), r.mcurve.size());
    // The first and last points carry the range limits and are skipped; every point between them
    // must lie beyond the light-ends share.
    for (size_t i = 1; i + 1 < r.mcurve.size(); ++i) EXPECT_GT(Num(r.mcurve[i].x), share) << i;
}

// The light parent ends at 500 K and the heavy one starts at 560 K, which leaves one gap of 60 K.
// The wide parent spans 350 to 720 K and so closes it.
TEST(AssayBlending, BoilingGapsBetweenParentRanges)
{
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> second;
        size_t gaps;
    } cases[] = {
        {"disjoint ranges", kHeavyTbp, 1},
        {"overlapping ranges", kWideTbp, 0},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps the parents and results of one case out of the oil of the
        // next.
        BlendOilFixture f;
        KYRAssay& a = f.Add("A", kLightTbp, 780.0, "50");
        KYRAssay& h = f.Add("H", c.second, 900.0, "50");
        KYRAssay& r = NewResult(f, "R");
        AssayBlender b(r, {&a, &h});
        const std::vector<BlendSlice> slices = SliceParents(b);
        b.RecordBoilingGaps();
        ASSERT_EQ(r.boilingGaps.size(), c.gaps) << c.what;
        if (c.gaps == 0) continue;
        EXPECT_EQ(r.boilingGaps[0].first, a.FinalBoilingPoint);
        EXPECT_EQ(r.boilingGaps[0].second, h.InitialBoilingPoint);
        // No cut reaches into the gap: the first slicing keeps no slice there.
        for (const BlendSlice& s : slices)
            EXPECT_FALSE(s.midBoilingPoint > 500.0 + 1e-9 && s.midBoilingPoint < 560.0 - 1e-9) << s.midBoilingPoint;
        // The overall limits span both parents, whether or not there is a gap between them.
        EXPECT_EQ(b.lowBoilingPoint, 350.0);
        EXPECT_EQ(b.highBoilingPoint, 720.0);
    }
    // Whole blends with a gap cut without cuts of the gap's span.
    BlendOilFixture f;
    f.Add("A", kLightTbp, 780.0, "50");
    f.Add("H", kHeavyTbp, 900.0, "50");
    ASSERT_TRUE(BlendAssaysWithFlows(f.manager, 0, {f.Index("A"), f.Index("H")}, "R"));
    const KYRAssay& r = *f.oil->assays.back();
    ASSERT_EQ(r.boilingGaps.size(), 1u);
    int inGap = 0;
    for (size_t i = 0; i < r.cuts.size(); ++i)
        if (r.cutBoundaries[i + 1] > 500.0 && r.cutBoundaries[i + 1] < 560.0) {
            // A cut is picked by its upper boundary alone, so this also requires that no cut
            // carrying volume runs from below 500 K into the gap.
            EXPECT_LT(r.cuts[i]->xvolume, 1e-9) << i;
            ++inGap;
        }
    // Without this count the loop would pass even if no cut boundary fell inside the gap.
    EXPECT_GT(inGap, 0);
}

// Fractions are weighted by flow over all parents, including those whose light ends are not used.
// With flows of 25 and 100, PROPANE becomes 0.02 * 25 / 125 = 0.004. With 25 and 75 it becomes
// 0.005 + 0.03 = 0.035. Names keep the order in which the parents first list them.
TEST(AssayBlending, LightEndsOfParentsThatUseThem)
{
    BlendOilFixture f;
    KYRAssay& a = f.Add("A", kLightTbp, 780.0, "25");
    KYRAssay& b = f.Add("B", kLightTbp, 780.0, "75");
    KYRAssay& n = f.Add("N", kLightTbp, 780.0, "100");
    struct Case {
        const char* what;
        std::vector<KYRAssay*> parents;
        std::vector<std::pair<std::string, double>> lights;  // name and volume fraction
        // Expected to be -1 when no name occurs in two parents. When PROPANE is shared, it is the
        // 231.2 of the second parent, not the higher boiling points of the butanes, which occur in
        // one parent each.
        double limit;
        const char* flag;
    } cases[] = {
        {"one parent", {&a, &n}, {{"PROPANE", 0.02 * 25.0 / 125.0}, {"n-BUTANE", 0.03 * 25.0 / 125.0}}, -1.0, "YES"},
        {"a name in two parents", {&a, &b}, {{"PROPANE", 0.02 * 0.25 + 0.04 * 0.75}, {"n-BUTANE", 0.03 * 0.25}, {"i-BUTANE", 0.0}},
         231.2, "YES"},
        {"LIGHTENDS NO", {&n}, {}, -1.0, "NO"},
    };
    // The table holds pointers to the parents, so light ends added now are still seen by its
    // cases.
    AddLight(a, "PROPANE", 0.02, "231.1");
    AddLight(a, "n-BUTANE", 0.03, "272.7");
    AddLight(b, "PROPANE", 0.04, "231.2");
    // A zero fraction must still produce an entry in the result, as the second case expects.
    AddLight(b, "i-BUTANE", 0.0, "261.4");
    AddLight(n, "n-PENTANE", 0.05, "309.2");  // listed, but its LIGHTENDS stays "NO"
    a.bulkValue[kBulkLightEnds] = b.bulkValue[kBulkLightEnds] = "YES";
    for (const Case& c : cases) {
        // The cases share their parents, so the expected numbers hold only while AddParents and
        // MergeLightEnds leave the parents' flows and light ends unchanged.
        KYRAssay& r = NewResult(f, c.what);
        AssayBlender blender(r, c.parents);
        ASSERT_EQ(blender.AddParents(), "") << c.what;
        blender.MergeLightEnds();
        ASSERT_EQ(r.lights.size(), c.lights.size()) << c.what;
        for (size_t i = 0; i < c.lights.size(); ++i) {
            EXPECT_EQ(r.lights[i]->name, c.lights[i].first) << c.what;
            EXPECT_NEAR(r.lights[i]->volumeFraction, c.lights[i].second, 1e-15) << c.what;
            EXPECT_EQ(r.lights[i]->amount, tov::CFormatExponent3(r.lights[i]->volumeFraction, 14, 7)) << c.what;
            // The merged record carries name, fraction and printed amount, but takes no boiling
            // point from the parents, even where only one of them lists the name.
            EXPECT_EQ(r.lights[i]->normalBoilingPoint, "") << c.what;
        }
        EXPECT_EQ(blender.lightEndsLimit, c.limit) << c.what;
        EXPECT_EQ(r.bulkValue[kBulkLightEnds], c.flag) << c.what;
        EXPECT_EQ(r.bulkSpecified[kBulkLightEnds], "YES") << c.what;
        EXPECT_EQ(r.bulkValue[kBulkLightEndsBasis], c.lights.empty() ? "VOLUMEPCT" : "VOLUME") << c.what;
    }
}

// The first unfit parent in the list decides the message. In the first case "Uncut" refuses before
// "NoFlow" is looked at; swapping the two swaps the message.
TEST(AssayBlending, RefusalsComeParentByParentInListOrder)
{
    BlendOilFixture f;
    f.Add("Cut", kLightTbp, 780.0);
    f.Add("Uncut", kLightTbp, 780.0, "100", false);
    f.Add("NoFlow", kLightTbp, 780.0, "-12321");
    struct Case {
        std::vector<std::string> parents;
        const char* refusal;
    } cases[] = {
        {{"Cut", "Uncut", "NoFlow"}, "You are trying to blend an assay that is not yet cut"},
        {{"Cut", "NoFlow", "Uncut"}, "You are trying to blend an assay that does not have a flow"},
    };
    for (const Case& c : cases) {
        std::vector<int> list;
        for (const auto& name : c.parents) list.push_back(f.Index(name));
        // Counted anew in each pass, because the result of a refused blend remains in the oil.
        const size_t assays = f.oil->assays.size();
        // A marker text shows whether the call wrote a message or left the old one.
        f.manager.resultText = "before";
        EXPECT_FALSE(BlendAssaysWithFlows(f.manager, 0, list, "R"));
        EXPECT_EQ(f.manager.resultText, c.refusal);
        // The result stays in the oil as far as it was built.
        ASSERT_EQ(f.oil->assays.size(), assays + 1);
        EXPECT_EQ(f.oil->assays.back()->parentAssays, std::vector<std::string>{"Cut"});
    }
    // A failure after the checks leaves resultText alone.
    f.manager.resultText = "before";
    EXPECT_FALSE(BlendAssaysWithFlows(f.manager, 0, {}, "Empty"));
    EXPECT_EQ(f.manager.resultText, "before");
}

// After the blend both parents sit on the result's cut grid and share its cut properties; what
// still tells them apart is their fractions.
TEST(AssayBlending, ConsistentBasisRebuildsParentsFromTheBlend)
{
    BlendOilFixture f;
    KYRAssay& a = f.Add("A", kLightTbp, 780.0, "40");
    KYRAssay& w = f.Add("W", kWideTbp, 850.0, "60");
    ASSERT_TRUE(BlendAssaysWithFlows(f.manager, 0, {f.Index("A"), f.Index("W")}, "R"));
    const KYRAssay& r = *f.oil->assays.back();
    for (const KYRAssay* p : {&a, &w}) {
        EXPECT_TRUE(p->DoIBelongToABlend);
        EXPECT_EQ(p->MyBlendOwner, "O1.R");
        EXPECT_EQ(p->MyBlendOwnerAssayName, "R");
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        EXPECT_EQ(p->Report.rfind("This assay was calculated based on results from blend R", 0), 0u);
        EXPECT_NE(p->Report.find("\nMolecular weight (Actual / Recalculated from blend / error%) g/gmol "), std::string::npos);
        EXPECT_NE(p->Report.find("\nLiquid density   (Actual / Recalculated from blend / error%) kg/m3  "), std::string::npos);
        ASSERT_EQ(p->cuts.size(), r.cuts.size());
        EXPECT_EQ(p->cutBoundaries, r.cutBoundaries);
        double v = 0.0, m = 0.0, x = 0.0;
        for (size_t i = 0; i < r.cuts.size(); ++i) {
            EXPECT_EQ(p->cuts[i]->name, r.cuts[i]->name);
            // Exact equality: the rebuilt parent takes the blend's cut value as it is, without
            // recalculating it.
            EXPECT_EQ(p->cuts[i]->mw, r.cuts[i]->mw);
            EXPECT_EQ(p->cuts[i]->formula, "");
            v += p->cuts[i]->xvolume, m += p->cuts[i]->xweight, x += p->cuts[i]->xmol;
        }
        EXPECT_NEAR(v, 1.0, 1e-9);
        EXPECT_NEAR(m, 1.0, 1e-9);
        EXPECT_NEAR(x, 1.0, 1e-9);
        // The curve keeps the parent's own input points, 5 for the light and 7 for the wide
        // parent, rather than one point per cut of the blend.
        EXPECT_EQ(p->CurveOf("ME", "TBP").PointCount(), static_cast<int>(p == &a ? kLightTbp.size() : kWideTbp.size()));
        EXPECT_NO_THROW(p->CurveOf("INTERNAL", "myCompleteTBP"));
    }
    // The light parent has no volume in the cuts above its range.
    for (size_t i = 0; i < r.cuts.size(); ++i)
        if (r.cutBoundaries[i] >= a.FinalBoilingPoint) {
            // Exactly zero, not merely small: a cut that starts at or above 500 K gets nothing
            // from the light parent.
            EXPECT_EQ(a.cuts[i]->xvolume, 0.0) << i;
        }
}

TEST(AssayBlending, DistributionsAddUpWhenTheyMatch)
{
    BlendOilFixture f;
    KYRAssay& a = f.Add("A", kWideTbp, 850.0, "25");
    KYRAssay& b = f.Add("B", kWideTbp, 850.0, "75");
    // A constant property over every cut, with a value for one light end.
    auto give = [](KYRAssay& assay, const char* name, const char* type, double perCut, const char* propane) {
        auto d = std::make_unique<KYRDistributedProperty>(&assay);
        d->name = name;
        d->type = type;
        d->components = {{"PROPANE", propane}};
        // One record per cut, so the assay must already be cut when this runs. The blend reads the
        // second field as the cut's value.
        for (size_t i = 0; i < assay.cuts.size(); ++i) d->cutRecords.push_back({0.0, perCut, 0.0, 0.0});
        assay.distributions.push_back(std::move(d));
    };
    give(a, "Sulfur", "MIX1", 2.0, "1.0");
    give(b, "Sulfur", "MIX1", 4.0, "3.0");
    give(a, "Nickel", "MIX2", 10.0, "0.0");
    give(b, "Nickel", "MIX1", 30.0, "0.0");
    // A volume fraction of zero makes PROPANE a listed light end without taking volume from the
    // cuts.
    for (KYRAssay* p : {&a, &b}) AddLight(*p, "PROPANE", 0.0, "231.1");
    a.bulkValue[kBulkLightEnds] = b.bulkValue[kBulkLightEnds] = "YES";

    KYRAssay& r = NewResult(f, "R");
    AssayBlender blender(r, {&a, &b});
    const std::vector<BlendSlice> slices = SliceParents(blender);
    // Same name and rule: one distribution; rules that differ: one each.
    ASSERT_EQ(r.distributions.size(), 3u);
    // Parents are gone through in order: the first brings Sulfur and Nickel by MIX2, the second
    // joins the Sulfur and adds its own Nickel by MIX1.
    const char* names[] = {"Sulfur", "Nickel", "Nickel"};
    const char* types[] = {"MIX1", "MIX2", "MIX1"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r.distributions[k]->name, names[k]);
        EXPECT_EQ(r.distributions[k]->type, types[k]);
        EXPECT_EQ(r.distributions[k]->basis, "VOLUME");
        EXPECT_EQ(r.distributions[k]->assayName, "R");
        EXPECT_EQ(r.distributions[k]->oil, "O1");
    }
    ASSERT_EQ(r.distributions[0]->components.size(), 1u);
    // Flows of 25 and 75 weight the light-end values to 0.25 + 2.25 = 2.5.
    EXPECT_EQ(r.distributions[0]->components[0].second, tov::CFormatExponent3(1.0 * 0.25 + 3.0 * 0.75, 12, 5));
    // Slice values mix the parents' cut values by volume; a distribution
    // takes the first parent distribution of its name in each parent.
    ASSERT_FALSE(slices.empty());
    for (const BlendSlice& s : slices) {
        ASSERT_EQ(s.distributionValues.size(), 3u);
        EXPECT_NEAR(s.distributionValues[0], 2.0 * 0.25 + 4.0 * 0.75, 1e-9);
        // Matching here is by name alone: the MIX2 Nickel also takes the second parent's MIX1
        // values, giving 2.5 + 22.5 = 25.
        EXPECT_NEAR(s.distributionValues[1], 10.0 * 0.25 + 30.0 * 0.75, 1e-9);
    }
    blender.BuildInputCurves(slices);
    // Each slice contributes one point, so the distribution curves stay in step with the slices.
    for (const auto& d : r.distributions) EXPECT_EQ(d->points.size(), slices.size());
    EXPECT_NEAR(r.distributions[0]->points[0].y, 3.5, 1e-9);
}
