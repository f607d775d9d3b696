/*
 * Keeps a property package, its flash objects and a fluid of bound phases together under one
 * handle. Setting up or replacing the package rebinds the package access and makes the flash
 * objects anew; a compound change only marks them for sizing at their next look-up. For a flash,
 * registered objects are bound as feed and products, and solid-only compounds are moved from a
 * work copy of the feed into the solid phase. Afterwards the result phases are put in order and
 * the solid share is restored. That last step relies on the amount and feed remembered by the
 * preceding bind.
 */
#include "interface/objects/FluidContainer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "flash/BasicFlashObject.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashFluid.h"
#include "flash/PhaseIdentifierRules.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/MixedProp.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PropertyDomainJudge.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// A feed record in this state is returned by the bulk look-up as it stands, ahead of any mixing
// rule or calculation.
constexpr int kSpecifiedState = 0;
// Package option that names the package's flash version.
constexpr int kFlashVersionOption = 5;
// Flash setting of the stability test on / off.
constexpr int kCheckStabilitySetting = 5;
// Status of the ln phi evaluation that marks a phase to move to slot 4.
constexpr int kMoveToSecondLiquidStatus = 97;
// Allows for rounding in a sum of fractions: 0.9999995 is 5e-7 away from 1 and still counts as all
// solid.
constexpr double kAllSolidTolerance = 1e-6;

Logger* ContainerLogger()
{
    static Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.FluidContainer");
    return logger;
}

// The package's solid-only flags as of its last compound change.
bool IsSolidOnly(const TOVPropertyPackage& package, int j)
{
    // Missing flags or an index outside the flag array mean "not solid-only", so such a compound
    // stays in the feed.
    const int* flags = package.GetChemicalFamilyFlags();
    return flags != nullptr && j >= 0 && j < package.GetStateArrayLength() && flags[j] != 0;
}

double Sum(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum;
}

}  // namespace

// --- FeedWorkCopy ----------------------------------------------------------------

FeedWorkCopy::~FeedWorkCopy() { Clear(); }

// The feed is only remembered, while the copy is owned here. An existing copy is refilled in
// place, so a fluid already viewing it keeps a valid pointer. A null feed is remembered as null
// and the old copy is returned unchanged.
FlashPhase* FeedWorkCopy::Take(FlashPhase* feed)
{
    feed_ = feed;
    if (feed == nullptr) return copy_;
    if (copy_ == nullptr)
        copy_ = new FlashPhase(*feed);
    else
        copy_->CopyFrom(*feed);
    return copy_;
}

// Frees the copy, so a fluid that views it must be unbound first, as DropWorkCopy and
// ReleaseObjects do.
void FeedWorkCopy::Clear()
{
    delete copy_;
    copy_ = nullptr;
    feed_ = nullptr;
    removed = 0.0;
}

// --- FluidContainer --------------------------------------------------------------

FluidContainer::FluidContainer(long handle) : handle_(handle)
{
    // Built whole before any is kept: a failed allocation part-way leaks nothing.
    auto thermo = std::make_unique<TovThermoContainer>();
    // The simple flash is given the address of the thermo container. Releasing the smart pointer
    // later does not change that address.
    auto simpleFlash = std::make_unique<TovSimple2PhaseFlash>(thermo.get());
    auto fluid = std::make_unique<FlashFluid>();
    thermo_ = thermo.release();
    simpleFlash_ = simpleFlash.release();
    fluid_ = fluid.release();
}

FluidContainer::~FluidContainer()
{
    // An exception leaving a destructor would end the process, so it is caught and logged here.
    try {
        // The flash objects go first: they hold the package access and the
        // package, which must not be freed under them.
        DeleteFlashObjects();
        delete thermo_;
        thermo_ = nullptr;
        delete simpleFlash_;
        simpleFlash_ = nullptr;
        delete fluid_;
        fluid_ = nullptr;
        delete access_;
        access_ = nullptr;
    } catch (...) {
        Logger::Write("Unhandled exception in ~FluidContainer()", ContainerLogger(), kLogDebug);
    }
}

TOVPropertyPackage* FluidContainer::Package() const { return thermo_ != nullptr ? thermo_->Package() : nullptr; }

