/*
 * Computes NRTL activity coefficients as logarithms, with their first and second temperature
 * derivatives and their composition derivatives. Pair parameters come from the interaction matrix,
 * whose gaps are filled when a compound is added, first by acetonitrile estimates and then by
 * zeros. TemperatureTerms turns them into cached n by n tables of tau and G, which the
 * calculations combine with the current composition. The sums S_ and C_ are scratch space shared
 * by these calculations, and C_ does not mean the same in each. Invalidate must follow a parameter
 * change, because the cache itself compares temperature alone.
 */
#include "models/pengrobinson/KYRNRTLHV.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRNRTLHV, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

const char* const kZeroDefault = "Set To Zero by Default";

// One row of estimates for a set of family codes. Unused places in families are null, and the
// search has to skip them.
struct AcetonitrileEstimate {
    const char* families[5];
    double a1, alpha;
    const char* source;
};

const AcetonitrileEstimate kAcetonitrileEstimates[] = {
    {{"DE"}, 283.2, -0.43, "Halvorn Group Estimation Method for acetonitrile / diolefins"},
    {{"ME", "AE", "CE", "EE", "BE"}, 400.627, -0.5, "Halvorn Group Estimation Method for acetonitrile / olefins"},
    {{"AR", "BR"}, 235.834, 0.15, "Halvorn Group Estimation Method for acetonitrile / aromatics"},
    {{"YY"}, 282.969, 0.17, "Halvorn Group Estimation Method for acetonitrile / alkynes"},
    {{"CA", "HA", "GA"}, 515.612, -0.05, "Halvorn Group Estimation Method for acetonitrile / naphthenes"},
    {{"AA", "DA", "OA"}, 439.361, -0.6, "Halvorn Group Estimation Method for acetonitrile / alkanes"},
};

// Returns the first row listing the family, or null. The pointer leads into the static table, so
// the caller neither frees it nor needs to copy it.
const AcetonitrileEstimate* EstimateFor(const std::string& family)
{
    for (const AcetonitrileEstimate& e : kAcetonitrileEstimates)
        for (const char* f : e.families)
            if (f != nullptr && family == f) return &e;
    return nullptr;
}

}  // namespace

KYRNRTLHV::KYRNRTLHV(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

// Looks up the constant rows and sizes the tables once; later calls return at the first line.
void KYRNRTLHV::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        familyRow_ = package_->GetStringConstantIndex("ChemicalFamily");
        casRow_ = package_->GetStringConstantIndex("CASN");
        Resize(package_->GetCompoundCount());
    }
    bound_ = 1;
}

int KYRNRTLHV::Invalidate()
{
    // -1 serves as a temperature that no state has, so the next TemperatureTerms call rebuilds the
    // tables. The stamps do the same for the second derivatives.
    termsT_ = -1.0;
    derivativeStamps_[0] = derivativeStamps_[1] = kInvalidStamp;
    return TOVProperty::Invalidate();
}

// Tables are stored by rows, with entry (i, j) at i * n_ + j, so a new count makes old contents
// meaningless. They are zeroed and the cached temperature is dropped with them.
void KYRNRTLHV::Resize(int n)
{
    n_ = std::max(n, 0);
    const size_t nn = static_cast<size_t>(n_) * n_;
    for (auto* m : {&tau_, &G_, &dtau_, &d2tau_, &dG_, &d2G_, &tauX_, &GX_}) m->assign(nn, 0.0);
    for (auto* v : {&S_, &C_, &dS_, &dC_, &d2S_, &d2C_, &d2lnGamma_}) v->assign(static_cast<size_t>(n_), 0.0);
    termsT_ = -1.0;
}

// Reads one parameter, with 0 for a missing matrix, an index past its end or an undefined entry. A
// pair without parameters thus gets tau 0 and G 1, which is ideal behaviour. Negative indices are
// not checked.
double KYRNRTLHV::Pane(int k, int i, int j) const
{
    const TOVInteractionMatrix* m = GetMatrix();
    if (m == nullptr || k >= m->GetMatrixCount() || i >= m->GetCompoundCount() || j >= m->GetCompoundCount())
        return 0.0;
    const double v = m->GetValue(k, i, j);
    return v == kUndefinedValue ? 0.0 : v;
}

