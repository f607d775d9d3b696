#pragma once
// The per-package object behind a package handle: the thermo container (the
// package and its registered material objects), the package access the
// flashes evaluate through, the shared flash settings, one flash object per
// flash type and the fluid into which a flash binds the host's objects.
#include <bitset>
#include <string>
#include <vector>

#include "envelopes/XYCurve.h"
#include "flash/FlashSettings.h"
#include "interface/operations/GibbsCurve.h"
#include "interface/operations/Mixer.h"
#include "interface/operations/Simple2PhaseFlash.h"
#include "interface/operations/Splitter.h"

class BasicFlashObject;
struct CompoundCreationSpec;
class FlashFluid;
class FlashPhase;
class FlashPkgAccess;
class ThermoCGlobals;
class TOVPropertyPackage;
class TovThermoContainer;

// The working copy of the bound feed: the flash works on it so the
// registered feed keeps its composition when solid-only compounds are moved
// into the solid object.
class FeedWorkCopy {
public:
    FeedWorkCopy() = default;
    ~FeedWorkCopy();
    FeedWorkCopy(const FeedWorkCopy&) = delete;
    FeedWorkCopy& operator=(const FeedWorkCopy&) = delete;

    // First call: a copy of feed; later calls: the copy takes all of feed's
    // state. Remembers feed and returns the copy.
    FlashPhase* Take(FlashPhase* feed);
    // Drops the copy (after a compound change its arrays no longer fit).
    void Clear();
    // Keeps the copy but forgets the feed and the removed share (a bind
    // that separated nothing).
    void Forget()
    {
        feed_ = nullptr;
        removed = 0.0;
    }

    FlashPhase* Copy() const { return copy_; }
    FlashPhase* Feed() const { return feed_; }
    double removed = 0.0;  // share of the feed moved into the solid object

private:
    FlashPhase* copy_ = nullptr;  // owned
    FlashPhase* feed_ = nullptr;
};

class FluidContainer : public XYCurveOwner {
public:
    static constexpr int kFlashObjectCount = 22;

    explicit FluidContainer(long handle);
    // Never throws: a failing release is logged and the rest is left.
    ~FluidContainer() override;
    FluidContainer(const FluidContainer&) = delete;
    FluidContainer& operator=(const FluidContainer&) = delete;

    long Handle() const { return handle_; }
    TovThermoContainer* ThermoContainer() const { return thermo_; }
    // Null until a package was set up.
    TOVPropertyPackage* Package() const override;
    FlashPkgAccess* PackageAccess() const { return access_; }
    FlashFluid* Fluid() const override { return fluid_; }
    FlashSettings& SharedSettings() { return settings_; }
    const FlashSettings& SharedSettings() const { return settings_; }
    const FeedWorkCopy& WorkCopy() const { return feedCopy_; }
    const TovSimple2PhaseFlash& Simple2PhaseFlash() const { return *simpleFlash_; }

    // 0 before the first package set-up, else 22.
    int FlashObjectCount() const { return static_cast<int>(flashes_.size()); }
    // The flash of a flash type; null for an empty slot or a type outside the array.
    BasicFlashObject* FlashObject(int type) const override;
    // The x-y curve of this container and what it asks of it.
    XYCurve& Curve() { return xyCurve_; }
    bool RegisterCurveObject(const std::string& name, long& handle) override;
    // Two liquids, no solid, the solid-only check on.
    void BindCurveObjects(long feedHandle, const long* phaseHandles) override;

    // Builds the package in the thermo container (type -2: by name; -1: a
    // definition text; else the registered id), then the flash side. A null
    // globals fails. The thermo container's result and message pass through.
    long SetUpPackage(const std::string& definition, ThermoCGlobals* globals, long type, const long* aggregateList,
                      std::string& message);
    // A new package with the same compounds; the flash objects are made again.
    long ReplacePackage(const long* aggregateList, const std::string& definition, std::string& message, long type);
    // (Re)creates the flash object of every flash type for the package's flash
    // version; a type without a class keeps an empty slot.
    void CreateFlashObjects();
    // Puts flash (owned from now on, given the shared settings and bound to
    // the package) into the slot of a type and returns the previous object,
    // which the caller then owns. A type outside the slots deletes flash and
    // returns null.
    BasicFlashObject* ReplaceFlashObject(int type, BasicFlashObject* flash);
    // Setting id -16 .. 18 into the shared settings and every flash object's
    // own; nothing while there are no flash objects.
    void LetFlashSetting(int id, double value);
    // 0; -1 no flash objects or a type outside them; -2 version below 1; -3
    // no registered flash class (the old flash object stays).
    long LetFlashVersion(int type, int version);

