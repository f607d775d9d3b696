/*
 * Checks the fugacity properties for a gas over condensed species, read from a short package text
 * and bound to an Antoine vapour pressure. The vapour is an ideal gas; in a condensed phase a
 * compound follows its vapour pressure, unless the temperature is below its freezing point, when a
 * fixed low value replaces it. Two compounds with equal vapour pressure data but different
 * freezing points show both routes at one temperature. SetUp reads the text, initialises the
 * package, fetches the properties by name and then adds the compounds.
 */
#include "models/idealgas/TovGasificationLnFugacityCoefficient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "compounds/TOVPureComponent.h"
#include "foundation/WordReader.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// A gas over condensed species, as the gasification packages connect it;
// test-only, since the real package texts need further model families.
const char* const kGasificationTestText = R"(DataSource GasificationTest
PropertyPackageName GasificationTest
BeginComponentMapping
  DataSource kyrpure
  BeginStringVariable
    Name CASN
  EndStringVariable
  BeginDoubleVariable
    CriticalTemperature FreezingPoint
    Antoine5LogA Antoine5LogB Antoine5LogC Antoine5LogD Antoine5LogE Antoine5LogTmin Antoine5LogTmax
    Antoine5LogAExtrapMin Antoine5LogBExtrapMin Antoine5LogAExtrapMax Antoine5LogBExtrapMax
  EndDoubleVariable
EndComponentMapping
BeginPropertyMapping
  TovLnAntoine5VapourPressure
  TovGasificationLnFugacityCoefficient
  TovGasification2LnFugacity
  TovGasification2LnStdFugacity
EndPropertyMapping
END
)";

class GasificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::istringstream text(kGasificationTestText);
        WordReader reader(text, nullptr);
        package.TOVReadPropertyPackage(reader, 0);
        package.InitializePropertyPackage();
        vapourPressure = package.GetPropertyByName("TovLnAntoine5VapourPressure");
        lnPhi = package.GetPropertyByName("TovGasificationLnFugacityCoefficient");
        lnF = package.GetPropertyByName("TovGasification2LnFugacity");
        lnF0 = package.GetPropertyByName("TovGasification2LnStdFugacity");
        // The test stops if the last property of the mapping is missing, since the tests call
        // through these pointers without checking them.
        ASSERT_NE(lnF0, nullptr);
        // The tests at 400 K lie above A's freezing point and below B's, so A follows its vapour
        // pressure and B is frozen.
        Add("A", 250.0);
        Add("B", 600.0);
    }

    // Fills the fields before AddCompound is called with the last index, so anything that call
    // sets up from the compound finds them in place.
    void Add(const char* name, double freezingPoint)
    {
        TOVPureComponent* c = package.NewCompound();
        c->SetStringValueByName("Name", name);
        c->SetStringValueByName("CASN", std::string("0-00-") + name);
        c->SetDoubleValueByName("CriticalTemperature", 900.0);
        c->SetDoubleValueByName("FreezingPoint", freezingPoint);
        // The range of 200 to 1000 K covers the 400 and 600 K used in the tests, so the
        // extrapolation coefficients are left unset.
        for (const auto& [key, value] :
             {std::pair<const char*, double>{"Antoine5LogA", 4.5}, {"Antoine5LogB", -1500.0}, {"Antoine5LogC", 0.0},
              {"Antoine5LogD", 0.0}, {"Antoine5LogE", 0.0}, {"Antoine5LogTmin", 200.0},
              {"Antoine5LogTmax", 1000.0}})
            c->SetDoubleValueByName(key, value);
        package.AddCompound(package.GetCompoundCount() - 1);
    }

    // SetComposition gets a bare pointer, so x must hold one fraction per compound. The default
    // fits two; a test that adds a third must pass three.
    void State(double T, double P, int phase, std::vector<double> x = {0.5, 0.5})
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    TOVPropertyPackage package;
    TOVProperty* vapourPressure = nullptr;
    TOVProperty* lnPhi = nullptr;
    TOVProperty* lnF = nullptr;
    TOVProperty* lnF0 = nullptr;
};

TEST_F(GasificationTest, VapourIsIdealGas)
{
    State(400.0, 250.0, 0, {0.2, 0.8});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lnPhi->CalculateVector()[i], 0.0);
        // The standard fugacity uses the frozen value for B even when the phase is vapour, because
        // 400 K is below its 600 K freezing point.
        EXPECT_DOUBLE_EQ(lnF0->CalculateVector()[i], i == 1 ? std::log(250.0) - 87.49823353 : std::log(250.0));
    }
    // With a zero fugacity coefficient this is the logarithm of the partial pressure, 0.2 × 250 =
    // 50 kPa.
    EXPECT_DOUBLE_EQ(lnF->CalculateVector()[0], std::log(0.2) + std::log(250.0));
}

TEST_F(GasificationTest, CondensedPhaseUsesRaoultOrTheFrozenValue)
{
    State(400.0, 250.0, 1);
    const double lnPsat = vapourPressure->CalculateVector()[0];
    // The comparison below expects the plain difference, so its size is checked first to lie
    // within 145.
    ASSERT_LE(std::fabs(lnPsat - std::log(250.0)), 145.0);
    EXPECT_EQ(lnPhi->CalculateVector()[0], lnPsat - std::log(250.0));
    // Compound B freezes at 600 K.
    EXPECT_DOUBLE_EQ(lnPhi->CalculateVector()[1], std::log(101.325) - std::log(250.0) - 87.49823353);
    // The frozen standard fugacity starts from the system pressure: 5.521 - 87.498 = -81.977. The
    // coefficient above starts from 101.325 kPa instead and is then divided by the pressure.
    EXPECT_DOUBLE_EQ(lnF0->CalculateVector()[1], std::log(250.0) - 87.49823353);
    // For A the standard fugacity is the vapour pressure alone, with no part from the 250 kPa of
    // the system.
    EXPECT_DOUBLE_EQ(lnF0->CalculateVector()[0], lnPsat);
    // At its freezing point a compound is not frozen.
    State(600.0, 250.0, 4);
    // Phase type 4 takes the same condensed route as type 1. The freezing test must be a strict
    // "below", since equality gives the vapour pressure form.
    EXPECT_EQ(lnPhi->CalculateVector()[1], vapourPressure->CalculateVector()[1] - std::log(250.0));
}

TEST_F(GasificationTest, ZeroFractionAndLateCompounds)
{
    State(400.0, 250.0, 0, {0.0, 1.0});
    // The logarithm of a zero fraction is replaced by -150, which keeps the result finite: -150 +
    // 5.521 = -144.479.
    EXPECT_DOUBLE_EQ(lnF->CalculateVector()[0], -150.0 + std::log(250.0));
    // Calculating with two compounds first means that results for two already exist when the third
    // arrives, so the next calculation has to extend to it.
    lnPhi->CalculateVector();
    Add("C", 450.0);
    State(400.0, 250.0, 1, {0.2, 0.3, 0.5});
    // C freezes at 450 K, above the 400 K of the state, so its entry must be the frozen value.
    EXPECT_DOUBLE_EQ(lnPhi->CalculateVector()[2], std::log(101.325) - std::log(250.0) - 87.49823353);
    EXPECT_DOUBLE_EQ(lnF0->CalculateVector()[2], std::log(250.0) - 87.49823353);
}

TEST_F(GasificationTest, BindingSwitchesTheVapourPressureToItsCorrelation)
{
    // SetUp has run no calculation, so the flag must already be cleared by connecting the package
    // and adding the compounds.
    EXPECT_FALSE(vapourPressure->IsActive());
}

}  // namespace
