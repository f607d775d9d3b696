/*
 * Sizes and frees the one buffer behind the work vectors and the matrix, keeping the row pointers
 * and n in step with it.
 */
#include "models/LnFugWorkArrays.h"

#include <cstddef>

bool AllocLnFugWorkArrays(LnFugWorkArrays& work, int n)
{
    if (n <= 0) {
        ReleaseLnFugWorkArrays(work);
        return false;
    }
    if (work.n == n) return true;
    const std::size_t size = static_cast<std::size_t>(n);
    work.block.assign(size * (size + 6), 0.0);
    work.rows.resize(size);
    double* matrix = work.block.data() + 6 * size;
    // Row i starts at 6n + i n: for n = 3 the rows begin at 18, 21 and 24 of 27 doubles.
    for (std::size_t i = 0; i < size; ++i) work.rows[i] = matrix + i * size;
    work.n = n;
    return true;
}

void ReleaseLnFugWorkArrays(LnFugWorkArrays& work)
{
    std::vector<double>().swap(work.block);
    std::vector<double*>().swap(work.rows);
    work.n = 0;
}
