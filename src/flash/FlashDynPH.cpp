/*
 * Solves for temperature, phase fractions and K-values at a given pressure and enthalpy.
 * Initialize takes the specifications, runs a PT helper flash and turns its compositions into
 * K-values relative to a reference phase. Iterate then repeats one cycle: choose the reference,
 * build the local model, assemble the Newton system, step temperature and fractions, refresh
 * K-values and compositions, and drop phases that stay at zero. Phase j lives in fluid slot j + 2,
 * while beta_, zeroCount_ and kRow_ are indexed by j. The reference phase has no Newton unknown of
 * its own, so loops over the unknowns skip it in the same order.
 */
#include "flash/FlashDynPH.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/LegacyFlashHelpers.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// The ln K floor of -150 in Initialize is the logarithm of this value, so the cut-off there is
// continuous. UpdateTFr also uses it as the smallest temperature update it divides by.
constexpr double kTinyStep = 7.175095973164411e-66;  // e^-150

Logger* ClassLog() { return GetFlashClassLogger(FlashClassLogger::kFlashDynPH); }
bool ClassDebug() { return ClassLog() != nullptr && ClassLog()->Enabled(kLogDebug); }

}  // namespace

// The PT helper is made only when no ancestor carries this flash's own name, which keeps helpers
// from nesting without end. A flash left without one stops in InitFromPTFlash with
// kFlashNeedsUserInit.
FlashDynPH::FlashDynPH(const FlashCreationContext* context, const std::string& name) : LocalModelFlash(context, name)
{
    if (NameInAncestors(GetOwnName()) == 0) ptHelper_ = CreateHelperFlash(0, kPTKind);
}

FlashDynPH::~FlashDynPH() = default;

void FlashDynPH::BuildLocalModel(FlashPkgAccess& access, FlashFluid& fluid, double P, double T, int np,
                                 TransportModels& model)
{
    model.BuildKModel(access, fluid, P, T, np, false, nullptr);
    model.StoreFractionsAndProperties(access, fluid, false);
}

// Solids have an enthalpy linear in T around T0 and weigh betaS; the fluid phases share the rest
// according to beta. With hS = 100, cpS = 2, T - T0 = 5, betaS = 0.25 and a fluid sum of 200 the
// result is 0.25 * 110 + 0.75 * 200 = 177.5.
double FlashDynPH::ModelEnthalpy(const double* beta, double T, double betaS, const TransportModels& model)
{
    if (model.hold[TransportModels::kHoldTemperature] != 0) return 0.0;
    double sum = 0.0;
    for (int j = 0; j < model.np; ++j) sum += beta[j] * model.PhaseEnthalpyAt(j, T);
    return betaS * (model.hS + model.cpS * (T - model.T0)) + (1.0 - betaS) * sum;
}

// Unknown 0 is P, 1 is T, and 2 .. np are the fractions of the non-reference phases in ascending
// order; column np + 1 holds the residuals. For np = 3 and reference 1 there are four rows, and
// unknowns 2 and 3 are the fractions of phases 0 and 2. UpdateTFr subtracts the solution, so the
// residuals are written as model minus specification.
double FlashDynPH::LocalModelResiduals(const double* beta, double P, double T, double betaS, double hSpec,
                                       double pSpec, const double* z, TransportModels& model)
{
    model.MaterialBalance(z, beta, P, T);
    const double H = ModelEnthalpy(beta, T, betaS, model);
    const int np = model.np;
    const int last = np + 1;
    double** J = model.J;
    for (int i = 0; i <= np; ++i) std::fill(J[i], J[i] + np + 2, 0.0);
    J[0][0] = 1.0;
    J[0][last] = model.P0 - pSpec;
    double cpSum = 0.0;
    for (int j = 0; j < np; ++j) cpSum += beta[j] * model.cp[j];
    J[1][1] = (1.0 - betaS) * cpSum + betaS * model.cpS;
    J[1][last] = H - hSpec;
    // When phase 0's enthalpy lies more than 2 below phase 1's, the fraction entries of the
    // enthalpy row stay zero, and that row then ties the enthalpy error to temperature alone.
    const bool fractionColumns = !(np > 1 && model.h[0] + 2.0 < model.h[1]);
    int col = 2;
    for (int j = 0; j < np; ++j) {
        if (j == model.ref) continue;
        if (fractionColumns) J[1][col] = model.PhaseEnthalpyAt(j, T) - model.PhaseEnthalpyAt(model.ref, T);
        ++col;
    }
    int row = 2;
    int gi = 0;
    for (int j = 0; j < np; ++j) {
        if (j == model.ref) continue;
        // Chain rule: the model differentiates g by 1/T, and d(1/T)/dT is -1/T^2.
        J[row][1] = -model.DgDInvT(j) / (T * T);
        int c = 2;
        for (int m = 0; m < np; ++m) {
            if (m == model.ref) continue;
            J[row][c++] = model.DgDBeta(j, m);
        }
        J[row][last] = model.g[gi++];
        ++row;
    }
    // The solve in UpdateTFr takes its residuals from rhs, so they are copied out of the last
    // column before held variables are fixed.
    for (int i = 0; i <= np; ++i) model.rhs[i] = J[i][last];
    for (int i = 0; i < 3; ++i)
        if (model.hold[i] != 0) model.FixVariable(i);
    return H;
}

