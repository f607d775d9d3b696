/*
 * Pins the limits of the alpha evaluation and the coefficients that MakeAlphaCorrelation puts into
 * a set for each family number, with -12321 as the result when no value applies.
 */
#include "compounds/AlphaCorrelation.h"

#include <gtest/gtest.h>

namespace {

TEST(AlphaCorrelation, RangesOfTheTwoSeries)
{
    AlphaCorrelationSet set;
    ASSERT_TRUE(MakeAlphaCorrelation(3, set, 3));
    // The reduced pressure 2100/4000 = 0.525 exceeds the reduced temperature 300/600 = 0.5. The
    // next call has both at 0.5, which still counts as in range and gives 1.
    EXPECT_EQ(EvaluateAlphaCorrelation(300.0, 600.0, 2100.0, 4000.0, set), -12321.0);  // P/Pc above T/Tc
    EXPECT_DOUBLE_EQ(EvaluateAlphaCorrelation(300.0, 600.0, 2000.0, 4000.0, set), 1.0);
    EXPECT_EQ(EvaluateAlphaSeries(1.5, 0.0, set), -12321.0);
    EXPECT_EQ(EvaluateAlphaSeries(0.99995, 0.2, set), 1.0);
}

TEST(AlphaCorrelation, FamiliesCarryTheirCoefficients)
{
    AlphaCorrelationSet pr;
    ASSERT_TRUE(MakeAlphaCorrelation(3, pr, 3));
    ASSERT_NE(pr.m, nullptr);
    EXPECT_EQ(pr.m->c0, 0.37464);
    EXPECT_EQ(pr.m->c1, 1.54226);
    EXPECT_EQ(pr.m->c2, -0.26992);
    EXPECT_EQ(pr.c[0], -3.3466262);
    EXPECT_EQ(pr.c[19], -0.055781);
    EXPECT_NE(dynamic_cast<TovPRAlphaTerm*>(pr.term.get()), nullptr);

    AlphaCorrelationSet rk, api;
    ASSERT_TRUE(MakeAlphaCorrelation(1, rk, 1));
    ASSERT_TRUE(MakeAlphaCorrelation(2, api, 2));
    // Families 1 and 2 share all twenty series coefficients and are told apart here by their m
    // coefficients.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rk.c[i], api.c[i]) << i;
    EXPECT_EQ(rk.m->c0, 1.0);
    EXPECT_EQ(api.m->c0, 0.48508);
    EXPECT_NE(dynamic_cast<TovAPISRKAlphaTerm*>(api.term.get()), nullptr);

    AlphaCorrelationSet none;
    // A refused family number must leave the set's m pointer null.
    EXPECT_FALSE(MakeAlphaCorrelation(4, none, 4));
    EXPECT_EQ(none.m, nullptr);
    EXPECT_EQ(CubicAlphaMCoefficients(7).c0, -12321.0);
}

}  // namespace
