/*
 * Provides the shared steps of a search for the temperature or pressure at which the vapour holds
 * an asked fraction of the feed. BeginRun checks and binds the fluid and reads the target.
 * EvaluateAt then runs the PT helper flash at a trial point, and the UpdateBrackets methods copy
 * its result into the lower or upper end. FinishSearch moves the last split onto the exact
 * fraction and tests the outcome. The steps share fractions_, the bracket ends and the fluid's
 * phases, which the next helper flash overwrites, so a trial point has to be stored before another
 * is evaluated.
 */
#include "flash/BisectionFlash.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/SafeDivide.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Slots 0 feed, 1 solid, then the seven the fraction array holds.
constexpr int kPhaseCapacity = BisectionFlash::kMaxPhases + 2;

}  // namespace

// Remembers integerA, the switch Retrograde() reads, so a caller may change it for the length of a
// scope. The guard holds a reference, so the settings object must outlive it.
RetrogradeSwitchGuard::RetrogradeSwitchGuard(FlashSettings& settings) : settings_(settings), saved_(settings.integerA)
{
}

// Restoring in the destructor covers early returns and exceptions as well as the normal end of the
// scope.
RetrogradeSwitchGuard::~RetrogradeSwitchGuard() { settings_.integerA = saved_; }

BisectionFlash::BisectionFlash(const FlashCreationContext* context, const std::string& name)
    : BasicFlashObject(context, name),
      lower_(std::make_unique<BisectionPoint>(1)),
      upper_(std::make_unique<BisectionPoint>(1)),
      guess_(std::make_unique<BisectionPoint>(1))
{
    // The helper is created only when this object's own name is not found among its ancestors.
    // Otherwise ptHelper_ stays null, which BeginRun reports as kFlashHelperMissing before
    // EvaluateAt could dereference it.
    if (NameInAncestors(GetOwnName()) == 0) ptHelper_ = CreateHelperFlash(kPTHelperIndex, kPTKind);
}

BisectionFlash::~BisectionFlash() = default;

int BisectionFlash::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    // n_ is read after the base Prepare has run. The lower limit of 1 keeps a composition row of
    // at least one element in each point.
    const int n = std::max(n_, 1);
    lower_->Resize(n);
    upper_->Resize(n);
    guess_->Resize(n);
    // BasisProperty passes these slots by reference into the property evaluation, so an index from
    // before this Prepare must not survive it.
    volumeSlot_ = -1;
    weightSlot_ = -1;
    return result;
}

// Selects how fractions are measured: 1 weights phases by standard volume, 2 by standard molecular
// weight, and 0 leaves the fractions as the helper flash gives them. Other setting values, such as
// 3 or -1, fall back to 0.
int BisectionFlash::Basis() const
{
    const int b = settings_->integerB;
    return b == 1 || b == 2 ? b : 0;
}

// Read from the settings at each call, so a change made under a RetrogradeSwitchGuard takes effect
// at once. In this mode EvaluateAt returns the vapour fraction negated.
bool BisectionFlash::Retrograde() const { return settings_->integerA != 0; }

void BisectionFlash::BindFluid(FlashFluid* fluid)
{
    fluid_ = fluid;
    feed_ = fluid != nullptr ? fluid->Phase(FlashFluid::kFeed) : nullptr;
    vapour_ = fluid != nullptr ? fluid->Phase(FlashFluid::kVapour) : nullptr;
    // The tolerance is capped at 5e-9: a secondTolerance of 1e-14 gives 1e-9, while 1e-12 would
    // give 1e-7 and is cut to 5e-9.
    eps_ = std::min(100000.0 * settings_->secondTolerance, 5e-9);
}

// Runs the checks in order and stops at the first failure, whose code it both stores and returns.
// The fluid is bound only after they all pass, so a failed start leaves the earlier binding in
// place.
int BisectionFlash::BeginRun(FlashFluid& fluid, int checkP, int checkT)
{
    RecordSpecs(fluid);
    int code = ptHelper_ == nullptr ? kFlashHelperMissing : kFlashOk;
    // The fraction array and the composition rows hold seven slots after the solid.
    if (code == kFlashOk) code = CheckPhaseCapacity(fluid, kPhaseCapacity);
    if (code == kFlashOk) code = CheckFluid(fluid, 0, 1, checkP, checkT);
    // The asked fraction is read from the vapour phase, so a fluid without one cannot be searched.
    if (code == kFlashOk && fluid.Phase(FlashFluid::kVapour) == nullptr) code = kFlashInconsistent;
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }
    BindFluid(&fluid);
    P_ = feed_->Pressure();
    T_ = feed_->Temperature();
    // On entry the vapour's fraction is the specification. It has to be read here, before a helper
    // flash works on the same fluid.
    spec_ = vapour_->Fraction();
    // The search aims at the clamped target_, while spec_ keeps the exact request. AdjustToSpec
    // relies on that when it tests for a fraction of exactly 1.
    target_ = std::clamp(spec_, kSmallestTarget, kLargestTarget);
    adjustedPhase_ = -1;
    return kFlashOk;
}

double BisectionFlash::BasisProperty(int slot, int basis, double P, double T)
{
    FlashPhase* phase = fluid_ != nullptr ? fluid_->Phase(slot) : nullptr;
    if (phase == nullptr || pkgAccess_ == nullptr) return kNotSetValue;
    // A reference, so that the index found by one evaluation is kept for the next. Volume and
    // weight need separate slots because they are different properties.
    int& cacheSlot = basis == 1 ? volumeSlot_ : weightSlot_;
    try {
        return EvaluatePhaseProperty(phase->PhaseType(), phase->Configuration(), phase->ResultCache(), P, T,
                                     basis == 1 ? kStdVolume : kStdMolecularWeight, phase->CompositionData(),
                                     cacheSlot, *pkgAccess_);
    } catch (...) {
        // An exception from the property evaluation becomes the not-set value, so it does not
        // unwind through a running search.
        return kNotSetValue;
    }
}

