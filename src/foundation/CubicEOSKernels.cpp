/*
 * Evaluates cubic equations of state of the form P = NRT/(V - b) - a/(V^2 + u b V + w b^2):
 * compressibility roots, fugacity terms with their derivatives, and directional terms for critical
 * points. A workspace is created for a fixed compound count and model, and supplies u, w and
 * delta. The root path copies these into a CubicZWork, solves the cubic, then picks a root. The
 * coefficient kernel takes Z as given, whereas the volume-based one derives pressure and Z itself.
 * Both overwrite scratch arrays in the workspace, so concurrent calls need separate workspaces;
 * the criticality kernel only reads it.
 */
#include "foundation/CubicEOSKernels.h"

#include <cmath>

#include "foundation/Constants.h"
#include "foundation/CubicEquation.h"
#include "foundation/PhaseRoot.h"
#include "foundation/numerics/SafeMath.h"

namespace {

// The root selection and the derivative kernels must share one gas constant, or A, B and Z would
// no longer satisfy the same cubic.
constexpr double R = kCubicGasConstant;

// A wanted output (non-empty) must hold at least count values.
bool Fits(std::span<double> s, size_t count)
{
    return s.empty() || s.size() >= count;
}

// Binary coefficients of pair (i, j) read from the panes; 0 where the
// matrix has none (no matrix, a pane it lacks, a pair outside its compound
// count, a missing cell).
class PaneReader {
public:
    // A view that fails the shape check leaves n_ at 0, so Kij answers 0 for each pair. Strides
    // may exceed n, which allows padded rows and panes. invT and lnT must belong to the same
    // temperature.
    PaneReader(const CubicBinaryPanes* view, double invT, double lnT) : invT_(invT), lnT_(lnT)
    {
        if (view && view->values && view->n > 0 && view->paneCount > 0 && view->rowStride >= view->n &&
            view->blockStride >= view->rowStride * view->n) {
            n_ = view->n;
            stride_ = view->rowStride;
            // Panes past the third are ignored, and pointers of panes that the view lacks stay
            // null, which Cell reads as 0.
            for (int m = 0; m < 3 && m < view->paneCount; ++m)
                pane_[m] = view->values + static_cast<size_t>(m) * view->blockStride;
        }
    }

    // k_ij(T) = k0 + k1/T + k2 ln T and its temperature derivative.
    void Kij(int i, int j, double& k, double& dkdT) const
    {
        if (i >= n_ || j >= n_) {
            k = dkdT = 0.0;
            return;
        }
        const size_t cell = j + static_cast<size_t>(i) * stride_;
        const double k0 = Cell(0, cell), k1 = Cell(1, cell), k2 = Cell(2, cell);
        k = k0 + k1 * invT_ + k2 * lnT_;
        // This is -k1/T^2 + k2/T with one 1/T taken out. With T = 300, k1 = 30 and k2 = 0, k gains
        // 0.1 and dkdT is -0.1/300 = -0.000333.
        dkdT = (k2 - k1 * invT_) * invT_;
    }

private:
    double Cell(int m, size_t cell) const
    {
        if (!pane_[m]) return 0.0;
        const double v = pane_[m][cell];
        // The undefined-value marker must not enter the sum as a number, so such a coefficient
        // counts as 0.
        return v == -12321.0 ? 0.0 : v;
    }

    const double* pane_[3] = {nullptr, nullptr, nullptr};
    int n_ = 0;
    int stride_ = 0;
    double invT_, lnT_;
};

// Fills ws.aij with the symmetrised a_ij (when wantMatrix) and ws.rowSum
// with sum_j n_j d a_ij/dT (when wantT). The symmetric part is what aT and
// its composition derivatives see, whatever the symmetry of k_ij.
void BuildMixingTerms(const CubicLnFugCoefInput& in, CubicEOSWorkspace& ws, bool wantMatrix, bool wantT)
{
    const int n = ws.n;
    double* __restrict sa = ws.sqrtA.data();
    double* __restrict dsa = ws.dSqrtAdT.data();
    // ws.aij serves twice: it holds 1 - k after pass 1 and a_ij after pass 2, but only if
    // wantMatrix is set; otherwise 1 - k stays in it.
    double* __restrict oneMinusK = ws.aij.data();
    double* __restrict dk = ws.dkij.data();
    for (int i = 0; i < n; ++i) {
        const double s = SafeSqrt(in.a[i]);
        sa[i] = s;
        // The slope of sqrt(a) is a'/(2 sqrt(a)): a = 4 with dadT = -0.04 gives -0.01. A zero root
        // takes slope 0 instead of a division by zero.
        dsa[i] = (wantT && s > 0.0) ? 0.5 * in.dadT[i] / s : 0.0;
    }

    // Pass 1: 1 - k and dk/dT of the symmetric part, each pair read once.
    const size_t nn = static_cast<size_t>(n) * n;
    // Ready-made matrices are used only when both cover n by n. Otherwise the panes are read,
    // which needs T > 0 for 1/T and ln T; the calling kernel has checked that.
    if (in.oneMinusK.size() >= nn && in.dkdT.size() >= nn) {
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) {
                const size_t ij = static_cast<size_t>(i) * n + j, ji = static_cast<size_t>(j) * n + i;
                oneMinusK[ij] = oneMinusK[ji] = 0.5 * (in.oneMinusK[ij] + in.oneMinusK[ji]);
                dk[ij] = dk[ji] = 0.5 * (in.dkdT[ij] + in.dkdT[ji]);
            }
    } else {
        const PaneReader panes(in.kij, 1.0 / in.T, std::log(in.T));
        for (int i = 0; i < n; ++i) {
            for (int j = i; j < n; ++j) {
                double kij, dkij, kji, dkji;
                panes.Kij(i, j, kij, dkij);
                if (j != i) {
                    panes.Kij(j, i, kji, dkji);
                } else {
                    kji = kij;
                    dkji = dkij;
                }
                // Averages the two directions: k_ij = 0.02 and k_ji = 0.04 store 1 - 0.03 = 0.97
                // in both cells.
                const double k = 1.0 - 0.5 * (kij + kji);
                const double d = 0.5 * (dkij + dkji);
                oneMinusK[static_cast<size_t>(i) * n + j] = oneMinusK[static_cast<size_t>(j) * n + i] = k;
                dk[static_cast<size_t>(i) * n + j] = dk[static_cast<size_t>(j) * n + i] = d;
            }
        }
    }

