/*
 * Computes ln phi of the compounds of a cubic equation of state, with slopes in T, P and
 * composition, from the root and mixture terms of the family's Z factor. Evaluate solves for the
 * root first, then branches on the mixing rule; terms common to the compounds are formed once per
 * root, and a smooth limit is applied last. CalculateVector puts a memory of earlier states in
 * front of this for families that ask for it. The trial and pure entries apply the same formulas
 * to separate solves. Derivative calls set the package to the given state, solve, and pass scaled
 * arrays to a kernel.
 */
#include "models/cubic/CubicLnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>
#include <utility>

#include "models/cubic/CubicZFactor.h"
#include "models/cubic/TovStdPSRKMixture.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

using Z = CubicZFactor;

namespace {

// The terms of the quadratic rule's ln phi that the compounds of one root share.
struct QuadraticLnPhiRoot {
    double Z;  // the root, lifted where the family lifts one below B
    double G;  // ln(Z - B)
    double Q;  // A / (delta B)
    double L;  // ln((2Z + (u + delta) B) / (2Z + (u - delta) B))
};

// False where the root has no ln phi (none above the co-volume).
inline bool QuadraticLnPhiRootTerms(const CubicFamilySpec& family, double Zv, double amix, double bmix, double A,
                                    double B, const CubicZWork& r, QuadraticLnPhiRoot& t)
{
    // The two forms are equal on paper, -ln(p / q) = ln(q / p), but may differ in the last bits,
    // so the family's flag decides which is used.
    t.L = family.lnPhiReciprocalLog ? -std::log((2.0 * Zv + r.uMinusDelta * B) / (2.0 * Zv + r.uPlusDelta * B))
                                    : std::log((2.0 * Zv + r.uPlusDelta * B) / (2.0 * Zv + r.uMinusDelta * B));
    // For Z < B the exponent is positive, so the lifted root lies above B: Z = 0.08 and B = 0.10
    // give 0.10 e^0.02 = 0.10202. L was formed above from the root as solved and must stay ahead
    // of this line.
    if (family.lnPhiLiftBelowCovolume && Zv < B) Zv = B * std::exp(B - Zv);
    // Z > B keeps ln(Z - B) real, while bmix and amix divide in QuadraticLnPhiOf. The negated
    // comparisons turn a NaN away as well. A family with lnPhiWithoutRoot skips these tests.
    if (!family.lnPhiWithoutRoot && (!(Zv > B) || !(bmix > 0.0) || !(amix != 0.0))) return false;
    t.Z = Zv;
    t.G = std::log(Zv - B);
    t.Q = A / (r.delta * B);
    return true;
}

// ln phi_i before its limit, S the composition sum the sums are scaled by.
inline double QuadraticLnPhiOf(bool sumLast, const QuadraticLnPhiRoot& t, double S, double amix, double bmix,
                               double bi, double sqrtAc, double sqrtAlpha, double s)
{
    // y is the compound's co-volume relative to the mixture's and u twice its attraction sum
    // relative to amix. For a pure compound with S = 1, y is 1 and u is 2, which leaves ln phi = Z
    // - 1 - ln(Z - B) - Q L.
    const double y = bi * S / bmix;
    // The same product in two orders of multiplication, which can round differently; lnPhiSumLast
    // picks the order.
    const double u = sumLast ? S * (2.0 * sqrtAc * sqrtAlpha * s / amix) : 2.0 * S * sqrtAc * sqrtAlpha * s / amix;
    return y * (t.Z - 1.0) - t.G + t.Q * (y - u) * t.L;
}

// The smooth clamp of ln phi: the process-wide one, or the quadratic rule's
// with the family's fixed pair.
struct LnPhiLimit {
    LnPhiLimit() : e(tov::LnPhiClampThreshold()), f(tov::LnPhiClampLimit()) {}
    // Start and limit are taken as a pair: a lnPhiClampLimit above 0 brings in the family's own
    // two numbers, otherwise both come from the process-wide setting.
    explicit LnPhiLimit(const CubicFamilySpec& family)
        : e(family.lnPhiClampLimit > 0.0 ? family.lnPhiClampStart : tov::LnPhiClampThreshold()),
          f(family.lnPhiClampLimit > 0.0 ? family.lnPhiClampLimit : tov::LnPhiClampLimit())
    {
    }
    // A value inside plus or minus e is returned bit for bit; only beyond it does SmoothClamp come
    // in.
    double operator()(double v) const { return std::fabs(v) <= e ? v : tov::SmoothClamp(v, e, f); }
    double e, f;
};

constexpr double kTinyExponentFraction = 1e-38;

// The terms of the exponent rule's ln phi that the compounds of one root share.
struct ExponentLnPhiRoot {
    double RT, b, L1, L2, common, lnZ;
};

// False where the root has no ln phi.
bool ExponentLnPhiRootTerms(double Zv, double a, double b, double T, double P, ExponentLnPhiRoot& t)
{
    t.RT = tov::kCubicR * T;
    // The molar volume, Z R T / P. It has to exceed b before the logarithm and the division by V -
    // b below can be formed.
    const double V = Zv * t.RT / P;
    if (!(b > 0.0) || !(V > b) || !(Zv > 0.0)) return false;
    t.b = b;
    t.L1 = std::log((V - b) / V);
    t.L2 = std::log((V + b) / V);
    // The derivative in b of the residual energy -RT ln((V - b) / V) - (a / b) ln((V + b) / V).
    // ExponentLnPhiOf multiplies it by 2 S - b, the slope of the total co-volume in the amount of
    // compound i.
    t.common = t.RT / (V - b) - a / (b * (V + b)) + a * t.L2 / (b * b);
    t.lnZ = std::log(Zv);
    return true;
}

// ln phi_i of the exponent rule before its limit, summed over the compounds
// j of [from, to) whose fraction x(j) is above the tiny one.
template <class Fraction>
[[gnu::always_inline]] inline double ExponentLnPhiOf(const ExponentLnPhiRoot& t, const tov::CubicPairReader& pairs, double invT, double lnT,
                       int i, int from, int to, Fraction x, const double* bRow, const double* cRow, const double* al)
{
    double S = 0.0, Ai = 0.0;
    for (int j = from; j < to; ++j) {
        // Compounds j at or below 1e-38 add nothing to either sum. This tests x(j) only: x(i)
        // divides below, so the caller has to pass an i whose fraction is above 0.
        if (!(x(j) > kTinyExponentFraction)) continue;
        // Accumulates x_j b_ij, where b_ij is the mean of the two co-volumes reduced by the pair
        // value of pane 4. Co-volumes 30 and 50 with a pair value of 0.1 give b_ij = 36.
        S += x(j) * 0.5 * (bRow[i] + bRow[j]) * (1.0 - pairs.Pane(4, i, j, 0.0));
        const double eij = pairs.Pane(3, i, j, 1.0), eji = pairs.Pane(3, j, i, 1.0);
        // eij and eji are the exponents on the two fractions. With both equal to 1 the bracket in
        // the next statement is x_i / x_i + x_i * 0 = 1 and the term becomes x_j a_ij, the plain
        // quadratic sum.
        const double xi = tov::CompositionPower(x(i), eij);
        Ai += tov::CompositionPower(x(j), eji) * (eij * xi / x(i) + xi * (2.0 - eij - eji)) *
              (1.0 - pairs.K(i, j, invT, lnT)) * cRow[i] * cRow[j] * al[i] * al[j];
    }
    // The amount derivative of the residual energy at fixed volume, divided by R T. Subtracting ln
    // Z moves the reference from fixed volume to fixed pressure, which is what ln phi needs.
    return ((2.0 * S - t.b) * t.common - t.RT * t.L1 - 2.0 * Ai * t.L2 / t.b) / t.RT - t.lnZ;
}

// The terms of the Huron-Vidal rule's ln phi that the compounds of one root share.
struct HuronVidalLnPhiRoot {
    HuronVidalLnPhiRoot(double Zv, double B, double T)
        : Z(Zv),
          L(std::log((Zv + (1.0 + std::sqrt(2.0)) * B) / (Zv + (1.0 - std::sqrt(2.0)) * B))),
          G(std::log(Zv - B)),
          RT(tov::kCubicR * T),
          k(tov::HuronVidalK())
    {
    }
    // ln phi_i before its limit: co-volume bi, sqrt(a_i) ci, ln gamma_i lng.
    double operator()(double b, double bi, double ci, double lng) const
    {
        // The compound's own a_i / (b_i R T) is corrected by k ln gamma_i. For a pure compound ln
        // gamma is 0, the ratio bi / b is 1, and the plain form with A / B and sqrt(8) is left.
        return bi / b * (Z - 1.0) - G - (ci * ci / (bi * RT) + k * lng) * L / std::sqrt(8.0);
    }
    double Z, L, G, RT, k;
};

}  // namespace

