// The two sulfuric-acid packages as a host drives them: created by name,
// water and sulfur trioxide from the database and the other five species as
// general compounds, every standard value of a liquid and a vapour object
// finite or the missing marker; for "S2" the reactive PT flash ending at both
// equilibria whatever the order the compounds were added in, for "SULFON"
// the liquid model's speciation seen in its ln gamma and a PT flash in
// equilibrium.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Array;
using hosttest::Define;
using hosttest::Message;
using hosttest::Object;

using hosttest::kComposition;
using hosttest::kLnActivityCoefficient;
// Given to TovEquilibriumObjectRxnFlash as the flash kind; the ordinary flash in the last test
// takes kPT from the host constants instead.
constexpr long kRxPT = 10;

// One general compound as Package hands it over. A product weight of 56.7 keeps the mass of the
// acid-water reaction: four waters and one acid weigh 4 * 18.015 + 98.079 = 170.14, three products
// 170.1. With A = 8 sulfuric acid has log10 P = 8 - 4000 / 350 = -3.43 at 350 K, about 4e-4 kPa.
struct Species {
    const char* name;
    const char* cas;
    double mw, Tc, Pc, Vc, omega, antoineB;
};
// Test values, not fitted data; log10 P/kPa = 8 + B/T.
const Species kGeneral[] = {{"Sulfuric acid", "7664-93-9", 98.079, 925.0, 6400.0, 0.177, 0.5, -4000.0},
                            {"Disulfuric acid", "7783-05-3", 178.14, 950.0, 5000.0, 0.3, 0.6, -4500.0},
                            {"Product A", "KYR-35", 56.7, 900.0, 6000.0, 0.1, 0.5, -4200.0},
                            {"Product B", "KYR-36", 56.7, 900.0, 6000.0, 0.1, 0.5, -4200.0},
                            {"Product C", "KYR-37", 56.7, 900.0, 6000.0, 0.1, 0.5, -4200.0}};

class SulfuricAcidSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shuts down whatever an earlier test left running, so that every test starts from a fresh
        // initialization.
        hosttest::Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    // The seven species in the order of names (database names or general ones).
    long Package(const std::vector<std::string>& order, const char* package = "S2")
    {
        long pkg = -1, code = -1;
        TovAddPkgFromName(package, &pkg, &code);
        EXPECT_EQ(code, 0) << Message();
        // The place of a name in order becomes the index of its compound in composition and result
        // arrays, so callers must lay out their vectors by the same list.
        for (const std::string& name : order) {
            const Species* general = nullptr;
            // A name that matches no entry leaves the pointer null and goes to the database lookup
            // below.
            for (const Species& s : kGeneral)
                if (name == s.name) general = &s;
            if (general == nullptr) {
                TovAddCompound(&pkg, name.c_str(), &code);
            } else {
                const char* textNames[] = {"Name", "CASN"};
                const char* textValues[] = {general->name, general->cas};
                const char* realNames[] = {"MolecularWeight", "CriticalTemperature", "CriticalPressure",
                                           "CriticalVolume",  "AcentricFactor",      "Antoine5LogA",
                                           "Antoine5LogB",    "Antoine5LogC",        "Antoine5LogD",
                                           "Antoine5LogE",    "Antoine5LogTmin",     "Antoine5LogTmax"};
                // Paired by position with realNames, 12 entries each, which nReal must match. With
                // C, D and E at zero the Antoine form shrinks to A + B/T, valid here from 200 to
                // 1000 K.
                const double reals[] = {general->mw, general->Tc, general->Pc, general->Vc, general->omega, 8.0,
                                        general->antoineB, 0.0, 0.0, 0.0, 200.0, 1000.0};
                const long nText = 2, nInteger = 0, nReal = 12;
                TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues),
                                      &nInteger, nullptr, nullptr, &nReal, const_cast<char**>(realNames), reals,
                                      &code);
            }
            // Not an ASSERT: a fatal assertion needs a function returning void, and this one
            // returns the package.
            EXPECT_EQ(code, 0) << name << ": " << Message();
        }
        return pkg;
    }

};

// Compositions written out as literals in this file follow this order: water is index 0, the three
// products are 4 to 6.
const std::vector<std::string> kSulfuricOrder = {"Water", "Sulfur Trioxide", "Sulfuric acid", "Disulfuric acid",
                                         "Product A", "Product B", "Product C"};

