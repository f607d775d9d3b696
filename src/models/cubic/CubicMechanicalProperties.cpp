/*
 * Finds the one-fluid critical point of a cubic mixture by solving dP/dV = 0 for temperature at
 * the family's fixed V/b, then derives pressure, volume and ln phi there. CalculateScalar brackets
 * and refines the temperature, with AMixWithTDerivative supplying a(T) and its slope at each
 * trial. CalculateVector turns the stored results, plus the work arrays left by the last trial,
 * into ln phi. The reader and ln phi classes below hold no solver: they find the computing object
 * by name in Bind and copy from it. The value -12321 marks a missing result.
 */
#include "models/cubic/CubicMechanicalProperties.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/SafeMath.h"
#include "models/cubic/CubicZFactor.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Indexed by the NamedResult enum, so the order here must match it: the readers look a result up
// by kNamedResults[K].
const char* const kNamedResults[CubicMechanicalProperties::kNamedResultCount] = {"MecPc", "MecVc", "MecTc"};
constexpr int kBracketSteps = 1000;
// The bracket searches end where no critical point of a cubic mixture can
// lie: a million times below or above the pseudo-critical temperature. A
// mixture a(T) that turns negative in the cold (pair terms in 1/T) kept the
// lower search stepping to 1e-176 K, 1,000 alpha evaluations per ln phi.
constexpr double kBracketRange = 1e6;
constexpr int kNewtonSteps = 20;
constexpr int kBisectionSteps = 1000;

// Blocks of work_, one value per compound: s_i from the alpha vector, w_i = x_i times the sqrt(ac)
// row, d_i = w_i s_i, and the sum over j of (1 - k_ij) d_j. CalculateVector reads kS and kRowSum
// after the solve, so they must still belong to the final temperature.
enum WorkArray : int { kS, kW, kD, kRowSum, kWorkArrayCount };

}  // namespace

CubicMechanicalProperties::CubicMechanicalProperties(TOVPropertyPackage* package, const std::string& name,
                                                     const CubicFamilySpec& family)
    : TOVProperty(package, name), family_(family)
{
}

double CubicMechanicalProperties::VolumeRatio(const CubicFamilySpec& family)
{
    // V = beta b solves the critical conditions of P = RT/(V - b) - a/((V + e1 b)(V + e2 b)).
    const double e1 = family.EpsilonHigh(), e2 = family.EpsilonLow();
    const double r = SafePow((1.0 + e1) / (1.0 + e2), 1.0 / 3.0);
    return (r * e2 - e1) / (1.0 - r);
}

void CubicMechanicalProperties::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        zFactor_ = package_->GetPropertyByName(family_.ClassName("ZFactor"));
        alpha_ = package_->GetPropertyByName(family_.ClassName("Alpha"));
        bRow_ = package_->FindCompoundDoublePropIndex(family_.bRow);
        sqrtAcRow_ = package_->FindCompoundDoublePropIndex(family_.sqrtAcRow);
    }
    for (int k = 0; k < kNamedResultCount; ++k) {
        // An existing result of that name is reused, so the name is not added twice.
        if (FindExtraResult(kNamedResults[k]) == kNotFound) AddExtraResult(kNamedResults[k]);
        results_[k] = FindExtraResult(kNamedResults[k]);
    }
    ResizeWork();
    bound_ = 1;
}

// A change of compound count zeroes the block and may move it, so pointers from Work hold only
// until the next resize.
void CubicMechanicalProperties::ResizeWork()
{
    const int n = package_ != nullptr ? std::max(package_->GetCompoundCount(), 0) : 0;
    if (n == workCount_ && work_.size() == static_cast<size_t>(kWorkArrayCount) * n) return;
    work_.assign(static_cast<size_t>(kWorkArrayCount) * n, 0.0);
    workCount_ = n;
}

// The qualified calls skip virtual dispatch, so these handlers run this class's resize and
// invalidation even if a subclass overrides OnCompoundsExchanged.
void CubicMechanicalProperties::OnCompoundAdded(int) { CubicMechanicalProperties::OnCompoundsExchanged(0, 0); }
void CubicMechanicalProperties::OnCompoundDeleted(int) { CubicMechanicalProperties::OnCompoundsExchanged(0, 0); }
void CubicMechanicalProperties::OnCompoundMoved(int, int) { CubicMechanicalProperties::OnCompoundsExchanged(0, 0); }
void CubicMechanicalProperties::OnCompoundsExchanged(int, int)
{
    ResizeWork();
    Invalidate();
}

