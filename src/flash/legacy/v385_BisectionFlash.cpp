/*
 * Searches the temperature or the pressure at which a PT flash gives the specified vapour
 * fraction. Solve reads the specification, has Bracket walk from a start value until the target
 * lies between two evaluated points, narrows that bracket, and finally shifts the small remaining
 * difference between two phases. Trial states go through EvaluateAtState, which overwrites the
 * feed's pressure and temperature, the phases, myFracs and returnCode_, so the specification has
 * to be read before the first trial. The value compared is the vapour fraction on a molar,
 * standard-volume or mass basis, negated when integerA is set.
 */
#include "flash/legacy/v385_BisectionFlash.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

constexpr int kBracketIterations = 80;
// The count is tested before it is raised, so the search gives up one evaluation after the sixth
// trial outside the range.
constexpr int kOutOfRangeLimit = 5;

}  // namespace

v385_BisectionFlash::v385_BisectionFlash(const FlashCreationContext* context, const std::string& name, int sign)
    : v385_BasicFlashObject(context, name),
      myFracs(static_cast<size_t>(std::max(FlashOptions().phaseSlotLimit, 1)), 0.0),
      mySign(sign),
      myLower(std::make_unique<BisectionPoint>(1)),
      myUpper(std::make_unique<BisectionPoint>(1)),
      myTwoPhase(std::make_unique<BisectionPoint>(1))
{
    // Owned by this object and deleted in the destructor. It is null when no such flash class is
    // registered, and Solve then returns kFlashHelperMissing.
    myPTFlash = CreateFlashById(kPTClassId, this);
}

v385_BisectionFlash::~v385_BisectionFlash() { delete myPTFlash; }

int v385_BisectionFlash::Prepare(FlashPkgAccess* access)
{
    // The base has to run first, because it sets n_, which sizes the three points below.
    const int result = v385_BasicFlashObject::Prepare(access);
    if (myPTFlash != nullptr) myPTFlash->Prepare(access);
    for (BisectionPoint* point : {myLower.get(), myUpper.get(), myTwoPhase.get()}) point->Resize(n_);
    return result;
}

void v385_BisectionFlash::CopySettingsTo(const FlashSettings& source)
{
    v385_BasicFlashObject::CopySettingsTo(source);
    // The inner PT flash is held here and not by the base, so settings, like the package in
    // Prepare, must be passed on to it separately.
    if (myPTFlash != nullptr) myPTFlash->CopySettingsTo(source);
}

void v385_BisectionFlash::LetSettingInInnerFlashes(int id, double value)
{
    v385_BasicFlashObject::LetSettingInInnerFlashes(id, value);
    if (myPTFlash != nullptr) myPTFlash->LetSettingFrom(id, value, settings_);
}

