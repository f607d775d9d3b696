/*
 * Tests the compound database from both ends. One group runs the writer on good and broken source
 * tables and looks at the files or the error text it leaves; the other reads the files generated
 * beside the library through KYRDataManager and compares them with the source tables or with
 * literal values. In the reading tests PhysCtes.bin comes first, before the keyed files are
 * opened. Throughout, -12321.0 is the number that stands for a value the database does not have.
 */
#include "tovdb/TovdbWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "compounds/KYRDataManager.h"
#include "compounds/KYRIndexedDatabase.h"
#include "compounds/MappingVocabulary.h"
#include "foundation/CLocale.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using tov::CStrtod;

// Cuts a line at its tabs and keeps empty cells, so positions stay aligned with the header: "a",
// tab, tab, "b" gives three cells, the middle one empty. A trailing tab adds an empty last cell,
// and an empty line still gives one cell.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Without a further tab the length is npos, which makes substr take the rest of the line.
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

// Row of the source table by compound name: column name -> text.
std::map<std::string, std::string> SourceRow(const std::string& name)
{
    std::ifstream in(std::string(TOVDB_SOURCE_FOLDER) + "/compounds.tsv");
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = Split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = Split(line);
        // Names are compared exactly, and the first matching row is the one returned.
        if (cells.empty() || cells[0] != name) continue;
        std::map<std::string, std::string> row;
        // Stops at the shorter of header and row, so cells missing at the end of a row are absent
        // from the map instead of being read out of range.
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        return row;
    }
    // No such compound gives an empty map; callers using operator[] then see an empty text.
    return {};
}

// Counts the non-empty lines without the header. A file that cannot be read, or is empty, gives 0
// rather than wrapping below zero.
std::size_t DataLines(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::size_t count = 0;
    while (std::getline(in, line))
        if (!line.empty()) ++count;
    return count == 0 ? 0 : count - 1;
}

// Loads a folder of generated files the way the database holder does.
void LoadGenerated(const std::string& folder, KYRDataManager& manager)
{
    // The constants file goes first because it fills the manager's key table, which the keyed
    // files need. The field dictionary follows, and the compound records come last. A failed
    // ASSERT leaves this helper alone, but when it is called from SetUp, GoogleTest then skips the
    // test body.
    ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
    // The record kind and the keyed flag are state of the manager, so they have to be set before
    // the file is processed.
    manager.SetRecordKind("ReaderFormat");
    manager.SetKeyed(true);
    ASSERT_TRUE(ProcessXMLFile(manager, folder + "/ReaderFormat.bin")) << manager.LastErrorText();
    ASSERT_TRUE(KYRDataManager::LoadIndexedDatabase(BuildDatabaseKey(), manager, folder + "/kyrpure"));
}

// Writes a whole database from the shipped tables, checks that every expected file exists, and
// reads the constants file back to see that it carries the key of each keyed file.
TEST(TovdbWriter, ConstantsFileReadsBackWithAKeyPerKeyedFile)
{
    tov::test::TempFolder out("tovdb");
    std::string error;
    ASSERT_TRUE(tov::WriteTovDatabase(TOVDB_SOURCE_FOLDER, out.Path().string(), error)) << error;
    const char* keyed[] = {"ReaderFormat.bin",   "KYRPR.bin",           "KYRStdSRK.bin",        "KYRStdRK.bin",
                           "KYRAPRKij.bin",      "KYRAPRDensity.bin",   "KYRMathiasDensity.bin", "KYRPRHVAij.bin",
                           "KYRUnifac-aw.bin",   "KYRUnifac-jo.bin",    "KYRUnifac-ag.bin",     "KYRUnifac-u5.bin",
                           "KYRNRTLIdeal.bin",   "KYRWilsonIdeal.bin",  "KYRWilsonTKIdeal.bin", "KYRHenry.bin",
                           "sulfuriche.bin",     "KYRLKkij.bin",        "KYRLKPkij.bin",        "KYRBWRSkij.bin",
                           "kyrbwrskij.bin",     "KYRUNIQUACIdeal.bin", "KYRMargulesIdeal.bin", "KYRMargules4Ideal.bin",
                           "KYRvanLaarIdeal.bin", "KYRFattyAcid.bin",    "KYRStdAPISRK.bin",     "KYRStdPRKij.bin",
                           "KYRZSRK.bin",        "KYRESRK.bin",         "KYRElectrolyteAPR.bin", "KYRElectrolyteNRTL.bin",
                           "kyrsour.bin",
                           "KYRMargulesSour.bin", "sulfuric.bin",        "sulfuricve.bin",
                           "sulfuricmie.bin",     "sulfuricke.bin",      "sulfuricsige.bin",
                           "kyrurea.bin", "kyrrxnvol.bin", "kyrurea5.bin", "kyrurea5lm.bin", "kyrurea5l.bin",
                           "kyrurea5he.bin", "kyrurea5ve.bin", "KYRTejaRiceViscosity.bin", "KYRSimpleExcessVolume.bin"};
    for (const char* name : {"PhysCtes.bin", "kyrpure.i", "kyrpure.d"})
        EXPECT_TRUE(fs::is_regular_file(out.Path() / name)) << name;
    for (const char* name : keyed) EXPECT_TRUE(fs::is_regular_file(out.Path() / name)) << name;

    KYRDataManager manager;
    ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile((out.Path() / "PhysCtes.bin").string(), manager));
    // The sizes must agree exactly, so a keyed file added to the writer has to be added to the
    // list above too. The three unkeyed files are checked apart for the same reason.
    ASSERT_EQ(manager.KeyTable().size(), std::size(keyed));
    for (const char* name : keyed) {
        // Keys are looked up by the bare file name, without its folder, and must equal what
        // TovdbFileKey gives for that name.
        const std::string key = manager.GetFileKey(name);
        EXPECT_FALSE(key.empty()) << name;
        EXPECT_EQ(key, tov::TovdbFileKey(name)) << name;
    }
    // The key depends on the file name: two files do not share one.
    EXPECT_NE(tov::TovdbFileKey("ReaderFormat.bin"), tov::TovdbFileKey("KYRPR.bin"));

    // The keyed files are stored scrambled: the XML declaration is not legible.
    std::ifstream in(out.Path() / "ReaderFormat.bin", std::ios::binary);
    // Five bytes, the length of the text "<?xml" that a plain XML file would begin with.
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_NE(head, "<?xml");
}

