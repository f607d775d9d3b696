/*
 * Keeps a closed-form picture of a multiphase fluid around one state, so that trial states cost
 * arithmetic instead of property-package calls. A build fetches ln phi and its temperature
 * derivative, turns them into K-values against a reference phase, then adds enthalpies, heat
 * capacities and volumes. Evaluation runs from KValues through MaterialBalance, which leaves K, s,
 * t and g in the members for the derivative methods, to the Newton matrix of EvaluateResiduals.
 * The work arrays share one block laid out by Allocate, so the next evaluation overwrites earlier
 * results. UpdateComp writes compositions back to the fluid.
 */
#include "flash/TransportModels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flash/FlashCatalogue.h"
#include "flash/FlashFluid.h"
#include "flash/FlashNumberText.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/numerics/SafeMath.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"

namespace {

constexpr double kTiny = 1.0e-300;

Logger* ModelLogTransportModels() { return GetFlashClassLogger(FlashClassLogger::kTransportModels); }

bool DebugTransportModels(Logger* logger) { return logger != nullptr && logger->Enabled(kLogDebug); }

// An exception becomes kNotSetValue, so one property that cannot be evaluated does not abort the
// rest of the build.
double EvaluateTransportModels(FlashPkgAccess& access, FlashPhase& phase, PropertyResultCache* cache, double P, double T, int id,
                int& slot)
{
    try {
        return EvaluatePhaseProperty(phase.PhaseType(), phase.Configuration(), cache, P, T, id,
                                     phase.CompositionData(), slot, access);
    } catch (...) {
        return kNotSetValue;
    }
}

// Raises base to 2/7. A base at or below zero, a liquid at or above its pseudo-critical
// temperature, gives 0, where pow would return NaN for a negative one; from 100 up the power goes
// through the bounded exponential.
double RackettTerm(double base)
{
    if (base <= 0.0) return 0.0;
    if (base < 100.0) return std::pow(base, 2.0 / 7.0);
    return BoundedExp(std::log(base) * 2.0 / 7.0);
}

}  // namespace

void TransportModels::Allocate(int ncNew, int npNew)
{
    nc = ncNew;
    np = npNew;
    // With enough room the rows keep their old spacing and contents, so only the first nc and np
    // entries belong to the new model and stale values remain until a build overwrites them.
    if (capacityNc >= ncNew && capacityNp >= npNew && !block_.empty()) return;
    const int c = std::max(ncNew, 1);
    const int p = std::max(npNew, 1);
    // Seven arrays of p, two of c, rhs with p + 1, 4p rows of c, and p + 1 Jacobian rows of p + 2.
    // For p = 3 and c = 2 that is 21 + 4 + 4 + 24 + 20 = 73, as the formula gives. A new array
    // must be added both here and to the pointer chain below.
    block_.assign(static_cast<size_t>(p * (p + 4 * c + 11) + 2 * c + 3), 0.0);
    rows_.assign(static_cast<size_t>(5 * p + 1), nullptr);
    double* d = block_.data();
    beta = d;
    h = beta + p;
    cp = h + p;
    V = cp + p;
    Tpc = V + p;
    r = Tpc + p;
    g = r + p;
    s = g + p;
    t = s + c;
    rhs = t + c;
    double* next = rhs + p + 1;
    double** rp = rows_.data();
    lnK = rp;
    K0 = rp + p;
    B = rp + 2 * p;
    K = rp + 3 * p;
    J = rp + 4 * p;
    for (int j = 0; j < 4 * p; ++j) {
        rp[j] = next;
        next += c;
    }
    // Two columns more than there are phases: p + 1 unknowns and the residual as the augmented
    // last column.
    for (int i = 0; i <= p; ++i) {
        J[i] = next;
        next += p + 2;
    }
    dlnphi_.assign(static_cast<size_t>(c), 0.0);
    capacityNc = c;
    capacityNp = p;
}

