/*
 * Splits a feed at given pressure and temperature or enthalpy into a vapour and several liquids by
 * accelerated successive substitution on ratios K taken against a reference phase. Prepare sizes
 * the work arrays before Flash runs. Flash then loops over solving, tidying the phases and testing
 * stability, and may restart from its own initial guess or hand over to a backup flash. The tables
 * x_, K_, lnK_, lnPhi_ and data_ only point into the phases of fluid_, so BindTables has to follow
 * whatever exchanges or replaces phases. Control between the steps runs through returnCode_.
 */
#include "flash/legacy/v2_Flash.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashResultCheck.h"
#include "flash/FlashSettings.h"
#include "flash/PhaseSplit.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {
// Made at load so that failures are summarised from the first flash on.
Logger* gSummaryLogger = Logger::GetOrCreateByText(kOrdinaryLogger, "kyrthermo.FlashSummary");

// Also the fraction a phase must exceed to count as present when Flash looks for a single-phase
// retry.
constexpr double kFractionMoved = 1e-9;
constexpr double kEnthalpyMatch = 0.1;
constexpr double kPureLumpEnthalpy = 0.001;
constexpr double kReferenceFractionLimit = 0.1;
}  // namespace

// Null until this file's statics are initialised, so code running in another file's static
// initialisation can still see null.
Logger* V2FlashSummaryLogger() { return gSummaryLogger; }

// The tables get one entry for the vapour and one for each of at least one liquid: a phaseLimit of
// 2 gives np_ = 3, a limit of 0 gives 2. The pointers stay null until Prepare and BindTables set
// them.
v2_Flash::v2_Flash(const FlashCreationContext* context, const std::string& name) : BasicFlashObject(context, name)
{
    EnsureStabilityTest();
    np_ = std::max(FlashOptions().phaseLimit, 1) + 1;
    const size_t np = static_cast<size_t>(np_);
    x_.assign(np, nullptr);
    K_.assign(np, nullptr);
    lnK_.assign(np, nullptr);
    e_.assign(np, nullptr);
    lnPhi_.assign(np, nullptr);
    data_.assign(np, nullptr);
    beta_.assign(np, 0.0);
    betaSaved_.assign(np, 0.0);
    lambda_.assign(np, 1.0);
    E_.assign(np, 0.0);
    nAcc_.assign(np, 0);
    labelledPhases_.assign(np, nullptr);
    ring_ = std::make_unique<FlashEventRing>(5);
}

v2_Flash::~v2_Flash() = default;

// The rows of e_ point into residualBlock_, so they must be set again whenever that block is
// resized. With 4 compounds and 3 entries the block holds 12 values and the rows start at 0, 4 and
// 8. Any base result other than 1 leaves the arrays as they were.
int v2_Flash::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    if (result == 1) {
        const size_t nc = static_cast<size_t>(std::max(n_, 0));
        residualBlock_.assign(nc * static_cast<size_t>(np_), 0.0);
        labelledLnPhi_.assign(nc * static_cast<size_t>(np_), 0.0);
        for (int i = 0; i < np_; ++i) e_[static_cast<size_t>(i)] = nc > 0 ? residualBlock_.data() + i * nc : nullptr;
        if (split_) split_->SetSizes(n_, np_);
    }
    return result;
}

int v2_Flash::IterationLimit() const { return std::min(Settings().iterationLimit, kMaxIterationsCap); }

double v2_Flash::CompTol() const { return Settings().compositionTolerance; }

// Leaves x alone within A of zero and bends it toward B beyond, without a jump, since at x = A the
// first branch gives B + A - B = A. With A = 10 and B = 15, x = 20 gives 15 + 10 * (-5) / 20 =
// 12.5, and x = -20 gives -12.5.
double v2_Flash::SoftBoundLnK(double x)
{
    const double A = FlashOptions().clampStart;
    const double B = FlashOptions().clampLimit;
    if (x > A) return B + A * (A - B) / x;
    if (x < -A) return A * (A - B) / x - B;
    return x;
}

// Only a negative flag means inactive; without a split solver, or for an entry it does not hold,
// the answer is false.
bool v2_Flash::EntryInactive(int entry) const
{
    return split_ && entry < split_->PhaseCount() && split_->ActiveFlag(entry) < 0;
}

// Entry i stands for slot kVapour + i. A phase that is missing, has another compound count or has
// no K gets null in every table, which is what the null tests in the other methods rely on.
void v2_Flash::BindTables(FlashFluid& fluid)
{
    for (int i = 0; i < np_; ++i) {
        const size_t s = static_cast<size_t>(i);
        FlashPhase* phase = fluid.Phase(i + FlashFluid::kVapour);
        const bool usable = phase != nullptr && phase->CompoundCount() == n_ && phase->K() != nullptr;
        x_[s] = usable ? phase->CompositionData() : nullptr;
        K_[s] = usable ? phase->K() : nullptr;
        lnK_[s] = usable ? phase->LnK() : nullptr;
        lnPhi_[s] = usable ? phase->WorkVector1() : nullptr;
        data_[s] = usable ? phase->ResultCache() : nullptr;
    }
}

