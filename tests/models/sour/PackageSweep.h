#pragma once
// Every standard property of a package at its current state: each scalar and
// each per-compound value is finite or the missing marker -12321.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace sourtest {

inline bool FiniteOrMissing(double v) { return std::isfinite(v) || v == -12321.0; }

inline void ExpectStandardPropertiesFinite(TOVPropertyPackage& p)
{
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        TOVProperty* property = p.GetStdProperty(id);
        if (property == nullptr) continue;
        EXPECT_TRUE(FiniteOrMissing(property->CalculateScalar())) << property->Name();
        if (const double* v = property->CalculateVector())
            for (int i = 0; i < property->GetCompoundArrayLength() && i < p.GetCompoundCount(); ++i)
                EXPECT_TRUE(FiniteOrMissing(v[i])) << property->Name() << " " << i;
    }
}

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
