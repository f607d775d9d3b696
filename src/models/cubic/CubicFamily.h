#pragma once
// What sets one cubic property family apart from another: the class-name
// prefix its members find each other by, the compound rows they own, the
// constants of the cubic P = RT/(V - b) - a/(V^2 + u b V + w b^2), the alpha
// form and the default interaction parameters. Every class of
// models/cubic is written once for all families and reads its family here.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "foundation/Constants.h"

struct CubicEOSWorkspace;
class CubicZFactor;
class TOVInteractionMatrix;
class TOVPropertyPackage;

enum class CubicAlphaForm : int {
    kSoave,         // 1 + m (1 - sqrt(Tr)), m from the acentric factor
    kRedlichKwong,  // Tr^(-1/4)
    kFamilyOwn,     // the family has an alpha class of its own
    // Soave, with the fitted a(T) of six light compounds up to 423.15 K
    // blended into it by 473.15 K; numeric temperature derivatives.
    kZudkevitchJoffe,
    // Mathias-Copeman c1, c2, c3 per compound, the exponential continuation
    // above Tc; the Soave slope where c1 is missing unless the family requires
    // all three.
    kMathiasCopeman,
};

enum class CubicPairDefaults : int {
    kSrkEstimate,  // EstimateSRKBinaryKij on pane 0, panes 1 and 2 zero
    kZero,         // every pane zero, "Set to zero as default"
    kFamilyOwn,    // the family's own Z factor fills them
    kApiEstimate,  // EstimateAPISRKBinaryKij with the solubility parameters
    kGpaEstimate,  // EstimateGPABinaryKij
    // The family's pairEstimate gives all three panes and their method text.
    kFamilyEstimate,
};

// k0, k1, k2 of k_ij(T) = k0 + k1/T + k2 ln T for a new pair (i, j) of the Z
// factor's compounds, with the text the matrix shows for them.
using CubicPairEstimate = void (*)(const CubicZFactor& z, int i, int j, double k[3], std::string& method);

// An excess Gibbs class of a Huron-Vidal rule that gives ln gamma_i of
// compound i alone at the package temperature, as its CalculateVector does
// at the unit composition, without reading the package composition.
class CubicPureExcessSource {
public:
    virtual bool PureLnGamma(int i, double& lnGamma) = 0;

protected:
    ~CubicPureExcessSource() = default;
};

// Pair rules that read the phase (its composition and phase type) besides T,
// so no 1 - k_ij(T) is kept between evaluations: fill writes the n x n
// factors 1 - k_ij of rule set `set` at the package state. Where again says
// so of the root Z of set 0, the cubic is solved once more with set 1.
struct CubicStatePairRules {
    void (*fill)(CubicZFactor& z, int set, int n, double* oneMinusK);
    bool (*again)(CubicZFactor& z, double Z);
    // Compound i alone: 1 - k_ii of rule set `set`, and whether its root Z
    // at pressure P is solved again with set 1, leaving the rule state of
    // the mixture as it is. Null: no pure entry.
    double (*pureOneMinusK)(CubicZFactor& z, int set, int i) = nullptr;
    bool (*pureAgain)(CubicZFactor& z, int i, double P, double Z) = nullptr;
    // 1 - k_ij, dk_ij/dT and d2k_ij/dT2 (n x n; d2k may be null) of the set
    // and state the last root took, the composition held: the slopes of the
    // a(T) that root solved with. Null: the departure functions have none.
    void (*slopes)(CubicZFactor& z, int n, double* oneMinusK, double* dk, double* d2k) = nullptr;
    // The composition terms of a through k_ij of the last root's rules, with
    // a_i = sqrtA_i^2: dAT[k] = sum_ij x_i x_j da_ij/dn_k and dRow[i n + k] =
    // sum_j x_j da_ij/dn_k; false, writing nothing, where no rule moves with
    // the composition (work: n (n + 2) doubles). Null: none move.
    bool (*compositionTerms)(CubicZFactor& z, int n, const double* sqrtA, double* dAT, double* dRow,
                             double* work) = nullptr;
};

// A light or polar compound whose sqrt(alpha) is a fitted polynomial in
// 1 - sqrt(Tr) (continued above Tc unless polynomialAtEveryTr).
struct CubicSpecialAlpha {
    int knownRow;  // row of the built-in key-compound table, -1 for cas
    double c1, c2, c3;
    bool polynomialAtEveryTr;
    const char* cas = nullptr;  // CAS text of a compound outside that table
};

