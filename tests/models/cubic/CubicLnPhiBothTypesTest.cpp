// The vapour and liquid ln phi of one composition from one solve
// (LnPhiOfBothTypes, read by the near-pure stability trials, and LnPhiOfType,
// read by the pure liquid seeds) are those of the ln phi class's own
// evaluation at each phase type, bit for bit: the trials' decisions rest on
// it. Where the rule has no such entry it says so.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "models/cubic/CubicPackageTestSupport.h"
#include "properties/framework/LnPhiOfBothTypes.h"

namespace {

struct BothTypesCase {
    const char* label;
    const char* package;
    const char* prefix;
    std::vector<const char*> names;
    std::vector<double> x;
    double T, P;
    bool temperaturePair = false;
};

std::vector<uint64_t> Bits(const std::vector<double>& v)
{
    std::vector<uint64_t> bits;
    for (double d : v) bits.push_back(std::bit_cast<uint64_t>(d));
    return bits;
}

TEST(CubicLnPhiBothTypes, EqualTheEvaluationOfEachPhaseType)
{
    const BothTypesCase cases[] = {
        // Three real roots: a liquid and a vapour of their own.
        {"alkane liquid near 1 atm, Peng-Robinson", "Peng-Robinson", "TovStdPengRobinson",
         {"n-Hexane", "n-Heptane", "n-Octane"}, {0.99, 0.005, 0.005}, 300.0, 101.325},
        {"alkane liquid near 1 atm, SRK", "SRK", "TovStdSRK", {"n-Hexane", "n-Heptane", "n-Octane"},
         {0.005, 0.005, 0.99}, 300.0, 101.325},
        // A pure liquid seed: the main compound with traces of the others.
        {"pure heptane seed, Peng-Robinson", "Peng-Robinson", "TovStdPengRobinson",
         {"n-Hexane", "n-Heptane", "n-Octane"}, {1e-8, 1.0 - 2e-8, 1e-8}, 300.0, 101.325},
        // One real root: both types read it.
        {"hot gas, Peng-Robinson", "Peng-Robinson", "TovStdPengRobinson", {"Methane", "Ethane", "Nitrogen"},
         {0.0025, 0.99, 0.0075}, 400.0, 2000.0},
        // Co-volumes that depend on temperature, and a trace left out.
        {"natural gas, Zudkevitch-Joffe SRK", "ZSRK", "TovZSRK",
         {"Methane", "Ethane", "Propane", "n-Butane", "Carbon Dioxide"}, {0.0025, 0.0025, 0.99, 0.005, 0.0},
         233.15, 5000.0},
        // A pair with k_ij(T) = k0 + k1 / T.
        {"carbon dioxide and butane with a temperature pair, Peng-Robinson", "Peng-Robinson", "TovStdPengRobinson",
         {"Carbon Dioxide", "Methane", "n-Butane"}, {0.99, 0.005, 0.005}, 260.0, 3000.0, true},
    };
    for (const BothTypesCase& c : cases) {
        SCOPED_TRACE(c.label);
        cubictest::FamilyPackage pkg(c.package, c.prefix);
        ASSERT_TRUE(pkg.ok) << pkg.message;
        for (const char* name : c.names) ASSERT_TRUE(pkg.Add({name}));
        if (c.temperaturePair) {
            ASSERT_TRUE(pkg.Matrix()->SetParameter(0, 2, 1, 12.0, "test"));
            ASSERT_TRUE(pkg.Matrix()->SetParameter(2, 0, 1, 12.0, "test"));
        }
        auto* source = dynamic_cast<LnPhiOfBothTypesSource*>(pkg.LnPhi());
        ASSERT_NE(source, nullptr) << pkg.LnPhi()->Name();
        pkg.SetState(c.T, c.P, c.x, 0);
        const std::vector<double> vapour = pkg.Vector(pkg.LnPhi());
        pkg.SetState(c.T, c.P, c.x, 1);
        const std::vector<double> liquid = pkg.Vector(pkg.LnPhi());
        // Another composition between, so that nothing of the state is reused.
        std::vector<double> other(c.x.size(), 1.0 / static_cast<double>(c.x.size()));
        pkg.SetState(c.T, c.P, other, 0);
        pkg.Vector(pkg.LnPhi());
        pkg.SetState(c.T, c.P, c.x, 0);
        std::vector<double> v(c.x.size(), 0.0), l(c.x.size(), 0.0);
        ASSERT_TRUE(source->LnPhiOfBothTypes(v.data(), l.data()));
        EXPECT_EQ(Bits(v), Bits(vapour));
        EXPECT_EQ(Bits(l), Bits(liquid));
        // Each type on its own by the same solve.
        for (int type : {0, 1}) {
            std::vector<double> one(c.x.size(), 0.0);
            pkg.SetState(c.T, c.P, c.x, type);
            ASSERT_TRUE(source->LnPhiOfType(type, one.data()));
            EXPECT_EQ(Bits(one), Bits(type == 0 ? vapour : liquid)) << "type " << type;
        }
    }
}

// A rule whose ln phi is not the quadratic one's gives no such entry.
TEST(CubicLnPhiBothTypes, AnsweredFalseByThePredictiveRule)
{
    cubictest::FamilyPackage pkg("PSRK", "TovStdPSRK");
    ASSERT_TRUE(pkg.ok) << pkg.message;
    ASSERT_TRUE(pkg.Add({"Methane", "n-Butane"}));
    auto* source = dynamic_cast<LnPhiOfBothTypesSource*>(pkg.LnPhi());
    ASSERT_NE(source, nullptr);
    pkg.SetState(300.0, 1000.0, {0.5, 0.5}, 0);
    std::vector<double> v(2, 7.0), l(2, 7.0);
    EXPECT_FALSE(source->LnPhiOfBothTypes(v.data(), l.data()));
    EXPECT_EQ(v, std::vector<double>(2, 7.0));
    EXPECT_FALSE(source->LnPhiOfType(1, l.data()));
    EXPECT_EQ(l, std::vector<double>(2, 7.0));
}

}  // namespace
