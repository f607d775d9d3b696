/*
 * Solves an equilibrium at given enthalpy and volume, where both pressure and temperature have to
 * be found. A run reads the two specifications from the feed's property records, gets a first
 * split from a helper flash, iterates with Newton on pressure, temperature, phase fractions and K
 * values, and falls back to a one-dimensional pressure search with an enthalpy flash at each trial
 * point. P_, T_, beta_, the K rows and zeroCount_ are the working state that the steps share, so
 * their order matters: the fractions are set before compositions, and compositions before phase
 * removal and the choice of reference. The fluid object holds a second copy of the fractions,
 * which has to follow beta_.
 */
#include "flash/FlashHV.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "flash/RachfordRice.h"
#include "flash/legacy/LegacyFlashHelpers.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

constexpr int kPHKind = 4;
constexpr int kDynPHKind = 12;
constexpr double kAtmosphere = 101.325;

// An exception from the property package becomes kNotSetValue here, so it does not leave the loop
// that sums over the phases.
double Evaluate(FlashPkgAccess& access, FlashPhase& phase, double P, double T, int id, int& slot)
{
    try {
        return EvaluatePhaseProperty(phase.PhaseType(), phase.Configuration(), phase.ResultCache(), P, T, id,
                                     phase.CompositionData(), slot, access);
    } catch (...) {
        return kNotSetValue;
    }
}

void SetPhasePT(FlashPhase* phase, double P, double T)
{
    if (phase == nullptr) return;
    phase->SetPressure(P);
    phase->SetTemperature(T);
}

}  // namespace

// The helpers are created only when the own name is not found among the ancestors. Otherwise
// phHelper_ and dynPHHelper_ stay null, which is why each method that uses a helper tests it
// first.
FlashHV::FlashHV(const FlashCreationContext* context, const std::string& name) : LocalModelFlash(context, name)
{
    if (NameInAncestors(GetOwnName()) == 0) {
        phHelper_ = CreateHelperFlash(2, kPHKind);
        dynPHHelper_ = CreateHelperFlash(1, kDynPHKind);
        ptHelper_ = CreateHelperFlash(0, kPTKind);
    }
}

FlashHV::~FlashHV() = default;

// Fluid phase fractions are on a solid-free basis while the solid's is a share of the whole, so
// the fluid ones are scaled by 1 - s. With a solid of 0.2 and fluid fractions 0.25 and 0.75 the
// weights are 0.2, 0.2 and 0.6, which sum to 1. H may be null when only the volume is wanted.
double FlashHV::MixtureVolumeAndEnthalpy(int np, FlashFluid& fluid, double* H, double P, double T,
                                         FlashPkgAccess& access)
{
    const FlashPhase* solid = fluid.Phase(FlashFluid::kSolid);
    const double s = solid != nullptr ? solid->Fraction() : 0.0;
    double V = 0.0;
    double h = 0.0;
    int vSlot = -1;
    int hSlot = -1;
    for (int slot = 1; slot <= np + 1; ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        // Written as a negated comparison so that a NaN fraction is skipped like a zero one.
        if (phase == nullptr || !(phase->Fraction() > 0.0)) continue;
        const double w = slot == FlashFluid::kSolid ? s : phase->Fraction() * (1.0 - s);
        V += w * Evaluate(access, *phase, P, T, kStdVolume, vSlot);
        if (H != nullptr) h += w * Evaluate(access, *phase, P, T, kStdEnthalpy, hSlot);
    }
    if (H != nullptr) *H = h;
    return V;
}

int FlashHV::Flash(FlashFluid& fluid, int initFromInput)
{
    int code = BeginRun(fluid, 0);
    if (code != kFlashOk) return code;
    if (debug_) LogFluidState("Initial Condition", initFromInput, fluid);
    BindFluid(fluid);
    code = Initialize(initFromInput);
    if (debug_) LogMatrix(logger_, "Initial K-value", kLogDebug, kRow_.data(), np_, n_);
    if (code != kFlashOk) {
        returnCode_ = code;
        if (code == kFlashBadUserInput) SetErrorMessage("Hspec=" + Num(hSpec_) + ", Vspec=" + Num(vSpec_));
        return code;
    }
    // The pressure search restarts from this point and not from wherever the Newton iteration has
    // drifted to, so it has to be saved before the passes run.
    startP_ = P_;
    startT_ = T_;
    fluid.myEqmVLPhases = np_;
    code = RunPasses(initFromInput != 0 ? np_ : np_ - 1);
    // Correcting the fractions makes sense only for a split that was accepted, so a negative code
    // leaves them alone.
    if (code >= 0) HoldFeed();
    code = FinishFlash(code, fluid);
    if (code < 0) SetErrorMessage("Hspec=" + Num(hSpec_) + ", Vspec=" + Num(vSpec_));
    return code;
}