struct CubicSpecialAlphaTable {
    const CubicSpecialAlpha* rows;
    int count;
};

// A family's own sqrt(alpha) of some of its special rows and its own
// derivatives (row -1: an ordinary compound of slope m), tried before the
// shared forms: false where those hold.
struct CubicOwnAlpha {
    bool (*value)(int row, double T, double Tr, double& s);
    bool (*derivatives)(int row, double T, double Tc, double m, double& d1, double& d2);
};

// Slope m of the Soave form: low(w) = c0 + c1 w + c2 w^2 + c3 w^3 below
// highFrom, high(w) from there on.
struct CubicMRule {
    double low[4];
    double highFrom;
    double high[4];
    double operator()(double w) const
    {
        const double* c = w < highFrom ? low : high;
        return c[0] + w * (c[1] + w * (c[2] + w * c[3]));
    }
};

struct CubicFamilySpec {
    const char* prefix;  // class names are prefix + "ZFactor", prefix + "Alpha", ...
    const char* acRow;
    const char* sqrtAcRow;
    const char* bRow;
    const char* fwRow;
    double omegaA;
    double omegaB;
    double u;
    double w;
    int workspaceModelCode;  // model code of CreateCubicEOSWorkspace
    CubicAlphaForm alphaForm;
    CubicPairDefaults pairDefaults;
    // Null: the standard SRK slope and special-compound table.
    const CubicMRule* mRule = nullptr;
    const CubicSpecialAlphaTable* specials = nullptr;
    // A negative 1 + m (1 - sqrt(Tr)) is floored when set, kept when not.
    bool floorSoave = true;
    // A further compound parameter the Z factor binds (null: none).
    const char* extraRow = nullptr;
    // Pair terms x_i^e_ij x_j^e_ji of the attraction and co-volume
    // corrections l_ij (panes 3 and 4); A* and B* not scaled by the
    // composition sum; ln phi derivatives numeric.
    bool exponentMixing = false;
    // Per-compound volume translation added to Z R T / P (null: none).
    const char* translationRow = nullptr;
    // a from the UNIFAC excess Gibbs energy of the family's "a" property and
    // b from its "b" property; ln phi derivatives numeric.
    bool predictiveMixing = false;
    // Class the Z factor, ln phi and thermal classes take sqrt(alpha) (or, for
    // the predictive rule, a_i) from.
    const char* alphaSuffix = "Alpha";
    // "Volume" stays untranslated and "TranslatedVolume" adds the translation.
    bool translatedVolumeClass = false;
    // Rows of the Mathias-Copeman c1, c2, c3 (null: the SRK ones).
    const char* const* mathiasCopemanRows = nullptr;
    // c1, c2 and c3 are constants every compound must have: the alpha reads
    // them as given and declares them, with Tc, as what it reads (no
    // generalised estimate, no acentric factor).
    bool mathiasCopemanRequired = false;
    const CubicOwnAlpha* ownAlpha = nullptr;
    CubicPairEstimate pairEstimate = nullptr;
    // Panes whose symmetry flags disagree leave the attraction sums and
    // sqrt(alpha) as the last evaluation made them.
    bool keepSumsOnMixedSymmetry = false;
    // k1/T of k_ij(T) divided rather than multiplied by 1/T: the family's
    // own rounding, kept so its flashes converge as they always have.
    bool kijDividesByT = false;
    // Huron-Vidal mixing at infinite pressure, b = sum x_i b_i and
    // a/b = sum x_i a_i/b_i - g_E/Lambda, with ln gamma_i from this class
    // (null: the quadratic rule). "smix" then publishes the ln gamma.
    const char* excessGibbsClass = nullptr;
    // Null: the k_ij(T) of the matrix.
    const CubicStatePairRules* statePairs = nullptr;
    // A* and B* of the quadratic rule not scaled by the composition sum.
    bool unscaledStar = false;
    // With every pane symmetric, s_i = sum_j (1 - k_ij) x_j sqrt(ac_j alpha_j)
    // summed as the sweep of the upper triangle does (the earlier rows'
    // column terms, its own row, the diagonal last): the family's rounding.
    // The attraction slopes of the departure functions are then summed over
    // the upper triangle too, each off-diagonal pair once and doubled.
    bool triangleSums = false;
    // The Z factor keeps its results of a state in the package's evaluation
    // hint under ids 0 and 1 (the thermal evaluator its own under id 2), so
    // at most one such family per package.
    bool resultCache = false;
    // ln phi of the quadratic rule evaluated whatever the root: a phase type
    // without one reads as no finite value, as the family's hosts have
    // always been told, rather than as missing.
    bool lnPhiWithoutRoot = false;
    // ln phi keeps the results of its latest states per phase type
    // (CubicLnPhiMemory); off, each new state is evaluated afresh, which is
    // cheaper where the flash rarely asks for a state twice.
    bool lnPhiMemory = true;
    // (dP/dV)_T of whatever root the Z factor gives, V - b raised to 1e-38
    // and the attraction denominator capped at exp(75) so that neither term
    // overflows, rather than no value at or below the covolume.
    bool cappedDPdV = false;
    // H, S, Cp, Cv and dZ rounded as the family's hosts have always had them
    // (its flashes and numeric slopes follow those bits): the log term's
    // factor applied before the division by delta b, the curvature from the
    // log in V, T applied to each term of Cp, and dZ from the cubic's
    // coefficients written out in A and B. Constant co-volumes only.
    bool ownDepartureRounding = false;
    // With ownDepartureRounding: V formed as Z R T / P and the curvature
    // term of Cp and Cv as (-T a'' ln) / (delta b) (the family's rounding).
    bool ownCurvatureRounding = false;
    // H, S, Cp and Cv of the a and b as stored, not brought back to one kmol
    // by the composition sum (the family's rounding).
    bool unscaledDepartures = false;
    // ln phi of the quadratic rule smoothly clamped from +-lnPhiClampStart
    // towards +-lnPhiClampLimit whatever the process-wide clamp pair is set
    // to (lnPhiClampLimit 0: that pair).
    double lnPhiClampStart = 0.0;
    double lnPhiClampLimit = 0.0;
    // ln phi of the quadratic rule rounded as the family's flashes have
    // always had it: a root below the co-volume taken as B e^(B - Z) in the
    // ln(Z - B) and (Z - 1) terms; the log term as minus the ln of the
    // reciprocal ratio; the composition sum applied to the attraction term
    // after its division by amix.
    bool lnPhiLiftBelowCovolume = false;
    bool lnPhiReciprocalLog = false;
    bool lnPhiSumLast = false;
    // The ln phi derivative entry's da/dT summed over every ordered pair of
    // the matrix with the alpha class's sqrt(alpha), for dZ/dT asked alone
    // too (the family's rounding).
    bool lnPhiPairSlopeSums = false;
    bool NumericFugacityDerivatives() const { return exponentMixing || predictiveMixing; }