// Computes a as the sum of d_i d_j (1 - k_ij) over all pairs. The composition is not normalized,
// so a grows with the square of its sum. Without usable inputs both a and da/dT are 0 and the work
// arrays keep their old content.
double CubicMechanicalProperties::AMixWithTDerivative(double T, double& dadT)
{
    dadT = 0.0;
    // Must come before the alpha vectors and the inverse and log temperatures are read, since they
    // are taken at the package temperature.
    package_->SetTemperature(T);
    const double* x = package_->GetComposition();
    const double* g = alpha_ != nullptr ? alpha_->CalculateVector() : nullptr;
    const double* g1 = alpha_ != nullptr ? alpha_->CalculateVectorDT() : nullptr;
    const int n = std::min({workCount_, package_->GetStateArrayLength(),
                            alpha_ != nullptr ? alpha_->GetCompoundArrayLength() : 0});
    if (x == nullptr || g == nullptr || g1 == nullptr || n <= 0) return 0.0;
    double* s = Work(kS);
    double* w = Work(kW);
    double* d = Work(kD);
    double* r = Work(kRowSum);
    for (int i = 0; i < n; ++i) {
        s[i] = g[i];
        w[i] = x[i] * package_->CompoundDoubleValue(i, sqrtAcRow_);
        d[i] = w[i] * g[i];
    }
    // Only the panes the matrix has are read (the others count as 0); with
    // three symmetric panes only the upper triangle, each pair once.
    const tov::CubicPairReader pairs(zFactor_ != nullptr ? zFactor_->GetMatrix() : nullptr, n);
    const bool symmetric = pairs.UpperTriangleOnly();
    const double invT = package_->GetInverseTemperature();
    const double lnT = package_->GetLnTemperature();
    std::fill(r, r + n, 0.0);
    double a = 0.0, da = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = symmetric ? i : 0; j < n; ++j) {
            double k, dk;
            pairs.Evaluate(i, j, invT, lnT, k, dk);
            // Product rule on w_i w_j (1 - k) g_i g_j: the alpha slopes enter with (1 - k), the
            // pair slope dk with a minus sign.
            const double term = w[i] * w[j] * ((1.0 - k) * (g1[i] * g[j] + g[i] * g1[j]) - dk * g[i] * g[j]);
            r[i] += (1.0 - k) * d[j];
            // Each pair once: its mirror's row sum and term too.
            const bool mirrored = symmetric && j != i;
            // With two compounds the triangle visits (0,0), (0,1) and (1,1). The pair (0,1) feeds
            // both row sums here and counts twice in da, which equals the full four-term sum.
            if (mirrored) r[j] += (1.0 - k) * d[i];
            da += mirrored ? 2.0 * term : term;
        }
    }
    for (int i = 0; i < n; ++i) a += d[i] * r[i];
    dadT = da;
    return a;
}

