/*
 * Checks the built-in gasification formation data and the second set of gasification properties
 * that draws on it. The first tests call the data functions directly, finding a compound's record
 * by CAS number and passing the index on with a temperature and a phase kind. The
 * Gasification_2010 tests then compare the package results with sums formed from the same
 * functions, and with the NASA or polynomial properties for a compound that has no record. The
 * last test creates the thermal classes by name through the object factory.
 */
#include "models/idealgas/TovGasification2Enthalpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/OtherEosTestSupport.h"
#include "models/idealgas/GasificationFormationData.h"

namespace {

using eostest::NamedPackage;

// The data object is built on first use and then shared by the tests, which is sound because they
// get it as const.
const GasificationFormationData& Builtin()
{
    static const GasificationFormationData data;
    return data;
}

// Formation values of the built-in data against the NIST-JANAF tables
// (kJ/mol); water forms in its state at 298.15 K, the liquid.
TEST(GasificationFormationData, FormationValuesMatchTheJanafTables)
{
    const auto& d = Builtin();
    struct Case {
        const char* cas;
        double T;
        double dHf, dGf;  // kJ/mol
    } cases[] = {
        {"124-38-9", 298.15, -393.522, -394.389},  // CO2
        {"630-08-0", 1000.0, -111.983, -200.275},  // CO
        {"7732-18-5", 298.15, -285.830, -237.141}, // H2O liquid
        {"7446-09-5", 298.15, -296.842, -300.125}, // SO2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cas);
        const int k = IndexOfNamedRecord(d, c.cas);
        // A missing record gives a negative index, so the test stops here before asking for values
        // with it.
        ASSERT_GE(k, 0);
        // The functions return kJ/kmol, hence the division by 1000 before comparing with kJ/mol.
        // The tolerance of 0.5 kJ/mol allows for differences between the sources.
        EXPECT_NEAR(GasificationFormationEnthalpy(k, c.T, d) / 1000.0, c.dHf, 0.5);
        EXPECT_NEAR(GasificationFormationGibbs(k, c.T, d) / 1000.0, c.dGf, 0.5);
    }
    // Carbonyl sulfide takes its built-in JANAF curve (-138.407 kJ/mol at
    // 298.15 K), not the sum over its NASA ranges (Gurvich 1991: -141.7).
    EXPECT_NEAR(GasificationFormationEnthalpy(IndexOfNamedRecord(d, "463-58-1"), 298.15, d) / 1000.0, -138.407, 1e-9);
    // Elements form from themselves.
    EXPECT_EQ(GasificationFormationEnthalpy(IndexOfNamedRecord(d, "7727-37-9"), 1500.0, d), 0.0);
    // Propane has no record, and the index search returns the same marker that the value functions
    // return as a double when given a negative index.
    EXPECT_EQ(IndexOfNamedRecord(d, "74-98-6"), -12321);
    EXPECT_EQ(GasificationFormationEnthalpy(-1, 300.0, d), -12321.0);
}

TEST(GasificationFormationData, RangeSelectionByPhaseKind)
{
    const auto& d = Builtin();
    const int water = IndexOfNamedRecord(d, "7732-18-5");
    const int nitrogen = IndexOfNamedRecord(d, "7727-37-9");
    // Liquid water at 300 K: JANAF S 70.0 J/(mol K); ice below the melting point.
    EXPECT_NEAR(GasificationComponentEntropy(d, 298.15, 1, water), 69.95, 0.1);
    // Kind 3 lets the temperature choose among the condensed phases: at 250 K it must give an ice
    // range, and the liquid test further down uses it at 300 K for liquid water.
    const GasificationRange* ice = d.FindCondensedEnthalpyRange(3, 250.0, water);
    ASSERT_NE(ice, nullptr);
    EXPECT_LE(ice->Tmax, 273.2);
    // Beyond the phase's ranges kinds 0 and 1 take the end ranges.
    EXPECT_NE(d.FindCondensedEnthalpyRange(1, 1000.0, water), nullptr);
    // Nitrogen has no condensed ranges, so the search returns null and callers must test the
    // pointer; the Cp function turns the same case into the marker.
    EXPECT_EQ(d.FindCondensedEnthalpyRange(3, 300.0, nitrogen), nullptr);
    EXPECT_EQ(GasificationComponentCp(d, 300.0, 2, nitrogen), -12321.0);
    EXPECT_NEAR(GasificationComponentCp(d, 300.0, 0, nitrogen), 29.1, 0.1);
}

// Below a range's Tmin its Cp at Tmin goes on, with H and S (and so G) to
// match; the fits extrapolated turn there (ice's Cp went negative below 115 K).
TEST(GasificationFormationData, BelowItsRangeTheCpAtTminGoesOn)
{
    const auto& d = Builtin();
    struct Case {
        const char* cas;
        int kind;  // 0 gas, 2 solid
    } cases[] = {{"7732-18-5", 2}, {"1333-74-0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cas);
        const int k = IndexOfNamedRecord(d, c.cas);
        ASSERT_GE(k, 0);
        // A search at 20 K, below the fits, returns the end range of that phase, whose Tmin is
        // where the constant Cp takes over.
        const GasificationRange* lowest = d.FindCondensedEnthalpyRange(c.kind, 20.0, k);
        ASSERT_NE(lowest, nullptr);
        const double t0 = lowest->Tmin, cp0 = GasificationComponentCp(d, t0, c.kind, k);
        ASSERT_GT(cp0, 0.0);
        const double s0 = GasificationComponentEntropy(d, t0, c.kind, k);
        // With Cp constant below Tmin, entropy is s0 + cp0 ln(T / t0). At half of t0 it lies 0.693
        // cp0 below s0.
        for (double T : {0.9 * t0, 0.5 * t0, 0.2 * t0}) {
            EXPECT_NEAR(GasificationComponentCp(d, T, c.kind, k), cp0, 1e-3 * cp0) << T;
            EXPECT_NEAR(GasificationComponentEntropy(d, T, c.kind, k), s0 + cp0 * std::log(T / t0), 1e-2) << T;
        }
    }
}

// Nitrogen, propane and water have indices 0, 1 and 2 in the tests. Nitrogen and water have
// records in the data and propane has none, so both routes are covered.
class Gasification2010 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok) << p.message;
        ASSERT_TRUE(p.Add({"Nitrogen", "Propane", "Water"}));
    }
    NamedPackage p{"Gasification_2010"};
};

