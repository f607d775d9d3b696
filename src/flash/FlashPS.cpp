#include "flash/FlashPS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashResultCheck.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

constexpr int kMaxTries = 20;
// Restarts from the PT helper's phases when the result is none at its T.
constexpr int kMostRestarts = 2;
// Gibbs energy per RT by which the PT helper's phases must undercut the
// result: far above the convergence noise of both (1e-8 near a critical
// point), far below the gap of a lost phase.
constexpr double kGibbsMargin = 1e-5;

double CycleTolerancePS(double x) { return std::max(0.01, 0.000033540164346805303 * std::fabs(x)); }

}  // namespace

FlashPS::FlashPS(const FlashCreationContext* context, const std::string& name) : LocalModelFlash(context, name)
{
    if (NameInAncestors(GetOwnName()) == 0) ptHelper_ = CreateHelperFlash(0, kPTKind);
}

FlashPS::~FlashPS() = default;

double FlashPS::PhaseEntropy(FlashPhase& phase, int type)
{
    try {
        return EvaluatePhaseProperty(type, phase.Configuration(), nullptr, P_, T_, kStdEntropy, phase.CompositionData(),
                                     entropySlot_, *pkgAccess_);
    } catch (...) {
        return kNotSetValue;
    }
}

int FlashPS::Flash(FlashFluid& fluid, int initFromInput)
{
    int code = BeginRun(fluid, 1);
    if (code != kFlashOk) return code;
    BindFluid(fluid);
    code = Initialize(initFromInput);
    if (debug_) {
        Logger::Write("Sspec = " + Num(sSpec_), logger_, kLogDebug);
        Logger::Write(initFromInput != 0 ? "Internal Init" : "Init from internal PT flash", logger_, kLogDebug);
        LogMatrix(logger_, "Initial K-value", kLogDebug, kRow_.data(), np_, n_);
    }
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }
    fluid.myEqmVLPhases = np_;
    code = RunPasses(np_);
    // A pass may end on a split that meets S but is no equilibrium at its
    // T (a phase lost on the way, with every slot in use no stability test
    // brings it back): the PT helper's phases there, with the phase the
    // split lacks, are the start of another pass.
    for (int restart = 0; code == kFlashOk; ++restart) {
        const PTVerdict verdict = PTAtResult();
        // The pass never tests the stability of a split that fills every
        // slot: the PT helper's test there is the one it lacks.
        if (verdict == PTVerdict::kUnstableAtPhaseLimit) {
            errorMessage_ += ": a further phase would undercut the split found at its temperature";
            code = kFlashUnstableAtPhaseLimit;
            break;
        }
        if (verdict == PTVerdict::kNone) break;
        if (verdict == PTVerdict::kGasAsLiquid && debug_)
            Logger::Write("The result holds a gas as a liquid where the PT flash has a vapour", logger_, kLogDebug);
        if (verdict == PTVerdict::kOnePhaseTwice && debug_)
            Logger::Write("The result holds one composition twice where the PT flash answers another phase count",
                          logger_, kLogDebug);
        if (restart == kMostRestarts) {
            errorMessage_ += ": the split found is no equilibrium at its temperature";
            code = kFlashFailed;
            break;
        }
        if (debug_) Logger::Write("PT at the result's T is more stable, restart from it", logger_, kLogDebug);
        // The PT flash's S there is an end of the bracket the restart keeps:
        // where the split's S falls as it warms (an alcohol liquid at 96 K),
        // the Newton steps head back to the same wrong temperature.
        SetBracket(0.0, kNoUpperBracket);
        UpdateFromPT();
        keepBracket_ = true;
        fluid.myEqmVLPhases = np_;
        code = RunPasses(np_);
    }
    // Converged phases keep the roots they were converged on: a liquid
    // beside a nearly pure one is no vapour where its vapour root is a gas.
    // A liquid-like vapour lumped into a liquid leaves the two phases off
    // their split and off S (APRNGL H2S-alkanes at 68 MPa: the lump of a
    // 0.4 % alkane phase into the eicosane liquid put S 0.023 above the
    // specification): one more pass converges the two at S.
    if ((code == kFlashOk || code == kFlashUnstableAtPhaseLimit) && pkgAccess_->LnFugCoefIsPrimary() &&
        ArrangePhases(fluid, np_ >= 3 ? 3 : 2, true) && code == kFlashOk) {
        // The reference is the largest phase left: the emptied slot's K
        // would stand against a composition no phase holds.
        int largest = 0;
        for (int j = 0; j < m_; ++j) {
            BindPhaseRows(j);
            const FlashPhase* phase = fluid.Phase(j + 2);
            beta_[static_cast<size_t>(j)] = phase != nullptr ? std::clamp(phase->Fraction(), 0.0, 1.0) : 0.0;
            if (beta_[static_cast<size_t>(j)] > beta_[static_cast<size_t>(largest)]) largest = j;
        }
        fluid.myRefPhase = largest + 2;
        KFromCompositions();
        code = SolvePass();
        StorePass();
        if (code == kFlashOk) ArrangePhases(fluid, np_ >= 3 ? 3 : 2, true);
    }
    returnCode_ = code;
    return code;
}

