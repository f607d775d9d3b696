/*
 * Holds what the flash algorithms share: settings, helper and backup flashes, the stability
 * tester, scratch memory, logging and the treatment of return codes. Prepare binds a flash and its
 * helpers to a package access and sizes the work arrays, and has to come before CheckFluid or any
 * scratch use that depends on the compound count. Around a calculation, RecordSpecs notes the
 * specifications, CheckFluid validates the feed and chooses the composition to work with, and
 * FinishFlash settles the code and may restore the input. Phase handling is delegated to a
 * bookkeeper that is refilled from the members at each use.
 */
#include "flash/BasicFlashObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "flash/FlashNumberText.h"
#include "flash/FlashResultCheck.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

using tov::CFormat;

// Length of the scratch vectors before the compound count is known; Prepare enlarges them when
// needed.
constexpr int kInitialScratchLength = 10;
// Spare columns, so that a slightly larger package needs no new allocation: a pool made for 12
// compounds has 17 columns.
constexpr int kScratchExtra = 5;
constexpr const char* kTrialPhaseName = "StabTestNewPhase";

double CachedDouble(const FlashPhase& phase, int id)
{
    // A phase without a record for this id gives the fixed fallback value instead of failing.
    const CachedPropValue* record = phase.Record(id);
    return record != nullptr ? record->GetDouble() : -32767.0;
}

const char* TypeName(int type)
{
    switch (type) {
    case FlashPhase::kTypeVapour: return "Vapour";
    case FlashPhase::kTypeLiquid: return "Liquid";
    case FlashPhase::kTypeSolid: return "Solid";
    case FlashPhase::kTypeOverall: return "Overall";
    default: return "Unknown";
    }
}

// Labels are 23 characters wide and cells 14. The closing rule in PrintFluid is computed from the
// same two widths.
std::string Label(const std::string& text) { return CFormat("%-23s", text.c_str()); }
std::string Cell(const std::string& text) { return CFormat("%14s", text.c_str()); }
std::string Cell(double v) { return CFormat("%14.5g", v); }

}  // namespace

BasicFlashObject::BasicFlashObject(const FlashCreationContext* context, const std::string& name)
    : type_(context != nullptr ? context->type : 0),
      version_(context != nullptr ? context->version : 0),
      ownName_(name),
      settings_(new FlashSettings()),
      parent_(context != nullptr ? context->parent : nullptr)
{
    // The full name is the path from the outermost flash, as in Outer.Inner. It also names the
    // logger, so the parent's full name must already be complete.
    fullName_ = parent_ != nullptr ? parent_->fullName_ + "." + ownName_ : ownName_;
    requestedType_ = type_;
    logger_ = Logger::GetOrCreate(kFlashLogger, "kyrthermo.Flash." + fullName_);
    debug_ = logger_ != nullptr && logger_->Enabled(kLogDebug);
    AllocDoubleMatrix(scratchPool_, kScratchVectorCount, kInitialScratchLength);
}

BasicFlashObject::~BasicFlashObject()
{
    DeleteHelpers();
    // The tester points into the settings record: it goes first.
    stability_.reset();
    // A shared record belongs to whoever lent it and is left alone.
    if (settingsOwned_ != 0) delete settings_;
    settings_ = nullptr;
    FreeDoubleMatrix(scratchPool_);
    // Loggers are shared by name with the flashes of other packages, so the
    // level stays; only the file is let go.
    if (logger_ != nullptr) logger_->CloseFile();
}

// Gives the helper's logger this flash's mask for one run and saves the helper's own mask. Nothing
// happens if both use the same logger, as saving and setting would then act on one object.
void BasicFlashObject::LendLogLevel(BasicFlashObject* helper) const
{
    if (helper == nullptr || helper->logger_ == nullptr || logger_ == nullptr || helper->logger_ == logger_) return;
    helper->logger_->SetSavedLevel(helper->logger_->Mask());
    helper->logger_->SetMask(logger_->Mask());
}

void BasicFlashObject::RestoreLentLogLevel(BasicFlashObject* flash)
{
    if (flash == nullptr || flash->logger_ == nullptr) return;
    Logger* logger = flash->logger_;
    // A saved level of 0 means that the helper was silent before. Its mask goes back to 0, the
    // lent mask is kept as the saved level, and the file is closed.
    if (logger->SavedLevel() != 0) {
        logger->SetMask(logger->SavedLevel());
        return;
    }
    logger->SetSavedLevel(logger->Mask());
    logger->SetMask(0);
    logger->CloseFile();
}

// Runs a helper so that it logs at this flash's level. The helper must not be null, because Flash
// is called on it without a check.
int BasicFlashObject::RunWithLentLogLevel(BasicFlashObject* helper, FlashFluid& fluid, int initFlags)
{
    LendLogLevel(helper);
    const int code = helper->Flash(fluid, initFlags);
    RestoreLentLogLevel(helper);
    return code;
}

void BasicFlashObject::DeleteHelpers()
{
    // backup_ merely points at one of the helpers, which helpers_ owns. It is cleared first so
    // that it never refers to a deleted object.
    backup_ = nullptr;
    for (BasicFlashObject*& helper : helpers_) {
        delete helper;
        helper = nullptr;
    }
    helpers_.clear();
}

