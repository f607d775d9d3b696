/*
 * Solves the Benedict-Webb-Rubin-Starling equation of state for a mixture and derives volume,
 * residual enthalpy and entropy, heat capacities, pressure derivatives and fugacities. Compound
 * records supply eleven constants each; MixParameters blends them at one T into the current set, a
 * density search finds the root of the asked phase, and the property formulas read that root. The
 * current set, the powers of T and the powers of rho are shared members, so a formula holds only
 * for the last state solved. A search that finds no root reports kUndefinedValue, or a null
 * pointer from the vector methods.
 */
#include "models/bwr/BWRMixtureCore.h"

#include <algorithm>
#include <cmath>

#include "compounds/CommonCasNumbers.h"
#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/PhaseRoot.h"
#include "foundation/numerics/FindRootBrent.h"
#include "properties/framework/TOVInteractionMatrix.h"

// Generalised constants and the fitted rows of the fifteen light compounds,
// in the core's units (R, lbmol/ft3, psia).
const double BWRGeneralizedConstants[2][11] = {
    {0.44369, 1.28438, 0.356306, 0.544979, 0.528629, 0.484011, 0.0705233, 0.504087, 0.0307452, 0.0732828, 0.00645},
    {0.115449, -0.920731, 1.70871, -0.270896, 0.349261, 0.75413, -0.044448, 1.32245, 0.179433, 0.463492, -0.022143},
};

// Columns are Tc in degrees F, critical density in lbmol/ft3 and omega. AddCompound converts them:
// methane gives -116.43 + 459.69 = 343.26 R and 1 / 0.6274 = 1.594 ft3/lbmol. FindTableCompound's
// index selects the row here and in BWRLightComponentParameters, so both tables must keep one
// order.
const double BWRLightComponentCriticals[15][3] = {
    {-116.43, 0.6274, 0.013},  // methane
    {90.03, 0.4218, 0.1018},  // ethane
    {206.13, 0.3121, 0.157},  // propane
    {305.67, 0.2448, 0.197},  // n-butane
    {385.42, 0.2007, 0.252},  // n-pentane
    {453.45, 0.1696, 0.302},  // n-hexane
    {512.85, 0.1365, 0.353},  // n-heptane
    {563.79, 0.1284, 0.412},  // n-octane
    {49.82, 0.5035, 0.101},  // ethylene
    {197.4, 0.3449, 0.15},  // propylene
    {87.8, 0.6641, 0.21},  // carbon dioxide
    {212.7, 0.6571, 0.105},  // hydrogen sulfide
    {-232.6, 0.6929, 0.035},  // nitrogen
    {274.96, 0.2373, 0.183},  // isobutane
    {369.0, 0.2027, 0.226},  // isopentane
};

// Read in parameter mode 1 only. The columns follow the index enum below (B0, A0, C0, D0, E0, b,
// a, d, alpha, c, gamma), which is not the column order of the generalised constants.
const BWRParameterSet BWRLightComponentParameters[15] = {
    {{0.723251, 7520.29, 2.71092e8, 1.07737e10, 3.01122e10, 0.925404, 2574.89, 47489.1, 0.468828, 4.37222e8, 1.4864}},  // methane
    {{0.826059, 13439.3, 2.95195e9, 2.57477e11, 1.46819e13, 3.11206, 22404.5, 702189, 0.909681, 6.81826e9, 2.99656}},  // ethane
    {{0.964762, 18634.7, 7.96178e9, 4.53708e11, 2.56053e13, 5.46248, 40066.4, 1.5052e7, 2.01402, 2.74461e10, 4.56182}},  // propane
    {{1.56588, 32544.7, 1.37436e10, 3.33159e11, 2.30902e12, 9.14066, 71181.8, 3.64238e7, 4.00985, 7.00044e10, 7.54122}},  // n-butane
    {{2.44417, 51108.2, 2.23931e10, 1.01769e12, 3.9086e13, 16.607, 162185, 3.88521e7, 7.06702, 1.35286e11, 11.8593}},  // n-pentane
    {{2.66233, 45333.1, 5.26067e10, 5.52158e12, 6.26433e14, 29.4983, 434517, 3.2746e7, 9.7023, 3.18412e11, 14.872}},  // n-hexane
    {{3.60493, 77826.9, 6.15662e10, 7.77123e12, 6.36251e12, 27.4415, 359087, 8.35115e6, 21.8782, 3.74876e11, 24.7604}},  // n-heptane
    {{4.86965, 81690.6, 9.96546e10, 7.90575e12, 3.46419e13, 10.5907, 131646, 1.85906e8, 34.5124, 6.42053e11, 21.9888}},  // n-octane
    {{0.757945, 12133.9, 1.63203e9, 5.17563e10, 1.61706e10, 2.62914, 15988.1, 903550, 0.589158, 4.09725e9, 2.27971}},  // ethylene
    {{0.114457, 6051.36, 9.74762e9, 7.05921e11, 3.4125e13, 7.64114, 81880.4, 5.41935e6, 1.36532, 2.94141e10, 4.07919}},  // propylene
    {{0.394117, 6592.03, 2.95902e9, 4.09151e11, 1.02898e10, 0.971443, 5632.85, 59929.7, 0.395525, 2.74668e9, 1.64916}},  // carbon dioxide
    {{0.297508, 10586.3, 2.11496e9, 4.86518e10, 3.93226e10, 2.53315, 20511, 19973.1, 0.165961, 4.36132e9, 1.20447}},  // hydrogen sulfide
    {{0.677022, 4185.05, 1.37936e8, 1.95183e10, 1.21648e12, 0.83347, 1404.59, 31189.4, 0.302696, 8.44317e7, 1.10011}},  // nitrogen
    {{1.8789, 37264, 1.01413e10, 8.53176e11, 8.4086e13, 8.58663, 47990.7, 2.16863e7, 4.23987, 4.06763e10, 7.11486}},  // isobutane
    {{1.27752, 35742, 2.2843e10, 1.42115e12, 2.41326e13, 19.8384, 204344, 3.4922e7, 6.16154, 1.29083e11, 11.7384}},  // isopentane
};