CubicLnFugCoef::CubicLnFugCoef(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                               std::string derivativeAlpha)
    : CubicKernelLnPhi(package, name),
      family_(family),
      predictive_(family.predictiveMixing),
      remember_(family.lnPhiMemory),
      derivativeAlpha_(std::move(derivativeAlpha))
{
}

CubicKernelLnPhi::~CubicKernelLnPhi() { FreeCubicEOSWorkspace(workspace_); }

bool CubicKernelLnPhi::PureCompoundState(TOVPropertyPackage* owner, CubicZFactor* zFactor, int i, int phaseType,
                                         CubicZFactor::PureCompound& p)
{
    // The index is tested against both the package's count and this property's array before the Z
    // factor solves for compound i alone at the package pressure.
    return owner != nullptr && zFactor != nullptr && i >= 0 &&
           i < std::min(owner->GetCompoundCount(), GetCompoundArrayLength()) &&
           zFactor->EvaluatePureCompound(i, owner->GetPressure(), phaseType, p);
}

bool CubicKernelLnPhi::EnsureWorkspace(int n, int modelCode, std::initializer_list<std::vector<double>*> vectors,
                                       std::initializer_list<std::vector<double>*> matrices)
{
    return tov::EnsureCubicWorkspace(workspace_, workspaceCount_, n, modelCode, vectors, matrices);
}

void CubicLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    // The package is kept a second time as owner_, and the evaluations test that pointer; before
    // Bind has run they have no package and return early.
    owner_ = package_;
    if (owner_ != nullptr) {
        zFactor_ = dynamic_cast<CubicZFactor*>(owner_->GetPropertyByName(family_.ClassName("ZFactor")));
        sqrtAcRow_ = owner_->FindCompoundDoublePropIndex(family_.sqrtAcRow);
        bRow_ = owner_->FindCompoundDoublePropIndex(family_.bRow);
        alpha_ = owner_->GetPropertyByName(derivativeAlpha_.empty() ? family_.ClassName(family_.alphaSuffix)
                                                                    : derivativeAlpha_);
        if (family_.predictiveMixing) {
            coVolume_ = owner_->GetPropertyByName(family_.ClassName("b"));
            // The same property as alpha_, seen through its concrete type. It is null when the a
            // property is of another class, which CalculateVector treats like a missing model.
            predictiveA_ = dynamic_cast<TovStdPSRKa*>(alpha_);
        }
        // Needed only for the excess Gibbs rule, whose derivatives VolumeEntryDerivatives takes
        // from this ln f property.
        if (family_.excessGibbsClass != nullptr) lnFug_ = owner_->GetPropertyByName(family_.ClassName("LnFug"));
    }
    kij_ = zFactor_ != nullptr ? zFactor_->GetMatrix() : nullptr;
    usesContextPhase_ = 0;
    bound_ = 1;
}

int CubicLnFugCoef::Invalidate()
{
    // The memory's key holds the state and the clamp limits but no compound constants or pair
    // parameters. Without this line, values from before a change of those could be handed out
    // again.
    memory_.Forget();
    return TOVProperty::Invalidate();
}

