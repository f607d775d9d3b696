// The "Sour" package from its built-in text over the shipped database, with
// the ions a host adds as its own compounds: the sour-water classes serve
// the mapped standard properties, the flash reactor holds the ammonia
// reaction, and every standard property reads finite in both phases.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "flash/FlashPTTestSupport.h"
#include "models/amines/SpeciatingPackageTestSupport.h"
#include "models/sour/FactoryNames.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Fixture constants for an ion, not fitted data.
void AddIon(TOVPropertyPackage& p, const char* name, const char* family, int charge, double entropy)
{
    // NewCompound already places the compound in the package's list, which is why the last index
    // is handed to AddCompound at the end. All values have to be set before that call.
    TOVPureComponent* c = p.NewCompound();
    c->SetStringValueByName("Name", name);
    // The ion's name doubles as its registry number, giving each ion a distinct identifier.
    c->SetStringValueByName("CASN", name);
    c->SetStringValueByName("ChemicalFamily", family);
    c->SetLongValueByName("ElectricCharge", charge);
    // Every ion gets the same constants except the entropy, which the caller supplies.
    const struct {
        const char* row;
        double value;
    } rows[] = {{"MolecularWeight", 18.0}, {"CriticalTemperature", 650.0}, {"CriticalPressure", 20000.0},
                {"AcentricFactor", 0.3},   {"UNIQUACR", 1.0},              {"UNIQUACQ", 1.0},
                {"StandardAbsoluteEntropyOfFormation", entropy}};
    for (const auto& r : rows) c->SetDoubleValueByName(r.row, r.value);
    c->UpdateLimits();
    p.AddCompound(p.GetCompoundCount() - 1);
}

TEST(SourPackage, BuildsFromItsTextWithTheSourWaterClasses)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water", "Ammonia", "Carbon Dioxide", "Nitrogen"}, "Sour");
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    // The ions follow the four molecular compounds, so NH4+ is index 4 and OH- index 5 in the
    // composition and in the arrays read below.
    AddIon(p, "NH4+", "CC-SC", 1, 113.4);
    AddIon(p, "OH-", "CC-SA", -1, -10.8);
    ASSERT_EQ(p.GetCompoundCount(), 6);
    // Enthalpy, entropy and heat capacity each appear twice because one class serves both the
    // total and the residual slot.
    const struct {
        int id;
        const char* name;
    } mapped[] = {{kStdLnFugacityCoefficient, "TovSourLnFugCoef"},
                  {kStdLnFugacity, "TovSourLnFug"},
                  {kStdLnActivityCoefficient, "TovSourLnActCoef"},
                  {kStdLnStandardStateFugacity, "TovSourLnStdStateFug"},
                  {kStdEnthalpy, "TovSourEnthalpy"},
                  {kStdResidualEnthalpy, "TovSourEnthalpy"},
                  {kStdEntropy, "TovSourEntropy"},
                  {kStdResidualEntropy, "TovSourEntropy"},
                  {kStdCp, "TovSourCp"},
                  {kStdResidualCp, "TovSourCp"},
                  {kStdVolume, "TovSourVolume"}};
    for (const auto& m : mapped) {
        ASSERT_NE(p.GetStdProperty(m.id), nullptr) << m.name;
        EXPECT_EQ(p.GetStdProperty(m.id)->Name(), m.name);
    }
    ReactorProperty* reactor = p.GetReactor();
    ASSERT_NE(reactor, nullptr);
    EXPECT_EQ(reactor->Name(), "FlashReactor");
    // The count covers every reaction the package text defines, not those that can run here: with
    // NH4+ and OH- as the only ions, species such as H+ and HCO3- are absent.
    EXPECT_EQ(reactor->GetReactionCount(), 6);
    EXPECT_NE(p.GetPropertyByName("KYRCrissCobbleCp"), nullptr);

    // The fractions sum to 1 and the two ions carry equal amounts, 0.015 each, so the mixture is
    // electrically neutral.
    const std::vector<double> x = {0.9, 0.04, 0.02, 0.01, 0.015, 0.015};
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        amines_test::ExpectMappedPropertiesFinite(p, 6, [&] {
            // Water boils near 393 K at 200 kPa, so 400 K suits the vapour pass and 350 K the
            // liquid one.
            p.SetTemperature(phase == 0 ? 400.0 : 350.0);
            p.SetPressure(200.0);
            p.SetComposition(x.data());
            p.SetPhaseType(phase);
        });
    }
    // The ions stay in the first liquid; the ionic heat capacity is there for the ions only.
    const double* lnPhi = p.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
    // A ln phi of -38 is a fugacity coefficient of about 3e-17, so an ion has practically no
    // tendency to leave the liquid. The loop ended on phase 1, so this reads the liquid.
    EXPECT_EQ(lnPhi[4], -38.0);
    EXPECT_EQ(lnPhi[5], -38.0);
    const double* cp = p.GetPropertyByName("KYRCrissCobbleCp")->CalculateVector();
    // Index 0 is water, a molecular compound, and must be exactly zero; index 4 is NH4+.
    EXPECT_EQ(cp[0], 0.0);
    EXPECT_NE(cp[4], 0.0);
}

TEST(SourPackage, EverySourWaterClassIsCreatedByName)
{
    // KYRCrissCobbleCp fills no standard slot in the table above and is reached by name, so its
    // registration is checked here with the mapped classes.
    sourtest::ExpectCreatedByName({"TovSourLnFugCoef", "TovSourLnActCoef", "TovSourLnFug", "TovSourLnStdStateFug",
                                   "TovSourEnthalpy", "TovSourEntropy", "TovSourCp", "TovSourVolume",
                                   "KYRCrissCobbleCp"});
}

}  // namespace