// Both run counters are cleared before the volume test, so a refused call does not show the
// figures of the run before. The test is negated so that a NaN volume is refused as well as zero
// and negative ones.
int FlashHV::ReadSpecsAndSaveInput()
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const CachedPropValue* h = feed->Record(kStdEnthalpy);
    const CachedPropValue* v = feed->Record(kStdVolume);
    hSpec_ = h != nullptr ? h->GetDouble() : kNotSetValue;
    vSpec_ = v != nullptr ? v->GetDouble() : kNotSetValue;
    bisectionRan_ = 0;
    newtonIterations_ = 0;
    // Refused before the input is copied or any helper runs.
    if (!(vSpec_ > 0.0)) return kFlashBadUserInput;
    SetRestoreFlag(RestoresInputOnFailure());
    SaveInputFluidCopy(fluid);
    return kFlashOk;
}

// Chooses one of three starts, then brings the helper's split into the form the Newton loop needs:
// a valid reference slot, K values from the compositions, a vapour fraction above zero and
// fractions that sum to 1.
int FlashHV::Initialize(int initFromInput)
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    int code = ReadSpecsAndSaveInput();
    if (code != kFlashOk) return code;
    if (initFromInput != 0) {
        P_ = feed->Pressure();
        T_ = feed->Temperature();
        // A negative feed temperature marks it as unknown: the feed pressure and the requested
        // enthalpy then give T_ through a PH flash. Zero or above counts as a real start point,
        // which earns accelerated updates and a search step of 5 instead of 200.
        if (T_ < 0.0) {
            accelerationMode_ = 0;
            pressureStep_ = 200.0;
            code = InitFromPHFlash();
        } else {
            accelerationMode_ = 2;
            pressureStep_ = 5.0;
            code = InitFromPTFlash();
        }
    } else {
        accelerationMode_ = 0;
        P_ = kAtmosphere;
        T_ = kStandardTemperature;
        pressureStep_ = 200.0;
        code = InitFromPTFlash();
    }
    if (code != kFlashOk) return code;
    // hSpec_ and vSpec_ were copied out earlier, so the run does not rely on the feed's records
    // surviving this reset. The PH steps store the enthalpy on the feed again themselves.
    fluid.ResetAllCachedValues();
    np_ = fluid.myEqmVLPhases;
    // A one-phase answer from the helper is widened to two, so that the first liquid has a row and
    // can serve as the reference.
    if (np_ < 2 && fluid.Phase(FlashFluid::kFirstLiquid) != nullptr) np_ = 2;
    if (CheckPhaseCount() != 0) return kFlashTooManyPhases;
    if (StartSingleCompound()) return kFlashOk;
    // The reference must be one of the slots 2 to np_ + 1. With np_ = 2, slots 2 and 3 pass and
    // slot 4 falls back to the first liquid.
    if (fluid.GetReferencePhase() == nullptr || fluid.myRefPhase < 2 || fluid.myRefPhase - 2 >= np_)
        fluid.myRefPhase = FlashFluid::kFirstLiquid;
    double fMin = 1.0;
    for (int slot = FlashFluid::kFirstLiquid; slot < 2 + m_; ++slot)
        if (const FlashPhase* p = fluid.Phase(slot); p != nullptr && p->Fraction() > 0.0) fMin = std::min(fMin, p->Fraction());
    // The floor drops tenfold when a liquid is itself below 0.0005, so that the forced vapour
    // share does not swamp it.
    const double vapourFloor = fMin < 0.0005 ? 5e-5 : 0.0005;
    for (int j = 0; j < m_; ++j) {
        BindPhaseRows(j);
        beta_[static_cast<size_t>(j)] = 0.0;
        zeroCount_[static_cast<size_t>(j)] = 0;
    }
    KFromCompositions();
    const double tol = Settings().compositionTolerance;
    const double* check = FlashComposition() != nullptr ? FlashComposition() : z_;
    double sum = 0.0;
    for (int j = 0; j < np_; ++j) {
        const size_t u = static_cast<size_t>(j);
        FlashPhase* phase = fluid.Phase(j + 2);
        if (phase == nullptr || kRow_[u] == nullptr) continue;
        bool trivial = true;
        // Compounds at or below the tolerance get K = 1 and have no say in whether the phase is
        // trivial. If every other ln K is exactly zero, the phase has the reference's composition
        // and adds nothing as a separate phase.
        for (int k = 0; k < n_; ++k) {
            if (check[k] <= tol) {
                kRow_[u][k] = 1.0;
                lnKRow_[u][k] = 0.0;
            } else if (lnKRow_[u][k] != 0.0) {
                trivial = false;
            }
        }
        double b = std::clamp(phase->Fraction(), 0.0, 1.0);
        if (j == 0) b = std::max(b, vapourFloor);
        beta_[u] = b;
        sum += b;
        // The vapour is exempt, and so is the reference, whose ln K against itself is zero and
        // would otherwise always look trivial.
        if (trivial && j > 0 && j + 2 != fluid.myRefPhase) {
            zeroCount_[u] = kRemoved;
            if (debug_) Logger::Write("Remove phase " + std::to_string(j), logger_, kLogDebug);
        }
    }
    if (sum > 0.0)
        for (int j = 0; j < np_; ++j) beta_[static_cast<size_t>(j)] /= sum;
    return kFlashOk;
}

