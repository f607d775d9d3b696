#include "flash/legacy/v2_FlashPHn.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flash/BisectionPHn.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashFluid.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashResultCheck.h"
#include "flash/FlashSettings.h"
#include "flash/PhaseBookkeeping.h"
#include "flash/PhaseSplitPH.h"
#include "flash/PhaseStability.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_FLASH_CLASS(v2_FlashPHn, v2_FlashPHn::kClassId);

namespace {
constexpr double kMinSplitTolerance = 0.0001;
constexpr int kLateIteration = 50;
// Residual ratio per step above which a falling residual counts as slow
// convergence rather than a stall.
constexpr double kSlowResidualRatio = 0.25;
// Sum of squared ln f gaps still ahead below which a slow substitution has
// its split: 1e-5 in ln f, a few 1e-6 K near a critical point.
constexpr double kSlowTailResidual = 1e-10;
// Sum of squared ln f gaps below which a split's compositions hold H to its
// tolerance: 1e-6 in ln f.
constexpr double kSettledSplitResidual = 1e-12;

// A residual R after prev that falls by a steady ratio near 1 has not
// stalled: the substitution converges slowly (a split near its critical
// point, where H moves steeply with the fractions). The gaps still ahead
// sum to about R q^2 / (1 - q)^2 for the ratio q of successive ln f gaps.
bool SlowlyFalling(double R, double prev)
{
    if (!(R < prev && R > kSlowResidualRatio * prev)) return false;
    const double q = std::sqrt(R / prev);
    return R * (q * q) / ((1.0 - q) * (1.0 - q)) > kSlowTailResidual;
}

// Gibbs energy per RT by which the feed as one phase must undercut the
// result: far above the convergence noise of a split, far below the gap of a
// phase the result should not hold.
constexpr double kGibbsMargin = 1e-5;
// sum x ln phi by which a phase's vapour label may raise it for the phase to
// count as a gas held as a liquid: Kalina's CO-hydrogen gas beside ice-cold
// water 1.3e-5, its CO gas over water at 75.6 MPa 5.1e-3 and its hydrogen gas
// over water at 2.1 MPa 0.011, where water's liquid root on the liquid label
// lowers it. The PT flash at the result's T decides: where it has a vapour,
// the bisection on PT flashes meets H on the PT flash's own results.
constexpr double kGasLabelCost = 0.05;
}  // namespace

v2_FlashPHn::v2_FlashPHn(const FlashCreationContext* context, const std::string& name) : v2_Flash(context, name)
{
    split_ = std::make_unique<PhaseSplitPH>();
    if (NameInAncestors(GetOwnName()) == 0) CreateHelperFlash(0, kBackupRequest);
    AttachBisectionBackup();
}

PhaseSplitPH& v2_FlashPHn::SplitPH() const { return static_cast<PhaseSplitPH&>(*split_); }

BasicFlashObject* v2_FlashPHn::CreateBackupFlash()
{
    BasicFlashObject* backup = BasicFlashObject::CreateBackupFlash();
    AttachBisectionBackup();
    return backup;
}

void v2_FlashPHn::AttachBisectionBackup()
{
    bisection_ = nullptr;
    BasicFlashObject* backup = BackupFlash();
    if (backup != nullptr && backup->GetOwnName() == "BisectionPHn") {
        bisection_ = dynamic_cast<BisectionPHn*>(backup);
        if (bisection_ != nullptr) bisection_->SetBracketTemperatureTolerance(kBracketTolerance);
    }
}

