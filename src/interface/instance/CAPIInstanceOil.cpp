// The oil commands of a package: the oil manager's interpreter, and the five
// commands that install, list, replace and delete the cuts and light ends of
// an assay as compounds of the package and read back what an assay stands for.
#include <algorithm>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/StringFunctions.h"
#include "interface/exports/CompoundPropertyExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/GeneralCompoundExports.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "oil/OilManager.h"
#include "properties/framework/PackageOilAccess.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

constexpr int kNotFound = -12321;

void LogInfo(const std::string& text) { tov::FrameLog(text, kLogInfo); }

// A failure that ends a command: the message, logged at info level, and E_FAIL.
long Refuse(std::string& message, const std::string& text)
{
    message = text;
    LogInfo(message);
    return TOV_E_FAIL;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string OwnerTag(const std::string& oil, const std::string& assay) { return oil + "." + assay; }

// Older oil data names some light ends by a short form.
std::string LightEndCompoundName(const std::string& name)
{
    static const char* const kMap[][2] = {
        {"CO", "CARBON MONOXIDE"},
        {"CO2", "CARBON DIOXIDE"},
        {"H2S", "HYDROGEN SULFIDE"},
        {"METHYL_MERCAPTAN", "METHYL MERCAPTAN"},
        {"ETHYL_MERCAPTAN", "ETHYL MERCAPTAN"},
        {"ISOPROPYL_MERCAPTAN", "ISOPROPYL MERCAPTAN"},
        {"n-BUTYL_MERCAPTAN", "n-BUTYL MERCAPTAN"},
        {"ISOBUTYL_MERCAPTAN", "ISOBUTYL MERCAPTAN"},
        {"sec-BUTYL_MERCAPTAN", "sec-BUTYL MERCAPTAN"},
        {"tert-BUTYL_MERCAPTAN", "tert-BUTYL MERCAPTAN"},
    };
    for (const auto& row : kMap)
        if (name == row[0]) return row[1];
    return name;
}

// The package's compounds as the oil commands compare them.
struct CompoundRow {
    std::string name;
    std::string owner;
    std::string cas;
};

// Name, "Owner" and CAS number of every compound, read through the compound
// exports. result: the last call's code.
std::vector<CompoundRow> ReadCompounds(long handle, const TOVPropertyPackage& package, long& result,
                                       std::string& message)
{
    long count = 0;
    result = tov::TovGetSelectedCompoundCount(handle, &count, message);
    const bool owners = package.GetStringConstantIndex("Owner") != kNotFound;
    const bool cas = package.GetStringConstantIndex("CASN") != kNotFound;
    std::vector<CompoundRow> rows(static_cast<size_t>(std::max(0L, count)));
    for (long i = 0; i < count; ++i) {
        CompoundRow& row = rows[static_cast<size_t>(i)];
        result = tov::TovSelectedCompoundStringProperty(handle, i, "Name", row.name, message);
        if (owners) result = tov::TovSelectedCompoundStringProperty(handle, i, "Owner", row.owner, message);
        if (cas) result = tov::TovSelectedCompoundStringProperty(handle, i, "CASN", row.cas, message);
    }
    return rows;
}

// A light end of an assay, matched to package compounds by the CAS number
// the compound database gives its name; by name, ignoring case, only when
// the database does not know it. Light ends carry upper-case names where the
// database writes mixed case.
class LightEndMatch {
public:
    LightEndMatch(long handle, const std::string& lightEnd) : name_(LightEndCompoundName(lightEnd))
    {
        std::string message;
        if (tov::TovCompoundStringProperty(handle, name_, "CASN", cas_, message) != 0) cas_.clear();
        if (!cas_.empty() && cas_.front() == '-') cas_.clear();  // hypothetical compounds have none
    }
    const std::string& Name() const { return name_; }
    bool Matches(const CompoundRow& row) const
    {
        if (!cas_.empty()) return row.cas == cas_;
        return EqualNoCase(row.name, name_);
    }

private:
    std::string name_;
    std::string cas_;
};

// The assay of the command words, found by the oil manager; its message on failure.
struct AssayPosition {
    int oil = kNotFound;
    int assay = kNotFound;
};

bool FindAssay(const OilManager& manager, const std::string& oil, const std::string& assay, AssayPosition& at,
               std::string& message)
{
    try {
        at.oil = manager.FindOil(oil);
        at.assay = manager.FindAssay(at.oil, assay);
        return true;
    } catch (const std::exception& e) {
        message = e.what();
        return false;
    }
}

KYRAssay& AssayAt(TOVPropertyPackage& package, const AssayPosition& at)
{
    return *package.GetOilManager().oils[static_cast<size_t>(at.oil)]->assays[static_cast<size_t>(at.assay)];
}

// Indexes, ascending, of the compounds owned by the tag.
std::vector<int> OwnedCompounds(const std::vector<CompoundRow>& rows, const std::string& tag, size_t from = 0)
{
    std::vector<int> owned;
    for (size_t i = from; i < rows.size(); ++i)
        if (rows[i].owner == tag) owned.push_back(static_cast<int>(i));
    return owned;
}

// The checks of the delete and list commands, then the compound rows; false
// with the message (logged) when the assay or the "Owner" text is missing.
bool ReadOwnedCompounds(long handle, TOVPropertyPackage& package, const std::string& oil, const std::string& assay,
                        AssayPosition& at, std::vector<CompoundRow>& rows, long& result, std::string& message)
{
    std::string lookup;
    if (!FindAssay(package.GetOilManager(), oil, assay, at, lookup)) {
        Refuse(message, "Oil or assay not found.");
        return false;
    }
    if (package.GetStringConstantIndex("Owner") == kNotFound) {
        Refuse(message, "Error processing oil delete command. Property package does not support owner string property");
        return false;
    }
    rows = ReadCompounds(handle, package, result, message);
    return true;
}

// The pairs of one cut as the general-compound export takes them; whole
// numbers and reals read from their texts in the "C" locale.
tov::GeneralCompoundLists CutCompoundLists(const KYROilCut& cut)
{
    tov::GeneralCompoundLists lists;
    for (const auto& [name, value] : cut.stringProperties) {
        lists.textNames.push_back(name);
        lists.textValues.push_back(value);
    }
    for (const auto& [name, value] : cut.longProperties) {
        lists.integerNames.push_back(name);
        lists.integerValues.push_back(tov::CStrtol(value.c_str(), nullptr));
    }
    for (const auto& [name, value] : cut.doubleProperties) {
        lists.realNames.push_back(name);
        lists.realValues.push_back(tov::CAtof(value.c_str()));
    }
    return lists;
}

}  // namespace