BasicFlashObject* FluidContainer::FlashObject(int type) const
{
    // A null result has two causes: a type outside the table, or a type for which no flash object
    // could be made.
    if (type < 0 || type >= FlashObjectCount()) return nullptr;
    const auto slot = static_cast<size_t>(type);
    BasicFlashObject* flash = flashes_[slot];
    // Only the flash asked for is sized for the compound list; the flag
    // is cleared after the sizing, so one that threw is sized again.
    if (flash != nullptr && unprepared_[slot] && access_ != nullptr) {
        flash->Prepare(access_);
        unprepared_[slot] = false;
    }
    return flash;
}

long FluidContainer::SetUpPackage(const std::string& definition, ThermoCGlobals* globals, long type,
                                  const long* aggregateList, std::string& message)
{
    const long result = globals != nullptr ? thermo_->SetUp(definition, globals, type, aggregateList, message)
                                           : thermo_->SetUpWithoutGlobals(message);
    TOVPropertyPackage* package = Package();
    // Without a package there is nothing to bind, so the access and the flash objects are left as
    // they were and the set-up result goes back to the caller.
    if (package == nullptr) return result;
    delete access_;
    access_ = new FlashPkgAccess(package);
    simpleFlash_->SetPackage(package);
    CreateFlashObjects();
    // Must follow the creation of the flash objects on a first set-up: LetFlashSetting does
    // nothing while the table is empty, and a negative limit could then not switch the stability
    // test off.
    ApplyLiquidPhaseLimit();
    return result;
}

long FluidContainer::ReplacePackage(const long* aggregateList, const std::string& definition, std::string& message,
                                    long type)
{
    const long result = thermo_->ReplacePackage(aggregateList, definition, message, type);
    // Only this failure code ends the call here. Other results go on to the rebinding, provided a
    // package exists.
    if (result == TOV_E_FAIL) return result;
    TOVPropertyPackage* package = Package();
    if (package == nullptr) return result;
    // An existing access object is rebound rather than made again, so its address stays the same
    // for whoever holds it.
    if (access_ == nullptr)
        access_ = new FlashPkgAccess(package);
    else
        access_->BindPackage(package);
    simpleFlash_->SetPackage(package);
    // The work copy was filled for the earlier package. It is unbound from the fluid and freed
    // before a flash can use it with the new one.
    DropWorkCopy();
    ApplyLiquidPhaseLimit();
    // Made again bound to the new package.
    CreateFlashObjects();
    return result;
}

void FluidContainer::ApplyLiquidPhaseLimit()
{
    TOVPropertyPackage* package = Package();
    if (package == nullptr) return;
    const int limit = package->GetMaxFluidPhases();
    // A negative limit turns the stability test off and allows one liquid. A limit of zero or more
    // goes into the settings unchanged and leaves the test switch alone.
    if (limit < 0) {
        LetFlashSetting(kCheckStabilitySetting, 0.0);
        settings_.stability.MaxLiquids = 1;
    } else {
        settings_.stability.MaxLiquids = limit;
    }
}

void FluidContainer::DeleteFlashObjects()
{
    for (BasicFlashObject*& flash : flashes_) {
        // The slot is emptied before the delete, so the table never holds a freed object. The
        // table keeps its length, which the range checks on the flash type depend on.
        BasicFlashObject* doomed = flash;
        flash = nullptr;
        delete doomed;
    }
}

void FluidContainer::PrepareFlashObjects()
{
    // Each flash object is sized when it is next looked up, not here: a host
    // adding hundreds of compounds would otherwise size every flash's n x n
    // work matrices once per compound, and a host that flashes one kind
    // would carry the work matrices of all of them.
    if (access_ != nullptr) unprepared_.set();
}

