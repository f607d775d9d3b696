// Oil commands, command words and the package-family options of a package.
#include <algorithm>
#include <exception>
#include <sstream>

#include "compounds/TOVPureComponent.h"
#include "foundation/CLocale.h"
#include "foundation/StringFunctions.h"
#include <span>

#include "foundation/KYRException.h"
#include "oil/OilManager.h"
#include "properties/framework/InterfaceSettings.h"
#include "properties/framework/MixedProp.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"


// Offers the message to each property model first and then handles the package's own export
// command. The result counts acceptances: two models that accept plus a successful export give 3,
// and 0 means nobody took the message.
int TOVPropertyPackage::SendKyrMessage(const std::string& sender, const std::string& target, const std::string& text)
{
    int accepted = 0;
    for (int p = 0; p < properties_.Count(); ++p) {
        TOVProperty* property = properties_.At(p);
        if (property == nullptr) continue;
        try {
            // Any positive answer counts as one, whatever its size.
            if (property->CustomCommand(sender, target, text) > 0) ++accepted;
        } catch (...) {
            // One failing model must not hide the others' answers.
        }
    }
    // The package's own command is open only to this sender and target pair. Other messages return
    // with the models' count alone.
    if (!MatchKeyword("user", "USER", sender) || !MatchKeyword("kyrproppkg", "KYRPROPPKG", target)) return accepted;

    const size_t wordStart = text.find_first_not_of(" \t\r\n");
    if (wordStart == std::string::npos) return accepted;
    // find_first_of gives npos when the word ends the text, and min cuts that back to the text's
    // size. For "exportcompound 2" the word spans 0 to 14.
    const size_t wordEnd = std::min(text.find_first_of(" \t\r\n", wordStart), text.size());
    const std::string word = text.substr(wordStart, wordEnd - wordStart);
    if (!MatchKeyword("exportcompound", "EXPORTCOMPOUND", word)) return accepted;
    // At worst this points at the terminating null of the string, where no number can be read, so
    // end equals begin and the request is not accepted.
    const char* begin = text.c_str() + wordEnd;
    const char* end = nullptr;
    const long index = tov::CStrtol(begin, &end);
    // No number, or a number that names no compound, is not an accepted
    // request: there is nothing to export.
    if (end == begin || index < 0 || index >= compounds_.Count()) return accepted;
    try {
        std::ostringstream out;
        // Writes to a local stream first, so an export that throws halfway stores no partial text
        // and leaves the count as it was.
        ExportCompoundWithPairs(static_cast<int>(index), out);
        SetExtraOutputText("exportcompound", out.str());
        ++accepted;
    } catch (...) {
    }
    return accepted;
}

// Each character of separator splits on its own, and runs of them count as one: "a  b " with a
// space gives "a" and "b". Text made only of separators leaves commandWords_ empty.
void TOVPropertyPackage::TokenizeCommand(const std::string& text, const std::string& separator)
{
    // Thrown before the clear, so the words of the previous command survive an empty text.
    if (text.empty()) throw KYRException("Invalid length");
    commandWords_.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(separator, pos);
        if (start == std::string::npos) break;
        size_t end = text.find_first_of(separator, start);
        if (end == std::string::npos) end = text.size();
        commandWords_.push_back(text.substr(start, end - start));
        pos = end;
    }
}