bool FlashHV::StartSingleCompound()
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    singleCompound_ = IsSingleCompound(*feed);
    // Cleared for every feed, because model_ outlives the run and a hold set for a single compound
    // would otherwise carry over to a mixture.
    model_.hold[0] = model_.hold[1] = model_.hold[2] = 0;
    if (singleCompound_ == 0) return false;
    fluid.myRefPhase = FlashFluid::kFirstLiquid;
    model_.hold[TransportModels::kHoldFirstFraction] = 1;
    np_ = 2;
    fluid.myEqmVLPhases = 2;
    for (int j = 0; j < m_; ++j) {
        BindPhaseRows(j);
        // The vapour starts with everything and the first liquid with nothing. This is only a
        // placeholder, since FlashNPhase sends such a feed straight to the pressure search, which
        // takes its fractions from the PH flash.
        beta_[static_cast<size_t>(j)] = j == 0 ? 1.0 : 0.0;
        if (j >= 2 || kRow_[static_cast<size_t>(j)] == nullptr) continue;
        std::fill(kRow_[static_cast<size_t>(j)], kRow_[static_cast<size_t>(j)] + n_, 1.0);
        std::fill(lnKRow_[static_cast<size_t>(j)], lnKRow_[static_cast<size_t>(j)] + n_, 0.0);
        fluid.Phase(j + 2)->Composition() = feed->Composition();
    }
    return true;
}

// Rows 0 and 1 belong to 1/P and T, and the phases other than the reference follow in order, which
// makes np_ + 1 equations. With np_ = 3 and phase 1 as reference, phase 0 uses row 2 and g[0], and
// phase 2 uses row 3 and g[1].
double** FlashHV::EvaluateIteration(int iter, Acceleration rule, double& resv, double& resh, double& resf,
                                    double& resk)
{
    model_.BuildModel(np_, *pkgAccess_, *fluid_, logger_, P_, T_);
    double H = 0.0;
    double V = 0.0;
    double** J = model_.EvaluateResiduals(z_, beta_.data(), P_, T_, betaS_, hSpec_, vSpec_, H, V);
    double* rhs = model_.rhs;
    model_.DumpModel();
    resv = std::fabs(V - vSpec_);
    resh = std::fabs(H - hSpec_);
    const int ref = fluid_->myRefPhase - 2;
    resf = 0.0;
    resk = 0.0;
    int active = 0;
    int r = 2;
    int gi = 0;
    for (int j = 0; j < np_; ++j) {
        const size_t u = static_cast<size_t>(j);
        const bool removed = zeroCount_[u] == kRemoved;
        if (j == ref) {
            // A removed reference has no row: the first other phase's fraction holds.
            if (removed) FixJacobianRow(np_ + 2, 2, J, rhs, np_ + 1);
            else ++active;
            continue;
        }
        if (removed) {
            FixJacobianRow(np_ + 2, r, J, rhs, np_ + 1);
        } else {
            ++active;
            resf += std::fabs(model_.g[gi]);
        }
        UpdateGFunction(j, iter, model_.lnK[j], rule, 0);
        resk += ss_[u];
        ++r;
        ++gi;
    }
    if (active <= 1) resf = 0.0;
    return J;
}

