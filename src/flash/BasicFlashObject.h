#pragma once
// Base class of every flash algorithm: identity (type, version, names,
// parent), logger, settings, the package access, the stability tester with
// its trial phase, scratch storage sized for the package's compound count,
// helper and backup flashes, and the steps every Flash shares (recording the
// specifications, checking the fluid, finishing with a return code, the
// debug dumps). Flash classes are made only through the object factory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashFluid.h"
#include "flash/FlashUtilities.h"
#include "flash/PhaseBookkeeping.h"
#include "flash/PhaseStability.h"
#include "properties/framework/FlashPhase.h"

class FlashPkgAccess;
class FlashSettings;
struct FlashResultSpec;
class Logger;

// The first argument of every flash creator: kind (or class id, or -99 for a
// backup), version and parent.
using FlashCreationInfo = FlashCreationContext;

// Flash return codes.
enum FlashReturnCode : int {
    kFlashOk = 0,
    kFlashCodeNotSet = 1,
    kFlashFailed = -1,
    kFlashUnstableAtPhaseLimit = -2,
    kFlashIterationLimit = -3,
    kFlashBadUserInput = -4,
    kFlashInitFailed = -5,
    kFlashTooManyPhases = -6,
    kFlashUnknownType = -7,
    kFlashHelperMissing = -8,
    kFlashOutOfBounds = -9,
    kFlashTrivialSolution = -10,
    kFlashInertSolidsOnly = -11,
    kFlashNeedsUserInit = -12,
    kFlashSingleCompound = -13,
    kFlashNeedsLiquid = -14,
    kFlashLumpedLiquids = -15,
    kFlashTwoLiquids = -16,
    kFlashInconsistent = -17,
    kFlashUnphysicalSpec = -18,
    kFlashBackupFailed = -22,
    kFlashOwnMessage = -24,
    kFlashNoSolution = -25,
};

class BasicFlashObject {
public:
    static constexpr int32_t kBaseClassId = 30044;
    static constexpr int kBackupRequest = -99;
    // Flash type 0 of the flash tables, the PT flash, and the helper slot of
    // the methods that iterate on a PT helper.
    static constexpr int kPTKind = 0;
    static constexpr int kPTHelperIndex = 0;
    static constexpr int kMaxAncestorLevels = 20;
    static constexpr int kNoSlot = -32767;
    static constexpr int kScratchVectorCount = 5;

    // context may be null (type 0, version 0, no parent).
    BasicFlashObject(const FlashCreationContext* context, const std::string& name);
    // 0: destructor.
    virtual ~BasicFlashObject();

    // 1: binds the flash (and its helpers) to a package; sizes the work
    // storage for its compound count. Returns 1.
    virtual int Prepare(FlashPkgAccess* access);
    // 2: runs the algorithm on the fluid with the initialization flags (bit 1
    // use the supplied P/T, 2 the supplied compositions, 4 skip the trailing
    // stability test, 8 narrow boiling); returns a flash return code.
    virtual int Flash(FlashFluid& fluid, int initFlags) = 0;
    // 3: the tester (made when missing) uses the record; it does not own it.
    virtual void SetStabilitySettings(StabTestSettings* settings);
    // 4: copies source into this flash's settings and its helpers'.
    virtual void CopySettingsTo(const FlashSettings& source);
    // A setting made after creation: set in this flash's record and in the
    // record of every flash it owns (helpers, backups, inner flashes), so that
    // no inner flash keeps the copy it took when it was made. Returns the
    // previous value in this flash's record.
    double LetSetting(int id, double value);
    // The same for a flash owned by a flash with record parentRecord: a
    // shared record is set once.
    void LetSettingFrom(int id, double value, const FlashSettings* parentRecord);
    // 5: 0, or -11 (all inert solid), -14 (too few liquid slots), -18 (P or T not above 0).
    virtual int CheckFluid(FlashFluid& fluid, int inertSolidsAllowed, int minLiquids, int checkP, int checkT);
    // 6: the backup flash of the backup table, unless this flash's own name
    // is among its ancestors.
    virtual BasicFlashObject* CreateBackupFlash();
    // 7: the restore flag of the current run.
    virtual int RestoresInputOnFailure();
    // 8: reserved; 0 in every flash class.
    virtual int ReservedOperation(void* a, void* b, void* c, void* d, void* e, void* f, void* g, void* h);
    // 9: the class id (the base 30044).
    virtual int32_t GetClassId();
    // 10: hook after a run; nothing in any flash class.
    virtual void Finish(FlashFluid& fluid);