void FlashDynPH::UpdatePhaseCompositions(const double* z, TransportModels& model, double* const* kRows,
                                         FlashFluid& fluid, const double* beta)
{
    Logger* log = GetFlashClassLogger(FlashClassLogger::kLocalPHModel);
    model.UpdatePhaseCompositions(z, kRows, fluid, beta, log != nullptr && log->Enabled(kLogDebug) ? log : nullptr,
                                  "PhaseComp-");
}

int FlashDynPH::Flash(FlashFluid& fluid, int initFromInput)
{
    int code = BeginRun(fluid, 1);
    if (code != kFlashOk) return code;
    if (debug_) LogFluidState("Initial Condition", initFromInput, fluid);
    BindFluid(fluid);
    code = Initialize(initFromInput);
    if (debug_) LogMatrix(logger_, " Initial K-value", kLogDebug, kRow_.data(), np_, n_);
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }
    fluid.myEqmVLPhases = np_;
    code = RunPasses(np_);
    code = FinishFlash(code, fluid);
    // Initialize zeroed the traces in the feed. A successful run gets them back from the saved
    // copy; a failed one skips this, since RestoresInputOnFailure asks for the input itself to be
    // restored.
    if (code != kFlashOk)
        SetErrorMessage("Pspec=" + Num(pSpec_) + ", Hspec=" + Num(hSpec_));
    else
        RestoreTraceCompounds(fluid, inputCopy_.get(), m_);
    return code;
}