int v385_BisectionFlash::Solve(FlashFluid& fluid, int initFlag, bool searchT)
{
    // Done ahead of the search, since the trials replace the feed's temperature and pressure.
    RecordSpecs(fluid);
    if (myPTFlash == nullptr) {
        returnCode_ = kFlashHelperMissing;
        return returnCode_;
    }
    int code = CheckFluid(fluid, 0, 1, 0, 0);
    returnCode_ = code;
    if (code != kFlashOk) return code;
    if (pkgAccess_ == nullptr || fluid.Phase(FlashFluid::kVapour) == nullptr) {
        returnCode_ = kFlashInconsistent;
        return returnCode_;
    }
    SetupRun(fluid);
    // With initFlag 0 the unknown starts at a fixed 300 or 100; otherwise it starts at the feed's
    // own value, which SetupRun has just read.
    if (initFlag == 0) {
        if (searchT)
            myDegK = 300.0;
        else
            myKpa = 100.0;
    }
    fluid.ResetAllCachedValues();
    if (debug_) LogHeader(initFlag, searchT);

    const double start = searchT ? myDegK : myKpa;
    const auto bracket = [&](int sign) { return searchT ? BracketT(start, sign) : BracketP(start, sign); };
    // The search with the opposite sign runs only if the first one fails. When both fail, the
    // start state is evaluated again so that the fluid holds that state and not the last trial;
    // the return code is set afterwards because the evaluation overwrites it.
    if (bracket(1) == 0 && bracket(-1) == 0) {
        bool failed = false;
        if (searchT) {
            myDegK = start;
            EvaluateAtState(myKpa, start, failed);
        } else {
            myKpa = start;
            EvaluateAtState(start, myDegK, failed);
        }
        returnCode_ = kFlashInitFailed;
        return returnCode_;
    }
    // Start halfway between the two-phase point and the bracket end on the
    // far side of the target, or mid-bracket.
    double& x = searchT ? myDegK : myKpa;
    const auto coordinate = [&](const BisectionPoint& p) { return searchT ? p.temperature : p.pressure; };
    if (coordinate(*myTwoPhase) > 0.0) {
        // The value rises with temperature and falls with pressure, so the side is chosen by
        // opposite comparisons. With a two-phase point of value 0.6 at 320, a target of 0.5 and a
        // lower end at 300, the temperature search starts at 310.
        const bool towardsLower = searchT ? myTarget < myTwoPhase->value : myTarget > myTwoPhase->value;
        x = 0.5 * (coordinate(*myTwoPhase) + coordinate(towardsLower ? *myLower : *myUpper));
    } else {
        x = 0.5 * (coordinate(*myLower) + coordinate(*myUpper));
    }
    if (debug_) Logger::Write("Main Iteration", logger_, kLogDebug);
    const int limit = Settings().iterationLimit;
    const double width = searchT ? 0.0001 : 0.005;
    int skipped = 0;
    int iter = 0;
    for (; iter < limit; ++iter) {
        bool failed = false;
        const double value = EvaluateAtState(myKpa, myDegK, failed);
        const int n = fluid.myEqmVLPhases;
        const double gap = coordinate(*myUpper) - coordinate(*myLower);
        if (debug_)
            Logger::Write(tov::CFormat(searchT ? "Iter %d : %d phase, fv-vspec = %g, Thigh-Tlow = %g"
                                               : "Iter %d : %d phase, fv-vspec = %g, Phigh-Plow = %g",
                                       iter, n, value - myTarget, gap),
                          logger_, kLogDebug);
        // A result still marked unstable is not accepted as the answer twice in a row; a third one
        // is judged like the others. The bracket is updated in either case.
        if (returnCode_ == kFlashUnstableAtPhaseLimit && skipped < 2) {
            ++skipped;
        } else {
            skipped = 0;
            if (std::fabs(value - myTarget) < myTolerance) break;
            // A narrow bracket ends the search only on a state with at least as many phases as
            // both ends. If the ends have one and two phases, a one-phase trial does not stop it,
            // and the result is taken from the two-phase side.
            if (std::fabs(gap) < width && n >= std::max(myLower->phaseCount, myUpper->phaseCount)) break;
        }
        // The next trial is chosen before the bracket takes in the present point, so NextTrial
        // works with the ends as they were. It is held in a separate variable because x is myDegK
        // or myKpa itself, which the update still has to read.
        const double next = NextTrial(x, value);
        if (searchT)
            UpdateBracketT(n, myKpa, myDegK, value);
        else
            UpdateBracketP(n, myKpa, myDegK, value);
        x = next;
    }
    code = returnCode_;
    if (pkgAccess_->LnFugCoefIsPrimary()) {
        const FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
        int present = 0;
        // Without a first liquid the distance is set to 1, so the fluid cannot pass for a trivial
        // solution.
        const double rms = liquid == nullptr ? 1.0
                                             : RmsCompositionDifference(myFeed->CompositionData(),
                                                                        liquid->CompositionData(),
                                                                        myVapour->CompositionData(), n_, &present,
                                                                        0.0001);
        if (rms < 0.0001 && present > 1) {
            if (debug_)
                Logger::Write(tov::CFormat("Converged to the trivial solution, RMS differences in composition = %g", rms),
                              logger_, kLogDebug);
            code = kFlashTrivialSolution;
        }
    }
    // A negative code is kept, as it tells more than the iteration limit would.
    if (code >= 0 && iter >= limit) code = kFlashIterationLimit;
    AdjustPhaseFractions();
    returnCode_ = code;
    return code;
}

