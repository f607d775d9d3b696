// Stability-limit calculator: set-up, stability analysis and the point solvers.
#include "envelopes/TovStbLimit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/BoundedExp.h"
#include "foundation/CubicEOSKernels.h"
#include "foundation/numerics/SymmetricEigen.h"
#include "models/cubic/CubicLnFug.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

const char* StatusTextStbLimit(int status)
{
    switch (std::abs(status)) {
    case 0: return "Converged within acceptable tolerances.";
    case 3: return "Did not converge within the maximum number of iterations.";
    case 101: return "Method not implemented for this thermodynamic model.";
    case 102: return "Sum of input composition was less than or equal to zero.";
    case 111: return "Methods require at least one initial estimate method.";
    case 112: return "Estimates not implemented for standard temperature and pressure.";
    case 113: return "Estimation technique was not recognized.";
    case 131: return "No fixed variable selected for spinodal point calculation.";
    case 301: return "Failed to find smallest eigenvalue.  Calculation terminated.";
    case 501: return "Extrapolation step size is too small.";
    case 502: return "Failed to isolate critical point or discontinuity.";
    case 503: return "Fixed variable in extrapolation did not change.";
    case 504: return "Zero detected in scaling max step-size array.";
    case 505: return "No valid fixed variable was found.";
    case 506: return "PointCount was not large enough to store all calculated points.";
    case 507: return "Fixed variable in initialization could not change.";
    case 508: return "Unable to converge spinodal point on retries.";
    case 601: return "Volume root was less than or equal to volume boundary.";
    case 602: return "Temperature was less than or equal to 0 K.";
    case 801: return "Unexpected composition inconsistency.";
    case 999: return "Unexpected termination.";
    default: return "[ Message not found in GetMessage ]";
    }
}

}  // namespace

TovStbLimit::TovStbLimit(TOVPropertyPackage* package) : tiny_(std::exp(-150.0)), huge_(std::exp(150.0))
{
    solver2_.SetSize(2);
    AttachPackage(package);
}

TovStbLimit::~TovStbLimit() = default;

// Attaching the same package again, with unchanged name and compound count, keeps the cached
// pointers and arrays. Otherwise the pointers are cleared first, so a null package leaves an
// object for which Capable is false.
void TovStbLimit::AttachPackage(TOVPropertyPackage* package)
{
    if (package_ != nullptr && package != nullptr && package_ == package &&
        package_->GetPropertyPackageName() == package->GetPropertyPackageName() && n_ == package->GetCompoundCount())
        return;
    package_ = package;
    lnFugacity_ = nullptr;
    cubicLnFug_ = nullptr;
    zFactor_ = nullptr;
    criticalPressures_ = criticalTemperatures_ = nullptr;
    n_ = 0;
    if (package_ == nullptr) return;
    lnFugacity_ = package_->GetStdProperty(kStdLnFugacity);
    zFactor_ = package_->GetStdProperty(kStdZFactor);
    // Null when the model is not cubic; PolishCriticalPoint then goes straight to the refinement
    // by differences.
    cubicLnFug_ = dynamic_cast<CubicLnFug*>(lnFugacity_);
    criticalPressures_ = package_->CriticalPressures();
    criticalTemperatures_ = package_->CriticalTemperatures();
    n_ = std::max(package_->GetCompoundCount(), 0);
    AllocateCompoundArrays();
}

void TovStbLimit::AllocateCompoundArrays()
{
    const size_t n = static_cast<size_t>(n_);
    for (auto* v : {&x_, &u_, &dn_, &sqrtX_, &shifted_, &lnF_, &dLnFdT_, &dLnFdV_, &lnFS_, &dLnFdTS_, &dLnFdVS_})
        v->assign(n, 0.0);
    D_.assign(n * n, 0.0);
    B_.assign(n * n, 0.0);
    shiftedD_.assign(n * n, 0.0);
    eigenWork_.assign(2 * n * n, 0.0);
    uReference_.assign(n, 0.0);
    for (auto* v : {&termR_, &termRV_, &termRT_, &termT_}) v->assign(n, 0.0);
    bordered_.assign((n + 1) * (n + 1), 0.0);
    borderedRhs_.assign(n + 1, 0.0);
    borderedRows_.resize(n + 1);
    // Row pointers into the flat blocks, taken after the assigns above because those may move the
    // storage.
    for (size_t i = 0; i <= n; ++i) borderedRows_[i] = bordered_.data() + i * (n + 1);
    dRows_.resize(n);
    bRows_.resize(n);
    shiftedDRows_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        dRows_[i] = D_.data() + i * n;
        bRows_[i] = B_.data() + i * n;
        shiftedDRows_[i] = shiftedD_.data() + i * n;
    }
    for (auto& row : history_) row[0] = row[1] = 0.0;
    if (n_ > 0) solverN_.SetSize(n_);
}

bool TovStbLimit::Capable() const { return lnFugacity_ != nullptr && lnFugacity_->HasLnFugDerivatives(); }

std::string TovStbLimit::GetMessage(const std::string& method, int status) const
{
    return banner_ + " " + method + " : " + StatusTextStbLimit(status);
}

