/*
 * Turns the ln phi of a cubic equation of state into ln f, ln gamma and pure-compound ln f, and
 * gives the derivatives of ln f at a set volume. The vector methods return the array they hold
 * unless RefreshStateStamps reports a new state, and then combine the values of the source
 * property found by Bind. Pure values are first asked of the source's own pure entry; where that
 * is refused, the package composition is moved through the pure compounds, restored, and the
 * source evaluated again. The derivative call fills shared work arrays, runs the kernel on them
 * and can keep its state for a later CriticalityTerms.
 */
#include "models/cubic/CubicLnFug.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <utility>

#include "foundation/Constants.h"
#include "foundation/CubicEOSKernels.h"
#include "models/PropertyScalar.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/cubic/CubicZFactor.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

using Z = CubicZFactor;

// Saves the package composition, moves it through the pure compounds
// (calling each(i) with compound i alone) and restores it.
template <class Each>
bool ThroughPureCompounds(TOVPropertyPackage& p, int n, std::vector<double>& saved, std::vector<double>& unit,
                          Each each)
{
    const int count = p.GetCompoundCount();
    const double* x = p.GetComposition();
    // Both buffers must hold the package's full count, not just n, because the whole composition
    // is saved and set. A refusal here comes before anything has moved.
    if (x == nullptr || n <= 0 || static_cast<int>(saved.size()) < count || static_cast<int>(unit.size()) < count)
        return false;
    std::copy_n(x, count, saved.data());
    std::fill(unit.begin(), unit.end(), 0.0);
    // The composition goes back on every way out, an exception included.
    struct Restore {
        TOVPropertyPackage& p;
        const double* x;
        ~Restore() { p.SetComposition(x); }
    } restore{p, saved.data()};
    // One entry is 1 at a time: with three compounds each(1) runs at 0, 1, 0. Clearing the entry
    // after the call makes the next composition pure again.
    for (int i = 0; i < n; ++i) {
        unit[static_cast<size_t>(i)] = 1.0;
        p.SetComposition(unit.data());
        each(i);
        unit[static_cast<size_t>(i)] = 0.0;
    }
    return true;
}

// Each row sized to the package's compound count and zeroed.
void SizeToCompounds(const TOVPropertyPackage* p, std::initializer_list<std::vector<double>*> rows)
{
    // A null package or a negative count gives empty rows, which the size and count tests of the
    // calculations then turn away.
    const size_t n = static_cast<size_t>(p != nullptr ? std::max(p->GetCompoundCount(), 0) : 0);
    for (std::vector<double>* row : rows) row->assign(n, 0.0);
}

}  // namespace

// --- ln fugacities ----------------------------------------------------------

void CubicLnPhiSum::BindLnPhi(TOVProperty* lnPhi)
{
    lnPhi_ = lnPhi;
    // Null when the ln phi class has no pure entry; PureLnPhi then returns false, and that is what
    // sends the callers to the slower pass through the pure compounds.
    pureSource_ = dynamic_cast<CubicPureLnPhiSource*>(lnPhi_);
}

bool CubicLnPhiSum::ReadLnPhi(const double*& lnphi, const double*& x, int& n)
{
    if (package_ == nullptr || lnPhi_ == nullptr || values_.get() == nullptr) return false;
    // Also false for an unchanged state, so false does not by itself mean failure: the caller's
    // array may already hold the right values.
    if (!RefreshStateStamps()) return false;
    lnphi = lnPhi_->CalculateVector();
    x = package_->GetComposition();
    if (lnphi == nullptr || x == nullptr) return false;
    // The shortest of the four lengths, so that a loop to n stays inside each array it indexes.
    n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), lnPhi_->GetCompoundArrayLength(),
                  package_->GetStateArrayLength()});
    return true;
}

bool CubicLnPhiSum::PureLnPhi(int i, double& v) const
{
    return pureSource_ != nullptr && package_ != nullptr && pureSource_->PureLnPhi(i, package_->GetPhaseType(), v);
}

bool CubicLnPhiSum::PureLnFug(int i, double& lnF)
{
    double v = 0.0;
    if (!PureLnPhi(i, v)) return false;
    // CalculateVector's sum with ln x_i = ln 1.
    lnF = package_->GetLnPressure() + 0.0 + v;
    return true;
}