// Sets the feed to the trial point, flashes it and returns the vapour fraction in the chosen
// basis, negated in retrograde mode, or kNotSetValue when the flash failed. It also leaves the
// fractions of this point in fractions_, where StoreEnd and CountPresentPhases pick them up.
double BisectionFlash::EvaluateAt(double p, double t)
{
    if (feed_->Temperature() != t) feed_->SetTemperature(t);
    if (feed_->Pressure() != p) feed_->SetPressure(p);
    const int code = ptHelper_->Flash(*fluid_, 0);
    returnCode_ = code;
    // Cleared first so that phases the helper does not report read as zero and not as leftovers of
    // the previous trial.
    std::fill(std::begin(fractions_), std::end(fractions_), 0.0);
    fluid_->GetPhaseFractions(0, fractions_, kMaxPhases);
    double value = kNotSetValue;
    // Negative codes count as failures, except kFlashUnstableAtPhaseLimit, whose split is still
    // used as a trial value.
    if (code >= 0 || code == kFlashUnstableAtPhaseLimit) {
        const int basis = Basis();
        if (basis != 0) {
            const int m = std::min(fluid_->myEqmVLPhases, kMaxPhases);
            double sum = 0.0;
            for (int k = 0; k < m; ++k) {
                if (!(fractions_[k] > 0.0)) continue;
                // Converts mole fractions to the basis by weighting and renormalising. Fractions
                // 0.5 and 0.5 with properties 20 and 80 become 10 and 40, then 0.2 and 0.8. Absent
                // phases are skipped, so no property is evaluated for them.
                fractions_[k] *= BasisProperty(k + FlashFluid::kVapour, basis, p, t);
                sum += fractions_[k];
            }
            for (int k = 0; k < m; ++k) fractions_[k] = SafeDivide(fractions_[k], sum);
        }
        value = fractions_[0];
        // Negation turns a fraction that falls with temperature into a value that rises with it,
        // so UpdateBracketsT can use the same comparisons in both modes.
        if (Retrograde()) value = -value;
    }
    if (debug_) {
        std::string line = "PT-Flash (" + std::to_string(code) + "): P = " + Num(p) + ", T =" + Num(t) + " " +
                           std::to_string(fluid_->myEqmVLPhases) + "-phases; PhaseFracs = [";
        for (double f : fractions_) line += Num(f) + ", ";
        Logger::Write(line + "]", logger_, kLogDebug);
    }
    return value;
}

int BisectionFlash::CountPresentPhases(int n) const
{
    int count = 0;
    for (int k = 0; k < std::min(n, kMaxPhases); ++k)
        if (fractions_[k] > 0.0) ++count;
    return count;
}

// Marks the end as empty: -1 lies below any real temperature, so the next low point replaces it,
// and BracketIsCompleteT rejects it because it is not positive.
void BisectionFlash::UnsetLowerT()
{
    lower_->temperature = -1.0;
    lower_->value = -1e10;
}

// The counterpart for the upper end: 1e10 fails the 100000 limit in BracketIsCompleteT and lets
// any realistic temperature replace it.
void BisectionFlash::UnsetUpperT()
{
    upper_->temperature = 1e10;
    upper_->value = 1e10;
}

// The placeholder values have the opposite signs to the temperature case, because along pressure
// the lower end holds the value above the target and the upper end the one below.
void BisectionFlash::UnsetLowerP()
{
    lower_->pressure = -1.0;
    lower_->value = 1e20;
}

void BisectionFlash::UnsetUpperP()
{
    upper_->pressure = 1e10;
    upper_->value = -1e20;
}

// Takes a snapshot of the trial point, compositions included, since the fluid's phases are reused
// by the next flash. It must follow the EvaluateAt call that produced the value, as it reads
// fractions_ and the phases as they stand.
void BisectionFlash::StoreEnd(BisectionPoint& end, int present, int phaseCount, double p, double t, double value)
{
    end.value = value;
    end.temperature = t;
    end.pressure = p;
    end.phaseCount = phaseCount;
    end.present = present;
    const int n = end.CompoundCount();
    for (int j = 0; j < kMaxPhases; ++j) {
        const FlashPhase* phase = fluid_ != nullptr ? fluid_->Phase(j + FlashFluid::kVapour) : nullptr;
        end.SetFraction(j, fractions_[j]);
        double* row = end.Composition(j);
        if (row == nullptr) continue;
        // A missing phase, or one with another number of compounds, gets a row of zeros, so no
        // composition of an earlier point remains beside the new fraction.
        if (phase != nullptr && phase->CompoundCount() == n)
            std::copy_n(phase->CompositionData(), n, row);
        else
            std::fill(row, row + n, 0.0);
    }
}

