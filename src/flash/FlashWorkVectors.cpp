/*
 * Lends rows of one preallocated matrix to a flash as scratch vectors. SetupFlashWorkVectors must
 * run first; rows are then taken and returned in stack order through the pool's cursor.
 */
#include "flash/FlashWorkVectors.h"

#include <algorithm>

namespace {
constexpr int kFixedRows = 2;
}

FlashWorkVectors::~FlashWorkVectors() { FreeDoubleMatrix(pool); }

void SetupFlashWorkVectors(FlashWorkVectors& flash, int n)
{
    if (n >= 0) FreeDoubleMatrix(flash.pool);
    flash.z = flash.x = flash.y = flash.K = flash.lnK = nullptr;
    flash.error = flash.liquidLnPhi = nullptr;
    if (n <= 0) return;
    AllocDoubleMatrix(flash.pool, FlashWorkVectors::kRowCount, n);
    // Only the two fixed rows are zeroed; a lent row holds arbitrary values until its borrower
    // writes it.
    std::fill(flash.pool.rows[0], flash.pool.rows[0] + n, 0.0);
    std::fill(flash.pool.rows[1], flash.pool.rows[1] + n, 0.0);
    flash.error = flash.pool.rows[0];
    flash.liquidLnPhi = flash.pool.rows[1];
    flash.pool.cursor = kFixedRows;
}

double* TakeFlashWorkRow(FlashWorkVectors& flash)
{
    RowPointerMatrix& pool = flash.pool;
    if (pool.rows == nullptr || pool.cursor >= pool.nrows) return nullptr;
    // With five rows and the cursor starting at 2, rows 2, 3 and 4 can be lent before null is
    // returned.
    return pool.rows[pool.cursor++];
}

void ReturnFlashWorkRows(FlashWorkVectors& flash, int count)
{
    RowPointerMatrix& pool = flash.pool;
    if (pool.rows == nullptr || count <= 0) return;
    // Returning 3 rows at cursor 4 gives max(2, 1) = 2.
    pool.cursor = std::max(kFixedRows, pool.cursor - count);
}

FlashWorkRow::~FlashWorkRow() { FreeDoubleMatrix(matrix); }

void AllocFlashWorkRow(int n, FlashWorkRow& work)
{
    FreeDoubleMatrix(work.matrix);
    work.row = nullptr;
    work.bytes = 0;
    if (n <= 0) return;
    AllocDoubleMatrix(work.matrix, 1, n);
    work.row = work.matrix.rows[0];
    std::fill(work.row, work.row + n, 0.0);
    work.bytes = static_cast<long long>(n) * static_cast<long long>(sizeof(double));
}
