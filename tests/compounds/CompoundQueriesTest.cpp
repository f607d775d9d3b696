/*
 * Runs the lookups of KYRDataManager against a small indexed database that is written to a
 * temporary folder and loaded afresh for each test. A keyword is turned into a field id through
 * the dictionary, and the id then selects a value in the compound record. Failed lookups give -1,
 * an empty text, "Undefined" or -12321, depending on the call. Several tests change dictionary
 * entries or record ordinals in memory to reach those results, and the last one uses the separate
 * critical data table.
 */
#include "compounds/CompoundQueries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compounds/DatabaseWriter.h"
#include "compounds/KYRIndexedDatabase.h"
#include "foundation/Logger.h"
#include "support/TempFolder.h"
#include "support/TempLogFolder.h"

namespace {

using Names = std::vector<std::string>;

// These ids have to equal the positions SetUp gives the same keywords; otherwise a detail is
// stored under one field and looked up under another.
constexpr std::int32_t kMolecularWeightId = 5;
constexpr std::int32_t kBoilingPointId = 6;
constexpr std::int32_t kCarbonNumberId = 7;
constexpr std::int32_t kSynonymId = 8;

ReaderFormatEntry Entry(const char* keyword, const char* position)
{
    ReaderFormatEntry entry;
    entry.TovKeyword = keyword;
    entry.Position = position;
    return entry;
}

// An indexed database of a few compounds, every compound's details loaded.
class CompoundQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLoggerLevels(kLogAll, kOrdinaryLogger);
        for (const auto& entry : {Entry("Name", "0"), Entry("CASN", "1"), Entry("Formula", "2"), Entry("Alias", "3"),
                                  Entry("IdentificationNumber", "4"), Entry("MolecularWeight", "5"),
                                  Entry("NormalBoilingPoint", "6"), Entry("CarbonNumber", "7"),
                                  Entry("Synonym", "8")})
            manager_.FieldDictionary().push_back(entry);
        // The first five texts fill fields 0 to 4, and the list after them holds the details by
        // id. The data covers the edge cases: two records named Methane, empty values, a repeated
        // synonym field, compounds without details and a name in lower case.
        const std::vector<IndexedCompoundEntry> compounds = {
            {"Methane", "74-82-8", "CH4", "C1", "1",
             {{kMolecularWeightId, "16.043"}, {kBoilingPointId, ""}, {kCarbonNumberId, "1"}, {kSynonymId, "Marsh gas"}}},
            {"Methanol", "67-56-1", "CH4O", "MeOH", "2", {{kCarbonNumberId, ""}, {kSynonymId, "Carbinol"}}},
            {"Ethane", "74-84-0", "C2H6", "C2", "3", {{kMolecularWeightId, "30.07"}}},
            {"Ethanol", "64-17-5", "C2H6O", "EtOH", "4",
             {{kSynonymId, "Ethyl alcohol"}, {kSynonymId, "Grain alcohol"}}},
            {"Dimethyl ether", "115-10-6", "C2H6O", "DME", "5", {}},
            {"methylamine", "74-89-5", "CH5N", "MMA", "6", {}},
            {"Methane", "0-00-0", "CH4", "dup", "7", {}},
        };
        const std::string base = (folder_.Path() / "KYRPure").string();
        // Writing and loading have to use the same key.
        ASSERT_TRUE(WriteIndexedDatabase(base, compounds, "k"));
        ASSERT_TRUE(KYRDataManager::LoadIndexedDatabase("k", manager_, base));
        // Loading the index leaves the details out, and counting synonyms brings them in. Without
        // this loop, fields such as MolecularWeight would not be there to read.
        for (std::int32_t id = 1; id <= 7; ++id) manager_.GetNumberOfSynonyms(id);
    }

    Names Search(const std::string& criteria) const
    {
        Names names;
        manager_.GetCompoundNamesFromCriteria(criteria, names);
        return names;
    }

    // Members are destroyed in reverse order, so the manager goes before the folder that holds its
    // files, and the log folder goes last.
    tov::test::TempLogFolder logs_{kOrdinaryLogger, KYRDataManager::DataLogger()->Mask()};
    tov::test::TempFolder folder_;
    KYRDataManager manager_;
};

