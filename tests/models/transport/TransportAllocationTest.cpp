/*
 * Checks that transport properties allocate no memory once they have been evaluated. For a liquid
 * and a non-liquid phase, a first round of scalar calls lets them set up their storage; after that
 * the allocation counter must stand still while temperature changes and both scalars and vectors
 * are computed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "models/transport/TovEmpirical1TConductivity.h"
#include "models/transport/TovEmpirical1Viscosity.h"
#include "models/transport/TovLohrenzViscosity.h"
#include "models/transport/TovRackettVolume.h"
#include "models/transport/TransportTestSupport.h"
#include "support/AllocationCounter.h"

namespace {
using transporttest::kWaterCas;
using transporttest::Values;

TEST(TransportAllocation, RepeatedEvaluationsAllocateNothing)
{
    transporttest::Package p;
    p.AddFixed("Volume", 2, 0.1);
    p.AddFixed("IdealGasCp", 14, 35.0);
    std::vector<TOVProperty*> properties = {
        p.Add<TovRackettVolume>("TovRackettVolume"),
        p.Add<TovEmpirical1Viscosity>("TovEmpirical1Viscosity"),
        p.Add<TovEmpirical1TConductivity>("TovEmpirical1TConductivity"),
        p.Add<TovEmpirical1SurTen>("TovEmpirical1SurTen"),
        p.Add<TovLohrenzViscosity>("TovLohrenzViscosity"),
        p.Add<TovHaddenSurfaceTension>("TovHaddenSurfaceTension"),
        p.Add<TovAPINonPolarTCond>("TovAPINonPolarTCond"),
    };
    // Index 1 is the viscosity in the list above, so reordering that list would attach the matrix
    // to another property.
    p.AttachMatrix(properties[1], 3, "KYRExcessViscosity1");
    p.Bind();
    const Values v = {{"MolecularWeight", 100.0},       {"CriticalTemperature", 540.0},
                      {"CriticalPressure", 2700.0},     {"CriticalVolume", 0.43},
                      {"NormalBoilingPoint", 370.0},    {"StandardLiquidDensity", 690.0},
                      {"RackettLiquidDensityA", 233.0}, {"RackettLiquidDensityB", 0.26},
                      {"RackettLiquidDensityN", 0.28},  {"RackettLiquidDensityTc", 540.0},
                      {"LiquidViscosityA", -12.0},      {"LiquidViscosityB", 1200.0},
                      {"LiquidViscosityC", 0.002},      {"LiquidViscosityD", -1e-6},
                      {"GasViscosityA", 1e-6},          {"GasViscosityB", 2e-8},
                      {"GasViscosityC", -1e-12},        {"GasViscosityTmax", 1000.0},
                      {"AcentricFactor", 0.35},         {"CriticalCompressibility", 0.26},
                      {"GasThermalConductivityA", -0.007}, {"GasThermalConductivityB", 5e-5},
                      {"GasThermalConductivityC", 6e-8},   {"LiquidThermalConductivityA", 0.22},
                      {"LiquidThermalConductivityB", -3e-4}, {"LiquidThermalConductivityC", 1e-7}};
    p.AddCompound("142-82-5", v);
    p.AddCompound(kWaterCas, v);
    p.AddCompound("112-27-6", v);
    double T = 300.0;
    for (int phase : {1, 0}) {
        p.SetState(T, 500.0, {0.5, 0.49, 0.01}, phase);
        for (TOVProperty* property : properties) property->CalculateScalar();
        // Taken after SetState and the first scalar calls, so their allocations are not counted.
        // CalculateVector has not been called by this test before the first phase's loop, so even
        // its first use must not allocate.
        const long before = tov::test::AllocationCount();
        for (int k = 0; k < 5; ++k) {
            // Each round moves to a temperature not used before, so that cached results cannot
            // hide the work. T carries over between phases: the first ends at 305 K and the second
            // runs from there to 310 K.
            p.package.SetTemperature(T += 1.0);
            for (TOVProperty* property : properties) {
                property->CalculateScalar();
                property->CalculateVector();
            }
        }
        EXPECT_EQ(tov::test::AllocationCount(), before) << phase;
    }
}

}  // namespace
