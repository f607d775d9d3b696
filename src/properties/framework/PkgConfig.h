#pragma once
// Named configuration settings (phase identification, volume roots, water
// transport, heats of reaction, stability start, logger level). Engines form
// chains: a package's engines are children of the two process-wide engines
// and a child setting may inherit its parent's value.
#include <string>
#include <vector>

class TOVPropertyPackage;

// One record of the settings table, or one entry of an enumeration (then
// code is the entry's value, enumeration is null and group is -101).
struct PkgConfigSetting {
    std::string name;
    std::string description;
    int code;
    int valueTokenCount;
    const std::vector<PkgConfigSetting>* enumeration;  // null for numeric settings and entries
    int singleProp;                                     // 1 for the four single-property enumerations
    int group;                                          // code of the setting heading the group
};

// Status codes of the configuration commands.
enum PkgConfigStatus : long {
    kPkgConfigOk = 0,
    kPkgConfigInsufficientTokens = -20001,
    kPkgConfigEnumNotFound = -20003,
    kPkgConfigTokenNotFound = -20004,
    kPkgConfigTokenCountMismatch = -20005,
    kPkgConfigGlobalInherit = -20006,
    kPkgConfigPseudoMethodRange = -20009,
    kPkgConfigFatal = -2147467259L,  // 0x80004005 as a signed 32-bit value
};

// Values that several settings share.
enum PkgConfigValue : int {
    kPkgConfigInherit = -1,
    kPkgConfigStandard = 0,
    kPkgConfigSingleProp = 1,
    kPkgConfigHydrocarbonAqueous = 3,
    kPkgConfigEnable = 0,
    kPkgConfigDisable = 1,
    kPkgConfigPseudoMethod = 1,
    // Single-property enumerations hold standard property ids.
    kPkgConfigCompressibility = 1,
    kPkgConfigMassDensity = 3,
    kPkgConfigIsothermalCompressibility = 23,
};

class PkgConfig {
public:
    // Positions in the settings table.
    enum SettingIndex : int {
        kPhaseId,
        kPhaseIdSinglePropEnum,
        kPhaseIdSinglePropVal,
        kVapOrder,
        kVapOrderSinglePropEnum,
        kLiqOrder,
        kLiqOrderSinglePropEnum,
        kSolOrder,
        kSolOrderSinglePropEnum,
        kVolRoot,
        kVolRootPseudoMethod,
        kAsme95,
        kAsme97,
        kHeatOfReactionMethod,
        kHeatOfReactionMultipliers,
        kHeatOfReactionMultiplierVal1,
        kHeatOfReactionMultiplierVal2,
        kHeatOfReactionMultiplierVal3,
        kHeatOfReactionMultiplierVal4,
        kStabTestInitFlag,
        kLoggerFlag,
        kSettingCount
    };

    // A global engine of type 0 or 2 (any other number gives 0).
    explicit PkgConfig(int engineType);
    // A child of parent with the child defaults; its type is the parent's.
    PkgConfig(PkgConfig* parent, TOVPropertyPackage* owner);
    ~PkgConfig();

    PkgConfig(const PkgConfig&) = delete;
    PkgConfig& operator=(const PkgConfig&) = delete;

    // Restores the defaults this engine was built with; parent and owner stay.
    void ResetToDefaults();

    long GetPkgConfigCommand(const std::string& settingName, std::string& settingValue, long& isSettingInherited,
                             std::string& message);
    long LetPkgConfigCommand(const std::string& settingName, const std::string& settingValue, long inheritFlag,
                             std::string& message);
    // One entry per setting in table order.
    long GetListPkgConfigCommands(std::string& message, std::vector<std::string>& names,
                                  std::vector<std::string>& values, std::vector<long>& inheritedFlags);
    // Sets the first n entries, n the length of the shortest list. An error
    // does not stop the list; the last failing entry's status is returned.
    long LetListPkgConfigCommands(const std::vector<long>& inheritFlags, const std::vector<std::string>& names,
                                  const std::vector<std::string>& values, std::string& message);

    // Typed accessors resolving Inherit along the parent chain. They never
    // allocate: model code calls them during evaluation.
    int GetPhaseId() const;
    // The phase-identification group moves with PhaseId: these read the first
    // engine of the chain whose PhaseId is not Inherit.
    int GetPhaseIdSinglePropEnum() const;
    double GetPhaseIdSinglePropVal() const;
    int GetVapOrder() const;
    int GetVapOrderSinglePropEnum() const;
    int GetLiqOrder() const;
    int GetLiqOrderSinglePropEnum() const;
    int GetSolOrder() const;
    int GetSolOrderSinglePropEnum() const;
    // Inline: every cubic Z factor and ln phi evaluation asks.
    bool UsesPseudoRoot() const
    {
        const PkgConfig& engine = ResolveChain(kVolRoot);
        return engine.Value(kVolRoot) == kPkgConfigPseudoMethod && engine.Value(kVolRootPseudoMethod) == 1;
    }
    bool Asme95Enabled() const;
    bool Asme97Enabled() const;
    bool HeatOfReactionMultipliersEnabled() const;
    int GetStabTestInitFlag() const;
    int GetHeatOfReactionMethod() const;
    double GetHeatOfReactionMultiplier1() const;
    double GetHeatOfReactionMultiplier2() const;
    double GetHeatOfReactionMultiplier3() const;

    bool IsGlobal() const { return global_; }
    int EngineType() const { return engineType_; }
    PkgConfig* Parent() const { return parent_; }
    TOVPropertyPackage* Owner() const { return owner_; }
    // Packages that swap their engines hand over ownership with this.
    void SetOwner(TOVPropertyPackage* owner) { owner_ = owner; }
    int SettingCount() const { return kSettingCount; }

    // The settings table, shared by every engine.
    static const std::vector<PkgConfigSetting>& SettingTable();

private:
    const PkgConfig& ResolveChain(int index) const
    {
        const PkgConfig* engine = this;
        while (engine->intValues_[index] == kPkgConfigInherit && engine->parent_ != nullptr) engine = engine->parent_;
        return *engine;
    }
    int Value(int index) const { return intValues_[index]; }
    long FindSetting(const std::string& name, int& index);
    long SplitText(const std::string& text, std::vector<std::string>& tokens, std::string& message);
    long Fail(long status, std::string& message);
    void ApplyEnumChange(int index, int newValue);
    void SetSinglePropValFor(int singlePropEnum);

    bool global_;
    PkgConfig* parent_;
    TOVPropertyPackage* owner_;
    int engineType_;
    std::string separators_;
    std::vector<std::string> nameTokens_;
    std::vector<std::string> valueTokens_;
    // What the next message quotes; cleared once the message is composed.
    std::vector<std::string> messageNames_;
    std::vector<double> messageReals_;
    std::vector<long> messageInts_;
    std::string messageText_;
    int intValues_[kSettingCount];
    double realValues_[kSettingCount];
};

// The process-wide engines: type 2 for engineType 2, type 0 for any other
// number. They keep their addresses for the life of the process, so child
// engines never point at a freed parent.
PkgConfig& GetGlobalPkgConfig(int engineType);
// Back to their defaults, as after a shut-down of the package system.
void ResetGlobalPkgConfigs();