int FlashPS::PhasesHeld() const
{
    const FlashFluid& fluid = *fluid_;
    int held = fluid.myEqmVLPhases;
    for (int j = 0; j < m_; ++j)
        if (const FlashPhase* phase = fluid.Phase(j + 2); phase != nullptr && phase->Fraction() > 0.0)
            held = std::max(held, j + 1);
    return held;
}

double FlashPS::FluidGibbs() { return FluidGibbsPerRT(*fluid_, *pkgAccess_, z_, n_); }

const double* FlashPS::PresentPhaseLnPhi(int slot, const double*& x)
{
    FlashPhase* phase = fluid_->Phase(slot);
    x = nullptr;
    if (phase == nullptr || !phase->IsPresent() || !(phase->Fraction() > 0.0)) return nullptr;
    x = phase->CompositionData();
    return pkgAccess_->CalcLnFugCoef(phase->PhaseType(), phase->ResultCache(), phase->Pressure(),
                                     phase->Temperature(), phase->Configuration() == 2 ? 2 : 0, x);
}

bool FlashPS::KeepResultPlane()
{
    // A compound that a phase holds only at about 1e-44 has no equal ln f
    // there, but one above that of the phase holding it: Wilson/Ideal/HC
    // potassium carbonate at 3.5 kPa and 135 K, 1.8e-44 in the vapour, has
    // its ln f there 16 above the liquid's that holds 53 % of it, and the
    // plane from the vapour put the PT flash's own liquid there, the
    // result's, 2.1 RT below it. The lowest ln f of each compound is its
    // plane.
    plane_.assign(static_cast<size_t>(n_), kNotSetValue);
    for (int slot = FlashFluid::kVapour; slot < fluid_->PhaseCount(); ++slot) {
        const double* x = nullptr;
        const double* lnPhi = PresentPhaseLnPhi(slot, x);
        if (x == nullptr) continue;
        if (lnPhi == nullptr) return false;
        for (int i = 0; i < n_; ++i) {
            if (!(x[i] > 0.0) || !IsUsableValue(lnPhi[i])) continue;
            double& plane = plane_[static_cast<size_t>(i)];
            const double lnf = std::log(x[i]) + lnPhi[i];
            if (plane == kNotSetValue || lnf < plane) plane = lnf;
        }
    }
    for (int i = 0; i < n_; ++i)
        if (z_[i] > 0.0 && plane_[static_cast<size_t>(i)] == kNotSetValue) return false;
    return true;
}

double FlashPS::LowestPlaneDistance()
{
    double lowest = 0.0;
    for (int slot = FlashFluid::kVapour; slot < fluid_->PhaseCount(); ++slot) {
        const double* x = nullptr;
        const double* lnPhi = PresentPhaseLnPhi(slot, x);
        if (x == nullptr) continue;
        if (lnPhi == nullptr) return kNotSetValue;
        double distance = 0.0;
        for (int i = 0; i < n_; ++i) {
            if (!(z_[i] > 0.0) || !(x[i] > 0.0)) continue;
            if (!IsUsableValue(lnPhi[i])) return kNotSetValue;
            distance += x[i] * (std::log(x[i]) + lnPhi[i] - plane_[static_cast<size_t>(i)]);
        }
        lowest = std::min(lowest, distance);
    }
    return lowest;
}

