#pragma once
// The work vectors of the two-phase PT flashes: a pool of five rows of n
// doubles (row 0 the error vector, row 1 the liquid ln phi, the next rows
// lent out for Rachford-Rice solves) and the borrowed phase arrays.
#include "flash/FlashUtilities.h"

struct FlashWorkVectors {
    static constexpr int kRowCount = 5;

    RowPointerMatrix pool;
    double* z = nullptr;            // overall composition
    double* x = nullptr;            // liquid composition
    double* y = nullptr;            // vapour composition
    double* K = nullptr;            // vapour K-values (against the liquid)
    double* lnK = nullptr;
    double* error = nullptr;        // pool row 0
    double* liquidLnPhi = nullptr;  // pool row 1

    FlashWorkVectors() = default;
    ~FlashWorkVectors();
    FlashWorkVectors(const FlashWorkVectors&) = delete;
    FlashWorkVectors& operator=(const FlashWorkVectors&) = delete;
};

// n >= 0 frees the pool; every pointer is cleared; n > 0 then allocates five
// rows of n doubles and assigns row 0 to the error vector and row 1 to the
// liquid ln phi (the pool's cursor stands at 2).
void SetupFlashWorkVectors(FlashWorkVectors& flash, int n);

// The pool's next row, or null when every row is lent out.
double* TakeFlashWorkRow(FlashWorkVectors& flash);
// Gives back the last count rows taken (never below the two fixed rows).
void ReturnFlashWorkRows(FlashWorkVectors& flash, int count);

// A one-row work matrix of a flash and the byte length of its row.
struct FlashWorkRow {
    RowPointerMatrix matrix;
    double* row = nullptr;
    long long bytes = 0;

    FlashWorkRow() = default;
    ~FlashWorkRow();
    FlashWorkRow(const FlashWorkRow&) = delete;
    FlashWorkRow& operator=(const FlashWorkRow&) = delete;
};

// Frees the row; for n > 0 allocates a new one of n doubles (zeroed).
void AllocFlashWorkRow(int n, FlashWorkRow& work);