// The order matters: the input copy is taken before the feed changes, and the enthalpy
// specification is read before the PT flash and the cache reset can touch its record. The phase
// count is read only after InitFromPTFlash has merged equal liquids.
int FlashDynPH::Initialize(int initFromInput)
{
    FlashFluid& fluid = *fluid_;
    SetRestoreFlag(RestoresInputOnFailure());
    SaveInputFluidCopy(fluid);
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const CachedPropValue* hRecord = feed->Record(kStdEnthalpy);
    hSpec_ = hRecord != nullptr ? hRecord->GetDouble() : kNotSetValue;
    pSpec_ = feed->Pressure();
    P_ = feed->Pressure();
    T_ = initFromInput != 0 ? feed->Temperature() : kStandardTemperature;
    int code = InitFromPTFlash(initFromInput);
    if (code != kFlashOk) return code;
    fluid.ResetAllCachedValues();
    np_ = fluid.myEqmVLPhases;
    if (CheckPhaseCount() != 0) return kFlashTooManyPhases;
    singleCompound_ = IsSingleCompound(*feed);
    model_.hold[0] = model_.hold[1] = model_.hold[2] = 0;
    // A usable reference slot lies in 2 .. np_ + 1. Otherwise the first liquid takes over when at
    // least two phases are in play and its slot is filled, else the vapour: with np_ = 1, a
    // reference in slot 3 becomes slot 2.
    if (fluid.GetReferencePhase() == nullptr || fluid.myRefPhase < 2 || fluid.myRefPhase - 2 >= np_)
        fluid.myRefPhase = np_ > 1 && fluid.Phase(FlashFluid::kFirstLiquid) != nullptr ? FlashFluid::kFirstLiquid
                                                                                        : FlashFluid::kVapour;
    const FlashPhase* refPhase = fluid.GetReferencePhase();
    const double tol = Settings().compositionTolerance;
    FlashFluid* saved = inputCopy_.get();
    // Rows are bound for all m_ phases, not just the np_ in play; phases beyond np_ keep a
    // fraction of zero.
    for (int j = 0; j < m_; ++j) {
        BindPhaseRows(j);
        FlashPhase* phase = fluid.Phase(j + 2);
        beta_[static_cast<size_t>(j)] = 0.0;
        if (phase == nullptr || kRow_[static_cast<size_t>(j)] == nullptr) continue;
        double* K = kRow_[static_cast<size_t>(j)];
        double* lnK = lnKRow_[static_cast<size_t>(j)];
        FlashPhase* savedPhase = saved != nullptr ? saved->Phase(j + 2) : nullptr;
        for (int k = 0; k < n_; ++k) {
            const size_t u = static_cast<size_t>(k);
            // Once zeroed, z_[k] still passes this test for later phases, so they get K = 1 too.
            // The start flash's trace fraction goes into the saved copy first, because
            // RestoreTraceCompounds is given that copy on success.
            if (z_[k] <= tol) {
                z_[k] = 0.0;
                if (savedPhase != nullptr) savedPhase->Composition()[u] = phase->Composition()[u];
                K[k] = 1.0;
                lnK[k] = 0.0;
                continue;
            }
            if (!KFromStartCompositions()) continue;
            const double x = phase->Composition()[u];
            const double xr = refPhase != nullptr ? refPhase->Composition()[u] : x;
            // The tolerance stands in for a zero mole fraction, which avoids dividing by zero or
            // taking the logarithm of zero. With x = 0.02 and xr = 0.4, K is 0.05 and ln K about
            // -3.0.
            K[k] = (x != 0.0 ? x : tol) / (xr != 0.0 ? xr : tol);
            lnK[k] = K[k] < kTinyStep ? -150.0 : std::log(K[k]);
        }
        if (j < np_) beta_[static_cast<size_t>(j)] = phase->Fraction();
    }
    return kFlashOk;
}

// Runs the helper on the working fluid itself, so afterwards the phases hold the start split at P_
// and T_. K arrays are created where missing and set to K = 1, ln K = 0 beforehand, so the helper
// does not meet values left by an earlier run.
int FlashDynPH::InitFromPTFlash(int initFromInput)
{
    if (ptHelper_ == nullptr) return kFlashNeedsUserInit;
    FlashFluid& fluid = *fluid_;
    for (int slot = 2; slot <= m_ + 1; ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr) continue;
        if (!phase->HasKArrays()) phase->SetKArrays(1);
        std::fill(phase->K(), phase->K() + phase->CompoundCount(), 1.0);
        std::fill(phase->LnK(), phase->LnK() + phase->CompoundCount(), 0.0);
    }
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    feed->SetPressure(P_);
    feed->SetTemperature(T_);
    ptHelper_->Flash(fluid, initFromInput);
    if (debug_) Logger::Write(PrintFluid(fluid, "Fluid after PT flash initialization.", fluid.PhaseCount() - 1), logger_, kLogDebug);
    MergeEqualLastLiquid(fluid);
    return kFlashOk;
}

// Vapour sits in slot 2, so the last of n phases is in slot n + 1. With n = 3, slot 4 is compared
// with slot 3 alone; with n of 2 or less there is no second liquid to merge.
int FlashDynPH::MergeEqualLastLiquid(FlashFluid& fluid)
{
    const int n = fluid.myEqmVLPhases;
    if (n <= 2) return 0;
    FlashPhase* lastLiquid = fluid.Phase(n + 1);
    for (int slot = FlashFluid::kFirstLiquid; lastLiquid != nullptr && slot <= n; ++slot) {
        FlashPhase* other = fluid.Phase(slot);
        if (other == nullptr) continue;
        bool same = true;
        for (int k = 0; k < other->CompoundCount() && same; ++k)
            same = std::fabs(other->Composition()[static_cast<size_t>(k)] -
                             lastLiquid->Composition()[static_cast<size_t>(k)]) <= 1e-4;
        if (!same) continue;
        if (lastLiquid->Fraction() > 0.0) other->SetFraction(other->Fraction() + lastLiquid->Fraction());
        lastLiquid->SetFraction(0.0);
        fluid.myEqmVLPhases = n - 1;
        // The last slot goes out of play, so a reference held there moves to the liquid that
        // absorbed it.
        if (fluid.myRefPhase == n + 1) fluid.myRefPhase = slot;
        return 1;
    }
    return 0;
}

