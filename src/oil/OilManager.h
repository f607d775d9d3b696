#pragma once
// The oil-characterisation manager a property package embeds: its option
// list, oils, assays and blends. The characterisation itself is not part of
// this library yet, so the lists stay empty and every command is refused;
// the package's user-distribution code reads the data model below.
#include <string>
#include <utility>
#include <vector>

class OilManager {
public:
    // One pseudo-component entry of a user distribution.
    struct DistributionEntry {
        std::string pseudoComponentName;
        std::string valueText;
    };
    // A property given per pseudo-component of an assay.
    struct Distribution {
        std::string name;
        std::string basis;
        std::string mixingRule;
        double parameter1 = -12321.0;
        double parameter2 = -12321.0;
        std::vector<DistributionEntry> entries;
    };
    struct Assay {
        std::string name;
        std::vector<Distribution> distributions;
    };
    struct Oil {
        std::string name;
        std::vector<Assay> assays;
    };

    OilManager();
    ~OilManager();
    OilManager(const OilManager&) = delete;
    OilManager& operator=(const OilManager&) = delete;

    // Runs one oil command; writes the result and action texts. No command
    // is available here: false, with a result text saying so.
    bool RunCommand(const std::string& command, std::string& result, std::string& action);

    // Position of the first oil of exactly this name; throws KYRException
    // "Could not find oil named " + name when there is none.
    int FindOil(const std::string& name) const;
    // Position of the first assay of exactly this name in the oil at
    // oilPosition; throws "Could not find assay named " + name when there is
    // none, also when the oil position is outside the oil list.
    int FindAssay(int oilPosition, const std::string& name) const;

    const std::vector<Oil>& Oils() const { return oils_; }
    std::vector<Oil>& Oils() { return oils_; }
    const std::vector<std::string>& Blends() const { return blends_; }
    // (name, value) pairs with their defaults.
    const std::vector<std::pair<std::string, std::string>>& Options() const { return options_; }
    const std::string& GetResultText() const { return resultText_; }
    const std::string& GetActionText() const { return actionText_; }

private:
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<Oil> oils_;
    std::vector<std::string> blends_;
    std::string resultText_;
    std::string actionText_;
};