    // Pass 2, row by row: a_ij in place of 1 - k, and the row sums.
    const double* __restrict amounts = in.amounts.data();
    for (int i = 0; i < n; ++i) {
        const double si = sa[i], dsi = dsa[i];
        double* __restrict row = oneMinusK + static_cast<size_t>(i) * n;
        const double* __restrict dRow = dk + static_cast<size_t>(i) * n;
        // Product rule on sqrt(a_i a_j)(1 - k_ij). The sum must be taken before the row is scaled
        // below, because it still needs 1 - k in row[j].
        double sum = 0.0;
        if (wantT)
            for (int j = 0; j < n; ++j)
                sum += amounts[j] * ((dsi * sa[j] + si * dsa[j]) * row[j] - si * sa[j] * dRow[j]);
        ws.rowSum[i] = sum;
        if (wantMatrix)
            for (int j = 0; j < n; ++j) row[j] *= si * sa[j];
    }
}

// First term ln(n_i R T) of ln f_i: the amount is left out when it is
// negligible, and the term is -150 when the product itself is negligible.
struct FirstTerm {
    bool withAmount;  // the term depends on n_i
    bool live;        // the term is a logarithm (depends on T)
    double arg;

    // Members initialise in declaration order, and arg reads withAmount, so withAmount must stay
    // declared before arg.
    FirstTerm(double ni, double RT)
        : withAmount(ni > kTinyNumber), live(true), arg(withAmount ? ni * RT : RT)
    {
        // Clearing both flags makes callers drop the 1/T and 1/n_i terms, which matches the
        // constant -150.
        if (arg < kTinyNumber) withAmount = live = false;
    }
    double Value() const { return live ? std::log(arg) : -150.0; }
};

}  // namespace

// The caller owns the result and releases it with FreeCubicEOSWorkspace. Codes above 2 select the
// Peng-Robinson form (u = 2, w = -1), the others u = 1, w = 0. A negative n becomes 0, and the
// arrays are sized here once, so a different compound count needs a new workspace.
CubicEOSWorkspace* CreateCubicEOSWorkspace(int n, int modelCode)
{
    if (n < 0) n = 0;
    auto* ws = new CubicEOSWorkspace;
    if (modelCode > 2) {
        ws->u = 2.0;
        ws->w = -1.0;
        ws->pengRobinson = 1.0;
        ws->ratioLimit = 5.87736;
        ws->volumeLimit = 3.951376;
    } else {
        ws->u = 1.0;
        ws->w = 0.0;
        ws->pengRobinson = 0.0;
        ws->ratioLimit = 4.93397969;
        ws->volumeLimit = 3.84733764;
    }
    // The attraction denominator factors through delta = sqrt(u^2 - 4w). For u = 2, w = -1 it is
    // 2.828427, so the two sums are 4.828427 and -0.828427; for u = 1, w = 0 they are 2 and 0.
    ws->delta = SafeSqrt(ws->u * ws->u - 4.0 * ws->w);
    ws->uPlusDelta = ws->u + ws->delta;
    ws->uMinusDelta = ws->u - ws->delta;
    ws->n = n;
    try {
        for (std::vector<double>* v : {&ws->sqrtA, &ws->dSqrtAdT, &ws->beta, &ws->g, &ws->rowSum, &ws->dZdN,
                                       &ws->dBdN, &ws->dCdN, &ws->dLdN})
            v->assign(n, 0.0);
        ws->aij.assign(static_cast<size_t>(n) * n, 0.0);
        ws->dkij.assign(static_cast<size_t>(n) * n, 0.0);
    } catch (...) {
        // A failed allocation must not leak the half-built workspace, so it is deleted before the
        // exception goes on to the caller.
        delete ws;
        throw;
    }
    return ws;
}

