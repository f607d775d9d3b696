// The special-properties dispatcher: working objects, the flash-settings
// clause, the command table and the commands answered in place.
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "compounds/TOVPureComponentEstimator.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "interface/exports/ArrayValueExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashSettingExports.h"
#include "interface/exports/ObjectConfigExports.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "interface/special/SpecialCommandFrame.h"
#include "interface/special/SpecialCommands.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

using tov::special::CommandWords;
using tov::special::SpecialCall;

// One value per way of answering, not per command word: "bubbletemperature" and "bubblepoint"
// share a value, and so do the many hydrate words. RunSpecialCommand and AnswerException both
// switch on it. The first has no default case, so a value added here without a case there would
// end the call with the result text untouched.
enum class Command {
    kBubbleTemperature,
    kDewTemperature,
    kBubblePressure,
    kDewPressure,
    kCricondentherm,
    kCricondenbar,
    kCriticalPoint,
    kCriticalTemperature,
    kCriticalPressure,
    kMechanicalPoint,
    kMechanicalTemperature,
    kMechanicalPressure,
    kHvapAtPressure,
    kHvapAtTemperature,
    kGor,
    kLowHeatingValue,
    kLowHeatingValueMass,
    kHighHeatingValue,
    kHighHeatingValueMass,
    kLowWobbe,
    kHighWobbe,
    // Words that are recognised but calculate nothing. The call ends with the result and status
    // texts as they came in, and with the code left by the engine lookup made before the command
    // ran.
    kAcceptedOnly,
    kGasComposition,
    kGasCompositionSaturated,
    kJouleThomson,
    kLiquidViscosity,
    kPh,
    kCalcPh,
    kPropertyTable,
    kPseudoPc,
    kPseudoTc,
    kPseudoVc,
    kPureCompoundEstimator,
    kMon,
    kRon,
    kRefractiveIndex,
    kSaturation,
    kRelativeSaturation,
    kWaterDewPoint,
    kAmineComposition,
    kPropIsSupported,
    // Shared by all the hydrate words, so the value alone does not tell them apart. HydrateCommand
    // therefore also receives the matched word.
    kHydrate,
    kDistillation,
    kCetaneNumber,
    kFlashPoint,
    kPourPoint,
    kPna,
    kRvpD323,
    kRvpD1267,
    kH2SKValue,
    kWhitsonGamma,
    kCO2VapourSolid,
    kCO2LiquidSolid,
    kSulfurLiquidSolid,
    kCO2VapourSolidCurve,
    kCO2LiquidSolidCurve,
    kSulfurLiquidSolidCurve,
    kCO2FreezingCurve,
};

// Ties one accepted word to its command. Entries live in a constant table, so a pointer to one
// stays valid for the whole run.
struct CommandEntry {
    // Compared without regard to case, so the capitals in "HYDRATEMEOH" do not limit what a caller
    // may type. The spelling still matters, because it is handed on to HydrateCommand exactly as
    // it stands here.
    const char* word;
    Command command;
};

