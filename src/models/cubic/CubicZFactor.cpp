/*
 * Solves a two-parameter cubic equation of state for the compressibility factor Z of a mixture,
 * with the constants, mixing rule and pair defaults of the family it is given. Bind resolves
 * constant rows and helper properties, and compound changes resize the work rows and drop the
 * caches. A solve runs from ComputeMixture, which forms amix, bmix, A* and B*, through the cubic's
 * roots to the root for the phase, and then publishes the mixture values. The work rows s_ and
 * sqrtAlpha_ are shared by solves, published results and the memo, so code that writes them must
 * also raise mixWrites_. The trial and pure-compound entries evaluate other states without
 * touching those rows.
 */
#include "models/cubic/CubicZFactor.h"

#include <algorithm>
#include <cmath>

#include "models/CubicResultNames.h"
#include "models/cubic/EstimateAPISRKBinaryKij.h"
#include "models/cubic/EstimateGPABinaryKij.h"
#include "models/cubic/EstimateSRKBinaryKij.h"
#include "models/cubic/ZudkevitchJoffeTable.h"
#include "properties/framework/PropertyResultCache.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// The shared result names are indexed by this class's result enum.
static_assert(CubicZFactor::kNamedResultCount == kCubicZFactorResultCount);
// Text returns a reference, so the empty answer needs an object that outlives the call.
const std::string kEmpty;

}  // namespace

CubicZFactor::CubicZFactor(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
    : TOVProperty(package, name), family_(family), resultCache_(family.resultCache)
{
    std::fill(std::begin(rows_), std::end(rows_), kNotFound);
    // The phase index is the one the last solve stored.
    usesContextPhase_ = 0;
}

// Runs again on each call until OnCompoundAdded sets bound_, so properties and constant rows that
// appear late are still picked up. After that the bindings stay fixed.
void CubicZFactor::Bind()
{
    if (bound_ != 0) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure"});
    omegaA_ = family_.omegaA;
    omegaB_ = family_.omegaB;
    owner_ = package_;
    // The names must stand in the order of the row constants, since r indexes both this list and
    // rows_.
    const char* const names[kRowCount] = {"CriticalTemperature", "CriticalPressure", "AcentricFactor",
                                          "CriticalVolume",      "MolecularWeight",  "NormalBoilingPoint",
                                          "StandardLiquidDensity", family_.acRow,    family_.sqrtAcRow,
                                          "ChemicalFamily",      "CASN",             family_.bRow,
                                          family_.extraRow};
    for (int r = 0; r < kRowCount; ++r) {
        // A family may leave out one of its own rows with a null name; that slot then stays
        // kNotFound.
        if (names[r] == nullptr) continue;
        const bool text = r == kFamilyRow || r == kCasRow;
        rows_[r] = owner_ == nullptr ? kNotFound
                   : text            ? owner_->GetStringConstantIndex(names[r])
                                     : owner_->FindCompoundDoublePropIndex(names[r]);
    }
    // Until the first compound every package-wide binding comes back here:
    // the six results keep positions 0 to 5 and the cubic record stays.
    for (int k = 0; k < kNamedResultCount; ++k)
        if (FindExtraResult(kCubicZFactorResultNames[k]) == kNotFound) AddExtraResult(kCubicZFactorResultNames[k]);
    // Pointers are taken in a second pass, after every name has its entry, so that named_ refers
    // to the finished list.
    for (int k = 0; k < kNamedResultCount; ++k) {
        const int at = FindExtraResult(kCubicZFactorResultNames[k]);
        named_[k] = at >= 0 ? extraResults_[static_cast<size_t>(at)].get() : nullptr;
    }
    // The u and w terms depend on the family alone, so they are set once. Later solves write their
    // roots into this same record, and trial and pure solves start from a copy of it.
    if (!rootsReady_) {
        roots_ = CubicZWork{};
        roots_.u = family_.u;
        roots_.w = family_.w;
        roots_.delta = family_.Delta();
        roots_.uMinusDelta = family_.u - roots_.delta;
        roots_.uPlusDelta = family_.u + roots_.delta;
        rootsReady_ = true;
    }
    // Without an alpha property ComputeMixture returns an untouched Mixture, and the trial and
    // pure-compound entries decline.
    alpha_ = owner_ != nullptr ? owner_->GetPropertyByName(family_.ClassName(family_.alphaSuffix)) : nullptr;
    coVolume_ = owner_ != nullptr && family_.predictiveMixing ? owner_->GetPropertyByName(family_.ClassName("b"))
                                                              : nullptr;
    excess_ = owner_ != nullptr && family_.excessGibbsClass != nullptr
                  ? owner_->GetPropertyByName(family_.excessGibbsClass)
                  : nullptr;
    // The cast gives null when there is no excess property or when it cannot supply
    // single-compound values; EvaluatePureCompound then declines for a family with an excess Gibbs
    // class.
    pureExcess_ = dynamic_cast<CubicPureExcessSource*>(excess_);
    // No compound count equals -1, so the next PairFactors call has to refill the matrix.
    pairN_ = -1;
}

double CubicZFactor::Constant(int c, int which) const
{
    // -12321.0 is the marker for a missing value, used throughout for numbers that cannot be
    // given.
    return owner_ != nullptr ? owner_->CompoundDoubleValue(c, rows_[which]) : -12321.0;
}

const std::string& CubicZFactor::Text(int c, int which) const
{
    if (owner_ == nullptr || rows_[which] == kNotFound) return kEmpty;
    // The text lookup takes the row first and the compound second, the reverse of the numeric
    // lookup in Constant.
    return owner_->CompoundStringValue(rows_[which], c);
}

// Sizes every per-compound row to the current count and zeroes it. The assignments may move the
// storage, so each cache that depends on these rows or on the compound list is dropped along with
// them, and pointers taken from them earlier must not be used afterwards.
void CubicZFactor::ResizeWork()
{
    const size_t n = static_cast<size_t>(owner_ != nullptr ? std::max(owner_->GetCompoundCount(), 0) : 0);
    s_.assign(n, 0.0);
    sqrtAlpha_.assign(n, 0.0);
    d_.assign(n, 0.0);
    coVolumes_.assign(n, 0.0);
    // Only the exponent rule keeps a weight for each pair; with 4 compounds that is 16 values, row
    // i starting at 4 i.
    weights_.assign(family_.exponentMixing ? n * n : 0, 0.0);
    tableRowOf_.clear();
    if (owner_ != nullptr && family_.ZudkevitchJoffe()) tov::ResolveZudkevitchJoffeRows(*owner_, tableRowOf_);
    for (std::vector<double>& copy : rowCopy_) copy.assign(n, 0.0);
    pairN_ = -1;
    finiteN_ = -1;
    rowTable_ = nullptr;
    memo_.valid = false;
}

// The order matters: the cubic constants are stored first, the matrix then grows to hold the new
// compound, and only then can default pairs be written for it. Setting bound_ ends the repeated
// binding.
void CubicZFactor::OnCompoundAdded(int index)
{
    if (owner_ == nullptr) return;
    const double Tc = Constant(index, kTcRow);
    const double Pc = Constant(index, kPcRow);
    tov::StoreCubicConstants(*owner_, index, omegaA_, omegaB_, Tc, Pc, rows_[kAcRow], rows_[kSqrtAcRow], rows_[kBRow]);
    MatrixCompoundAdded();
    FillDefaultPairs();
    ResizeWork();
    bound_ = 1;
    Invalidate();
}

void CubicZFactor::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    ResizeWork();
}

