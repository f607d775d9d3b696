// The oil command interpreter: one command line at a time, dispatched by its
// first word (exact, case-sensitive), the answer left in resultText and
// statusText with a success flag.
#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "oil/OilCommandFamilies.h"
#include "oil/OilManager.h"
#include "oil/OilPackageAccess.h"

namespace {

using oilcommands::Ok;
using oilcommands::OilAt;

// A missing name makes Token throw before the oil is made. A name already in use is accepted here,
// and since FindOil stops at the first match, commands by that name keep reaching the earlier oil.
bool AddOil(OilManager& m)
{
    const std::string name = m.Token(1);
    auto oil = std::make_unique<KYROilNode>(&m);
    oil->name = name;
    m.oils.push_back(std::move(oil));
    return Ok(m, "Added Oil " + name);
}

// Both words are read and the source looked up before the push, so a missing new name throws while
// the collection is still as it was.
bool CloneOil(OilManager& m)
{
    const std::string source = m.Token(1);
    const std::string newName = m.Token(2);
    std::unique_ptr<KYROilNode> copy = KYROilNode::Clone(OilAt(m, 1));
    copy->name = newName;
    m.oils.push_back(std::move(copy));
    return Ok(m, "Cloned Oil " + source + " as Oil " + newName);
}

// Shared by OilName and RenameOil, which differ in the wording of the reply alone. The new name is
// read before the assignment, so a line without it throws and leaves the old name standing.
bool RenameOilAs(OilManager& m, const char* prefix, const char* middle)
{
    KYROilNode& oil = OilAt(m, 1);
    const std::string oldName = m.Token(1);
    const std::string newName = m.Token(2);
    oil.name = newName;
    return Ok(m, prefix + oldName + middle + newName);
}

bool OilName(OilManager& m) { return RenameOilAs(m, "Changed name of ", " to "); }
bool RenameOil(OilManager& m) { return RenameOilAs(m, "Renamed Oil ", " to "); }

// FindOil throws for an unknown name, so the index handed to the manager's DeleteOil, which does
// not check it, is a valid one.
bool DeleteOil(OilManager& m)
{
    const std::string name = m.Token(1);
    m.DeleteOil(m.FindOil(name));
    return Ok(m, "Deleted Oil " + name);
}

// The name is a bulk value like the others, so it needs its "YES" flag beside it.
bool AddAssay(OilManager& m)
{
    KYROilNode& oil = OilAt(m, 1);
    const std::string name = m.Token(2);
    auto assay = std::make_unique<KYRAssay>(&oil, false);
    assay->bulkValue[kBulkName] = name;
    assay->bulkSpecified[kBulkName] = "YES";
    oil.assays.push_back(std::move(assay));
    return Ok(m, "Added Assay " + name + " to Oil " + m.Token(1));
}

// Word 1 names the oil, word 2 the source assay and word 3 the copy, which joins the same oil.
bool CloneAssay(OilManager& m)
{
    const int oilIndex = m.FindOil(m.Token(1));
    KYROilNode& oil = *m.oils[static_cast<size_t>(oilIndex)];
    const std::string source = m.Token(2);
    const std::string newName = m.Token(3);
    std::unique_ptr<KYRAssay> copy = CopyAssay(*oil.assays[static_cast<size_t>(m.FindAssay(oilIndex, source))]);
    copy->bulkValue[kBulkName] = newName;
    copy->bulkSpecified[kBulkName] = "YES";
    // A copy of a blend counts as a plain assay from here on, so GetNamesFromOilColl lists it
    // under "Assays".
    copy->IamABlend = false;
    oil.assays.push_back(std::move(copy));
    return Ok(m, "Cloned Assay " + source + " to Oil " + m.Token(1) + " as Assay " + newName);
}

// An assay's name is also held by its distributions and cuts, by the copies inside blends and by
// the package's compounds. All of these are moved to the new name here, or they would go on naming
// an owner that no longer exists. For oil "A" the owner goes from "A.L1" to "A.L2".
bool RenameAssay(OilManager& m)
{
    const int oilIndex = m.FindOil(m.Token(1));
    KYROilNode& oil = *m.oils[static_cast<size_t>(oilIndex)];
    const std::string oldName = m.Token(2);
    KYRAssay& assay = *oil.assays[static_cast<size_t>(m.FindAssay(oilIndex, oldName))];
    const std::string newName = m.Token(3);
    const std::string oldOwner = oil.name + "." + oldName;
    const std::string newOwner = oil.name + "." + newName;
    // The reply is begun before the name is overwritten, because it quotes the old one.
    m.resultText = "Renamed Assay " + assay.Name() + " from oil " + oil.name + " to ";
    assay.bulkValue[kBulkName] = newName;
    m.resultText += newName;
    SetDistributionsOwner(assay, newOwner);
    assay.SetCutsOwner(newOwner);
    for (auto& blend : oil.blends) {
        // The first member with the old name is renamed in each blend, then the search moves on to
        // the next blend.
        for (auto& copy : blend->assays)
            if (copy->Name() == oldName) {
                copy->bulkValue[kBulkName] = newName;
                SetDistributionsOwner(*copy, newOwner);
                break;
            }
        // A blend that shares the assay's name follows it, so both are still found under one name.
        if (blend->name == oldName) blend->name = newName;
    }
    // The new owner goes first and the old one second; swapped, the call would look for the name
    // that was just introduced.
    if (m.package != nullptr) m.package->ReplaceCompoundOwner(newOwner, oldOwner);
    m.statusText = "OK";
    return true;
}

bool DeleteAssay(OilManager& m)
{
    const int oilIndex = m.FindOil(m.Token(1));
    const std::string name = m.Token(2);
    m.DeleteAssay(oilIndex, m.FindAssay(oilIndex, name));
    return Ok(m, "Deleted Assay Curve From (" + m.Token(1) + "," + name + ")");
}

// Each name is closed by a semicolon, the last one too: oils A and B give "A;B;", and no oils give
// an empty text.
bool GetOilNames(OilManager& m)
{
    std::string names;
    for (const auto& oil : m.oils) names += oil->name + ";";
    return Ok(m, names);
}

bool GetNumberOfOils(OilManager& m) { return Ok(m, tov::CFormat("%d", static_cast<int>(m.oils.size()))); }

bool GetAssayNames(OilManager& m)
{
    std::string names;
    for (const auto& assay : OilAt(m, 1).assays) names += assay->Name() + ";";
    return Ok(m, names);
}

bool GetNumberOfAssays(OilManager& m)
{
    return Ok(m, tov::CFormat("%d", static_cast<int>(OilAt(m, 1).assays.size())));
}

// Assays flagged IamABlend are left out of the "Assays" list; "Blends" lists the oil's blend
// structures instead. A line without word 3 throws.
bool GetNamesFromOilColl(OilManager& m)
{
    KYROilNode& oil = OilAt(m, 1);
    const std::string collection = m.Token(2);
    m.Token(3);  // required, not read
    if (collection != "Assays" && collection != "Blends") return oilcommands::UnknownWord(m, "collection", collection);
    if (collection == "Assays") {
        std::string names;
        for (const auto& assay : oil.assays)
            if (!assay->IamABlend) names += assay->Name() + ";";
        m.resultText = names;
    } else if (collection == "Blends") {
        std::string names;
        for (const auto& blend : oil.blends) names += blend->name + ";";
        m.resultText = names;
    }
    m.statusText = "OK";
    return true;
}

bool GetOilNamesAndComposition(OilManager& m)
{
    const int oilIndex = m.FindOil(m.Token(1));
    const KYRAssay& assay = *m.oils[static_cast<size_t>(oilIndex)]->assays[static_cast<size_t>(m.FindAssay(oilIndex, m.Token(2)))];
    return Ok(m, assay.GetComponentComposition());
}

// Neither reply text is set here, so the caller still sees those of an earlier command.
bool PrintAll(OilManager& m)
{
    m.PrintAll(m.Token(1));
    return true;
}

bool Store(OilManager& m)
{
    m.Store();
    return true;
}

// The return is true even when the recall fails; the manager tells of a failure through
// MarkFailure, and InterpretCommand checks reportedFailure_ as well as the return value.
bool Recall(OilManager& m)
{
    m.Recall();
    return true;
}

// The size is one more than the character count, as a C string needs for its terminator: "abc"
// answers "4". The text itself is set aside for RestoreResultsAfterGettingSize; a second size
// query in a row would set aside the "4" instead.
bool SizeOfResults(OilManager& m)
{
    m.savedResultText = m.resultText;
    m.resultText = tov::CFormat("%d", static_cast<int>(m.savedResultText.size() + 1));
    return true;
}

bool RestoreResultsAfterGettingSize(OilManager& m)
{
    m.resultText = m.savedResultText;
    return true;
}

// Built on the first call and kept for the life of the program. The four families add their words
// to the same table, so one lookup serves them all.
const oilcommands::CommandTable& Commands()
{
    static const oilcommands::CommandTable table = [] {
        oilcommands::CommandTable t = {
            {"AddOil", AddOil},
            {"CloneOil", CloneOil},
            {"OilName", OilName},
            {"RenameOil", RenameOil},
            {"DeleteOil", DeleteOil},
            {"AddAssay", AddAssay},
            {"CloneAssay", CloneAssay},
            {"RenameAssay", RenameAssay},
            {"DeleteAssay", DeleteAssay},
            {"GetOilNames", GetOilNames},
            {"GetNumberOfOils", GetNumberOfOils},
            {"GetAssayNames", GetAssayNames},
            {"GetNumberOfAssays", GetNumberOfAssays},
            {"GetNamesFromOilColl", GetNamesFromOilColl},
            {"GetOilNamesAndComposition", GetOilNamesAndComposition},
            {"PrintAll", PrintAll},
            {"Store", Store},
            {"Recall", Recall},
            {"SizeOfResults", SizeOfResults},
            {"RestoreResultsAfterGettingSize", RestoreResultsAfterGettingSize},
        };
        oilcommands::AddAssayCommands(t);
        oilcommands::AddBlendCommands(t);
        oilcommands::AddRangeSetCommands(t);
        oilcommands::AddDistributionCommands(t);
        return t;
    }();
    return table;
}

}  // namespace

