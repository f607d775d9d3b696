/*
 * Checks two routines that carry a composition from a source component list over to a target list.
 * Defined targets copy the amount of the defined source with the same name, and the pseudo targets
 * (type OIL) share 1 minus the matched sum, guided by the source's boiling points. The common
 * tests run both routines through one table of function pointers, with Apply turning the lists
 * into raw arrays and the result into a map by name. Tests for one routine alone then check its
 * numbers, and the last one checks an objective function that compares amounts with a reference
 * curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "foundation/numerics/CompositionMapping.h"
#include "foundation/numerics/KYRCurve.h"
#include "foundation/numerics/KYRDistillationCurveOF.h"

namespace {

using MapFunction = void (*)(const char* const*, const char* const*, const void*, int, const double*, const double*,
                             int, const char* const*, const char* const*, double*, const double*, int);

// Parallel arrays with one entry per component, in the layout the mapping routines take. Names are
// held as bare pointers, so the strings must outlive the list; the tests pass literals.
struct List {
    std::vector<const char*> names, types;
    std::vector<double> amounts, boilingPoints;
    void Add(const char* name, bool oil, double amount, double boilingPoint)
    {
        names.push_back(name);
        types.push_back(oil ? "OIL" : "DEFINED");
        amounts.push_back(amount);
        boilingPoints.push_back(boilingPoint);
    }
    int Count() const { return static_cast<int>(names.size()); }
};

// Two defined components (0.3 together) and three pseudo components.
List Source()
{
    List s;
    s.Add("N2", false, 0.1, 77.0);
    s.Add("NBP350", true, 0.3, 350.0);
    s.Add("CH4", false, 0.2, 111.0);
    s.Add("NBP400", true, 0.25, 400.0);
    s.Add("NBP450", true, 0.15, 450.0);
    return s;
}

// Returning the amounts by name lets a test compare targets listed in different orders. Names
// within one target list must differ, since a later duplicate would overwrite the earlier amount
// in the map.
std::map<std::string, double> Apply(MapFunction map, const List& source, List target, int sortFlag)
{
    // No share can be negative, so an entry the routine failed to write stands out as -1.
    std::vector<double> out(target.Count(), -1.0);
    map(source.names.data(), source.types.data(), nullptr, source.Count(), source.amounts.data(),
        source.boilingPoints.data(), target.Count(), target.names.data(), target.types.data(), out.data(),
        target.boilingPoints.data(), sortFlag);
    std::map<std::string, double> byName;
    for (int i = 0; i < target.Count(); ++i) byName[target.names[i]] = out[i];
    return byName;
}

struct Routine {
    const char* name;
    MapFunction map;
};
const Routine kRoutines[] = {{"MapComposition", &MapComposition}, {"MapCompositionByFit", &MapCompositionByFit}};

// N2 and CH4 match by name and take 0.1 + 0.2, which leaves 0.7 for T1 to T3 whichever routine
// shares it out. The matched amounts are compared exactly because they are copied, not rescaled.
TEST(CompositionMapping, DefinedNamesCopyAndPseudoTargetsShareTheRest)
{
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.name);
        for (int sortFlag : {0, 1}) {
            SCOPED_TRACE(sortFlag);
            List t;
            t.Add("T2", true, 0.0, 400.0);
            t.Add("CH4", false, 0.0, 111.0);
            // Names match by case, so this target finds no source and gets 0.
            t.Add("ch4", false, 0.0, 111.0);
            t.Add("NBP350", false, 0.0, 350.0);  // a defined target never takes a pseudo source by name
            t.Add("T1", true, 0.0, 355.0);
            t.Add("N2", false, 0.0, 77.0);
            t.Add("T3", true, 0.0, 445.0);
            const std::map<std::string, double> out = Apply(r.map, Source(), t, sortFlag);
            EXPECT_EQ(out.at("CH4"), 0.2);
            EXPECT_EQ(out.at("N2"), 0.1);
            EXPECT_EQ(out.at("ch4"), 0.0);
            EXPECT_EQ(out.at("NBP350"), 0.0);
            const double pseudo = out.at("T1") + out.at("T2") + out.at("T3");
            EXPECT_NEAR(pseudo, 0.7, 1e-12);
            for (const char* name : {"T1", "T2", "T3"}) EXPECT_GE(out.at(name), 0.0) << name;
        }
    }
}

TEST(CompositionMapping, PseudoTargetNeverMatchesByName)
{
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.name);
        List t;
        t.Add("NBP350", true, 0.0, 350.0);
        t.Add("N2", false, 0.0, 77.0);
        const std::map<std::string, double> out = Apply(r.map, Source(), t, 0);
        // CH4 has no target here, so its 0.2 goes to the pseudo target as well: the result is 0.9,
        // not the 0.7 that the source's pseudo components add up to.
        EXPECT_EQ(out.at("NBP350"), 1.0 - 0.1);  // the single pseudo target takes all of 1 - matched
    }
}

TEST(CompositionMapping, FullyMatchedSourceLeavesPseudoTargetsEmpty)
{
    List s;
    s.Add("A", false, 0.6, 300.0);
    s.Add("B", false, 0.4, 320.0);
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.name);
        List t;
        t.Add("B", false, 0.0, 320.0);
        t.Add("P1", true, 0.0, 350.0);
        t.Add("A", false, 0.0, 300.0);
        t.Add("P2", true, 0.0, 380.0);
        const std::map<std::string, double> out = Apply(r.map, s, t, 0);
        // The matched 0.6 + 0.4 uses up the whole composition, so nothing is left to share and the
        // pseudo targets must get exactly 0.
        EXPECT_EQ(out.at("A"), 0.6);
        EXPECT_EQ(out.at("B"), 0.4);
        EXPECT_EQ(out.at("P1"), 0.0);
        EXPECT_EQ(out.at("P2"), 0.0);
    }
}

TEST(CompositionMapping, SourceWithoutPseudoAmountGivesEqualShares)
{
    List s;
    s.Add("A", false, 0.5, 300.0);
    s.Add("Q", true, 0.0, 400.0);
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.name);
        List t;
        t.Add("A", false, 0.0, 300.0);
        t.Add("P1", true, 0.0, 350.0);
        t.Add("P2", true, 0.0, 380.0);
        const std::map<std::string, double> out = Apply(r.map, s, t, 0);
        // A takes 0.5. Q has no amount to shape a curve with, so the remaining 0.5 is split evenly
        // over the two pseudo targets.
        EXPECT_EQ(out.at("P1"), 0.25);
        EXPECT_EQ(out.at("P2"), 0.25);
    }
}

TEST(CompositionMapping, SortFlagOnlyChangesTheWorkingOrder)
{
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.name);
        List shuffled;
        shuffled.Add("T3", true, 0.0, 445.0);
        shuffled.Add("N2", false, 0.0, 77.0);
        shuffled.Add("T1", true, 0.0, 355.0);
        shuffled.Add("T2", true, 0.0, 400.0);
        List sorted;
        sorted.Add("N2", false, 0.0, 77.0);
        sorted.Add("T1", true, 0.0, 355.0);
        sorted.Add("T2", true, 0.0, 400.0);
        sorted.Add("T3", true, 0.0, 445.0);
        // An unordered target list with the flag set must give each name the same amount as an
        // ordered list without it, and the amounts must come back in the caller's order.
        const std::map<std::string, double> a = Apply(r.map, Source(), shuffled, 1);
        const std::map<std::string, double> b = Apply(r.map, Source(), sorted, 0);
        for (const auto& [name, amount] : b) EXPECT_NEAR(a.at(name), amount, 1e-12) << name;
    }
}

TEST(MapComposition, TargetsOutsideTheBoilingRange)
{
    // Source curve over the cumulative pseudo fraction: (0.3/0.7/2, 350),
    // (0.3/0.7 + 0.25/0.7/2, 400), ...; it spans about 322.7 to 468.75.
    List t;
    t.Add("Below", true, 0.0, 300.0);
    t.Add("Inside", true, 0.0, 400.0);
    t.Add("Above", true, 0.0, 500.0);
    t.Add("N2", false, 0.0, 77.0);
    t.Add("CH4", false, 0.0, 111.0);
    const std::map<std::string, double> out = Apply(&MapComposition, Source(), t, 1);
    // Each source component sits at the middle of its own slice: 0.4286 + 0.1786 = 0.6071.
    const double cInside = 0.3 / 0.7 + 0.25 / 0.7 / 2.0;  // cumulative fraction at 400
    // The border between two neighbouring targets lies halfway between their cumulative fractions.
    // Below is under the curve and counts as 0, so its share ends at 0.3036. Inside runs from
    // there to (0.6071 + 1) / 2 = 0.8036, a share of 0.5.
    const double aBelow = cInside / 2.0;
    const double aInside = (cInside + 1.0) / 2.0 - aBelow;
    // Above gets nothing, so the two other shares are scaled up to fill the 0.7: the factor is 0.7
    // / 0.8036 = 0.8711, which gives Below 0.2644 and Inside 0.4356.
    const double scale = 0.7 / (aBelow + aInside);
    EXPECT_EQ(out.at("Above"), 0.0);
    EXPECT_NEAR(out.at("Below"), scale * aBelow, 1e-12);
    EXPECT_NEAR(out.at("Inside"), scale * aInside, 1e-12);
}

TEST(MapCompositionByFit, StartParametersAndAReproducedSplit)
{
    const double floor = std::log(1e-38);
    // The fit works on logarithms of amounts, and zero has no finite one, so the log of 1e-38,
    // about -87.5, serves as the lowest value.
    EXPECT_NEAR(kLogAmountFloor, floor, 1e-8);
    EXPECT_EQ(MappingFitStartParameter(300.0, 322.7, 468.75, 3), kLogAmountFloor);
    EXPECT_EQ(MappingFitStartParameter(480.0, 322.7, 468.75, 3), kLogAmountFloor);
    // A target only a little outside the range still starts from an equal share, ln(1/n): 313 is
    // 9.7 below and 478 is 9.25 above. The two targets before, 22.7 and 11.25 outside, start at
    // the floor.
    EXPECT_EQ(MappingFitStartParameter(313.0, 322.7, 468.75, 3), std::log(1.0 / 3.0));
    EXPECT_EQ(MappingFitStartParameter(478.0, 322.7, 468.75, 4), std::log(0.25));

    List t;
    t.Add("P350", true, 0.0, 350.0);
    t.Add("P400", true, 0.0, 400.0);
    t.Add("P450", true, 0.0, 450.0);
    t.Add("N2", false, 0.0, 77.0);
    t.Add("CH4", false, 0.0, 111.0);
    const std::map<std::string, double> out = Apply(&MapCompositionByFit, Source(), t, 0);
    // Targets at the source's own boiling points recover its split.
    EXPECT_NEAR(out.at("P350"), 0.3, 1e-3);
    EXPECT_NEAR(out.at("P400"), 0.25, 1e-3);
    EXPECT_NEAR(out.at("P450"), 0.15, 1e-3);
}

TEST(KYRDistillationCurveOF, ZeroForTheReferenceItsOwnAmounts)
{
    KYRCurve reference;
    reference.addpoint(0.25, 300.0);
    reference.addpoint(0.75, 400.0);
    reference.BuildInterpolation("LINEAR");
    const double boilingPoints[] = {300.0, 400.0, 500.0};
    KYRDistillationCurveOF of(&reference, 3, boilingPoints);
    // Parameters are logarithms and only their proportions count. Amounts 2 and 2 become fractions
    // of 0.5 each, with middles at 0.25 and 0.75, just where the reference holds 300 and 400. The
    // third amount, exp(-100), must add next to nothing.
    const double exact[] = {std::log(2.0), std::log(2.0), -100.0};
    EXPECT_NEAR(of.Evaluate(exact), 0.0, 1e-20);
    // Amounts 1 and 3 move the second middle to 0.25 + 0.75 / 2 = 0.625, where the reference gives
    // 375 instead of 400.
    const double other[] = {0.0, std::log(3.0), -100.0};
    EXPECT_GT(of.Evaluate(other), 1.0);
}

}  // namespace
