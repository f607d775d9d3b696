#pragma once
// UNIQUAC ln gamma in pieces that a package text can expose one by one:
// volume and area fractions, the partial sums S_i = sum_j theta_j tau_ji,
// the combinatorial and residual parts and their sum. Each piece reaches the
// others by class name; the matrix attached to TovUNIQUACLnGamma holds the
// pairs (panes a, b, c of ln tau) and, in its work entries, the tau values
// of the last partial-sum evaluation, which the residual part reads back.
#include <string>

#include "properties/framework/TOVProperty.h"

// Base of the pieces: bound constants and sibling properties, cache reset on
// every compound-list change.
class TovUNIQUACPiece : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

protected:
    int Row(const char* name) const;
    TOVProperty* Sibling(const char* name) const;
    // The matrix of TovUNIQUACLnGamma (null without it).
    TOVInteractionMatrix* PairMatrix() const;
    double Constant(int row, int i) const;
};

// Phi_i = r_i x_i / sum_j r_j x_j (or theta with q): recomputed when the
// composition moved.
class TovUNIQUACFraction : public TovUNIQUACPiece {
public:
    TovUNIQUACFraction(TOVPropertyPackage* package, const std::string& name, const char* constant);
    void Bind() override;
    double* CalculateVector() override;

private:
    const char* constant_;
    int row_ = kNotFound;
};

class TovUNIQUACVolumeFraction : public TovUNIQUACFraction {
public:
    TovUNIQUACVolumeFraction(TOVPropertyPackage* package, const std::string& name)
        : TovUNIQUACFraction(package, name, "UNIQUACR") {}
};

class TovUNIQUACAreaFraction : public TovUNIQUACFraction {
public:
    TovUNIQUACAreaFraction(TOVPropertyPackage* package, const std::string& name)
        : TovUNIQUACFraction(package, name, "UNIQUACQ") {}
};

// S_i = sum_j theta_j tau_ji; stores each tau_ji in the matrix's work entry (j, i).
class TovUNIQUACPartialSum : public TovUNIQUACPiece {
public:
    using TovUNIQUACPiece::TovUNIQUACPiece;
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* area_ = nullptr;
};

// ln(Phi_i/x_i) + 5 q_i ln(theta_i/Phi_i) + l_i - (Phi_i/x_i) sum_j x_j l_j; 0 for x_i < 1e-38.
class TovUNIQUACCombinatorialLnGamma : public TovUNIQUACPiece {
public:
    using TovUNIQUACPiece::TovUNIQUACPiece;
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty *volume_ = nullptr, *area_ = nullptr;
    int qRow_ = kNotFound, lRow_ = kNotFound;
};

// q_i (1 - ln S_i - sum_j theta_j tau_ij / S_j).
class TovUNIQUACResidualLnGamma : public TovUNIQUACPiece {
public:
    using TovUNIQUACPiece::TovUNIQUACPiece;
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty *area_ = nullptr, *sums_ = nullptr;
    int qRow_ = kNotFound;
};

// Combinatorial plus residual part; the light gases get 0. Fills the pair
// defaults of its matrix when a compound is added (the diagonal always 0
// with "Main Diagonal").
class TovUNIQUACLnGamma : public TovUNIQUACPiece {
public:
    using TovUNIQUACPiece::TovUNIQUACPiece;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double* CalculateVector() override;

private:
    TOVProperty *residual_ = nullptr, *combinatorial_ = nullptr;
    int casRow_ = kNotFound;
};

// Sets the diagonal of every pane to 0 ("Main Diagonal") and each missing
// (i, j), i < j, with its (j, i) to 0 ("Set To Zero by Default").
void ResetUniquacDiagonalAndFillZero(TOVInteractionMatrix& matrix, int compoundCount);