// The row index also advances past a removed phase, because that phase keeps an identity row in
// the system. Skipping it would hand its neighbour the wrong entry of delta. The sum is taken from
// beta_ after SetPhaseFraction, which may have replaced the proposed value.
double FlashHV::UpdateFractionsAndK(const double* delta, int ref)
{
    double sum = 0.0;
    int r = 2;
    for (int j = 0; j < np_; ++j) {
        if (j == ref) continue;
        if (zeroCount_[static_cast<size_t>(j)] != kRemoved) {
            SetPhaseFraction(j, beta_[static_cast<size_t>(j)] - delta[r]);
            sum += beta_[static_cast<size_t>(j)];
            UpdatePhaseK(j, model_.lnK[j], model_.K0[j]);
        }
        ++r;
    }
    return sum;
}

// Catches an iteration that jumps between two points. With pressures 500, 600 and 502 the last
// step is 98 and the distance to the older point is 2, a ratio of 0.02, so the pressure counts as
// flipping and is reset to 551. The temperature must pass the same test, and both older values
// must be positive.
bool FlashHV::DampFlip(double olderP, double olderT, bool keepModel)
{
    if (!(olderP > 0.0 && olderT > 0.0)) return false;
    const double dP = std::fabs(P_ - previousP_);
    const double dT = std::fabs(T_ - previousT_);
    const bool pFlips = dP > 0.0 && std::fabs(olderP - P_) / dP < 0.05;
    const bool tFlips = dT > 0.0 && std::fabs(olderT - T_) / dT < 0.05;
    if (!pFlips || !tFlips) return false;
    T_ = (T_ + previousT_) / 2.0;
    P_ = (P_ + previousP_) / 2.0;
    if (debug_) Logger::Write("Stationary flipping, reset P, T to : " + Num(P_) + " , " + Num(T_), logger_, kLogDebug);
    UpdateFromPT(keepModel);
    return true;
}

int FlashHV::InitFromPTFlash()
{
    if (ptHelper_ == nullptr) return kFlashNeedsUserInit;
    SetPhasePT(fluid_->Phase(FlashFluid::kFeed), P_, T_);
    SetPhasePT(fluid_->Phase(FlashFluid::kSolid), P_, T_);
    ptHelper_->Flash(*fluid_, 0);
    if (debug_)
        Logger::Write(PrintFluid(*fluid_, "Fluid after PT flash initialization.", fluid_->PhaseCount() - 1), logger_,
                      kLogDebug);
    return kFlashOk;
}

// The feed carries the specification in and the answer out: pressure and enthalpy are stored on
// it, and the temperature is read back. The solid can only be given its temperature afterwards.
int FlashHV::InitFromPHFlash()
{
    if (phHelper_ == nullptr) return kFlashNeedsUserInit;
    FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    feed->SetPressure(P_);
    feed->StoreCalculatedValue(kStdEnthalpy, hSpec_, 1);
    phHelper_->Flash(*fluid_, 0);
    if (debug_)
        Logger::Write(PrintFluid(*fluid_, "Fluid after PH flash initialization.", fluid_->PhaseCount() - 1), logger_,
                      kLogDebug);
    T_ = feed->Temperature();
    SetPhasePT(fluid_->Phase(FlashFluid::kSolid), P_, T_);
    return kFlashOk;
}