void CubicLnFugCoef::EvaluateExponentRule(double* out, int n, double Zv)
{
    const double* x = owner_->GetComposition();
    const double* al = alpha_ != nullptr ? alpha_->CalculateVector() : nullptr;
    const double* bRow = zFactor_->CoVolumes(n);
    const double* cRow = zFactor_->ConstantRow(Z::kSqrtAcRow, n);
    if (x == nullptr || al == nullptr || bRow == nullptr || cRow == nullptr) return;
    ExponentLnPhiRoot t;
    // A root without ln phi marks the whole array as missing, whereas the null returns before it
    // leave the array as it was.
    if (!ExponentLnPhiRootTerms(Zv, zFactor_->NamedValue(Z::kAMix), zFactor_->NamedValue(Z::kBMix),
                                owner_->GetTemperature(), owner_->GetPressure(), t)) {
        std::fill_n(out, n, -12321.0);
        return;
    }
    const tov::CubicPairReader pairs(zFactor_->GetMatrix(), n);
    const double invT = owner_->GetInverseTemperature(), lnT = owner_->GetLnTemperature();
    const LnPhiLimit limit;
    const auto fraction = [x](int j) { return x[j]; };
    // A trace keeps its ln phi however small, only an absent compound has 0:
    // with 0 below 1e-38 MSRKExp urea's K into a water liquid at 125 K
    // jumped between e^-85.7 and e^-96.3 there (its ln phi is 10.5), and the
    // flash stepped the trace across it until its iteration limit.
    for (int i = 0; i < n; ++i)
        out[i] = x[i] > 0.0 ? limit(ExponentLnPhiOf(t, pairs, invT, lnT, i, 0, n, fraction, bRow, cRow, al)) : 0.0;
}

void CubicLnFugCoef::EvaluatePredictiveRule(double* out, int n, double Zv)
{
    // Marked as missing first, so that the returns below leave markers behind and not the values
    // of an earlier state.
    std::fill_n(out, n, -12321.0);
    const double b = zFactor_->NamedValue(Z::kBMix);
    const double B = zFactor_->NamedValue(Z::kBStar);
    if (Zv == -12321.0 || coVolume_ == nullptr || alpha_ == nullptr || !(Zv > B) || !(b > 0.0)) return;
    const double* bi = coVolume_->CalculateVector();
    const double* ai = alpha_->CalculateVector();
    // ln gamma of the a property's evaluation behind this Z.
    const auto* lnGamma = static_cast<const double*>(alpha_->GetExtraResultData(0));
    if (bi == nullptr || ai == nullptr || lnGamma == nullptr) return;
    const double RT = tov::kCubicR * owner_->GetTemperature();
    const double L1 = std::log(Zv - B), L2 = std::log((Zv + B) / Zv);
    const LnPhiLimit limit;
    constexpr double kMinusInverseQ1 = 1.546479439555851;
    for (int i = 0; i < n; ++i) {
        const double r = bi[i] / b;
        // r is the compound's co-volume over the mixture's. The correction -ln r + r - 1 is 0 at r
        // = 1 and 0.307 at r = 2. With r = 1 and ln gamma = 0 the bracket is just a_i / (b_i R T),
        // the pure-compound form.
        out[i] = limit(r * (Zv - 1.0) - L1 -
                       L2 * (ai[i] / (bi[i] * RT) - kMinusInverseQ1 * (lnGamma[i] - std::log(r) + r - 1.0)));
    }
}

void CubicLnFugCoef::EvaluateHuronVidalRule(double* out, int n, double Zv)
{
    // "smix" holds ln gamma of the excess Gibbs term under this rule.
    const double* lng = zFactor_->NamedData(Z::kSMix);
    const double* g = zFactor_->NamedData(Z::kSqrtAlpha);
    if (lng == nullptr || g == nullptr) return;
    const double b = zFactor_->NamedValue(Z::kBMix);
    // One object holds the logarithms of the root, so the loop below adds only the co-volume,
    // sqrt(a_i) and ln gamma of each compound.
    const HuronVidalLnPhiRoot t(Zv, zFactor_->NamedValue(Z::kBStar), owner_->GetTemperature());
    const LnPhiLimit limit;
    for (int i = 0; i < n; ++i)
        out[i] = limit(t(b, owner_->CompoundDoubleValue(i, bRow_), owner_->CompoundDoubleValue(i, sqrtAcRow_) * g[i],
                         lng[i]));
}

void CubicLnFugCoef::Evaluate(double* out, int n)
{
    // The solve comes first: the named values, the rows and the root record read afterwards are
    // what this call leaves in the Z factor.
    const double Zv = zFactor_->CalculateScalar();
    // The root's phase index becomes this property's own, and CalculateVector stores it next to
    // the values in the memory.
    SetPhaseIndex(zFactor_->GetPhaseIndex());
    // The tests are made in a fixed order, so a family with an excess Gibbs class takes this rule
    // whatever its other mixing flags say. The quadratic rule is what remains when none of the
    // three applies.
    if (family_.excessGibbsClass != nullptr) return EvaluateHuronVidalRule(out, n, Zv);
    if (family_.exponentMixing) return EvaluateExponentRule(out, n, Zv);
    if (family_.predictiveMixing) return EvaluatePredictiveRule(out, n, Zv);
    const double* s = zFactor_->NamedData(Z::kSMix);
    const double* al = zFactor_->NamedData(Z::kSqrtAlpha);
    const double* bRow = zFactor_->CoVolumes(n);
    const double* cRow = zFactor_->ConstantRow(Z::kSqrtAcRow, n);
    if (s == nullptr || al == nullptr || bRow == nullptr || cRow == nullptr) return;
    QuadraticRuleLnPhi(out, n, Zv, zFactor_->NamedValue(Z::kAMix), zFactor_->NamedValue(Z::kBMix),
                       zFactor_->NamedValue(Z::kAStar), zFactor_->NamedValue(Z::kBStar), s, al, bRow, cRow,
                       zFactor_->RootRecord(), owner_->GetCompositionSum());
}

