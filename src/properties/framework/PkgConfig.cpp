/*
 * Keeps the calculation options of a property package as named settings that are read and written
 * as text. A name is looked up in one static table, and the row's index selects the slot in the
 * integer or real value array; settings with an enumeration store an entry's code. Settings form
 * groups led by a head row, and a package-level object whose head or own value is Inherit passes
 * reads to its parent, while a global object may not inherit. Changing a head can reset the
 * settings that depend on it, so heads must be written before members.
 */
#include "properties/framework/PkgConfig.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "properties/framework/PkgConfigChanges.h"

namespace {

// Rows of the setting table and entries of an enumeration share one type; an entry heads no group,
// so it gets a value that no setting uses as its code.
constexpr int kEntryGroup = -101;

using Enumeration = std::vector<PkgConfigSetting>;

PkgConfigSetting Entry(const char* name, int value, const char* description = nullptr)
{
    return {name, description != nullptr ? description : name, value, 1, nullptr, 0, kEntryGroup};
}

// A static local is built on the first call, so the setting table can take its address however the
// program's statics are ordered, and that address stays fixed.
const Enumeration& PhaseMethodEnum()
{
    static const Enumeration e = {Entry("Inherit", -1), Entry("Standard", 0),
                                  Entry("SingleProp", 1, "Single Property")};
    return e;
}

const Enumeration& LiquidMethodEnum()
{
    static const Enumeration e = {Entry("Inherit", -1), Entry("Standard", 0),
                                  Entry("SingleProp", 1, "Single Property"),
                                  Entry("HydrocarbonAqueous", 3, "Hydrocarbon - Aqueous Phases")};
    return e;
}

// Shared by the four single-property settings; the values are standard
// property ids, so there is no Inherit entry.
const Enumeration& SinglePropertyEnum()
{
    static const Enumeration e = {Entry("Compressibility", kPkgConfigCompressibility),
                                  Entry("IsothermalCompressibility", kPkgConfigIsothermalCompressibility,
                                        "Isothermal Compressibility"),
                                  Entry("MassDensity", kPkgConfigMassDensity, "Mass Density")};
    return e;
}

const Enumeration& VolumeRootEnum()
{
    static const Enumeration e = {Entry("Inherit", -1), Entry("Standard", 0),
                                  Entry("PseudoMethod", 1, "Pseudoroot Calculation Method")};
    return e;
}

const Enumeration& SwitchEnum()
{
    // Enable is stored as 0 and Disable as 1, so the value must not be tested as a truth value.
    static const Enumeration e = {Entry("Inherit", -1), Entry("Enable", 0), Entry("Disable", 1)};
    return e;
}

// The fifth-edition entry shares 0 with Standard; reading 0 must give
// Standard, so Standard stays ahead of it.
const Enumeration& HeatOfReactionEnum()
{
    static const Enumeration e = {
        Entry("Inherit", -1), Entry("Standard", 0),
        Entry("GasPurificationSecondEdition", 1, "Kohl, A.L. and Riesenfeld, F.C., Gas Purification, 2nd ed. (1974)"),
        Entry("GasPurificationFifthEdition", 0, "Kohl, A.L. and Nielsen, R.B., Gas Purification, 5th ed. (1997)")};
    return e;
}

const Enumeration& StabilityStartEnum()
{
    // Here Standard is 5, not 0 as in the other enumerations that have it; ResetToDefaults writes
    // that 5 for a global object.
    static const Enumeration e = {Entry("Inherit", -1),         Entry("WorkingSaving", 0, "Work Saving"),
                                  Entry("All", 1),              Entry("ORRIN1", 2, "ORRIN 1"),
                                  Entry("ORRIN2", 3, "ORRIN 2"), Entry("Database", 4, "DataBase"),
                                  Entry("Standard", 5)};
    return e;
}

const Enumeration& LoggerLevelEnum()
{
    // The levels are single bits and All is their sum, 1 + 2 + 4 + 8 + 16 = 31. There is no
    // Inherit entry, so this setting is answered by the object asked.
    static const Enumeration e = {Entry("Off", 0),   Entry("Info", 1),   Entry("Warning", 2), Entry("Debug", 4),
                                  Entry("Error", 8), Entry("Fatal", 16), Entry("All", 31)};
    return e;
}

// group is the code of the row that heads the group; a row whose code equals its group heads
// itself.
PkgConfigSetting Setting(const char* name, const char* description, int code, int group,
                         const Enumeration* enumeration, int singleProp = 0)
{
    return {name, description, code, 1, enumeration, singleProp, group};
}

// Index of the setting that heads each setting's group.
const std::vector<int>& GroupHeads()
{
    // Worked out once from the table: HeatOfReactionMultiplierVal2 at index 16 has group 801,
    // whose row is at index 14, so h[16] is 14. A group without a matching row would fall back to
    // index 0, so each group code must also be a row's code.
    static const std::vector<int> heads = [] {
        const auto& table = PkgConfig::SettingTable();
        std::vector<int> h(table.size(), 0);
        for (size_t i = 0; i < table.size(); ++i)
            for (size_t j = 0; j < table.size(); ++j)
                if (table[j].code == table[i].group) {
                    h[i] = static_cast<int>(j);
                    break;
                }
        return h;
    }();
    return heads;
}

Logger* ConfigLogger() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PkgConfig"); }

// The longest leading decimal real (sign, digits, point, exponent); 0 when the
// text does not begin with one. Unlike strtod, no "inf", "nan" or hex forms.
double LeadingDecimalReal(const std::string& text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits on both sides of the point are counted together, so .5 and 5. are numbers while a
    // lone point or sign gives 0.
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    size_t end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is taken only with at least one digit: 2e-3 gives 0.002, but 2e or 2e+
        // stops before the e and gives 2.
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        const size_t expStart = j;
        while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j > expStart) end = j;
    }
    return tov::CStrtod(text.substr(start, end - start).c_str());
}

}  // namespace