// Logarithm with a floor of -150, the logarithm of tiny_, so the cut causes no jump and zero or
// negative input stays finite.
double TovStbLimit::Floor(double value) const { return value < tiny_ ? -150.0 : std::log(value); }

// Stores the input in x_ as fractions. Entries below tiny_, negative ones included, become 0
// before summing, so 2, 2, -1 gives 0.5, 0.5, 0. The negated comparison also turns away a sum that
// is not a number. sqrtX_ has to follow x_, since the stability matrix and the step direction are
// scaled with it.
int TovStbLimit::PrepareComposition(const double* composition)
{
    if (n_ <= 0 || composition == nullptr) return -102;
    double sum = 0.0;
    for (int i = 0; i < n_; ++i) {
        x_[i] = composition[i] < tiny_ ? 0.0 : composition[i];
        sum += x_[i];
    }
    if (!(sum > 0.0)) return -102;
    if (sum != 1.0)
        for (double& v : x_) v /= sum;
    for (int i = 0; i < n_; ++i) sqrtX_[i] = std::sqrt(x_[i]);
    return 0;
}

// Gets the total volume from V = Z n R T / P. The composition, pressure, temperature and phase
// type set on the package are not restored afterwards.
double TovStbLimit::VolumeAtPT(double P, double T, const double* composition, int phaseType)
{
    if (package_ == nullptr || zFactor_ == nullptr) return -12321.0;
    package_->SetComposition(composition);
    package_->SetPressureUnclamped(P);
    package_->SetTemperature(T);
    package_->SetPhaseType(phaseType);
    const double Z = zFactor_->CalculateScalar();
    return Z * package_->GetCompositionSum() * gasConstant_ * T / P;
}

double TovStbLimit::PressureAtVT(const double* composition, int& hint, double V, double T)
{
    if (!Capable()) return -12321.0;
    double Z = 0.0;
    int reported = hint;
    lnFugacity_->CalculateLnFugDerivatives(composition, V, T, nullptr, hint, &reported, 0, &Z, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    hint = reported;
    return package_->GetCompositionSum() * Z * gasConstant_ * T / V;
}

// Evaluates the model at x_, V and T and fills covolume_, lnF_ and the requested derivatives for
// Analyse. If the model reports another phase type than hinted, a second pass runs with the
// reported one; a further disagreement only updates hint_.
bool TovStbLimit::BaseEvaluation(double V, double T, bool wantT, bool wantV, bool wantD, double& Z)
{
    for (int pass = 0; pass < 2; ++pass) {
        // A state the equation cannot evaluate (V at or below b) writes nothing.
        Z = std::numeric_limits<double>::quiet_NaN();
        int reported = hint_;
        lnFugacity_->CalculateLnFugDerivatives(x_.data(), V, T, &covolume_, hint_, &reported, 0, &Z, nullptr,
                                               nullptr, nullptr, lnF_.data(), wantT ? dLnFdT_.data() : nullptr,
                                               wantV ? dLnFdV_.data() : nullptr, wantD ? dRows_.data() : nullptr);
        lastReportedPhase_ = reported;
        if (!std::isfinite(Z)) return false;
        if (reported == hint_) break;
        hint_ = reported;
    }
    return true;
}

// Chooses the step along dn_ for the differences. The start value is halved until x + eps dn and x
// - eps dn are both non-negative: with x = 0.01, dn = 0.5 and a start of 0.05, the steps 0.05 and
// 0.025 overshoot and 0.0125 is taken. The size is not allowed below closeTolerance_, and the sign
// of the start is kept. directionSum_ must not be zero, which Analyse checks first.
double TovStbLimit::PerturbationSize() const
{
    double eps = perturbationBase_ / directionSum_;
    for (;;) {
        bool halved = false;
        for (int i = 0; i < n_; ++i)
            if (x_[i] + eps * dn_[i] < 0.0 || x_[i] - eps * dn_[i] < 0.0) {
                eps /= 2.0;
                halved = true;
                break;
            }
        if (std::fabs(eps) < closeTolerance_) return eps < 0.0 ? -closeTolerance_ : closeTolerance_;
        if (!halved) return eps;
    }
}

// Evaluates the model at the amounts x + eps dn and x - eps dn in an unchanged total volume. The
// total amount becomes L, for example 1.02 and 0.98 when eps times directionSum_ is 0.02, so the
// fractions and the molar volume are both divided by L. The weighted sums are kept for both sides,
// and the callers take differences of them.
bool TovStbLimit::ShiftedSums(double V, double T, bool wantG, bool wantH, bool wantK)
{
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? 1.0 : -1.0;
        const double L = 1.0 + s * epsilon_ * directionSum_;
        for (int i = 0; i < n_; ++i) shifted_[i] = (x_[i] + s * epsilon_ * dn_[i]) / L;
        int reported = hint_;
        double Z = std::numeric_limits<double>::quiet_NaN();
        lnFugacity_->CalculateLnFugDerivatives(shifted_.data(), V / L, T, nullptr, hint_, &reported, 0, &Z,
                                               nullptr, nullptr, nullptr, wantG ? lnFS_.data() : nullptr,
                                               wantK ? dLnFdTS_.data() : nullptr, wantH ? dLnFdVS_.data() : nullptr,
                                               nullptr);
        lastReportedPhase_ = reported;
        if (!std::isfinite(Z)) return false;
        double g = 0.0, h = 0.0, k = 0.0;
        for (int i = 0; i < n_; ++i) {
            if (wantG) g += dn_[i] * lnFS_[i];
            // The model differentiates by the molar volume V / L; dividing by L gives the
            // derivative by total volume.
            if (wantH) h += dn_[i] * dLnFdVS_[i] / L;
            if (wantK) k += dn_[i] * dLnFdTS_[i];
        }
        (side == 0 ? gPlus_ : gMinus_) = g;
        (side == 0 ? hPlus_ : hMinus_) = h;
        (side == 0 ? kPlus_ : kMinus_) = k;
    }
    return true;
}