void FluidContainer::CreateFlashObjects()
{
    if (flashes_.empty())
        flashes_.assign(kFlashObjectCount, nullptr);
    else
        DeleteFlashObjects();
    TOVPropertyPackage* package = Package();
    // Without a package the version is -1, and it is left to CreateFlashObject what that yields; a
    // null object is accepted in the table.
    const int version = package != nullptr ? package->GetPackageSpecificOption(kFlashVersionOption) : -1;
    Logger* logger = ContainerLogger();
    // Bound to the package when first looked up.
    unprepared_.set();
    for (int type = 0; type < kFlashObjectCount; ++type) {
        BasicFlashObject* flash = CreateFlashObject(version, type, nullptr);
        flashes_[static_cast<size_t>(type)] = flash;
        // Names and trees are built only when debug logging is on, as this runs for every flash
        // type at each package set-up.
        if (logger->Enabled(kLogDebug)) {
            const std::string name = flash != nullptr ? flash->GetFullName() : std::string();
            Logger::Write("****** CreateFlashObjects: flashType = " + tov::CFormat("%d", type) + "; Name = " + name +
                              " ******",
                          logger, kLogDebug);
            if (flash != nullptr) Logger::Write(flash->PrintFlashTree(0), logger, kLogDebug);
        }
    }
}

void FluidContainer::LetFlashSetting(int id, double value)
{
    // Before the flash objects exist, or for an id outside the settings range, nothing is written,
    // not even to the container's own settings.
    if (flashes_.empty() || id < FlashSettings::kFirstId || id > FlashSettings::kLastId) return;
    settings_.SetSetting(value, kUndefinedValue, id);
    for (BasicFlashObject* flash : flashes_)
        if (flash != nullptr) flash->LetSetting(id, value);
}

// Changes one flash object only; neither the container's settings nor its other flashes follow. A
// null flash or an id out of range gives kUndefinedValue.
double LetFlashObjectSetting(int id, double value, BasicFlashObject* flash)
{
    if (flash == nullptr || id < FlashSettings::kFirstId || id > FlashSettings::kLastId) return kUndefinedValue;
    return flash->LetSetting(id, value);
}

// Returns -2 for a version below 1, -1 for a type outside the table and -3 when the table offers
// no class or no object could be made. The old object is deleted only after its successor exists,
// so each of these refusals leaves it in place.
long FluidContainer::LetFlashVersion(int type, int version)
{
    if (version < 1) return -2;
    if (flashes_.empty() || type < 0 || type >= FlashObjectCount()) return -1;
    // The class comes from the flash-class table for (type, version); an
    // entry without a registered class keeps the old object.
    if (!IsFlashClassId(FlashTypeTableEntry(version, type))) return -3;
    BasicFlashObject* flash = CreateFlashObject(version, type, nullptr);
    if (flash == nullptr) return -3;
    delete ReplaceFlashObject(type, flash);
    return 0;
}

// Takes ownership of the given flash and hands the previous one to the caller, who must delete it.
// With a type out of range the given flash is deleted here and null is returned, so the caller
// must not use it afterwards.
BasicFlashObject* FluidContainer::ReplaceFlashObject(int type, BasicFlashObject* flash)
{
    if (type < 0 || type >= FlashObjectCount()) {
        delete flash;
        return nullptr;
    }
    BasicFlashObject* previous = flashes_[static_cast<size_t>(type)];
    flashes_[static_cast<size_t>(type)] = flash;
    if (flash != nullptr) {
        flash->CopySettingsTo(settings_);
        // The flag is raised before the sizing and lowered after it. A flash that could not be
        // sized now, for want of a package or because Prepare threw, is then sized at its next
        // look-up.
        unprepared_.set(static_cast<size_t>(type));
        if (Package() != nullptr && access_ != nullptr) {
            flash->Prepare(access_);
            unprepared_.reset(static_cast<size_t>(type));
        }
    }
    return previous;
}

long FluidContainer::AddCompound(const std::string& name, std::string& message)
{
    const long result = thermo_->AddCompound(message, name);
    // The fluid follows only when the package accepted the compound; otherwise its phases and the
    // package would disagree on the number of compounds.
    if (result >= 0) {
        fluid_->AddCompound();
        OnCompoundsChanged();
    }
    return result;
}

long FluidContainer::AddGeneralCompound(const CompoundCreationSpec& spec, std::string& message)
{
    const long result = thermo_->AddGeneralCompound(spec, message);
    if (result >= 0) {
        fluid_->AddCompound();
        OnCompoundsChanged();
    }
    return result;
}