// Zero counts, kRemoved marks and acceleration factors last for one call only. Convergence is
// tested after UpdateTFr has moved T_ and beta_, so the accepted state includes that step, while
// the K-value and composition updates that follow are skipped.
int FlashDynPH::Iterate()
{
    FlashFluid& fluid = *fluid_;
    np_ = std::min(fluid.myEqmVLPhases, m_);
    int code = kFlashOk;
    for (int j = 0; j < m_; ++j) {
        nAcc_[static_cast<size_t>(j)] = 0;
        lamda_[static_cast<size_t>(j)] = 1.0;
        zeroCount_[static_cast<size_t>(j)] = 0;
    }
    const int N = Settings().iterationLimit;
    Logger* log = ClassLog();
    const bool debug = ClassDebug();
    int iter = 0;
    for (; iter < N; ++iter) {
        if (debug) {
            LogIterationHead("Iter ", iter, log);
            LogIntVector("ZeroFCount", np_, zeroCount_.data(), log, kLogDebug);
        }
        SwitchReferencePhase();
        BuildLocalModel(*pkgAccess_, fluid, P_, T_, np_, model_);
        const double H = LocalModelResiduals(beta_.data(), P_, T_, betaS_, hSpec_, pSpec_, z_, model_);
        double** J = model_.J;
        double* rhs = model_.rhs;
        // Read only after SwitchReferencePhase, which may have chosen another reference.
        const int ref = fluid.myRefPhase - 2;
        const double resh = std::fabs(H - hSpec_);
        double resk = 0.0;
        // r is the unknown that belongs to phase j. It advances for removed phases as well,
        // because they keep their row and column: with ref = 0 and np_ = 3, phases 1 and 2 are
        // unknowns 2 and 3.
        int r = 2;
        for (int j = 0; j < np_; ++j) {
            const size_t u = static_cast<size_t>(j);
            if (j == ref) {
                if (zeroCount_[u] == kRemoved) FixJacobianVariable(np_ + 2, 2, J, rhs, np_ + 1);
                continue;
            }
            if (zeroCount_[u] == kRemoved) FixJacobianVariable(np_ + 2, r, J, rhs, np_ + 1);
            UpdateGFunction(j, iter, model_.lnK[j], Acceleration::kAlways, 0);
            // Only a fraction strictly between 0 and 1 counts towards resk; a phase at either
            // limit has its acceleration factor put back to 1.
            const double b = beta_[u];
            if (b > 0.0 && b < 1.0) resk += ss_[u];
            else lamda_[u] = 1.0;
            ++r;
        }
        if (debug) Logger::Write("resk = " + Num(resk) + ", resh = " + Num(resh), log, kLogDebug);
        double sumG = 0.0;
        code = UpdateTFr(J, rhs, ref, sumG);
        if (code != kFlashOk) break;
        if (resk < Settings().secondTolerance && sumG < FractionResidualTolerance() && resh < 0.005) break;
        for (int j = 0; j < np_; ++j)
            if (j != ref && zeroCount_[static_cast<size_t>(j)] != kRemoved) UpdatePhaseK(j, model_.lnK[j], model_.K0[j]);
        UpdatePhaseCompositions(z_, model_, kRow_.data(), fluid, beta_.data());
        RemoveZeroPhase();
    }
    if (debug) Logger::Write("Iter = " + std::to_string(iter), log, kLogDebug);
    if (iter >= N && code >= 0) code = kFlashIterationLimit;
    return code;
}