namespace {

constexpr char kHydrogenCas[] = "1333-74-0";

// dP/drho of a phase's root at least this share of the ideal gas's R T.
constexpr double kSpinodalMargin = 1e-4;

// kJ/(kmol K) per Btu/(lbmol R).
constexpr double kToBtu = 4.1868;

// Positions within BWRParameterSet::p. Reordering them would misread the fitted rows, which are
// stored in this order.
enum { kB0, kA0, kC0, kD0, kE0, kb, ka, kd, kAlpha, kc, kGamma };

}  // namespace

// The function whose zero is the density: calculated minus asked pressure, in psia. It reads the
// mixture that MixParameters left current.
double KYRBWRSRoot::Evaluate(double rho) { return core_.Pressure(rho, T) - P; }

// Mode 1 gives the table compounds their fitted constants; any other value becomes 0, which
// correlates every compound.
BWRMixtureCore::BWRMixtureCore(TOVPropertyPackage* package, TOVInteractionMatrix* matrix, int parameterMode)
    : package_(package), matrix_(matrix), mode_(parameterMode == 1 ? 1 : 0)
{
}

int BWRMixtureCore::FindTableCompound(const std::string& cas) { return tov::FindLightComponentCAS(cas); }

// Each constant is a reduced value linear in omega, made dimensional with powers of the critical
// density and of R Tc. For methane B0 = (0.44369 + 0.115449 * 0.013) / 0.6274 = 0.7096. The
// generalised columns have their own order, so D0 takes column 8 and gamma column 3.
void BWRMixtureCore::Correlate(double Tc, double Vc, double w, BWRParameterSet& out)
{
    const double (&A)[11] = BWRGeneralizedConstants[0];
    const double (&B)[11] = BWRGeneralizedConstants[1];
    const double rc = 1.0 / Vc, rc2 = rc * rc, rc3 = rc2 * rc;
    const double RTc = kR * Tc, Tc2 = Tc * Tc, Tc3 = Tc2 * Tc;
    auto& p = out.p;
    p[kB0] = (A[0] + B[0] * w) / rc;
    p[kA0] = (A[1] + B[1] * w) * RTc / rc;
    p[kC0] = (A[2] + B[2] * w) * RTc * Tc2 / rc;
    p[kD0] = (A[8] + B[8] * w) * RTc * Tc3 / rc;
    // E0 alone is not linear in omega: its second term is damped by exp(-3.8 omega).
    p[kE0] = (A[10] + B[10] * w * BoundedExp(-3.8 * w)) * RTc * Tc3 * Tc / rc;
    p[kb] = (A[4] + B[4] * w) / rc2;
    p[ka] = (A[5] + B[5] * w) * RTc / rc2;
    p[kd] = (A[9] + B[9] * w) * RTc * Tc / rc2;
    p[kAlpha] = (A[6] + B[6] * w) / rc3;
    p[kc] = (A[7] + B[7] * w) * RTc * Tc2 / rc2;
    p[kGamma] = (A[3] + B[3] * w) / rc2;
}

// Takes K, kPa and m3/kmol and stores R, psia and ft3/lbmol. Adding a compound resets the buffers
// of all phases, so pointers returned earlier by the vector methods must not be used afterwards.
void BWRMixtureCore::AddCompound(double TcK, double PckPa, double VcM3, double omega, const std::string& cas)
{
    auto rec = std::make_unique<BWRCompoundRecord>();
    rec->Tc = 1.8 * TcK;
    rec->Pc = 0.1450382433 * PckPa;
    rec->Vc = 16.018 * VcM3;
    rec->omega = omega;
    rec->cas = cas;
    double w = omega;
    // Hydrogen and helium get effective critical values in place of the caller's. Hydrogen's Tc is
    // a starting value: MixParameters picks it again from T and correlates anew with the omega of
    // 0 stored here.
    if (cas == kHydrogenCas) {
        rec->Tc = 84.7;
        rec->Vc = 0.8008970046452026;
        rec->omega = 0.0;
    } else if (cas == "7440-59-7" || cas == "14762-55-1") {
        rec->Tc = 9.37;
        rec->Vc = 0.9207255317189945;
        rec->omega = 0.0;
        w = 0.0;
    }
    const int n = FindTableCompound(cas);
    // In mode 1 a table compound points at the static row and owns nothing. In mode 0 the table's
    // Tc, Vc and omega replace the caller's before the correlation, while Pc stays as given.
    if (n != kUndefinedValue && mode_ == 1) {
        rec->parameters = &BWRLightComponentParameters[n];
    } else {
        if (n != kUndefinedValue) {
            rec->Tc = BWRLightComponentCriticals[n][0] + 459.69;
            rec->omega = w = BWRLightComponentCriticals[n][2];
            rec->Vc = 1.0 / BWRLightComponentCriticals[n][1];
        }
        // The set lives on the heap under its record, so the raw pointer stays valid when records_
        // grows or its entries are swapped.
        rec->owned = std::make_unique<BWRParameterSet>();
        Correlate(rec->Tc, rec->Vc, w, *rec->owned);
        rec->ownsParameters = true;
        rec->parameters = rec->owned.get();
    }
    records_.push_back(std::move(rec));
    Resize();
    FindHydrogen();
    NoteIdealGasCp();
}

// Coefficients of a fourth-degree polynomial in T (K), giving kJ/(kmol K). An index out of range
// is ignored.
void BWRMixtureCore::SetIdealGasCp(int i, const std::array<double, 5>& abcde)
{
    if (i >= 0 && i < Count()) records_[static_cast<size_t>(i)]->idealGasCp = abcde;
    NoteIdealGasCp();
}

// Sizes each per-compound buffer to the record count and drops the cached roots along with the old
// results.
void BWRMixtureCore::Resize()
{
    const size_t n = records_.size();
    for (PhaseSlot& s : slots_) {
        s.lnF.assign(n, kUndefinedValue);
        s.lnPhi.assign(n, kUndefinedValue);
        s.lnGamma.assign(n, kUndefinedValue);
        s.lnStd.assign(n, kUndefinedValue);
    }
    unit_.assign(n, 0.0);
    scratch_.assign(n, 0.0);
    mixingRoots_.assign(n, MixingRoots{});
    pairRoots_.assign(n * n, std::array<double, 4>{});
}