// Switches to a record owned by someone else, which must outlive its use here. Passing null goes
// back to a new record of this flash's own, with default settings.
void BasicFlashObject::ShareSettings(FlashSettings* shared)
{
    if (shared == settings_) return;
    if (settingsOwned_ != 0) delete settings_;
    if (shared != nullptr) {
        settings_ = shared;
        settingsOwned_ = 0;
    } else {
        settings_ = new FlashSettings();
        settingsOwned_ = 1;
    }
    // The tester holds a pointer into the record just replaced and has to follow the change.
    if (stability_) stability_->SetSettings(&settings_->stability);
}

// Binds this flash and, recursively, its helpers to a package access, and sizes everything that
// depends on the compound count. A null access gives a count of 0. Pointers from TakeScratchVector
// must not be kept across this call, since the pool may be reallocated.
int BasicFlashObject::Prepare(FlashPkgAccess* access)
{
    pkgAccess_ = access;
    n_ = access != nullptr ? std::max(access->CompoundCount(), 0) : 0;
    // The trial phase is made again for each binding, and only if there is a tester to use it and
    // at least one compound.
    trialPhase_.reset();
    if (stability_ && n_ >= 1) {
        trialPhase_ = std::make_unique<FlashPhase>(n_, FlashPhase::kInternalObjectId, kTrialPhaseName, 0);
        // Sized here so that a test allocates nothing.
        stability_->Allocate(n_);
    }
    for (BasicFlashObject* helper : helpers_)
        if (helper != nullptr) helper->Prepare(access);
    if (scratchPool_.ncols < n_) {
        // The row count is read before the pool is freed, so the new pool offers as many vectors
        // as the old one.
        const int rows = scratchPool_.nrows > 0 ? scratchPool_.nrows : kScratchVectorCount;
        FreeDoubleMatrix(scratchPool_);
        AllocDoubleMatrix(scratchPool_, rows, n_ + kScratchExtra);
    }
    if (stabRequest_) stabRequest_->Resize(n_);
    scratchComposition_.assign(static_cast<size_t>(n_), 0.0);
    // The old pointer may refer to the earlier package's data. CheckFluid sets it again.
    flashComposition_ = nullptr;
    return 1;
}

void BasicFlashObject::SetStabilitySettings(StabTestSettings* settings)
{
    if (!stability_) stability_ = std::make_unique<PhaseStability>(logger_);
    stability_->SetSettings(settings);
}

// Copies source into this flash's own record and those of its helpers, despite what the name may
// suggest. The comparison avoids copying a record onto itself.
void BasicFlashObject::CopySettingsTo(const FlashSettings& source)
{
    if (&source != settings_) settings_->CopyFrom(source);
    for (BasicFlashObject* helper : helpers_)
        if (helper != nullptr) helper->CopySettingsTo(source);
    // Also creates the tester if there was none, so a flash that has received settings can test
    // stability.
    SetStabilitySettings(&settings_->stability);
}

// Changes one setting here and in all helpers below, and returns the value it had in this flash,
// so that a caller can put it back later.
double BasicFlashObject::LetSetting(int id, double value)
{
    const double previous = settings_->SetSetting(value, kUndefinedValue, id);
    LetSettingInInnerFlashes(id, value);
    return previous;
}

void BasicFlashObject::LetSettingFrom(int id, double value, const FlashSettings* parentRecord)
{
    // A helper that shares its parent's record already has the new value. Its own helpers are
    // still visited, because they may hold separate records.
    if (settings_ != parentRecord) settings_->SetSetting(value, kUndefinedValue, id);
    LetSettingInInnerFlashes(id, value);
}

void BasicFlashObject::LetSettingInInnerFlashes(int id, double value)
{
    for (BasicFlashObject* helper : helpers_)
        if (helper != nullptr) helper->LetSettingFrom(id, value, settings_);
}

void BasicFlashObject::ShareSettingsRecord(const FlashSettings& source)
{
    if (&source == settings_) return;
    // The caller keeps the record alive for the flash's lifetime.
    if (settingsOwned_ != 0) delete settings_;
    // The cast is needed because the member is not const. A later LetSetting on this flash writes
    // into the shared record and is seen by its other users.
    settings_ = const_cast<FlashSettings*>(&source);
    settingsOwned_ = 0;
    // A plain tester made before pointed into the record just replaced.
    if (stability_ && !stability_->OwnsSettings()) stability_->SetSettings(&settings_->stability);
    // The backup receives the values through a copy, not the shared pointer.
    if (backup_ != nullptr) backup_->CopySettingsTo(source);
}