// One broken set of source tables. The SRK table comes last and defaults to a header without rows,
// so that cases about other tables need not mention it; an explicit nullptr leaves the file out.
struct BadSource {
    const char* label;
    const char* compounds;  // nullptr: no file
    const char* pairs;
    const char* errorPart;
    const char* srkPairs = "CAS1\tCAS2\tkij\tSource\n";  // nullptr: no file
};

// Each case spoils one table and expects the writer to return false with a message that contains
// errorPart, usually the file name or the kind of mistake.
TEST(TovdbWriter, BadSourceTablesFailWithAMessage)
{
    const char* header = "Name\tFormula\tCASN\tIdentificationNumber\tCriticalTemperature\tSynonyms\n";
    const std::string good = std::string(header) + "Methane\tCH4\t74-82-8\t1\t190.56\t\n";
    // Four cells under a header of six columns.
    const std::string ragged = std::string(header) + "Methane\tCH4\t74-82-8\t1\n";
    // The second row has another identification number but the same name and CAS number, which is
    // enough to count as repeated.
    const std::string twice = good + "Methane\tCH4\t74-82-8\t2\t190.56\t\n";
    const BadSource cases[] = {
        {"no compound table", nullptr, "CAS1\tCAS2\tkij\tSource\n", "compounds.tsv"},
        {"row with too few cells", ragged.c_str(), "CAS1\tCAS2\tkij\tSource\n", "cells"},
        {"compound given twice", twice.c_str(), "CAS1\tCAS2\tkij\tSource\n", "repeated"},
        {"no pair table", good.c_str(), nullptr, "pr_kij.tsv"},
        {"kij not a number", good.c_str(), "CAS1\tCAS2\tkij\tSource\n74-82-8\t74-84-0\t0.0x\ts\n", "not a number"},
        {"no SRK pair table", good.c_str(), "CAS1\tCAS2\tkij\tSource\n", "srk_kij.tsv", nullptr},
        {"SRK kij not a number", good.c_str(), "CAS1\tCAS2\tkij\tSource\n", "srk_kij.tsv: kij",
         "CAS1\tCAS2\tkij\tSource\n74-82-8\t74-84-0\tx\ts\n"},
    };
    for (const BadSource& c : cases) {
        // The prefixes must differ: TempFolder builds its path from prefix, process id and test
        // name, so with equal prefixes the second folder would be the first one, wiped and created
        // again.
        tov::test::TempFolder source("tovdb-src");
        tov::test::TempFolder out("tovdb-out");
        // Each temporary stream closes at the end of its statement, so the tables are complete
        // before the writer reads them.
        if (c.compounds != nullptr) std::ofstream(source.Path() / "compounds.tsv") << c.compounds;
        if (c.pairs != nullptr) std::ofstream(source.Path() / "pr_kij.tsv") << c.pairs;
        if (c.srkPairs != nullptr) std::ofstream(source.Path() / "srk_kij.tsv") << c.srkPairs;
        // The remaining tables are copied from the shipped source, which leaves the spoiled table
        // as the one reason for the writer to fail.
        for (const char* file : {"apr_kij.tsv", "unifac_subgroups.tsv", "unifac_interactions.tsv",
                                 "joback_groups.tsv", "elements.tsv", "nrtl_pairs.tsv", "wilson_pairs.tsv",
                                 "henry_pairs.tsv", "uniquac_pairs.tsv"})
            fs::copy_file(fs::path(TOVDB_SOURCE_FOLDER) / file, source.Path() / file);
        std::string error;
        EXPECT_FALSE(tov::WriteTovDatabase(source.Path().string(), out.Path().string(), error)) << c.label;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.label << ": " << error;
    }
}