// Loads the state and sets the starting ratios and fractions. Its usual result,
// kFlashUnstableAtPhaseLimit, is no failure here: Flash stops only on kFlashTooManyPhases, and
// SolveNPhase sets kFlashOk before it iterates.
int v2_Flash::Initialize(int* initFlag)
{
    const int f = initFlag != nullptr ? *initFlag : 0;
    lastStabilityIndex_ = -32767;
    FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    P_ = feed->Pressure();
    T_ = feed->Temperature();
    // Slots the host left unbound (a solid without a solid object) stay empty.
    for (int s = 0; s < fluid_->PhaseCount(); ++s)
        if (FlashPhase* phase = fluid_->Phase(s)) phase->ResetRecords();
    returnCode_ = kFlashUnstableAtPhaseLimit;
    z_ = feed->CompositionData();
    int present = 0;
    const int marked = pkgAccess_->CountStartPhaseSplitCompounds(z_, present, P_, T_, 0);
    maxLiq_ = fluid_->myMaxLiqPhases;
    int np = maxLiq_ + 1;
    // With maxLiq_ = 2 the start has three entries, or two when no compound is marked or fewer
    // than two are present.
    if (maxLiq_ >= 2 && (marked == 0 || present < 2)) np = maxLiq_;
    if (np > np_ || CheckPhaseCapacity(*fluid_, np_ + FlashFluid::kVapour) != 0) {
        returnCode_ = kFlashTooManyPhases;
        return returnCode_;
    }
    if ((Settings().initFlagsOverride & kOptionKeepPhases) != 0) {
        eqm_ = fluid_->myEqmVLPhases;
    } else {
        eqm_ = np;
        fluid_->myEqmVLPhases = np;
    }
    InitKFromPhases(*fluid_, z_, T_, P_);
    BindTables(*fluid_);
    for (int s = FlashFluid::kVapour; s < fluid_->PhaseCount() && s - FlashFluid::kVapour < np_; ++s) {
        const int i = s - FlashFluid::kVapour;
        const size_t u = static_cast<size_t>(i);
        FlashPhase* phase = fluid_->Phase(s);
        phase->SetPressure(P_);
        phase->SetTemperature(T_);
        if (lnPhi_[u] != nullptr) std::fill(lnPhi_[u], lnPhi_[u] + n_, 0.0);
        // A ratio of 1 keeps such a compound neutral between phases, and SolveNPhase gives it a
        // zero error, so no step moves it.
        if (K_[u] != nullptr)
            for (int j = 0; j < n_; ++j)
                if (z_[j] <= CompTol()) {
                    K_[u][j] = 1.0;
                    lnK_[u][j] = 0.0;
                }
        phase->SetPresentFlag(0);
        // Without input fractions the first np entries share the feed equally, so three entries
        // end at 1/3 each after the division below. Input fractions that are all zero stay zero,
        // as the sum test avoids dividing by it.
        beta_[u] = f == 1 ? std::clamp(phase->Fraction(), 0.0, 1.0) : (i < np ? 1.0 : 0.0);
    }
    double sum = 0.0;
    for (int i = 0; i < np; ++i) sum += beta_[static_cast<size_t>(i)];
    if (sum > 0.0)
        for (int i = 0; i < np; ++i) beta_[static_cast<size_t>(i)] /= sum;
    return returnCode_;
}

// The residual is a sum of squares, so a tolerance of 1e-12 asks for a combined ln fugacity
// difference below 1e-6. A NaN residual never counts as converged.
int v2_Flash::HasConverged(int, double residual) { return Settings().secondTolerance > residual ? 1 : 0; }