FlashPS::PTVerdict FlashPS::PTAtResult()
{
    FlashFluid& fluid = *fluid_;
    if (ptHelper_ == nullptr) return PTVerdict::kNone;
    const double before = FluidGibbs();
    if (before == kNotSetValue) return PTVerdict::kNone;
    const bool planeKept = KeepResultPlane();
    const bool gasAsLiquid = GasInLiquidSlot();
    // One composition in two slots of a mixture, as a vapour and a liquid
    // whose S differ, lets the split between them meet any S (Kalina H2-CO-
    // water-methanol-TEG at 5.5 kPa: the gas as a 0.626 vapour and a 0.075
    // liquid at 307.74 K, where the PT flash answers a vapour and the TEG
    // liquid, 4.7 K above the PT temperature of that S). A pure compound's
    // two phases, or an azeotrope's, the PT flash there also answers.
    int present = 0, ptPresent = 0;
    const bool twice = std::count_if(z_, z_ + n_, [](double z) { return z > 0.0; }) > 1 &&
                       OneCompositionTwice(fluid, &present) != nullptr;
    const int slots = fluid.PhaseCount();
    while (static_cast<int>(kept_.size()) < slots) kept_.push_back(std::make_unique<FlashPhase>());
    for (int slot = 0; slot < slots; ++slot)
        if (const FlashPhase* phase = fluid.Phase(slot)) kept_[static_cast<size_t>(slot)]->CopyFrom(*phase);
    const int ref = fluid.myRefPhase, eqm = fluid.myEqmVLPhases;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    feed->SetPressure(P_);
    feed->SetTemperature(T_);
    double after = kNotSetValue, distance = kNotSetValue, ptVapour = 0.0;
    int ptCode = kFlashFailed;
    try {
        ptCode = ptHelper_->Flash(fluid, 0);
        // A -2 leaves the helper's checked split in the phases.
        if (ptCode == kFlashOk || ptCode == kFlashUnstableAtPhaseLimit) {
            after = FluidGibbs();
            if (planeKept && ptCode == kFlashOk) distance = LowestPlaneDistance();
            ptVapour = fluid.Phase(FlashFluid::kVapour)->Fraction();
            OneCompositionTwice(fluid, &ptPresent);
        }
    } catch (...) {
        after = kNotSetValue;
    }
    for (int slot = 0; slot < slots; ++slot)
        if (FlashPhase* phase = fluid.Phase(slot)) phase->CopyFrom(*kept_[static_cast<size_t>(slot)]);
    fluid.myRefPhase = ref;
    fluid.myEqmVLPhases = eqm;
    if (debug_)
        Logger::Write("Gibbs of the result " + Num(before) + ", of the PT flash there " + Num(after) + " (code " +
                          std::to_string(ptCode) + "), its lowest phase against the result's plane " + Num(distance),
                      logger_, kLogDebug);
    if (after == kNotSetValue) return PTVerdict::kNone;
    // Where the liquid is another model than the vapour, the liquid model may
    // give a gas a lower Gibbs energy than the vapour model: a state no PT
    // flash makes, whose stability test starts no liquid from a light gas
    // and whose arrangement makes a gas the vapour. The PT helper's vapour
    // there is the start that makes the PS answer the PT's state.
    if (gasAsLiquid && ptCode == kFlashOk && ptVapour > 0.0) return PTVerdict::kGasAsLiquid;
    if (twice && ptCode == kFlashOk && ptPresent != present) return PTVerdict::kOnePhaseTwice;
    // The other way round: a gas converged on the vapour root where its
    // liquid root is lower, beside a PT flash there that holds it as a
    // liquid, lower by any amount. Kalina H2-H2S-methanol-water-benzene-DEA
    // at 82.2 MPa: the hydrogen gas 8.3e-5 RT lower as a liquid, the split
    // 4.5e-6 RT above the PT flash's and 0.04 kJ/(kmol K) off its S, so the
    // PS flash ended 0.11 K below the PT temperature of its S.
    // Asked last, of the restored result: two ln phi evaluations.
    if (ptCode == kFlashOk && !(ptVapour > 0.0) && after < before && VapourLowerAsLiquid())
        return PTVerdict::kLowerGibbs;
    if (ptCode == kFlashUnstableAtPhaseLimit) {
        // The helper's split lower still: a start the restart can reach.
        // The same split (or a higher one, whose instability says nothing
        // of the result's) within the margin: the result is the split the
        // further phase undercuts.
        if (after < before - kGibbsMargin) return PTVerdict::kLowerGibbs;
        return std::fabs(after - before) <= kGibbsMargin ? PTVerdict::kUnstableAtPhaseLimit : PTVerdict::kNone;
    }
    // A phase the result lacks lies below the result's plane however little
    // of it forms, where the Gibbs energy it takes away shrinks with its
    // fraction (9e-6 per RT for 0.3 % of a water-rich liquid beside a
    // near-critical pair). Such a phase, of a split the PT flash's own test
    // passed, makes the result no equilibrium whatever the Gibbs sums say,
    // where the ln phi are no derivatives of one G: Claus CO-H2-benzene-
    // water-propanol at 1614 kPa, the light gases' ln phi one value in both
    // liquids, ended 0.24 K off on a vapour-liquid split 3e-4 RT below the PT
    // flash's three phases there, whose water-rich liquid lay 0.016 RT below
    // the split's plane; Urea40 CO2-CO-alcohols-benzene at 52.7 MPa ended
    // 4.8 K off on three phases 0.027 RT below the PT flash's, one of those
    // 0.053 RT below their plane.
    const bool lacksPhase = distance != kNotSetValue && distance < -kResultUndercutTolerance;
    return after < before - kGibbsMargin || lacksPhase ? PTVerdict::kLowerGibbs : PTVerdict::kNone;
}

