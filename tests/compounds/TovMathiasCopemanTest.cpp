/*
 * Checks the Mathias-Copeman fitter against vapour pressures computed from a compound database.
 * The database is loaded once for the whole suite, and a helper turns a compound's Antoine5Log
 * coefficients into temperature, pressure and weight arrays that go to Fit. The tests then look at
 * the returned coefficients, at the error figures parsed from the fit message and at the weights,
 * which Fit may set to zero in the caller's array.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/numerics/CorrelationForms.h"
#include "compounds/KYRDataManager.h"
#include "compounds/KYRIndexedDatabase.h"
#include "compounds/TovMathiasCopeman.h"

namespace {

// Vapour pressures of a database compound's Antoine5Log correlation, 21
// points from its Tmin to 0.95 Tc.
struct VapourPressureCurve {
    double Tc = 0.0, Pc = 0.0;
    std::vector<double> T, P, weights;
};

class MathiasCopemanFit : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The && chain stops at the first step that
    // fails, so loaded is true only when all the files were read. The tests that use the database
    // assert it first, while the others run without it.
    static void SetUpTestSuite()
    {
        const std::string folder = TOVDB_LIBRARY_FOLDER;
        manager = new KYRDataManager;
        loaded = KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", *manager);
        manager->SetRecordKind("ReaderFormat");
        manager->SetKeyed(true);
        loaded = loaded && ProcessXMLFile(*manager, folder + "/ReaderFormat.bin") &&
                 KYRDataManager::LoadIndexedDatabase(BuildDatabaseKey(), *manager, folder + "/kyrpure");
    }
    static void TearDownTestSuite()
    {
        delete manager;
        manager = nullptr;
    }

    static VapourPressureCurve Curve(const char* name)
    {
        VapourPressureCurve curve;
        const int32_t record = manager->FindCompound(name);
        // A non-fatal check, since GoogleTest's ASSERT macros need a function returning void. The
        // early return keeps the negative index away from the field reads below.
        EXPECT_GE(record, 0) << name;
        if (record < 0) return curve;
        auto value = [&](const std::string& field) { return manager->GetCompoundDouble(field, record); };
        curve.Tc = value("CriticalTemperature");
        curve.Pc = value("CriticalPressure");
        double c[5];
        // Builds the field names Antoine5LogA to Antoine5LogE from the letter offset.
        for (int k = 0; k < 5; ++k) c[k] = value(std::string("Antoine5Log") + char('A' + k));
        const double Tmin = value("Antoine5LogTmin");
        const double Tmax = std::min(value("Antoine5LogTmax"), 0.95 * curve.Tc);
        // Both ends are included, so 20 steps give 21 points. Between 300 and 500, for example,
        // they would lie 10 apart.
        for (int k = 0; k <= 20; ++k) {
            curve.T.push_back(Tmin + k * (Tmax - Tmin) / 20);
            curve.P.push_back(EvaluateCorrelationForm(c, "Antoine5Log", -12321.0, curve.T.back(), 1.0, 1.0));
            curve.weights.push_back(1.0);
        }
        return curve;
    }

    // "Average Error = a Max Error = m at T  K"
    static void ReadErrors(const std::string& message, double& average, double& largest)
    {
        ASSERT_EQ(std::sscanf(message.c_str(), "Average Error = %lf Max Error = %lf", &average, &largest), 2) << message;
    }

    static KYRDataManager* manager;
    static bool loaded;
    TovMathiasCopeman fitter;
};

// Static members need these definitions outside the class; the null and false hold until the suite
// is set up.
KYRDataManager* MathiasCopemanFit::manager = nullptr;
bool MathiasCopemanFit::loaded = false;

TEST_F(MathiasCopemanFit, RefusesOtherNamesAndTooFewPoints)
{
    double T[2] = {300.0, 350.0}, P[2] = {10.0, 50.0}, w[2] = {1.0, 1.0};
    // Each call spoils one argument of an otherwise usable set: an equation name that is not
    // recognised, a single point, a critical temperature holding the missing value -12321, and a
    // null pressure array.
    EXPECT_EQ(fitter.Fit("SRK", 540.2, 2740.0, "MathiasCopeman3", 2, T, P, w), nullptr);
    EXPECT_EQ(fitter.Fit("PengRobinson", 540.2, 2740.0, "MathiasCopeman3", 1, T, P, w), nullptr);
    EXPECT_EQ(fitter.Fit("PengRobinson", -12321.0, 2740.0, "MathiasCopeman3", 2, T, P, w), nullptr);
    EXPECT_EQ(fitter.Fit("PengRobinson", 540.2, 2740.0, "MathiasCopeman3", 2, T, nullptr, w), nullptr);
    EXPECT_EQ(fitter.GetName(), "Mathias-Copeman fitter");
}

// Peng-Robinson c1 of heptane, and of water as the granular Peng-Robinson
// table has it.
TEST_F(MathiasCopemanFit, PengRobinsonFromDatabaseVapourPressures)
{
    ASSERT_TRUE(loaded);
    struct Case {
        const char* name;
        double c1, tolerance;
    };
    // The tolerance is absolute: c1 of heptane may lie between 0.869 and 0.889, that of water
    // between 0.897 and 0.937.
    for (const Case& k : {Case{"n-Heptane", 0.879, 0.01}, Case{"Water", 0.917, 0.02}}) {
        VapourPressureCurve curve = Curve(k.name);
        const double* c = fitter.Fit("PengRobinson", curve.Tc, curve.Pc, "MathiasCopeman3", 21, curve.T.data(),
                                     curve.P.data(), curve.weights.data());
        ASSERT_NE(c, nullptr) << k.name << ": " << fitter.GetFitMessage();
        EXPECT_NEAR(c[0], k.c1, k.tolerance) << k.name;
        double average = 0, largest = 0;
        ReadErrors(fitter.GetFitMessage(), average, largest);
        EXPECT_LT(average, 0.5) << k.name;
        EXPECT_LT(largest, 1.0) << k.name;
        EXPECT_NE(fitter.GetFitMessage().find("  K"), std::string::npos);
    }
}

TEST_F(MathiasCopemanFit, PointAboveTheReducedTemperatureIsDroppedButStillChecked)
{
    ASSERT_TRUE(loaded);
    VapourPressureCurve curve = Curve("n-Heptane");
    const double* reference = fitter.Fit("SoaveRedlichKwong", curve.Tc, curve.Pc, "MathiasCopeman3", 21,
                                         curve.T.data(), curve.P.data(), curve.weights.data());
    ASSERT_NE(reference, nullptr);
    // Copied out before the second Fit call, so the comparison does not depend on what the first
    // pointer refers to afterwards.
    const std::vector<double> clean(reference, reference + 3);
    // A pressure above Pc T/Tc has no alpha value.
    curve.T.push_back(0.9 * curve.Tc);
    // At 0.9 Tc the bound Pc T/Tc is 0.9 Pc, and 0.95 Pc lies above it, so this point has to be
    // dropped.
    curve.P.push_back(0.95 * curve.Pc);
    curve.weights.push_back(1.0);
    const double* c = fitter.Fit("SoaveRedlichKwong", curve.Tc, curve.Pc, "MathiasCopeman3", 22, curve.T.data(),
                                 curve.P.data(), curve.weights.data());
    ASSERT_NE(c, nullptr);
    // Fit drops a point by writing 0 into the caller's weight array, so weights passed in once may
    // not be the same for a second fit.
    EXPECT_EQ(curve.weights.back(), 0.0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], clean[k], 1e-12) << k;
    double average = 0, largest = 0;
    ReadErrors(fitter.GetFitMessage(), average, largest);
    // The dropped point's error (its pressure is far too high) enters the average.
    EXPECT_GT(average, 1.0);
}

TEST_F(MathiasCopemanFit, NoSolutionGivesNullAndTheRegressionMessage)
{
    // Every point dropped: the regression sees no weighted point.
    double T[3] = {300.0, 350.0, 400.0}, P[3] = {5000.0, 5000.0, 5000.0}, w[3] = {1.0, 1.0, 1.0};
    EXPECT_EQ(fitter.Fit("PengRobinson", 540.2, 2740.0, "MathiasCopeman3", 3, T, P, w), nullptr);
    // A result of 0 from rfind with start position 0 means that the message begins with this text;
    // the regression's own message follows it.
    EXPECT_EQ(fitter.GetFitMessage().rfind("Mathias-Copeman regression failed: ", 0), 0u) << fitter.GetFitMessage();
    EXPECT_NE(fitter.GetFitMessage().find("Singular Matrix found"), std::string::npos);
}

}  // namespace
