// Report calculations of liquid-liquid, partial-pressure, activity and
// property data and the phase-diagram curve, on data derived from the
// project's own NRTL and Peng-Robinson packages at known parameters.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "RegressionExperimentFixture.h"
#include "regression/RegressionText.h"

using tov::regression::Format;

namespace {

// Feeds the report calculations with measurements made by the very model under test, so that the
// right answers are known beforehand. A test sets the feed on the property set's regression
// package, calculates a point or a property, and turns the result into a data row with Row,
// sometimes shifted by a known amount. Prepare then derives the kind from the field names and
// CalculateExperiments fills pointOutputText and summaryText, which are searched for tags or
// parsed back into numbers. Results are taken from the package before its next calculation, and
// name, phase and report style are set before the report is calculated. The number -12321 marks a
// missing value throughout.
constexpr char kNrtl[] = "NRTL/Ideal/HC";
constexpr char kNrtlMatrix[] = "KYRNRTLIdeal";

class LiquidExperiments : public RegressionExperiment {
protected:
    // Methanol and heptane under NRTL with tau 3 both ways and alpha 0.2:
    // two liquids near 300 K.
    KYRPropertySet& NrtlSet()
    {
        KYRPropertySet& set = Set({"METHANOL", "N-HEPTANE"}, kNrtl);
        for (long pane = 0; pane < 4; ++pane) {
            // Pane 0 takes the 3.0 and pane 3 the 0.2; panes 1 and 2 are set to 0. The matrix
            // keeps (0, 1) and (1, 0) apart, so both directions are written.
            const double value = pane == 0 ? 3.0 : pane == 3 ? 0.2 : 0.0;
            Pair(set, kNrtlMatrix, 0, 1, pane, value);
            Pair(set, kNrtlMatrix, 1, 0, pane, value);
        }
        return set;
    }
    // Joins the values with single blanks; the separator is left out while the row is still empty,
    // so no row starts with a blank. Thirteen significant digits keep the loss from the passage
    // through text far below the tolerances of 1e-5 and 1e-6 used by the checks.
    static std::string Row(std::initializer_list<double> values)
    {
        std::string row;
        for (double v : values) row += (row.empty() ? "" : " ") + Format("%.12e", v);
        return row;
    }
    // The numbers of a text in order.
    static std::vector<double> Numbers(const std::string& text)
    {
        std::istringstream in(text);
        std::vector<double> out;
        // std::stod throws on a word that does not start with a number, so a caller must cut the
        // text where only numbers follow, for instance at the last row of a table.
        for (std::string word; in >> word;) out.push_back(std::stod(word));
        return out;
    }
};

TEST_F(LiquidExperiments, LiquidPhasesMatchTheNearerExperimentalLiquid)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"}, "Peng-Robinson");
    KYRDataSet& d = Points(set, {}, {});
    // Prepare is not run here, so the count is set by hand; the fractions are passed as bare
    // pointers, which carry no length.
    d.compoundCount = 2;
    const struct {
        std::vector<double> a, b, calculated;
        bool nearerA;
    } cases[] = {
        {{0.1, 0.9}, {0.9, 0.1}, {0.12, 0.88}, true},
        {{0.1, 0.9}, {0.9, 0.1}, {0.85, 0.15}, false},
        {{0.2, 0.8}, {0.6, 0.4}, {0.4, 0.6}, false},  // equal distances
    };
    // The second liquid comes first and the first liquid last; true means that the calculated
    // liquid belongs to the last argument. In the first case 0.12 is 0.02 away from a's 0.1 but
    // 0.78 away from b's 0.9, hence true.
    for (const auto& c : cases)
        EXPECT_EQ(d.MatchLiquidPhases(c.b.data(), c.calculated.data(), c.a.data()), c.nearerA) << c.calculated[0];
}

