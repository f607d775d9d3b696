/*
 * Checks how default Henry parameters are written when compounds are added, and how the model
 * turns them into ln H. The fixture binds a fresh package for each test. Adding compounds then
 * fills the pair matrix, and the cases read back both the numbers and their source texts.
 * EstimatePair gives the reference for the stored cells, PairLnH the one for the mixed vector.
 * Compound indices follow the order of the AddCompound calls, so the literal rows and columns
 * depend on that order.
 */
#include "models/activity/TovLnIncompressibleIdealHenryConstant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "models/activity/ActivityTestSupport.h"

namespace {

using acttest::Compound;
using Henry = TovLnIncompressibleIdealHenryConstant;

// Pane comes first here, as in GetValue, while SetParameter takes row, column and then pane.
// Swapping the two orders would still compile, since all three are plain ints.
struct Cell {
    int pane, row, col;
};

class HenryConstants : public ::testing::Test {
protected:
    // Binding comes before any compound is added, so the defaults are written by a model that
    // already holds its matrix.
    void SetUp() override { pkg->Bind(); }

    double Value(const Cell& c) const { return pkg->henryMatrix->GetValue(c.pane, c.row, c.col); }
    std::string Source(const Cell& c) const { return pkg->henryMatrix->GetPane(c.pane)->GetCellSource(c.row, c.col); }

    std::unique_ptr<acttest::Package> pkg = std::make_unique<acttest::Package>();
};

TEST_F(HenryConstants, WaterThenMethaneGetsTheEstimateInTheSoluteSolventCells)
{
    const int water = pkg->AddCompound(acttest::Water());
    const int methane = pkg->AddCompound(acttest::Methane());
    double A = 0.0, B = 0.0;
    // The solute goes first and the solvent second. The estimate is directional, and the cells
    // below depend on which compound is the gas.
    ASSERT_TRUE(pkg->henry->EstimatePair(methane, water, A, B));
    EXPECT_NE(A, 0.0);
    EXPECT_NE(B, 0.0);
    // The two coefficients sit in transposed cells: A in pane 1 at [solvent][solute], B in pane 0
    // at [solute][solvent]. The mirror cells hold 0.0 but carry the same source text, so a zero
    // there is part of the estimate and not an unset value.
    const struct {
        Cell cell;
        double value;
    } cases[] = {{{1, water, methane}, A}, {{0, methane, water}, B}, {{0, water, methane}, 0.0}, {{1, methane, water}, 0.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Value(c.cell), c.value) << c.cell.pane << c.cell.row << c.cell.col;
        EXPECT_EQ(Source(c.cell), "Prausnitz-Shair");
    }
    for (int i : {water, methane})
        for (int k : {0, 1}) {
            EXPECT_EQ(Value({k, i, i}), 0.0);
            EXPECT_EQ(Source({k, i, i}), "No Self-Interaction");
        }
}

TEST_F(HenryConstants, EstimateFollowsTheHypotheticalLiquidFugacity)
{
    // With equal solubility parameters the regular-solution term vanishes and
    // the fitted line follows the Grayson-Streed simple-fluid fugacity of the
    // gas at 1 atm.
    Compound solvent{"S", "3-3-3", ""};
    Compound gas = acttest::Methane();
    // Adding the solvent copies no critical data from the gas; only the solubility parameter is
    // matched.
    solvent.delta = gas.delta;
    const int s = pkg->AddCompound(solvent);
    const int g = pkg->AddCompound(gas);
    double A = 0.0, B = 0.0;
    ASSERT_TRUE(pkg->henry->EstimatePair(g, s, A, B));
    for (double T : {300.0, 400.0, 500.0}) {
        const double Tr = T / gas.tc, Pr = 101.325 / gas.pc;
        const double F = 2.05135 - 2.10899 / Tr - 0.19396 * Tr * Tr + 0.02282 * Tr * Tr * Tr +
                         Pr * (0.08852 - 0.00872 * Tr * Tr) + Pr * Pr * (0.00203 * Tr - 0.00353);
        // F less log10(Pr) is a decadic logarithm, so ln 10 makes it natural. Adding ln 101.325
        // then turns the fugacity coefficient at that pressure into a fugacity in kPa.
        const double lnfL = std::log(10.0) * (F - std::log10(Pr)) + std::log(101.325);
        // A two-term line through five points of a curved function.
        EXPECT_NEAR(A + B / T, lnfL, 0.15) << T;
    }
}

TEST_F(HenryConstants, PairsWithoutAnEstimate)
{
    Compound gasification{"Char", "8-8-8", "GASIFICATION"};
    const struct {
        std::vector<Compound> compounds;
        const char* text;
    } cases[] = {
        {{acttest::Nitrogen(), acttest::CarbonDioxide()}, "No Interaction Between Non-Condensables"},
        {{acttest::Water(), Compound{"S", "3-3-3", ""}}, "No Interaction Required Between Condensables"},
        {{gasification, acttest::Nitrogen()}, "Special default for gasification components"},
    };
    for (const auto& c : cases) {
        // Each case needs an empty package, because compounds from the case before would shift the
        // indices 0 and 1. SetUp bound only the first package, so the replacement is bound here.
        pkg = std::make_unique<acttest::Package>();
        pkg->Bind();
        for (const Compound& compound : c.compounds) pkg->AddCompound(compound);
        // Both directions in both panes are read, since the reason text must appear on the whole
        // pair and not just on the cells an estimate would use.
        for (const Cell& cell : {Cell{0, 0, 1}, Cell{0, 1, 0}, Cell{1, 0, 1}, Cell{1, 1, 0}}) {
            EXPECT_EQ(Value(cell), 0.0) << c.text;
            EXPECT_EQ(Source(cell), c.text);
        }
        pkg->SetState(350.0, 100.0, {0.5, 0.5});
        const double* lnH = pkg->henry->CalculateVector();
        EXPECT_EQ(lnH[0], 0.0) << c.text;
        EXPECT_EQ(lnH[1], 0.0) << c.text;
    }
}

TEST_F(HenryConstants, CompletePairsAreNeverOverwritten)
{
    const int water = pkg->AddCompound(acttest::Water());
    const int methane = pkg->AddCompound(acttest::Methane());
    const Cell cells[] = {{0, methane, water}, {0, water, methane}, {1, methane, water}, {1, water, methane}};
    // The values 1 to 4 differ and are nonzero, so an overwritten cell and a mixed-up one both
    // show. Filling all four cells is what makes the pair complete.
    for (size_t k = 0; k < 4; ++k) pkg->henryMatrix->SetParameter(cells[k].row, cells[k].col, cells[k].pane, k + 1.0, "db");
    pkg->AddCompound(acttest::Nitrogen());  // a later addition revisits every pair
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(Value(cells[k]), k + 1.0);
        EXPECT_EQ(Source(cells[k]), "db");
    }
    // The new gas-solvent pair got its estimate.
    EXPECT_EQ(Source({0, 2, water}), "Prausnitz-Shair");
}