// Scales D_ by sqrt(x_i x_j) and adds the identity, which is the ideal 1/x_i term under the same
// scaling. Nothing is divided by x, so an absent compound simply gives an identity row and column.
void TovStbLimit::FillStabilityMatrix()
{
    const size_t n = static_cast<size_t>(n_);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) B_[i * n + j] = sqrtX_[i] * sqrtX_[j] * D_[i * n + j] + (i == j ? 1.0 : 0.0);
}

// Finds the smallest eigenvalue of the stability matrix, its direction and the cubic form along
// it. BaseEvaluation must have run at the same V and T with D and with the derivatives that wantH
// and wantK ask for. On the spinodal the eigenvalue is zero; at a critical point the cubic form is
// zero as well. Returns 0, -301 without a usable direction, or -601 when a shifted state cannot be
// evaluated.
int TovStbLimit::Analyse(double V, double T, bool wantH, bool wantK)
{
    FillStabilityMatrix();
    solverN_.SetMatrix(bRows_.data(), n_);
    std::copy(x_.begin(), x_.end(), u_.begin());
    if (solverN_.SmallestEigenpair(&lambda_, u_.data()) != 0) return -301;
    directionSum_ = g0_ = h0_ = k0_ = 0.0;
    for (int i = 0; i < n_; ++i) {
        // Turns the eigenvector of the scaled matrix into a change of amounts. It is 0 for an
        // absent compound, which therefore cannot be pushed below zero.
        dn_[i] = sqrtX_[i] * u_[i];
        directionSum_ += dn_[i];
        g0_ += dn_[i] * lnF_[i];
        if (wantH) h0_ += dn_[i] * dLnFdV_[i];
        if (wantK) k0_ += dn_[i] * dLnFdT_[i];
    }
    // A direction without net amount has no perturbation that keeps the sum.
    if (directionSum_ == 0.0 || !std::isfinite(directionSum_)) return -301;
    epsilon_ = PerturbationSize();
    if (!ShiftedSums(V, T, true, wantH, wantK)) return -601;
    // Second difference of g along dn_, a small remainder of larger terms. Below
    // relativeTolerance_ of the largest it is taken as rounding noise and set to 0, before the
    // division by epsilon_ squared would magnify it.
    double R3 = gPlus_ + gMinus_ - 2.0 * g0_;
    const double largest = std::max({std::fabs(gPlus_), std::fabs(gMinus_), std::fabs(g0_)});
    if (largest != 0.0 && std::fabs(R3) / largest < relativeTolerance_) R3 = 0.0;
    cubicForm_ = R3 / (epsilon_ * epsilon_);
    return 0;
}

// Turns the worst ratio of proposed to allowed step into one common factor of at most 1. The
// unknowns are logarithms, so the limits are relative: factors 1.2 for V - b and 1.1 for T with
// two unknowns; with one, 1.05 for T at fixed volume and 1.1 for V - b at fixed temperature. Steps
// of 0.3646 and 0.05 give ratios of 2 and 0.52, so both are halved.
double TovStbLimit::MaxStepRatio(int count, int fixed)
{
    if (count == 2) {
        maxStep_[0] = std::log(1.2);
        maxStep_[1] = std::log(1.1);
    } else {
        maxStep_[0] = fixed == kVolumeVariable ? std::log(1.05) : fixed == kTemperatureVariable ? std::log(1.1) : 0.0;
    }
    double ratio = 0.0;
    for (int i = 0; i < count; ++i)
        ratio = std::max(ratio, maxStep_[i] != 0.0 ? std::fabs(dy_[i] / maxStep_[i]) : huge_);
    stepFactor_ = ratio > 1.0 ? 1.0 / ratio : 1.0;
    return stepFactor_;
}

