/*
 * Keeps the equilibrium phases of a flash in their slots, seeds their K values and decides which
 * phase counts as the vapour. A K row is a ratio to the phase in slot myRefPhase, so a slot
 * exchange carries myRefPhase along, and a change to the reference's composition calls for new K
 * rows. Starting K come from the Wilson-type formula, existing compositions or ln phi; the
 * stability test may then place a trial phase, and the arranging and lumping steps name or merge
 * phases. Loop indices count from the vapour slot, so index k is slot k + kVapour. The event list
 * links separate calls: the arranging step records a vapour moved into an empty liquid slot, and a
 * later placement can undo that move.
 */
#include "flash/PhaseBookkeeping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "compounds/ChemicalFamilies.h"
#include "compounds/TOVPureComponent.h"
#include "flash/BasicFlashObject.h"
#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"
#include "flash/PhaseStability.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Means that no slot applies. It is negative, so a range test such as slot > kVapour rejects it
// without a test of its own.
constexpr int kNoSlot = -32767;
constexpr double kLnKFloor = -150.0;
constexpr int kSolidCO2PhaseIndex = 97;
// Water fractions of two phases that differ by this much or more make a
// water-rich/hydrocarbon-rich pair, never a vapour and its liquid by density.
constexpr double kWaterPairDifference = 0.1;
// Liquid slots that InitKFromPhases can seed one compound each.
constexpr int kMaxSeededSlots = 64;
// A placed trial keeps its ratio to a trace in the reference for a compound
// it holds at least at this fraction. With K 1 the new phase took the
// reference's amount of it: a TEG-rich trial (0.93 TEG) placed beside a CO-
// K2CO3 liquid holding 5e-13 TEG (APRD CO-TEG-benzene-K2CO3 at 142 K and
// 53.7 MPa) started as that liquid, converged onto it and the flash ended
// -2. Only the placement (and HoldTracesAgainstReference): the K of phases
// already present, set again against a new reference, stay 1 there. With
// the ratio the vapour of water-hexane 50/50 at 340 K took K 1.7e16 against
// near pure water (4.5e-17 hexane), and at 123.318247 kPa the two-phase
// flash stood on that pair, 6e-9 RT above the two liquids.
constexpr double kHeldByThePlacedTrial = 0.01;

// The comparison comes before the logarithm, so a K of zero, which a compound absent from the
// phase gives, yields -150 instead of minus infinity. The switch lies at exp(-150), about 7e-66; K
// 1e-6 is far above it and gives -13.8.
double LnKOf(double K) { return K < std::exp(kLnKFloor) ? kLnKFloor : std::log(K); }

// Configuration 2 is handed to the property calls as it is, and any other value becomes 0. Place
// sets the trial's configuration by the same rule.
int SelectorPhaseBookkeeping(const FlashPhase& phase) { return phase.Configuration() == 2 ? 2 : 0; }

// Last equilibrium slot that exists in the phase list.
int LastEqmSlotPhaseBookkeeping(const FlashFluid& fluid) { return std::min(fluid.myEqmVLPhases + 1, fluid.PhaseCount() - 1); }

// A null on either side counts as different, so a true result also proves both pointers usable.
// Callers rely on this before they swap phases or read one composition with the other's count.
bool SameCount(const FlashPhase* a, const FlashPhase* b)
{
    return a != nullptr && b != nullptr && a->CompoundCount() == b->CompoundCount();
}

// The phase's mass density, from its record when computed, else evaluated
// as the given type (and then cached when the type is the phase's own).
double MassDensity(FlashPhase& phase, FlashPkgAccess& access, int type)
{
    CachedPropValue* record = phase.Record(kStdMassDensity);
    // The record belongs to the phase's own type. A density asked for under another type, as
    // ArrangePhases does to compare phases as vapours, must be evaluated afresh.
    if (type == phase.PhaseType() && record != nullptr && record->IsComputed() &&
        record->GetDouble() != kNotSetValue)
        return record->GetDouble();
    int slot = -1;
    const double value = EvaluatePhaseProperty(type, SelectorPhaseBookkeeping(phase), phase.ResultCache(), phase.Pressure(),
                                               phase.Temperature(), kStdMassDensity, phase.CompositionData(), slot,
                                               access);
    // A value for another type is returned but not stored; otherwise a later call for the phase's
    // own type would read the density of the wrong model.
    if (type == phase.PhaseType() && value != kNotSetValue)
        phase.StoreCalculatedValue(kStdMassDensity, value, 0);
    return value;
}

}  // namespace

// --- records -----------------------------------------------------------------------

void FlashEventList::Add(int kind, double value, double value2, double value3)
{
    // Doubles the capacity when the list is full, giving 0, 1, 2, 4, 8. The lower bound of 1 gets
    // an empty list started, because twice zero stays zero.
    if (entries_.size() == entries_.capacity()) entries_.reserve(std::max<size_t>(2 * entries_.capacity(), 1));
    entries_.push_back({kind, value, value2, value3});
}

// Searches from the newest entry backwards and returns null when the kind was not recorded. The
// pointer leads into the vector, so an Add that grows the list makes it invalid.
const FlashEvent* FlashEventList::FindLast(int kind) const
{
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

FlashEventRing::FlashEventRing(int n)
{
    // A negative size gives an empty ring, which Push then leaves alone.
    entries_.resize(static_cast<size_t>(std::max(n, 0)));
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i] = {4, static_cast<double>(i), -32767.0, -32767.0};
}

void FlashEventRing::Push(const FlashEvent& event)
{
    if (entries_.empty()) return;
    // Advances first and writes afterwards, so position_ names the newest entry. In a ring of 3,
    // position 2 is followed by 0, which overwrites the entry there.
    position_ = position_ + 1 >= Size() ? 0 : position_ + 1;
    entries_[static_cast<size_t>(position_)] = event;
}

// The compositions form one block of rows_ times n_ values with row j starting at j * n_, and
// fractions_ has one entry per row. rows_, n_ and the two vectors must therefore change together,
// as Resize and EnsureRows do.
FlashStatePoint::FlashStatePoint(int n)
{
    n_ = std::max(n, 0);
    rows_ = kInitialRows;
    fractions_.assign(static_cast<size_t>(rows_), kNotSetValue);
    matrix_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(n_), kNotSetValue);
    scratch_.assign(static_cast<size_t>(n_ + 5), 0.0);
}

// Row starts depend on the compound count, so the rows are copied one by one into a new block.
// Going from 2 to 3 compounds moves row 1 from offset 2 to offset 3, which a plain resize would
// not do. Shrinking drops the last compounds, growing marks the new ones as not set, and the
// fractions stay.
void FlashStatePoint::Resize(int n)
{
    n = std::max(n, 0);
    if (n == n_) return;
    std::vector<double> grown(static_cast<size_t>(rows_) * static_cast<size_t>(n), kNotSetValue);
    const int keep = std::min(n, n_);
    for (int j = 0; j < rows_; ++j)
        std::copy_n(matrix_.begin() + static_cast<ptrdiff_t>(j) * n_, keep,
                    grown.begin() + static_cast<ptrdiff_t>(j) * n);
    // Sized in full before the count is recorded.
    scratch_.assign(static_cast<size_t>(n + 5), 0.0);
    // The new count is recorded last, because the copy above still needs the old n_ to find the
    // source rows.
    matrix_.swap(grown);
    n_ = n;
}

// Only grows, in steps of kRowStep. The compound count is unchanged, so existing rows keep their
// offsets, but pointers obtained from Composition may become invalid.
void FlashStatePoint::EnsureRows(int rows)
{
    if (rows <= rows_) return;
    int grown = rows_;
    while (grown < rows) grown += kRowStep;
    fractions_.resize(static_cast<size_t>(grown), kNotSetValue);
    matrix_.resize(static_cast<size_t>(grown) * static_cast<size_t>(n_), kNotSetValue);
    // Raised after both resizes, so the bounds checks never admit a row that is not allocated,
    // even if the second resize throws.
    rows_ = grown;
}

// Resets values but not sizes, so rows already grown can be filled again without an allocation.
void FlashStatePoint::Clear()
{
    spec1 = spec2 = pressure = temperature = enthalpy = entropy = kNotSetValue;
    phaseCount = 0;
    std::fill(fractions_.begin(), fractions_.end(), kNotSetValue);
    std::fill(matrix_.begin(), matrix_.end(), kNotSetValue);
}

// Null for a row outside the allocated range or when there are no compounds. The pointer holds
// until Resize or a growing EnsureRows moves the block.
double* FlashStatePoint::Composition(int j)
{
    return j >= 0 && j < rows_ && n_ > 0 ? matrix_.data() + static_cast<ptrdiff_t>(j) * n_ : nullptr;
}