// Two NRTL liquids of known composition, given once in the package's order
// and once swapped: both rows compare like with like, so every deviation is
// nil; a text report writes the table too.
TEST_F(LiquidExperiments, LiquidLiquidRowsFromTheNrtlPackage)
{
    regressionCase.ReportStyle = "text";
    KYRPropertySet& set = NrtlSet();
    KYRRegPack& pack = *set.regPack;
    std::vector<std::string> rows;
    for (double t : {300.0, 310.0}) {
        pack.feed = {0.5, 0.5};
        // Code 0 is the flash at given pressure and temperature, and 1 means success. A failure
        // ends the test, since the rows below would be built from meaningless fractions.
        ASSERT_EQ(pack.CalculatePoint(0, 0, nullptr, 0, kStandardPressure, t, 0.0, 0, nullptr), 1);
        // A flash that found the same liquid twice would make the swap below invisible, so a clear
        // gap between the two is demanded first.
        ASSERT_GT(std::fabs(pack.liquid1[0] - pack.liquid2[0]), 0.5);
        // Copies, because the flash of the next temperature writes into the same two vectors.
        const std::vector<double> a = pack.liquid1, b = pack.liquid2;
        // At 300 K the columns follow the package's order, at 310 K they are exchanged. Unless the
        // report matches the phases by composition, the second row would show deviations above
        // 0.5.
        rows.push_back(t == 300.0 ? Row({t, kStandardPressure, a[0], a[1], b[0], b[1]})
                                  : Row({t, kStandardPressure, b[0], b[1], a[0], a[1]}));
    }
    KYRDataSet& d = Points(set, {"Temperature", "Pressure", "molefractionL1", "molefractionL2"}, rows);
    d.Prepare();
    // The kind follows from the four field names alone. Another kind would write another table, so
    // nothing after this would make sense.
    ASSERT_EQ(d.kind, "TPXX");
    d.CalculateExperiments();
    const std::string& out = d.pointOutputText;
    // Position 0 means that the output opens with this heading. Each name is padded to 20
    // characters, and the 92 blanks after it make 112, the width of eight titles of 14 characters,
    // so the second name stands above the second group of titles.
    EXPECT_EQ(out.find("\n\n      METHANOL            " + std::string(92, ' ') + "N-HEPTANE           \n      X1Exp"), 0u)
        << out;
    EXPECT_EQ(Count(out, "X1Exp         X1Calc        X1Delta       X1Error       X2Exp"), 2u);
    // Points are numbered from 0 in a field of four characters after the line break.
    const size_t first = out.find("\n   0 "), second = out.find("\n   1 ");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // The second row is the last one, so everything from there to the end of the text is numeric.
    const std::vector<double> row = Numbers(out.substr(second));
    ASSERT_EQ(row.size(), 17u);  // point number, then 4 x 2 for each liquid
    // The summary holds two numbers for each component: four here, six in the test with three
    // components.
    const std::vector<double> summary = Numbers(d.summaryText);
    ASSERT_EQ(summary.size(), 4u);
    for (double s : summary) EXPECT_LT(s, 1e-5) << d.summaryText;
}

// Three components: twelve numbers for each liquid in a row, the eight
// titles once per component.
TEST_F(LiquidExperiments, LiquidLiquidRowsOfThreeComponents)
{
    KYRPropertySet& set = Set({"METHANOL", "N-HEPTANE", "N-HEXANE"}, kNrtl);
    // Methanol gets the strong interaction with both alkanes, as in the two-component set, so the
    // mixture splits again.
    for (long k : {1L, 2L})
        for (long pane = 0; pane < 4; ++pane) {
            const double value = pane == 0 ? 3.0 : pane == 3 ? 0.2 : 0.0;
            Pair(set, kNrtlMatrix, 0, k, pane, value);
            Pair(set, kNrtlMatrix, k, 0, pane, value);
        }
    // The two alkanes get a tau of 0. As G = exp(-alpha tau) is then 1 whatever alpha is, the 0.3
    // has no effect and the alkanes behave ideally towards each other.
    for (long pane = 0; pane < 4; ++pane) {
        Pair(set, kNrtlMatrix, 1, 2, pane, pane == 3 ? 0.3 : 0.0);
        Pair(set, kNrtlMatrix, 2, 1, pane, pane == 3 ? 0.3 : 0.0);
    }
    KYRRegPack& pack = *set.regPack;
    // Methanol keeps its half of the feed and the alkanes share the other half.
    pack.feed = {0.5, 0.25, 0.25};
    ASSERT_EQ(pack.CalculatePoint(0, 0, nullptr, 0, kStandardPressure, 300.0, 0.0, 0, nullptr), 1);
    ASSERT_GT(std::fabs(pack.liquid1[0] - pack.liquid2[0]), 0.5);
    const std::vector<double> a = pack.liquid1, b = pack.liquid2;
    // A composition field is named once but takes one column for each component, so four fields
    // cover 2 + 3 + 3 = 8 values.
    KYRDataSet& d = Points(set, {"Temperature", "Pressure", "molefractionL1", "molefractionL2"},
                           {Row({300.0, kStandardPressure, a[0], a[1], a[2], b[0], b[1], b[2]})});
    d.Prepare();
    d.CalculateExperiments();
    const std::string& out = d.pointOutputText;
    EXPECT_EQ(Count(out, "X1Exp         X1Calc        X1Delta       X1Error       X2Exp"), 3u);
    EXPECT_EQ(Count(out, "X2Error       X1Exp"), 2u);  // joined by seven blanks
    const size_t row = out.find("\n   0 ");
    ASSERT_NE(row, std::string::npos) << out;
    // One point number and eight columns for each of three components: 1 + 3 x 8 = 25.
    EXPECT_EQ(Numbers(out.substr(row)).size(), 25u);
    EXPECT_EQ(Numbers(d.summaryText).size(), 6u);
}

