// Classes that move the package state for a moment put it back when the
// class they evaluate throws.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "HuronVidalTestSupport.h"
#include "PengRobinsonTestSupport.h"
#include "models/cubic/CubicLnFug.h"

namespace {

// Throws once the package is at a pure compound (composition 1, 0, ...).
class ThrowingAtPureCompound : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    double* CalculateVector() override
    {
        if (package_->GetComposition()[0] == 1.0) throw std::runtime_error("pure compound");
        return values_.get();
    }
};

// Throws below the temperature it was given.
class ThrowingBelow : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    double CalculateScalar() override
    {
        if (package_->GetTemperature() < limit) throw std::runtime_error("too cold");
        return -12321.0;
    }
    double limit = 0.0;
};

TEST(PengRobinsonStateRestore, ActivityCoefficientsRestoreTheComposition)
{
    prtest::Package p(true);
    // The ln phi the activity class is built on, as a stand-in that throws.
    auto* thrower = new ThrowingAtPureCompound(&p.package, "ThrowingLnFugCoef");
    p.package.AppendProperty(thrower);
    auto* lnGamma = new CubicLnActCoef(&p.package, "ThrowingLnActCoef", "ThrowingLnFugCoef");
    p.package.AppendProperty(lnGamma);
    lnGamma->Bind();
    p.Add(prtest::kMethane);
    p.Add(prtest::kEthane);
    const std::vector<double> x = {0.4, 0.6};
    p.SetState(250.0, 1000.0, x, 1);
    EXPECT_THROW(lnGamma->CalculateVector(), std::runtime_error);
    EXPECT_EQ(p.package.GetComposition()[0], 0.4);
    EXPECT_EQ(p.package.GetComposition()[1], 0.6);
}

TEST(PengRobinsonStateRestore, HuronVidalCpRestoresTheTemperature)
{
    hvtest::Package p(true, true, false);
    auto* thermal = p.Add<ThrowingBelow>("KYRPengRobinsonHVThermal");
    auto* cp = p.Add<KYRPengRobinsonHVCp>("KYRPengRobinsonHVCp");
    p.AddCompound(hvtest::kMethane);
    p.SetState(300.0, 1000.0, {1.0});
    thermal->limit = 300.0;
    EXPECT_THROW(cp->CalculateScalar(), std::runtime_error);
    EXPECT_EQ(p.package.GetTemperature(), 300.0);
}

}  // namespace
