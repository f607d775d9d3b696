#pragma once
// The work block of the cubic ln f classes that fill the derivative routine's
// inputs themselves: six vectors of n and one n x n matrix in one allocation,
// sized once per compound list so the evaluations allocate nothing.
#include <vector>

struct LnFugWorkArrays {
    int n = 0;
    std::vector<double> block;  // n (n + 6) doubles
    std::vector<double*> rows;  // n row pointers into the matrix part

    double* SqrtA() { return n > 0 ? block.data() : nullptr; }
    double* A() { return n > 0 ? block.data() + n : nullptr; }
    double* B() { return n > 0 ? block.data() + 2 * n : nullptr; }
    double* S() { return n > 0 ? block.data() + 3 * n : nullptr; }
    double* DaDT() { return n > 0 ? block.data() + 4 * n : nullptr; }
    double* G() { return n > 0 ? block.data() + 5 * n : nullptr; }
    double** Matrix() { return n > 0 ? rows.data() : nullptr; }
};

// Sizes the block for n compounds, zero-filled; n <= 0 releases it and
// returns false. An unchanged n keeps the block (and its values).
bool AllocLnFugWorkArrays(LnFugWorkArrays& work, int n);

// Frees the block and clears its sizes.
void ReleaseLnFugWorkArrays(LnFugWorkArrays& work);