double CubicMechanicalProperties::CalculateScalar()
{
    if (package_ == nullptr || zFactor_ == nullptr || alpha_ == nullptr) return -12321.0;
    // With unchanged stamps the fields and named results of the last solve stand.
    if (!RefreshStateStamps()) return -12321.0;
    ++solveCount_;
    ResizeWork();
    const double T0 = package_->GetTemperature();
    const double X = package_->GetCompositionSum();
    const double* x = package_->GetComposition();
    const double* tcs = package_->CriticalTemperatures();
    const int n = std::min(workCount_, package_->GetStateArrayLength());
    const double K = VolumeRatio(family_);
    double b = 0.0, Tpc = 0.0;
    for (int i = 0; x != nullptr && i < n; ++i) {
        b += x[i] * package_->CompoundDoubleValue(i, bRow_);
        if (tcs != nullptr) Tpc += x[i] * tcs[i];
    }
    // tcs is weighted with unnormalized fractions, so the sum is divided out; a zero sum is left
    // alone.
    if (X != 0.0 && X != 1.0) Tpc /= X;
    b_ = b;
    // Cleared first, so a state without a solution cannot show the previous critical point.
    tc_ = pc_ = -12321.0;
    vc_ = K * b;
    a_ = 0.0;

    bool solved = false;
    if (b > 0.0 && Tpc > 0.0) {
        const double delta = family_.Delta();
        const double C = 1.0 / (family_.EpsilonHigh() + K);
        const double D = 1.0 / (family_.EpsilonLow() + K);
        const double b2 = b * b;
        // P(T) = cT T + ca a(T) and its volume slope f(T) = fT T + fa a(T) at V = K b.
        const double fa = -(C * C - D * D) / (delta * b2 * b);
        const double fT = -tov::kCubicR * X / (b2 * (K - 1.0) * (K - 1.0));
        const double ca = (C - D) / (delta * b2);
        const double cT = tov::kCubicR * X / (b * (K - 1.0));
        double a = 0.0, da = 0.0;
        // Positive below the critical temperature, negative above it.
        const auto f = [&](double T) {
            a = AMixWithTDerivative(T, da);
            return a * fa + T * fT;
        };
        double TL = 2.0 / 3.0 * Tpc;
        double fL = f(TL);
        // Shrinking by 2/3 passes the millionfold range after 34 steps, and the doubling below
        // after 19, well before kBracketSteps.
        for (int k = 0; k < kBracketSteps && fL < 0.0 && TL * kBracketRange > Tpc; ++k) {
            TL *= 2.0 / 3.0;
            fL = f(TL);
        }
        double TU = 2.0 * Tpc;
        // When no positive lower value was found, 1.0 stands in for fU: the upper search is
        // skipped and the test below fails. A NaN fails that test too.
        double fU = fL < 0.0 ? 1.0 : f(TU);
        for (int k = 0; fL >= 0.0 && k < kBracketSteps && fU > 0.0 && TU < kBracketRange * Tpc; ++k) {
            TU *= 2.0;
            fU = f(TU);
        }
        if (fL >= 0.0 && fU <= 0.0) {
            double T = (TL < Tpc && Tpc < TU) ? Tpc : 0.5 * (TL + TU);
            // Scales the slope by Vc/Pc to make it dimensionless, or by Vc alone when the pressure
            // is below 1, which avoids dividing by a tiny, zero or negative value. It reads pc_,
            // so pc_ must be set first.
            const auto residual = [&](double fv) { return pc_ < 1.0 ? std::fabs(fv * vc_) : std::fabs(fv * vc_ / pc_); };
            for (int step = 0; step < kNewtonSteps; ++step) {
                const double fv = f(T);
                pc_ = a * ca + cT * T;
                double e = -tov::SafeDivide(fv, fT + fa * da);
                // A step that would leave the bracket goes halfway to the bound it crosses: with
                // TL = 200, T = 300 and e = -150, e becomes -50 and T moves to 250.
                if (T + e < TL)
                    e = 0.5 * (TL - T);
                else if (T + e > TU)
                    e = 0.5 * (TU - T);
                const double rho = residual(fv);
                const double sigma = std::fabs(e / T);
                if (rho < 1e-12 && sigma < 1e-12) {
                    solved = true;
                    break;
                }
                // The step is now too small to move T noticeably, so a looser residual is enough;
                // otherwise Newton has stalled.
                if (sigma < 1e-14) {
                    if (rho < 1e-9) {
                        solved = true;
                        break;
                    }
                    step = kNewtonSteps;  // on to the bisection
                } else if (fv * fL < 0.0) {
                    TU = T;
                } else {
                    TL = T;
                    fL = fv;
                }
                T += e;
            }
            if (!solved) {
                for (int k = 0; k < kBisectionSteps; ++k) {
                    const double previous = T;
                    T = 0.5 * (TL + TU);
                    const double fv = f(T);
                    pc_ = a * ca + cT * T;
                    const double rho = residual(fv);
                    const double sigma = std::fabs((previous - T) / T);
                    // The bracket 2/3 Tpc to 2 Tpc shrinks to this relative width in about 47
                    // halvings, and then the midpoint is accepted whatever its residual.
                    if ((rho < 1e-12 && sigma < 1e-12) || sigma < 1e-14) break;
                    if (fv * fL < 0.0) {
                        TU = T;
                    } else {
                        TL = T;
                        fL = fv;
                    }
                }
                solved = true;  // the last midpoint stands when the steps run out
            }
            tc_ = T;
            a_ = a;
        }
    }
    if (solved && X != 0.0 && X != 1.0) vc_ /= X;
    if (!solved) pc_ = tc_ = -12321.0;
    SetExtraResultValue(results_[kMecPc], pc_);
    SetExtraResultValue(results_[kMecVc], vc_);
    SetExtraResultValue(results_[kMecTc], tc_);
    // Trials moved the package temperature; callers must find it unchanged.
    package_->SetTemperature(T0);
    // The excursion through trial temperatures does not invalidate this result.
    stamps_[0] = package_->GetTemperatureCounter();
    return -12321.0;
}