// Caches the square and cube roots that the mixing rules need, since MixParameters runs for every
// density solve. A record is compared by the values of its constants, so a swap of compounds or a
// new hydrogen Tc is noticed without a separate signal.
void BWRMixtureCore::RefreshMixingRoots()
{
    const size_t n = records_.size();
    if (mixingRoots_.size() != n || pairRoots_.size() != n * n) {
        mixingRoots_.assign(n, MixingRoots{});
        pairRoots_.assign(n * n, std::array<double, 4>{});
    }
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        MixingRoots& r = mixingRoots_[i];
        const auto& p = records_[i]->parameters->p;
        r.changed = !r.valid || r.of != p;
        if (!r.changed) continue;
        any = true;
        r.of = p;
        r.valid = true;
        r.gamma = std::sqrt(p[kGamma]);
        r.b = std::cbrt(p[kb]);
        r.a = std::cbrt(p[ka]);
        r.d = std::cbrt(p[kd]);
        r.alpha = std::cbrt(p[kAlpha]);
        r.c = std::cbrt(p[kc]);
    }
    if (!any) return;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            // A pair is stale if either of its compounds changed; the others keep their roots.
            if (!mixingRoots_[i].changed && !mixingRoots_[j].changed) continue;
            const auto& p = mixingRoots_[i].of;
            const auto& q = mixingRoots_[j].of;
            pairRoots_[i * n + j] = {std::sqrt(p[kA0] * q[kA0]), std::sqrt(p[kC0] * q[kC0]), std::sqrt(p[kD0] * q[kD0]),
                                     std::sqrt(p[kE0] * q[kE0])};
        }
}

void BWRMixtureCore::FindHydrogen()
{
    hydrogen_ = kUndefinedValue;
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->cas == kHydrogenCas) hydrogen_ = static_cast<int>(i);
}

// One coefficient still at kUndefinedValue in any record makes the mixture's ideal-gas Cp unknown,
// which switches off the test for a positive Cv in the density search.
void BWRMixtureCore::NoteIdealGasCp()
{
    idealGasCpKnown_ = true;
    for (const auto& r : records_)
        if (std::find(r->idealGasCp.begin(), r->idealGasCp.end(), kUndefinedValue) != r->idealGasCp.end())
            idealGasCpKnown_ = false;
}

// Hydrogen's index has to be found again, because erasing a record shifts those behind it.
void BWRMixtureCore::DeleteCompound(int i)
{
    if (i < 0 || i >= Count()) return;
    records_.erase(records_.begin() + i);
    Resize();
    FindHydrogen();
    NoteIdealGasCp();
}

// No Resize is needed here: the count is the same, and RefreshMixingRoots sees the exchanged
// constants by value.
void BWRMixtureCore::SwapCompounds(int i, int j)
{
    if (i < 0 || j < 0 || i >= Count() || j >= Count() || i == j) return;
    std::swap(records_[static_cast<size_t>(i)], records_[static_cast<size_t>(j)]);
    FindHydrogen();
}

// Works by neighbour swaps, so the other compounds keep their relative order. With A B C D, a move
// from 0 to 3 gives B C A D, and one from 3 to 1 gives A D B C. A move from i to i + 1 changes
// nothing.
void BWRMixtureCore::MoveCompound(int i, int j)
{
    if (i < 0 || j < 0 || i >= Count() || j >= Count() || i == j) return;
    // Moving up ends one short of j, as the package's own list does.
    if (j < i)
        for (int k = i; k > j; --k) SwapCompounds(k - 1, k);
    else
        for (int k = i; k < j - 1; ++k) SwapCompounds(k, k + 1);
}

// Binary coefficient a + b/T + c ln T with T in K, although the rest of the core works in R.
// Without a matrix it is 0.
double BWRMixtureCore::PairK(int i, int j, double TK) const
{
    if (matrix_ == nullptr) return 0.0;
    return matrix_->GetValue(0, i, j) + matrix_->GetValue(1, i, j) / TK + matrix_->GetValue(2, i, j) * std::log(TK);
}

// Blends the constants at composition x and T (R) into current_ and copies them to the phase's
// slot. B0 mixes linearly, gamma through square roots, and b, a, d, alpha and c through cube
// roots; A0, C0, D0 and E0 are double sums over pairs. This must run before Pressure,
// PressureSlope or any root search at a new T or composition.
void BWRMixtureCore::MixParameters(const double* x, int phase, double T)
{
    // Hydrogen's effective Tc depends on T in steps: 49.7 R below 359.7 R, 64.7 R below 459.7 R
    // and 84.7 R from there on. This must precede RefreshMixingRoots, which would otherwise cache
    // roots of the previous constants. The mixture's constants therefore jump at the two limits.
    if (hydrogen_ != kUndefinedValue) {
        BWRCompoundRecord& h = *records_[static_cast<size_t>(hydrogen_)];
        h.Tc = T < 359.7 ? 49.7 : (T < 459.7 ? 64.7 : 84.7);
        if (h.owned) Correlate(h.Tc, h.Vc, h.omega, *h.owned);
    }
    T_ = T;
    RT_ = kR * T;
    T2_ = T * T;
    T3_ = T2_ * T;
    T4_ = T3_ * T;
    T5_ = T4_ * T;
    T6_ = T5_ * T;
    const int n = Count();
    const double TK = T / 1.8;
    auto& m = current_.p;
    m.fill(0.0);
    RefreshMixingRoots();
    double sg = 0.0, sb = 0.0, sa = 0.0, sd = 0.0, sal = 0.0, sc = 0.0;
    for (int i = 0; i < n; ++i) {
        const MixingRoots& r = mixingRoots_[static_cast<size_t>(i)];
        m[kB0] += x[i] * r.of[kB0];
        sg += x[i] * r.gamma;
        sb += x[i] * r.b;
        sa += x[i] * r.a;
        sd += x[i] * r.d;
        sal += x[i] * r.alpha;
        sc += x[i] * r.c;
        for (int j = 0; j < n; ++j) {
            const std::array<double, 4>& q = pairRoots_[static_cast<size_t>(i * n + j)];
            const double xx = x[i] * x[j];
            // The factor 1 - k enters with the powers 1, 3, 4 and 5. For k = 0.1 that scales A0 by
            // 0.9, C0 by 0.729, D0 by 0.6561 and E0 by 0.59049. ComputeLnFugacity repeats these
            // powers and must be changed together with them.
            const double u = 1.0 - PairK(i, j, TK);
            const double u2 = u * u, u3 = u2 * u;
            m[kA0] += xx * q[0] * u;
            m[kC0] += xx * q[1] * u3;
            m[kD0] += xx * q[2] * u3 * u;
            m[kE0] += xx * q[3] * u3 * u2;
        }
    }
    m[kGamma] = sg * sg;
    m[kb] = sb * sb * sb;
    m[ka] = sa * sa * sa;
    m[kd] = sd * sd * sd;
    m[kAlpha] = sal * sal * sal;
    m[kc] = sc * sc * sc;
    // Coefficients of rho^2, rho^3 and rho^6 in the pressure. They are fixed for one T, so the
    // searches evaluate only powers of rho and one exponential.
    K2_ = m[kB0] * RT_ - m[kA0] - m[kC0] / T2_ + m[kD0] / T3_ - m[kE0] / T4_;
    K3_ = m[kb] * RT_ - m[ka] - m[kd] / T;
    K6_ = m[kAlpha] * (m[ka] + m[kd] / T);
    PhaseSlot& s = Slot(phase);
    s.parameters = current_;
    s.K2 = K2_;
    s.K3 = K3_;
    s.K6 = K6_;
}