// Validates the feed before a flash and sets flashComposition_ to the composition the algorithm
// should use. A feed of inert solids only skips the liquid and P/T checks and is refused only
// where the caller does not allow it.
int BasicFlashObject::CheckFluid(FlashFluid& fluid, int inertSolidsAllowed, int minLiquids, int checkP, int checkT)
{
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed == nullptr) return kFlashInconsistent;
    if (fluid.ApplyAllSolid() == 1) {
        if (inertSolidsAllowed == 0) {
            fluid.ResetAllCachedValues();
            return kFlashInertSolidsOnly;
        }
    } else {
        if (fluid.myMaxLiqPhases < minLiquids) {
            fluid.ResetAllCachedValues();
            return kFlashNeedsLiquid;
        }
        // The negated comparisons also reject a NaN pressure or temperature.
        if ((checkP != 0 && !(feed->Pressure() > 0.0)) || (checkT != 0 && !(feed->Temperature() > 0.0)))
            return kFlashUnphysicalSpec;
    }
    // This points into the feed itself. With mass basis set it is redirected below to the scratch
    // copy.
    flashComposition_ = feed->CompositionData();
    if (settings_->massBasis == 0) return kFlashOk;
    const int n = feed->CompoundCount();
    TOVPropertyPackage* package = pkgAccess_ != nullptr ? pkgAccess_->GetPackage() : nullptr;
    // scratchComposition_ has n_ entries, so a feed with another compound count would run past its
    // end or leave old entries in the sum.
    const int row = package != nullptr ? package->FindCompoundDoublePropIndex("MolecularWeight") : -1;
    // Weights need one molecular weight per feed compound.
    if (package == nullptr || row < 0 || n != n_ || n != package->GetCompoundCount()) return kFlashInconsistent;
    const double* z = feed->CompositionData();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // Converts to mass fractions in two steps. Mole fractions of 0.5 and 0.5 with weights 16
        // and 44 give 8 and 22, and dividing by the sum of 30 gives 0.267 and 0.733.
        const double w = package->CompoundDoubleValue(i, row) * z[i];
        scratchComposition_[static_cast<size_t>(i)] = w;
        sum += w;
    }
    if (!(sum > 0.0)) return kFlashInconsistent;
    for (double& w : scratchComposition_) w /= sum;
    flashComposition_ = scratchComposition_.data();
    return kFlashOk;
}

// Adds a backup in a new slot behind the existing helpers. An earlier backup is no longer pointed
// to but stays in helpers_, which deletes it later.
BasicFlashObject* BasicFlashObject::CreateBackupFlash()
{
    backup_ = nullptr;
    // A flash whose name already occurs among its ancestors gets no backup. Without this stop,
    // backups could go on creating backups of each other.
    if (NameInAncestors(ownName_) == 1) return nullptr;
    return CreateHelperFlash(HelperCount(), kBackupRequest);
}

int BasicFlashObject::RestoresInputOnFailure() { return restoreFlag_; }

int BasicFlashObject::ReservedOperation(void*, void*, void*, void*, void*, void*, void*, void*) { return 0; }

int32_t BasicFlashObject::GetClassId() { return kBaseClassId; }

void BasicFlashObject::Finish(FlashFluid&) {}

bool BasicFlashObject::SplitOnItsRoots(FlashFluid&) const { return false; }

// Makes a helper for slot i, configures it and only then replaces the previous occupant. On
// failure the old helper stays and null is returned. The slot vector may have grown with null
// entries by then, which is why the loops over helpers_ test each pointer.
BasicFlashObject* BasicFlashObject::CreateHelperFlash(int i, int type)
{
    if (i < 0) return nullptr;
    if (static_cast<int>(helpers_.size()) < i + 1) helpers_.resize(static_cast<size_t>(i) + 1, nullptr);
    BasicFlashObject* created = type == kBackupRequest
                                    ? CreateBackupFlashObject(GetClassId(), kBackupRequest, version_, this)
                                    : CreateFlashObject(version_, type, this);
    if (created == nullptr) return nullptr;
    // The same name further up the chain would mean a cycle of flashes, so the new object is
    // discarded.
    if (created->NameInAncestors(created->ownName_) == 1) {
        delete created;
        return nullptr;
    }
    created->requestedType_ = type;
    if (settingsOwned_ == 0) created->CopySettingsTo(*settings_);
    // If no package is bound yet, this step is left to the later Prepare, which visits all
    // helpers.
    if (pkgAccess_ != nullptr) created->Prepare(pkgAccess_);
    BasicFlashObject*& slot = helpers_[static_cast<size_t>(i)];
    // backup_ must be cleared before the delete, or it would be left pointing at a freed flash.
    if (slot == backup_) backup_ = nullptr;
    delete slot;
    slot = created;
    if (type == kBackupRequest) backup_ = created;
    return created;
}

// Replaces the backup in slot i. Unlike CreateHelperFlash, it empties the slot when no new backup
// can be made, so no outdated one stays in use.
BasicFlashObject* BasicFlashObject::RemakeBackupFlash(int i)
{
    BasicFlashObject* made = NameInAncestors(ownName_) == 0 ? CreateHelperFlash(i, kBackupRequest) : nullptr;
    if (made == nullptr && i >= 0 && i < HelperCount()) {
        BasicFlashObject*& slot = helpers_[static_cast<size_t>(i)];
        if (slot == backup_) backup_ = nullptr;
        delete slot;
        slot = nullptr;
    }
    return made;
}

// The search starts at the parent, so a flash does not match itself. The level limit bounds the
// walk up the chain.
int BasicFlashObject::NameInAncestors(const std::string& name) const
{
    const BasicFlashObject* ancestor = parent_;
    for (int level = 0; ancestor != nullptr && level < kMaxAncestorLevels; ++level) {
        if (ancestor->ownName_ == name) return 1;
        ancestor = ancestor->parent_;
    }
    return 0;
}

