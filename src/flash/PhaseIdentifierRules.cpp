/*
 * Keeps a process-wide, doubly linked list of rules that exchange whole phases between the slots
 * of a flashed fluid. SetPhaseIdentifierRule creates rules, whose constructor appends them to the
 * tail, and a rule leaves the list when its destructor unlinks it. ApplyPhaseIdentifierRules walks
 * from the head, and each matching rule works on the fluid as the earlier ones left it, so
 * insertion order matters. Rules name phases by equilibrium index, which is the slot number minus
 * kVapour, so index 0 is the vapour slot.
 */
#include "flash/PhaseIdentifierRules.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "flash/FlashFluid.h"
#include "foundation/StringFunctions.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Both are null when the list is empty. Only the rule constructor and destructor change them.
FlashPhaseIdentifier* gHead = nullptr;
FlashPhaseIdentifier* gTail = nullptr;

// Frees what is left at process exit.
struct RuleListCleanup {
    // gHead and gTail are plain pointers without destructors, so they are still usable when this
    // object is destroyed at exit.
    ~RuleListCleanup() { DeleteAllPhaseIdentifierRules(); }
} gCleanup;

constexpr const char* kWaterCas = "7732-18-5";

// A gas has a high compressibility, so these two properties sort largest first to bring the most
// gas-like phase to entry 0. Density and the rest sort smallest first: 800, 2 and 650 become 2,
// 650, 800.
bool SortsDescending(int propertyId)
{
    return propertyId == kPkgConfigCompressibility || propertyId == kPkgConfigIsothermalCompressibility;
}

// The sort is stable, so phases with equal values keep the order in which they were listed.
void SortList(PkgConfigRule::EntryList& list, bool descending)
{
    auto* begin = list.entries;
    auto* end = list.entries + list.count;
    if (descending)
        std::stable_sort(begin, end, [](const auto& a, const auto& b) { return a.value > b.value; });
    else
        std::stable_sort(begin, end, [](const auto& a, const auto& b) { return a.value < b.value; });
}

}  // namespace

// The list owns the rule from here on, so it must be created with new: other functions here call
// delete on whatever is linked.
FlashPhaseIdentifier::FlashPhaseIdentifier(int packageFilter, int phaseA, int phaseB, double threshold, int type,
                                           const std::string& keyName, int useLimit)
    : packageFilter_(packageFilter),
      useLimit_(useLimit),
      ruleType_(type),
      phaseA_(phaseA),
      phaseB_(phaseB),
      keyName_(keyName),
      threshold_(threshold)
{
    previous_ = gTail;
    if (gTail != nullptr) gTail->next_ = this;
    gTail = this;
    if (gHead == nullptr) gHead = this;
}

// Joins the neighbours and moves gHead or gTail if the rule stood at an end; deleting the only
// rule makes both null. A walk that deletes must read Next() beforehand.
FlashPhaseIdentifier::~FlashPhaseIdentifier()
{
    if (previous_ != nullptr) previous_->next_ = next_;
    if (next_ != nullptr) next_->previous_ = previous_;
    if (gHead == this) gHead = next_;
    if (gTail == this) gTail = previous_;
}

FlashPhaseIdentifier* FlashPhaseIdentifier::Head() { return gHead; }
FlashPhaseIdentifier* FlashPhaseIdentifier::Tail() { return gTail; }