void CubicZFactor::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    ResizeWork();
    Invalidate();
}

void CubicZFactor::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    ResizeWork();
    Invalidate();
}

// Gives the co-volumes at the current temperature: compounds with a table row get the fitted
// value, the others their stored constant. The result points into coVolumes_, so the next call
// overwrites it. If that row is shorter than n, the stored constants are returned unchanged.
const double* CubicZFactor::FittedCoVolumes(int n)
{
    const double* stored = ConstantRow(kBRow, n);
    if (stored == nullptr || static_cast<int>(coVolumes_.size()) < n) return stored;
    const double T = owner_->GetTemperature();
    for (int i = 0; i < n; ++i) {
        const int k = i < static_cast<int>(tableRowOf_.size()) ? tableRowOf_[static_cast<size_t>(i)] : -1;
        const double b = k >= 0 ? tov::ZudkevitchJoffeCoVolume(k, T, nullptr) : stored[i];
        // The test is written as b > 0 so that a NaN also falls to the minimum. This keeps later
        // divisions by b and the B* term away from zero and negative values.
        coVolumes_[static_cast<size_t>(i)] = b > 0.0 ? b : tov::kZudkevitchJoffeMinimumB;
    }
    return coVolumes_.data();
}

// Sums x_i times the first and second temperature derivatives of b_i. A compound without a table
// row has a constant co-volume and adds nothing. Families with other co-volume rules get 0 for
// both.
double CubicZFactor::CoVolumeSlope(int n, double* curvature)
{
    // Set before the early returns, so the caller gets a defined curvature on each path.
    if (curvature != nullptr) *curvature = 0.0;
    if (!family_.ZudkevitchJoffe() || family_.exponentMixing || owner_ == nullptr) return 0.0;
    const double* x = owner_->GetComposition();
    if (x == nullptr) return 0.0;
    const double T = owner_->GetTemperature();
    double slope = 0.0, bend = 0.0;
    for (int i = 0; i < n && i < static_cast<int>(tableRowOf_.size()); ++i) {
        const int k = tableRowOf_[static_cast<size_t>(i)];
        double db = 0.0, d2b = 0.0;
        if (k >= 0) tov::ZudkevitchJoffeCoVolume(k, T, &db, &d2b);
        slope += x[i] * db;
        bend += x[i] * d2b;
    }
    if (curvature != nullptr) *curvature = bend;
    return slope;
}

// Writes only pairs the matrix reports as missing, so values already entered stay. Each pair is
// stored in both directions with a text telling where it came from.
void CubicZFactor::FillDefaultPairs()
{
    TOVInteractionMatrix* m = matrix_;
    if (m == nullptr) return;
    // The package and the matrix can differ in size while compounds are being added; the smaller
    // count keeps the indices inside both.
    const int n = std::min(owner_->GetCompoundCount(), m->GetCompoundCount());
    const int panes = std::min(m->GetMatrixCount(), family_.exponentMixing ? 5 : 3);
    const bool estimate = family_.pairDefaults != CubicPairDefaults::kZero;
    // Pane 3 of an exponent-mixing family holds exponents: 1 by default.
    const auto neutral = [](int p) { return p == 3 ? 1.0 : 0.0; };
    const auto diagonal = [&](int i) {
        for (int p = 0; p < panes; ++p) m->SetParameter(i, i, p, neutral(p), "Main Diagonal");
    };
    ForEachMissingPair(*m, n, diagonal, [&](int i, int j) {
        // Pane p of the pair and of its mirror.
        const auto both = [&](int p, double v, const std::string& text) {
            m->SetParameter(i, j, p, v, text);
            m->SetParameter(j, i, p, v, text);
        };
        // Without a pane there is nowhere to store even the estimate of pane 0.
        if (panes == 0) return;
        if (family_.pairDefaults == CubicPairDefaults::kFamilyEstimate && family_.pairEstimate != nullptr) {
            double k[3] = {0.0, 0.0, 0.0};
            family_.pairEstimate(*this, i, j, k, methodText_);
            for (int p = 0; p < panes; ++p) both(p, k[p], methodText_);
            return;
        }
        if (!estimate) {
            for (int p = 0; p < panes; ++p) both(p, 0.0, "Set to zero as default");
            return;
        }
        // With five panes, panes 1, 2 and 4 get 0 and pane 3 gets 1, which leaves the composition
        // weights at plain x_i x_j. Pane 0 alone takes the estimate.
        for (int p = 1; p < panes; ++p)
            both(p, neutral(p), p == 3 ? "Set To One by Default" : "Set To Zero by Default");
        // methodText_ goes in by reference, so the text written by EstimatePair is the one stored,
        // whichever argument is evaluated first.
        both(0, EstimatePair(i, j), methodText_);
    });
}

