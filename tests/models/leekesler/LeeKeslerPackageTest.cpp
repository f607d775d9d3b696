/*
 * Builds property packages by name, adds compounds, sets one state and reads standard properties
 * back through the package's own mapping. The checks tighten step by step: mapped properties are
 * finite, the speed of sound falls within a band, and APRLK repeats the caloric residuals of LK
 * exactly. Compounds go in before SetState, because the composition carries one fraction per
 * compound in the order of the Add list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "models/OtherEosTestSupport.h"
#include "models/leekesler/LeeKeslerCore.h"

namespace {

using eostest::NamedPackage;

TEST(LeeKeslerPackages, BuiltInTextsBuildAndMapFiniteProperties)
{
    for (const char* name : {"LK", "LKP"}) {
        SCOPED_TRACE(name);
        NamedPackage p(name);
        ASSERT_TRUE(p.ok) << p.message;
        ASSERT_TRUE(p.Add({"Methane", "Propane", "n-Heptane"}));
        for (int phase : {0, 1}) {
            p.SetState(300.0, 5000.0, {0.6, 0.3, 0.1}, phase);
            eostest::ExpectMappedPropertiesFinite(p);
        }
    }
}

}  // namespace

namespace {

// Methane at 300 K and 5 MPa: about 440 m/s by the reference equation; each
// family's speed of sound lands near it.
TEST(OtherEosPackages, SpeedOfSoundOfMethaneGas)
{
    for (const char* name : {"LK", "LKP", "BWR", "BWRS"}) {
        eostest::NamedPackage p(name);
        ASSERT_TRUE(p.Add({"Methane"}));
        p.SetState(300.0, 5000.0, {1.0}, 0);
        // The bounds are in m/s and leave 40 either side of 440: room for four different
        // equations, yet a result in km/s (0.44) or one missing a square root fails.
        const double c = p.Package().GetStdProperty(kStdSpeedOfSound)->CalculateScalar();
        EXPECT_GT(c, 400.0) << name;
        EXPECT_LT(c, 480.0) << name;
    }
}

}  // namespace

namespace {

// "APRLK": Peng-Robinson volumes and fugacities, Lee-Kesler caloric values.
TEST(OtherEosPackages, APRLKTakesItsCaloricPropertiesFromLeeKesler)
{
    eostest::NamedPackage apr("APRLK"), lk("LK");
    ASSERT_TRUE(apr.ok) << apr.message;
    ASSERT_TRUE(apr.Add({"Methane", "Propane", "n-Heptane"}));
    ASSERT_TRUE(lk.Add({"Methane", "Propane", "n-Heptane"}));
    for (int phase : {0, 1}) {
        apr.SetState(300.0, 5000.0, {0.6, 0.3, 0.1}, phase);
        lk.SetState(300.0, 5000.0, {0.6, 0.3, 0.1}, phase);
        eostest::ExpectMappedPropertiesFinite(apr);
        // Exact equality is intended: both packages must run the same calculation at the same
        // state, and a tolerance could let a merely similar Peng-Robinson residual pass.
        for (int id : {kStdResidualEnthalpy, kStdResidualEntropy, kStdResidualCp, kStdResidualCv})
            EXPECT_EQ(apr.Package().GetStdProperty(id)->CalculateScalar(),
                      lk.Package().GetStdProperty(id)->CalculateScalar())
                << id;
        EXPECT_EQ(apr.Package().GetStdProperty(kStdZFactor)->Name(), "TovStdPengRobinsonZFactor");
    }
}

}  // namespace