void CubicLnFugCoef::QuadraticRuleLnPhi(double* out, int n, double Zv, double amix, double bmix, double A, double B,
                                        const double* s, const double* al, const double* bRow, const double* cRow,
                                        const CubicZWork& r, double compositionSum) const
{
    QuadraticLnPhiRoot t;
    // No root above the covolume: no ln phi, rather than a NaN kept as a value.
    if (!QuadraticLnPhiRootTerms(family_, Zv, amix, bmix, A, B, r, t)) {
        std::fill_n(out, n, -12321.0);
        return;
    }
    // S multiplies both b_i / bmix and the attraction sum. For a composition that adds up to 1 the
    // two choices agree.
    const double S = family_.unscaledStar ? 1.0 : compositionSum;
    const LnPhiLimit limit(family_);
    // One loop per order of the sum's terms: the test stays out of the loop
    // that every ln phi of the flash runs.
    const auto fill = [&](auto sumLast) {
        for (int i = 0; i < n; ++i)
            out[i] = limit(QuadraticLnPhiOf(sumLast, t, S, amix, bmix, bRow[i], cRow[i], al[i], s[i]));
    };
    // The flag travels as a type, so inside the lambda its value is a compile-time constant.
    if (family_.lnPhiSumLast)
        fill(std::true_type{});
    else
        fill(std::false_type{});
}

bool CubicLnFugCoef::TrialsApply(int n) const
{
    // Trials exist for the quadratic rule only, and n is capped because the callers keep s and al
    // in fixed arrays of kMostTrialCompounds entries.
    return owner_ != nullptr && zFactor_ != nullptr && !predictive_ && family_.excessGibbsClass == nullptr &&
           !family_.exponentMixing && n > 0 && n <= Z::kMostTrialCompounds;
}

bool CubicLnFugCoef::SolveForTrial(int& n, double* s, double* al, Z::TrialSolve& solve)
{
    if (owner_ == nullptr) return false;
    n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    // Must pass before the solve, which fills s and al: with a larger n it would write past the
    // callers' fixed arrays.
    if (!TrialsApply(n)) return false;
    if (!zFactor_->SolveAtPackageState(n, s, al, solve)) return false;
    // Evaluate's rows: the co-volumes of the sums and the sqrt(ac) row.
    return solve.coVolumes != nullptr && solve.sqrtAc != nullptr;
}

void CubicLnFugCoef::TrialLnPhi(int phaseType, int n, const Z::TrialSolve& solve, const double* s, const double* al,
                                double* out) const
{
    // A copy, so that picking the root for one phase type leaves solve.roots as solved for the
    // other type.
    CubicZWork r = solve.roots;
    const double Zt =
        SelectCubicZFactor(phaseType, solve.mode, solve.B, solve.amix, solve.bmix, owner_->GetTemperature(), r);
    QuadraticRuleLnPhi(out, n, Zt, solve.amix, solve.bmix, solve.A, solve.B, s, al, solve.coVolumes, solve.sqrtAc, r,
                       solve.compositionSum);
}

void CubicLnFugCoef::TrialLnPhiOfBothTypes(int n, const Z::TrialSolve& solve, const double* s, const double* al,
                                           double* vapour, double* liquid) const
{
    TrialLnPhi(0, n, solve, s, al, vapour);
    // The shortcut holds in mode 0 only; in another mode the liquid's root is picked separately
    // even where there is one real root.
    if (solve.mode == 0 && solve.roots.rootCount == 1) {
        // One real root: the liquid's pick is the same root, its values the same.
        std::copy_n(vapour, n, liquid);
        return;
    }
    TrialLnPhi(1, n, solve, s, al, liquid);
}

bool CubicLnFugCoef::LnPhiOfBothTypes(double* vapour, double* liquid)
{
    int n = 0;
    double s[Z::kMostTrialCompounds], al[Z::kMostTrialCompounds];
    Z::TrialSolve solve;
    if (!SolveForTrial(n, s, al, solve)) return false;
    // The results go straight to the caller's arrays. This property's own vector, its phase index
    // and its memory are not touched.
    TrialLnPhiOfBothTypes(n, solve, s, al, vapour, liquid);
    return true;
}

bool CubicLnFugCoef::LnPhiOfBothTypesOf(int count, int n, const double* x, double* vapour, double* liquid)
{
    // n has to equal the count this property would use itself, since it is also the stride from
    // one trial to the next in x, vapour and liquid.
    if (owner_ == nullptr || x == nullptr || count < 1 ||
        n != std::min(owner_->GetCompoundCount(), GetCompoundArrayLength()) || !TrialsApply(n))
        return false;
    // The rows are asked for once, at the package state, and shared by the trials, which differ
    // from one another only in composition.
    Z::TrialRows rows;
    // Evaluate's rows, as SolveForTrial asks for them.
    if (!zFactor_->TrialRowsAtPackageState(n, rows) || rows.coVolumes == nullptr || rows.sqrtAc == nullptr)
        return false;
    double s[Z::kMostTrialCompounds], al[Z::kMostTrialCompounds];
    Z::TrialSolve solve;
    for (int k = 0; k < count; ++k) {
        // The trials lie end to end: with n = 3, trial 2 starts at entry 6 in x and in both
        // outputs.
        const size_t at = static_cast<size_t>(k) * static_cast<size_t>(n);
        const double* w = x + at;
        // The sum the package keeps of a composition it is given.
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += w[i];
        // A refusal at trial k returns false after the earlier trials have been written, so the
        // outputs count only when the method returns true.
        if (!zFactor_->SolveTrial(n, rows, w, sum, s, al, solve)) return false;
        TrialLnPhiOfBothTypes(n, solve, s, al, vapour + at, liquid + at);
    }
    return true;
}

bool CubicLnFugCoef::LnPhiOfType(int phaseType, double* out)
{
    // Other phase types are refused, for example 5, the root of lower Gibbs energy; the caller
    // then has to go through CalculateVector.
    if (phaseType != 0 && phaseType != 1) return false;
    int n = 0;
    double s[Z::kMostTrialCompounds], al[Z::kMostTrialCompounds];
    Z::TrialSolve solve;
    if (!SolveForTrial(n, s, al, solve)) return false;
    TrialLnPhi(phaseType, n, solve, s, al, out);
    return true;
}

