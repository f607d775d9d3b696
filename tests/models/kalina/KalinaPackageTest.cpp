/*
 * Tests the "Kalina" package, which treats ammonia and water as a pair with a reference-fluid
 * mixture and the other compounds with Peng-Robinson. The tests set a state, read package
 * properties by class name and compare them with direct calls on the pair fluid, with the
 * Peng-Robinson classes or with finite differences. Phase 0 is the vapour and phase 1 the liquid,
 * matching false and true in the pair fluid's calls. The extra results of the Z-factor class show
 * how the feed was split, and they are read after a calculation at the current state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/OtherEosTestSupport.h"
#include "models/kalina/KYRKalinaProperty.h"
#include "models/kalina/KYRKalinaZFactor.h"
#include "models/referencefluids/Mixture.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PackageDefinitionReader.h"

namespace {

using eostest::NamedPackage;

// Class name endings; the tests put "KYRKalina" in front of them.
const char* const kSuffixes[] = {"ZFactor", "Volume", "LnFugCoef", "Entropy", "Enthalpy", "Cp", "Cv", "LnActCoef",
                                 "dPdVt", "SpeedOfSound", "IsothermalCompressibility", "LnFug", "LnStdStateFug", "dVdTp",
                                 "StableDensity"};

// Gives null if the property is absent or of another class. The tests dereference the result
// directly, so the package must map this class.
KYRKalinaZFactor* Z(NamedPackage& p) { return dynamic_cast<KYRKalinaZFactor*>(p.Property("KYRKalinaZFactor")); }

}  // namespace

TEST(KalinaPackage, EveryClassIsCreatedByNameThroughTheFactory)
{
    TOVPropertyPackage package;
    for (const char* s : kSuffixes) {
        const std::string name = std::string("KYRKalina") + s;
        ASSERT_NE(CObjectFactoryRegistry::Instance().FindByName(name), nullptr) << name;
        const int index = CreatePropertyByClassName(package, name);
        // Being registered is not enough: the factory must also be able to append the class to an
        // empty package, with no compounds and no other properties.
        ASSERT_NE(index, TOVProperty::kNotFound) << name;
        EXPECT_EQ(package.GetPropertyAt(index)->Name(), name);
    }
}

TEST(KalinaPackage, MappedPropertiesAreFinite)
{
    NamedPackage p("Kalina");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Ammonia", "Water", "Nitrogen"}));
    EXPECT_EQ(Z(p)->PairFluid()->ammoniaWaterIndex, 1);
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        p.SetState(350.0, 1000.0, {0.3, 0.6, 0.1}, phase);
        eostest::ExpectMappedPropertiesFinite(p);
        // Run for its side effect: it refreshes the extra results read below.
        Z(p)->CalculateVector();
        // The pair's share of the feed is 0.3 + 0.6 = 0.9, and ammonia's share within the pair is
        // 0.3/0.9 = 1/3.
        EXPECT_NEAR(Z(p)->GetExtraResult(KYRKalinaZFactor::kFraction), 0.9, 1e-15);
        EXPECT_NEAR(Z(p)->GetExtraResult(KYRKalinaZFactor::kXnh3), 1.0 / 3.0, 1e-15);
    }
}

// Without ammonia and water every class gives its Peng-Robinson value (with
// the ideal-gas part for the thermal classes).
TEST(KalinaPackage, WithoutThePairEveryClassIsPengRobinson)
{
    NamedPackage p("Kalina");
    ASSERT_TRUE(p.Add({"Nitrogen", "Methane"}));
    for (int phase : {0, 1}) {
        p.SetState(250.0, 3000.0, {0.4, 0.6}, phase);
        EXPECT_DOUBLE_EQ(p.Scalar("KYRKalinaZFactor"), p.Scalar("TovStdPengRobinsonZFactor"));
        // With no pair in the list its share is a tiny positive number instead of 0, and the
        // fractions within the pair default to one half each.
        EXPECT_EQ(Z(p)->GetExtraResult(KYRKalinaZFactor::kFraction), 1e-38);
        EXPECT_EQ(Z(p)->GetExtraResult(KYRKalinaZFactor::kXnh3), 0.5);
        EXPECT_EQ(Z(p)->GetExtraResult(KYRKalinaZFactor::kXh2o), 0.5);
        // The Peng-Robinson Cv class is Cv^R - R: the ideal-gas Cp completes it.
        const double ideal[] = {p.Scalar("TOVPolyEntropy"), p.Scalar("TOVPolyEnthalpy"), p.Scalar("TOVPolyCp"),
                                p.Scalar("TOVPolyCp")};
        // The names match the ideal-gas parts above by position, so both arrays must keep the same
        // order.
        const char* thermal[] = {"Entropy", "Enthalpy", "Cp", "Cv"};
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(p.Scalar(std::string("KYRKalina") + thermal[k]),
                        p.Scalar(std::string("TovStdPengRobinson") + thermal[k]) + ideal[k], 1e-9)
                << thermal[k];
        // These classes need no ideal-gas part added by the test and must equal the Peng-Robinson
        // value as it stands.
        for (const char* s : {"dPdVt", "SpeedOfSound", "IsothermalCompressibility", "dVdTp"})
            EXPECT_DOUBLE_EQ(p.Scalar(std::string("KYRKalina") + s), p.Scalar(std::string("TovStdPengRobinson") + s)) << s;
        const std::vector<double> a = p.Vector("KYRKalinaLnFugCoef"), b = p.Vector("TovStdPengRobinsonLnFugCoef");
        for (size_t i = 0; i < a.size(); ++i) EXPECT_DOUBLE_EQ(a[i], b[i]);
    }
}

// An equimolar split between the pair and the others adds R ln 0.5 to the
// weighted entropy.
TEST(KalinaPackage, EquimolarSplitEntropy)
{
    NamedPackage p("Kalina");
    ASSERT_TRUE(p.Add({"Ammonia", "Water", "Nitrogen"}));
    p.SetState(400.0, 200.0, {0.25, 0.25, 0.5}, 0);
    // Taken before the state changes below, since the package holds one state at a time.
    const double s = p.Scalar("KYRKalinaEntropy");
    // Fractions within the pair, not in the feed: 0.25/0.5 for each.
    const double pair[2] = {0.5, 0.5};
    const double sPair = Z(p)->PairFluid()->EntropyAtTP(false, 400.0, 200.0, pair);
    // Pure nitrogen at the same T and P gives the entropy of the part outside the pair, residual
    // plus ideal gas.
    p.SetState(400.0, 200.0, {0.0, 0.0, 1.0}, 0);
    const double sOther = p.Scalar("TovStdPengRobinsonEntropy") + p.Scalar("TOVPolyEntropy");
    EXPECT_NEAR(s - 0.5 * (sOther + sPair), 8.31439 * std::log(0.5), 1e-9);
    EXPECT_NEAR(8.31439 * std::log(0.5), -5.76310, 5e-6);
}

TEST(KalinaPackage, LiquidEstimates)
{
    // Traced at 300 K and 1000 kPa: 15.3917 - (0.78192 + 7.6398) - 6.90776 = 0.06222. The 90000 in
    // the check below is T squared.
    EXPECT_NEAR(KYRKalinaProperty::AmmoniaLiquidEstimate(300.0, 1000.0), 0.06222, 5e-6);
    EXPECT_NEAR(KYRKalinaProperty::AmmoniaLiquidEstimate(300.0, 1000.0),
                15.3917 - (70373.1 / 90000.0 + 2291.94 / 300.0) - std::log(1000.0), 1e-12);
}

// A pair Z above 2 leaves the Peng-Robinson ln phi of ammonia and water.
TEST(KalinaPackage, DenseLiquidKeepsPengRobinsonFugacities)
{
    NamedPackage p("Kalina");
    ASSERT_TRUE(p.Add({"Ammonia", "Water", "Nitrogen"}));
    p.SetState(300.0, 400000.0, {0.3, 0.6, 0.1}, 1);
    const double pair[2] = {1.0 / 3.0, 2.0 / 3.0};
    // Makes sure the state really is on the dense side of the limit; otherwise the equalities
    // below would test something else.
    ASSERT_GT(Z(p)->PairFluid()->ZFactorAtTP(true, 300.0, 400000.0, pair), 2.0);
    const std::vector<double> a = p.Vector("KYRKalinaLnFugCoef"), b = p.Vector("TovStdPengRobinsonLnFugCoef");
    for (size_t i = 0; i < a.size(); ++i) EXPECT_DOUBLE_EQ(a[i], b[i]) << i;
    // At a usual liquid state the pair moves them.
    p.SetState(350.0, 1000.0, {0.3, 0.6, 0.1}, 1);
    const std::vector<double> c = p.Vector("KYRKalinaLnFugCoef"), d = p.Vector("TovStdPengRobinsonLnFugCoef");
    EXPECT_NE(c[0], d[0]);
    // Nitrogen is outside the pair, so its value stays exactly Peng-Robinson even where ammonia's
    // is replaced.
    EXPECT_EQ(c[2], d[2]);
}

// The pair compressibility is -1/(V dP/dV) in 1/kPa.
TEST(KalinaPackage, PairCompressibility)
{
    NamedPackage p("Kalina");
    ASSERT_TRUE(p.Add({"Ammonia", "Water"}));
    p.SetState(350.0, 1000.0, {0.4, 0.6}, 1);
    // With nothing but the pair in the package, the feed fractions are also the pair fractions.
    const double x[2] = {0.4, 0.6};
    Mixture& f = *Z(p)->PairFluid();
    const double V = f.VolumeAtTP(true, 350.0, 1000.0, x), dPdV = f.dPdVtAtTP(true, 350.0, 1000.0, x);
    const double kappa = p.Scalar("KYRKalinaIsothermalCompressibility");
    EXPECT_NEAR(kappa, -1.0 / (V * dPdV), 1e-9 * std::fabs(kappa));
    // The window catches a unit slip: a value of 1e-6 per kPa would be 1e-9 in 1/Pa and fall below
    // it.
    EXPECT_GT(kappa, 1e-7);
    EXPECT_LT(kappa, 1e-5);
}

// The ln phi derivatives are the slopes of the package's own ln phi, the
// pair included, and the fugacity-derivative call gives those values and
// slopes, with the package's own Z.
TEST(KalinaPackage, LnFugCoefDerivativesAreTheSlopesOfItsValues)
{
    NamedPackage p("Kalina");
    ASSERT_TRUE(p.Add({"Ammonia", "Water", "Nitrogen"}));
    TOVProperty* kalina = p.Property("KYRKalinaLnFugCoef");
    ASSERT_NE(kalina, nullptr);
    const std::vector<double> x = {0.3, 0.6, 0.1};
    // The property returns a pointer to its own storage, which a later call may overwrite, so the
    // three values are copied out.
    auto copy = [](const double* v) { return std::vector<double>(v, v + 3); };
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        // A state where the pair has the phase's root: a vapour root at
        // 350 K and 1000 kPa does not exist and leaves the pair no ln phi.
        const double T = phase == 0 ? 400.0 : 350.0, P = phase == 0 ? 100.0 : 1000.0;
        constexpr double hT = 0.01, hP = 0.1;
        // Moves the package to the given state and leaves it there; the order of the calls below
        // depends on this.
        auto at = [&](double t, double q) {
            p.SetState(t, q, x, phase);
            return copy(kalina->CalculateVector());
        };
        const std::vector<double> tUp = at(T + hT, P), tDown = at(T - hT, P);
        const std::vector<double> pUp = at(T, P + hP), pDown = at(T, P - hP);
        // The centre point comes last on purpose. The derivative calls and the Z factor below take
        // the package's current state, which must be (T, P) and not a shifted neighbour.
        const std::vector<double> values = at(T, P);
        const std::vector<double> dT = copy(kalina->CalculateVectorDT());
        const std::vector<double> dP = copy(kalina->CalculateVectorDP());
        const double z = p.Scalar("KYRKalinaZFactor");
        for (int i = 0; i < 3; ++i) {
            const double fT = (tUp[i] - tDown[i]) / (2.0 * hT), fP = (pUp[i] - pDown[i]) / (2.0 * hP);
            // The small absolute part keeps the check meaningful when a slope is close to 0, where
            // a purely relative bound would shrink to nothing.
            EXPECT_NEAR(dT[i], fT, 1e-9 + 1e-5 * std::fabs(fT)) << i;
            EXPECT_NEAR(dP[i], fP, 1e-12 + 1e-5 * std::fabs(fP)) << i;
        }

        double oP[3] = {}, oT[3] = {}, value[3] = {}, oz = 0.0;
        int phaseType = -1;
        // The state is passed as arguments here, and null pointers stand for results that are not
        // wanted.
        kalina->CalculateFugacityDerivatives(P, T, x.data(), phase, 0, oP, oT, nullptr, value, &phaseType, &oz, nullptr,
                                             nullptr, nullptr);
        EXPECT_EQ(phaseType, phase);
        EXPECT_EQ(oz, z);
        for (int i = 0; i < 3; ++i) {
            // Exact equality is required: a caller that mixes this call with the separate ones
            // must not see two slightly different answers.
            EXPECT_EQ(value[i], values[i]) << i;
            EXPECT_EQ(oT[i], dT[i]) << i;
            EXPECT_EQ(oP[i], dP[i]) << i;
        }
    }
}