const std::vector<PkgConfigSetting>& PkgConfig::SettingTable()
{
    // Row order must match the index constants such as kPhaseId, because the row index found by
    // name is used directly on the value arrays. New rows need their constant in the same place.
    // Heads come before their members, so writing settings back in this order keeps the members.
    static const std::vector<PkgConfigSetting> table = {
        Setting("PhaseId", "Phase Identification", 101, 101, &PhaseMethodEnum()),
        Setting("PhaseIdSinglePropEnum", "Phase Identification Single Property Enumeration", 102, 101,
                &SinglePropertyEnum(), 1),
        Setting("PhaseIdSinglePropVal", "Phase Identification Single Property Value", 103, 101, nullptr),
        Setting("VapOrder", "Vapour Ordering", 201, 201, &PhaseMethodEnum()),
        Setting("VapOrderSinglePropEnum", "Vapour Ordering Single Property Enumeration", 202, 201,
                &SinglePropertyEnum(), 1),
        Setting("LiqOrder", "Liquid Ordering", 301, 301, &LiquidMethodEnum()),
        Setting("LiqOrderSinglePropEnum", "Liquid Ordering Single Property Enumeration", 302, 301,
                &SinglePropertyEnum(), 1),
        Setting("SolOrder", "Solid Ordering", 401, 401, &PhaseMethodEnum()),
        Setting("SolOrderSinglePropEnum", "Solid Ordering Single Property Enumeration", 402, 401,
                &SinglePropertyEnum(), 1),
        Setting("VolRoot", "Volume Root Calculation Method", 501, 501, &VolumeRootEnum()),
        Setting("VolRootPseudoMethod", "Volume Pseudoroot Calculation Method", 502, 501, nullptr),
        Setting("Asme95", "Water Viscosity/Thermal Conductivity from Asme95", 601, 601, &SwitchEnum()),
        Setting("Asme97", "Water Viscosity/Thermal Conductivity from Asme97", 602, 602, &SwitchEnum()),
        Setting("HeatOfReactionMethod", "Heat of Reaction Calculation Method", 701, 701, &HeatOfReactionEnum()),
        Setting("HeatOfReactionMultipliers", "Heat of Reaction Multipliers", 801, 801, &SwitchEnum()),
        Setting("HeatOfReactionMultiplierVal1", "Heat of Reaction 1 Multiplier Value", 802, 801, nullptr),
        Setting("HeatOfReactionMultiplierVal2", "Heat of Reaction 2 Multiplier Value", 803, 801, nullptr),
        Setting("HeatOfReactionMultiplierVal3", "Heat of Reaction 3 Multiplier Value", 804, 801, nullptr),
        Setting("HeatOfReactionMultiplierVal4", "Heat of Reaction 4 Multiplier Value", 805, 801, nullptr),
        Setting("StabTestInitFlag", "Stability Test Initialization Flag", 901, 901, &StabilityStartEnum()),
        Setting("LoggerFlag", "Logger Enable Flag", 905, 905, &LoggerLevelEnum()),
    };
    return table;
}