bool CubicLnFugCoef::PureLnPhi(int i, int phaseType, double& lnPhi)
{
    Z::PureCompound p;
    // False means that this entry cannot answer and the caller must evaluate at the unit
    // composition. True with -12321 in lnPhi, as further down, means that the compound has no ln
    // phi at this state.
    if (!PureCompoundState(owner_, zFactor_, i, phaseType, p)) return false;
    const double Zv = p.Z;
    if (family_.exponentMixing) {
        // EvaluateExponentRule's terms with the pair (i, i) alone.
        const double* al = alpha_ != nullptr ? alpha_->CalculateVector() : nullptr;
        // Entry i is the last one read from this row, so a length of i + 1 is enough.
        const double* cRow = zFactor_->ConstantRow(Z::kSqrtAcRow, i + 1);
        if (al == nullptr || cRow == nullptr) return false;
        ExponentLnPhiRoot t;
        if (!ExponentLnPhiRootTerms(Zv, p.amix, p.bmix, owner_->GetTemperature(), owner_->GetPressure(), t)) {
            lnPhi = -12321.0;
            return true;
        }
        const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
        const double* bRow = zFactor_->CoVolumes(n);
        if (bRow == nullptr) return false;
        const tov::CubicPairReader pairs(zFactor_->GetMatrix(), n);
        lnPhi = LnPhiLimit()(ExponentLnPhiOf(t, pairs, owner_->GetInverseTemperature(), owner_->GetLnTemperature(), i,
                                             i, i + 1, [](int) { return 1.0; }, bRow, cRow, al));
        return true;
    }
    if (family_.excessGibbsClass != nullptr) {
        // EvaluateHuronVidalRule's terms.
        const HuronVidalLnPhiRoot t(Zv, p.B, owner_->GetTemperature());
        lnPhi = LnPhiLimit()(t(p.bmix, owner_->CompoundDoubleValue(i, bRow_),
                               owner_->CompoundDoubleValue(i, sqrtAcRow_) * p.sqrtAlpha, p.s));
        return true;
    }
    // For a pure compound the mixture's co-volume is its own, so p.bmix serves below both as bmix
    // and as b_i, which makes y equal to 1.
    QuadraticLnPhiRoot t;
    if (!QuadraticLnPhiRootTerms(family_, Zv, p.amix, p.bmix, p.A, p.B, zFactor_->RootRecord(), t)) {
        lnPhi = -12321.0;
        return true;
    }
    // Evaluate's terms with a composition sum of 1.
    const double v = QuadraticLnPhiOf(family_.lnPhiSumLast, t, 1.0, p.amix, p.bmix, p.bmix, p.sqrtAc, p.sqrtAlpha, p.s);
    lnPhi = LnPhiLimit(family_)(v);
    return true;
}

double* CubicLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (owner_ == nullptr || zFactor_ == nullptr || out == nullptr) return out;
    if (predictive_ && (predictiveA_ == nullptr || !predictiveA_->HasModel())) {
        // Without its UNIFAC data the predictive rule has no ln phi: the
        // values are marked missing and callers (a flash) get none.
        std::fill_n(out, GetCompoundArrayLength(), -12321.0);
        if (predictiveA_ != nullptr) predictiveA_->CalculateScalar();
        return nullptr;
    }
    // An unchanged state ends here, before the memory is consulted; the memory serves returns to a
    // state seen before the last one.
    if (!RefreshStateStamps()) return out;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    if (n <= 0) return out;
    if (!remember_) {
        Evaluate(out, n);
        return out;
    }
    const double* xs = owner_->GetComposition();
    // What the stored numbers depend on for fixed constants. The clamp pair belongs to it because
    // the values are kept after limiting, so entries made under other limits must not match.
    CubicLnPhiMemory::Key key{xs,
                              n,
                              owner_->GetTemperature(),
                              owner_->GetPressure(),
                              tov::LnPhiClampThreshold(),
                              tov::LnPhiClampLimit(),
                              owner_->UsePseudoVolumeRoot() ? 1 : 0,
                              owner_->GetTemperatureCounter()};
    const int type = owner_->GetPhaseType();
    // Without a composition, or with a state array shorter than n, there is nothing sound to
    // compare, and the values are evaluated and not stored.
    const bool remember = xs != nullptr && owner_->GetStateArrayLength() >= n && memory_.Prepare(type, n);
    bool sameType = false;
    // A Z factor that keeps its results in the evaluation hint is asked
    // again for another phase type, so that the hint records the state.
    const bool otherType = !family_.resultCache || owner_->GetEvaluationHint() == nullptr;
    // The search may also return an entry stored under another phase type when otherType permits
    // it; sameType reports which kind was found.
    const CubicLnPhiMemory::Entry* hit = remember ? memory_.Find(type, key, otherType, sameType, owner_->GetEvaluationHint() != nullptr) : nullptr;
    if (hit != nullptr) {
        std::copy_n(hit->lnPhi.begin(), n, out);
        SetPhaseIndex(hit->phaseIndex);
        // An entry of the same type is already where it belongs. One found under another type goes
        // on to Store, so that the next search for this type finds it directly.
        if (sameType) return out;
    } else {
        Evaluate(out, n);
    }
    if (remember)
        memory_.Store(type, key, out, GetPhaseIndex(), hit != nullptr || zFactor_->ResultIndependentOfPhaseType());
    return out;
}

bool CubicLnFugCoef::EnsureWorkspace(int n)
{
    // Families with constant pair parameters need only the basic rows. The others also get the
    // tables for 1 - k_ij, its T slope and the composition terms.
    if (family_.statePairs == nullptr)
        return CubicKernelLnPhi::EnsureWorkspace(n, family_.workspaceModelCode, {&a_, &b_, &t_, &dadT_}, {&dN_});
    if (!CubicKernelLnPhi::EnsureWorkspace(n, family_.workspaceModelCode, {&a_, &b_, &t_, &dadT_, &sqrtA_, &dATdN_},
                                           {&dN_, &oneMinusK_, &dk_, &dRowdN_}))
        return false;
    // compositionTerms is given n (n + 2) doubles of work space, 15 for n = 3. The buffer grows
    // when needed and is not shrunk.
    const size_t work = static_cast<size_t>(n) * static_cast<size_t>(n + 2);
    if (pairWork_.size() < work) pairWork_.resize(work);
    return true;
}