// Picks the correlation by the family's default kind and leaves its description in methodText_.
// Any kind other than the GPA and API ones ends in the SRK estimate.
double CubicZFactor::EstimatePair(int i, int j)
{
    if (family_.pairDefaults == CubicPairDefaults::kGpaEstimate) {
        const auto compound = [&](int c) {
            return GPAKijCompound{Text(c, kFamilyRow),  Text(c, kCasRow),    Constant(c, kDensityRow),
                                  Constant(c, kTbRow),  Constant(c, kMwRow), Constant(c, kVcRow),
                                  Constant(c, kOmegaRow), Constant(c, kTcRow)};
        };
        return EstimateGPABinaryKij(compound(i), compound(j), methodText_);
    }
    if (family_.pairDefaults == CubicPairDefaults::kApiEstimate) {
        // The missing marker stays a marker rather than a scaled number.
        const auto delta = [&](int c) {
            const double v = rows_[kExtraRow] == kNotFound ? -12321.0 : Constant(c, kExtraRow);
            return v == -12321.0 ? v : v * kSolubilityToCalCm3;
        };
        return EstimateAPISRKBinaryKij(Text(i, kFamilyRow), Text(j, kFamilyRow), Text(i, kCasRow), Text(j, kCasRow),
                                       methodText_, Constant(i, kDensityRow), Constant(j, kDensityRow),
                                       Constant(i, kTbRow), Constant(j, kTbRow), Constant(i, kTcRow),
                                       Constant(j, kTcRow), delta(i), delta(j));
    }
    return EstimateSRKBinaryKij(Text(i, kFamilyRow), Text(j, kFamilyRow), Text(i, kCasRow), Text(j, kCasRow),
                                methodText_, Constant(i, kDensityRow), Constant(j, kDensityRow), Constant(i, kTbRow),
                                Constant(j, kTbRow), Constant(i, kTcRow), Constant(j, kTcRow));
}

// Drops everything derived from constants or pairs. The caches are keyed on counters, sizes and
// addresses, which do not show a value edited in place, so such an edit needs this call. The
// mixture stamps go too, which makes CalculateMixtureParameters compute again.
int CubicZFactor::Invalidate()
{
    pairN_ = -1;
    finiteN_ = -1;
    rowTable_ = nullptr;
    memo_.valid = false;
    std::fill(std::begin(mixtureStamps_), std::end(mixtureStamps_), kInvalidStamp);
    return TOVProperty::Invalidate();
}

// Returns n values of one constant, as a pointer straight into the package's table where the row
// and its width allow it. Otherwise the values are copied one by one into this class's own row.
// Null means that neither way can supply n values.
const double* CubicZFactor::FindConstantRow(int which, int n)
{
    if (owner_ == nullptr || n <= 0 || which < 0 || which >= kRowCount) return nullptr;
    const int row = rows_[which];
    const double* table = owner_->CompoundConstantTable();
    const int length = owner_->GetConstantTableRowLength();
    const int count = std::min(length, owner_->GetCompoundCount());
    // A table that moved, or whose width or compound count changed, makes every remembered pointer
    // stale at once, so all are cleared and not just the requested one.
    if (table != rowTable_ || length != rowLength_ || count != rowCountSeen_) {
        std::fill(std::begin(rowPointers_), std::end(rowPointers_), nullptr);
        rowTable_ = table;
        rowLength_ = length;
        rowCountSeen_ = count;
    }
    if (table != nullptr && row >= 0 && row < owner_->GetConstantTableRowCount() && n <= count) {
        // Rows lie one after another, each as long as the table's row length: with length 10, row
        // 3 starts at element 30.
        rowPointers_[which] = table + static_cast<size_t>(row) * static_cast<size_t>(length);
        return rowPointers_[which];
    }
    std::vector<double>& copy = rowCopy_[which];
    if (static_cast<int>(copy.size()) < n) return nullptr;
    // The copy is not recorded in rowPointers_, so it is read afresh each time this path is taken.
    for (int i = 0; i < n; ++i) copy[static_cast<size_t>(i)] = owner_->CompoundDoubleValue(i, row);
    return copy.data();
}

// Gives the n by n matrix of 1 - k_ij at the package temperature, packed with stride n. It is kept
// until the size, the temperature, its counter or the matrix's value block changes; Invalidate
// covers edits that leave all four alone.
const double* CubicZFactor::PairFactors(int n)
{
    const double* block = matrix_ != nullptr ? matrix_->ValueBlock() : nullptr;
    const double T = owner_->GetTemperature();
    const int32_t counter = owner_->GetTemperatureCounter();
    if (pairN_ == n && pairT_ == T && pairCounter_ == counter && pairBlock_ == block) return oneMinusK_.data();
    const size_t nn = static_cast<size_t>(n) * static_cast<size_t>(n);
    // The buffer only grows. A smaller n uses its front part with the smaller stride.
    if (oneMinusK_.size() < nn) oneMinusK_.resize(nn);
    const tov::CubicPairReader pairs(matrix_, n);
    const double invT = owner_->GetInverseTemperature();
    const double lnT = owner_->GetLnTemperature();
    pairTriangle_ = family_.triangleSums && pairs.UpperTriangleOnly();
    // The triangle sums read the upper triangle alone, mirrored into the
    // lower one so that they go along each row.
    pairs.OneMinusKAll(n, invT, lnT, T, family_.kijDividesByT, oneMinusK_.data(), true);
    // The new factors have not been checked for finite values yet; EvaluatePureCompound does that
    // when it first needs to.
    pairFiniteKnown_ = false;
    pairT_ = T;
    pairCounter_ = counter;
    pairN_ = n;
    pairBlock_ = block;
    return oneMinusK_.data();
}

const double* CubicZFactor::StatePairFactors(int set, int n)
{
    const size_t nn = static_cast<size_t>(n) * static_cast<size_t>(n);
    if (oneMinusK_.size() < nn) oneMinusK_.resize(nn);
    // This buffer is shared with PairFactors. Clearing its key stops a later call there from
    // taking state-dependent factors for its own.
    pairN_ = -1;
    family_.statePairs->fill(*this, set, n, oneMinusK_.data());
    return oneMinusK_.data();
}