// Accepts on either of two tests. The first wants small residuals and steps below an absolute
// tolerance in V - b or T, translated to logarithms: 0.01 K at 300 K is 3.3e-5. The second allows
// a looser residual if the steps are small relative to y_. F_, dy_ and y_ must be from one
// iteration, so it has to run before y_ is advanced.
bool TovStbLimit::IsConverged(int count, int fixed) const
{
    double tolerance[2];
    for (int i = 0; i < count; ++i) {
        const bool isVolume = count == 2 ? i == 0 : fixed == kTemperatureVariable;
        const double yi = y_[i] == 0.0 ? tiny_ : y_[i];
        const double z = BoundedExp(yi);
        const double delta = isVolume ? volumeTolerance_ : temperatureTolerance_;
        const double up = std::fabs(Floor(z + delta) - yi);
        // If the tolerance reaches the value itself there is no positive lower neighbour, and
        // huge_ lets the upward distance decide.
        const double down = z - delta <= 0.0 ? huge_ : std::fabs(yi - Floor(z - delta));
        tolerance[i] = count == 2 && !isVolume ? up : std::min(up, down);
    }
    bool tight = true;
    for (int i = 0; i < count; ++i)
        tight = tight && std::fabs(F_[i]) <= residualTolerance_ && std::fabs(dy_[i]) <= tolerance[i];
    if (tight) return true;
    for (int i = 0; i < count; ++i) {
        if (std::fabs(y_[i]) > tiny_ && std::fabs(dy_[i] / y_[i]) > relativeTolerance_) return false;
        if (std::fabs(F_[i]) > looseResidualTolerance_) return false;
    }
    return true;
}

// Compares a1 with a2 and b1 with b2 relative to their means: 100 against 102 gives 2 / 101, about
// 0.0198. A mean near zero skips the comparison, which avoids dividing by it.
bool TovStbLimit::WithinRelativeTolerance(double a1, double b1, double a2, double b2, double tolerance) const
{
    for (auto [a, b] : {std::pair{a1, a2}, std::pair{b1, b2}}) {
        const double mean = std::fabs(a + b) / 2.0;
        if (mean < tiny_) continue;
        if (std::fabs(a - b) / mean > tolerance) return false;
    }
    return true;
}

// Evaluates both critical conditions for PolishByDifferences: lambda from a symmetric eigenvalue
// solver, the cubic form as a central difference of the quadratic form. With aligned set, u_ is
// turned to the side of uReference_, because the sign of an eigenvector is arbitrary and the cubic
// form changes sign with it.
bool TovStbLimit::SmoothCriticality(double V, double T, bool aligned, double& lambda, double& cubic, double& Z)
{
    if (!BaseEvaluation(V, T, false, false, true, Z)) return false;
    const int n = n_;
    FillStabilityMatrix();
    if (SmallestSymmetricEigenpair(n, B_.data(), eigenWork_.data(), lambda, u_.data()) != 0) return false;
    if (aligned) {
        double dot = 0.0;
        for (int i = 0; i < n; ++i) dot += u_[i] * uReference_[i];
        if (dot < 0.0)
            for (double& u : u_) u = -u;
    }
    double sum = 0.0;
    // Each amount moves by at most a tenth of itself; 1e-4 keeps the
    // truncation error of the difference near 1e-8 of the form.
    double s = 1e-4;
    for (int i = 0; i < n; ++i) {
        dn_[i] = sqrtX_[i] * u_[i];
        sum += dn_[i];
        // For x = 1e-5 and dn = 0.1 this gives s = 1e-5.
        if (x_[i] > 0.0 && dn_[i] != 0.0) s = std::min(s, 0.1 * x_[i] / std::fabs(dn_[i]));
    }
    // d/ds of dn' M(x + s dn) dn, with M the amount derivatives of ln f at
    // fixed total volume including the ideal 1/n_i; M of the shifted amounts
    // is that of the unit amount at V / L divided by L.
    double q[2] = {};
    for (int side = 0; side < 2; ++side) {
        const double sign = side == 0 ? 1.0 : -1.0;
        const double L = 1.0 + sign * s * sum;
        for (int i = 0; i < n; ++i) shifted_[i] = (x_[i] + sign * s * dn_[i]) / L;
        int reported = hint_;
        double Zs = std::numeric_limits<double>::quiet_NaN();
        lnFugacity_->CalculateLnFugDerivatives(shifted_.data(), V / L, T, nullptr, hint_, &reported, 0, &Zs, nullptr,
                                               nullptr, nullptr, lnFS_.data(), nullptr, nullptr,
                                               shiftedDRows_.data());
        if (!std::isfinite(Zs)) return false;
        double form = 0.0;
        for (int i = 0; i < n; ++i) {
            // An absent compound also has dn = 0, and the ideal term below would divide zero by
            // zero.
            if (x_[i] <= 0.0) continue;
            double row = 0.0;
            for (int j = 0; j < n; ++j) row += shiftedD_[static_cast<size_t>(i * n + j)] * dn_[j];
            form += dn_[i] * row / L + dn_[i] * dn_[i] / (x_[i] + sign * s * dn_[i]);
        }
        q[side] = form;
    }
    cubic = (q[0] - q[1]) / (2.0 * s);
    return std::isfinite(lambda) && std::isfinite(cubic);
}