int OilCommandWordCount() { return static_cast<int>(Commands().size()); }

// Tokenize throws on an empty line and otherwise leaves at least one word, so front() has
// something to return. A line of blanks gives one empty word, which ends as "Invalid command".
bool OilManager::RunCommandWord(const std::string& line)
{
    Tokenize(line);
    const auto& table = Commands();
    const auto found = table.find(commandWords.front());
    if (found == table.end()) {
        resultText = "Invalid command";
        statusText = "Error";
        return false;
    }
    return found->second(*this);
}

// Besides running the command, this records whether the present texts came from a refused command,
// and keeps the last accepted ones. Store reads those, so an error reply does not end up in a
// stored collection.
bool OilManager::InterpretCommand(const std::string& command)
{
    const std::string resultBefore = resultText;
    const std::string statusBefore = statusText;
    const bool ok = RunCommandGuarded(command);
    if (!ok || reportedFailure_) {
        refusedResults_ = true;
        refusedStatus_ = true;
        return ok;
    }
    // A text the command left as it found it is still the earlier one's.
    if (resultText != resultBefore) refusedResults_ = false;
    if (statusText != statusBefore) refusedStatus_ = false;
    // While the flag stands, the text is still the refused command's, and copying it would lose
    // the last accepted one.
    if (!refusedResults_) acceptedResults_ = resultText;
    if (!refusedStatus_) acceptedStatus_ = statusText;
    return ok;
}

bool OilManager::RunCommandGuarded(const std::string& command)
{
    // Cleared before each run, or a failure reported by one command would count against the next.
    reportedFailure_ = false;
    reportedWarning_ = false;
    try {
        return RunCommandWord(command);
    } catch (const std::exception& e) {
        resultText = e.what();
        statusText = "Exception found executing command " + command;
        return false;
    } catch (...) {
        static const std::string kSpecial = "GetPseudoCompProperties";
        const size_t n = std::min(command.size(), kSpecial.size());
        // Only the shorter length is compared, so the word followed by arguments matches, and so
        // does a line that is just a beginning of it. Such a command answers with empty texts and
        // success; this holds for exceptions not derived from std::exception, as the handler above
        // takes the others.
        if (command.compare(0, n, kSpecial, 0, n) == 0) {
            resultText.clear();
            statusText.clear();
            return true;
        }
        resultText = "Not Available";
        statusText = "Exception found executing command " + command;
        return false;
    }
}
