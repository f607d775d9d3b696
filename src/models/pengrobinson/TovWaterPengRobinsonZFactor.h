#pragma once
// Compressibility factor of the water Peng-Robinson family: the Peng-Robinson
// cubic with the family's default interaction parameters, fixed rules for
// salt, glycerol and methanol pairs, water pairs that blend an aqueous and a
// non-aqueous value by the polar mole fraction of the phase, and a second
// solve with the fixed (non-aqueous) parameters for a light water-rich root.
// Publishes "amix", "bmix", "AStar", "BStar", "smix" and "SqrtAlpha" like the
// standard Z factor.
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/CubicEOSKernels.h"
#include "properties/framework/TOVProperty.h"

class TovWaterPengRobinsonZFactor : public TOVProperty {
public:
    static constexpr double kR = kGasConstant;
    enum NamedResult : int { kAMix, kBMix, kAStar, kBStar, kSMix, kSqrtAlpha, kNamedResultCount };
    enum ParameterRow : int {
        kTcRow, kPcRow, kOmegaRow, kVcRow, kMwRow, kTbRow, kDensityRow, kAcRow, kSqrtAcRow, kBRow, kFamilyRow,
        kCasRow, kRowCount
    };
    // Special compounds found by CAS number.
    enum Special : int { kNitrogen, kCO2, kH2S, kWater, kNaCl, kMethanol, kEG, kDEG, kTEG, kGlycerol, kSpecialCount };

    TovWaterPengRobinsonZFactor(TOVPropertyPackage* package, const std::string& name);
    ~TovWaterPengRobinsonZFactor() override;

    // Throws KYRException when the package has no TovWaterPengRobinsonAlpha.
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Also rebuilds the compound information at the next evaluation: the
    // framework invalidates after constant changes.
    int Invalidate() override;
    // Computed at every call.
    double CalculateScalar() override;

    void UpdateCompoundInfo();
    // Mode 1: phase-dependent parameters; mode 0: the fixed set.
    void ComputeMixingTerms(int mode);
    // k_jk of mode 1 at the package state with blend variable L.
    double PhaseDependentKij(int j, int k, double L);
    // k_jk of mode 0 at the package state.
    double FixedKij(int j, int k);
    // Sum of the mole fractions of water, methanol and the three glycols.
    double PolarMoleFraction() const;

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
    int SpecialIndex(int which) const { return which >= 0 && which < kSpecialCount ? special_[which] : kNotFound; }
    TOVProperty* GetAlphaProperty() const { return alpha_; }
    TOVInteractionMatrix* GetKijMatrix() const { return matrix_; }
    const CubicZWork& RootRecord() const { return roots_; }
    // sqrt(ac_i) and b_i of the compounds, in step with the compound list.
    const double* SqrtAcValues() const { return sqrtAc_.data(); }
    const double* BValues() const { return b_.data(); }

private:
    // Per-state terms of the pair rules.
    struct PairState {
        double T = 0.0, invT = 0.0, lnT = 0.0, Tw = 0.0;
        double xWater = 0.0;
        double m = 0.0;       // salt molality of the fixed rules
        double mPrime = 0.0;  // salt molality of the aqueous forms
        double methanolF = 0.0;
        double L = 0.0;
    };
    void FillDefaultPairs();
    void LoadPairState(double L);
    double MatrixKij(int j, int k) const;
    double SaltPairKij(int j, int k, bool& matched) const;
    double KijPhaseDependent(int j, int k) const;
    double KijFixed(int j, int k) const;
    double Constant(int c, int which) const;
    const std::string& Text(int c, int which) const;
    double Solve(int mode, double& amix, double& bmix, double& A, double& B);
    bool Is(int which, int c) const { return special_[which] != kNotFound && special_[which] == c; }
    bool Pair(int a, int b, int j, int k) const { return (Is(a, j) && Is(b, k)) || (Is(a, k) && Is(b, j)); }

    int rows_[kRowCount];
    TovExtraResult* named_[kNamedResultCount] = {};
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    CubicZWork roots_;
    bool infoReady_ = false;
    std::string methodText_;
    int special_[kSpecialCount];
    PairState state_;
    std::vector<double> smix_, sqrtAlpha_, q_;
    std::vector<double> sqrtAc_, b_, mw_;
    std::vector<double> tc_, vc_, omega_, watson_;
    std::vector<char> hydrocarbon_;
};
