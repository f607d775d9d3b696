// The critical-constant table of a Peng-Robinson package on the "dechemaVI"
// data source is a host's own file (none ships, no manifest lists it): a
// compound add that reads it checks its structure and is refused, naming
// it, when it does not parse, a record lacks its CAS number or a constant
// is no finite number or, for Tc, Pc and Vc, not above zero.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "compounds/KYRDataManager.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/PkgPreferences.h"
#include "interface/ThermoContainerTestSupport.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "support/TempFolder.h"
#include "tovpkg.h"

namespace dechematest {

constexpr const char* kPackage = "DechemaTablePengRobinson";
constexpr const char* kMethaneCas = "74-82-8";

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The table with the text of the first element name replaced by value.
std::string WithField(const std::string& table, const std::string& name, const std::string& value)
{
    const std::string open = "<" + name + ">";
    const size_t from = table.find(open) + open.size();
    std::string text = table;
    text.replace(from, table.find('<', from) - from, value);
    return text;
}

// The built-in Peng-Robinson text under the package name and data source
// that read the table.
void RegisterTablePackage()
{
    if (PropPkgDescRegistry::Instance().FindByName(kPackage) != nullptr) return;
    std::string text = Replaced(PengRobinsonPackageText(), "DataSource PengRobinson", "DataSource dechemaVI");
    text = Replaced(text, "PropertyPackageName Peng-Robinson", "PropertyPackageName TovPengRobinson");
    ASSERT_NE(RegisterExtensionPackage(kPackage, text), nullptr);
}

// A table folder the preferences name for "dechemaVI", the compound data
// from the generated folder.
class DechemaTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RegisterTablePackage());
        ResetPreferencesForTesting();
        WriteText(folder_.Path() / "kyr.ini", "DBPath \"" + std::string(TOVDB_LIBRARY_FOLDER) + "\"\ndechemaVI \"" +
                                                  folder_.Path().string() + "\"\n");
        ASSERT_EQ(ReadHostPrfData(folder_.Path().string(), true), 0);
    }
    void TearDown() override { ResetPreferencesForTesting(); }

    std::filesystem::path Table() const { return folder_.Path() / "dechemaVI.txt"; }

    // One methane record with the compound database's own constants.
    static std::string WholeTable()
    {
        KYRDataManager& database = *tctest::Globals().Database(0);
        const int32_t record = database.FindCompound("Methane");
        std::string text = "<?xml version=\"1.0\"?>\n<Table>\n<DC><CASN>" + std::string(kMethaneCas) + "</CASN>";
        for (const char* field : {"CriticalTemperature", "CriticalPressure", "CriticalVolume", "AcentricFactor"}) {
            const std::string value = database.GetCompoundString(field, record);
            EXPECT_FALSE(value.empty()) << field;
            text += std::string("<") + field + ">" + value + "</" + field + ">";
        }
        return text + "</DC>\n</Table>\n";
    }

    // The add of methane to a new package: its code, the message in message.
    long AddMethane(std::string& message)
    {
        count_ = -1;
        TovThermoContainer container;
        if (container.SetUp(kPackage, &tctest::Globals(), TovThermoContainer::kRegisteredNameType, nullptr,
                            message) != 0)
            return -999;
        const long code = container.AddCompound(message, "Methane");
        count_ = container.CompoundCount();
        return code;
    }

    tov::test::TempFolder folder_{"tovpkg-dechema"};
    int count_ = -1;
};

TEST_F(DechemaTable, AWholeTableIsReadAndOneThatFailsItsStructureRefusesTheAdd)
{
    std::string message;
    const std::string whole = WholeTable();
    WriteText(Table(), whole);
    ASSERT_EQ(AddMethane(message), 0) << message;
    EXPECT_EQ(count_, 1);

    const auto field = [&whole](const char* name, const std::string& value) { return WithField(whole, name, value); };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut at 1/2", whole.substr(0, whole.size() / 2)},
        {"emptied", ""},
        {"no records", "<?xml version=\"1.0\"?>\n<Table>\n</Table>\n"},
        {"a record without its CAS number", Replaced(whole, std::string("<CASN>") + kMethaneCas + "</CASN>", "")},
        {"a blank CAS number", field("CASN", " ")},
        {"Tc no number", field("CriticalTemperature", "19x.6")},
        {"Tc blank", field("CriticalTemperature", " ")},
        {"Pc zero", field("CriticalPressure", "0")},
        {"Vc negative", field("CriticalVolume", "-0.1")},
        {"Vc not finite", field("CriticalVolume", "1e999")},
        {"acentric factor no number", field("AcentricFactor", "0.01.1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(Table(), c.text);
        EXPECT_EQ(AddMethane(message), TOV_E_FAIL);
        EXPECT_NE(message.find(Table().string()), std::string::npos) << message;
        EXPECT_EQ(count_, 0);
    }

    // No table: the compound database's constants stand, as before.
    std::filesystem::remove(Table());
    EXPECT_EQ(AddMethane(message), 0) << message;
    WriteText(Table(), field("AcentricFactor", ""));  // a constant the table does not give
    EXPECT_EQ(AddMethane(message), 0) << message;
}

TEST_F(DechemaTable, ACloneThatReadsAFailingTableIsRefused)
{
    std::string message;
    TovThermoContainer container;
    ASSERT_EQ(container.SetUp(kPackage, &tctest::Globals(), TovThermoContainer::kRegisteredNameType, nullptr,
                              message),
              0)
        << message;
    WriteText(Table(), WithField(WholeTable(), "CriticalPressure", "-1"));
    CompoundCreationSpec spec;
    EXPECT_EQ(container.CloneGeneralCompound("Methane", spec, message), TOV_E_FAIL);
    EXPECT_NE(message.find(Table().string()), std::string::npos) << message;
    EXPECT_TRUE(spec.textPairs.empty() && spec.doublePairs.empty());
    WriteText(Table(), WholeTable());
    EXPECT_EQ(container.CloneGeneralCompound("Methane", spec, message), 0) << message;
}

}  // namespace dechematest