// Puts a value above the target at the upper end and one below it at the lower end, but only if
// that tightens the bracket. Returns 1 for a new upper end, -1 for a new lower end and 0 for no
// change, which includes a value equal to the target.
int BisectionFlash::UpdateBracketsT(int present, int phaseCount, double p, double t, double value)
{
    // A failed trial point says nothing about where the solution lies.
    if (value == kNotSetValue) return 0;
    int replaced = 0;
    if (value > target_ && t < upper_->temperature) {
        // The ends must stay in temperature order. With target 0.4 and a lower end at 300 K, a
        // value of 0.6 at 290 K becomes the upper end and the lower one is dropped, as it now lies
        // above it.
        if (t < lower_->temperature) UnsetLowerT();
        StoreEnd(*upper_, present, phaseCount, p, t, value);
        replaced = 1;
    } else if (value < target_ && t > lower_->temperature) {
        if (t > upper_->temperature) UnsetUpperT();
        StoreEnd(*lower_, present, phaseCount, p, t, value);
        replaced = -1;
    }
    if (debug_)
        Logger::Write("Lower Point T, fv = " + Num(lower_->temperature) + ", " + Num(lower_->value) +
                          ", Upper Point T, fv = " + Num(upper_->temperature) + ", " + Num(upper_->value),
                      logger_, kLogDebug);
    return replaced;
}

// Mirror of UpdateBracketsT for a value that falls as pressure rises: a value below the target
// belongs to the upper pressure end, one above it to the lower.
int BisectionFlash::UpdateBracketsP(int present, int phaseCount, double p, double t, double value)
{
    if (value == kNotSetValue) return 0;
    int replaced = 0;
    if (value < target_ && p < upper_->pressure) {
        if (p < lower_->pressure) UnsetLowerP();
        StoreEnd(*upper_, present, phaseCount, p, t, value);
        replaced = 1;
    } else if (value > target_ && p > lower_->pressure) {
        if (p > upper_->pressure) UnsetUpperP();
        StoreEnd(*lower_, present, phaseCount, p, t, value);
        replaced = -1;
    }
    if (debug_)
        Logger::Write("Lower Point P, fv = [" + Num(lower_->pressure) + ", " + Num(lower_->value) +
                          "]; Upper Point P, fv = [" + Num(upper_->pressure) + ", " + Num(upper_->value) +
                          "]; Current P, fv = [" + Num(p) + ", " + Num(value) + "]",
                      logger_, kLogDebug);
    return replaced;
}

// Keeps a point only if its magnitude lies strictly between the tolerance and one minus it, so a
// single-phase point leaves the earlier guess in place. The absolute value admits the negative
// retrograde values, and the negated test also rejects NaN.
void StoreTwoPhaseGuess(BisectionPoint& guess, double tolerance, int phaseCount, double p, double t, double value)
{
    const double a = std::fabs(value);
    if (!(a > tolerance && a < 1.0 - tolerance)) return;
    guess.value = value;
    guess.temperature = t;
    guess.pressure = p;
    guess.phaseCount = phaseCount;
}

void BisectionFlash::StoreTwoPhaseGuess(int phaseCount, double p, double t, double value)
{
    ::StoreTwoPhaseGuess(*guess_, eps_, phaseCount, p, t, value);
}

// Returns 1 when both ends are set and the value changes between them in the sense given by
// direction_. Ends at 300 K with 0.2 and 320 K with 0.6 have a slope of 0.02, which passes for a
// positive direction_ and fails for a negative one.
int BisectionFlash::BracketIsCompleteT() const
{
    if (!(lower_->temperature > 0.0) || !(upper_->temperature < 100000.0)) return 0;
    double v = lower_->value;
    // Retrograde values are negative by convention, so a positive lower value is flipped before
    // the slope is taken.
    if (Retrograde() && v > 0.0) v = -v;
    return (upper_->value - v) / (upper_->temperature - lower_->temperature) * direction_ > 0.0 ? 1 : 0;
}

// Both ends must lie strictly inside the pressure range of the settings. Ends stored by
// UpdateBracketsP have a negative slope, so direction_ must be negative for them to pass.
int BisectionFlash::BracketIsCompleteP() const
{
    if (!(lower_->pressure > settings_->realC) || !(upper_->pressure < settings_->realD)) return 0;
    return (upper_->value - lower_->value) / (upper_->pressure - lower_->pressure) * direction_ > 0.0 ? 1 : 0;
}