CubicLnFug::CubicLnFug(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
    : CubicLnFug(package, name, family, family.ClassName("LnFugCoef"), family.ClassName(family.alphaSuffix))
{
}

CubicLnFug::CubicLnFug(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                       std::string lnPhiClass, std::string alphaClass)
    : CubicLnPhiSum(package, name), family_(family), lnPhiClass_(std::move(lnPhiClass)),
      alphaClass_(std::move(alphaClass))
{
    lnFugDerivativesAvailable_ = 1;
}

CubicLnFug::~CubicLnFug() { FreeCubicEOSWorkspace(workspace_); }

void CubicLnFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        BindLnPhi(package_->GetPropertyByName(lnPhiClass_));
        zFactor_ = package_->GetPropertyByName(family_.ClassName("ZFactor"));
        alpha_ = package_->GetPropertyByName(alphaClass_);
        sqrtAcRow_ = package_->FindCompoundDoublePropIndex(family_.sqrtAcRow);
        bRow_ = package_->FindCompoundDoublePropIndex(family_.bRow);
    }
    // Taken from the Z factor, not looked up by name, so that the a_ij formed here use the same
    // pair parameters as the mixture a they are divided by.
    kij_ = zFactor_ != nullptr ? zFactor_->GetMatrix() : nullptr;
    bound_ = 1;
}

double* CubicLnFug::CalculateVector()
{
    double* out = values_.get();
    const double *lnphi = nullptr, *x = nullptr;
    int n = 0;
    // On false the array is returned as it stands, which covers both an unchanged state and a
    // missing source.
    if (ReadLnPhi(lnphi, x, n)) LnFugacities(n, package_->GetLnPressure(), x, lnphi, out);
    return out;
}

void CubicLnPhiSum::LnFugacities(int n, double lnP, const double* x, const double* lnPhi, double* out)
{
    // With ln P = 4.615, x = 0.5 and ln phi = -0.1 the sum is 4.615 - 0.693 - 0.1 = 3.822. The
    // marker is tested first, since adding to it would give a number no longer recognised as
    // missing.
    for (int i = 0; i < n; ++i)
        out[i] = lnPhi[i] == kUndefinedValue ? kUndefinedValue
                                             : lnP + (x[i] > 1e-38 ? std::log(x[i]) : kLnAbsentFraction) + lnPhi[i];
}

bool CubicLnFug::PureLnFug(int i, double& lnF)
{
    double v = 0.0;
    if (!PureLnPhi(i, v)) return false;
    // The marker is passed on unsummed, and the return is still true: the question was answered,
    // the answer being that the compound has no value. The 0.0 is ln 1.
    lnF = v == -12321.0 ? -12321.0 : package_->GetLnPressure() + 0.0 + v;
    return true;
}

bool CubicLnFug::EnsureWorkspace(int n)
{
    // The first list holds the rows of n values, the second the n by n tables, addressed as i * n
    // + j.
    return tov::EnsureCubicWorkspace(workspace_, workspaceCount_, n, family_.workspaceModelCode,
                                     {&sqrtA_, &a_, &b_, &e_, &t_, &s_}, {&m_, &dN_});
}

