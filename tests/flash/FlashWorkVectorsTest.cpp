/*
 * Checks how the work vectors divide one pool of rows: two rows have fixed uses, and the rest are
 * lent and returned like a stack through a cursor.
 */
#include "flash/FlashWorkVectors.h"

#include <gtest/gtest.h>

namespace {

TEST(FlashWorkVectorsTest, SetupAssignsTheFixedRowsAndLendsTheRest)
{
    FlashWorkVectors w;
    // Gives the pointers a non-null value, so the test can see that the set-up clears them.
    double phaseArray[3] = {};
    w.z = w.x = w.y = w.K = w.lnK = phaseArray;
    SetupFlashWorkVectors(w, 3);
    EXPECT_EQ(w.z, nullptr);
    EXPECT_EQ(w.K, nullptr);
    EXPECT_EQ(w.lnK, nullptr);
    ASSERT_EQ(w.pool.nrows, 5);
    EXPECT_EQ(w.pool.ncols, 3);
    EXPECT_EQ(w.error, w.pool.rows[0]);
    EXPECT_EQ(w.liquidLnPhi, w.pool.rows[1]);

    double* a = TakeFlashWorkRow(w);
    double* b = TakeFlashWorkRow(w);
    double* c = TakeFlashWorkRow(w);
    EXPECT_EQ(a, w.pool.rows[2]);
    EXPECT_EQ(b, w.pool.rows[3]);
    EXPECT_EQ(c, w.pool.rows[4]);
    EXPECT_EQ(TakeFlashWorkRow(w), nullptr);  // every row lent out
    // The refused request did not move the cursor from 5, so returning two rows puts it at 3, the
    // row of b.
    ReturnFlashWorkRows(w, 2);
    EXPECT_EQ(TakeFlashWorkRow(w), b);
    // Far more than was lent: the cursor stops at row 2.
    ReturnFlashWorkRows(w, 99);  // never hands out the fixed rows
    EXPECT_EQ(TakeFlashWorkRow(w), a);
}

TEST(FlashWorkVectorsTest, ZeroOrNegativeCountsLeaveNoRows)
{
    FlashWorkVectors w;
    SetupFlashWorkVectors(w, 4);
    // Asking for zero columns releases the rows of the earlier set-up.
    SetupFlashWorkVectors(w, 0);
    EXPECT_EQ(w.pool.rows, nullptr);
    EXPECT_EQ(w.error, nullptr);
    EXPECT_EQ(w.liquidLnPhi, nullptr);
    EXPECT_EQ(TakeFlashWorkRow(w), nullptr);

    // A negative count clears the pointers but keeps the pool.
    SetupFlashWorkVectors(w, 2);
    SetupFlashWorkVectors(w, -1);
    EXPECT_NE(w.pool.rows, nullptr);
    EXPECT_EQ(w.error, nullptr);
}

}  // namespace