const double* FlashStatePoint::Composition(int j) const
{
    return j >= 0 && j < rows_ && n_ > 0 ? matrix_.data() + static_cast<ptrdiff_t>(j) * n_ : nullptr;
}

// A row that does not exist reads the same as a phase whose fraction was never stored.
double FlashStatePoint::Fraction(int j) const
{
    return j >= 0 && j < rows_ ? fractions_[static_cast<size_t>(j)] : kNotSetValue;
}

void FlashStatePoint::SetFraction(int j, double beta)
{
    if (j < 0) return;
    EnsureRows(j + 1);
    fractions_[static_cast<size_t>(j)] = beta;
}

// A null x stores the fraction alone and still returns true; only a negative j is refused. When
// count is below n_, the remaining entries of the row keep their earlier values.
bool FlashStatePoint::StorePhase(int j, double beta, const double* x, int count)
{
    if (j < 0) return false;
    // Must come before the row pointer is taken, because it may grow the storage and move the
    // block.
    SetFraction(j, beta);
    double* row = Composition(j);
    if (row != nullptr && x != nullptr) std::copy_n(x, std::min(std::max(count, 0), n_), row);
    return true;
}

// --- small tests -------------------------------------------------------------------

double PhaseCompositionDistance(const double* a, const double* b, const double* reference, int count, int& largest,
                                double threshold)
{
    largest = -1;
    if (a == nullptr || b == nullptr || count <= 0) return 0.0;
    // The running maximum starts below zero, so the first counted compound sets largest even when
    // the two phases are identical. An index of -1 therefore means that no compound was counted.
    double sum = 0.0, biggest = -1.0;
    int counted = 0;
    for (int i = 0; i < count; ++i) {
        if (reference != nullptr && !(reference[i] > threshold)) continue;
        const double d = std::fabs(a[i] - b[i]);
        sum += d * d;
        ++counted;
        if (d > biggest) {
            biggest = d;
            largest = i;
        }
    }
    // Root mean square over the counted compounds, not over all: differences of 0.03 and 0.04 give
    // sqrt(0.0025 / 2), about 0.035, however many traces were passed over.
    return counted > 0 ? std::sqrt(sum / counted) : 0.0;
}

// Mean distance of K from 1 over the compounds the phase holds; K of 1.2 and 0.9 give 0.15. A
// result of 0 can also mean that nothing was counted, so the caller has to look at counted as
// well.
double TrivialKMeasure(int n, int& counted, const double* x, const double* K)
{
    counted = 0;
    if (x == nullptr || K == nullptr) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        if (x[i] > 1e-10) {
            sum += std::fabs(K[i] - 1.0);
            ++counted;
        }
    return counted > 0 ? sum / counted : 0.0;
}

// The test is written as a negated "within", so a K that is not a number makes the answer 0. A
// null K also answers 0, while n of zero answers 1.
int AreKValuesTrivial(double tolerance, int n, const double* K)
{
    if (K == nullptr) return 0;
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(K[i] - 1.0) <= tolerance)) return 0;
    return 1;
}

// Bounds each compound separately instead of an average, so one deviating compound is enough for
// 0. As above, a value that is not a number counts as a difference.
int CompositionsWithin(double tolerance, int n, const double* a, const double* b)
{
    if (a == nullptr || b == nullptr) return 0;
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(a[i] - b[i]) <= tolerance)) return 0;
    return 1;
}

// Compounds the feed does not hold are passed over, since their entries need not agree. With a
// null feed each compound is compared. Fractions play no part.
int SamePhases(const FlashPhase& a, const FlashPhase& b, const double* feed)
{
    if (a.CompoundCount() != b.CompoundCount() || a.PhaseType() != b.PhaseType()) return 0;
    const double* x = a.CompositionData();
    const double* y = b.CompositionData();
    for (int i = 0; i < a.CompoundCount(); ++i) {
        if (feed != nullptr && !(feed[i] > 0.0)) continue;
        if (!(std::fabs(x[i] - y[i]) <= 1e-5)) return 0;
    }
    return 1;
}

// The most mixed phase is the one whose largest mole fraction is smallest. The search starts at
// the vapour slot, so first or second can be 0. Largest fractions of 0.9, 0.5 and 0.7 give first 1
// and second 2. Returns how many were found; an index without a phase is -1.
int MostMixedLiquids(const FlashFluid& fluid, int count, int& first, int& second)
{
    first = second = -1;
    double best1 = 100.0, best2 = 100.0;
    const int last = std::min(count, fluid.PhaseCount() - FlashFluid::kVapour);
    for (int k = 0; k < last; ++k) {
        const FlashPhase* phase = fluid.PresentPhase(k + FlashFluid::kVapour);
        if (phase == nullptr || phase->CompoundCount() < 1) continue;
        const double largest = *std::max_element(phase->Composition().begin(), phase->Composition().end());
        if (largest < best1) {
            // The former best becomes the runner-up before it is overwritten; otherwise a phase
            // seen early would be lost when a better one follows.
            second = first;
            best2 = best1;
            first = k;
            best1 = largest;
        } else if (largest < best2) {
            second = k;
            best2 = largest;
        }
    }
    return (first >= 0 ? 1 : 0) + (second >= 0 ? 1 : 0);
}

int BuiltInCompoundIndex(const FlashPkgAccess& access, int i) { return access.BuiltInCompoundIndex(i); }

// Sorts the present liquids by rising mass density with repeated neighbour exchanges until a pass
// changes nothing. Empty slots are stepped over and stay where they are: 1000, empty, 700 becomes
// 700, empty, 1000. Returns 1 when something moved, which tells the caller that slot numbers it
// held may now name other phases.
int FlashFluid::SortLiquidPhases(FlashPkgAccess& access)
{
    // Up to two equilibrium phases means at most one liquid beside the vapour slot, so there is
    // nothing to order.
    if (myEqmVLPhases <= 2) return 0;
    const int last = LastEqmSlotPhaseBookkeeping(*this);
    auto presentLiquid = [this](int s) {
        const FlashPhase* p = Phase(s);
        return p != nullptr && p->PhaseType() == FlashPhase::kTypeLiquid && p->Fraction() > 0.0;
    };
    int moved = 0;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        int previous = -1;
        for (int s = kFirstLiquid; s <= last; ++s) {
            if (!presentLiquid(s)) continue;
            if (previous >= 0) {
                FlashPhase& a = *Phase(previous);
                FlashPhase& b = *Phase(s);
                if (a.CompoundCount() == b.CompoundCount() &&
                    MassDensity(a, access, a.PhaseType()) > MassDensity(b, access, b.PhaseType())) {
                    a.Swap(b);
                    // The exchange moves contents between slots, so the reference index has to
                    // follow its phase. The K rows then still refer to the same composition.
                    if (myRefPhase == previous)
                        myRefPhase = s;
                    else if (myRefPhase == s)
                        myRefPhase = previous;
                    swapped = true;
                    moved = 1;
                }
            }
            // After an exchange the denser phase sits in s, so it goes on being compared upwards
            // within the same pass.
            previous = s;
        }
    }
    return moved;
}

// --- PhaseBookkeeper ---------------------------------------------------------------

PhaseBookkeeper::PhaseBookkeeper() = default;
PhaseBookkeeper::~PhaseBookkeeper() = default;

// Tested before each message is built, so the formatting, and above all the dump of a whole fluid,
// costs nothing when debug output is off.
bool PhaseBookkeeper::Debug() const { return logger != nullptr && logger->Enabled(kLogDebug); }

void PhaseBookkeeper::LogDebug(const std::string& text) const { Logger::Write(text, logger, kLogDebug); }

// Compounds at or below this amount count as absent in the K formulas and in the composition
// index.
double PhaseBookkeeper::CompositionTolerance() const
{
    return settings != nullptr ? settings->compositionTolerance : 1e-10;
}

// A composition set by the owner takes precedence over the feed's. The result can be null when
// there is neither, so callers check it.
const double* PhaseBookkeeper::FlashComposition(const FlashFluid& fluid) const
{
    if (flashComposition != nullptr) return flashComposition;
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    return feed != nullptr ? feed->CompositionData() : nullptr;
}

// Without a list from the owner, one is created on first use and kept, so an exchange recorded by
// ArrangePhases is still there when Place looks for it.
FlashEventList& PhaseBookkeeper::Events()
{
    if (events != nullptr) return *events;
    if (!ownEvents_) ownEvents_ = std::make_unique<FlashEventList>();
    return *ownEvents_;
}

PhaseStability& PhaseBookkeeper::Tester()
{
    if (tester != nullptr) return *tester;
    if (!ownTester_) ownTester_ = std::make_unique<PhaseStability>(logger);
    // The stand-in tester follows the flash's stability settings; it only
    // reads them.
    if (settings != nullptr) ownTester_->SetSettings(const_cast<StabTestSettings*>(&settings->stability));
    return *ownTester_;
}

