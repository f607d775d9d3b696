#include "tovdb/TovdbWriter.h"

#include <gtest/gtest.h>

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

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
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
        if (cells.empty() || cells[0] != name) continue;
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        return row;
    }
    return {};
}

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
    ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
    manager.SetRecordKind("ReaderFormat");
    manager.SetKeyed(true);
    ASSERT_TRUE(ProcessXMLFile(manager, folder + "/ReaderFormat.bin")) << manager.LastErrorText();
    ASSERT_TRUE(KYRDataManager::LoadIndexedDatabase(BuildDatabaseKey(), manager, folder + "/kyrpure"));
}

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
    ASSERT_EQ(manager.KeyTable().size(), std::size(keyed));
    for (const char* name : keyed) {
        const std::string key = manager.GetFileKey(name);
        EXPECT_FALSE(key.empty()) << name;
        EXPECT_EQ(key, tov::TovdbFileKey(name)) << name;
    }
    EXPECT_NE(tov::TovdbFileKey("ReaderFormat.bin"), tov::TovdbFileKey("KYRPR.bin"));

    // The keyed files are stored scrambled: the XML declaration is not legible.
    std::ifstream in(out.Path() / "ReaderFormat.bin", std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_NE(head, "<?xml");
}

struct BadSource {
    const char* label;
    const char* compounds;  // nullptr: no file
    const char* pairs;
    const char* errorPart;
    const char* srkPairs = "CAS1\tCAS2\tkij\tSource\n";  // nullptr: no file
};

TEST(TovdbWriter, BadSourceTablesFailWithAMessage)
{
    const char* header = "Name\tFormula\tCASN\tIdentificationNumber\tCriticalTemperature\tSynonyms\n";
    const std::string good = std::string(header) + "Methane\tCH4\t74-82-8\t1\t190.56\t\n";
    const std::string ragged = std::string(header) + "Methane\tCH4\t74-82-8\t1\n";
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
        tov::test::TempFolder source("tovdb-src");
        tov::test::TempFolder out("tovdb-out");
        if (c.compounds != nullptr) std::ofstream(source.Path() / "compounds.tsv") << c.compounds;
        if (c.pairs != nullptr) std::ofstream(source.Path() / "pr_kij.tsv") << c.pairs;
        if (c.srkPairs != nullptr) std::ofstream(source.Path() / "srk_kij.tsv") << c.srkPairs;
        for (const char* file : {"unifac_subgroups.tsv", "unifac_interactions.tsv", "joback_groups.tsv",
                                 "elements.tsv", "nrtl_pairs.tsv", "wilson_pairs.tsv", "henry_pairs.tsv",
                                 "uniquac_pairs.tsv"})
            fs::copy_file(fs::path(TOVDB_SOURCE_FOLDER) / file, source.Path() / file);
        std::string error;
        EXPECT_FALSE(tov::WriteTovDatabase(source.Path().string(), out.Path().string(), error)) << c.label;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.label << ": " << error;
    }
}

TEST(TovdbWriter, UnwritableOutputFolderFails)
{
    std::string error;
    EXPECT_FALSE(tov::WriteTovDatabase(TOVDB_SOURCE_FOLDER, "/nonexistent-tovdb-folder/x", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// The files the build wrote beside the library.
class GeneratedDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { LoadGenerated(TOVDB_LIBRARY_FOLDER, manager_); }

    double Value(const char* keyword, const char* compound)
    {
        const std::int32_t index = manager_.FindCompound(compound);
        EXPECT_GE(index, 0) << compound;
        return index < 0 ? -12321.0 : manager_.GetCompoundDouble(keyword, index);
    }

    KYRDataManager manager_;
};

TEST_F(GeneratedDatabaseTest, IndexedFieldsHaveTheFirstFiveIds)
{
    const char* const keywords[] = {"Name", "CASN", "Formula", "Alias", "IdentificationNumber"};
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(manager_.GetFieldId(keywords[i]), i) << keywords[i];
    EXPECT_EQ(manager_.GetFieldType("IdentificationNumber"), 1);
    EXPECT_EQ(manager_.GetFieldType("CriticalTemperature"), 2);
    EXPECT_EQ(manager_.GetFieldType("UNIFACStructure"), 0);
    // Every dictionary position is unique.
    std::map<std::string, std::string> byPosition;
    for (const ReaderFormatEntry& e : manager_.FieldDictionary())
        EXPECT_TRUE(byPosition.emplace(e.Position, e.TovKeyword).second) << e.TovKeyword << " at " << e.Position;
}

TEST_F(GeneratedDatabaseTest, EveryMappedNameHasItsOwnEntry)
{
    EXPECT_GT(manager_.GetFieldId("PengRobinsonMathiasCopemanA"), 4);
    EXPECT_EQ(manager_.GetFieldType("PengRobinsonMathiasCopemanA"), 2);
    EXPECT_EQ(manager_.GetFieldType("LiquidThermalConductivityEqType"), 1);
    EXPECT_EQ(manager_.GetFieldType("GammaNormalization"), 1);
    EXPECT_EQ(manager_.GetFieldType("CreationInfo"), 0);
    std::set<std::int32_t> positions;
    for (std::span<const char* const> names : {MappingStringNames(), MappingLongNames(), MappingDoubleNames()})
        for (const char* name : names) {
            const std::int32_t id = manager_.GetFieldId(name);
            EXPECT_GE(id, 0) << name;
            EXPECT_TRUE(positions.insert(id).second) << name << " shares position " << id;
        }
    // A name without a column of the shipped table stays absent, to be estimated.
    const std::int32_t methane = manager_.FindCompound("Methane");
    ASSERT_GE(methane, 0);
    EXPECT_EQ(manager_.GetCompoundDouble("PengRobinsonMathiasCopemanA", methane), -12321.0);
}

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
        const std::string text = SourceRow(c.compound)[c.keyword];
        ASSERT_FALSE(text.empty()) << c.compound << " " << c.keyword;
        EXPECT_DOUBLE_EQ(Value(c.keyword, c.compound), CStrtod(text.c_str())) << c.compound << " " << c.keyword;
    }
    const std::int32_t water = manager_.FindCompound("7732-18-5");
    ASSERT_GE(water, 0);
    EXPECT_EQ(manager_.GetCompoundString("Name", water), "Water");
    EXPECT_EQ(manager_.GetCompoundString("Formula", water), "H2O");
    EXPECT_EQ(manager_.GetCompoundLong("IdentificationNumber", water), 1);
    EXPECT_EQ(manager_.GetCompoundString("UNIFACStructure", water), "1 17");
    // An empty source cell is a field the compound lacks, not a zero.
    EXPECT_EQ(manager_.GetCompoundString("RON", water), "");
}

