#pragma once
// Compressibility factor of the water Peng-Robinson family: the shared cubic
// Z factor with the family's default interaction parameters and its state
// pair rules. Salt, glycerol and methanol pairs follow fixed rules; water
// pairs blend an aqueous and a non-aqueous value by the polar mole fraction
// of the phase; a light water-rich root is solved again with the fixed
// (non-aqueous) set.
#include <string>
#include <vector>

#include "models/cubic/CubicZFactor.h"

// The family's constants, its own alpha, k_ij estimates and pair rules.
extern const CubicFamilySpec kWaterPengRobinsonFamily;

class TovWaterPengRobinsonZFactor : public CubicZFactor {
public:
    // Special compounds found by CAS number.
    enum Special : int { kNitrogen, kCO2, kH2S, kWater, kNaCl, kMethanol, kEG, kDEG, kTEG, kGlycerol, kSpecialCount };

    TovWaterPengRobinsonZFactor(TOVPropertyPackage* package, const std::string& name);

    // Throws KYRException when the package has no TovWaterPengRobinsonAlpha.
    void Bind() override;
    // Also rebuilds the compound information at the next evaluation: the
    // framework invalidates after constant and compound-list changes.
    int Invalidate() override;

    void UpdateCompoundInfo();
    void EnsureCompoundInfo()
    {
        if (!infoReady_) UpdateCompoundInfo();
    }
    // k_jk of the phase-dependent set at the package state with blend variable L.
    double PhaseDependentKij(int j, int k, double L);
    // k_jk of the fixed set at the package state.
    double FixedKij(int j, int k);
    // Sum of the mole fractions of water, methanol and the three glycols.
    double PolarMoleFraction() const;
    // 1 - k_jk of n compounds, the phase-dependent set (0) or the fixed one (1).
    void FillPairFactors(int set, int n, double* oneMinusK);
    // Whether the water-rich root Z of the phase-dependent set is light
    // enough to be solved again with the fixed set; the answer is kept as
    // the rule set of the last root.
    bool SolveAgain(double Z);
    // Compound i alone: 1 - k_ii of the set (no rule pairs a compound with
    // itself: 1 under the phase-dependent set, the matrix diagonal under the
    // fixed one), and SolveAgain's answer for its root Z at pressure P, the
    // kept rule set left as it is.
    double PureOneMinusK(int set, int i);
    bool PureSolvesAgain(int i, double P, double Z);
    // 1 - k_jk, dk_jk/dT and d2k_jk/dT2 (n x n, row major; d2k may be null)
    // of the rule set and blend the last solve took, at the package state:
    // the temperature slopes of the a(T) that Z solves with. The composition
    // dependence of k (salt molality, blend) is held fixed.
    void FillPairSlopes(int n, double* oneMinusK, double* dk, double* d2k);
    // The composition terms of a through k_ij (salt molality, polar blend)
    // for the rule set of the last root at the package state, with a_i =
    // sqrtA_i^2: dAT[k] = sum_ij x_i x_j da_ij/dn_k and dRow[i n + k] =
    // sum_j x_j da_ij/dn_k. False, writing nothing, where no rule moves with
    // the composition; work holds n (n + 2) doubles.
    bool FillCompositionPairTerms(int n, const double* sqrtA, double* dAT, double* dRow, double* work);

    // sqrt(ac_i) of the compounds, in step with the compound list.
    const double* SqrtAcValues() { return ConstantRow(kSqrtAcRow, CompoundCount()); }
    int SpecialIndex(int which) const { return which >= 0 && which < kSpecialCount ? special_[which] : kNotFound; }

private:
    template <class N>
    struct RuleTerms;
    // What the rule inputs are differentiated by.
    enum Seed : int { kSeedNone, kSeedT, kSeedM, kSeedMPrime, kSeedL };
    // Per-state terms of the pair rules.
    struct PairState {
        double T = 0.0, invT = 0.0, lnT = 0.0, Tw = 0.0;
        double xWater = 0.0;
        double m = 0.0;       // salt molality of the fixed rules
        double mPrime = 0.0;  // salt molality of the aqueous forms
        double m075 = 0.0, m0979 = 0.0, m07505 = 0.0;  // its powers
        double methanolF = 0.0;
        double L = 0.0;
    };
    int CompoundCount() const;
    // A root of mass density below 300 kg/m3 at pressure P for molar mass mw.
    bool LightRoot(double P, double Z, double mw) const;
    void LoadPairState(double L);
    // The rules are written once over a number type: double for Z, and a
    // value with its T-derivatives for the thermal and derivative classes.
    template <class N>
    N MatrixKij(int j, int k) const;
    template <class N>
    N SaltPairKij(int j, int k, const RuleTerms<N>& t, bool& matched) const;
    template <class N>
    N KijPhaseDependent(int j, int k, const RuleTerms<N>& t) const;
    template <class N>
    N KijFixed(int j, int k, const RuleTerms<N>& t) const;
    void LoadRuleState(int set);
    // The rules' inputs at the loaded state, those of `seed` carrying a unit slope.
    template <class N>
    RuleTerms<N> Terms(int seed = kSeedNone) const;
    bool Is(int which, int c) const { return special_[which] != kNotFound && special_[which] == c; }
    bool Pair(int a, int b, int j, int k) const { return (Is(a, j) && Is(b, k)) || (Is(a, k) && Is(b, j)); }
    bool Hydrocarbon(int c) const
    {
        return c >= 0 && c < static_cast<int>(hydrocarbon_.size()) && hydrocarbon_[static_cast<size_t>(c)] != 0;
    }

    bool infoReady_ = false;
    int solvedSet_ = 0;  // the rule set of the last root
    int special_[kSpecialCount];
    PairState state_;
    tov::CubicPairReader pairs_{nullptr, 0};
    int pairCount_ = 0;
    // Rows of the constant table, as the last pair state found them.
    const double* tc_ = nullptr;
    const double* vc_ = nullptr;
    const double* omega_ = nullptr;
    std::vector<double> watson_, heavyA_, heavyB_;
    std::vector<char> hydrocarbon_;
};

namespace tov {
// Base on the family's classes; binding throws KYRException where the
// package lacks a class Base reads.
template <class Base>
class WaterPengRobinsonBound : public Base {
public:
    WaterPengRobinsonBound(TOVPropertyPackage* package, const std::string& name)
        : Base(package, name, kWaterPengRobinsonFamily)
    {
    }
    void Bind() override;
};
}  // namespace tov
