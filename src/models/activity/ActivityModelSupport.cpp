/*
 * Does the numerical work behind the activity liquids: estimated pair parameters, flat copies of
 * interaction matrices, Henry and standard-state terms, and the NRTL and UNIQUAC sums.
 * HenryMixer::Copy takes the constants out of the matrix once and the evaluations read only that
 * copy, so a changed matrix has no effect until Copy runs again. The ln gamma routines write into
 * work vectors that the caller owns and sizes, and keep nothing between calls.
 */
#include "models/activity/ActivityModelSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "foundation/Constants.h"

namespace tov {

std::unique_ptr<TovStandardUNIFAC> CreatePairEstimator(const TOVPropertyPackage& package)
{
    const int index = package.GetStdEstimatorDatabaseIndex("StandardUNIFAC");
    if (index < 0 || index >= package.GetEstimatorDatabaseCount()) return nullptr;
    const TOVFSStringVariable* mapping = package.GetEstimatorDatabaseAt(index);
    if (mapping == nullptr) return nullptr;
    auto model = std::make_unique<TovStandardUNIFAC>();
    if (!model->LoadParameters(mapping->value) || !model->HasSubgroups()) return nullptr;
    return model;
}

void SetPairZero(TOVInteractionMatrix& matrix, int i, int j, int k)
{
    // Both directions are filled at once, so a ForEachMissingEntry scan that reaches (j, i) later
    // no longer finds it missing.
    matrix.SetParameter(i, j, k, 0.0, kZeroByDefault);
    matrix.SetParameter(j, i, k, 0.0, kZeroByDefault);
}

bool WriteUnifacPairEstimate(TovStandardUNIFAC* model, const TOVPropertyPackage& package,
                             TOVInteractionMatrix& matrix, int structureIndex, int i, int j, const double* pure,
                             int pureCount, int pairCount, const int* flags, double* parameters, int form)
{
    static const double kX1[11] = {0.001, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.999};
    static const double kT[11] = {298.15, 298.15, 298.15, 298.15, 298.15, 298.15,
                                  298.15, 298.15, 298.15, 298.15, 298.15};
    if (model == nullptr || i == j) return false;
    // The fit sees the pair in one order whichever compound the package
    // lists first (by structure, then the pure values): its minimiser ends
    // at points that differ in the fifth digit between the two orders.
    const std::string structureI = package.CompoundStringValue(structureIndex, i);
    const std::string structureJ = package.CompoundStringValue(structureIndex, j);
    std::vector<double> ordered;
    // A private copy, because the caller's pure values are const and may have to change places
    // below.
    if (pure != nullptr && pureCount > 0) ordered.assign(pure, pure + pureCount);
    pureCount = static_cast<int>(ordered.size());
    bool reversed = structureJ < structureI;
    // With equal structures the first pair of pure values that differs decides. For {2, 2, 5, 3}
    // the first pair ties and 3 < 5 in the second sets reversed; if all pairs tie, the package
    // order stands.
    if (structureI == structureJ)
        for (int k = 0; k + 1 < pureCount; k += 2)
            if (ordered[k] != ordered[k + 1]) {
                reversed = ordered[k + 1] < ordered[k];
                break;
            }
    // Values lie two by two, one for each compound, so {a1, b1, a2, b2} becomes {b1, a1, b2, a2}.
    // An odd value at the end stays where it is.
    const auto swapPairs = [](double* values, int count) {
        for (int k = 0; k + 1 < count; k += 2) std::swap(values[k], values[k + 1]);
    };
    if (reversed) {
        swapPairs(ordered.data(), pureCount);
        swapPairs(parameters, 2 * pairCount);
    }
    // The model may still hold the pair of an earlier call, so it is emptied first; the group
    // tables are built once both compounds are in, before the fit.
    model->ClearCompounds();
    model->AddCompound(reversed ? structureJ : structureI);
    model->AddCompound(reversed ? structureI : structureJ);
    model->BuildGroupTables();
    std::string report;
    const bool fitted = model->FitPairParameters(pureCount, ordered.empty() ? nullptr : ordered.data(), 11, kX1, kT,
                                                 nullptr, pairCount, flags, parameters, form, report);
    // Turned back before the outcome is tested, so the caller's array is in package order again
    // after a failed fit too.
    if (reversed) swapPairs(parameters, 2 * pairCount);
    if (!fitted) return false;
    const std::string description = model->GetName() + "\n" + report;
    for (int pane = 0; pane < pairCount; ++pane) {
        matrix.SetParameter(i, j, pane, parameters[2 * pane], description);
        matrix.SetParameter(j, i, pane, parameters[2 * pane + 1], description);
    }
    return true;
}

void CopyPanes(const TOVInteractionMatrix* matrix, int n, std::vector<std::vector<double>>& panes)
{
    const size_t cells = static_cast<size_t>(std::max(n, 0)) * static_cast<size_t>(std::max(n, 0));
    for (size_t k = 0; k < panes.size(); ++k) {
        // The number of panes is the size of the caller's vector, which must therefore be set
        // before the call. Zeroing first leaves a full-sized pane even when there is no matrix.
        panes[k].assign(cells, 0.0);
        if (matrix == nullptr) continue;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                panes[k][static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)] =
                    matrix->GetValue(static_cast<int>(k), i, j);
    }
}