// Fills in acetonitrile pairs by the partner's family. The caller must have checked that the
// package and the matrix exist.
void KYRNRTLHV::EstimateAcetonitrilePairs()
{
    TOVInteractionMatrix* m = GetMatrix();
    const int n = std::min(package_->GetCompoundCount(), m->GetCompoundCount());
    if (m->GetMatrixCount() < 2 || casRow_ == kNotFound) return;
    int d = kNotFound;
    for (int c = 0; c < n && d == kNotFound; ++c)
        if (package_->CompoundStringValue(casRow_, c) == "75-05-8") d = c;
    if (d == kNotFound) return;
    const int panes = std::min(m->GetMatrixCount(), 4);
    for (int i = 0; i < n; ++i) {
        // Pane 1 in the direction (d, i) stands for the whole pair: once it has a value, the pair
        // is left as it is.
        if (i == d || m->GetValue(1, d, i) != kUndefinedValue) continue;
        const AcetonitrileEstimate* e =
            familyRow_ != kNotFound ? EstimateFor(package_->CompoundStringValue(familyRow_, i)) : nullptr;
        if (e == nullptr) continue;
        // In pane order: constant, 1 / T term, ln T term and alpha. Both directions get the same
        // numbers. For alkanes at 300 K, tau is 439.361 / 300, about 1.465, and G is exp(0.6 *
        // 1.465), about 2.41.
        const double values[4] = {0.0, e->a1, 0.0, e->alpha};
        for (int k = 0; k < panes; ++k) {
            m->SetParameter(d, i, k, values[k], e->source);
            m->SetParameter(i, d, k, values[k], e->source);
        }
    }
}

void KYRNRTLHV::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    MatrixCompoundAdded();
    if (package_ == nullptr) return;
    if (TOVInteractionMatrix* m = GetMatrix()) {
        // Has to run before the zero fill, since it writes only where the entry is still
        // undefined; after the fill it would find nothing to do.
        EstimateAcetonitrilePairs();
        const int n = std::min(package_->GetCompoundCount(), m->GetCompoundCount());
        for (int k = 0; k < m->GetMatrixCount(); ++k)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (m->GetValue(k, i, j) == kUndefinedValue) {
                        m->SetParameter(i, j, k, 0.0, kZeroDefault);
                        m->SetParameter(j, i, k, 0.0, kZeroDefault);
                    }
    }
    // The calculations stop early when n_ disagrees with the package's arrays, so the tables must
    // grow along with the compound list.
    Resize(package_->GetCompoundCount());
    bound_ = 1;
}

// tau and G depend on T only: kept while T and the parameters stay.
void KYRNRTLHV::TemperatureTerms(bool withDerivatives)
{
    const double T = package_->GetTemperature();
    // Tables built with derivatives serve both kinds of caller. Tables built without them do not
    // serve a derivative caller, even at the same temperature.
    if (T == termsT_ && (termsDerivatives_ || !withDerivatives)) return;
    const double invT = package_->GetInverseTemperature();
    const double lnT = package_->GetLnTemperature();
    const int n = n_;
    bool finite = true;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const size_t c = static_cast<size_t>(i) * n + j;
            const double a1 = Pane(1, i, j), a2 = Pane(2, i, j), al = Pane(3, i, j);
            const double t = Pane(0, i, j) + a1 * invT + a2 * lnT;
            tau_[c] = t;
            G_[c] = std::exp(-al * t);
            // G must also be above zero: an exponential that underflows to 0 could make a sum S
            // zero and the division by it meaningless. PureLnGamma reads this flag.
            finite = finite && std::isfinite(t) && std::isfinite(G_[c]) && G_[c] > 0.0;
            if (!withDerivatives) continue;
            // Derivatives of a1 / T + a2 ln T; the constant drops out. Alpha does not vary with
            // temperature, so those of G follow from the chain and product rules.
            dtau_[c] = a2 * invT - a1 * invT * invT;
            d2tau_[c] = 2.0 * a1 * invT * invT * invT - a2 * invT * invT;
            dG_[c] = -al * G_[c] * dtau_[c];
            d2G_[c] = -al * (G_[c] * d2tau_[c] + dG_[c] * dtau_[c]);
        }
    termsT_ = T;
    termsDerivatives_ = withDerivatives;
    termsFinite_ = finite;
}