TEST_F(CompoundQueriesTest, FindCompoundByNameOrCasnExactly)
{
    // The result is a zero-based record index, not the identification number: Methanol has number
    // 2 and index 1.
    EXPECT_EQ(manager_.FindCompound("Methanol"), 1);
    EXPECT_EQ(manager_.FindCompound("67-56-1"), 1);
    EXPECT_EQ(manager_.FindCompound("74-84-0"), manager_.FindCompound("Ethane"));
    EXPECT_EQ(manager_.FindCompound("methanol"), -1);
    EXPECT_EQ(manager_.FindCompound("MeOH"), -1);  // the alias is not searched
    EXPECT_EQ(manager_.FindCompound("Water"), -1);
    EXPECT_EQ(manager_.FindCompound("Methane"), 0);  // the first of two records
}

TEST_F(CompoundQueriesTest, FindCompoundSkipsOtherOrdinalsAndKeywordsWithoutId)
{
    // Record 0 no longer belongs to the searched source, so the second Methane, at index 6, is
    // found instead.
    manager_.Compounds()[0].sourceOrdinal = 1;
    EXPECT_EQ(manager_.FindCompound("Methane"), 6);
    // Without a "CASN" id the search must not reach the position pair (id -1).
    KYRDataManager bare;
    bare.FieldDictionary().push_back(Entry("Name", "0"));
    bare.Compounds().push_back({0, 1, {{"0", "Water"}, {"-1", "0"}}});
    EXPECT_EQ(bare.FindCompound("0"), -1);
    EXPECT_EQ(bare.FindCompound("Water"), 0);
}

TEST_F(CompoundQueriesTest, TypedReadsOfFields)
{
    struct Case {
        const char* keyword;
        std::int32_t index;
        const char* text;
        std::int32_t asLong;
        double asDouble;
    };
    // A known field that is empty or absent gives "", while an unknown keyword or an index outside
    // 0 to 6 gives "Undefined"; as numbers, all of these are -12321. Text that is no number reads
    // as 0 instead, as "Ethyl alcohol" shows.
    const Case cases[] = {
        {"MolecularWeight", 0, "16.043", 16, 16.043},
        {"CarbonNumber", 0, "1", 1, 1.0},
        {"NormalBoilingPoint", 0, "", -12321, -12321.0},  // present but empty
        {"CarbonNumber", 1, "", -12321, -12321.0},
        {"MolecularWeight", 1, "", -12321, -12321.0},  // known field the record lacks
        {"Synonym", 3, "Ethyl alcohol", 0, 0.0},      // first of repeated pairs
        {"Unknown", 0, "Undefined", -12321, -12321.0},
        {"Name", -1, "Undefined", -12321, -12321.0},
        {"Name", 7, "Undefined", -12321, -12321.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager_.GetCompoundString(c.keyword, c.index), c.text) << c.keyword << " " << c.index;
        EXPECT_EQ(manager_.GetCompoundLong(c.keyword, c.index), c.asLong) << c.keyword << " " << c.index;
        EXPECT_DOUBLE_EQ(manager_.GetCompoundDouble(c.keyword, c.index), c.asDouble) << c.keyword << " " << c.index;
    }
    manager_.Compounds()[2].sourceOrdinal = 1;
    EXPECT_EQ(manager_.GetCompoundString("Name", 2), "Undefined");
    EXPECT_EQ(manager_.GetCompoundLong("IdentificationNumber", 2), -12321);
    // With a database count of zero, even a record with ordinal 0 is refused.
    manager_.SetComponentDatabaseCount(0);
    EXPECT_EQ(manager_.GetCompoundString("Name", 0), "Undefined");
}