long CAPIInstance::TovOil(long handle, const std::string& command, std::string& text, std::string& status,
                          std::string& message)
{
    tov::FrameLog("TovOil(\"" + command + "\")", kLogDebug);
    const std::string ok = "OK", error = "Error";
    TovThermoContainer* container = nullptr;
    std::string lookup;
    if (GetContainer(handle, container, lookup) != 0 || container == nullptr) {
        status = error;
        return Refuse(message, "No thermo container available");
    }
    TOVPropertyPackage* package = container->Package();
    if (package == nullptr) {
        status = error;
        return Refuse(message, "No property package in the container");
    }
    // The interpreter reads the stored oil text from its own result text.
    const bool recall = command == "Recall";
    if (recall) package->GetOilManager().resultText = text;

    // A recalled assay that was installed when it was stored is installed
    // again, by the code of "InstallOil"; the first failure ends the call
    // and undoes the recall: the compounds added since it began go (those of
    // earlier assays too), with the distributions of the recalled assays,
    // before the oil manager drops the recalled oils. The oils present
    // before keep their compounds where they are, and a recalled oil named
    // like one of them (found first by name) installs nothing.
    long installFailure = 0;
    std::string installMessage;
    const size_t oilsBefore = package->GetOilManager().oils.size();
    const int compoundsBefore = package->GetCompoundCount();
    if (recall)
        SetOilAssayInstaller(*package, [&](int oil, int assay, std::string& failure) {
            const OilManager& manager = package->GetOilManager();
            const KYROilNode& node = *manager.oils[static_cast<size_t>(oil)];
            const KYRAssay& record = *node.assays[static_cast<size_t>(assay)];
            if (static_cast<size_t>(oil) < oilsBefore || !record.IamInstalled) return true;
            if (manager.FindOil(node.name) != oil) return true;
            std::string ignoredText, ignoredStatus, why;
            const long installed =
                KYROilAddPseudos(handle, command, ignoredText, ignoredStatus, package, node.name, record.Name(), true, why);
            if (installed >= 0) return true;
            installFailure = installed;
            installMessage = "Error installing the recalled assay " + record.Name() + " of oil " + node.name + ": " + why;
            failure = installMessage;
            std::string ignored;
            for (int k = package->GetCompoundCount() - 1; k >= compoundsBefore; --k)
                tov::TovDeleteCompound(handle, k, ignored);
            for (size_t i = oilsBefore; i < manager.oils.size(); ++i)
                if (manager.FindOil(manager.oils[i]->name) == static_cast<int>(i))
                    for (size_t j = 0; j < manager.oils[i]->assays.size(); ++j)
                        package->RemoveDistributions(static_cast<int>(i), static_cast<int>(j));
            return false;
        });
    struct InstallerReset {
        TOVPropertyPackage* package;
        ~InstallerReset() { SetOilAssayInstaller(*package, nullptr); }
    } reset{package};

    // The five package commands only name their action; every other command
    // leaves the interpreter's status in the action.
    std::string action;
    long result = 0;
    if (package->OilCommand(command, text, action) != 0) {
        result = Refuse(message, "Error processing oil command" + command);
    }
    if (result == 0 && installFailure != 0) {
        status = error;
        text = installMessage;
        Refuse(message, installMessage);
        return installFailure;
    }
    static const char* const kActions[] = {"Install", "Delete", "Update", "GetCompleteComposition", "PseudoList"};
    const bool packageCommand = result == 0 && std::find(std::begin(kActions), std::end(kActions), action) !=
                                                   std::end(kActions);
    if (!packageCommand) {
        status = action;
        // A command that ran to its end but reports a failure ("Cut" that
        // could not cut, "Recall" of a text that is no oil) has its own code,
        // so that a host need not read the status text, which some commands
        // leave as an earlier one set it. A recall that skipped words keeps
        // its reply in the text and names them in the status.
        const OilManager& manager = package->GetOilManager();
        if (result == 0 && manager.ReportedWarning()) {
            message = status;
            return TOV_S_OIL_SKIPPED_WORDS;
        }
        if (result == 0 && manager.ReportedFailure()) {
            message = text;
            return TOV_S_OIL_REPORTED_FAILURE;
        }
        return result;
    }

    const std::vector<std::string> words = Words(command);
    if (words.size() < 2) {
        status = error;
        return Refuse(message, "Error processing Install oil command - no oil specified");
    }
    if (words.size() < 3) {
        status = error;
        return Refuse(message, "Error processing Install oil command - no assay specified");
    }
    const std::string& oil = words[1];
    const std::string& assay = words[2];
    if (action == "Install") {
        result = KYROilAddPseudos(handle, command, text, status, package, oil, assay, true, message);
        if (result < 0) {
            LogInfo(message);
            status = error;
            text = message;
        } else {
            text = "Installed pseudo components based on data from " + oil + " assay " + assay;
            status = ok;
        }
        return result;
    }
    if (action == "Delete") return KYROilDeletePseudos(handle, command, text, status, package, oil, assay, message);
    if (action == "PseudoList") return KYROilPseudoList(handle, command, text, status, package, oil, assay, message);
    if (action == "Update") return KYROilUpdate(handle, command, text, status, package, oil, assay, message);
    const std::string blend = words.size() > 3 ? words[3] : "-12321";
    return KYROilCompleteComposition(handle, text, status, package, oil, assay, blend, message);
}