void TransportModels::BuildKModel(FlashPkgAccess& access, FlashFluid& fluid, double P, double T, int npNew,
                                  bool withExtra, Logger* logger)
{
    P0 = P;
    T0 = T;
    ref = fluid.myRefPhase - 2;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    Allocate(feed != nullptr ? feed->CompoundCount() : 0, npNew);
    const double* z = feed != nullptr ? feed->CompositionData() : nullptr;
    const bool debug = withExtra && DebugTransportModels(ModelLogTransportModels());
    // First pass: lnK and B temporarily hold ln phi and its temperature derivative, not yet
    // K-value data. An absent phase counts as ln phi = 0.
    for (int j = 0; j < np; ++j) {
        FlashPhase* phase = fluid.Phase(j + 2);
        if (phase == nullptr) {
            std::fill(lnK[j], lnK[j] + nc, 0.0);
            std::fill(B[j], B[j] + nc, 0.0);
            continue;
        }
        const int type = j == 0 ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid;
        const double* lnPhi = access.CalcLnFugCoefWithDT(type, phase->CompositionData(), phase->Configuration(),
                                                         withExtra ? phase->ResultCache() : nullptr, P, T,
                                                         dlnphi_.data());
        for (int k = 0; k < nc; ++k) {
            lnK[j][k] = lnPhi != nullptr ? lnPhi[k] : 0.0;
            B[j][k] = lnPhi != nullptr ? dlnphi_[static_cast<size_t>(k)] : 0.0;
        }
        if (debug) LogVector("ln(Phi)", nc, lnK[j], ModelLogTransportModels(), kLogDebug);
    }
    const FlashProcessOptions& options = FlashOptions();
    const bool validRef = ref >= 0 && ref < np;
    // Second pass: the reference row is skipped because the other rows still subtract from its ln
    // phi; it may be reset only after this loop. With ln phi of 0.5 in the reference and -0.7 in
    // phase j, ln K is 1.2 and K0 about 3.32, if the clamp leaves it alone.
    for (int j = 0; j < np; ++j) {
        if (j == ref) continue;
        for (int k = 0; k < nc; ++k) {
            if (validRef && z != nullptr && z[k] > 0.0) {
                const double lk = lnK[ref][k] - lnK[j][k];
                lnK[j][k] = lk;
                K0[j][k] = ClampedBoundedExp(lk, options.clampStart, options.clampLimit);
                // Multiplying by -T * T turns the derivative by T into one by 1/T, the variable in
                // which KValues extrapolates.
                B[j][k] = -T * T * (B[ref][k] - B[j][k]);
            } else {
                // Without a usable reference, or for a compound absent from the feed, K = 1 and B
                // = 0 make the compound neutral: its K - 1 term in the material balance vanishes
                // at the build state.
                lnK[j][k] = 0.0;
                K0[j][k] = 1.0;
                B[j][k] = 0.0;
            }
        }
    }
    if (validRef) {
        std::fill(lnK[ref], lnK[ref] + nc, 0.0);
        std::fill(K0[ref], K0[ref] + nc, 1.0);
        std::fill(B[ref], B[ref] + nc, 0.0);
    }
    (void)logger;
}

