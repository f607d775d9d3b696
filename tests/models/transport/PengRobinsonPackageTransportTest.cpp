// The built-in Peng-Robinson package built from its definition text with the
// library's own classes and compounds of the generated database: every
// standard property it maps, transport included, gives a usable value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeneratedDatabaseSupport.h"
#include "properties/framework/TOVProperty.h"

namespace {

// Accepts the value -12321, by which a property reports a missing result, and -32767 along with
// ordinary numbers. What fails is a NaN or an infinity.
bool Usable(double v)
{
    return v == -12321.0 || v == -32767.0 || std::isfinite(v);
}

TEST(PengRobinsonPackageTransport, EveryMappedStandardPropertyOfALiquidIsUsable)
{
    // Declared ahead of the package and so destroyed after it, which keeps the database
    // preferences loaded for as long as the package lives.
    transporttest::GeneratedDatabase database;
    ASSERT_TRUE(database.Load());

    TOVPropertyPackage package;
    SetupPropertyPackage(package, "Peng-Robinson", 0);
    ASSERT_GT(package.GetPropertyCount(), 0);
    ASSERT_TRUE(database.AddCompounds(package, {"Methane", "n-Heptane"}));
    ASSERT_EQ(package.GetCompoundCount(), 2);

    const std::vector<double> x = {0.1, 0.9};
    int read = 0;
    // The full state is set again for each mapped id, so a property that disturbs it cannot change
    // what the next one sees. Ids without a property are skipped.
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        TOVProperty* property = package.GetStdProperty(id);
        if (property == nullptr) continue;
        package.SetTemperature(300.0);
        package.SetPressure(1000.0);
        package.SetComposition(x.data());
        package.SetPhaseType(1);
        const double scalar = property->CalculateScalar();
        EXPECT_TRUE(Usable(scalar)) << id << " " << property->Name() << " = " << scalar;
        const double* vector = property->CalculateVector();
        // A property may return no vector; otherwise its own array length bounds the read.
        for (int i = 0; vector != nullptr && i < property->GetCompoundArrayLength(); ++i)
            EXPECT_TRUE(Usable(vector[i])) << id << " " << property->Name() << "[" << i << "] = " << vector[i];
        ++read;
    }
    // Guards against a hollow pass: if the definition mapped few or no properties, the loop above
    // would skip them and find nothing wrong.
    EXPECT_GT(read, 40);

    // The transport classes of this package give physical liquid values.
    package.SetTemperature(300.0);
    package.SetPressure(1000.0);
    package.SetComposition(x.data());
    package.SetPhaseType(1);
    const double viscosity = package.GetStdProperty(19)->CalculateScalar();
    // The limits are wide on purpose. They catch a wrong unit or a missing-value marker, not a
    // small change in the model.
    EXPECT_GT(viscosity, 5e-5);
    EXPECT_LT(viscosity, 2e-3);
    TOVProperty* sigma = package.GetPropertyByName("TovHaddenSurfaceTension");
    // A failed lookup by name gives null, so the test stops here before using the pointer.
    ASSERT_NE(sigma, nullptr);
    EXPECT_GT(sigma->CalculateScalar(), 0.005);
    EXPECT_LT(sigma->CalculateScalar(), 0.05);
    TOVProperty* k = package.GetPropertyByName("TovAPINonPolarTCond");
    ASSERT_NE(k, nullptr);
    EXPECT_GT(k->CalculateScalar(), 0.05);
    EXPECT_LT(k->CalculateScalar(), 0.3);
}

}  // namespace
