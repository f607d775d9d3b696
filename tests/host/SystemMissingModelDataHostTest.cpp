// Compound constants a model needs and a host did not give: the values that
// depend on them read as the missing marker -12321 (never a number made from
// the marker, never NaN), and a flash that needs them fails with a message
// naming the constant.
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

using hosttest::kLnActivityCoefficient;
using hosttest::kLnFugacityCoefficient;

// Water, ammonia and CO2 from the database with the ions of the ammonia and
// CO2 ionisations as general compounds; test values, not fitted data.
class SourIons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Sour", &pkg));
        long code = 0;
        for (const char* name : {"Water", "Ammonia", "Carbon Dioxide"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
    }
    void TearDown() override { hosttest::Terminate(); }

    void AddIon(const char* name, long charge, bool withL)
    {
        const char* textNames[] = {"Name", "CASN", "ChemicalFamily"};
        const char* textValues[] = {name, name, charge > 0 ? "CC-SC" : "CC-SA"};
        const char* integerNames[] = {"ElectricCharge"};
        const long integers[] = {charge};
        const char* realNames[] = {"MolecularWeight", "CriticalTemperature", "CriticalPressure", "AcentricFactor",
                                   "UNIQUACR",        "UNIQUACQ",            "UNIQUACL"};
        const double reals[] = {18.0, 650.0, 20000.0, 0.3, 1.0, 1.0, 0.0};
        const long nText = 3, nInteger = 1, nReal = withL ? 7 : 6;
        long code = -1;
        TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                              const_cast<char**>(integerNames), integers, &nReal, const_cast<char**>(realNames), reals,
                              &code);
        ASSERT_EQ(code, 0) << name << ": " << Message();
    }

    // The reactive PT flash of a feed at 200 kPa and 330 K; the code.
    long ReactiveFlash(const std::vector<double>& z, long phases[2], double fractions[2], double* totalMoles = nullptr)
    {
        const long feed = Object(pkg, "Feed");
        phases[0] = Object(pkg, "Vapour");
        phases[1] = Object(pkg, "Liquid1");
        EXPECT_EQ(Define(pkg, feed, 6, 200.0, 330.0, z), 0) << Message();
        const long init = 0, kind = 10, liq = 1, solid = 0, others = 0;
        double total = -1.0;
        long code = -1;
        TovEquilibriumObjectRxnFlash(&pkg, &init, &kind, &liq, &solid, &others, &feed, phases, fractions,
                                     totalMoles != nullptr ? totalMoles : &total, &code);
        return code;
    }

    long pkg = -1;
};

TEST_F(SourIons, AnIonWithoutUniquacLHasNoActivityCoefficient)
{
    ASSERT_NO_FATAL_FAILURE(AddIon("NH4+", 1, true));
    ASSERT_NO_FATAL_FAILURE(AddIon("OH-", -1, false));
    const long obj = Object(pkg, "Liquid");
    long code = -1;

    // Absent from the liquid, only the ion's own value is missing: the code says so.
    ASSERT_EQ(Define(pkg, obj, 1, 200.0, 330.0, {0.9, 0.05, 0.05, 0.0, 0.0}), 0) << Message();
    std::vector<double> lnGamma = Array(pkg, obj, kLnActivityCoefficient, 5, &code);
    ASSERT_EQ(code, TOV_S_MISSING_ENTRIES) << Message();
    EXPECT_NE(Message().find("OH-"), std::string::npos) << Message();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(lnGamma[i]) && lnGamma[i] != -12321.0) << i << ": " << lnGamma[i];
    EXPECT_EQ(lnGamma[4], -12321.0);

    // A trace at or below 1e-38 (what a reactor leaves for a species it did
    // not form) is absent to the model as well.
    ASSERT_EQ(Define(pkg, obj, 1, 200.0, 330.0, {0.9, 0.05, 0.05, 0.0, 1e-39}), 0) << Message();
    lnGamma = Array(pkg, obj, kLnActivityCoefficient, 5, &code);
    ASSERT_EQ(code, TOV_S_MISSING_ENTRIES) << Message();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(lnGamma[i]) && lnGamma[i] != -12321.0) << i << ": " << lnGamma[i];
    EXPECT_EQ(lnGamma[4], -12321.0);

    // Present, its constants enter every compound's sums: no entry has a
    // value, so the read fails, naming the constant.
    ASSERT_EQ(Define(pkg, obj, 1, 200.0, 330.0, {0.9, 0.04, 0.04, 0.01, 0.01}), 0) << Message();
    lnGamma = Array(pkg, obj, kLnActivityCoefficient, 5, &code);
    ASSERT_LT(code, 0);
    EXPECT_NE(Message().find("UNIQUACL"), std::string::npos) << Message();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lnGamma[i], -12321.0) << i;

    // The reactive flash cannot find the ionisation equilibrium without them.
    long phases[2] = {-1, -1};
    double fractions[2] = {-1.0, -1.0};
    double totalMoles = hosttest::kSentinel;
    EXPECT_LT(ReactiveFlash({0.9, 0.05, 0.05, 0.0, 0.0}, phases, fractions, &totalMoles), 0);
    EXPECT_NE(Message().find("UNIQUACL"), std::string::npos);
    for (double f : fractions) EXPECT_FALSE(std::isnan(f));
    // A flash that ran and failed has no amount after reaction either.
    EXPECT_EQ(totalMoles, hosttest::kSentinel);
}