// The object's own trial is created once and reused, so n has an effect on the first call only.
// Its contents last until the next stability test writes to it.
FlashPhase& PhaseBookkeeper::Trial(int n)
{
    if (trial != nullptr) return *trial;
    if (!ownTrial_) ownTrial_ = std::make_unique<FlashPhase>(n, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
    return *ownTrial_;
}

bool PhaseBookkeeper::LnPhiPrimary() { return access != nullptr && access->LnFugCoefIsPrimary(); }

// The phase serves as its own parent and hands back its own fraction, because only its relation to
// the reference is to be set anew. When there is no reference with the same compound count, r is
// null.
void PhaseBookkeeper::SetKAgainstReference(FlashFluid& fluid, FlashPhase& phase, double held)
{
    const FlashPhase* reference = fluid.GetReferencePhase();
    const double* r = SameCount(reference, &phase) ? reference->CompositionData() : nullptr;
    phase.InitFromParent(phase, r, phase.Fraction(), CompositionTolerance(), held);
}

// Applies the rule for placed trials to a phase that already has a slot. The earlier K are kept
// aside and compared exactly, so true tells the caller that the row really changed.
bool PhaseBookkeeper::HoldTracesAgainstReference(FlashFluid& fluid, int slot)
{
    FlashPhase* phase = fluid.Phase(slot);
    if (phase == nullptr || phase->K() == nullptr) return false;
    const int n = phase->CompoundCount();
    heldBefore_.assign(phase->K(), phase->K() + n);
    SetKAgainstReference(fluid, *phase, kHeldByThePlacedTrial);
    return !std::equal(heldBefore_.begin(), heldBefore_.end(), phase->K());
}

bool PhaseBookkeeper::HoldEveryRatioAgainstReference(FlashFluid& fluid, int slot)
{
    FlashPhase* phase = fluid.Phase(slot);
    const FlashPhase* reference = fluid.GetReferencePhase();
    // The reference itself is refused, because its own row has to stay at K 1 and ln K 0.
    if (phase == nullptr || phase == reference || phase->K() == nullptr || phase->LnK() == nullptr ||
        !SameCount(reference, phase))
        return false;
    const int n = phase->CompoundCount();
    const double* x = phase->CompositionData();
    const double* r = reference->CompositionData();
    double* K = phase->K();
    double* lnK = phase->LnK();
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        // A ratio needs both amounts. Where either is zero the present K and ln K stay, since a
        // quotient would be zero or undefined.
        if (!(x[i] > 0.0) || !(r[i] > 0.0)) continue;
        // K is derived from the bounded ln K so that the two rows agree. For x 0.02 against a
        // reference trace of 1e-12 the ratio is 2e10 and ln K is 23.7.
        const double t = LnKOf(x[i] / r[i]);
        changed = changed || t != lnK[i];
        lnK[i] = t;
        K[i] = std::exp(t);
    }
    return changed;
}

// Needed whenever the reference's composition may have changed, as after a trial lands in its slot
// or after lumping; rows left alone would still be ratios to the old composition.
void PhaseBookkeeper::RecomputeAllK(FlashFluid& fluid)
{
    const int last = LastEqmSlotPhaseBookkeeping(fluid);
    for (int s = FlashFluid::kVapour; s <= last; ++s)
        if (FlashPhase* phase = fluid.Phase(s)) SetKAgainstReference(fluid, *phase);
}

// Exchanges contents, not slots: a pointer taken before the call still names the same slot but now
// finds the other phase there. Callers that move a phase between the vapour and a liquid slot set
// the phase types afterwards. Unequal compound counts or equal slots leave all as it was.
void PhaseBookkeeper::ExchangeSlots(FlashFluid& fluid, int a, int b)
{
    FlashPhase* pa = fluid.Phase(a);
    FlashPhase* pb = fluid.Phase(b);
    if (!SameCount(pa, pb) || a == b) return;
    pa->Swap(*pb);
    if (fluid.myRefPhase == a)
        fluid.myRefPhase = b;
    else if (fluid.myRefPhase == b)
        fluid.myRefPhase = a;
}

// The liquid is the reference with K 1, and the vapour gets K = (Pc / P) exp(5.42 (1 - Tc / T)).
// At T equal to Tc the exponential is 1, so Pc 5000 and P 1000 give K 5. Water uses its vapour
// pressure over P instead, and compounds at or below the tolerance in list get K 1.
void PhaseBookkeeper::InitKFromWilson(int mode, const double* list, double P, double T, FlashPhase& liquid,
                                      FlashPhase& vapour)
{
    if (access == nullptr) return;
    const int n = std::min(liquid.CompoundCount(), vapour.CompoundCount());
    double* Kv = vapour.K();
    double* lnKv = vapour.LnK();
    double* Kl = liquid.K();
    double* lnKl = liquid.LnK();
    if (Kv == nullptr || lnKv == nullptr || Kl == nullptr || lnKl == nullptr) return;
    const double tol = CompositionTolerance();
    int water = -1, co2 = -1;
    for (int i = 0; i < n; ++i) {
        const int builtIn = BuiltInCompoundIndex(*access, i);
        if (builtIn == kWaterSpecialRow && water < 0) water = i;
        if (builtIn == kCarbonDioxideSpecialRow && co2 < 0) co2 = i;
        double K;
        if (list != nullptr && list[i] <= tol) {
            K = 1.0;
        } else if (builtIn == kWaterSpecialRow) {
            K = WaterVapourPressure(T) / P;
        } else {
            double Tc = 0.0, Pc = 0.0;
            access->GetCriticalTP(i, Tc, Pc);
            K = (Pc / P) * BoundedExp(5.42 * (1.0 - Tc / T));
        }
        Kv[i] = K;
        lnKv[i] = LnKOf(K);
        Kl[i] = 1.0;
        // The liquid's ln K row is cleared in mode 1 only; in any other mode the caller has to see
        // to it.
        if (mode == 1) lnKl[i] = 0.0;
    }
    // Carbon dioxide dissolves in a water-rich liquid far beyond what its
    // critical constants suggest.
    if (list != nullptr && water >= 0 && co2 >= 0 && list[water] > tol && list[co2] > tol && list[water] > 0.5) {
        // Runs after the loop so that it replaces the general K of carbon dioxide, and only where
        // water is more than half of list. With T 300 and P 1000, ln K is 20.057 - 8.137 - 6.908 =
        // 5.01, so K is about 150.
        const double lnK = 20.057 - 2440.98 / T - std::log(P);
        lnKv[co2] = lnK;
        Kv[co2] = ClampedExp(lnK);
    }
}

double PhaseBookkeeper::CompositionIndex(const double* x, double fraction) const
{
    double index = fraction < 0.005 ? 1.0 : 0.0;
    if (x == nullptr) return index;
    const double tol = CompositionTolerance();
    // Without a flash composition the phase is measured against its own compounds, so the penalty
    // of 2 for an absent compound cannot arise.
    const double* z = flashComposition != nullptr ? flashComposition : x;
    const int n = compoundCount_ > 0 ? compoundCount_ : (access != nullptr ? access->CompoundCount() : 0);
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (z[i] > tol) ++m;
    if (m == 0) return index;
    for (int i = 0; i < n; ++i) {
        if (!(z[i] > tol)) continue;
        index += x[i] > tol ? std::fabs(x[i] - 1.0 / m) : 2.0;
    }
    return index;
}