// Uses an output path whose parent folder does not exist. Opening a file there fails for every
// user, whereas a read-only folder would still be writable for root.
TEST(TovdbWriter, UnwritableOutputFolderFails)
{
    std::string error;
    EXPECT_FALSE(tov::WriteTovDatabase(TOVDB_SOURCE_FOLDER, "/nonexistent-tovdb-folder/x", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// The files the build wrote beside the library.
class GeneratedDatabaseTest : public ::testing::Test {
protected:
    // Loads the database anew for each test, so no test sees the state another one left in the
    // manager.
    void SetUp() override { LoadGenerated(TOVDB_LIBRARY_FOLDER, manager_); }

    // Looks a compound up by name or CAS number and reads one of its numbers. An unknown compound
    // records a test failure and gives -12321.0, the same as a missing value, so the negative
    // index never reaches the manager.
    double Value(const char* keyword, const char* compound)
    {
        const std::int32_t index = manager_.FindCompound(compound);
        EXPECT_GE(index, 0) << compound;
        return index < 0 ? -12321.0 : manager_.GetCompoundDouble(keyword, index);
    }

    KYRDataManager manager_;
};

// The indexed fields take ids 0 to 4 in this order. The type codes seen here are 0 for text, 1 for
// integers and 2 for floating-point numbers.
TEST_F(GeneratedDatabaseTest, IndexedFieldsHaveTheFirstFiveIds)
{
    const char* const keywords[] = {"Name", "CASN", "Formula", "Alias", "IdentificationNumber"};
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(manager_.GetFieldId(keywords[i]), i) << keywords[i];
    EXPECT_EQ(manager_.GetFieldType("IdentificationNumber"), 1);
    EXPECT_EQ(manager_.GetFieldType("CriticalTemperature"), 2);
    EXPECT_EQ(manager_.GetFieldType("UNIFACStructure"), 0);
    // Every dictionary position is unique.
    std::map<std::string, std::string> byPosition;
    // emplace reports false when the position is already taken, and the message then names the
    // later of the two keywords.
    for (const ReaderFormatEntry& e : manager_.FieldDictionary())
        EXPECT_TRUE(byPosition.emplace(e.Position, e.TovKeyword).second) << e.TovKeyword << " at " << e.Position;
}

// Every name in the three mapping lists must be a field of the dictionary with an id of its own.
TEST_F(GeneratedDatabaseTest, EveryMappedNameHasItsOwnEntry)
{
    // Ids 0 to 4 belong to the indexed fields, so any other field lies above 4.
    EXPECT_GT(manager_.GetFieldId("PengRobinsonMathiasCopemanA"), 4);
    EXPECT_EQ(manager_.GetFieldType("PengRobinsonMathiasCopemanA"), 2);
    EXPECT_EQ(manager_.GetFieldType("LiquidThermalConductivityEqType"), 1);
    EXPECT_EQ(manager_.GetFieldType("GammaNormalization"), 1);
    EXPECT_EQ(manager_.GetFieldType("CreationInfo"), 0);
    // One set serves all three lists, so a text name and a number name sharing an id are caught as
    // well.
    std::set<std::int32_t> positions;
    for (std::span<const char* const> names : {MappingStringNames(), MappingLongNames(), MappingDoubleNames()})
        for (const char* name : names) {
            const std::int32_t id = manager_.GetFieldId(name);
            EXPECT_GE(id, 0) << name;
            EXPECT_TRUE(positions.insert(id).second) << name << " shares position " << id;
        }
    // A name without a column of the shipped table stays absent, to be estimated.
    const std::int32_t methane = manager_.FindCompound("Methane");
    // A fatal check, because the index is used in the next statement.
    ASSERT_GE(methane, 0);
    EXPECT_EQ(manager_.GetCompoundDouble("PengRobinsonMathiasCopemanA", methane), -12321.0);
}

// The shipped database as the library reads it: every compound with a
// vapour-pressure correlation gives 101.325 kPa at its normal boiling point
// within 0.3 %, unless the exceptions table names it with a reason.
TEST_F(GeneratedDatabaseTest, VapourPressuresMeetTheNormalBoilingPoint)
{
    // CAS numbers allowed to miss the boiling point. A row counts only with exactly four cells,
    // "boiling point" in the third and a reason in the fourth, so an exception without a reason
    // excuses nothing.
    std::set<std::string> excused;
    std::ifstream in(std::string(TOVDB_SOURCE_FOLDER) + "/vapour_pressure_exceptions.tsv");
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = Split(line);
        if (cells.size() == 4 && cells[2] == "boiling point" && !cells[3].empty()) excused.insert(cells[0]);
    }
    const char* const coefficients[] = {"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD",
                                        "Antoine5LogE"};
    // The compounds by the source table's names, their values from the database files.
    std::ifstream table(std::string(TOVDB_SOURCE_FOLDER) + "/compounds.tsv");
    std::getline(table, line);
    const std::vector<std::string> header = Split(line);
    // Finds a column by its label, so the test does not depend on the column order. An absent
    // label gives header.size(), one past the last column, which the assertion below rejects for
    // the CAS column.
    const auto column = [&header](const char* label) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), label) - header.begin());
    };
    const std::size_t nameColumn = column("Name"), casColumn = column("CASN");
    ASSERT_LT(casColumn, header.size());
    int checked = 0;
    while (std::getline(table, line)) {
        const std::vector<std::string> cells = Split(line);
        // Rows of another length than the header are passed over, which keeps the two column
        // indexes in range.
        if (cells.size() != header.size() || excused.count(cells[casColumn]) != 0) continue;
        const char* name = cells[nameColumn].c_str();
        const double tb = Value("NormalBoilingPoint", name);
        double c[5];
        // The boiling point and all five coefficients are needed. The marker is stored exactly, so
        // comparing with != is enough.
        bool present = tb != -12321.0;
        for (int k = 0; k < 5; ++k) {
            c[k] = Value(coefficients[k], name);
            present = present && c[k] != -12321.0;
        }
        if (!present) continue;
        ++checked;
        // log10 p = A + B/T + C log10 T + D T + E T^2 with p in kPa. The tolerance of 0.003 on the
        // ratio lets p lie between about 101.02 and 101.63 kPa.
        const double p = std::pow(10.0, c[0] + c[1] / tb + c[2] * std::log10(tb) + c[3] * tb + c[4] * tb * tb);
        EXPECT_NEAR(p / 101.325, 1.0, 0.003) << name << " at " << tb << " K";
    }
    // Guards against passing on nothing: were the coefficients no longer read, every row would be
    // skipped and the loop would report no failure.
    EXPECT_GT(checked, 180);
    // The excused set is compared as a whole, so a further exception in the table fails here until
    // this line names it.
    EXPECT_EQ(excused, (std::set<std::string>{"124-38-9"}));  // carbon dioxide sublimes at 101.325 kPa
    // Ethanol boils at the evaluated 351.44 K, not the databank's 351.8 K.
    EXPECT_DOUBLE_EQ(Value("NormalBoilingPoint", "Ethanol"), 351.44);
}