bool FlashPS::GasInLiquidSlot()
{
    FlashFluid& fluid = *fluid_;
    const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    if (vapour == nullptr || vapour->Fraction() > 0.0 || !pkgAccess_->LnFugCoefIsPrimary()) return false;
    PhaseBookkeeper& keeper = Bookkeeper();
    const int m = std::min(fluid.myEqmVLPhases, fluid.PhaseCount() - FlashFluid::kVapour);
    const int lighter = keeper.LighterOfTwoLiquidLikePhases(fluid, m, -1);
    if (lighter <= 0) return false;
    FlashPhase& gas = *fluid.Phase(lighter + FlashFluid::kVapour);
    return keeper.HasVapourRoot(gas) && !keeper.VapourModelKeepsGibbs(gas);
}

bool FlashPS::VapourLowerAsLiquid()
{
    FlashPhase* vapour = fluid_->Phase(FlashFluid::kVapour);
    if (vapour == nullptr || !(vapour->Fraction() > 0.0)) return false;
    double asVapour = 0.0, asLiquid = 0.0;
    return Bookkeeper().GibbsOfBothRoots(*vapour, asVapour, asLiquid) &&
           asLiquid < asVapour - PhaseBookkeeper::kRelabelGibbsTolerance;
}

void FlashPS::JoinAddedPhase()
{
    LocalModelFlash::JoinAddedPhase();
    beta_[static_cast<size_t>(np_ - 1)] = 1e-8;
}