// Runs Newton until the residuals are small, and hands over to the pressure search on a failure,
// on too many iterations or when the start is unsuitable. A code below zero at the end starts the
// search, unless bisected says it has already run.
int FlashHV::FlashNPhase()
{
    FlashFluid& fluid = *fluid_;
    np_ = std::min(fluid.myEqmVLPhases, m_);
    int code = kFlashOk;
    if (singleCompound_ != 0) return FlashNPhaseBisection();
    for (int j = 0; j < m_; ++j) {
        nAcc_[static_cast<size_t>(j)] = 0;
        lamda_[static_cast<size_t>(j)] = 1.0;
        zeroCount_[static_cast<size_t>(j)] = 0;
    }
    previousP_ = previousT_ = kNotSetValue;
    double olderP = kNotSetValue;
    double olderT = kNotSetValue;
    int N = std::min(Settings().iterationLimit, NewtonLimit());
    // A start fraction between 0 and 0.001 skips Newton: with N = 0 the loop body never runs and
    // the code becomes kFlashIterationLimit, which leads to the search. The usual vapour floor of
    // 0.0005 in Initialize lies in this range.
    for (int j = 0; j < np_; ++j) {
        const double b = beta_[static_cast<size_t>(j)];
        if (b > 0.0 && b < 0.001) N = 0;
    }
    const Acceleration rule = accelerationMode_ == 2 ? Acceleration::kAlways : Acceleration::kNever;
    bool flipped = false;
    bool bisected = false;
    int iter = 0;
    for (; iter < N; ++iter) {
        if (debug_) LogIterationHead("****Iter ", iter, logger_);
        double resv = 0.0;
        double resh = 0.0;
        double resf = 0.0;
        double resk = 0.0;
        double** J = EvaluateIteration(iter, rule, resv, resh, resf, resk);
        double* rhs = model_.rhs;
        const int ref = fluid.myRefPhase - 2;
        // After a damped step the compositions come from a PT flash at the current point, so
        // convergence is judged on enthalpy and volume alone.
        if (flipped) resk = resf = 0.0;
        if (debug_)
            Logger::Write("resk = " + Num(resk) + ", resf = " + Num(resf) + ", resh = " + Num(resh) + ", resv = " + Num(resv),
                          logger_, kLogDebug);
        // The first iteration may not end the loop, so at least one Newton step is tried even from
        // a good start.
        if (resk < Settings().secondTolerance && resf < 1e-7 && resh < 0.005 && resv < 0.001 && iter > 0) break;
        if (debug_) {
            LogMatrix(logger_, "Jacob", kLogDebug, J, np_ + 1, np_ + 1);
            LogVector("RHS ", np_ + 1, rhs, logger_, kLogDebug);
        }
        double parity = 0.0;
        if (SolveLUWithLog(lu_, J, np_ + 1, &parity, rhs, logger_) != 0) {
            code = kFlashFailed;
            break;
        }
        const double* delta = rhs;
        if (debug_) LogVector("Updates ", np_ + 1, delta, logger_, kLogDebug);
        // Taken before UpdatePT overwrites previousP_ and previousT_, so that DampFlip sees the
        // point two steps back.
        olderP = previousP_;
        olderT = previousT_;
        code = UpdatePT(delta[0], delta[1]);
        // With both P_ and T_ on their bounds the fractions and K values stay as they were, and
        // the next iteration evaluates the model at the bounds. The code stays negative until a
        // later step comes back inside, so a loop that ends before then goes on to the search.
        if (code != kFlashOk) continue;
        UpdateFractionsAndK(delta, ref);
        if (DampFlip(olderP, olderT, true)) {
            flipped = true;
            continue;
        }
        // With a limit of 150 the handover comes at iteration 130. A limit of 20 or less makes it
        // happen on the first step that is neither damped nor at both bounds.
        if (iter >= N - 20) {
            code = FlashNPhaseBisection();
            bisected = true;
            break;
        }
        flipped = false;
        double S = 0.0;
        for (int j = 0; j < np_; ++j)
            if (j != ref) S += beta_[static_cast<size_t>(j)];
        // The reference has no unknown of its own and takes what the others leave.
        // SetPhaseFraction may refuse that value, so the total can miss 1: a vapour of 1.2 gives a
        // liquid reference -0.2, which is stored as 0, and the division by 1.2 brings the vapour
        // back to 1.
        SetPhaseFraction(ref, 1.0 - S);
        const double total = beta_[static_cast<size_t>(ref)] + S;
        if (total == 0.0) {
            if (debug_)
                Logger::Write("*** Sum of phase frac = 0, likely due to incorrect frac update for single-phase fluids",
                              logger_, kLogDebug);
            code = kFlashFailed;
            break;
        }
        if (total != 1.0)
            for (int j = 0; j < np_; ++j) {
                beta_[static_cast<size_t>(j)] /= total;
                if (FlashPhase* p = fluid.Phase(j + 2)) p->SetFraction(beta_[static_cast<size_t>(j)]);
            }
        if (debug_) LogVector("Updated fr", np_, beta_.data(), logger_, kLogDebug);
        if (model_.UpdateComp(z_, kRow_.data(), fluid, beta_.data()) == 0) {
            code = kFlashFailed;
            break;
        }
        // SetPhaseFraction has counted the zero steps, and removal acts on those counts. Removal
        // comes before the reference is chosen, so a reference removed just now is replaced in the
        // same iteration.
        RemoveZeroPhase();
        if (iter > 0) SwitchReferencePhase();
        if (code != kFlashOk) break;
    }
    newtonIterations_ = iter;
    if (debug_) Logger::Write("******************Exit FlashHV::FlashNPhase", logger_, kLogDebug);
    if (iter >= N && !bisected && (code >= 0 || code == kFlashUnstableAtPhaseLimit || code == kFlashIterationLimit))
        code = kFlashIterationLimit;
    if (code >= 0 || bisected) return code;
    return FlashNPhaseBisection();
}

