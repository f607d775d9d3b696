// Every class of the standard Peng-Robinson family and of the Huron-Vidal
// family is created by name through the factory registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Suffixes only; the test puts "TovStdPengRobinson" in front of each. A new entry also needs the
// expected count in that test raised.
const char* const kStandardFamily[] = {
    "ZFactor", "Volume", "LnFugCoef", "Thermal", "Entropy", "Enthalpy", "Cp", "Cv", "LnActCoef", "dPdVt",
    "SpeedOfSound", "IsothermalCompressibility", "Alpha", "LnFug", "LnStdStateFug", "PhaseId", "dVdTp",
    "StableDensity", "BPALnFugCoef", "APIVolume", "MechanicalProperties", "MechanicalPc", "MechanicalVc",
    "MechanicalTc", "MechanicalLnFugCoefc", "LnSatFugCoef", "PureLiqRefStateLnFug", "LnFugCoefSolidCO2",
    "ChooseStablePhase", "VolumeCO2", "EntropyCO2", "EnthalpyCO2", "CpCO2", "CvCO2", "LnActCoefCO2", "LnFugCO2",
    "LnStdStateFugCO2", "HOBAlpha", "HOBLnFugCoef", "HOBChooseStablePhase", "HOBVolume", "HOBEntropy",
    "HOBEnthalpy", "HOBCp", "HOBCv", "HOBLnActCoef", "HOBLnFug", "HOBLnStdStateFug", "HOBThermal",
    "LnFugCoefUrea", "VolumeUrea", "EntropyUrea", "EnthalpyUrea", "CpUrea", "CvUrea", "LnActCoefUrea",
    "LnFugUrea", "LnStdStateFugUrea"};

// These take the prefix "KYRPengRobinsonHV". KYRNRTLHV does not share it and is therefore checked
// by its full name.
const char* const kHuronVidalFamily[] = {
    "ZFactor", "Alpha", "Volume", "LnFugCoef", "LnFug", "Thermal", "Enthalpy", "Entropy", "Cp", "Cv",
    "LnActCoef", "LnStdStateFug", "dPdVt", "SpeedOfSound", "IsothermalCompressibility", "PhaseId", "dVdTp"};

// The object is of the class itself: its type name is the class name.
void ExpectCreatedByName(TOVPropertyPackage& package, const std::string& name)
{
    const CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
    // ASSERT leaves only this helper, so the calling loop goes on and reports every name that
    // fails.
    ASSERT_NE(factory, nullptr) << name;
    // The unique_ptr owns the object, which is never appended to the package, so the package has
    // no part in deleting it.
    std::unique_ptr<TOVProperty> p(static_cast<TOVProperty*>(factory->CreateInstance(&package)));
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->Name(), name);
    // On GCC and Clang the type name of a class outside any namespace is its length followed by
    // its name, as in "9KYRNRTLHV". A name registered with a base class or moved into a namespace
    // fails here.
    EXPECT_EQ(std::string(typeid(*p).name()), std::to_string(name.size()) + name);
    // Creation and binding are separate steps; a new object has not yet looked up its partners.
    EXPECT_FALSE(p->IsBound()) << name;
}

TEST(PengRobinsonRegistrations, EveryStandardFamilyNameIsCreatable)
{
    // Guards the list itself: an entry dropped by accident would otherwise just go untested.
    ASSERT_EQ(std::size(kStandardFamily), 58u);
    TOVPropertyPackage package;
    for (const char* suffix : kStandardFamily)
        ExpectCreatedByName(package, std::string("TovStdPengRobinson") + suffix);
}

TEST(PengRobinsonRegistrations, EveryHuronVidalFamilyNameIsCreatable)
{
    TOVPropertyPackage package;
    for (const char* suffix : kHuronVidalFamily)
        ExpectCreatedByName(package, std::string("KYRPengRobinsonHV") + suffix);
    ExpectCreatedByName(package, "KYRNRTLHV");
}

}  // namespace