TEST_F(LiquidExperiments, PartialPressuresFromTheNrtlPackage)
{
    KYRPropertySet& set = NrtlSet();
    KYRRegPack& pack = *set.regPack;
    std::vector<std::string> rows;
    for (double x : {0.005, 0.995}) {
        pack.feed = {x, 1.0 - x};
        // Code 6 finds the bubble pressure at a given temperature; the unknown pressure is passed
        // as -12321 and read from the package afterwards.
        ASSERT_EQ(pack.CalculatePoint(6, 0, nullptr, 0, -12321.0, 300.0, 0.0, 0, nullptr), 1);
        // The partial pressure is total pressure times methanol's vapour fraction. Adding 0.01 to
        // its logarithm gives each of these two rows a known deviation of that size.
        rows.push_back(Row({300.0, x, 1.0 - x, std::log(pack.pressure * pack.vapour[0]) + 0.01}));
    }
    rows.push_back(Row({300.0, 0.0, 1.0, 1.0}));  // no methanol: its partial pressure is 0
    KYRDataSet& d = Points(set, {"Temperature", "molefractionL1", "PartialPressure"}, rows);
    d.PartialPressureComponent = "METHANOL";
    d.Prepare();
    ASSERT_EQ(d.kind, "XTPi");
    d.CalculateExperiments();
    const std::string& out = d.pointOutputText;
    EXPECT_EQ(out.find("\n\nPoint    T Exp [K]      x(1) Exp      x(2) Exp    lnPi Delta      lnPi Exp     lnPi Calc      lnPi Dev"), 0u) << out;
    const std::vector<double> last = Numbers(out.substr(out.find("\n   2 ")));
    // The columns are those of the heading above: index 6 is lnPi Calc and index 7 lnPi Dev. The
    // logarithm of a zero partial pressure does not exist, so -150 is written for it, and with a
    // measured 1.0 the deviation becomes -150 - 1 = -151.
    ASSERT_EQ(last.size(), 8u);
    EXPECT_EQ(last[6], -150.0);
    EXPECT_EQ(last[7], -151.0);
    const std::vector<double> summary = Numbers(d.summaryText);
    ASSERT_EQ(summary.size(), 2u);
    // The average is taken over magnitudes, so the -151 enters as 151 and the result is about
    // 50.34. The point without methanol is counted like the others.
    EXPECT_NEAR(summary[1], (0.01 + 0.01 + 151.0) / 3.0, 1e-6);

    // No flash succeeds: the columns are starred and the averages -12321.
    KYRDataSet& none = Points(set, {"Temperature", "molefractionL1", "PartialPressure"}, {Row({5000.0, 0.5, 0.5, 1.0})});
    none.PartialPressureComponent = "METHANOL";
    none.Prepare();
    none.CalculateExperiments();
    EXPECT_NE(none.pointOutputText.find(" ************* *************"), std::string::npos);
    EXPECT_EQ(none.summaryText, "-1.23210e+004 -1.23210e+004");
}