long CAPIInstance::KYROilAddPseudos(long handle, const std::string& command, std::string& text, std::string& status,
                                    TOVPropertyPackage* package, const std::string& oil, const std::string& assay,
                                    bool deleteFirst, std::string& message)
{
    tov::FrameLog("KYROilAddPseudos", kLogDebug);
    AssayPosition at;
    if (!FindAssay(package->GetOilManager(), oil, assay, at, message)) return TOV_E_FAIL;
    KYRAssay& record = AssayAt(*package, at);
    // A member of a blend is installed through its blend.
    if (record.DoIBelongToABlend) return 0;
    if (!record.IamCut) return Refuse(message, "Error processing Install oil command. Oil has not been cut");
    if (record.cuts.empty()) return 0;
    if (deleteFirst) KYROilDeletePseudos(handle, command, text, status, package, oil, assay, message);

    long result = KYROilAddLightEnds(handle, package, at.oil, at.assay, message);
    if (result < 0) return result;
    // A failed cut does not stop the others, but the call reports it.
    long failure = 0;
    std::string failureMessage;
    // The matrices take the whole set at once, not a growth per cut.
    package->ReserveMatrixRoom(package->GetCompoundCount() + static_cast<int>(record.cuts.size()));
    for (const auto& cut : record.cuts) {
        result = tov::TovAddGeneralCompound(handle, CutCompoundLists(*cut), message);
        if (result < 0 && failure == 0) {
            failure = result;
            failureMessage = message;
        }
    }
    package->AddOilUserDistributions(at.oil, at.assay);
    record.IamInstalled = true;
    if (failure != 0) {
        message = failureMessage;
        return failure;
    }
    return result;
}