double* KYRNRTLHV::CalculateVector()
{
    double* out = values_.get();
    const double* x = package_ != nullptr ? package_->GetComposition() : nullptr;
    if (out == nullptr || x == nullptr) return out;
    // Checks that the arrays can hold n_ entries. A smaller n is refused, not used in part,
    // because the tables are laid out with n_ as row length.
    const int n = std::min({n_, package_->GetStateArrayLength(), GetCompoundArrayLength()});
    if (n <= 0 || n != n_) return out;
    TemperatureTerms(false);
    // First pass: S_ and the ratio C_ must be complete for all j before the second pass, which
    // reads each of them for every i.
    for (int j = 0; j < n; ++j) {
        double s = 0.0, c = 0.0;
        for (int k = 0; k < n; ++k) {
            const size_t kj = static_cast<size_t>(k) * n + j;
            s += x[k] * G_[kj];
            c += x[k] * G_[kj] * tau_[kj];
        }
        S_[j] = s;
        C_[j] = c / s;  // C_j / S_j
    }
    for (int i = 0; i < n; ++i) {
        double v = C_[i];
        for (int j = 0; j < n; ++j) {
            const size_t ij = static_cast<size_t>(i) * n + j;
            // With two compounds at x = 0.5, both tau 1 and G 0.7408 across the pair, and 0 and 1
            // on the diagonal, S is 0.8704 and the ratio 0.4256. The two terms added here are
            // -0.2445 and 0.2445, so the result is 0.4256.
            v += x[j] * G_[ij] / S_[j] * (tau_[ij] - C_[j]);
        }
        out[i] = v;
    }
    return out;
}

// Value for compound i alone, without touching the package's composition or the shared sums. It
// reduces to tau_ii, hence 0 when the diagonal parameters are zero. On false, lnGamma is not
// written.
bool KYRNRTLHV::PureLnGamma(int i, double& lnGamma)
{
    if (package_ == nullptr) return false;
    const int n = std::min({n_, package_->GetStateArrayLength(), GetCompoundArrayLength()});
    if (n <= 0 || n != n_ || i < 0 || i >= n) return false;
    TemperatureTerms(false);
    if (!termsFinite_) return false;
    // CalculateVector's sums at x = e_i keep one term each.
    const size_t ii = static_cast<size_t>(i) * n + i;
    const double s = G_[ii];
    const double c = G_[ii] * tau_[ii] / s;
    lnGamma = c + G_[ii] / s * (tau_[ii] - c);
    return true;
}

double* KYRNRTLHV::CalculateVectorDT()
{
    double* d1 = valuesDT_.get();
    const double* x = package_ != nullptr ? package_->GetComposition() : nullptr;
    if (d1 == nullptr || x == nullptr) return d1;
    const int n = std::min({n_, package_->GetStateArrayLength(), GetCompoundArrayLength()});
    if (n <= 0 || n != n_) return d1;
    // Stamped once the checks have passed, so CalculateVectorDT2 can tell that the second
    // derivatives from this pass belong to the current state.
    derivativeStamps_[0] = package_->GetTemperatureCounter();
    derivativeStamps_[1] = package_->GetCompositionCounter();
    TemperatureTerms(true);
    // r_j = C_j / S_j with its derivatives; S and C as sums over k of x_k G_kj (tau_kj).
    std::vector<double>& r = C_;
    std::vector<double>& r1 = dC_;
    std::vector<double>& r2 = d2C_;
    for (int j = 0; j < n; ++j) {
        double s = 0.0, s1 = 0.0, s2 = 0.0, c = 0.0, c1 = 0.0, c2 = 0.0;
        for (int k = 0; k < n; ++k) {
            const size_t kj = static_cast<size_t>(k) * n + j;
            s += x[k] * G_[kj];
            s1 += x[k] * dG_[kj];
            s2 += x[k] * d2G_[kj];
            c += x[k] * G_[kj] * tau_[kj];
            c1 += x[k] * (dG_[kj] * tau_[kj] + G_[kj] * dtau_[kj]);
            c2 += x[k] * (d2G_[kj] * tau_[kj] + 2.0 * dG_[kj] * dtau_[kj] + G_[kj] * d2tau_[kj]);
        }
        S_[j] = s;
        dS_[j] = s1;
        d2S_[j] = s2;
        r[j] = c / s;
        // Quotient rule written with r itself: from r * s = c follow r' = (c' - r s') / s and r''
        // = (c'' - 2 r' s' - r s'') / s. The second needs r1, so the order of these lines matters.
        r1[j] = (c1 - r[j] * s1) / s;
        r2[j] = (c2 - 2.0 * r1[j] * s1 - r[j] * s2) / s;
    }
    double* v = values_.get();
    for (int i = 0; i < n; ++i) {
        double f = r[i], f1 = r1[i], f2 = r2[i];
        for (int j = 0; j < n; ++j) {
            const size_t ij = static_cast<size_t>(i) * n + j;
            // w is G_ij / S_j, and its derivatives follow the same quotient pattern as r above.
            // Composition is held constant throughout.
            const double w = G_[ij] / S_[j];
            const double w1 = (dG_[ij] - w * dS_[j]) / S_[j];
            const double w2 = (d2G_[ij] - 2.0 * w1 * dS_[j] - w * d2S_[j]) / S_[j];
            const double h = tau_[ij] - r[j], h1 = dtau_[ij] - r1[j], h2 = d2tau_[ij] - r2[j];
            f += x[j] * w * h;
            f1 += x[j] * (w1 * h + w * h1);
            f2 += x[j] * (w2 * h + 2.0 * w1 * h1 + w * h2);
        }
        // The plain values come out of the same pass and are refreshed too, when their array
        // exists.
        if (v != nullptr) v[i] = f;
        d1[i] = f1;
        d2lnGamma_[i] = f2;
    }
    return d1;
}