int v2_FlashPHn::Flash(FlashFluid& fluid, int initFlag)
{
    initFlag_ = initFlag;
    // Only the outermost run keeps the input: the rerun without start values
    // works on a fluid the failed solve has already changed.
    if (depth_++ == 0) {
        restoreFlag_ = 1;
        SaveInputFluidCopy(fluid);
    }
    slowGaps_ = false;
    int code = v2_Flash::Flash(fluid, initFlag);
    // A split that meets H on phases out of equilibrium (the Newton steps
    // stalled away from it), or on phases the feed as one phase undercuts in
    // Gibbs energy at its T (a vapour beside a liquid where the feed is one
    // liquid), is no answer: the backup, a PT flash at each temperature it
    // tries, takes the run. So does a split whose gaps were still falling
    // slowly when H was met (near a critical point the substitution would
    // need hundreds of steps to reach the PT flash's gaps), or had just grown.
    // So does one phase that the PT flash at its T undercuts, asked where its
    // stability test gives cause to doubt it, and a gas held as a liquid
    // where the PT flash there holds it as the vapour, and one composition
    // in two slots where the PT flash there answers another phase count.
    if (code == kFlashOk && depth_ == 1 && backupUsed_ == 0 && BackupFlash() != nullptr &&
        (slowGaps_ || !ResultProblem(fluid, FlashResultSpec{}).empty() || OnePhaseUndercuts(fluid) ||
         PTUndercuts(fluid) || GasAsLiquidWherePTHasVapour(fluid) || OnePhaseUnderTwoLabels(fluid))) {
        if (debug_) Logger::Write("\n\n ***** PH flash: no equilibrium, try backup flash ****\n\n", logger_, kLogDebug);
        code = RunWithLentLogLevel(BackupFlash(), fluid, 0);
        backupUsed_ = 1;
    }
    if (code < 0 && bisection_ != nullptr && backupUsed_ != 0) {
        if (debug_) {
            Logger::Write("\n\n ***** PH flash: Retry with result from bisection ****\n\n", logger_, kLogDebug);
            bisection_->LogFluidState("Initial Condition", 0, fluid);
        }
        if (InterpolatePhaseFractionsOnEnthalpy(*bisection_, H_) > 0) {
            BasicFlashObject* savedBackup = backup_;
            const int savedFlags = Settings().initFlagsOverride;
            backup_ = nullptr;
            Settings().initFlagsOverride = savedFlags | kOptionKeepPhases | kOptionFixedT;
            code = v2_Flash::Flash(fluid, 1);
            Settings().initFlagsOverride = savedFlags;
            backup_ = savedBackup;
        }
    }
    code = FinishFlash(code, fluid);
    --depth_;
    return code;
}

bool v2_FlashPHn::OnePhaseUndercuts(FlashFluid& fluid)
{
    FlashPkgAccess* access = PkgAccess();
    if (access == nullptr || z_ == nullptr) return false;
    const FlashPhase* at = nullptr;
    int present = 0;
    for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot) {
        const FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || !phase->IsPresent() || !(phase->Fraction() > 0.0)) continue;
        if (at == nullptr) at = phase;
        ++present;
    }
    if (present < 2) return false;
    const double before = FluidGibbsPerRT(fluid, *access, z_, n_);
    if (before == kNotSetValue) return false;
    for (const int type : {FlashPhase::kTypeVapour, FlashPhase::kTypeLiquid}) {
        const double* lnPhi = access->CalcLnFugCoef(type, nullptr, at->Pressure(), at->Temperature(), 0, z_);
        if (lnPhi == nullptr) continue;
        double g = 0.0;
        bool usable = true;
        for (int i = 0; i < n_ && usable; ++i) {
            if (!(z_[i] > 0.0)) continue;
            usable = IsUsableValue(lnPhi[i]);
            g += z_[i] * (std::log(z_[i]) + lnPhi[i]);
        }
        if (debug_)
            Logger::Write("Gibbs of the result " + Num(before) + ", of the feed as phase type " +
                              std::to_string(type) + " " + (usable ? Num(g) : std::string("none")),
                          logger_, kLogDebug);
        if (usable && g < before - kGibbsMargin) return true;
    }
    return false;
}