// Searches at fixed P_ for two temperatures on either side of the target and returns 1 once they
// are found, otherwise 0. In retrograde mode a first walk finds a point from which one end can be
// seeded. The main loop then marches in fixed steps, replaced by secant steps where two split
// points allow it. T_ is left at the last trial.
int BisectionFlash::BracketT(double t0, int sign)
{
    T_ = t0;
    double firstTwoPhaseT = -1.0;
    int clamps = 0;
    const bool retro = Retrograde();
    const bool large = std::fabs(target_) >= 0.5;
    // The number that stands in for a failed or single-phase reading: 0 for a retrograde target
    // below one half, otherwise 1.
    const double s = retro && !large ? 0.0 : 1.0;
    if (debug_) Logger::Write("Bracket T, t =" + Num(t0) + ", sign =" + std::to_string(sign), logger_, kLogDebug);
    if (!retro) {
        UnsetLowerT();
        UnsetUpperT();
    } else {
        bool decided = false;
        for (int i = 0; i < kBracketSteps && !decided; ++i) {
            if (debug_) Logger::Write("\n[BracketT] retrograde iter " + std::to_string(i), logger_, kLogDebug);
            double a = EvaluateAt(P_, T_);
            // A second flash 0.05 K higher shows whether the vapour fraction grows or shrinks with
            // temperature here.
            double b = EvaluateAt(P_, T_ + 0.05);
            if (a == -1.0 || a == kNotSetValue) a = s;
            if (b == -1.0 || b == kNotSetValue) b = s;
            const double g = std::fabs(target_);
            bool step = true;
            if (std::fabs(b) <= std::fabs(a) && (std::fabs(a) >= g || large)) {
                // The fraction is not growing and is already at or below a large target. Its
                // negated value lies above the negated target, so this point serves as the upper
                // end.
                if (std::fabs(a) <= g && large) {
                    UnsetLowerT();
                    upper_->temperature = T_;
                    upper_->value = a;
                    decided = true;
                    step = false;
                } else if (!(std::fabs(a) > g && large)) {
                    // With a small target and a fraction at or above it, the negated value lies
                    // below the negated target, so this point serves as the lower end.
                    lower_->temperature = T_;
                    lower_->value = a;
                    UnsetUpperT();
                    decided = true;
                    step = false;
                }
            }
            // Steps up 2 K while the fraction is at or above the target magnitude and down about
            // 2.86 K otherwise. The lengths differ, so an up step followed by a down step tries a
            // new temperature.
            if (step) T_ += std::fabs(a) >= g ? 2.0 : -20.0 / 7.0;
        }
        if (!decided) return 0;
    }

    // A negative temperature means that no split point has been seen yet, which holds back the
    // secant step below.
    guess_->temperature = -1.0;
    guess_->value = -1.0;
    double step = 0.0;
    int result = 0;
    for (int i = 0; i < kBracketSteps; ++i) {
        if (debug_) Logger::Write("\n[BracketT] iter " + std::to_string(i), logger_, kLogDebug);
        double v = EvaluateAt(P_, T_);
        if (v > 0.0001 && v < 0.9999 && firstTwoPhaseT < 0.0) firstTwoPhaseT = T_;
        if (!retro) {
            // Here s is 1, so this catches a reading of exactly 0. Above a temperature that
            // already gave a split, a single phase reported as liquid is counted as all vapour, or
            // the search would turn the wrong way.
            if (v == 1.0 - s && firstTwoPhaseT > 0.0 && T_ > firstTwoPhaseT) v = s;
        } else if (v == -1.0) {
            v = s;
        } else if (v == 0.0 && large) {
            // For a large target a reading of 0 is moved to the other end of the negated scale,
            // -1.
            v = -s;
        }
        const bool isValue = v != kNotSetValue;
        if (isValue) {
            // A value whose sign does not fit the mode cannot be compared with the target, so the
            // search ends with result 0.
            if ((!retro && v < 0.0) || (retro && v > 0.0)) break;
            const int replaced =
                UpdateBracketsT(CountPresentPhases(fluid_->myEqmVLPhases), fluid_->myEqmVLPhases, P_, T_, v);
            // The test reads the fluid's current phases, so it has to run before the next trial
            // overwrites them.
            if (replaced != 0) (replaced > 0 ? upper_ : lower_)->trivial = IsTrivialSolution(*fluid_);
        }
        if (i == 0) {
            // The first trial fixes the march direction for the whole loop. With sign 1, a value
            // at or below the target gives +20 K, and one above it or a failed flash gives -20 K.
            // Retrograde mode cuts the step to 2.5 K.
            step = !isValue ? sign * -20.0 : (v <= target_ ? sign * 20.0 : sign * -20.0);
            if (retro) step /= 8.0;
            if (debug_) Logger::Write("Fixed step del-T =" + Num(step), logger_, kLogDebug);
        } else if (isValue && BracketIsCompleteT() == 1) {
            result = 1;
            break;
        }
        double next = T_ + step;
        if (isValue && std::fabs(v) > eps_ && std::fabs(v) < 1.0 - eps_) {
            // Secant step through the last split point. With 0.2 at 300 K, 0.4 at 320 K and target
            // 0.7, the slope is 0.01 per K, so d is 30 and the next trial is 350 K.
            if (guess_->temperature > 0.0) {
                const double dt = T_ - guess_->temperature;
                const double slope =
                    std::fabs(dt) >= kTinyNumber ? (v - guess_->value) / dt : (v - guess_->value) * kHugeNumber;
                double d = std::fabs(slope) >= kTinyNumber ? -(v - target_) / slope : 0.0;
                // The secant is taken only when it points the same way as the fixed step, and its
                // length is held to a quarter of the present temperature, because a nearly flat
                // slope would throw the trial far away.
                if (Sign(d) == Sign(step) && d != 0.0) {
                    if (std::fabs(d) > 0.25 * T_) d = Sign(d) * 0.25 * T_;
                    next = T_ + d;
                    if (debug_)
                        Logger::Write("Over-ride the fixed step by the secant step, T(K) =%" + Num(next), logger_,
                                      kLogDebug);
                }
            }
            // Stored after the secant has used the previous guess; storing it earlier would make
            // the temperature difference zero.
            StoreTwoPhaseGuess(fluid_->myEqmVLPhases, P_, T_, v);
        }
        // Trials that keep running into the temperature limits end the search. The count covers
        // the whole loop, not just consecutive hits.
        if (clamps > 5) break;
        if (next < settings_->realA) {
            // Goes halfway to the limit and not onto it: from 310 K with a limit of 300 K, a step
            // of -20 K becomes a trial at 305 K.
            next = (settings_->realA + T_) / 2.0;
            ++clamps;
        } else if (next > settings_->realB) {
            next = (settings_->realB + T_) / 2.0;
            ++clamps;
        }
        T_ = next;
    }
    return result;
}

// Reads the amounts held by the phases themselves, since fractions_ may already be converted to
// volume or weight.
void BisectionFlash::ReadMoleFractions(double* beta, int n) const
{
    for (int k = 0; k < n; ++k) {
        const FlashPhase* phase = fluid_->Phase(k + FlashFluid::kVapour);
        beta[k] = phase != nullptr ? phase->Fraction() : 0.0;
    }
}