// Newton iteration on lambda = 0 and cubic = 0 in ln(V - b) and ln T, with a Jacobian from forward
// differences. The logarithms keep V above b and T above 0. V, T and P are written only on
// success, so a false return leaves the accepted point in place.
bool TovStbLimit::PolishByDifferences(double& V, double& T, double& P)
{
    double lambda = 0.0, cubic = 0.0, Z = 0.0;
    if (!SmoothCriticality(V, T, false, lambda, cubic, Z)) return false;
    // Held fixed during the iteration: each evaluation passes covolume_ to the model again, and
    // ln(V - b) must keep one meaning.
    const double b = covolume_;
    if (!(V - b > 0.0)) return false;
    std::copy(u_.begin(), u_.end(), uReference_.begin());
    double y[2] = {std::log(V - b), std::log(T)};
    constexpr double kDifference = 1e-7;
    constexpr double kMaxStep = 0.02;
    constexpr int kMaxSteps = 30;
    bool converged = false;
    for (int step = 0; step < kMaxSteps && !converged; ++step) {
        const double F[2] = {lambda, cubic};
        double J[2][2];
        for (int k = 0; k < 2; ++k) {
            double shiftedY[2] = {y[0], y[1]};
            shiftedY[k] += kDifference;
            double l = 0.0, c = 0.0, z = 0.0;
            // Uses the same reference vector as the base point. A flipped eigenvector would
            // reverse the cubic form and spoil the difference.
            if (!SmoothCriticality(b + std::exp(shiftedY[0]), std::exp(shiftedY[1]), true, l, c, z)) return false;
            J[0][k] = (l - lambda) / kDifference;
            J[1][k] = (c - cubic) / kDifference;
        }
        const double det = J[0][0] * J[1][1] - J[0][1] * J[1][0];
        if (det == 0.0 || !std::isfinite(det)) return false;
        // Cramer's rule for J dy = -F. The cap below shrinks both parts by the same factor: a
        // largest step of 0.08 scales them by 0.25.
        double dy[2] = {-(J[1][1] * F[0] - J[0][1] * F[1]) / det, -(J[0][0] * F[1] - J[1][0] * F[0]) / det};
        const double largest = std::max(std::fabs(dy[0]), std::fabs(dy[1]));
        if (largest > kMaxStep)
            for (double& d : dy) d *= kMaxStep / largest;
        y[0] += dy[0];
        y[1] += dy[1];
        // Supplies lambda and cubic for the next pass and, after the last step, the Z from which
        // the pressure is computed.
        if (!SmoothCriticality(b + std::exp(y[0]), std::exp(y[1]), true, lambda, cubic, Z)) return false;
        std::copy(u_.begin(), u_.end(), uReference_.begin());
        // Judged on the step before capping, so a capped step cannot pass for convergence.
        converged = largest < 1e-11;
    }
    if (!converged) return false;
    const double polishedV = b + std::exp(y[0]);
    const double polishedT = std::exp(y[1]);
    // A point far from the accepted one is another root, not a refinement.
    if (std::fabs(polishedT - T) > 0.5 || std::fabs(std::log(polishedV / V)) > 0.05) return false;
    V = polishedV;
    T = polishedT;
    P = gasConstant_ * Z * T / V;
    return true;
}

// Closed-form counterpart of SmoothCriticality: F gets the two conditions, J their derivatives by
// ln(V - b) and ln T. D_ must belong to the given V and T; with analysed set, the B_, u_ and
// lambda_ left by Analyse are reused as well. A false return makes PolishCriticalPoint fall back
// on differences.
bool TovStbLimit::AnalyticCriticality(double V, double T, double b, bool analysed, double F[2], double J[2][2])
{
    const int n = n_;
    const size_t sn = static_cast<size_t>(n);
    double lambda = lambda_;
    if (!analysed) {
        FillStabilityMatrix();
        solverN_.SetMatrix(bRows_.data(), n);
        if (solverN_.SmallestEigenpair(&lambda, u_.data()) != 0 || !std::isfinite(lambda)) return false;
    }
    double dot = 0.0;
    for (int i = 0; i < n; ++i) dot += u_[i] * uReference_[i];
    if (dot < 0.0)
        for (double& u : u_) u = -u;
    for (int i = 0; i < n; ++i) dn_[i] = sqrtX_[i] * u_[i];
    CubicCriticalityOutput terms;
    terms.r = termR_;
    terms.rV = termRV_;
    terms.rT = termRT_;
    terms.t = termT_;
    if (!cubicLnFug_->CriticalityTerms(x_.data(), V, T, dn_.data(), terms)) return false;
    if (analysed) {
        // B u = u + sqrt(x) (D dn): the closed form must agree with the
        // model's own amount derivatives.
        double largest = 1.0, worst = 0.0;
        for (size_t i = 0; i < sn; ++i) {
            double row = 0.0;
            for (size_t j = 0; j < sn; ++j) {
                row += B_[i * sn + j] * u_[j];
                largest = std::max(largest, std::fabs(B_[i * sn + j]));
            }
            worst = std::max(worst, std::fabs(row - u_[i] - sqrtX_[i] * termR_[i]));
        }
        // The limit scales with the largest matrix element, but at least with 1. The negated
        // comparison also fails on a value that is not a number.
        if (!(worst <= 1e-9 * largest)) return false;
    }
    // The ideal part of the third-order terms; it depends on neither V nor T.
    double cubic = terms.cubic;
    for (int i = 0; i < n; ++i)
        if (x_[i] > 0.0) {
            const double ratio = dn_[i] / x_[i];
            // The second derivative of ln n is -1/n^2; it is weighted with dn twice for termT_ and
            // three times for the cubic form.
            termT_[i] -= ratio * ratio;
            cubic -= ratio * ratio * dn_[i];
        }
    // Derivatives of the eigenpair: dlambda = dn' dH dn and (B - lambda) du =
    // -(dB - dlambda) u with u' du = 0, solved as one bordered system.
    const double* rates[2] = {termRV_.data(), termRT_.data()};
    double dLambda[2] = {};
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < n; ++i) dLambda[k] += dn_[i] * rates[k][i];
    // B - lambda alone is singular, since u_ is its null vector. Bordering it with u_ makes it
    // solvable for a simple eigenvalue, and the last row enforces u' du = 0.
    const size_t m = sn + 1;
    for (size_t i = 0; i < sn; ++i) {
        for (size_t j = 0; j < sn; ++j) bordered_[i * m + j] = B_[i * sn + j] - (i == j ? lambda : 0.0);
        bordered_[i * m + sn] = u_[i];
        bordered_[sn * m + i] = u_[i];
    }
    bordered_[sn * m + sn] = 0.0;
    solverBordered_.SetMatrix(borderedRows_.data(), n + 1);
    solverBordered_.DecomposeLU();
    if (solverBordered_.Status() == 0) return false;
    const double dCubic[2] = {terms.dCubicdV, terms.dCubicdT};
    // Chain rule for the logarithmic unknowns: a derivative by ln(V - b) is V - b times the one by
    // V, and likewise with T.
    const double scale[2] = {V - b, T};
    for (int k = 0; k < 2; ++k) {
        // dB u equals sqrtX_ times the rate vector, so dB itself need not be formed.
        for (int i = 0; i < n; ++i) borderedRhs_[i] = -(sqrtX_[i] * rates[k][i] - dLambda[k] * u_[i]);
        borderedRhs_[sn] = 0.0;
        solverBordered_.SetRightHandSide(borderedRhs_.data());
        solverBordered_.BackSubstitute();
        const double* du = solverBordered_.RightHandSide() + 1;
        double turn = 0.0;
        for (int i = 0; i < n; ++i) turn += termT_[i] * sqrtX_[i] * du[i];
        J[0][k] = scale[k] * dLambda[k];
        // The cubic form is symmetric in its three factors dn. A turning eigenvector therefore
        // adds three times the form with one dn replaced by its derivative, sqrtX_ du.
        J[1][k] = scale[k] * (dCubic[k] + 3.0 * turn);
    }
    F[0] = lambda;
    F[1] = cubic;
    return std::isfinite(cubic) && std::isfinite(J[0][0]) && std::isfinite(J[0][1]) && std::isfinite(J[1][0]) &&
           std::isfinite(J[1][1]);
}

