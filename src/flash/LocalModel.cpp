/*
 * Builds a simplified model of the phases around one pressure and temperature, and evaluates from
 * it the residuals and Jacobian of a flash with specified entropy. Build sizes the storage, has
 * the K-value model fitted, and then samples each phase's entropy. Entropy and EvaluateResiduals
 * read the S, C, P0 and T0 stored there, so Build has to come first. The Newton system lives in
 * km.J, with np + 1 rows and the residuals in an extra last column.
 */
#include "flash/LocalModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flash/FlashCatalogue.h"
#include "flash/FlashFluid.h"
#include "flash/FlashNumberText.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {
Logger* ModelLog() { return GetFlashClassLogger(FlashClassLogger::kLocalModel); }
Logger* PhaseLog() { return GetFlashClassLogger(FlashClassLogger::kLocalPhase); }
bool Debug(Logger* l) { return l != nullptr && l->Enabled(kLogDebug); }
}  // namespace

void LocalPhase::Allocate(int n)
{
    // Storage never shrinks. Growing it replaces the old contents with zeros.
    if (n <= capacity) return;
    lnPhi.assign(static_cast<size_t>(n), 0.0);
    dLnPhiDT.assign(static_cast<size_t>(n), 0.0);
    capacity = n;
}

void LocalPhase::BuildEntropy(FlashPkgAccess& access, FlashPhase& phase, bool off)
{
    if (off) {
        S = C = 0.0;
        return;
    }
    // A throwing evaluation yields kNotSetValue instead of an entropy, so the build itself
    // continues.
    auto at = [&](double T) {
        try {
            return EvaluatePhaseProperty(type == kSolidType ? FlashPhase::kTypeSolid : type, phase.Configuration(),
                                         nullptr, P0, T, kStdEntropy, phase.CompositionData(), entropySlot, access);
        } catch (...) {
            return kNotSetValue;
        }
    };
    S = at(T0);
    double delta = 1e-5 * std::fabs(T0);
    // Vapour is sampled slightly hotter, other phases slightly colder. At T0 = 300 the step is
    // 0.003, so a liquid is sampled at 299.997; the signed delta in the quotient keeps C equal to
    // T0 dS/dT either way.
    if (type != FlashPhase::kTypeVapour) delta = -delta;
    C = delta != 0.0 ? T0 * (at(T0 + delta) - S) / delta : 0.0;
}

double LocalPhase::Entropy(double T, double P) const
{
    // Integrates C/T with C held constant. With S = 100, C = 50, T = 1.1 T0 and P = P0 the result
    // is 100 + 50 * 0.0953 = 104.77. The ratios T/T0 and P/P0 must be positive for the logarithms.
    double s = S + C * std::log(T / T0);
    if (P != P0) s -= LocalModel::kGasConstant * std::log(P / P0);
    return s;
}

void LocalPhase::Dump(int nc, const double* lnK, const double* B) const
{
    Logger* log = PhaseLog();
    if (!Debug(log)) return;
    Logger::Write("Local Phase : P, kPa = " + Num(P0) + ", T, K = " + Num(T0), log, kLogDebug);
    Logger::Write("S = " + Num(S) + ", C = " + Num(C), log, kLogDebug);
    if (type != 0 && type != 1) return;
    if (lnK != nullptr && !reference) {
        LogVector("K-value", nc, lnK, log, kLogDebug);
        LogVector("Model B", nc, B, log, kLogDebug);
    }
}

void LocalModel::Allocate(int npNew, int ncNew)
{
    // Must be compared before np and nc are overwritten below.
    const bool changed = npNew != np || ncNew != nc;
    // The array only grows, so it can hold more entries than np; loops over active phases stop at
    // np, not at its size.
    if (static_cast<int>(phases.size()) < npNew) phases.resize(static_cast<size_t>(npNew));
    np = npNew;
    nc = ncNew;
    km.Allocate(ncNew, npNew);
    for (LocalPhase& p : phases) p.Allocate(ncNew);
    solid.Allocate(ncNew);
    if (changed) ResetJacobian();
}

void LocalModel::ResetJacobian()
{
    for (int i = 0; i <= np; ++i) {
        // Unit rows with a zero right-hand side solve to a zero step.
        std::fill(km.J[i], km.J[i] + np + 2, 0.0);
        km.J[i][i] = 1.0;
        km.rhs[i] = 0.0;
    }
}