    // --- helpers and backups -----------------------------------------------
    // A backup's last converged split as arranged on the roots its phases
    // were converged on, where its own arrangement lumped a liquid-like
    // vapour into a liquid instead: copied into fluid (of the same slots);
    // false where it holds none.
    virtual bool SplitOnItsRoots(FlashFluid& fluid) const;
    // Passes a setting to the helpers; a class that owns flashes outside the
    // helper list passes it to them as well.
    virtual void LetSettingInInnerFlashes(int id, double value);
    // Why the result the fluid holds is no usable one ("" when it is): the
    // entry asks before it answers success (FlashResultCheck.h).
    // Both checks read what the stability testers of the flash and of its
    // helpers (a few levels down) last tested: testers, when given, holds
    // them as GatherResultTesters found them for this result; else each
    // check gathers them itself.
    struct ResultTesters {
        static constexpr int kMost = 8;
        const PhaseStability* list[kMost] = {};
        int count = 0;
    };
    void GatherResultTesters(ResultTesters& testers) const;
    virtual std::string ResultProblem(const FlashFluid& fluid, const FlashResultSpec& spec,
                                      const ResultTesters* testers = nullptr);
    // Which near-pure trial phase lies below the tangent plane of the result
    // the fluid holds ("" when none does): the entry's warning that a
    // success is a local equilibrium (FlashResultCheck.h); untested, when
    // given, what leaves a result without a liquid untested against one.
    virtual std::string ResultUndercut(const FlashFluid& fluid, std::string* untested = nullptr,
                                       const ResultTesters* testers = nullptr);
    // How closely this flash's loop meets a fixed enthalpy (8), entropy (9)
    // or molar volume (2) of target: the check's tolerance for it.
    virtual double SpecificationTolerance(int id, double target);
    // Helper i (the list grows as needed): type -99 the backup flash (also
    // recorded as the backup), else a flash of that type for the package's
    // flash version. Null when none is made or its own name is among its
    // ancestors.
    BasicFlashObject* CreateHelperFlash(int i, int type);
    // Re-makes helper i as the backup of this flash's own class id, for a
    // class whose base constructor made it under the base's id; a refused
    // backup leaves none. Returns the backup or null.
    BasicFlashObject* RemakeBackupFlash(int i);
    // 1 when the parent, grandparent, ... (at most 20) has exactly that own name.
    int NameInAncestors(const std::string& name) const;
    // Stability tester (and, with a package, the trial phase) made when missing.
    void EnsureStabilityTest();
    // Stability request for n compounds with the settings' instability tolerance.
    void CreateStabTestSpec();
    // When the restore flag is 1, copies the fluid into the (reused) input copy.
    void SaveInputFluidCopy(const FlashFluid& fluid);

    // --- steps every Flash shares -------------------------------------------
    void RecordSpecs(const FlashFluid& fluid);
    // Stores code (0 when the settings accept it), restores the input fluid
    // after a failure when the flash restores, logs; returns the stored code.
    int FinishFlash(int code, FlashFluid& fluid);
    void LogFluidState(const std::string& title, int initFlags, const FlashFluid& fluid);