int FlashHV::UpdatePT(double d0, double d1)
{
    previousP_ = P_;
    previousT_ = T_;
    const double d = std::clamp(std::fabs(1.0 - d0 * P_), 1.0 / kMaxPressureFactor, kMaxPressureFactor);
    P_ /= d;
    const double dT = std::clamp(d1, -kMaxTemperatureStep, kMaxTemperatureStep);
    T_ -= dT;
    const FlashSettings& s = Settings();
    bool tBound = false;
    bool pBound = false;
    // realA and realB bound the temperature, realC and realD the pressure. Meeting only one pair
    // of bounds is not an error, since the other variable can still move.
    if (T_ < s.realA || T_ > s.realB) {
        T_ = std::clamp(T_, s.realA, s.realB);
        tBound = true;
    }
    if (P_ < s.realC || P_ > s.realD) {
        P_ = std::clamp(P_, s.realC, s.realD);
        pBound = true;
    }
    return tBound && pBound ? kFlashOutOfBounds : kFlashOk;
}

// A proposed fraction that is not positive is treated by phase: the vapour is halved, so that it
// stays available, while another phase goes to zero and has its count raised. A positive value
// resets the count. The result is copied to the fluid in every branch.
void FlashHV::SetPhaseFraction(int j, double x)
{
    if (j < 0 || j >= m_) return;
    const size_t u = static_cast<size_t>(j);
    if (zeroCount_[u] == kRemoved) {
        beta_[u] = 0.0;
    } else if (x > 0.0) {
        beta_[u] = x;
        zeroCount_[u] = 0;
    } else if (j == 0) {
        beta_[u] *= 0.5;
        zeroCount_[u] = 0;
    } else {
        beta_[u] = 0.0;
        zeroCount_[u] += 1;
    }
    if (FlashPhase* phase = fluid_->Phase(j + 2)) phase->SetFraction(beta_[u]);
}

// A phase goes once three updates have put it at zero with no positive one between. At most one is
// removed per call, from the highest index down. Others that qualify start counting again, since
// the removal may let them come back. The vapour is never considered.
int FlashHV::RemoveZeroPhase()
{
    int removed = -1;
    for (int j = np_ - 1; j >= 1; --j) {
        const size_t u = static_cast<size_t>(j);
        if (beta_[u] > 0.0 || zeroCount_[u] <= 2) continue;
        if (removed < 0) {
            removed = j;
            zeroCount_[u] = kRemoved;
            if (debug_) Logger::Write("Remove phase " + std::to_string(j), logger_, kLogDebug);
        } else {
            zeroCount_[u] = 0;
        }
    }
    return removed;
}

void FlashHV::SwitchReferencePhase()
{
    if (np_ < 2) return;
    FlashFluid& fluid = *fluid_;
    const int ref = fluid.myRefPhase - 2;
    if (ref < 0 || ref >= np_) return;
    const size_t ur = static_cast<size_t>(ref);
    const FlashPhase* refPhase = fluid.Phase(ref + 2);
    if (refPhase == nullptr) return;
    // A removed reference gets a huge index, so it cannot pass the test below and a replacement is
    // looked for.
    double best = zeroCount_[ur] == kRemoved ? 1e10 : CompositionIndex(refPhase->CompositionData(), beta_[ur]);
    if (debug_) Logger::Write("CompositionIndex for ref phase " + std::to_string(ref) + " = " + Num(best), logger_, kLogDebug);
    if (best < 1.0) return;
    const int winner = FindReferenceCandidate(ref, best, 1, 1 << 30, true, debug_ ? logger_ : nullptr);
    if (winner < 0) return;
    if (debug_)
        Logger::Write("switch reference phase from phase " + std::to_string(ref) + " to " + std::to_string(winner), logger_,
                      kLogDebug);
    MoveReference(winner);
}

void FlashHV::UpdateFromPT() { UpdateFromPT(true); }

