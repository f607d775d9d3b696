// The thermodynamic consistency test on an isobaric Peng-Robinson binary,
// consistent by construction, and on the data it must refuse.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "RegressionExperimentFixture.h"
#include "regression/RegressionText.h"

using tov::regression::Format;

namespace {

// Makes its experimental data with the same package that later judges them, so a failed verdict
// points to the test's arithmetic and not to the data.
class ConsistencyTest : public RegressionExperiment {
protected:
    // Bubble points of hexane and heptane at 101.325 kPa for each liquid
    // fraction of hexane.
    KYRDataSet& Binary(const std::vector<double>& xs)
    {
        KYRPropertySet& set = Set({"N-HEXANE", "N-HEPTANE"}, "Peng-Robinson");
        KYRRegPack& pack = *set.regPack;
        std::vector<std::string> rows;
        for (double x : xs) {
            // At the bubble point the liquid still has the feed's composition, so x goes in as the
            // feed, and the temperature and vapour are read back from the pack.
            pack.feed = {x, 1.0 - x};
            EXPECT_EQ(pack.CalculatePoint(2, 0, nullptr, 0, kStandardPressure, -12321.0, 0.0, 0, nullptr), 1);
            // Six numbers serve four variables, since each mole fraction variable takes one column
            // per component. Thirteen significant digits keep rounding in the text far below the
            // tolerances.
            rows.push_back(Format("%.12e %.12e %.12e %.12e %.12e %.12e", pack.temperature, kStandardPressure, x,
                                  1.0 - x, pack.vapour[0], pack.vapour[1]));
        }
        KYRDataSet& d = Points(set, {"Temperature", "Pressure", "molefractionL1", "molefractionV"}, rows);
        // With this set, CalculateExperiments ends its output with the consistency report.
        d.consistencyTest = true;
        d.Prepare();
        return d;
    }
    // A missing label gives NaN, which fails both the equality and the less-than checks, so a lost
    // line cannot pass unnoticed.
    static double After(const std::string& text, const std::string& label, size_t from = 0)
    {
        const size_t at = text.find(label, from);
        return at == std::string::npos ? std::nan("") : std::stod(text.substr(at + label.size()));
    }
};

TEST_F(ConsistencyTest, DerivedIsobaricBinaryIsConsistent)
{
    KYRDataSet& d = Binary({0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
    ASSERT_EQ(d.kind, "TPXY");
    ASSERT_EQ(d.VleSubtype(), "TXY");
    d.CalculateExperiments();
    const std::string& out = d.pointOutputText;
    const size_t start = out.find("\nRedlichKister Polynomial Degree = 0");
    ASSERT_NE(start, std::string::npos) << out.substr(out.size() - 400);
    const std::string report = out.substr(start);
    // The pure-heptane point makes no record.
    EXPECT_EQ(d.consistencyRecords.size(), 9u);
    // Repeats the choice of degree from the printed sums. The strict comparison keeps the lower
    // degree on a tie.
    double best = 1e38;
    int bestDegree = -1;
    size_t at = 0;
    for (int degree = 0; degree <= 4; ++degree) {
        // Searching on from the last match proves the degrees come in order and ties the values
        // read next to this degree.
        at = report.find(Format("\nRedlichKister Polynomial Degree = %d\n\nRedlichKister Coefficients", degree), at);
        ASSERT_NE(at, std::string::npos) << degree;
        // Nine records less the degree: 9 at degree 0, down to 5 at degree 4.
        EXPECT_EQ(After(report, "\nDegrees of Freedom    = ", at), 9 - degree);
        const double ss = After(report, "\nSum of Squares        = ", at);
        if (ss < best) {
            best = ss;
            bestDegree = degree;
        }
    }
    EXPECT_EQ(report.find("\nRedlichKister Polynomial Degree = 5"), std::string::npos);
    const size_t summary = report.find("\n\nConsistency Test Summary\nTest Method             = vanNess");
    ASSERT_NE(summary, std::string::npos);
    EXPECT_EQ(After(report, "\nOptimal RedlichKister Degree = ", summary), bestDegree);
    EXPECT_EQ(d.optimalDegree, bestDegree);
    EXPECT_NE(report.find(Format("\nCoefficient[%d]          = ", bestDegree), summary), std::string::npos);
    EXPECT_NE(report.find("\nThermodynamically Consistent:\n                                Calculated    Tolerance"
                          "\nVapor Composition Error        "),
              std::string::npos) << report.substr(summary);
    EXPECT_LT(d.consistencyVapourError, 0.01);
    EXPECT_LT(d.consistencyPressureError, 1.0);
    EXPECT_NE(report.find("+1.00000e-002 (mole fraction)"), std::string::npos);
    EXPECT_NE(report.find("+1.00000e+000 (kPa)"), std::string::npos);

    // A second report tests the same data afresh.
    d.pointOutputText.clear();
    d.CalculateExperiments();
    // Nine again and not eighteen: the records are rebuilt, not appended.
    EXPECT_EQ(d.consistencyRecords.size(), 9u);
    EXPECT_NE(d.pointOutputText.find("\nThermodynamically Consistent:"), std::string::npos);
}

TEST_F(ConsistencyTest, DataThatCannotBeTested)
{
    const std::string message = "\nDataset does not allow for thermodynamic consistency test";
    // Five records are too few, while six are enough in AnyMethodTextRunsTheSameTest, so the two
    // tests fix the limit from both sides.
    KYRDataSet& five = Binary({0.1, 0.3, 0.5, 0.7, 0.9});
    five.CalculateExperiments();
    const std::string& out = five.pointOutputText;
    ASSERT_GE(out.size(), message.size());
    EXPECT_EQ(out.substr(out.size() - message.size()), message);
    EXPECT_EQ(out.find("RedlichKister"), std::string::npos);

    // Six points, but one with no heptane in the vapour: five records.
    KYRDataSet& six = Binary({0.1, 0.3, 0.5, 0.7, 0.9, 0.95});
    // Changed after Prepare, directly in the prepared fractions. Index 5 is the point at x = 0.95.
    six.vapourFractions[5] = {1.0, 0.0};
    EXPECT_EQ(six.ConsistencyTestReport(), message);
    EXPECT_EQ(six.consistencyRecords.size(), 5u);
}

TEST_F(ConsistencyTest, AnyMethodTextRunsTheSameTest)
{
    KYRDataSet& d = Binary({0.1, 0.2, 0.4, 0.6, 0.8, 0.9});
    // The name is only printed in the summary; the Redlich-Kister fits run as before.
    d.consistencyType = "Herington";
    const std::string report = d.ConsistencyTestReport();
    EXPECT_NE(report.find("\nTest Method             = Herington\nOptimal RedlichKister Degree = "), std::string::npos)
        << report;
    EXPECT_NE(report.find("\nThermodynamically Consistent:"), std::string::npos);
}

// Fits whose sums of squares are all NaN improve nothing: the summary
// still names degree 0 with its own coefficient, and the data fail.
TEST_F(ConsistencyTest, NoImprovingFitStartsFromDegreeZero)
{
    KYRDataSet& d = Binary({0.1, 0.2, 0.4, 0.6, 0.8, 0.9});
    KYRConsistencyRecord r;
    // One NaN pressure makes the sum of squares NaN, and no comparison with NaN is true, so no
    // degree can count as better.
    r.P = std::numeric_limits<double>::quiet_NaN();
    r.xa = r.xb = r.ya = r.yb = 0.5;
    r.phiA = r.phiB = r.f0A = r.f0B = 1.0;
    d.consistencyRecords.assign(6, r);
    // A stale value from an earlier run: the fit of degree 0 has to reset it, or the summary would
    // name degree 3.
    d.optimalDegree = 3;
    for (int degree = 0; degree <= 4; ++degree) d.RedlichKisterFit(degree);
    EXPECT_EQ(d.optimalDegree, 0);
    EXPECT_EQ(d.bestSumOfSquares, 1e38);
    // The error stays at its huge starting value, far above the 0.01 tolerance, so the data cannot
    // pass by default.
    EXPECT_EQ(d.consistencyVapourError, 1e38);
    // Six records do not carry a fit of degree 5, which returns empty text.
    EXPECT_TRUE(d.RedlichKisterFit(5).empty());
}

}  // namespace