TEST_F(SourIons, IonsWithTheirConstantsStillReact)
{
    ASSERT_NO_FATAL_FAILURE(AddIon("NH4+", 1, true));
    ASSERT_NO_FATAL_FAILURE(AddIon("OH-", -1, true));
    long phases[2] = {-1, -1};
    double fractions[2] = {-1.0, -1.0};
    ASSERT_EQ(ReactiveFlash({0.9, 0.05, 0.05, 0.0, 0.0}, phases, fractions), 0) << Message();
    long code = -1;
    const std::vector<double> lnGamma = Array(pkg, phases[1], kLnActivityCoefficient, 5, &code);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(std::isfinite(lnGamma[i]) && lnGamma[i] != -12321.0) << i;
}

// Water and ethanol in the UNIQUAC liquid, and a heavy solute given as a
// general compound with a vapour pressure but without UNIQUAC r, q and l.
class UniquacSoluteWithoutSizes : public ::testing::Test {
protected:
    void TearDown() override { hosttest::Terminate(); }

    void Start(bool withSolute)
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("UNIQUAC/Ideal", &pkg));
        long code = -1;
        for (const char* name : {"Water", "Ethanol"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        if (!withSolute) return;
        const char* textNames[] = {"Name", "CASN"};
        const char* textValues[] = {"Solute X", "KYR-900"};
        const char* realNames[] = {"MolecularWeight", "CriticalTemperature", "CriticalPressure", "AcentricFactor",
                                   "Antoine5LogA",    "Antoine5LogB",        "Antoine5LogC",     "Antoine5LogD",
                                   "Antoine5LogE",    "Antoine5LogTmin",     "Antoine5LogTmax"};
        const double reals[] = {120.0, 700.0, 3000.0, 0.5, 8.0, -2500.0, 0.0, 0.0, 0.0, 200.0, 1000.0};
        const long nText = 2, nInteger = 0, nReal = 11;
        TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                              nullptr, nullptr, &nReal, const_cast<char**>(realNames), reals, &code);
        ASSERT_EQ(code, 0) << Message();
    }

    // A PT flash of the feed at 358 K and 101.325 kPa: the code; the vapour
    // fraction and the liquid's ln phi in the arguments.
    long Flash(const std::vector<double>& z, double& vapour, std::vector<double>& lnPhi)
    {
        const long feed = Object(pkg, "Feed");
        long phases[2] = {Object(pkg, "Vapour"), Object(pkg, "Liquid")};
        EXPECT_EQ(Define(pkg, feed, hosttest::kOverall, 101.325, 358.0, z), 0) << Message();
        const long init = 0, kind = hosttest::kPT, liq = 1, none = 0;
        double fractions[2] = {-1.0, -1.0};
        long code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions, &code);
        vapour = fractions[0];
        if (code >= 0) {
            long read = -1;
            lnPhi = Array(pkg, phases[1], kLnFugacityCoefficient, static_cast<long>(z.size()), &read);
            // An absent solute without sizes has no entry of its own, and the code says so.
            EXPECT_TRUE(read == 0 || read == TOV_S_MISSING_ENTRIES) << read << ": " << Message();
        }
        return code;
    }

    long pkg = -1;
};