// Returns 1 when K were taken from compositions already in the fluid, and 0 when they were
// estimated or when the slots do not fit together. Both ways also choose myRefPhase, so a
// reference set earlier is lost.
int PhaseBookkeeper::InitKFromPhases(FlashFluid& fluid, const double* list, double T, double P)
{
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed == nullptr) return 0;
    const int n = feed->CompoundCount();
    compoundCount_ = n;
    const int lastEqm = LastEqmSlotPhaseBookkeeping(fluid);
    if ((initFlags & 2) != 0) {
        double best = 1e10;
        int reference = FlashFluid::kFirstLiquid;
        for (int s = FlashFluid::kFirstLiquid; s <= lastEqm; ++s) {
            const FlashPhase* liquid = fluid.Phase(s);
            if (liquid == nullptr || liquid->CompoundCount() != n) continue;
            // The fraction is passed as 1 so that the small-phase penalty stays out and the
            // liquids compete on composition alone.
            const double index = CompositionIndex(liquid->CompositionData(), 1.0);
            if (index < best) {
                best = index;
                reference = s;
            }
        }
        fluid.myRefPhase = reference;
        const FlashPhase* ref = fluid.Phase(reference);
        if (!SameCount(ref, feed)) return 0;
        const double* xr = ref->CompositionData();
        for (int s = FlashFluid::kVapour; s <= lastEqm; ++s) {
            FlashPhase* phase = fluid.Phase(s);
            if (phase == nullptr || phase->CompoundCount() != n || phase->K() == nullptr) continue;
            const double* x = phase->CompositionData();
            double* K = phase->K();
            double* lnK = phase->LnK();
            for (int i = 0; i < n; ++i) {
                // A compound absent from the reference gets K 1, avoiding a division by zero. One
                // absent from the phase alone gets K 0, with ln K held at the floor of -150.
                K[i] = xr[i] != 0.0 ? x[i] / xr[i] : 1.0;
                lnK[i] = LnKOf(K[i]);
            }
        }
        return 1;
    }

    fluid.myRefPhase = FlashFluid::kFirstLiquid;
    FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    if (!SameCount(liquid, vapour) || liquid->CompoundCount() != n) return 0;
    InitKFromWilson(1, list, P, T, *liquid, *vapour);
    const double* Kv = vapour->K();
    if (Kv == nullptr || access == nullptr) return 0;

    const double* z = FlashComposition(fluid);
    const double tol = CompositionTolerance();
    std::array<int, kMaxSeededSlots> used{};
    int usedCount = 0;
    auto isUsed = [&](int i) {
        return std::find(used.begin(), used.begin() + usedCount, i) != used.begin() + usedCount;
    };
    // Water, when the feed holds it, seeds the first slot after the first liquid, because a
    // separate water-rich liquid is the likeliest extra one. The flag ends this after one try;
    // later slots take the least volatile compound not yet used, that is, the one with the
    // smallest vapour K.
    bool waterTried = false;
    for (int s = FlashFluid::kFirstLiquid + 1; s <= lastEqm; ++s) {
        FlashPhase* slot = fluid.Phase(s);
        if (slot == nullptr || slot->CompoundCount() != n || slot->K() == nullptr) continue;
        int seed = -1;
        if (!waterTried) {
            waterTried = true;
            for (int i = 0; i < n && seed < 0; ++i)
                if (BuiltInCompoundIndex(*access, i) == kWaterSpecialRow && z != nullptr && z[i] > tol) seed = i;
        }
        if (seed < 0) {
            double smallest = HUGE_VAL;
            for (int i = 0; i < n; ++i)
                if (z != nullptr && z[i] > tol && !isUsed(i) && Kv[i] < smallest) {
                    smallest = Kv[i];
                    seed = i;
                }
        }
        double* K = slot->K();
        double* lnK = slot->LnK();
        // With no compound left to seed, the slot starts from the vapour's K instead of keeping
        // whatever its rows held before.
        if (seed < 0 || usedCount >= kMaxSeededSlots) {
            std::copy_n(Kv, n, K);
            std::copy_n(vapour->LnK(), n, lnK);
            continue;
        }
        used[static_cast<size_t>(usedCount++)] = seed;
        double Tc = 0.0, Pc = 0.0;
        access->GetCriticalTP(seed, Tc, Pc);
        for (int i = 0; i < n; ++i) {
            // Describes a nearly pure liquid of the seed: a huge K for it and a tiny one for the
            // rest. Tc 600, T 300, P 1000 and Pc 5000 give 1e6 * 2 * 0.2 = 4e5, ln K 12.9, against
            // -13.8 for the others.
            K[i] = i == seed ? 1e6 * (Tc / T) * (P / Pc) : 1e-6;
            lnK[i] = LnKOf(K[i]);
        }
    }
    return 0;
}

// Works in two passes: the K rows first hold the phases' ln phi, then become K = phi of the
// reference over phi of the phase. count is the number of equilibrium phases, the vapour included,
// so the last slot is count + 1. The model is chosen by slot, vapour or liquid, not by the type
// stored in the phase.
void PhaseBookkeeper::KValuesFromLnPhi(int count, FlashFluid& fluid, double P, double T)
{
    if (access == nullptr) return;
    const int refSlot = fluid.myRefPhase;
    const int last = std::min(count + 1, fluid.PhaseCount() - 1);
    // The reference must be among the phases evaluated here.
    if (refSlot < FlashFluid::kVapour || refSlot > last) return;
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed == nullptr) return;
    const int n = feed->CompoundCount();
    for (int s = FlashFluid::kVapour; s <= last; ++s) {
        FlashPhase* phase = fluid.Phase(s);
        if (phase == nullptr || phase->CompoundCount() != n || phase->K() == nullptr) continue;
        const int type = s == FlashFluid::kVapour ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid;
        const double* lnPhi =
            access->CalcLnFugCoef(type, phase->ResultCache(), P, T, SelectorPhaseBookkeeping(*phase), phase->CompositionData());
        if (lnPhi == nullptr) return;
        std::transform(lnPhi, lnPhi + n, phase->K(), FlashPkgAccess::LnPhiForK);
    }
    FlashPhase* reference = fluid.Phase(refSlot);
    if (reference == nullptr || reference->CompoundCount() != n || reference->K() == nullptr) return;
    const double* z = FlashComposition(fluid);
    const double tol = CompositionTolerance();
    const FlashProcessOptions& o = FlashOptions();
    // This is the reference's own K row, used as storage for its ln phi. The loop passes the
    // reference over, because it must not be overwritten while other phases still read it.
    const double* lnPhiRef = reference->K();
    for (int s = FlashFluid::kVapour; s <= last; ++s) {
        FlashPhase* phase = fluid.Phase(s);
        if (phase == nullptr || phase == reference || phase->CompoundCount() != n || phase->K() == nullptr) continue;
        double* K = phase->K();
        double* lnK = phase->LnK();
        for (int i = 0; i < n; ++i) {
            if (z != nullptr && z[i] > tol) {
                // With ln phi 0.5 in the reference and -1.5 in the phase, ln K is 2 and K is 7.39,
                // provided the clamp leaves the value as it is. The clamp keeps an extreme
                // difference from producing an unusable K.
                const double t = SmoothClamp(lnPhiRef[i] - K[i], o.clampStart, o.clampLimit);
                K[i] = BoundedExp(t);
                lnK[i] = t;
            } else {
                K[i] = 1.0;
                lnK[i] = 0.0;
            }
        }
    }
    // Only now may the reference row give up its ln phi and take the values that a ratio to itself
    // has.
    std::fill_n(reference->K(), n, 1.0);
    std::fill_n(reference->LnK(), n, 0.0);
}

// On entry, replace 1 allows an unstable liquid trial to take the place of the liquid with the
// largest Gibbs energy when no slot is free; on return, 1 means that this happened. The result is
// kNoSlot when nothing was added and otherwise the receiving slot, except after a replacement,
// when it is the index counted from the vapour.
int PhaseBookkeeper::IsStableFluid(FlashFluid& fluid, int& replace)
{
    // With the test switched off, both slot members are still reset, so a caller does not act on
    // the values of an earlier test. replace is left as it came.
    if (stabilityMode == 0) {
        newPhaseSlot = kNoSlot;
        movedOutOfVapourSlot = kNoSlot;
        return kNoSlot;
    }
    if (logEntry && Debug()) {
        LogDebug("Entering BasicFlashObject::IsStableFluid()");
        if (flash != nullptr) LogDebug(flash->PrintFluid(fluid, "", fluid.PhaseCount() - 1));
    }
    return Place(fluid, replace, false);
}

// Starts the test from a given trial. Replacing an existing liquid is ruled out here, so the local
// replace serves only to fill the parameter.
int PhaseBookkeeper::IsStableFluidSimple(FlashFluid& fluid)
{
    if (stabilityMode == 0) {
        newPhaseSlot = kNoSlot;
        movedOutOfVapourSlot = kNoSlot;
        return kNoSlot;
    }
    int replace = 0;
    return Place(fluid, replace, true);
}

