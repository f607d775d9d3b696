#pragma once
// Checks shared by the tests of packages built from their definition texts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../flash/FlashPTTestSupport.h"

namespace prtest {

inline bool FiniteOrMissing(double v) { return v == -12321.0 || std::isfinite(v); }

// Every standard property the text maps, read as a liquid at 300 K and 1000 kPa.
inline void ExpectMappedPropertiesReadable(flashtest::PrSystem& s, const std::vector<double>& x)
{
    TOVPropertyPackage& p = s.package;
    p.SetTemperature(300.0);
    p.SetPressure(1000.0);
    p.SetComposition(x.data());
    p.SetPhaseType(1);
    int mapped = 0;
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        TOVProperty* property = p.GetStdProperty(id);
        if (property == nullptr) continue;
        ++mapped;
        EXPECT_TRUE(FiniteOrMissing(property->CalculateScalar())) << property->Name();
        if (const double* v = property->CalculateVector())
            for (int i = 0; i < property->GetCompoundArrayLength() && i < p.GetCompoundCount(); ++i)
                EXPECT_TRUE(FiniteOrMissing(v[i])) << property->Name() << " " << i;
    }
    EXPECT_GT(mapped, 40);
}

}  // namespace prtest