// Moves the last computed split onto the exact asked fraction. A fraction of 1 puts the whole feed
// into the vapour, a two-compound feed with a jump across the bracket is rebuilt from both ends,
// and other cases move a small amount between the vapour and one liquid.
void BisectionFlash::AdjustToSpec()
{
    adjustedPhase_ = -1;
    if (fluid_ == nullptr || feed_ == nullptr || vapour_ == nullptr) return;
    int nonZero = 0;
    // Only the difference between two compounds and more matters, so counting stops at three.
    for (double z : feed_->Composition())
        if (z != 0.0 && ++nonZero >= 3) break;
    if (spec_ == 1.0) {
        for (int slot = FlashFluid::kFirstLiquid; slot < fluid_->PhaseCount(); ++slot) {
            if (FlashPhase* phase = fluid_->Phase(slot)) {
                phase->SetFraction(0.0);
                phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            }
        }
        vapour_->SetFraction(1.0);
        vapour_->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        // The vapour now holds the whole feed: a search that ended on a
        // split just short of the asked fraction left it the split's composition.
        std::vector<double>& y = vapour_->Composition();
        const std::vector<double>& z = feed_->Composition();
        std::copy_n(z.begin(), std::min(y.size(), z.size()), y.begin());
        return;
    }
    // At fixed pressure two compounds form three phases at a single temperature, where the vapour
    // fraction jumps. No trial temperature then gives a fraction inside the jump, so the split has
    // to be built from the two ends.
    if (nonZero == 2 && std::fabs(upper_->Fraction(0) - lower_->Fraction(0)) > 0.001) {
        const int code = AdjustBinaryThreePhase();
        if (debug_)
            Logger::Write("Special adjustment for binary systems.  Return code = " + std::to_string(code), logger_,
                          kLogDebug);
        return;
    }
    const int i = ChooseAdjustedPhase();
    adjustedPhase_ = i;
    FlashPhase* phase = fluid_->Phase(i + FlashFluid::kVapour);
    if (phase == nullptr || i == 0) return;
    // d is the amount passed from phase i to the vapour; a negative d goes the other way.
    const double d = AdjustmentAmount(i);
    const double f = phase->Fraction();
    const double h = vapour_->Fraction();
    const double g = std::clamp(f - d, 0.0, 1.0);
    const double e = std::clamp(h + d, 0.0, 1.0);
    phase->SetFraction(g);
    vapour_->SetFraction(e);
    phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    vapour_->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    std::vector<double>& x = phase->Composition();
    std::vector<double>& y = vapour_->Composition();
    const size_t n = std::min(x.size(), y.size());
    // When the shift declines, it has left both compositions untouched and the plain blend below
    // applies.
    if (!ShiftKeepingFugacities(x.data(), y.data(), n, f, g, h, e)) {
        for (size_t j = 0; j < n; ++j) {
            const double xo = x[j];
            const double yo = y[j];
            // Only the receiving phase changes composition, as a mixture of its old content and
            // what arrives. Growing from 0.5 to 0.6 with x 0.2 and y 0.6 gives (0.06 + 0.10) /
            // 0.6, about 0.267.
            if (f < g && g > 1e-10) x[j] = (yo * (g - f) + f * xo) / g;
            if (h < e && e > 1e-10) y[j] = (xo * (e - h) + h * yo) / e;
        }
    }
    if (debug_) Logger::Write("Adjusted phase " + std::to_string(i) + " fraction = " + Num(g), logger_, kLogDebug);
}

// Blending one phase's composition into the other moves a compound that is
// a trace on the receiving side by many times its own amount (a few 1e-8 of
// a vapour's 0.4 into a liquid's 3e-8), and its ln f with it. Where the blend
// would do that, each compound moves in proportion to n_V n_L / (n_V + n_L):
// that changes ln y - ln x alike for every compound, by the order of the
// shift, and keeps both phases' amounts positive.
bool BisectionFlash::ShiftKeepingFugacities(double* x, double* y, size_t n, double f, double g, double h, double e)
{
    const double d = e - h;
    // Only the last nudge of a search that reached the asked fraction: a
    // search that ended away from it (on one phase, or the trivial solution)
    // keeps the blend that the trivial-solution test reads.
    if (d == 0.0 || std::fabs(d) > kNudgeLimit || !(g > 1e-10) || !(e > 1e-10) || std::fabs((f - g) - d) > 1e-15)
        return false;
    double weights = 0.0;
    double largest = 0.0;
    for (size_t j = 0; j < n; ++j) {
        const double nV = h * y[j], nL = f * x[j];
        // The blend's change of ln x or ln y of compound j.
        const double moved = d > 0.0 ? std::fabs(d) * x[j] : std::fabs(d) * y[j];
        const double receiving = d > 0.0 ? nV : nL;
        // A compound absent from the receiving phase but present in the moved amount counts as a
        // change of 1.
        if (moved > 0.0) largest = std::max(largest, receiving > 0.0 ? moved / receiving : 1.0);
        if (nV + nL > 0.0) weights += nV * nL / (nV + nL);
    }
    // If no compound would change much, the simple blend is good enough and the caller does it.
    if (!(largest > kBlendLnShiftLimit) || !(weights > 0.0)) return false;
    // A checking pass over all compounds before anything is written, so that returning false
    // leaves x and y as they were.
    for (size_t j = 0; j < n; ++j) {
        const double nV = h * y[j], nL = f * x[j];
        const double delta = nV + nL > 0.0 ? d * nV * nL / (nV + nL) / weights : 0.0;
        if (nV + delta < 0.0 || nL - delta < 0.0) return false;
    }
    for (size_t j = 0; j < n; ++j) {
        const double nV = h * y[j], nL = f * x[j];
        // The deltas add up to d: weights of 0.01 and 0.03 with d of 4e-9 give 1e-9 and 3e-9.
        const double delta = nV + nL > 0.0 ? d * nV * nL / (nV + nL) / weights : 0.0;
        y[j] = (nV + delta) / e;
        x[j] = (nL - delta) / g;
    }
    return true;
}