int FlashPS::Initialize(int initFromInput)
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    P_ = feed->Pressure();
    T_ = feed->Temperature();
    const CachedPropValue* record = feed->Record(kStdEntropy);
    sSpec_ = record != nullptr ? record->GetDouble() : kNotSetValue;
    // Formatted in place: the message storage is reused from run to run.
    char text[96];
    std::snprintf(text, sizeof text, "P = %g, S = %g", P_, sSpec_);
    errorMessage_.assign(text);
    if (initFromInput == 0) {
        const int code = SearchInitialT();
        if (code != kFlashOk) return code;
    }
    fluid.ResetAllCachedValues();
    np_ = PhasesHeld();
    if (PadsToTwoPhases() && np_ < 2 && fluid.Phase(FlashFluid::kFirstLiquid) != nullptr) np_ = 2;
    if (CheckPhaseCount() != 0) return kFlashTooManyPhases;
    fluid.myRefPhase = FlashFluid::kFirstLiquid;
    singleCompound_ = IsSingleCompound(*feed);
    double sum = 0.0;
    for (int j = 0; j < m_; ++j) {
        BindPhaseRows(j);
        FlashPhase* phase = fluid.Phase(j + 2);
        beta_[static_cast<size_t>(j)] = 0.0;
        if (phase == nullptr) continue;
        phase->SetPressure(P_);
        if (j < np_) {
            beta_[static_cast<size_t>(j)] = std::clamp(phase->Fraction(), 0.0, 1.0);
            sum += beta_[static_cast<size_t>(j)];
        }
    }
    KFromCompositions();
    if (sum > 0.0)
        for (int j = 0; j < np_; ++j) beta_[static_cast<size_t>(j)] /= sum;
    return kFlashOk;
}

int FlashPS::SearchInitialT()
{
    if (ptHelper_ == nullptr) return kFlashNeedsUserInit;
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    T_ = kStandardTemperature;
    feed->SetPressure(P_);
    for (int tries = 0; tries < kMaxTries && T_ > Settings().realA; ++tries) {
        if (debug_) Logger::Write("Try initial T = " + Num(T_), logger_, kLogDebug);
        feed->SetTemperature(T_);
        ptHelper_->Flash(fluid, 0);
        for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot) {
            FlashPhase* phase = fluid.Phase(slot);
            if (phase == nullptr || !(phase->Fraction() > 0.0)) continue;
            if (phase->Fraction() < 1.0) return kFlashOk;
            const int type = slot == FlashFluid::kVapour ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid;
            if (PhaseEntropy(*phase, type) <= sSpec_) return kFlashOk;
            break;
        }
        T_ -= 20.0;
    }
    T_ = kStandardTemperature;
    return kFlashInitFailed;
}

