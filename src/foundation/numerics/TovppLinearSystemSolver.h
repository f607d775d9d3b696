#pragma once
// Dense linear-system solver objects. The arrays inside are 1-based (element
// 0 unused); every operation taking or giving caller arrays uses 0-based ones.
#include <vector>

class TovppLinearSystemSolver {
public:
    virtual ~TovppLinearSystemSolver() = default;
    virtual void SetSize(int n) = 0;
    virtual void SetMatrix(const double* const* values, int n) = 0;
    virtual void LoadMatrix(const double* const* values) = 0;
    virtual void SetRightHandSide(const double* values) = 0;
    virtual int Solve(double* out) = 0;
    virtual double GetDeterminant() = 0;
    virtual void Release() = 0;
};

// LU factorisation (Crout, implicit partial pivoting), plus the rank of a
// rectangular matrix and the smallest eigenpair of the loaded matrix.
//
// Work arrays keep their storage while the order stays within what was
// allocated before, so a solver reused at one size allocates nothing after
// its first use; Release gives the storage back.
class TovppLinearSystemSolverUsingLU : public TovppLinearSystemSolver {
public:
    TovppLinearSystemSolverUsingLU();
    ~TovppLinearSystemSolverUsingLU() override;
    TovppLinearSystemSolverUsingLU(const TovppLinearSystemSolverUsingLU&) = delete;
    TovppLinearSystemSolverUsingLU& operator=(const TovppLinearSystemSolverUsingLU&) = delete;

    void SetSize(int n) override;
    // n rows of n values.
    void SetMatrix(const double* const* values, int n) override;
    // Copies rowCount x columnCount values; the size is not changed.
    void LoadMatrix(const double* const* values) override;
    // Copies rowCount values.
    void SetRightHandSide(const double* values) override;
    // Decomposes, substitutes and copies columnCount values to out. Returns 1
    // when solved, 0 when singular (out then receives the right-hand side).
    int Solve(double* out) override;
    double GetDeterminant() override { return determinant_; }
    void Release() override;

    // Sets the counts and sizes every array; contents are not meaningful after.
    void AllocateWorkArrays(int rows, int columns);
    // Factorises the loaded matrix in place. A non-square solver is reported singular.
    void DecomposeLU();
    // Solves in the right-hand-side array with the stored factors; nothing when status is 0.
    void BackSubstitute();
    // 1-based source and target (may be the same array): target := L^-1 P source.
    void ForwardSubstitute(const double* source, double* target);
    // 1-based source and target (may be the same array): target := U^-1 source.
    void UpperSubstitute(const double* source, double* target);

    // Rank of the m x n matrix (0-based rows) by Gauss-Jordan elimination with
    // complete pivoting on a copy; the solver is resized to m x n when needed.
    int MatrixRank(const double* const* values, int m, int n);

    // Eigenvalue of smallest magnitude of the loaded square matrix and its unit
    // eigenvector, by inverse iteration from v (0-based, columnCount values,
    // overwritten). Returns 0, or -3 after the restart limit (eigenvalue 0,
    // v zero). A matrix with an all-zero row gives eigenvalue 0 and v normalised.
    int SmallestEigenpair(double* eigenvalue, double* v);

    int RowCount() const { return rowCount_; }
    int ColumnCount() const { return columnCount_; }
    int Status() const { return status_; }
    double Parity() const { return parity_; }
    // 1-based views: the factors (or the loaded matrix) and the right-hand
    // side (the solution after Solve).
    double* const* MatrixRows() { return matrix_.data(); }
    const double* RightHandSide() const { return rhs_.data(); }
    const int* Permutation() const { return permutation_.data(); }

private:
    int rowCount_ = 0;
    int columnCount_ = 0;
    int status_ = 1;  // 1 factors valid, 0 singular; the eigenpair routine leaves 0 or -3
    double parity_ = 0.0;
    double determinant_ = 0.0;
    std::vector<int> permutation_;
    std::vector<double> matrixBlock_;
    std::vector<double*> matrix_;
    std::vector<double> rhs_;
    std::vector<double> forwardWork_;
    std::vector<double> iterate_;
    std::vector<double> rowScale_;

    double tinyMagnitude_;
    double hugeMagnitude_;
    double zeroThreshold_ = 1e-32;
    double relativeTolerance_ = 1e-14;
    int iterationsPerVariable_ = 500;
    int iterationCap_ = 50000;
    int restartLimit_ = 100;
};