// T must be the one given to the last MixParameters, because the K coefficients already contain
// it.
double BWRMixtureCore::Pressure(double rho, double T) const
{
    const auto& m = current_.p;
    const double r2 = rho * rho, r3 = r2 * rho, r6 = r3 * r3;
    const double E = BoundedExp(-m[kGamma] * r2);
    return rho * kR * T + K2_ * r2 + K3_ * r3 + K6_ * r6 + (m[kc] * r3 / (T * T)) * (1.0 + m[kGamma] * r2) * E;
}

double BWRMixtureCore::PressureSlope(double rho, double T) const
{
    return PressureSlope(rho, T, BoundedExp(-current_.p[kGamma] * (rho * rho)));
}

// Analytic dP/drho at constant T. The caller supplies E = exp(-gamma rho^2), so that one
// exponential can serve this and CvDeparture.
double BWRMixtureCore::PressureSlope(double rho, double T, double E) const
{
    const auto& m = current_.p;
    const double r2 = rho * rho, r4 = r2 * r2, r5 = r4 * rho, r6 = r4 * r2;
    const double g = m[kGamma];
    return kR * T + 2.0 * K2_ * rho + 3.0 * K3_ * r2 + 6.0 * K6_ * r5 +
           (m[kc] / (T * T)) * (3.0 * r2 + 3.0 * g * r4 - 2.0 * g * g * r6) * E;
}

double BWRMixtureCore::Residual(double rho) { return root_.Evaluate(rho); }

// Secant search from the phase's usual side. On success it clears march and returns the density;
// otherwise it returns 0 with march set, and DensityRoot goes on to MarchDensity.
double BWRMixtureCore::SecantDensity(double T, double P, int phase, bool& march)
{
    march = true;
    const double ideal = P / (kR * T);
    // Counting from -2 allows one change to the other starting side; a second change brings the
    // count to 0 and ends the search on the next pass.
    int restarts = -2;
    bool vapourStart = phase == 0;
    double r1 = 0.0, r2 = 0.0, F1 = 0.0, F2 = 0.0;
    // The vapour start takes a nearly empty point and the ideal-gas density, the liquid start 2.0
    // and 1.9 lbmol/ft3.
    const auto start = [&](bool vapour) {
        vapourStart = vapour;
        r1 = vapour ? 1e-8 : 2.0;
        r2 = vapour ? ideal + 1e-8 : 1.9;
        F1 = Residual(r1);
        F2 = Residual(r2);
    };
    start(vapourStart);
    for (int i = 3; i < 60; ++i) {
        const double dF = F2 - F1;
        if (std::fabs(dF) <= 1e-8 || restarts >= 0) return 0.0;
        // On the first pass r2 lies above r1 for a vapour and below it for a liquid, so either
        // test means that pressure does not rise with density there: the start is on an unstable
        // stretch.
        if ((vapourStart && dF < 0.0) || (!vapourStart && dF >= 0.0)) {
            ++restarts;
            start(!vapourStart);
            continue;
        }
        if ((F1 < 0.0) != (F2 < 0.0)) {
            // With the root between the two points, one interpolation is accepted if the newer
            // point is within 0.5 psia; PolishDensity sharpens it later. A wider miss could span
            // several roots, so the other side is tried.
            if (std::fabs(F2) <= 0.5) {
                march = false;
                return (r1 * F2 - r2 * F1) / dF;
            }
            ++restarts;
            start(!vapourStart);
            continue;
        }
        const double r = (r1 * F2 - r2 * F1) / dF;
        if (std::fabs(r - r2) <= 1e-6) {
            march = false;
            return r;
        }
        r1 = r2;
        F1 = F2;
        r2 = r;
        F2 = Residual(r);
    }
    return 0.0;
}

// Walks in fixed steps, up from 0 for a vapour or down from 2.0 for a liquid, until the residual
// changes sign, then refines the step. The result is a starting point for the checks and the
// Newton steps in DensityRoot, not a proven root.
double BWRMixtureCore::MarchDensity(double T, double P, int phase)
{
    double step = 0.03;
    const double dir = phase == 0 ? 1.0 : -1.0;
    double rho = phase == 0 ? 0.0 : 2.0;
    int n = 1;
    for (int guard = 0; guard < 100000; ++guard) {
        // At most 120 steps without a crossing at one step size; at 0.03 a vapour walk covers 3.6
        // lbmol/ft3.
        if (n > 120) break;
        rho += dir * step;
        // Multiplying by the direction makes r negative before the crossing for both phases.
        const double r = dir * Residual(rho);
        if (r < 0.0) {
            ++n;
            continue;
        }
        // Steps back before the crossing and goes on with a tenth of the step: 0.03, 0.003 and so
        // on to 3e-6. The walk ends early where the residual is already within 1e-4 psia.
        if (step > 1e-5) {
            rho -= dir * step;
            step *= 0.1;
            n = 1;
            if (std::fabs(r) > 1e-4) continue;
        }
        // A walk that ended at or below zero density starts again from the ideal-gas value.
        if (rho > 0.0) break;
        rho = P / (kR * T);
        n = 1;
    }
    return rho;
}