TEST_F(Gasification2010, VapourSumsPerCompoundValues)
{
    p.SetState(1200.0, 2000.0, {0.5, 0.3, 0.2}, 0);
    const std::vector<double> q = p.Vector("TOVNASAEnthalpy");
    const auto& d = Builtin();
    const double hN2 = GasificationComponentEnthalpy(d, 1200.0, 0, IndexOfNamedRecord(d, "7727-37-9"));
    const double hW = GasificationComponentEnthalpy(d, 1200.0, 0, IndexOfNamedRecord(d, "7732-18-5"));
    // Propane's share comes from the NASA vector and the other two from the built-in data, all
    // weighted by mole fraction.
    EXPECT_NEAR(p.Scalar("TovGasification2Enthalpy"), 0.5 * hN2 + 0.3 * q[1] + 0.2 * hW, 1e-6);
}

TEST_F(Gasification2010, PureEntropyAtOneAtmosphereHasNoPressureOrMixingTerm)
{
    // At 101.325 kPa the logarithm of the pressure ratio is zero, and a pure compound has no
    // mixing term; the two zero fractions must add nothing either.
    p.SetState(800.0, 101.325, {1.0, 0.0, 0.0}, 0);
    const auto& d = Builtin();
    EXPECT_NEAR(p.Scalar("TovGasification2Entropy"),
                GasificationComponentEntropy(d, 800.0, 0, IndexOfNamedRecord(d, "7727-37-9")), 1e-9);
    // Ten atmospheres lower the entropy by R ln 10, about 19.14, and mixing two equal halves
    // raises it by R ln 2, about 5.76, so the net change is about -13.38 kJ/(kmol K).
    p.SetState(800.0, 1013.25, {0.5, 0.5, 0.0}, 0);
    const std::vector<double> r = p.Vector("TOVNASAEntropy");
    const double sN2 = GasificationComponentEntropy(d, 800.0, 0, IndexOfNamedRecord(d, "7727-37-9"));
    EXPECT_NEAR(p.Scalar("TovGasification2Entropy"),
                0.5 * sN2 + 0.5 * r[1] - 8.31439 * (std::log(10.0) + std::log(0.5)), 1e-9);
}