// Compares the compound count and a few fields with the source table itself, so corrected values
// in the table need no change here.
TEST_F(GeneratedDatabaseTest, ValuesMatchTheSourceTable)
{
    EXPECT_EQ(manager_.Compounds().size(), DataLines(std::string(TOVDB_SOURCE_FOLDER) + "/compounds.tsv"));
    struct Check {
        const char* compound;
        const char* keyword;
    };
    const Check checks[] = {{"Methane", "CriticalTemperature"},
                            {"Water", "CriticalPressure"},
                            {"n-Decane", "AcentricFactor"},
                            {"Water", "LiquidDensity@298"},  // a keyword that is no XML name
                            {"Water", "IdealGasEnthalpyOfFormation@298"}};
    for (const Check& c : checks) {
        // operator[] gives an empty text for an unknown column and for a compound without a row,
        // so the assertion below catches both along with an empty cell.
        const std::string text = SourceRow(c.compound)[c.keyword];
        ASSERT_FALSE(text.empty()) << c.compound << " " << c.keyword;
        EXPECT_DOUBLE_EQ(Value(c.keyword, c.compound), CStrtod(text.c_str())) << c.compound << " " << c.keyword;
    }
    // The same look-up takes a CAS number in place of a name.
    const std::int32_t water = manager_.FindCompound("7732-18-5");
    ASSERT_GE(water, 0);
    EXPECT_EQ(manager_.GetCompoundString("Name", water), "Water");
    EXPECT_EQ(manager_.GetCompoundString("Formula", water), "H2O");
    EXPECT_EQ(manager_.GetCompoundLong("IdentificationNumber", water), 1);
    EXPECT_EQ(manager_.GetCompoundString("UNIFACStructure", water), "1 17");
    // An empty source cell is a field the compound lacks, not a zero.
    EXPECT_EQ(manager_.GetCompoundString("RON", water), "");
}

// One source cell separated by semicolons becomes several entries, numbered from 0 and without the
// blank that follows each semicolon.
TEST_F(GeneratedDatabaseTest, SynonymsAreSeparatePairs)
{
    const std::map<std::string, std::string> helium = SourceRow("Helium");
    // Pins the source text first, so an edited cell is reported here and not as a puzzling count
    // further down. at() throws when the row or column is missing, which also fails the test.
    ASSERT_EQ(helium.at("Synonyms"), "helium-4; atomic helium; p-helium; o-helium");
    // Helium's index in the loaded database, written as a literal: a row inserted before it in the
    // table would shift it.
    const std::int32_t id = 3;
    ASSERT_EQ(manager_.GetNumberOfSynonyms(id), 4);
    EXPECT_EQ(manager_.GetCompoundSynonym(id, 0), "helium-4");
    EXPECT_EQ(manager_.GetCompoundSynonym(id, 3), "o-helium");
}

// Whether a "Fields" cell of sources.tsv names field: the name itself, a
// prefix with "*", or a letter range such as "Poly5IdealGasCpA..E".
bool SourceNames(const std::string& fields, const std::string& field)
{
    // Walks the blank-separated tokens and returns at the first that covers the field. Doubled
    // blanks only give empty tokens, which match no named field.
    std::size_t start = 0;
    while (start < fields.size()) {
        std::size_t end = fields.find(' ', start);
        if (end == std::string::npos) end = fields.size();
        const std::string token = fields.substr(start, end - start);
        start = end + 1;
        if (token == field) return true;
        // rfind with position 0 tests whether field starts with the text before the star. A lone
        // "*" leaves an empty prefix and matches every field.
        if (!token.empty() && token.back() == '*' && field.rfind(token.substr(0, token.size() - 1), 0) == 0)
            return true;
        // For "Poly5IdealGasCpA..E" dots is 16 and the token has 19 characters. The field must
        // then have 16 characters, start with the 15 of "Poly5IdealGasCp" and end in a letter from
        // A to E: "Poly5IdealGasCpC" matches, "Poly5IdealGasCpF" does not.
        const std::size_t dots = token.find("..");
        if (dots != std::string::npos && dots > 0 && dots + 3 == token.size() && field.size() == dots) {
            const std::string stem = token.substr(0, dots - 1);
            const char last = field.back();
            if (field.rfind(stem, 0) == 0 && last >= token[dots - 1] && last <= token[dots + 2]) return true;
        }
    }
    return false;
}