int FlashPS::Iterate()
{
    FlashFluid& fluid = *fluid_;
    const FlashSettings& settings = Settings();
    if (!keepBracket_) SetBracket(0.0, kNoUpperBracket);
    keepBracket_ = false;
    for (int j = 0; j < kHistoryLength; ++j) history_[j] = -10.0 * (j + 1);
    ptMark_ = settings.booleanSetting;
    np_ = std::min(fluid.myEqmVLPhases, m_);
    for (int j = 0; j < m_; ++j) {
        const size_t u = static_cast<size_t>(j);
        zeroCount_[u] = 0;
        nAcc_[u] = 0;
        ss_[u] = 0.0;
        lamda_[u] = 1.0;
    }
    int code = kFlashOk;
    const int N = settings.iterationLimit;
    stepCap_ = kStartStepCap;
    tBefore_ = -1.0;
    const int half = N * 5 / 10;
    const double tol = settings.compositionTolerance;
    int iter = 0;
    bool converged = false;
    for (; iter < N; ++iter) {
        if (FullBracket()) ptMark_ = 0;
        if (iter > half) {
            ptMark_ = 1;
            if (FullBracket()) {
                const double w = std::fabs(tHigh_ - tLow_);
                stepCap_ = std::min(stepCap_, w / 2.0);
                if (w < 2e-5) ptMark_ = 0;
            }
        }
        if (debug_) LogIterationHead("FlashPS.Iter ", iter, logger_);
        const double resS = EvaluateModel();
        double** J = model_.km.J;
        double* rhs = model_.km.rhs;
        const int ref = fluid.myRefPhase - 2;
        double resf = 0.0;
        double resk = 0.0;
        for (int j = np_; j < m_; ++j) {
            nAcc_[static_cast<size_t>(j)] = -1;
            ss_[static_cast<size_t>(j)] = 0.0;
            lamda_[static_cast<size_t>(j)] = 1.0;
        }
        int nActive = 0;
        int r = 1;
        for (int k = 0; k < np_; ++k) {
            const size_t u = static_cast<size_t>(k);
            if (beta_[u] != 0.0) ++nActive;
            if (k == ref) continue;
            if (zeroCount_[u] < kExcludeAfter) {
                resf += std::fabs(model_.km.g[r - 1]);
                UpdateGFunction(k, iter, model_.km.lnK[k], Acceleration::kDamped, singleCompound_);
                resk += ss_[u];
            } else {
                ExcludePhase(k, r, J, rhs);
            }
            ++r;
        }
        if (debug_)
            Logger::Write("refIdx = " + std::to_string(ref) + ", resk = " + Num(resk) + ", resf = " + Num(resf) +
                              ", resS = " + Num(resS) + ", nActivePhase = " + std::to_string(nActive),
                          logger_, kLogDebug);
        if (resk < settings.secondTolerance && resf < 1e-7 && resS < 0.001 && iter > 0) {
            const bool middleEmpty = np_ >= 3 && beta_[0] > 0.0 && beta_[1] <= 0.0 && beta_[2] > 0.0;
            if (!middleEmpty) {
                converged = true;
                break;
            }
            ptMark_ = 1;
        }
        if (std::fabs(tHigh_ - tLow_) < 2e-5 && (iter >= 100 || resS < 0.1)) {
            converged = true;
            break;
        }
        const double L = rhs[0] / (J[0][0] + 1e-12);
        double parity = 0.0;
        if (SolveLUWithLog(lu_, J, np_, &parity, rhs, logger_) != 0) {
            if (debug_) Logger::Write("Failed to invert the jacobian matrix, quit.", logger_, kLogDebug);
            code = kFlashFailed;
            break;
        }
        double* delta = rhs;
        if (debug_) LogVector("delta from LU", np_, delta, logger_, kLogDebug);
        bool reversed = false;
        if (beta_[0] == 1.0 && delta[0] * L < 0.0) {
            if (debug_)
                Logger::Write("**Unrealistic T update for single vapour fluid, reverse update direction.", logger_, kLogDebug);
            delta[0] = -delta[0];
            reversed = true;
        }
        code = UpdateT(delta);
        if (code != kFlashOk) break;
        if (iter > 100 && delta[0] < 1e-6 && nActive > 2) {
            if (debug_) Logger::Write("\n***Not converging, try UpdateFrom PT.***\n", logger_, kLogDebug);
            ptMark_ = 1;
        }
        double d = 0.0;
        r = 1;
        for (int k = 0; k < np_; ++k) {
            if (k == ref) continue;
            const size_t u = static_cast<size_t>(k);
            const double b = beta_[u] - delta[r];
            beta_[u] = zeroCount_[u] < kExcludeAfter && b > 0.0 ? b : 0.0;
            d += beta_[u];
            if (zeroCount_[u] < kExcludeAfter) UpdatePhaseK(k, model_.km.lnK[k], model_.km.K0[k]);
            ++r;
        }
        if (ref >= 0 && ref < np_) beta_[static_cast<size_t>(ref)] = 1.0 - d > 0.0 ? 1.0 - d : 0.0;
        if (d > 1.0)
            for (int k = 0; k < np_; ++k) beta_[static_cast<size_t>(k)] /= d;
        if (debug_) LogVector("Updated Fr", np_, beta_.data(), logger_, kLogDebug);
        int whole = -1;
        for (int k = 0; k < np_ && whole < 0; ++k)
            if (beta_[static_cast<size_t>(k)] == 1.0) whole = k;
        bool trivial = false;
        if (whole >= 0 && kRow_[static_cast<size_t>(whole)] != nullptr) {
            trivial = true;
            const double* K = kRow_[static_cast<size_t>(whole)];
            for (int c = 0; c < n_ && trivial; ++c)
                if (z_[c] > tol && std::fabs(K[c] - 1.0) > 0.001) trivial = false;
        }
        if (trivial || reversed || ptMark_ != 0) UpdateFromPT();
        else model_.UpdateComp(z_, kRow_.data(), fluid, beta_.data());
        if (iter > 0) {
            for (int k = 0; k < np_; ++k) {
                const size_t u = static_cast<size_t>(k);
                zeroCount_[u] = beta_[u] > 0.0 ? 0 : zeroCount_[u] + 1;
            }
            SwitchReferencePhase();
        }
    }
    if (iter >= N && code >= 0) code = kFlashIterationLimit;
    if (converged && code >= 0 && IsTrivialSolution(fluid)) UpdateFromPT();
    return code;
}

