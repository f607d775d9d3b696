// The "Claus" package from its built-in text over the shipped database:
// every Claus class created by name through the factory and every mapped
// standard property readable in both phases.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashPTTestSupport.h"
#include "compounds/TOVPureComponent.h"
#include "models/sour/FactoryNames.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

bool FiniteOrMissing(double v) { return std::isfinite(v) || v == -12321.0; }

// The database holds no sulfur species: a host adds them as its own compounds
// by their CAS texts (fixture constants, not fitted data).
void AddSulfurSpecies(TOVPropertyPackage& p, const char* name, const char* cas, int atoms)
{
    TOVPureComponent* c = p.NewCompound();
    c->SetStringValueByName("Name", name);
    c->SetStringValueByName("CASN", cas);
    const struct {
        const char* row;
        double value;
    } rows[] = {{"MolecularWeight", 32.066 * atoms}, {"CriticalTemperature", 1313.0}, {"CriticalPressure", 18000.0},
                {"AcentricFactor", 0.25},           {"NormalBoilingPoint", 717.8},   {"Poly5IdealGasCpA", 20.0 * atoms},
                // log10 P(kPa) = A + B/T through 101.325 kPa at the boiling point
                {"Antoine5LogA", 8.971},            {"Antoine5LogB", -5000.0},       {"Antoine5LogC", 0.0},
                {"Antoine5LogD", 0.0},              {"Antoine5LogE", 0.0}};
    for (const auto& r : rows) c->SetDoubleValueByName(r.row, r.value);
    c->UpdateLimits();
    p.AddCompound(p.GetCompoundCount() - 1);
}

TEST(ClausPackage, BuildsFromItsTextWithTheClausClasses)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER,
                          {"Water", "Hydrogen Sulfide", "Carbon Dioxide", "Sulfur Dioxide", "Nitrogen"}, "Claus");
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    AddSulfurSpecies(p, "S2", "23550450", 2);
    AddSulfurSpecies(p, "S6", "13798237", 6);
    AddSulfurSpecies(p, "S8", "10544500", 8);
    ASSERT_EQ(p.GetCompoundCount(), 8);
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
    const std::vector<double> x = {0.2, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.2};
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
    // The sulfur rule and the pair defaults through the package's own matrix.
    p.SetTemperature(500.0);
    p.SetPressure(100.0);
    p.SetPhaseType(1);
    const double* lnPhi = p.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
    EXPECT_NEAR(lnPhi[5], -3.538917366548036, 1e-12);
    EXPECT_NEAR(lnPhi[7], -4.925211727667927, 1e-12);
    const TOVInteractionMatrix* m = p.GetPropertyByName("TovCondMargules4LnGamma")->GetMatrix();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetValue(0, 0, 1), 3.2);
    EXPECT_EQ(m->GetValue(0, 7, 3), 6.0);
}

TEST(ClausPackage, EveryClausClassIsCreatedByName)
{
    sourtest::ExpectCreatedByName(
        {"KYRClausLnFugCoef", "KYRClausLnFug", "KYRClausEnthalpy", "KYRClausEntropy", "KYRClausCp",
         "KYRClausCv", "KYRClausVolume", "KYRClausDensity", "KYRClausZFactor",
         "KYRClausLnActivityCoefficient", "KYRClausStdStateLnFug", "KYRClausThermalConductivity",
         "KYRClausViscosity", "KYRClausSurfaceTension"});
}

}  // namespace