void CubicLnFug::CalculateLnFugDerivatives(const double* composition, double molarVolume, double T,
                                           double* covolumeOut, int phaseTypeHint, int* phaseTypeOut,
                                           int configuration, double* zOut, double* dZdTOut, double* dZdVOut,
                                           double* dZdnOut, double* lnFugOut, double* dLnFugdTOut,
                                           double* dLnFugdVOut, double** dLnFugdnOut)
{
    if (family_.NumericFugacityDerivatives()) {
        // The volume-based evaluation is written for the quadratic rule.
        TOVProperty::CalculateLnFugDerivatives(composition, molarVolume, T, covolumeOut, phaseTypeHint, phaseTypeOut,
                                               configuration, zOut, dZdTOut, dZdVOut, dZdnOut, lnFugOut, dLnFugdTOut,
                                               dLnFugdVOut, dLnFugdnOut);
        return;
    }
    if (covolumeOut != nullptr) *covolumeOut = -12321.0;
    // Cleared before the first early return, so that a failed call cannot leave an older state
    // looking current. A call without amount derivatives does not touch the kept state.
    if (dLnFugdnOut != nullptr) critical_.valid = false;
    if (package_ == nullptr || zFactor_ == nullptr) return;
    const int n = package_->GetCompoundCount();
    if (n <= 0 || n > package_->GetStateArrayLength() || !EnsureWorkspace(n)) return;
    SetDerivativeState(composition, T, phaseTypeHint, configuration);
    package_->SetPressure(1.0);

    // Has to follow SetDerivativeState: the results read below are the ones this call leaves in
    // the Z factor.
    zFactor_->CalculateMixtureParameters();
    const double a = zFactor_->GetExtraResult(Z::kAMix);
    const double b = zFactor_->GetExtraResult(Z::kBMix);
    const auto* g = static_cast<const double*>(zFactor_->GetExtraResultData(Z::kSqrtAlpha));
    const auto* smix = static_cast<const double*>(zFactor_->GetExtraResultData(Z::kSMix));
    const double* x = package_->GetComposition();
    // The mixture a divides in e_ and m_ below; the negated test also stops a NaN.
    if (g == nullptr || smix == nullptr || x == nullptr || !(a > 0.0)) return;
    // The co-volumes bmix was formed from (the fitted b_i(T) of a family that has them).
    auto* cubicZ = dynamic_cast<CubicZFactor*>(zFactor_);
    const double* coVolumes = cubicZ != nullptr ? cubicZ->CoVolumes(n) : nullptr;
    for (int i = 0; i < n; ++i) {
        sqrtA_[i] = package_->CompoundDoubleValue(i, sqrtAcRow_) * g[i];
        a_[i] = sqrtA_[i] * sqrtA_[i];
        b_[i] = coVolumes != nullptr ? coVolumes[i] : package_->CompoundDoubleValue(i, bRow_);
        // The relative slope of the mixture a in the amount of compound i, with smix_i the sum
        // over j of x_j (1 - k_ij) sqrt(a_j). For a pure compound sqrt(a) smix is a itself and the
        // value is 2.
        e_[i] = 2.0 * sqrtA_[i] * smix[i] / a;
    }
    const tov::CubicPairReader pairs(kij_, n);
    const double invT = package_->GetInverseTemperature();
    const double lnT = package_->GetLnTemperature();

    const bool wantT = dLnFugdTOut != nullptr || dZdTOut != nullptr;
    const bool wantN = dLnFugdnOut != nullptr;
    // Kept for CriticalityTerms: an evaluation with both kinds of derivative
    // is the base point of a criticality solve.
    const bool keep = wantT && wantN && alpha_ != nullptr && !family_.ZudkevitchJoffe();
    const size_t sz = static_cast<size_t>(n);
    if (keep) {
        critical_.aij.resize(sz * sz);
        critical_.daij.resize(sz * sz);
    }
    // Each pair is read once, in one pass, when the temperature loop runs.
    const bool pairsRead = wantT && alpha_ != nullptr;
    double dadT = 0.0;
    if (wantT && alpha_ != nullptr) {
        const double* g1 = alpha_->CalculateVectorDT();
        if (g1 == nullptr) return;
        // This is da_i/dT, since a_i = ac g^2 gives 2 ac g g' = 2 a_i g' / g. With ac = 1, g = 2
        // and g' = -0.1, a_i is 4 and the slope -0.4.
        for (int i = 0; i < n; ++i) t_[i] = tov::SafeDivide(2.0 * a_[i] * g1[i], g[i]);
        pairK_.resize(sz * sz);
        pairDk_.resize(sz * sz);
        pairs.EvaluateAll(n, invT, lnT, pairK_.data(), pairDk_.data());
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int j = 0; j < n; ++j) {
                const double k = pairK_[static_cast<size_t>(i) * sz + j];
                const double dk = pairDk_[static_cast<size_t>(i) * sz + j];
                const double ratio = tov::SafeDivide(sqrtA_[j], sqrtA_[i]);
                // Twice d a_ij/dT by the product rule on (1 - k) sqrt(a_i) sqrt(a_j), using d
                // sqrt(a_i)/dT = t_i / (2 sqrt(a_i)). For roots 2 and 3, slopes -0.4 and -0.6 and
                // k = 0 the ratio is 1.5 and the result -0.6 - 0.4 = -1.0. The last term carries
                // the slope of k_ij itself.
                const double twiceDaij = (1.0 - k) * (ratio * t_[i] + tov::SafeDivide(t_[j], ratio)) -
                                         2.0 * sqrtA_[i] * sqrtA_[j] * dk;
                sum += x[j] * twiceDaij;
                if (keep) critical_.daij[static_cast<size_t>(i) * sz + j] = 0.5 * twiceDaij;
            }
            // The mixed derivative of the mixture a in T and the amount of i. Weighted with x_i
            // and halved, the same sums add up to da/dT, as the double sum counts a_ij once and
            // not twice.
            s_[i] = sum;
            dadT += 0.5 * x[i] * sum;
        }
    } else {
        // The kernel is handed s_ in either case, so slopes of an earlier temperature call must
        // not remain in it.
        std::fill(s_.begin(), s_.end(), 0.0);
    }
    if (wantN)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double oneMinusK =
                    1.0 - (pairsRead ? pairK_[static_cast<size_t>(i) * sz + j] : pairs.K(i, j, invT, lnT));
                const double aij = oneMinusK * sqrtA_[i] * sqrtA_[j];
                // The amount derivative of e_i = 2 S_i / a, S_i being the sum of x_j a_ij: the
                // quotient rule gives 2 a_ij / a - (2 S_i / a)(2 S_j / a). For a pure compound
                // that is 2 - 2 * 2 = -2.
                m_[static_cast<size_t>(i) * n + j] = 2.0 * aij / a - e_[i] * e_[j];
                if (keep) critical_.aij[static_cast<size_t>(i) * sz + j] = aij;
            }

    const double Tn = package_->GetTemperature();
    if (covolumeOut != nullptr) *covolumeOut = b;
    int phase = 0;
    if (!RunKernel(n, x, molarVolume, Tn, package_->GetCompositionSum(), a, b, dadT, wantN,
                   {zOut, dZdTOut, dZdVOut, dZdnOut, lnFugOut, dLnFugdTOut, dLnFugdVOut}, &phase))
        return;
    // aij and daij were written during the loops above, but the state counts as valid only here,
    // after the kernel has accepted it.
    if (keep) {
        critical_.x.assign(x, x + sz);
        critical_.b.assign(b_.begin(), b_.begin() + n);
        critical_.V = molarVolume;
        critical_.T = Tn;
        critical_.valid = true;
    }
    // The amount derivatives leave out the ideal term delta_ij / n_i: the
    // stability matrix adds it back in its scaled form.
    if (wantN)
        for (int i = 0; i < n; ++i)
            if (dLnFugdnOut[i] != nullptr) {
                std::copy_n(dN_.data() + sz * i, sz, dLnFugdnOut[i]);
                // Takes 1 / x_i off the kernel's diagonal, 4 for x_i = 0.25. At or below
                // kTinyNumber nothing is subtracted, which keeps the division finite.
                if (x[i] > kTinyNumber) dLnFugdnOut[i][i] -= 1.0 / x[i];
            }
    if (phaseTypeOut != nullptr) *phaseTypeOut = phase;
}