long FluidContainer::ExchangeCompounds(int i, int j, std::string& message)
{
    const long result = thermo_->ExchangeCompounds(message, i, j);
    if (result >= 0) {
        // The same two positions are exchanged in the fluid, so that index i means the same
        // compound in the package and in the phases.
        fluid_->ExchangeCompounds(i, j);
        OnCompoundsChanged();
    }
    return result;
}

void FluidContainer::OnCompoundsChanged()
{
    // Adding or exchanging compounds can move water to another index, so it is searched again
    // before a flash uses the access.
    if (access_ != nullptr) access_->FindWaterIndex();
    DropWorkCopy();
    TOVPropertyPackage* package = Package();
    if (package != nullptr) simpleFlash_->SetPackage(package);
    PrepareFlashObjects();
}

void FluidContainer::DropWorkCopy()
{
    // The fluid may still view the work copy as its feed, so all bindings are dropped before the
    // copy is freed. Without a copy the bindings stay as they are.
    if (fluid_ != nullptr && feedCopy_.Copy() != nullptr) fluid_->BindObjects(0, 0, 0, -1, nullptr, nullptr, 0);
    feedCopy_.Clear();
}

void FluidContainer::ReleaseObjects()
{
    // Unlike DropWorkCopy this unbinds in every case, so the fluid keeps no pointer to registered
    // objects even when no work copy was made.
    if (fluid_ != nullptr) fluid_->BindObjects(0, 0, 0, -1, nullptr, nullptr, 0);
    feedCopy_.Clear();
}

int FluidContainer::ObjectSlot(long handle) const
{
    // Handles count from 1 and slots from 0: handle 3 is slot 2. Handle 0, a handle past the table
    // and an emptied slot all give -1.
    if (thermo_ == nullptr || handle < 1 || handle > thermo_->ObjectSlotCount()) return -1;
    return thermo_->ObjectTable()[handle - 1] != nullptr ? static_cast<int>(handle - 1) : -1;
}

long FluidContainer::MixTwoObjects(long resultHandle, long firstHandle, long secondHandle, int n, const long* ids,
                                   double x)
{
    const int r = ObjectSlot(resultHandle), a = ObjectSlot(firstHandle), b = ObjectSlot(secondHandle);
    // The callers of ObjectSlot share these codes: -1 for a bad handle or missing package parts,
    // -2 for an exception. Any other result comes from the calculation itself.
    if (r < 0 || a < 0 || b < 0 || access_ == nullptr) return -1;
    FlashPhase* const* table = thermo_->ObjectTable();
    try {
        return mixer_.Mix(*access_, *table[r], *table[a], *table[b], n, ids, x);
    } catch (...) {
        return -2;
    }
}

long FluidContainer::SplitObject(long feedHandle, long firstHandle, long secondHandle, const double* values,
                                 int byKValues)
{
    const int f = ObjectSlot(feedHandle), a = ObjectSlot(firstHandle), b = ObjectSlot(secondHandle);
    if (f < 0 || a < 0 || b < 0) return -1;
    FlashPhase* const* table = thermo_->ObjectTable();
    try {
        return splitter_.Split(*table[f], *table[a], *table[b], values, byKValues);
    } catch (...) {
        return -2;
    }
}

long FluidContainer::CalcGibbsCurve(long firstHandle, long secondHandle, int n, double* positions,
                                    double* vapourCurve, double* liquidCurve, double start, double end)
{
    const int a = ObjectSlot(firstHandle), b = ObjectSlot(secondHandle);
    if (a < 0 || b < 0 || access_ == nullptr) return -1;
    FlashPhase* const* table = thermo_->ObjectTable();
    try {
        return gibbsCurve_.Calculate(*access_, *table[a], *table[b], n, positions, vapourCurve, liquidCurve, start,
                                     end);
    } catch (...) {
        return -2;
    }
}

long FluidContainer::CalcXYCurve(long firstHandle, long secondHandle, int mode, int flashKind, int compound, int n,
                                 double start, double end, double* x, double* y, double* xMass, double* yMass,
                                 double* value)
{
    const int a = ObjectSlot(firstHandle), b = ObjectSlot(secondHandle);
    // This curve asks for a package instead of the access, which is not handed to the calculation.
    if (a < 0 || b < 0 || Package() == nullptr) return -1;
    FlashPhase* const* table = thermo_->ObjectTable();
    try {
        return xyCurve_.Calculate(mode, flashKind, compound, *table[a], *table[b], n, start, end, x, y, xMass, yMass,
                                  value);
    } catch (...) {
        return -2;
    }
}