void v385_BisectionFlash::LogHeader(int initFlag, bool searchT)
{
    Logger::Write(tov::CFormat("P = %g, T = %g", myKpa, myDegK) +
                      (initFlag == 1 ? ", Init from User K-value" : ", Init from internal Wilson's equation"),
                  logger_, kLogDebug);
    const FlashPhase* liquid = myFluid->Phase(FlashFluid::kFirstLiquid);
    Logger::Write(searchT ? "                      liquid       vapour"
                          : "                           liquid       vapour     Overall",
                  logger_, kLogDebug);
    for (int i = 0; i < n_; ++i) {
        const std::string name = CompoundNameForLog(i).substr(0, 20);
        const double xl = liquid != nullptr ? liquid->Composition()[static_cast<size_t>(i)] : 0.0;
        const double yv = myVapour->Composition()[static_cast<size_t>(i)];
        if (searchT)
            Logger::Write(tov::CFormat("%-12s%g %g", name.c_str(), xl, yv), logger_, kLogDebug);
        else
            Logger::Write(tov::CFormat("%s%g %g %g", name.c_str(), xl, yv, myFeed->Composition()[static_cast<size_t>(i)]),
                          logger_, kLogDebug);
    }
}

void v385_BisectionFlash::SetupRun(FlashFluid& fluid)
{
    const FlashSettings& s = Settings();
    myFluid = &fluid;
    // At most 5e-9, which is below the 1e-8 margin of the clamped target. A fraction of exactly 0
    // therefore misses a target of 1e-8 and is not taken for the bubble point.
    myTolerance = std::min(1e5 * s.secondTolerance, 5e-9);
    myVapour = fluid.Phase(FlashFluid::kVapour);
    myFeed = fluid.Phase(FlashFluid::kFeed);
    myKpa = myFeed->Pressure();
    myDegK = myFeed->Temperature();
    // The vapour's fraction on entry is the specification, and the first PT flash overwrites it.
    // The unclamped number is kept for AdjustPhaseFractions, which tests for exactly 1.
    mySpecFraction = myVapour->Fraction();
    // Targets of 0 and 1 are moved slightly inwards, since a whole one-phase region would meet
    // them and leave the boundary undetermined.
    myTarget = std::clamp(mySpecFraction, 1e-8, 0.99999999);
    if (s.integerA != 0) myTarget = -myTarget;
}

double v385_BisectionFlash::BasisWeight(int basis, int k)
{
    FlashPhase* phase = myFluid->Phase(k + FlashFluid::kVapour);
    if (phase == nullptr || pkgAccess_ == nullptr) return 0.0;
    // One cached package index serves every phase: the basis does not change within a run.
    return EvaluatePhaseProperty(phase->PhaseType(), phase->Configuration(), phase->ResultCache(), myKpa, myDegK,
                                 basis == 1 ? kStdVolume : kStdMolecularWeight, phase->CompositionData(),
                                 propertySlot_, *pkgAccess_);
}

double v385_BisectionFlash::EvaluateAtState(double kpa, double degK, bool& failed)
{
    myFeed->SetTemperature(degK);
    myFeed->SetPressure(kpa);
    myKpa = kpa;
    myDegK = degK;
    const int code = myPTFlash->Flash(*myFluid, 0);
    returnCode_ = code;
    std::fill(myFracs.begin(), myFracs.end(), 0.0);
    myFluid->GetPhaseFractions(0, myFracs.data(), static_cast<int>(myFracs.size()));
    // The two excepted codes still leave phases that can be used. On failure the returned 0.0
    // stands for no result, and only the flag tells it from a true zero.
    failed = code < 0 && code != kFlashUnstableAtPhaseLimit && code != kFlashIterationLimit;
    if (failed) return 0.0;
    const int basis = Settings().integerB;
    const int n = std::min(myFluid->myEqmVLPhases, static_cast<int>(myFracs.size()));
    if (basis == 1 || basis == 2) {
        propertySlot_ = -1;
        double sum = 0.0;
        for (int k = 0; k < n; ++k) {
            // Molar fractions become volume or mass fractions after the division by the sum: 0.5
            // and 0.5 with weights 20 and 60 give 10 and 30, so a vapour share of 0.25. Absent
            // phases need no property evaluation.
            if (myFracs[static_cast<size_t>(k)] > 0.0) myFracs[static_cast<size_t>(k)] *= BasisWeight(basis, k);
            sum += myFracs[static_cast<size_t>(k)];
        }
        if (sum != 0.0)
            for (int k = 0; k < n; ++k) myFracs[static_cast<size_t>(k)] /= sum;
    }
    double value = myFracs[0];
    if (Settings().integerA != 0) value = -value;
    if (debug_) {
        Logger::Write(tov::CFormat("PT-Flash : P = %g, T =%g %d phases", kpa, degK, n), logger_, kLogDebug);
        LogVector("Fracs", static_cast<int>(myFracs.size()), myFracs.data(), logger_, kLogDebug);
    }
    return value;
}

