// The Chao-Seader and Grayson-Streed packages over the shipped databases: a
// hydrogen/methane/n-heptane/toluene feed splits into two phases at 500 K
// and 3000 kPa with equal ln f of every compound and a closed mass balance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Builds ln f_i = ln phi_i + ln x_i + ln P on the vector that PhaseLnPhi returns. Each fraction
// must be positive, because a zero gives minus infinity and the later difference of two phases
// would be no number. The unit of P cancels when two phases at the same pressure are compared.
std::vector<double> LnF(TOVPropertyPackage& package, int phase, double T, double P, const std::vector<double>& x)
{
    std::vector<double> f = flashtest::PhaseLnPhi(package, phase, T, P, x);
    for (size_t i = 0; i < x.size(); ++i) f[i] += std::log(x[i]) + std::log(P);
    return f;
}

class KValueFlash : public ::testing::TestWithParam<const char*> {};

TEST_P(KValueFlash, HydrogenMethaneHeptaneTolueneSplitsInTwo)
{
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Hydrogen", "Methane", "n-Heptane", "Toluene"}, GetParam());
    ASSERT_TRUE(sys.ok) << sys.setupError;
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 0, nullptr));
    ASSERT_TRUE(flash);
    // Prepare ties the flash to the package access inside sys and has to come before Flash. The
    // flash is declared after sys, so it is destroyed first.
    flash->Prepare(&sys.access);
    const std::vector<double> z = {0.15, 0.15, 0.4, 0.3};
    const double T = 500.0, P = 3000.0;
    auto fluid = sys.Fluid(1, P, T, z);
    ASSERT_GE(flash->Flash(*fluid, 0), 0);
    const FlashPhase* vapour = fluid->Phase(FlashFluid::kVapour);
    const FlashPhase* liquid = fluid->Phase(FlashFluid::kVapour + 1);
    // Both amounts are asserted before anything is compared, since fugacities of a phase with no
    // amount would prove no split.
    ASSERT_GT(vapour->Fraction(), 1e-6);
    ASSERT_GT(liquid->Fraction(), 1e-6);
    const std::vector<double> y(vapour->CompositionData(), vapour->CompositionData() + 4);
    const std::vector<double> x(liquid->CompositionData(), liquid->CompositionData() + 4);
    const std::vector<double> fv = LnF(sys.package, 0, T, P, y), fl = LnF(sys.package, 1, T, P, x);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(fv[i], fl[i], 1e-6) << i;
        // With V and L the phase fractions, V y_i + L x_i has to give back the feed z_i.
        EXPECT_NEAR(vapour->Fraction() * y[i] + liquid->Fraction() * x[i], z[i], 1e-10) << i;
    }
    EXPECT_GT(y[0], x[0]);  // hydrogen goes to the vapour
}

INSTANTIATE_TEST_SUITE_P(Packages, KValueFlash, ::testing::Values("ChaoSeader", "GraysonStreed"));

}  // namespace