bool FluidContainer::RegisterCurveObject(const std::string& name, long& handle)
{
    if (thermo_ == nullptr) return false;
    std::string message;
    // Both conditions are needed: a zero result with a handle that is not positive counts as
    // failure. The text of the message is dropped.
    return thermo_->RegisterObject(message, name, handle) == 0 && handle > 0;
}

void FluidContainer::BindCurveObjects(long feedHandle, const long* phaseHandles)
{
    // Two liquids without solid or other phases need 0 + 1 + 2 + 0 = 3 slots, so phaseHandles must
    // be null or hold three handles. The check value 1 asks for the separation, whose result is
    // not passed on.
    BindPhaseObjects(2, 0, 0, feedHandle, phaseHandles, 3, 1);
}

long FluidContainer::BindPhaseObjects(int liqCount, int withSolid, int othersCount, long feedHandle,
                                      const long* productHandles, int productCount, int check)
{
    liqCount = std::max(liqCount, 0);
    othersCount = std::max(othersCount, 0);
    // Two liquids with a solid and no other phase need 1 + 1 + 2 + 0 = 4 slots. The slot array
    // only grows, so entries past this number may stem from an earlier bind.
    const int needed = (withSolid != 0 ? 1 : 0) + 1 + liqCount + othersCount;
    if (static_cast<int>(productSlots_.size()) < needed) productSlots_.resize(static_cast<size_t>(needed));
    for (int k = 0; k < needed; ++k) {
        // Positions the caller gave no handle for get handle 0, which ObjectSlot turns into -1, an
        // unbound phase.
        const long handle = productHandles != nullptr && k < productCount ? productHandles[k] : 0;
        productSlots_[static_cast<size_t>(k)] = ObjectSlot(handle);
    }
    fluid_->BindObjects(liqCount, withSolid, othersCount, ObjectSlot(feedHandle), productSlots_.data(),
                        thermo_->ObjectTable(), thermo_->ObjectSlotCount());
    if (check != 1) {
        // Nothing separated: the restore after the flash must not reach a
        // feed of an earlier bind, which may no longer exist.
        feedCopy_.Forget();
        return 0;
    }
    const double removed = SeparateSolidOnlyCompounds();
    // Tells the caller that the feed holds solid-only compounds although no solid phase was asked
    // for.
    return withSolid == 0 && removed > 0.0 ? -1 : 0;
}

