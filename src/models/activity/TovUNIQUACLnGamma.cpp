/*
 * Builds UNIQUAC ln gamma by having each piece request the vectors it needs from its siblings. The
 * sum asks for the residual and combinatorial parts, which in turn ask for the fractions and the
 * partial sums. Each piece keeps its vector until the composition, or the temperature where it
 * matters, changes. The partial sums and the residual part also share the tau values stored in the
 * pair matrix, so the sums must be evaluated first. A missing constant travels up through the
 * pieces as a vector filled with kUndefinedValue.
 */
#include "models/activity/TovUNIQUACLnGamma.h"

#include <algorithm>
#include <cmath>

#include "models/StateStamps.h"
#include "models/activity/ActivityModelSupport.h"
#include "models/activity/TovNonCondesableIdentifier.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

// The Bind methods find their siblings by these class names as text, so renaming a class means
// changing those strings too.
TOV_REGISTER_CLASS(TovUNIQUACVolumeFraction, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUNIQUACAreaFraction, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUNIQUACPartialSum, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUNIQUACCombinatorialLnGamma, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUNIQUACResidualLnGamma, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUNIQUACLnGamma, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Returns 0 without a package, so the n <= 0 test in each caller also protects its later uses of
// package_.
int Count(const TOVPropertyPackage* package, const TOVProperty& p)
{
    return package != nullptr ? std::min(package->GetCompoundCount(), p.GetCompoundArrayLength()) : 0;
}

// A piece that lacks an input answers -12321 for the whole vector, never NaN.
bool AnyMissing(const double* v, int n)
{
    // Exact comparison works because the marker is stored and passed on without any arithmetic.
    for (int i = 0; i < n; ++i)
        if (v[i] == kUndefinedValue) return true;
    return false;
}

// Callers have already refreshed their stamps, so the marked vector counts as the result until the
// state changes or the cache is invalidated.
double* Missing(double* out, int n)
{
    std::fill(out, out + n, kUndefinedValue);
    return out;
}
}  // namespace

void ResetUniquacDiagonalAndFillZero(TOVInteractionMatrix& matrix, int compoundCount)
{
    const int n = std::min(compoundCount, matrix.GetCompoundCount());
    const int panes = matrix.GetMatrixCount();
    // j starts at i, so each pair is visited once. Only entry (i, j) is tested for a missing
    // value; its mirror (j, i) is set along with it.
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            for (int k = 0; k < panes; ++k) {
                if (j == i)
                    matrix.SetParameter(i, i, k, 0.0, "Main Diagonal");
                else if (matrix.GetValue(k, i, j) == kUndefinedValue)
                    tov::SetPairZero(matrix, i, j, k);
            }
}

// A list change drops only the cached vector; the rows and sibling pointers found by Bind are
// kept.
void TovUNIQUACPiece::OnCompoundAdded(int) { Invalidate(); }
void TovUNIQUACPiece::OnCompoundDeleted(int) { Invalidate(); }
void TovUNIQUACPiece::OnCompoundsExchanged(int, int) { Invalidate(); }
void TovUNIQUACPiece::OnCompoundMoved(int, int) { Invalidate(); }

int TovUNIQUACPiece::Row(const char* name) const
{
    return package_ != nullptr ? package_->FindCompoundDoublePropIndex(name) : kNotFound;
}

TOVProperty* TovUNIQUACPiece::Sibling(const char* name) const
{
    return package_ != nullptr ? package_->GetPropertyByName(name) : nullptr;
}

TOVInteractionMatrix* TovUNIQUACPiece::PairMatrix() const
{
    // Looked up at each call instead of being stored. Without a matrix the callers use tau = 1.
    const TOVProperty* owner = Sibling("TovUNIQUACLnGamma");
    return owner != nullptr ? owner->GetMatrix() : nullptr;
}

// Needs a package; callers reach it only after Count returned more than 0.
double TovUNIQUACPiece::Constant(int row, int i) const { return package_->CompoundDoubleValue(i, row); }

