// Thermodynamic consistency test of two-component vapour-liquid data: the
// excess Gibbs energy is fitted by Redlich-Kister polynomials of degree 0
// to 4 to the measured pressures, and the best fit must reproduce the
// measured vapour compositions and pressures within the tolerances.
#include <cmath>
#include <vector>

#include "foundation/numerics/NLOptimizer.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/KYRofRedlichKister.h"
#include "regression/RegressionText.h"

using tov::regression::Format;

namespace {

// Turns each usable point into a record of fugacities and activity coefficients, fits those
// records once per polynomial degree, and judges the data by the mean errors of the best fit.
// ConsistencyTestReport fixes the order: it resets the shared record list and best-fit members,
// fills the records through the regression package, then runs the fits by rising degree. Each fit
// returns its own text and, when it beats the sums of squares before it, overwrites the best-fit
// members, which the summary reads last.
constexpr int kMaximumDegree = 4;
constexpr size_t kMinimumRecords = 6;
constexpr char kNotTestable[] = "\nDataset does not allow for thermodynamic consistency test";

}  // namespace

std::string KYRDataSet::ConsistencyTestReport()
{
    if (DataKind() != "TPXY" || ComponentVector.size() != 2 || usePoint.size() <= 5) return kNotTestable;
    // The subtype TPXY means that pressure and temperature both vary; such a set is refused,
    // because the test takes isobaric or isothermal data.
    const std::string s = VleSubtype();
    if (s != "TXY" && s != "PXY") return kNotTestable;
    // A repeated report tests the data afresh rather than against the
    // records and best fit of the previous one.
    consistencyRecords.clear();
    // A fit must come in below this value to be accepted. The two error members are not reset
    // here: CalculateVle sets them to 1e38 before the call, so without an accepted fit the verdict
    // is inconsistent for any ordinary tolerance.
    bestSumOfSquares = 1e38;
    optimalDegree = 0;
    for (double& a : optimalCoefficients) a = 0.0;
    BuildConsistencyRecords();
    // Points can drop out while the records are built, so the count is tested again: seven points
    // that include both pure ends leave five records, one too few.
    if (consistencyRecords.size() < kMinimumRecords) return kNotTestable;

    std::string text;
    for (int d = 0; d <= kMaximumDegree; ++d) text += RedlichKisterFit(d);
    text += "\n\nConsistency Test Summary";
    text += Format("\nTest Method             = %-s", consistencyType.c_str());
    text += Format("\nOptimal RedlichKister Degree = %d", optimalDegree);
    for (int i = 0; i <= optimalDegree; ++i)
        text += Format("\nCoefficient[%d]          = %+12.5e", i, optimalCoefficients[i]);
    // Written so that a NaN error counts as inconsistent.
    const bool consistent = consistencyVapourError <= ydeviation && consistencyPressureError <= pdeviation;
    text += consistent ? "\nThermodynamically Consistent:" : "\nThermodynamically Inconsistent:";
    text += "\n                                Calculated    Tolerance";
    text += Format("\nVapor Composition Error        %+12.5e %+12.5e (mole fraction)", consistencyVapourError, ydeviation);
    text += Format("\nPressure Error                 %+12.5e %+12.5e (kPa)", consistencyPressureError, pdeviation);
    return text;
}