namespace {

// d_i = x_i c_i alpha_i and a copy of alpha_i into the rows.
void QuadraticMixTerms(int n, const double* x, const double* c, const double* al, double* __restrict d,
                       double* __restrict sa)
{
    // Here al holds the square root of alpha, so d_i is x_i sqrt(a_i) and the double sum of d_i
    // d_j (1 - k_ij) gives the mixture attraction.
    for (int i = 0; i < n; ++i) {
        d[i] = x[i] * c[i] * al[i];
        sa[i] = al[i];
    }
}

// s_i = sum_j (1 - k_ij) d_j into sv, and sum_i d_i s_i; with triangle the
// diagonal term comes last (the order of the upper-triangle sums), read from
// row i of g, whose lower triangle mirrors the upper one. Scalar: the
// mixtures have a few compounds, where the vector loops cost more than they
// save, and the sums keep their order either way.
[[gnu::optimize("no-tree-vectorize")]] double QuadraticMixSums(int n, const double* g, bool triangle,
                                                               const double* __restrict d, double* __restrict sv)
{
    // Example: d = (1, 2) with k_12 = 0.1 and zero diagonals gives s = (1 + 1.8, 0.9 + 2) = (2.8,
    // 2.9) and a = 1 * 2.8 + 2 * 2.9 = 8.6.
    double a = 0.0;
    for (int i = 0; i < n; ++i) {
        const double* gi = g + static_cast<size_t>(i) * n;
        double si = 0.0;
        // Floating-point addition depends on order, so adding the diagonal last can change the
        // final digits. The two branches are not interchangeable bit for bit.
        if (triangle) {
            for (int j = 0; j < n; ++j)
                if (j != i) si += gi[j] * d[j];
            si += gi[i] * d[i];
        } else {
            for (int j = 0; j < n; ++j) si += gi[j] * d[j];
        }
        sv[i] = si;
        a += d[i] * si;
    }
    return a;
}

// A* and B* of amix and bmix at pressure P, RTS being R T times the
// composition scale.
inline void StarTerms(double amix, double bmix, double RTS, double P, double& A, double& B)
{
    // Example: amix = 8, bmix = 0.1, P = 100 and RTS = 20 give A = 800 / 400 = 2 and B = 10 / 20 =
    // 0.5.
    A = amix * P / (RTS * RTS);
    B = bmix * P / RTS;
}

// amix and bmix of the Huron-Vidal rule over n compounds with ln gamma lng.
inline void HuronVidalSums(int n, const double* x, const double* sqrtAc, const double* sqrtAlpha, const double* b,
                           const double* lng, double T, double& amix, double& bmix)
{
    double bm = 0.0, s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double ai = sqrtAc[i] * sqrtAlpha[i] * sqrtAc[i] * sqrtAlpha[i];
        bm += x[i] * b[i];
        s1 += x[i] * ai / b[i];
        s2 += x[i] * lng[i];
    }
    // For one compound at x = 1 with ln gamma 0, bm cancels the division by b and amix is just
    // a_i. Each b_i must be nonzero.
    amix = bm * (s1 + tov::HuronVidalK() * tov::kCubicR * T * s2);
    bmix = bm;
}

}  // namespace

// Computes the mixture by the family's rule from the package's present state, and fills s_ and
// sqrtAlpha_ on the way, except under the predictive rule. The set argument chooses between the
// pair rules of families whose pairs depend on the state, and the other families ignore it.
CubicZFactor::Mixture CubicZFactor::ComputeMixture(int set)
{
    Mixture m;
    // Cleared first and set only once the inputs are found, so an early return, and the predictive
    // rule as well, leaves 0 here and KeepMemo refuses the result. Raising mixWrites_ retires any
    // older memo, as the rows it relies on may now be overwritten.
    mixedCount_ = 0;
    ++mixWrites_;
    if (owner_ == nullptr || alpha_ == nullptr) return m;
    if (family_.predictiveMixing) return ComputePredictiveMixture();
    const double* x = owner_->GetComposition();
    const double* al = alpha_->CalculateVector();
    // The smallest of the four lengths, so that no array read or written below is run past its
    // end.
    const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(), static_cast<int>(s_.size()),
                            alpha_->GetCompoundArrayLength()});
    if (x == nullptr || al == nullptr || n <= 0) return m;
    const double* c = ConstantRow(kSqrtAcRow, n);
    if (c == nullptr) return m;
    mixedCount_ = n;
    if (family_.exponentMixing) return ComputeExponentMixture(n, x, c, al);
    if (family_.excessGibbsClass != nullptr) return ComputeHuronVidalMixture(n, x, c, al);
    double a = 0.0;
    // In this case s_ and sqrtAlpha_ keep the values of the last write and only x is new. Right
    // after a resize both are zero, and so is a.
    if (family_.keepSumsOnMixedSymmetry && MixedPaneSymmetry()) {
        for (int i = 0; i < n; ++i) a += x[i] * c[i] * sqrtAlpha_[i] * s_[i];
    } else {
        QuadraticMixTerms(n, x, c, al, d_.data(), sqrtAlpha_.data());
        const double* g = family_.statePairs != nullptr ? StatePairFactors(set, n) : PairFactors(n);
        // pairTriangle_ is read after PairFactors has run, because that call sets it. State pair
        // factors use the plain order.
        const bool triangle = family_.statePairs == nullptr && pairTriangle_;
        a = QuadraticMixSums(n, g, triangle, d_.data(), s_.data());
    }
    return FinishMixture(n, x, a, CoVolumes(n));
}

CubicZFactor::Mixture CubicZFactor::FinishMixture(int n, const double* x, double a, const double* b)
{
    return FinishMixture(n, x, a, b, owner_->GetCompositionSum());
}

CubicZFactor::Mixture CubicZFactor::FinishMixture(int n, const double* x, double a, const double* b,
                                                  double compositionSum)
{
    Mixture m;
    if (b != nullptr)
        for (int i = 0; i < n; ++i) m.bmix += x[i] * b[i];
    m.amix = a;
    // With a quadratic a and a linear b the sum cancels: fractions adding up to 2 make a four
    // times and b twice as large, while RTS doubles, so A and B match the normalised mixture. An
    // unscaled family skips this division.
    const double RTS = tov::kCubicR * (family_.unscaledStar ? 1.0 : compositionSum) * owner_->GetTemperature();
    StarTerms(m.amix, m.bmix, RTS, owner_->GetPressure(), m.A, m.B);
    return m;
}

