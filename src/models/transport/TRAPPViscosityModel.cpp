/*
 * Computes mixture viscosity by splitting the composition into compounds with m_ != 1 and the
 * rest, evaluating each group as a mixture of its own, and blending the logarithms. The
 * constructor loads constants and table rows; MixtureViscosity then sets each group's normalised
 * composition on the package before asking for its viscosity, and puts the full composition back
 * at the end. TrappGroupViscosity relies on that order, because its dilute-gas value comes from
 * the package while its corresponding state comes from the y it is given.
 */
#include "models/transport/TRAPPViscosityModel.h"

#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"
#include "models/pengrobinson/PackageStateGuard.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

namespace {
constexpr double kViscosityE1 = -14.113294896, kViscosityE2 = 968.22940153, kViscosityE3 = 13.686545032,
                 kViscosityE4 = -12511.628378, kViscosityE5 = 0.01689109444, kViscosityE6 = 43.527109444,
                 kViscosityE7 = 7659.4543472;
constexpr double kGroupThreshold = 1e-12;
}  // namespace

TRAPPViscosityModel::TRAPPViscosityModel(TOVPropertyPackage* package)
    : package_(package),
      empiricalIndex_(package != nullptr ? package->GetPropertyIndex("TovEmpirical1Viscosity") : kMissingIndex),
      casRow_(tov::StringRow(package, "CASN"))
{
    n_ = package != nullptr ? package->GetCompoundCount() : 0;
    const size_t n = static_cast<size_t>(n_);
    for (auto* v : {&tc_, &pc_, &w_, &mw_, &A_, &B_, &C_, &D_, &Th_, &Tl_}) v->assign(n, kUndefinedValue);
    m_.assign(n, 1.0);
    upper_.assign(n, {});
    lower_.assign(n, {});
    for (auto* v : {&f_, &h_, &M_}) v->assign(n * n, 0.0);
    for (auto* v : {&y_, &z_, &x_, &saved_}) v->assign(n, 0.0);
    const int tc = tov::DoubleRow(package, "CriticalTemperature"), pc = tov::DoubleRow(package, "CriticalPressure"),
              w = tov::DoubleRow(package, "AcentricFactor"), mw = tov::DoubleRow(package, "MolecularWeight");
    for (int i = 0; i < n_; ++i) {
        const size_t k = static_cast<size_t>(i);
        tc_[k] = tov::CompoundValue(package, i, tc);
        pc_[k] = tov::CompoundValue(package, i, pc);
        w_[k] = tov::CompoundValue(package, i, w);
        mw_[k] = tov::CompoundValue(package, i, mw);
        M_[k * n + k] = mw_[k];
    }
    for (int i = 0; i < n_; ++i) DetermineShapeParameters(i);
}

void TRAPPViscosityModel::DetermineShapeParameters(int i)
{
    // m_ = 1 doubles as the mark of the empirical group, so a row with m exactly 1 would also send
    // its compound there.
    if (!LookUpShapeParameters(i)) m_[static_cast<size_t>(i)] = 1.0;
}

bool TRAPPViscosityModel::LookUpShapeParameters(int i)
{
    if (casRow_ == kMissingIndex || i < 0 || i >= n_) return false;
    const TRAPPViscosityShapeRow* row = TRAPPViscosityShapeTable::Find(package_->CompoundStringValue(casRow_, i));
    if (row == nullptr) return false;
    const size_t k = static_cast<size_t>(i);
    A_[k] = row->A;
    B_[k] = row->B;
    C_[k] = row->C;
    D_[k] = row->D;
    m_[k] = row->m;
    Th_[k] = row->Th;
    Tl_[k] = row->Tl;
    // The end lines are worked out once here, so ShapeFactorF only has to evaluate slope / T +
    // intercept outside the range.
    upper_[k] = TRAPPViscosityShapeTable::LineAt(*row, row->Th);
    lower_[k] = TRAPPViscosityShapeTable::LineAt(*row, row->Tl);
    return true;
}

double TRAPPViscosityModel::ShapeFactorF(double T, int i) const
{
    const size_t k = static_cast<size_t>(i);
    if (tc_[k] > 1068.5 || w_[k] > 1.64) return 1.0;
    // Outside the range ln f is linear in 1/T, which keeps the C ln T and D T terms from running
    // away.
    if (T > Th_[k]) return BoundedExp(upper_[k].slope / T + upper_[k].intercept);
    if (T < Tl_[k]) return BoundedExp(lower_[k].slope / T + lower_[k].intercept);
    return BoundedExp(A_[k] + B_[k] / T + C_[k] * SafeLog(T) + D_[k] * T);
}

double TRAPPViscosityModel::ReferenceResidual(double T0, double rho0)
{
    const double rr = rho0 * kVc0;
    const double G1 = BoundedExp(kViscosityE1 + kViscosityE2 / T0);
    const double G2 = kViscosityE3 + kViscosityE4 / SafePow(T0, 1.5);
    const double G3 = kViscosityE5 + kViscosityE6 / T0 + kViscosityE7 / (T0 * T0);
    // At rho0 = 0 both density terms are zero and the result is G1 - G1 = 0. The G3 term also
    // vanishes where rr = 1, at rho0 near 4.93.
    return G1 * BoundedExp(SafePow(rho0, 0.1) * G2 + SafeSqrt(rho0) * (rr - 1.0) * G3) - G1;
}