TEST_F(HenryConstants, MixingOverTheSolvents)
{
    const int water = pkg->AddCompound(acttest::Water());
    const int methane = pkg->AddCompound(acttest::Methane());
    pkg->SetState(330.0, 1000.0, {0.5, 0.5});
    // The logarithm of the temperature is passed in beside the temperature, so the two arguments
    // must belong together.
    const double pair = Henry::PairLnH(*pkg->henryMatrix, methane, water, 330.0, std::log(330.0));
    const double* lnH = pkg->henry->CalculateVector();
    EXPECT_NEAR(lnH[methane], pair, 1e-12);  // x_s / D = 0.5 / 0.5
    EXPECT_EQ(lnH[water], 0.0);

    // Only gas present: the divisor is floored, the solvent term vanishes.
    pkg->package.SetComposition(std::vector<double>{0.0, 1.0}.data());
    // An unfloored division would be 0 / 0 and give NaN, which fails this exact comparison.
    EXPECT_EQ(pkg->henry->CalculateVector()[methane], 0.0);
}

TEST(HenryOnePane, DefaultsWriteOnlyTheExistingPane)
{
    // With a single pane, a write to pane 1 would fall outside the matrix. The methane row of pane
    // 0 still receives its part of the estimate.
    acttest::Package pkg(1);
    pkg.Bind();
    pkg.AddCompound(acttest::Water());
    pkg.AddCompound(acttest::Methane());
    EXPECT_EQ(pkg.henryMatrix->GetPane(0)->GetCellSource(1, 0), "Prausnitz-Shair");
    EXPECT_EQ(pkg.henryMatrix->GetPane(0)->GetCellSource(0, 0), "Unknown");  // no self default with one pane
}

}  // namespace
