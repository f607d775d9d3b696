// The "Packages" table of docs/packages.md against the registry: a row per
// built-in definition and no other, whether each can be created here, and the
// interaction-parameter sets that its package attaches.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "flash/FlashPTTestSupport.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Two cells of a table row as trimmed text. The data sets are the names in backticks, and the
// created cell counts as yes when it begins with that word.
struct TableRow {
    std::string dataSets;
    std::string created;
};

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    // A text of blanks only has no first character to keep, and substr would throw on npos, so it
    // becomes the empty string. Only blanks are trimmed, not tabs.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The rows of the first table under "## Packages", keyed by the package
// name written in double quotes in the first cell.
std::map<std::string, TableRow> ReadTable(std::vector<std::string>& repeated)
{
    // If the file cannot be opened, the loop reads nothing and the map stays empty, which the test
    // reports as a missing table.
    std::ifstream in(std::string(TOVPKG_SOURCE_DATA_DIR) + "/../docs/packages.md");
    std::map<std::string, TableRow> rows;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        // Each second-level heading turns the section on or off. A "### " heading does not match
        // the prefix and leaves the state as it is.
        if (line.rfind("## ", 0) == 0) inSection = line == "## Packages";
        if (!inSection || line.rfind("| \"", 0) != 0) continue;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the name cell number 0 instead of an empty cell.
        std::stringstream split(line.substr(1));
        std::string cell;
        while (std::getline(split, cell, '|')) cells.push_back(Trim(cell));
        // Cell 5 is read below, so a row needs six cells. A shorter row is skipped, and its
        // package then counts as missing from the table.
        if (cells.size() < 6) continue;
        // The length runs from the first quote to the last one: for "PR" in quotes the last quote
        // is at 3, and substr(1, 2) gives PR.
        const std::string name = cells[0].substr(1, cells[0].rfind('"') - 1);
        // The first row of a name is kept; later ones only add the name to repeated.
        if (!rows.emplace(name, TableRow{cells[3], cells[5]}).second) repeated.push_back(name);
    }
    return rows;
}

// The names written in backticks.
std::set<std::string> Quoted(const std::string& text)
{
    std::set<std::string> names;
    // The search resumes after each closing backtick, so text between two names is never taken for
    // a name. An unpaired backtick ends the loop.
    for (size_t a = text.find('`'); a != std::string::npos; a = text.find('`', a)) {
        const size_t b = text.find('`', a + 1);
        if (b == std::string::npos) break;
        names.insert(text.substr(a + 1, b - a - 1));
        a = b + 1;
    }
    return names;
}

std::set<std::string> AttachedSets(const TOVPropertyPackage& package)
{
    std::set<std::string> names;
    for (int i = 0; i < package.GetPropertyCount(); ++i)
        if (const TOVProperty* property = package.GetPropertyAt(i))
            if (const TOVInteractionMatrix* m = property->GetMatrix()) names.insert(m->GetMatrixName());
    return names;
}

TEST(PackageTable, ListsEveryBuiltInDefinitionAsItIsHere)
{
    std::vector<std::string> repeated;
    const std::map<std::string, TableRow> rows = ReadTable(repeated);
    ASSERT_FALSE(rows.empty()) << "docs/packages.md has no \"Packages\" table";
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(repeated.empty()) << repeated.front();
    std::set<std::string> registered;
    for (const BuiltinPackageInfo& info : GetBuiltinPackageTable()) {
        const std::string name = info.packageName;
        SCOPED_TRACE(name);
        registered.insert(name);
        ASSERT_NE(PropPkgDescRegistry::Instance().FindByName(name), nullptr);
        const auto row = rows.find(name);
        if (row == rows.end()) {
            ADD_FAILURE() << "missing from the table";
            continue;
        }
        const bool listedAsCreated = row->second.created.rfind("yes", 0) == 0;
        // Created over the shipped database, whose data sets it attaches.
        flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {}, name);
        const std::string error = s.setupError;
        // A package that could not be created has no sets, so its row must not quote any.
        const std::set<std::string> sets = error.empty() ? AttachedSets(s.package) : std::set<std::string>();
        EXPECT_EQ(error.empty(), listedAsCreated) << error;
        if (!error.empty()) {
            EXPECT_NE(error.find("this build does not provide"), std::string::npos) << error;
        }
        EXPECT_EQ(Quoted(row->second.dataSets), sets);
    }
    // The other direction: a row whose name is not in the built-in table fails here.
    for (const auto& [name, row] : rows) EXPECT_EQ(registered.count(name), 1u) << name << " is not registered";
}

}  // namespace
