#pragma once
// Peng-Robinson compressibility factor: owns the compound constants ac, sqrt(ac)
// and b, the default interaction parameters of new pairs, the quadratic mixing
// rule and the cubic solve. Its intermediate results are published as named
// results ("amix", "bmix", "AStar", "BStar", "smix", "SqrtAlpha") for the other
// Peng-Robinson classes.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/CubicEOSKernels.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

class TovStdPengRobinsonZFactor;

namespace tov {
// sum x_i b_i over the package composition as stored.
double CubicBMixSum(const TovStdPengRobinsonZFactor& z);
// sum x_i sqrt(ac_i) sqrt(alpha_i) s_i with the object's current vectors.
double PengRobinsonSqrtAMixSum(const TovStdPengRobinsonZFactor& z);
}  // namespace tov

class TovStdPengRobinsonZFactor final : public TOVProperty {
public:
    static constexpr double kR = kGasConstant;
    enum NamedResult : int { kAMix, kBMix, kAStar, kBStar, kSMix, kSqrtAlpha, kNamedResultCount };
    // Row indices, in the order of the layout lookups.
    enum ParameterRow : int {
        kTcRow, kPcRow, kAcRow, kSqrtAcRow, kBRow, kFamilyRow, kCasRow,
        kOmegaRow, kVcRow, kMwRow, kDensityRow, kTbRow, kRowCount
    };

    TovStdPengRobinsonZFactor(TOVPropertyPackage* package, const std::string& name);
    ~TovStdPengRobinsonZFactor() override;

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    // Also drops the temperature terms: the framework invalidates after
    // interaction-parameter and constant changes.
    int Invalidate() override;
    double CalculateScalar() override;
    void CalculateMixtureParameters() override;
    // P (kPa) at the package's temperature and composition and molar volume v (m3/kmol).
    double PressureAtVolume(double v);

    double ComputeBMix() const;
    void ComputeMixingTerms();