// Each pass splits the feed at the current ratios, evaluates ln phi and corrects ln K toward equal
// fugacities. The ratios held in the fluid are the start, so a second call goes on from where the
// first stopped. When the passes run out, a negative code already set is kept in place of
// kFlashIterationLimit.
void v2_Flash::SolveNPhase()
{
    eqm_ = std::min(fluid_->myEqmVLPhases, np_);
    RebaseKOnReference();
    returnCode_ = kFlashOk;
    std::fill(nAcc_.begin(), nAcc_.end(), 0);
    std::fill(E_.begin(), E_.end(), 0.0);
    std::fill(lambda_.begin(), lambda_.end(), 1.0);
    const int limit = IterationLimit();
    const FlashSettings& settings = Settings();
    for (int k = 0; k < limit; ++k) {
        int r = fluid_->myRefPhase - FlashFluid::kVapour;
        if (debug_)
            Logger::Write(tov::CFormat("****iter %d; reference Phase = %d, eqmPhases = %d, T[k] = %g", k, r, eqm_, T_),
                          logger_, kLogDebug);
        if (SolvePhaseSplit(k) < 0) return;
        // A reference that has shrunk to a tenth or less may be replaced, so r is read again.
        // Rebasing shifts a compound's ln K by the same amount in every phase, so the compositions
        // of this pass still serve.
        if (k > 0 && InTable(r) && beta_[static_cast<size_t>(r)] <= kReferenceFractionLimit) {
            ChooseReferencePhase();
            r = fluid_->myRefPhase - FlashFluid::kVapour;
        }
        if (!InTable(r) || lnPhi_[static_cast<size_t>(r)] == nullptr) {
            returnCode_ = kFlashFailed;
            return;
        }
        // All ln phi come before the errors because each error needs the reference phase's values
        // as well. Entry 0 is evaluated as a vapour and the others as liquids, whatever type their
        // phases carry.
        for (int i = 0; i < eqm_; ++i) {
            const size_t u = static_cast<size_t>(i);
            if (x_[u] == nullptr) continue;
            const int type = i == 0 ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid;
            const double* lnPhi =
                pkgAccess_->CalcLnFugCoefWithDT(type, x_[u], 0, data_[u], P_, T_, GetLnPhiDerivativeStore(i));
            if (lnPhi == nullptr) {
                returnCode_ = kFlashFailed;
                return;
            }
            std::copy(lnPhi, lnPhi + n_, lnPhi_[u]);
        }
        double R = 0.0;
        const double* phiR = lnPhi_[static_cast<size_t>(r)];
        for (int l = 0; l < eqm_; ++l) {
            const size_t u = static_cast<size_t>(l);
            if (l == r || x_[u] == nullptr) continue;
            const double previous = E_[u];
            E_[u] = 0.0;
            // Counting starts at pass countA. With countB = 5, counts 1 to 4 accelerate and the
            // fifth wraps to 0, a plain step that resets lambda. A count of -1 makes the next
            // counted pass plain too.
            if (k >= settings.countA) ++nAcc_[u];
            if (nAcc_[u] == settings.countB) nAcc_[u] = 0;
            const bool accelerate = nAcc_[u] > 0;
            double D = 0.0;
            double* e = e_[u];
            for (int j = 0; j < n_; ++j) {
                if (z_[j] > CompTol()) {
                    // Zero at equal fugacities. A step of 1 turns the update below into ln K = ln
                    // phiR - ln phi, plain successive substitution. D needs the old e[j], so it is
                    // summed before the overwrite.
                    const double eNew = lnK_[u][j] + lnPhi_[u][j] - phiR[j];
                    if (accelerate) D -= e[j] * (eNew - e[j]);
                    e[j] = eNew;
                    E_[u] += eNew * eNew;
                } else {
                    e[j] = 0.0;
                }
            }
            if (debug_)
                Logger::Write(tov::CFormat("    phase %d: error = %g, cumulated error = %g", l, E_[u], R) +
                                  (EntryInactive(l) ? ",  phase is inactive, residual IGNORED!" : ""),
                              logger_, kLogDebug);
            R += E_[u];
            if (accelerate) {
                // Estimates how far the errors still have to run. For a single error falling from
                // 1 to 0.5, previous is 1, D is -1 * (0.5 - 1) = 0.5 and lambda goes from 1 to 2;
                // a step of 2 * 0.5 = 1 then covers the whole series 0.5 + 0.25 + ... at once.
                lambda_[u] = D == 0.0 ? 1.0 : lambda_[u] * previous / D;
                // D is negative when the errors grew along their old direction; such a factor
                // would step ln K the wrong way, so this phase starts afresh.
                if (lambda_[u] < 0.0) {
                    if (debug_)
                        Logger::Write(tov::CFormat("    Lamda of phase %d, is negative = %g, reset flash", l, lambda_[u]),
                                      logger_, kLogDebug);
                    nAcc_[u] = -1;
                    lambda_[u] = 1.0;
                }
            } else {
                lambda_[u] = 1.0;
            }
            // The later settings win: a positive dampingFactor overrides fullStep_, which
            // overrides the limited step.
            double step = settings.StepLimit(static_cast<int>(E_[u]), lambda_[u], n_, e);
            if (fullStep_ != 0) step = 1.0;
            if (FlashOptions().dampingFactor > 0.0) step = FlashOptions().dampingFactor;
            for (int j = 0; j < n_; ++j) {
                // Only K passes through the bound. ln K keeps its full value, so corrections add
                // up exactly and later rebasing subtracts unbent numbers.
                lnK_[u][j] -= step * e[j];
                K_[u][j] = BoundedExp(SoftBoundLnK(lnK_[u][j]));
            }
        }
        if (debug_) Logger::Write(tov::CFormat("cumulated residual = %g", R), logger_, kLogDebug);
        ring_->Push(FlashEvent{4, R, -32767.0, -32767.0});
        if (HasConverged(k, R) != 0) return;
    }
    if (returnCode_ >= 0) returnCode_ = kFlashIterationLimit;
}

// Keeps the reference while its index is below 1, and an inactive one gets 1e10 added so that it
// cannot pass. Otherwise the liquid entry with the smallest index takes over; the search starts at
// entry 1, so the vapour is never picked here. With no other bound liquid the reference stays.
void v2_Flash::ChooseReferencePhase()
{
    const int r = fluid_->myRefPhase - FlashFluid::kVapour;
    if (!InTable(r) || x_[static_cast<size_t>(r)] == nullptr) return;
    double ciR = CompositionIndex(x_[static_cast<size_t>(r)], beta_[static_cast<size_t>(r)]);
    if (EntryInactive(r)) ciR += 1e10;
    if (debug_)
        Logger::Write(tov::CFormat("    CompositionIndex for ref phase %d = %g (fraction = %g)", r, ciR,
                                   beta_[static_cast<size_t>(r)]),
                      logger_, kLogDebug);
    if (ciR < 1.0 || eqm_ == 1) return;
    int best = r;
    double bestCI = 0.0;
    for (int i = 1; i < eqm_; ++i) {
        if (i == r || x_[static_cast<size_t>(i)] == nullptr) continue;
        const double ci = CompositionIndex(x_[static_cast<size_t>(i)], beta_[static_cast<size_t>(i)]);
        if (debug_) Logger::Write(tov::CFormat("    CompositionIndex for phase %d = %g", i, ci), logger_, kLogDebug);
        if (best == r || ci < bestCI) {
            best = i;
            bestCI = ci;
        }
    }
    if (best != r) SwitchReferencePhase(best);
}