// Scans from the phase's side for the first sign change and hands that interval to Brent's method,
// so the root found is the outermost one the steps can resolve.
double BWRMixtureCore::BracketDensity(double T, double P, int phase)
{
    root_.T = T;
    root_.P = P;
    low_ = 1e-8;
    high_ = 4.0;
    // Vapour steps are a tenth of the ideal-gas density, at most 0.01. At an ideal density of
    // 0.002 the 1000 steps of 0.0002 reach 0.2 lbmol/ft3.
    const double step = phase == 0 ? std::min(0.1 * P / (kR * T), 0.01) : -0.01;
    double a = phase == 0 ? 1e-8 : 4.0;
    double Fa = Residual(a);
    for (int k = 0; k < 1000; ++k) {
        const double b = a + step;
        const double Fb = Residual(b);
        if ((Fa < 0.0) != (Fb < 0.0)) {
            low_ = std::min(a, b);
            high_ = std::max(a, b);
            break;
        }
        a = b;
        Fa = Fb;
    }
    bool success = false;
    const double rho = FindRootBrent(low_, high_, 1e-14, &success, root_);
    bracketSuccess_ = success;
    // Without a sign change the midpoint is no density of the phase.
    return success ? rho : kUndefinedValue;
}

// Tries the quick secant, then the march, then the bracketed scan, and accepts only a root that
// passes the tests on dP/drho and Cv. MixParameters must have run for this T and composition. An
// idealCp of kUndefinedValue skips the Cv test.
double BWRMixtureCore::DensityRoot(double T, double P, int phase, double idealCp)
{
    root_.T = T;
    root_.P = P;
    bracketSuccess_ = true;
    bool march = false;
    double rho = SecantDensity(T, P, phase, march);
    if (march) rho = MarchDensity(T, P, phase);
    // Written as a negated comparison so that a NaN also leads to the bracketed scan.
    if (!(rho > 0.0)) rho = BracketDensity(T, P, phase);
    // A root on the unstable branch: the bracketed search from the phase's
    // side finds the phase's own root, or there is none.
    if (rho > 0.0 && !(PressureSlope(rho, T) > 0.0)) {
        rho = BracketDensity(T, P, phase);
        if (rho > 0.0 && !(PressureSlope(rho, T) > 0.0)) rho = kUndefinedValue;
    }
    // Polishing comes before the final tests, since near a spinodal the slope at a rough density
    // could decide them wrongly.
    if (rho > 0.0) rho = PolishDensity(rho, T);
    // A root at the spinodal, where dP/drho has all but vanished, is the end
    // of its branch and no phase: a step in T loses it (its H jumps to the
    // other branch's) and its Cp runs to 1e6 kJ/(kmol K) and beyond.
    if (rho > 0.0) {
        const double E = BoundedExp(-current_.p[kGamma] * (rho * rho));
        if (!(PressureSlope(rho, T, E) > kSpinodalMargin * kR * T))
            rho = kUndefinedValue;
        // Far below their reduced range the isotherms wiggle, and the densest
        // root can have a Cv below 0 (a BWRS liquid of Cp 1.9 kJ/(kmol K) at
        // 316 K): no phase. Where a search ended on such a root from the
        // vapour's side, the vapour's own root may still be one. A root of the
        // wiggle between them is none: its H lies 15,000 kJ/kmol above the
        // liquid's 20 K warmer (pure ethylene glycol at 706 kPa), so that H
        // and S would fall with T.
        else if (!PositiveCv(rho, E, idealCp))
            rho = SideRoot(T, P, phase, idealCp);
    }
    if (rho != kUndefinedValue) StoreDensityPowers(rho);
    return rho;
}

// CvDeparture already contains the -R between Cp and Cv of the ideal gas, so adding the ideal-gas
// Cp gives the full Cv.
bool BWRMixtureCore::PositiveCv(double rho, double E, double idealCp) const
{
    const double r2 = rho * rho;
    return idealCp == kUndefinedValue || idealCp + CvDeparture(rho, r2, r2 * r2 * rho, E) > 0.0;
}

// The two tests that DensityRoot applies to its result, joined for a root found by SideRoot.
bool BWRMixtureCore::IsStateRoot(double rho, double T, double idealCp) const
{
    const double E = BoundedExp(-current_.p[kGamma] * (rho * rho));
    return PressureSlope(rho, T, E) > kSpinodalMargin * kR * T && PositiveCv(rho, E, idealCp);
}

// Walks the isotherm from the phase's own end and lets the first stable crossing decide: it is
// returned if it passes IsStateRoot, and otherwise there is no root. It never goes on to a
// crossing further in.
double BWRMixtureCore::SideRoot(double T, double P, int phase, double idealCp)
{
    root_.T = T;
    root_.P = P;
    const bool up = phase == 0;
    constexpr double kLow = 1e-8, kHigh = 4.0;
    double a = up ? kLow : kHigh;
    double Fa = Residual(a);
    while (up ? a < kHigh : a > kLow) {
        // Steps of 5 % at low densities, where the vapour roots lie.
        const double step = std::min(0.01, std::max(0.05 * a, kLow));
        // The step reaches its cap of 0.01 at a density of 0.2; at 0.02 it is 0.001. Clamping b to
        // the end of the range makes the loop finish.
        const double b = up ? std::min(a + step, kHigh) : std::max(a - step, kLow);
        const double Fb = Residual(b);
        // The vapour's branch rises from 0: past its maximum below P it has
        // ended, and the next root up is one of the wiggle or the liquid's.
        if (up && !(Fb > Fa)) return kUndefinedValue;
        // P - P(asked) rising through 0 toward higher densities: a root on the stable branch.
        if ((Fa < 0.0) != (Fb < 0.0) && (up ? Fb > 0.0 : Fa > 0.0)) {
            bool success = false;
            const double rho = PolishDensity(FindRootBrent(std::min(a, b), std::max(a, b), 1e-14, &success, root_), T);
            return success && rho > 0.0 && IsStateRoot(rho, T, idealCp) ? rho : kUndefinedValue;
        }
        a = b;
        Fa = Fb;
    }
    return kUndefinedValue;
}

