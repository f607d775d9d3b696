// The cubic packages' ln gamma (id 5) and standard-state ln f (id 6) hold the
// pure compounds' own values: ln gamma_i = ln phi_i(mixture) - ln phi_i of
// compound i alone, ln f0_i = ln f_i of compound i alone, each at the same
// T, P and phase type, to the bit, and whichever object was read before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

struct ReferenceCase {
    const char* package;
    double T, P;
};

// Quadratic rules with and without the upper-triangle sums, fitted
// co-volumes, the water family's state pair rules (pure water light enough
// at 450 K and 100 kPa to be solved again), the Huron-Vidal and exponent
// rules, the physical-solvent family and the predictive rule, which has no
// pure entry.
const ReferenceCase kReferenceCases[] = {
    {"Peng-Robinson", 250.0, 3000.0}, {"Peng-Robinson", 450.0, 100.0},   {"SRK", 250.0, 3000.0},
    {"RK", 300.0, 1500.0},            {"Advanced_Peng-Robinson", 250.0, 3000.0},
    {"ZSRK", 230.0, 2500.0},          {"RefinerySRK", 350.0, 800.0},     {"APRNGL", 250.0, 3000.0},
    {"APRNGL", 450.0, 100.0},         {"Ge_Peng-Robinson", 300.0, 1500.0}, {"PhysicalSolvent", 300.0, 1500.0},
    {"PSRK", 300.0, 1500.0},          {"ESRK", 300.0, 1500.0},
};

const std::vector<const char*> kReferenceCompounds = {"Methane", "Propane", "n-Heptane", "Carbon Dioxide", "Water"};
const std::vector<double> kReferenceMixture = {0.35, 0.2, 0.25, 0.1, 0.1};

TEST(CubicPureReferences, ActivityAndStandardStateAreThePureCompoundsOwnValues)
{
    const long n = static_cast<long>(kReferenceCompounds.size());
    for (const ReferenceCase& c : kReferenceCases) {
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(c.package, kReferenceCompounds, &pkg));
        const long mixture = hosttest::Object(pkg, "Mixture");
        const long pure = hosttest::Object(pkg, "Pure");
        for (long type : {0L, 1L}) {
            const std::string at = std::string(c.package) + " T " + std::to_string(c.T) + " type " +
                                   std::to_string(type);
            ASSERT_EQ(hosttest::Define(pkg, mixture, type, c.P, c.T, kReferenceMixture), 0) << at;
            long code = -1;
            const std::vector<double> lnGamma = hosttest::Array(pkg, mixture, 5, n, &code);
            ASSERT_EQ(code, 0) << at << ": " << hosttest::Message();
            const std::vector<double> lnF0 = hosttest::Array(pkg, mixture, 6, n, &code);
            ASSERT_EQ(code, 0) << at << ": " << hosttest::Message();
            const std::vector<double> lnPhi = hosttest::Array(pkg, mixture, 4, n, &code);
            ASSERT_EQ(code, 0) << at << ": " << hosttest::Message();
            for (long i = 0; i < n; ++i) {
                std::vector<double> unit(static_cast<size_t>(n), 0.0);
                unit[static_cast<size_t>(i)] = 1.0;
                ASSERT_EQ(hosttest::Define(pkg, pure, type, c.P, c.T, unit), 0) << at;
                const double pureLnPhi = hosttest::Array(pkg, pure, 4, n, &code)[static_cast<size_t>(i)];
                ASSERT_EQ(code, 0) << at << ": " << hosttest::Message();
                const double pureLnF = hosttest::Array(pkg, pure, 7, n, &code)[static_cast<size_t>(i)];
                ASSERT_EQ(code, 0) << at << ": " << hosttest::Message();
                EXPECT_EQ(lnGamma[static_cast<size_t>(i)], lnPhi[static_cast<size_t>(i)] - pureLnPhi)
                    << at << " compound " << i;
                EXPECT_EQ(lnF0[static_cast<size_t>(i)], pureLnF) << at << " compound " << i;
            }
            // Read again after the pure objects, in the other order: the same answers.
            ASSERT_EQ(hosttest::Define(pkg, mixture, type, c.P, c.T, kReferenceMixture), 0) << at;
            EXPECT_EQ(hosttest::Array(pkg, mixture, 6, n, &code), lnF0) << at;
            EXPECT_EQ(hosttest::Array(pkg, mixture, 5, n, &code), lnGamma) << at;
        }
    }
    hosttest::Terminate();
}

// At 900 K one compound's excess Gibbs terms are not finite: the pure
// compounds' own states are refused, and so are the references that rest
// on them, rather than served from the one compound's terms alone.
TEST(CubicPureReferences, ATermThatIsNotFiniteRefusesThemAsItRefusesThePureCompounds)
{
    const std::vector<const char*> compounds = {"Ammonia", "Carbon Dioxide", "Water", "Urea", "AmmoniumCarbamate"};
    const long n = static_cast<long>(compounds.size());
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("Ge_Peng-Robinson", compounds, &pkg));
    const long mixture = hosttest::Object(pkg, "Mixture");
    const long pure = hosttest::Object(pkg, "Pure");
    const double T = 900.0, P = 1.0;
    long code = 0;
    for (long i = 0; i < n; ++i) {
        std::vector<double> unit(static_cast<size_t>(n), 0.0);
        unit[static_cast<size_t>(i)] = 1.0;
        ASSERT_EQ(hosttest::Define(pkg, pure, 1, P, T, unit), 0);
        hosttest::Array(pkg, pure, 7, n, &code);
        ASSERT_LT(code, 0) << "compound " << i;
    }
    ASSERT_EQ(hosttest::Define(pkg, mixture, 1, P, T, {0.3, 0.15, 0.35, 0.1, 0.1}), 0);
    for (long id : {5L, 6L}) {
        hosttest::Array(pkg, mixture, id, n, &code);
        EXPECT_LT(code, 0) << "id " << id;
    }
    hosttest::Terminate();
}

}  // namespace