double FlashPS::EvaluateModel()
{
    model_.Build(*pkgAccess_, *fluid_, P_, T_, np_);
    const double S = model_.EvaluateResiduals(beta_.data(), P_, T_, betaS_, sSpec_, z_);
    model_.Dump();
    model_.DumpJacobian();
    return std::fabs(S - sSpec_);
}

void FlashPS::ExcludePhase(int k, int r, double** J, double* rhs)
{
    if (debug_) Logger::Write("Excluding phase " + std::to_string(k), logger_, kLogDebug);
    std::fill(J[r], J[r] + np_ + 2, 0.0);
    for (int i = 0; i < np_; ++i)
        if (i != r) J[i][r] = 0.0;
    J[r][r] = 1.0;
    rhs[r] = 0.0;
    const size_t u = static_cast<size_t>(k);
    nAcc_[u] = -1;
    ss_[u] = 0.0;
    lamda_[u] = 1.0;
}

int FlashPS::UpdateT(double* delta)
{
    const FlashSettings& settings = Settings();
    cycleFound_ = 0;
    double dT = delta[0];
    if (std::fabs(dT) > stepCap_) dT = dT < 0.0 ? -stepCap_ : stepCap_;
    if (!FullBracket() && std::fabs(dT) < 1e-13 * T_) dT = dT < 0.0 ? -1e-13 * T_ : 1e-13 * T_;
    for (int j = kHistoryLength - 1; j > 0; --j) history_[j] = history_[j - 1];
    history_[0] = T_;
    int boundHits = 0;
    bool adjusted = false;
    double tNew = T_;
    for (;;) {
        tNew = T_ - dT;
        if (tNew < settings.realA || tNew > settings.realB) {
            tNew = std::clamp(tNew, settings.realA, settings.realB);
            if (++boundHits > 1) return kFlashOutOfBounds;
        }
        if (T_ == tHigh_ && tNew >= tHigh_) {
            tNew = tLow_ != 0.0 ? (tHigh_ + tLow_) / 2.0 : tHigh_ - std::fabs(tNew - tHigh_);
            ptMark_ = 1;
        } else if (T_ == tLow_ && tNew <= tLow_) {
            tNew = tHigh_ != kNoUpperBracket ? (tHigh_ + tLow_) / 2.0 : tLow_ + std::fabs(tLow_ - tNew);
            ptMark_ = 1;
        } else {
            if (tNew > tHigh_) {
                tNew = (tHigh_ + T_) / 2.0;
                ptMark_ = 1;
            }
            if (tNew < tLow_) {
                tNew = (tLow_ + T_) / 2.0;
                ptMark_ = 1;
            }
        }
        if (adjusted) break;
        int j = -1;
        for (int i = 0; i < kHistoryLength; ++i)
            if (std::fabs(tNew - history_[i]) < CycleTolerancePS(tNew)) {
                j = i;
                break;
            }
        if (j < 0) break;
        const int n = std::min(j, kHistoryLength / 2 - 1);
        if (j >= kHistoryLength / 2 - 1 && debug_)
            Logger::Write("      *** Possible cycling but " + std::to_string(kHistoryLength) +
                              " are not enough points for comparison! ",
                          logger_, kLogDebug);
        bool confirmed = j + 1 < kHistoryLength;
        for (int k = 0; k < n && confirmed; ++k) {
            const int other = j + 1 + k;
            confirmed = other < kHistoryLength && std::fabs(history_[k] - history_[other]) < CycleTolerancePS(history_[k]);
        }
        if (n == 0 || !confirmed) break;
        double hi = tNew;
        double lo = tNew;
        for (int k = 0; k < n; ++k)
            if (history_[k] > 0.0) {
                hi = std::max(hi, history_[k]);
                lo = std::min(lo, history_[k]);
            }
        stepCap_ = std::min(stepCap_ / 2.0, std::fabs(hi - lo) / 2.0);
        if (stepCap_ < std::fabs(dT)) dT = dT < 0.0 ? -stepCap_ : stepCap_;
        ptMark_ = 1;
        cycleFound_ = 1;
        adjusted = true;
    }
    tBefore_ = T_;
    T_ = tNew;
    const double ratio = std::fabs(tNew - tBefore_) / std::max(kTinyNumber, std::fabs(delta[0]));
    if (ratio < 0.99999999 && std::fabs(tNew - tBefore_) > CycleTolerancePS(tNew) && ptMark_ == 0)
        for (int r = 1; r < np_; ++r) delta[r] *= std::max(ratio, 0.05);
    return kFlashOk;
}