void v2_Flash::SwitchReferencePhase(int s)
{
    const int r = fluid_->myRefPhase - FlashFluid::kVapour;
    if (s == r || !InTable(s) || lnK_[static_cast<size_t>(s)] == nullptr) return;
    if (debug_) Logger::Write(tov::CFormat("switch reference phase from phase %d to %d", r, s), logger_, kLogDebug);
    // Set before rebasing, because RebaseKOnReference reads the new reference from the fluid.
    fluid_->myRefPhase = s + FlashFluid::kVapour;
    RebaseKOnReference();
}

// Divides all ratios by those of the reference so that its own become 1. If ln K is 2 in the new
// reference and 5 in another phase, they become 0 and 3, and the old reference goes from 0 to -2.
// The reference row is cleared last because the other rows still need it.
void v2_Flash::RebaseKOnReference()
{
    const int s = fluid_->myRefPhase - FlashFluid::kVapour;
    if (!InTable(s) || lnK_[static_cast<size_t>(s)] == nullptr) return;
    const double* lnKs = lnK_[static_cast<size_t>(s)];
    const double* Ks = K_[static_cast<size_t>(s)];
    bool unit = true;
    for (int j = 0; j < n_ && unit; ++j) unit = lnKs[j] == 0.0 && Ks[j] == 1.0;
    if (unit) return;
    for (int i = 0; i < eqm_; ++i) {
        const size_t u = static_cast<size_t>(i);
        if (i == s || lnK_[u] == nullptr) continue;
        // The stored errors were measured against the old reference, so the next counted pass must
        // not accelerate from them.
        nAcc_[u] = -1;
        for (int j = 0; j < n_; ++j) {
            lnK_[u][j] -= lnKs[j];
            K_[u][j] = BoundedExp(SoftBoundLnK(lnK_[u][j]));
        }
    }
    for (int j = 0; j < n_; ++j) {
        K_[static_cast<size_t>(s)][j] = 1.0;
        lnK_[static_cast<size_t>(s)][j] = 0.0;
    }
}