long CAPIInstance::KYROilDeletePseudos(long handle, const std::string& /*command*/, std::string& /*text*/,
                                       std::string& /*status*/, TOVPropertyPackage* package, const std::string& oil,
                                       const std::string& assay, std::string& message)
{
    tov::FrameLog("KYROilDeletePseudos", kLogDebug);
    AssayPosition at;
    long result = 0;
    std::vector<CompoundRow> rows;
    if (!ReadOwnedCompounds(handle, *package, oil, assay, at, rows, result, message)) return TOV_E_FAIL;
    // Owned compounds from the last to the first, so the earlier positions hold.
    const std::vector<int> owned = OwnedCompounds(rows, OwnerTag(oil, assay));
    for (auto k = owned.rbegin(); k != owned.rend(); ++k) result = tov::TovDeleteCompound(handle, *k, message);
    // The assay's distributions went with its compounds.
    package->RemoveDistributions(at.oil, at.assay);
    AssayAt(*package, at).IamInstalled = false;
    return result;
}

long CAPIInstance::KYROilPseudoList(long handle, const std::string& /*command*/, std::string& text,
                                    std::string& /*status*/, TOVPropertyPackage* package, const std::string& oil,
                                    const std::string& assay, std::string& message)
{
    tov::FrameLog("KYROilPseudoList", kLogDebug);
    AssayPosition at;
    long result = 0;
    std::vector<CompoundRow> rows;
    if (!ReadOwnedCompounds(handle, *package, oil, assay, at, rows, result, message)) return TOV_E_FAIL;
    text.clear();
    for (const int i : OwnedCompounds(rows, OwnerTag(oil, assay)))
        text += (text.empty() ? "" : ";") + rows[static_cast<size_t>(i)].name;
    return result;
}

long CAPIInstance::KYROilAddLightEnds(long handle, TOVPropertyPackage* package, int oil, int assay,
                                      std::string& message)
{
    tov::FrameLog("KYROilAddLightEnds", kLogDebug);
    const KYRAssay& record =
        *package->GetOilManager().oils[static_cast<size_t>(oil)]->assays[static_cast<size_t>(assay)];
    if (record.bulkValue[kBulkLightEnds] != "YES") return 0;
    long result = 0;
    const std::vector<CompoundRow> rows = ReadCompounds(handle, *package, result, message);
    std::vector<std::string> missing;
    for (const auto& light : record.lights) {
        const LightEndMatch match(handle, light->name);
        const bool present = std::any_of(rows.begin(), rows.end(), [&](const CompoundRow& r) { return match.Matches(r); });
        if (!present && std::find(missing.begin(), missing.end(), match.Name()) == missing.end())
            missing.push_back(match.Name());
    }
    for (const std::string& name : missing) {
        result = tov::TovAddCompound(handle, name, message);
        if (result < 0) return result;
    }
    return result;
}

long CAPIInstance::KYROilDeleteLightEnds(long handle, TOVPropertyPackage* package, int oil, int assay,
                                         std::string& message)
{
    tov::FrameLog("KYROilDeleteLightEnds", kLogDebug);
    const KYRAssay& record =
        *package->GetOilManager().oils[static_cast<size_t>(oil)]->assays[static_cast<size_t>(assay)];
    long result = 0;
    for (const auto& light : record.lights) {
        long index = kNotFound;
        std::string lookup;
        if (tov::TovGetCompoundIndexFromName(handle, light->name, &index, lookup) == 0 && index >= 0)
            result = tov::TovDeleteCompound(handle, static_cast<int>(index), message);
    }
    return result;
}