void FlashPS::UpdateFromPT() { UpdateFromPT(true); }

void FlashPS::UpdateFromPT(bool keepModel)
{
    FlashFluid& fluid = *fluid_;
    if (ptHelper_ == nullptr) return;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    feed->SetPressure(P_);
    feed->SetTemperature(T_);
    const int ref = fluid.myRefPhase;
    ptHelper_->Flash(fluid, 0);
    if (keepModel) {
        fluid.myRefPhase = ref;
        np_ = std::min(std::max(np_, PhasesHeld()), m_);
    }
    double S = 0.0;
    for (int j = 0; j < m_; ++j) {
        FlashPhase* phase = fluid.Phase(j + 2);
        BindPhaseRows(j);
        const double f = phase != nullptr ? phase->Fraction() : 0.0;
        beta_[static_cast<size_t>(j)] = keepModel ? std::max(f, 0.0) : f;
        if (phase == nullptr || !(f > 0.0)) continue;
        S += f * PhaseEntropy(*phase, j == 0 ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid);
    }
    if (betaS_ > 0.0)
        if (FlashPhase* solid = fluid.Phase(FlashFluid::kSolid))
            S = (1.0 - betaS_) * S + betaS_ * PhaseEntropy(*solid, FlashPhase::kTypeSolid);
    if (keepModel) KFromCompositions();
    if (S > sSpec_ && tHigh_ > T_) tHigh_ = T_;
    if (S < sSpec_ && tLow_ < T_) tLow_ = T_;
    if (debug_) Logger::Write("Update composition from PT", logger_, kLogDebug);
}

void FlashPS::SwitchReferencePhase()
{
    FlashFluid& fluid = *fluid_;
    const int ref = fluid.myRefPhase - 2;
    if (ref < 0 || ref >= np_) return;
    const size_t ur = static_cast<size_t>(ref);
    const FlashPhase* refPhase = fluid.Phase(ref + 2);
    if (refPhase == nullptr) return;
    double best = CompositionIndex(refPhase->CompositionData(), beta_[ur]) + (beta_[ur] == 0.0 ? 1.0 : 0.0);
    if (debug_)
        Logger::Write("Composition Index for ref phase (phase " + std::to_string(ref) + ") = " + Num(best), logger_, kLogDebug);
    if (best < 1.0) return;
    const int winner = FindReferenceCandidate(ref, best, 0, kExcludeAfter, true, debug_ ? logger_ : nullptr);
    if (winner < 0) return;
    if (debug_)
        Logger::Write("switch reference phase from phase " + std::to_string(ref) + " to " + std::to_string(winner) +
                          ", Fr-ref = " + Num(beta_[ur]),
                      logger_, kLogDebug);
    MoveReference(winner);
}

TOV_REGISTER_FLASH_CLASS(FlashPS, FlashPS::kClassId);