// Writes the solved fractions into the phases, merges and reorders them, then reads beta_ back.
// Flash saves beta_ before calling this, to see afterwards what moved.
void v2_Flash::PostProcessPhases()
{
    const double H = GetEnthalpySpec();
    const bool ph = H != kNotSetValue;
    FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    feed->SetTemperature(T_);
    feed->SetPresentFlag(1);
    if (ph) feed->StoreCalculatedValue(kStdEnthalpy, H, 1);
    const TOVPropertyPackage* package = pkgAccess_->GetPackage();
    const bool thermal = package != nullptr && package->LnFugCoefChainHasPrimaryFlag() &&
                         (!ph || pkgAccess_->ThermalPropsArePrimary());
    // An empty slot copies the composition of the last solved phase before it, or of the feed if
    // there is none, and drops the records that belonged to its old composition.
    const FlashPhase* lastActive = feed;
    for (int s = FlashFluid::kVapour; s < fluid_->PhaseCount(); ++s) {
        const int i = s - FlashFluid::kVapour;
        FlashPhase* phase = fluid_->Phase(s);
        if (i < eqm_ && InTable(i)) {
            // Read before the setters below and stored again after them, so that the computed
            // enthalpy survives whatever they do to the records.
            const CachedPropValue* rec = phase->Record(kStdEnthalpy);
            const bool keepH = ph && rec != nullptr && rec->IsComputed();
            const double h = keepH ? rec->GetDouble() : 0.0;
            phase->SetTemperature(T_);
            phase->SetFraction(beta_[static_cast<size_t>(i)]);
            phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            phase->SetPresentFlag(1);
            if (keepH) phase->StoreCalculatedValue(kStdEnthalpy, h, 1);
            lastActive = phase;
        } else {
            phase->SetTemperature(T_);
            phase->SetFraction(0.0);
            phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            phase->SetPresentFlag(0);
            if (phase->CompoundCount() == lastActive->CompoundCount()) {
                std::copy(lastActive->Composition().begin(), lastActive->Composition().end(),
                          phase->Composition().begin());
                phase->ResetRecords();
            }
        }
    }
    // For one compound, phases whose enthalpies agree within kPureLumpEnthalpy are one phase. The
    // mixed composition is formed while both fractions still hold their old values; fractions 0.3
    // and 0.2 then become 0.5 and 0, and the emptied phase is skipped from there on.
    if (ph && singleCompound_ != 0) {
        bool lumped = false;
        for (int i = 0; i < eqm_; ++i) {
            if (beta_[static_cast<size_t>(i)] <= 0.0) continue;
            FlashPhase* a = fluid_->Phase(i + FlashFluid::kVapour);
            for (int j = i + 1; j < eqm_; ++j) {
                if (beta_[static_cast<size_t>(j)] <= 0.0) continue;
                FlashPhase* b = fluid_->Phase(j + FlashFluid::kVapour);
                const CachedPropValue* ha = a->Record(kStdEnthalpy);
                const CachedPropValue* hb = b->Record(kStdEnthalpy);
                if (ha == nullptr || hb == nullptr || !ha->IsComputed() || !hb->IsComputed() ||
                    std::fabs(ha->GetDouble() - hb->GetDouble()) > kPureLumpEnthalpy)
                    continue;
                if (debug_) Logger::Write(tov::CFormat("***lump pure compound phases %d and %d", i, j), logger_, kLogDebug);
                double& bi = beta_[static_cast<size_t>(i)];
                double& bj = beta_[static_cast<size_t>(j)];
                for (int c = 0; c < n_; ++c) {
                    const double v = (bj * b->Composition()[static_cast<size_t>(c)] +
                                      bi * a->Composition()[static_cast<size_t>(c)]) / (bi + bj);
                    a->Composition()[static_cast<size_t>(c)] = v;
                    b->Composition()[static_cast<size_t>(c)] = v;
                }
                bi += bj;
                bj = 0.0;
                a->SetFraction(bi);
                b->SetFraction(0.0);
                lumped = true;
            }
        }
        if (lumped) ArrangePhases(*fluid_, maxLiq_ + 1);
    }
    if (thermal) LumpSimilarPhases(*fluid_, beta_.data(), 1);
    const int lastLiquid = std::min(fluid_->PhaseCount() - 1, FlashFluid::kVapour + maxLiq_);
    // Closes gaps among the liquids without changing their order: fractions 0, 0.4, 0.1 become
    // 0.4, 0, 0.1 and then 0.4, 0.1, 0.
    for (int a = FlashFluid::kFirstLiquid; a <= lastLiquid; ++a) {
        if (fluid_->Phase(a)->Fraction() != 0.0) continue;
        for (int b = a + 1; b <= lastLiquid; ++b) {
            if (fluid_->Phase(b)->Fraction() > 0.0) {
                if (debug_) Logger::Write(tov::CFormat("***exchange eqm phases %d <-> %d", a, b), logger_, kLogDebug);
                fluid_->Phase(a)->Swap(*fluid_->Phase(b));
                // Converged as a liquid, as every liquid slot's phase is
                // here, it is one in the slot it moves to, whatever label
                // the slot it left had (a vapour trial's placement moved the
                // empty vapour phase there: ChaoSeader N2-CO2-nonane-ethane
                // at 131.8 K and 3.46 MPa read the moved liquid's ln f on
                // the vapour model, nonane 1.16 apart, -17).
                fluid_->Phase(a)->SetPhaseType(FlashPhase::kTypeLiquid);
                break;
            }
        }
    }
    if (thermal) ArrangeConvergedPhases();
    // Slots may have been exchanged and fractions merged since the tables were bound, so both
    // pointers and beta_ are taken from the phases again.
    BindTables(*fluid_);
    beta_[0] = fluid_->Phase(FlashFluid::kVapour)->Fraction();
    for (int i = 1; i <= maxLiq_ && i < np_; ++i) {
        const FlashPhase* phase = fluid_->Phase(i + FlashFluid::kVapour);
        beta_[static_cast<size_t>(i)] = phase != nullptr ? phase->Fraction() : 0.0;
    }
}

// A PT flash's backup arranges a converged split as before, and the PT
// flash goes on from that; where it lumps a liquid-like vapour into a
// liquid for want of a liquid slot, the backup also keeps the split as
// arranged on the roots its phases were converged on, for the PT flash to
// take where the lump does not polish to a stable split. APRD H2S-NH3-
// water-K2CO3 at 136.7 K and 1939 kPa converged an H2S liquid (0.987) in
// the vapour slot beside an NH3-water and a K2CO3 liquid, G/RT -18.8505;
// lumped, the two phases left did not polish and the flash refused them
// (-17). Kept in place of the lump, the split lost equilibria the PT flash
// goes on to: SRK H2S-benzene-water-SO2 at 56.9 K and 53.2 MPa reaches the
// three liquids the backup converged, G/RT -65.939 either way, from the
// lump. Kept only where so arranged the phases pass the result check's
// ln f test on their labels' roots: ESRK H2S-benzene-water-sulfolane at
// 133.6 K and 649 kPa converged a water liquid whose 2.8e-44 benzene reads
// ln f 5.49 above the H2S-sulfolane liquid's 4.9e-4, 2.7 times the
// tolerance as the check weighs it.
void v2_Flash::ArrangeConvergedPhases()
{
    splitOnRoots_ = false;
    if (returnCode_ != kFlashOk || Parent() == nullptr || Parent()->FlashType() != 0) {
        ArrangePhases(*fluid_, maxLiq_ + 1);
        return;
    }
    // Copied first because ArrangePhases changes the fluid it is given. The second arrangement
    // then works on the copy alone.
    KeepFluidCopy(onRoots_, *fluid_);
    if (!ArrangePhases(*fluid_, maxLiq_ + 1)) return;
    const int events = EventList().Count();
    const bool lumpedOnRoots = ArrangePhases(*onRoots_, maxLiq_ + 1, true);
    // Drops the events logged while arranging the copy, which is not the fluid being returned.
    EventList().Truncate(events);
    const int lastLiquid = std::min(onRoots_->PhaseCount() - 1, FlashFluid::kVapour + maxLiq_);
    splitOnRoots_ = !lumpedOnRoots && onRoots_->Phase(FlashFluid::kVapour)->Fraction() > 0.0 &&
                    LabelledLnFGap(*onRoots_, lastLiquid) <= 1.0;
    if (debug_ && splitOnRoots_)
        Logger::Write("***liquid-like vapour lumped: the split on its roots is kept", logger_, kLogDebug);
}