PkgConfig::PkgConfig(int engineType)
    : global_(true), parent_(nullptr), owner_(nullptr), engineType_(engineType == 2 ? 2 : 0)
{
    ResetToDefaults();
}

// Builds a package-level object. It is not global even with a null parent, so its heads still
// start at Inherit and reads then find no parent to ask.
PkgConfig::PkgConfig(PkgConfig* parent, TOVPropertyPackage* owner)
    : global_(false), parent_(parent), owner_(owner), engineType_(parent != nullptr ? parent->engineType_ : 0)
{
    ResetToDefaults();
}

PkgConfig::~PkgConfig() { tov::NotePkgConfigChange(); }

// A global object gets concrete values, because it has nobody to ask; a package-level object gets
// Inherit in the group heads apart from LoggerFlag, and so follows its parent until something is
// set.
void PkgConfig::ResetToDefaults()
{
    tov::NotePkgConfigChange();
    std::fill(std::begin(intValues_), std::end(intValues_), 0);
    std::fill(std::begin(realValues_), std::end(realValues_), 0.0);

    // Engine type 2 starts a global object with single-property phase identification and vapour
    // ordering, hydrocarbon-aqueous liquid ordering and both water switches disabled; the other
    // defaults are the same for both types.
    const bool type2 = global_ && engineType_ == 2;
    const int method = !global_ ? kPkgConfigInherit : (type2 ? kPkgConfigSingleProp : kPkgConfigStandard);
    const int inheritOrStandard = global_ ? kPkgConfigStandard : kPkgConfigInherit;
    const int water = !global_ ? kPkgConfigInherit : (type2 ? kPkgConfigDisable : kPkgConfigEnable);

    intValues_[kPhaseId] = method;
    intValues_[kPhaseIdSinglePropEnum] = kPkgConfigCompressibility;
    realValues_[kPhaseIdSinglePropVal] = 0.35;
    intValues_[kVapOrder] = method;
    intValues_[kVapOrderSinglePropEnum] = kPkgConfigMassDensity;
    intValues_[kLiqOrder] = !global_ ? kPkgConfigInherit : (type2 ? kPkgConfigHydrocarbonAqueous : kPkgConfigStandard);
    intValues_[kLiqOrderSinglePropEnum] = kPkgConfigMassDensity;
    intValues_[kSolOrder] = inheritOrStandard;
    intValues_[kSolOrderSinglePropEnum] = kPkgConfigMassDensity;
    intValues_[kVolRoot] = inheritOrStandard;
    intValues_[kVolRootPseudoMethod] = 0;
    intValues_[kAsme95] = water;
    intValues_[kAsme97] = water;
    intValues_[kHeatOfReactionMethod] = inheritOrStandard;
    intValues_[kHeatOfReactionMultipliers] = global_ ? kPkgConfigEnable : kPkgConfigInherit;
    for (int i = kHeatOfReactionMultiplierVal1; i <= kHeatOfReactionMultiplierVal4; ++i) realValues_[i] = 1.0;
    intValues_[kStabTestInitFlag] = global_ ? 5 : kPkgConfigInherit;
    intValues_[kLoggerFlag] = 0;
}