TEST_F(UniquacSoluteWithoutSizes, AbsentItLeavesTheOthersAsTheyAre)
{
    ASSERT_NO_FATAL_FAILURE(Start(false));
    double vapour0 = -1.0;
    std::vector<double> lnPhi0;
    ASSERT_EQ(Flash({0.6, 0.4}, vapour0, lnPhi0), 0) << Message();
    ASSERT_GT(vapour0, 0.0);
    ASSERT_LT(vapour0, 1.0);

    ASSERT_NO_FATAL_FAILURE(Start(true));
    // Absent, and at a trace of 1e-39 (the model's own floor).
    for (double trace : {0.0, 1e-39}) {
        double vapour = -1.0;
        std::vector<double> lnPhi;
        ASSERT_EQ(Flash({0.6, 0.4 - trace, trace}, vapour, lnPhi), 0) << trace << ": " << Message();
        EXPECT_NEAR(vapour, vapour0, 1e-9) << trace;
        ASSERT_EQ(lnPhi.size(), 3u);
        for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(lnPhi[i], lnPhi0[i], 1e-9) << trace << " " << i;
        EXPECT_EQ(lnPhi[2], hosttest::kMissing) << trace;
    }
}

TEST_F(UniquacSoluteWithoutSizes, PresentItIsRefusedByName)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const long obj = Object(pkg, "Liquid");
    ASSERT_EQ(Define(pkg, obj, 1, 101.325, 358.0, {0.6, 0.35, 0.05}), 0) << Message();
    long code = -1;
    for (double v : Array(pkg, obj, kLnFugacityCoefficient, 3, &code)) EXPECT_EQ(v, hosttest::kMissing);

    double vapour = -1.0;
    std::vector<double> lnPhi;
    EXPECT_LT(Flash({0.6, 0.35, 0.05}, vapour, lnPhi), 0);
    const std::string message = Message();
    EXPECT_NE(message.find("Solute X has no UNIQUACR, UNIQUACQ or UNIQUACL"), std::string::npos) << message;
}

}  // namespace

namespace missing_weight_test {

using hosttest::Message;

// A host compound with neither a molecular weight nor a formula to compute
// it from: every mass-based amount of every mixture holding it would be made
// from the marker, so the package refuses it and stays as it was.
TEST(GeneralCompoundWithoutWeight, IsRefusedAndThePackageKeepsItsCompounds)
{
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Peng-Robinson", &pkg));
    long code = -1;
    TovAddCompound(&pkg, "Methane", &code);
    ASSERT_EQ(code, 0) << Message();
    const char* textNames[] = {"Name", "CASN"};
    const char* textValues[] = {"Weightless", "KYR-991"};
    const char* realNames[] = {"CriticalTemperature", "CriticalPressure", "AcentricFactor"};
    const double reals[] = {400.0, 4000.0, 0.2};
    const long nText = 2, nInteger = 0, nReal = 3;
    TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                          nullptr, nullptr, &nReal, const_cast<char**>(realNames), reals, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_NE(Message().find("Weightless has no molecular weight"), std::string::npos) << Message();
    long count = -1;
    TovGetSelectedCompoundCount(&pkg, &count, &code);
    EXPECT_EQ(count, 1);

    // Given a weight, the same compound joins.
    const char* weighedNames[] = {"CriticalTemperature", "CriticalPressure", "AcentricFactor", "MolecularWeight"};
    const double weighed[] = {400.0, 4000.0, 0.2, 58.0};
    const long nWeighed = 4;
    TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                          nullptr, nullptr, &nWeighed, const_cast<char**>(weighedNames), weighed, &code);
    EXPECT_EQ(code, 0) << Message();
    TovGetSelectedCompoundCount(&pkg, &count, &code);
    EXPECT_EQ(count, 2);
    hosttest::Terminate();
}

}  // namespace missing_weight_test