void FlashHV::UpdateFromPT(bool keepModel)
{
    if (ptHelper_ == nullptr) return;
    FlashFluid& fluid = *fluid_;
    SetPhasePT(fluid.Phase(FlashFluid::kFeed), P_, T_);
    SetPhasePT(fluid.Phase(FlashFluid::kSolid), P_, T_);
    // The helper works on the same fluid and may choose another reference. The Newton rows are
    // laid out around the current one, so it is put back before the K values are formed.
    const int ref = fluid.myRefPhase;
    ptHelper_->Flash(fluid, 0);
    if (keepModel) fluid.myRefPhase = ref;
    for (int j = 0; j < m_; ++j) {
        const FlashPhase* phase = fluid.Phase(j + 2);
        const double f = phase != nullptr ? phase->Fraction() : 0.0;
        beta_[static_cast<size_t>(j)] = keepModel ? std::max(f, 0.0) : f;
    }
    if (keepModel) KFromCompositions();
    if (debug_) Logger::Write("Update composition from PT", logger_, kLogDebug);
}

// Unlike the PH start, this flash begins from the feed's values, so the last T_ serves as its
// first guess. T_ and the fractions are read back even when the code is negative, and the caller
// decides whether the point counts.
int FlashHV::UpdateFromPH()
{
    if (dynPHHelper_ == nullptr) return kFlashNeedsUserInit;
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    feed->SetPressure(P_);
    feed->SetTemperature(T_);
    feed->StoreCalculatedValue(kStdEnthalpy, hSpec_, 1);
    const int code = debug_ ? RunWithLentLogLevel(dynPHHelper_, fluid, 1) : dynPHHelper_->Flash(fluid, 1);
    T_ = feed->Temperature();
    SetPhasePT(fluid.Phase(FlashFluid::kSolid), P_, T_);
    for (int j = 0; j < m_; ++j) {
        const FlashPhase* phase = fluid.Phase(j + 2);
        beta_[static_cast<size_t>(j)] = phase != nullptr ? std::max(phase->Fraction(), 0.0) : 0.0;
    }
    if (debug_)
        Logger::Write("    Update composition from PH, P = " + Num(P_) + ", retCode = " + std::to_string(code), logger_,
                      kLogDebug);
    return code;
}

// At fixed enthalpy the search takes the volume to fall as pressure rises: too small a volume
// makes P_ the upper limit, too large a volume the lower. It steps one way until both limits are
// known, then halves. From 101.325 with a step of 200 and a volume too large, it tries 301.325,
// and if that is too small, 201.325.
int FlashHV::FlashNPhaseBisection()
{
    bisectionRan_ = 1;
    FlashFluid& fluid = *fluid_;
    P_ = startP_;
    T_ = startT_;
    const FlashSettings& s = Settings();
    const int N = std::min(s.iterationLimit, BisectionLimit());
    double volumeTolerance = BisectionVolumeTolerance();
    // The bracket's width relative to its pressure: a fixed width in kPa is
    // a percent of a vapour's volume at a few kPa, so the search ends on the
    // volume unless the bracket closes on a jump of it.
    double pressureTolerance = kBisectionRelativeWidth;
    double step = pressureStep_;
    double lower = kNotSetValue;
    double upper = kNotSetValue;
    int code = kFlashOk;
    int iter = 0;
    for (; iter < N; ++iter) {
        if (debug_) LogIterationHead("****Iter ", iter, logger_);
        previousP_ = P_;
        previousT_ = T_;
        code = UpdateFromPH();
        np_ = std::min(std::max(fluid.myEqmVLPhases, 1), m_);
        double H = 0.0;
        const double V = MixtureVolumeAndEnthalpy(fluid.PhaseCount() - 2, fluid, &H, P_, T_, *pkgAccess_);
        const double errV = V - vSpec_;
        if (debug_)
            Logger::Write("    v Calc = " + Num(V) + " T Calc = " + Num(T_) + ", v error = " + Num(errV) +
                              ", h error = " + Num(H - hSpec_),
                          logger_, kLogDebug);
        if (TunesBisection() && iter == 0 && std::fabs(errV) < volumeTolerance) {
            // The split is evaluated again 1 kPa lower to get the slope of the volume. An error of
            // 5e-5 with a slope of 1e-5 per kPa means 5 kPa to go, and the factor 1.5 makes the
            // step 7.5, enough to pass the root and close the bracket.
            const double V1 = MixtureVolumeAndEnthalpy(fluid.PhaseCount() - 2, fluid, nullptr, P_ - 1.0, T_, *pkgAccess_);
            if (V != V1) step = std::min(step, 1.5 * std::fabs(errV / (V - V1)));
            // The first point already met the tolerance, so a later one must beat it. The floor of
            // 1e-4 times the old tolerance keeps an almost exact first point from asking for the
            // impossible.
            volumeTolerance = std::max(std::fabs(errV), 0.0001 * volumeTolerance);
            pressureTolerance *= 0.2;
        }
        // A failed PH flash says nothing about the volume, so the limits stay unchanged. The next
        // trial moves towards a known limit, or one step up when there is none.
        if (code < 0) {
            if (upper == kNotSetValue && lower == kNotSetValue) P_ += step;
            else P_ = (P_ + (upper != kNotSetValue ? upper : lower)) / 2.0;
            continue;
        }
        if ((std::fabs(errV) < volumeTolerance || errV == 0.0) && iter > 0) break;
        if (errV < 0.0 && (upper == kNotSetValue || P_ < upper)) upper = P_;
        if (errV > 0.0 && (lower == kNotSetValue || P_ > lower)) lower = P_;
        if (debug_) Logger::Write("    lowerP = " + Num(lower) + ", upperP = " + Num(upper), logger_, kLogDebug);
        if (upper == kNotSetValue) {
            P_ += step;
            if (P_ > s.realD) {
                code = kFlashOutOfBounds;
                break;
            }
        } else if (lower == kNotSetValue) {
            P_ -= step;
            // A step to or below the lower pressure bound is replaced by the midpoint between that
            // bound and the last pressure, so the trial stays above the bound.
            if (P_ <= s.realC) P_ = (s.realC + previousP_) / 2.0;
        } else {
            // Near 1000 kPa the bracket must shrink below 1e-7 kPa. From a width of 200 that takes
            // 31 halvings, well within the limit of 100.
            if (upper - lower < pressureTolerance * upper) break;
            P_ = (lower + upper) / 2.0;
        }
    }
    if (iter >= N && code >= 0) code = kFlashIterationLimit;
    if (debug_) Logger::Write("FlashNPhaseBisection Iter = " + std::to_string(iter), logger_, kLogDebug);
    return code;
}