bool v2_FlashPHn::GasAsLiquidWherePTHasVapour(FlashFluid& fluid)
{
    FlashPkgAccess* access = PkgAccess();
    BasicFlashObject* pt = bisection_ != nullptr ? bisection_->PTHelper() : nullptr;
    const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    if (access == nullptr || pt == nullptr || z_ == nullptr || vapour == nullptr || vapour->Fraction() > 0.0)
        return false;
    // A phase whose vapour label costs it next to nothing: a gas, which the
    // PT flash's arrangement makes the vapour. A liquid's vapour root (or
    // its vapour model) lies far above it.
    PhaseBookkeeper& keeper = Bookkeeper();
    const FlashPhase* gas = nullptr;
    double labelCost = 0.0;
    for (int slot = FlashFluid::kVapour + 1; slot < fluid.PhaseCount() && gas == nullptr; ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || !phase->IsPresent() || !(phase->Fraction() > 0.0)) continue;
        double asVapour = 0.0, asLiquid = 0.0;
        if (!keeper.GibbsOfBothRoots(*phase, asVapour, asLiquid)) continue;
        const double cost = asVapour - asLiquid;
        if (cost > PhaseBookkeeper::kRelabelGibbsTolerance && cost < kGasLabelCost) {
            gas = phase;
            labelCost = cost;
        }
    }
    if (gas == nullptr) return false;
    double ptVapour = 0.0;
    PTFlashAtResult(fluid, *pt, gas->Pressure(), gas->Temperature(),
                    [&](FlashFluid& there) { ptVapour = there.Phase(FlashFluid::kVapour)->Fraction(); });
    if (debug_)
        Logger::Write("A gas held as a liquid (its vapour label " + Num(labelCost) +
                          " higher); the PT flash there has vapour fraction " + Num(ptVapour),
                      logger_, kLogDebug);
    return ptVapour > 0.0;
}

template <class Read>
void v2_FlashPHn::PTFlashAtResult(FlashFluid& fluid, BasicFlashObject& pt, double P, double T, Read read)
{
    KeepFluidCopy(keptResult_, fluid);
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    feed->SetPressure(P);
    feed->SetTemperature(T);
    try {
        if (pt.Flash(fluid, 0) == kFlashOk) read(fluid);
    } catch (...) {
        // No answer there: the caller's value stays unread.
    }
    fluid.CopyFrom(*keptResult_);
}

bool v2_FlashPHn::OnePhaseUnderTwoLabels(FlashFluid& fluid)
{
    BasicFlashObject* pt = bisection_ != nullptr ? bisection_->PTHelper() : nullptr;
    if (pt == nullptr || z_ == nullptr || std::count_if(z_, z_ + n_, [](double z) { return z > 0.0; }) < 2)
        return false;
    // A pure compound's two phases share their composition at saturation;
    // so do a mixture's at an azeotrope, which the PT flash there answers
    // as two phases too. Kalina's water on its liquid root beside the
    // Peng-Robinson gas crosses the gas's ln f at one temperature with
    // another H (11,161 against 14,586 kJ/kmol at 499.5 K and 2.6 MPa).
    int present = 0;
    const FlashPhase* twin = OneCompositionTwice(fluid, &present);
    if (twin == nullptr) return false;
    int there = -1;
    PTFlashAtResult(fluid, *pt, twin->Pressure(), twin->Temperature(),
                    [&](FlashFluid& flashed) { OneCompositionTwice(flashed, &there); });
    if (debug_)
        Logger::Write("One composition in two of " + std::to_string(present) + " phases; the PT flash there has " +
                          std::to_string(there),
                      logger_, kLogDebug);
    return there > 0 && there != present;
}

