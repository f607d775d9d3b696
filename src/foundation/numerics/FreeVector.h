#pragma once
// Hands a vector's storage back (clear() would keep the capacity), for the
// solvers whose Release frees their work arrays.
#include <vector>

template <typename T>
void FreeVector(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}
