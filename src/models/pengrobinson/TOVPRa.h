#pragma once
// Granular Peng-Robinson blocks: the equation of state split into small
// property classes, one term each, which a package text composes by name.
// Parameters and mixing terms: a (with its temperature derivatives), b,
// sqrt(alpha), the partial sums S_i, the Z factor and the residual-Helmholtz
// pieces L, R T ln(Z - B*), 1/(sqrt8 b) and A_res. A block finds the blocks
// it reads by class name when it binds; a missing one fails the binding.
#include <string>
#include <vector>

#include "foundation/CubicEOSKernels.h"
#include "properties/framework/TOVProperty.h"

namespace tov {

// Base of the blocks: look-ups that fail the binding with a message naming
// what is missing, and reads of other blocks by property index.
class GranularPRBlock : public TOVProperty {
public:
    using TOVProperty::TOVProperty;

protected:
    int RequireBlock(const char* name) const;
    int RequireDouble(const char* name) const;
    TOVProperty* Block(int index) const;
    double BlockScalar(int index) const;
    const double* BlockVector(int index) const;
    // A* and B* at the package state.
    void Reduced(double a, double b, double& A, double& B) const;
};

}  // namespace tov

class TOVPRa : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;
    // da/dT; also stores d2a/dT2.
    double CalculateScalarDT() override;
    double CalculateScalarDT2() override;

private:
    void FillDefaultPair(int i, int j);
    double Constant(int c, int row) const;
    const std::string& Text(int c, int row) const;

    enum Row : int { kTc, kPc, kVc, kMw, kTb, kDensity, kOmega, kAc, kSqrtAc, kFamily, kCas, kRowCount };
    int rows_[kRowCount] = {kNotFound, kNotFound, kNotFound, kNotFound, kNotFound, kNotFound,
                            kNotFound, kNotFound, kNotFound, kNotFound, kNotFound};
    int partialSum_ = kNotFound;
    int alpha_ = kNotFound;
    double omegaA_ = -12321.0;
    double d2adT2_ = 0.0;
    std::string description_;
    std::vector<double> sqrtAc_;
};

class TOVPRb : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;

private:
    int tcRow_ = kNotFound, pcRow_ = kNotFound, bRow_ = kNotFound;
    double omegaB_ = -12321.0;
};

class TOVPRAlphaFunction : public tov::GranularPRBlock {
public:
    static constexpr int kSpecialCount = 9;
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;
    // ds/dT; also stores d2s/dT2. Not cached.
    double* CalculateVectorDT() override;
    double* CalculateVectorDT2() override;
    // fw(omega) of the block's polynomial.
    double Fw(double omega) const;

private:
    void FindSpecialCompounds();
    int SpecialRow(int i) const;

    int fwRow_ = kNotFound, tcRow_ = kNotFound, omegaRow_ = kNotFound, casRow_ = kNotFound;
    double fw_[4] = {-12321.0, -12321.0, -12321.0, -12321.0};
    int special_[kSpecialCount] = {kNotFound, kNotFound, kNotFound, kNotFound, kNotFound,
                                   kNotFound, kNotFound, kNotFound, kNotFound};
    std::vector<double> dT_, dT2_;
};

class TOVPRPartialSum : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double* CalculateVector() override;

private:
    int sqrtAcRow_ = kNotFound;
    TOVProperty* alpha_ = nullptr;
    TOVProperty* a_ = nullptr;
};

class TOVPRZ : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double CalculateScalar() override;

private:
    int a_ = kNotFound, b_ = kNotFound;
    CubicZWork roots_;
};

// L = ln[(2Z + (2 - sqrt8) B*) / (2Z + (2 + sqrt8) B*)], -150 below exp(-150).
class TOVPR1 : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double CalculateScalar() override;

private:
    int b_ = kNotFound, z_ = kNotFound;
};

// R T ln(Z - B*), R T (-150) below exp(-150).
class TOVPR2 : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double CalculateScalar() override;

private:
    int b_ = kNotFound, z_ = kNotFound;
};

// 1 / (sqrt8 b).
class TOVPR3 : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double CalculateScalar() override;

private:
    int b_ = kNotFound;
};

// Residual Helmholtz energy TOVPR3 a TOVPR1 - TOVPR2 (kJ/kmol).
class TOVPRA : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double CalculateScalar() override;

private:
    int a_ = kNotFound, l_ = kNotFound, g_ = kNotFound, c_ = kNotFound;
};