// Collects what stays the same while only the composition varies, so that SolveTrial can be called
// repeatedly. It accepts only the plain quadratic rule with all sizes equal to n, and declines
// when an active result cache would be bypassed. The rows are borrowed pointers and hold only
// until the temperature, the constants or the pairs change.
bool CubicZFactor::TrialRowsAtPackageState(int n, TrialRows& rows)
{
    if (owner_ == nullptr || alpha_ == nullptr || !rootsReady_ || n <= 0 || n > kMostTrialCompounds ||
        family_.predictiveMixing || family_.exponentMixing || family_.excessGibbsClass != nullptr ||
        family_.statePairs != nullptr || (family_.keepSumsOnMixedSymmetry && MixedPaneSymmetry()) ||
        (resultCache_ && owner_->GetEvaluationHint() != nullptr))
        return false;
    const double* al = alpha_->CalculateVector();
    if (al == nullptr || owner_->GetCompoundCount() != n || owner_->GetStateArrayLength() != n ||
        static_cast<int>(s_.size()) != n || alpha_->GetCompoundArrayLength() < n)
        return false;
    const double* c = ConstantRow(kSqrtAcRow, n);
    if (c == nullptr) return false;
    rows.sqrtAlpha = al;
    rows.sqrtAc = c;
    // PairFactors must come before the next line, as it decides pairTriangle_.
    rows.pairs = PairFactors(n);
    rows.triangle = pairTriangle_;
    rows.coVolumes = CoVolumes(n);
    rows.mode = owner_->UsePseudoVolumeRoot() ? 1 : 0;
    return true;
}

// Follows the same steps as the quadratic path of ComputeMixture, but writes to the caller's
// arrays, a local d and a copy of the roots record. The shared rows, the memo and the published
// results keep the last real solve. Temperature and pressure still come from the package, so they
// must match those the rows were taken at.
bool CubicZFactor::SolveTrial(int n, const TrialRows& rows, const double* x, double compositionSum, double* s,
                              double* sqrtAlpha, TrialSolve& out)
{
    if (n <= 0 || n > kMostTrialCompounds) return false;
    double d[kMostTrialCompounds];
    QuadraticMixTerms(n, x, rows.sqrtAc, rows.sqrtAlpha, d, sqrtAlpha);
    const double a = QuadraticMixSums(n, rows.pairs, rows.triangle, d, s);
    const Mixture m = FinishMixture(n, x, a, rows.coVolumes, compositionSum);
    // CalculateScalar's marker of a mixture without attraction.
    if (m.amix == -12321.0) return false;
    out.amix = m.amix;
    out.bmix = m.bmix;
    out.A = m.A;
    out.B = m.B;
    out.mode = rows.mode;
    out.sqrtAc = rows.sqrtAc;
    out.coVolumes = rows.coVolumes;
    out.compositionSum = compositionSum;
    out.roots = roots_;
    SolveCubicZRoots(out.mode, m.A, m.B, out.roots);
    return true;
}

// Solves at the package's own composition through the trial path; s and sqrtAlpha must each have
// room for n values.
bool CubicZFactor::SolveAtPackageState(int n, double* s, double* sqrtAlpha, TrialSolve& out)
{
    TrialRows rows;
    if (!TrialRowsAtPackageState(n, rows)) return false;
    const double* x = owner_->GetComposition();
    if (x == nullptr) return false;
    return SolveTrial(n, rows, x, owner_->GetCompositionSum(), s, sqrtAlpha, out);
}

CubicZFactor::Mixture CubicZFactor::ComputeHuronVidalMixture(int n, const double* x, const double* sqrtAc,
                                                            const double* sqrtAlpha)
{
    Mixture m;
    const double* lng = excess_ != nullptr ? excess_->CalculateVector() : nullptr;
    const double* b = CoVolumes(n);
    if (lng == nullptr || b == nullptr) return m;
    std::copy_n(sqrtAlpha, n, sqrtAlpha_.data());
    // Under this rule s_ carries ln gamma instead of attraction sums, and Publish hands it out
    // under the same result.
    std::copy_n(lng, n, s_.data());
    const double T = owner_->GetTemperature();
    HuronVidalSums(n, x, sqrtAc, sqrtAlpha, b, lng, T, m.amix, m.bmix);
    StarTerms(m.amix, m.bmix, tov::kCubicR * owner_->GetCompositionSum() * T, owner_->GetPressure(), m.A, m.B);
    return m;
}