namespace huron_vidal_coefficients_test {

using hosttest::Array;
using hosttest::Define;
using hosttest::Message;
using hosttest::Object;

// The Huron-Vidal Peng-Robinson alpha is the Mathias-Copeman form of the
// compound's own c1, c2 and c3: a host compound lacking one of them has no
// alpha, and a read or a flash that would make a value from it (the
// mixture's a sums every compound) fails naming the constant.
TEST(HuronVidalCompoundWithoutMathiasCopeman, NoValueIsMadeFromTheMissingCoefficient)
{
    struct Case {
        const char* lacking;  // the constant the message names
        int given;            // how many of c1, c2, c3 the compound has
    };
    for (const Case& c : {Case{"PengRobinsonMathiasCopemanA", 0}, Case{"PengRobinsonMathiasCopemanC", 2}}) {
        SCOPED_TRACE(c.lacking);
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Ge_Peng-Robinson", &pkg));
        long code = -1;
        TovAddCompound(&pkg, "Methane", &code);
        ASSERT_EQ(code, 0) << Message();
        const char* textNames[] = {"Name", "CASN"};
        const char* textValues[] = {"Solute Y", "KYR-992"};
        const char* realNames[] = {"MolecularWeight", "CriticalTemperature", "CriticalPressure", "AcentricFactor",
                                   "PengRobinsonMathiasCopemanA", "PengRobinsonMathiasCopemanB"};
        const double reals[] = {86.0, 510.0, 3000.0, 0.3, 0.8, -0.2};
        const long nText = 2, nInteger = 0, nReal = 4 + c.given;
        TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                              nullptr, nullptr, &nReal, const_cast<char**>(realNames), reals, &code);
        // The compound joins; the addition already says what it lacks.
        ASSERT_GT(code, 0) << Message();
        EXPECT_NE(Message().find(c.lacking), std::string::npos) << Message();
        const std::vector<double> z{0.5, 0.5};

        const long liquid = Object(pkg, "Liquid");
        ASSERT_EQ(Define(pkg, liquid, 1, 2000.0, 300.0, z), 0) << Message();
        std::vector<double> lnPhi = Array(pkg, liquid, hosttest::kLnFugacityCoefficient, 2, &code);
        EXPECT_LT(code, 0);
        EXPECT_NE(Message().find(c.lacking), std::string::npos) << Message();
        for (double v : lnPhi) EXPECT_EQ(v, hosttest::kMissing);

        // The state-given read as well.
        const long flags = 0, size = 4, vapourType = 0;
        const double P = 2000.0, T = 300.0;
        double phi[2], dT[2], dP[2];
        code = 0;
        TovGetFugacityCoeff(&pkg, &flags, &P, &T, &vapourType, z.data(), phi, dT, dP, nullptr, &size, &code);
        EXPECT_LT(code, 0);
        EXPECT_NE(Message().find(c.lacking), std::string::npos) << Message();

        const long feed = Object(pkg, "Feed");
        long phases[2] = {Object(pkg, "Vapour"), Object(pkg, "Liquid1")};
        ASSERT_EQ(Define(pkg, feed, hosttest::kOverall, 2000.0, 300.0, z), 0) << Message();
        const long init = 0, kind = hosttest::kPT, liq = 1, none = 0;
        double fractions[2] = {-1.0, -1.0};
        code = 0;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions, &code);
        EXPECT_LT(code, 0);
        EXPECT_NE(Message().find(c.lacking), std::string::npos) << Message();
        hosttest::Terminate();
    }
}

}  // namespace huron_vidal_coefficients_test

namespace missing_critical_pressure_test {

using hosttest::Message;

// ln phi of a liquid holding a compound without a critical pressure: no
// number, and the message names the constant in every cubic family (the
// Peng-Robinson ones said only "no finite value").
TEST(CompoundWithoutCriticalPressure, TheLnPhiReadNamesTheConstant)
{
    for (const char* package : {"Peng-Robinson", "APRNGL", "SRK"}) {
        SCOPED_TRACE(package);
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(package, &pkg));
        long code = -1;
        TovAddCompound(&pkg, "Methane", &code);
        ASSERT_EQ(code, 0) << Message();
        const char* textNames[] = {"Name", "CASN"};
        const char* textValues[] = {"Solute Y", "KYR-992"};
        const char* realNames[] = {"MolecularWeight", "CriticalTemperature", "AcentricFactor"};
        const double reals[] = {86.0, 510.0, 0.3};
        const long nText = 2, nInteger = 0, nReal = 3;
        TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                              nullptr, nullptr, &nReal, const_cast<char**>(realNames), reals, &code);
        const long liquid = hosttest::Object(pkg, "Liquid");
        ASSERT_EQ(hosttest::Define(pkg, liquid, 1, 2000.0, 300.0, {0.5, 0.5}), 0) << Message();
        const std::vector<double> lnPhi = hosttest::Array(pkg, liquid, hosttest::kLnFugacityCoefficient, 2, &code);
        EXPECT_LT(code, 0);
        EXPECT_NE(Message().find("CriticalPressure"), std::string::npos) << Message();
        hosttest::Terminate();
    }
}

}  // namespace missing_critical_pressure_test