// Tested in this order; the first entry whose word matches wins.
constexpr CommandEntry kCommands[] = {
    {"bubbletemperature", Command::kBubbleTemperature},
    {"bubblepoint", Command::kBubbleTemperature},
    {"HYDRATEMEOH", Command::kHydrate},
    {"EMPIRICALHYDRATEDEPRESSION", Command::kHydrate},
    {"dewtemperature", Command::kDewTemperature},
    {"dewpoint", Command::kDewTemperature},
    {"bubblepressure", Command::kBubblePressure},
    {"dewpressure", Command::kDewPressure},
    {"cricondentherm", Command::kCricondentherm},
    {"cricondenbar", Command::kCricondenbar},
    {"criticalpoint", Command::kCriticalPoint},
    {"criticaltemperature", Command::kCriticalTemperature},
    {"criticalpressure", Command::kCriticalPressure},
    {"mechanicalcriticalpoint", Command::kMechanicalPoint},
    {"mechanicalcriticaltemperature", Command::kMechanicalTemperature},
    {"mechanicalcriticalpressure", Command::kMechanicalPressure},
    {"boilingcurve", Command::kDistillation},
    {"cuttemperature", Command::kDistillation},
    {"gaptemperature", Command::kDistillation},
    {"boilingcurvewithbounds", Command::kDistillation},
    {"hvapctep", Command::kHvapAtPressure},
    {"hvapctet", Command::kHvapAtTemperature},
    {"gor", Command::kGor},
    {"nhv", Command::kLowHeatingValue},
    {"nhvmass", Command::kLowHeatingValueMass},
    {"lhv", Command::kLowHeatingValue},
    {"lhvmass", Command::kLowHeatingValueMass},
    {"ghv", Command::kHighHeatingValue},
    {"ghvmass", Command::kHighHeatingValueMass},
    {"hhv", Command::kHighHeatingValue},
    {"hhvmass", Command::kHighHeatingValueMass},
    {"lowwobbe", Command::kLowWobbe},
    {"highwobbe", Command::kHighWobbe},
    {"autohydratepressure", Command::kHydrate},
    {"autohydratetemperature", Command::kHydrate},
    {"autohydrateformation", Command::kHydrate},
    {"autohydrate", Command::kHydrate},
    {"hydrate3phasepressure", Command::kHydrate},
    {"hydrate3phasetemperature", Command::kHydrate},
    {"hydrate3phaseformation", Command::kHydrate},
    {"hydrate2phasepressure", Command::kHydrate},
    {"hydrate2phasetemperature", Command::kHydrate},
    {"hydrate2phaseformation", Command::kHydrate},
    {"hydrate", Command::kHydrate},
    {"autohydratecurve", Command::kHydrate},
    {"autohydratecurveall", Command::kHydrate},
    {"hydratecurve", Command::kHydrate},
    {"hydrate3curve", Command::kHydrate},
    {"hydrate2curve", Command::kHydrate},
    {"hydratecurveall", Command::kHydrate},
    {"hydrate3phasereg", Command::kAcceptedOnly},
    {"hydrate3phasereggamma", Command::kAcceptedOnly},
    {"gascompositionestimator", Command::kGasComposition},
    {"gascompositionestimatorrsat", Command::kGasCompositionSaturated},
    {"jt", Command::kJouleThomson},
    {"liquidviscosity", Command::kLiquidViscosity},
    {"ph", Command::kPh},
    {"calcph", Command::kCalcPh},
    {"propertytable", Command::kPropertyTable},
    {"pseudopc", Command::kPseudoPc},
    {"pseudotc", Command::kPseudoTc},
    {"pseudovc", Command::kPseudoVc},
    {"purecompestimator", Command::kPureCompoundEstimator},
    {"cetanenumber", Command::kCetaneNumber},
    {"flashpoint", Command::kFlashPoint},
    {"gpsa-h2skvalue", Command::kH2SKValue},
    {"mon", Command::kMon},
    {"ron", Command::kRon},
    {"pourpoint", Command::kPourPoint},
    {"pna", Command::kPna},
    {"ri", Command::kRefractiveIndex},
    {"rvp-d323", Command::kRvpD323},
    {"rvp-d1267", Command::kRvpD1267},
    {"whitsongamma", Command::kWhitsonGamma},
    {"saturation", Command::kSaturation},
    {"relativesaturation", Command::kRelativeSaturation},
    {"co2vse", Command::kCO2VapourSolid},
    {"co2lse", Command::kCO2LiquidSolid},
    {"sulfurlse", Command::kSulfurLiquidSolid},
    {"co2vse_curve", Command::kCO2VapourSolidCurve},
    {"co2lse_curve", Command::kCO2LiquidSolidCurve},
    {"sulfurlse_curve", Command::kSulfurLiquidSolidCurve},
    {"co2freezingcurve", Command::kCO2FreezingCurve},
    {"waterdewpoint", Command::kWaterDewPoint},
    {"amineactualcomposition", Command::kAmineComposition},
    {"propissupported", Command::kPropIsSupported},
};

// Walks the table from the top and returns a pointer into it, which the caller must not free. Null
// means the word is unknown, and the dispatcher turns that into a "was not found" answer.
const CommandEntry* FindCommand(const std::string& word)
{
    for (const CommandEntry& entry : kCommands)
        if (tov::special::SameWordIgnoringCase(word, entry.word)) return &entry;
    return nullptr;
}