// Same iteration as PolishByDifferences, with exact derivatives. The first pass takes D_, B_, u_
// and lambda_ as they stand, so Analyse must have run at this V and T with no other evaluation in
// between. V, T and P are written only at the end.
bool TovStbLimit::PolishAnalytically(double& V, double& T, double& P)
{
    const double b = covolume_;
    if (!(V - b > 0.0) || !(T > 0.0)) return false;
    std::copy(u_.begin(), u_.end(), uReference_.begin());
    double y[2] = {std::log(V - b), std::log(T)};
    double Vk = V, Tk = T, Z = 0.0;
    constexpr double kMaxStep = 0.02;
    constexpr int kMaxSteps = 30;
    bool converged = false;
    for (int step = 0; step < kMaxSteps && !converged; ++step) {
        if (step > 0) {
            // D and a temperature derivative, which the closed-form terms are built on.
            int reported = hint_;
            double dZdT = 0.0;
            Z = std::numeric_limits<double>::quiet_NaN();
            lnFugacity_->CalculateLnFugDerivatives(x_.data(), Vk, Tk, nullptr, hint_, &reported, 0, &Z, &dZdT, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr, dRows_.data());
            if (!std::isfinite(Z)) return false;
            hint_ = reported;
        }
        double F[2], J[2][2];
        if (!AnalyticCriticality(Vk, Tk, b, step == 0, F, J)) return false;
        std::copy(u_.begin(), u_.end(), uReference_.begin());
        const double det = J[0][0] * J[1][1] - J[0][1] * J[1][0];
        if (det == 0.0 || !std::isfinite(det)) return false;
        double dy[2] = {-(J[1][1] * F[0] - J[0][1] * F[1]) / det, -(J[0][0] * F[1] - J[1][0] * F[0]) / det};
        const double largest = std::max(std::fabs(dy[0]), std::fabs(dy[1]));
        // With exact derivatives the error after a step is of the order of
        // its square: after one below 1e-8 the point is final to rounding
        // and only its pressure is still wanted.
        converged = largest < 1e-8;
        if (largest > kMaxStep)
            for (double& d : dy) d *= kMaxStep / largest;
        y[0] += dy[0];
        y[1] += dy[1];
        Vk = b + std::exp(y[0]);
        Tk = std::exp(y[1]);
    }
    if (!converged) return false;
    // A point far from the accepted one is another root, not a refinement.
    if (std::fabs(Tk - T) > 0.5 || std::fabs(std::log(Vk / V)) > 0.05) return false;
    // The Z at hand belongs to the state before the final step, so the pressure needs one more
    // evaluation at the new V and T.
    int reported = hint_;
    Z = std::numeric_limits<double>::quiet_NaN();
    lnFugacity_->CalculateLnFugDerivatives(x_.data(), Vk, Tk, nullptr, hint_, &reported, 0, &Z, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!std::isfinite(Z)) return false;
    V = Vk;
    T = Tk;
    P = gasConstant_ * Z * T / V;
    return true;
}

