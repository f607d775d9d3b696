#pragma once
// Granular Peng-Robinson blocks: the equation of state split into small
// property classes, one term each, which a package text composes by name.
// Parameters and mixing terms: a (with its temperature derivatives), b,
// sqrt(alpha), the partial sums S_i, the Z factor and the residual-Helmholtz
// pieces L, R T ln(Z - B*), 1/(sqrt8 b) and A_res. A block finds the blocks
// it reads by class name when it binds; a missing one fails the binding.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CubicEOSKernels.h"
#include "models/cubic/CubicAlpha.h"
#include "properties/framework/TOVProperty.h"

namespace tov {

// Base of the blocks: look-ups that fail the binding with a message naming
// what is missing, and reads of other blocks by property index.
class GranularPRBlock : public TOVProperty {
public:
    using TOVProperty::TOVProperty;

protected:
    using Slot = std::pair<int*, const char*>;
    // The first bind with a package: each slot takes the index of its block,
    // then of its compound parameter; a missing one fails the binding.
    void BindBlocks(std::initializer_list<Slot> blocks, std::initializer_list<Slot> rows = {});
    // False while the kept result stands: nothing of the state the block
    // reads (stamps) has changed, or there is no package (the result then
    // reads the undefined marker).
    bool Recalculate(unsigned stamps = kDependsOnState);
    // The vector a vector block fills; null while the kept one stands, and
    // without a package or a vector.
    double* VectorToFill(unsigned stamps = kDependsOnState);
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
    double omegaA_ = kUndefinedValue;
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
    double omegaB_ = kUndefinedValue;
    std::vector<double> bi_;
};

// sqrt(alpha) of the blocks: the shared cubic alpha with the heavy-compound
// Peng-Robinson slope at every acentric factor and the blocks' own rows.
class TOVPRAlphaFunction : public CubicAlpha {
public:
    TOVPRAlphaFunction(TOVPropertyPackage* package, const std::string& name)
        : CubicAlpha(package, name, kGranularPengRobinsonAlphaFamily)
    {
    }
    // Fails the binding when the package does not map a row it reads.
    void Bind() override;
    double Fw(double omega) const { return MCorrelation(omega); }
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