// Position i here names the object whose handle ends up at position i of the call's objects. If
// the count grows, this list must grow with it, since the entries left out would be null pointers.
constexpr const char* kWorkingNames[tov::special::kWorkingObjectCount] = {"WorkingVap", "WorkingLiq1", "WorkingLiq2",
                                                                          "WorkingLiq3"};
// The most pairs a flash-settings clause may name, the ids a pair may name
// (the flash's own settings, then damping and initialisation) and the largest
// value of a whole-number setting.
constexpr long kMaxClausePairs = 64;
// The two bounds are passed to the word reader, so an id outside them is turned down before its
// value is even read.
constexpr long kFirstSettingId = tov::kLowestSettingNumber;
constexpr long kLastSettingId = tov::kHighestSettingNumber;

// The four working objects of one call, unregistered when the call ends
// on any path (their messages go to a scratch text).
class WorkingObjects {
public:
    // Registers nothing by itself. Registration can fail with a code the caller has to return, so
    // it is left to Register, and an object on which Register was never called has nothing to
    // release.
    explicit WorkingObjects(long pkg) : pkg_(pkg) {}
    ~WorkingObjects()
    {
        std::string scratch;
        // Releases in reverse order and starts from count_, not from the full array size. If the
        // third registration fails, count_ is 2, so positions 1 and 0 are released and the unused
        // slots are not touched.
        for (long i = count_ - 1; i >= 0; --i) {
            // An exception leaving a destructor would end the program. Catching it inside the loop
            // also lets the remaining objects be released after one of them fails.
            try {
                tov::TovUnregisterObject(pkg_, handles_[i], scratch);
            } catch (...) {
            }
        }
    }
    // A copy would hold the same handles and unregister them a second time.
    WorkingObjects(const WorkingObjects&) = delete;
    WorkingObjects& operator=(const WorkingObjects&) = delete;

    // 0, or the first negative registration code (the message is its).
    long Register(std::string& message)
    {
        for (long i = 0; i < tov::special::kWorkingObjectCount; ++i) {
            long handle = -1;
            const long code = tov::TovRegisterObject(pkg_, kWorkingNames[i], &handle, message);
            // Only a negative code counts as failure. Objects registered before it stay recorded
            // in count_, so the destructor still releases them.
            if (code < 0) return code;
            handles_[i] = handle;
            // Raised only after the handle is stored, so that the first count_ entries of handles_
            // are at all times the registered ones.
            count_ = i + 1;
        }
        return 0;
    }
    // Points at the member array, so it may be used only while this object lives.
    const long* Handles() const { return handles_; }

private:
    long pkg_;
    long handles_[tov::special::kWorkingObjectCount] = {0, 0, 0, 0};
    long count_ = 0;
};

// Looks for the word in all capitals or all small letters, with a blank before it, so a clause
// cannot be the first word of a command. A mixed spelling is not seen here, and the command then
// goes on unsplit.
bool HasClause(const std::string& command)
{
    return command.find(" FLASHSETTINGS") != std::string::npos ||
           command.find(" flashsettings") != std::string::npos;
}

// Splits the flash-settings clause off the command: the command without it
// goes to rest, the pairs to ids and values. False when the clause cannot
// be read.
bool ReadClause(const std::string& command, std::string& rest, std::vector<long>& ids, std::vector<double>& values)
{
    // The expected order is the command's own words, the clause word, a pair count, then that many
    // id and value pairs. Words after the last pair belong to the command again: "dewpoint 5
    // flashsettings 1 id value 7" leaves "dewpoint 5 7" in rest.
    CommandWords words(command);
    std::string word;
    bool first = true;
    while (words.Word(word) && !tov::special::SameWordIgnoringCase(word, "flashsettings")) {
        // Words are joined again with single blanks, and the flag keeps a blank from being put
        // before the first one.
        rest += (first ? "" : " ") + word;
        first = false;
    }
    long n = 0;
    // A plain false from here carries no reason, and the caller then uses its general message. A
    // refusal thrown as CommandWordFault brings its own text.
    if (!words.Count(n, "flash settings count", kMaxClausePairs)) return false;
    for (long i = 0; i < n; ++i) {
        long id = 0;
        double value = 0.0;
        // The id is read before the value because the check below needs both. The short circuit
        // means no value word is consumed after a bad id.
        if (!words.Whole(id, "flash setting id", kFirstSettingId, kLastSettingId) || !words.Number(value, "flash setting value"))
            return false;
        // An empty text means the value is allowed for this id. Otherwise the text is the reason,
        // and it is passed to Refuse together with the value as written by %g.
        const std::string fault = tov::FlashSettingValueRule(id, value);
        if (!fault.empty()) words.Refuse("flash setting value", tov::CFormat("%g", value), fault);
        ids.push_back(id);
        values.push_back(value);
    }
    while (words.Word(word)) rest += " " + word;
    return true;
}