void v385_BisectionFlash::StoreBracketEnd(BisectionPoint& end, int phaseCount, double kpa, double degK, double value)
{
    end.pressure = kpa;
    end.temperature = degK;
    end.value = value;
    end.phaseCount = phaseCount;
}

void v385_BisectionFlash::UpdateBracketT(int phaseCount, double kpa, double degK, double value)
{
    // An end moves only inwards, and a value equal to the target moves neither end. The ends are
    // sorted by value and not by temperature, so they can lie the wrong way round until
    // IsBracketFoundT accepts them.
    if (value > myTarget && degK < myUpper->temperature)
        StoreBracketEnd(*myUpper, phaseCount, kpa, degK, value);
    else if (value < myTarget && degK > myLower->temperature)
        StoreBracketEnd(*myLower, phaseCount, kpa, degK, value);
    if (debug_)
        Logger::Write(tov::CFormat("Lower Point T, fv = %g, %g, Upper Point T, fv = %g, %g", myLower->temperature,
                                   myLower->value, myUpper->temperature, myUpper->value),
                      logger_, kLogDebug);
}

void v385_BisectionFlash::UpdateBracketP(int phaseCount, double kpa, double degK, double value)
{
    // Mirrors the temperature case: the fraction falls as pressure rises, so a value below the
    // target belongs to the upper end.
    if (value < myTarget && kpa < myUpper->pressure)
        StoreBracketEnd(*myUpper, phaseCount, kpa, degK, value);
    else if (value > myTarget && kpa > myLower->pressure)
        StoreBracketEnd(*myLower, phaseCount, kpa, degK, value);
    if (debug_)
        Logger::Write(tov::CFormat("Lower Point P, fv = %g, %gUpper Point P, fv = %g, %gCurrent     P, fv = %g, %g",
                                   myLower->pressure, myLower->value, myUpper->pressure, myUpper->value, kpa, value),
                      logger_, kLogDebug);
}

int v385_BisectionFlash::IsBracketFoundT() const
{
    // Both ends must have left their start marks of -1 and 1e10, and the slope must have the sign
    // of mySign. With mySign = 1, 0.2 at 300 and 0.7 at 320 pass; 0.7 at 300 and 0.2 at 320 give a
    // negative slope and do not.
    return myLower->temperature > 0.0 && myUpper->temperature < 100000.0 &&
           mySign * (myUpper->value - myLower->value) / (myUpper->temperature - myLower->temperature) > 0.0;
}

int v385_BisectionFlash::IsBracketFoundP() const
{
    return myLower->pressure > 0.0 && myUpper->pressure < 100000.0 &&
           mySign * (myUpper->value - myLower->value) / (myUpper->pressure - myLower->pressure) > 0.0;
}

void v385_BisectionFlash::StoreTwoPhase(int phaseCount, double kpa, double degK, double value)
{
    StoreTwoPhaseGuess(*myTwoPhase, myTolerance, phaseCount, kpa, degK, value);
}

int v385_BisectionFlash::BracketT(double degK0, int sign) { return Bracket(true, degK0, sign); }

int v385_BisectionFlash::BracketP(double kpa0, int sign) { return Bracket(false, kpa0, sign); }