// The urea-synthesis and sulfuric-acid species: the values read back by CAS
// number, a field no public table gives stays absent, every filled field has
// its source line, and the ids follow the rows before them.
TEST_F(GeneratedDatabaseTest, UreaAndAcidSpeciesReadBackWithTheirSources)
{
    // Expected value for a field the species lacks. The comparisons below then check that it is
    // really absent, so a number filled in later without a change here fails.
    constexpr double kAbsent = -12321.0;
    const struct {
        const char* cas;
        const char* name;
        const char* formula;
        double mw, tb, tc, pc, vc, hf, gf, cp300;
    } species[] = {
        // Ideal-gas Cp at 300 K: the TRC equation (urea, biuret), JANAF (sulfuric acid).
        {"57-13-6", "Urea", "CH4N2O", 60.05526, 465.0, 705.0, 9050.0, 0.218, -245800.0, kAbsent, 77.96},
        {"108-19-0", "Biuret", "C2H5N3O2", 103.08, kAbsent, kAbsent, kAbsent, kAbsent, -414600.0, kAbsent, 105.99},
        {"1111-78-0", "AmmoniumCarbamate", "CH6N2O2", 78.07054, kAbsent, 539.82, 4451.0, 0.3025, kAbsent, kAbsent,
         kAbsent},
        {"1066-33-7", "Ammonium Bicarbonate", "CH5NO3", 79.0553, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent,
         kAbsent},
        {"108-78-1", "Melamine", "C3H6N6", 126.11994, 704.0, 1017.0, 5860.0, 0.445, kAbsent, kAbsent, kAbsent},
        {"7664-93-9", "Sulfuric Acid", "H2SO4", 98.07848, 610.0, 924.0, 6400.0, 0.1777, -735129.0, -653366.0, 84.054},
        {"7783-05-3", "Disulfuric Acid", "H2S2O7", 178.14168, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent,
         kAbsent},
    };
    // Read once and kept split, since the source lines are searched again for every filled field
    // of every species.
    std::vector<std::vector<std::string>> sources;
    {
        std::ifstream in(std::string(TOVDB_SOURCE_FOLDER) + "/sources.tsv");
        std::string line;
        while (std::getline(in, line)) sources.push_back(Split(line));
    }
    // Collects the identification numbers: insert fails on a repeated one, and the sorted order
    // gives the lowest and highest at the end.
    std::set<long> ids;
    for (const auto& s : species) {
        SCOPED_TRACE(s.name);
        const std::int32_t i = manager_.FindCompound(s.cas);
        ASSERT_GE(i, 0);
        EXPECT_EQ(manager_.GetCompoundString("Name", i), s.name);
        EXPECT_EQ(manager_.GetCompoundString("Formula", i), s.formula);
        EXPECT_EQ(manager_.GetCompoundLong("ElectricCharge", i), 0);
        EXPECT_TRUE(ids.insert(manager_.GetCompoundLong("IdentificationNumber", i)).second);
        EXPECT_NEAR(manager_.GetCompoundDouble("MolecularWeight", i), s.mw, 1e-9);
        const struct {
            const char* keyword;
            double expected;
        } values[] = {{"NormalBoilingPoint", s.tb},
                      {"CriticalTemperature", s.tc},
                      {"CriticalPressure", s.pc},
                      {"CriticalVolume", s.vc},
                      {"IdealGasEnthalpyOfFormation@298", s.hf},
                      {"IdealGasGibbsFreeEnergyOfFormation@298", s.gf}};
        for (const auto& v : values)
            EXPECT_DOUBLE_EQ(manager_.GetCompoundDouble(v.keyword, i), v.expected) << v.keyword;
        // Zc = Pc Vc / (R Tc), with R = 8.31439. Urea gives 9050 * 0.218 / (8.31439 * 705) =
        // 0.3366. The check is left out where there is no critical temperature, since the markers
        // would yield a meaningless number.
        if (s.tc != kAbsent) {
            EXPECT_NEAR(manager_.GetCompoundDouble("CriticalCompressibility", i), s.pc * s.vc / (8.31439 * s.tc), 1e-9);
        }
        // Without an expected heat capacity the first coefficient has to be missing; evaluating
        // the polynomial would mix markers into the sum.
        if (s.cp300 == kAbsent) {
            EXPECT_EQ(manager_.GetCompoundDouble("Poly5IdealGasCpA", i), kAbsent);
        } else {
            // Sums A + B T + C T^2 + D T^3 + E T^4 at 300 K, with power going 1, 300, 90000 and so
            // on. The tolerance is 0.3 % of the expected value, about 0.23 for urea's 77.96.
            double cp = 0.0, power = 1.0;
            for (const char* k : {"A", "B", "C", "D", "E"}) {
                cp += manager_.GetCompoundDouble(std::string("Poly5IdealGasCp") + k, i) * power;
                power *= 300.0;
            }
            EXPECT_NEAR(cp, s.cp300, 0.003 * s.cp300);
        }
        for (const char* absent : {"Antoine5LogA", "RackettLiquidDensityA", "LiquidViscosityA"})
            EXPECT_EQ(manager_.GetCompoundDouble(absent, i), kAbsent) << absent;
        // Every field the row fills names its source.
        for (const auto& [field, text] : SourceRow(s.name)) {
            // Empty cells have nothing to document, and the name, CAS number and identification
            // number identify the row rather than state data.
            if (text.empty() || field == "Name" || field == "CASN" || field == "IdentificationNumber") continue;
            // In a source line, cell 0 is the CAS number, cell 3 the list of fields and cell 4 the
            // source. Lines with fewer than five cells, an empty source or the word "none" do not
            // count.
            bool found = false;
            for (const auto& line : sources)
                found = found || (line.size() > 4 && line[0] == s.cas && SourceNames(line[3], field) &&
                                  !line[4].empty() && line[4] != "none");
            EXPECT_TRUE(found) << field << " has no source line";
        }
    }
    // The set is sorted, so these two lines fix the lowest and highest number: the species must
    // keep their place when rows are added to the table.
    EXPECT_EQ(*ids.begin(), 187);  // urea keeps its place
    EXPECT_EQ(*ids.rbegin(), 209);
}