    // --- texts -------------------------------------------------------------------
    std::string GetFullName() const { return fullName_; }
    std::string GetOwnName() const { return ownName_; }
    std::string GetErrorMessage() const { return errorMessage_; }
    void SetErrorMessage(const std::string& text) { errorMessage_ = text; }
    std::string PrintFlashTree(int depth) const;
    static std::string InitFlagsText(int flags);
    // The fluid table of slots 0 .. lastSlot (clipped to the fluid).
    std::string PrintFluid(const FlashFluid& fluid, const std::string& title, int lastSlot);
    std::string PrintFluidFugacity(const FlashFluid& fluid, const std::string& title);
    // Text of this flash's return code; -24 gives its own error message.
    std::string ReturnCodeText(int code) const;

    // 1 when fewer than two compounds exceed the composition tolerance.
    int IsSingleCompound(const FlashPhase& phase) const;
    // The only compound above the tolerance; -1 when none or several.
    int SingleCompoundIndex(const FlashPhase& phase) const;
    // -6 when the fluid has more phase slots than a flash's fixed-size phase
    // arrays hold, else 0; flashes with such arrays check before filling them.
    static int CheckPhaseCapacity(const FlashFluid& fluid, int capacity);

    // --- phase bookkeeping shared by the algorithms (run through this
    // flash's bookkeeper with its tester, trial phase, request, settings and
    // return code) -----------------------------------------------------------------
    // Virtual so that a flash of another generation running these steps
    // places the new phase its own way.
    virtual int IsStableFluid(FlashFluid& fluid, int& replace);
    int IsStableFluidSimple(FlashFluid& fluid);
    bool ArrangePhases(FlashFluid& fluid, int maxPhases, bool keepRoots = false);
    int LumpSimilarPhases(FlashFluid& fluid, double* fractions, int keepVapourFirst);
    int IsTrivialSolution(const FlashFluid& fluid);
    int InitKFromPhases(FlashFluid& fluid, const double* list, double T, double P);
    void InitKFromWilson(int mode, const double* list, double P, double T, FlashPhase& liquid, FlashPhase& vapour);
    void KValuesFromLnPhi(int count, FlashFluid& fluid, double P, double T);
    double CompositionIndex(const double* x, double fraction);
    // The flags of the current run, read by InitKFromPhases (bit 2).
    void SetInitFlags(int flags) { initFlags_ = flags; }
    int InitFlags() const { return initFlags_; }
    int NewPhaseSlot() const { return newPhaseSlot_; }
    int StabilityMode() const { return stabilityMode_; }
    void SetStabilityMode(int mode) { stabilityMode_ = mode; }
    void SetSkipEmpty(int flag) { skipEmpty_ = flag; }

    // --- scratch pool ------------------------------------------------------------
    // The next free pool vector (at least max(n + 5, 10) doubles); null when
    // all are lent out.
    double* TakeScratchVector();
    // Gives back the last count vectors taken.
    void ReturnScratchVectors(int count);