void CubicLnFug::SetDerivativeState(const double* composition, double T, int phaseTypeHint, int configuration)
{
    // A null composition means the package's current one; the package's own array is already in
    // place and is not set again.
    if (composition != nullptr && composition != package_->GetComposition()) package_->SetComposition(composition);
    package_->SetTemperature(T);
    package_->SetPhaseType(phaseTypeHint);
    if (configuration == 0 || configuration == 2) package_->SetActiveConfiguration(configuration);
}

bool CubicLnFug::RunKernel(int n, const double* x, double V, double T, double N, double a, double b, double daTdT,
                           bool wantN, const KernelOutputs& outputs, int* phase)
{
    const size_t sz = static_cast<size_t>(n);
    CubicLnFugInput in;
    in.amounts = std::span<const double>(x, sz);
    in.b = b_;
    in.psi = e_;
    // Filled by the caller only when amount derivatives are wanted. Leaving out.dlnFdN unset below
    // is how the kernel learns that they are not.
    in.dPsidN = m_;
    in.dDaTdNdT = s_;
    in.V = V;
    in.T = T;
    in.N = N;
    in.aT = a;
    in.bT = b;
    in.daTdT = daTdT;
    CubicLnFugOutput out;
    // An output stays an empty span, or a null pointer for the Z terms, when the caller does not
    // want it.
    if (outputs.lnFug != nullptr) out.lnF = std::span<double>(outputs.lnFug, sz);
    if (outputs.dLnFugdT != nullptr) out.dlnFdT = std::span<double>(outputs.dLnFugdT, sz);
    if (outputs.dLnFugdV != nullptr) out.dlnFdV = std::span<double>(outputs.dLnFugdV, sz);
    if (wantN) out.dlnFdN = dN_;
    if (outputs.dZdn != nullptr) out.dZdN = std::span<double>(outputs.dZdn, sz);
    out.Z = outputs.z;
    out.dZdT = outputs.dZdT;
    out.dZdV = outputs.dZdV;
    if (workspace_ == nullptr || !CubicLnFugDerivatives(in, out, *workspace_)) return false;
    if (phase != nullptr) *phase = out.phase;
    return true;
}

