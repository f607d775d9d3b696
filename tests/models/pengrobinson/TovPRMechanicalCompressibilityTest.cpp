/*
 * Checks that property classes can be made from nothing but their registered names, and that the
 * critical compressibilities among them are true constants. Both tests go through one helper,
 * which asks the factory registry for the name and takes ownership of the new object. The objects
 * are never appended to the package they are given, so they work or are inspected without being
 * bound. The package has to outlive them, and is therefore declared first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "models/pengrobinson/TovPRMechanicalCompressibility.h"
#include "PengRobinsonTestSupport.h"
#include "properties/framework/CObjectFactory.h"

namespace {

struct ConstantCase {
    const char* name;
    double value;
};

// The values are compared exactly, so 1.0 / 3.0 is written as a division to give the nearest
// double. The last entry has no constant and returns the marker of no value.
const ConstantCase kCases[] = {
    {"TovPRMechanicalCompressibility", 0.307},
    {"TovSRKMechanicalCompressibility", 1.0 / 3.0},
    {"TovvdWMechanicalCompressibility", 0.375},
    {"TovActivityMechanicalCompressibility", -12321.0},
};

// Gives null for a name that is not registered, which callers must check. The cast is unchecked,
// so the name has to belong to a class derived from TOVProperty.
std::unique_ptr<TOVProperty> Create(const char* name, TOVPropertyPackage& package)
{
    CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
    if (factory == nullptr) return nullptr;
    return std::unique_ptr<TOVProperty>(static_cast<TOVProperty*>(factory->CreateInstance(&package)));
}

TEST(MechanicalCompressibility, ConstantWhateverTheState)
{
    for (const ConstantCase& c : kCases) {
        prtest::Package pr;
        std::unique_ptr<TOVProperty> p = Create(c.name, pr.package);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->GetPropertyName(), c.name);
        // Before any compound and any state.
        EXPECT_EQ(p->CalculateScalar(), c.value) << c.name;
        pr.Add(prtest::kMethane);
        pr.Add(prtest::kHexane);
        for (double T : {150.0, 400.0})
            for (double P : {10.0, 20000.0}) {
                pr.SetState(T, P, {0.2, 0.8}, 1);
                EXPECT_EQ(p->CalculateScalar(), c.value) << c.name << " " << T << " " << P;
            }
        // The state is moved once more before the slopes are asked, and the value is read again
        // after them, so a derivative call that disturbed the stored result would show.
        pr.SetState(300.0, 1000.0, {0.9, 0.1}, 0);
        // A constant has slope 0; the marker of no value has no slope.
        const double slope = c.value == -12321.0 ? -12321.0 : 0.0;
        EXPECT_EQ(p->CalculateScalarDT(), slope) << c.name;
        EXPECT_EQ(p->CalculateScalarDP(), slope) << c.name;
        EXPECT_EQ(p->CalculateScalar(), c.value) << c.name;
    }
}

// Every class of these files is creatable by its name and keeps the name.
TEST(PengRobinsonRegistrations, CreatableByName)
{
    const char* names[] = {
        "TovStdPengRobinsonVolume", "TovStdPengRobinsonThermal", "TovStdPengRobinsonEntropy",
        "TovStdPengRobinsonEnthalpy", "TovStdPengRobinsonCp", "TovStdPengRobinsonCv",
        "TovStdPengRobinsonLnActCoef", "TovStdPengRobinsondPdVt", "TovStdPengRobinsonSpeedOfSound",
        "TovStdPengRobinsonIsothermalCompressibility", "TovStdPengRobinsonLnFug",
        "TovStdPengRobinsonLnStdStateFug", "TovStdPengRobinsonPhaseId", "TovStdPengRobinsondVdTp",
        "TovStdPengRobinsonStableDensity", "TovStdPengRobinsonBPALnFugCoef", "TovStdPengRobinsonAPIVolume",
        "TovStdPengRobinsonMechanicalProperties", "TovStdPengRobinsonMechanicalPc",
        "TovStdPengRobinsonMechanicalVc", "TovStdPengRobinsonMechanicalTc",
        "TovStdPengRobinsonMechanicalLnFugCoefc",
    };
    TOVPropertyPackage package;
    for (const char* name : names) {
        std::unique_ptr<TOVProperty> p = Create(name, package);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->GetPropertyName(), name);
        EXPECT_EQ(p->GetPackage(), &package);
        // Creation only constructs the object; looking up the blocks it depends on is left to
        // Bind, so an otherwise empty package is enough here.
        EXPECT_FALSE(p->IsBound()) << name;
    }
}

}  // namespace