// Mole-fraction average of the polynomials, evaluated in K and returned in Btu/(lbmol R) to match
// CvDeparture.
double BWRMixtureCore::IdealGasCp(const double* x, double T) const
{
    if (!idealGasCpKnown_) return kUndefinedValue;
    const double TK = T / 1.8;
    double cp = 0.0;
    for (int i = 0; i < Count(); ++i) {
        const double* c = records_[static_cast<size_t>(i)]->idealGasCp.data();
        cp += x[i] * (c[0] + TK * (c[1] + TK * (c[2] + TK * (c[3] + TK * c[4]))));
    }
    return cp / kToBtu;
}

// The searches stop 1e-6 lbmol/ft3 or half a psia from the root: enough
// for a volume, not for H and S, whose slope in T is then the scatter of
// the roots. Newton on the root's own branch takes it to the last digits.
double BWRMixtureCore::PolishDensity(double rho, double T)
{
    for (int k = 0; k < 30; ++k) {
        const double slope = PressureSlope(rho, T);
        // Newton is left where the slope is not positive, keeping the last density on the stable
        // branch.
        if (!(slope > 0.0)) break;
        const double next = rho - Residual(rho) / slope;
        // A step that would leave the branch or turn negative is dropped, so polishing cannot move
        // to another phase's root.
        if (!(next > 0.0) || !(PressureSlope(next, T) > 0.0)) break;
        const double step = std::fabs(next - rho);
        rho = next;
        if (step <= 1e-15 * rho) break;
    }
    return rho;
}

// Sets the density that the formulas at the root read. DensityRoot calls it for a found root only,
// so after a failure these members still describe an earlier one.
void BWRMixtureCore::StoreDensityPowers(double rho)
{
    rho_ = rho;
    rho2_ = rho * rho;
    rho5_ = rho2_ * rho2_ * rho;
}

// Makes a phase's stored mixture current again. The powers of T and the density are not in the
// slot, so they still belong to the last solve.
void BWRMixtureCore::SelectPhase(int phase)
{
    const PhaseSlot& s = Slot(phase);
    current_ = s.parameters;
    K2_ = s.K2;
    K3_ = s.K3;
    K6_ = s.K6;
}

// Returns the molar volume in ft3/lbmol and leaves the state for the formulas at the root. Phase 0
// is vapour and 1 liquid; any other phase type is first resolved by RootPhase. That method solves
// both phases and ends on the liquid, so the chosen one is solved again to load its state.
double BWRMixtureCore::SolveDensity(int phase, double T, double P, const double* x)
{
    failed_ = true;
    if (x == nullptr || Count() == 0) return kUndefinedValue;
    if (phase != 0 && phase != 1) {
        phase = RootPhase(phase, T, P, x);
        // The trial solves in RootPhase may have cleared the flag, so it is raised again in case
        // no phase is chosen.
        failed_ = true;
        if (phase < 0) return kUndefinedValue;
    }
    return SolveRoot(phase, T, P, x);
}

// Turns a phase type into 0 or 1, or -1 for none. If just one search finds a root, that root is
// taken whatever the type. With two distinct roots, RootOfPhaseType decides and can ask which has
// the lower Gibbs energy.
int BWRMixtureCore::RootPhase(int phaseType, double T, double P, const double* x)
{
    const double vapour = SolveRoot(0, T, P, x);
    // Must be computed before the liquid solve overwrites the shared state. Residual H - T S is
    // enough for the comparison, because the ideal-gas part is the same for both roots at equal T,
    // P and x.
    const double gVapour = vapour == kUndefinedValue ? 0.0 : EnthalpyAtRoot() - T * EntropyAtRoot(P);
    const double liquid = SolveRoot(1, T, P, x);
    if (vapour == kUndefinedValue || liquid == kUndefinedValue) return liquid != kUndefinedValue ? 1 : (vapour != kUndefinedValue ? 0 : -1);
    // The two searches met one root: every phase type reads it.
    if (std::fabs(vapour - liquid) <= 1e-6 * vapour) return 0;
    const double gLiquid = EnthalpyAtRoot() - T * EntropyAtRoot(P);
    switch (RootOfPhaseType(phaseType, [&] { return gVapour <= gLiquid; })) {
    case PhaseRoot::kVapour:
        return 0;
    case PhaseRoot::kLiquid:
        return 1;
    default:
        return -1;
    }
}

// The full sequence for one phase: mix, search, then load the slot. On failure the slot's volume
// is set to kUndefinedValue and failed_ stays true.
double BWRMixtureCore::SolveRoot(int phase, double T, double P, const double* x)
{
    failed_ = true;
    MixParameters(x, phase, T);
    const double rho = DensityRoot(T, P, phase, IdealGasCp(x, T));
    SelectPhase(phase);
    PhaseSlot& s = Slot(phase);
    if (rho == kUndefinedValue) {
        s.V = kUndefinedValue;
        return kUndefinedValue;
    }
    failed_ = false;
    s.V = 1.0 / rho;
    // Takes the density back from the stored volume, so the formulas and the returned V agree to
    // the last digit.
    StoreDensityPowers(1.0 / s.V);
    return s.V;
}

double BWRMixtureCore::ResidualEnthalpy(const double* x, double T, double P, int phase)
{
    if (SolveDensity(phase, T, P, x) == kUndefinedValue) return kUndefinedValue;
    return EnthalpyAtRoot();
}