// Returns 0 on success and -1 on failure; exceptions, including the one for empty text, become -1.
// The five interface commands are not carried out here: the method only puts their short name in
// action and leaves out untouched. Everything else goes to the oil manager. The comparison is
// case-sensitive.
int TOVPropertyPackage::OilCommand(const std::string& text, std::string& out, std::string& action)
{
    try {
        TokenizeCommand(text, " ");
        static const char* const kInterfaceCommands[5][2] = {{"InstallOil", "Install"},
                                                             {"DeletePseudos", "Delete"},
                                                             {"PseudoList", "PseudoList"},
                                                             {"UpdateOil", "Update"},
                                                             {"GetOilComposition", "GetCompleteComposition"}};
        // Text of spaces only yields no words, and front() on an empty list would be undefined.
        if (!commandWords_.empty())
            for (const auto& entry : kInterfaceCommands)
                if (commandWords_.front() == entry[0]) {
                    action = entry[1];
                    return 0;
                }
        return oilManager_->Command(text, action, out) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int TOVPropertyPackage::GetPackageSpecificOption(int code)
{
    const std::string& name = packageName_;
    // Compared with exact case, unlike the other package names below.
    const bool zadevore = name == "ZADEvoreVI2";
    switch (code) {
    case 0:
    case 1:
        return zadevore ? 1 : 0;
    case 2:
        return EqualNoCase(name, "Amine") || EqualNoCase(name, "Claus") ? 0 : 1;
    case 3: {
        if (!zadevore) return -1;
        // -12321 means not searched yet and -1 means searched without a match, so a missing
        // compound is remembered too and the scan is not repeated.
        if (cachedCO2Index_ == -12321) {
            cachedCO2Index_ = -1;
            const std::string co2 = GetKnownCompoundCAS(4);
            for (int i = 0; i < compounds_.Count(); ++i) {
                const TOVPureComponent* c = compounds_.At(i);
                if (c == nullptr || c->GetStringIndex("CASN") == -12321) continue;
                if (c->GetStringValueByName("CASN") == co2) {
                    cachedCO2Index_ = i;
                    break;
                }
            }
        }
        return cachedCO2Index_;
    }
    case 4:
        return zadevore ? 0 : 1;
    case 5:
        // These families have a fixed answer; other packages follow the process-wide flash
        // version.
        if (EqualNoCase(name, "Amine") || EqualNoCase(name, "Amine2") || EqualNoCase(name, "NH3FlueGasTreating") ||
            EqualNoCase(name, "Claus"))
            return 2;
        return tov::GetProcessFlashVersion();
    default:
        return -12321;
    }
}

// Works in two directions. A negative code asks for the override of id, and code comes back as 0
// when there is none; any other code replaces it. An id out of range changes nothing.
void TOVPropertyPackage::PhaseBlendRule(int& code, int id, int n, double* p)
{
    if (id < 0 || id >= kPhaseBlendOverrideCount) return;
    // With n at 0, each later test of n also keeps a null p from being read.
    if (p == nullptr || n < 0) n = 0;
    if (code < 0) {
        const MixedProp* rule = phaseBlendOverrides_[id].get();
        if (rule == nullptr) {
            code = 0;
            return;
        }
        rule->GetInfo(code, std::span<double>(p, static_cast<size_t>(n)));
        return;
    }
    // Rounding adds 0.4 before truncation.
    auto rounded = [](double v) { return static_cast<int>(v + 0.4); };
    int propertyId = id;
    int secondaryId = 81;
    double parameter = 1.0;
    switch (code) {
    case MixedProp::kMassMixing:
    case MixedProp::kTCondFlexMixing:
        // Id 0 is MolecularWeight, the same secondary property that the standard table gives its
        // rows with these two rules.
        secondaryId = 0;
        break;
    case MixedProp::kPowerMixing:
        if (n > 0) parameter = p[0];
        break;
    case MixedProp::kMoleDivisionMixing:
        // Both ids are taken together or not at all. A value such as 9.9999 becomes 10.3999 and
        // truncates to 10.
        if (n >= 2) {
            propertyId = rounded(p[0]);
            secondaryId = rounded(p[1]);
        }
        break;
    case MixedProp::kViscosityFlexMixing:
        parameter = 0.25;
        break;
    default:
        break;
    }
    // The old override goes before the new one is made, so a code for which CreateMixingRule
    // returns null ends with no override for the id.
    phaseBlendOverrides_[id].reset();
    std::unique_ptr<MixedProp> rule = CreateMixingRule(code, propertyId, secondaryId, parameter);
    if (rule == nullptr) return;
    if (code == MixedProp::kViscosityFlexMixing && n >= 1) {
        if (auto* flex = dynamic_cast<ViscosityFlexMixing*>(rule.get())) {
            flex->SetMode(rounded(p[0]));
            // The mode is read back from the rule, and the second value is used for mode 4 alone.
            if (flex->Mode() == 4 && n > 1) flex->SetSecondParameter(p[1]);
        }
    } else if (code == MixedProp::kTCondFlexMixing && n > 0) {
        if (auto* tc = dynamic_cast<TCondFlexMixing*>(rule.get())) tc->SetMode(rounded(p[0]));
    }
    // Stored last, once its mode and parameters are set.
    phaseBlendOverrides_[id] = std::move(rule);
}