// Runs the stability test and finds a slot for the phase it returns. A liquid trial tries an empty
// liquid slot, then a new one, then a permitted replacement, then undoing an earlier vapour move.
// A vapour trial goes to the vapour slot, after a present vapour has been moved to an empty liquid
// slot where there is one.
int PhaseBookkeeper::Place(FlashFluid& fluid, int& replace, bool simple)
{
    newPhaseSlot = kNoSlot;
    movedOutOfVapourSlot = kNoSlot;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (access == nullptr || feed == nullptr) return kNoSlot;
    const int n = feed->CompoundCount();
    PhaseStability& test = Tester();
    FlashPhase& newPhase = Trial(n);
    newPhase.SetConfiguration(feed->Configuration() == 2 ? 2 : 0);
    const int entryReplace = replace;

    int stable;
    if (simple) {
        stable = test.TestStabilityFromTrial(*access, fluid, newPhase, request);
        // Copied out before the tester's value is cleared, so that the request carries the slot to
        // the caller and the next test starts without it.
        if (request != nullptr) request->referenceSlot = test.ReferenceSlot();
        test.ClearReferenceSlot();
    } else {
        stable = test.TestStability(*access, fluid, newPhase, request);
    }
    if (stable == PhaseStability::kStable) {
        replace = 0;
        return kNoSlot;
    }

    int32_t* code = Code();
    // Kept because the code becomes -2 for any unstable fluid, even when the trial finds a slot.
    // It is put back only where an unstable fluid without room is accepted.
    const int32_t previousCode = *code;
    int receiving = kNoSlot;
    int result = kNoSlot;
    const bool trialIsVapour = newPhase.PhaseType() == FlashPhase::kTypeVapour;
    if (!trialIsVapour) {
        // L is the number of liquid slots in use. With three equilibrium phases and a vapour slot
        // it is 2, so slots 4 and then 3 are searched for an empty liquid. If both are filled,
        // slot 5 is opened, provided that three liquids are allowed and the fluid has that slot.
        const int L = fluid.myEqmVLPhases - (fluid.Phase(FlashFluid::kVapour) != nullptr ? 1 : 0);
        for (int s = std::min(L + 2, fluid.PhaseCount() - 1); s >= FlashFluid::kFirstLiquid; --s) {
            const FlashPhase* liquid = fluid.Phase(s);
            if (liquid != nullptr && liquid->Fraction() == 0.0) {
                receiving = s;
                break;
            }
        }
        if (receiving == kNoSlot && fluid.myMaxLiqPhases >= L + 1 && fluid.Phase(L + 3) != nullptr) {
            receiving = L + 3;
            ++fluid.myEqmVLPhases;
        }
        if (receiving == kNoSlot && !simple && newPhase.PhaseType() == FlashPhase::kTypeLiquid && entryReplace == 1) {
            const int index = test.LiquidWithLargestGibbs(fluid);
            if (index != kNoSlot && fluid.Phase(index + FlashFluid::kVapour) != nullptr) {
                // The receiving slot and the reported value differ here: the trial goes to index +
                // kVapour, while the caller gets the plain index.
                receiving = index + FlashFluid::kVapour;
                replace = 1;
                result = index;
            }
        }
        if (receiving == kNoSlot) {
            // ArrangePhases may have put a liquid-like vapour into an empty liquid slot. Moving it
            // back to the vapour slot frees that liquid slot for the trial, so no phase has to be
            // given up.
            const FlashEvent* exchange = Events().FindLast(FlashEventList::kVapourToEmptyLiquid);
            const int slot = exchange != nullptr ? static_cast<int>(exchange->value) : kNoSlot;
            FlashPhase* other = fluid.Phase(slot);
            FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
            if (slot > FlashFluid::kVapour && SameCount(other, vapour)) {
                ExchangeSlots(fluid, slot, FlashFluid::kVapour);
                vapour->SetPhaseType(FlashPhase::kTypeVapour);
                other->SetPhaseType(FlashPhase::kTypeLiquid);
                receiving = slot;
            }
        }
    } else {
        FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
        if (vapour != nullptr) {
            if (vapour->Fraction() > 0.0) {
                int target = kNoSlot;
                const FlashPhase* first = fluid.Phase(FlashFluid::kFirstLiquid);
                const FlashPhase* second = fluid.Phase(FlashFluid::kFirstLiquid + 1);
                // The first liquid slot is passed over when it is the reference, even if empty;
                // the second is tried instead.
                if (SameCount(first, vapour) && first->Fraction() <= 0.0 &&
                    fluid.myRefPhase != FlashFluid::kFirstLiquid) {
                    target = FlashFluid::kFirstLiquid;
                    // The vapour's new slot lies beyond the slots counted so far, so the count is
                    // raised; otherwise loops over the equilibrium phases would miss it.
                    if (fluid.myEqmVLPhases == 1) fluid.myEqmVLPhases = 2;
                } else if (SameCount(second, vapour) && second->Fraction() <= 0.0) {
                    target = FlashFluid::kFirstLiquid + 1;
                    if (fluid.myEqmVLPhases == 2) fluid.myEqmVLPhases = 3;
                }
                if (target != kNoSlot) {
                    ExchangeSlots(fluid, FlashFluid::kVapour, target);
                    FlashPhase& moved = *fluid.Phase(target);
                    moved.SetPhaseType(FlashPhase::kTypeLiquid);
                    // The phase is now a liquid in another slot, so its K are set against the
                    // reference again. The slot is then reported, so that the caller can follow
                    // where its former vapour went.
                    SetKAgainstReference(fluid, moved);
                    movedOutOfVapourSlot = target;
                    if (Debug()) LogDebug("Found an unstable vapour, relocate existing vap as liq");
                }
            } else if (fluid.myEqmVLPhases == 2 && SameCount(fluid.Phase(FlashFluid::kFirstLiquid + 1), vapour)) {
                ExchangeSlots(fluid, FlashFluid::kVapour, FlashFluid::kFirstLiquid + 1);
                fluid.myEqmVLPhases = 3;
            }
            receiving = FlashFluid::kVapour;
        }
    }

    *code = -2;
    if (receiving != kNoSlot) {
        FlashPhase& target = *fluid.Phase(receiving);
        // Looked up after the exchanges above, which may have moved the reference to another slot.
        // The trial joins with fraction 0, so the material balance still holds until the next
        // solution gives it an amount.
        const FlashPhase* reference = fluid.GetReferencePhase();
        const double* r = SameCount(reference, &newPhase) ? reference->CompositionData() : nullptr;
        // The trial's own traces of what the reference holds keep their
        // ratio only where ln phi carries the model: for UNIQUAC H2S-CO-TEG-
        // ammonia at 157 K and 64.5 MPa the floored K turned a -3 into -17.
        target.InitFromParent(newPhase, r, 0.0, CompositionTolerance(), kHeldByThePlacedTrial, LnPhiPrimary());
        // The trial has overwritten the reference, so the K of all the other phases refer to a
        // composition that no longer exists. Setting the rows anew covers a moved vapour too, so
        // its slot is no longer reported.
        if (receiving == fluid.myRefPhase) {
            RecomputeAllK(fluid);
            movedOutOfVapourSlot = kNoSlot;
        }
        if (result == kNoSlot) result = receiving;
    } else {
        if (Debug()) LogDebug("phase is unstable but there is no room to add another liquid.");
        // With this option a fluid that is unstable but has no room is reported just like a stable
        // one: the earlier code returns, and neither a slot nor a replacement is announced.
        if (FlashOptions().acceptMinus2 != 0) {
            *code = previousCode;
            result = kNoSlot;
            replace = 0;
            if (Debug()) LogDebug("Assume phase is stable ");
        }
    }
    newPhaseSlot = result;
    return result;
}

// Two liquids converged with the vapour slot empty and the test found a
// third: replacing the liquid of largest G lost a phase the equilibrium
// holds (RK N2-propanol-water-toluene-MEA at 138 K and 98 MPa lost the
// MEA-water liquid to an MEA-rich trial, and answered -2 at G/RT -28.500
// where the other compound order found -28.902 with three phases). A dense
// phase on the one root of both models can be carried in the vapour slot.
bool PhaseBookkeeper::FillEmptyVapourSlot(FlashFluid& fluid, FlashPhase& trial, int moved, bool offRoot)
{
    // moved names the slot that will take the trial. If it is the vapour slot, the trial goes
    // there directly; otherwise the liquid in moved goes to the vapour slot and leaves its own to
    // the trial. A false return comes before any change to the fluid.
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    FlashPhase* liquid = fluid.Phase(moved);
    if (access == nullptr || fluid.myMaxLiqPhases < 2 || !SameCount(vapour, &trial) || vapour->Fraction() > 0.0 ||
        moved < FlashFluid::kVapour || moved > FlashFluid::kVapour + fluid.myMaxLiqPhases || !SameCount(liquid, vapour))
        return false;
    // Every permitted liquid slot has to hold a present phase. If one is empty, the trial can go
    // there and the vapour slot is not needed.
    for (int s = FlashFluid::kFirstLiquid; s <= FlashFluid::kVapour + fluid.myMaxLiqPhases; ++s)
        if (!SameCount(fluid.Phase(s), vapour) || !(fluid.Phase(s)->Fraction() > 0.0)) return false;
    // The two modes complement each other. Normally the phase bound for the vapour slot must have
    // the same Gibbs energy under both models; with offRoot it must be an existing liquid that
    // fails this very test.
    if (offRoot ? moved == FlashFluid::kVapour || VapourModelKeepsGibbs(*liquid)
                : !VapourModelKeepsGibbs(moved == FlashFluid::kVapour ? trial : *liquid))
        return false;
    if (moved != FlashFluid::kVapour) {
        ExchangeSlots(fluid, FlashFluid::kVapour, moved);
        vapour->SetPhaseType(FlashPhase::kTypeVapour);
    }
    FlashPhase& target = *fluid.Phase(moved);
    // Taken after the exchange, because the liquid that went to the vapour slot may be the
    // reference and its index has moved with it.
    const FlashPhase* reference = fluid.GetReferencePhase();
    const double* r = SameCount(reference, &trial) ? reference->CompositionData() : nullptr;
    target.InitFromParent(trial, r, 0.0, CompositionTolerance());
    target.SetPhaseType(moved == FlashFluid::kVapour ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid);
    fluid.myEqmVLPhases = std::max(fluid.myEqmVLPhases, 3);
    if (Debug()) LogDebug(tov::CFormat("The trial liquid takes slot %d, the vapour slot filled", moved));
    return true;
}