bool CubicLnFug::CriticalityTerms(const double* composition, double molarVolume, double T, const double* direction,
                                  CubicCriticalityOutput& out) const
{
    const size_t n = critical_.x.size();
    // Compared exactly, with no tolerance: the kept aij and daij belong to one state, so the
    // caller must hand back the very V, T and x it gave the derivative call. A value recomputed
    // with another rounding is refused.
    if (!critical_.valid || workspace_ == nullptr || composition == nullptr || direction == nullptr ||
        molarVolume != critical_.V || T != critical_.T || !std::equal(critical_.x.begin(), critical_.x.end(), composition))
        return false;
    CubicCriticalityInput in;
    in.amounts = critical_.x;
    in.b = critical_.b;
    in.aij = critical_.aij;
    in.daijdT = critical_.daij;
    in.p = std::span<const double>(direction, n);
    in.V = molarVolume;
    in.T = T;
    return CubicCriticalityTerms(in, out, *workspace_);
}

// --- ln activity coefficients ---------------------------------------------

CubicLnActCoef::CubicLnActCoef(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
    : CubicLnActCoef(package, name, family.ClassName("LnFugCoef"))
{
}

CubicLnActCoef::CubicLnActCoef(TOVPropertyPackage* package, const std::string& name, std::string lnPhiClass)
    : TOVProperty(package, name), lnPhiClass_(std::move(lnPhiClass))
{
}

void CubicLnActCoef::Bind()
{
    if (bound_ != 0) return;
    lnPhi_ = package_ != nullptr ? package_->GetPropertyByName(lnPhiClass_) : nullptr;
    pureLnPhi_ = dynamic_cast<CubicPureLnPhiSource*>(lnPhi_);
    // Sized here and again whenever a compound is added or deleted, so that CalculateVector need
    // not allocate.
    Resize();
    bound_ = 1;
}

void CubicLnActCoef::Resize() { SizeToCompounds(package_, {&saved_, &mixture_, &unit_}); }

void CubicLnActCoef::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    Resize();
}

void CubicLnActCoef::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    Resize();
}