    std::string ClassName(const char* suffix) const { return std::string(prefix) + suffix; }
    bool SoaveSlope() const
    {
        return alphaForm == CubicAlphaForm::kSoave || alphaForm == CubicAlphaForm::kZudkevitchJoffe;
    }
    bool ZudkevitchJoffe() const { return alphaForm == CubicAlphaForm::kZudkevitchJoffe; }
    // sqrt(u^2 - 4w), and the roots (u -+ delta)/2 of the attraction
    // denominator V^2 + u b V + w b^2 = (V + eLow b)(V + eHigh b).
    double Delta() const;
    double EpsilonLow() const { return 0.5 * (u - Delta()); }
    double EpsilonHigh() const { return 0.5 * (u + Delta()); }
};

extern const CubicFamilySpec kSrkFamily;
extern const CubicFamilySpec kRedlichKwongFamily;
extern const CubicFamilySpec kKabadiDannerTwuFamily;
// Refinery SRK: Omega_a 0.42747, its own slope, no floor, the refinery k_ij.
extern const CubicFamilySpec kApiSrkFamily;
// Natural-gas-liquids Peng-Robinson on the shared cubic classes.
extern const CubicFamilySpec kGpaPengRobinsonFamily;
// SRK with the fitted a(T) and b(T) of six light compounds.
extern const CubicFamilySpec kZudkevitchJoffeSrkFamily;
// SRK with exponent mixing, Mathias-Copeman alpha and a volume translation.
extern const CubicFamilySpec kExtendedSrkFamily;
// SRK with UNIFAC mixing of a, linear b and a translated volume.
extern const CubicFamilySpec kPredictiveSrkFamily;
extern const CubicMRule kSrkMRule;
// The Peng-Robinson slope, with its own cubic from an acentric factor of 0.5.
extern const CubicMRule kPengRobinsonMRule;
extern const CubicSpecialAlphaTable kSrkSpecialAlphas;
// Peng-Robinson shares the Z factor, ln phi, departure, volume and fugacity
// classes, readers and alpha of models/cubic.
extern const CubicFamilySpec kPengRobinsonFamily;
// The alphas of the water and physical-solvent Peng-Robinson families and of
// the granular Peng-Robinson blocks.
extern const CubicFamilySpec kWaterPengRobinsonAlphaFamily;
extern const CubicFamilySpec kPhysicalSolventAlphaFamily;
// Peng-Robinson with the Huron-Vidal rule and the compounds' own
// Mathias-Copeman alpha.
extern const CubicFamilySpec kHuronVidalFamily;
extern const CubicFamilySpec kGranularPengRobinsonAlphaFamily;

