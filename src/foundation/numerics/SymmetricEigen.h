#pragma once
// Eigenpairs of a small dense symmetric matrix by cyclic Jacobi rotations.
// Unlike inverse iteration, the result is a smooth function of the matrix to
// rounding level, which Newton steps on an eigenvalue need.

// Smallest (algebraic) eigenvalue of the symmetric n x n row-major matrix and
// its unit eigenvector (sign: largest component positive). work holds 2 n^2
// doubles. Returns 0, or -1 for n < 1, a non-finite entry or no convergence.
int SmallestSymmetricEigenpair(int n, const double* matrix, double* work, double& eigenvalue, double* vector);