    long AddCompound(const std::string& name, std::string& message);
    // A compound made from the host's named values; the flash fluid grows
    // only when the package took it.
    long AddGeneralCompound(const CompoundCreationSpec& spec, std::string& message);
    long ExchangeCompounds(int i, int j, std::string& message);
    // Re-binds the flash side after the compound list changed.
    void OnCompoundsChanged();

    // Binds registered objects (1-based handles) into the fluid: the feed and
    // productCount product handles in the order solid (when withSolid),
    // vapour, liquids, others. Handles naming no object give empty slots;
    // missing product entries count as naming none. With check 1 the
    // solid-only compounds are separated; -1 when the feed holds some and no
    // solid object was bound, else 0.
    long BindPhaseObjects(int liqCount, int withSolid, int othersCount, long feedHandle, const long* productHandles,
                          int productCount, int check);
    // Orders the result phases, applies the phase-identifier rules, restores
    // the solid-only compounds and writes the phase fractions from slot 1 on
    // (slot 1 only when withSolid) into at most capacity entries. Returns 0.
    long ArrangeResultPhases(int withSolid, double* fractions, int capacity);
    // Bulk value of the bound phases for a standard id: 0, -1 per-compound
    // property, -2 no variable for the id, -3 the package failed.
    long GetBulkPropertyValue(int id, double& value);

    // Operations on registered objects (1-based handles): -1 when a handle
    // names no object (or the container has no package), -2 when the work
    // throws, else the result of the object doing it.
    long MixTwoObjects(long resultHandle, long firstHandle, long secondHandle, int n, const long* ids, double x);
    long SplitObject(long feedHandle, long firstHandle, long secondHandle, const double* values, int byKValues);
    long CalcGibbsCurve(long firstHandle, long secondHandle, int n, double* positions, double* vapourCurve,
                        double* liquidCurve, double start, double end);
    long CalcXYCurve(long firstHandle, long secondHandle, int mode, int flashKind, int compound, int n,
                     double start, double end, double* x, double* y, double* xMass, double* yMass, double* value);

    // Share of the feed that is solid-only (1 when the feed is nothing else).
    double SeparateSolidOnlyCompounds();
    // The removed share, accounted for in the result phases.
    double RestoreSolidOnlyCompounds();
    // Ends a call's view of the host's objects, so the fluid never points at
    // an object unregistered afterwards.
    void ReleaseObjects();

private:
    void ApplyLiquidPhaseLimit();
    // Drops the feed work copy and the fluid's view of it.
    void DropWorkCopy();
    // Marks the flash objects for sizing at their next look-up.
    void PrepareFlashObjects();
    void DeleteFlashObjects();
    // Slot index of a 1-based object handle; -1 when it names no object.
    int ObjectSlot(long handle) const;

    long handle_;
    TovThermoContainer* thermo_ = nullptr;       // owned
    TovSimple2PhaseFlash* simpleFlash_ = nullptr;  // owned
    FlashPkgAccess* access_ = nullptr;           // owned; null until a package exists
    FlashFluid* fluid_ = nullptr;                // owned; a view of registered objects
    FlashSettings settings_;
    std::vector<BasicFlashObject*> flashes_;     // owned; entries may be null
    // Per flash object: set when it was made or the compound list changed,
    // cleared once its look-up has sized it, so a flash sized for another
    // list never runs.
    mutable std::bitset<kFlashObjectCount> unprepared_;
    FeedWorkCopy feedCopy_;
    // Grown on demand, reused by every bind and bulk value.
    std::vector<int> productSlots_;
    std::vector<double> fractionScratch_;
    XYCurve xyCurve_{this};
    Mixer mixer_;
    Splitter splitter_;
    GibbsCurve gibbsCurve_;
};

// Sets id -16 .. 18 in one flash's own settings and returns the previous
// value; -12321 for another id or a null flash.
double LetFlashObjectSetting(int id, double value, BasicFlashObject* flash);
