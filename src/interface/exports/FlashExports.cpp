// The main flash entry: method and C exports.
#include "interface/exports/FlashExports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flash/AccessCompoundNames.h"
#include "flash/BasicFlashObject.h"
#include "flash/FlashFluid.h"
#include "flash/FlashResultCheck.h"
#include "flash/FlashSettings.h"
#include "flash/PhaseIdentifierRules.h"
#include "flash/legacy/v2_Flash.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "interface/exports/BulkValueExports.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/ThermoCGlobals.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"
#include "units/TovUnitSystem.h"

namespace {

constexpr char kFlashExportsName[] = "TovEquilibriumObjectFlashWithProps";
constexpr char kUnsupportedKind[] = "\n*** Flash type is not supported ***\n";
constexpr char kBulkFailed[] = "Error in Mixing one or more bulk Properties";
constexpr int kDynamicsStabilityKind = 21;
constexpr long kPressureVapourFractionKind = 1;
constexpr long kTemperatureVapourFractionKind = 5;
// Vapour-fraction bases of flash setting 11 other than the molar one.
constexpr int kVolumeBasis = 1;
constexpr int kMassBasis = 2;

// The feed values a flash kind flashes to (enthalpy 8, entropy 9, molar
// volume 2); -1 ends the list.
std::array<int, 2> FeedSpecificationIds(long kind)
{
    switch (kind) {
    case 4: case 12: case 14: case 16: return {kStdEnthalpy, -1};
    case 8: return {kStdEnthalpy, kStdVolume};
    case 9: case 15: return {kStdEntropy, -1};
    default: return {-1, -1};
    }
}

const char* SpecificationName(int id)
{
    return id == kStdEnthalpy ? "enthalpy" : id == kStdEntropy ? "entropy" : "molar volume";
}

// The failures whose result stays with the host, reported and mixed: the
// phase limit reached while a phase is unstable (-2), the iteration limit
// (-3). Every other failure gives the host's objects back.
bool IsReportedFailure(long code) { return code == kFlashUnstableAtPhaseLimit || code == kFlashIterationLimit; }

bool IsVapourFractionKind(long kind)
{
    switch (kind) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 11: case 17: return true;
    default: return false;
    }
}

// The bubble and dew temperatures and pressures.
bool IsSaturationKind(long kind) { return kind == 2 || kind == 3 || kind == 6 || kind == 7; }

// A package whose active configuration orders or labels phases gets a
// one-use configuration rule for this flash's result.
bool WantsConfigurationRule(const TOVPropertyPackage& package)
{
    const PkgConfig& config = package.ActivePkgConfig();
    return config.GetPhaseId() != 0 || config.GetVapOrder() != 0 || config.GetLiqOrder() != 0 ||
           config.GetSolOrder() != 0;
}

// Undoes, whatever way the call leaves, what the flash borrowed: the
// temporary settings, the flash logger's level, the one-use rule and the
// fluid's view of the host's objects.
class FlashCallScope {
public:
    FlashCallScope(FluidContainer& container, BasicFlashObject& flash) : container_(container), flash_(flash) {}
    ~FlashCallScope()
    {
        RestoreLogLevel();
        RestoreSettings();
        RemoveRule();
        container_.ReleaseObjects();
    }
    FlashCallScope(const FlashCallScope&) = delete;
    FlashCallScope& operator=(const FlashCallScope&) = delete;

    void ApplySettings(FlashOptionList& list)
    {
        if (list.count <= 0 || list.ids == nullptr || list.values == nullptr) return;
        list_ = &list;
        FlashSettings::ApplySettingList(list.values, flash_.Settings(), static_cast<int>(list.count), list.ids);
    }
    // The second application puts the previous values back (and the
    // caller's values back into its array).
    void RestoreSettings()
    {
        if (list_ == nullptr) return;
        FlashSettings::ApplySettingList(list_->values, flash_.Settings(), static_cast<int>(list_->count), list_->ids);
        list_ = nullptr;
    }