// Answers with one letter per word and adds "OK" to the status for each, both without separators.
// Three words found as a double property, not found, and found as a string constant give "DNS" and
// "OKOKOK".
void PropIsSupported(CAPIInstance& api, SpecialCall& call)
{
    // Starts as null because the code from GetContainer is not looked at. A missing container and
    // a container without a package then end in the same message.
    TovThermoContainer* container = nullptr;
    std::string scratch;
    api.GetContainer(call.pkg, container, scratch);
    const TOVPropertyPackage* package = container != nullptr ? container->Package() : nullptr;
    if (package == nullptr) {
        *call.message = "No property package is associated with the handle";
        tov::LogInterfaceWarning(*call.message);
        // Only the message is set on this path. The result, the status and the call's code stay as
        // they were.
        return;
    }
    call.result->clear();
    call.status->clear();
    std::string previous, word;
    bool any = false;
    while (call.words->Word(word)) {
        // A word equal to the one just before it ends the list. "a b b c" gives two letters, while
        // "a b a" gives three, because only neighbours are compared.
        if (any && word == previous) break;
        any = true;
        previous = word;
        char letter = 'N';
        // The lookups run in a fixed order, double, long, then string, and the first hit decides
        // the letter. The first two report a miss as -12321, the string lookup as a negative
        // index. When all three miss, the letter stays N.
        if (package->FindCompoundDoublePropIndex(word) != -12321) letter = 'D';
        else if (FindCompoundLongPropIndex(*package, word) != -12321) letter = 'L';
        else if (package->GetStringConstantIndex(word) >= 0) letter = 'S';
        *call.result += letter;
        *call.status += "OK";
    }
}

// The first word is the template name. The other words are joined into one text, each followed by
// a blank, and passed to the estimator whole.
void PureCompoundEstimator(SpecialCall& call)
{
    std::string templateName, word, text;
    call.words->Word(templateName);
    while (call.words->Word(word)) text += word + " ";
    EstimateRequest request;
    const bool ok = KYRPureComponentEstimator::Estimate(text, templateName, request);
    // The estimator's own message takes the place of the status, whether it succeeded or not. Its
    // true or false decides only the code.
    call.Answer(request.result, request.message.c_str(), ok ? 0 : TOV_E_FAIL);
}

void AmineComposition(CAPIInstance& api, SpecialCall& call)
{
    TovThermoContainer* container = nullptr;
    std::string scratch;
    api.GetContainer(call.pkg, container, scratch);
    // Without a container nothing is written, so the caller sees the texts unchanged. A container
    // without a package, handled next, does get an error text and status.
    if (container == nullptr) return;
    TOVPropertyPackage* package = container->Package();
    if (package == nullptr) {
        *call.result = "Error calculating actual composition from amine package - no property package found";
        *call.status = "Error";
        return;
    }
    std::vector<double> x;
    call.ReadComposition(call.feed, x);
    // Both start as undefined, so a value that is never read does not look like a real one. The
    // command expects the pressure word before the temperature word.
    double P = kUndefinedValue, T = kUndefinedValue;
    call.words->Pressure(P);
    call.words->Temperature(T);
    // SetComposition receives a bare pointer with no length, so the vector is brought to one entry
    // per compound first. A shorter feed is filled up with zeros. The settings that follow change
    // the package itself, and they are not put back here.
    x.resize(static_cast<std::size_t>(container->CompoundCount()), 0.0);
    package->SetTemperature(T);
    package->SetPhaseType(1);
    package->SetPressure(P);
    package->SetComposition(x.data());
    // Only a model that speciates and reports answers; an empty text
    // with "OK" (Amine2, any equation of state) read as "no ions".
    if (package->SendKyrMessage("KYRTHERMO", "IONCOMPOSITION", "") == 0 || package->GetPostedResultText().empty()) {
        const std::string text = "Package \"" + package->GetPropertyPackageName() +
                                 "\" posts no ion composition: amineactualcomposition answers where a liquid model "
                                 "speciates and reports, such as the amine liquid of \"Amine\" and the sour-water "
                                 "liquid of \"MargulesSOUR\"";
        // The explanation goes out both as the result and as the message, so a caller who reads
        // just one of them still learns why there is no composition.
        call.Answer(text, "Error", TOV_E_FAIL);
        *call.message = text;
        return;
    }
    *call.result = package->GetPostedResultText();
    *call.status = "OK";
}