// Picks the liquid that trades material with the vapour, as an index counted from the vapour, so 1
// is the first liquid. Among the liquids able to cover the change it prefers the one whose K
// values are closest to the vapour's.
int BisectionFlash::ChooseAdjustedPhase()
{
    const int n = std::min(fluid_->myEqmVLPhases, kMaxPhases);
    if (n <= 2) return 1;
    const double vf = vapour_->Fraction();
    const std::vector<double>& z = feed_->Composition();
    const double* kv = vapour_->K();
    int chosen = -1;
    double best = 0.0;
    for (int i = 1; i < n; ++i) {
        const FlashPhase* phase = fluid_->Phase(i + FlashFluid::kVapour);
        if (phase == nullptr) continue;
        // What the phase would keep after the move. If the vapour must rise from 0.30 to 0.35, a
        // phase holding 0.04 would end at -0.01 and is passed over.
        const double left = phase->Fraction() - (spec_ - vf);
        if (!(left >= 0.0 && left <= 1.0)) continue;
        const double* ki = phase->K();
        double sum = 0.0;
        for (size_t j = 0; j < z.size(); ++j) {
            const double a = kv != nullptr ? kv[j] : 1.0;
            const double b = ki != nullptr ? ki[j] : 1.0;
            const double r = SafeDivide(a, b) - 1.0;
            sum += z[j] * r * r;
        }
        // A later phase must win by more than 0.001, so near ties stay with the lower index.
        if (chosen < 0 || sum < best - 0.001) {
            chosen = i;
            best = sum;
        }
    }
    return chosen < 0 ? 1 : chosen;
}

double BisectionFlash::AdjustmentAmount(int i)
{
    const int basis = Basis();
    if (basis == 0) return spec_ - vapour_->Fraction();
    const int m = std::min(fluid_->myEqmVLPhases, kMaxPhases);
    double beta[kMaxPhases] = {};
    double M[kMaxPhases] = {};
    ReadMoleFractions(beta, m);
    double S = 0.0;
    for (int k = 0; k < m; ++k) {
        M[k] = BasisProperty(k + FlashFluid::kVapour, basis, P_, T_);
        S += beta[k] * M[k];
    }
    const double Mi = i >= 0 && i < m ? M[i] : M[0];
    return SafeDivide(spec_ * S - beta[0] * M[0], M[0] + spec_ * (Mi - M[0]));
}

void BisectionFlash::EvaluateBasisProperties(int& basis, int n, double* properties)
{
    basis = Basis();
    for (int k = 0; k < n; ++k)
        properties[k] = basis == 0 ? 1.0 : BasisProperty(k + FlashFluid::kVapour, basis, P_, T_);
}

void BisectionFlash::SetFractionsFromSpec(double* fractions, int n, int basis, const double* properties) const
{
    if (n < 1) return;
    double rest = 1.0;
    for (int k = 0; k < n - 1; ++k) rest -= fractions[k];
    fractions[n - 1] = std::max(rest, 0.0);
    if (basis == 0) return;
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        fractions[k] = SafeDivide(fractions[k], properties[k]);
        sum += fractions[k];
    }
    for (int k = 0; k < n; ++k) fractions[k] = SafeDivide(fractions[k], sum);
}

// Returns the index of the phase in other whose composition equals that of the given phase of
// point, or kNoMatch.
int BisectionFlash::FindMatchingPhase(const BisectionPoint& other, const BisectionPoint& point, int phase) const
{
    if (!(point.Fraction(phase) > 0.0)) return kNoMatch;
    const double* a = point.Composition(phase);
    const int n = point.CompoundCount();
    for (int u = 0; u < kMaxPhases; ++u) {
        if (!(other.Fraction(u) > 0.0)) continue;
        const double* b = other.Composition(u);
        if (a == nullptr || b == nullptr || other.CompoundCount() != n) continue;
        bool match = true;
        for (int j = 0; j < n && match; ++j) {
            const double d = std::fabs(a[j] - b[j]);
            // Trace amounts are compared absolutely, larger ones to a relative 0.001: 0.4 matches
            // 0.4003 but not 0.4005.
            match = std::fabs(a[j]) <= matchTolerance_ ? d <= matchTolerance_ : d / std::fabs(a[j]) <= 0.001;
        }
        if (match) return u;
    }
    return kNoMatch;
}

// Computes the first liquid's composition from the feed, the K values and the trial fractions, and
// returns its sum minus 1. Zero means that the fractions satisfy the material balance. A factor
// common to all K values of a compound cancels out.
double BisectionFlash::ThreePhaseBalanceResidual(const double* fractions, int n) const
{
    if (n < 2) return kNoMatch;
    const std::vector<double>& z = feed_->Composition();
    const FlashPhase* liquid = fluid_->Phase(FlashFluid::kFirstLiquid);
    if (liquid == nullptr || liquid->K() == nullptr) return kNoMatch;
    double sum = -1.0;
    for (size_t j = 0; j < z.size(); ++j) {
        if (z[j] == 0.0) continue;
        double den = 0.0;
        for (int k = 0; k < n; ++k) {
            const FlashPhase* phase = fluid_->Phase(k + FlashFluid::kVapour);
            const double* K = phase != nullptr ? phase->K() : nullptr;
            den += fractions[k] * (K != nullptr ? K[j] : 1.0);
        }
        if (den == 0.0) return kNoMatch;
        sum += z[j] * liquid->K()[j] / den;
    }
    return sum;
}