TEST_F(GeneratedDatabaseTest, SynonymsAreSeparatePairs)
{
    const std::map<std::string, std::string> helium = SourceRow("Helium");
    ASSERT_EQ(helium.at("Synonyms"), "helium-4; atomic helium; p-helium; o-helium");
    const std::int32_t id = 3;
    ASSERT_EQ(manager_.GetNumberOfSynonyms(id), 4);
    EXPECT_EQ(manager_.GetCompoundSynonym(id, 0), "helium-4");
    EXPECT_EQ(manager_.GetCompoundSynonym(id, 3), "o-helium");
}

TEST(GeneratedDatabase, PengRobinsonPairsLoadByCasNumber)
{
    const std::string folder = TOVDB_LIBRARY_FOLDER;
    KYRDataManager manager;
    ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
    ASSERT_TRUE(KYRDataManager::LoadBinaryDatabase(true, manager, folder + "/KYRPR.bin")) << manager.LastErrorText();
    ASSERT_EQ(manager.KijDefinitions().size(), 1u);
    const KijDefinitionRecord& def = manager.KijDefinitions()[0];
    EXPECT_EQ(def.Name, "KYRPR");
    EXPECT_EQ(def.NumbPanes, "3");
    EXPECT_EQ(def.PaneNames, "Aij Bij Cij");
    EXPECT_EQ(def.SymType1, "1");
    EXPECT_EQ(manager.Binaries().size(), DataLines(std::string(TOVDB_SOURCE_FOLDER) + "/pr_kij.tsv"));
    // Methane / n-decane, 0.0411 in the public set.
    bool found = false;
    for (const BinaryRecord& b : manager.Binaries()) {
        EXPECT_EQ(b.Type1, "CASN");
        EXPECT_EQ(b.aij, b.aji);
        if ((b.Name1 == "74-82-8" && b.Name2 == "124-18-5") || (b.Name1 == "124-18-5" && b.Name2 == "74-82-8")) {
            found = true;
            EXPECT_DOUBLE_EQ(CStrtod(b.aij.c_str()), 0.0411);
        }
    }
    EXPECT_TRUE(found);
}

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
    const struct {
        const char* name;
        const char* panes;
        const char* symmetry;
    } sets[] = {{"KYRAPRKij", "3", "1"},
                {"KYRAPRDensity", "2", "1"},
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
        EXPECT_EQ(manager.KijDefinitions()[0].Name, set.name);
        EXPECT_EQ(manager.KijDefinitions()[0].NumbPanes, set.panes) << set.name;
        EXPECT_TRUE(manager.Binaries().empty()) << set.name;
        EXPECT_EQ(manager.KijDefinitions()[0].SymType1, set.symmetry) << set.name;
    }
}

}  // namespace

namespace {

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
    KYRDataManager nrtl, wilson, henry;
    load("KYRNRTLIdeal", nrtl);
    load("KYRWilsonIdeal", wilson);
    load("KYRHenry", henry);
    ASSERT_EQ(nrtl.KijDefinitions()[0].NumbPanes, "4");
    // Ethanol/water: b(ethanol, water) = -29.17 K, b(water, ethanol) = 624.87 K, alpha 0.2937.
    const BinaryRecord* ew = FindPair(nrtl, "64-17-5", "7732-18-5");
    ASSERT_NE(ew, nullptr);
    EXPECT_EQ(FindPair(nrtl, "7732-18-5", "64-17-5"), nullptr);
    EXPECT_NEAR(CStrtod(ew->bij.c_str()), -29.1667, 1e-3);
    EXPECT_NEAR(CStrtod(ew->bji.c_str()), 624.868, 1e-3);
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
    const double lnH = CStrtod(ch4->aij.c_str()) / T + CStrtod(ch4->aji.c_str()) * std::log(T) +
                       CStrtod(ch4->bij.c_str()) * T + CStrtod(ch4->bji.c_str());
    EXPECT_NEAR(std::exp(lnH), 4.0e6, 0.2e6);
    for (const char* gas : {"1333-74-0", "7727-37-9", "7440-01-9", "7553-56-2", "78-79-5"})
        EXPECT_EQ(FindPair(henry, gas, "7732-18-5"), nullptr) << gas;
}

}  // namespace
