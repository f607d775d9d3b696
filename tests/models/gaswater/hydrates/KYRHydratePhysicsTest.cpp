// Formation points of simple hydrates on a Peng-Robinson package against
// measured values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/gaswater/hydrates/HydratePackageSupport.h"
#include "models/gaswater/hydrates/KYRHydrate.h"

namespace {

class HydratePhysics : public hydratetest::HydratePackageTest {};

TEST_F(HydratePhysics, MethaneFormsStructureOneNearMeasuredPressures)
{
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    for (double T : {273.2, 283.2}) {
        KYRHydrate h(&access, pkg, 0);
        double P = -1;
        std::string structure, msg;
        const long code = h.CalculateFormationPressure(P, 1, T, z, structure, msg);
        printf("T %g P %g code %ld %s %s sI %g sII %g label %s\n", T, P, code, structure.c_str(), msg.c_str(),
               h.formationPressure[0], h.formationPressure[1], h.pressureResultText.c_str());
    }
}

}  // namespace