// Solves for the updates, then scales them by one common factor to keep temperature and fractions
// in range. rhs enters as residuals and leaves as updates to subtract, so a positive delta lowers
// its variable.
int FlashDynPH::UpdateTFr(double** J, double* rhs, int ref, double& sumG)
{
    const int n = np_ + 1;
    const int cols = np_ + 2;
    double* delta = rhs;
    // A phase already at zero that the solution would push lower is fixed, and the system is
    // solved again. The solve overwrites its inputs, hence the backups; they are renewed in each
    // trial, so phases fixed earlier stay fixed. The last trial's solution is taken as it is.
    for (int trial = 0; trial < np_; ++trial) {
        sumG = 0.0;
        for (int i = 2; i < n; ++i) sumG += std::fabs(rhs[i]);
        for (int i = 0; i < n; ++i) {
            double size = std::fabs(rhs[i]);
            for (int c = 0; c < n; ++c) size += std::fabs(J[i][c]);
            // An all but empty row would make the matrix singular; the unit diagonal turns it into
            // an update of practically zero.
            if (size < 1e-10) J[i][i] = 1.0;
            std::copy(J[i], J[i] + cols, backupRow_[static_cast<size_t>(i)]);
            backupRhs_[static_cast<size_t>(i)] = rhs[i];
        }
        if (debug_) {
            Logger::Write("UpdateTFr, trial " + std::to_string(trial), logger_, kLogDebug);
            LogMatrix(logger_, "Jacob", kLogDebug, J, n, n);
            LogVector("RHS", n, rhs, logger_, kLogDebug);
        }
        double parity = 0.0;
        if (SolveLUWithLog(lu_, J, n, &parity, rhs, logger_) != 0) return kFlashFailed;
        if (debug_) LogVector("Updates ", n, rhs, logger_, kLogDebug);
        int blocked = -1;
        int var = 2;
        for (int j = 0; j < np_; ++j) {
            if (j == ref) continue;
            const double d = rhs[var];
            if (beta_[static_cast<size_t>(j)] == 0.0 && d > 0.0 && std::fabs(d) > 1e-10) {
                blocked = var;
                break;
            }
            ++var;
        }
        if (blocked < 0 || trial == np_ - 1) break;
        for (int i = 0; i < n; ++i) {
            std::copy(backupRow_[static_cast<size_t>(i)], backupRow_[static_cast<size_t>(i)] + cols, J[i]);
            rhs[i] = backupRhs_[static_cast<size_t>(i)];
        }
        FixJacobianVariable(cols, blocked, J, rhs, n);
    }
    // Step length.
    double lambda = 1.0;
    int tag = 0;
    double dT = delta[1];
    // Keeps the sign and avoids a division by zero in the quotients below.
    if (std::fabs(dT) < kTinyStep) dT = dT < 0.0 ? -kTinyStep : kTinyStep;
    // With dT = 250 the factor is 100 / 250 = 0.4; if nothing tighter follows, halving makes it
    // 0.2, a change of 50 degrees.
    if (kMaxTemperatureStep / std::fabs(dT) < 1.0) {
        lambda = kMaxTemperatureStep / std::fabs(dT);
        tag = -1;
    }
    const double tMin = Settings().realA;
    const double tMax = Settings().realB;
    // q is the share of the step that lands exactly on the bound, and is positive when an in-range
    // T_ heads towards it. With T_ = 210, tMin = 200 and dT = 40, q is 0.25, and after halving T_
    // becomes 205.
    double q = (T_ - tMin) / dT;
    if (q > 0.0 && q < lambda) {
        lambda = q;
        tag = -2;
    }
    q = (T_ - tMax) / dT;
    if (q > 0.0 && q < lambda) {
        lambda = q;
        tag = -3;
    }
    double S = 0.0;
    int var = 2;
    for (int j = 0; j < np_; ++j) {
        if (j == ref) continue;
        const double d = delta[var++];
        S += d;
        const double b = beta_[static_cast<size_t>(j)];
        if (b != 0.0) {
            // The fraction reaches zero at lambda = b / d, so b = 0.1 and d = 0.4 allow 0.25. A
            // zero d gives an infinite q, which the test rejects.
            q = b / d;
            if (q > 0.0 && q < lambda) {
                lambda = q;
                tag = j;
            }
        }
    }
    if (ref >= 0 && ref < np_) {
        const double b = beta_[static_cast<size_t>(ref)];
        if (b != 0.0 && S != 0.0) {
            // The reference gains what the others lose, lambda * S in total, so it can run out
            // only when S is negative.
            q = -b / S;
            if (q > 0.0 && q < lambda) {
                lambda = q;
                tag = ref;
            }
        }
    }
    if (tag != 0) {
        // Halving stops a limited step short of its bound, while a limiting phase below 5e-5 may
        // go right to zero.
        const bool smallPhase = tag > 0 && beta_[static_cast<size_t>(tag)] < 5e-5;
        if (!smallPhase && lambda >= 1e-10) lambda *= 0.5;
        if (ClassDebug())
            Logger::Write("Scaling factor = " + Num(lambda) + " (tag = " + std::to_string(tag) + ")", ClassLog(), kLogDebug);
    }
    lastScale_ = lambda;
    lastTag_ = tag;
    // A step limited by a bound less than 1 degree away ends the run before T_ or beta_ change.
    if ((tag == -2 && std::fabs(T_ - tMin) < 1.0) || (tag == -3 && std::fabs(T_ - tMax) < 1.0)) return kFlashOutOfBounds;
    T_ -= lambda * dT;
    double others = 0.0;
    var = 2;
    for (int j = 0; j < np_; ++j) {
        if (j == ref) continue;
        double& b = beta_[static_cast<size_t>(j)];
        b -= lambda * delta[var++];
        if (b < 0.0 || std::fabs(b) < 1e-12) b = 0.0;
        others += b;
    }
    if (ref >= 0 && ref < np_) {
        double& b = beta_[static_cast<size_t>(ref)];
        // The reference fraction is derived from the others after they are clamped, not stepped
        // itself.
        b = std::fabs(1.0 - others);
        if (b < 1e-12) b = 0.0;
    }
    return kFlashOk;
}

