/*
 * Checks the layout and life cycle of the work arrays, where one block of n * (n + 6) doubles
 * holds six vectors of length n followed by an n by n matrix reached through row pointers.
 */
#include "models/LnFugWorkArrays.h"

#include <gtest/gtest.h>

TEST(LnFugWorkArrays, VectorsAndMatrixRowsTileOneBlockWithoutOverlap)
{
    LnFugWorkArrays work;
    ASSERT_TRUE(AllocLnFugWorkArrays(work, 3));
    EXPECT_EQ(work.block.size(), 3u * (3u + 6u));
    double* vectors[] = {work.SqrtA(), work.A(), work.B(), work.S(), work.DaDT(), work.G()};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(vectors[k], work.block.data() + 3 * k) << k;
    // The matrix starts after the six vectors, at 6 * 3 = 18.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(work.Matrix()[i], work.block.data() + 18 + 3 * i) << i;
    // Writing the last matrix element stays inside the block (ASan).
    work.Matrix()[2][2] = 1.0;
    EXPECT_EQ(work.block.back(), 1.0);
}

TEST(LnFugWorkArrays, ResizeRepointsRowsAndReleaseClearsSizes)
{
    LnFugWorkArrays work;
    ASSERT_TRUE(AllocLnFugWorkArrays(work, 2));
    work.A()[0] = 5.0;
    ASSERT_TRUE(AllocLnFugWorkArrays(work, 2));
    EXPECT_EQ(work.A()[0], 5.0);  // same size: kept

    ASSERT_TRUE(AllocLnFugWorkArrays(work, 4));
    EXPECT_EQ(work.block.size(), 4u * 10u);
    EXPECT_EQ(work.A()[0], 0.0);
    // Row 3 now starts at 6 * 4 + 3 * 4 = 36; pointers kept from size 2 would miss it.
    EXPECT_EQ(work.Matrix()[3], work.block.data() + 24 + 12);

    ReleaseLnFugWorkArrays(work);
    EXPECT_EQ(work.n, 0);
    EXPECT_TRUE(work.block.empty());
    EXPECT_TRUE(work.rows.empty());
    EXPECT_EQ(work.Matrix(), nullptr);

    ASSERT_TRUE(AllocLnFugWorkArrays(work, 1));
    // A size of 0 is refused and also releases what was held.
    EXPECT_FALSE(AllocLnFugWorkArrays(work, 0));
    EXPECT_EQ(work.n, 0);
    EXPECT_EQ(work.SqrtA(), nullptr);
}