// Measured activity coefficients from the Peng-Robinson liquid by
// ln gamma = ln phi + ln P - ln f0, two of them shifted: the averages divide
// by every point, also where a zero fraction left a component out.
TEST_F(LiquidExperiments, ActivityCoefficientsAgainstTheirIdentity)
{
    KYRPropertySet& set = Set({"N-HEXANE", "ETHANOL"}, "Peng-Robinson");
    KYRRegPack& pack = *set.regPack;
    // Only two values are off: ethanol by 0.1 in the first point and hexane by 0.3 in the second.
    // The third point has no hexane at all.
    const double xs[3] = {0.3, 0.7, 0.0}, shift[3][2] = {{0.0, 0.1}, {0.3, 0.0}, {0.0, 0.0}};
    std::vector<std::string> rows;
    for (int k = 0; k < 3; ++k) {
        // CalculateArrayProperty gets just a property number, a phase and the output array, so the
        // state has to be put into these members before the call.
        pack.feed = {xs[k], 1.0 - xs[k]};
        pack.temperature = 320.0;
        pack.pressure = kStandardPressure;
        double lnPhi[2], lnF0[2];
        // In phase 1, the liquid, property 4 gives ln phi of the compounds in the mixture and
        // property 6 gives ln f0, the two terms the identity needs.
        ASSERT_EQ(pack.CalculateArrayProperty(4, 1, lnPhi), 1);
        ASSERT_EQ(pack.CalculateArrayProperty(6, 1, lnF0), 1);
        // The shift is added to gamma itself and not to its logarithm, so it reappears unchanged
        // as the deviation in gamma.
        const double g0 = std::exp(lnPhi[0] + std::log(kStandardPressure) - lnF0[0]) + shift[k][0];
        const double g1 = std::exp(lnPhi[1] + std::log(kStandardPressure) - lnF0[1]) + shift[k][1];
        rows.push_back(Row({320.0, kStandardPressure, xs[k], 1.0 - xs[k], g0, g1}));
    }
    KYRDataSet& d = Points(set, {"Temperature", "Pressure", "molefractionL1", "Gamma"}, rows);
    d.Prepare();
    ASSERT_EQ(d.kind, "GAMMA");
    d.CalculateExperiments();
    const std::string& out = d.pointOutputText;
    EXPECT_EQ(Count(out, "<FlashType>DirectActivityCoefficient</FlashType>"), 3u);
    // At a zero fraction the model value is written as missing. The vapour fraction is missing as
    // well, because the data have no vapour field.
    EXPECT_NE(out.find("<X>0.0000000e+000</X> <Y>-1.2321000e+004</Y> <GAMMA>-1.2321000e+004</GAMMA>"),
              std::string::npos) << out;
    const std::vector<std::string> expected = {"AADGAMMA", "AAPEGAMMA"};
    double aad[2];
    for (int i = 0; i < 2; ++i) {
        // Each component has its own summary line, so the second search starts behind the first
        // line break. The tag is 10 characters long and std::stod stops at the closing one.
        const size_t at = d.summaryText.find("<AADGAMMA>", i == 0 ? 0 : d.summaryText.find("\n") + 1);
        aad[i] = std::stod(d.summaryText.substr(at + 10));
    }
    // Hexane was shifted once by 0.3, which gives 0.1 over three points, and ethanol once by 0.1,
    // which gives 0.0333. Leaving the hexane-free point out of the divisor would give 0.15 for
    // hexane.
    EXPECT_NEAR(aad[0], 0.3 / 3.0, 1e-6) << d.summaryText;
    EXPECT_NEAR(aad[1], 0.1 / 3.0, 1e-6);
    EXPECT_NE(d.summaryText.find("<NumberOfActivityCoefficientPointsForErrorAnalysis>3<"), std::string::npos);

    // A text report writes nothing for activity data.
    regressionCase.ReportStyle = "text";
    KYRDataSet& text = Points(set, {"Temperature", "Pressure", "molefractionL1", "Gamma"}, rows);
    text.Prepare();
    text.CalculateExperiments();
    EXPECT_TRUE(text.pointOutputText.empty());
    EXPECT_TRUE(text.summaryText.empty());
}