// Rebuilds a two-compound split from the phases seen at both bracket ends, then bisects on the
// first liquid's fraction with the vapour held at spec_. Returns 0 when done or when there is
// nothing to do, and a negative code or kFlashTooManyPhases otherwise.
int BisectionFlash::AdjustBinaryThreePhase()
{
    const int m = std::min(fluid_->myEqmVLPhases, kMaxPhases);
    int basis = 0;
    double props[kMaxPhases] = {};
    EvaluateBasisProperties(basis, m, props);
    if (basis == 0) {
        const double vf = vapour_->Fraction();
        if (std::fabs(spec_ - vf) <= 1e-10) {
            int liquids = 0;
            for (int slot = FlashFluid::kFirstLiquid; slot <= fluid_->myEqmVLPhases + 1; ++slot)
                if (const FlashPhase* phase = fluid_->Phase(slot); phase != nullptr && phase->Fraction() != 0.0)
                    ++liquids;
            vapour_->SetFraction(spec_);
            for (int slot = FlashFluid::kFirstLiquid; slot <= fluid_->myEqmVLPhases + 1 && liquids > 0; ++slot) {
                FlashPhase* phase = fluid_->Phase(slot);
                if (phase == nullptr || phase->Fraction() == 0.0) continue;
                // The tiny remainder is shared evenly among the liquids: a surplus of 6e-11 over
                // two liquids adds 3e-11 to each, which keeps the total unchanged.
                phase->SetFraction(std::clamp(phase->Fraction() + (vf - spec_) / liquids, 0.0, 1.0));
            }
            return 0;
        }
    } else {
        double beta[kMaxPhases] = {};
        ReadMoleFractions(beta, m);
        double sum = 0.0;
        for (int k = 0; k < m; ++k) sum += beta[k] * props[k];
        if (std::fabs(SafeDivide(beta[0] * props[0], sum) - spec_) <= 1e-10) return 0;
    }
    // Ends this far apart do not describe the same three-phase temperature, so the split is left
    // as it is.
    if (std::fabs(upper_->temperature - lower_->temperature) >= 0.01) return 0;

    const bool upperVapour = upper_->Fraction(0) > 0.0;
    const bool lowerVapour = lower_->Fraction(0) > 0.0;
    // The vapour composition comes from the end that has vapour. If both or neither have it, the
    // end closer to spec_ is used, and a tie goes to the upper one.
    const BisectionPoint* ref = upper_.get();
    if (lowerVapour && !upperVapour)
        ref = lower_.get();
    else if (!(upperVapour && !lowerVapour) &&
             std::fabs(lower_->Fraction(0) - spec_) < std::fabs(upper_->Fraction(0) - spec_))
        ref = lower_.get();
    const int n = std::min(vapour_->CompoundCount(), ref->CompoundCount());
    std::copy_n(ref->Composition(0), n, vapour_->CompositionData());

    int liquids = 0;
    int matched[kMaxPhases];
    int matches = 0;
    for (int j = 1; j < kMaxPhases; ++j) {
        if (!(lower_->Fraction(j) > 0.0)) continue;
        FlashPhase* slot = fluid_->Phase(FlashFluid::kFirstLiquid + liquids);
        if (slot == nullptr) return -3;
        std::copy_n(lower_->Composition(j), n, slot->CompositionData());
        ++liquids;
        // Liquids found at both ends are noted here, so the loop over the upper end adds only
        // those not already taken from the lower one.
        const int u = FindMatchingPhase(*upper_, *lower_, j);
        if (u != kNoMatch) {
            if (matches >= 5) return -4;
            matched[matches++] = u;
        }
    }
    for (int u = 1; u < kMaxPhases; ++u) {
        if (!(upper_->Fraction(u) > 0.0)) continue;
        if (std::find(matched, matched + matches, u) != matched + matches) continue;
        FlashPhase* slot = fluid_->Phase(FlashFluid::kFirstLiquid + liquids);
        if (slot == nullptr) return -3;
        std::copy_n(upper_->Composition(u), n, slot->CompositionData());
        ++liquids;
    }
    fluid_->myEqmVLPhases = 1 + liquids;
    if (liquids > 2) return kFlashTooManyPhases;
    const int phases = 1 + liquids;

    const std::vector<double>& z = feed_->Composition();
    const double* y = vapour_->CompositionData();
    for (int k = 0; k < phases; ++k) {
        FlashPhase* phase = fluid_->Phase(k + FlashFluid::kVapour);
        if (phase == nullptr || phase->K() == nullptr) return -3;
    }
    for (int j = 0; j < n; ++j) {
        double G = 0.0;
        double lnK[kMaxPhases] = {};
        for (int k = 1; k < phases && z[static_cast<size_t>(j)] != 0.0; ++k) {
            const double x = fluid_->Phase(k + FlashFluid::kVapour)->Composition()[static_cast<size_t>(j)];
            // The floor of 1e-300 keeps the logarithm finite for a compound missing from one
            // phase.
            lnK[k] = std::log(std::max(x, 1e-300)) - std::log(std::max(y[j], 1e-300));
            G = std::max(G, lnK[k]);
        }
        for (int k = 0; k < phases; ++k) {
            FlashPhase* phase = fluid_->Phase(k + FlashFluid::kVapour);
            if (z[static_cast<size_t>(j)] == 0.0) {
                phase->K()[j] = 1.0;
                phase->LnK()[j] = 0.0;
            } else {
                // K values are scaled so that the largest is 1. With y 0.6 and liquids 0.2 and 0.9
                // they become 0.667, 0.222 and 1. The floor of -150 keeps them above zero, and so
                // the balance denominators too.
                phase->K()[j] = std::exp(std::max(lnK[k] - G, -150.0));
            }
        }
    }

    double f[kMaxPhases] = {};
    const double top = std::max(0.0, 1.0 - spec_);
    // Each call leaves its mole fractions in f, and write() stores whatever the latest call left
    // there. The order of the calls below therefore matters.
    auto residual = [&](double beta) {
        f[0] = spec_;
        f[1] = beta;
        SetFractionsFromSpec(f, phases, basis, props);
        return ThreePhaseBalanceResidual(f, phases);
    };
    const double f0 = residual(0.0);
    const double f1 = residual(top);
    auto write = [&]() {
        for (int k = 0; k < phases; ++k) {
            FlashPhase* phase = fluid_->Phase(k + FlashFluid::kVapour);
            phase->SetFraction(f[k]);
            phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        }
    };
    if (f0 * f1 <= 0.0) {
        double a = 0.0;
        double b = top;
        for (int it = 0;; ++it) {
            if (it >= 1000) return -10;
            const double mid = (a + b) / 2.0;
            const double r = residual(mid);
            if (std::fabs(r) < 1e-9) break;
            // When the interval can shrink no further, a looser residual of 1e-6 is still
            // accepted.
            if (b - a < 1e-14) {
                if (std::fabs(r) < 1e-6) break;
                return -10;
            }
            // A residual of opposite sign to the one at zero means the root lies below mid.
            if (Sign(r) == -Sign(f0))
                b = mid;
            else
                a = mid;
        }
        write();
    } else if (std::fabs(f0) < 1e-6 || std::fabs(f1) < 1e-6) {
        // Evaluated again because f still holds the fractions of the call at top, which may not be
        // the end that fits.
        residual(std::fabs(f0) < 1e-6 ? 0.0 : top);
        write();
    } else {
        return -8;
    }
    return 0;
}

