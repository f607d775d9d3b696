/*
 * Checks how a property given as a curve over an assay is spread over its cuts, and how the cut
 * values mix back to a bulk value. CutAssay supplies four cuts and two light ends;
 * CalculateParameters averages the curve over each cut, applies the mixing rule and leaves cut
 * records, component texts and the bulk value in the distribution. The tests compare these with
 * means worked out by hand, and check which results survive when a rule cannot be applied. Further
 * tests cover the element texts that distributions write into cut formulas, their conversion to
 * atom counts, and the mixing functions called on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "oil/KYRAssay.h"
#include "oil/KYRDistributedProperty.h"

namespace {

// Runs the calculation and turns an exception into its text; an empty text means that it went
// through. The distribution stays at hand afterwards, so a test can see what a failed run left
// behind.
std::string Message(KYRDistributedProperty& d)
{
    try {
        d.CalculateParameters();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Four cuts with unequal shares on the three bases, and two light ends.
struct CutAssay {
    KYRAssay assay{nullptr, false};
    CutAssay()
    {
        // Each row adds up to 1, but the shares differ from basis to basis, so a mix-up of volume,
        // weight and mole fractions changes the results.
        const double v[] = {0.1, 0.2, 0.3, 0.4}, w[] = {0.08, 0.18, 0.31, 0.43}, n[] = {0.2, 0.3, 0.28, 0.22};
        for (int i = 0; i < 4; ++i) {
            auto c = std::make_unique<KYROilCut>();
            c->name = "Cut" + std::to_string(i);
            c->xvolume = v[i], c->xweight = w[i], c->xmol = n[i];
            c->mw = 100.0 + 50.0 * i;
            assay.cuts.push_back(std::move(c));
        }
        for (const char* name : {"PROPANE", "n-BUTANE"}) {
            // Only the names matter here: a distribution builds its component table from them, in
            // this order.
            auto le = std::make_unique<OilComponentRecord>();
            le->name = name;
            assay.lights.push_back(std::move(le));
        }
    }
    // A distribution of the assay over a straight line y0 .. y1 in VOLUMEPCT.
    KYRDistributedProperty& Add(const char* type, double y0, double y1)
    {
        // The distribution is tied to the assay before it joins the list. The reference returned
        // stays valid when more are added, because the list holds pointers.
        auto d = std::make_unique<KYRDistributedProperty>(&assay);
        d->type = type;
        d->points = {{0.0, y0}, {100.0, y1}};
        assay.distributions.push_back(std::move(d));
        return *assay.distributions.back();
    }
};

// Mixes the cut values again with the recorded fractions, a check on the bulk value that does not
// rely on the one CalculateParameters stored.
double Mixed(const KYRDistributedProperty& d)
{
    std::vector<double> w;
    for (const auto& r : d.cutRecords) w.push_back(r.fraction);
    return d.Mix(w.data());
}

TEST(KYRDistributedProperty, NamesAndComponentTable)
{
    CutAssay h;
    h.Add("MIX1", 1, 2);
    h.Add("MIX1", 1, 2);
    KYRDistributedProperty third(&h.assay);
    // The number in the name is how many distributions the assay has at construction. Two were
    // added, so the next is 2, even though it never joins the list itself.
    EXPECT_EQ(third.name, "UserDistribution2");
    ASSERT_EQ(third.components.size(), 2u);
    EXPECT_EQ(third.components[1], (std::pair<std::string, std::string>("n-BUTANE", "0.00000e+00")));

    // Values kept by name, order taken from the light ends, strangers dropped.
    third.components = {{"n-BUTANE", "4.0"}, {"ETHANE", "1.0"}, {"n-BUTANE", "5.0"}};
    third.RefreshComponentTable();
    ASSERT_EQ(third.components.size(), 2u);
    EXPECT_EQ(third.components[0], (std::pair<std::string, std::string>("PROPANE", "0.00000e+00")));
    // Of the two entries for n-BUTANE the later one, 5.0, wins. PROPANE had none and comes back as
    // zero.
    EXPECT_EQ(third.components[1], (std::pair<std::string, std::string>("n-BUTANE", "5.0")));
}

TEST(KYRDistributedProperty, MixOneReproducesTheCurveMean)
{
    struct Case {
        const char* basis;
        const char* mixBasis;
        double e1;
        double e2;
    } cases[] = {{"VOLUMEPCT", "VOLUME", 1, 1}, {"MASSPCT", "MOLE", 1, 1}, {"VOLUME", "MASS", 2, 1}, {"MOLE", "VOLUME", 0.5, 3}};
    for (const Case& c : cases) {
        CutAssay h;
        KYRDistributedProperty& d = h.Add("MIX1", 1.0, 3.0);
        d.basis = c.basis, d.basisMixRule = c.mixBasis, d.e1 = c.e1, d.e2 = c.e2;
        // A basis without PCT runs from 0 to 1 and not from 0 to 100, so the same line needs other
        // end points.
        if (std::string(c.basis).find("PCT") == std::string::npos) d.points = {{0.0, 1.0}, {1.0, 3.0}};
        d.CalculateParameters();
        ASSERT_EQ(d.cutRecords.size(), 4u) << c.basis;
        ASSERT_EQ(d.pseudoComponents.size(), 4u);
        // The curve's mean over the whole assay is 2 whatever the bases.
        EXPECT_NEAR(d.bulkValue, 2.0, 1e-9) << c.basis << " " << c.mixBasis;
        double weights = 0.0;
        for (size_t i = 0; i < 4; ++i) {
            weights += d.cutRecords[i].fraction;
            EXPECT_EQ(d.cutRecords[i].width, 0.0);
            EXPECT_EQ(d.pseudoComponents[i].first, "Cut" + std::to_string(i));
            // The component text is the cut's value printed with five decimals. Fuller precision
            // is found only in the cut records.
            EXPECT_EQ(d.pseudoComponents[i].second, tov::CFormatExponent3(d.cutRecords[i].value, 12, 5));
            if (i > 0) {
                EXPECT_GT(d.cutRecords[i].average, d.cutRecords[i - 1].average);
            }
        }
        EXPECT_NEAR(weights, 1.0, 1e-12);
        // Only with both exponents at 1 is the bulk value the plain sum of fraction times value,
        // so the sum is not checked for the other cases.
        if (c.e1 == 1.0 && c.e2 == 1.0) {
            double sum = 0.0;
            for (const auto& r : d.cutRecords) sum += r.fraction * r.value;
            EXPECT_NEAR(sum, 2.0, 1e-9);
        }
    }
    // Cut averages on the data basis: the first volume cut spans 0-10 %.
    CutAssay h;
    KYRDistributedProperty& d = h.Add("MIX1", 1.0, 3.0);
    d.CalculateParameters();
    // The curve rises from 1.0 to 1.2 over the first 10 %, mean 1.1. The last cut spans 60 to 100
    // %, from 2.2 to 3.0, mean 2.6.
    EXPECT_NEAR(d.cutRecords[0].average, 1.1, 1e-9);
    EXPECT_NEAR(d.cutRecords[3].average, 2.6, 1e-9);
}

TEST(KYRDistributedProperty, OtherRulesAndTheirFailures)
{
    {  // MIX2 mixes back to the curve mean.
        CutAssay h;
        KYRDistributedProperty& d = h.Add("MIX2", 4.0, 8.0);
        d.CalculateParameters();
        // The line from 4 to 8 has a mean of 6, which both the stored bulk value and a fresh
        // mixing of the cuts must give.
        EXPECT_NEAR(d.bulkValue, 6.0, 1e-5);
        EXPECT_NEAR(Mixed(d), 6.0, 1e-5);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(d.pseudoComponents[i].second, tov::CFormatExponent3(d.cutRecords[i].value, 12, 5));
    }
    struct Failure {
        double y0, y1;
        const char* why;
    } failures[] = {{0.5, 1.5, "lnDmix is negative and mixing rule is ln based with e1"},
                    {-2.0, 1.0, "Dmix is negative and mixing rule is ln based"}};
    for (const Failure& f : failures) {
        CutAssay h;
        KYRDistributedProperty& d = h.Add("MIX2", f.y0, f.y1);
        // A value that neither curve could produce, so it is plain afterwards that a failed run
        // did not write to it.
        d.bulkValue = 42.0;
        const std::string raised = "Impossible mixing rule specification in KYRDistributedProperty::CalculateParameters - " +
                                   std::string(f.why);
        // The exception is the report with the method's name added directly behind, without a
        // space, while the report itself keeps the shorter text.
        EXPECT_EQ(Message(d), raised + "in KYRDistributedProperty::CalculateParameters");
        EXPECT_EQ(d.report, raised);
        EXPECT_EQ(d.bulkValue, 42.0);  // the old bulk value stays
        // The cut averages are worked out before the rule is applied, so the records are there
        // even when the rule fails.
        EXPECT_EQ(d.cutRecords.size(), 4u);
    }
    {  // MIX4 and MIX5 scale the cuts to the given bulk value.
        for (const char* rule : {"MIX4", "MIX5"}) {
            CutAssay h;
            KYRDistributedProperty& d = h.Add(rule, 1.0, 9.0);
            // The curve's own mean is 5. With these rules the given bulk value leads, and the cuts
            // are scaled until they mix to 7; the bulk value is an input here and must be set
            // first.
            d.bulkValue = 7.0;
            d.CalculateParameters();
            EXPECT_NEAR(d.bulkValue, 7.0, 1e-12) << rule;
            EXPECT_NEAR(Mixed(d), 7.0, 1e-12);
        }
    }
    {  // MIX3 scales the cuts so that their index mixture is the bulk value.
        CutAssay h;
        KYRDistributedProperty& d = h.Add("MIX3", 10.0, 20.0);
        d.e1 = 1.0, d.e2 = 0.05;
        d.bulkValue = 18.0;
        d.CalculateParameters();
        EXPECT_NEAR(d.bulkValue, 18.0, 0.01);
        ASSERT_EQ(d.pseudoComponents.size(), 4u);
        // With these settings the index of 18 is 10^0.9 + 18, about 25.94. Solving it backwards
        // has to return 18.
        const double index = std::pow(10.0, 0.05 * 18.0) + 18.0;
        EXPECT_NEAR(d.CalculateIndexProperty(index), 18.0, 1e-3);
    }
    {  // An index of constant value 1 cannot be inverted: no fit, -12321
       // entries, and the index failure from the bulk value's mixture.
        CutAssay h;
        KYRDistributedProperty& d = h.Add("MIX3", 10.0, 20.0);
        d.e1 = 0.0, d.e2 = 0.0;
        d.bulkValue = 15.0;
        const std::string m = Message(d);
        EXPECT_EQ(m, "Error during convergence of index calculation in KYRDistributedProperty::CalculateIndexProperty"
                     "in KYRDistributedProperty::CalculateParameters");
        ASSERT_EQ(d.pseudoComponents.size(), 4u);
        // The mark for a missing value goes through the same formatting as real values, with three
        // digits in the exponent, and comes out as text. Entries are still written for all four
        // cuts.
        EXPECT_EQ(d.pseudoComponents[0].second, "-1.23210e+004");
        EXPECT_EQ(d.bulkValue, 15.0);
    }
    {  // A rule word outside the five.
        CutAssay h;
        KYRDistributedProperty& d = h.Add("MIX9", 1.0, 3.0);
        d.bulkValue = 5.0;
        d.CalculateParameters();
        // Unlike the failures above, an unknown rule raises nothing: no component texts are
        // written and the bulk value of 5 is replaced by 0.
        EXPECT_TRUE(d.pseudoComponents.empty());
        EXPECT_EQ(d.bulkValue, 0.0);
    }
}

TEST(KYRDistributedProperty, AssayCalculationAndElementTexts)
{
    CutAssay h;
    for (auto& c : h.assay.cuts) c->formula = "";
    KYRDistributedProperty& s = h.Add("MIX1", 1.0, 3.0);
    s.name = "Sulphur";
    KYRDistributedProperty& skipped = h.Add("MIX1", 1.0, 3.0);
    // A distribution with process off is passed over completely: its bulk value of 99 stays and no
    // cut records appear.
    skipped.process = false;
    skipped.bulkValue = 99.0;
    h.assay.CalculateDistributions();
    EXPECT_EQ(skipped.bulkValue, 99.0);
    EXPECT_TRUE(skipped.cutRecords.empty());
    for (size_t i = 0; i < 4; ++i) {
        const std::string& f = h.assay.cuts[i]->formula;
        // The text for one element is "S " followed by a number 15 characters wide, 17 in all. The
        // size is part of the format, as further elements are appended right behind.
        ASSERT_EQ(f.size(), 2u + 15u) << f;
        EXPECT_EQ(f.substr(0, 2), "S ");
        // The integral over the cut, not the average.
        const double I = s.cutRecords[i].average * h.assay.cuts[i]->xvolume;
        // For the first cut this is an average of 1.1 times a volume of 0.1, so 0.11.
        EXPECT_NEAR(tov::CAtof(f.c_str() + 2), I, 1e-6);
    }
    h.assay.CalculateDistributions();  // appended again on each calculation
    // Twice 17 characters: the calculation does not clear the formulas, so whoever repeats it has
    // to empty them first, as this test does at its start.
    EXPECT_EQ(h.assay.cuts[0]->formula.size(), 34u);

    // A single cut spans the whole assay on both bases.
    CutAssay one;
    one.assay.cuts.resize(1);
    // The remaining cut must be given the whole volume, since its share was 0.1 of four cuts. It
    // then covers the full line from 1 to 3, with mean 2.
    one.assay.cuts[0]->xvolume = 1.0;
    KYRDistributedProperty& d = one.Add("MIX1", 1.0, 3.0);
    d.CalculateParameters();
    EXPECT_NEAR(d.cutRecords[0].average, 2.0, 1e-12);
    EXPECT_NEAR(d.bulkValue, 2.0, 1e-12);
}

TEST(KYRAssayFormulas, AtomCountsFromElementTexts)
{
    KYRAssay a(nullptr, false);
    // Each text is a list of element and mass amount. The cases are a normal pair, a text that
    // cannot be read, elements without carbon and a carbon amount of zero.
    struct Case {
        const char* text;
        double mw;
        const char* expected;  // nullptr: the text itself
    } cases[] = {
        {"C 85 H 15", 200.0, nullptr},
        {"X 3 Y", 150.0, nullptr},
        {"H 2 S 32.06 N 1", 100.0, nullptr},
        {"C 0 H 15", 100.0, nullptr},
    };
    for (const Case& c : cases) {
        auto cut = std::make_unique<KYROilCut>();
        cut->formula = c.text;
        cut->mw = c.mw;
        a.cuts.push_back(std::move(cut));
    }
    // The conversion depends on this setting; with "NO" the same call clears the formulas, as the
    // end of the test shows.
    a.SetBulk(kBulkEstimateFormula, "YES");
    a.EstimateFormulas();
    // Carbon and hydrogen in the ratio of their masses over atomic weights.
    const std::string& ch = a.cuts[0]->formula;
    // Each element takes 15 characters, its symbol and a number of 14, so two elements make 30 and
    // the second symbol stands at 15.
    ASSERT_EQ(ch.size(), 30u) << ch;
    EXPECT_EQ(ch[0], 'C');
    EXPECT_EQ(ch[15], 'H');
    const double nC = tov::CAtof(ch.substr(1, 14).c_str()), nH = tov::CAtof(ch.substr(16).c_str());
    // Masses are divided by atomic weights: 15 / 1.0079 = 14.88 and 85 / 12.011 = 7.08, a ratio of
    // about 2.10.
    EXPECT_NEAR(nH / nC, (15 / 1.0079) / (85 / 12.011), 1e-6);
    // The ratio fixes only the proportions; the counts are then scaled so that the masses of all
    // atoms add up to the cut's 200.
    EXPECT_NEAR(nC * 12.011 + nH * 1.0079, 200.0, 1e-4);
    // A text that does not read as element and amount pairs is left as it was, not emptied.
    EXPECT_EQ(a.cuts[1]->formula, "X 3 Y");
    // Without carbon the largest amount (hydrogen) is the reference; N before S.
    const std::string& hns = a.cuts[2]->formula;
    ASSERT_EQ(hns.size(), 45u) << hns;
    // The output has its own order: the text gives S before N, the result N before S.
    EXPECT_EQ(hns.substr(0, 1) + hns.substr(15, 1) + hns.substr(30, 1), "HNS");
    const double h = tov::CAtof(hns.substr(1, 14).c_str()), n = tov::CAtof(hns.substr(16, 14).c_str()),
                 s = tov::CAtof(hns.substr(31).c_str());
    EXPECT_NEAR(h * 1.0079 + n * 14.0067 + s * 32.06, 100.0, 1e-4);
    // Sulphur is 32.06 / 32.06 = 1 against hydrogen's 2 / 1.0079 = 1.98, so the ratio is about
    // 0.504.
    EXPECT_NEAR(s / h, 1.0 / (2 / 1.0079), 1e-6);
    // A carbon amount of zero leaves hydrogen as the reference, no NaN.
    EXPECT_EQ(a.cuts[3]->formula.substr(0, 1), "H");
    // Hydrogen then carries the whole 100, which makes about 99.2 atoms. Dividing by the carbon
    // amount would have meant dividing by zero.
    EXPECT_NEAR(tov::CAtof(a.cuts[3]->formula.c_str() + 1) * 1.0079, 100.0, 1e-4);

    a.cuts[0]->formula = "C 85 H 15";
    a.SetBulk(kBulkEstimateFormula, "NO");
    a.EstimateFormulas();
    // With "NO" every cut's formula is emptied, even the unreadable one that the first run had
    // kept.
    for (const auto& c : a.cuts) EXPECT_TRUE(c->formula.empty());
}

TEST(MixingRules, SharedByThePackageRecord)
{
    const double v[] = {2.0, 8.0}, w[] = {0.5, 0.5};
    const IndexSearchTexts texts = {"failed", "steps"};
    // The rules fetch each value by index through a callable, so a caller can mix values held in
    // its own records without copying them into an array.
    auto value = [&](size_t k) { return v[k]; };
    // For 2 and 8 at equal weights MIX1 gives the arithmetic mean 5, MIX2 the geometric mean, the
    // root of 16, so 4, and MIX4 gives 18 / 4 = 4.5. An unknown word gives 0 without an exception.
    EXPECT_NEAR(MixByRule("MIX1", 1.0, 1.0, 2, value, w, texts), 5.0, 1e-12);
    EXPECT_NEAR(MixByRule("MIX2", 1.0, 1.0, 2, value, w, texts), 4.0, 1e-12);
    EXPECT_NEAR(MixByRule("MIX4", 1.0, 1.0, 2, value, w, texts), 0.25 * (2 + 8 + 2 * 4), 1e-12);
    EXPECT_EQ(MixByRule("MIXX", 1.0, 1.0, 2, value, w, texts), 0.0);
    const double index = MixByRule("MIX3", 1.0, 0.1, 2, value, w, texts);
    // MIX3 averages the indices and then solves for the value that has this index. The average is
    // (1.585 + 2 + 6.310 + 8) / 2, about 8.95, and the mixture's own index must match it.
    EXPECT_NEAR(std::pow(10.0, 0.1 * index) + index, 0.5 * (std::pow(10.0, 0.2) + 2 + std::pow(10.0, 0.8) + 8), 1e-3);
    try {
        SolveIndexProperty(0.0, 0.0, 5.0, texts);  // 10^0 = 1 never reaches 5
        ADD_FAILURE();
    } catch (const KYRException& e) {
        // The message is the caller's first text, so each user of the shared search can report a
        // failure under its own name.
        EXPECT_STREQ(e.what(), "failed");
    }
}

}  // namespace