void FreeCubicEOSWorkspace(CubicEOSWorkspace* ws)
{
    delete ws;
}

// Must run before SolveCubicZRoots, which takes u and w from the work area and has no access to
// the workspace. It leaves roots and rootCount alone.
void FillCubicZWork(const CubicEOSWorkspace& ws, CubicZWork& work)
{
    work.u = ws.u;
    work.w = ws.w;
    work.delta = ws.delta;
    work.uPlusDelta = ws.uPlusDelta;
    work.uMinusDelta = ws.uMinusDelta;
}

// Solves Z^3 + c2 Z^2 + c1 Z + c0 = 0 and leaves the roots in work for SelectCubicZFactor. With u
// = 2, w = -1, A = 0.5 and B = 0.1 the coefficients are c2 = -0.9, c1 = 0.27 and c0 = -0.039.
int SolveCubicZRoots(int mode, double A, double B, CubicZWork& work)
{
    const double u = work.u;
    const double w = work.w;
    const double c2 = u * B - B - 1.0;
    const double c1 = A + w * B * B - u * B - u * B * B;
    const double c0 = -(A * B + w * B * B + w * B * B * B);
    double* z = work.roots;
    // The two solvers take the coefficients in opposite orders, so swapping one call for the other
    // needs the arguments reversed.
    work.rootCount = mode == 1 ? SolveCubicWithPseudoRoots(c0, c1, c2, z) : SolveCubic(c2, c1, c0, nullptr, z);
    return work.rootCount;
}

// Needs the roots left by SolveCubicZRoots with the same mode and B. It can change work.roots, so
// a second selection on the same work may see altered roots.
double SelectCubicZFactor(int selector, int mode, double B, double a, double b, double T, CubicZWork& work)
{
    double* z = work.roots;

    if (mode == 1) {
        // In mode 1 the vapour root sits in the last slot and the liquid root in the first; a
        // selector other than the vapour one gets the liquid root.
        if (selector == kCubicVapourRoot) return z[2];
        double x = z[0];
        const double denominator = 1.02 * B - x;
        // Keeps the liquid root just above the covolume: between B and 1.01 B.
        if (1.01 * B > x && denominator != 0.0) {
            // The correction joins smoothly at x = 1.01 B, where it returns x itself. For B = 0.1
            // and x = 0.1 it gives 0.1 + 1e-6/0.002 = 0.1005; for ever lower x it approaches B
            // from above.
            x = B + 1e-4 * B * B / denominator;
            z[0] = x;
        }
        return x;
    }

    // With a single root there is nothing to choose, so the selector has no effect.
    if (work.rootCount == 1) return z[0];

    double largest = z[0], smallest = z[0];
    for (int k = 1; k < 3; ++k) {
        if (z[k] > largest) largest = z[k];
        if (z[k] < smallest) smallest = z[k];
    }
    const auto vapourIsStable = [&] {
        // The Gibbs comparison needs ln(Z - B) of both roots; a root at or
        // below the covolume is no liquid, so the vapour root stands.
        if (!(smallest > B)) return true;
        const double RT = R * T;
        const double delta = work.delta;
        // Residual Gibbs energy of a root at the given T. Terms equal for both roots may be left
        // out, since only the difference is used.
        auto gibbs = [&](double zz) {
            return (a / (b * delta)) *
                       std::log((2.0 * zz + work.uMinusDelta * B) / (2.0 * zz + work.uPlusDelta * B)) -
                   RT * std::log(zz - B) + RT * (zz - 1.0);
        };
        // The vapour root must be strictly lower in Gibbs energy, so a tie goes to the liquid.
        return gibbs(largest) - gibbs(smallest) < 0.0;
    };
    switch (RootOfPhaseType(selector, vapourIsStable)) {
    case PhaseRoot::kVapour:
        return largest;
    case PhaseRoot::kLiquid: {
        // Raising negative roots to 100 takes them out of the search for the lowest one: -0.2,
        // 0.15, 0.8 become 100, 0.15, 0.8, and 0.15 is found. The change stays in work.roots.
        for (int k = 0; k < 3; ++k)
            if (z[k] < 0.0) z[k] = 100.0;
        double lowest = z[0];
        for (int k = 1; k < 3; ++k)
            if (z[k] < lowest) lowest = z[k];
        // The second bound keeps 2Z + uMinusDelta B, the argument in the logarithm of the
        // attraction term, positive.
        if (lowest > B && lowest > -work.uMinusDelta * B) return lowest;
        return z[0];
    }
    default:
        // A phase outside the two cases yields the undefined-value marker, which callers must test
        // for before using the result as Z.
        return -12321.0;
    }
}

double SolveCubicZFactor(int selector, int mode, double A, double B, double a, double b, double T,
                         CubicZWork& work)
{
    SolveCubicZRoots(mode, A, B, work);
    return SelectCubicZFactor(selector, mode, B, a, b, T, work);
}

