// The fugacity, activity, K-value and liquid-liquid activity objectives on
// live packages, their trace lines, the Redlich-Kister expansion, and the
// choice of objective by name.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RegressionObjectiveFixture.h"
#include "foundation/CLocale.h"
#include "regression/KYRofRedlichKister.h"
#include "regression/RegressionObjectivesActivity.h"
#include "regression/RegressionObjectivesLiquid.h"

namespace {

using regressiontest::Sq;

// Tests objectives by evaluating them on live packages and comparing the sums with the same
// numbers worked out by hand. A test makes a property set with Set, adds a data set through Vle or
// Data, prepares it and calls Evaluate. The objectives and the hand calculation share the set's
// regPack, so temperature, pressure, feed and results stay there from one call to the next and the
// order of calls matters. The Redlich-Kister tests need no package: they check the expansion by
// itself and then the pressure sum built on it. The last test checks which class a name creates,
// without evaluating it.
class ActivityObjectives : public RegressionObjectiveTest {
protected:
    // Builds a prepared vapour-liquid data set whose rows hold temperature, pressure, two liquid
    // fractions and two vapour fractions. After Prepare the tests use d.objective directly. The
    // set keeps ownership, so the reference stays usable when further data sets are added.
    KYRDataSet& Vle(KYRPropertySet& set, const std::string& objective, std::vector<std::string> rows)
    {
        // Six uncertainties match the six numbers of a row, which ties this helper to two
        // components.
        std::vector<std::string> u(rows.size(), "0.1 10 0.01 0.01 0.01 0.01");
        KYRDataSet& d =
            Data(set, {"Temperature", "Pressure", "molefractionL1", "molefractionV"}, rows, u, objective);
        d.Prepare();
        return d;
    }
};

TEST_F(ActivityObjectives, InactivePoints)
{
    // Fugacity, activity and K-value sums take every point; the liquid-liquid
    // sum only the active ones.
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    for (const char* name : {"MinimizeFugacity", "MinimizeActivityCoefficient", "MinimizeKfactor"}) {
        SCOPED_TRACE(name);
        KYRDataSet& d = Vle(set, name, {"250 3600 0.25 0.75 0.9 0.1", "240 3000 0.3 0.7 0.85 0.15"});
        ASSERT_NE(d.objective, nullptr);
        const double all = Evaluate(d);
        // Guards the comparison below: two sums of zero would agree whatever the mask did.
        EXPECT_GT(all, 0.0);
        d.usePoint = {1, 0};
        EXPECT_DOUBLE_EQ(Evaluate(d), all);
    }

    KYRPropertySet& liquids = Set({"WATER", "N-HEXANE"});
    KYRDataSet& lle = Data(liquids, {"Temperature", "Pressure", "molefractionL1", "molefractionL2"},
                           {"300 101.325 0.02 0.98 0.97 0.03", "300 101.325 0.01 0.99 0.99 0.01"},
                           {"0.1 1 0.01 0.01 0.01 0.01", "0.1 1 0.01 0.01 0.01 0.01"}, "MinimizeFugacityLLE");
    lle.Prepare();
    const double both = Evaluate(lle);
    // The two masks pick complementary points, so their sums must add up to the value of the
    // unmasked data set.
    lle.usePoint = {1, 0};
    const double first = Evaluate(lle);
    lle.usePoint = {0, 1};
    const double second = Evaluate(lle);
    EXPECT_GT(first, 0.0);
    EXPECT_GT(second, 0.0);
    EXPECT_NEAR(both, first + second, 1e-12 * both);  // a plain sum, not divided by a count
}

TEST_F(ActivityObjectives, FugacityLeavesOutPureAndAbsentVapourCompounds)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    KYRRegPack& pack = *set.regPack;
    // The vapour is pure methane: methane is left out as pure and propane as absent. No term is
    // left, so the sum is exactly zero and needs no tolerance.
    EXPECT_EQ(Evaluate(Vle(set, "MinimizeFugacity", {"250 3600 0.25 0.75 1 0"})), 0.0);
    KYRDataSet& d = Vle(set, "MinimizeFugacity", {"250 3600 0.25 0.75 0.9 0.1"});
    const double value = Evaluate(d);
    double liquid[2], vapour[2];
    // The pack reads its own state, so temperature, pressure and feed must be set before the
    // property call. The liquid is read with phase 1 on x, then the vapour with phase 0 on y, at
    // the same temperature and pressure.
    pack.temperature = 250;
    pack.pressure = 3600;
    pack.feed = {0.25, 0.75};
    pack.CalculateArrayProperty(7, 1, liquid);
    pack.feed = {0.9, 0.1};
    pack.CalculateArrayProperty(7, 0, vapour);
    // The terms are plain squared differences of the values as read: the uncertainties in the rows
    // do not weight them and no count divides them.
    EXPECT_NEAR(value, Sq(liquid[0] - vapour[0]) + Sq(liquid[1] - vapour[1]), 1e-12);
}

