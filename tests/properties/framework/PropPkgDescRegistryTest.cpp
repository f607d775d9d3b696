/*
 * Checks the process-wide registry that finds property package descriptions by id and by name, for
 * built-in packages and for extensions added at run time. The tests share this one registry and
 * their additions stay in it, so they compare against counts taken at the start and use names made
 * unique per run. The built-in table serves as the reference for look-ups, listing and the refusal
 * of duplicates. The last test reads the definition texts word by word and compares what they
 * declare with that table.
 */
#include "properties/framework/PropPkgDescRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/WordReader.h"

namespace fs = std::filesystem;

namespace {

PropPkgDescRegistry& RegistryPropPkgDescRegistry() { return PropPkgDescRegistry::Instance(); }

// Registered once per process: the registry keeps every name for good.
std::string UniqueNamePropPkgDescRegistry(const std::string& stem)
{
    // The process id separates runs and the counter separates calls, so a test repeated within one
    // process still gets a name that is not taken. The second call in process 4711 with stem
    // "ExtA" gives "H15TestExtA4711_2".
    static int serial = 0;
    return "H15Test" + stem + std::to_string(::getpid()) + "_" + std::to_string(++serial);
}

}  // namespace

TEST(PropPkgDescRegistry, EveryBuiltInIsRegisteredUnderItsIdAndBothNames)
{
    const auto table = GetBuiltinPackageTable();
    ASSERT_EQ(table.size(), 81u);
    std::set<int> ids;
    std::set<std::string> names;
    for (const BuiltinPackageInfo& info : table) {
        SCOPED_TRACE(info.packageName);
        // insert reports false when the key is already there, so these two lines catch an id or
        // package name used twice in the table.
        EXPECT_TRUE(ids.insert(info.id).second);
        EXPECT_TRUE(names.insert(info.packageName).second);
        const PropPkgDesc* entry = RegistryPropPkgDescRegistry().FindById(info.id);
        ASSERT_NE(entry, nullptr);
        // Compares addresses: both look-ups must lead to the same object, not to two equal ones.
        EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName(info.packageName), entry);
        EXPECT_EQ(entry->PackageName(), info.packageName);
        EXPECT_EQ(entry->DataSourceName(), info.dataSourceName);
        EXPECT_TRUE(entry->IsBuiltIn());
        EXPECT_TRUE(entry->IsRegistered());
        // A table row may have a null text. Its entry is still registered but reports that it has
        // no definition text.
        EXPECT_EQ(entry->HasDefinitionText(), info.text != nullptr);
        const std::string type = info.packageType;
        EXPECT_TRUE(type == "EquationOfState" || type == "ActivityCoefficient") << type;
    }
    // The set is ordered, so its first and last elements are the lowest and highest id. With 81
    // distinct ids between 1 and 91, ten numbers stay unused.
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 91);
    // Not an exact check, because extensions registered by other tests in the same process raise
    // the highest id.
    EXPECT_GE(GetHighestPackageId(), 91);
}

TEST(PropPkgDescRegistry, LookUpsByNameAndId)
{
    const PropPkgDesc* pengRobinson = RegistryPropPkgDescRegistry().FindById(1);
    // Fatal, since with a null pointer the comparisons below would pass for look-ups that find
    // nothing.
    ASSERT_NE(pengRobinson, nullptr);
    // Case-insensitive scan after the exact look-up fails.
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("peng-robinson"), pengRobinson);
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("PENG-ROBINSON"), pengRobinson);
    // Data-source names are no look-up keys.
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("PengRobinson"), nullptr);
    // Only case is folded: an underscore in place of the hyphen is a different name.
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("Peng_Robinson"), nullptr);
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName(""), nullptr);
    // Besides 0 and -1 these are exactly the ten unused numbers between 1 and 91. Giving one of
    // them to a new built-in means removing it here and raising the expected table size.
    for (int gap : {0, -1, 8, 20, 22, 23, 25, 34, 35, 36, 38, 59})
        EXPECT_EQ(RegistryPropPkgDescRegistry().FindById(gap), nullptr) << gap;
    // The registry key, not the name the text declares.
    ASSERT_NE(RegistryPropPkgDescRegistry().FindByName("BK10"), nullptr);
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("BK10")->Id(), 84);
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("MaxwellBonell")->Id(), 48);
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("GasWaterMK3")->DataSourceName(), "GasWaterMK3");
}