// Implicit differentiation: along a root F(Z, A, B) = 0, so dZ = -(F_A dA + F_B dB)/F_Z. The same
// formula serves T, P and amount derivatives, depending on which dA and dB are passed. c2 and c1
// must come from the same A and B.
double CubicZDerivative(double Z, double A, double B, double dA, double dB, double c2, double c1,
                        double u, double w)
{
    const double denominator = 3.0 * Z * Z + 2.0 * c2 * Z + c1;
    // F_Z vanishes where roots merge and the true slope is unbounded; 0 is returned there instead
    // of dividing.
    if (denominator == 0.0) return 0.0;
    const double dF = Z * Z * (u - 1.0) * dB + Z * (dA + (2.0 * w * B - u - 2.0 * u * B) * dB) - B * dA -
                      (A + 2.0 * w * B + 3.0 * w * B * B) * dB;
    return -dF / denominator;
}

double CubicZDerivative(double Z, double A, double B, double dA, double dB, double c2, double c1,
                        const CubicEOSWorkspace& ws)
{
    return CubicZDerivative(Z, A, B, dA, dB, c2, c1, ws.u, ws.w);
}

// Computes ln phi and the requested derivatives at given T, P and Z. Empty spans and null pointers
// switch outputs off. False is returned before anything is written, so outputs and workspace then
// keep their former contents. Z must be a root of the cubic for these A and B, because the
// derivatives assume it.
bool CubicLnFugCoefDerivatives(const CubicLnFugCoefInput& in, CubicLnFugCoefOutput& out,
                               CubicEOSWorkspace& ws)
{
    const int n = ws.n;
    const size_t nn = static_cast<size_t>(n) * n;
    const bool wantT = !out.dT.empty();
    const bool wantP = !out.dP.empty();
    const bool wantN = !out.dN.empty();
    // The amount derivatives of ln phi are built from those of Z, so wanting the former forces the
    // latter.
    const bool wantZN = !out.dZdN.empty() || wantN;
    if (in.amounts.size() < static_cast<size_t>(n) || in.b.size() < static_cast<size_t>(n) ||
        in.psi.size() < static_cast<size_t>(n))
        return false;
    if ((wantT || wantN) && in.a.size() < static_cast<size_t>(n)) return false;
    if (wantT && in.dadT.size() < static_cast<size_t>(n)) return false;
    if (!Fits(out.lnPhi, n) || !Fits(out.dT, n) || !Fits(out.dP, n) || !Fits(out.dN, nn) ||
        !Fits(out.dZdN, n))
        return false;

    double N = 0.0;
    for (int i = 0; i < n; ++i) N += in.amounts[i];
    const double T = in.T, P = in.P, Z = in.Z, aT = in.aT, bT = in.bT;
    // The negated comparisons also reject NaN. P is not tested: zero and negative pressures go on
    // to the branches below.
    if (!(N > 0.0) || !(T > 0.0) || !(bT > 0.0)) return false;

    const double u = ws.u, w = ws.w, delta = ws.delta, up = ws.uPlusDelta, um = ws.uMinusDelta;
    const double NRT = N * R * T;
    const double dAdP = aT / (NRT * NRT);
    const double dBdP = bT / NRT;
    const double A = P * dAdP;
    const double B = P * dBdP;
    // C = A/(B delta) and its value per unit aT, both finite at P = 0 and aT = 0.
    const double Cn = 1.0 / (NRT * bT * delta);
    const double C = aT * Cn;

    // The first ratio is A/B and the second test compares Z/B = V/b, so neither depends on P
    // directly. With limits 5.87736 and 3.951376, a ratio of 8 and B = 0.1, Z = 0.2 gives 1 and Z
    // = 0.5 gives 0.
    out.phase = (aT / (NRT * bT) < ws.ratioLimit) ? 0 : (Z < B * ws.volumeLimit ? 1 : 0);

    const double zb = Z - B;
    double lnZB, invZB;
    bool logOverP = false;
    if (zb > 0.0) {
        lnZB = std::log(zb);
        invZB = 1.0 / zb;
    } else if (zb / P > 0.0) {
        // Reached when Z - B and P are both negative. Dividing by P makes the logarithm finite,
        // which adds ln|P| to ln phi; logOverP records this for the pressure derivative. Z - B =
        // -0.2 with P = -2 takes ln 0.1.
        lnZB = std::log(zb / P);
        invZB = 1.0 / zb;
        logOverP = true;
    } else {
        // No usable logarithm exists here, so a huge finite number stands in, and a vanishing Z -
        // B gets a huge inverse instead of a division by zero.
        lnZB = -kHugeNumber;
        invZB = std::fabs(zb) < kTinyNumber ? kHugeNumber : 1.0 / zb;
    }
    const double Lp = 2.0 * Z + up * B;
    const double Lm = 2.0 * Z + um * B;
    const double L = std::log(Lp / Lm);
    const double invBT = 1.0 / bT;

    for (int i = 0; i < n; ++i) {
        // For a single compound with bT = N b and aT = N^2 a, psi is 2/N, so beta = 1 and g = 1 -
        // 2 = -1, and ln phi reduces to Z - 1 - ln(Z - B) - C L.
        ws.beta[i] = N * in.b[i] * invBT;
        ws.g[i] = ws.beta[i] - N * in.psi[i];
    }
    if (!out.lnPhi.empty())
        for (int i = 0; i < n; ++i) out.lnPhi[i] = ws.beta[i] * (Z - 1.0) - lnZB + C * ws.g[i] * L;

    const double c2 = u * B - B - 1.0;
    const double c1 = A + w * B * B - u * B - u * B * B;
    auto dLog = [&](double dZ, double dB) { return (2.0 * dZ + up * dB) / Lp - (2.0 * dZ + um * dB) / Lm; };

    // Must precede both derivative blocks: the T block reads ws.rowSum and the amount block reads
    // ws.aij.
    if (wantT || wantN) BuildMixingTerms(in, ws, wantN, wantT);

    if (wantT || out.dZdT) {
        // At fixed P and amounts B varies as 1/T and A as aT/T^2, with bT taken as independent of
        // T.
        const double dB = -B / T;
        const double dA = P * in.daTdT / (NRT * NRT) - 2.0 * A / T;
        const double dZ = CubicZDerivative(Z, A, B, dA, dB, c2, c1, u, w);
        if (out.dZdT) *out.dZdT = dZ;
        if (wantT) {
            const double dC = (in.daTdT - aT / T) * Cn;
            const double dL = dLog(dZ, dB);
            const double common = -(dZ - dB) * invZB;
            for (int i = 0; i < n; ++i) {
                // Derivative of C N psi_i through psi_i alone. Since aT psi_i = 2 sum_j n_j a_ij,
                // writing it with Cn cancels aT and avoids a division by it.
                const double dPsiTerm = Cn * N * (2.0 * ws.rowSum[i] - in.psi[i] * in.daTdT);
                out.dT[i] = ws.beta[i] * dZ + common + dC * ws.g[i] * L - dPsiTerm * L + C * ws.g[i] * dL;
            }
        }
    }

    if (wantP || out.dZdP) {
        const double dZ = CubicZDerivative(Z, A, B, dAdP, dBdP, c2, c1, u, w);
        if (out.dZdP) *out.dZdP = dZ;
        if (wantP) {
            const double dL = dLog(dZ, dBdP);
            // The 1/P belongs to the form ln((Z - B)/P) and would be wrong for the plain
            // logarithm.
            const double common = -(dZ - dBdP) * invZB + (logOverP ? 1.0 / P : 0.0);
            for (int i = 0; i < n; ++i) out.dP[i] = ws.beta[i] * dZ + common + C * ws.g[i] * dL;
        }
    }

    if (wantZN) {
        const double invN = 1.0 / N;
        // The composition terms of aT beyond those of fixed a_ij, per unit aT.
        const bool moving = in.dATdN.size() >= static_cast<size_t>(n) && in.dRowdN.size() >= nn;
        // Without both extra arrays the a_ij count as independent of the amounts, and this term is
        // 0.
        const auto extra = [&](int k) { return moving ? in.dATdN[k] / aT : 0.0; };
        for (int k = 0; k < n; ++k) {
            const double bk = in.b[k] * invBT;
            const double psiK = moving ? in.psi[k] + extra(k) : in.psi[k];
            // Here psiK is the full d ln aT/dn_k. A goes as aT/N^2 and B as bT/N, which gives the
            // -2/N and -1/N; C goes as aT/(N bT).
            const double dA = A * (psiK - 2.0 * invN);
            const double dB = B * (bk - invN);
            const double dZ = CubicZDerivative(Z, A, B, dA, dB, c2, c1, u, w);
            ws.dZdN[k] = dZ;
            ws.dBdN[k] = dB;
            ws.dCdN[k] = C * (psiK - bk - invN);
            ws.dLdN[k] = dLog(dZ, dB);
        }
        if (!out.dZdN.empty())
            for (int k = 0; k < n; ++k) out.dZdN[k] = ws.dZdN[k];
        if (wantN) {
            // beta_i multiplies both Z - 1 and C L in ln phi, so its own derivative takes their
            // sum as factor.
            const double zTerm = Z - 1.0 + C * L;
            const double CL = C * L;
            const double aTerm = 2.0 * Cn * N * L;
            for (int i = 0; i < n; ++i) {
                const double bi = in.b[i] * invBT;
                const double betaI = ws.beta[i];
                const double gI = ws.g[i];
                const double psiI = in.psi[i];
                const double* aRow = &ws.aij[static_cast<size_t>(i) * n];
                double* row = &out.dN[static_cast<size_t>(i) * n];
                for (int k = 0; k < n; ++k) {
                    const double dZ = ws.dZdN[k];
                    // Row i is the compound, column k the amount varied. The factor bi (1 -
                    // beta_k) is d beta_i/dn_k, and the last two terms are C L times the
                    // derivative of N psi_i, with 2 a_ik/aT - psi_i psi_k for that of psi_i.
                    row[k] = bi * (1.0 - ws.beta[k]) * zTerm + betaI * dZ - (dZ - ws.dBdN[k]) * invZB +
                             gI * (ws.dCdN[k] * L + C * ws.dLdN[k]) - CL * psiI * (1.0 - N * in.psi[k]) -
                             aTerm * aRow[k];
                }
                // Adds what psi_k and a_ik alone miss when the a_ij themselves change with the
                // amounts.
                if (moving)
                    for (int k = 0; k < n; ++k)
                        row[k] += CL * N * psiI * extra(k) - aTerm * in.dRowdN[static_cast<size_t>(i) * n + k];
            }
        }
    }
    return true;
}

