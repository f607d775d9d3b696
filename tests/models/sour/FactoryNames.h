#pragma once
// The sour-water and urea classes are registered with the factory by name.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace sourtest {

// Each name is registered with the factory and creates a property of that name.
inline void ExpectCreatedByName(std::initializer_list<const char*> names)
{
    TOVPropertyPackage package;
    for (const char* name : names) {
        const CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        ASSERT_NE(factory, nullptr) << name;
        std::unique_ptr<TOVProperty> property(static_cast<TOVProperty*>(factory->CreateInstance(&package)));
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->Name(), name);
    }
}

}  // namespace sourtest