// Finds Z of compound i alone at pressure P and the package temperature, without changing the
// package's composition. It reduces each mixing rule to its single remaining term. False means
// that this shortcut cannot stand in for a full mixture solve, and out may then be partly filled.
bool CubicZFactor::EvaluatePureCompound(int i, double P, int phaseType, PureCompound& out)
{
    const CubicStatePairRules* rules = family_.statePairs;
    if (owner_ == nullptr || alpha_ == nullptr || !rootsReady_ || family_.predictiveMixing ||
        (family_.excessGibbsClass != nullptr && pureExcess_ == nullptr) ||
        (rules != nullptr && (rules->pureOneMinusK == nullptr || rules->pureAgain == nullptr)) ||
        (family_.keepSumsOnMixedSymmetry && MixedPaneSymmetry()))
        return false;
    const double* al = alpha_->CalculateVector();
    const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(), static_cast<int>(s_.size()),
                            alpha_->GetCompoundArrayLength()});
    if (al == nullptr || i < 0 || i >= n) return false;
    const double* c = ConstantRow(kSqrtAcRow, n);
    const double* b = CoVolumes(n);
    if (c == nullptr || b == nullptr) return false;
    const double T = owner_->GetTemperature();
    // The other compounds' terms enter the sums times a fraction of 0: they
    // drop out only when finite (a non-finite one spoils the sums). Known
    // per temperature: the constants move only with an invalidation.
    if (finiteN_ != n || finiteT_ != T || finiteCounter_ != owner_->GetTemperatureCounter()) {
        const bool excess = family_.excessGibbsClass != nullptr;
        termsFinite_ = true;
        for (int k = 0; k < n && termsFinite_; ++k) {
            const double d = c[k] * al[k];
            // The excess rule also divides a_k by b_k, so a zero co-volume that passes the first
            // two tests is caught by the third.
            termsFinite_ =
                std::isfinite(d) && std::isfinite(b[k]) && (!excess || std::isfinite(d * c[k] * al[k] / b[k]));
        }
        finiteN_ = n;
        finiteT_ = T;
        finiteCounter_ = owner_->GetTemperatureCounter();
    }
    if (!termsFinite_) return false;
    // The mixture's sums at x = e_i keep one term each: d_i = c_i alpha_i,
    // s_i = (1 - k_ii) d_i, amix = d_i s_i, bmix = b_i under the quadratic rule.
    const double RTS = tov::kCubicR * 1.0 * T;
    const auto mix = [&](double oneMinusK) {
        const double d = c[i] * al[i];
        out.s = oneMinusK * d;
        out.amix = d * out.s;
        StarTerms(out.amix, out.bmix, RTS, P, out.A, out.B);
    };
    out.sqrtAc = c[i];
    out.sqrtAlpha = al[i];
    out.bmix = b[i];
    const int mode = owner_->UsePseudoVolumeRoot() ? 1 : 0;
    // The solve works on a copy, so the roots and root count of the last mixture solve stay in
    // roots_.
    CubicZWork work = roots_;
    if (family_.exponentMixing) {
        // ComputeExponentMixture's pair (i, i), the only one whose fractions
        // are both above 0.
        const tov::CubicPairReader pairs(matrix_, n);
        const double* g = PairFactors(n);
        const double w = tov::CompositionPower(1.0, pairs.Pane(3, i, i, 1.0)) *
                         tov::CompositionPower(1.0, pairs.Pane(3, i, i, 1.0));
        out.s = 0.0;
        out.amix = w * g[static_cast<size_t>(i) * n + i] * c[i] * c[i] * al[i] * al[i];
        // With x_i = 1 the mean of b_i and b_i is b_i itself, so b_i = 0.03 and a pane 4 value of
        // 0.1 give bmix = 0.027.
        out.bmix = 1.0 * 1.0 * 0.5 * (b[i] + b[i]) * (1.0 - pairs.Pane(4, i, i, 0.0));
    } else if (family_.excessGibbsClass != nullptr) {
        // ComputeHuronVidalMixture's sums with the one term each.
        const double one = 1.0;
        if (!pureExcess_->PureLnGamma(i, out.s)) return false;
        // Shifting the pointers by i lets the same routine run over a mixture of one compound,
        // which keeps both paths on one formula.
        HuronVidalSums(1, &one, c + i, al + i, b + i, &out.s, T, out.amix, out.bmix);
    }
    if (family_.exponentMixing || family_.excessGibbsClass != nullptr) {
        StarTerms(out.amix, out.bmix, RTS, P, out.A, out.B);
        out.Z = SolveCubicZFactor(phaseType, mode, out.A, out.B, out.amix, out.bmix, T, work);
        return true;
    }
    const double* g = rules != nullptr ? nullptr : PairFactors(n);
    // A non-finite factor of another pair would spoil the full sums even at fraction 0. The scan
    // runs once per filling of the matrix, and a mirrored matrix needs only its upper half
    // checked.
    if (g != nullptr && !pairFiniteKnown_) {
        pairFinite_ = true;
        for (int r = 0; r < n && pairFinite_; ++r)
            for (int j = pairTriangle_ ? r : 0; j < n; ++j)
                pairFinite_ = pairFinite_ && std::isfinite(g[static_cast<size_t>(r) * n + j]);
        pairFiniteKnown_ = true;
    }
    if (g != nullptr && !pairFinite_) return false;
    mix(g != nullptr ? g[static_cast<size_t>(i) * n + i] : rules->pureOneMinusK(*this, 0, i));
    out.Z = SolveCubicZFactor(phaseType, mode, out.A, out.B, out.amix, out.bmix, T, work);
    // The first pair set gives a trial Z, and the family's rule judges from it whether the second
    // set applies. CalculateScalar makes the same two-step choice for mixtures.
    if (rules != nullptr && rules->pureAgain(*this, i, P, out.Z)) {
        mix(rules->pureOneMinusK(*this, 1, i));
        out.Z = SolveCubicZFactor(phaseType, mode, out.A, out.B, out.amix, out.bmix, T, work);
    }
    return true;
}

// Reports whether the symmetry flags of the first three panes disagree: flags 1, 1, 0 give true
// and 1, 1, 1 false. With fewer than three panes the answer is false.
bool CubicZFactor::MixedPaneSymmetry() const
{
    if (matrix_ == nullptr || matrix_->GetMatrixCount() < 3) return false;
    const int f0 = matrix_->GetSymmetryFlag(0);
    return matrix_->GetSymmetryFlag(1) != f0 || matrix_->GetSymmetryFlag(2) != f0;
}

double CubicZFactor::PressureAtVolume(double v)
{
    if (owner_ == nullptr || !rootsReady_) return -12321.0;
    const Mixture m = ComputeMixture();
    const double T = owner_->GetTemperature();
    // The pressure form P = R T / (v - b) - a / (v^2 + u b v + w b^2). It has a pole at v = b, so
    // callers need a volume away from bmix. ComputeMixture above rewrites the shared rows, which
    // retires the memo.
    return tov::kCubicR * T / (v - m.bmix) - m.amix / (v * v + family_.u * m.bmix * v + family_.w * m.bmix * m.bmix);
}