// Makes the tester on first use, and a fresh trial phase each time. Without a package or compounds
// the tester exists but has no trial phase, until Prepare supplies one.
void BasicFlashObject::EnsureStabilityTest()
{
    if (!stability_) {
        stability_ = std::make_unique<PhaseStability>(logger_);
        stability_->SetSettings(&settings_->stability);
    }
    trialPhase_.reset();
    if (pkgAccess_ != nullptr && n_ >= 1) {
        trialPhase_ = std::make_unique<FlashPhase>(n_, FlashPhase::kInternalObjectId, kTrialPhaseName, 0);
        stability_->Allocate(n_);
    }
}

// The request takes its tolerance from the settings at this moment, so a later change of the
// setting does not reach it through this method.
void BasicFlashObject::CreateStabTestSpec()
{
    const double tolerance = settings_ != nullptr ? settings_->stability.InstabilityTolerance : 0.0003;
    stabRequest_ = std::make_unique<StabTestSpec>(n_, tolerance);
}

// Has to be called before the flash alters the fluid, since FinishFlash restores exactly this
// copy. Nothing is copied while restoring is switched off.
void BasicFlashObject::SaveInputFluidCopy(const FlashFluid& fluid)
{
    if (restoreFlag_ != 1) return;
    KeepFluidCopy(inputCopy_, fluid);
}

namespace {

// What each flash type takes as its two specifications.
enum class FlashSpec { kNone, kPressure, kTemperature, kVapourFraction, kBubble, kDew, kEnthalpy, kEntropy, kVolume };

// Maps the flash type to the pair of quantities it holds fixed. Types up to 26 that are not listed
// count as pressure and temperature, so 10 gives P and T, while 27 gives no specification.
std::pair<FlashSpec, FlashSpec> FlashSpecsOfType(int type)
{
    using S = FlashSpec;
    switch (type) {
    case 1: return {S::kPressure, S::kVapourFraction};
    case 2: case 20: return {S::kPressure, S::kBubble};
    case 3: return {S::kPressure, S::kDew};
    case 4: case 12: case 14: case 26: return {S::kPressure, S::kEnthalpy};
    case 5: return {S::kTemperature, S::kVapourFraction};
    case 6: case 11: return {S::kTemperature, S::kBubble};
    case 7: return {S::kTemperature, S::kDew};
    case 8: return {S::kEnthalpy, S::kVolume};
    case 9: case 15: return {S::kPressure, S::kEntropy};
    case 16: return {S::kTemperature, S::kEnthalpy};
    case 17: return {S::kPressure, S::kNone};
    case 22: case 23: return {S::kNone, S::kNone};
    default: return type <= 26 ? std::pair{S::kPressure, S::kTemperature} : std::pair{S::kNone, S::kNone};
    }
}

const char* FlashSpecName(FlashSpec spec)
{
    switch (spec) {
    case FlashSpec::kPressure: return "P";
    case FlashSpec::kTemperature: return "T";
    case FlashSpec::kVapourFraction: case FlashSpec::kBubble: case FlashSpec::kDew: return "vapour fraction";
    case FlashSpec::kEnthalpy: return "H";
    case FlashSpec::kEntropy: return "S";
    case FlashSpec::kVolume: return "V";
    case FlashSpec::kNone: break;
    }
    return "";
}

}  // namespace

// Reads both specifications from the fluid as it stands now, so it belongs before the calculation
// changes them. Without a feed both remain undefined. Bubble and dew flashes record the vapour
// fractions 0 and 1, which the fluid itself need not hold yet.
void BasicFlashObject::RecordSpecs(const FlashFluid& fluid)
{
    ++runCounter_;
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    spec1_ = kUndefinedValue;
    spec2_ = kUndefinedValue;
    if (feed != nullptr) {
        const auto value = [&](FlashSpec spec) {
            switch (spec) {
            case FlashSpec::kPressure: return feed->Pressure();
            case FlashSpec::kTemperature: return feed->Temperature();
            case FlashSpec::kVapourFraction: return vapour != nullptr ? vapour->Fraction() : kUndefinedValue;
            case FlashSpec::kBubble: return 0.0;
            case FlashSpec::kDew: return 1.0;
            case FlashSpec::kEnthalpy: return CachedDouble(*feed, kStdEnthalpy);
            case FlashSpec::kEntropy: return CachedDouble(*feed, kStdEntropy);
            case FlashSpec::kVolume: return CachedDouble(*feed, kStdVolume);
            case FlashSpec::kNone: break;
            }
            return kUndefinedValue;
        };
        const auto [first, second] = FlashSpecsOfType(type_);
        spec1_ = value(first);
        spec2_ = value(second);
    }
    // The level is looked up again for each run, so a change of the logger's mask takes effect
    // without making a new flash.
    debug_ = logger_ != nullptr && logger_->Enabled(kLogDebug);
    if (debug_)
        Logger::Write(" ===== " + fullName_ + " (" + std::to_string(runCounter_) +
                          ") ============================\n      Specs = (" + Num(spec1_) + ", " + Num(spec2_) + ")",
                      logger_, kLogDebug);
}

