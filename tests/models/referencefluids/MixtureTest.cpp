#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/MixHMX.h"
#include "models/referencefluids/Mixture.h"
#include "models/referencefluids/PureFluid.h"

namespace {

constexpr int kAmmonia = 7664417;
constexpr int kWater = 7732185;
constexpr int kNitrogen = 7727379;
constexpr int kMethane = 74828;
constexpr int kEthane = 74840;

struct Built {
    std::unique_ptr<Mixture> mixture;
    MixHMX* model = nullptr;
    int status = 0;
};

Built Make(std::initializer_list<int> cas)
{
    Built b;
    b.mixture = std::make_unique<Mixture>();
    b.model = new MixHMX;
    b.mixture->form = b.model;
    b.model->owner = b.mixture.get();
    for (int c : cas) EXPECT_TRUE(b.mixture->AddComponentFluid(c)) << c;
    b.status = b.mixture->Initialize();
    return b;
}

}  // namespace

TEST(Mixture, EmptyMixture)
{
    Mixture m;
    EXPECT_EQ(m.Initialize(), kMixtureEmpty);
    EXPECT_FALSE(m.setUp);
    EXPECT_EQ(m.GetGasConstant(nullptr), 8.314472);
}

TEST(Mixture, SameComponentTwiceIsOneComponent)
{
    Mixture m;
    EXPECT_TRUE(m.AddComponentFluid(kWater));
    EXPECT_TRUE(m.AddComponentFluid(kWater));
    EXPECT_EQ(m.componentCount, 1);
    EXPECT_FALSE(m.AddComponentFluid(1));
}

// A mixture of one fluid answers as the fluid itself.
TEST(Mixture, OneComponentEqualsTheComponent)
{
    Built b = Make({kAmmonia});
    auto& c = static_cast<PureFluid&>(*b.mixture->Component(1));
    const double x[2] = {0.0, 1.0};
    for (const auto& [T, rho] : {std::pair{300.0, 35.0}, std::pair{450.0, 0.5}, std::pair{420.0, 12.0}}) {
        double Pm, em, hm, sm, cvm, cpm, wm, jm, Pc, ec, hc, sc, cvc, cpc, wc, jc;
        b.mixture->ThermoProperties(T, rho, x, Pm, em, hm, sm, cvm, cpm, wm, jm);
        c.ThermoProperties(T, rho, x, Pc, ec, hc, sc, cvc, cpc, wc, jc);
        EXPECT_DOUBLE_EQ(Pm, Pc);
        EXPECT_DOUBLE_EQ(hm, hc);
        EXPECT_DOUBLE_EQ(sm, sc);
        EXPECT_DOUBLE_EQ(cpm, cpc);
        EXPECT_DOUBLE_EQ(wm, wc);
    }
}

// IAPWS G4-01 verification table 6: pressure, cv and speed of sound at
// given T, rho and ammonia fraction.
TEST(Mixture, AmmoniaWaterCheckTable)
{
    Built b = Make({kAmmonia, kWater});
    ASSERT_EQ(b.status, 0);
    struct Row {
        double xa, T, rho, P, cv, w;
    };
    const Row rows[] = {
        {0.1, 600, 35, 32.1221333, 53.3159544, 883.925596}, {0.1, 600, 4, 12.7721090, 52.7644553, 471.762394},
        {0.5, 500, 32, 21.3208159, 58.0077346, 830.295833}, {0.5, 500, 1, 3.6423080, 36.8228098, 510.258362},
        {0.9, 400, 30, 22.2830797, 51.8072415, 895.748711}, {0.9, 400, 0.5, 1.5499708, 32.9703870, 478.608147},
    };
    for (const Row& r : rows) {
        const double x[3] = {0.0, r.xa, 1.0 - r.xa};
        Fluid::AllProperties p;
        b.mixture->AllThermoProperties(r.T, r.rho, x, p);
        EXPECT_NEAR(p.P / 1000.0, r.P, 0.5e-7) << r.xa << " " << r.T;
        EXPECT_NEAR(p.Cv, r.cv, 0.5e-7) << r.xa << " " << r.T;
        EXPECT_NEAR(p.w, r.w, 0.5e-6) << r.xa << " " << r.T;
    }
}