    void LogEverything()
    {
        Logger* logger = flash_.GetLogger();
        if (logger == nullptr || logged_) return;
        logged_ = true;
        previousMask_ = logger->Mask();
        logger->SetMask(kLogAll);
    }
    void RestoreLogLevel()
    {
        if (!logged_) return;
        logged_ = false;
        Logger* logger = flash_.GetLogger();
        logger->SetMask(previousMask_);
        if (previousMask_ == kLogOff) logger->CloseFile();
    }

    void AddConfigurationRule(long handle)
    {
        // Unlimited uses: this scope removes it, whether or not the
        // arrangement ran it.
        rule_ = new PkgConfigRule(static_cast<int>(handle), -12321.0, -1);  // a live package's: an int
    }
    void RemoveRule()
    {
        delete rule_;
        rule_ = nullptr;
    }

private:
    FluidContainer& container_;
    BasicFlashObject& flash_;
    FlashOptionList* list_ = nullptr;
    bool logged_ = false;
    int previousMask_ = 0;
    FlashPhaseIdentifier* rule_ = nullptr;
};

// The entry gives the host's objects back after every failure but the -2
// and -3 it reports, and the text says which. The state is the host's feed
// as given (the feed has moved with the iteration by now); where the run
// stopped follows apart.
std::string FailureText(BasicFlashObject& flash, int code, const std::string& feedName, double hostP, double hostT,
                        const FlashPhase& feed, bool ran, long kind, long initFromInput, bool restored)
{
    std::string text = flash.ReturnCodeText(code) + "\nFeed Fluid " + feedName + ": " + flash.GetFullName() + "(" +
                       NumberText(flash.RunCounter()) + ")  Error @ P = " + tov::CFormat("%.4g", hostP) +
                       ", T = " + tov::CFormat("%.4g", hostT) + ", flash type = " + NumberText(kind) +
                       "(init=" + NumberText(initFromInput) + ")\n" + flash.GetErrorMessage();
    const TOVPropertyPackage* package = flash.PkgAccess() != nullptr ? flash.PkgAccess()->GetPackage() : nullptr;
    if (package != nullptr && !package->ModelFailureText().empty()) text += "\n" + package->ModelFailureText();
    if (const std::string specs = ran ? flash.SpecificationText() : std::string(); !specs.empty())
        text += "\nSpecification (internal units): " + specs + "; the last iterate: P = " +
                tov::CFormat("%.6g", feed.Pressure()) + ", T = " + tov::CFormat("%.6g", feed.Temperature());
    // A -2 result passed the equilibrium check: it is converged in the phases
    // given, and only a further phase would be more stable.
    if (restored) return text + ".  The input condition is restored.";
    return text + (code == kFlashUnstableAtPhaseLimit
                       ? ".  The phases hold the flash's last result, an equilibrium in the phases given that a "
                         "further phase would undercut."
                       : ".  The phases hold the flash's last result, which is no converged equilibrium.");
}

void LogFlashCall(long pkgHandle, long flashType, long liqCount, long withSolid, long othersCount, long feedObj,
                  long initFromInput, const long* phaseObjs, const double* phaseFracs, long n, long nProps,
                  const long* propIds, long unitSetId)
{
    std::string text = std::string(kFlashExportsName) + "(pkgHandle = " + NumberText(pkgHandle) +
                       ", Flash Count = " + NumberText(TheAPIInstance().flashCallCount) +
                       ", flashType = " + NumberText(flashType) + ", liqCount = " + NumberText(liqCount) +
                       ", withSolidX = " + NumberText(withSolid) + ", othersCountX = " + NumberText(othersCount) +
                       ", feedObj = " + NumberText(feedObj) + ", initFromInput = " + NumberText(initFromInput);
    if (initFromInput != 0)
        text += ", phaseObjs = " + tov::ListText(phaseObjs, n) + "}, phaseFracs = " + tov::ListText(phaseFracs, n);
    if (nProps > 0)
        text += "}, specs = " + tov::ListText(propIds, nProps) + "}, unitSetId = " + NumberText(unitSetId) + ")";
    Logger::Write(text, V2FlashSummaryLogger(), kLogDebug);
}