// Builds the text for a status from the message arguments the caller stored just before, then
// returns the status so callers can return it in one step. With the wrong number of arguments a
// general text is used.
long PkgConfig::Fail(long status, std::string& message)
{
    std::string& text = messageText_;
    switch (status) {
    case kPkgConfigInsufficientTokens:
        text = "Insufficient name tokens please check input";
        break;
    case kPkgConfigEnumNotFound:
        text = messageInts_.size() == 1 ? tov::CFormat("Enum %ld was not found please check input", messageInts_[0])
                                        : "No enum found please check input";
        break;
    case kPkgConfigTokenNotFound:
        text = messageNames_.size() == 1 ? "Token " + messageNames_[0] + " was not found please check input"
                                         : "No token found please check input";
        break;
    case kPkgConfigTokenCountMismatch:
        text = messageInts_.size() == 2
                   ? tov::CFormat("There were %ld setting value tokens expected but %ld input", messageInts_[0],
                                  messageInts_[1])
                   : "The number of setting value tokens was mismatched please check input";
        break;
    case kPkgConfigGlobalInherit:
        text = "Global package cannot be set to inherit please check input";
        break;
    case kPkgConfigPseudoMethodRange:
        text = "VolRootPseudoMethod must be between 0 and 1";
        break;
    default:
        text = "Fatal Error (Try/Catch) : Please contact your KYR representative";
        break;
    }
    if (status == kPkgConfigGlobalInherit || status == kPkgConfigPseudoMethodRange)
        message += text;
    else
        message = text;
    // Left-over arguments would turn up in the text of a later failure, whose branch only looks at
    // their number.
    messageNames_.clear();
    messageReals_.clear();
    messageInts_.clear();
    Logger* logger = ConfigLogger();
    if (logger->Enabled(kLogDebug)) Logger::Write("PkgConfig: " + message, logger, kLogDebug);
    return status;
}

// Runs of separators count as one and leave no empty tokens: if a semicolon separates, ;a;;b gives
// a and b. Without separators the whole text is one token. Text made up of separators gives no
// tokens and still returns OK, which is why the callers test for an empty list.
long PkgConfig::SplitText(const std::string& text, std::vector<std::string>& tokens, std::string& message)
{
    try {
        tokens.clear();
        if (separators_.empty()) {
            if (!text.empty()) tokens.push_back(text);
            return kPkgConfigOk;
        }
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t start = text.find_first_not_of(separators_, pos);
            if (start == std::string::npos) break;
            const size_t end = text.find_first_of(separators_, start);
            tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            pos = end == std::string::npos ? text.size() : end;
        }
        return kPkgConfigOk;
    } catch (...) {
        tokens.clear();
        return Fail(kPkgConfigFatal, message);
    }
}

// Compares names without regard to case. On failure index is untouched and the name waits in
// messageNames_ for the caller's Fail, which builds the text.
long PkgConfig::FindSetting(const std::string& name, int& index)
{
    const auto& table = SettingTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (EqualNoCase(table[i].name, name)) {
            index = static_cast<int>(i);
            return kPkgConfigOk;
        }
    messageNames_.assign(1, name);
    return kPkgConfigTokenNotFound;
}

// Reads a setting as text: the name gives the row, the row gives the slot, and an enumeration
// turns the code back into a name. Only the first token of settingName counts. isSettingInherited
// is 0 or -1, and LetPkgConfigCommand takes -1 back as a request to inherit.
long PkgConfig::GetPkgConfigCommand(const std::string& settingName, std::string& settingValue,
                                    long& isSettingInherited, std::string& message)
{
    settingValue.clear();
    message.clear();
    isSettingInherited = 0;

    if (long status = SplitText(settingName, nameTokens_, message); status != kPkgConfigOk) return status;
    if (nameTokens_.empty()) return Fail(kPkgConfigInsufficientTokens, message);
    int index = 0;
    if (long status = FindSetting(nameTokens_[0], index); status != kPkgConfigOk) return Fail(status, message);

    const auto& table = SettingTable();
    const PkgConfigSetting& setting = table[index];
    const int head = GroupHeads()[index];

    // An inherited group, or an inherited value of its own, is answered by
    // the parent; the flag stays -1 whatever the parent says.
    const bool headInherited = table[head].enumeration != nullptr && intValues_[head] == kPkgConfigInherit;
    // Only enumerated settings can hold Inherit; numbers such as the multiplier values follow
    // their head alone.
    const bool ownInherited = setting.enumeration != nullptr && intValues_[index] == kPkgConfigInherit;
    if (headInherited || ownInherited) {
        isSettingInherited = -1;
        if (parent_ != nullptr) {
            long parentFlag = 0;
            return parent_->GetPkgConfigCommand(settingName, settingValue, parentFlag, message);
        }
        // Without a parent an inherited setting has no value to show, so the text stays empty. If
        // only the head is inherited, the value held here is reported below.
        if (ownInherited) {
            message = "OK";
            return kPkgConfigOk;
        }
    }

    if (setting.enumeration != nullptr) {
        const int value = intValues_[index];
        const PkgConfigSetting* found = nullptr;
        // The first entry with the code wins, so for 0 HeatOfReactionMethod answers Standard and
        // never the fifth edition.
        for (const PkgConfigSetting& entry : *setting.enumeration)
            if (entry.code == value) {
                found = &entry;
                break;
            }
        if (found == nullptr) {
            messageInts_.assign(1, value);
            return Fail(kPkgConfigEnumNotFound, message);
        }
        settingValue = found->name;
    } else if (index == kVolRootPseudoMethod) {
        settingValue = tov::CFormat("%ld", static_cast<long>(intValues_[index]));
    } else {
        settingValue = tov::CFormat("%21.14e", realValues_[index]);
    }
    message = "OK";
    return kPkgConfigOk;
}