// Describes the values kept by the last RecordSpecs. A type 2 flash at 101.325 gives "P = 101.325,
// vapour fraction = 0"; a specification of kind kNone is left out.
std::string BasicFlashObject::SpecificationText() const
{
    const auto [first, second] = FlashSpecsOfType(type_);
    std::string text;
    for (const auto& [spec, value] : {std::pair{first, spec1_}, std::pair{second, spec2_}}) {
        if (spec == FlashSpec::kNone) continue;
        text += (text.empty() ? "" : ", ") + std::string(FlashSpecName(spec)) + " = " + tov::CFormat("%.6g", value);
    }
    return text;
}

// Closes a run: stores the code, turns one that the settings accept into success, and puts the
// input back after a failure if a copy was kept. The value returned is the adjusted one.
int BasicFlashObject::FinishFlash(int code, FlashFluid& fluid)
{
    returnCode_ = code;
    if (settings_->IsAcceptedCode(code) == 1) returnCode_ = kFlashOk;
    if (debug_) {
        const std::string line = returnCode_ == code
                                     ? "Flash retCode = " + std::to_string(code) + " "
                                     : "Flash retCode = " + std::to_string(code) + ", reset to " +
                                           std::to_string(returnCode_);
        // The result is logged before any restoring, because the copy would overwrite the state
        // that led to the failure.
        Logger::Write(line + PrintFluid(fluid, "Flash result", fluid.PhaseCount() - 1), logger_, kLogDebug);
    }
    // Two conditions must hold: the flash reports that it restores its input, and
    // SaveInputFluidCopy has made a copy. Without a copy the failed state stays in the fluid.
    if (returnCode_ != kFlashOk && RestoresInputOnFailure() == 1) {
        if (restoreFlag_ == 1 && inputCopy_) {
            fluid.CopyFrom(*inputCopy_);
            if (debug_)
                Logger::Write("Flash failed! Restored fluid from input condition" +
                                  PrintFluid(fluid, "Restored input", fluid.PhaseCount() - 1),
                              logger_, kLogDebug);
        }
    } else if (debug_) {
        const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        if (feed != nullptr && (feed->Pressure() < 20.0 || feed->Temperature() < 10.0))
            Logger::Write("\n =+=+=+=+=+=+=+=+=+=+=+=+ Warning: P < 20 kPa or T < 10 K +=+=+=+=+=+=+=+=+=+=+=+=",
                          logger_, kLogInfo);
        Logger::Write(PrintFluidFugacity(fluid, " - Phase Fugacity - "), logger_, kLogDebug);
    }
    return returnCode_;
}

void BasicFlashObject::LogFluidState(const std::string& title, int initFlags, const FlashFluid& fluid)
{
    if (!debug_) return;
    // A nonzero override in the settings replaces the caller's flags. Bookkeeper applies the same
    // rule, so the log shows the flags that are really in force.
    const int flags = settings_->initFlagsOverride != 0 ? settings_->initFlagsOverride : initFlags;
    Logger::Write(title + ", initialization = " + InitFlagsText(flags) +
                      PrintFluid(fluid, title, fluid.PhaseCount() - 1),
                  logger_, kLogDebug);
}

// Translates the flag bits to text: 5, which is 4 + 1, reads "Use user supplied P/T; skip the
// trailing stability test". Negative values are handled first, since their high bits would match
// several flags.
std::string BasicFlashObject::InitFlagsText(int flags)
{
    if (flags < 0) return "Undetermined";
    std::string text = (flags & 1) != 0 ? "Use user supplied P/T" : "Initialize internally";
    if ((flags & 8) != 0) text += "; Narrow boiling with Known P/T";
    if ((flags & 2) != 0) text += "; use supplied composition";
    if ((flags & 4) != 0) text += "; skip the trailing stability test";
    return text;
}

// Prints this flash and everything below it, indented by three more spaces per level. Empty helper
// slots are passed over.
std::string BasicFlashObject::PrintFlashTree(int depth) const
{
    const std::string indent(static_cast<size_t>(std::max(depth, 0)) * 3, ' ');
    std::string text = indent + "FullName = " + fullName_ + "; Type = " + std::to_string(type_) +
                       "; Version = " + std::to_string(version_);
    text += backup_ != nullptr ? "; BackupFlash = " + backup_->fullName_ : std::string("; No BackupFlash");
    text += "\n";
    if (!helpers_.empty()) {
        text += indent + "   Flash Helpers:\n";
        for (const BasicFlashObject* helper : helpers_)
            if (helper != nullptr) text += helper->PrintFlashTree(depth + 1);
    }
    return text;
}

std::string BasicFlashObject::CompoundNameForLog(int i) const
{
    return pkgAccess_ != nullptr ? pkgAccess_->GetCompoundName(i) : std::string();
}