void HenryMixer::Copy(const TOVInteractionMatrix* henry, int n)
{
    n_ = std::max(n, 0);
    panes_.resize(2);
    CopyPanes(henry, n_, panes_);
    const size_t m = static_cast<size_t>(n_);
    paired_.assign(m * m, 0);
    for (size_t k = 0; k < m; ++k)
        for (size_t j = 0; j < m; ++j) {
            const size_t kj = k * m + j, jk = j * m + k;
            // Worked out once here so that an evaluation need not look at four constants per pair.
            // The test treats both directions alike, so the flags are symmetric.
            paired_[kj] = panes_[0][kj] != 0.0 || panes_[0][jk] != 0.0 || panes_[1][kj] != 0.0 || panes_[1][jk] != 0.0;
        }
}

// Sums x_j ln H_kj over the solvents and divides by s. With fractions 0.3 and 0.1, ln H of 8 and
// 10 and s = 0.4 the result is (2.4 + 1.0) / 0.4 = 8.5. The caller must give a nonzero T with its
// matching logarithm, and a nonzero s.
double HenryMixer::Mixed(int k, const double* x, const uint8_t* nonCondensable, double s, double T, double lnT) const
{
    const size_t n = static_cast<size_t>(n_);
    const std::vector<double>& h0 = panes_[0];
    const std::vector<double>& h1 = panes_[1];
    const double invT = 1.0 / T;
    double sum = 0.0;
    for (size_t j = 0; j < n; ++j) {
        if (nonCondensable[j] != 0) continue;
        const size_t kj = static_cast<size_t>(k) * n + j, jk = j * n + static_cast<size_t>(k);
        sum += (h0[kj] * invT + h0[jk] * lnT + h1[kj] * T + h1[jk]) * x[j];
    }
    return sum / s;
}

bool HenryMixer::HasPresentPair(int k, const double* x, const uint8_t* nonCondensable) const
{
    const size_t n = static_cast<size_t>(n_);
    // Row k is enough, because the flags are symmetric.
    const uint8_t* row = paired_.data() + static_cast<size_t>(k) * n;
    for (size_t j = 0; j < n; ++j)
        if (row[j] != 0 && nonCondensable[j] == 0 && x[j] > 0.0) return true;
    return false;
}

void HenryMixer::Terms(int n, const double* x, const uint8_t* nonCondensable, double T, double lnT,
                       const double* lnRef, double* h) const
{
    // Starting just above 0 keeps the divisor nonzero when no condensable compound is present;
    // beside a fraction such as 0.4 it disappears in rounding.
    double s = 1e-38;
    for (int j = 0; j < n; ++j)
        if (nonCondensable[j] == 0) s += x[j];
    for (int k = 0; k < n; ++k) {
        // LiquidLnPhi reads exactly 0 as no Henry term, so a light gas without a present paired
        // solvent falls back on its ln f0, or on the marker if that has no value.
        h[k] = 0.0;
        if (nonCondensable[k] == 0) continue;
        // Henry's law wherever a present solvent has pair constants, also
        // where the mixed ln H falls below 0 (H under 1 kPa, far below a
        // solvent's freezing point): a test on the value's sign would drop
        // the term there and step ln f and H with temperature.
        if (HasPresentPair(k, x, nonCondensable)) h[k] = Mixed(k, x, nonCondensable, s, T, lnT) - lnRef[k];
    }
}