namespace pure_state_without_root_test {

using hosttest::Message;

// ln gamma of a feed after its flash, of compounds whose pure state has no
// root of the feed's phase type: those entries are marked and named, the
// others keep their values, in every Peng-Robinson family alike.
TEST(LnGammaOfAFeed, EntriesWithoutAPureStateAreMarkedNotTheRead)
{
    for (const char* package : {"Peng-Robinson", "APRNGL", "PhysicalSolvent"}) {
        SCOPED_TRACE(package);
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(package, &pkg));
        long code = -1;
        for (const char* name : {"Methane", "Ethane", "Propane", "n-Butane", "n-Hexane", "Nitrogen"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        const long feed = hosttest::Object(pkg, "Feed");
        long phases[2] = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid")};
        ASSERT_EQ(hosttest::Define(pkg, feed, hosttest::kOverall, 500.0, 350.0, {0.7, 0.1, 0.08, 0.05, 0.04, 0.03}),
                  0)
            << Message();
        const long init = 0, kind = hosttest::kPT, liq = 1, none = 0;
        double fractions[2] = {-1.0, -1.0};
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions, &code);
        ASSERT_GE(code, 0) << Message();
        const std::vector<double> lnGamma = hosttest::Array(pkg, feed, hosttest::kLnActivityCoefficient, 6, &code);
        ASSERT_EQ(code, TOV_S_MISSING_ENTRIES) << Message();
        EXPECT_NE(Message().find("n-Butane"), std::string::npos) << Message();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(lnGamma[i]) && lnGamma[i] != hosttest::kMissing) << i;
        EXPECT_EQ(lnGamma[3], hosttest::kMissing);
        hosttest::Terminate();
    }
}

}  // namespace pure_state_without_root_test

namespace liquid_without_standard_state_test {

using hosttest::Message;

// S2 has no Antoine vapour pressure, so no liquid standard state in the
// activity and K-value liquids read against an ideal vapour: its liquid
// ln phi and ln f are the marker, never a clamped logarithm of nothing (the
// read names the constant and keeps the other entries), and a flash
// of a feed holding it is refused by name rather than converging on that
// clamp and failing its own equal-ln-f check.
TEST(LiquidWithoutStandardState, HasNoLnPhiAndItsFlashIsRefusedByName)
{
    for (const char* package : {"IdealLiquid/Ideal/Chemical", "IdealLiquid/Ideal/HC", "Margules/Ideal/HC",
                                "Margules4/Ideal/Chemical", "vanLaar/Ideal/HC", "NRTL/Ideal/HC", "Wilson/Ideal/Chemical",
                                "UNIFAC/Ideal/HC", "BK10"}) {
        SCOPED_TRACE(package);
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(package, {"Hydrogen Sulfide", "S2"}, &pkg));
        long code = 0;
        const long liquid = hosttest::Object(pkg, "Liquid");
        ASSERT_EQ(hosttest::Define(pkg, liquid, 1, 100.0, 400.0, {0.0001, 0.9999}), 0) << Message();
        // The constant enters S2's own entry alone: H2S keeps its value.
        for (long id : {hosttest::kLnFugacityCoefficient, hosttest::kLnFugacity}) {
            const std::vector<double> values = hosttest::Array(pkg, liquid, id, 2, &code);
            EXPECT_EQ(code, TOV_S_MISSING_ENTRIES) << id << ": " << values[1];
            EXPECT_NE(Message().find("S2 has no Antoine5Log"), std::string::npos) << id << ": " << Message();
            EXPECT_TRUE(std::isfinite(values[0]) && values[0] != hosttest::kMissing) << id << ": " << values[0];
            EXPECT_EQ(values[1], hosttest::kMissing) << id;
        }

        const long feed = hosttest::Object(pkg, "Feed");
        long phases[2] = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid1")};
        ASSERT_EQ(hosttest::Define(pkg, feed, hosttest::kOverall, 100.0, 400.0, {0.5, 0.5}), 0) << Message();
        const long init = 0, kind = hosttest::kPT, liq = 1, none = 0;
        double fractions[2] = {-1.0, -1.0};
        code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions, &code);
        const std::string message = Message();
        if (code < 0) {
            EXPECT_NE(message.find("S2 has no Antoine5Log"), std::string::npos) << message;
        } else if (fractions[0] > 0.0 && fractions[1] > 0.0) {
            long read = -1;
            const std::vector<double> vapour = hosttest::Array(pkg, phases[0], hosttest::kLnFugacity, 2, &read);
            const std::vector<double> liquid1 = hosttest::Array(pkg, phases[1], hosttest::kLnFugacity, 2, &read);
            for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(vapour[i], liquid1[i], 1e-6) << i;
        }
        hosttest::Terminate();
    }
}