namespace tov {

// The Peng-Robinson rows and constants, the Soave form with the
// Peng-Robinson slope kept below zero, under the family's prefix: a family
// changes what sets it apart.
constexpr CubicFamilySpec PengRobinsonSpec(const char* prefix)
{
    return CubicFamilySpec{.prefix = prefix,
                           .acRow = "PengRobinson_ac",
                           .sqrtAcRow = "PengRobinson_sqrtac",
                           .bRow = "PengRobinson_b",
                           .fwRow = "PengRobinson_fw",
                           .omegaA = 0.457235,
                           .omegaB = 0.0777969,
                           .u = 2.0,
                           .w = -1.0,
                           .workspaceModelCode = 3,
                           .alphaForm = CubicAlphaForm::kSoave,
                           .pairDefaults = CubicPairDefaults::kFamilyOwn,
                           .mRule = &kPengRobinsonMRule,
                           .floorSoave = false};
}

inline constexpr double kCubicR = kGasConstant;
// Model code of CreateCubicEOSWorkspace that selects Peng-Robinson.
inline constexpr int kPengRobinsonModelCode = 3;

// k_ij(T) = K0 + K1/T + K2 ln T over the panes a matrix has: a pane the
// matrix lacks, a pair outside it and an unset cell (-12321) read 0. When
// all three panes are symmetric only the upper triangle is read. Made for
// one evaluation; holds no ownership.
class CubicPairReader {
public:
    CubicPairReader(const TOVInteractionMatrix* matrix, int n);
    bool Empty() const { return block_ == nullptr; }
    bool UpperTriangleOnly() const { return upperOnly_; }
    // Entry (i, j) of any pane; `fallback` for a pane the matrix lacks, a pair
    // outside it or an unset cell.
    double Pane(int pane, int i, int j, double fallback) const;
    // k and dk/dT (and d2k/dT2 when d2k is given) of the ordered pair (i, j).
    void Evaluate(int i, int j, double invT, double lnT, double& k, double& dk, double* d2k = nullptr) const;
    // Inline: the mixing rules read every pair at every new temperature.
    double K(int i, int j, double invT, double lnT) const
    {
        if (block_ == nullptr) return 0.0;
        return Cell(0, i, j) + Cell(1, i, j) * invT + Cell(2, i, j) * lnT;
    }
    // Row i of pane 0, 1 or 2 as stored (unset cells -12321), null for a
    // pane the matrix lacks.
    const double* PaneRow(int pane, int i) const
    {
        if (block_ == nullptr || pane >= panes_) return nullptr;
        return block_ + static_cast<std::size_t>(pane) * blockStride_ + static_cast<std::size_t>(i) * rowStride_;
    }
    // Evaluate of every ordered pair of the first n compounds into row-major
    // n x n arrays, with the pane look-ups done once.
    void EvaluateAll(int n, double invT, double lnT, double* k, double* dk) const;
    // 1 - k_ij (k1/T divided by T when divideByT) of every ordered pair into
    // a row-major n x n array, the numbers K gives with the pane look-ups
    // done once. A symmetric matrix is read over its upper triangle; its
    // lower one is left unwritten unless lowerToo.
    void OneMinusKAll(int n, double invT, double lnT, double T, bool divideByT, double* out,
                      bool lowerToo = true) const;

private:
    double Cell(int pane, int i, int j) const
    {
        if (pane >= panes_) return 0.0;
        if (upperOnly_ && j < i) std::swap(i, j);
        const double v =
            block_[static_cast<std::size_t>(pane) * blockStride_ + static_cast<std::size_t>(i) * rowStride_ + j];
        return v == -12321.0 ? 0.0 : v;
    }
    const double* block_ = nullptr;
    int rowStride_ = 0;
    int blockStride_ = 0;
    int panes_ = 0;
    int allPanes_ = 0;
    bool upperOnly_ = false;
};

// d amix/dT (returned) and, when d2a is given, d2 amix/dT2 of
// amix = sum_ij x_i x_j sqrtac_i sqrtac_j s_i s_j (1 - k_ij(T)), with s, s1,
// s2 = sqrt(alpha) and its T derivatives (s2 read only for d2a). dai, when
// given, receives d(ac_i s_i^2)/dT.
// pairWeights, when given (n x n), replaces x_i x_j in the sum. triangle
// sums a matrix read over its upper triangle as that sweep does, each
// off-diagonal pair once and doubled (a family's rounding).
double CubicMixtureADerivatives(int n, const double* x, const double* sqrtAc, const double* s, const double* s1,
                                const double* s2, const TOVInteractionMatrix* matrix, double invT, double lnT,
                                double* d2a, double* dai, const double* pairWeights = nullptr,
                                bool triangle = false);

// Writes ac = omegaA R^2 Tc^2 / Pc, sqrt(ac) and b = omegaB R Tc / Pc of
// compound c into the rows the package maps (a row of -12321 is skipped).
void StoreCubicConstants(TOVPropertyPackage& package, int c, double omegaA, double omegaB, double Tc, double Pc,
                         int acRow, int sqrtAcRow, int bRow);

// Makes the fugacity workspace for n compounds (model code as
// CreateCubicEOSWorkspace takes it) with the vectors of n and the matrices
// of n x n doubles beside it, unless count already says n. False, with no
// workspace and count -1, when the memory cannot be had.
bool EnsureCubicWorkspace(CubicEOSWorkspace*& workspace, int& count, int n, int modelCode,
                          std::initializer_list<std::vector<double>*> vectors,
                          std::initializer_list<std::vector<double>*> matrices);

// Mathias-Copeman c1, c2, c3 of compound c from the three rows: missing c2
// and c3 read 0; a missing c1 gives the slope m of the acentric factor
// (standard SRK unless given) with c2 = c3 = 0, the generalised Soave form.
void MathiasCopemanCoefficients(const TOVPropertyPackage& package, int c, const int rows[3], int omegaRow,
                                double& c1, double& c2, double& c3, const CubicMRule* m = nullptr);

// sqrt(8) / ln((2 - sqrt 2)/(2 + sqrt 2)) = -1/Lambda of the Peng-Robinson
// denominators.
double HuronVidalK();

// x^e with the default exponent 1 (and 2) taken without pow.
inline double CompositionPower(double x, double e)
{
    return e == 1.0 ? x : e == 2.0 ? x * x : std::pow(x, e);
}

// The composition sum that brings a and b back to one kmol, as A* and B*
// are: 1 for a family whose A* and B* are not scaled by it, and for no sum.
double CompositionScale(const CubicFamilySpec& family, const TOVPropertyPackage& package);

// (dP/dV)_T of the generic cubic at molar volume V with the per-kmol a and b.
double CubicdPdV(double a, double b, double V, double T, double u, double w);
// The same with V - b raised to 1e-38 and the denominator capped at exp(75).
double CappedCubicdPdV(double a, double b, double V, double T, double u, double w);

// dZ of a Peng-Robinson root for changes dA, dB of A and B from the cubic's
// coefficients written out; a vanishing dF/dZ is divided as SafeDivide does.
double PengRobinsonZDerivative(double Z, double A, double B, double dA, double dB);

// Liquid-like root: A/B at or above the Peng-Robinson Omega_a/Omega_b and Z
// below (Zc/Omega_b) B. False for a non-positive B.
bool PengRobinsonIsLiquidLike(double Z, double A, double B);

}  // namespace tov