    // --- state -------------------------------------------------------------------
    int FlashType() const { return type_; }
    int FlashVersion() const { return version_; }
    int RequestedType() const { return requestedType_; }
    void SetRequestedType(int type) { requestedType_ = type; }
    BasicFlashObject* Parent() const { return parent_; }
    FlashPkgAccess* PkgAccess() const { return pkgAccess_; }
    FlashSettings& Settings() { return *settings_; }
    const FlashSettings& Settings() const { return *settings_; }
    // Points the flash at a record it does not own (null: back to an own record).
    void ShareSettings(FlashSettings* shared);
    bool OwnsSettings() const { return settingsOwned_ != 0; }
    int CompoundCount() const { return n_; }
    int ReturnCode() const { return returnCode_; }
    void SetReturnCode(int code) { returnCode_ = code; }
    int RunCounter() const { return runCounter_; }
    double Spec1() const { return spec1_; }
    double Spec2() const { return spec2_; }
    // The two specifications of the last run as "P = 2000, T = 250" (internal
    // units), the host's input whatever state the run ended in.
    std::string SpecificationText() const;
    bool DebugMode() const { return debug_; }
    Logger* GetLogger() const { return logger_; }
    BasicFlashObject* BackupFlash() const { return backup_; }
    // Gives the helper's logger this flash's level for one run; the helper's
    // own level is kept aside as its saved level.
    void LendLogLevel(BasicFlashObject* helper) const;
    // Ends a lending: a kept level comes back; with none kept the logger is
    // switched off (its level kept aside) and its file closed.
    static void RestoreLentLogLevel(BasicFlashObject* flash);
    // helper->Flash(fluid, initFlags) with this flash's level lent to it.
    int RunWithLentLogLevel(BasicFlashObject* helper, FlashFluid& fluid, int initFlags);
    int HelperCount() const { return static_cast<int>(helpers_.size()); }
    BasicFlashObject* Helper(int i) const
    {
        return i >= 0 && i < HelperCount() ? helpers_[static_cast<size_t>(i)] : nullptr;
    }
    PhaseStability* StabilityTester() const { return stability_.get(); }
    // The tester the flash's own stability tests ran with, null before any.
    const PhaseStability* TesterIfMade() const
    {
        return stability_ ? stability_.get() : bookkeeper_.TesterIfMade();
    }
    // The tester the flash's own stability tests run with (made on first use).
    PhaseStability& StabilityTest() { return Bookkeeper().Tester(); }
    FlashPhase* TrialPhase() const { return trialPhase_.get(); }
    StabTestSpec* StabilityRequest() const { return stabRequest_.get(); }
    // The events of the current run (made on first use).
    FlashEventList& EventList() { return bookkeeper_.Events(); }
    const FlashFluid* InputCopy() const { return inputCopy_.get(); }
    // The composition the flash works on (set by CheckFluid).
    const double* FlashComposition() const { return flashComposition_; }
    int RestoreFlag() const { return restoreFlag_; }
    void SetRestoreFlag(int flag) { restoreFlag_ = flag; }

    BasicFlashObject(const BasicFlashObject&) = delete;
    BasicFlashObject& operator=(const BasicFlashObject&) = delete;

protected:
    // Shares source (which stays the caller's) with this flash and its
    // backup instead of copying it; the helpers keep their own records.
    void ShareSettingsRecord(const FlashSettings& source);
    // Compound name for the dumps ("" without a package).
    std::string CompoundNameForLog(int i) const;
    void DeleteHelpers();
    // Points the bookkeeper at this flash's current members.
    PhaseBookkeeper& Bookkeeper();

    int skipEmpty_ = 0;
    int type_ = 0;
    int version_ = 0;
    std::string fullName_;
    std::string ownName_;
    FlashPkgAccess* pkgAccess_ = nullptr;
    std::unique_ptr<PhaseStability> stability_;
    std::unique_ptr<FlashPhase> trialPhase_;
    FlashSettings* settings_ = nullptr;  // owned while settingsOwned_ is 1
    int settingsOwned_ = 1;
    int n_ = 0;
    int returnCode_ = kFlashCodeNotSet;
    BasicFlashObject* backup_ = nullptr;   // one of the helpers
    int newPhaseSlot_ = kNoSlot;
    int restoreFlag_ = 0;
    int runCounter_ = 0;
    Logger* logger_ = nullptr;
    std::unique_ptr<StabTestSpec> stabRequest_;
    const double* flashComposition_ = nullptr;
    std::vector<double> scratchComposition_;
    std::string errorMessage_;
    std::unique_ptr<FlashFluid> inputCopy_;
    double spec1_ = -12321.0;
    double spec2_ = -12321.0;
    bool debug_ = false;
    std::vector<BasicFlashObject*> helpers_;  // owned; entries may be null
    BasicFlashObject* parent_ = nullptr;
    int stabilityMode_ = 2;
    int requestedType_ = 0;
    RowPointerMatrix scratchPool_;
    int initFlags_ = 0;
    PhaseBookkeeper bookkeeper_;  // owns the event list
};