TEST_F(ActivityObjectives, ActivityCoefficientsMeasuredOrGiven)
{
    // Peng-Robinson answers ln gamma of the liquid (the activity packages
    // of the library do not list it among their properties).
    KYRPropertySet& set = Set({"WATER", "N-HEXANE"});
    KYRRegPack& pack = *set.regPack;
    double lnGamma[2], lnPhi[2], lnF0[2];
    // Sets the whole state before reading, so the result does not depend on what an earlier
    // evaluation left in the pack. The out array must have room for both components.
    const auto read = [&](long id, int phase, const std::vector<double>& z, double* out) {
        pack.temperature = 300;
        pack.pressure = 101.325;
        pack.feed = z;
        pack.CalculateArrayProperty(id, phase, out);
    };
    read(5, 1, {0.3, 0.7}, lnGamma);

    // A Gamma column: a compound without a value is skipped, the other kept.
    KYRDataSet& gamma = Data(set, {"Temperature", "Pressure", "molefractionL1", "Gamma"}, {"300 101.325 0.3 0.7 1.5 -12321"},
                             {"0.1 1 0.01 0.01 1 1"}, "MinimizeActivityCoefficient");
    gamma.Prepare();
    // The expected values below hold just for measured gammas, so the test stops here if the data
    // set was classed as another kind.
    ASSERT_EQ(gamma.kind, "GAMMA");
    EXPECT_NEAR(Evaluate(gamma), Sq(1.5 - std::exp(lnGamma[0])), 1e-12);
    gamma.modifier = "relative";
    // The objective is made again after the modifier changes, so that the new residual form is in
    // use. The relative form divides by the calculated gamma, not by the measured 1.5.
    gamma.CreateObjectiveFunction();
    EXPECT_NEAR(Evaluate(gamma), Sq((1.5 - std::exp(lnGamma[0])) / std::exp(lnGamma[0])), 1e-12);

    // Vapour-liquid data: gamma = phi y P / (f0 x).
    KYRDataSet& vle = Vle(set, "MinimizeActivityCoefficient", {"300 101.325 0.3 0.7 0.2 0.8"});
    const double value = Evaluate(vle);
    // Both reads take the vapour composition as feed; the liquid composition enters through the
    // division by x and through lnGamma, read earlier at x.
    read(4, 0, {0.2, 0.8}, lnPhi);
    read(6, 1, {0.2, 0.8}, lnF0);
    const double y[2] = {0.2, 0.8}, x[2] = {0.3, 0.7};
    // For water y P / x is 0.2 * 101.325 / 0.3 = 67.55, which is multiplied by phi / f0 and
    // compared with the gamma the package gives for the liquid.
    double expected = 0.0;
    for (int j = 0; j < 2; ++j)
        expected += Sq(std::exp(lnPhi[j]) * y[j] * 101.325 / (std::exp(lnF0[j]) * x[j]) - std::exp(lnGamma[j]));
    EXPECT_NEAR(value, expected, 1e-9 * expected);
}

