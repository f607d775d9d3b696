// The "DIPA" and "MDEA" packages from their built-in texts over the shipped
// database, and every class of their models created by name.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashPTTestSupport.h"
#include "models/amines/SpeciatingPackageTestSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// One package and the wiring expected of it. x runs parallel to compounds, so both lists must keep
// the same length and order; in both cases the fractions sum to 1, with water at index 0 and
// carbon dioxide at index 1, which the last two checks rely on.
struct PackageCase {
    const char* package;
    std::vector<std::string> compounds;
    std::vector<double> x;
    const char* lnFugCoef;
    const char* lnFug;
};

TEST(AmineSolventPackages, BuildFromTheirTextsAndReadEveryStandardProperty)
{
    const PackageCase cases[] = {
        {"DIPA", {"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Diisopropanolamine", "Sulfolane", "Methane"},
         {0.7, 0.02, 0.01, 0.1, 0.16, 0.01}, "KYRDIPALnFugCoef", "KYRDIPALnFug"},
        {"MDEA", {"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Methyldiethanolamine", "Methane"},
         {0.85, 0.02, 0.01, 0.11, 0.01}, "KYRMDEALnFugCoef", "KYRMDEALnFug"},
    };
    for (const PackageCase& c : cases) {
        SCOPED_TRACE(c.package);
        // The system is built afresh for each case, and nothing after the ok check makes sense
        // without it: a failed setup ends the test there and prints the reason.
        flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, c.compounds, c.package);
        ASSERT_TRUE(s.ok) << s.setupError;
        TOVPropertyPackage& p = s.package;
        EXPECT_EQ(p.GetStdProperty(kStdLnFugacityCoefficient)->Name(), c.lnFugCoef);
        EXPECT_EQ(p.GetStdProperty(kStdLnFugacity)->Name(), c.lnFug);
        EXPECT_EQ(p.GetStdProperty(kStdResidualEnthalpy)->Name(), "KYRAminesEnthalpy2002");
        EXPECT_FALSE(p.LnFugCoefChainHasPrimaryFlag());
        EXPECT_EQ(p.GetMaxFluidPhases(), 1);
        // The state is handed over as a callable, so the helper can set it whenever it needs to.
        // It captures c and p by reference and must not outlive this pass of the loop.
        auto liquid = [&] {
            p.SetTemperature(313.15);
            p.SetPressure(200.0);
            p.SetComposition(c.x.data());
            p.SetPhaseType(1);
        };
        amines_test::ExpectMappedPropertiesFinite(p, p.GetCompoundCount(), liquid);
        // The acid gases come from the solubility data, not Peng-Robinson.
        const double* lnPhi = p.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
        // lnPhi is still read after this second evaluation, so the two properties must not share a
        // result array. Water is compared exactly because its value has to be the Peng-Robinson
        // one unchanged, not merely close.
        const double* pr = p.GetPropertyByName("TovStdPengRobinsonLnFugCoef")->CalculateVector();
        EXPECT_NE(lnPhi[1], pr[1]);
        EXPECT_EQ(lnPhi[0], pr[0]);
    }
}

TEST(AmineSolventPackages, EveryClassIsCreatedByNameThroughTheFactory)
{
    TOVPropertyPackage package;
    for (const char* name : {"TovExtendedReactor", "KYRAminesLnFugCoef2002", "KYRElectrolyteLnStdStateFug",
                             "KYRAminesEnthalpy2002", "KYRDIPALnFugCoef", "KYRDIPALnFug", "KYRMDEALnFugCoef",
                             "KYRMDEALnFug"}) {
        const CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        ASSERT_NE(factory, nullptr) << name;
        // The factory hands back an untyped or base pointer, hence the cast; unique_ptr then owns
        // the object. It is destroyed at the end of each pass, before the package it was created
        // for.
        std::unique_ptr<TOVProperty> property(static_cast<TOVProperty*>(factory->CreateInstance(&package)));
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->Name(), name);
        // Bound and evaluated without compounds: nothing to compute, no crash.
        property->Bind();
        property->CalculateScalar();
        property->CalculateVector();
        property->GetExtraVector();
    }
}

}  // namespace