void CubicLnFugCoef::StatePairDerivativeTerms(int n, const double* x, const double* sqrtAc, const double* sqrtAlpha,
                                              bool wantT, bool wantPairs, bool wantComposition, double& daTdT,
                                              tov::CubicStatePairTerms& pairs)
{
    // The T and composition terms take k_ij of the rules this root solved
    // with, and where they move with the composition, their slopes in it.
    const CubicStatePairRules& rules = *family_.statePairs;
    // Fills oneMinusK_ and dk_, which the da/dT sum below reads. The caller therefore has to pass
    // wantPairs as true whenever wantT is, as CalculateFugacityDerivatives does with wantT ||
    // wantN.
    if (wantPairs) rules.slopes(*zFactor_, n, oneMinusK_.data(), dk_.data(), nullptr);
    if (wantT) {
        const double* ds = alpha_->CalculateVectorDT();
        daTdT = tov::CubicDAMixDT(n, x, sqrtAc, sqrtAlpha, ds, tov::CubicPairSlopes{oneMinusK_.data(), dk_.data()},
                                  dadT_.data());
    } else {
        // dadT_ reaches the kernel in either case, so slopes left by an earlier call have to be
        // cleared.
        std::fill(dadT_.begin(), dadT_.end(), 0.0);
    }
    if (wantPairs) {
        pairs.oneMinusK = oneMinusK_;
        pairs.dkdT = dk_;
    }
    if (wantComposition && rules.compositionTerms != nullptr) {
        for (int i = 0; i < n; ++i) sqrtA_[i] = sqrtAc[i] * sqrtAlpha[i];
        // The two arrays are attached to the terms only when the rule reports success; otherwise
        // the kernel runs without composition slopes of k_ij.
        if (rules.compositionTerms(*zFactor_, n, sqrtA_.data(), dATdN_.data(), dRowdN_.data(), pairWork_.data())) {
            pairs.dATdN = dATdN_;
            pairs.dRowdN = dRowdN_;
        }
    }
}

void CubicLnFugCoef::CalculateFugacityDerivatives(double P, double T, const double* composition, int phaseType,
                                                  int mode, double* dPOut, double* dTOut,
                                                  double** compositionDerivativesOut, double* valueOut,
                                                  int* phaseTypeOut, double* zOut, double* dZdTOut, double* dZdPOut,
                                                  double* pressureTermOut)
{
    if (family_.NumericFugacityDerivatives()) {
        // No analytic derivatives of these rules: the central differences.
        TOVProperty::CalculateFugacityDerivatives(P, T, composition, phaseType, mode, dPOut, dTOut,
                                                  compositionDerivativesOut, valueOut, phaseTypeOut, zOut, dZdTOut,
                                                  dZdPOut, pressureTermOut);
        return;
    }
    // For this rule the slopes are taken at fixed volume from the ln f property and converted to
    // fixed pressure.
    if (family_.excessGibbsClass != nullptr) {
        VolumeEntryDerivatives(P, T, composition, phaseType, mode, dPOut, dTOut, compositionDerivativesOut, valueOut,
                               phaseTypeOut, zOut, dZdTOut, dZdPOut, pressureTermOut);
        return;
    }
    if (owner_ == nullptr || zFactor_ == nullptr) return;
    const int n = owner_->GetCompoundCount();
    if (n <= 0 || n > owner_->GetStateArrayLength() || !EnsureWorkspace(n)) return;
    // The package is moved to the requested state and stays there after the call; the temperature,
    // pressure and sums used below are read back from it.
    tov::SetFugacityDerivativeState(*owner_, composition, T, P, phaseType, mode);

    // Solved before the named values are read, as in Evaluate; the order cannot be swapped.
    const double Zv = zFactor_->CalculateScalar();
    const double amix = zFactor_->NamedValue(Z::kAMix);
    const double bmix = zFactor_->NamedValue(Z::kBMix);
    const double* s = zFactor_->NamedData(Z::kSMix);
    const double* al = zFactor_->NamedData(Z::kSqrtAlpha);
    const double* x = owner_->GetComposition();
    const double* c = zFactor_->ConstantRow(Z::kSqrtAcRow, n);
    const double* bRow = zFactor_->CoVolumes(n);
    if (s == nullptr || al == nullptr || x == nullptr || c == nullptr || bRow == nullptr) return;
    // Read again after the solve, so that the kernel gets the matrix the Z factor holds now and
    // not the one seen by Bind.
    kij_ = zFactor_->GetMatrix();
    double daTdT = 0.0;
    tov::CubicStatePairTerms pairs;
    if (family_.statePairs != nullptr && family_.statePairs->slopes != nullptr && alpha_ != nullptr) {
        const bool wantN = compositionDerivativesOut != nullptr;
        const bool wantT = dTOut != nullptr || dZdTOut != nullptr;
        StatePairDerivativeTerms(n, x, c, al, wantT, wantT || wantN,
                                 wantN || pressureTermOut != nullptr, daTdT, pairs);
    } else if ((dTOut != nullptr || dZdTOut != nullptr) && alpha_ != nullptr) {
        // dZ/dT needs da/dT as the ln phi slopes do.
        const bool pairSums = family_.lnPhiPairSlopeSums;
        // The sqrt(alpha) of the solve will do when the slopes come from the family's own class.
        // With another derivative class, or with pair slope sums, the values are read from alpha_,
        // so that value and slope belong together.
        const double* alT = derivativeAlpha_.empty() && !pairSums ? al : alpha_->CalculateVector();
        const double* dal = alpha_->CalculateVectorDT();
        if (alT == nullptr || dal == nullptr) return;
        daTdT = pairSums ? tov::CubicDAMixDT(n, x, c, alT, dal, kij_, owner_->GetTemperature(), dadT_.data())
                         : tov::CubicMixtureADerivatives(n, x, c, alT, dal, nullptr, kij_,
                                                         owner_->GetInverseTemperature(), owner_->GetLnTemperature(),
                                                         nullptr, dadT_.data());
    } else {
        std::fill(dadT_.begin(), dadT_.end(), 0.0);
    }
    const tov::CubicFugacityOutputs outputs = tov::MakeCubicFugacityOutputs(
        dPOut, dTOut, compositionDerivativesOut, valueOut, phaseTypeOut, dZdTOut, dZdPOut, pressureTermOut);
    if (!tov::RunCubicLnFugCoefDerivatives(n, x, c, bRow, al, s, kij_, owner_->GetTemperature(), owner_->GetPressure(),
                                           Zv, amix, bmix, daTdT, {a_, b_, t_, dadT_, dN_}, *workspace_, outputs,
                                           pairs))
        return;
    // Written last, so that a state refused by the kernel leaves the caller's Z as it was.
    if (zOut != nullptr) *zOut = Zv;
}

