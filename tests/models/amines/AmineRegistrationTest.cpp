/*
 * Creates 17 property classes by name through the object factory, adds them one after another to a
 * single package without compounds, then binds and evaluates each one there.
 */
#include <gtest/gtest.h>

#include <string>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PackageDefinitionReader.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

TEST(AmineRegistration, EveryClassIsCreatedByNameThroughTheFactory)
{
    TOVPropertyPackage package;
    for (const char* name : {"KYRAminesLnFugCoef", "KYRAminesLnFug", "KYRAminesLnActCoef", "KYRAminesEnthalpy",
                             "KYRAminesCp", "KYRAminespH", "KYRAmines2LnFugCoef", "KYRAmines2LnFug",
                             "KYRAmines2LnActCoef", "KYRAmines2Enthalpy", "KYRAmines2Cp", "KYRAmines2pH",
                             "KYRSuperSourLnFugCoef", "KYRSuperSourLnFug", "KYRSuperSourLnActCoef",
                             "KYRSuperSourEnthalpy", "KYRSuperSourCp"}) {
        // The registry is checked before creation, so an unregistered name is told apart from a
        // failed creation. Both checks are fatal because the index is used right after them; the
        // first failing name therefore ends the loop.
        ASSERT_NE(CObjectFactoryRegistry::Instance().FindByName(name), nullptr) << name;
        const int index = CreatePropertyByClassName(package, name);
        ASSERT_NE(index, TOVProperty::kNotFound) << name;
        EXPECT_EQ(package.GetPropertyAt(index)->Name(), name);
        // Bound and evaluated without compounds: nothing to compute, no crash.
        package.GetPropertyAt(index)->Bind();
        package.GetPropertyAt(index)->CalculateScalar();
        package.GetPropertyAt(index)->CalculateVector();
    }
}

}  // namespace