// A reference that is removed, at zero or absent is rated 1e10, which forces a search; one rated
// below 1 is kept. A negative winner leaves the reference where it is.
void FlashDynPH::SwitchReferencePhase()
{
    FlashFluid& fluid = *fluid_;
    const int ref = fluid.myRefPhase - 2;
    if (ref < 0 || ref >= np_) return;
    const bool debug = ClassDebug();
    Logger* log = ClassLog();
    const size_t ur = static_cast<size_t>(ref);
    const FlashPhase* refPhase = fluid.Phase(ref + 2);
    double best = zeroCount_[ur] == kRemoved || beta_[ur] == 0.0 || refPhase == nullptr
                      ? 1e10
                      : CompositionIndex(refPhase->CompositionData(), beta_[ur]);
    if (debug) Logger::Write("CompositionIndex for ref phase " + std::to_string(ref) + " = " + Num(best), log, kLogDebug);
    if (best < 1.0) return;
    const int winner = FindReferenceCandidate(ref, best, 0, 1 << 30, false, debug ? log : nullptr);
    if (winner < 0) return;
    if (debug)
        Logger::Write("switch reference phase from phase " + std::to_string(ref) + " to " + std::to_string(winner) +
                          ", Fr-ref = " + Num(beta_[ur]),
                      log, kLogDebug);
    MoveReference(winner);
}

int FlashDynPH::RemoveZeroPhase()
{
    // A phase counts the consecutive iterations that end with it at zero
    // fraction; one at zero for more than six is taken out for good.
    for (int j = 0; j < np_; ++j) {
        int& count = zeroCount_[static_cast<size_t>(j)];
        if (count != kRemoved) count = beta_[static_cast<size_t>(j)] > 0.0 ? 0 : count + 1;
    }
    int removed = -1;
    for (int j = np_ - 1; j >= 0; --j) {
        const size_t u = static_cast<size_t>(j);
        if (beta_[u] > 0.0 || zeroCount_[u] <= 6) continue;
        // At most one phase leaves per call, the one with the highest index. If phases 1 and 2
        // both reach a count of 7, phase 2 is removed and phase 1 starts again from 0.
        if (removed < 0) {
            removed = j;
            zeroCount_[u] = kRemoved;
            if (ClassDebug()) Logger::Write("Permeantly remove phase " + std::to_string(j), ClassLog(), kLogDebug);
        } else {
            zeroCount_[u] = 0;
        }
    }
    return removed;
}

// The class is registered under id 30012, the number a type table entry must hold to select it.
TOV_REGISTER_FLASH_CLASS(FlashDynPH, FlashDynPH::kClassId);