void CubicLnFugCoef::VolumeEntryDerivatives(double P, double T, const double* composition, int phaseType, int mode,
                                            double* dPOut, double* dTOut, double** compositionDerivativesOut,
                                            double* valueOut, int* phaseTypeOut, double* zOut, double* dZdTOut,
                                            double* dZdPOut, double* pressureTermOut)
{
    if (owner_ == nullptr || zFactor_ == nullptr || lnFug_ == nullptr) return;
    const int n = owner_->GetCompoundCount();
    if (n <= 0 || n > owner_->GetStateArrayLength()) return;
    const size_t sz = static_cast<size_t>(n);
    // The buffers are rebuilt only when n changes. rowPointers_ points into rows_, so the pointers
    // have to be set again each time rows_ is assigned.
    if (lnf_.size() != sz) {
        for (auto* v : {&lnf_, &dlnfdT_, &dlnfdV_, &dZdn_}) v->assign(sz, 0.0);
        rows_.assign(sz * sz, 0.0);
        rowPointers_.resize(sz);
        for (size_t i = 0; i < sz; ++i) rowPointers_[i] = rows_.data() + i * sz;
    }
    tov::SetFugacityDerivativeState(*owner_, composition, T, P, phaseType, mode);
    const double* x = owner_->GetComposition();
    const double N = owner_->GetCompositionSum();
    const double Zv = zFactor_->CalculateScalar();
    const double RT = tov::kCubicR * owner_->GetTemperature();
    // The total volume of N moles, not the molar one, because the amounts handed on add up to N.
    // beta = V / (N R T) then relates the two by P = Z / beta.
    const double V = Zv * N * RT / P;
    const double beta = V / (N * RT);
    // Set to the marker before the call: a refused state leaves these untouched, and the test on
    // dZdV below recognises the refusal by that.
    double zV = -12321.0, dZdTv = -12321.0, dZdV = -12321.0;
    int phase = 0;
    std::fill(lnf_.begin(), lnf_.end(), -12321.0);
    std::fill(dlnfdV_.begin(), dlnfdV_.end(), -12321.0);
    // The entry leaves the package pressure as it was: it is read below.
    lnFug_->CalculateLnFugDerivatives(x, V, owner_->GetTemperature(), nullptr, phaseType, &phase, mode, &zV, &dZdTv,
                                      &dZdV, dZdn_.data(), lnf_.data(), dlnfdT_.data(), dlnfdV_.data(),
                                      compositionDerivativesOut != nullptr ? rowPointers_.data() : nullptr);
    if (dZdV == -12321.0) {
        // No valid state: every output asked for carries the marker.
        for (double* v : {dPOut, dTOut, valueOut, pressureTermOut})
            if (v != nullptr) std::fill_n(v, n, -12321.0);
        if (compositionDerivativesOut != nullptr)
            for (int i = 0; i < n; ++i)
                if (compositionDerivativesOut[i] != nullptr) std::fill_n(compositionDerivativesOut[i], n, -12321.0);
        for (double* s : {zOut, dZdTOut, dZdPOut})
            if (s != nullptr) *s = -12321.0;
        return;
    }
    const double Pv = owner_->GetPressure();
    // Slopes of P = Z N R T / V, at fixed T here and at fixed V in the next line. For an ideal gas
    // dZ/dV is 0 and this is -P / V, for example -4 at P = 100 and V = 25.
    const double dPdV = dZdV / beta - Pv / V;
    const double dPdT = dZdTv / beta + Pv / owner_->GetTemperature();
    const double dZdP = dZdV / dPdV;
    if (zOut != nullptr) *zOut = Zv;
    if (dZdPOut != nullptr) *dZdPOut = dZdP;
    // From fixed volume to fixed pressure: dZ/dT at P is dZ/dT at V plus dZ/dV times dV/dT at P,
    // and that last slope is -(dP/dT) / (dP/dV).
    if (dZdTOut != nullptr) *dZdTOut = dZdTv - dPdT * dZdP;
    if (phaseTypeOut != nullptr) *phaseTypeOut = phase;
    const double lnP = std::log(Pv);
    // At zero pressure the large but finite e^150 is used for 1 / P, so that no infinity enters
    // dPOut.
    const double invP = Pv == 0.0 ? std::exp(150.0) : 1.0 / Pv;
    for (int i = 0; i < n; ++i) {
        // dZ/dn_i at fixed pressure. The volume moves by R T (d ln f_i/dV) / (dP/dV) per mole of
        // i, because d ln f_i/dV equals -(dP/dn_i) / (R T); multiplied by dZ/dV this is the second
        // term.
        if (pressureTermOut != nullptr) pressureTermOut[i] = dZdn_[i] + RT * dZdP * dlnfdV_[i];
        if (valueOut != nullptr) {
            // ln phi is ln f less ln(P x_i / N). At or below 1e-38 only ln P is taken off, so that
            // the logarithm of a zero amount is not formed.
            if (Pv > 0.0)
                valueOut[i] = x[i] <= 1e-38 ? lnf_[i] - lnP : lnf_[i] - std::log(Pv * x[i] / N);
            else
                valueOut[i] = lnf_[i] - std::log(x[i] / N);
        }
        // ln phi = ln f - ln P - ln x_i, hence the 1 / P taken off the slope of ln f along the
        // isotherm.
        if (dPOut != nullptr) dPOut[i] = dlnfdV_[i] / dPdV - invP;
        if (dTOut != nullptr) dTOut[i] = dlnfdT_[i] - dPdT * dlnfdV_[i] / dPdV;
        // The row holds slopes at fixed volume; the product of the two volume slopes converts them
        // to fixed pressure by the relation used for pressureTermOut. 1 / N is the slope of ln N,
        // which ln phi gains when ln(x_i / N) is taken off.
        if (compositionDerivativesOut != nullptr && compositionDerivativesOut[i] != nullptr)
            for (int j = 0; j < n; ++j)
                compositionDerivativesOut[i][j] =
                    rows_[static_cast<size_t>(i) * n + j] + 1.0 / N + RT * dlnfdV_[i] * dlnfdV_[j] / dPdV;
    }
}