void LogFlashSummary(const BasicFlashObject& flash, long code, const double* phaseFracs, long n,
                     const FlashPhase* feed)
{
    Logger* summary = V2FlashSummaryLogger();
    Logger::Write(" Specs = {" + tov::FormatDefaultDouble(flash.Spec1()) + ", " +
                      tov::FormatDefaultDouble(flash.Spec2()) + "}",
                  summary, kLogDebug);
    std::string text = ".....Done flash, return code = " + NumberText(code) +
                       ", phaseFracs = " + tov::ListText(phaseFracs, n) + "}";
    if (feed != nullptr)
        text += ",  p[kPa] = " + tov::FormatDefaultDouble(feed->Pressure()) +
                ", T[K] = " + tov::FormatDefaultDouble(feed->Temperature());
    Logger::Write(text, summary, kLogDebug);
}

long Fail(std::string& message, const char* text)
{
    message = text;
    tov::LogInterfaceDebug(message);
    return TOV_E_FAIL;
}

// Why the feed has no composition to flash, or "" when it has one. An
// all-zero composition is accepted by a define and is what a refused define
// leaves on a fresh object; a flash of it would answer fractions of nothing.
// Temperature and pressure are not looked at: a define refuses bad ones, and
// the flash kinds that find one start from whatever the feed holds.
std::string FeedCompositionProblem(const FlashPhase& feed, const std::string& name)
{
    const double* x = feed.CompositionData();
    double sum = 0.0;
    for (int i = 0; x != nullptr && i < feed.CompoundCount(); ++i) sum += x[i];
    if (std::isfinite(sum) && sum > 0.0) return std::string();
    return "The feed object '" + name + "' has no composition (its mole fractions " +
           (std::isfinite(sum) ? "are all zero" : "are not finite numbers") +
           "): define it with a composition, temperature and pressure before a flash";
}

// The host's objects and fraction array as they were before the flash:
// after a failure each gets its state back, whatever the algorithm left in
// it. The copies stay for the next call, so a steady run of flashes
// allocates nothing for them.
class HostObjectCopies {
public:
    void Keep(const TovThermoContainer& container, long feedObj, const long* phaseObjs, const double* phaseFracs,
              long n)
    {
        count_ = 0;
        Add(container, feedObj);
        for (long i = 0; i < n; ++i) Add(container, phaseObjs[i]);
        fractions_.assign(phaseFracs, phaseFracs + n);
    }
    void Restore(const TovThermoContainer& container, double* phaseFracs) const
    {
        for (size_t k = 0; k < count_; ++k)
            if (FlashPhase* object = container.GetObject(handles_[k])) object->CopyFrom(*copies_[k]);
        std::copy(fractions_.begin(), fractions_.end(), phaseFracs);
    }

private:
    void Add(const TovThermoContainer& container, long handle)
    {
        const FlashPhase* object = container.GetObject(handle);
        if (object == nullptr) return;
        if (count_ == copies_.size()) {
            copies_.push_back(std::make_unique<FlashPhase>());
            handles_.push_back(0);
        }
        handles_[count_] = handle;
        copies_[count_]->CopyFrom(*object);
        ++count_;
    }

    std::vector<long> handles_;
    std::vector<std::unique_ptr<FlashPhase>> copies_;
    std::vector<double> fractions_;
    size_t count_ = 0;
};

// Whether a success of the kind is held to being the stable equilibrium,
// not only a local one: not a frozen flash (no phase may form), a stability
// flash or the envelope (no equilibrium of their own), nor a reacting one
// (its phases hold the reacted mixture, not the feed the trials are made of).
// The kinds that end on a PT flash pay little for it: the PT flash's
// stability test has evaluated the same trials at that state, and the check
// reads them.
bool HeldToStability(long kind)
{
    switch (kind % 100) {
    case 10: case 11: case 13: case 14: case 15: case 17: case 18: case kDynamicsStabilityKind: return false;
    default: return true;
    }
}

// Calls take turns on the library's lock and a flash never starts another
// through this entry, so one set of copies serves.
HostObjectCopies& TheHostObjectCopies()
{
    static HostObjectCopies copies;
    return copies;
}

