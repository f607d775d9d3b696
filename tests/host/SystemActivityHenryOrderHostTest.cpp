// A light gas in an activity-coefficient liquid follows Henry's law with the
// pair constants the package completes when compounds are added. A host
// adds, deletes, exchanges and moves compounds in any order: the gas's
// fugacity must not depend on that history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Every package composed from the shared activity layout.
const char* const kActivityPackages[] = {
    "NRTL/Ideal/HC",         "NRTL/Ideal/Chemical",      "Wilson/Ideal/HC",         "Wilson/Ideal/Chemical",
    "TKWilson/Ideal/HC",     "TKWilson/Ideal/Chemical",  "UNIQUAC/Ideal",           "UNIQUAC/Ideal/HC",
    "UNIQUAC/Ideal/Chemical", "UNIFAC/Ideal/HC",         "UNIFAC/Ideal/Chemical",   "Margules/Ideal/HC",
    "Margules/Ideal/Chemical", "Margules4/Ideal/HC",     "Margules4/Ideal/Chemical", "vanLaar/Ideal/HC",
    "vanLaar/Ideal/Chemical", "IdealLiquid/Ideal/HC",    "IdealLiquid/Ideal/Chemical", "FATTY",
    "MargulesSOUR",          "MargulesU5",
};

// Without a measured pair the Prausnitz-Shair estimate gives ln H of ethane
// 7.2595 in propane and 7.2934 in n-butane at 250 K; with equal amounts of
// the two solvents the mixed constant is exp((7.2595 + 7.2934) / 2).
const double kEthaneHenry = std::exp((7.2595 + 7.2934) / 2.0);  // 1445.8 kPa
constexpr double kT = 250.0, kP = 200.0;

class HenryOrder : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        hosttest::Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    long NewPackage(const std::vector<const char*>& names)
    {
        long handle = -1, code = 0;
        TovAddPkgFromName(GetParam(), &handle, &code);
        EXPECT_EQ(code, 0) << GetParam() << ": " << Message();
        for (const char* name : names) Add(handle, name);
        return handle;
    }

    static void Drop(long pkg)
    {
        long code = 0;
        TovDeletePkg(&pkg, &code);
        EXPECT_EQ(code, 0) << Message();
    }

    static void Add(long pkg, const char* name)
    {
        long code = 0;
        TovAddCompound(&pkg, name, &code);
        EXPECT_EQ(code, 0) << name << ": " << Message();
    }

    static long IndexOf(long pkg, const char* name)
    {
        long index = -1, code = 0;
        TovGetCompoundIndexFromName(&pkg, name, &index, &code);
        EXPECT_EQ(code, 0) << name << ": " << Message();
        return index;
    }

    // phi P of ethane in the liquid with ethane, propane and n-butane 1/3
    // each and every other compound absent.
    static double EthanePhiP(long pkg)
    {
        long count = 0, code = 0;
        TovGetSelectedCompoundCount(&pkg, &count, &code);
        std::vector<double> z(static_cast<size_t>(count), 0.0);
        for (const char* name : {"Ethane", "Propane", "n-Butane"}) z[static_cast<size_t>(IndexOf(pkg, name))] = 1.0 / 3.0;
        std::vector<double> lnPhi(z.size(), 0.0), dT(z.size()), dP(z.size()), dN(z.size() * z.size());
        const long flags = 0, phase = 1, size = count * count;
        TovGetFugacityCoeff(&pkg, &flags, &kP, &kT, &phase, z.data(), lnPhi.data(), dT.data(), dP.data(), dN.data(),
                            &size, &code);
        EXPECT_EQ(code, 0) << Message();
        return std::exp(lnPhi[static_cast<size_t>(IndexOf(pkg, "Ethane"))]) * kP;
    }
};

TEST_P(HenryOrder, EthaneFollowsHenrysLawWhateverTheHistory)
{
    std::vector<const char*> names{"Ethane", "Propane", "n-Butane"};
    std::vector<double> seen;
    std::vector<std::string> how;
    std::sort(names.begin(), names.end());
    do {
        const long pkg = NewPackage(names);
        seen.push_back(EthanePhiP(pkg));
        Drop(pkg);
        how.push_back(std::string("added ") + names[0] + ", " + names[1] + ", " + names[2]);
    } while (std::next_permutation(names.begin(), names.end()));

    // A compound after the three, one deleted and added again, and the
    // list reordered.
    const long more = NewPackage({"Ethane", "Propane", "n-Butane", "Methane"});
    seen.push_back(EthanePhiP(more));
    how.push_back("methane added last");
    Drop(more);

    const long again = NewPackage({"Ethane", "Propane", "n-Butane"});
    long code = 0, index = IndexOf(again, "Ethane");
    TovDeleteCompound(&again, &index, &code);
    ASSERT_EQ(code, 0) << Message();
    Add(again, "Ethane");
    seen.push_back(EthanePhiP(again));
    how.push_back("ethane deleted and added again");
    index = IndexOf(again, "Propane");
    TovDeleteCompound(&again, &index, &code);
    Add(again, "Propane");
    seen.push_back(EthanePhiP(again));
    how.push_back("propane deleted and added again");
    Drop(again);

    const long moved = NewPackage({"Propane", "n-Butane", "Ethane"});
    const long first = 0, last = 2;
    TovExchangeCompound(&moved, &first, &last, &code);
    ASSERT_EQ(code, 0) << Message();
    seen.push_back(EthanePhiP(moved));
    how.push_back("first and last exchanged");
    const long from = 2, to = 0;
    TovMoveCompound(&moved, &from, &to, &code);
    ASSERT_EQ(code, 0) << Message();
    seen.push_back(EthanePhiP(moved));
    how.push_back("last moved to the front");
    Drop(moved);

    for (size_t k = 0; k < seen.size(); ++k) {
        EXPECT_NEAR(seen[k], seen[0], 1e-9 * seen[0]) << GetParam() << ", " << how[k];
        // The worked value carries the five digits of the two ln H.
        EXPECT_NEAR(seen[k], kEthaneHenry, 1e-4 * kEthaneHenry) << GetParam() << ", " << how[k];
    }
}

