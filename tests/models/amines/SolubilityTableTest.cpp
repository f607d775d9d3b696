#include "models/amines/SolubilityTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Straight-line isotherms y = a + b u (u = ln loading) with a = key + 1000/T:
// the table's interpolation in the key and in 1/T is then exact.
class SolubilityTableTest : public ::testing::Test {
protected:
    static double Line(double key, double T, double u) { return key + 1000.0 / T + 0.5 * u; }
    void SetUp() override
    {
        for (double key : {0.05, 0.1, 0.15}) {
            const int g = table.AddGroup(key);
            for (double T : {300.0, 340.0, 380.0}) {
                const int k = table.AddIsotherm(g, T);
                for (double u : {0.5, -3.0, -1.0, -2.0, 0.0}) table.AddPoint(u, Line(key, T, u), k, g);
            }
        }
        table.BuildCurves();
    }
    SolubilityTable table;
};

TEST_F(SolubilityTableTest, AtAnIsothermItsValue)
{
    const double L = std::exp(-1.5);
    EXPECT_NEAR(table.Evaluate(L, 340.0, 0.1), Line(0.1, 340.0, -1.5), 1e-12);
    // Exactly at a key (or temperature) the pair below it is used.
    const int* b = table.Brackets();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b[i], i % 2) << i;
}

TEST_F(SolubilityTableTest, BetweenAndBeyondIsLinearInKeyAndInverseT)
{
    const double L = std::exp(-0.7);
    for (double key : {0.07, 0.12, 0.2, 0.01})
        for (double T : {320.0, 360.0, 290.0, 400.0}) {
            SCOPED_TRACE(key * 1000 + T);
            EXPECT_NEAR(table.Evaluate(L, T, key), Line(key, T, -0.7), 1e-10);
        }
    // Beyond the highest key the two highest groups extrapolate.
    table.Evaluate(L, 340.0, 0.2);
    EXPECT_EQ(table.Brackets()[0], 1);
    EXPECT_EQ(table.Brackets()[1], 2);
}

TEST_F(SolubilityTableTest, MissingIsothermsAndGroupsFallBackToTheirNeighbours)
{
    SolubilityTable sparse;
    const int g = sparse.AddGroup(0.05);
    const int k = sparse.AddIsotherm(g, 313.15);
    for (double u : {-4.0, -2.0, -1.0, 0.0}) sparse.AddPoint(u, Line(0.05, 313.15, u), k, g);
    sparse.BuildCurves();
    // One group with one isotherm: its value at any T and key.
    EXPECT_NEAR(sparse.Evaluate(std::exp(-1.5), 373.15, 0.1), Line(0.05, 313.15, -1.5), 1e-12);
    // A loading of 0 reads the isotherm at its lowest loading.
    EXPECT_NEAR(sparse.Evaluate(0.0, 313.15, 0.05), Line(0.05, 313.15, -4.0), 1e-12);
    EXPECT_EQ(SolubilityTable().Evaluate(0.5, 313.15, 0.05), -12321.0);
    // Indices outside are refused.
    EXPECT_EQ(sparse.AddIsotherm(3, 300.0), -1);
    sparse.AddPoint(1.0, 1.0, 5, 0);
    EXPECT_EQ(sparse.Group(0).isotherms[0]->curve.PointCount(), 4);
    sparse.Clear();
    EXPECT_EQ(sparse.GroupCount(), 0);
}

}  // namespace