CubicZFactor::Mixture CubicZFactor::ComputeExponentMixture(int n, const double* x, const double* sqrtAc,
                                                           const double* sqrtAlpha)
{
    Mixture m;
    const double* b = CoVolumes(n);
    if (b == nullptr || static_cast<int>(weights_.size()) < n * n) return m;
    constexpr double kTiny = 1e-38;
    const double* g = PairFactors(n);
    const tov::CubicPairReader pairs(matrix_, n);
    double a = 0.0, bm = 0.0;
    for (int i = 0; i < n; ++i) {
        sqrtAlpha_[i] = sqrtAlpha[i];
        for (int j = 0; j < n; ++j) {
            double& w = weights_[static_cast<size_t>(i) * n + j];
            w = 0.0;
            // Fractions at or below the threshold, and NaN, leave the pair's weight at 0 and add
            // nothing, so the power is not taken at a zero or negative fraction.
            if (!(x[i] > kTiny) || !(x[j] > kTiny)) continue;
            // Each fraction takes the exponent of its own direction, (i, j) for x_i and (j, i) for
            // x_j, so a pair may weigh its two compounds differently.
            w = tov::CompositionPower(x[i], pairs.Pane(3, i, j, 1.0)) *
                tov::CompositionPower(x[j], pairs.Pane(3, j, i, 1.0));
            a += w * g[static_cast<size_t>(i) * n + j] * sqrtAc[i] * sqrtAc[j] * sqrtAlpha[i] * sqrtAlpha[j];
            // With x = (0.5, 0.5), b = (2, 4) and pane 4 at zero the terms add up to 0.5 + 1.5 + 1
            // = 3, the linear average.
            bm += x[i] * x[j] * 0.5 * (b[i] + b[j]) * (1.0 - pairs.Pane(4, i, j, 0.0));
        }
    }
    m.amix = a;
    m.bmix = bm;
    // Not scaled by the composition sum: a and b are already quadratic in x.
    StarTerms(m.amix, m.bmix, tov::kCubicR * owner_->GetTemperature(), owner_->GetPressure(), m.A, m.B);
    return m;
}

CubicZFactor::Mixture CubicZFactor::ComputePredictiveMixture()
{
    Mixture m;
    if (coVolume_ == nullptr) return m;
    // Here the two helper properties do the mixing themselves: the scalar of alpha_ is the
    // mixture's a and that of coVolume_ its b.
    m.amix = alpha_->CalculateScalar();
    m.bmix = coVolume_->CalculateScalar();
    // The marker must go back unscaled, since CalculateScalar recognises the missing attraction by
    // this exact value.
    if (m.amix == -12321.0) return m;
    // As stored: the predictive a and b take the composition unnormalised.
    StarTerms(m.amix, m.bmix, tov::kCubicR * owner_->GetTemperature(), owner_->GetPressure(), m.A, m.B);
    return m;
}

// Copies the four numbers but shares the two rows by pointer. Readers therefore see whatever the
// next ComputeMixture writes there, and must read them before another solve.
void CubicZFactor::Publish(const Mixture& m)
{
    if (named_[kSqrtAlpha] == nullptr) return;
    named_[kAMix]->value = m.amix;
    named_[kBMix]->value = m.bmix;
    named_[kAStar]->value = m.A;
    named_[kBStar]->value = m.B;
    // The exponent rule has no per-compound attraction sums to share.
    const bool quadratic = !family_.exponentMixing;
    named_[kSMix]->data = quadratic && !s_.empty() ? s_.data() : nullptr;
    named_[kSqrtAlpha]->data = quadratic && !sqrtAlpha_.empty() ? sqrtAlpha_.data() : nullptr;
}

void CubicZFactor::StampMixture()
{
    // The slots follow the order of the counters compared in CalculateMixtureParameters:
    // temperature, pressure, composition, phase type.
    mixtureStamps_[0] = owner_->GetTemperatureCounter();
    mixtureStamps_[1] = owner_->GetPressureCounter();
    mixtureStamps_[2] = owner_->GetCompositionCounter();
    mixtureStamps_[3] = owner_->GetPhaseTypeCounter();
}

// Returns the last solve if it still describes the present state, else null. An equal mixWrites_
// proves that s_ and sqrtAlpha_ have not been rewritten since. The phase type is left out on
// purpose: A, B and the roots do not depend on it, and the caller selects the root again.
const CubicZFactor::SolveMemo* CubicZFactor::MemoOf(int mode) const
{
    if (!memo_.valid || memo_.mixWrites != mixWrites_) return nullptr;
    const int n = memo_.n;
    const double* x = owner_->GetComposition();
    // Comparing the first fraction here rejects most changed compositions before the full loop; a
    // valid memo holds at least one compound.
    if (x == nullptr || x[0] != memo_.x[0] || owner_->GetCompoundCount() != n || owner_->GetStateArrayLength() != n ||
        static_cast<int>(s_.size()) != n)
        return nullptr;
    if (memo_.T != owner_->GetTemperature() || memo_.P != owner_->GetPressure() ||
        memo_.temperatureCounter != owner_->GetTemperatureCounter() || memo_.mode != mode ||
        memo_.sum != owner_->GetCompositionSum())
        return nullptr;
    for (int i = 1; i < n; ++i)
        if (x[i] != memo_.x[i]) return nullptr;
    return &memo_;
}

// Must follow the root solve directly, since it copies the roots from roots_. The memo is marked
// invalid first and valid last, so a refusal in between leaves none behind.
void CubicZFactor::KeepMemo(const Mixture& m, int mode)
{
    memo_.valid = false;
    // Only a mixture written whole for the whole composition, and one whose
    // pair rules do not read the phase type.
    const int n = static_cast<int>(s_.size());
    const double* x = owner_->GetComposition();
    if (family_.statePairs != nullptr || n <= 0 || n > SolveMemo::kMostCompounds || mixedCount_ != n ||
        owner_->GetCompoundCount() != n || owner_->GetStateArrayLength() != n || x == nullptr)
        return;
    std::copy_n(x, n, memo_.x);
    memo_.n = n;
    memo_.mode = mode;
    memo_.mixWrites = mixWrites_;
    memo_.temperatureCounter = owner_->GetTemperatureCounter();
    memo_.T = owner_->GetTemperature();
    memo_.P = owner_->GetPressure();
    memo_.sum = owner_->GetCompositionSum();
    memo_.m = m;
    memo_.rootCount = roots_.rootCount;
    std::copy_n(roots_.roots, 3, memo_.roots);
    memo_.valid = true;
}