// Computes ln f_i and its derivatives with V, T and the amounts as independent variables. Unlike
// the coefficient kernel it takes N and the second derivatives of aT from the caller and never
// calls BuildMixingTerms. False comes back before any output is written.
bool CubicLnFugDerivatives(const CubicLnFugInput& in, CubicLnFugOutput& out, CubicEOSWorkspace& ws)
{
    const int n = ws.n;
    const size_t nn = static_cast<size_t>(n) * n;
    const bool wantT = !out.dlnFdT.empty() || out.dZdT;
    const bool wantN = !out.dlnFdN.empty();
    if (in.amounts.size() < static_cast<size_t>(n) || in.b.size() < static_cast<size_t>(n) ||
        in.psi.size() < static_cast<size_t>(n))
        return false;
    if (!out.dlnFdT.empty() && in.dDaTdNdT.size() < static_cast<size_t>(n)) return false;
    if (wantN && in.dPsidN.size() < nn) return false;
    if (!Fits(out.lnF, n) || !Fits(out.dlnFdT, n) || !Fits(out.dlnFdV, n) || !Fits(out.dlnFdN, nn) ||
        !Fits(out.dZdN, n))
        return false;

    const double V = in.V, T = in.T, N = in.N, aT = in.aT, bT = in.bT;
    if (!(N > 0.0) || !(T > 0.0) || !(bT > 0.0)) return false;
    const double u = ws.u, w = ws.w, up = ws.uPlusDelta, um = ws.uMinusDelta;
    const double vb = V - bT;
    const double D = V * V + u * bT * V + w * bT * bT;
    const double Lp = 2.0 * V + up * bT;
    const double Lm = 2.0 * V + um * bT;
    // Both logarithms and each division below rest on this test: V must exceed bT, and Lp/Lm must
    // be positive.
    if (!(vb > 0.0) || D == 0.0 || Lp == 0.0 || Lm == 0.0 || !(Lp / Lm > 0.0)) return false;

    const double RT = R * T;
    const double NRT = N * RT;
    // P may come out zero or negative. ln f_i stays finite because P cancels between ln(n_i P/N)
    // and ln(Z - B), leaving ln(n_i RT/(V - bT)).
    const double P = NRT / vb - aT / D;
    const double Z = P * V / NRT;
    const double B = P * bT / NRT;
    const double Cn = 1.0 / (NRT * bT * ws.delta);
    const double C = aT * Cn;
    const double L = std::log(Lp / Lm);
    const double lnVB = std::log(vb);
    const double invBT = 1.0 / bT;

    out.phase = (aT / (NRT * bT) < ws.ratioLimit) ? 0 : (Z < B * ws.volumeLimit ? 1 : 0);
    if (out.Z) *out.Z = Z;

    for (int i = 0; i < n; ++i) {
        ws.beta[i] = N * in.b[i] * invBT;
        ws.g[i] = ws.beta[i] - N * in.psi[i];
    }

    if (!out.lnF.empty())
        for (int i = 0; i < n; ++i)
            out.lnF[i] = FirstTerm(in.amounts[i], RT).Value() - lnVB + ws.beta[i] * (Z - 1.0) + C * ws.g[i] * L;

    if (wantT) {
        const double dPdT = N * R / vb - in.daTdT / D;
        // From Z = PV/(NRT) at fixed V. L holds only V and bT, so the T derivatives below need no
        // dL term.
        const double dZ = V * dPdT / NRT - Z / T;
        if (out.dZdT) *out.dZdT = dZ;
        if (!out.dlnFdT.empty()) {
            const double dC = (in.daTdT - aT / T) * Cn;
            for (int i = 0; i < n; ++i) {
                const double dPsiTerm = Cn * N * (in.dDaTdNdT[i] - in.psi[i] * in.daTdT);
                // The 1/T comes from ln(n_i RT) and drops out where that term was replaced by the
                // constant -150.
                out.dlnFdT[i] = (FirstTerm(in.amounts[i], RT).live ? 1.0 / T : 0.0) + ws.beta[i] * dZ + dC * ws.g[i] * L - dPsiTerm * L;
            }
        }
    }

    if (!out.dlnFdV.empty() || out.dZdV) {
        const double dPdV = -NRT / (vb * vb) + aT * (2.0 * V + u * bT) / (D * D);
        const double dZ = (P + V * dPdV) / NRT;
        if (out.dZdV) *out.dZdV = dZ;
        if (!out.dlnFdV.empty()) {
            const double dL = 2.0 / Lp - 2.0 / Lm;
            for (int i = 0; i < n; ++i) out.dlnFdV[i] = -1.0 / vb + ws.beta[i] * dZ + C * ws.g[i] * dL;
        }
    }

    if (wantN || !out.dZdN.empty()) {
        const double invN = 1.0 / N;
        for (int k = 0; k < n; ++k) {
            const double bk = in.b[k];
            // Change of D through bT alone, as V is held fixed; dP then collects the changes of N,
            // bT, aT and D.
            const double dD = u * bk * V + 2.0 * w * bT * bk;
            const double dP = RT / vb + NRT * bk / (vb * vb) - in.psi[k] * aT / D + aT * dD / (D * D);
            ws.dZdN[k] = V * dP / NRT - Z * invN;
            ws.dCdN[k] = C * (in.psi[k] - invN - bk * invBT);
            ws.dLdN[k] = up * bk / Lp - um * bk / Lm;
        }
        if (!out.dZdN.empty())
            for (int k = 0; k < n; ++k) out.dZdN[k] = ws.dZdN[k];
        if (wantN) {
            const double zTerm = Z - 1.0 + C * L;
            const double CL = C * L;
            for (int i = 0; i < n; ++i) {
                const double bi = in.b[i] * invBT;
                const double betaI = ws.beta[i];
                const double gI = ws.g[i];
                const double psiI = in.psi[i];
                const double* dPsiRow = &in.dPsidN[static_cast<size_t>(i) * n];
                double* row = &out.dlnFdN[static_cast<size_t>(i) * n];
                for (int k = 0; k < n; ++k) {
                    // in.b[k]/vb is the derivative of -ln(V - bT). The caller supplies d
                    // psi_i/dn_k directly, so no a_ij matrix is needed here.
                    row[k] = in.b[k] / vb + bi * (1.0 - ws.beta[k]) * zTerm + betaI * ws.dZdN[k] +
                             gI * (ws.dCdN[k] * L + C * ws.dLdN[k]) - CL * (psiI + N * dPsiRow[k]);
                }
                const FirstTerm first(in.amounts[i], RT);
                // Only the diagonal sees ln n_i, and only if the amount entered the logarithm;
                // this also prevents dividing by a zero amount.
                if (first.live && first.withAmount) row[i] += 1.0 / in.amounts[i];
            }
        }
    }
    return true;
}