std::string BasicFlashObject::PrintFluid(const FlashFluid& fluid, const std::string& title, int lastSlot)
{
    // The caller's last slot is cut to the slots the fluid has.
    lastSlot = std::min(lastSlot, fluid.PhaseCount() - 1);
    std::string text = "\n\n====================================================" + fullName_ + " - " +
                       std::to_string(runCounter_) + "  - " + title + "\n";
    text += "Fluid myPhaseCount      : " + std::to_string(fluid.myPhaseCount) + "\n";
    text += "      myRefPhase        : " + std::to_string(fluid.myRefPhase) + "\n";
    text += "      myMaxLiqPhases    : " + std::to_string(fluid.myMaxLiqPhases) + "\n";
    text += "      myEqmVLPhases     : " + std::to_string(fluid.myEqmVLPhases) + "\n";
    // Writes one table line with a cell for every slot, and a dash where the slot is empty, so
    // that the columns stay aligned.
    auto row = [&](const std::string& label, auto cell) {
        text += Label(label);
        for (int slot = 0; slot <= lastSlot; ++slot) {
            const FlashPhase* phase = fluid.Phase(slot);
            text += phase != nullptr ? cell(*phase) : Cell(std::string("-"));
        }
        text += "\n";
    };
    row("Name:", [](const FlashPhase& p) { return Cell(p.GetObjectName()); });
    row("Type:", [](const FlashPhase& p) { return Cell(std::string(TypeName(p.PhaseType()))); });
    row("PhaseFrac:", [](const FlashPhase& p) {
        return p.Fraction() == 0.0 ? Cell(std::string("<Zero>")) : Cell(p.Fraction());
    });
    row("P, [kpa]:", [](const FlashPhase& p) { return Cell(p.Pressure()); });
    row("T, [K]:", [](const FlashPhase& p) { return Cell(p.Temperature()); });
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const int n = feed != nullptr ? feed->CompoundCount() : 0;
    for (int i = 0; i < n; ++i) {
        const std::string name = CompoundNameForLog(i);
        row(CFormat("%3d %-19s", i, name.c_str()), [i](const FlashPhase& p) {
            return i < p.CompoundCount() ? Cell(p.Composition()[static_cast<size_t>(i)]) : Cell(std::string("-"));
        });
    }
    const struct {
        const char* label;
        int id;
    } cached[] = {{"MW", kStdMolecularWeight},
                  {"MolarVol", kStdVolume},
                  {"MassDensity", kStdMassDensity},
                  {"Enthalpy", kStdEnthalpy},
                  {"Entropy", kStdEntropy}};
    for (const auto& c : cached)
        row(c.label, [&c](const FlashPhase& p) {
            const CachedPropValue* record = p.Record(c.id);
            // A record that exists but was not computed is shown as unknown, so that no outdated
            // number is mistaken for a result.
            return record == nullptr || !record->IsComputed() ? Cell(std::string("<Unknown>"))
                                                               : Cell(record->GetDouble());
        });
    // The rule spans the label and all cells: for slots 0 to 2 that is 23 + 3 * 14 = 65
    // characters.
    text += std::string(23 + 14 * static_cast<size_t>(std::max(lastSlot + 1, 0)), '=') + "\n";
    return text;
}

// Logs, per compound, the mass balance error and the composition and ln f in each phase. At
// equilibrium the ln f values of one compound agree across the phases present, so a difference
// shows an unconverged result.
std::string BasicFlashObject::PrintFluidFugacity(const FlashFluid& fluid, const std::string& title)
{
    const int lastSlot = fluid.PhaseCount() - 1;
    std::string text = "\n\n====================================================" + fullName_ + " - " +
                       std::to_string(runCounter_) + "  - " + title + "\n";
    text += "Fluid myPhaseCount      : " + std::to_string(fluid.myPhaseCount) + "\n";
    text += "      myRefPhase        : " + std::to_string(fluid.myRefPhase) + "\n";
    text += "      myMaxLiqPhases    : " + std::to_string(fluid.myMaxLiqPhases) + "\n";
    text += "      myEqmVLPhases     : " + std::to_string(fluid.myEqmVLPhases) + "\n";
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const int n = feed != nullptr ? feed->CompoundCount() : 0;
    // ln f of each present vapour or liquid slot, evaluated once per slot.
    std::vector<std::vector<double>> lnF(static_cast<size_t>(std::max(lastSlot + 1, 0)));
    for (int slot = FlashFluid::kVapour; slot <= lastSlot && pkgAccess_ != nullptr; ++slot) {
        const FlashPhase* phase = fluid.Phase(slot);
        // Fugacities are skipped for empty phases and for a phase with another compound count,
        // because exactly n values are copied out below.
        if (phase == nullptr || !(phase->Fraction() > 0.0) || phase->CompoundCount() != n) continue;
        const double* f = pkgAccess_->CalcLnFugacity(phase->Pressure(), phase->Temperature(), phase->PhaseType(),
                                                     phase->CompositionData(), phase->Configuration());
        if (f != nullptr) lnF[static_cast<size_t>(slot)].assign(f, f + n);
    }
    for (int i = 0; i < n; ++i) {
        // The balance is the sum of phase fraction times composition, less the feed. With z = 0.4
        // and two halves holding 0.6 and 0.2 it is 0.3 + 0.1 - 0.4 = 0. Without a feed n is 0, so
        // feed is not read here.
        double balance = -feed->Composition()[static_cast<size_t>(i)];
        for (int slot = FlashFluid::kVapour; slot <= lastSlot; ++slot) {
            const FlashPhase* phase = fluid.Phase(slot);
            if (phase != nullptr && i < phase->CompoundCount())
                balance += phase->Fraction() * phase->Composition()[static_cast<size_t>(i)];
        }
        const std::string name = CompoundNameForLog(i);
        text += Label(CFormat("%3d %-19s", i, name.c_str())) + "mass balance " + Cell(balance) + "\n";
        for (int slot = FlashFluid::kVapour; slot <= lastSlot; ++slot) {
            const FlashPhase* phase = fluid.Phase(slot);
            if (phase == nullptr || i >= phase->CompoundCount()) continue;
            const auto& f = lnF[static_cast<size_t>(slot)];
            text += Label("    slot " + std::to_string(slot)) + Cell(phase->Composition()[static_cast<size_t>(i)]) +
                    (f.empty() ? Cell(std::string("<Unknown>")) : Cell(f[static_cast<size_t>(i)])) + "\n";
        }
    }
    text += std::string(23 + 28, '=') + "\n";
    return text;
}