// Overwrites fluid only if a split was kept and the slot layout and compound count agree;
// otherwise it returns false and fluid is unchanged.
bool v2_Flash::SplitOnItsRoots(FlashFluid& fluid) const
{
    if (!splitOnRoots_ || !onRoots_ || onRoots_->LiquidSlotCount() != fluid.LiquidSlotCount() ||
        onRoots_->OtherSlotCount() != fluid.OtherSlotCount() || fluid.Phase(FlashFluid::kFeed)->CompoundCount() != n_)
        return false;
    fluid.CopyFrom(*onRoots_);
    return true;
}

// As the result check weighs the present phases' ln f gaps, each phase on
// its own label's root, against the tolerance it holds them to: HUGE_VAL
// where a phase has no ln phi.
double v2_Flash::LabelledLnFGap(const FlashFluid& fluid, int lastSlot)
{
    FlashPkgAccess* access = PkgAccess();
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const size_t n = static_cast<size_t>(std::max(n_, 0));
    if (access == nullptr || feed == nullptr || feed->CompoundCount() != n_ || n == 0 ||
        labelledLnPhi_.size() < n * static_cast<size_t>(np_) || labelledPhases_.size() < static_cast<size_t>(np_))
        return HUGE_VAL;
    const double* z = feed->CompositionData();
    int count = 0;
    for (int s = FlashFluid::kVapour; s <= lastSlot && count < np_; ++s) {
        const FlashPhase* phase = fluid.Phase(s);
        if (phase == nullptr || !(phase->Fraction() > 0.0) || phase->CompoundCount() != n_) continue;
        const double* lnPhi = access->CalcLnFugCoef(phase->PhaseType(), nullptr, P_, T_, phase->Configuration(),
                                                    phase->CompositionData());
        if (lnPhi == nullptr) return HUGE_VAL;
        // Copied out because the pairs below need the values of all phases at once. The bound on
        // count keeps this within the n * np_ entries sized in Prepare.
        std::copy(lnPhi, lnPhi + n, labelledLnPhi_.begin() + static_cast<std::ptrdiff_t>(n) * count);
        labelledPhases_[static_cast<size_t>(count++)] = phase;
    }
    double largest = 0.0;
    for (int j = 1; j < count; ++j) {
        const double* xj = labelledPhases_[static_cast<size_t>(j)]->CompositionData();
        const double* lnPhiJ = labelledLnPhi_.data() + n * static_cast<size_t>(j);
        for (int k = 0; k < j; ++k) {
            const double* xk = labelledPhases_[static_cast<size_t>(k)]->CompositionData();
            const double* lnPhiK = labelledLnPhi_.data() + n * static_cast<size_t>(k);
            largest = std::max(largest, WeightedLnFugacityGap(xj, xk, lnPhiJ, lnPhiK, z, n_));
        }
    }
    // In units of the tolerance, so 1 is the limit the caller tests: a gap twice the tolerance
    // gives 2. Fewer than two present phases give 0.
    return largest / ResultLnFugacityTolerance(z, n_);
}

// True only for a direct child of a type 0 flash that itself has no parent, so a flash nested in a
// search is left out.
bool v2_Flash::BacksUpTheHostsPtFlash() const
{
    const BasicFlashObject* parent = Parent();
    return parent != nullptr && parent->Parent() == nullptr && parent->FlashType() == 0;
}

void v2_Flash::KeepAtLimit(const FlashFluid& fluid)
{
    KeepFluidCopy(keptAtLimit_, fluid);
}

// As for the PT flash's own rerun with the reference held: a split with a
// phase emptied or two present phases of one composition stands no better
// than the iterate at the limit (the PV and TV searches of Margules4
// CO-CO2-glycol-benzene-SO2 at 62.5 MPa and PSRK H2S-methane-tetradecane-
// ethane at 497.6 K answered -17 on them when their PT flashes went on).
bool v2_Flash::ExtendedSplitStands() const
{
    if (returnCode_ != kFlashOk) return false;
    for (int i = 0; i < eqm_; ++i) {
        // Written as a negated test so that a NaN fraction is refused as well as a zero one.
        if (!(beta_[static_cast<size_t>(i)] > 0.0) || x_[static_cast<size_t>(i)] == nullptr) return false;
        for (int j = 0; j < i; ++j)
            if (CompositionsWithin(1e-5, n_, x_[static_cast<size_t>(i)], x_[static_cast<size_t>(j)]) != 0)
                return false;
    }
    return true;
}