// Passes failure codes through unchanged and turns a success into kFlashInconsistent when the
// fractions from the vapour slot on miss a sum of 1 by more than 1e-10.
int BisectionFlash::CheckFractionSum(int code) const
{
    if (code < 0 || fluid_ == nullptr) return code;
    double sum = 0.0;
    for (int slot = FlashFluid::kVapour; slot < fluid_->PhaseCount(); ++slot)
        if (const FlashPhase* phase = fluid_->Phase(slot)) sum += phase->Fraction();
    return std::fabs(sum - 1.0) <= 1e-10 ? code : kFlashInconsistent;
}

// Closes a search. The adjustment comes before the trivial-solution tests, because they must judge
// the compositions that are handed back, and the sum check comes last to cover the adjusted
// fractions.
int BisectionFlash::FinishSearch(int code, bool limitUsedUp)
{
    if (code >= 0 && limitUsedUp) code = kFlashIterationLimit;
    returnCode_ = code;
    AdjustToSpec();
    code = returnCode_;
    // The composition test alone cannot judge a single compound, nor a
    // package whose phases have models of their own; one root can.
    if (IsTrivialSolution(*fluid_) == 1 || (code >= 0 && PhasesShareOneRoot())) code = kFlashTrivialSolution;
    returnCode_ = CheckFractionSum(code);
    return returnCode_;
}

// True when vapour and first liquid agree in composition within 1e-7 and in molar volume within a
// relative 1e-6. A pure compound has equal compositions in a genuine split too, but its volumes
// then differ.
bool BisectionFlash::PhasesShareOneRoot()
{
    const FlashPhase* vapour = fluid_ != nullptr ? fluid_->Phase(FlashFluid::kVapour) : nullptr;
    const FlashPhase* liquid = fluid_ != nullptr ? fluid_->Phase(FlashFluid::kFirstLiquid) : nullptr;
    if (vapour == nullptr || liquid == nullptr || vapour->CompoundCount() != liquid->CompoundCount()) return false;
    const double* y = vapour->CompositionData();
    const double* x = liquid->CompositionData();
    if (y == nullptr || x == nullptr) return false;
    for (int i = 0; i < vapour->CompoundCount(); ++i)
        if (std::fabs(y[i] - x[i]) > 1e-7) return false;
    const double vV = BasisProperty(FlashFluid::kVapour, 1, vapour->Pressure(), vapour->Temperature());
    const double vL = BasisProperty(FlashFluid::kFirstLiquid, 1, liquid->Pressure(), liquid->Temperature());
    if (vV == kNotSetValue || vL == kNotSetValue || !(vV > 0.0) || !(vL > 0.0)) return false;
    return std::fabs(vV - vL) <= 1e-6 * std::max(vV, vL);
}

// Fails a run that began in retrograde mode without user initialisation and ended off target.
// Inside the two-phase range a miss of up to 100 times eps_ is allowed, at exactly 0 or 1 only
// eps_. With eps_ 5e-9, a miss of 1e-7 passes inside the range and fails at its edge.
int BisectionFlash::RetrogradeMiss(int code, double v, bool userInitialised, bool retroAtStart) const
{
    if (userInitialised || !retroAtStart) return code;
    const double m = std::fabs(v - target_);
    const bool edge = std::fabs(v) == 1.0 || v == 0.0;
    return (m > 100.0 * eps_ && !edge) || (m > eps_ && edge) ? kFlashFailed : code;
}