double* CubicLnActCoef::CalculateVector()
{
    double* out = values_.get();
    if (lnPhi_ == nullptr || out == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnPhi_->GetCompoundArrayLength()});
    const double* lnphi = lnPhi_->CalculateVector();
    if (lnphi == nullptr || n <= 0 || static_cast<int>(mixture_.size()) < n) return out;
    // Copied because lnphi points into the source's array, which the pure evaluations further down
    // overwrite.
    std::copy_n(lnphi, n, mixture_.data());
    if (pureLnPhi_ != nullptr) {
        const int type = package_->GetPhaseType();
        int i = 0;
        // The loop stops at the first compound the pure entry refuses, and i == n afterwards means
        // that none was refused. Otherwise the pass below starts again from compound 0. With ln
        // phi -0.10 in the mixture and -0.25 pure, ln gamma is 0.15.
        for (double v = 0.0; i < n && pureLnPhi_->PureLnPhi(i, type, v); ++i) out[i] = DifferenceDefined(mixture_[i], v);
        if (i == n) return out;
    }
    ThroughPureCompounds(*package_, n, saved_, unit_,
                         [&](int i) {
                             const double* pure = lnPhi_->CalculateVector();
                             out[i] = pure != nullptr ? DifferenceDefined(mixture_[i], pure[i]) : kUndefinedValue;
                         });
    // The source still holds the values of the last pure compound; this evaluation brings it back
    // to the restored composition for its next reader.
    lnPhi_->CalculateVector();
    // Back at the state the result belongs to: the excursion is not a change.
    RefreshStateStamps();
    return out;
}

// --- standard-state ln fugacities -------------------------------------------

CubicLnStdStateFug::CubicLnStdStateFug(TOVPropertyPackage* package, const std::string& name,
                                       const CubicFamilySpec& family)
    : CubicLnStdStateFug(package, name, family.ClassName("LnFug"))
{
}

CubicLnStdStateFug::CubicLnStdStateFug(TOVPropertyPackage* package, const std::string& name, std::string lnFugClass)
    : TOVProperty(package, name), lnFugClass_(std::move(lnFugClass))
{
}

void CubicLnStdStateFug::Bind()
{
    if (bound_ != 0) return;
    // Index and pointer name the same property: LackingConstantText takes the index, the
    // evaluations the pointer.
    lnFugIndex_ = package_ != nullptr ? package_->GetPropertyIndex(lnFugClass_) : kNotFound;
    lnFug_ = package_ != nullptr ? package_->GetPropertyAt(lnFugIndex_) : nullptr;
    pureLnFug_ = dynamic_cast<CubicPureLnFugSource*>(lnFug_);
    Resize();
    bound_ = 1;
}

void CubicLnStdStateFug::Resize() { SizeToCompounds(package_, {&saved_, &unit_}); }

void CubicLnStdStateFug::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    Resize();
    // Finds, once, what the ln f read reaches, so an evaluation only looks.
    if (package_ != nullptr) package_->LackingConstantText(lnFugIndex_, nullptr, 0);
}

void CubicLnStdStateFug::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    Resize();
}

double* CubicLnStdStateFug::CalculateVector()
{
    double* out = values_.get();
    if (lnFug_ == nullptr || out == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnFug_->GetCompoundArrayLength()});
    if (pureLnFug_ != nullptr && n > 0 && static_cast<int>(unit_.size()) >= n) {
        // Here unit_ is only an argument to the question about constants; the package composition
        // does not move in this branch.
        std::fill(unit_.begin(), unit_.end(), 0.0);
        bool served = true;
        for (int j = 0; j < n && served; ++j) {
            // A pure compound lacking a constant its ln f reads has no standard state.
            unit_[static_cast<size_t>(j)] = 1.0;
            // An empty text means that pure compound j lacks nothing its ln f reads.
            const bool lacking = !package_->LackingConstantText(lnFugIndex_, unit_.data(), n).empty();
            unit_[static_cast<size_t>(j)] = 0.0;
            if (lacking)
                out[j] = -12321.0;
            else
                served = pureLnFug_->PureLnFug(j, out[j]);
        }
        // One refusal discards the attempt: the pass below begins again at compound 0 and writes
        // the entries served so far a second time.
        if (served) return out;
    }
    ThroughPureCompounds(*package_, n, saved_, unit_, [&](int j) {
        // A pure compound lacking a constant its ln f reads has no standard state.
        const bool lacking = !package_->LackingConstantText(lnFugIndex_, package_->GetComposition(), n).empty();
        const double* lnf = lacking ? nullptr : lnFug_->CalculateVector();
        out[j] = lnf != nullptr ? lnf[j] : -12321.0;
    });
    // As for ln gamma, the source is evaluated again at the restored composition, and the stamps
    // are then taken so that the excursion does not count as a new state.
    lnFug_->CalculateVector();
    RefreshStateStamps();
    return out;
}