// Needs an enthalpy specification to compare with. The solid's fraction is of the whole feed, the
// others' are of the rest: 0.2 solid at -100 beside halves at 10 and 30 gives -20 + 0.8 * 20 = -4.
// A NaN result counts as inconsistent.
bool v2_Flash::IsEnthalpyConsistent()
{
    const double H = GetEnthalpySpec();
    const FlashPhase* solid = fluid_->Phase(FlashFluid::kSolid);
    double hMix = 0.0;
    double fs = 0.0;
    if (solid != nullptr && solid->Fraction() > 0.0) {
        fs = solid->Fraction();
        hMix = fs * EvaluatePhaseProperty(solid->PhaseType(), solid->Configuration(),
                                          const_cast<FlashPhase*>(solid)->ResultCache(), P_, T_, kStdEnthalpy,
                                          solid->CompositionData(), enthalpySlot_, *pkgAccess_);
    }
    double sum = 0.0;
    const int end = std::min(fluid_->PhaseCount(), fluid_->myEqmVLPhases + FlashFluid::kVapour);
    for (int s = FlashFluid::kVapour; s < end; ++s) {
        FlashPhase* phase = fluid_->Phase(s);
        if (phase->Fraction() == 0.0) continue;
        sum += phase->Fraction() * EvaluatePhaseProperty(phase->PhaseType(), phase->Configuration(),
                                                         phase->ResultCache(), P_, T_, kStdEnthalpy,
                                                         phase->CompositionData(), enthalpySlot_, *pkgAccess_);
    }
    hMix += (1.0 - fs) * sum;
    return std::fabs(hMix - H) < kEnthalpyMatch;
}

