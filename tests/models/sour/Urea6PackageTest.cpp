// The "Urea6" package from its built-in text over the shipped database with
// urea added by the host: the urea classes serve the mapped standard
// properties over the real extended reactor, and every standard property
// reads finite in a liquid at 430 K and 15000 kPa.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "flash/FlashPTTestSupport.h"
#include "models/amines/SpeciatingPackageTestSupport.h"
#include "models/sour/FactoryNames.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

TEST(Urea6Package, BuildsFromItsTextOverTheExtendedReactor)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Ammonia", "Carbon Dioxide", "Water"}, "Urea6");
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    // Urea as the host's compound (fixture constants, not fitted data).
    TOVPureComponent* urea = p.NewCompound();
    urea->SetStringValueByName("Name", "Urea");
    urea->SetStringValueByName("CASN", "57-13-6");
    for (const auto& [row, value] : {std::pair<const char*, double>{"MolecularWeight", 60.06},
                                     {"CriticalTemperature", 705.0}, {"CriticalPressure", 9050.0},
                                     {"AcentricFactor", 0.5}, {"UNIQUACR", 2.16}, {"UNIQUACQ", 2.0}})
        urea->SetDoubleValueByName(row, value);
    urea->UpdateLimits();
    p.AddCompound(p.GetCompoundCount() - 1);

    ASSERT_NE(p.GetStdProperty(kStdLnFugacityCoefficient), nullptr);
    EXPECT_EQ(p.GetStdProperty(kStdLnFugacityCoefficient)->Name(), "KYRUrea6LnFugCoef");
    EXPECT_EQ(p.GetStdProperty(kStdEnthalpy)->Name(), "KYRUrea6Enthalpy");
    EXPECT_EQ(p.GetStdProperty(kStdResidualEnthalpy)->Name(), "KYRUrea6Enthalpy");
    EXPECT_FALSE(p.LnFugCoefChainHasPrimaryFlag());

    const std::vector<double> x = {0.35, 0.15, 0.4, 0.1};
    amines_test::ExpectMappedPropertiesFinite(p, 4, [&] {
        p.SetTemperature(430.0);
        p.SetPressure(15000.0);
        p.SetComposition(x.data());
        p.SetPhaseType(1);
    });
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.GetComposition()[i], x[static_cast<size_t>(i)]);
}

TEST(Urea6Package, BothUreaClassesAreCreatedByName)
{
    sourtest::ExpectCreatedByName({"KYRUrea6LnFugCoef", "KYRUrea6Enthalpy"});
}

}  // namespace