// Returns an index counted from the vapour slot, or -1 unless exactly two phases are present,
// neither of them is skip, and both have a usable density. At equal densities the lower index
// wins, which leaves a phase already in the vapour slot where it is.
int PhaseBookkeeper::LighterOfTwoLiquidLikePhases(FlashFluid& fluid, int m, int skip)
{
    int present[2] = {-1, -1};
    int count = 0;
    for (int k = 0; k < m; ++k) {
        const FlashPhase* phase = fluid.Phase(k + FlashFluid::kVapour);
        if (phase == nullptr || !(phase->Fraction() > 0.0)) continue;
        if (k == skip || count == 2) return -1;
        present[count++] = k;
    }
    if (count != 2) return -1;
    FlashPhase& a = *fluid.Phase(present[0] + FlashFluid::kVapour);
    FlashPhase& b = *fluid.Phase(present[1] + FlashFluid::kVapour);
    if (!SameCount(&a, &b)) return -1;
    const int water = access->FindWaterIndex();
    // Water fractions of 0.02 and 0.95 differ by 0.93, so the pair is taken as two liquids and
    // neither becomes the vapour, whatever their densities.
    if (water >= 0 && water < a.CompoundCount() &&
        std::fabs(a.CompositionData()[water] - b.CompositionData()[water]) >= kWaterPairDifference)
        return -1;
    const double rhoA = MassDensity(a, *access, a.PhaseType());
    const double rhoB = MassDensity(b, *access, b.PhaseType());
    if (rhoA == kNotSetValue || rhoB == kNotSetValue || !(rhoA > 0.0) || !(rhoB > 0.0))
        return -1;
    return rhoB < rhoA ? present[1] : present[0];
}

// A vapour moved to a liquid slot is evaluated as a liquid from then on.
// Where the package's liquid is another model than its vapour (an activity
// liquid beside an ideal gas) or another root, that raises the phase's Gibbs
// energy sum x ln phi: a phase that would leave the equilibrium it was found
// at stays a (dense) vapour.
bool PhaseBookkeeper::LiquidModelRaisesGibbs(FlashPhase& phase) const
{
    double vapour = 0.0, liquid = 0.0;
    // When either model gives no usable ln phi the answer is false, and the callers then let the
    // move to a liquid slot go ahead.
    if (!GibbsOfBothRoots(phase, vapour, liquid)) return false;
    return liquid > vapour + kRelabelGibbsTolerance;
}

// A liquid moved to the vapour slot is evaluated as a vapour from then on:
// only where that is the root it was found at do its ln f stay as found.
bool PhaseBookkeeper::VapourModelKeepsGibbs(FlashPhase& phase) const
{
    double vapour = 0.0, liquid = 0.0;
    // Here the same false has the opposite effect: a phase that cannot be evaluated both ways is
    // not put into the vapour slot on the strength of this test.
    if (!GibbsOfBothRoots(phase, vapour, liquid)) return false;
    return std::fabs(vapour - liquid) <= kRelabelGibbsTolerance;
}

// Asks only whether the vapour model gives a usable ln phi for each compound the phase holds; the
// sum itself is dropped.
bool PhaseBookkeeper::HasVapourRoot(FlashPhase& phase) const
{
    double g = 0.0;
    const double* x = phase.CompositionData();
    return access != nullptr && x != nullptr && phase.CompoundCount() > 0 &&
           SumXLnPhi(FlashPhase::kTypeVapour, phase, x, false, g);
}

// Sums at the phase's pressure and temperature but for the composition x, which may be a trial
// mixture. ln x is needed when different compositions are compared; for one composition under two
// models it cancels and is left out. Absent compounds are skipped, as ln 0 would spoil the sum,
// and one undefined ln phi makes the whole result fail.
bool PhaseBookkeeper::SumXLnPhi(int type, const FlashPhase& phase, const double* x, bool withLnX, double& g) const
{
    const int n = phase.CompoundCount();
    const double* lnPhi =
        access->CalcLnFugCoef(type, nullptr, phase.Pressure(), phase.Temperature(), phase.Configuration(), x);
    if (lnPhi == nullptr) return false;
    g = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!(x[i] > 0.0)) continue;
        if (lnPhi[i] == kUndefinedValue || !std::isfinite(lnPhi[i])) return false;
        g += x[i] * (withLnX ? std::log(x[i]) + lnPhi[i] : lnPhi[i]);
    }
    return true;
}

bool PhaseBookkeeper::LumpRaisesGibbs(FlashPhase& a, FlashPhase& b) const
{
    const int n = a.CompoundCount();
    const double fa = a.Fraction(), fb = b.Fraction();
    if (access == nullptr || n < 1 || b.CompoundCount() != n || !(fa > 0.0) || !(fb > 0.0)) return false;
    thread_local std::vector<double> lumped;
    lumped.resize(static_cast<size_t>(n));
    const double* xa = a.CompositionData();
    const double* xb = b.CompositionData();
    const double s = fa + fb;
    // Mean weighted by phase amount: fractions 0.3 and 0.1 holding 0.2 and 0.6 of a compound give
    // (0.06 + 0.06) / 0.4 = 0.3.
    for (int i = 0; i < n; ++i) lumped[static_cast<size_t>(i)] = (fa * xa[i] + fb * xb[i]) / s;
    // sum x (ln x + ln phi): G/RT of a mole of the phase, less sum x ln P.
    double ga = 0.0, gb = 0.0, gm = 0.0;
    if (!SumXLnPhi(a.PhaseType(), a, xa, true, ga) || !SumXLnPhi(b.PhaseType(), b, xb, true, gb) ||
        !SumXLnPhi(FlashPhase::kTypeLiquid, a, lumped.data(), true, gm))
        return false;
    // As lumped, before the two phases left are polished: the most the lump
    // can cost.
    const double rise = s * gm - fa * ga - fb * gb;
    if (Debug()) LogDebug(tov::CFormat("Lumping the pair raises G/RT by %g", rise));
    return rise > kLumpGibbsTolerance;
}

bool PhaseBookkeeper::GibbsOfBothRoots(FlashPhase& phase, double& vapour, double& liquid) const
{
    const double* x = phase.CompositionData();
    if (access == nullptr || x == nullptr || phase.CompoundCount() < 1) return false;
    return SumXLnPhi(FlashPhase::kTypeVapour, phase, x, false, vapour) &&
           SumXLnPhi(FlashPhase::kTypeLiquid, phase, x, false, liquid);
}