// Reads P0, T0, np and the arrays, so BuildKModel has to run first. A held temperature leaves h
// and cp at zero, a held pressure the volumes.
void TransportModels::StoreFractionsAndProperties(FlashPkgAccess& access, FlashFluid& fluid, bool enthalpyVolume)
{
    betaS = hS = cpS = VS = 0.0;
    for (int slot = 1; slot <= np + 1; ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        const int j = slot - 2;
        if (j >= 0) {
            beta[j] = 0.0;
            h[j] = cp[j] = V[j] = r[j] = 0.0;
            Tpc[j] = 1.0;
        }
        if (phase == nullptr) continue;
        PropertyResultCache* cache = enthalpyVolume ? phase->ResultCache() : nullptr;
        double hv = 0.0;
        double cpv = 0.0;
        double vv = 0.0;
        if (hold[kHoldTemperature] == 0) {
            hv = EvaluateTransportModels(access, *phase, cache, P0, T0, kStdEnthalpy, enthalpySlot_);
            cpv = EvaluateTransportModels(access, *phase, cache, P0, T0, kStdCp, cpSlot_);
        }
        if (enthalpyVolume && hold[kHoldPressure] == 0)
            vv = EvaluateTransportModels(access, *phase, cache, P0, T0, kStdVolume, volumeSlot_);
        if (slot == FlashFluid::kSolid) {
            betaS = phase->Fraction();
            hS = hv;
            cpS = cpv;
            VS = vv;
            continue;
        }
        // Needs betaS from the solid's earlier turn in this loop. With a solid fraction of 0.2, a
        // phase fraction of 0.5 is stored as 0.4.
        beta[j] = phase->Fraction() * (1.0 - betaS);
        h[j] = hv;
        cp[j] = cpv;
        V[j] = vv;
        if (enthalpyVolume && slot > FlashFluid::kVapour && hold[kHoldPressure] == 0) {
            const double* x = phase->CompositionData();
            double tpc = 0.0;
            for (int k = 0; k < nc; ++k) {
                double tc = 0.0;
                double pc = 0.0;
                if (!access.GetCriticalTP(k, tc, pc)) tc = 0.0;
                // A compound above its critical temperature, or without critical data, counts at
                // T0, so the mean does not fall below T0 while x sums to one. Equal parts with tc
                // of 190 and 500 at T0 = 300 give Tpc = 400 and r = 0.25^(2/7), about 0.673.
                tpc += (x != nullptr ? x[k] : 0.0) * std::max(tc, T0);
            }
            Tpc[j] = tpc;
            r[j] = tpc != 0.0 ? RackettTerm(1.0 - T0 / tpc) : 0.0;
        }
    }
}

void TransportModels::BuildModel(int npNew, FlashPkgAccess& access, FlashFluid& fluid, Logger* logger, double P,
                                 double T)
{
    BuildKModel(access, fluid, P, T, npNew, true, logger);
    StoreFractionsAndProperties(access, fluid, true);
}

// At exactly the build state K0 is copied, so no rounding enters. Otherwise, with B = -2000, going
// from 300 to 310 K and from 1000 to 800 kPa multiplies K0 by about 1.24 * 1.25 = 1.55.
double* const* TransportModels::KValues(double P, double T)
{
    const bool atBuild = P == P0 && T == T0;
    const double pRatio = P != 0.0 ? P0 / P : 1.0;
    const double dInvT = (T != 0.0 ? 1.0 / T : 0.0) - (T0 != 0.0 ? 1.0 / T0 : 0.0);
    for (int j = 0; j < np; ++j) {
        if (j == ref) {
            std::fill(K[j], K[j] + nc, 1.0);
            continue;
        }
        if (atBuild) {
            std::copy(K0[j], K0[j] + nc, K[j]);
            continue;
        }
        for (int k = 0; k < nc; ++k) K[j][k] = BoundedExp(B[j][k] * dInvT) * pRatio * K0[j][k];
    }
    return K;
}

// Each g entry is the sum of (K - 1) z / s, the difference between the mole-fraction sums of phase
// j and the reference; it is zero at balance. For z = 0.5, 0.5, K = 2, 0.5 and equal fractions, s
// is 1.5 and 0.75, and g is 1/3 - 1/3 = 0. The pointer z is kept, so the array must outlive later
// derivative calls.
const double* TransportModels::MaterialBalance(const double* z, const double* fr, double P, double T)
{
    z_ = z;
    KValues(P, T);
    for (int k = 0; k < nc; ++k) {
        double sk = 0.0;
        double tk = 0.0;
        for (int j = 0; j < np; ++j) {
            sk += fr[j] * K[j][k];
            tk += fr[j] * K[j][k] * B[j][k];
        }
        s[k] = sk;
        t[k] = tk;
    }
    int row = 0;
    for (int j = 0; j < np; ++j) {
        if (j == ref) continue;
        double sum = 0.0;
        for (int k = 0; k < nc; ++k)
            if (z[k] != 0.0) sum += (K[j][k] - 1.0) * z[k] / (s[k] != 0.0 ? s[k] : kTiny);
        g[row++] = sum;
    }
    if (row < capacityNp) g[row] = 0.0;
    return g;
}

