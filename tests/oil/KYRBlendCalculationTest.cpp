// The blend calculation: members recalculated and mixed by their flows into
// one result assay named like the blend, which is then cut.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "oil/AssayBlender.h"
#include "oil/OilCommandTestSupport.h"
#include "oil/OilManager.h"

namespace {

using oiltest::RunCommand;

// An assay whose TBP curve runs straight from T0 to T1 over its volume.
void AddStraightAssay(OilManager& m, const std::string& name, double T0, double T1, double ld60)
{
    // AddAssay has to run before the other commands, because they address the assay by its name
    // under Crude.
    RunCommand(m, "AddAssay Crude " + name);
    RunCommand(m, "AssayBulkValue Crude " + name + " LD60 " + tov::CFormat("%.3f", ld60));
    // Eleven points at 0, 10 .. 100 are evenly spaced in temperature too, so the curve is a
    // straight line. From 350 to 600 the point at 40 gets 350 + 250 * 4 / 10 = 450.
    for (int i = 0; i <= 10; ++i)
        RunCommand(m, "AddDistillationCurve Crude " + name + " " + tov::CFormat("%d", 10 * i) + " " +
                    tov::CFormat("%.3f", T0 + (T1 - T0) * i / 10.0));
}

// An oil "Crude" with one blend "Mix", the state each blend calculation test starts from. The
// manager owns the oil and the oil owns the blend; the two raw pointers only borrow them and stay
// good while the bed lives. Source assays go in through AddStraightAssay, then AddMember copies
// them into the blend, then Calculate leaves its result among the oil's assays.
struct BlendBed {
    OilManager m;
    KYROilNode* oil = nullptr;
    KYRBlend* blend = nullptr;
    BlendBed()
    {
        RunCommand(m, "AddOil Crude");
        oil = m.oils[0].get();
        // The blend is put into the oil directly, not by a command. It needs the oil's address
        // because it looks up its members there and places its result there.
        oil->blends.push_back(std::make_unique<KYRBlend>(oil));
        blend = oil->blends.back().get();
        blend->name = "Mix";
    }
    // The assay must already be in the oil, and must be complete, since the member is a copy taken
    // at this moment. A null flow leaves the member without one, which the refusal test uses. The
    // ASSERT returns from this helper only; the test itself runs on, marked as failed.
    void AddMember(const std::string& name, const char* flow)
    {
        ASSERT_EQ(blend->AddMember(name), 0);
        if (flow != nullptr) blend->SetMemberFlow(name, flow, "STDVOLUME");
    }
    // The defaults ask for a plain calculation: no range set word, -12321 where a set's index
    // would stand, and no options. Slots and values belong together by position, so slots[i] takes
    // values[i].
    int Calculate(const std::vector<int>& slots = {}, const std::vector<std::string>& values = {})
    {
        return blend->Calculate("", -12321, slots, values);
    }
    // Counts every assay called "Mix" instead of looking one up, because FindAssayIndex stops at
    // the first and would hide a second result.
    int ResultCount() const
    {
        int n = 0;
        for (const auto& a : oil->assays) n += a->Name() == "Mix" ? 1 : 0;
        return n;
    }
    // Call it only once a result is in the oil: FindAssayIndex gives -1 for a missing name, which
    // the cast would turn into a huge index. The failure tests therefore assert ResultCount first.
    KYRAssay& Result() const { return *oil->assays[static_cast<size_t>(oil->FindAssayIndex("Mix"))]; }
};

TEST(KYRBlendCalculation, OneMemberGivesItsBoilingRangeAndNoGap)
{
    BlendBed b;
    AddStraightAssay(b.m, "A1", 350.0, 600.0, 780.0);
    b.AddMember("A1", "10");
    ASSERT_EQ(b.Calculate(), 0) << b.blend->results;
    // This is the blend's own copy, which the calculation works on, not the assay "A1" that stays
    // in the oil.
    const KYRAssay& member = *b.blend->assays[0];
    const KYRAssay& r = b.Result();
    EXPECT_TRUE(r.IamCut);
    EXPECT_TRUE(r.IamABlend);
    EXPECT_EQ(r.bulkValue[kBulkBlend], "YES");
    EXPECT_TRUE(r.boilingGaps.empty());
    ASSERT_FALSE(r.tcurve.empty());
    // The ends of the result's curve must repeat the member's boiling points almost exactly, while
    // the result's own initial and final points are held to within 0.5 only.
    EXPECT_NEAR(tov::CAtof(r.tcurve.front().y.c_str()), member.InitialBoilingPoint, 1e-9);
    EXPECT_NEAR(tov::CAtof(r.tcurve.back().y.c_str()), member.FinalBoilingPoint, 1e-9);
    EXPECT_NEAR(r.InitialBoilingPoint, member.InitialBoilingPoint, 0.5);
    EXPECT_NEAR(r.FinalBoilingPoint, member.FinalBoilingPoint, 0.5);
    EXPECT_EQ(r.parentAssays, std::vector<std::string>{"A1"});
    EXPECT_EQ(r.parentBasis, std::vector<std::string>{"STDVOLUME"});
    EXPECT_EQ(r.bulkValue[kBulkFlowType], "STDVOLUME");
    EXPECT_NEAR(tov::CAtof(r.bulkValue[kBulkFlowValue].c_str()), 10.0, 1e-6);
    // One member blended with itself keeps its bulk density and molecular weight.
    EXPECT_NEAR(tov::CAtof(r.bulkValue[kBulkLD60].c_str()), 780.0, 1e-3);
    EXPECT_NEAR(tov::CAtof(r.bulkValue[kBulkMW].c_str()), tov::CAtof(member.bulkValue[kBulkMW].c_str()), 1e-3);
    // CONSISTENTBLENDBASIS "YES" (the default): the member is rebuilt from the result.
    EXPECT_EQ(member.MyBlendOwner, "Crude.Mix");
    // The owner is kept in two forms, the oil and blend joined by a dot and the bare result name.
    // A rebuilt member also has as many cuts as the result.
    EXPECT_EQ(member.MyBlendOwnerAssayName, "Mix");
    EXPECT_EQ(member.cuts.size(), r.cuts.size());
}

TEST(KYRBlendCalculation, AFailureOfTheResultsCalculationIsReported)
{
    // The Part's silent 0 would tell the user the blend succeeded.
    BlendBed b;
    AddStraightAssay(b.m, "A1", 350.0, 600.0, 780.0);
    b.AddMember("A1", "10");
    // The two options pair up as slice style FIXEDCUTS and a number of cuts of 0. The members can
    // still be blended; it is the cutting of the result that fails.
    EXPECT_EQ(b.Calculate({kBulkSliceStyle, kBulkNumberOfCuts}, {"FIXEDCUTS", "0"}), -1);
    EXPECT_EQ(b.blend->results, "Unphysical number of cuts (less or equal to zero)");
    // A failed cut does not take the result back out of the oil. It stays there with IamCut false,
    // so a caller has to go by the return value or the flag, not by the result's presence.
    ASSERT_EQ(b.ResultCount(), 1);
    EXPECT_FALSE(b.Result().IamCut);
}

// The width is (high - low) / cuts of one range. Which list the range comes from depends on
// whether the assay has an oil and, if so, on its rangeOption.
TEST(KYRAssayRangeCutWidth, OwnerOilsSelectedSetOrTheAssaysOwnRanges)
{
    KYROilNode oil;
    KYRAssay owned(&oil, false);
    // With an oil and the initial option, range 0 gives 389.22 / 28, about 13.9, and range 2 gives
    // 222.11 / 4, about 55.5.
    EXPECT_DOUBLE_EQ(owned.RangeCutWidth(0), (700.15 - 310.93) / 28.0);
    EXPECT_DOUBLE_EQ(owned.RangeCutWidth(2), (1144.26 - 922.15) / 4.0);
    owned.rangeOption = 2;
    // Option 2 is a set with one range over the whole span: 833.33 / 40, about 20.8.
    EXPECT_DOUBLE_EQ(owned.RangeCutWidth(0), (1144.26 - 310.93) / 40.0);
    // The cut count is text in the oil's set and is read on each call, so changing it to 10 shows
    // at once: 833.33 / 10, about 83.3.
    oil.rangeSets[2]->ranges[0]->ncuts = "10";
    EXPECT_DOUBLE_EQ(owned.RangeCutWidth(0), (1144.26 - 310.93) / 10.0);

    // Without an oil the assay falls back on its own list: (400 - 300) / 5 = 20.
    KYRAssay alone(nullptr, false);
    alone.ranges.clear();
    alone.ranges.push_back(std::make_unique<KYRRange>("R", "5", "300", "400"));
    EXPECT_DOUBLE_EQ(alone.RangeCutWidth(0), 20.0);
}

TEST(KYRBlendCalculation, CalculatingTwiceLeavesOneResultAssay)
{
    BlendBed b;
    AddStraightAssay(b.m, "A1", 350.0, 600.0, 780.0);
    b.AddMember("A1", "10");
    ASSERT_EQ(b.Calculate(), 0) << b.blend->results;
    // The second run has to replace the first one's result. Were it merely added, the oil would
    // hold three assays and a look-up by name would keep finding the old one.
    ASSERT_EQ(b.Calculate(), 0) << b.blend->results;
    EXPECT_EQ(b.ResultCount(), 1);
    EXPECT_EQ(b.oil->assays.size(), 2u);
    // Only the assay named like the blend goes; the source assay "A1" remains.
    b.blend->RemoveResultAssays();
    EXPECT_EQ(b.ResultCount(), 0);
    EXPECT_EQ(b.oil->assays.size(), 1u);
}

TEST(KYRBlendCalculation, DisjointMembersLeaveOneGapBetweenThem)
{
    // Light ends near 480 and Heavy starts near 650, so no member boils in the stretch between
    // them.
    BlendBed b;
    AddStraightAssay(b.m, "Light", 330.0, 480.0, 720.0);
    AddStraightAssay(b.m, "Heavy", 650.0, 850.0, 900.0);
    b.AddMember("Light", "10");
    b.AddMember("Heavy", "5");
    ASSERT_EQ(b.Calculate(), 0) << b.blend->results;
    const KYRAssay& light = *b.blend->assays[0];
    const KYRAssay& heavy = *b.blend->assays[1];
    const KYRAssay& r = b.Result();
    ASSERT_EQ(r.boilingGaps.size(), 1u);
    // The gap runs from the final point of the lower member to the initial point of the higher
    // one, taken over without rounding.
    EXPECT_DOUBLE_EQ(r.boilingGaps[0].first, light.FinalBoilingPoint);
    EXPECT_DOUBLE_EQ(r.boilingGaps[0].second, heavy.InitialBoilingPoint);
    // Light holds two thirds of the volume; the cuts that end inside the gap hold next to nothing.
    double below = 0.0;
    int negligible = 0;
    for (const auto& c : r.cuts) {
        // Adds up the volume of the cuts that boil below Heavy's start. With flows of 10 and 5
        // this should be Light's share, 10 / 15 = 0.667.
        if (c->nbp < heavy.InitialBoilingPoint) below += c->xvolume;
        if (c->nbp > light.FinalBoilingPoint && c->nbp < heavy.InitialBoilingPoint && c->xvolume < 1e-9) ++negligible;
    }
    EXPECT_GT(negligible, 3);
    EXPECT_NEAR(below, 2.0 / 3.0, 0.05);
    // The bulk density is weighted by volume flow: (7200 + 4500) / 15 = 780.
    EXPECT_NEAR(tov::CAtof(r.bulkValue[kBulkLD60].c_str()), (10.0 * 720.0 + 5.0 * 900.0) / 15.0, 1e-3);

    // Inside the gap no member averages the transport properties (mend: not 0 / 0).
    bool unset = false;
    // -12321 marks a value that is not set. At least one viscosity point must carry it, namely
    // where no member has anything to average.
    for (const auto& d : r.distributions)
        if (d->name == "Viscosity-100")
            for (const auto& p : d->points) unset = unset || p.y == -12321.0;
    EXPECT_TRUE(unset);
}

TEST(KYRBlendCalculation, TransportDistributionsOfTheResult)
{
    BlendBed b;
    AddStraightAssay(b.m, "A1", 350.0, 600.0, 780.0);
    b.AddMember("A1", "10");
    ASSERT_EQ(b.Calculate(), 0) << b.blend->results;
    const KYRAssay& r = b.Result();
    // The names and types are matched by index and in this order, so a change in the order in
    // which the result builds its distributions breaks the test.
    const char* names[] = {"Viscosity-100", "Viscosity-210", "ThermalConductivity-100", "ThermalConductivity-210",
                           "ViscosityTCurve"};
    const char* types[] = {"DynamicViscosityV", "DynamicViscosityV", "ThermalConductivityV", "ThermalConductivityV",
                           "DynamicViscosityT"};
    ASSERT_EQ(r.distributions.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const KYRDistributedProperty& d = *r.distributions[i];
        EXPECT_EQ(d.name, names[i]);
        EXPECT_EQ(d.specialInstruction, types[i]);
        EXPECT_EQ(d.oil, "Crude");
        EXPECT_EQ(d.assayName, "Mix");
        // The first four hold 21 points each and the last, the curve over temperature, holds 7.
        EXPECT_EQ(d.points.size(), i < 4 ? 21u : 7u);
        for (const auto& p : d.points) EXPECT_GT(p.y, 0.0) << d.name;
    }
    // The 100 and 210 of the names are degrees Fahrenheit, stored in kelvin: (100 + 459.67) / 1.8
    // = 310.928 and (210 + 459.67) / 1.8 = 372.039.
    EXPECT_NEAR(r.distributions[0]->temperature, 310.92777777777775, 1e-9);
    EXPECT_NEAR(r.distributions[1]->temperature, 372.0388888888889, 1e-9);
    // Viscosity falls with temperature.
    EXPECT_GT(r.distributions[0]->points[10].y, r.distributions[1]->points[10].y);
    EXPECT_GT(r.distributions[4]->points.front().y, r.distributions[4]->points.back().y);
}

TEST(KYRBlendCalculation, AnOptionOfTheCommandReplacesTheBlendedValue)
{
    BlendBed b;
    AddStraightAssay(b.m, "A1", 350.0, 600.0, 780.0);
    AddStraightAssay(b.m, "A2", 400.0, 700.0, 820.0);
    b.AddMember("A1", "10");
    b.AddMember("A2", "10");
    // Blending alone would give (780 + 820) / 2 = 800, so 850 can only come from the option. The
    // extra slot 99 does not make the calculation fail.
    ASSERT_EQ(b.Calculate({kBulkLD60, 99}, {"850", "X"}), 0) << b.blend->results;
    EXPECT_EQ(b.Result().bulkValue[kBulkLD60], "850");
    EXPECT_EQ(b.Result().bulkSpecified[kBulkLD60], "YES");
}

TEST(KYRBlendCalculation, UseRangeSetCutsTheResultByTheNamedSet)
{
    BlendBed b;
    AddStraightAssay(b.m, "A1", 350.0, 600.0, 780.0);
    b.AddMember("A1", "10");
    // The word and the index work together: the result takes over option 2 and is cut by that set
    // of the oil.
    ASSERT_EQ(b.blend->Calculate("USERANGESET", 2, {}, {}), 0) << b.blend->results;
    const KYRAssay& r = b.Result();
    EXPECT_EQ(r.rangeOption, 2);
    EXPECT_EQ(r.bulkValue[kBulkHypoPhysProps], "RANGEBASED");
    // "SingleRange": 40 cuts over 310.93 to 1144.26 K, about 20.8 K each.
    ASSERT_GT(r.cutBoundaries.size(), 3u);
    EXPECT_NEAR(r.cutBoundaries[2] - r.cutBoundaries[1], (1144.26 - 310.93) / 40.0, 1e-6);
}

TEST(KYRBlendCalculation, AMemberWithoutAFlowIsRefused)
{
    BlendBed b;
    AddStraightAssay(b.m, "A1", 350.0, 600.0, 780.0);
    AddStraightAssay(b.m, "A2", 400.0, 700.0, 820.0);
    b.AddMember("A1", "10");
    b.AddMember("A2", nullptr);
    // Members are entered in their order. A1 has a flow and is recorded as a parent before A2,
    // which has none, stops the calculation.
    EXPECT_EQ(b.Calculate(), -1);
    EXPECT_EQ(b.blend->results, "You are trying to blend an assay that does not have a flow");
    // The result stays as far as it was built.
    ASSERT_EQ(b.ResultCount(), 1);
    EXPECT_EQ(b.Result().parentAssays, std::vector<std::string>{"A1"});
}

TEST(KYRBlendCalculation, DistributionsOfTheSameNameMergeOnlyWhenTheyMixAlike)
{
    BlendBed b;
    AddStraightAssay(b.m, "A1", 350.0, 600.0, 780.0);
    AddStraightAssay(b.m, "A2", 400.0, 700.0, 820.0);
    // The distributions go onto the oil's assays before AddMember runs, because a member copies
    // what its assay holds at that time.
    for (KYRAssay* a : {b.oil->assays[0].get(), b.oil->assays[1].get()}) {
        a->distributions.push_back(std::make_unique<KYRDistributedProperty>(a));
        KYRDistributedProperty& d = *a->distributions.back();
        d.name = "Sulfur";
        d.type = "MIX2";
        // With process off, CalculateDistributions passes over the distribution.
        d.process = false;
    }
    b.AddMember("A1", "10");
    b.AddMember("A2", "10");
    ASSERT_EQ(b.Calculate(), 0) << b.blend->results;
    std::vector<const KYRDistributedProperty*> sulfur;
    for (const auto& d : b.Result().distributions)
        if (d->name == "Sulfur") sulfur.push_back(d.get());
    // Both members bring a MIX2 distribution of the same name, yet the result keeps two entries.
    // Each is stored as MIX1 on VOLUME and belongs to "Mix".
    ASSERT_EQ(sulfur.size(), 2u);
    for (const KYRDistributedProperty* d : sulfur) {
        EXPECT_EQ(d->type, "MIX1");
        EXPECT_EQ(d->basis, "VOLUME");
        EXPECT_EQ(d->assayName, "Mix");
        EXPECT_FALSE(d->points.empty());
    }
}

// ---------------------------------------------------------- the slicing

// A member as the slicing sees it: cut boundaries, equal cuts and a flow.
std::unique_ptr<KYRAssay> SlicedMember(const std::vector<double>& boundaries)
{
    auto a = std::make_unique<KYRAssay>(nullptr, false);
    a->cutBoundaries = boundaries;
    // Cut k lies between boundaries k and k + 1, so there is one cut fewer than boundaries.
    // Comparing k + 1 with the size also keeps an empty list from wrapping around.
    for (size_t k = 0; k + 1 < boundaries.size(); ++k) {
        a->cuts.push_back(std::make_unique<KYROilCut>());
        // The shares are equal and add up to 1: four boundaries give three cuts of one third,
        // however wide each cut is.
        a->cuts.back()->xvolume = 1.0 / static_cast<double>(boundaries.size() - 1);
        a->cuts.back()->ld60 = 800.0;
        a->cuts.back()->mw = 200.0;
    }
    return a;
}

// The slices of one member over the result's single range [mint, maxt] in n cuts.
std::vector<BlendSlice> Slices(const KYRAssay& member, const char* n, const char* mint, const char* maxt, double Tmax,
                               double lightEndsLimit = -1.0)
{
    KYRAssay result(nullptr, false);
    result.ranges.clear();
    result.ranges.push_back(std::make_unique<KYRRange>("Range", n, mint, maxt));
    // The blender takes pointers to non-const assays, hence the cast. Its working state is filled
    // in by hand below, so that the slicing runs without the rest of the calculation.
    AssayBlender blender(result, {const_cast<KYRAssay*>(&member)});
    blender.parentCurves.push_back(std::make_unique<WorkingArrayCurves>());
    // A flow of 1 out of a total of 1 makes the slice volumes plain fractions of the member, which
    // the tests can compute by hand.
    blender.parentCurves.back()->volumeFlow = 1.0;
    blender.freeVolumeTotal = 1.0;
    blender.lowBoilingPoint = tov::CAtof(mint);
    blender.highBoilingPoint = Tmax;
    blender.lightEndsLimit = lightEndsLimit;
    return blender.SliceByBoilingPoint();
}

TEST(BlendSlicing, AMemberCutWiderThanASliceGivesItsShareFromTheSliceStart)
{
    auto member = SlicedMember({300.0, 500.0});
    // Slices of 50 K from 350 K: the cut covers each and more on both sides,
    // so the second test, (Tk+1 - Tlow) / (Tk+1 - Tk), applies first.
    const std::vector<BlendSlice> slices = Slices(*member, "2", "350", "450", 440.0);
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_DOUBLE_EQ(slices[0].volume, (500.0 - 350.0) / 200.0);
    EXPECT_DOUBLE_EQ(slices[1].volume, (500.0 - 400.0) / 200.0);
    EXPECT_DOUBLE_EQ(slices[0].midBoilingPoint, 375.0);
    // The second slice starts at 400 and would end at 450, but the high boiling point of 440 cuts
    // it short: (400 + 440) / 2 = 420.
    EXPECT_DOUBLE_EQ(slices[1].midBoilingPoint, 420.0);
    EXPECT_DOUBLE_EQ(slices[0].density, 800.0);
    EXPECT_DOUBLE_EQ(slices[0].molecularWeight, 200.0);
    // Cuts wholly below the light-ends limit are left out.
    EXPECT_TRUE(Slices(*member, "2", "350", "450", 440.0, 600.0).empty());
}

TEST(BlendSlicing, CutsInsideAndAcrossASlice)
{
    auto member = SlicedMember({380.0, 420.0, 460.0, 520.0});
    const std::vector<BlendSlice> slices = Slices(*member, "1", "400", "500", 520.0);
    // One cut is asked for over 400 to 500, but the material boils up to 520, so a second slice
    // follows past the end of the range.
    ASSERT_EQ(slices.size(), 2u);
    const double third = 1.0 / 3.0;
    // The slice 400 to 500 takes half of the cut 380-420, all of 420-460 and two thirds of
    // 460-520: (0.5 + 1 + 0.667) / 3, about 0.722.
    EXPECT_NEAR(slices[0].volume, third * (20.0 / 40.0) + third + third * (40.0 / 60.0), 1e-12);
}

}  // namespace