// Steps away from x0 until the target is bracketed, and returns 1 then; a failed evaluation, too
// many trials out of range or the iteration limit return 0. Sign 1 walks the way in which the
// value should approach the target, -1 the other way. Everything stored by an earlier search is
// reset first, so a second attempt starts afresh.
int v385_BisectionFlash::Bracket(bool onT, double x0, int sign)
{
    if (debug_)
        Logger::Write(tov::CFormat(onT ? "Bracket T, t =%g, sign =%d" : "Bracket P, p =%g, sign =%d", x0, sign),
                      logger_, kLogDebug);
    const FlashSettings& s = Settings();
    const auto coordinate = [onT](BisectionPoint& point) -> double& {
        return onT ? point.temperature : point.pressure;
    };
    double& x = onT ? myDegK : myKpa;
    x = x0;
    myTwoPhase->value = -1.0;
    coordinate(*myTwoPhase) = -1.0;
    // Values that any evaluation replaces: the pressure search runs against
    // a falling fraction.
    myLower->value = onT ? -1e10 : 1e20;
    coordinate(*myLower) = -1.0;
    myUpper->value = onT ? 1e10 : -1e20;
    coordinate(*myUpper) = 1e10;
    const double low = onT ? s.realA : s.realC;
    const double high = onT ? s.realB : s.realD;
    int outOfRange = 0;
    double step = 0.0;  // added to T, or a factor on P
    for (int i = 0; i < kBracketIterations; ++i) {
        bool failed = false;
        const double value = EvaluateAtState(myKpa, myDegK, failed);
        if (failed) return 0;
        if (onT)
            UpdateBracketT(myFluid->myEqmVLPhases, myKpa, myDegK, value);
        else
            UpdateBracketP(myFluid->myEqmVLPhases, myKpa, myDegK, value);
        if (i == 0) {
            if (onT) {
                // The first evaluation fixes the direction for the whole search: with sign = 1 a
                // value not above the target steps up by 20, a larger one down by 20.
                step = value <= myTarget ? sign * 20.0 : sign * -20.0;
                if (debug_) Logger::Write(tov::CFormat("Fixed step del-T =%g", step), logger_, kLogDebug);
            } else {
                // Pressure moves by a factor, about 2.01 upwards or 0.50 downwards, and upwards
                // when the value is above the target with sign = 1.
                step = myTarget < value ? std::exp(0.7 * sign) : std::exp(-0.7 * sign);
                if (debug_) Logger::Write(tov::CFormat("Fixed step P multiplication factor =%g", step), logger_, kLogDebug);
            }
        } else if ((onT ? IsBracketFoundT() : IsBracketFoundP()) != 0) {
            return 1;
        }
        double trial = onT ? x + step : x * step;
        const double a = std::fabs(value);
        // Only a value strictly between the one-phase limits carries a slope; at 0 or 1 the
        // fraction is flat and a secant would mean nothing. The absolute value covers the negated
        // form.
        if (a > myTolerance && a < 1.0 - myTolerance) {
            const double known = coordinate(*myTwoPhase);
            if (known > 0.0) {
                // Secant through this point and the stored two-phase point. With 0.1 at 300, 0.3
                // at 320 and a target of 0.5 the slope is 0.01 and u is 20, so the trial is 340.
                // It replaces the fixed step only when it points the same way, and in temperature
                // it is capped at a quarter of x.
                double u = -(value - myTarget) / ((value - myTwoPhase->value) / (x - known));
                if (onT && u * step > 0.0) {
                    const double cap = 0.25 * x;
                    if (std::fabs(u) > cap) u = std::copysign(cap, u);
                    trial = x + u;
                    if (debug_)
                        Logger::Write(tov::CFormat("Over-ride the fixed step by the secant step, T(K) =%%%g", trial),
                                      logger_, kLogDebug);
                } else if (!onT && u * (step - 1.0) > 0.0) {
                    trial = x + u;
                    if (debug_)
                        Logger::Write(tov::CFormat("Over-ride the fixed step by the secant step, P(kPa) = %g", trial),
                                      logger_, kLogDebug);
                }
            }
            // Stored after the secant has been formed, because the secant needs the earlier point
            // and not the present one.
            StoreTwoPhase(myFluid->myEqmVLPhases, myKpa, myDegK, value);
        }
        if (outOfRange > kOutOfRangeLimit) return 0;
        // A trial outside the range is replaced by the midpoint between x and the limit, so the
        // search nears the limit without crossing it: from 400 with an upper limit of 500, a trial
        // of 520 becomes 450.
        if (trial < low) {
            trial = 0.5 * (x + low);
            ++outOfRange;
        } else if (trial > high) {
            trial = 0.5 * (x + high);
            ++outOfRange;
        }
        x = trial;
    }
    return 0;
}

