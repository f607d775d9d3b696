#include "compounds/KYRMolecularWeightCalculator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr double kH = 1.00794, kC = 12.0107, kO = 15.9994, kCa = 40.078, kCo = 58.9332, kNa = 22.98977,
                 kCl = 35.4527, kD = 2.014, kN = 14.00674;

TEST(MolecularWeightCalculatorTest, ReadsFormulas)
{
    struct Case {
        const char* formula;
        double weight;
        double hydrogen;
    };
    const Case cases[] = {
        {"CH4", kC + 4 * kH, 4},
        {"C2H5OH", 2 * kC + 6 * kH + kO, 6},
        {"Ca(OH)2", kCa + 2 * kO + 2 * kH, 2},
        {"((CH3)2)3", 6 * kC + 18 * kH, 18},
        {"(CH2)2(OH)2", 2 * kC + 6 * kH + 2 * kO, 6},
        {"CO", kC + kO, 0},
        {"Co", kCo, 0},
        {"CCl4", kC + 4 * kCl, 0},
        {"Na+", kNa, 0},
        {"D2O", 2 * kD + kO, 0},
        {"C H4", kC + 4 * kH, 4},
        {"H0.5", 0.5 * kH, 0.5},
        {"N2", 2 * kN, 0},
    };
    for (const Case& c : cases) {
        KYRMolecularWeightCalculator calc;
        EXPECT_NEAR(calc.CalculateMolecularWeight(c.formula), c.weight, 1e-9) << c.formula;
        EXPECT_EQ(calc.GetHydrogenCount(), c.hydrogen) << c.formula;
    }
    EXPECT_NEAR(KYRMolecularWeightCalculator().CalculateMolecularWeight("CH4"), 16.04246, 1e-12);
    EXPECT_NEAR(KYRMolecularWeightCalculator().CalculateMolecularWeight("C2H5OH"), 46.06844, 1e-12);
}

TEST(MolecularWeightCalculatorTest, RefusesWhatItCannotRead)
{
    const std::string longRun(70, 'H');
    std::string manyTokens;
    for (int i = 0; i < 60; ++i) manyTokens += "CH";
    const char* const bad[] = {"", "co", "HCO3-", "CH4)", "C(H", ")2", "Xx", "(2)", "C2.3.4", "2H"};
    for (const char* formula : bad) {
        KYRMolecularWeightCalculator calc;
        EXPECT_EQ(calc.CalculateMolecularWeight(formula), -12321.0) << '"' << formula << '"';
    }
    KYRMolecularWeightCalculator calc;
    EXPECT_EQ(calc.CalculateMolecularWeight(longRun), -12321.0);
    EXPECT_EQ(calc.CalculateMolecularWeight(manyTokens), -12321.0);  // 240 tokens with the counts
    // The same object reads the next formula from scratch.
    EXPECT_NEAR(calc.CalculateMolecularWeight("CH4"), kC + 4 * kH, 1e-12);
    EXPECT_EQ(calc.GetHydrogenCount(), 4.0);
}

TEST(MolecularWeightCalculatorTest, TableIsSortedSoTwoLetterSymbolsComeFirst)
{
    KYRMolecularWeightCalculator calc;
    for (int i = 1; i < KYRMolecularWeightCalculator::kElementCount; ++i)
        EXPECT_GT(std::strcmp(calc.SortedElement(i - 1).symbol, calc.SortedElement(i).symbol), 0) << i;
    int numberSum = 0;
    for (int i = 0; i < KYRMolecularWeightCalculator::kElementCount; ++i) numberSum += calc.SortedElement(i).number;
    EXPECT_EQ(numberSum, 110 * 111 / 2);
    EXPECT_EQ(KYRMolecularWeightCalculator().MolecularWeightOfFormula("H2O"), 2 * kH + kO);
}

}  // namespace