// The liquid correlations of water and sulfur trioxide in the library's forms
// against the databank's own equations (ChemSep 8.32 coefficients, written
// here) at 330 K, within the worst deviation of each conversion.
TEST_F(GeneratedDatabaseTest, WaterAndSulfurTrioxideLiquidCorrelations)
{
    // One temperature below both critical points, so that 1 - T/Tc stays positive under the
    // fractional powers: about 0.49 for water and 0.33 for sulfur trioxide.
    constexpr double T = 330.0;
    // eq 101: ln y = A + B/T + C ln T + D T^E; eq 16: y = A + exp(B/T + C + D T + E T^2);
    // eq 106: y = A (1 - Tr)^(B + C Tr + D Tr^2 + E Tr^3), J/kmol.
    auto eq101 = [](const double* c) { return std::exp(c[0] + c[1] / T + c[2] * std::log(T) + c[3] * std::pow(T, c[4])); };
    auto eq16 = [](const double* c) { return c[0] + std::exp(c[1] / T + c[2] + c[3] * T + c[4] * T * T); };
    // The division by 1000 turns J/kmol into the kJ/kmol of the library's correlation.
    auto eq106 = [](const double* c, double tc) {
        const double tr = T / tc;
        return c[0] * std::pow(1.0 - tr, c[1] + c[2] * tr + c[3] * tr * tr + c[4] * tr * tr * tr) / 1000.0;
    };
    const struct {
        const char* cas;
        double tc;
        double viscosity[5], conductivity[5], tension[5], vaporisation[5];
        // Relative tolerances, as every check below compares a ratio with 1: 0.0114 means 1.14 %.
        // They differ by compound and property because each conversion fits its original
        // differently.
        double viscosityTol, conductivityTol, tensionTol, vaporisationTol;
    } cases[] = {
        {"7732-18-5", 647.14, {-133.7, 6785.7, 18.47, -0.000014736, 2}, {-1.5697, -55.141, 0.7832, 0.0011484, -0.0000018151},
         {-0.031819, 167.09, -3.6781, 0.0053717, -0.0000084188}, {5.964E+07, 0.86515, -1.1134, 0.67764, -0.026925},
         0.0114, 0.018, 0.08, 0.055},
        // Conductivity and surface tension are the Perry and VDI correlations
        // (exact conversions), close to the databank's.
        {"7446-11-9", 490.85, {-260.71, 11505, 38.839, -0.000061621, 2}, {0.021077, 585.52, -5.8227, 0.016099, -0.000027318},
         {-0.010614, 342.37, -5.975, 0.012246, -0.000021992}, {8.1339E+07, 0.77728, -0.42427, 0.68287, -0.4608},
         0.0002, 0.005, 0.005, 0.021},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cas);
        const std::int32_t i = manager_.FindCompound(c.cas);
        ASSERT_GE(i, 0);
        // Shorthand for reading a coefficient of the compound in hand.
        auto d = [&](const char* keyword) { return manager_.GetCompoundDouble(keyword, i); };
        // The library's form is ln mu = A + B/T + C T + D T^2, unlike the databank's, which has a
        // ln T term; the two can therefore agree only within a tolerance.
        const double mu = std::exp(d("LiquidViscosityA") + d("LiquidViscosityB") / T + d("LiquidViscosityC") * T +
                                   d("LiquidViscosityD") * T * T);
        EXPECT_NEAR(mu / eq101(c.viscosity), 1.0, c.viscosityTol);
        // The equation type is checked before the coefficients are used, because the quadratic in
        // T written below is the form that goes with type 100.
        EXPECT_EQ(manager_.GetCompoundLong("LiquidThermalConductivityEqType", i), 100);
        const double k =
            d("LiquidThermalConductivityA") + d("LiquidThermalConductivityB") * T + d("LiquidThermalConductivityC") * T * T;
        EXPECT_NEAR(k / eq16(c.conductivity), 1.0, c.conductivityTol);
        // The B coefficient of this form is the critical temperature, so the surface tension A (1
        // - T/B)^N vanishes there. The heat of vaporisation below has the same shape.
        EXPECT_DOUBLE_EQ(d("SurfaceTensionB"), c.tc);
        const double sigma = d("SurfaceTensionA") * std::pow(1.0 - T / d("SurfaceTensionB"), d("SurfaceTensionN"));
        EXPECT_NEAR(sigma / eq16(c.tension), 1.0, c.tensionTol);
        EXPECT_DOUBLE_EQ(d("EnthalpyOfVapourizationB"), c.tc);
        const double hv =
            d("EnthalpyOfVapourizationA") * std::pow(1.0 - T / d("EnthalpyOfVapourizationB"), d("EnthalpyOfVapourizationN"));
        EXPECT_NEAR(hv / eq106(c.vaporisation, c.tc), 1.0, c.vaporisationTol);
        // The heat of vaporisation holds up to the critical point, as its classes read it.
        EXPECT_LT(d("EnthalpyOfVapourizationTmin"), T);
        EXPECT_DOUBLE_EQ(d("EnthalpyOfVapourizationTmax"), c.tc);
    }
}