TEST_F(ActivityObjectives, KfactorAddsNothingForAFailedPoint)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    KYRRegPack& pack = *set.regPack;
    KYRDataSet& d = Vle(set, "MinimizeKfactor", {"250 3600 0.25 0.75 0.9 0.1"});
    const double value = Evaluate(d);
    // The evaluation leaves its calculated vapour in the pack, so this must be read before another
    // evaluation replaces it. The measured K-values are 0.9 / 0.25 = 3.6 and 0.1 / 0.75 = 0.133.
    EXPECT_NEAR(value, Sq(0.9 / 0.25 - pack.vapour[0] / 0.25) + Sq(0.1 / 0.75 - pack.vapour[1] / 0.75), 1e-12);
    KYRDataSet& hot = Vle(set, "MinimizeKfactor", {"250 3600 0.25 0.75 0.9 0.1", "900 3600 0.25 0.75 0.9 0.1"});
    // Equality with the one-point value shows two things: the point at 900 adds no penalty, and it
    // does not enter a divisor either.
    EXPECT_DOUBLE_EQ(Evaluate(hot), value);
}

TEST_F(ActivityObjectives, TraceShowsAtMostTwoParameters)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    // The point fails at this temperature, so the sum is 0 and the trace lines differ just in the
    // parameters they show.
    KYRDataSet& d = Vle(set, "MinimizeKfactor", {"900 3600 0.25 0.75 0.9 0.1"});
    std::vector<std::unique_ptr<KYRRegressionVariable>> variables;
    // The set is given plain pointers, so this vector owns the variables and must outlive the
    // evaluations.
    for (int k = 0; k < 3; ++k) variables.push_back(std::make_unique<KYRRegressionVariable>());
    const double values[3] = {0.1, -0.25, 7.0};
    const struct {
        size_t count;
        const char* line;
    } cases[] = {{0, "\nKYRofMinimizeKfactor 0.000000"},
                 {1, "\nKYRofMinimizeKfactor 0.100000 0.000000"},
                 {2, "\nKYRofMinimizeKfactor 0.100000 -0.250000 0.000000"},
                 {3, "\nKYRofMinimizeKfactor 0.100000 -0.250000 0.000000"}};
    // The number of fitted variables decides how many values are printed before the sum. With
    // three, the 7.0 is left out and the line equals the one for two.
    for (const auto& c : cases) {
        set.fittedVariables.clear();
        for (size_t k = 0; k < c.count; ++k) set.fittedVariables.push_back(variables[k].get());
        trace.clear();
        EXPECT_EQ(d.objective->Evaluate(values), 0.0);
        EXPECT_EQ(trace, std::vector<std::string>{c.line}) << c.count;
    }
    const struct {
        const char* name;
        const char* header;
    } headers[] = {{"MinimizeFugacity", "\nKYRofMinimizeFugacity "},
                   {"MinimizeActivityCoefficient", "\nKYRofMinimizeActivity "},
                   {"MinimizeFugacityLLE", "\nKYRofMinimizeFugacityLLE "}};
    // The three variables of the last case are still fitted here. Just the start of the line is
    // compared, since the sums differ by objective.
    for (const auto& h : headers) {
        d.ObjectiveFunction = h.name;
        d.CreateObjectiveFunction();
        trace.clear();
        d.objective->Evaluate(values);
        ASSERT_EQ(trace.size(), 1u);
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        EXPECT_EQ(trace[0].rfind(h.header, 0), 0u) << trace[0];
    }
}