void ExpectStandardValuesFiniteOrMissing(long pkg)
{
    const long obj = Object(pkg, "Probe");
    // Sums to 1 with every species present, so no logarithm of a mole fraction is taken at zero.
    const std::vector<double> x = {0.6, 0.02, 0.2, 0.02, 0.06, 0.05, 0.05};
    for (const long phaseType : {1L, 0L}) {
        ASSERT_EQ(Define(pkg, obj, phaseType, 200.0, 350.0, x), 0) << Message();
        // Probes the whole range of identifiers without knowing which exist: each is asked for as
        // a scalar first, then as an array of seven.
        for (long id = 0; id <= 80; ++id) {
            long code = 0;
            double value = -1.0;
            const long n = 1, unitSet = 0;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, &id, &value, &unitSet, &code);
            if (code < 0) {
                // Not a scalar: the per-compound array.
                const auto v = Array(pkg, obj, id, 7, &code);
                // Refused in both forms, so this identifier has no value to judge for this phase.
                if (code < 0) continue;
                for (double e : v) EXPECT_TRUE(std::isfinite(e) || e == -12321.0) << phaseType << " " << id;
                continue;
            }
            EXPECT_TRUE(std::isfinite(value) || value == -12321.0) << phaseType << " " << id << " " << value;
        }
    }
}

TEST_F(SulfuricAcidSession, EveryStandardValueIsFiniteOrMissing)
{
    for (const char* package : {"S2", "SULFON"}) {
        SCOPED_TRACE(package);
        const long pkg = Package(kSulfuricOrder, package);
        ExpectStandardValuesFiniteOrMissing(pkg);
        long deleted = -1;
        TovDeletePkg(&pkg, &deleted);
    }
}

// The same feed is flashed in two packages that differ in the adding order. Each liquid must
// satisfy both mass-action laws, and the two liquids must agree species by species.
TEST_F(SulfuricAcidSession, ReactiveFlashEndsAtBothEquilibria)
{
    const double T = 350.0, P = 200.0;
    std::vector<std::vector<double>> liquids;
    for (const auto& order : {kSulfuricOrder, std::vector<std::string>{"Product C", "Sulfuric acid", "Water", "Product B",
                                                               "Disulfuric acid", "Sulfur Trioxide", "Product A"}}) {
        const long pkg = Package(order);
        const long feed = Object(pkg, "Feed");
        long phases[] = {Object(pkg, "Vapour"), Object(pkg, "Liquid")};
        std::vector<double> z(7, 0.0);
        // Index of a compound in the current order: Water is 0 in the first list and 2 in the
        // second. The -1 for an unknown name would become a huge index after the casts, so callers
        // pass listed names.
        auto at = [&](const char* name) {
            for (size_t i = 0; i < order.size(); ++i)
                if (order[i] == name) return static_cast<int>(i);
            return -1;
        };
        // No sulfur trioxide and no products are fed; what the liquid holds of them has to come
        // from the reactions.
        z[static_cast<size_t>(at("Water"))] = 0.7;
        z[static_cast<size_t>(at("Sulfuric acid"))] = 0.25;
        z[static_cast<size_t>(at("Disulfuric acid"))] = 0.05;
        ASSERT_EQ(Define(pkg, feed, 6, P, T, z), 0) << Message();
        // One liquid is asked for, so phases and fractions have two places, the vapour at 0 and
        // the liquid at 1.
        const long init = 0, liq = 1, solid = 0, others = 0;
        double fractions[2] = {-1.0, -1.0};
        double total = -1.0;
        long code = -1;
        TovEquilibriumObjectRxnFlash(&pkg, &init, &kRxPT, &liq, &solid, &others, &feed, phases, fractions, &total,
                                     &code);
        ASSERT_EQ(code, 0) << Message();
        EXPECT_GT(fractions[1], 0.0);
        // Four waters and one acid give three products, five moles becoming three: an extent of
        // 0.1 takes 0.5 and returns 0.3.
        EXPECT_LT(total, 1.0) << "the acid-water reaction loses two moles per extent";
        const auto x = Array(pkg, phases[1], kComposition, 7, &code);
        ASSERT_GE(code, 0) << Message();
        const auto lnGamma = Array(pkg, phases[1], kLnActivityCoefficient, 7, &code);
        ASSERT_GE(code, 0) << Message();
        // Logarithm of the activity, ln x + ln gamma; it needs a mole fraction above zero for each
        // species in the two reactions.
        auto lnA = [&](const char* name) {
            const size_t i = static_cast<size_t>(at(name));
            return std::log(x[i]) + lnGamma[i];
        };
        // Products minus reactants, each weighted by its coefficient, equals ln K: 8770.3 / 350 -
        // 18.116 = 6.942.
        EXPECT_NEAR(lnA("Product A") + lnA("Product B") + lnA("Product C") - 4 * lnA("Water") - lnA("Sulfuric acid"),
                    8770.3 / T - 18.116, 1e-4);
        // Disulfuric acid splitting into sulfur trioxide and sulfuric acid: -3303.382 / 350 +
        // 6.93979 = -2.498.
        EXPECT_NEAR(lnA("Sulfur Trioxide") + lnA("Sulfuric acid") - lnA("Disulfuric acid"), -3303.382 / T + 6.93979,
                    1e-4);
        std::vector<double> inOrder;
        // Sorted back into one common order, otherwise the final comparison would set different
        // species against each other.
        for (const std::string& name : kSulfuricOrder) inOrder.push_back(x[static_cast<size_t>(at(name.c_str()))]);
        liquids.push_back(inOrder);
        long deleted = -1;
        TovDeletePkg(&pkg, &deleted);
    }
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(liquids[0][i], liquids[1][i], 1e-8) << kSulfuricOrder[i];
}