// Each property has its own starting value: 0.35 for compressibility, 1e-05 for isothermal
// compressibility, 500 for mass density. Whatever value was set before is overwritten.
void PkgConfig::SetSinglePropValFor(int singlePropEnum)
{
    double value = 0.35;
    if (singlePropEnum == kPkgConfigIsothermalCompressibility)
        value = 1e-05;
    else if (singlePropEnum == kPkgConfigMassDensity)
        value = 500.0;
    realValues_[kPhaseIdSinglePropVal] = value;
}

// Stores the code and puts the settings that depend on it back to their starting values. The
// caller runs it only for a real change, so writing the same code again keeps a number set by
// hand.
void PkgConfig::ApplyEnumChange(int index, int newValue)
{
    tov::NotePkgConfigChange();
    intValues_[index] = newValue;
    switch (index) {
    case kPhaseId:
        intValues_[kPhaseIdSinglePropEnum] = kPkgConfigCompressibility;
        SetSinglePropValFor(kPkgConfigCompressibility);
        break;
    case kPhaseIdSinglePropEnum:
        SetSinglePropValFor(newValue);
        break;
    case kVapOrder:
        intValues_[kVapOrderSinglePropEnum] = kPkgConfigMassDensity;
        break;
    case kLiqOrder:
        intValues_[kLiqOrderSinglePropEnum] = kPkgConfigMassDensity;
        break;
    case kSolOrder:
        intValues_[kSolOrderSinglePropEnum] = kPkgConfigMassDensity;
        break;
    case kVolRoot:
        intValues_[kVolRootPseudoMethod] = newValue == kPkgConfigPseudoMethod ? 1 : 0;
        break;
    case kHeatOfReactionMultipliers:
        for (int i = kHeatOfReactionMultiplierVal1; i <= kHeatOfReactionMultiplierVal4; ++i) realValues_[i] = 1.0;
        break;
    case kLoggerFlag:
        // Levels are per logger type, so this re-levels every ordinary logger.
        SetLoggerLevelFromText(tov::CFormat("%d", newValue), Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PkgConfig"),
                               kOrdinaryLogger);
        break;
    default:
        break;
    }
}