double* CubicMechanicalProperties::CalculateVector()
{
    CalculateScalar();
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    const int n = std::min({workCount_, GetCompoundArrayLength(), package_->GetStateArrayLength()});
    // a_ must be positive because it divides the pair term below.
    if (tc_ == -12321.0 || pc_ == -12321.0 || !(a_ > 0.0)) {
        std::fill(out, out + std::max(n, 0), -12321.0);
        return out;
    }
    const double X = package_->GetCompositionSum();
    // The composition sum X cancels: for X = 2, b_ doubles and a_ quadruples while RT doubles, so
    // A, B, y and t stay the same. For SRK, Z is 1/3 and B is 0.0866.
    const double RT = X * tov::kCubicR * tc_;
    const double Z = pc_ * VolumeRatio(family_) * b_ / RT;
    const double B = pc_ * b_ / RT;
    const double A = a_ * pc_ / (RT * RT);
    const double delta = family_.Delta();
    const double u = family_.u;
    // ln((Z + eHigh B)/(Z + eLow B)) and ln(Z - B).
    const double L1 = -SafeLog((2.0 * Z + (u - delta) * B) / (2.0 * Z + (u + delta) * B));
    const double L2 = SafeLog(Z - B);
    const double e = tov::LnPhiClampThreshold();
    const double f = tov::LnPhiClampLimit();
    const double* s = Work(kS);
    const double* r = Work(kRowSum);
    for (int i = 0; i < n; ++i) {
        const double y = X * package_->CompoundDoubleValue(i, bRow_) / b_;
        const double t = 2.0 * X * package_->CompoundDoubleValue(i, sqrtAcRow_) * s[i] * r[i] / a_;
        out[i] = tov::SmoothClamp(L1 * (A / (delta * B)) * (y - t) + (Z - 1.0) * y - L2, e, f);
    }
    return out;
}

template <int K>
void CubicMechanicalReader<K>::Bind()
{
    if (bound_ != 0) return;
    mechanical_ =
        package_ != nullptr ? package_->GetPropertyByName(family_.ClassName("MechanicalProperties")) : nullptr;
    bound_ = 1;
}

template <int K>
double CubicMechanicalReader<K>::CalculateScalar()
{
    if (mechanical_ == nullptr) return scalarResult_ = -12321.0;
    // The second refresh after the solve takes up the counter that the trial temperatures moved;
    // without it the next call would see a changed state and go through the solve path again.
    if (!RefreshStateStamps()) return scalarResult_;
    mechanical_->CalculateScalar();
    // The computation moved the temperature counter.
    RefreshStateStamps();
    return scalarResult_ = mechanical_->GetExtraResult(mechanical_->FindExtraResult(kNamedResults[K]));
}

// The template bodies live in this source file, so each named result needs its instantiation here
// to link elsewhere.
template class CubicMechanicalReader<CubicMechanicalProperties::kMecPc>;
template class CubicMechanicalReader<CubicMechanicalProperties::kMecVc>;
template class CubicMechanicalReader<CubicMechanicalProperties::kMecTc>;

CubicMechanicalLnFugCoefc::CubicMechanicalLnFugCoefc(TOVPropertyPackage* package, const std::string& name,
                                                     const CubicFamilySpec& family)
    : TOVProperty(package, name), family_(family)
{
}

void CubicMechanicalLnFugCoefc::Bind()
{
    if (bound_ != 0) return;
    mechanical_ =
        package_ != nullptr ? package_->GetPropertyByName(family_.ClassName("MechanicalProperties")) : nullptr;
    bound_ = 1;
}

double* CubicMechanicalLnFugCoefc::CalculateVector()
{
    double* out = values_.get();
    if (mechanical_ == nullptr || out == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const double* src = mechanical_->CalculateVector();
    RefreshStateStamps();
    // Copies the shorter of the two lengths, so neither array is overrun if the counts differ; a
    // null source leaves the earlier values.
    const int n = std::min(GetCompoundArrayLength(), mechanical_->GetCompoundArrayLength());
    if (src != nullptr) std::copy_n(src, n, out);
    return out;
}