// Returns 0 without touching the fluid when an index is out of range, a phase is missing, both
// indices name the same phase, or the key compound is not found.
int KeyCompRule::IdentifyPhases(FlashFluid& fluid, FlashPkgAccess& access)
{
    // Equilibrium indices of this fluid only: a negative index would reach
    // the feed or the solid slot; the bound is judged before adding the
    // vapour slot, so no sum can overflow.
    const int positions = fluid.PhaseCount() - FlashFluid::kVapour;
    if (phaseA_ < 0 || phaseB_ < 0 || phaseA_ >= positions || phaseB_ >= positions) return 0;
    FlashPhase* a = fluid.Phase(phaseA_ + FlashFluid::kVapour);
    FlashPhase* b = fluid.Phase(phaseB_ + FlashFluid::kVapour);
    if (a == nullptr || b == nullptr || a == b) return 0;
    // The key's index is used on both compositions, so the search ends with the shorter one.
    const int n = std::min(a->CompoundCount(), b->CompoundCount());
    int key = -1;
    for (int i = 0; i < n && key < 0; ++i)
        if (EqualNoCase(access.GetCompoundName(i), keyName_)) key = i;
    if (key < 0) return 0;
    const double xA = a->Composition()[static_cast<size_t>(key)];
    const double xB = b->Composition()[static_cast<size_t>(key)];
    const double fA = a->Fraction();
    const double fB = b->Fraction();
    // The threshold counts only while B is absent: with threshold 0.5 and xA 0.9, A's phase moves
    // into B's slot. When both are present a plain comparison decides, so xA 0.3 against xB 0.2 is
    // swapped too.
    if ((fB <= 0.0 && xA > threshold_) || (fA > 0.0 && fB > 0.0 && xB < xA)) return a->Swap(*b) == 1 ? 1 : 0;
    return 0;
}

// position selects the property's row in values_, and adding kVapour turns an entry's index into
// the slot that selects the column.
void PkgConfigRule::SetValues(EntryList& list, int position)
{
    for (int e = 0; e < list.count; ++e)
        list.entries[e].value = values_[position][list.entries[e].phase + FlashFluid::kVapour];
}

// Returns a pointer into the list itself, so that SwapRuleEntries can update the entry in place.
// It is null when the vapour slot holds no phase.
PkgConfigRule::Entry* PkgConfigRule::FindVapourSlotEntry()
{
    for (EntryList* list : {&vapourPresent_, &vapourAbsent_, &liquidPresent_, &liquidAbsent_})
        for (int e = 0; e < list->count; ++e)
            if (list->entries[e].phase == 0) return &list->entries[e];
    return nullptr;
}

// Only useful after the combined lists are filled; index 0 is never put in them.
PkgConfigRule::Entry* PkgConfigRule::FindEntryByIndex(int phase)
{
    for (EntryList* list : {&combinedPresent_, &combinedAbsent_})
        for (int e = 0; e < list->count; ++e)
            if (list->entries[e].phase == phase) return &list->entries[e];
    return nullptr;
}

// Each entry keeps its place in its list but takes the other's index, because its physical phase
// now sits there: a with index 2 and b with index 0 become 0 and 2. The value fields are exchanged
// as well, so SetValues has to run before the lists are sorted again.
bool PkgConfigRule::SwapRuleEntries(FlashFluid& fluid, Entry& a, Entry& b)
{
    if (a.phase == b.phase) return true;
    const int slotA = a.phase + FlashFluid::kVapour;
    const int slotB = b.phase + FlashFluid::kVapour;
    FlashPhase* pa = fluid.Phase(slotA);
    FlashPhase* pb = fluid.Phase(slotB);
    if (pa == nullptr || pb == nullptr || pa->Swap(*pb) != 1) return false;
    std::swap(a, b);
    // The value table follows the phases, so later look-ups by slot read
    // each phase's own value rather than that of the phase it displaced.
    for (int p = 0; p < propertyCount_; ++p) std::swap(values_[p][slotA], values_[p][slotB]);
    return true;
}

