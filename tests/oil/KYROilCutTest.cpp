/*
 * Holds a cut to its text form and to two of its correlations. Store writes the fields as marked
 * words, a WordTokenizer splits them, and Recall fills a fresh cut that must equal the first.
 * Hand-written texts then show what Recall does with truncated, repeated, miscounted and
 * non-numeric fields. The last test sets coefficients on a cut and compares density and heat
 * capacity with values worked out by hand.
 */
#include "oil/KYROilCut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/KYRException.h"
#include "foundation/WordTokenizer.h"

namespace {

KYROilCut RoundTrip(const KYROilCut& cut)
{
    KYROilCut copy;
    // Recall stops at the word EndCmp, so it is appended here; fields after it are not read, as
    // the nbp behind EndCmp in RecallEdgeCases shows.
    WordTokenizer reader(cut.Store() + " EndCmp ");
    copy.Recall(reader);
    return copy;
}

TEST(KYROilCut, FreshCutSurvivesStoreAndRecall)
{
    const KYROilCut fresh;
    const std::string text = fresh.Store();
    EXPECT_NE(text.find(" Beginname  NULL  Endname "), std::string::npos);
    EXPECT_NE(text.find(" BeginliqtconEq  1.0000000000000000e+002  EndliqtconEq "), std::string::npos) << text;
    EXPECT_NE(text.find(" BeginstringPropertySize  0  EndstringPropertySize "), std::string::npos);
    // The surface-tension limits are written max before min.
    EXPECT_LT(text.find("BeginsurtenTmax"), text.find("BeginsurtenTmin"));
    EXPECT_TRUE(RoundTrip(fresh) == fresh);
}

TEST(KYROilCut, FilledCutSurvivesStoreAndRecall)
{
    KYROilCut cut;
    cut.name = "NBP 350";
    cut.family = "OIL";
    cut.formula = "C10H22";
    cut.xmol = 0.125;
    cut.tc = 617.7;
    cut.surtenTmin = 200.0;
    cut.liqtconEq = 7;
    cut.stringProperties = {{"Source", "lab"}, {"Empty", ""}};
    cut.doubleProperties = {{"Kw", "11.8"}};
    const KYROilCut copy = RoundTrip(cut);
    EXPECT_TRUE(copy == cut);
    EXPECT_EQ(copy.stringProperties[1].second, "");
}

TEST(KYROilCut, RecallEdgeCases)
{
    struct Case {
        const char* text;
        int liqtconEq;
        size_t stringPairs;
        double nbp;
    } cases[] = {
        // a text cut off before "EndCmp" reads to its end
        {" Beginnbp  3.5e+002  Endnbp  BeginliqtconEq  7.9", 7, 0, 350.0},
        {" BeginliqtconEq  -7.9  EndliqtconEq ", -7, 0, -12321.0},
        // two pairs, twice: the list grows
        {" BeginstringPropertySize  2  EndstringPropertySize  a 1 b 2 "
         " BeginstringPropertySize  2  EndstringPropertySize  c 3 d 4  EndCmp  Beginnbp 1 Endnbp",
         100, 4, -12321.0},
        // a count larger than the text reads what is there; a negative one nothing
        {" BeginstringPropertySize  1000000000  EndstringPropertySize  a 1", 100, 1, -12321.0},
        {" BeginstringPropertySize  -3  EndstringPropertySize  Beginnbp  0  Endnbp ", 100, 0, 0.0},
    };
    for (const auto& c : cases) {
        // A fresh cut for each case: fields its text does not mention must still show the
        // defaults, 100 for liqtconEq and -12321 for nbp.
        KYROilCut cut;
        WordTokenizer reader(c.text);
        cut.Recall(reader);
        // Fractions are cut off towards zero, not rounded: 7.9 gives 7 and -7.9 gives -7.
        EXPECT_EQ(cut.liqtconEq, c.liqtconEq) << c.text;
        EXPECT_EQ(cut.stringProperties.size(), c.stringPairs) << c.text;
        EXPECT_EQ(cut.nbp, c.nbp) << c.text;
    }
}

// A recalled cut becomes compound data: a number field that is no finite
// number, or an equation number beyond int, is refused naming the field.
TEST(KYROilCut, RecallRefusesNumbersThatAreNone)
{
    // A number of 180 nines still fits a double, so it meets the int limits, while 1e999 overflows
    // to infinity and is refused earlier as no whole number.
    const std::string digits(180, '9');
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {" Beginnbp  abc  Endnbp ", "nbp abc is not a number"},
        {" Beginxmol  nan  Endxmol ", "xmol nan must be a finite number"},
        {" Beginmw  -inf  Endmw ", "mw -inf must be a finite number"},
        {" BeginliqtconEq  1e999  EndliqtconEq ", "liqtconEq 1e999 must be a whole number"},
        {" BeginliqtconEq  " + digits + "  EndliqtconEq ",
         "liqtconEq " + digits + " must lie within -2147483648 and 2147483647"},
        {" BegindoublePropertySize  1  EnddoublePropertySize  Acentric nan ", "Acentric nan must be a finite number"},
    };
    for (const auto& c : cases) {
        KYROilCut cut;
        WordTokenizer reader(c.text);
        try {
            cut.Recall(reader);
            ADD_FAILURE() << "no refusal: " << c.text;
        } catch (const KYRException& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.text;
        }
    }
}

TEST(KYROilCut, Correlations)
{
    KYROilCut cut;
    cut.rackettA = 800.0;
    cut.rackettB = 0.27;
    cut.rackettN = 0.2857;
    cut.rackettTc = 600.0;
    EXPECT_EQ(cut.LiquidDensityAt(600.0), 800.0);
    // Above rackettTc the term 1 - T/Tc turns negative and its fractional power would be no
    // number, so the density must stay at rackettA, its value at 600.
    EXPECT_EQ(cut.LiquidDensityAt(700.0), 800.0);
    // With T/Tc = 300/600 the exponent is -(0.5^0.2857), about -0.82, which gives roughly 2342.
    EXPECT_DOUBLE_EQ(cut.LiquidDensityAt(300.0), 800.0 * std::pow(0.27, -std::pow(0.5, 0.2857)));
    cut.cpa = 10.0;
    cut.cpb = 0.5;
    cut.cpc = 1e-3;
    cut.cpd = 0.0;
    cut.cpe = 0.0;
    // The terms are cpa, cpb * 300 = 150 and cpc * 300^2 = 90, together 250; the zero cpd and cpe
    // drop out.
    EXPECT_DOUBLE_EQ(cut.IdealGasHeatCapacityAt(300.0), 10.0 + 150.0 + 90.0);
}

}  // namespace