// Keeps the pointer and not a copy of the text, so the name must outlive the object; both
// subclasses pass string literals.
TovUNIQUACFraction::TovUNIQUACFraction(TOVPropertyPackage* package, const std::string& name, const char* constant)
    : TovUNIQUACPiece(package, name), constant_(constant)
{
}

void TovUNIQUACFraction::Bind()
{
    if (bound_ != 0) return;
    row_ = Row(constant_);
    bound_ = 1;
}

double* TovUNIQUACFraction::CalculateVector()
{
    double* out = values_.get();
    const int n = Count(package_, *this);
    if (out == nullptr || n <= 0 || !RefreshStamps(kDependsOnComposition)) return out;
    const double* x = package_->GetComposition();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double c = Constant(row_, i);
        // One compound without its constant voids the whole vector, even if its mole fraction is
        // 0.
        if (c == kUndefinedValue) return Missing(out, n);
        // out first holds the raw products and is scaled afterwards. Example: constants 2 and 3
        // with x = 0.5 each give 1.0 and 1.5, sum 2.5, hence fractions 0.4 and 0.6.
        sum += (out[i] = c * x[i]);
    }
    const double inv = tov::GuardedReciprocal(sum);
    for (int i = 0; i < n; ++i) out[i] *= inv;
    return out;
}

void TovUNIQUACPartialSum::Bind()
{
    if (bound_ != 0) return;
    area_ = Sibling("TovUNIQUACAreaFraction");
    bound_ = 1;
}

double* TovUNIQUACPartialSum::CalculateVector()
{
    double* out = values_.get();
    const int n = Count(package_, *this);
    // The stamps are tested last, so a missing sibling does not mark the present state as
    // evaluated.
    if (out == nullptr || n <= 0 || area_ == nullptr || !RefreshStamps(kDependsOnTemperatureAndComposition)) return out;
    const double* theta = area_->CalculateVector();
    TOVInteractionMatrix* m = PairMatrix();
    if (theta == nullptr) return out;
    if (AnyMissing(theta, n)) return Missing(out, n);
    const double invT = package_->GetInverseTemperature(), lnT = package_->GetLnTemperature();
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j) {
            double tau = 1.0;
            if (m != nullptr) {
                // Entry (j, i) carries the weight of theta_j in the sum of compound i. Example: a
                // = 0, b = -200 K, c = 0 at 400 K gives exp(-0.5) = 0.607.
                tau = std::exp(m->GetValue(0, j, i) + m->GetValue(1, j, i) * invT + m->GetValue(2, j, i) * lnT);
                // The residual part reads this entry back instead of repeating the exponential, so
                // the store belongs to the result.
                m->SetEntry(j, i, tau);
            }
            s += theta[j] * tau;
        }
        out[i] = s;
    }
    return out;
}

void TovUNIQUACCombinatorialLnGamma::Bind()
{
    if (bound_ != 0) return;
    volume_ = Sibling("TovUNIQUACVolumeFraction");
    area_ = Sibling("TovUNIQUACAreaFraction");
    qRow_ = Row("UNIQUACQ");
    lRow_ = Row("UNIQUACL");
    bound_ = 1;
}

double* TovUNIQUACCombinatorialLnGamma::CalculateVector()
{
    double* out = values_.get();
    const int n = Count(package_, *this);
    if (out == nullptr || n <= 0 || volume_ == nullptr || area_ == nullptr || !RefreshStamps(kDependsOnComposition))
        return out;
    const double* Phi = volume_->CalculateVector();
    const double* theta = area_->CalculateVector();
    const double* x = package_->GetComposition();
    if (Phi == nullptr || theta == nullptr) return out;
    if (AnyMissing(Phi, n) || AnyMissing(theta, n)) return Missing(out, n);
    double L = 0.0;
    // The sum is the same for all compounds, so it is formed once before the loop.
    for (int j = 0; j < n; ++j) L += x[j] * Constant(lRow_, j);
    for (int i = 0; i < n; ++i) {
        // An absent compound would lead to 0/0 in the ratio below.
        if (x[i] < 1e-38) {
            out[i] = 0.0;
            continue;
        }
        const double ratio = Phi[i] / x[i];
        // For a pure compound x, Phi and theta are all 1: both logarithms vanish and l - 1 * l
        // leaves 0, as a pure liquid requires.
        out[i] = tov::FlooredLog(ratio) + 5.0 * Constant(qRow_, i) * tov::FlooredLog(theta[i] * tov::GuardedReciprocal(Phi[i])) +
                 Constant(lRow_, i) - ratio * L;
    }
    return out;
}