// Why a converged result is an extrapolation, or "" when it is not: its
// temperature lies above the highest (or below the lowest) temperature limit
// of the ideal-gas heat capacity of every compound present. A present
// compound without limits bounds nothing, so then nothing is said.
std::string OutOfRangeText(const TOVPropertyPackage& package, const FlashPhase& feed)
{
    const double* lows = package.IdealGasCpLimitRow(0);
    const double* highs = package.IdealGasCpLimitRow(1);
    const double* z = feed.CompositionData();
    if (lows == nullptr || highs == nullptr || z == nullptr) return std::string();
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    bool any = false;
    for (int i = 0; i < feed.CompoundCount(); ++i) {
        if (!(z[i] > 1e-38)) continue;
        const double tmin = i < package.GetConstantTableRowLength() ? lows[i] : kUndefinedValue;
        const double tmax = i < package.GetConstantTableRowLength() ? highs[i] : kUndefinedValue;
        if (!std::isfinite(tmin) || !std::isfinite(tmax) || !(tmin > 0.0) || !(tmax > tmin) ||
            tmin == kUndefinedValue || tmax == kUndefinedValue)
            return std::string();
        low = std::min(low, tmin);
        high = std::max(high, tmax);
        any = true;
    }
    const double t = feed.Temperature();
    if (!any || (t <= high && t >= low)) return std::string();
    return "The flash result at T = " + tov::CFormat("%.6g", t) + " K lies " + (t > high ? "above" : "below") +
           " the range of the ideal-gas heat capacity of every compound it holds (" + tov::CFormat("%.6g", low) +
           " K to " + tov::CFormat("%.6g", high) + " K): its values are extrapolated";
}

}  // namespace