// The answer of a command whose calculation threw.
void AnswerException(const CommandEntry& entry, SpecialCall& call)
{
    // The word as the caller typed it, not the table's spelling, so error texts repeat what was
    // sent.
    const std::string& w = call.word;
    switch (entry.command) {
    case Command::kCriticalPoint:
    case Command::kMechanicalPoint:
        // The result keeps the shape of two values separated by a blank, so a caller who splits it
        // still finds two fields. The temperature and pressure variants below give one value.
        call.Answer(call.Undefined() + " " + call.Undefined(), "Error", TOV_E_FAIL);
        *call.message = kFatalErrorMessage;
        return;
    case Command::kCriticalTemperature:
    case Command::kCriticalPressure:
    case Command::kMechanicalTemperature:
    case Command::kMechanicalPressure:
        call.Answer(call.Undefined(), "Error", TOV_E_FAIL);
        *call.message = kFatalErrorMessage;
        return;
    case Command::kHvapAtPressure:
    // Both commands share one text and differ in a single word, so the inner test has to cover
    // each command listed in these cases.
    case Command::kHvapAtTemperature:
        call.Answer(std::string("Enthalpy of Vapourization at constant ") +
                        (entry.command == Command::kHvapAtPressure ? "pressure" : "temperature") + " (Try/Catch)",
                    "Error", TOV_E_FAIL);
        return;
    case Command::kGor: call.Answer("GOR  (Try/Catch)", "Error", TOV_E_FAIL); return;
    case Command::kJouleThomson:
        call.Answer("Error calculating Joule-Thomson coefficient (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    case Command::kLiquidViscosity:
        call.Answer("Error calculating Liquid Viscosity (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    case Command::kPh:
    case Command::kCalcPh: call.Answer("Error calculating PH (Try/Catch)", "Error", TOV_E_FAIL); return;
    case Command::kPseudoPc:
    case Command::kPseudoTc:
    case Command::kPseudoVc: {
        const char* what = entry.command == Command::kPseudoPc   ? "pressure"
                           : entry.command == Command::kPseudoTc ? "temperature"
                                                                 : "volume";
        call.Answer(std::string("Error calculating pseudocritical ") + what + " (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    }
    case Command::kPropertyTable:
        call.Answer("Error calculating the Property Table (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    case Command::kPureCompoundEstimator:
        // Here the result is the text "-12321" and the reason stands in the status, where most
        // other commands put "Error".
        call.Answer("-12321", "Undefined error in KYRPureComponentEstimator::Estimate", TOV_E_FAIL);
        return;
    case Command::kCetaneNumber: call.Answer("Error calculating Cetane Index (Try/Catch)", "Error", TOV_E_FAIL); return;
    case Command::kFlashPoint: call.Answer("Error calculating Flash Point (Try/Catch)", "Error", TOV_E_FAIL); return;
    case Command::kPourPoint: call.Answer("Error calculating Pour Point (Try/Catch)", "Error", TOV_E_FAIL); return;
    case Command::kPna: call.Answer("Error in PNA calculation (Try/Catch)", "Error", TOV_E_FAIL); return;
    case Command::kRvpD323:
        call.Answer("Error calculating RVP procedure D-323 (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    case Command::kRvpD1267:
        call.Answer("Error calculating RVP procedure D-1267 (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    case Command::kH2SKValue:
        call.Answer("Error calculating GPSA H2S K-value (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    case Command::kWhitsonGamma:
        call.Answer("Error calculating Whitson Gamma Distribution (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    // The freezing commands answer with an undefined value as their result. The explanation, with
    // the command word in it, goes to the message instead.
    case Command::kCO2VapourSolid:
    case Command::kCO2LiquidSolid:
    case Command::kSulfurLiquidSolid:
    case Command::kCO2VapourSolidCurve:
    case Command::kCO2LiquidSolidCurve:
    case Command::kSulfurLiquidSolidCurve:
    case Command::kCO2FreezingCurve:
        call.Answer(call.Undefined(), "Error", TOV_E_FAIL);
        *call.message = "Cannot interpret input data in " + w;
        return;
    // Covers the commands without a wording of their own. A failed "HHV", for example, gives
    // "Error calculating HHV (Try/Catch)".
    default: call.Answer("Error calculating " + w + " (Try/Catch)", "Error", TOV_E_FAIL); return;
    }
}


// Hands the call to the one routine that answers the command. The command word is already
// consumed, so each routine reads its arguments from the next word on. Exceptions are not caught
// here; they reach the dispatcher, which calls AnswerException.
void RunSpecialCommand(CAPIInstance& api, const CommandEntry& entry, SpecialCall& call)
{
    namespace sp = tov::special;
    std::string& result = *call.result;
    std::string& status = *call.status;
    std::string& message = *call.message;
    double value = kUndefinedValue;
    switch (entry.command) {
    case Command::kBubbleTemperature:
    case Command::kDewTemperature:
    case Command::kBubblePressure:
    case Command::kDewPressure: {
        // Kinds 2 and 3 look for a temperature, 6 and 7 for a pressure. The test below relies on
        // this split: "dewpoint" is kind 3, so its next word is read as a pressure, while
        // "bubblepressure" is kind 6 and reads a temperature.
        const long kind = entry.command == Command::kBubbleTemperature ? 2
                          : entry.command == Command::kDewTemperature  ? 3
                          : entry.command == Command::kBubblePressure  ? 6
                                                                       : 7;
        if (kind >= 6) call.words->Temperature(value);
        else call.words->Pressure(value);
        // Needed only because the call wants somewhere to put the number. The caller's answer is
        // what the call leaves in the result and status texts.
        double out = 0.0;
        call.code = api.KYRBubblePointOrDewPoint(call.pkg, call.feed, result, status, call.objects, call.fractions,
                                                 kind, value, &out, message);
        return;
    }
    case Command::kCricondentherm:
    case Command::kCricondenbar: {
        // Both outputs are dropped after the call. The selector, 1 for cricondentherm and 2 for
        // cricondenbar, is what tells the two commands apart.
        double p = 0.0, t = 0.0;
        call.code = api.KYRCricondenValue(call.pkg, call.feed, result, status,
                                          entry.command == Command::kCricondentherm ? 1 : 2, &p, &t, message);
        return;
    }
    // The last argument picks the part that is answered: 0 for the whole point, 1 for the
    // temperature, 2 for the pressure. The mechanical commands below use the same numbering.
    case Command::kCriticalPoint: sp::CriticalPointCommand(call, 0); return;
    case Command::kCriticalTemperature: sp::CriticalPointCommand(call, 1); return;
    case Command::kCriticalPressure: sp::CriticalPointCommand(call, 2); return;
    case Command::kMechanicalPoint: sp::MechanicalCriticalCommand(call, 0); return;
    case Command::kMechanicalTemperature: sp::MechanicalCriticalCommand(call, 1); return;
    case Command::kMechanicalPressure: sp::MechanicalCriticalCommand(call, 2); return;
    case Command::kHvapAtPressure: sp::EnthalpyOfVaporisationCommand(call, true); return;
    case Command::kHvapAtTemperature: sp::EnthalpyOfVaporisationCommand(call, false); return;
    case Command::kGor: sp::GasOilRatioCommand(api, call); return;
    // The number picks the property and the first flag the mass basis. "lhv" and "lhvmass" both
    // pass 53 and differ only in that flag. The last flag is true for heating values and Wobbe
    // numbers and false for "ron" and "mon".
    case Command::kLowHeatingValue: sp::FeedValueCommand(call, 53, false, true); return;
    case Command::kLowHeatingValueMass: sp::FeedValueCommand(call, 53, true, true); return;
    case Command::kHighHeatingValue: sp::FeedValueCommand(call, 54, false, true); return;
    case Command::kHighHeatingValueMass: sp::FeedValueCommand(call, 54, true, true); return;
    case Command::kLowWobbe: sp::FeedValueCommand(call, 55, false, true); return;
    case Command::kHighWobbe: sp::FeedValueCommand(call, 56, false, true); return;
    case Command::kRon: sp::FeedValueCommand(call, 57, false, false); return;
    case Command::kMon: sp::FeedValueCommand(call, 58, false, false); return;
    case Command::kAcceptedOnly: return;
    case Command::kGasComposition: sp::GasCompositionCommand(api, call, false); return;
    case Command::kGasCompositionSaturated: sp::GasCompositionCommand(api, call, true); return;
    case Command::kJouleThomson: sp::JouleThomsonCommand(call); return;
    case Command::kLiquidViscosity: sp::LiquidViscosityCommand(api, call); return;
    case Command::kPh: sp::PhCommand(call, false); return;
    case Command::kCalcPh: sp::PhCommand(call, true); return;
    case Command::kPropertyTable: sp::PropertyTableCommand(api, call); return;
    // The numbers do not follow the order of the cases: pressure is 64, temperature 63 and volume
    // 65. Keep each with its command when moving lines.
    case Command::kPseudoPc: sp::PseudocriticalCommand(call, 64); return;
    case Command::kPseudoTc: sp::PseudocriticalCommand(call, 63); return;
    case Command::kPseudoVc: sp::PseudocriticalCommand(call, 65); return;
    case Command::kPureCompoundEstimator: PureCompoundEstimator(call); return;
    case Command::kRefractiveIndex: {
        double out = 0.0;
        call.code = api.KYRRefractiveIndex(call.pkg, call.feed, result, status, call.objects, call.fractions, &out,
                                           sp::kAnswerWidth, sp::kAnswerPrecision, message);
        return;
    }
    case Command::kSaturation: sp::SaturationCommand(call, false); return;
    case Command::kRelativeSaturation: sp::SaturationCommand(call, true); return;
    case Command::kWaterDewPoint: sp::WaterDewPointCommand(call); return;
    case Command::kAmineComposition: AmineComposition(api, call); return;
    case Command::kPropIsSupported: PropIsSupported(api, call); return;
    // Passes the table's spelling, not the caller's, so "AutoHydrate" arrives as "autohydrate" and
    // the routine can rely on a fixed form.
    case Command::kHydrate: sp::HydrateCommand(api, call, entry.word); return;
    case Command::kDistillation: sp::DistillationCommand(api, call); return;
    case Command::kCetaneNumber: sp::CetaneNumberCommand(api, call); return;
    case Command::kFlashPoint: sp::FlashPointCommand(api, call); return;
    case Command::kPourPoint: sp::PourPointCommand(call); return;
    case Command::kPna: sp::PnaCommand(api, call); return;
    case Command::kRvpD323: sp::ReidVapourPressureCommand(api, call, true); return;
    case Command::kRvpD1267: sp::ReidVapourPressureCommand(api, call, false); return;
    case Command::kH2SKValue: sp::H2SKValueCommand(call); return;
    case Command::kWhitsonGamma: sp::WhitsonGammaCommand(call); return;
    // The pair of numbers selects the equilibrium: 1, 0 for CO2 vapour-solid, 1, 1 for CO2
    // liquid-solid and 0, 0 for sulfur. The curve commands repeat these pairs, and
    // "co2freezingcurve" adds 2, 0.
    case Command::kCO2VapourSolid: sp::FreezingPointCommand(api, call, 1, 0); return;
    case Command::kCO2LiquidSolid: sp::FreezingPointCommand(api, call, 1, 1); return;
    case Command::kSulfurLiquidSolid: sp::FreezingPointCommand(api, call, 0, 0); return;
    case Command::kCO2VapourSolidCurve: sp::FreezingCurveCommand(api, call, 1, 0); return;
    case Command::kCO2LiquidSolidCurve: sp::FreezingCurveCommand(api, call, 1, 1); return;
    case Command::kSulfurLiquidSolidCurve: sp::FreezingCurveCommand(api, call, 0, 0); return;
    case Command::kCO2FreezingCurve: sp::FreezingCurveCommand(api, call, 2, 0); return;
    }
}

}  // namespace

// Registers the working objects, copies the feed's engine to them, takes out and applies the flash
// settings, then finds and runs the command. Failures after registration are reported through the
// texts and the returned code, and a command's exception does not get past this method.
long CAPIInstance::TovSpecialProperties(long pkgHandle, long feedObj, const std::string& command,
                                        std::string& result, std::string& status, std::string& message)
{
    const bool debug = tov::InterfaceDebugOn();
    if (debug)
        tov::LogInterfaceDebug("TovSpecialProperties(pkgHandle = " + tov::CFormat("%ld", pkgHandle) +
                               ", feedObj = " + tov::CFormat("%ld", feedObj) + ", command = \"" + command + "\")");
    // Declared before the temporary flash settings, so it is destroyed after them: the settings
    // are undone first and the working objects released last.
    WorkingObjects working(pkgHandle);
    // Leaves before any answer is made, so result and status are untouched. Objects that did
    // register are released as working goes out of scope.
    if (const long code = working.Register(message); code < 0) return code;

    SpecialCall call;
    call.pkg = pkgHandle;
    call.feed = feedObj;
    for (long i = 0; i < tov::special::kWorkingObjectCount; ++i) call.objects[i] = working.Handles()[i];
    call.result = &result;
    call.status = &status;
    call.message = &message;
    {
        long engine = 0;
        // A failure here does not stop the call. The code stays in place until the command sets
        // its own, and it is what the caller gets from commands that set none.
        call.code = tov::TovGetObjectConfigEngine(pkgHandle, feedObj, engine, message);
        std::string scratch;
        // The working objects must calculate with the same engine as the feed, or their results
        // would not match it. The loop covers the first three objects only. Messages go to a
        // scratch text so that they do not overwrite the caller's.
        for (long i = 0; i < 3; ++i) tov::TovLetObjectConfigEngine(pkgHandle, call.objects[i], engine, scratch);
    }

    // Kept until the call ends: the clause's settings are undone on every path.
    std::unique_ptr<tov::TemporaryFlashSettings> clause;
    // The text that is run: the whole command, or what remains of it once the clause has been
    // taken out.
    std::string text = command;
    bool clauseFailed = false;
    if (HasClause(command)) {
        std::string rest;
        std::vector<long> ids;
        std::vector<double> values;
        std::string fault;
        bool read = false;
        try {
            read = ReadClause(command, rest, ids, values);
        } catch (const tov::special::CommandWordFault& refusal) {
            fault = refusal.what();
        }
        // Both kinds of failure meet here, since a thrown refusal leaves read at false. With a
        // plain false the fault is empty, so the result is empty too and only the message
        // explains.
        if (!read) {
            call.Answer(fault, "Error", TOV_E_FAIL);
            message = fault.empty() ? std::string("Cannot interpret flash settings input data") : fault;
            clauseFailed = true;
        } else {
            // A clause that names no pairs still loses its words from the command, but no settings
            // object is made for it.
            if (!ids.empty())
                clause = std::make_unique<tov::TemporaryFlashSettings>(static_cast<long>(ids.size()), ids.data(),
                                                                       values.data());
            text = rest;
        }
    }
    if (!clauseFailed) {
        // The reader lives only in this block and call.words points at it, so nothing may use that
        // pointer after the block ends.
        CommandWords words(text);
        call.words = &words;
        std::string word;
        if (!words.Word(word)) {
            // Quotes the command as it was received, including any flash-settings clause already
            // taken out.
            call.Answer("Error processing command: " + command, "Error", TOV_E_FAIL);
        } else if (const CommandEntry* entry = FindCommand(word); entry == nullptr) {
            call.Answer("Command \"" + word + "\" was not found.", "Error", TOV_E_FAIL);
        } else {
            // Set before the command runs, because AnswerException builds its texts from it.
            call.word = word;
            try {
                RunSpecialCommand(*this, *entry, call);
            } catch (...) {
                AnswerException(*entry, call);
            }
            // A refused word fails the command whatever the command made of
            // the throw (some catch every exception in their own way).
            if (!words.Fault().empty()) {
                call.Answer(words.Fault(), "Error", TOV_E_FAIL);
                // Set apart from the answer so that it replaces whatever message the command or
                // AnswerException left behind.
                message = words.Fault();
            }
        }
    }

    if (debug)
        tov::LogInterfaceDebug("TovSpecialProperties: hr= " + tov::CFormat("%ld", call.code) + ", status = \"" +
                               status + "\", result = \"" + result + "\", msg = \"" + message + "\"");
    return call.code;
}