// Quotient rule on (K - 1) / s, where K changes at the rate K B and s at the rate t. It is valid
// only for the state of the last MaterialBalance call.
double TransportModels::DgDInvT(int j) const
{
    double sum = 0.0;
    for (int k = 0; k < nc; ++k) {
        const double sk = s[k] != 0.0 ? s[k] : kTiny;
        sum += z_[k] * (K[j][k] * B[j][k] * sk - (K[j][k] - 1.0) * t[k]) / (sk * sk);
    }
    return sum;
}

// The reference fraction gives up what beta_m gains, so s changes by K_m - 1. The result is
// symmetric in j and m.
double TransportModels::DgDBeta(int j, int m) const
{
    double sum = 0.0;
    for (int k = 0; k < nc; ++k) {
        const double sk = s[k] != 0.0 ? s[k] : kTiny;
        sum -= (K[j][k] - 1.0) * (K[m][k] - 1.0) * z_[k] / (sk * sk);
    }
    return sum;
}

// The fractions in fr are shares of the fluid without its solid, since 1 - solid scales their sum
// here. Phases with a fraction at or below zero add nothing.
double TransportModels::Enthalpy(const double* fr, double T, double solid) const
{
    if (hold[kHoldTemperature] != 0) return 0.0;
    double e = 0.0;
    for (int j = 0; j < np; ++j)
        if (fr[j] > 0.0) e += fr[j] * PhaseEnthalpyAt(j, T);
    return solid > 0.0 ? solid * (hS + cpS * (T - T0)) + (1.0 - solid) * e : e;
}

// Phase 0 scales as an ideal gas; the others ignore pressure. At T = T0 the exponent is zero and
// V[j] comes back. With Tpc = 400 and T0 = 300, moving to 320 K lowers the 2/7 term from 0.673 to
// 0.631, and the volume grows by about 5.6%.
double TransportModels::PhaseVolume(double P, double T, int j) const
{
    if (hold[kHoldPressure] != 0) return 0.0;
    if (j == 0) return V[0] * (P0 / T0) * (T / P);
    const double tr = SafePow(std::max(1.0 - T / Tpc[j], 0.0), 2.0 / 7.0);
    return V[j] * SafePow(kRackettZ, tr - r[j]);
}

double TransportModels::Volume(const double* fr, double P, double T, double solid) const
{
    if (hold[kHoldPressure] != 0) return 0.0;
    double w = 0.0;
    for (int j = 0; j < np; ++j)
        if (fr[j] > 0.0) w += fr[j] * PhaseVolume(P, T, j);
    return solid > 0.0 ? (1.0 - solid) * w + solid * VS : w;
}