// Moves the solid-only compounds into the solid phase and rescales both parts to sum to 1. A feed
// of 0.2 solid-only, 0.5 and 0.3 gives a solid of 1, 0, 0 and a work copy of 0, 0.625, 0.375, with
// 0.2 returned. The registered feed's composition is not changed, so binding again starts from the
// same amounts.
double FluidContainer::SeparateSolidOnlyCompounds()
{
    TOVPropertyPackage* package = Package();
    FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    // Once separated, the fluid views the work copy: start again from the
    // registered feed.
    if (feed != nullptr && feed == feedCopy_.Copy()) feed = feedCopy_.Feed();
    if (package == nullptr || feed == nullptr) return 0.0;
    FlashPhase* solid = fluid_->Phase(FlashFluid::kSolid);
    const int n = std::min(package->GetCompoundCount(), feed->CompoundCount());
    // Refers to the registered feed and not to the work copy, so the placeholder step further down
    // still sees the amounts from before the separation.
    const std::vector<double>& z = feed->Composition();

    bool onlySolidPresent = true;
    double removed = 0.0;
    for (int j = 0; j < n; ++j) {
        const bool solidOnly = IsSolidOnly(*package, j);
        if (z[static_cast<size_t>(j)] > 0.0 && !solidOnly) onlySolidPresent = false;
    }

    // Without a solid object long enough for the compounds nothing can be moved: the solid-only
    // amounts are merely added up and the feed stays bound as it is.
    if (solid == nullptr || solid->CompoundCount() < n) {
        feedCopy_.Forget();
        for (int j = 0; j < n; ++j)
            if (IsSolidOnly(*package, j)) removed += z[static_cast<size_t>(j)];
    } else {
        FlashPhase* copy = feedCopy_.Take(feed);
        fluid_->SetPhase(FlashFluid::kFeed, copy);
        std::vector<double>& xc = copy->Composition();
        std::vector<double>& xs = solid->Composition();
        int solidOnlyCount = 0;
        for (int j = 0; j < n; ++j) {
            const size_t k = static_cast<size_t>(j);
            if (IsSolidOnly(*package, j)) {
                ++solidOnlyCount;
                xs[k] = xc[k];
                xc[k] = 0.0;
            } else {
                xs[k] = 0.0;
            }
        }
        // The solid object may be longer than the compound list. Old values in its tail would
        // otherwise enter the sum below.
        for (size_t k = static_cast<size_t>(n); k < xs.size(); ++k) xs[k] = 0.0;
        removed = Sum(xs);
        const double remaining = Sum(xc);
        solid->SetFraction(removed);
        solid->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        feedCopy_.removed = removed;
        double solidDivisor = removed;
        if (removed == 0.0) {
            // Not in the feed: a placeholder composition keeps the solid
            // object evaluable.
            int ones = 0;
            for (int j = 0; j < n; ++j) {
                const size_t k = static_cast<size_t>(j);
                // With solid-only compounds in the package those are marked, otherwise the ones
                // present in the feed. Three marked compounds end up at 1/3 each.
                const bool mark = solidOnlyCount > 0 ? IsSolidOnly(*package, j) : z[k] > 0.0;
                xs[k] = mark ? 1.0 : 0.0;
                if (mark) ++ones;
            }
            // With no compound marked the divisor is 1, which avoids dividing zero by zero.
            solidDivisor = ones > 0 ? ones : 1;
        }
        // When the whole feed was moved, the work copy holds only zeros and dividing by their sum
        // would give NaN. Both compositions then stay as they are, the solid with the amounts
        // taken from the feed.
        if (remaining != 0.0) {
            for (double& x : xs) x /= solidDivisor;
            for (double& x : xc) x /= remaining;
        }
        // The compositions changed behind the setters.
        solid->ResetCachedValues(CachedPropValue::kComputed);
        if (removed != 0.0) copy->ResetCachedValues(CachedPropValue::kComputed);
    }
    // A feed of nothing but solid-only compounds returns exactly 1, even if rounding left the sum
    // at 0.9999995. An empty feed also keeps onlySolidPresent true, but its removed amount of 0
    // fails the second test.
    return onlySolidPresent && std::fabs(removed - 1.0) < kAllSolidTolerance ? 1.0 : removed;
}

double FluidContainer::RestoreSolidOnlyCompounds()
{
    FlashPhase* solid = fluid_->Phase(FlashFluid::kSolid);
    // Without a solid phase nothing is restored, and the feed is left alone too.
    if (solid == nullptr) return 0.0;
    // The amount comes from the last separation and is not rounded to 1 as the returned value is,
    // so the all-solid test is repeated with the tolerance.
    const double c = feedCopy_.removed;
    solid->SetFraction(c);
    solid->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    FlashPhase* feed = feedCopy_.Feed();
    if (c > 0.0) {
        double s = 0.0;
        for (int i = FlashFluid::kVapour; i < fluid_->PhaseCount(); ++i)
            if (const FlashPhase* phase = fluid_->Phase(i)) s += phase->Fraction();
        // If all these phases are absent the sum is 0; dividing by 1 instead keeps their fractions
        // at 0.
        if (s == 0.0) s = 1.0;
        const bool allSolid = std::fabs(c - 1.0) < kAllSolidTolerance;
        for (int i = FlashFluid::kVapour; i < fluid_->PhaseCount(); ++i) {
            FlashPhase* phase = fluid_->Phase(i);
            if (phase == nullptr) continue;
            if (allSolid) {
                // The work copy had nothing left to flash, so the phases take the registered
                // feed's composition. Equal compound counts are required because the whole vector
                // is assigned.
                if (feed != nullptr && phase->CompoundCount() == feed->CompoundCount()) {
                    phase->Composition() = feed->Composition();
                    phase->ResetCachedValues(CachedPropValue::kComputed);
                }
                phase->SetFraction(0.0);
            } else {
                // The flash saw only the remaining part of the feed, so its fractions are scaled
                // to that part: 0.6 and 0.4 with c = 0.2 become 0.48 and 0.32.
                phase->SetFraction(phase->Fraction() / s * (1.0 - c));
            }
            phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        }
    }
    const FlashPhase* copy = feedCopy_.Copy();
    if (feed != nullptr) {
        feed->ResetCachedValues(CachedPropValue::kNotComputed);
        // During the flash the fluid's feed was the work copy, so its pressure and temperature are
        // carried back to the registered feed and given to the solid as well.
        if (copy != nullptr) {
            feed->SetPressure(copy->Pressure());
            feed->SetTemperature(copy->Temperature());
            solid->SetPressure(copy->Pressure());
            solid->SetTemperature(copy->Temperature());
        }
    }
    return c;
}