double BWRMixtureCore::ResidualEntropy(const double* x, double T, double P, int phase)
{
    if (SolveDensity(phase, T, P, x) == kUndefinedValue) return kUndefinedValue;
    return EntropyAtRoot(P);
}

// Enthalpy minus that of the ideal gas at the same T, in Btu/lbmol; kEnergy converts from psia
// ft3. It is valid only right after a successful SolveRoot. The exponential part is divided by
// gamma, which must not be 0, and its bracket goes to 3 - 3 = 0 at zero density.
double BWRMixtureCore::EnthalpyAtRoot() const
{
    const auto& m = current_.p;
    const double rho = rho_, r2 = rho2_, r4 = r2 * r2, r5 = rho5_;
    const double g = m[kGamma];
    const double E = BoundedExp(-g * r2);
    const double T = T_;
    return kEnergy * ((m[kB0] * RT_ - 2.0 * m[kA0] - 4.0 * m[kC0] / T2_ + 5.0 * m[kD0] / T3_ - 6.0 * m[kE0] / T4_) * rho +
                      0.5 * (2.0 * m[kb] * RT_ - 3.0 * m[ka] - 4.0 * m[kd] / T) * r2 +
                      0.2 * m[kAlpha] * (6.0 * m[ka] + 7.0 * m[kd] / T) * r5 +
                      (m[kc] / (g * T2_)) * (3.0 - (3.0 + 0.5 * g * r2 - g * g * r4) * E));
}

// Entropy minus that of the ideal gas at the same T and P. The reference pressure cancels between
// the two logarithms, leaving R ln Z with Z = P / (rho R T).
double BWRMixtureCore::EntropyAtRoot(double P) const
{
    const auto& m = current_.p;
    const double rho = rho_, r2 = rho2_, r5 = rho5_;
    const double g = m[kGamma];
    const double E = BoundedExp(-g * r2);
    return kEnergy * (kR * std::log(P / kReferencePressure) - kR * std::log(rho * RT_ / kReferencePressure) -
                      (m[kB0] * kR + 2.0 * m[kC0] / T3_ - 3.0 * m[kD0] / T4_ + 4.0 * m[kE0] / T5_) * rho -
                      0.5 * (m[kb] * kR + m[kd] / T2_) * r2 + m[kAlpha] * m[kd] * r5 / (5.0 * T2_) +
                      (2.0 * m[kc] / (g * T3_)) * (1.0 - (1.0 + 0.5 * g * r2) * E));
}

// Returns Cv minus the ideal gas's Cp, not Cv itself: at zero density the result is -R.
double BWRMixtureCore::Cv(const double* x, double T, double P, int phase)
{
    if (SolveDensity(phase, T, P, x) == kUndefinedValue) return kUndefinedValue;
    return CvDepartureAtRoot();
}

double BWRMixtureCore::CvDepartureAtRoot() const
{
    return CvDeparture(rho_, rho2_, rho5_, BoundedExp(-current_.p[kGamma] * rho2_));
}

// Takes density powers and exponential as arguments, so that the root search can test a candidate
// without storing it in the shared members.
double BWRMixtureCore::CvDeparture(double rho, double r2, double r5, double E) const
{
    const auto& m = current_.p;
    const double g = m[kGamma];
    return kEnergy * ((6.0 * m[kC0] / T3_ - 12.0 * m[kD0] / T4_ + 20.0 * m[kE0] / T5_) * rho + (m[kd] / T2_) * r2 -
                      0.4 * m[kAlpha] * m[kd] * r5 / T2_ - (6.0 * m[kc] / (g * T3_)) * (1.0 - (1.0 + 0.5 * g * r2) * E) -
                      kR);
}

// dP/dV at constant T follows from dP/drho through V = 1/rho: the slope times -rho^2.
double BWRMixtureCore::dPdVt(const double* x, double T, double P, int phase)
{
    if (SolveDensity(phase, T, P, x) == kUndefinedValue) return kUndefinedValue;
    const auto& m = current_.p;
    const double rho = rho_, r2 = rho2_, r4 = r2 * r2, r5 = rho5_, r6 = r4 * r2;
    const double g = m[kGamma];
    const double E = std::exp(-g * r2);
    return -r2 * (RT_ + 2.0 * K2_ * rho + 3.0 * K3_ * r2 + 6.0 * K6_ * r5 +
                  (m[kc] / T2_) * (3.0 * r2 + 3.0 * g * r4 - 2.0 * g * g * r6) * E);
}

// Temperature derivative of the pressure at fixed density. The mixed constants are held constant,
// so any change of the binary coefficients with T is not included.
double BWRMixtureCore::dPdTv(const double* x, double T, double P, int phase)
{
    if (SolveDensity(phase, T, P, x) == kUndefinedValue) return kUndefinedValue;
    const auto& m = current_.p;
    const double rho = rho_, r2 = rho2_, r3 = r2 * rho, r6 = r3 * r3;
    const double g = m[kGamma];
    const double E = std::exp(-g * r2);
    return rho * kR + (m[kB0] * kR + 2.0 * m[kC0] / T3_ - 3.0 * m[kD0] / T4_ + 4.0 * m[kE0] / T5_) * r2 +
           (m[kb] * kR + m[kd] / T2_) * r3 - (m[kAlpha] * m[kd] / T2_) * r6 -
           (2.0 * m[kc] * r3 / T3_) * (1.0 + g * r2) * E;
}

// Uses Cp = Cv - T (dP/dT)^2 / (dP/dV), and like Cv it is relative to the ideal gas's Cp. In the
// ideal-gas limit the last term adds R to the -R of Cv and the result is 0.
double BWRMixtureCore::Cp(const double* x, double T, double P, int phase)
{
    const double cv = Cv(x, T, P, phase);
    if (cv == kUndefinedValue) return kUndefinedValue;
    // Only Cv's result is tested, since the next two calls solve the same state again.
    const double dT = dPdTv(x, T, P, phase);
    const double dV = dPdVt(x, T, P, phase);
    return cv - kEnergy * T * dT * dT / dV;
}