TEST(RedlichKister, Expansion)
{
    // Degree 0: G = A0 x (1 - x), flat at x = 0.5.
    const double a0[1] = {1.7};
    for (double x : {0.0, 0.1, 0.5, 0.8, 1.0}) {
        const RedlichKisterValue v = RedlichKisterExpansion(a0, 0, x);
        EXPECT_DOUBLE_EQ(v.g, 1.7 * x * (1 - x)) << x;
    }
    EXPECT_EQ(RedlichKisterExpansion(a0, 0, 0.5).dg, 0.0);
    // With one coefficient ln gamma of a is A0 (1 - x)^2, which gives the full 1.7 at x = 0; b
    // mirrors it at x = 1.
    EXPECT_DOUBLE_EQ(RedlichKisterExpansion(a0, 0, 0.0).lnGammaA, 1.7);  // infinite dilution of a
    EXPECT_DOUBLE_EQ(RedlichKisterExpansion(a0, 0, 1.0).lnGammaB, 1.7);

    // Higher degrees: the derivative matches a central difference, also at
    // x = 0.5 where t = 0, and ln gamma obey Gibbs-Duhem:
    // x dlnGa/dx + (1 - x) dlnGb/dx = 0.
    const double a[5] = {0.9, -0.4, 0.25, 0.1, -0.05};
    for (int degree = 1; degree <= 4; ++degree)
        for (double x : {0.2, 0.5, 0.7}) {
            // The step keeps both errors of the central difference, truncation and rounding, well
            // below the 1e-7 allowed.
            const double h = 1e-6;
            const RedlichKisterValue v = RedlichKisterExpansion(a, degree, x);
            const RedlichKisterValue up = RedlichKisterExpansion(a, degree, x + h);
            const RedlichKisterValue down = RedlichKisterExpansion(a, degree, x - h);
            EXPECT_NEAR(v.dg, (up.g - down.g) / (2 * h), 1e-7) << degree << " " << x;
            const double gd = x * (up.lnGammaA - down.lnGammaA) + (1 - x) * (up.lnGammaB - down.lnGammaB);
            EXPECT_NEAR(gd / (2 * h), 0.0, 1e-6) << degree << " " << x;
            // Ties the three results together: G must be the mole-fraction average of the two ln
            // gamma.
            EXPECT_NEAR(v.g, x * v.lnGammaA + (1 - x) * v.lnGammaB, 1e-14);
        }
    // Without coefficients the expansion gives zero, whatever the degree.
    EXPECT_EQ(RedlichKisterExpansion(nullptr, 3, 0.3).g, 0.0);
}

TEST(RedlichKister, PressureSumOfTheRecords)
{
    std::vector<std::string> lines;
    SetRegressionTraceSink([&](const std::string& line) { lines.push_back(line); });
    // Records whose pressures follow the expansion at A = {0.8, 0.2}.
    const double a[2] = {0.8, 0.2};
    std::vector<KYRConsistencyRecord> records;
    for (double x : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        KYRConsistencyRecord r;
        r.xa = x;
        r.xb = 1 - x;
        r.phiA = 0.95;
        r.phiB = 0.9;
        r.f0A = 120;
        r.f0B = 40;
        const RedlichKisterValue v = RedlichKisterExpansion(a, 1, x);
        // Modified Raoult's law: each compound adds x gamma f0 / phi. With the pressures made from
        // the same A, the fit must return zero up to rounding.
        r.P = x * std::exp(v.lnGammaA) * 120 / 0.95 + (1 - x) * std::exp(v.lnGammaB) * 40 / 0.9;
        records.push_back(r);
    }
    KYRofRedlichKister fit(records, 1);
    EXPECT_NEAR(fit.Evaluate(a), 0.0, 1e-18);
    EXPECT_EQ(fit.G, RedlichKisterExpansion(a, 1, 0.9).g);  // the last record's
    const double off[2] = {0.5, 0.0};
    const double sum = fit.Evaluate(off);
    EXPECT_GT(sum, 1.0);
    // One line per evaluation, so the second belongs to the coefficients in off.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], tov::CFormat("\nssq-RedlichKister 1 %12.5e", sum));

    // Not normalised: one record more adds its own square.
    std::vector<KYRConsistencyRecord> more = records;
    more.push_back(records.front());
    KYRofRedlichKister larger(more, 1);
    // The repeated record has xa = 0.1 and xb = 0.9, and its square is worked out here at off. A
    // mean over the six records would give (sum + first) / 6 instead.
    const double first = Sq(records[0].P - (0.1 * std::exp(RedlichKisterExpansion(off, 1, 0.1).lnGammaA) * 120 / 0.95 +
                                            0.9 * std::exp(RedlichKisterExpansion(off, 1, 0.1).lnGammaB) * 40 / 0.9));
    EXPECT_NEAR(larger.Evaluate(off), sum + first, 1e-9 * sum);
    SetRegressionTraceSink(nullptr);
}

template <class T>
bool Is(KYRObjectiveFunction* f)
{
    // A null objective gives false, and an object of a class derived from T gives true.
    return dynamic_cast<T*>(f) != nullptr;
}