// Runs on converged phases. It looks for the phase that is vapour-like and brings it to the vapour
// slot; if none is, it moves the present vapour to an empty liquid slot or, where there is no
// room, may lump two phases. True means that phases were lumped, so amounts and compositions are
// no longer the converged ones. keepRoots protects phases that would lose the root they converged
// on.
bool PhaseBookkeeper::ArrangePhases(FlashFluid& fluid, int maxPhases, bool keepRoots)
{
    if (access == nullptr) return false;
    const int m = std::min({fluid.myEqmVLPhases, maxPhases, fluid.PhaseCount() - FlashFluid::kVapour});
    if (m < 1) return false;
    const bool debug = Debug();
    TOVPropertyPackage* package = access->GetPackage();

    // For this one package a phase can turn out to be solid carbon dioxide. Its index is kept so
    // that it is neither taken for a vapour nor lumped, and each exchange below that moves it has
    // to update the index.
    int solidCO2 = -1;
    if (package != nullptr && package->PropertyPackageName() == "ZADEvoreVI2") {
        for (int k = 0; k < m && solidCO2 < 0; ++k) {
            FlashPhase* phase = fluid.Phase(k + FlashFluid::kVapour);
            if (phase == nullptr || phase->Configuration() != 0) continue;
            if (package->ComputeLnFugCoefAtState(phase->Pressure(), phase->Temperature(), phase->PhaseType(),
                                                 phase->CompositionData(), 0) == kSolidCO2PhaseIndex)
                solidCO2 = k;
        }
    }

    int candidate = -1;
    int vapourMethod = -1;
    for (int k = 0; k < m; ++k) {
        if (k == solidCO2) continue;
        FlashPhase* phase = fluid.Phase(k + FlashFluid::kVapour);
        if (phase == nullptr) continue;
        if (skipEmpty == 1 && !(phase->Fraction() > 0.0)) continue;
        int method = -1;
        const int id = access->IdentifyPhase(*phase, 99, method);
        // The method that identified the vapour slot's phase is remembered, because the lumping
        // further down is considered only for methods 0 to 3.
        if (k == 0) vapourMethod = method;
        if (id != FlashPkgAccess::kIdentifiedVapour) continue;
        if (candidate < 0) {
            candidate = k;
            // With two phases at most, a vapour-like phase already in the vapour slot settles the
            // matter, and the second need not be examined.
            if (maxPhases == 2 && k == 0) break;
            continue;
        }
        FlashPhase& best = *fluid.Phase(candidate + FlashFluid::kVapour);
        // Both densities are evaluated as vapour so that the ratio compares like with like. At 50
        // against 60 the ratio is 0.83 and the lighter phase takes over. From 0.9995 upwards, a
        // present phase still displaces an empty candidate, unless a weak identification method
        // meets a ratio between 1 and 1.005.
        const double ratio = MassDensity(*phase, *access, FlashPhase::kTypeVapour) /
                             MassDensity(best, *access, FlashPhase::kTypeVapour);
        if (ratio < 0.9995) {
            candidate = k;
        } else if (!(best.Fraction() > 0.0) && phase->Fraction() > 0.0) {
            const bool weakMethod =
                method == FlashPkgAccess::kMethodZFactor || method == FlashPkgAccess::kMethodExternalEquation;
            if (!(weakMethod && ratio >= 1.0 && ratio <= 1.005)) candidate = k;
        }
    }

    // Two phases, neither of them vapour-like by its own identification, and
    // not a water-rich/hydrocarbon-rich pair: the lighter of them is the
    // vapour. Without this rule a dense gas beside its incipient liquid near
    // the critical point leaves the vapour slot empty, and every
    // vapour-fraction result jumps to 0 while two phases remain. Three
    // phases, or a pair that differs in water, keep the rules above.
    bool lighterIsVapour = false;
    if (candidate < 0) {
        const int lighter = LighterOfTwoLiquidLikePhases(fluid, m, solidCO2);
        // A liquid the vapour model has no root for would leave the vapour
        // slot without ln phi: it stays a liquid.
        if (lighter >= 0 && (lighter == 0 || HasVapourRoot(*fluid.Phase(lighter + FlashFluid::kVapour))) &&
            (!keepRoots || lighter == 0 || VapourModelKeepsGibbs(*fluid.Phase(lighter + FlashFluid::kVapour)))) {
            candidate = lighter;
            lighterIsVapour = true;
            if (debug) LogDebug(tov::CFormat("Two liquid-like phases: the lighter, phase %d, is the vapour", lighter));
        }
    }

    bool lumped = false;
    if (lighterIsVapour && candidate == 0) {
        // Already in the vapour slot.
    } else if (candidate > 0 && !(fluid.Phase(FlashFluid::kVapour)->Fraction() > 0.0 &&
                                  LiquidModelRaisesGibbs(*fluid.Phase(FlashFluid::kVapour)))) {
        // The former occupant of the vapour slot becomes a liquid by this exchange. That is why
        // the condition above refuses it when a present occupant would gain Gibbs energy under the
        // liquid model.
        const int slot = candidate + FlashFluid::kVapour;
        ExchangeSlots(fluid, FlashFluid::kVapour, slot);
        fluid.Phase(FlashFluid::kVapour)->SetPhaseType(FlashPhase::kTypeVapour);
        fluid.Phase(slot)->SetPhaseType(FlashPhase::kTypeLiquid);
        if (solidCO2 == 0) solidCO2 = candidate;
        // The former vapour now sits at index candidate, so the count must reach at least
        // candidate + 1 to include it.
        fluid.myEqmVLPhases = std::max(fluid.myEqmVLPhases, candidate + 1);
        if (debug)
            LogDebug(tov::CFormat("Swap phase 0 <-> %d (VLEqmPhaseCount=%d)", candidate, fluid.myEqmVLPhases));
        Events().Add(FlashEventList::kVapourLikeMoved, 2.0);
    } else if (candidate < 0 && fluid.Phase(FlashFluid::kVapour) != nullptr &&
               fluid.Phase(FlashFluid::kVapour)->Fraction() > 0.0) {
        // The first two liquid slots are searched even with a limit of two phases: a limit of 2 or
        // 3 ends at slot 4, a limit of 4 at slot 5.
        const int lastSlot = std::min(std::max(maxPhases - 1, 2) + 2, fluid.PhaseCount() - 1);
        int empty = kNoSlot;
        for (int s = FlashFluid::kFirstLiquid; s <= lastSlot && empty == kNoSlot; ++s) {
            const FlashPhase* phase = fluid.Phase(s);
            if (SameCount(phase, fluid.Phase(FlashFluid::kVapour)) && !(phase->Fraction() > 0.0)) empty = s;
        }
        if (empty != kNoSlot && !LiquidModelRaisesGibbs(*fluid.Phase(FlashFluid::kVapour))) {
            ExchangeSlots(fluid, FlashFluid::kVapour, empty);
            fluid.Phase(FlashFluid::kVapour)->SetPhaseType(FlashPhase::kTypeVapour);
            fluid.Phase(empty)->SetPhaseType(FlashPhase::kTypeLiquid);
            if (solidCO2 == 0) solidCO2 = empty - FlashFluid::kVapour;
            // A slot number is one more than the number of phases up to it, so slot 4 needs a
            // count of 3.
            fluid.myEqmVLPhases = std::max(fluid.myEqmVLPhases, empty - 1);
            if (debug)
                LogDebug(tov::CFormat("Swap phase 0 <-> %d (VLEqmPhaseCount=%d)", empty - FlashFluid::kVapour,
                                      fluid.myEqmVLPhases));
            // The slot number is recorded because Place reads it back when a later liquid trial
            // finds no room and the vapour has to return.
            Events().Add(FlashEventList::kVapourToEmptyLiquid, static_cast<double>(empty));
        } else if (maxPhases > 2 && vapourMethod >= 0 && vapourMethod <= 3) {
            // a and b are the two most evenly mixed phases, the vapour slot included. If one of
            // them is the vapour, it is lumped into the other. If both are liquids, say 1 and 2,
            // the liquid in slot 4 is merged into slot 3 and the vapour moves to slot 4. Either
            // way the vapour slot ends up empty.
            int a = -1, b = -1;
            if (MostMixedLiquids(fluid, m, a, b) < 2) {
                if (debug)
                    LogDebug("It is likely that the Vapour is liquid like, but there is no room for another liquid, "
                             "no further action taken");
            } else if (keepRoots && VapourModelKeepsGibbs(*fluid.Phase(FlashFluid::kVapour)) &&
                       ((a != 0 && b != 0) || LumpRaisesGibbs(*fluid.Phase(a + FlashFluid::kVapour),
                                                              *fluid.Phase(b + FlashFluid::kVapour)))) {
                // Lumping two converged phases, two liquids to give the
                // vapour a liquid slot or the vapour into a liquid it is no
                // near copy of, loses an equilibrium phase for a label: where
                // its vapour root is the root it was converged on, the three
                // phases keep the three slots. A vapour that lumps at a
                // negligible rise of G still goes, and the two phases left
                // are polished.
                if (debug)
                    LogDebug("The Vapour is liquid like on its own root: no phases are lumped");
            } else {
                FlashPhase& pa = *fluid.Phase(a + FlashFluid::kVapour);
                FlashPhase& pb = *fluid.Phase(b + FlashFluid::kVapour);
                int largest = -1;
                // The distance serves the log messages only and does not influence whether the
                // pair is lumped.
                const double d = PhaseCompositionDistance(pa.CompositionData(), pb.CompositionData(),
                                                          FlashComposition(fluid), pa.CompoundCount(), largest,
                                                          CompositionTolerance());
                Events().Add(FlashEventList::kLiquidLikeVapourLumped, static_cast<double>(a + FlashFluid::kVapour));
                if (a == solidCO2 || b == solidCO2) {
                    if (debug)
                        LogDebug("It is likely that the Vapour is liquid like, but with solid phase presence, there "
                                 "is no room for another liquid");
                } else if (!SameCount(&pa, &pb)) {
                    // nothing can be mixed
                } else if (a == 0) {
                    pb.LumpFrom(pa);
                    lumped = true;
                    if (debug)
                        LogDebug(tov::CFormat("Vapour is liquid like, lump it with the liquid phase %d "
                                              "(comp diff = %g)",
                                              b + FlashFluid::kVapour, d));
                } else if (b != 0) {
                    pa.LumpFrom(pb);
                    const int emptied = b + FlashFluid::kVapour;
                    // Slot b was emptied by the lump, so the liquid-like vapour can take it. The
                    // exchange has to follow the lump, or it would be merged in place of the
                    // liquid.
                    ExchangeSlots(fluid, FlashFluid::kVapour, emptied);
                    fluid.Phase(FlashFluid::kVapour)->SetPhaseType(FlashPhase::kTypeVapour);
                    fluid.Phase(emptied)->SetPhaseType(FlashPhase::kTypeLiquid);
                    lumped = true;
                    if (debug)
                        LogDebug(tov::CFormat("Vapour is liquid like, lump the two liquid phases %d and %d together "
                                              "(comp diff = %g) and move the vapour phase into empty slot",
                                              a + FlashFluid::kVapour, emptied, d));
                } else {
                    pa.LumpFrom(pb);
                    lumped = true;
                    if (debug)
                        LogDebug(tov::CFormat("Vapour is liquid like, lump it withe the liquid phase %d "
                                              "(comp diff = %g)",
                                              a + FlashFluid::kVapour, d));
                }
            }
        }
    }

    const int solidSlot = solidCO2 >= 0 ? solidCO2 + FlashFluid::kVapour : kNoSlot;
    // Where two liquids are allowed, solid carbon dioxide is kept in the second liquid slot. The
    // count is raised to 3 so that this slot belongs to the equilibrium phases.
    if (solidSlot != kNoSlot && solidSlot != FlashFluid::kFirstLiquid + 1 && fluid.myMaxLiqPhases > 1) {
        ExchangeSlots(fluid, solidSlot, FlashFluid::kFirstLiquid + 1);
        fluid.myEqmVLPhases = std::max(fluid.myEqmVLPhases, 3);
    }
    // A lump may have changed the reference's composition, so every K row is set anew, not just
    // those of the two phases involved.
    if (lumped) RecomputeAllK(fluid);
    return lumped;
}