// From the cyclic rule: (dV/dT) at constant P is -(dP/dT) at constant V over (dP/dV) at constant
// T.
double BWRMixtureCore::dVdTp(const double* x, double T, double P, int phase)
{
    const double dT = dPdTv(x, T, P, phase);
    if (dT == kUndefinedValue) return kUndefinedValue;
    return -dT / dPdVt(x, T, P, phase);
}

// Reads the root and mixture that SolveDensity just left, so x and T must be those of that solve.
// The fugacities are in psia.
void BWRMixtureCore::ComputeLnFugacity(const double* x, double T, double P, int phase, double* out)
{
    const auto& m = current_.p;
    const int n = Count();
    const double rho = rho_, r2 = rho2_, r5 = rho5_;
    const double g = m[kGamma];
    const double E = std::exp(-g * r2);
    const double TK = T / 1.8;
    // Tends to 1 as the density goes to 0, but is 0/0 at zero itself: a positive density and gamma
    // are required.
    const double ta = (1.0 - E) / (g * r2);
    for (int i = 0; i < n; ++i) {
        // An absent compound has no finite ln f; 0 is written as a filler and must not be read as
        // a fugacity of 1.
        if (!(x[i] > 0.0)) {
            out[i] = 0.0;
            continue;
        }
        const auto& p = records_[static_cast<size_t>(i)]->parameters->p;
        double S = 0.0;
        for (int j = 0; j < n; ++j) {
            const auto& q = records_[static_cast<size_t>(j)]->parameters->p;
            // Reads the coefficient in the order i, j only, whereas the double sum in
            // MixParameters covers both orders. The two agree for a symmetric matrix.
            const double u = 1.0 - PairK(i, j, TK);
            const double u2 = u * u, u3 = u2 * u;
            S += x[j] * (-std::sqrt(q[kA0] * p[kA0]) * u - std::sqrt(q[kC0] * p[kC0]) * u3 / T2_ +
                         std::sqrt(q[kD0] * p[kD0]) * u3 * u / T3_ - std::sqrt(q[kE0] * p[kE0]) * u3 * u2 / T4_);
        }
        // Derivatives of the cube-root mixing rules: b_mix^(2/3) b_i^(1/3), and likewise for the
        // others. For a pure compound each reduces to the compound's own constant.
        const double bb = std::cbrt(m[kb] * m[kb] * p[kb]);
        const double aa = std::cbrt(m[ka] * m[ka] * p[ka]);
        const double dd = std::cbrt(m[kd] * m[kd] * p[kd]);
        const double al = std::cbrt(m[kAlpha] * m[kAlpha] * p[kAlpha]);
        const double cc = std::cbrt(m[kc] * m[kc] * p[kc]);
        const double sum = rho * (m[kB0] + p[kB0]) * RT_ + 2.0 * rho * S +
                           1.5 * r2 * (RT_ * bb - aa - dd / T) +
                           0.6 * r5 * (m[kAlpha] * (aa + dd / T) + (m[ka] + m[kd] / T) * al) +
                           (3.0 * cc * r2 / T2_) * (ta - 0.5 * E) -
                           (2.0 * m[kc] * r2 / T2_) * std::sqrt(p[kGamma] / g) * (ta - E - 0.5 * g * r2 * E);
        out[i] = std::log(rho * RT_ * x[i]) + sum / RT_;
    }
}

// Returns the phase slot's own buffer, which the next call for that phase overwrites; a caller who
// needs the values longer has to copy them.
const double* BWRMixtureCore::LnFugacity(const double* x, double T, double P, int phase)
{
    if (SolveDensity(phase, T, P, x) == kUndefinedValue) return nullptr;
    double* out = Slot(phase).lnF.data();
    ComputeLnFugacity(x, T, P, phase, out);
    return out;
}

// ln phi = ln f - ln x - ln P. Fractions up to 1e-38 give 0, which covers the filler values of
// absent compounds.
const double* BWRMixtureCore::LnFugCoef(const double* x, double T, double P, int phase)
{
    const double* lnF = LnFugacity(x, T, P, phase);
    if (lnF == nullptr) return nullptr;
    double* out = Slot(phase).lnPhi.data();
    const double lnP = std::log(P);
    for (int i = 0; i < Count(); ++i) out[i] = x[i] > 1e-38 ? lnF[i] - std::log(x[i]) - lnP : 0.0;
    return out;
}

// ln gamma is the ln phi in the mixture minus that of the pure compound at the same T, P and
// phase. If a single pure compound has no root, the whole result is null. Afterwards the shared
// state belongs to the last pure compound solved, not to the mixture.
const double* BWRMixtureCore::LnActCoef(const double* x, double T, double P, int phase)
{
    const double* mix = LnFugCoef(x, T, P, phase);
    if (mix == nullptr) return nullptr;
    const int n = Count();
    // The mixture's values are copied first, because each pure-compound call below writes to the
    // same lnPhi buffer.
    for (int i = 0; i < n; ++i) scratch_[static_cast<size_t>(i)] = mix[i];
    double* out = Slot(phase).lnGamma.data();
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) unit_[static_cast<size_t>(k)] = k == i ? 1.0 : 0.0;
        const double* pure = LnFugCoef(unit_.data(), T, P, phase);
        if (pure == nullptr) return nullptr;
        out[i] = scratch_[static_cast<size_t>(i)] - pure[i];
    }
    return out;
}

// ln f of each pure compound at T and P, found by solving unit compositions in turn; the mixture's
// composition plays no part. Like LnActCoef it leaves the last pure compound as the current state.
const double* BWRMixtureCore::LnStdStateFug(const double*, double T, double P, int phase)
{
    const int n = Count();
    double* out = Slot(phase).lnStd.data();
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) unit_[static_cast<size_t>(k)] = k == i ? 1.0 : 0.0;
        const double* f = LnFugacity(unit_.data(), T, P, phase);
        if (f == nullptr) return nullptr;
        // Collected in scratch_ and copied at the end, so a failure part-way leaves the slot's
        // previous lnStd values whole.
        scratch_[static_cast<size_t>(i)] = f[i];
    }
    for (int i = 0; i < n; ++i) out[i] = scratch_[static_cast<size_t>(i)];
    return out;
}