TEST(PropPkgDescRegistry, NamesAreListedInByteOrder)
{
    // The leftover entry shows that the function replaces the list instead of appending to it.
    std::vector<std::string> names{"stale"};
    GetRegisteredPackageNames(names);
    EXPECT_GE(names.size(), 81u);
    // is_sorted compares strings by byte value, so upper-case letters come before lower-case ones.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "stale"), 0);
    for (const BuiltinPackageInfo& info : GetBuiltinPackageTable())
        EXPECT_EQ(std::count(names.begin(), names.end(), info.packageName), 1) << info.packageName;
    const auto aprd = std::find(names.begin(), names.end(), "APRD");
    const auto advanced = std::find(names.begin(), names.end(), "Advanced_Peng-Robinson");
    // 'P' (0x50) sorts before 'd' (0x64), so "APRD" precedes "Advanced_Peng-Robinson". A sort that
    // ignored case would reverse the two.
    EXPECT_LT(aprd, advanced);

    // One more per registered extension definition.
    ASSERT_NE(RegisterExtensionPackage(UniqueNamePropPkgDescRegistry("Listed"), "END"), nullptr);
    std::vector<std::string> after;
    GetRegisteredPackageNames(after);
    EXPECT_EQ(after.size(), names.size() + 1);
}

TEST(PropPkgDescRegistry, ExtensionDefinitionsTakeTheNextIds)
{
    // Read at the start instead of assumed to be 91, because tests run earlier may have registered
    // extensions already.
    const int highest = GetHighestPackageId();
    ASSERT_GE(highest, 91);
    const std::string firstName = UniqueNamePropPkgDescRegistry("ExtA");
    const std::string secondName = UniqueNamePropPkgDescRegistry("ExtB");
    PropPkgDesc* first = RegisterExtensionPackage(firstName, "DataSource X END");
    PropPkgDesc* second = RegisterExtensionPackage(secondName, "END");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Id(), highest + 1);
    EXPECT_EQ(second->Id(), highest + 2);
    EXPECT_EQ(GetHighestPackageId(), highest + 2);
    EXPECT_EQ(first->PackageName(), firstName);
    // The text declares X as its data source, but the description takes the name it was registered
    // under. The text itself is kept word for word.
    EXPECT_EQ(first->DataSourceName(), firstName);
    EXPECT_FALSE(first->IsBuiltIn());
    EXPECT_TRUE(first->IsRegistered());
    EXPECT_EQ(first->GetDefinitionText(), "DataSource X END");
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindById(highest + 1), first);
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName(firstName), first);
}

TEST(PropPkgDescRegistry, ExtensionNamedLikeABuiltInDataSourceIsRefused)
{
    const PropPkgDesc* srk = RegistryPropPkgDescRegistry().FindByName("SRK");
    ASSERT_NE(srk, nullptr);
    // Refusal is reported by a null result, and the entry that holds the name keeps both its
    // address and its id.
    EXPECT_EQ(RegisterExtensionPackage("SRK", "END"), nullptr);
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("SRK"), srk);
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("SRK")->Id(), 14);
    // A data-source name of a built-in whose package name differs.
    EXPECT_EQ(RegisterExtensionPackage("PengRobinson", "END"), nullptr);
    // The refused registration must leave no trace, so this name is still unknown afterwards.
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("PengRobinson"), nullptr);
}

TEST(PropPkgDescRegistry, BuiltInDuplicatesAreRefusedWithAWarningAndTakenKeysKeepTheirEntry)
{
    const fs::path folder = fs::temp_directory_path() / ("tovpkg-h15-registry-" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id could hold an old log containing
    // the expected warning.
    fs::remove_all(folder);
    fs::create_directories(folder / "logger");
    const std::string savedFolder = GetLogFolder();
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PropPkgDescRegistry");
    const int savedMask = logger->Mask();
    // Log folder and level have to be set before the objects below are built, because the
    // constructor registers the object and logs the refusal.
    SetLogFolder(folder.string());
    SetLoggerLevels(kLogWarn, kOrdinaryLogger);

    const PropPkgDesc* original = RegistryPropPkgDescRegistry().FindById(1);
    // Its data-source name is already taken by a built-in, which is what gets it refused. The
    // registry keeps no pointer to a refused object, so a local variable is enough here.
    PropPkgDesc duplicate(1, "PengRobinson", "Another", 1, "END");
    // Kept for the process: the registry holds its pointer.
    static PropPkgDesc sameKeys(1, UniqueNamePropPkgDescRegistry("DataSource"), "Peng-Robinson", 1, "END");

    // Folder and level are restored and the log is read before the first check, so a failing check
    // cannot leave the process logging to a deleted folder.
    SetLoggerLevels(savedMask, kOrdinaryLogger);
    SetLogFolder(savedFolder);
    std::ifstream in(folder / logger->FileName());
    std::stringstream log;
    log << in.rdbuf();
    fs::remove_all(folder);

    EXPECT_FALSE(duplicate.IsRegistered());
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("Another"), nullptr);
    EXPECT_NE(log.str().find("Attempt to register duplicate property package (PengRobinson)."), std::string::npos)
        << log.str();
    // Id 1 and the name Peng-Robinson are taken, but the data-source name is new, so it counts as
    // registered. Look-ups by the shared keys still lead to the earlier entry.
    EXPECT_TRUE(sameKeys.IsRegistered());
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindById(1), original);
    EXPECT_EQ(RegistryPropPkgDescRegistry().FindByName("Peng-Robinson"), original);
}