// Writes one setting from text. The checks run before anything is stored in this object, and any
// failure returns at once with its status and message. A member whose group is inherited, or that
// is asked to inherit, is written to the parent first and then here as well.
long PkgConfig::LetPkgConfigCommand(const std::string& settingName, const std::string& settingValue, long inheritFlag,
                                    std::string& message)
{
    message.clear();
    Logger* logger = ConfigLogger();
    if (logger->Enabled(kLogDebug))
        Logger::Write("LetPkgConfigCommand: settingName = " + settingName + ", settingValue = " + settingValue +
                          tov::CFormat(", isSettingInherited = %ld", inheritFlag),
                      logger, kLogDebug);

    if (long status = SplitText(settingName, nameTokens_, message); status != kPkgConfigOk) return status;
    if (nameTokens_.empty()) return Fail(kPkgConfigInsufficientTokens, message);
    int index = 0;
    if (long status = FindSetting(nameTokens_[0], index); status != kPkgConfigOk) return Fail(status, message);

    const PkgConfigSetting& setting = SettingTable()[index];
    const int head = GroupHeads()[index];
    // Both 1 and -1 mean inherit; -1 is what GetPkgConfigCommand reports.
    const bool inheritAsked = inheritFlag == 1 || inheritFlag == -1;

    std::string valueText = settingValue;
    bool applyToParent = false;
    if (head == index) {
        if (inheritAsked) valueText = "Inherit";
    } else if (intValues_[head] == kPkgConfigInherit || inheritAsked) {
        // With the head inherited, reads of this member are answered by the parent, so that is
        // where the value must change.
        applyToParent = true;
    }

    // Any spelling of Inherit is refused: a global engine has nobody to
    // inherit from.
    if (global_ && (inheritAsked || EqualNoCase(valueText, "Inherit"))) return Fail(kPkgConfigGlobalInherit, message);

    if (applyToParent && parent_ != nullptr) {
        std::string parentMessage;
        // The flag is 0 because the parent is to store the value, not to inherit it. The write is
        // to the parent itself, so others that inherit the group from it see the new value; if it
        // fails, nothing is stored here.
        const long status = parent_->LetPkgConfigCommand(settingName, valueText, 0, parentMessage);
        if (status != kPkgConfigOk) {
            message = parentMessage;
            return status;
        }
    }

    if (long status = SplitText(valueText, valueTokens_, message); status != kPkgConfigOk) return status;
    if (valueTokens_.empty()) return Fail(kPkgConfigInsufficientTokens, message);
    // valueTokenCount is 1 in each row, so a value split into two tokens is refused: 1 expected
    // but 2 input.
    if (static_cast<int>(valueTokens_.size()) != setting.valueTokenCount) {
        messageInts_ = {static_cast<long>(setting.valueTokenCount), static_cast<long>(valueTokens_.size())};
        return Fail(kPkgConfigTokenCountMismatch, message);
    }
    const std::string& value = valueTokens_[0];

    if (setting.enumeration != nullptr) {
        const PkgConfigSetting* found = nullptr;
        for (const PkgConfigSetting& entry : *setting.enumeration)
            if (EqualNoCase(entry.name, value)) {
                found = &entry;
                break;
            }
        if (found == nullptr) {
            messageNames_.assign(1, value);
            return Fail(kPkgConfigTokenNotFound, message);
        }
        // The comparison is by code: choosing GasPurificationFifthEdition while Standard is stored
        // changes nothing, as both are 0.
        if (found->code != intValues_[index]) ApplyEnumChange(index, found->code);
    } else if (index == kVolRootPseudoMethod) {
        const long number = tov::CStrtol(value.c_str());
        if (number != 0 && number != 1) return Fail(kPkgConfigPseudoMethodRange, message);
        intValues_[index] = static_cast<int>(number);
        tov::NotePkgConfigChange();
    } else {
        realValues_[index] = LeadingDecimalReal(value);
    }
    message = "OK";
    return kPkgConfigOk;
}

// Gives one entry per table row in all three lists, so they stay parallel even when a row fails.
// The loop goes on after a failure, and the status and message of the last failure are returned.
long PkgConfig::GetListPkgConfigCommands(std::string& message, std::vector<std::string>& names,
                                         std::vector<std::string>& values, std::vector<long>& inheritedFlags)
{
    const auto& table = SettingTable();
    names.clear();
    values.clear();
    inheritedFlags.clear();
    long result = kPkgConfigOk;
    std::string lastMessage = "OK";
    for (const PkgConfigSetting& setting : table) {
        std::string value;
        std::string entryMessage;
        long inherited = 0;
        const long status = GetPkgConfigCommand(setting.name, value, inherited, entryMessage);
        if (status != kPkgConfigOk) {
            result = status;
            lastMessage = entryMessage;
        }
        names.push_back(setting.name);
        values.push_back(value);
        inheritedFlags.push_back(inherited);
    }
    message = lastMessage;
    return result;
}