// The first model speciates inside its liquid: ln gamma is ln phi at the
// apparent composition against ln phi of each pure compound, and the PT
// flash of the apparent feed ends with equal fugacities.
TEST_F(SulfuricAcidSession, FirstModelLiquidAndFlash)
{
    const double T = 350.0, P = 200.0;
    const long pkg = Package(kSulfuricOrder, "SULFON");
    const long obj = Object(pkg, "Probe");
    const std::vector<double> x = {0.6, 0.02, 0.2, 0.02, 0.06, 0.05, 0.05};
    long code = -1;
    ASSERT_EQ(Define(pkg, obj, 1, P, T, x), 0) << Message();
    const auto lnGamma = Array(pkg, obj, kLnActivityCoefficient, 7, &code);
    ASSERT_EQ(code, 0) << Message();
    const auto lnPhi = Array(pkg, obj, hosttest::kLnFugacityCoefficient, 7, &code);
    ASSERT_EQ(code, 0) << Message();
    // The loop redefines the same object as each pure compound in turn, so the mixture's ln gamma
    // and ln phi had to be read before it.
    for (size_t k = 0; k < 7; ++k) {
        std::vector<double> pure(7, 0.0);
        pure[k] = 1.0;
        ASSERT_EQ(Define(pkg, obj, 1, P, T, pure), 0) << Message();
        const double lnPhiPure = Array(pkg, obj, hosttest::kLnFugacityCoefficient, 7, &code)[k];
        EXPECT_TRUE(std::isfinite(lnGamma[k])) << kSulfuricOrder[k];
        EXPECT_NEAR(lnGamma[k], lnPhi[k] - lnPhiPure, 1e-9) << kSulfuricOrder[k];
    }

    const long feed = Object(pkg, "Feed");
    long phases[] = {Object(pkg, "Vapour"), Object(pkg, "Liquid")};
    const std::vector<double> z = {0.7, 0.0, 0.25, 0.05, 0.0, 0.0, 0.0};
    ASSERT_EQ(Define(pkg, feed, 6, 101.325, 400.0, z), 0) << Message();
    const long init = 0, liq = 1, solid = 0, others = 0;
    double fractions[2] = {-1.0, -1.0};
    TovEquilibriumObjectFlash(&pkg, &init, &hosttest::kPT, &liq, &solid, &others, &feed, phases, fractions, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_NEAR(fractions[0] + fractions[1], 1.0, 1e-12);
    // Equal fugacities are a condition between two phases that both exist; with a single phase, or
    // a mere trace of one, there is nothing to compare.
    if (fractions[0] > 1e-8 && fractions[1] > 1e-8) {
        const auto lnFV = Array(pkg, phases[0], hosttest::kLnFugacity, 7, &code);
        const auto lnFL = Array(pkg, phases[1], hosttest::kLnFugacity, 7, &code);
        EXPECT_NEAR(lnFV[0], lnFL[0], 1e-6) << "water";
    }
}

}  // namespace
