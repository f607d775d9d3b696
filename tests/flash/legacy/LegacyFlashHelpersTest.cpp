/*
 * Checks the legacy helpers that pin one unknown of a linear system and the one that gives back
 * trace compounds a flash has dropped. The Jacobian cases compare the full matrix and right side,
 * so a stray write shows up. The trace case sends one fluid through successive calls, and its
 * later zero results depend on the first call having filled the gaps.
 */
#include "flash/legacy/LegacyFlashHelpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "flash/FlashFluid.h"
#include "properties/framework/FlashPhase.h"

namespace {

// The row pointers point into this object's own vector, so a copy would still address the source's
// numbers. Build a new one for each case.
struct Matrix3 {
    std::vector<double> data{1, 2, 3, 4, 5, 6, 7, 8, 9};
    double* rows[3] = {&data[0], &data[3], &data[6]};
    double rhs[3] = {10, 11, 12};
};

TEST(LegacyFlashHelpers, FixJacobianPinsOneUnknown)
{
    // With k = 1 the column form clears row 1 and column 1, while the row form clears row 1 alone
    // and keeps the 2 and the 8. Both leave 1 on the diagonal and 0 in rhs[1].
    struct Case {
        const char* name;
        bool column;
        int k;
        std::vector<double> matrix;
        std::vector<double> rhs;
    } cases[] = {
        {"variable 1", true, 1, {1, 0, 3, 0, 1, 0, 7, 0, 9}, {10, 0, 12}},
        {"row 1", false, 1, {1, 2, 3, 0, 1, 0, 7, 8, 9}, {10, 0, 12}},
        {"index outside", true, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12}},
        {"negative index", false, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12}},
    };
    for (const auto& c : cases) {
        Matrix3 m;
        if (c.column)
            FixJacobianVariable(3, c.k, m.rows, m.rhs, 3);
        else
            FixJacobianRow(3, c.k, m.rows, m.rhs, 3);
        EXPECT_EQ(m.data, c.matrix) << c.name;
        EXPECT_EQ(std::vector<double>(m.rhs, m.rhs + 3), c.rhs) << c.name;
    }
    FixJacobianVariable(3, 0, nullptr, nullptr, 3);  // no matrix: nothing to touch
}

TEST(LegacyFlashHelpers, TraceCompoundsComeBack)
{
    FlashFluid saved(2, 0, 3);
    FlashFluid fluid(2, 0, 3);
    // The trace amount differs in each phase, 1e-9, 2e-9 and 5e-10, so a restored value tells
    // which phase it came from.
    saved.Phase(FlashFluid::kFeed)->Composition() = {0.5, 0.5 - 1e-9, 1e-9};
    saved.Phase(FlashFluid::kVapour)->Composition() = {0.9, 0.1 - 2e-9, 2e-9};
    saved.Phase(FlashFluid::kFirstLiquid)->Composition() = {0.1, 0.9 - 5e-10, 5e-10};
    fluid.Phase(FlashFluid::kFeed)->Composition() = {0.5, 0.5, 0.0};
    fluid.Phase(FlashFluid::kVapour)->Composition() = {0.5, 0.5, 0.0};
    fluid.Phase(FlashFluid::kVapour)->SetFraction(1.0);
    fluid.Phase(FlashFluid::kFirstLiquid)->Composition() = {0.2, 0.8, 0.0};
    fluid.Phase(FlashFluid::kFirstLiquid)->SetFraction(0.0);

    EXPECT_EQ(RestoreTraceCompounds(fluid, &saved, 3), 1);
    EXPECT_DOUBLE_EQ(fluid.Phase(FlashFluid::kFeed)->Composition()[2], 1e-9);
    // The phase holding the whole feed takes the feed value, the other its saved one.
    EXPECT_DOUBLE_EQ(fluid.Phase(FlashFluid::kVapour)->Composition()[2], 1e-9);
    EXPECT_DOUBLE_EQ(fluid.Phase(FlashFluid::kFirstLiquid)->Composition()[2], 5e-10);
    // Compounds the flash kept are left alone.
    EXPECT_DOUBLE_EQ(fluid.Phase(FlashFluid::kFeed)->Composition()[1], 0.5);

    EXPECT_EQ(RestoreTraceCompounds(fluid, &saved, 3), 0) << "nothing left to restore";
    EXPECT_EQ(RestoreTraceCompounds(fluid, nullptr, 3), 0);
    FlashFluid other(2, 0, 2);
    EXPECT_EQ(RestoreTraceCompounds(fluid, &other, 3), 0) << "a copy of another compound list";
}

}  // namespace
