// The "Claus" package from its built-in text over the shipped database:
// every Claus class created by name through the factory and every mapped
// standard property readable in both phases.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashPTTestSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

bool FiniteOrMissing(double v) { return std::isfinite(v) || v == -12321.0; }

TEST(ClausPackage, BuildsFromItsTextWithTheClausClasses)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER,
                          {"Water", "Hydrogen Sulfide", "Carbon Dioxide", "Sulfur Dioxide", "Nitrogen"}, "Claus");
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    const struct {
        int id;
        const char* name;
    } mapped[] = {{kStdLnFugacityCoefficient, "KYRClausLnFugCoef"},
                  {kStdLnFugacity, "KYRClausLnFug"},
                  {kStdLnActivityCoefficient, "KYRClausLnActivityCoefficient"},
                  {kStdLnStandardStateFugacity, "KYRClausStdStateLnFug"},
                  {kStdEnthalpy, "KYRClausEnthalpy"},
                  {kStdEntropy, "KYRClausEntropy"},
                  {kStdCp, "KYRClausCp"},
                  {kStdCv, "KYRClausCv"},
                  {kStdVolume, "KYRClausVolume"},
                  {kStdMassDensity, "KYRClausDensity"},
                  {kStdZFactor, "KYRClausZFactor"},
                  {kStdViscosity, "KYRClausViscosity"},
                  {kStdThermalConductivity, "KYRClausThermalConductivity"},
                  {kStdSurfaceTension, "KYRClausSurfaceTension"}};
    for (const auto& m : mapped) {
        ASSERT_NE(p.GetStdProperty(m.id), nullptr) << m.name;
        EXPECT_EQ(p.GetStdProperty(m.id)->Name(), m.name);
    }
    EXPECT_EQ(p.GetEnthalpyBasis(), 1);
    EXPECT_FALSE(p.LnFugCoefChainHasPrimaryFlag());
    const std::vector<double> x = {0.3, 0.2, 0.2, 0.1, 0.2};
    for (double T : {370.0, 500.0})
        for (int phase : {0, 1}) {
            SCOPED_TRACE(T + 1000.0 * phase);
            p.SetTemperature(T);
            p.SetPressure(T == 370.0 ? 2000.0 : 100.0);
            p.SetComposition(x.data());
            p.SetPhaseType(phase);
            for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
                TOVProperty* property = p.GetStdProperty(id);
                if (property == nullptr) continue;
                EXPECT_TRUE(FiniteOrMissing(property->CalculateScalar())) << property->Name();
                if (const double* v = property->CalculateVector())
                    for (int i = 0; i < property->GetCompoundArrayLength() && i < p.GetCompoundCount(); ++i)
                        EXPECT_TRUE(FiniteOrMissing(v[i])) << property->Name() << " " << i;
            }
        }
}

TEST(ClausPackage, EveryClausClassIsCreatedByName)
{
    TOVPropertyPackage package;
    for (const char* name : {"KYRClausLnFugCoef", "KYRClausLnFug", "KYRClausEnthalpy", "KYRClausEntropy", "KYRClausCp",
                             "KYRClausCv", "KYRClausVolume", "KYRClausDensity", "KYRClausZFactor",
                             "KYRClausLnActivityCoefficient", "KYRClausStdStateLnFug", "KYRClausThermalConductivity",
                             "KYRClausViscosity", "KYRClausSurfaceTension"}) {
        const CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        ASSERT_NE(factory, nullptr) << name;
        std::unique_ptr<TOVProperty> property(static_cast<TOVProperty*>(factory->CreateInstance(&package)));
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->Name(), name);
    }
}

}  // namespace