namespace tov {

CubicFugacityOutputs MakeCubicFugacityOutputs(double* dP, double* dT, double** dN, double* lnPhi, int* phase,
                                              double* dZdT, double* dZdP, double* dZdN)
{
    return CubicFugacityOutputs{dP, dT, dN, lnPhi, phase, dZdT, dZdP, dZdN};
}

void SetFugacityDerivativeState(TOVPropertyPackage& package, const double* composition, double T, double P,
                                int phaseType, int mode)
{
    if (composition != nullptr && composition != package.GetComposition()) package.SetComposition(composition);
    package.SetTemperature(T);
    package.SetPressure(P);
    package.SetPhaseType(phaseType);
    // A mode other than 0 or 2 leaves the package's configuration as it is.
    if (mode == 0 || mode == 2) package.SetActiveConfiguration(mode);
}

bool RunCubicLnFugCoefDerivatives(int n, const double* x, const double* sqrtAc, const double* bRow,
                                  const double* sqrtAlpha, const double* smix, const TOVInteractionMatrix* kij,
                                  double T, double P, double Z, double amix, double bmix, double daTdT,
                                  CubicFugacityScratch scratch, CubicEOSWorkspace& workspace,
                                  const CubicFugacityOutputs& outputs, const CubicStatePairTerms& pairs)
{
    // The kernel wants a_i itself and the scaled sum psi_i, so both are built here from sqrt(a_i).
    // amix divides and must not be zero.
    for (int i = 0; i < n; ++i) {
        const double sa = sqrtAc[i] * sqrtAlpha[i];
        scratch.a[i] = sa * sa;
        scratch.b[i] = bRow[i];
        scratch.psi[i] = 2.0 * sa * smix[i] / amix;
    }
    // The kernel gets the address of this local, which therefore has to stay in scope until the
    // kernel call below has returned.
    CubicBinaryPanes panes;
    if (kij != nullptr) {
        panes.values = kij->ValueBlock();
        panes.rowStride = kij->RowStride();
        panes.blockStride = kij->BlockStride();
        panes.paneCount = kij->GetMatrixCount();
        panes.n = kij->GetCompoundCount();
    }
    const size_t sz = static_cast<size_t>(n);
    CubicLnFugCoefInput in;
    in.amounts = std::span<const double>(x, sz);
    in.a = scratch.a;
    in.b = scratch.b;
    in.psi = scratch.psi;
    in.dadT = scratch.dadT;
    in.kij = kij != nullptr ? &panes : nullptr;
    in.oneMinusK = pairs.oneMinusK;
    in.dkdT = pairs.dkdT;
    in.dATdN = pairs.dATdN;
    in.dRowdN = pairs.dRowdN;
    in.T = T;
    in.P = P;
    in.Z = Z;
    in.aT = amix;
    in.bT = bmix;
    in.daTdT = daTdT;
    CubicLnFugCoefOutput out;
    // Outputs that are not wanted stay empty spans. For the composition slopes the kernel writes
    // into scratch.dN, not into the caller's rows.
    if (outputs.lnPhi != nullptr) out.lnPhi = std::span<double>(outputs.lnPhi, sz);
    if (outputs.dT != nullptr) out.dT = std::span<double>(outputs.dT, sz);
    if (outputs.dP != nullptr) out.dP = std::span<double>(outputs.dP, sz);
    if (outputs.dN != nullptr) out.dN = scratch.dN;
    if (outputs.dZdN != nullptr) out.dZdN = std::span<double>(outputs.dZdN, sz);
    out.dZdT = outputs.dZdT;
    out.dZdP = outputs.dZdP;
    // On a refusal the function leaves before the composition rows and the phase are written.
    if (!CubicLnFugCoefDerivatives(in, out, workspace)) return false;
    // The kernel's block is contiguous, while the caller holds one pointer per row, some of which
    // may be null. With n = 3, row 2 is copied from entry 6 onwards.
    if (outputs.dN != nullptr)
        for (int i = 0; i < n; ++i)
            if (outputs.dN[i] != nullptr) std::copy_n(scratch.dN.data() + sz * i, sz, outputs.dN[i]);
    if (outputs.phase != nullptr) *outputs.phase = out.phase;
    return true;
}

void LnPhiDerivativesAtPackageState(TOVProperty& property, TOVPropertyPackage& package, double* dP, double* dT)
{
    // The package's own composition pointer is passed, so the state is set to what it already is
    // and the composition is not set again.
    property.CalculateFugacityDerivatives(package.GetPressure(), package.GetTemperature(), package.GetComposition(),
                                          package.GetPhaseType(), package.GetActiveConfiguration(), dP, dT, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tov

double* CubicStateDerivativeLnPhi::CalculateVectorDT()
{
    // Asks for the temperature slopes alone. If the derivative call refuses the state, the
    // returned array still holds what it held before.
    if (package_ != nullptr && values_ != nullptr)
        tov::LnPhiDerivativesAtPackageState(*this, *package_, nullptr, valuesDT_.get());
    return valuesDT_.get();
}

double* CubicStateDerivativeLnPhi::CalculateVectorDP()
{
    // The pressure slopes go through the same call with the two output places exchanged, into an
    // array of their own.
    if (package_ != nullptr && values_ != nullptr)
        tov::LnPhiDerivativesAtPackageState(*this, *package_, valuesDP_.get(), nullptr);
    return valuesDP_.get();
}

double* CubicLnFugCoef::CalculateVectorDT()
{
    // A family without analytic derivatives goes directly to the TOVProperty version, the same
    // choice that CalculateFugacityDerivatives makes for it.
    return family_.NumericFugacityDerivatives() ? TOVProperty::CalculateVectorDT()
                                                : CubicStateDerivativeLnPhi::CalculateVectorDT();
}

double* CubicLnFugCoef::CalculateVectorDP()
{
    // Must test the same condition as the temperature slopes, so that a family takes both from one
    // method.
    return family_.NumericFugacityDerivatives() ? TOVProperty::CalculateVectorDP()
                                                : CubicStateDerivativeLnPhi::CalculateVectorDP();
}