bool v2_FlashPHn::PTUndercuts(FlashFluid& fluid)
{
    FlashPkgAccess* access = PkgAccess();
    const TOVPropertyPackage* package = access != nullptr ? access->GetPackage() : nullptr;
    BasicFlashObject* pt = bisection_ != nullptr ? bisection_->PTHelper() : nullptr;
    if (package == nullptr || pt == nullptr || z_ == nullptr) return false;
    FlashPhase* at = nullptr;
    for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount() && at == nullptr; ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase != nullptr && phase->IsPresent() && phase->Fraction() > 0.0) at = phase;
    }
    if (at == nullptr) return false;
    // Of a plain package only a one-phase result whose stability test gives
    // cause: a split is judged by its own phases' Gibbs energy
    // (OnePhaseUndercuts, the stability test), while one phase the test
    // passed may still lie above the PT split where a trial headed below the
    // plane and still ended stable (a glycol-butanol-benzene gas at 930 K,
    // 1.18 RT above the plane at a carbonate-rich liquid: the pure-carbonate
    // trial's first step, sum of W 263, landed at 79 % glycol and ran onto
    // the gas). An ordinary gas has no such trial and pays no PT flash.
    // So is one phase that is its model's only root as a dense fluid near
    // its critical point: the test's liquid trials end on it, and none looks
    // for a lighter phase beside a vapour. PhysicalSolvent CO2-propanol-
    // ethanol-water-SO2 at 9.67 MPa, 5 K below its critical point: the feed
    // at 513.41 K met H as one phase, a CO2-richer vapour of 0.2 beside the
    // liquid 1.9e-4 RT lower, 0.21 K above the PT temperature of that H.
    // So is a split of liquids alone, one model for both phases: the test
    // of a split skips the Wilson starts, and its trials from the feed and
    // the pure compounds end on the split's own liquids where another split
    // of that model lies lower, across a seam of it. APRNGL CO2-water-TEG-
    // butanol-DEA at 89.2 MPa: the water pairs' aqueous parameters switch on
    // at a polar fraction of 0.5, and the PH flash met H at 291.62 K on a
    // main liquid of 0.493, 0.012 RT above the PT flash's split there, whose
    // main liquid of 0.503 (water 0.096 against 0.079) lies across the
    // switch. A vapour-liquid split pays no PT flash.
    if (!package->IsReactingSystem()) {
        const PhaseStability* tester = TesterIfMade();
        const int present = PresentPhaseCount();
        const bool doubtedPhase = present == 1 && tester != nullptr &&
                                  (tester->CoveredAfterLostDescent(*at) || DenseOnlyRoot(*at));
        const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
        const bool liquidsOnly = present > 1 && vapour != nullptr && !(vapour->Fraction() > 0.0);
        if (!doubtedPhase && !liquidsOnly) return false;
    }
    const double before = FluidGibbsPerRT(fluid, *access, z_, n_);
    if (before == kNotSetValue) return false;
    double after = kNotSetValue;
    PTFlashAtResult(fluid, *pt, at->Pressure(), at->Temperature(),
                    [&](FlashFluid& there) { after = FluidGibbsPerRT(there, *access, z_, n_); });
    if (debug_)
        Logger::Write("Gibbs of the result " + Num(before) + ", of the PT flash there " + Num(after), logger_,
                      kLogDebug);
    return after != kNotSetValue && after < before - kGibbsMargin;
}

bool v2_FlashPHn::DenseOnlyRoot(FlashPhase& phase)
{
    FlashPkgAccess* access = PkgAccess();
    if (access == nullptr || z_ == nullptr) return false;
    // Mole-fraction means of Tc and Pc: below that T, and above half that
    // P (below it the phase is a gas), a lone root is a dense fluid.
    double Tpc = 0.0, Ppc = 0.0;
    for (int i = 0; i < n_; ++i) {
        if (!(z_[i] > 0.0)) continue;
        double Tc = 0.0, Pc = 0.0;
        access->GetCriticalTP(i, Tc, Pc);
        Tpc += z_[i] * Tc;
        Ppc += z_[i] * Pc;
    }
    return phase.Temperature() < Tpc && phase.Pressure() > 0.5 * Ppc && Bookkeeper().VapourModelKeepsGibbs(phase);
}

int v2_FlashPHn::Initialize(int* initFlag)
{
    FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    const CachedPropValue* record = feed->Record(kStdEnthalpy);
    const double h = record != nullptr && record->IsComputed() ? record->GetDouble() : spec2_;
    // A rerun inside the same flash keeps the enthalpy of the outer run.
    if (h != -32767.0 && h != -12321.0) H_ = h;
    else if (depth_ <= 1) H_ = kNotSetValue;
    if (initFlag == nullptr || *initFlag != 1) feed->SetTemperature(kStartTemperature);
    return v2_Flash::Initialize(initFlag);
}

double* v2_FlashPHn::GetLnPhiDerivativeStore(int entry)
{
    FlashPhase* phase = fluid_ != nullptr ? fluid_->Phase(entry + FlashFluid::kVapour) : nullptr;
    return phase != nullptr ? phase->WorkVector2() : nullptr;
}