long CAPIInstance::KYROilUpdate(long handle, const std::string& command, std::string& text, std::string& status,
                                TOVPropertyPackage* package, const std::string& oil, const std::string& assay,
                                std::string& message)
{
    status = "OK";
    AssayPosition at;
    if (!FindAssay(package->GetOilManager(), oil, assay, at, message)) {
        status = "Error";
        return TOV_E_FAIL;
    }
    const auto refuse = [&](const char* why) {
        status = "Error";
        return Refuse(message, why);
    };
    if (package->GetStringConstantIndex("Owner") == kNotFound)
        return refuse(
            "Error processing oil update command. Property package does not support owner string property");
    const KYRAssay& record = AssayAt(*package, at);
    if (record.bulkValue[kBulkSliceStyle] != "FIXEDCUTS")
        return refuse("Error processing oil update command. The oil original cut style is not FIXEDCUTS");

    const std::string tag = OwnerTag(oil, assay);
    long result = 0;
    const std::vector<CompoundRow> before = ReadCompounds(handle, *package, result, message);
    const std::vector<int> old = OwnedCompounds(before, tag);
    // Fewer new cuts than installed ones cannot take all the old places.
    if (!record.DoIBelongToABlend && record.IamCut && record.cuts.size() < old.size())
        return refuse("The number of pseudo components changed; install the assay again");

    result = KYROilAddPseudos(handle, command, text, status, package, oil, assay, false, message);
    if (result < 0) {
        status = "Error";
        return result;
    }
    // The new cuts, behind the old list, take the old places in order; the
    // old ones, moved behind, are then deleted from the last to the first.
    const std::vector<CompoundRow> after = ReadCompounds(handle, *package, result, message);
    const std::vector<int> added = OwnedCompounds(after, tag, before.size());
    std::vector<int> remove = old;
    for (size_t k = 0; k < old.size() && k < added.size(); ++k) {
        result = tov::TovExchangeCompound(handle, old[k], added[k], message);
        remove[k] = added[k];
    }
    std::sort(remove.begin(), remove.end());
    for (auto k = remove.rbegin(); k != remove.rend(); ++k) result = tov::TovDeleteCompound(handle, *k, message);
    // The distributions follow the compound list as it is now.
    if (!old.empty()) package->AddOilUserDistributions(at.oil, at.assay);
    return result;
}

long CAPIInstance::KYROilCompleteComposition(long handle, std::string& text, std::string& status,
                                             TOVPropertyPackage* package, const std::string& oil,
                                             const std::string& assay, const std::string& blend,
                                             std::string& message)
{
    text.clear();
    status = "OK";
    const OilManager& manager = package->GetOilManager();
    AssayPosition at;
    if (!FindAssay(manager, oil, assay, at, message)) {
        status = "Error";
        return TOV_E_FAIL;
    }
    const auto refuse = [&](const char* why) {
        status = "Error";
        return Refuse(message, why);
    };
    const bool owners = package->GetStringConstantIndex("Owner") != kNotFound;
    const bool names = package->GetStringConstantIndex("Name") != kNotFound;

    const KYROilNode& node = *manager.oils[static_cast<size_t>(at.oil)];
    const int b = manager.FindBlendOrNone(at.oil, blend);
    const KYRAssay* record = nullptr;
    if (b == kNotFound) {
        record = node.assays[static_cast<size_t>(at.assay)].get();
    } else {
        const KYRBlend& found = *node.blends[static_cast<size_t>(b)];
        const int own = found.FindAssay(assay);
        if (own >= 0) {
            record = found.assays[static_cast<size_t>(own)].get();
        } else if (found.oil != nullptr) {
            for (const auto& a : found.oil->assays)
                if (a->Name() == assay) {
                    record = a.get();
                    break;
                }
        }
    }
    if (!owners)
        return refuse(
            "Error processing oil CompleteComposition command. Property package does not support owner string "
            "property");
    if (!names)
        return refuse(
            "Error processing oil CompleteComposition command. Property package does not support name string "
            "property");
    if (record == nullptr)
        return refuse("Error processing oil CompleteComposition command. Specified assay not found");

    std::string tag = "NotAvailable";
    if (record->DoIBelongToABlend) {
        for (const auto& a : node.assays)
            if (a->Name() == record->MyBlendOwnerAssayName) {
                if (a->IamInstalled) tag = record->MyBlendOwner;
                break;
            }
    } else if (record->IamInstalled || b != kNotFound) {
        tag = OwnerTag(oil, b == kNotFound ? record->Name() : blend);
    }
    if (tag == "NotAvailable") return refuse("Not installed");

    long result = 0;
    const std::vector<CompoundRow> rows = ReadCompounds(handle, *package, result, message);
    std::vector<LightEndMatch> lights;
    for (const auto& light : record->lights) lights.emplace_back(handle, light->name);
    for (size_t i = 0; i < rows.size(); ++i) {
        const CompoundRow& row = rows[i];
        std::string value = "0.0000000E+00";
        bool found = false;
        for (size_t k = 0; k < lights.size() && !found; ++k)
            if (lights[k].Matches(row)) {
                value = tov::CFormatExponent3(record->lights[k]->moleFraction, 14, 7);
                found = true;
            }
        if (!found && row.owner == tag)
            for (const auto& cut : record->cuts)
                if (cut->name == row.name) {
                    value = tov::CFormatExponent3(cut->xmol, 14, 7);
                    break;
                }
        text += (i > 0 ? ";" : "") + value;
    }
    return result;
}
