#pragma once
// Gauss-Jordan elimination with complete pivoting, on the caller's 0-based rows.
#include <cstdint>
#include <memory>

// Solves A x = b for the n x (n+1) augmented matrix whose column n holds b.
// The matrix is destroyed. Returns the n solution values (an empty, non-null
// array for n = 0), or null when a pivot is zero or the arguments are unusable.
std::unique_ptr<double[]> SolveGaussJordan(int16_t n, double* const* a);

// Replaces the n x n matrix a by its inverse and b (n pointers to one value
// each) by the solution of A x = b. Returns 0, or 1 when singular (a is then
// partly reduced) or the arguments are unusable.
int GaussJordanInvert(double* const* a, int n, double* const* b);