// Contracts the second and third amount derivatives of the residual function F with the direction
// p: r_i is sum_j F_ij p_j, t_i is sum_jk F_ijk p_j p_k, and cubic is the sum of t_i p_i. All four
// output spans are required and must not overlap each other or the inputs, since they double as
// scratch. No 1/n_i term is added to r, so zero amounts need no special case.
bool CubicCriticalityTerms(const CubicCriticalityInput& in, CubicCriticalityOutput& out, const CubicEOSWorkspace& ws)
{
    const int n = ws.n;
    const size_t sn = static_cast<size_t>(n);
    const size_t nn = sn * sn;
    if (in.amounts.size() < sn || in.b.size() < sn || in.p.size() < sn || in.aij.size() < nn ||
        in.daijdT.size() < nn || out.r.size() < sn || out.rV.size() < sn || out.rT.size() < sn || out.t.size() < sn)
        return false;
    const double V = in.V, T = in.T;
    double N = 0.0, B = 0.0, S = 0.0, beta = 0.0;
    for (size_t i = 0; i < sn; ++i) {
        N += in.amounts[i];
        B += in.amounts[i] * in.b[i];
        S += in.p[i];
        beta += in.p[i] * in.b[i];
    }
    const double vb = V - B;
    const double Lp = 2.0 * V + ws.uPlusDelta * B;
    const double Lm = 2.0 * V + ws.uMinusDelta * B;
    if (!(T > 0.0) || !(B > 0.0) || !(vb > 0.0) || !(Lp > 0.0) || !(Lm > 0.0)) return false;

    // F = -N ln(1 - B/V) - D h(B, V), h = ln(Lp/Lm) / (R T delta B); D is
    // quadratic in n, so only its first two amount derivatives appear:
    // 2 A_i = 2 sum_j a_ij n_j and 2 a_ij.
    double D = 0.0, dD = 0.0, Ap = 0.0, dAp = 0.0, App = 0.0, dApp = 0.0;
    // A_i, (a p)_i, dA_i/dT and d(a p)_i/dT live in t, r, rV and rT until
    // the last loop, which reads entry i of each before it writes entry i.
    double* A = out.t.data();
    double* aP = out.r.data();
    double* dA = out.rV.data();
    double* daP = out.rT.data();
    for (size_t i = 0; i < sn; ++i) {
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (size_t j = 0; j < sn; ++j) {
            // Averaging makes the factor 2 in 2 A_i and 2 a_ij valid even for unsymmetric input.
            const double a = 0.5 * (in.aij[i * sn + j] + in.aij[j * sn + i]);
            const double da = 0.5 * (in.daijdT[i * sn + j] + in.daijdT[j * sn + i]);
            s0 += a * in.amounts[j];
            s1 += a * in.p[j];
            s2 += da * in.amounts[j];
            s3 += da * in.p[j];
        }
        A[i] = s0;
        aP[i] = s1;
        dA[i] = s2;
        daP[i] = s3;
        D += in.amounts[i] * s0;
        dD += in.amounts[i] * s2;
        Ap += in.p[i] * s0;
        dAp += in.p[i] * s2;
        App += in.p[i] * s1;
        dApp += in.p[i] * s3;
    }

    // B derivatives of the repulsive term g = ln(1 - B/V) and their V derivatives.
    const double ivb = 1.0 / vb;
    const double g1 = -ivb, g2 = -ivb * ivb, g3 = -2.0 * ivb * ivb * ivb;
    const double g1V = ivb * ivb, g2V = 2.0 * ivb * ivb * ivb, g3V = 6.0 * ivb * ivb * ivb * ivb;
    // B derivatives K_m of ln(Lp/Lm) and their V derivatives, then those of
    // h = c K_0 / B by Leibniz' rule.
    const double up = ws.uPlusDelta, um = ws.uMinusDelta;
    const double ep = up / Lp, em = um / Lm;
    // Entry m is the m-th B derivative at fixed V; three orders are needed because the cubic form
    // differentiates F three times.
    const double K[4] = {std::log(Lp / Lm), ep - em, -(ep * ep - em * em), 2.0 * (ep * ep * ep - em * em * em)};
    const double KV[4] = {2.0 / Lp - 2.0 / Lm, -2.0 * (ep / Lp - em / Lm), 4.0 * (ep * ep / Lp - em * em / Lm),
                          -12.0 * (ep * ep * ep / Lp - em * em * em / Lm)};
    const double c = 1.0 / (kCubicGasConstant * T * ws.delta);
    const double iB = 1.0 / B, iB2 = iB * iB, iB3 = iB2 * iB, iB4 = iB3 * iB;
    // Applied to K for h and to KV for its V derivative, which works because c and 1/B do not
    // depend on V.
    auto leibniz = [&](const double* k, double* h) {
        h[0] = c * k[0] * iB;
        h[1] = c * (k[1] * iB - k[0] * iB2);
        h[2] = c * (k[2] * iB - 2.0 * k[1] * iB2 + 2.0 * k[0] * iB3);
        h[3] = c * (k[3] * iB - 3.0 * k[2] * iB2 + 6.0 * k[1] * iB3 - 6.0 * k[0] * iB4);
    };
    double h[4], hV[4];
    leibniz(K, h);
    leibniz(KV, hV);

    // h carries 1/T: d(X h_m)/dT = (dX/dT) h_m - X h_m / T.
    out.cubic = 0.0;
    for (size_t i = 0; i < sn; ++i) {
        const double bi = in.b[i];
        // Second derivative of N g contracted with p: N and B are both linear in the amounts, so S
        // and beta are all that is left of p.
        const double repulsive = g1 * beta + S * g1 * bi + N * g2 * beta * bi;
        const double repulsiveV = g1V * beta + S * g1V * bi + N * g2V * beta * bi;
        // Passing hV instead of h gives the V derivative, and passing the dT sums instead of the a
        // sums gives the T derivative at fixed h.
        auto attractive = [&](const double* hm, double aPi, double Ai, double ApS, double DS) {
            return 2.0 * aPi * hm[0] + 2.0 * Ai * hm[1] * beta + 2.0 * ApS * hm[1] * bi + DS * hm[2] * beta * bi;
        };
        const double ra = attractive(h, aP[i], A[i], Ap, D);
        const double raV = attractive(hV, aP[i], A[i], Ap, D);
        const double raT = attractive(h, daP[i], dA[i], dAp, dD);
        // D has no third amount derivative, so the attraction part stops at a_ij times h[1]. The
        // value is held in ti because A[i] shares its cell with out.t[i].
        const double ti = -((beta * beta + 2.0 * S * bi * beta) * g2 + N * bi * beta * beta * g3) -
                          (4.0 * aP[i] * beta * h[1] + 2.0 * App * bi * h[1] + 2.0 * A[i] * beta * beta * h[2] +
                           4.0 * Ap * bi * beta * h[2] + D * bi * beta * beta * h[3]);
        out.r[i] = -repulsive - ra;
        out.rV[i] = -repulsiveV - raV;
        // The repulsive part does not depend on T, so only the attraction part appears.
        out.rT[i] = -raT + ra / T;
        out.t[i] = ti;
        out.cubic += ti * in.p[i];
    }
    const double b2 = beta * beta, b3 = b2 * beta;
    // Closed form of the summed t_i p_i with V derivatives put in. The 4 and 2 parts of t_i merge
    // into 6 once contracted with p, and the repulsive 1 and 2 into 3.
    out.dCubicdV = -(3.0 * S * b2 * g2V + N * b3 * g3V) - (6.0 * App * beta * hV[1] + 6.0 * Ap * b2 * hV[2] + D * b3 * hV[3]);
    const double Ca = 6.0 * App * beta * h[1] + 6.0 * Ap * b2 * h[2] + D * b3 * h[3];
    const double CaT = 6.0 * dApp * beta * h[1] + 6.0 * dAp * b2 * h[2] + dD * b3 * h[3];
    out.dCubicdT = -CaT + Ca / T;
    return true;
}