void ClampLiquidLnPhi(int n, double* lnPhi)
{
    const double e = LnPhiClampThreshold(), f = LnPhiClampLimit();
    // Markers bypass the clamp, which would pull -12321 to its limit and make it look like a real
    // ln phi.
    for (int i = 0; i < n; ++i)
        if (!IsMarkerValue(lnPhi[i])) lnPhi[i] = SmoothClamp(lnPhi[i], e, f);
}

void StandardStateCache::Reset(int n)
{
    values_.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
    valid_ = false;
}

const double* StandardStateCache::Get(TOVProperty& standardState, const TOVPropertyPackage& package)
{
    const double T = package.GetTemperature(), P = package.GetPressure();
    // The comparison is exact, so the smallest change of T or P recomputes. Composition is not
    // part of the key.
    if (valid_ && T == T_ && P == P_) return values_.data();
    const double* v = standardState.CalculateVector();
    // Leaving before anything is stored keeps the previous T, P and values together, so they still
    // serve if that state returns.
    if (v == nullptr) return nullptr;
    const size_t n = std::min(values_.size(), static_cast<size_t>(std::max(package.GetCompoundCount(), 0)));
    std::copy(v, v + n, values_.begin());
    // The key is the state read before the call, since the standard state moves the package's
    // state while it works.
    T_ = T;
    P_ = P;
    valid_ = true;
    return values_.data();
}

void NrtlLnGamma(int n, const double* x, const double* tau, const double* G, const uint8_t* skip, double* S,
                 double* C, double* lnGamma)
{
    const size_t m = static_cast<size_t>(n);
    // The first pass builds S_i = sum of x_j G_ji and C_i = sum of x_j tau_ji G_ji. The second
    // pass needs these for every j, so the two loops cannot be merged.
    for (size_t i = 0; i < m; ++i) {
        double s = 0.0, c = 0.0;
        for (size_t j = 0; j < m; ++j) {
            const double g = G[j * m + i];
            s += x[j] * g;
            c += x[j] * g * tau[j * m + i];
        }
        S[i] = s;
        C[i] = c;
    }
    for (size_t i = 0; i < m; ++i) {
        if (skip != nullptr && skip[i] != 0) {
            lnGamma[i] = 0.0;
            continue;
        }
        // Every S used here must be nonzero. For x = {0.5, 0.5}, all G = 1, tau_12 = tau_21 = 1
        // and a zero diagonal, S = 1 and C = 0.5, so ln gamma_1 = 0.5 - 0.25 + 0.25 = 0.5.
        double v = C[i] / S[i];
        for (size_t j = 0; j < m; ++j) {
            if (skip != nullptr && skip[j] != 0) continue;
            v += x[j] * G[i * m + j] / S[j] * (tau[i * m + j] - C[j] / S[j]);
        }
        lnGamma[i] = v;
    }
}

namespace {
constexpr double kLogFloor = -150.0;
// e^-150 is about 7e-66, far inside the range of a double, so both it and its reciprocal are
// finite, normal numbers.
const double kTiny = std::exp(kLogFloor);
const double kHuge = std::exp(-kLogFloor);
}  // namespace

double FlooredLog(double v) { return v < kTiny ? kLogFloor : std::log(v); }

double GuardedReciprocal(double v)
{
    if (std::fabs(v) > kTiny) return 1.0 / v;
    // Zero takes the positive branch, and so does negative zero, because -0.0 < 0.0 is false.
    return v < 0.0 ? -kHuge : kHuge;
}

namespace {
constexpr double kUniquacPresentFraction = 1e-38;

bool LacksUniquacConstants(const double* r, const double* q, const double* l, size_t j)
{
    return r[j] == kUndefinedValue || q[j] == kUndefinedValue || l[j] == kUndefinedValue;
}
}  // namespace

