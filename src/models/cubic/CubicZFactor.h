#pragma once
// Compressibility factor of a cubic family: writes the compound constants
// ac, sqrt(ac) and b at compound addition with the default interaction
// parameters of the new pairs, evaluates the quadratic mixing rule with
// k_ij(T) = K0 + K1/T + K2 ln T (or the family's state pair rules) and
// solves the cubic. The mixture
// parameters are published as named results at fixed positions
// ("amix", "bmix", "AStar", "BStar", "smix", "SqrtAlpha") for the family's
// other classes. The roots of the latest solve answer the other phase type
// at the same state, and a family that asks for it keeps its results in the
// package's evaluation hint.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CubicEOSKernels.h"
#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

class PropertyResultCache;

class CubicZFactor : public TOVProperty {
public:
    enum NamedResult : int { kAMix, kBMix, kAStar, kBStar, kSMix, kSqrtAlpha, kNamedResultCount };
    // Rows in the order they are looked up.
    enum ParameterRow : int {
        kTcRow, kPcRow, kOmegaRow, kVcRow, kMwRow, kTbRow, kDensityRow, kAcRow, kSqrtAcRow, kFamilyRow, kCasRow,
        kBRow, kExtraRow, kRowCount
    };

    CubicZFactor(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Also drops the cached 1 - k_ij(T): the framework invalidates after
    // interaction-parameter changes.
    int Invalidate() override;
    double CalculateScalar() override;
    // The mixing rule and named results at the package state, without a
    // root; kept by stamps of its own so that a later CalculateScalar at the
    // same state still solves for Z.
    void CalculateMixtureParameters() override;

    const CubicFamilySpec& Family() const { return family_; }
    double OmegaA() const { return omegaA_; }
    double OmegaB() const { return omegaB_; }
    int Row(int which) const { return which >= 0 && which < kRowCount ? rows_[which] : kNotFound; }
    TOVProperty* GetAlphaProperty() const { return alpha_; }
    const CubicZWork& RootRecord() const { return roots_; }
    // One real root without pseudo roots: every phase type gets this Z.
    bool ResultIndependentOfPhaseType() const { return typeFree_; }
    const std::string& MethodText() const { return methodText_; }
    // Named results without the virtual calls.
    double NamedValue(int k) const
    {
        return k >= 0 && k < kNamedResultCount && named_[k] != nullptr ? named_[k]->value : -12321.0;
    }
    const double* NamedData(int k) const
    {
        return k >= 0 && k < kNamedResultCount && named_[k] != nullptr ? static_cast<const double*>(named_[k]->data)
                                                                       : nullptr;
    }
    // Row `which` of the constant table for compounds 0 .. n - 1: the table
    // row itself, or a copy when the table cannot be addressed directly.
    const double* ConstantRow(int which, int n)
    {
        // The table moves only with the compound list: the row found last
        // holds while the table, its row length and the count stay.
        if (which >= 0 && which < kRowCount && n > 0 && n <= rowCountSeen_ && owner_ != nullptr &&
            rowTable_ == owner_->CompoundConstantTable() && rowLength_ == owner_->GetConstantTableRowLength() &&
            rowPointers_[which] != nullptr)
            return rowPointers_[which];
        return FindConstantRow(which, n);
    }
    // s_i and sqrt(alpha_i) of the latest mixture (null before the first
    // compound).
    const double* SVector() const { return s_.empty() ? nullptr : s_.data(); }
    const double* SqrtAlphaVector() const { return sqrtAlpha_.empty() ? nullptr : sqrtAlpha_.data(); }
    // The co-volumes b_i that enter bmix at the package temperature: the
    // stored row, or for the fitted light compounds b_i(T) (any b_i of 0 or
    // less as 0.01). ln phi takes the same ones.
    const double* CoVolumes(int n)
    {
        return family_.ZudkevitchJoffe() ? FittedCoVolumes(n) : ConstantRow(kBRow, n);
    }
    // d bmix / dT at the package state: sum x_i db_i/dT over the fitted
    // co-volumes (0 for a family without them, and where one is held at 0.01).
    // d2 bmix / dT2 in *curvature when asked.
    double CoVolumeSlope(int n, double* curvature = nullptr);
    // P = RT/(v - b) - a/(v^2 + u b v + w b^2) with the mixture at the
    // package temperature and composition and molar volume v (no scaling
    // by the composition sum).
    double PressureAtVolume(double v);
    // Compound c's double constant `which` and text row (empty when unmapped).
    double Constant(int c, int which) const;
    const std::string& Text(int c, int which) const;
    // x_i^e_ij x_j^e_ji (n x n) of the last mixture of an exponent-mixing
    // family (0 where a fraction is at most 1e-38); null for the others.
    // Compound i alone, at the package temperature and pressure P with the
    // root of phaseType, from its own rows: what the mixture rule and solve
    // give at the unit composition, bit for bit, with the package state and
    // this object's results left as they are. False (nothing written) for a
    // rule whose pure value is not its sums' (the predictive rule, state
    // pair rules or an excess Gibbs class without pure entries, sums kept
    // over mixed panes): those are evaluated at the unit composition.
    struct PureCompound {
        double Z = -12321.0, amix = 0.0, bmix = 0.0, A = 0.0, B = 0.0;
        // sqrt(ac_i), sqrt(alpha_i) and s_i = (1 - k_ii) sqrt(ac_i) sqrt(alpha_i)
        // (ln gamma_i of the excess Gibbs class under a Huron-Vidal rule).
        double sqrtAc = 0.0, sqrtAlpha = 0.0, s = 0.0;
    };
    bool EvaluatePureCompound(int i, double P, int phaseType, PureCompound& out);
    // The mixture and the roots that CalculateScalar solves for at the
    // package's state and composition, with s and sqrt(alpha) into the
    // caller's rows (n values): the same sums and solve, bit for bit, this
    // object's results, memo and stamps left alone. False where that solve is
    // not the plain quadratic rule's, or n is above the memo's bound.
    struct TrialSolve {
        double amix = 0.0, bmix = 0.0, A = 0.0, B = 0.0;
        int mode = 0;
        // The rows the sums read (b_i null where the table has none).
        const double* sqrtAc = nullptr;
        const double* coVolumes = nullptr;
        // The composition's sum as the package sums it (ln phi scales by it).
        double compositionSum = 0.0;
        CubicZWork roots;  // as solved, before a root is picked
    };
    bool SolveAtPackageState(int n, double* s, double* sqrtAlpha, TrialSolve& out);
    // What SolveAtPackageState reads besides the composition, looked up once
    // for several trial compositions at the package's temperature and
    // pressure; false where it would refuse for any composition.
    struct TrialRows {
        const double* sqrtAlpha = nullptr;
        const double* sqrtAc = nullptr;
        const double* pairs = nullptr;
        const double* coVolumes = nullptr;
        bool triangle = false;
        int mode = 0;
    };
    bool TrialRowsAtPackageState(int n, TrialRows& rows);
    // SolveAtPackageState's solve of composition x (n values summing to
    // compositionSum as the package sums them) with those rows.
    bool SolveTrial(int n, const TrialRows& rows, const double* x, double compositionSum, double* s,
                    double* sqrtAlpha, TrialSolve& out);
    static constexpr int kMostTrialCompounds = 12;
    // Panes 1 and 2 of the matrix flagged otherwise than pane 0.
    bool MixedPaneSymmetry() const;
    const double* PairWeights() const
    {
        return family_.exponentMixing && !weights_.empty() ? weights_.data() : nullptr;
    }

private:
    struct Mixture {
        double amix = 0.0, bmix = 0.0, A = 0.0, B = 0.0;
    };
    // The mixture and roots of the latest solve with the state they belong
    // to. The flashes evaluate one composition as a vapour and then as a
    // liquid (the near-pure trials, the Gibbs phase identification): the
    // second type's root is picked from the same solve. It holds while the
    // temperature counter stays and s and sqrt(alpha) are the solve's own
    // (mixWrites_ unchanged); Invalidate and compound changes drop it.
    struct SolveMemo {
        // A larger mixture goes without.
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
    const double* FindConstantRow(int which, int n);
    // CoVolumes of a family with fitted co-volumes.
    const double* FittedCoVolumes(int n);
    // The memo when it is of the package's state now, else null.
    const SolveMemo* MemoOf(int mode) const;
    // Records the solve just made (roots_ as solved, before a root is picked).
    void KeepMemo(const Mixture& m, int mode);
    // A result of this very state from the evaluation hint, with its mixture
    // (so the named results belong to the Z returned), into scalarResult_.
    bool TakeCachedResult(PropertyResultCache& cache, int n, double P, double T, int phase, const double* x);
    void CacheResult(PropertyResultCache& cache, const Mixture& m, int n, double P, double T, int phase,
                     const double* x);
    void StampMixture();
    // set: the pair rule set of a family with state pair rules.
    Mixture ComputeMixture(int set = 0);
    // bmix (over the co-volumes b), A and B of the quadratic sum a at
    // composition x.
    Mixture FinishMixture(int n, const double* x, double a, const double* b);
    Mixture FinishMixture(int n, const double* x, double a, const double* b, double compositionSum);
    Mixture ComputePredictiveMixture();
    Mixture ComputeExponentMixture(int n, const double* x, const double* sqrtAc, const double* sqrtAlpha);
    Mixture ComputeHuronVidalMixture(int n, const double* x, const double* sqrtAc, const double* sqrtAlpha);
    void Publish(const Mixture& m);
    void FillDefaultPairs();
    double EstimatePair(int i, int j);
    void ResizeWork();
    const double* PairFactors(int n);
    const double* StatePairFactors(int set, int n);

    const CubicFamilySpec& family_;
    // family_.resultCache, read on every call without the indirection.
    const bool resultCache_;
    int rows_[kRowCount];
    TovExtraResult* named_[kNamedResultCount] = {};
    double omegaA_ = -12321.0;
    double omegaB_ = -12321.0;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    TOVProperty* coVolume_ = nullptr;
    TOVProperty* excess_ = nullptr;
    CubicPureExcessSource* pureExcess_ = nullptr;
    CubicZWork roots_;
    bool rootsReady_ = false;
    bool typeFree_ = false;
    std::string methodText_;
    std::vector<double> s_, sqrtAlpha_, d_, coVolumes_, weights_;
    std::vector<int> tableRowOf_;
    std::vector<double> rowCopy_[kRowCount];
    const double* rowPointers_[kRowCount] = {};
    const double* rowTable_ = nullptr;
    int rowLength_ = -1;
    int rowCountSeen_ = 0;
    std::vector<double> oneMinusK_;
    bool pairTriangle_ = false;
    // Every factor of the latest PairFactors that the sums read is finite,
    // found at the first pure evaluation after it.
    bool pairFinite_ = false;
    bool pairFiniteKnown_ = false;
    // Every compound's sqrt(ac) sqrt(alpha) and b finite (and a / b under a
    // Huron-Vidal rule) at the temperature and count noted.
    bool termsFinite_ = false;
    int finiteN_ = -1;
    double finiteT_ = 0.0;
    int32_t finiteCounter_ = 0;
    // The count ComputeMixture wrote s and sqrt(alpha) for (0 where it
    // returned early), and how often it wrote them.
    int mixedCount_ = 0;
    uint32_t mixWrites_ = 0;
    SolveMemo memo_;
    double pairT_ = 0.0;
    int32_t pairCounter_ = 0;
    int pairN_ = -1;
    const double* pairBlock_ = nullptr;
    int32_t mixtureStamps_[4] = {kInvalidStamp, kInvalidStamp, kInvalidStamp, kInvalidStamp};
};