// The refusal holds whatever the call before left the package at: a
// flash first thing on a fresh package, after a vapour define and after a
// liquid one, and a second and third flash after a refused one; the
// fugacity-coefficient export judges the phase type it is asked for.
TEST(LiquidWithoutStandardState, TheRefusalDoesNotDependOnTheCallBefore)
{
    for (const char* package : {"SULFON", "NRTL/Ideal/HC", "Margules/Ideal/HC"}) {
        for (long before : {-1L, 0L, 1L}) {
            SCOPED_TRACE(std::string(package) + ", phase type defined before " + std::to_string(before));
            long pkg = -1;
            ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(package, {"Ethanol", "S2"}, &pkg));
            const long feed = hosttest::Object(pkg, "Feed");
            long phases[2] = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid1")};
            if (before >= 0) {
                ASSERT_EQ(hosttest::Define(pkg, hosttest::Object(pkg, "Probe"), before, 1000.0, 400.0, {0.9, 0.1}), 0)
                    << Message();
            }
            for (int attempt = 0; attempt < 3; ++attempt) {
                ASSERT_EQ(hosttest::Define(pkg, feed, hosttest::kOverall, 1000.0, 400.0, {0.5, 0.5}), 0) << Message();
                const long init = 0, kind = hosttest::kPT, liq = 1, none = 0;
                double fractions[2] = {-1.0, -1.0};
                long code = 0;
                TovEquilibriumObjectFlash(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions, &code);
                EXPECT_LT(code, 0) << "attempt " << attempt;
                EXPECT_NE(Message().find("S2 has no Antoine5Log"), std::string::npos) << Message();
            }
            const long flags = 0, liquidType = 1, size = 2;
            const double P = 1000.0, T = 400.0, x[2] = {0.5, 0.5};
            double lnPhi[2] = {0.0, 0.0};
            long code = 0;
            TovGetFugacityCoeff(&pkg, &flags, &P, &T, &liquidType, x, lnPhi, nullptr, nullptr, nullptr, &size, &code);
            EXPECT_NE(code, 0) << lnPhi[0] << " " << lnPhi[1];
            EXPECT_NE(Message().find("S2 has no Antoine5Log"), std::string::npos) << Message();
            hosttest::Terminate();
        }
    }
}

// The vapour of these packages is ideal: its ln phi and ln f read no
// vapour pressure, so S2 has them there while its liquid entries stay the
// marker.
TEST(LiquidWithoutStandardState, TheIdealVapourNeedsNoVapourPressure)
{
    for (const char* package : {"BK10", "NRTL/Ideal/HC"}) {
        SCOPED_TRACE(package);
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(package, {"Hydrogen Sulfide", "S2"}, &pkg));
        const long vapour = hosttest::Object(pkg, "Vapour"), liquid = hosttest::Object(pkg, "Liquid");
        ASSERT_EQ(hosttest::Define(pkg, vapour, 0, 100.0, 400.0, {0.5, 0.5}), 0) << Message();
        ASSERT_EQ(hosttest::Define(pkg, liquid, 1, 100.0, 400.0, {0.5, 0.5}), 0) << Message();
        long code = -1;
        for (long id : {hosttest::kLnFugacityCoefficient, hosttest::kLnFugacity}) {
            const std::vector<double> values = hosttest::Array(pkg, vapour, id, 2, &code);
            EXPECT_EQ(code, 0) << id << ": " << Message();
            EXPECT_TRUE(std::isfinite(values[1]) && values[1] != hosttest::kMissing) << id << ": " << values[1];
        }
        EXPECT_EQ(hosttest::Array(pkg, vapour, hosttest::kLnFugacityCoefficient, 2, &code)[1], 0.0);
        const std::vector<double> lnPhi = hosttest::Array(pkg, liquid, hosttest::kLnFugacityCoefficient, 2, &code);
        EXPECT_EQ(code, TOV_S_MISSING_ENTRIES) << Message();
        EXPECT_EQ(lnPhi[1], hosttest::kMissing);
        hosttest::Terminate();
    }
}

}  // namespace liquid_without_standard_state_test