// Meant to run after the flash. Swapping and sorting come first, then the identifier rules, then
// the solid share; the fractions are read last so that they include the share and match the final
// order.
long FluidContainer::ArrangeResultPhases(int withSolid, double* fractions, int capacity)
{
    const int last = fluid_->PhaseCount() - 1;
    TOVPropertyPackage* package = Package();
    if (package != nullptr && package->PropertyPackageName() == "ZADEvoreVI2") {
        for (int i = FlashFluid::kFirstLiquid; i <= last; ++i) {
            FlashPhase* phase = fluid_->Phase(i);
            if (phase == nullptr || phase->Configuration() != 0) continue;
            const int status = package->ComputeLnFugCoefAtState(phase->Pressure(), phase->Temperature(),
                                                                phase->PhaseType(), phase->CompositionData(), 0);
            if (status != kMoveToSecondLiquidStatus) continue;
            FlashPhase* second = fluid_->Phase(4);
            // The move needs room for a second liquid and a bound slot 4 that is not the phase
            // itself. Otherwise the phase stays where it is and the search goes on.
            if (fluid_->myMaxLiqPhases > 1 && fluid_->PhaseCount() > 4 && second != nullptr && second != phase) {
                phase->Swap(*second);
                // The phase count is raised so that it reaches slot 4, and the reference index
                // follows the phase that moved. Only one phase is moved per call.
                fluid_->myEqmVLPhases = std::max(fluid_->myEqmVLPhases, 3);
                if (fluid_->myRefPhase == i) fluid_->myRefPhase = 4;
                break;
            }
        }
    } else {
        // Closes gaps among the liquids by swapping each empty one with the next present one:
        // fractions 0, 0.3, 0.2 become 0.3, 0, 0.2 and then 0.3, 0.2, 0.
        for (int i = FlashFluid::kFirstLiquid; i <= last; ++i) {
            FlashPhase* empty = fluid_->Phase(i);
            if (empty == nullptr || empty->Fraction() != 0.0) continue;
            for (int j = i + 1; j <= last; ++j) {
                FlashPhase* present = fluid_->Phase(j);
                if (present == nullptr || !(present->Fraction() > 0.0)) continue;
                // The reference index names a slot, so it must change with the contents when a
                // swap took place, in whichever direction the reference phase moved.
                if (empty->Swap(*present) == 1) {
                    if (fluid_->myRefPhase == i)
                        fluid_->myRefPhase = j;
                    else if (fluid_->myRefPhase == j)
                        fluid_->myRefPhase = i;
                }
                break;
            }
        }
    }
    if (access_ != nullptr) {
        fluid_->SortLiquidPhases(*access_);
        ApplyPhaseIdentifierRules(static_cast<int>(handle_), *fluid_, *access_);
    }
    RestoreSolidOnlyCompounds();
    if (fractions != nullptr && capacity > 0) fluid_->GetPhaseFractions(withSolid, fractions, capacity);
    return 0;
}