int UniquacPresentWithoutConstants(int n, const double* x, const double* r, const double* q, const double* l)
{
    for (int j = 0; j < n; ++j)
        if (x[j] > kUniquacPresentFraction && LacksUniquacConstants(r, q, l, static_cast<size_t>(j))) return j;
    return -1;
}

bool RefuseUniquacWithoutConstants(TOVPropertyPackage& package, const std::string& model, int nameIndex, int n,
                                   const double* x, const double* r, const double* q, const double* l, double* out)
{
    // This is the same test that UniquacLnGamma opens with, so input that passes here is not
    // turned away there.
    const int i = UniquacPresentWithoutConstants(n, x, r, q, l);
    if (i < 0) return false;
    const std::string name =
        nameIndex != TOVProperty::kNotFound ? package.CompoundStringValue(nameIndex, i) : std::to_string(i);
    package.NoteModelFailure(model + ": compound " + name +
                             " has no UNIQUACR, UNIQUACQ or UNIQUACL; its liquid has no activity coefficients"
                             " (a host gives them with the compound, as a general compound where the database"
                             " row lacks them)");
    std::fill(out, out + n, kUndefinedValue);
    return true;
}

bool UniquacLnGamma(int n, const double* x, const double* r, const double* q, const double* l, const double* tau,
                    const uint8_t* skip, double* theta, double* Phi, double* S, double* lnGamma)
{
    // Checked before any work vector or result is touched, so a refusal leaves the caller's arrays
    // as they were.
    if (UniquacPresentWithoutConstants(n, x, r, q, l) >= 0) return false;
    const size_t m = static_cast<size_t>(std::max(n, 0));
    // A compound without its constants is absent here (checked above): it
    // enters every sum as 0, as its x of at most 1e-38 would make it.
    const auto lacks = [r, q, l](size_t j) { return LacksUniquacConstants(r, q, l, j); };
    double R = 0.0, Q = 0.0, L = 0.0;
    for (size_t j = 0; j < m; ++j) {
        if (lacks(j)) continue;
        R += r[j] * x[j];
        Q += q[j] * x[j];
        L += l[j] * x[j];
    }
    // With every fraction 0 both totals are 0; the guarded reciprocal is then a large finite
    // number, and 0 times it keeps theta and Phi at 0 instead of NaN.
    const double invR = GuardedReciprocal(R), invQ = GuardedReciprocal(Q);
    for (size_t j = 0; j < m; ++j) {
        theta[j] = lacks(j) ? 0.0 : q[j] * x[j] * invQ;
        // For r = {1, 3} and x = {0.5, 0.5}, R = 2 and Phi = {0.25, 0.75}; theta follows the same
        // way from q.
        Phi[j] = lacks(j) ? 0.0 : r[j] * x[j] * invR;
    }
    const auto used = [skip](size_t j) { return skip == nullptr || skip[j] == 0; };
    for (size_t i = 0; i < m; ++i) {
        double s = 0.0;
        // A skipped compound gets S = 0, which does no harm because the sum for t below passes
        // over the same compounds.
        if (used(i))
            for (size_t j = 0; j < m; ++j)
                if (used(j)) s += theta[j] * tau[j * m + i];
        S[i] = s;
    }
    for (size_t i = 0; i < m; ++i) {
        // Besides giving absent compounds 0, this keeps x[i] from being a zero divisor in the
        // ratio below.
        if (!used(i) || x[i] <= 1e-38) {
            lnGamma[i] = 0.0;
            continue;
        }
        double t = 0.0;
        for (size_t j = 0; j < m; ++j)
            if (used(j)) t += tau[i * m + j] * theta[j] * GuardedReciprocal(S[j]);
        const double ratio = Phi[i] / x[i];
        // The terms up to ratio * L depend on size and shape only; the last one carries the
        // interactions through tau. For two compounds with equal r, q and l, fractions adding up
        // to 1 and every tau = 1, the ratio, S and t are all 1 and L equals l, so ln gamma is 0,
        // as in an ideal mixture.
        lnGamma[i] = FlooredLog(ratio) + 5.0 * q[i] * FlooredLog(theta[i] * GuardedReciprocal(Phi[i])) + l[i] -
                     ratio * L + q[i] * (1.0 - FlooredLog(S[i]) - t);
    }
    return true;
}

}  // namespace tov