// Loads the Peng-Robinson pair file and checks its definition record, its number of pairs and one
// known value.
TEST(GeneratedDatabase, PengRobinsonPairsLoadByCasNumber)
{
    const std::string folder = TOVDB_LIBRARY_FOLDER;
    KYRDataManager manager;
    // The keys come from the constants file, so it has to be read before the keyed pair file.
    ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
    ASSERT_TRUE(KYRDataManager::LoadBinaryDatabase(true, manager, folder + "/KYRPR.bin")) << manager.LastErrorText();
    ASSERT_EQ(manager.KijDefinitions().size(), 1u);
    const KijDefinitionRecord& def = manager.KijDefinitions()[0];
    // The definition describes the set: its name, the number and names of its panes and whether a
    // pair is symmetric. These values are kept as text, hence the comparison with "3" and "1".
    EXPECT_EQ(def.Name, "KYRPR");
    EXPECT_EQ(def.NumbPanes, "3");
    EXPECT_EQ(def.PaneNames, "Aij Bij Cij");
    EXPECT_EQ(def.SymType1, "1");
    EXPECT_EQ(manager.Binaries().size(), DataLines(std::string(TOVDB_SOURCE_FOLDER) + "/pr_kij.tsv"));
    // Methane / n-decane, 0.0411 in the public set.
    bool found = false;
    for (const BinaryRecord& b : manager.Binaries()) {
        EXPECT_EQ(b.Type1, "CASN");
        // In this symmetric set both directions carry the same text, not merely nearly equal
        // numbers.
        EXPECT_EQ(b.aij, b.aji);
        // The pair may be stored in either order, so both are accepted.
        if ((b.Name1 == "74-82-8" && b.Name2 == "124-18-5") || (b.Name1 == "124-18-5" && b.Name2 == "74-82-8")) {
            found = true;
            EXPECT_DOUBLE_EQ(CStrtod(b.aij.c_str()), 0.0411);
        }
    }
    EXPECT_TRUE(found);
}

// Every set here must load with a single definition of three panes; the SRK set alone has pairs,
// and its expected count is taken from the source table at run time.
TEST(GeneratedDatabase, SrkPairsLoadAndTheRedlichKwongFileHasNone)
{
    const std::string folder = TOVDB_LIBRARY_FOLDER;
    struct Case {
        const char* file;
        const char* name;
        size_t pairs;
    };
    const Case cases[] = {
        {"/KYRStdSRK.bin", "KYRStdSRK", DataLines(std::string(TOVDB_SOURCE_FOLDER) + "/srk_kij.tsv")},
        {"/KYRStdRK.bin", "KYRStdRK", 0},
        {"/KYRStdAPISRK.bin", "KYRStdAPISRK", 0},
        {"/KYRStdPRKij.bin", "KYRStdPRKij", 0},
        {"/KYRZSRK.bin", "KYRZSRK", 0},
    };
    for (const Case& c : cases) {
        // A new manager for each file, so that the counts below belong to that file alone.
        KYRDataManager manager;
        ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
        ASSERT_TRUE(KYRDataManager::LoadBinaryDatabase(true, manager, folder + c.file)) << manager.LastErrorText();
        ASSERT_EQ(manager.KijDefinitions().size(), 1u) << c.file;
        EXPECT_EQ(manager.KijDefinitions()[0].Name, c.name);
        EXPECT_EQ(manager.KijDefinitions()[0].NumbPanes, "3");
        EXPECT_EQ(manager.Binaries().size(), c.pairs) << c.file;
    }
}

}  // namespace