// Restores a full result from the package's cache: entry 0 holds Z, and entry 1 the four mixture
// values followed by the two rows. False means nothing was restored and the caller has to compute.
bool CubicZFactor::TakeCachedResult(PropertyResultCache& cache, int n, double P, double T, int phase,
                                    const double* x)
{
    if (cache.CompoundCount() != n) cache.Reset(n);
    // Only a result of this very state: one within the cache's tolerance
    // would make a read depend on the states evaluated before it.
    const double* z = cache.Find(0, &P, &T, &phase, x, PropertyResultCache::kExact);
    const double* mix = z != nullptr ? cache.Find(1, nullptr, nullptr, nullptr, nullptr) : nullptr;
    const PropertyResultCache::Entry* entry = cache.GetEntry(1);
    // Entry 1 needs 2 n + 4 values. For 3 compounds that is 10: the mixture at 0 to 3, s at 4 to 6
    // and sqrt(alpha) at 7 to 9.
    if (mix == nullptr || entry == nullptr || entry->count < 2 * n + 4) return false;
    // The shared rows are about to be replaced, so a memo of an earlier solve must no longer
    // match.
    ++mixWrites_;
    std::copy_n(mix + 4, n, s_.data());
    std::copy_n(mix + 4 + n, n, sqrtAlpha_.data());
    Publish(Mixture{mix[0], mix[1], mix[2], mix[3]});
    StampMixture();
    scalarResult_ = z[0];
    // The cache does not keep the number of roots, so independence of the phase type cannot be
    // claimed for a restored result.
    typeFree_ = false;
    return true;
}

// Writes the layout that TakeCachedResult reads back; the two must change together. An entry is
// marked valid only once its values are in place.
void CubicZFactor::CacheResult(PropertyResultCache& cache, const Mixture& m, int n, double P, double T, int phase,
                               const double* x)
{
    cache.SetState(&P, &T, &phase, x, PropertyResultCache::kExact);
    if (PropertyResultCache::Entry* e0 = cache.AddEntry(0, 1, &scalarResult_)) e0->valid = 1;
    PropertyResultCache::Entry* e1 = cache.AddEntry(1, 2 * n + 4, nullptr);
    if (e1 == nullptr || e1->values == nullptr || e1->count < 2 * n + 4) return;
    double* v = e1->values;
    v[0] = m.amix;
    v[1] = m.bmix;
    v[2] = m.A;
    v[3] = m.B;
    std::copy_n(s_.data(), n, v + 4);
    std::copy_n(sqrtAlpha_.data(), n, v + 4 + n);
    e1->valid = 1;
}

// Tries the cheapest source first: the package's cache, then the stored scalar if no state stamp
// moved, then the memo, and last a full solve. The paths that compute or reuse a mixture all end
// by publishing and stamping it, so the shared results match the returned Z.
double CubicZFactor::CalculateScalar()
{
    if (owner_ == nullptr || !rootsReady_) return -12321.0;
    PropertyResultCache* cache = resultCache_ ? owner_->GetEvaluationHint() : nullptr;
    const int n = static_cast<int>(s_.size());
    const double* x = owner_->GetComposition();
    const bool cacheUsable = cache != nullptr && x != nullptr && n > 0 && owner_->GetStateArrayLength() == n;
    if (cacheUsable &&
        TakeCachedResult(*cache, n, owner_->GetPressure(), owner_->GetTemperature(), owner_->GetPhaseType(), x))
        return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    const double P = owner_->GetPressure();
    const double T = owner_->GetTemperature();
    const int phase = owner_->GetPhaseType();
    const int mode = owner_->UsePseudoVolumeRoot() ? 1 : 0;
    Mixture m;
    if (const SolveMemo* memo = MemoOf(mode)) {
        // The same composition at the same state: the mixture (s and
        // sqrt(alpha) are still its own) and the roots of the latest solve.
        m = memo->m;
        roots_.rootCount = memo->rootCount;
        std::copy_n(memo->roots, 3, roots_.roots);
        scalarResult_ = SelectCubicZFactor(phase, mode, m.B, m.amix, m.bmix, T, roots_);
    } else {
        m = ComputeMixture();
        // No attraction (the predictive rule without its UNIFAC data): no root.
        if (m.amix == -12321.0) {
            scalarResult_ = -12321.0;
        } else {
            // Finding the roots and choosing among them are separate steps so that a later call
            // for the other phase can reuse the roots and only choose again.
            SolveCubicZRoots(mode, m.A, m.B, roots_);
            KeepMemo(m, mode);
            scalarResult_ = SelectCubicZFactor(phase, mode, m.B, m.amix, m.bmix, T, roots_);
        }
        // The pair set depends on the answer it produces, so Z from the first set decides whether
        // the mixture is formed and solved again with set 1.
        if (family_.statePairs != nullptr && family_.statePairs->again(*this, scalarResult_)) {
            m = ComputeMixture(1);
            scalarResult_ = SolveCubicZFactor(phase, mode, m.A, m.B, m.amix, m.bmix, T, roots_);
        }
    }
    // With fewer than two roots the phase asked for made no difference, so 98 is stored in place
    // of the requested phase.
    SetPhaseIndex(roots_.rootCount < 2 ? 98 : phase);
    // State pair rules read the phase type.
    typeFree_ = mode == 0 && roots_.rootCount == 1 && family_.statePairs == nullptr;
    Publish(m);
    StampMixture();
    if (cacheUsable) CacheResult(*cache, m, n, P, T, phase, x);
    return scalarResult_;
}

// Brings the published mixture values up to date without solving the cubic, except for state pair
// rules, which need the root. After CalculateScalar at the same state the stamps already agree and
// nothing is done.
void CubicZFactor::CalculateMixtureParameters()
{
    if (owner_ == nullptr) return;
    // Which rule set holds is known only from the root.
    if (family_.statePairs != nullptr) {
        CalculateScalar();
        return;
    }
    const int32_t now[4] = {owner_->GetTemperatureCounter(), owner_->GetPressureCounter(),
                            owner_->GetCompositionCounter(), owner_->GetPhaseTypeCounter()};
    if (std::equal(std::begin(now), std::end(now), std::begin(mixtureStamps_))) return;
    Publish(ComputeMixture());
    std::copy(std::begin(now), std::end(now), std::begin(mixtureStamps_));
}