TEST_F(CompoundQueriesTest, IdentificationNumberLookups)
{
    // Number 3 belongs to Ethane at index 2, so number and index must not be mixed up.
    EXPECT_EQ(manager_.FindCompoundByIdNumber(3), 2);
    EXPECT_EQ(manager_.FindCompoundByIdNumber(99), -1);
    EXPECT_EQ(manager_.GetCompoundName(4), "Ethanol");
    EXPECT_EQ(manager_.GetCompoundFormula(4), "C2H6O");
    EXPECT_EQ(manager_.GetCompoundCasn(4), "64-17-5");
    EXPECT_EQ(manager_.GetCompoundStringByIdNumber("MolecularWeight", 3), "30.07");
    EXPECT_EQ(manager_.GetCompoundStringByIdNumber("MolecularWeight", 99), "Undefined");
    EXPECT_EQ(manager_.GetCompoundName(99), "");
    EXPECT_EQ(manager_.GetCompoundFormula(99), "");
    EXPECT_EQ(manager_.GetCompoundCasn(99), "");
    // The CASN lookup by number tests the ordinal and now finds nothing, while the name lookup
    // still answers.
    manager_.Compounds()[3].sourceOrdinal = 1;
    EXPECT_EQ(manager_.GetCompoundCasn(4), "");
    EXPECT_EQ(manager_.GetCompoundName(4), "Ethanol");  // by position, ordinal not tested

    // A record shorter than the position does not match.
    manager_.Compounds().push_back({0, 1, {{"0", "Short"}, {"1", "9"}}});
    // Number 0 is asked for because a missing field read as zero would match it by mistake.
    EXPECT_EQ(manager_.FindCompoundByIdNumber(0), -1);
}

TEST_F(CompoundQueriesTest, IdentificationLookupsNeedTheKeyword)
{
    // Entry 4 is IdentificationNumber. Lookups by number find their field through this keyword, so
    // renaming it disables them although the records are unchanged.
    manager_.FieldDictionary()[4].TovKeyword = "Renamed";
    EXPECT_EQ(manager_.FindCompoundByIdNumber(1), -1);
    EXPECT_EQ(manager_.GetCompoundName(1), "");
}

TEST_F(CompoundQueriesTest, SynonymsInRecordOrder)
{
    // Synonyms are numbered from zero in the order of the record, and an index outside that range
    // gives an empty text.
    EXPECT_EQ(manager_.GetNumberOfSynonyms(4), 2);
    EXPECT_EQ(manager_.GetCompoundSynonym(4, 0), "Ethyl alcohol");
    EXPECT_EQ(manager_.GetCompoundSynonym(4, 1), "Grain alcohol");
    EXPECT_EQ(manager_.GetCompoundSynonym(4, 2), "");
    EXPECT_EQ(manager_.GetCompoundSynonym(4, -1), "");
    // A compound without synonyms and a number without a compound both count as 0, so the count
    // cannot tell them apart.
    EXPECT_EQ(manager_.GetNumberOfSynonyms(3), 0);
    EXPECT_EQ(manager_.GetNumberOfSynonyms(99), 0);
    manager_.Compounds()[3].sourceOrdinal = 2;
    EXPECT_EQ(manager_.GetNumberOfSynonyms(4), 0);
}

TEST_F(CompoundQueriesTest, SynonymCountLoadsTheDetails)
{
    const std::string base = (folder_.Path() / "KYRPure").string();
    KYRDataManager fresh;
    // The dictionary is copied because the database load does not supply it, and keywords cannot
    // be turned into ids without it.
    fresh.FieldDictionary() = manager_.FieldDictionary();
    ASSERT_TRUE(KYRDataManager::LoadIndexedDatabase("k", fresh, base));
    EXPECT_EQ(fresh.GetCompoundSynonym(4, 0), "");  // details not loaded yet
    // Counting is what loads the details; reading a synonym does not. Callers therefore have to
    // ask for the count first.
    EXPECT_EQ(fresh.GetNumberOfSynonyms(4), 2);
    EXPECT_EQ(fresh.GetCompoundSynonym(4, 1), "Grain alcohol");
}