std::string BasicFlashObject::ReturnCodeText(int code) const
{
    switch (code) {
    case 0: return "Flash OK";
    case 1:
        return "The flash return code was not set; the flash ended without reporting its outcome. "
               "Please contact TovPkg support with the input that produced it.";
    case -1: return "Flash failed";
    case -2:
        return "Maximum allowable phase reached and yet phase is unstable.  Activated only when "
               "'myCheckStability' in the flash setting = IsTrue";
    case -3: return "Maximum iteration reached, convergence failed";
    case -4:
        return "User input is un-acceptable.  Activated only when the function parameter 'initFromInput' = IsTrue";
    case -5: return "Failed to initialize the flash";
    case -6: return "The number of phases in the fluid is larger than the maximum allowed by the flash";
    case -7: return "The requested flash type is either unknown or not support in this version.";
    case -8: return "This flash requires another flash type which is currently not supported or not available.";
    case -9: return "The primary search variable exceeds physical bounds";
    case -10: return "Converged to the trivial solution.";
    case -11: return "The feed contains only insert solids.";
    case -12: return "This flash requires user initialization.  Set 'initFromInput' = IsTrue.";
    case -13: return "This flash does not work for single compound fluids.";
    case -14: return "At least one liquid phase must be specified for the flash.";
    case -15:
        return "Due to the spec liquid count, the system is not in its most stable state.  The returned last liquid "
               "is a lump of extra stable liquids.";
    case -16: return "This flash cannot handle 2 Liquids.";
    case -17: return "Internal inconsistency error.";
    case -18: return "Unphysical flash specification.";
    case -22: return "BackupFlash failed to duplicate flash results.";
    // This is the one code whose text is set at run time rather than fixed here.
    case -24: return errorMessage_;
    case -25: return "No solution found to meet the flash specifications.";
    default: return "Unknown flash code";
    }
}

// Returns 1 as long as fewer than two compounds exceed the tolerance. A phase in which none does
// therefore counts as single too.
int BasicFlashObject::IsSingleCompound(const FlashPhase& phase) const
{
    const double tolerance = settings_->compositionTolerance;
    int above = 0;
    for (double x : phase.Composition())
        if (x > tolerance && ++above >= 2) return 0;
    return 1;
}

// Returns -1 both for several compounds and for none above the tolerance. It can thus give -1 for
// a phase that IsSingleCompound accepts, and callers need to test the index before using it.
int BasicFlashObject::SingleCompoundIndex(const FlashPhase& phase) const
{
    const double tolerance = settings_->compositionTolerance;
    int index = -1;
    const int n = static_cast<int>(phase.Composition().size());
    for (int i = 0; i < n; ++i) {
        if (!(phase.Composition()[static_cast<size_t>(i)] > tolerance)) continue;
        if (index >= 0) return -1;
        index = i;
    }
    return index;
}

int BasicFlashObject::CheckPhaseCapacity(const FlashFluid& fluid, int capacity)
{
    return fluid.PhaseCount() > capacity ? kFlashTooManyPhases : kFlashOk;
}

// Hands out the pool's rows in order, like a stack. Null means that the pool is used up, and a row
// still holds whatever its last user wrote.
double* BasicFlashObject::TakeScratchVector()
{
    if (scratchPool_.rows == nullptr || scratchPool_.cursor >= scratchPool_.nrows) return nullptr;
    return scratchPool_.rows[scratchPool_.cursor++];
}

void BasicFlashObject::ReturnScratchVectors(int count)
{
    // Rows go back in reverse order of taking. A negative count does nothing, and returning more
    // than was taken stops at zero: cursor 3 with count 5 gives 0.
    scratchPool_.cursor = std::max(scratchPool_.cursor - std::max(count, 0), 0);
}

// Refreshes the shared bookkeeper from the members at each call, as Prepare, ShareSettings and
// others may have replaced what its pointers refer to. Going through this method, and not
// bookkeeper_ directly, avoids outdated pointers.
PhaseBookkeeper& BasicFlashObject::Bookkeeper()
{
    PhaseBookkeeper& b = bookkeeper_;
    b.access = pkgAccess_;
    b.settings = settings_;
    b.tester = stability_.get();
    b.trial = trialPhase_.get();
    b.request = stabRequest_.get();
    b.inputCopy = inputCopy_.get();
    b.flashComposition = flashComposition_;
    b.logger = logger_;
    // Passed as a pointer, so a code set during phase handling lands directly in this flash.
    b.returnCode = &returnCode_;
    b.stabilityMode = stabilityMode_;
    b.skipEmpty = skipEmpty_;
    b.initFlags = settings_->initFlagsOverride != 0 ? settings_->initFlagsOverride : initFlags_;
    b.newPhaseSlot = newPhaseSlot_;
    return b;
}