// Finds the liquid whose K-values are nearest the vapour's, by the feed-weighted sum of (Kv / Kj -
// 1) squared. It returns an index counted from the vapour slot, and 1 when there are at most two
// phases or no K-values to compare.
int v385_BisectionFlash::ClosestPhaseToVapour() const
{
    const int n = myFluid->myEqmVLPhases;
    if (n <= 2) return 1;
    const double* z = myFeed->CompositionData();
    const double* Kv = myVapour->K();
    double best = 1e10;
    int index = 1;
    for (int j = 1; j < n; ++j) {
        const FlashPhase* phase = myFluid->Phase(j + FlashFluid::kVapour);
        if (phase == nullptr || phase->K() == nullptr || Kv == nullptr) continue;
        const double* Kj = phase->K();
        double d = 0.0;
        for (int i = 0; i < n_; ++i) {
            const double e = Kv[i] / Kj[i] - 1.0;
            d += z[i] * e * e;
        }
        // The margin of 0.001 keeps the lower index on near ties: 0.4995 does not displace 0.5000.
        if (d < best - 0.001) {
            best = d;
            index = j;
        }
    }
    return index;
}

// Molar amount to move from phase j to the vapour so that the vapour meets the specification on
// the chosen basis, with the other phases unchanged. A negative result moves material the other
// way.
double v385_BisectionFlash::VapourFractionCorrection(int j)
{
    const int basis = Settings().integerB;
    if (basis != 1 && basis != 2) return mySpecFraction - myVapour->Fraction();
    const int n = myFluid->myEqmVLPhases;
    propertySlot_ = -1;
    double S = 0.0;
    double w0 = 0.0;
    double wj = 0.0;
    for (int k = 0; k < n; ++k) {
        const FlashPhase* phase = myFluid->Phase(k + FlashFluid::kVapour);
        if (phase == nullptr) continue;
        const double w = BasisWeight(basis, k);
        S += phase->Fraction() * w;
        if (k == 0) w0 = w;
        if (k == j) wj = w;
    }
    const double s = mySpecFraction;
    // Solves w0 (F0 + c) = s (S + (w0 - wj) c) for c, F0 being the vapour's molar fraction. With
    // F0 = Fj = 0.5, w0 = 20, wj = 60 and s = 0.3, S is 40 and c = (12 - 10) / 32 = 0.0625; the
    // vapour then weighs 11.25 of 37.5, which is 0.3.
    return (s * S - w0 * myVapour->Fraction()) / ((wj - w0) * s + w0);
}

void v385_BisectionFlash::AdjustPhaseFractions()
{
    // Exactly 1 means all vapour, so the trace of liquid left by the clamped target is set to zero
    // in each liquid slot. Compositions are not touched, and the incipient liquid can still be
    // read.
    if (mySpecFraction == 1.0) {
        for (int slot = FlashFluid::kFirstLiquid; slot < myFluid->PhaseCount(); ++slot) {
            FlashPhase* phase = myFluid->Phase(slot);
            if (phase == nullptr) continue;
            phase->SetFraction(0.0);
            phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        }
        myVapour->SetFraction(1.0);
        myVapour->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        return;
    }
    const int j = ClosestPhaseToVapour();
    const double c = VapourFractionCorrection(j);
    FlashPhase* phase = myFluid->Phase(j + FlashFluid::kVapour);
    if (phase == nullptr) return;
    // Phase j gives up what the vapour gains, so the sum of the fractions is kept as long as
    // neither clamp acts.
    const double fj = std::clamp(phase->Fraction() - c, 0.0, 1.0);
    phase->SetFraction(fj);
    myVapour->SetFraction(std::clamp(myVapour->Fraction() + c, 0.0, 1.0));
    if (debug_) Logger::Write(tov::CFormat("Adjusted phase %d fraction = %g", j, fj), logger_, kLogDebug);
}