TEST_F(CompoundQueriesTest, CriteriaSearch)
{
    struct Case {
        const char* criteria;
        Names names;
    };
    // A pattern comes first, then the keywords to search. For a leading or a trailing star the
    // stored value is put in upper case but the pattern is not, so METH* matches and meth* does
    // not. With stars at both ends, or with none, the case must match as stored. Keywords are
    // searched in turn: *OL finds Methanol and Ethanol by name, then both again by synonym, and
    // Ethanol is added once there although two of its synonyms match. Unknown keywords are passed
    // over.
    const Case cases[] = {
        {"METH* Name", {"Methane", "Methanol", "methylamine", "Methane"}},
        {"meth* Name", {}},
        {"*eth* Name", {"Methane", "Methanol", "Dimethyl ether", "methylamine", "Methane"}},
        {"*ETH* Name", {}},
        {"*OL Name Synonym", {"Methanol", "Ethanol", "Methanol", "Ethanol"}},
        {"*ol Name", {}},
        {"Ethane Name", {"Ethane"}},
        {"ethane Name", {}},
        {"74-8* CASN", {"Methane", "Ethane", "methylamine"}},
        {"C2H6O Formula", {"Ethanol", "Dimethyl ether"}},
        {"Methane Bogus Name", {"Methane", "Methane"}},
        {"E*THANE Name", {"Ethane"}},  // a star after the first character counts as trailing
        {"  Ethane \t Name  ", {"Ethane"}},
        {"METH*", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Search(c.criteria), c.names) << '"' << c.criteria << '"';

    // Results are appended, so a caller who reuses a vector has to clear it first.
    Names names = {"kept"};
    manager_.GetCompoundNamesFromCriteria("Ethane Name", names);
    EXPECT_EQ(names, (Names{"kept", "Ethane"}));
}

TEST_F(CompoundQueriesTest, CriteriaSearchNeedsTheNameKeyword)
{
    // The search returns names, so without the Name field there is nothing to give back, even
    // though the formula matches Ethane.
    manager_.FieldDictionary()[0].TovKeyword = "Renamed";
    EXPECT_TRUE(Search("C2H6 Formula").empty());
}

TEST(CompoundQueriesCriticalData, TableLookups)
{
    KYRDataManager manager;
    CriticalDataRecord water;
    water.CASN = "7732-18-5";
    water.CriticalTemperature = "647.1";
    // Values are kept as text and converted when read, which is why the empty acentric factor
    // below comes back as missing.
    water.CriticalPressure = "22064";
    water.CriticalVolume = "0.0559";
    water.AcentricFactor = "";
    manager.CriticalData().push_back(water);
    // The same CAS number in a second record shows that the search returns the first one; the
    // temperature of 1 tells the two apart.
    CriticalDataRecord other = water;
    other.CriticalTemperature = "1";
    manager.CriticalData().push_back(other);

    EXPECT_EQ(manager.FindRecordByCasn("7732-18-5"), 0);
    EXPECT_EQ(manager.FindRecordByCasn("7732-18"), -1);
    // Types 0 to 3 select temperature, pressure, volume and acentric factor. Type 3 is missing
    // because its text is empty, 4 and -1 because no such type exists.
    const std::pair<std::int32_t, double> values[] = {{0, 647.1}, {1, 22064.0}, {2, 0.0559}, {3, -12321.0},
                                                      {4, -12321.0}, {-1, -12321.0}};
    for (const auto& [type, expected] : values) EXPECT_DOUBLE_EQ(manager.GetCriticalDataValue(0, type), expected) << type;
    // Indices just outside the two records, -1 and 2, give the missing value.
    EXPECT_DOUBLE_EQ(manager.GetCriticalDataValue(-1, 0), -12321.0);
    EXPECT_DOUBLE_EQ(manager.GetCriticalDataValue(2, 0), -12321.0);
    EXPECT_DOUBLE_EQ(manager.GetCriticalDataValue(1, 0), 1.0);
}

}  // namespace