// Overwrites the feed, temperature and pressure of the shared package, so a caller must not expect
// its earlier state to survive.
void KYRDataSet::BuildConsistencyRecords()
{
    if (package == nullptr || componentIndices.size() < 2) return;
    KYRRegPack& pack = *package;
    const int nc = pack.compoundCount;
    const int a = componentIndices[0], b = componentIndices[1];
    if (nc <= 0 || a < 0 || b < 0 || a >= nc || b >= nc) return;
    std::vector<double> lnPhi(nc, 0.0), lnF0(nc, 0.0);
    for (size_t j = 0; j < usePoint.size(); ++j) {
        const std::vector<double>& x = liquid1Fractions[j];
        const std::vector<double>& y = vapourFractions[j];
        // The liquid fractions are divisors below, so a pure end point cannot give two activity
        // coefficients. The negated form also rejects NaN.
        if (!(x[a] > 0.0 && x[b] > 0.0 && y[a] > 0.0 && y[b] > 0.0)) continue;
        for (int i = 0; i < nc && i < static_cast<int>(y.size()); ++i) pack.feed[i] = y[i];
        pack.temperature = temperature[j];
        pack.pressure = pressure[j];
        // A point whose fugacities cannot be evaluated is no usable record.
        if (pack.CalculateArrayProperty(4, 0, lnPhi.data()) == 0) continue;
        if (pack.CalculateArrayProperty(6, 1, lnF0.data()) == 0) continue;
        KYRConsistencyRecord r;
        r.P = pressure[j];
        r.xa = x[a];
        r.xb = x[b];
        r.ya = y[a];
        r.yb = y[b];
        r.f0A = std::exp(lnF0[a]);
        r.f0B = std::exp(lnF0[b]);
        r.phiA = std::exp(lnPhi[a]);
        r.phiB = std::exp(lnPhi[b]);
        // Equal fugacity in both phases, solved for the activity coefficient. With phi 1, y 0.6, P
        // 100, f0 120 and x 0.5 this gives 60 / 60 = 1.
        r.gammaA = r.phiA * r.ya * r.P / (r.f0A * r.xa);
        r.gammaB = r.phiB * r.yb * r.P / (r.f0B * r.xb);
        consistencyRecords.push_back(r);
    }
}

std::string KYRDataSet::RedlichKisterFit(int degree)
{
    if (degree < 0 || degree > kMaximumDegree) return std::string();
    const int n = degree + 1;
    KYRofRedlichKister objective(consistencyRecords, degree);
    NLOptimizer optimizer;
    // All-zero coefficients describe an ideal solution, a neutral start for every degree.
    const std::vector<double> start(n, 0.0);
    optimizer.Setup(n, start.data(), nullptr, nullptr, nullptr, nullptr, nullptr, &objective, nullptr, 1e-6, 1e-6,
                    0.25, 1000);
    optimizer.Run();
    std::vector<double> coefficients(optimizer.FullValues());
    coefficients.resize(n, 0.0);
    const double ss = optimizer.BestValue();
    const int records = static_cast<int>(consistencyRecords.size());

    std::string text = Format("\nRedlichKister Polynomial Degree = %d", degree);
    text += "\n\nRedlichKister Coefficients";
    for (int i = 0; i < n; ++i) text += Format("\nCoefficient[%d]        = %+12.5e", i, coefficients[i]);
    text += Format("\nRedlichKister Degree  = %d", degree);
    text += Format("\nDegrees of Freedom    = %d", records - degree);
    text += Format("\nSum of Squares        = %+12.5e", ss);
    text += "\n  Point  DeltaY        DeltaP";
    double sumY = 0.0, sumP = 0.0;
    for (int i = 0; i < records; ++i) {
        const KYRConsistencyRecord& r = consistencyRecords[i];
        const double x = r.xa;
        const RedlichKisterValue v = RedlichKisterExpansion(coefficients.data(), degree, x);
        // The record equation solved backwards with the fitted activity coefficient: f0A 120, x
        // 0.5 and unit coefficients give pa = 60. If B adds 40, pc is 100 and the calculated
        // vapour fraction is 60 / 100 = 0.6.
        const double pa = r.f0A * x * std::exp(v.lnGammaA) / r.phiA;
        const double pc = r.f0B * (1.0 - x) * std::exp(v.lnGammaB) / r.phiB + pa;
        const double dy = pa / pc - r.ya, dp = pc - r.P;
        sumY += std::fabs(dy);
        sumP += std::fabs(dp);
        text += Format("\n%5d   %+12.5e %+12.5e", i, dy, dp);
    }
    // Degrees arrive in rising order and the comparison is strict, so a tie keeps the lower
    // degree. A NaN sum fails the comparison and cannot become the best fit.
    if (bestSumOfSquares > ss) {
        consistencyVapourError = sumY / records;
        consistencyPressureError = sumP / records;
        optimalDegree = degree;
        bestSumOfSquares = ss;
        for (int i = 0; i < n && i <= kMaximumDegree; ++i) optimalCoefficients[i] = coefficients[i];
    } else if (degree == 0) {
        // No fit improved on 1e38 (or every sum was NaN): the summary still
        // names degree 0 with its own coefficient.
        optimalDegree = 0;
        optimalCoefficients[0] = coefficients[0];
    }
    return text;
}