// The Newton loop stops at a phase-sum residual of 1e-7 and the bisection
// on the PH flash's answer: their split holds the feed to about that, where
// a result must hold it to 1e-9. At the split's own K values the fractions
// that hold it exactly differ by less than that.
void FlashHV::HoldFeed()
{
    FlashFluid& fluid = *fluid_;
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const FlashPhase* solid = fluid.Phase(FlashFluid::kSolid);
    // With a solid present the fluid phases alone do not add up to the feed, so the balance below
    // would not hold.
    if (feed == nullptr || (solid != nullptr && solid->IsPresent() && solid->Fraction() > 0.0)) return;
    FlashPhase* present[kMostHeldPhases];
    double beta[kMostHeldPhases];
    double* x[kMostHeldPhases];
    int m = 0;
    for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || !phase->IsPresent() || !(phase->Fraction() > 0.0)) continue;
        // Nothing has been written yet, so leaving here keeps the split as it was.
        if (m == kMostHeldPhases || phase->CompoundCount() < n_) return;
        present[m] = phase;
        beta[m] = phase->Fraction();
        x[m] = phase->CompositionData();
        ++m;
    }
    if (m < 2) return;
    const double* z = feed->CompositionData();
    double worst = 0.0;
    // Finds the largest mismatch of any compound. Fractions 0.4 and 0.6 with contents 0.7 and 0.2
    // hold 0.40, and against a feed of 0.4000001 the gap of 1e-7 calls for a correction.
    for (int i = 0; i < n_; ++i) {
        double held = 0.0;
        for (int j = 0; j < m; ++j) held += beta[j] * x[j][i];
        worst = std::max(worst, std::fabs(held - z[i]));
    }
    if (!(worst > 1e-10)) return;
    // beta is a local copy, so the phases receive new fractions only when the correction succeeds,
    // whereas x points at their own composition arrays.
    if (!HoldFeedAtSplitK(z, n_, m, beta, x, 1e-5)) return;
    for (int j = 0; j < m; ++j) present[j]->SetFraction(beta[j]);
}

void FlashHV::StorePhases()
{
    StoreResultPhases(true, LiquidMove::kToFirstEmpty, true);
    // The vapour and liquid of a single compound have the same composition by nature, so they are
    // kept out of the lumping of similar phases.
    if (singleCompound_ == 0) LumpSimilarPhases(*fluid_, beta_.data(), 0);
}

TOV_REGISTER_FLASH_CLASS(FlashHV, FlashHV::kClassId);