double** TransportModels::EvaluateResiduals(const double* z, const double* fr, double P, double T, double solid,
                                            double hSpec, double vSpec, double& H, double& Vmix)
{
    // Has to come first: the rows below read the K, s, t and g it leaves behind.
    MaterialBalance(z, fr, P, T);
    H = Enthalpy(fr, T, solid);
    Vmix = Volume(fr, P, T, solid);
    const int cols = np + 2;
    for (int i = 0; i <= np; ++i) std::fill(J[i], J[i] + cols, 0.0);
    const double f = 1.0 - solid;
    // Volume row.
    double sumL = 0.0;
    if (hold[kHoldPressure] == 0)
        for (int j = 1; j < np; ++j) {
            if (fr[j] <= 0.0) continue;
            const double base = std::max(1.0 - T / Tpc[j], 0.0);
            sumL += V[j] * SafePow(kRackettZ, 1.0 + SafePow(base, 2.0 / 7.0) - r[j]) * SafePow(base, -5.0 / 7.0) *
                    fr[j] / Tpc[j];
        }
    J[0][0] = f * fr[0] * V[0] * P0 * T / T0;
    J[0][1] = f * (fr[0] * V[0] * P0 / (T0 * P) + 0.3741 * sumL);
    J[0][np + 1] = Vmix - vSpec;
    // Enthalpy row.
    double cpSum = 0.0;
    for (int j = 0; j < np; ++j) cpSum += fr[j] * cp[j];
    J[1][1] = solid * cpS + f * cpSum;
    J[1][np + 1] = H - hSpec;
    int col = 2;
    for (int j = 0; j < np; ++j) {
        if (j == ref) continue;
        // Raising one phase's fraction lowers the reference's equally, hence the differences.
        J[0][col] = (PhaseVolume(P, T, j) - PhaseVolume(P, T, ref)) * f;
        J[1][col] = (PhaseEnthalpyAt(j, T) - PhaseEnthalpyAt(ref, T)) * f;
        ++col;
    }
    int row = 2;
    int gi = 0;
    for (int j = 0; j < np; ++j) {
        if (j == ref) continue;
        double d0 = 0.0;
        for (int k = 0; k < nc; ++k) {
            const double sk = s[k] != 0.0 ? s[k] : kTiny;
            // K is proportional to 1/P in the other phases but stays 1 in the reference, so s
            // changes by P (s - fr[ref]) per unit of 1/P. Collecting terms leaves this numerator,
            // with P taken outside.
            d0 += z[k] * (sk + (K[j][k] - 1.0) * fr[ref]) / (sk * sk);
        }
        J[row][0] = P * d0;
        // Chain rule from 1/T to T, as the unknown here is T itself.
        J[row][1] = -DgDInvT(j) / (T * T);
        int c = 2;
        for (int m = 0; m < np; ++m) {
            if (m == ref) continue;
            J[row][c++] = DgDBeta(j, m);
        }
        J[row][np + 1] = g[gi++];
        ++row;
    }
    // The residual keeps its sign, so a Newton step solved from it is to be subtracted. The copy
    // precedes FixVariable, which clears entries in both places.
    for (int i = 0; i <= np; ++i) rhs[i] = J[i][np + 1];
    for (int i = 0; i < 3; ++i)
        if (hold[i] != 0) FixVariable(i);
    return J;
}

// z must not be the reference phase's own composition array: this loop overwrites that array, and
// UpdatePhaseCompositions then reads z again from the start.
int TransportModels::UpdateComp(const double* z, double* const* kRows, FlashFluid& fluid, const double* fr)
{
    Logger* log = ModelLogTransportModels();
    FlashPhase* refPhase = fluid.Phase(ref + 2);
    if (refPhase == nullptr) return 0;
    double* xr = refPhase->CompositionData();
    double sum = 0.0;
    for (int k = 0; k < nc; ++k) {
        double sk = 0.0;
        for (int j = 0; j < np; ++j)
            if (kRows[j] != nullptr) sk += kRows[j][k] * fr[j];
        if (sk == 0.0) {
            if (DebugTransportModels(log)) Logger::Write("TransportModels::UpdateComp: Zero sumfr for comp " + std::to_string(k), log, kLogDebug);
            return 0;
        }
        xr[k] = z[k] / sk;
        sum += xr[k];
    }
    UpdatePhaseCompositions(z, kRows, fluid, fr, DebugTransportModels(log) ? log : nullptr, "TransportModels::UpdateComp: PhaseComp-");
    (void)sum;
    return 1;
}