namespace tov {

long TovEquilibriumObjectFlashWithProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                        long withSolid, long othersCount, long feedObj, const long* phaseObjs,
                                        double* phaseFracs, long nProps, const long* propIds, double* propValues,
                                        long unitSetId, std::string& message)
{
    CAPIInstance& api = TheAPIInstance();
    FlashProcessOptions& options = FlashOptions();
    if (options.logFlashIndex >= 0) ++api.flashCallCount;

    ExportArguments args(kFlashExportsName, message);
    if (!args.Count(liqCount, "liquid count", TOV_MAX_PHASE_COUNT) ||
        !args.Count(othersCount, "count of other phases", TOV_MAX_PHASE_COUNT) ||
        !args.Count(nProps, "number of properties"))
        return args.Refusal();
    withSolid = std::max(withSolid, 0L);
    const long n = PhaseObjectCount(liqCount, withSolid, othersCount);

    // The look-ups' own texts are not this call's: a success keeps the
    // caller's message.
    std::string scratch;
    FluidContainer* fluidContainer = nullptr;
    TovThermoContainer* container = nullptr;
    const bool found = api.GetFluidContainer(pkgHandle, fluidContainer, scratch) == 0 && fluidContainer != nullptr &&
                       api.GetContainer(pkgHandle, container, scratch) == 0 && container != nullptr &&
                       container->Package() != nullptr && fluidContainer->Fluid() != nullptr;

    if (V2FlashSummaryLogger()->Enabled(kLogDebug)) {
        LogFlashCall(pkgHandle, flashType, liqCount, withSolid, othersCount, feedObj, initFromInput, phaseObjs,
                     phaseFracs, n, nProps, propIds, unitSetId);
        if (found && container->IsValidObjectHandle(feedObj)) {
            const AccessCompoundNames names(fluidContainer->PackageAccess(), container->CompoundCount());
            LogComposition(&names, nullptr, container->GetObject(feedObj)->CompositionData(),
                           V2FlashSummaryLogger(), kLogDebug);
        }
    }
    if (!found) return Fail(message, kNoPackageForHandle);

    const long kind = options.defaultFlashVersion < 0 ? flashType - 100L * options.defaultFlashVersion : flashType;
    BasicFlashObject* flash =
        kind >= 0 && kind < FluidContainer::kFlashObjectCount ? fluidContainer->FlashObject(static_cast<int>(kind))
                                                              : nullptr;
    if (flash == nullptr) {
        message = kUnsupportedKind;
        LogInterfaceWarning(message);
        return TOV_E_FAIL;
    }

    // Everything is checked before binding, so a refused call leaves every
    // object as it was.
    if (n < 0) return Fail(message, "Too many phase objects");
    if (phaseObjs == nullptr || !PhaseObjectsAreValid(*container, feedObj, phaseObjs, n))
        return Fail(message, "undefined object");
    if (phaseFracs == nullptr) return Fail(message, "No object fractions specified");
    if (nProps < 0 || (nProps > 0 && (propIds == nullptr || propValues == nullptr)))
        return Fail(message, "Missing property id or value array");
    const TovUnitSystem* units = container->Globals() != nullptr ? container->Globals()->UnitSystem() : nullptr;
    if (nProps > 0 && unitSetId != 0 && units == nullptr)
        return Fail(message, "No unit system is available for the unit set");
    // The feed is read while the phases are written: as a phase of its own
    // flash it would be both. A unit set id must name a set.
    ExportArguments objects(kFlashExportsName, message);
    for (long k = 0; k < n; ++k)
        if (phaseObjs[k] == feedObj) {
            objects.Reject("phase object " + NumberText(k) + " is the feed " + NumberText(feedObj));
            return objects.Refusal();
        }
    if (unitSetId != 0 && (units == nullptr || units->Set(unitSetId) == nullptr)) {
        objects.Reject("unit set id " + NumberText(unitSetId) + " names no unit set");
        return objects.Refusal();
    }
    // A P-V or T-V flash to a vapour fraction no phase split has is refused
    // before it binds: run, it ended at an iteration limit with its last
    // iterate in the host's phases.
    if (flashType == kPressureVapourFractionKind || flashType == kTemperatureVapourFractionKind) {
        const double v = phaseFracs[withSolid > 0 ? 1 : 0];
        if (!(v >= 0.0 && v <= 1.0)) {
            objects.Reject("vapour fraction " + tov::FormatDefaultDouble(v) + " lies outside [0, 1]");
            return objects.Refusal();
        }
    }
    if (const std::string problem = FeedCompositionProblem(*container->GetObject(feedObj), container->GetObjectName(feedObj));
        !problem.empty()) {
        message = problem;
        LogInterfaceDebug(message);
        return TOV_E_FAIL;
    }

    // A flash to the feed's enthalpy, entropy or volume needs that value: a
    // record never given nor read, or one holding a marker (a read the model
    // had no value for), is no target to flash to.
    FlashResultTarget targets[kMostResultTargets];
    const std::array<int, 2> specIds = FeedSpecificationIds(flashType);
    static_assert(std::tuple_size_v<std::array<int, 2>> == kMostResultTargets);
    for (size_t k = 0; k < specIds.size() && specIds[k] >= 0; ++k) {
        const int specId = specIds[k];
        const CachedPropValue* record = container->GetObject(feedObj)->Record(specId);
        const double target = record != nullptr && record->IsComputed() ? record->GetDouble() : kNotSetValue;
        if (!std::isfinite(target) || target == kNotSetValue || target == kUndefinedValue) {
            const std::string text = std::string("The feed has no ") + SpecificationName(specId) +
                                     " to flash to: give it with TovLetMultipleObjectDoubleValues (id " +
                                     std::to_string(specId) + ")";
            return Fail(message, text.c_str());
        }
        targets[k] = {specId, target, 0.0};
    }

    // The host's solid fraction, read before the bind puts the solid-only
    // share there.
    const double hostSolidFraction = withSolid > 0 ? container->GetObject(phaseObjs[0])->Fraction() : 0.0;
    HostObjectCopies& before = TheHostObjectCopies();
    before.Keep(*container, feedObj, phaseObjs, phaseFracs, n);

    FlashCallScope scope(*fluidContainer, *flash);
    FlashFluid& fluid = *fluidContainer->Fluid();
    fluidContainer->BindPhaseObjects(static_cast<int>(liqCount), static_cast<int>(withSolid),
                                     static_cast<int>(othersCount), feedObj, phaseObjs, static_cast<int>(n), 1);
    FlashPhase* feed = container->GetObject(feedObj);
    // A flash not started from the host's phases starts from none of them:
    // the K values and fraction an earlier flash left in a phase object were
    // the start of a liquid the stability test added, so the result hung on
    // that flash.
    if (initFromInput == 0)
        for (int s = FlashFluid::kVapour; s < fluid.PhaseCount(); ++s)
            if (FlashPhase* phase = fluid.Phase(s)) {
                phase->SetFraction(0.0);
                if (phase->HasKArrays()) phase->SetKArrays(1);
            }

    // The molar vapour fraction a P-V or T-V flash without a solid is asked for.
    double specifiedFraction = kNoVapourFraction;
    if (IsVapourFractionKind(flashType)) {
        // The vapour's own slot: after the solid when one is given.
        double v = phaseFracs[withSolid > 0 ? 1 : 0];
        const int basis = flash->Settings().integerB;
        if ((flashType == kPressureVapourFractionKind || flashType == kTemperatureVapourFractionKind) &&
            withSolid == 0 && basis != kVolumeBasis && basis != kMassBasis)
            specifiedFraction = v;
        // A bubble point holds no vapour yet and a dew point no liquid: a
        // result with a vapour fraction between is no saturation point.
        if (IsSaturationKind(flashType) && withSolid == 0)
            specifiedFraction = flashType == 2 || flashType == 6 ? 0.0 : 1.0;
        if (withSolid > 0 && StringMode != 1) {
            const double s = hostSolidFraction < 1.0 ? hostSolidFraction : 0.0;
            v /= 1.0 - s;
        }
        if (FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour)) {
            vapour->SetFraction(v);
            vapour->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        }
    }
    if (kind == kDynamicsStabilityKind) fluid.SetPhaseFractions(phaseFracs, static_cast<int>(n), static_cast<int>(withSolid));

    TOVPropertyPackage* package = container->Package();
    if (feed->Configuration() == 0 || feed->Configuration() == 2) package->SetActiveConfiguration(feed->Configuration());
    if (kind == kDynamicsStabilityKind || WantsConfigurationRule(*package)) scope.AddConfigurationRule(pkgHandle);

    scope.ApplySettings(api.flashOptionList);
    if (options.logFlashIndex == api.flashCallCount || options.logFlashIndex == -32767) scope.LogEverything();

    // A model that could not evaluate during this flash says why; its
    // values were the missing marker, so no result of the flash stands.
    package->ClearModelFailure();
    const double hostP = feed->Pressure(), hostT = feed->Temperature();
    bool ran = false;
    int code = kFlashFailed;
    // A feed holding a compound without a constant the fugacities (or the
    // enthalpy or entropy an energy specification needs) have no
    // equilibrium to find: the flash fails naming it, before any iteration.
    const int energyId = flashType == 4 || flashType == 8 ? kStdEnthalpy : flashType == 9 ? kStdEntropy : -1;
    // Every phase the flash may form, whatever phase type the package was
    // left at by the call before.
    const int everyPhase = TOVPropertyPackage::kEveryPhaseType;
    std::string lacking = package->LackingConstantTextForId(kStdLnFugacityCoefficient, feed->CompositionData(),
                                                            feed->CompoundCount(), nullptr, everyPhase);
    if (lacking.empty() && energyId >= 0)
        lacking = package->LackingConstantTextForId(energyId, feed->CompositionData(), feed->CompoundCount(), nullptr,
                                                    everyPhase);
    if (!lacking.empty()) {
        flash->SetErrorMessage(lacking);
        package->NoteModelFailure(lacking);
    } else {
        ran = true;
        try {
            code = flash->Flash(fluid, initFromInput != 0 ? 1 : 0);
        } catch (const std::exception& e) {
            flash->SetErrorMessage(e.what());
            code = kFlashFailed;
        } catch (...) {
            flash->SetErrorMessage("Unexpected failure in the flash");
            code = kFlashFailed;
        }
    }
    scope.RestoreLogLevel();
    scope.RestoreSettings();

    if (code < 0 && flash->Settings().IsAcceptedCode(code) == 1) code = kFlashOk;
    if (code >= 0 && !package->ModelFailureText().empty()) code = kFlashFailed;
    const bool restored = code < 0 && flash->RestoresInputOnFailure() == 1;
    // A result that stays with the host (a success, and the -2 and -3 results
    // that are reported and mixed) must hold the feed in distinct phases and,
    // unless the flash calls it unconverged, be an equilibrium.
    const bool keepsResult = code >= 0 || (!restored && IsReportedFailure(code));
    // The checks read the testers' latest tests: gathered once for both.
    BasicFlashObject::ResultTesters testers;
    if (keepsResult) flash->GatherResultTesters(testers);
    if (keepsResult) {
        FlashResultSpec spec{code != kFlashIterationLimit, code >= 0 ? specifiedFraction : kNoVapourFraction};
        spec.saturation = code >= 0 && IsSaturationKind(flashType);
        // A success meets what it was asked; an iteration limit or an
        // unstable split at the phase limit is reported as what it is.
        for (int k = 0; k < kMostResultTargets && code >= 0; ++k) {
            if (targets[k].id < 0) continue;
            spec.targets[k] = targets[k];
            spec.targets[k].tolerance = flash->SpecificationTolerance(targets[k].id, targets[k].value);
        }
        if (const std::string problem = flash->ResultProblem(fluid, spec, &testers); !problem.empty()) {
            flash->SetErrorMessage("The flash's result is no usable one: " + problem);
            code = kFlashInconsistent;
        }
    }
    // A trial evaluated where the model has no root of its kind may note a
    // failure: it is the trial's, not the result's.
    std::string undercut, untested;
    if (code == kFlashOk && HeldToStability(kind)) {
        undercut = flash->ResultUndercut(fluid, &untested, &testers);
        package->ClearModelFailure();
    }
    flash->SetReturnCode(code);
    long result = code;
    if (code < 0) {
        message = FailureText(*flash, code, container->GetObjectName(feedObj), hostP, hostT, *feed, ran, kind,
                              initFromInput, restored || !IsReportedFailure(code));
        LogInterfaceDebug(message);
    }

    fluidContainer->ArrangeResultPhases(static_cast<int>(withSolid), phaseFracs, static_cast<int>(n));
    scope.RemoveRule();
    feed->SetFraction(1.0);
    fluid.SetPhaseFractions(phaseFracs, static_cast<int>(n), static_cast<int>(withSolid));

    if (nProps > 0 && (code >= 0 || IsReportedFailure(code) || restored)) {
        const long bulk = ComputeBulkValues(*fluidContainer, units, nProps, propIds, propValues, unitSetId);
        if (bulk < 0) {
            message = kBulkFailed + BulkModelFailureText(*fluidContainer);
            result = bulk;
            LogInterfaceWarning(message);
        }
    }
    if (code < 0 && !IsReportedFailure(code)) {
        before.Restore(*container, phaseFracs);
    } else {
        int present = 0;
        for (long i = 0; i < n; ++i) present += phaseFracs[i] > 0.0 ? 1 : 0;
        feed->SetFlashedPhaseCount(present);
    }
    if (code >= 0 && result == 0 && !undercut.empty()) {
        message = "The flash's result is a local equilibrium, not the stable one: " + undercut;
        result = TOV_S_LOCAL_EQUILIBRIUM;
        LogInterfaceDebug(message);
    }
    if (code >= 0 && result == 0 && !untested.empty()) {
        message = "The flash's result " + untested;
        result = TOV_S_STABILITY_UNTESTED;
        LogInterfaceDebug(message);
    }
    if (code >= 0 && result == 0) {
        if (const std::string beyond = OutOfRangeText(*package, *feed); !beyond.empty()) {
            message = beyond;
            result = TOV_S_OUT_OF_RANGE;
            LogInterfaceDebug(message);
        }
    }

    if (InterfaceDebugOn()) {
        std::string text = std::string(kFlashExportsName) + ": hr = " + NumberText(result) + " ";
        text += result >= 0 ? ListText(propValues, nProps) + "}" : std::string("{}");
        LogInterfaceDebug(text);
    }
    if (V2FlashSummaryLogger()->Enabled(kLogDebug)) LogFlashSummary(*flash, result, phaseFracs, n, feed);
    return result;
}