// Second derivatives are a by-product of CalculateVectorDT, which is rerun only if temperature or
// composition has changed since its last stamp. The pointer refers to a member array that a later
// pass overwrites.
double* KYRNRTLHV::CalculateVectorDT2()
{
    if (package_ != nullptr && (derivativeStamps_[0] != package_->GetTemperatureCounter() ||
                                derivativeStamps_[1] != package_->GetCompositionCounter()))
        CalculateVectorDT();
    return d2lnGamma_.empty() ? nullptr : d2lnGamma_.data();
}

// Fills out, which must hold n * n values, with the derivative of ln gamma_j by x_l, each mole
// fraction treated as independent. If a check fails, out is left as it was.
void KYRNRTLHV::CompositionDerivatives(double* out)
{
    const double* x = package_ != nullptr ? package_->GetComposition() : nullptr;
    if (out == nullptr || x == nullptr) return;
    const int n = std::min(n_, package_->GetStateArrayLength());
    if (n <= 0 || n != n_) return;
    TemperatureTerms(false);
    static const double kTiny = std::exp(-150.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const size_t c = static_cast<size_t>(i) * n + j;
            // A pair with a compound below exp(-150) is treated as ideal, with tau 0 and G 1. The
            // changed values go to separate tables, so the cached tau_ and G_ stay valid for the
            // other calculations.
            const bool trace = x[i] < kTiny || x[j] < kTiny;
            tauX_[c] = trace ? 0.0 : tau_[c];
            GX_[c] = trace ? 1.0 : G_[c];
        }
    for (int m = 0; m < n; ++m) {
        double s = 0.0, c = 0.0;
        for (int k = 0; k < n; ++k) {
            const size_t km = static_cast<size_t>(k) * n + m;
            s += x[k] * GX_[km];
            c += x[k] * GX_[km] * tauX_[km];
        }
        S_[m] = s;
        // Here C_ keeps the plain sum, not the ratio C / S stored by CalculateVector, which is why
        // the formulas below divide by S_ themselves.
        C_[m] = c;
    }
    // The matrix is symmetric, so the upper half is computed and mirrored. D gathers the change of
    // the S and C sums in each column m; the remaining terms come from x_l entering column j and
    // from the column l term of ln gamma_j.
    for (int j = 0; j < n; ++j)
        for (int l = j; l < n; ++l) {
            double D = 0.0;
            for (int m = 0; m < n; ++m) {
                const size_t jm = static_cast<size_t>(j) * n + m, lm = static_cast<size_t>(l) * n + m;
                D -= x[m] * GX_[jm] * GX_[lm] / (S_[m] * S_[m]) * (tauX_[jm] + tauX_[lm] - 2.0 * C_[m] / S_[m]);
            }
            const size_t jl = static_cast<size_t>(j) * n + l, lj = static_cast<size_t>(l) * n + j;
            const double v = D - GX_[lj] * C_[j] / (S_[j] * S_[j]) - GX_[jl] * C_[l] / (S_[l] * S_[l]) +
                             GX_[jl] * tauX_[jl] / S_[l] + GX_[lj] * tauX_[lj] / S_[j];
            out[jl] = v;
            out[lj] = v;
        }
}