// 40 % methane at 250 K and 2000 kPa lies far above the feed's bubble
// pressure (methane's Henry constant is several times 2000 kPa): a vapour
// must form.
TEST_P(HenryOrder, MethaneRichFeedIsNotAllLiquid)
{
    const long pkg = NewPackage({"Methane", "Ethane", "Propane", "n-Butane"});
    long feed = -1, code = 0;
    const std::vector<double> z{0.4, 0.3, 0.2, 0.1};
    const long liquidOrMixed = 6, unitSet = 0;
    const double P = 2000.0;
    TovDefineObject(&pkg, &feed, &liquidOrMixed, &P, &kT, z.data(), &unitSet, &code);
    ASSERT_EQ(code, 0) << Message();
    std::vector<long> phases(2, -1);
    for (long& phase : phases) {
        TovDefineObject(&pkg, &phase, &liquidOrMixed, &P, &kT, z.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
    std::vector<double> fractions(2, -1.0);
    TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases.data(),
                              fractions.data(), &code);
    ASSERT_GE(code, 0) << GetParam() << ": " << Message();
    EXPECT_GT(fractions[0], 0.1) << GetParam();
}

// Carbon dioxide's Henry constant in water falls below 1 kPa (ln H below 0)
// near 154 K: the gas keeps Henry's law there, its ln phi smooth in T (it
// stepped by 2.4 where the term was dropped), and with it the H of a flash.
TEST_P(HenryOrder, CarbonDioxideInWaterKeepsHenrysLawBelowOneKiloPascal)
{
    const long pkg = NewPackage({"Carbon Dioxide", "Water"});
    const std::vector<double> z{0.5, 0.5};
    const long flags = 0, phase = 1, size = 4;
    const double P = 1.67676;
    double before = 0.0;
    for (double T = 150.0; T <= 158.0; T += 0.25) {
        std::vector<double> lnPhi(2, 0.0), dT(2), dP(2), dN(4);
        long code = -1;
        TovGetFugacityCoeff(&pkg, &flags, &P, &T, &phase, z.data(), lnPhi.data(), dT.data(), dP.data(), dN.data(),
                            &size, &code);
        ASSERT_EQ(code, 0) << GetParam() << " at " << T << " K: " << Message();
        if (T > 150.0) {
            EXPECT_LT(std::fabs(lnPhi[0] - before), 0.1) << GetParam() << " from " << T - 0.25 << " to " << T << " K";
        }
        before = lnPhi[0];
    }
    Drop(pkg);
}

INSTANTIATE_TEST_SUITE_P(ActivityLayout, HenryOrder, ::testing::ValuesIn(kActivityPackages),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace

namespace {

// The ideal solution of ethane, propane and n-butane at 250 K: ethane by
// Henry's law, the others by Raoult's law.
class IdealLiquidHenryFlash : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("IdealLiquid/Ideal/HC", &pkg));
        long code = 0;
        for (const char* name : {"Ethane", "Propane", "n-Butane"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        for (long* obj : {&feed, &phases[0], &phases[1]}) ASSERT_EQ(Define(*obj, 300.0), 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    long Define(long& obj, double P)
    {
        long code = 0;
        const long phaseType = 6, unitSet = 0;
        TovDefineObject(&pkg, &obj, &phaseType, &P, &kT, z.data(), &unitSet, &code);
        return code;
    }

    long Flash(long kind, const std::vector<long>& ids = {})
    {
        const long init = 0, liqCount = 1, withSolid = 0, others = 0, unitSet = 0;
        const long n = static_cast<long>(ids.size());
        values.assign(ids.size() + 1, -1.0);
        long code = 0;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases,
                                           fractions, &n, ids.empty() ? nullptr : ids.data(), values.data(), &unitSet,
                                           &code);
        return code;
    }

    const std::vector<double> z{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0};
    long pkg = -1, feed = -1;
    long phases[2] = {-1, -1};
    double fractions[2] = {-1.0, -1.0};
    std::vector<double> values;
};

TEST_F(IdealLiquidHenryFlash, SplitsAt300kPaAndBoilsNearTheHenryBubblePressure)
{
    ASSERT_GE(Flash(0), 0) << Message();
    EXPECT_GT(fractions[0], 0.0);
    EXPECT_GT(fractions[1], 0.0);

    // Bubble pressure of an ideal solution: sum x_i K_i P = sum x_i p_i with
    // ethane's Henry constant and the Antoine vapour pressures of propane
    // and n-butane at 250 K.
    const double worked = (kEthaneHenry + 219.5 + 39.3) / 3.0;
    EXPECT_NEAR(worked, 568.2, 0.05);
    constexpr long kBubbleP = 6, kPressure = -1;
    fractions[0] = 0.0;
    ASSERT_GE(Flash(kBubbleP, {kPressure}), 0) << Message();
    EXPECT_NEAR(values[0], worked, 0.03 * worked);
}

}  // namespace
