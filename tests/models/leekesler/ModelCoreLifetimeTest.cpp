// The per-package model cores are freed once, whether the Z-factor class or
// the package goes first (the sanitizer and valgrind runs check the frees).
#include <gtest/gtest.h>

#include "models/OtherEosTestSupport.h"
#include "models/bwr/BWRProperty.h"
#include "models/leekesler/LeeKeslerProperty.h"

namespace {

TEST(ModelCoreLifetime, ZFactorGoingFirstFreesTheCoreAndClearsTheSlot)
{
    TOVPropertyPackage package;
    {
        KYRLKZFactor z(&package, "KYRLKZFactor");
        z.Bind();
        ASSERT_NE(z.EnsureCore(), nullptr);
        EXPECT_NE(package.GetLeeKeslerCore(), nullptr);
    }
    EXPECT_EQ(package.GetLeeKeslerCore(), nullptr);
    {
        KYRBWRSZFactor z(&package, "KYRBWRSZFactor");
        z.Bind();
        EXPECT_NE(package.GetBWRCore(), nullptr);
    }
    EXPECT_EQ(package.GetBWRCore(), nullptr);
}

TEST(ModelCoreLifetime, PackageGoingFirstFreesTheCoresItsClassesMade)
{
    for (const char* name : {"LK", "LKP", "BWR", "BWRS"}) {
        auto p = std::make_unique<eostest::NamedPackage>(name);
        ASSERT_TRUE(p->Add({"Methane", "Propane"}));
        p->SetState(300.0, 1000.0, {0.5, 0.5}, 0);
        p->Package().GetStdProperty(kStdZFactor)->CalculateScalar();
        const bool lk = std::string(name).rfind("LK", 0) == 0;
        EXPECT_NE(lk ? p->Package().GetLeeKeslerCore() : p->Package().GetBWRCore(), nullptr) << name;
        // A compound-list change drops the Lee-Kesler core; the next call builds it again.
        ASSERT_TRUE(p->Add({"n-Butane"}));
        if (lk) {
            EXPECT_EQ(p->Package().GetLeeKeslerCore(), nullptr) << name;
        }
        p->SetState(300.0, 1000.0, {0.4, 0.3, 0.3}, 0);
        EXPECT_GT(p->Package().GetStdProperty(kStdZFactor)->CalculateScalar(), 0.0) << name;
        p.reset();
    }
}

}  // namespace