    // Inline reads of the named results for the family's per-evaluation
    // paths: GetExtraResult / GetExtraResultData without the virtual calls.
    double NamedValue(int k) const
    {
        return k >= 0 && k < kNamedResultCount && named_[k] != nullptr ? named_[k]->value : -12321.0;
    }
    const double* NamedData(int k) const
    {
        return k >= 0 && k < kNamedResultCount && named_[k] != nullptr ? static_cast<const double*>(named_[k]->data)
                                                                       : nullptr;
    }
    int Row(int which) const { return which >= 0 && which < kRowCount ? rows_[which] : kNotFound; }
    // Row `which` of the compound constant table for compounds 0 .. n - 1
    // (valid until the next compound change); falls back on per-compound
    // reads into a scratch row of its own when the table cannot be addressed
    // directly. Null for n <= 0 or an unknown row.
    const double* ConstantRowValues(int which, int n)
    {
        // The table moves only with the compound list: the row found last is
        // reused while the table, its row length and the count stay.
        if (which >= 0 && which < kRowCount && n > 0 && n <= rowCountCached_ && owner_ != nullptr &&
            rowTable_ == owner_->CompoundConstantTable() && rowLength_ == owner_->GetConstantTableRowLength() &&
            rowPointers_[which] != nullptr)
            return rowPointers_[which];
        return FindConstantRow(which, n);
    }
    double OmegaA() const { return omegaA_; }
    double OmegaB() const { return omegaB_; }
    TOVProperty* GetAlphaProperty() const { return alpha_; }
    TOVInteractionMatrix* GetKijMatrix() const { return kij_; }
    const double* SVector() const { return s_.empty() ? nullptr : s_.data(); }
    const double* SqrtAlphaVector() const { return sqrtAlpha_.empty() ? nullptr : sqrtAlpha_.data(); }
    const CubicZWork& RootRecord() const { return roots_; }
    // True when the current result came from a solve with a single real root
    // and without pseudo roots: every phase type then gets this Z and phase
    // index at the same state.
    bool ResultIndependentOfPhaseType() const { return typeFree_; }
    const std::string& MethodText() const { return methodText_; }
    // Positions of the mixture-parameter vector: amix, bmix, A*, B*, s, sqrt(alpha), total.
    const int* ResultLayout() const { return layout_; }

private:
    struct Mixture {
        double amix, bmix, A, B;
    };
    // The mixture parameters and the roots of the latest cubic solve, with
    // the state they belong to. The flashes evaluate one composition as a
    // vapour and then as a liquid (the near-pure trials, the Gibbs phase
    // identification): the second type's root is picked from the same solve.
    // Like the temperature terms (and the ln phi memory) it holds while the
    // temperature counter stays; Invalidate and compound changes drop it. It
    // holds only while s and sqrt(alpha) are still the ones of that solve
    // (mixWrites_ unchanged).
    struct SolveMemo {
        // Kept only up to this many compounds: a larger mixture goes without.
        static constexpr int kMostCompounds = 12;
        bool valid = false;
        int n = 0;
        int mode = 0;
        int32_t temperatureCounter = 0;
        uint32_t mixWrites = 0;
        double T = 0.0, P = 0.0, sum = 0.0;
        Mixture m{};
        int rootCount = 0;
        double roots[3] = {0.0, 0.0, 0.0};
        double x[kMostCompounds] = {};
    };
    Mixture ComputeMixture();
    // The memo when it is of the package's state now, else null.
    const SolveMemo* MemoOf(int mode) const;
    // Records the solve just made (roots_ as solved, before a root is picked).
    void KeepMemo(const Mixture& m, int mode);
    void PublishNamedResults(const Mixture& m);
    // The values without the bound records (before Bind).
    void PublishThroughList(const Mixture& m);
    void FillDefaultPairs();
    void RefillLayout(int n);
    double Constant(int c, int which) const;
    const std::string& Text(int c, int which) const;
    const double* FindConstantRow(int which, int n);
    // 1 - k_ij(T) for every pair at the package temperature, kept while the
    // temperature (value and counter, as the alpha vector), the compound
    // count and the matrix block stay the same.
    const double* PairFactors(int n);
    const double* RefreshPairFactors(int n, bool panesOk, const double* block, double T, int32_t counter);

    int rows_[kRowCount];
    // Records 0 to 5 of the extra results, taken when binding (records keep
    // their addresses): the per-solve publishing skips the list checks.
    TovExtraResult* named_[kNamedResultCount] = {};
    bool namedAll_ = false;  // every record of named_ found
    double omegaA_ = -12321.0;
    double omegaB_ = -12321.0;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    CubicZWork roots_;
    bool rootsReady_ = false;
    bool typeFree_ = false;
    TOVInteractionMatrix* kij_ = nullptr;
    std::string methodText_;
    std::vector<double> s_;
    std::vector<double> sqrtAlpha_;
    std::vector<double> w_;
    std::vector<double> rowScratch_[kRowCount];
    // Direct rows of the constant table found by FindConstantRow.
    const double* rowPointers_[kRowCount] = {};
    const double* rowTable_ = nullptr;
    int rowLength_ = -1;
    int rowCountCached_ = 0;
    // Temperature terms of PairFactors.
    std::vector<double> oneMinusK_;
    double pairT_ = 0.0;
    int32_t pairCounter_ = 0;
    int pairN_ = -1;
    const double* pairBlock_ = nullptr;
    bool pairSymmetric_ = false;
    int32_t namedCounters_[4] = {-12321, -12321, -12321, -12321};
    // Set by ComputeMixingTerms: the count it wrote s and sqrt(alpha) for (0
    // when it returned early); mixWrites_ counts the writes of s and
    // sqrt(alpha).
    int mixedCount_ = 0;
    uint32_t mixWrites_ = 0;
    SolveMemo memo_;
    int layout_[7] = {0, 1, 2, 3, 4, 4, 4};
};