// Evaluates the properties, classifies the phases, fills the vapour slot, orders the liquids and
// finally sets the phase types. No phase moves before the vapour step, so earlier returns leave
// the slots as they were. Exchanges already made are kept, and reported with 1, if the liquid
// ordering stops halfway.
int PkgConfigRule::IdentifyPhases(FlashFluid& fluid, FlashPkgAccess& access)
{
    for (EntryList* list : {&vapourPresent_, &liquidPresent_, &vapourAbsent_, &liquidAbsent_, &combinedPresent_,
                            &combinedAbsent_})
        list->count = 0;
    const int n = fluid.PhaseCount();
    // Slots index values_ directly, and the appends to the combined lists below have no bounds
    // check of their own; both rely on this limit of 7.
    if (n > kMaxEntries) return 0;
    TOVPropertyPackage* package = access.GetPackage();
    if (package == nullptr) return 0;

    if (n > 0) {
        const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        const int selector = feed != nullptr ? feed->Configuration() : 0;
        // Any other selector keeps the configuration that is already active. A missing feed counts
        // as selector 0.
        if (selector == 0 || selector == 2) package->SetActiveConfiguration(selector);
    }
    const PkgConfig& config = package->ActivePkgConfig();
    const int phaseId = config.GetPhaseId();
    const int vapOrder = config.GetVapOrder();
    const int liqOrder = config.GetLiqOrder();
    const int solOrder = config.GetSolOrder();
    if (phaseId == 0 && vapOrder == 0 && liqOrder == 0 && solOrder == 0) return 0;

    propertyCount_ = 0;
    // Returns the row of a property, adding it only if it is new, so a property used for several
    // purposes is evaluated once per phase. Density plus four configured properties need at most
    // five of the seven rows.
    auto listed = [&](int id) {
        for (int p = 0; p < propertyCount_; ++p)
            if (properties_[p] == id) return p;
        properties_[propertyCount_] = id;
        return propertyCount_++;
    };
    // Density is listed first and so holds row 0, the fallback of vapUse and liqUse when no
    // ordering property is configured.
    listed(kPkgConfigMassDensity);
    int phaseIdPos = -1, vapPos = -1, liqPos = -1;
    if (phaseId == kPkgConfigSingleProp) phaseIdPos = listed(config.GetPhaseIdSinglePropEnum());
    if (vapOrder == kPkgConfigSingleProp) vapPos = listed(config.GetVapOrderSinglePropEnum());
    if (liqOrder == kPkgConfigSingleProp || liqOrder == kPkgConfigHydrocarbonAqueous)
        liqPos = listed(config.GetLiqOrderSinglePropEnum());
    if (solOrder == kPkgConfigSingleProp) listed(config.GetSolOrderSinglePropEnum());

    // Slots without a phase are skipped below and must read 0.0, not a value from an earlier call.
    for (int p = 0; p < kMaxEntries; ++p)
        for (int s = 0; s < kMaxEntries; ++s) values_[p][s] = 0.0;
    try {
        for (int slot = FlashFluid::kVapour; slot < n; ++slot) {
            FlashPhase* phase = fluid.Phase(slot);
            if (phase == nullptr) continue;
            for (int p = 0; p < propertyCount_; ++p) {
                int packageIndex = -1;
                values_[p][slot] = EvaluatePhaseProperty(phase->PhaseType(), phase->Configuration(),
                                                         phase->ResultCache(), phase->Pressure(),
                                                         phase->Temperature(), properties_[p],
                                                         phase->CompositionData(), packageIndex, access);
            }
        }
    } catch (const std::exception&) {
        return 0;  // a property the rule needs cannot be evaluated: leave the phases
    }

    if (phaseId != kPkgConfigStandard && phaseId != kPkgConfigSingleProp) return 0;
    const double threshold = config.GetPhaseIdSinglePropVal();
    // Vapour lies below a density threshold but above the others, so the sign turns the test round
    // for density. Density 50 against a threshold of 200 gives -50 > -200, hence vapour-like; 700
    // does not pass.
    const double sign = phaseIdPos >= 0 && properties_[phaseIdPos] == kPkgConfigMassDensity ? -1.0 : 1.0;
    for (int slot = FlashFluid::kVapour; slot < n; ++slot) {
        const FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr) continue;
        const int i = slot - FlashFluid::kVapour;
        // Under the standard setting only the phase now in the vapour slot is vapour-like.
        bool vapourLike = i == 0;
        if (phaseId == kPkgConfigSingleProp) vapourLike = values_[phaseIdPos][slot] * sign > threshold * sign;
        const bool present = phase->Fraction() > 0.0;
        (vapourLike ? (present ? vapourPresent_ : vapourAbsent_) : (present ? liquidPresent_ : liquidAbsent_)).Add(i);
    }

    int result = 0;
    // Vapour slot.
    const int vapUse = vapPos >= 0 ? vapPos : 0;
    for (EntryList* list : {&vapourPresent_, &vapourAbsent_, &liquidPresent_, &liquidAbsent_}) {
        SetValues(*list, vapUse);
        SortList(*list, SortsDescending(properties_[vapUse]));
    }
    Entry* candidate = nullptr;
    // An absent liquid is preferred to a present one, so a present liquid gets the vapour slot
    // only when the other three lists are empty.
    for (EntryList* list : {&vapourPresent_, &vapourAbsent_, &liquidAbsent_, &liquidPresent_})
        if (candidate == nullptr && list->count > 0) candidate = &list->entries[0];
    Entry* occupant = FindVapourSlotEntry();
    if (candidate == nullptr || occupant == nullptr) return 0;
    if (candidate->phase != occupant->phase) {
        if (!SwapRuleEntries(fluid, *candidate, *occupant)) return 0;
        result = 1;
    }

    // Liquids.
    for (EntryList* list : {&vapourPresent_, &liquidPresent_})
        for (int e = 0; e < list->count; ++e)
            if (list->entries[e].phase != 0) combinedPresent_.entries[combinedPresent_.count++] = list->entries[e];
    // Vapour-like phases that did not get the vapour slot are ordered among the liquids. Present
    // and absent phases stay apart so that the absent ones come last.
    for (EntryList* list : {&vapourAbsent_, &liquidAbsent_})
        for (int e = 0; e < list->count; ++e)
            if (list->entries[e].phase != 0) combinedAbsent_.entries[combinedAbsent_.count++] = list->entries[e];
    const int liqUse = liqPos >= 0 ? liqPos : 0;
    for (EntryList* list : {&combinedPresent_, &combinedAbsent_}) {
        SetValues(*list, liqUse);
        SortList(*list, SortsDescending(properties_[liqUse]));
    }
    bool ordered = true;
    // Sorted entry k belongs at index k + 1. With sorted indices [2, 1], k = 0 finds index 1 in
    // the second entry and swaps, giving [1, 2]; k = 1 then finds itself. An index that no entry
    // holds, as a null phase leaves, ends the ordering.
    for (int k = 0; k < combinedPresent_.count && ordered; ++k) {
        Entry* target = FindEntryByIndex(k + 1);
        if (target == nullptr) {
            ordered = false;
        } else if (target != &combinedPresent_.entries[k]) {
            const bool moved = combinedPresent_.entries[k].phase != target->phase;
            ordered = SwapRuleEntries(fluid, combinedPresent_.entries[k], *target);
            if (ordered && moved) result = 1;
        }
    }
    for (int k = 0; k < combinedAbsent_.count && ordered; ++k) {
        // Absent phases follow the present ones: after two present liquids the first absent one
        // goes to index 3.
        Entry* target = FindEntryByIndex(combinedPresent_.count + k + 1);
        if (target == nullptr) {
            ordered = false;
        } else if (target != &combinedAbsent_.entries[k]) {
            const bool moved = combinedAbsent_.entries[k].phase != target->phase;
            ordered = SwapRuleEntries(fluid, combinedAbsent_.entries[k], *target);
            if (ordered && moved) result = 1;
        }
    }
    if (!ordered) return result;

    if (liqOrder == kPkgConfigHydrocarbonAqueous) {
        double water[kMaxEntries] = {};
        const int casRow = package->GetStringConstantIndex("CASN");
        const int nc = package->GetCompoundCount();
        for (int c = 0; c < nc && casRow >= 0; ++c) {
            if (package->CompoundStringValue(casRow, c) != kWaterCas) continue;
            for (int slot = FlashFluid::kFirstLiquid; slot < n; ++slot) {
                const FlashPhase* phase = fluid.Phase(slot);
                if (phase == nullptr || c >= phase->CompoundCount()) continue;
                // The small deduction makes a present liquid win over an absent one with the same
                // water content.
                water[slot] += phase->Composition()[static_cast<size_t>(c)] - (phase->Fraction() <= 0.0 ? 0.0001 : 0.0);
            }
        }
        int aqueous = -1;
        for (int slot = FlashFluid::kFirstLiquid; slot < n; ++slot)
            if (water[slot] > 0.5 && (aqueous < 0 || water[slot] > water[aqueous])) aqueous = slot;
        // The target slot counts absent liquids too, so one present and one absent liquid give
        // index 2. A direct Swap is enough here, as the lists and the value table are not read
        // again.
        const int last = combinedPresent_.count + combinedAbsent_.count + FlashFluid::kVapour;
        if (aqueous >= 0 && aqueous != last && last < n) {
            FlashPhase* a = fluid.Phase(aqueous);
            FlashPhase* b = fluid.Phase(last);
            if (a != nullptr && b != nullptr && a->Swap(*b) == 1) result = 1;
        }
    }

    // Types follow the final slots, whatever class the property test gave a phase.
    if (FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour)) vapour->SetPhaseType(FlashPhase::kTypeVapour);
    for (int slot = FlashFluid::kFirstLiquid; slot < n; ++slot)
        if (FlashPhase* phase = fluid.Phase(slot)) phase->SetPhaseType(FlashPhase::kTypeLiquid);
    return result;
}