void LocalModel::Build(FlashPkgAccess& access, FlashFluid& fluid, double P, double T, int npNew)
{
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    Allocate(npNew, feed != nullptr ? feed->CompoundCount() : 0);
    // Fluid slots 0 and 1 are not counted as model phases: slot 2 is phase 0, so a reference in
    // slot 3 becomes index 1.
    ref = fluid.myRefPhase - 2;
    km.BuildKModel(access, fluid, P, T, np, false, nullptr);
    for (int j = 0; j < np; ++j) {
        LocalPhase& lp = phases[static_cast<size_t>(j)];
        FlashPhase* phase = fluid.Phase(j + 2);
        lp.P0 = P;
        lp.T0 = T;
        lp.type = j == 0 ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid;
        lp.reference = j == ref;
        if (phase != nullptr) lp.BuildEntropy(access, *phase, entropyOff);
    }
    FlashPhase* s = fluid.Phase(FlashFluid::kSolid);
    solidPresent = s != nullptr;
    if (s != nullptr) {
        solid.P0 = P;
        solid.T0 = T;
        solid.type = LocalPhase::kSolidType;
        solid.BuildEntropy(access, *s, entropyOff);
    }
}

double LocalModel::Entropy(const double* beta, double P, double T, double betaS) const
{
    if (entropyOff) return 0.0;
    double e = 0.0;
    for (int j = 0; j < np; ++j)
        if (beta[j] > 0.0) e += beta[j] * phases[static_cast<size_t>(j)].Entropy(T, P);
    // The beta values are fractions of the fluid part, while betaS is the solid's share of the
    // whole. A fluid entropy of 100, a solid entropy of 40 and betaS = 0.1 give 0.9 * 100 + 0.1 *
    // 40 = 94.
    return betaS > 0.0 ? (1.0 - betaS) * e + betaS * solid.Entropy(T, P) : e;
}

double LocalModel::EvaluateResiduals(const double* beta, double P, double T, double betaS, double sSpec,
                                     const double* z)
{
    km.MaterialBalance(z, beta, P, T);
    const double S = Entropy(beta, P, T, betaS);
    double** J = km.J;
    const int last = np + 1;
    for (int i = 0; i <= np; ++i) std::fill(J[i], J[i] + np + 2, 0.0);
    // With a valid reference the unknowns are T and np - 1 fractions, which fill rows 0 to np - 1.
    // This unit diagonal keeps the spare last row solvable.
    J[np][np] = 1.0;
    J[0][last] = S - sSpec;
    double D = 0.0;
    for (int j = 0; j < np; ++j) D += beta[j] * phases[static_cast<size_t>(j)].C / T;
    J[0][0] = betaS > 0.0 ? betaS * solid.C / T + (1.0 - betaS) * D : D;
    const double sRef = ref >= 0 && ref < np ? phases[static_cast<size_t>(ref)].Entropy(T, P) : 0.0;
    int col = 1;
    for (int j = 0; j < np; ++j) {
        if (j == ref) continue;
        // The reference phase gives up whatever phase j gains, so the derivative is a difference
        // of entropies.
        J[0][col++] = phases[static_cast<size_t>(j)].Entropy(T, P) - sRef;
    }
    int row = 1;
    for (int j = 0; j < np; ++j) {
        if (j == ref) continue;
        // Chain rule from 1/T to T: d(1/T)/dT is -1/T², for example -1/90000 at T = 300.
        J[row][0] = -km.DgDInvT(j) / (T * T);
        int c = 1;
        for (int m = 0; m < np; ++m) {
            if (m == ref) continue;
            J[row][c++] = km.DgDBeta(j, m);
        }
        // km.g is read in packed order, without the reference. With np = 3 and ref = 0, rows 1 and
        // 2 belong to phases 1 and 2 and take g[0] and g[1].
        J[row][last] = km.g[row - 1];
        ++row;
    }
    for (int i = 0; i <= np; ++i) km.rhs[i] = J[i][last];
    // An equation with neither a diagonal nor a residual gets a unit diagonal, so that it offers a
    // usable pivot.
    for (int i = 1; i < np; ++i)
        if (std::fabs(J[i][i]) <= 1e-20 && std::fabs(km.rhs[i]) <= 1e-20) J[i][i] = 1.0;
    return S;
}

void LocalModel::Dump() const
{
    Logger* log = ModelLog();
    if (!Debug(log)) return;
    Logger::Write("Local Models : PhaseCount = " + std::to_string(np) + ", CompCount  = " + std::to_string(nc) +
                      ", Reference Index = " + std::to_string(ref),
                  log, kLogDebug);
    for (int j = 0; j < np; ++j) phases[static_cast<size_t>(j)].Dump(nc, km.K0[j], km.B[j]);
}

void LocalModel::DumpJacobian() const
{
    Logger* log = ModelLog();
    if (!Debug(log)) return;
    LogMatrix(log, "Jacobian", kLogDebug, km.J, np + 1, np + 2);
    LogVector("RHS", np + 1, km.rhs, log, kLogDebug);
}