// Tries the closed form first for a cubic model, working on copies. The differences then start
// again from V and T and recompute their own eigenvector. If both fail, the point stays as the
// Newton search left it.
bool TovStbLimit::PolishCriticalPoint(double& V, double& T, double& P)
{
    if (cubicLnFug_ != nullptr) {
        double aV = V, aT = T, aP = P;
        if (PolishAnalytically(aV, aT, aP)) {
            V = aV;
            T = aT;
            P = aP;
            return true;
        }
    }
    return PolishByDifferences(V, T, P);
}

// Solves for a zero eigenvalue and a zero cubic form by damped Newton in ln(V - b) and ln T, from
// each requested start. P and T are the start values when the user estimate is selected and carry
// the result back; a negative status sets both to 0.
int TovStbLimit::CalculateCriticalPoint(double& T, std::string& message, int options, const double* composition,
                                        double& P)
{
    const char* method = "CalculateCriticalPoint";
    int status = 0;
    double outT = 0.0, outP = 0.0;
    if (!Capable()) {
        status = -101;
    } else {
        status = PrepareComposition(composition);
    }
    double estimates[2][2];
    int estimateCount = 0;
    if (status == 0) {
        if ((options & kStandardStateEstimate) != 0) {
            status = -112;
        } else {
            if ((options & kUserEstimate) != 0) {
                estimates[estimateCount][0] = P;
                estimates[estimateCount++][1] = T;
            }
            if ((options & kMixingRuleEstimate) != 0) {
                if (criticalPressures_ == nullptr || criticalTemperatures_ == nullptr) {
                    status = -113;
                } else {
                    double pc = 0.0, tc = 0.0;
                    // Mole-fraction averages: fractions 0.4 and 0.6 with critical temperatures 200
                    // and 400 start at 320.
                    for (int i = 0; i < n_; ++i) {
                        pc += x_[i] * criticalPressures_[i];
                        tc += x_[i] * criticalTemperatures_[i];
                    }
                    estimates[estimateCount][0] = pc;
                    estimates[estimateCount++][1] = tc;
                }
            }
            if (status == 0 && estimateCount == 0) status = -111;
        }
    }
    // Input errors skip the loop, while a solver failure such as -3 or -601 from one estimate
    // still lets the next one run.
    for (int e = 0; status != -101 && status != -102 && status != -111 && status != -112 && status != -113 &&
                    e < estimateCount;
         ++e) {
        status = -3;
        double Tk = estimates[e][1];
        double Pk = estimates[e][0];
        double V = VolumeAtPT(Pk, Tk, x_.data(), 0);
        hint_ = 0;
        int counter = 0;
        for (;;) {
            // The first pass uses the volume from VolumeAtPT; later ones rebuild V and T from the
            // advanced logarithms.
            if (counter > 0) {
                V = BoundedExp(y_[0]) + covolume_;
                Tk = BoundedExp(y_[1]);
            }
            double Z = 0.0;
            if (!BaseEvaluation(V, Tk, true, true, true, Z)) {
                status = -601;
                break;
            }
            ++counter;
            Pk = gasConstant_ * Z * Tk / V;
            const int analysed = Analyse(V, Tk, true, true);
            if (analysed < 0) {
                status = analysed;
                break;
            }
            if (V - covolume_ <= 0.0) {
                status = -601;
                break;
            }
            if (Tk <= 0.0) {
                status = -602;
                break;
            }
            y_[0] = Floor(V - covolume_);
            y_[1] = Floor(Tk);
            // Negated, so that solving J dy = F yields the correction to add to y_.
            F_[0] = -lambda_;
            F_[1] = -cubicForm_;
            const double Vb = V - covolume_;
            const double e2 = epsilon_ * epsilon_;
            // No further model calls are needed, as the shifted sums already hold the V and T
            // derivatives on both sides. Their first difference along dn_ is the slope of the
            // eigenvalue, their second difference the slope of the cubic form. Vb and Tk convert
            // both to the logarithmic unknowns.
            J_[0][0] = Vb * (hPlus_ - hMinus_) / (2.0 * epsilon_);
            J_[0][1] = Tk * (kPlus_ - kMinus_) / (2.0 * epsilon_);
            J_[1][0] = Vb * (hPlus_ + hMinus_ - 2.0 * h0_) / e2;
            J_[1][1] = Tk * (kPlus_ + kMinus_ - 2.0 * k0_) / e2;
            const double* rows[2] = {J_[0], J_[1]};
            solver2_.SetMatrix(rows, 2);
            solver2_.SetRightHandSide(F_);
            solver2_.Solve(dy_);
            // A singular system can give a step that is not finite. Replacing it by huge_ drives
            // the step factor towards 0, where the next test gives up.
            for (double& d : dy_)
                if (!std::isfinite(d)) d = huge_;
            MaxStepRatio(2, 0);
            // A counter beyond the limit doubles as the failure mark: it ends the loop, skips the
            // polish and forces -3 even if the convergence test passes. With maxIterations_ at 50,
            // the step factor must be at least 0.0004.
            if (stepFactor_ < 1.0 / (maxIterations_ * maxIterations_) || std::fabs(Vb) < relativeTolerance_ ||
                std::fabs(Pk) > pressureLimit_ || std::fabs(Tk) < minTemperature_)
                counter = maxIterations_ + 1;
            const bool converged = IsConverged(2, 0);
            if (converged) status = 0;
            if (counter > maxIterations_ || converged) break;
            // The loop is left before this line, so V and Tk are still the state Analyse saw, as
            // PolishAnalytically requires.
            for (int i = 0; i < 2; ++i) y_[i] += stepFactor_ * dy_[i];
        }
        // The step test leaves the point uncertain by up to its 0.01 K, and
        // the finite-difference conditions it solves are too noisy to go
        // further: the point is finished on conditions smooth in (V, T), so
        // that it no longer depends on the start.
        if (status == 0 && counter <= maxIterations_) PolishCriticalPoint(V, Tk, Pk);
        if (counter > maxIterations_)
            status = -3;
        else if (status >= 0 && Pk <= 0.0)
            status = -603;
        outT = Tk;
        outP = Pk;
    }
    if (status >= 0) {
        T = outT;
        P = outP;
    } else {
        T = P = 0.0;
    }
    message = GetMessage(method, status);
    return status;
}

