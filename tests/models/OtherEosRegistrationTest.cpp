/*
 * Checks that the equation-of-state property classes can be created from their names alone. A list
 * of class names is put together from prefixes and suffixes, and each name is looked up in the
 * factory registry and then created in one shared package. The created property must report the
 * name it was asked for, which exposes a factory registered under the wrong name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/OtherEosTestSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PackageDefinitionReader.h"

namespace {

std::vector<std::string> ClassNames()
{
    std::vector<std::string> names;
    const char* lk[] = {"ZFactor", "Volume", "LnFugCoef", "Enthalpy", "Entropy", "Cp", "Cv", "dPdVt", "dVdTp",
                        "IsothermalCompressibility", "SpeedOfSound", "LnActCoef", "LnFug", "LnStdStateFug",
                        "PhaseId", "StableDensity"};
    for (const char* prefix : {"KYRLK", "KYRLKP", "KYRBWR", "KYRBWRS"})
        for (const char* s : lk) names.push_back(std::string(prefix) + s);
    for (const char* s : {"ZFactor", "LnFugCoef", "LnFug", "LnActCoef", "LnStdStateFug", "Volume", "Entropy",
                          "Enthalpy", "Cv", "Cp", "dPdVt", "dVdTp", "SpeedOfSound", "PhaseId",
                          "IsothermalCompressibility"})
        names.push_back(std::string("TovHaydenOConnell") + s);
    for (const char* s : {"MassDensity", "Enthalpy", "Entropy", "Cp", "Cv", "ZFactor", "Volume", "LnFugCoef", "LnFug",
                          "LnActCoef", "LnStdStateFug", "ResidualEnthalpy", "ResidualEntropy", "ResidualCp",
                          "ResidualCv", "Viscosity", "TCond", "SpeedOfSound", "IsothermalCompressibility",
                          "SurfaceTension", "dPdVt", "dVdTp"})
        names.push_back(std::string("TovPolymer") + s);
    return names;
}

TEST(OtherEosRegistration, EveryClassIsCreatedByNameThroughTheFactory)
{
    const std::vector<std::string> names = ClassNames();
    // Guards the list itself: 64 + 15 + 22 = 101 names, so a name dropped from the list cannot go
    // unnoticed.
    ASSERT_EQ(names.size(), 4u * 16u + 15u + 22u);
    TOVPropertyPackage package;
    for (const std::string& name : names) {
        CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        // Checked before the creation, so a missing registration is told apart from a creation
        // that fails.
        ASSERT_NE(factory, nullptr) << name;
        const int index = CreatePropertyByClassName(package, name);
        ASSERT_NE(index, TOVProperty::kNotFound) << name;
        EXPECT_EQ(package.GetPropertyAt(index)->Name(), name);
    }
}

}  // namespace