int v2_FlashPHn::CheckSpecification(int initFlag)
{
    int code = pkgAccess_ == nullptr || n_ < 1 ? kFlashInconsistent : CheckFluid(*fluid_, 0, 1, 1, 0);
    if (code == kFlashOk) {
        const FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
        const CachedPropValue* record = feed->Record(kStdEnthalpy);
        // Without an enthalpy there is nothing to solve for.
        if ((record == nullptr || !record->IsComputed()) && spec2_ == -12321.0) code = kFlashUnphysicalSpec;
    }
    if (code == kFlashOk) return 1;
    returnCode_ = code;
    if (code == kFlashInertSolidsOnly) {
        FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
        feed->SetPressure(spec1_);
        feed->SetSpecifiedValue(kStdEnthalpy, spec2_);
        if (BackupFlash() != nullptr) returnCode_ = BackupFlash()->Flash(*fluid_, initFlag);
        return 0;
    }
    FinishFlash(code, *fluid_);
    return 0;
}

void v2_FlashPHn::SetupPhaseSplit()
{
    const double tolerance = std::max(Settings().thirdTolerance, kMinSplitTolerance);
    PhaseSplitPH& split = SplitPH();
    split.Setup(pkgAccess_, fluid_, beta_.data(), np_, H_, P_, T_, tolerance, singleCompound_);
    if ((Settings().initFlagsOverride & kOptionFixedT) != 0) {
        split.SetTemperatureBounds(T_ - kFixedTWindow, T_ + kFixedTWindow);
        split.SetMode(PhaseSplitPH::kSimultaneous);
    }
    for (int i = 0; i < np_; ++i) {
        double* d = GetLnPhiDerivativeStore(i);
        if (d != nullptr) std::fill(d, d + n_, 0.0);
    }
    lastDT_ = 0.0;
}

int v2_FlashPHn::SolvePhaseSplit(int)
{
    PhaseSplitPH& split = SplitPH();
    split.Solve(T_);
    lastDT_ = split.CurrentT() - T_;
    T_ = split.CurrentT();
    const double* f = split.Fractions();
    for (int i = 0; i < split.PhaseCount() && i < np_; ++i) beta_[static_cast<size_t>(i)] = f[i];
    if (debug_) Logger::Write("    Updated T[K] =  " + tov::FormatDefaultDouble(T_), logger_, kLogDebug);
    if (T_ < Settings().realA || T_ > Settings().realB) {
        returnCode_ = kFlashOutOfBounds;
        return -1;
    }
    return 0;
}

int v2_FlashPHn::HasConverged(int k, double R)
{
    const double t = Settings().secondTolerance;
    const PhaseSplitPH& split = SplitPH();
    const int pos = ring_->Position();
    const FlashEvent* previous = k > 0 ? ring_->At((pos + ring_->Size() - 1) % ring_->Size()) : nullptr;
    // A residual still falling fast between phases that are not yet settled
    // has not stalled: H met there is H of compositions off their split, and
    // H can move steeply with them (hydrogen and nitrogen over nonane and
    // decane: a 1e-5 gap in ln f put H 0.03 kJ/kmol, T 1.6e-4 K, off). A
    // single phase's H does not depend on the gaps.
    const bool settling = previous != nullptr && R < kSlowResidualRatio * previous->value &&
                          R > kSettledSplitResidual && PresentPhaseCount() > 1;
    const bool stalled =
        previous != nullptr && std::fabs(R - previous->value) < 1e-6 && R < std::sqrt(t) && !settling;
    if (R < t || stalled) {
        if (split.HasConverged(0) || (k > kLateIteration && split.HasConverged(1))) {
            // Gaps that grew fourfold in the last step are no stall: the step
            // in T after the split moved the phases off it (an empty twin of
            // a liquid made a step of 2e-4 K from an H residual of 6e-9), and
            // the compositions are still those split at the temperature before.
            // Nor are gaps above the settled level that grew at all: the
            // reference liquid emptied into its twin in the middle of a slow
            // substitution (17 % more, 1e-4 in ln f, T 5.6e-4 K off near a
            // critical point).
            slowGaps_ = R >= t && (SlowlyFalling(R, previous->value) || R * kSlowResidualRatio > previous->value ||
                                   (R > previous->value && R > kSettledSplitResidual));
            return 1;
        }
        return 0;
    }
    if (k > kLateIteration && std::fabs(lastDT_) < 1e-8 && split.HasConverged(0) && PresentPhaseCount() < 2) return 1;
    return 0;
}

int v2_FlashPHn::PresentPhaseCount() const
{
    int present = 0;
    for (int i = 0; i < eqm_; ++i) present += beta_[static_cast<size_t>(i)] > 0.0 ? 1 : 0;
    return present;
}