// Starts from kFlashFailed, so a return before any step sets a code reports failure. The two-phase
// and single-compound routes end the flash when they return nonzero; otherwise the general loop
// below takes over.
int v2_Flash::Flash(FlashFluid& fluid, int initFlag)
{
    returnCode_ = kFlashFailed;
    backupUsed_ = 0;
    splitOnRoots_ = false;
    solidCO2_ = false;  // the solid-CO2 package of the ignore-unstable option is not part of this library
    RecordSpecs(fluid);
    fluid_ = &fluid;
    initFlag_ = initFlag;
    if (debug_) LogFluidState("Initial Condition", initFlag, fluid);
    if (CheckSpecification(initFlag) == 0) return returnCode_;
    if (fluid.myMaxLiqPhases < 2 && FlashTwoPhase(initFlag) != 0) return returnCode_;
    singleCompound_ = IsSingleCompound(*fluid.Phase(FlashFluid::kFeed));
    if (singleCompound_ != 0 && FlashSingleCompound() != 0) return returnCode_;

    int flag = initFlag;
    if (Initialize(&flag) == kFlashTooManyPhases) return returnCode_;
    if (debug_) {
        Logger::Write(tov::CFormat("P = %g, T = %g, initFromInput = %d", P_, T_, initFlag), logger_, kLogDebug);
        LogVector("Feed", n_, z_, logger_, kLogDebug);
        LogMatrix(logger_, "Initial K-value", kLogDebug, K_.data(), eqm_, n_);
    }
    fluid.myEqmVLPhases = eqm_;
    const double H = GetEnthalpySpec();
    const bool ph = H != kNotSetValue;
    int retries = 0;
    bool extended = false;
    // np0 bounds the loop and serves one comparison; the number of phases solved comes from
    // myEqmVLPhases, which SolveNPhase reads on each pass.
    int np0 = eqm_;
    const int slots = std::min(maxLiq_ + 1, np_);
    while (np0 <= maxLiq_ + 1 && retries < kMaxRetries) {
        SetupPhaseSplit();
        SolveNPhase();
        for (int i = 0; i < slots; ++i) betaSaved_[static_cast<size_t>(i)] = beta_[static_cast<size_t>(i)];
        int before = 0;
        for (int i = 1; i < slots; ++i) before += beta_[static_cast<size_t>(i)] > 0.0 ? 1 : 0;
        PostProcessPhases();
        int after = 0;
        for (int i = 1; i < slots; ++i) after += beta_[static_cast<size_t>(i)] > 0.0 ? 1 : 0;
        const int liquids = fluid.myEqmVLPhases - (fluid.Phase(FlashFluid::kVapour) != nullptr ? 1 : 0);
        bool stability = Settings().myCheckStability != 0 || liquids < maxLiq_;
        if ((Settings().initFlagsOverride & kOptionNoStability) != 0) stability = false;
        // With a backup flash at hand, a retry that ends with at most one phase above the
        // threshold is given up; without one the result stands.
        if (retries > 0 && n_ <= 2) {
            int above = 0;
            for (int i = 0; i < slots; ++i) above += beta_[static_cast<size_t>(i)] > kFractionMoved ? 1 : 0;
            if (above <= 1) {
                if (debug_)
                    Logger::Write("Stability test tried to append phase but retry also converged to single-phase solution",
                                  logger_, kLogDebug);
                if (BackupFlash() != nullptr) {
                    SetErrorMessage(
                        "Stability test tried to append phase but retry also converged to single-phase solution.");
                    returnCode_ = kFlashOwnMessage;
                }
            }
        }
        // A split stopped at the iteration limit is tested even when stability testing is switched
        // off.
        if ((stability && returnCode_ == kFlashOk) || returnCode_ == kFlashIterationLimit) {
            // Replacing a phase is not offered on the last allowed retry: with kMaxRetries at 3,
            // replace is 0 once retries is 2.
            int replace = retries + 1 == kMaxRetries ? 0 : 1;
            // At the limit the present phases' planes differ by what the
            // iteration left.
            StabilityTester()->SetTestsUnconvergedSplits(returnCode_ == kFlashIterationLimit);
            IsStableFluid(fluid, replace);
            StabilityTester()->SetTestsUnconvergedSplits(false);
            if (replace == 1) {
                if (debug_) Logger::Write("Liquid phase replaced, try again", logger_, kLogDebug);
                // Offsets the increment at the end of the loop, so a replaced liquid does not use
                // up a phase count. The retries counter is what ends such repeats.
                --np0;
                ++retries;
            }
            eqm_ = std::min(fluid.myEqmVLPhases, np_);
            BindTables(fluid);
            if (ph && returnCode_ == kFlashOk) {
                bool moved = false;
                for (int i = 0; i < slots; ++i)
                    moved = moved || std::fabs(beta_[static_cast<size_t>(i)] - betaSaved_[static_cast<size_t>(i)]) >
                                         kFractionMoved;
                const char* message = nullptr;
                // An enthalpy result does not survive a changed phase set. A count that differs on
                // the first pass is refused outright, while a changed number of liquids or shifted
                // fractions are refused only if the mixture enthalpy no longer matches.
                if (retries == 0 && fluid.myEqmVLPhases != np0)
                    message = "Additional phase appended during enthalpy calculation or phase unstable.";
                else if (before != after && !IsEnthalpyConsistent())
                    message = "Additional liquid phase appended during enthalpy calculation, enthalpy is different.";
                else if (moved && !IsEnthalpyConsistent())
                    message = "Phase exchange resulted in different enthalpy.";
                if (message != nullptr) {
                    if (debug_) Logger::Write(std::string("** ") + message + "  Quit calculation.", logger_, kLogDebug);
                    SetErrorMessage(message);
                    returnCode_ = kFlashOwnMessage;
                    break;
                }
            }
        }
        // Any code but kFlashOk also lands here, so a second stop at the limit returns the first
        // one's split, not the later iterate.
        if (extended && !ExtendedSplitStands()) {
            // What the limit left goes on as before.
            fluid.CopyFrom(*keptAtLimit_);
            eqm_ = std::min(fluid.myEqmVLPhases, np_);
            BindTables(fluid);
            returnCode_ = kFlashIterationLimit;
            break;
        }
        // A pressure-temperature iteration that stopped at its limit on a
        // split the stability test then found stable goes on once from where
        // it stopped: failing, the flash hands back its input. The vapour, a
        // toluene liquid and an MDEA-water one of N2, toluene, water and MDEA
        // at 124 K stood at a residual of 4e-11 after the limit in one
        // compound order (1e-14, converged, in the other), 3e-15 four
        // iterations on. Only as the backup of the host's own PT flash: a
        // search reads the PT answers it is given, and the Kalina
        // CO-hydrogen-butanol-benzene vapour-fraction search at 50 MPa and
        // bubble T then ended on a split off its ln f (-17 for -25 and -1).
        if (returnCode_ == kFlashIterationLimit && !ph && !extended && BacksUpTheHostsPtFlash()) {
            // Set once, so the continuation cannot repeat. The copy is taken now because the next
            // pass overwrites the fluid; np0 and retries stay as they are.
            extended = true;
            KeepAtLimit(fluid);
            if (debug_)
                Logger::Write("Iteration limit on a stable split, go on from where it stopped", logger_, kLogDebug);
            continue;
        }
        if (returnCode_ != kFlashUnstableAtPhaseLimit) break;
        ++np0;
    }
    // Checked whatever code the loop left, and a mismatch replaces that code.
    if (ph && !IsEnthalpyConsistent()) {
        if (debug_) Logger::Write("Enthalpy inconsistency!", logger_, kLogDebug);
        SetErrorMessage("Inconsistent enthalpy.");
        returnCode_ = kFlashOwnMessage;
    }
    // The rerun passes 0, so it cannot come back through this branch.
    if (returnCode_ != kFlashOk && initFlag == 1) {
        if (debug_)
            Logger::Write(tov::CFormat("*** Using the user initial guess, retCode = %d.  Try again !\n", returnCode_),
                          logger_, kLogDebug);
        return Flash(fluid, 0);  // the derived class's whole flash
    }
    if (returnCode_ < 0 && gSummaryLogger != nullptr && gSummaryLogger->Enabled(kLogDebug))
        Logger::Write(tov::CFormat("v2_Flash failed with code %d", returnCode_), gSummaryLogger, kLogDebug);
    // The backup starts with flag 0 and its code becomes the result, good or bad; backupUsed_
    // records only that it ran.
    if (returnCode_ < 0 && BackupFlash() != nullptr) {
        if (debug_) Logger::Write("\n\n ***** Flash failed, try backup flash ****\n\n", logger_, kLogDebug);
        returnCode_ = RunWithLentLogLevel(BackupFlash(), fluid, 0);
        backupUsed_ = 1;
    }
    return returnCode_;
}