// Every composed built-in text declares what the table says of it: its data
// source, the name it reports, its type, and the classes serving the ln
// fugacity coefficient and Z factor (with the per-phase links).
TEST(PropPkgDescRegistry, ComposedTextsAgreeWithTheTable)
{
    // Counts the rows that were really examined. If every text were null the loop would check
    // nothing, and the final expectation catches that.
    int composed = 0;
    for (const BuiltinPackageInfo& info : GetBuiltinPackageTable()) {
        if (info.text == nullptr) continue;
        ++composed;
        SCOPED_TRACE(info.packageName);
        std::istringstream text(RegistryPropPkgDescRegistry().FindById(info.id)->GetDefinitionText());
        WordReader reader(text, nullptr);
        std::map<std::string, std::string> header;
        std::map<std::string, std::string> standard;
        std::map<std::string, std::string> links;
        std::vector<std::string> estimators;
        std::string section;
        std::string last;
        bool sawEnd = false;
        // A status of -1 means the input is used up. Ending that way without meeting END leaves
        // sawEnd false and fails the test.
        for (std::string word = reader.NextWord(); reader.status != -1; word = reader.NextWord()) {
            if (word.empty()) continue;
            if (word == "END") {
                sawEnd = true;
                break;
            }
            if (section.empty() && (word == "DataSource" || word == "PropertyPackageName" ||
                                    word == "PropertyPackageType")) {
                // Header keywords count only outside a section, so the same word inside one is not
                // mistaken for a declaration.
                header[word] = reader.NextWord();
            } else if (word.rfind("Begin", 0) == 0 && section.empty()) {
                // The opening word is remembered to recognise its partner: substr(5) drops
                // "Begin", so BeginPropertyMapping is closed by EndPropertyMapping. Begin words
                // met while a section is open do not start another.
                section = word;
            } else if (!section.empty() && word == "End" + section.substr(5)) {
                section.clear();
            } else if (section == "BeginStdPropertyAssociation") {
                standard[word] = reader.NextWord();
            } else if (section == "BeginStdEstimatorDatabaseMapping") {
                estimators.push_back(word + " " + reader.NextWord());
            } else if (section == "BeginPropertyMapping" && word == "BeginPhaseConnection") {
                // The nested block is consumed up to its own end word. It holds pairs of phase and
                // class, stored under the class it belongs to: "A BeginPhaseConnection Vapour B
                // EndPhaseConnection" gives links["A.Vapour"] = "B".
                for (std::string p = reader.NextWord(); p != "EndPhaseConnection" && reader.status != -1;
                     p = reader.NextWord())
                    links[last + "." + p] = reader.NextWord();
            } else if (section == "BeginPropertyMapping") {
                // Keeps the latest word of the section, so when a phase block begins, last names
                // the class just before it.
                last = word;
            }
        }
        EXPECT_TRUE(sawEnd);
        EXPECT_EQ(header["DataSource"], info.dataSourceName);
        // The name a text declares has its own column, as it need not equal the package name used
        // as registry key.
        EXPECT_EQ(header["PropertyPackageName"], info.textPackageName);
        EXPECT_EQ(header["PropertyPackageType"], info.packageType);
        EXPECT_EQ(estimators, std::vector<std::string>{"StandardUNIFAC StandardUNIFAC"});
        // operator[] creates an empty entry for a missing key, so an association absent from the
        // text shows up as a mismatch, not a crash.
        EXPECT_EQ(standard["TovLnFugacityCoefficient"], info.lnFugacityCoefficientClass);
        EXPECT_EQ(standard["TovZFactor"], info.zFactorClass);
        // An empty vapour class marks a row without per-phase links, for which there is nothing to
        // compare.
        if (*info.vapourClass != '\0') {
            EXPECT_EQ(links[std::string(info.lnFugacityCoefficientClass) + ".Vapour"], info.vapourClass);
            EXPECT_EQ(links[std::string(info.lnFugacityCoefficientClass) + ".Liquid"], info.liquidClass);
        }
    }
    EXPECT_GE(composed, 1);
}