void TovUNIQUACResidualLnGamma::Bind()
{
    if (bound_ != 0) return;
    area_ = Sibling("TovUNIQUACAreaFraction");
    sums_ = Sibling("TovUNIQUACPartialSum");
    qRow_ = Row("UNIQUACQ");
    bound_ = 1;
}

double* TovUNIQUACResidualLnGamma::CalculateVector()
{
    double* out = values_.get();
    const int n = Count(package_, *this);
    if (out == nullptr || n <= 0 || area_ == nullptr || sums_ == nullptr ||
        !RefreshStamps(kDependsOnTemperatureAndComposition))
        return out;
    // The partial sums first: they refresh the stored tau values.
    const double* S = sums_->CalculateVector();
    const double* theta = area_->CalculateVector();
    const TOVInteractionMatrix* m = PairMatrix();
    if (S == nullptr || theta == nullptr) return out;
    if (AnyMissing(S, n) || AnyMissing(theta, n)) return Missing(out, n);
    for (int i = 0; i < n; ++i) {
        double t = 0.0;
        // The indices are the reverse of those in the partial sum: here tau_ij is needed, with i
        // as the row.
        for (int j = 0; j < n; ++j) t += theta[j] * (m != nullptr ? m->GetEntry(i, j) : 1.0) * tov::GuardedReciprocal(S[j]);
        // For a pure compound S and t are both 1, which gives q * (1 - 0 - 1) = 0.
        out[i] = Constant(qRow_, i) * (1.0 - tov::FlooredLog(S[i]) - t);
    }
    return out;
}

void TovUNIQUACLnGamma::Bind()
{
    if (bound_ != 0) return;
    residual_ = Sibling("TovUNIQUACResidualLnGamma");
    combinatorial_ = Sibling("TovUNIQUACCombinatorialLnGamma");
    casRow_ = package_ != nullptr ? package_->GetStringConstantIndex("CASN") : kNotFound;
    bound_ = 1;
}

void TovUNIQUACLnGamma::OnCompoundAdded(int)
{
    // The matrix needs its new row and column before the defaults can be written, and the cache is
    // dropped last because it rests on the old pairs.
    MatrixCompoundAdded();
    if (matrix_ != nullptr && package_ != nullptr) ResetUniquacDiagonalAndFillZero(*matrix_, package_->GetCompoundCount());
    Invalidate();
}

double* TovUNIQUACLnGamma::CalculateVector()
{
    double* out = values_.get();
    const int n = Count(package_, *this);
    if (out == nullptr || n <= 0 || residual_ == nullptr || combinatorial_ == nullptr ||
        !RefreshStamps(kDependsOnTemperatureAndComposition))
        return out;
    const double* R = residual_->CalculateVector();
    const double* C = combinatorial_->CalculateVector();
    if (R == nullptr || C == nullptr) return out;
    // Tested before adding, because a sum such as -12321 + 0.3 would no longer equal the marker
    // and would pass for a value.
    if (AnyMissing(R, n) || AnyMissing(C, n)) return Missing(out, n);
    // Light gases are set to 0 only in this final sum; in the fractions and partial sums they
    // count like any other compound.
    for (int i = 0; i < n; ++i)
        out[i] = tov::IsNonCondensableCasNumber(package_->CompoundStringValue(casRow_, i)) ? 0.0 : C[i] + R[i];
    return out;
}