// Returns 0 when the look-up went through, -1 for a property given per compound, -2 for an id
// without a bulk value and -3 when no usable number could be had. The value starts as
// kNotSetValue, so a refused call does not leave an old number behind.
long FluidContainer::GetBulkPropertyValue(int id, double& value)
{
    value = kNotSetValue;
    FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    switch (id) {
    case kStdPhaseDeterminant:
    case kStdPhaseFrac:
        value = 1.0;
        return 0;
    case kStdBulkVapFracMole: {
        const FlashPhase* vapour = fluid_->Phase(FlashFluid::kVapour);
        value = vapour != nullptr ? vapour->Fraction() : 0.0;
        return 0;
    }
    case kStdBulkVapFracVol:
    case kStdBulkVapFracMass: {
        // Mole fractions are weighted with each phase's volume or molecular weight. Vapour 0.5 of
        // weight 20 beside liquid 0.5 of weight 60 gives 10 / 40, a mass share of 0.25.
        const int stdId = id == kStdBulkVapFracVol ? kStdVolume : kStdMolecularWeight;
        const int count = std::max(fluid_->PhaseCount() - 1, 0);
        if (static_cast<int>(fractionScratch_.size()) < count) fractionScratch_.resize(static_cast<size_t>(count));
        if (count > 0) fluid_->GetPhaseFractions(1, fractionScratch_.data(), count);
        double vapourPart = 0.0;
        double total = 0.0;
        int slot = -1;
        for (int k = 0; k < count; ++k) {
            const double f = fractionScratch_[static_cast<size_t>(k)];
            // The fractions leave out the feed, so entry k belongs to phase k + 1.
            FlashPhase* phase = fluid_->Phase(k + 1);
            if (!(f > 0.0) || phase == nullptr || access_ == nullptr) continue;
            double v = kNotSetValue;
            try {
                v = EvaluatePhaseProperty(phase->PhaseType(), phase->Configuration(), phase->ResultCache(),
                                          phase->Pressure(), phase->Temperature(), stdId, phase->CompositionData(),
                                          slot, *access_);
            } catch (...) {
                v = kNotSetValue;
            }
            // A present phase without a volume or weight leaves no share to give.
            if (!IsUsableValue(v)) {
                value = kNotSetValue;
                return -3;
            }
            total += f * v;
            if (k + 1 == FlashFluid::kVapour) vapourPart = f * v;
        }
        // No phase present, or none with a value: no vapour share.
        value = total != 0.0 ? vapourPart / total : 0.0;
        return 0;
    }
    case kStdPhaseType:
    case kStdTemperature:
    case kStdPressure:
        // Without a bound feed the result is still 0 and the value stays kNotSetValue, so a caller
        // has to look at the value too.
        if (feed != nullptr)
            value = id == kStdPhaseType ? feed->PhaseType() : id == kStdTemperature ? feed->Temperature()
                                                                                    : feed->Pressure();
        return 0;
    default:
        break;
    }
    // The composition is per compound; no other negative id has a bulk value.
    if (id == kStdComposition) return -1;
    if (id < 0) return -2;
    if (id > kStdPropertyMaxId) return -2;
    const ObjPropVar* variable = GetStdPropertyVar(id);
    if (variable == nullptr) return -2;
    if (variable->PerCompound() == 1) return -1;
    if (feed == nullptr || access_ == nullptr) return -3;
    const CachedPropValue* record = feed->Record(id);
    // A value specified on the feed takes precedence and is returned without evaluating a phase.
    if (record != nullptr && record->State() == kSpecifiedState && IsUsableValue(record->GetDouble())) {
        value = record->GetDouble();
        return 0;
    }
    long result = 0;
    // A property with a mixing rule is combined from the phases of the fluid; one without is
    // evaluated on the feed as if it were a single phase.
    if (variable->MixingRule() != nullptr) {
        value = ObjPropVar::GetBulkValue(*variable, *access_, fluid_->AsPhaseSet());
    } else {
        int slot = -1;
        value = GetPhasePropertyValue(id, *feed, *access_, slot, 1);
    }
    // A rule or phase that gave no number failed, whichever marker it gave;
    // neither is kept, so a later read cannot serve it as a value.
    if (value == kUndefinedValue) return 0;  // the caller names the missing value
    if (!IsUsableValue(value)) {
        value = kNotSetValue;
        return -3;
    }
    // A value outside its domain is judged by the caller and not kept.
    if (InStdPropertyDomain(id, value)) feed->StoreCalculatedValue(id, value, 0);
    return result;
}