void TransportModels::UpdatePhaseCompositions(const double* z, double* const* kRows, FlashFluid& fluid,
                                              const double* fr, Logger* logger, const char* title)
{
    FlashPhase* refPhase = fluid.Phase(ref + 2);
    if (refPhase == nullptr) return;
    double* xr = refPhase->CompositionData();
    double sum = 0.0;
    for (int k = 0; k < nc; ++k) {
        double sk = 0.0;
        for (int j = 0; j < np; ++j)
            if (kRows[j] != nullptr) sk += kRows[j][k] * fr[j];
        xr[k] = sk != 0.0 ? z[k] / sk : 0.0;
        sum += xr[k];
    }
    // The reference is normalised before the other phases are formed from it. With z = 0.5, 0.5, K
    // = 2, 0.5 and equal fractions it becomes 1/3, 2/3 and the other phase 2/3, 1/3.
    if (sum > 0.0)
        for (int k = 0; k < nc; ++k) xr[k] /= sum;
    for (int j = 0; j < np; ++j) {
        if (j == ref || kRows[j] == nullptr) continue;
        FlashPhase* phase = fluid.Phase(j + 2);
        if (phase == nullptr) continue;
        double* x = phase->CompositionData();
        double total = 0.0;
        for (int k = 0; k < nc; ++k) {
            x[k] = kRows[j][k] * xr[k];
            total += x[k];
        }
        if (total > 0.0)
            for (int k = 0; k < nc; ++k) x[k] /= total;
    }
    if (logger != nullptr)
        for (int j = 0; j < np; ++j)
            if (FlashPhase* phase = fluid.Phase(j + 2))
                LogVector(std::string(title) + std::to_string(j), nc, phase->CompositionData(), logger, kLogDebug);
}

// Clears row and column i and puts 1 on the diagonal, so the solved step for that unknown is zero,
// the other equations do not feel it, and the row cannot make the matrix singular. An index beyond
// np is ignored, as for the first fraction when there is a single phase.
void TransportModels::FixVariable(int i)
{
    if (i < 0 || i > np) return;
    for (int row = 0; row <= np; ++row) J[row][i] = 0.0;
    for (int c = 0; c <= np; ++c) J[i][c] = 0.0;
    J[i][np + 1] = 0.0;
    rhs[i] = 0.0;
    J[i][i] = 1.0;
}

void TransportModels::DumpModel() const
{
    Logger* log = ModelLogTransportModels();
    if (!DebugTransportModels(log)) return;
    Logger::Write("TransportModels::DumpModel:", log, kLogDebug);
    Logger::Write("PhaseCount = " + std::to_string(np) + " CompCount  = " + std::to_string(nc) +
                      " Reference Index = " + std::to_string(ref) + " P, kPa = " + Num(P0) + " T, K = " + Num(T0),
                  log, kLogDebug);
    Logger::Write(" Solid: Fr =" + Num(betaS) + " , H =" + Num(hS) + ", cp =" + Num(cpS) + ", v = " + Num(VS), log,
                  kLogDebug);
    LogMatrix(log, "K-value vectors", kLogDebug, K0, np, nc);
    LogMatrix(log, "Model B-matrx  ", kLogDebug, B, np, nc);
    LogVector("Phase Enthalpy ", np, h, log, kLogDebug);
    LogVector("Phase Cp       ", np, cp, log, kLogDebug);
    LogVector("Phase Molar Vol", np, V, log, kLogDebug);
    LogVector("Phase Tc       ", np, Tpc, log, kLogDebug);
    LogVector("Matbal Residual", np, g, log, kLogDebug);
    LogVector("RHS Residual   ", np + 1, rhs, log, kLogDebug);
    // Leaves out the augmented column, whose values the rhs line above already shows.
    LogMatrix(log, "Jacobian Matrix", kLogDebug, J, np + 1, np + 1);
}