int BasicFlashObject::IsStableFluid(FlashFluid& fluid, int& replace)
{
    PhaseBookkeeper& b = Bookkeeper();
    const int slot = b.IsStableFluid(fluid, replace);
    // The bookkeeper works on its own copy of the slot number. It is copied back so that the next
    // refresh does not undo the change.
    newPhaseSlot_ = b.newPhaseSlot;
    return slot;
}

int BasicFlashObject::IsStableFluidSimple(FlashFluid& fluid)
{
    PhaseBookkeeper& b = Bookkeeper();
    const int slot = b.IsStableFluidSimple(fluid);
    newPhaseSlot_ = b.newPhaseSlot;
    return slot;
}

bool BasicFlashObject::ArrangePhases(FlashFluid& fluid, int maxPhases, bool keepRoots)
{
    return Bookkeeper().ArrangePhases(fluid, maxPhases, keepRoots);
}

int BasicFlashObject::LumpSimilarPhases(FlashFluid& fluid, double* fractions, int keepVapourFirst)
{
    return Bookkeeper().LumpSimilarPhases(fluid, fractions, keepVapourFirst);
}

int BasicFlashObject::IsTrivialSolution(const FlashFluid& fluid) { return Bookkeeper().IsTrivialSolution(fluid); }

int BasicFlashObject::InitKFromPhases(FlashFluid& fluid, const double* list, double T, double P)
{
    return Bookkeeper().InitKFromPhases(fluid, list, T, P);
}

void BasicFlashObject::InitKFromWilson(int mode, const double* list, double P, double T, FlashPhase& liquid,
                                       FlashPhase& vapour)
{
    Bookkeeper().InitKFromWilson(mode, list, P, T, liquid, vapour);
}

void BasicFlashObject::KValuesFromLnPhi(int count, FlashFluid& fluid, double P, double T)
{
    Bookkeeper().KValuesFromLnPhi(count, fluid, P, T);
}

double BasicFlashObject::CompositionIndex(const double* x, double fraction)
{
    return Bookkeeper().CompositionIndex(x, fraction);
}

namespace {

// Whichever of the testers tested the result last may have covered it.
void GatherTesters(const BasicFlashObject& flash, BasicFlashObject::ResultTesters& testers, int depth)
{
    // Testers beyond the fixed capacity are left out. This flash's own tester comes first, then
    // those of its helpers, depth first.
    if (testers.count < BasicFlashObject::ResultTesters::kMost && flash.TesterIfMade() != nullptr)
        testers.list[testers.count++] = flash.TesterIfMade();
    if (depth == 0) return;
    for (int i = 0; i < flash.HelperCount(); ++i)
        if (const BasicFlashObject* helper = flash.Helper(i)) GatherTesters(*helper, testers, depth - 1);
}

}  // namespace

void BasicFlashObject::GatherResultTesters(ResultTesters& testers) const
{
    testers.count = 0;
    // A depth of 2 reaches the helpers and their helpers, but nothing deeper.
    GatherTesters(*this, testers, 2);
}

namespace {

// The testers a check was given, else those gathered into own.
const BasicFlashObject::ResultTesters& GivenOrGathered(const BasicFlashObject& flash,
                                                       const BasicFlashObject::ResultTesters* given,
                                                       BasicFlashObject::ResultTesters& own)
{
    // The reference returned may be to own, so own has to live as long as the caller uses the
    // result.
    if (given != nullptr) return *given;
    flash.GatherResultTesters(own);
    return own;
}

}  // namespace

std::string BasicFlashObject::ResultProblem(const FlashFluid& fluid, const FlashResultSpec& spec,
                                            const ResultTesters* testers)
{
    // An empty text here means that no check was possible without a package, not that the result
    // passed one.
    if (PkgAccess() == nullptr) return std::string();
    ResultTesters own;
    const ResultTesters& t = GivenOrGathered(*this, testers, own);
    return FlashResultProblem(fluid, *PkgAccess(), spec, t.list, t.count);
}

// Works like ResultProblem on the same testers, but asks FlashResultUndercut and passes untested
// on to it. Giving testers spares gathering them again for several checks of one result.
std::string BasicFlashObject::ResultUndercut(const FlashFluid& fluid, std::string* untested,
                                             const ResultTesters* testers)
{
    if (PkgAccess() == nullptr) return std::string();
    ResultTesters own;
    const ResultTesters& t = GivenOrGathered(*this, testers, own);
    return FlashResultUndercut(fluid, *PkgAccess(), t.list, t.count, untested);
}

double BasicFlashObject::SpecificationTolerance(int id, double target)
{
    // The leading colons select the free function. Without them the name would find this member,
    // which takes two arguments.
    return ::SpecificationTolerance(id, target, Settings().secondTolerance);
}