void SeedPhaseFractions(std::vector<double>& phaseFracs, size_t objects, long withSolid, double vapourFraction)
{
    phaseFracs.assign(objects, 0.0);
    const size_t vapour = withSolid > 0 ? 1 : 0;
    if (vapour < phaseFracs.size()) phaseFracs[vapour] = vapourFraction;
}

long TovEquilibriumObjectFlashWithProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                        long withSolid, long othersCount, long feedObj,
                                        const std::vector<long>& phaseObjs, double vapourFraction,
                                        std::vector<double>& phaseFracs, const std::vector<long>& propIds,
                                        std::vector<double>& propValues, long unitSetId, std::string& message)
{
    SeedPhaseFractions(phaseFracs, phaseObjs.size(), withSolid, vapourFraction);
    propValues.assign(propIds.size(), 0.0);
    if (const long refusal = PhaseCountRefusal(kFlashExportsName, liqCount, othersCount, message)) return refusal;
    const long n = PhaseObjectCount(std::max(liqCount, 0L), std::max(withSolid, 0L), std::max(othersCount, 0L));
    if (n < 0 || static_cast<long>(phaseObjs.size()) < n) return Fail(message, "undefined object");
    const bool props = !propIds.empty();
    return TovEquilibriumObjectFlashWithProps(pkgHandle, initFromInput, flashType, liqCount, withSolid, othersCount,
                                              feedObj, phaseObjs.data(), phaseFracs.data(),
                                              static_cast<long>(propIds.size()), props ? propIds.data() : nullptr,
                                              props ? propValues.data() : nullptr, unitSetId, message);
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovEquilibriumObjectFlashWithProps(const long* pkgHandle, const long* initFromInput,
                                                   const long* flashType, const long* liqCount,
                                                   const long* withSolid, const long* othersCount,
                                                   const long* feedObj, const long* phaseObjs, double* phaseFracs,
                                                   const long* nProps, const long* propIds, double* propValues,
                                                   const long* unitSetId, long* code)
{
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(liqCount, "liquid count"),
                                                            tov::PresentArg(othersCount, "count of other phases"),
                                                            tov::PresentArg(nProps, "number of properties")};
    tov::GuardExport(kFlashExportsName, code, rules, [&] {
        return tov::TovEquilibriumObjectFlashWithProps(
            ValueOr(pkgHandle, -1), ValueOr(initFromInput, 0), ValueOr(flashType, -1), ValueOr(liqCount, 0),
            ValueOr(withSolid, 0), ValueOr(othersCount, 0), ValueOr(feedObj, 0), phaseObjs, phaseFracs,
            ValueOr(nProps, 0), propIds, propValues, ValueOr(unitSetId, 0), LastMessage);
    });
}

TOVPKG_API void TovEquilibriumObjectFlash(const long* pkgHandle, const long* initFromInput, const long* flashType,
                                          const long* liqCount, const long* withSolid, const long* othersCount,
                                          const long* feedObj, const long* phaseObjs, double* phaseFracs,
                                          long* code)
{
    const std::initializer_list<tov::ArgumentRule> rules = {
        tov::CountArg(liqCount, "liquid count", TOV_MAX_PHASE_COUNT),
        tov::CountArg(othersCount, "count of other phases", TOV_MAX_PHASE_COUNT)};
    tov::GuardExport("TovEquilibriumObjectFlash", code, rules, [&] {
        return tov::TovEquilibriumObjectFlashWithProps(
            ValueOr(pkgHandle, -1), ValueOr(initFromInput, 0), ValueOr(flashType, -1), ValueOr(liqCount, 0),
            ValueOr(withSolid, 0), ValueOr(othersCount, 0), ValueOr(feedObj, 0), phaseObjs, phaseFracs, 0, nullptr,
            nullptr, 0, LastMessage);
    });
}

}  // extern "C"