// The NRTL liquid answers its activity coefficients: every model value is
// defined and each compound's deviation is |gamma_model - gamma_data|.
TEST_F(LiquidExperiments, ActivityCoefficientsOfTheNrtlLiquid)
{
    KYRPropertySet& set = NrtlSet();
    KYRDataSet& d = Points(set, {"Temperature", "Pressure", "molefractionL1", "Gamma"},
                         {Row({300.0, kStandardPressure, 0.5, 0.5, 2.0, 2.0})});
    d.Prepare();
    d.CalculateExperiments();
    EXPECT_EQ(Count(d.pointOutputText, "<GAMMAC>-1.2321000e+004</GAMMAC>"), 0u) << d.pointOutputText;
    std::vector<double> model, aad;
    // Every search resumes one character after the last hit, so each tag is met once; the 8 skips
    // the tag itself.
    for (size_t at = d.pointOutputText.find("<GAMMAC>"); at != std::string::npos;
         at = d.pointOutputText.find("<GAMMAC>", at + 1))
        model.push_back(std::stod(d.pointOutputText.substr(at + 8)));
    for (size_t at = d.summaryText.find("<AADGAMMA>"); at != std::string::npos;
         at = d.summaryText.find("<AADGAMMA>", at + 1))
        aad.push_back(std::stod(d.summaryText.substr(at + 10)));
    ASSERT_EQ(model.size(), 2u) << d.pointOutputText;
    ASSERT_EQ(aad.size(), 2u) << d.summaryText;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(std::isfinite(model[i]) && model[i] > 0.0) << model[i];
        // With a single point the average is the deviation itself, so it must equal the distance
        // of the model value from the measured 2.0.
        EXPECT_NEAR(aad[i], std::fabs(model[i] - 2.0), 1e-6) << i;
    }
}

// The look-up distinguishes upper and lower case: HE is 42, while he is as unknown as an empty
// name and answers -12321.
TEST_F(LiquidExperiments, PhysicalPropertyIds)
{
    const struct {
        const char* name;
        int32_t id;
    } cases[] = {{"HE", 42}, {"SE", 43}, {"CPE", 44}, {"CVE", 45}, {"GE", 46}, {"AE", 47}, {"UE", 48}, {"VE", 49},
                 {"SoS", 22}, {"MassDensity", 3}, {"DynamicViscosity", 19}, {"Gamma", 5}, {"he", -12321},
                 {"", -12321}};
    for (const auto& c : cases) EXPECT_EQ(PhysicalPropertyId(c.name), c.id) << c.name;
}

// Mass densities of the NRTL package's vapour at the measured vapour
// fractions; then excess enthalpies, which this package cannot give.
TEST_F(LiquidExperiments, PhysicalPropertyOfTheChosenPhase)
{
    KYRPropertySet& set = NrtlSet();
    KYRRegPack& pack = *set.regPack;
    std::vector<std::string> rows;
    for (double y : {0.2, 0.6}) {
        pack.feed = {y, 1.0 - y};
        pack.temperature = 400.0;
        pack.pressure = kStandardPressure;
        // Property 3 is the MassDensity of the table of ids and phase 0 the vapour; the result is
        // left in the package's value member.
        ASSERT_EQ(pack.CalculateScalarProperty(3, 0), 1);
        rows.push_back(Row({400.0, kStandardPressure, y, 1.0 - y, pack.value}));
    }
    KYRDataSet& d = Points(set, {"Temperature", "Pressure", "molefractionV", "PhysicalProperty"}, rows);
    // The field name says only that some property was measured; this name and the phase decide
    // which one is calculated and for which phase. Both are therefore set before Prepare.
    d.PhysicalPropertyName = "MassDensity";
    d.phase = "vapor";
    d.Prepare();
    ASSERT_EQ(d.kind, "PHYSPROP");
    d.CalculateExperiments();
    const std::string& out = d.pointOutputText;
    // With the vapour chosen the composition is written as Y, and no X1 may appear.
    EXPECT_NE(out.find("\n            <Y>2.0000000e-001</Y><Y>8.0000000e-001</Y>\n            <PROPD>"),
              std::string::npos) << out;
    EXPECT_EQ(out.find("<X1>"), std::string::npos);
    const size_t at = d.summaryText.find("<AAPROPE>");
    ASSERT_NE(at, std::string::npos) << d.summaryText;
    EXPECT_LT(std::stod(d.summaryText.substr(at + 9)), 1e-6);
    EXPECT_NE(d.summaryText.find("<NumberOfPropertyPointsForErrorAnalysis>2<"), std::string::npos);

    KYRDataSet& he = Points(set, {"Temperature", "Pressure", "molefractionL1", "PhysicalProperty"},
                          {Row({300.0, kStandardPressure, 0.5, 0.5, 100.0})});
    he.PhysicalPropertyName = "HE";
    he.Prepare();
    he.CalculateExperiments();
    // The measured 100 is kept while the model value and the deviation are both written as
    // missing.
    EXPECT_NE(he.pointOutputText.find("<PROP>1.0000000e+002</PROP> <PROPC>-1.2321000e+004</PROPC>"), std::string::npos)
        << he.pointOutputText;
    EXPECT_NE(he.pointOutputText.find("<X1>5.0000000e-001</X1><X1>5.0000000e-001</X1>"), std::string::npos);
    EXPECT_NE(he.pointOutputText.find("<PROPD>-1.2321000e+004</PROPD>"), std::string::npos);
    // With no usable point these averages are written as 0, unlike those of the partial pressures,
    // which become -12321.
    EXPECT_EQ(he.summaryText.find("\n      <APROPD>0.0000000e+000</APROPD> <APROPE>0.0000000e+000</APROPE> <AAPROPD>"
                                  "0.0000000e+000</AAPROPD> <AAPROPE>0.0000000e+000</AAPROPE>"),
              0u) << he.summaryText;
}