TEST_F(Gasification2010, CompoundWithoutCondensedPhaseTakesItsIdealGasValueInALiquid)
{
    // Phase type 1 asks for a liquid, but nitrogen has no liquid range, so its gas value is used
    // and not the marker.
    p.SetState(300.0, 101.325, {1.0, 0.0, 0.0}, 1);
    EXPECT_NEAR(p.Scalar("TovGasification2Enthalpy"), p.Vector("TOVNASAEnthalpy")[0], 1e-9);
    // Liquid water from its liquid range.
    p.SetState(300.0, 101.325, {0.0, 0.0, 1.0}, 1);
    const auto& d = Builtin();
    const int w = IndexOfNamedRecord(d, "7732-18-5");
    EXPECT_NEAR(p.Scalar("TovGasification2Enthalpy"), GasificationComponentEnthalpy(d, 300.0, 3, w), 1e-9);
}

TEST_F(Gasification2010, FormationClassesUseTheDataOrThePolynomials)
{
    p.SetState(1000.0, 101.325, {0.2, 0.3, 0.5}, 0);
    const std::vector<double> poly = p.Vector("TOVPolyIghf");
    const std::vector<double> hf = p.Vector("TovGasification2Ighf");
    EXPECT_EQ(hf[1], poly[1]);  // propane is not in the data
    EXPECT_EQ(hf[0], 0.0);
    const auto& d = Builtin();
    EXPECT_NEAR(hf[2], GasificationFormationEnthalpy(IndexOfNamedRecord(d, "7732-18-5"), 1000.0, d), 1e-9);
    // Nitrogen is an element with zero formation enthalpy, so its term is left out of the expected
    // sum.
    EXPECT_NEAR(p.Scalar("TovGasification2Ighf"), 0.3 * hf[1] + 0.5 * hf[2], 1e-6);
    const std::vector<double> gf = p.Vector("TovGasification2Iggf");
    EXPECT_NEAR(gf[2], GasificationFormationGibbs(IndexOfNamedRecord(d, "7732-18-5"), 1000.0, d), 1e-9);
    eostest::ExpectMappedPropertiesFinite(p);
}

}  // namespace

#include <memory>

#include "properties/framework/CObjectFactory.h"

namespace {

TEST(GasificationRegistration, EveryThermalClassIsCreatedByTheFactory)
{
    for (const char* name :
         {"TovGasificationEnthalpy", "TovGasificationEntropy", "TovGasificationCp", "TovGasificationCv",
          "TovGasification2Enthalpy", "TovGasification2Entropy", "TovGasification2Cp", "TovGasification2Cv",
          "TovGasification2Ighf", "TovGasification2Iggf"}) {
        CObjectFactory* f = CObjectFactoryRegistry::Instance().FindByName(name);
        ASSERT_NE(f, nullptr) << name;
        // The factory hands over a new object, which the unique_ptr deletes at the end of the
        // pass.
        std::unique_ptr<TOVProperty> p(static_cast<TOVProperty*>(f->CreateInstance(nullptr)));
        ASSERT_NE(p, nullptr) << name;
        // Comparing the names catches a factory registered under one class name that creates
        // another class.
        EXPECT_EQ(p->Name(), name);
    }
}

}  // namespace