// Applies the settings in the order given, which matters: PhaseId written after
// PhaseIdSinglePropVal would, if it changes, reset the value to 0.35. Entries before and after a
// failing one are still applied, and the last failure is reported.
long PkgConfig::LetListPkgConfigCommands(const std::vector<long>& inheritFlags, const std::vector<std::string>& names,
                                         const std::vector<std::string>& values, std::string& message)
{
    const size_t n = std::min({inheritFlags.size(), names.size(), values.size()});
    long result = kPkgConfigOk;
    std::string lastMessage = "OK";
    for (size_t i = 0; i < n; ++i) {
        std::string entryMessage;
        const long status = LetPkgConfigCommand(names[i], values[i], inheritFlags[i], entryMessage);
        if (status != kPkgConfigOk) {
            result = status;
            lastMessage = entryMessage;
        }
    }
    message = lastMessage;
    return result;
}

int PkgConfig::GetPhaseId() const { return ResolveChain(kPhaseId).Value(kPhaseId); }
int PkgConfig::GetPhaseIdSinglePropEnum() const { return ResolveChain(kPhaseId).Value(kPhaseIdSinglePropEnum); }
double PkgConfig::GetPhaseIdSinglePropVal() const
{
    // The value is a real and cannot say Inherit itself, so the chain is followed on the group's
    // head.
    return ResolveChain(kPhaseId).realValues_[kPhaseIdSinglePropVal];
}
int PkgConfig::GetVapOrder() const { return ResolveChain(kPhaseId).Value(kVapOrder); }
int PkgConfig::GetVapOrderSinglePropEnum() const { return ResolveChain(kPhaseId).Value(kVapOrderSinglePropEnum); }
int PkgConfig::GetLiqOrder() const { return ResolveChain(kPhaseId).Value(kLiqOrder); }
int PkgConfig::GetLiqOrderSinglePropEnum() const { return ResolveChain(kPhaseId).Value(kLiqOrderSinglePropEnum); }
int PkgConfig::GetSolOrder() const { return ResolveChain(kPhaseId).Value(kSolOrder); }
int PkgConfig::GetSolOrderSinglePropEnum() const { return ResolveChain(kPhaseId).Value(kSolOrderSinglePropEnum); }

// Anything but Disable counts as enabled, so an Inherit left at the end of the chain would too.
bool PkgConfig::Asme95Enabled() const { return ResolveChain(kAsme95).Value(kAsme95) != kPkgConfigDisable; }
bool PkgConfig::Asme97Enabled() const { return ResolveChain(kAsme97).Value(kAsme97) != kPkgConfigDisable; }
bool PkgConfig::HeatOfReactionMultipliersEnabled() const
{
    return ResolveChain(kHeatOfReactionMultipliers).Value(kHeatOfReactionMultipliers) != kPkgConfigDisable;
}
int PkgConfig::GetStabTestInitFlag() const { return ResolveChain(kStabTestInitFlag).Value(kStabTestInitFlag); }
int PkgConfig::GetHeatOfReactionMethod() const
{
    return ResolveChain(kHeatOfReactionMethod).Value(kHeatOfReactionMethod);
}
double PkgConfig::GetHeatOfReactionMultiplier1() const
{
    // Resolved through the switch so that the multiplier comes from the same object that decides
    // whether multipliers are enabled.
    return ResolveChain(kHeatOfReactionMultipliers).realValues_[kHeatOfReactionMultiplierVal1];
}
double PkgConfig::GetHeatOfReactionMultiplier2() const
{
    return ResolveChain(kHeatOfReactionMultipliers).realValues_[kHeatOfReactionMultiplierVal2];
}
double PkgConfig::GetHeatOfReactionMultiplier3() const
{
    return ResolveChain(kHeatOfReactionMultipliers).realValues_[kHeatOfReactionMultiplierVal3];
}

namespace {

// Never destroyed: packages torn down by static destructors may still point
// at them.
PkgConfig& GlobalEngine(int engineType)
{
    // Both objects are made on the first call, whichever type is asked for, and any type but 2
    // gets the first.
    static PkgConfig* engine0 = new PkgConfig(0);
    static PkgConfig* engine2 = new PkgConfig(2);
    return engineType == 2 ? *engine2 : *engine0;
}

}  // namespace

PkgConfig& GetGlobalPkgConfig(int engineType) { return GlobalEngine(engineType); }

void ResetGlobalPkgConfigs()
{
    // Resets in place, so packages keep valid parent pointers and those that inherit see the
    // defaults on their next read.
    GlobalEngine(0).ResetToDefaults();
    GlobalEngine(2).ResetToDefaults();
}