// An isobaric Peng-Robinson binary: the model's curve has 101 points from
// Z = 0 to 1 at the first point's pressure; three components draw none.
TEST_F(LiquidExperiments, PhaseDiagramCurveOfTwoComponents)
{
    KYRPropertySet& set = Set({"N-HEXANE", "N-HEPTANE"}, "Peng-Robinson");
    KYRRegPack& pack = *set.regPack;
    std::vector<std::string> rows;
    for (double x : {0.3, 0.6}) {
        pack.feed = {x, 1.0 - x};
        // Code 2 is the counterpart at given pressure: it finds the bubble temperature, so the
        // temperature is passed as -12321.
        ASSERT_EQ(pack.CalculatePoint(2, 0, nullptr, 0, kStandardPressure, -12321.0, 0.0, 0, nullptr), 1);
        rows.push_back(Row({pack.temperature, kStandardPressure, x, 1.0 - x, pack.vapour[0], pack.vapour[1]}));
    }
    // The expected midpoint of the curve is calculated directly before the report runs, because
    // the report uses the same package.
    pack.feed = {0.5, 0.5};
    ASSERT_EQ(pack.CalculatePoint(2, 0, nullptr, 0, kStandardPressure, -12321.0, 0.0, 0, nullptr), 1);
    const double halfBubble = pack.temperature, halfY = pack.vapour[0];

    KYRDataSet& d = Points(set, {"Temperature", "Pressure", "molefractionL1", "molefractionV"}, rows);
    d.Prepare();
    d.CalculateExperiments();
    const std::string& out = d.pointOutputText;
    EXPECT_EQ(Count(out, "<TBubbleCalculated>"), 101u);
    EXPECT_EQ(Count(out, "<TDewCalculated>-1.2321000e+004"), 0u);
    double z = 0.0;
    // The sum of a hundred steps of 0.01 is not exactly 1, but eight significant digits hide the
    // difference, so the last point still prints as 1.
    for (int k = 0; k <= 100; ++k, z += 0.01)
        EXPECT_NE(out.find(Format("<Z name=\"Z-N-HEXANE\">%14.7e</Z>", z)), std::string::npos) << k;
    const std::string half = Format("<Z name=\"Z-N-HEXANE\">%14.7e</Z> <YCalculated name=\"YCalculated-N-HEXANE\">", 0.5);
    const size_t at = out.find(half);
    ASSERT_NE(at, std::string::npos);
    // A number fills 14 characters; 19 is the length of the temperature tag. The blank in between
    // lets Numbers see two words, the vapour fraction and the bubble temperature at Z = 0.5.
    const std::vector<double> values = Numbers(out.substr(at + half.size(), 14) + " " +
                                               out.substr(out.find("<TBubbleCalculated>", at) + 19, 14));
    EXPECT_NEAR(values[0], halfY, 1e-6);
    EXPECT_NEAR(values[1], halfBubble, 1e-4);

    KYRPropertySet& three = Set({"N-HEXANE", "N-HEPTANE", "N-OCTANE"}, "Peng-Robinson");
    KYRDataSet& t = Points(three, {"Temperature", "Pressure", "molefractionL1", "molefractionV"},
                         {Row({360.0, kStandardPressure, 0.3, 0.3, 0.4, 0.5, 0.3, 0.2}),
                          Row({365.0, kStandardPressure, 0.2, 0.3, 0.5, 0.4, 0.3, 0.3})});
    t.Prepare();
    t.CalculateExperiments();
    EXPECT_NE(t.pointOutputText.find("Analysis-T"), std::string::npos);
    // Leaving out the opening bracket makes the search cover the closing tag too.
    EXPECT_EQ(t.pointOutputText.find("TBubbleCalculated>"), std::string::npos);
}

}  // namespace