namespace {

// The water, translated and Huron-Vidal Peng-Robinson data sets ship with
// their panes and no pairs; the Huron-Vidal NRTL panes are not symmetric.
TEST(GeneratedDatabase, PairlessDataSetsLoadWithTheirPanes)
{
    const std::string folder = TOVDB_LIBRARY_FOLDER;
    // Pane count and symmetry flag as the text stored in the file; "1" marks a symmetric set and
    // "0" one whose two directions may differ.
    const struct {
        const char* name;
        const char* panes;
        const char* symmetry;
    } sets[] = {{"KYRAPRDensity", "2", "1"},
                {"KYRMathiasDensity", "2", "1"},
                {"KYRPRHVAij", "4", "0"},
                {"KYRWilsonTKIdeal", "3", "0"},
                {"sulfuriche", "4", "0"},
                {"KYRLKkij", "3", "1"},
                {"KYRLKPkij", "3", "0"},
                {"KYRBWRSkij", "3", "0"},
                {"kyrbwrskij", "3", "0"},
                {"KYRElectrolyteAPR", "3", "0"},
                {"KYRElectrolyteNRTL", "4", "0"},
                {"kyrsour", "3", "0"},
                {"KYRMargulesSour", "3", "0"},
                {"sulfuric", "4", "0"},
                {"sulfuricve", "4", "0"},
                {"sulfuricmie", "3", "0"},
                {"sulfuricke", "3", "0"},
                {"sulfuricsige", "3", "0"},
                {"kyrurea", "3", "0"},
                {"kyrrxnvol", "4", "0"},
                {"kyrurea5", "3", "0"},
                {"kyrurea5lm", "3", "0"},
                {"kyrurea5l", "4", "0"},
                {"kyrurea5he", "4", "0"},
                {"kyrurea5ve", "4", "0"},
                {"KYRTejaRiceViscosity", "2", "0"},
                {"KYRSimpleExcessVolume", "2", "0"}};
    for (const auto& set : sets) {
        KYRDataManager manager;
        ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
        ASSERT_TRUE(KYRDataManager::LoadBinaryDatabase(true, manager, folder + "/" + set.name + ".bin"))
            << set.name << " " << manager.LastErrorText();
        ASSERT_EQ(manager.KijDefinitions().size(), 1u) << set.name;
        // The name also tells apart KYRBWRSkij and kyrbwrskij, whose file names differ only in
        // case.
        EXPECT_EQ(manager.KijDefinitions()[0].Name, set.name);
        EXPECT_EQ(manager.KijDefinitions()[0].NumbPanes, set.panes) << set.name;
        // An empty pair list is the expected content here; the successful load and the definition
        // above show that the file was really read.
        EXPECT_TRUE(manager.Binaries().empty()) << set.name;
        EXPECT_EQ(manager.KijDefinitions()[0].SymType1, set.symmetry) << set.name;
    }
}

}  // namespace

namespace {

// Finds the record stored as (a, b) in that order; (b, a) does not match. The result is null when
// there is none, and the manager must outlive the pointer returned.
const BinaryRecord* FindPair(const KYRDataManager& manager, const std::string& a, const std::string& b)
{
    for (const BinaryRecord& r : manager.Binaries())
        if (r.Name1 == a && r.Name2 == b) return &r;
    return nullptr;
}

// The activity pair sets: one record per unordered pair holding both
// directions, in the panes of their classes.
TEST(GeneratedDatabase, ActivityPairSetsHoldBothDirections)
{
    const std::string folder = TOVDB_LIBRARY_FOLDER;
    const auto load = [&](const char* name, KYRDataManager& manager) {
        ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
        ASSERT_TRUE(KYRDataManager::LoadBinaryDatabase(true, manager, folder + "/" + name + ".bin")) << name;
    };
    // One manager per set, because the pair records are found by CAS number alone and the same
    // pair, ethanol and water, occurs in two of them.
    KYRDataManager nrtl, wilson, henry;
    load("KYRNRTLIdeal", nrtl);
    load("KYRWilsonIdeal", wilson);
    load("KYRHenry", henry);
    ASSERT_EQ(nrtl.KijDefinitions()[0].NumbPanes, "4");
    // Ethanol/water: b(ethanol, water) = -29.17 K, b(water, ethanol) = 624.87 K, alpha 0.2937.
    const BinaryRecord* ew = FindPair(nrtl, "64-17-5", "7732-18-5");
    ASSERT_NE(ew, nullptr);
    // The reverse order must not exist: both directions sit in the one record, as bij and bji, and
    // a second record would state the pair twice.
    EXPECT_EQ(FindPair(nrtl, "7732-18-5", "64-17-5"), nullptr);
    EXPECT_NEAR(CStrtod(ew->bij.c_str()), -29.1667, 1e-3);
    EXPECT_NEAR(CStrtod(ew->bji.c_str()), 624.868, 1e-3);
    // The a terms of this pair are zero, stored as the plain text "0"; its temperature dependence
    // lies in the b terms, and dij holds alpha.
    EXPECT_EQ(ew->aij, "0");
    EXPECT_NEAR(CStrtod(ew->dij.c_str()), 0.2937, 1e-12);
    const BinaryRecord* wew = FindPair(wilson, "64-17-5", "7732-18-5");
    ASSERT_NE(wew, nullptr);
    EXPECT_NEAR(CStrtod(wew->bij.c_str()), -192.381, 1e-3);
    EXPECT_NEAR(CStrtod(wew->aij.c_str()), 0.0, 0.05);  // our volumes against the databank's

    // Henry: methane in water, ln H (kPa) at 298.15 K about ln 4.0e6; the
    // rows that failed the check are not shipped.
    const BinaryRecord* ch4 = FindPair(henry, "74-82-8", "7732-18-5");
    ASSERT_NE(ch4, nullptr);
    const double T = 298.15;
    // Here the four slots are not two directions but the coefficients of one equation: ln H =
    // aij/T + aji ln T + bij T + bji. The logarithm is about 15.2 for methane, and the tolerance
    // admits H from 3.8e6 to 4.2e6 kPa.
    const double lnH = CStrtod(ch4->aij.c_str()) / T + CStrtod(ch4->aji.c_str()) * std::log(T) +
                       CStrtod(ch4->bij.c_str()) * T + CStrtod(ch4->bji.c_str());
    EXPECT_NEAR(std::exp(lnH), 4.0e6, 0.2e6);
    // These gases must have no record with water, so adding one to the shipped table fails here.
    for (const char* gas : {"1333-74-0", "7727-37-9", "7440-01-9", "7553-56-2", "78-79-5"})
        EXPECT_EQ(FindPair(henry, gas, "7732-18-5"), nullptr) << gas;
}

}  // namespace