int SetPhaseIdentifierRule(int packageFilter, int phaseA, int phaseB, double threshold, int type,
                           const std::string& keyName, int limit)
{
    if (limit == 0) {
        for (FlashPhaseIdentifier* rule = gHead; rule != nullptr; rule = rule->Next())
            if (rule->RuleType() == type && rule->PackageFilter() == packageFilter) {
                // Returning at once matters, since the loop would otherwise call Next() on a freed
                // rule.
                delete rule;
                return 1;
            }
        return 0;
    }
    if (type == FlashPhaseIdentifier::kKeyCompRule) {
        new KeyCompRule(packageFilter, phaseA, phaseB, threshold, keyName, limit);  // owned by the list
        return 1;
    }
    if (type == FlashPhaseIdentifier::kPkgConfigRule) {
        new PkgConfigRule(packageFilter, threshold, limit);  // owned by the list
        return 1;
    }
    return 0;
}

int ApplyPhaseIdentifierRules(int packageHandle, FlashFluid& fluid, FlashPkgAccess& access)
{
    int sum = 0;
    FlashPhaseIdentifier* rule = gHead;
    while (rule != nullptr) {
        // Read before the rule runs, because the rule may be deleted below.
        FlashPhaseIdentifier* next = rule->Next();
        if (rule->UseLimit() == 0) {
            delete rule;
        } else if (rule->PackageFilter() < 0 || rule->PackageFilter() == packageHandle) {
            sum += rule->IdentifyPhases(fluid, access);
            // A use is counted even if no phase moved, so a limit of 2 lasts for two matching
            // calls. A negative limit never expires.
            if (rule->UseLimit() > 0) {
                rule->CountUse();
                if (rule->UseCount() >= rule->UseLimit()) delete rule;
            }
        }
        rule = next;
    }
    return sum;
}

// Each delete moves gHead on through the destructor, which is what ends the loop.
void DeleteAllPhaseIdentifierRules()
{
    while (gHead != nullptr) delete gHead;
}

int PhaseIdentifierRuleCount()
{
    int count = 0;
    for (FlashPhaseIdentifier* rule = gHead; rule != nullptr; rule = rule->Next()) ++count;
    return count;
}