// Finds a zero eigenvalue with one unknown: T at fixed volume, or V - b at fixed temperature;
// volume wins if both options are set. V and T supply the start, P is output only, and C receives
// the cubic form at the solution. On failure V, T, P and C become 0 while phaseType keeps its
// value.
int TovStbLimit::CalculateSpinodalPoint(double& V, double& T, int options, const double* composition, double& P,
                                        double& C, int& phaseType, std::string& message)
{
    const char* method = "CalculateSpinodalPoint";
    variableCount_ = 1;
    int status = 0;
    int fixed = 0;
    if (!Capable()) {
        status = -101;
    } else if ((options & kOwnComposition) != 0) {
        // This option skips the preparation of x_, so only that very array is accepted; even an
        // equal copy gives -801.
        if (composition != x_.data()) status = -801;
    } else {
        status = PrepareComposition(composition);
    }
    if (status == 0) {
        if ((options & kVolumeFixed) != 0)
            fixed = kVolumeVariable;
        else if ((options & kTemperatureFixed) != 0)
            fixed = kTemperatureVariable;
        else
            status = -131;
    }
    if (status == 0) {
        if ((options & kStandardStateEstimate) != 0)
            status = -112;
        else if ((options & kUserEstimate) == 0)
            status = -111;
    }
    double Vk = V, Tk = T, Pk = 0.0;
    if (status == 0) {
        status = -3;
        hint_ = phaseType;
        int counter = 0;
        for (;;) {
            if (counter > 0) {
                if (fixed == kVolumeVariable)
                    Tk = BoundedExp(y_[0]);
                else
                    Vk = BoundedExp(y_[0]) + covolume_;
            }
            double Z = 0.0;
            // Requests only the derivative by the unknown: temperature at fixed volume, volume at
            // fixed temperature. The call of Analyse below has to ask for the same one.
            if (!BaseEvaluation(Vk, Tk, fixed == kVolumeVariable, fixed == kTemperatureVariable, true, Z)) {
                status = -601;
                break;
            }
            ++counter;
            Pk = gasConstant_ * Z * Tk / Vk;
            const int analysed = Analyse(Vk, Tk, fixed == kTemperatureVariable, fixed == kVolumeVariable);
            if (analysed < 0) {
                status = analysed;
                break;
            }
            const double Vb = Vk - covolume_;
            if (Vb <= 0.0) {
                status = -601;
                break;
            }
            F_[0] = -lambda_;
            double derivative;
            if (fixed == kVolumeVariable) {
                y_[0] = Floor(Tk);
                derivative = Tk * (kPlus_ - kMinus_) / (2.0 * epsilon_);
            } else {
                y_[0] = Floor(Vb);
                derivative = Vb * (hPlus_ - hMinus_) / (2.0 * epsilon_);
            }
            // A flat eigenvalue gives an unbounded step, which the limiter stops.
            dy_[0] = derivative != 0.0 && std::isfinite(derivative) ? F_[0] / derivative : (F_[0] < 0.0 ? -huge_ : huge_);
            MaxStepRatio(1, fixed);
            if (stepFactor_ < 1.0 / (maxIterations_ * maxIterations_) || std::fabs(Vb) < relativeTolerance_ ||
                std::fabs(Pk) > pressureLimit_ || std::fabs(Tk) < minTemperature_)
                counter = maxIterations_ + 1;
            if (counter > maxIterations_) {
                status = -3;
                break;
            }
            // Checked before y_ moves, so the returned V, T and P come from one evaluation.
            if (IsConverged(1, fixed)) {
                status = 0;
                break;
            }
            y_[0] += stepFactor_ * dy_[0];
        }
    }
    variableCount_ = 2;
    if (status >= 0) {
        V = Vk;
        T = Tk;
        P = Pk;
        C = cubicForm_;
        phaseType = lastReportedPhase_;
    } else {
        V = T = P = C = 0.0;
    }
    message = GetMessage(method, status);
    return status;
}