TEST_F(ActivityObjectives, ObjectiveChosenByName)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    // This data set serves as a carrier for the names below; the objectives are created on it but
    // not evaluated, so its columns need not suit them.
    KYRDataSet& d = Vle(set, "MinimizePX", {"250 3600 0.25 0.75 0.9 0.1"});
    using Check = std::function<bool(KYRObjectiveFunction*)>;
    // The checks are stored as std::function because the table mixes template functions with
    // lambdas.
    const struct {
        const char* name;
        Check is;
    } cases[] = {
        {"MinimizeFugacity", Is<KYRofMinimizeFugacity>},
        {"MinimizeActivityCoefficient", Is<KYRofMinimizeActivity>},
        {"MinimizeKfactor", Is<KYRofMinimizeKfactor>},
        {"MinimizeFugacityLLE", Is<KYRofMinimizeFugacityLLE>},
        {"MinimizeExcessEnthalpy", Is<KYRofMinimizeLiquidExcessEnthalpy>},
        {"MinimizeExcessEntropy", Is<KYRofMinimizeLiquidExcessEntropy>},
        {"MinimizeExcessCp", Is<KYRofMinimizeLiquidExcessCp>},
        {"MinimizeExcessCv", Is<KYRofMinimizeLiquidExcessCv>},
        {"MinimizeExcessGibbs", Is<KYRofMinimizeLiquidExcessGibbs>},
        {"MinimizeExcessHelmholtz", Is<KYRofMinimizeLiquidExcessHelmholtz>},
        {"MinimizeExcessInternalEnergy", Is<KYRofMinimizeLiquidExcessInternalEnergy>},
        {"MinimizeExcessVolume", Is<KYRofMinimizeLiquidExcessVolume>},
        {"MinimizeSpeedOfSound", Is<KYRofMinimizeLiquidSpeedOfSound>},
        {"MinimizeMassDensity", Is<KYRofMinimizeLiquidMassDensity>},
        {"MinimizeDynamicViscosity", Is<KYRofMinimizeLiquidDynamicViscosity>},
        {"MinimizeXatPT", Is<KYRofMinimizeXatPT>},
        {"MinimizeLiquidXatPT", Is<KYRofMinimizeLiquidXatPT>},
        {"MinimizeLLEatPT", Is<KYRofMinimizeLLEatPT>},
        {"MinimizePhysicalProperty", Is<KYRofMinimizePhysicalProperty>},
        {"MinimizePartialPressure", [](KYRObjectiveFunction* f) {
             // One class serves the four partial-pressure names, so the type alone does not tell
             // them apart; Percent does, while the Loading names give the same result as those
             // without it.
             auto* p = dynamic_cast<KYRofMinimizePartialPressure*>(f);
             return p != nullptr && p->Percent() == 0;
         }},
        {"MinimizePartialPressureLoading", [](KYRObjectiveFunction* f) {
             auto* p = dynamic_cast<KYRofMinimizePartialPressure*>(f);
             return p != nullptr && p->Percent() == 0;
         }},
        {"MinimizePartialPressurePercent", [](KYRObjectiveFunction* f) {
             auto* p = dynamic_cast<KYRofMinimizePartialPressure*>(f);
             return p != nullptr && p->Percent() == 1;
         }},
        {"MinimizePartialPressureLoadingPercent", [](KYRObjectiveFunction* f) {
             auto* p = dynamic_cast<KYRofMinimizePartialPressure*>(f);
             return p != nullptr && p->Percent() == 1;
         }},
        {"minimizefugacity", [](KYRObjectiveFunction* f) { return f == nullptr; }},
        {"MinimizeRedlichKister", [](KYRObjectiveFunction* f) { return f == nullptr; }},
    };
    // The last two names must give null: the lookup is case-sensitive, and the Redlich-Kister fit
    // is not made by name. They follow successful cases, so an unknown name must also clear the
    // objective left from before.
    for (const auto& c : cases) {
        d.ObjectiveFunction = c.name;
        d.modifier = "logarithm";
        d.CreateObjectiveFunction();
        EXPECT_TRUE(c.is(d.objective.get())) << c.name;
        if (d.objective != nullptr) {
            // The logarithm modifier must arrive as residual type 2 in every class created, and
            // the phase flag must be 1 although the test sets no phase.
            EXPECT_EQ(d.objective->residualType, 2) << c.name;
            EXPECT_EQ(d.objective->phaseFlag, 1) << c.name;
        }
    }
}

}  // namespace