// Merges present phases whose compositions agree within 1e-5 for each compound and returns the
// number of merges. When fractions is given, it is the working set that counts and is indexed from
// the vapour slot; the phases' own fractions are brought into line with it. keepVapourFirst other
// than 0 ignores the input copy when choosing which phase stays.
int PhaseBookkeeper::LumpSimilarPhases(FlashFluid& fluid, double* fractions, int keepVapourFirst)
{
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (access == nullptr || feed == nullptr) return 0;
    const int n = feed->CompoundCount();
    const double* z = FlashComposition(fluid);
    const double tol = CompositionTolerance();
    int presentCompounds = 0;
    for (int i = 0; i < n && z != nullptr; ++i)
        if (z[i] > tol) ++presentCompounds;
    // With a single compound the vapour and the liquid have the same composition by nature, so
    // equal compositions would prove nothing.
    if (presentCompounds < 2 || !LnPhiPrimary()) return 0;

    const bool debug = Debug();
    const int count = std::min(fluid.myEqmVLPhases, fluid.PhaseCount() - FlashFluid::kVapour);
    auto fractionOf = [&](int k) {
        return fractions != nullptr ? fractions[k] : fluid.Phase(k + FlashFluid::kVapour)->Fraction();
    };
    auto setFraction = [&](int k, double beta) {
        fluid.Phase(k + FlashFluid::kVapour)->SetFraction(beta);
        if (fractions != nullptr) fractions[k] = beta;
    };
    int lumps = 0;
    for (int a = 0; a < count; ++a) {
        FlashPhase* pa = fluid.Phase(a + FlashFluid::kVapour);
        if (pa == nullptr || pa->CompoundCount() != n) continue;
        // Empty phases carry nothing to lump (and an emptied one would be
        // found again after every move).
        if (!(fractionOf(a) > 0.0)) continue;
        for (int b = a + 1; b < count; ++b) {
            FlashPhase* pb = fluid.Phase(b + FlashFluid::kVapour);
            if (pb == nullptr || pb->CompoundCount() != n) continue;
            if (!(fractionOf(b) > 0.0)) continue;
            if (!CompositionsWithin(0.00001, n, pa->CompositionData(), pb->CompositionData())) continue;
            const double fa = fractionOf(a), fb = fractionOf(b);
            if (a > 0) {
                // LumpFrom is given no fractions, so the working values have to be in the phases
                // before the merge. Two liquids are merged without a density test.
                pa->SetFraction(fa);
                pb->SetFraction(fb);
                pa->LumpFrom(*pb);
                if (fractions != nullptr) {
                    fractions[a] = fa + fb;
                    fractions[b] = 0.0;
                }
                ++lumps;
                continue;
            }
            // From here on a is the vapour slot. Equal compositions with different densities are a
            // vapour and a liquid on separate roots and both stay. Densities of 500 and 501 differ
            // by 0.002 of their mean and are kept apart; 500 and 500.4 differ by 0.0008 and are
            // merged.
            const double ra = MassDensity(*pa, *access, pa->PhaseType());
            const double rb = MassDensity(*pb, *access, pb->PhaseType());
            const double mean = 0.5 * (ra + rb);
            if (mean != 0.0 && std::fabs(ra - rb) / mean > 0.001) {
                if (debug)
                    LogDebug(tov::CFormat("*** phases %d and %d has the similar composition but distinct Z, do not "
                                          "lump them.",
                                          b, 0));
                continue;
            }
            if (debug) LogDebug(tov::CFormat("***lump phases %d and %d", b, 0));
            bool liquidKeeps;
            const FlashPhase* inputVapour = inputCopy != nullptr ? inputCopy->Phase(FlashFluid::kVapour) : nullptr;
            const FlashPhase* inputLiquid =
                inputCopy != nullptr ? inputCopy->Phase(b + FlashFluid::kVapour) : nullptr;
            // With an input copy, the phase that had the larger fraction at the start survives, so
            // the result keeps the label it came in with. Otherwise the vapour slot's phase is
            // identified, and it gives way only if it is found to be a liquid.
            if (keepVapourFirst == 0 && inputVapour != nullptr && inputLiquid != nullptr) {
                liquidKeeps = inputVapour->Fraction() < inputLiquid->Fraction();
            } else {
                int method = -1;
                liquidKeeps = access->IdentifyPhase(*pa, 99, method) == FlashPkgAccess::kIdentifiedLiquid;
            }
            ++lumps;
            if (liquidKeeps) {
                pa->SetFraction(fa);
                pb->SetFraction(fb);
                pb->LumpFrom(*pa);
                if (fractions != nullptr) {
                    fractions[b] = fa + fb;
                    fractions[0] = 0.0;
                }
                continue;
            }
            const double s = fa + fb;
            pa->TakeMeanComposition(*pb, fa, fb);
            setFraction(0, s);
            setFraction(b, 0.0);
            // The emptied liquid goes to the last equilibrium slot, the
            // liquids after it moving up by one.
            const int lastK = count - 1;
            if (b < lastK) {
                if (debug) LogDebug(tov::CFormat("***Move phase %d as %d", b, lastK));
                // Moves the emptied phase up by neighbour exchanges, which keep the order of the
                // others and carry the reference index along. With four phases and b 1, phases 2
                // and 3 become 1 and 2, and the empty one ends at 3.
                for (int k = b; k < lastK; ++k) {
                    ExchangeSlots(fluid, k + FlashFluid::kVapour, k + 1 + FlashFluid::kVapour);
                    if (fractions != nullptr) std::swap(fractions[k], fractions[k + 1]);
                }
                --b;  // the phase now at b has not been compared yet
            }
        }
    }
    return lumps;
}

// Compares the vapour and the first liquid and answers 1 when the two have become the same phase.
// Only compounds of at least 0.0001 in the flash composition enter the comparison, so traces
// cannot thin out a real difference.
int PhaseBookkeeper::IsTrivialSolution(const FlashFluid& fluid)
{
    if (!LnPhiPrimary()) return 0;
    const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    const FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    const double* z = FlashComposition(fluid);
    if (!SameCount(vapour, liquid) || z == nullptr) return 0;
    const int n = vapour->CompoundCount();
    const double* y = vapour->CompositionData();
    const double* x = liquid->CompositionData();
    double sum = 0.0, largest = 0.0;
    int counted = 0, above = 0;
    for (int i = 0; i < n; ++i) {
        if (z[i] > 1e-10) ++above;
        if (!(z[i] >= 0.0001)) continue;
        sum += (y[i] - x[i]) * (y[i] - x[i]);
        largest = std::max(largest, z[i]);
        ++counted;
    }
    // With one compound in use, equal compositions are what a true vapour-liquid pair has, so they
    // do not count as trivial.
    if (counted == 0 || above <= 1) return 0;
    const double rms = std::sqrt(sum / counted);
    // The limit tightens for a nearly pure feed, where two distinct phases differ little as well.
    // With a largest fraction of 0.999 it is 0.01 * 0.001 = 1e-5; for an even pair 0.005 is cut
    // down to 0.0001.
    if (!(rms < std::min(0.0001, 0.01 * (1.0 - largest)))) return 0;
    if (Debug()) LogDebug("\n****** Converged to the trivial solution\n");
    return 1;
}