double TRAPPViscosityModel::BoundedResidual(double P, double eta0)
{
    // With eta0 = 1e-5 the limits are R = -1e-4 and S = 1e-9. P = -5e-5 lies about halfway and
    // gives roughly 5e-10, so for positive eta0 the result never falls below U0.
    const double R = -10.0 * eta0, S = 0.0001 * eta0, U0 = 0.001 * S;
    if (P < R) return U0;
    if (P < S) return S * (R - P) / (R - S) + U0 * (P - S) / (R - S);
    return P;
}

double TRAPPViscosityModel::EmpiricalViscosity() const
{
    return tov::PropertyScalar(package_, empiricalIndex_);
}

double TRAPPViscosityModel::TrappGroupViscosity(const double* y, double T, double rho)
{
    const size_t n = static_cast<size_t>(n_);
    // Volume shape factors on the diagonal first, pairs from them.
    for (size_t i = 0; i < n; ++i) {
        // Compounds outside the group are skipped here and in the pair sums, so their missing
        // parameters and any diagonal left from an earlier call are not read.
        if (y[i] == 0.0) continue;
        const double Tr = T / tc_[i];
        h_[i * n + i] = (1.0 - (w_[i] - kW0) * (0.1436 - 0.2822 * SafeLog(Tr))) * (tc_[i] / kTc0) * (kPc0 / pc_[i]) *
                        m_[i];
        f_[i * n + i] = ShapeFactorF(T, static_cast<int>(i));
    }
    double hm = 0.0, fh = 0.0, F = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (y[i] == 0.0) continue;
        for (size_t j = 0; j <= i; ++j) {
            if (y[j] == 0.0) continue;
            const double hij =
                SafePow(SafePow(h_[i * n + i], 1.0 / 3.0) + SafePow(h_[j * n + j], 1.0 / 3.0), 3.0) / 8.0;
            const double Mij = 2.0 * mw_[i] * mw_[j] / (mw_[i] + mw_[j]);
            const double fij = SafeSqrt(f_[i * n + i] * f_[j * n + j]);
            // Only j <= i is visited, so unlike pairs carry the factor 2. For y = 0.25 and 0.75
            // the weights are 0.0625 + 0.375 + 0.5625 = 1.
            const double weight = (i == j ? 1.0 : 2.0) * y[i] * y[j];
            hm += weight * hij;
            fh += weight * fij * hij;
            F += weight * SafeSqrt(Mij * fij) * SafePow(hij, 4.0 / 3.0);
        }
    }
    Evaluation& e = last_;
    e.hm = hm;
    e.fm = fh / hm;
    e.Feta = F / (std::sqrt(kM0) * hm * hm);
    e.T0 = T / e.fm;
    e.rho0 = rho * hm;
    e.dEta = ReferenceResidual(e.T0, e.rho0);
    {
        // The inner block ends the guard's life right after the dilute-gas call, so pressure and
        // phase type are back before any return. T is not set here, so eta0 is taken at the
        // package's own temperature.
        tov::PackageStateGuard keep(package_, saved_);
        package_->SetPressure(101.325);
        package_->SetPhaseType(0);
        e.eta0 = EmpiricalViscosity();
    }
    if (e.eta0 == kUndefinedValue) return e.eta = kUndefinedValue;
    // dEta is in micro-Pa s, and 1e-6 brings it to the Pa s of eta0 before the floor compares
    // them.
    e.eta = e.eta0 + e.Feta * BoundedResidual(1e-6 * e.dEta, e.eta0);
    return e.eta;
}

double TRAPPViscosityModel::MixtureViscosity(const double* x, double T, double rho)
{
    if (package_ == nullptr || x == nullptr || package_->GetPropertyAt(empiricalIndex_) == nullptr)
        return kUndefinedValue;
    const size_t n = std::min(static_cast<size_t>(n_), static_cast<size_t>(tov::StateCompoundCount(package_)));
    // Works from a copy because x may point at the package's own composition, which the
    // SetComposition calls below overwrite.
    std::copy_n(x, n, x_.begin());
    double XT = 0.0, XE = 0.0;
    for (size_t i = 0; i < n; ++i) (m_[i] != 1.0 ? XT : XE) += x_[i];
    double LT = 0.0, LE = 0.0;
    bool known = true;
    // An absent group is skipped, which avoids dividing by a zero sum; its logarithm stays 0 and
    // adds nothing to the blend.
    if (XT > kGroupThreshold) {
        for (size_t i = 0; i < n; ++i) y_[i] = m_[i] != 1.0 ? x_[i] / XT : 0.0;
        package_->SetComposition(y_.data());
        const double eta = TrappGroupViscosity(y_.data(), T, rho);
        known = eta != kUndefinedValue;
        // For the missing marker this logarithm is NaN, but known is then false and the value is
        // not used.
        LT = std::log(eta);
    }
    if (known && XE > kGroupThreshold) {
        for (size_t i = 0; i < n; ++i) z_[i] = m_[i] == 1.0 ? x_[i] / XE : 0.0;
        package_->SetComposition(z_.data());
        const double eta = EmpiricalViscosity();
        known = eta != kUndefinedValue;
        LE = std::log(eta);
    }
    // Runs for known and unknown results alike, so the package gets its composition back either
    // way.
    package_->SetComposition(x_.data());
    // Equal shares of 1e-5 and 4e-5 blend to their geometric mean, 2e-5.
    return known ? std::exp(XE * LE + XT * LT) : kUndefinedValue;
}
