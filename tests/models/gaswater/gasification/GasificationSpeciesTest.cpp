/*
 * Checks the built-in species text and the fixed element tables against each other and against
 * written-out reference values. Each test parses its own copy of the text and then resolves the
 * atomic weights, because the expected weights and molecular weights are there only after that
 * second step. The records come in one fixed order, 31 elements followed by 34 compounds, and both
 * tests index by position, so a record inserted in the middle shifts the expectations behind it.
 * The element tables share the index of the first 31 records, which lets names, oxides, factors
 * and oxygen counts be compared row by row.
 */
#include "models/gaswater/gasification/GasificationSpecies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/gaswater/gasification/ElementOxideTable.h"

namespace {

// A fresh parse of the built-in text: the process-wide table changes WATER
// for the duration of the process once a request ran.
std::vector<GasificationSpecies> Parsed()
{
    std::vector<GasificationSpecies> records = ElementOxideTable::Load(ElementOxideTable::BuiltInText());
    ResolveSpeciesElementWeights(records);
    return records;
}

TEST(ElementOxideTable, RecordsAndTables)
{
    const std::vector<GasificationSpecies> records = Parsed();
    // 31 element records plus 34 compounds. An ASSERT, because the fixed indices used below would
    // run past the end of a shorter list.
    ASSERT_EQ(records.size(), 65u);
    EXPECT_EQ(records[0].name, "gCARBON");
    EXPECT_EQ(records[0].formationEnthalpy, 0.0);
    // -1 marks "not found", so the check after the loop stops the test before the value is turned
    // into an index.
    int dioxide = -1, molybdenum = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].name == "CARBON DIOXIDE") dioxide = static_cast<int>(i);
        if (records[i].name == "gMOLYBDENUM(IV) OXIDE") ++molybdenum;
    }
    ASSERT_GE(dioxide, 0) << "underscores become blanks";
    const GasificationSpecies& co2 = records[static_cast<size_t>(dioxide)];
    EXPECT_EQ(co2.formationEnthalpy, -393500.0);
    ASSERT_EQ(co2.elements.size(), 2u);
    EXPECT_EQ(co2.elements[0].atomicWeight, 12.0107);
    EXPECT_EQ(co2.elements[1].atomicWeight, 15.9994);
    EXPECT_EQ(co2.elements[1].count, 2.0);
    // The text holds this record twice and the parser keeps both, so a species name is not a
    // unique key and a lookup by name has to settle for one of them.
    EXPECT_EQ(molybdenum, 2);
    const GasificationSpecies& clo = records[35];
    EXPECT_EQ(clo.name, "CHLORINE MONOXIDE");
    // Both the leading plus sign and the signed exponent of the source number have to be parsed.
    EXPECT_EQ(clo.formationEnthalpy, 80300.0) << "+8.0300E+4";

    // Each of these two tables has one entry past the last element, "q" for the symbols and -1 for
    // the weights, so the index kElementCount can still be read here.
    EXPECT_STREQ(ElementOxideTable::Symbols()[ElementOxideTable::kElementCount], "q");
    EXPECT_EQ(ElementOxideTable::AtomicWeights()[ElementOxideTable::kElementCount], -1.0);
    EXPECT_STREQ(ElementOxideTable::ElementNames()[17], "gIRON");
    EXPECT_STREQ(ElementOxideTable::OxideNames()[17], "gDIIRON TRIOXIDE");
    // The factor is the share of oxide formed per element atom: Fe2O3 holds two iron atoms, so one
    // atom gives 0.5 of it.
    EXPECT_EQ(ElementOxideTable::OxideFactors()[17], 0.5);
    EXPECT_EQ(ElementOxideTable::OxideOxygenCounts()[17], 3);
    // An element without a combustion product has an empty oxide name and an oxygen count of -1,
    // which keeps it apart from a real count of zero.
    EXPECT_STREQ(ElementOxideTable::OxideNames()[2], "");
    EXPECT_EQ(ElementOxideTable::OxideOxygenCounts()[2], -1);
    EXPECT_EQ(ElementOxideTable::AtomicWeight("Ca"), 40.078);
    // An unknown symbol gives the same -1 as the end entry of the weight table.
    EXPECT_EQ(ElementOxideTable::AtomicWeight("Xx"), -1.0);
    // Every element name meets a record of the table by name, and every
    // combustion product (but oxygen's) is a species whose oxygen count is
    // the table's.
    for (int i = 0; i < ElementOxideTable::kElementCount; ++i) {
        EXPECT_EQ(records[static_cast<size_t>(i)].name, ElementOxideTable::ElementNames()[i]);
        const std::string product = ElementOxideTable::OxideNames()[i];
        // Without a product there is no species to look up, and the -1 oxygen count would match
        // nothing.
        if (product.empty()) continue;
        // The first record of that name wins, which matters for the molybdenum oxide that occurs
        // twice.
        const GasificationSpecies* p = nullptr;
        for (const GasificationSpecies& r : records)
            if (p == nullptr && r.name == product) p = &r;
        ASSERT_NE(p, nullptr) << product;
        double oxygen = 0.0, own = 0.0;
        for (const SpeciesElement& e : p->elements) {
            if (e.symbol == "O") oxygen = e.count;
            // The element's own symbol is read from its record at the same index, so this line
            // relies on the name check at the top of the loop.
            if (e.symbol == records[static_cast<size_t>(i)].elements[0].symbol) own = e.count;
        }
        EXPECT_EQ(oxygen, ElementOxideTable::OxideOxygenCounts()[i]) << product;
        // For iron 2 * 0.5 = 1. A factor that does not fit the number of element atoms in the
        // formula shows up here.
        EXPECT_EQ(own * ElementOxideTable::OxideFactors()[i], 1.0) << product << ": one atom per product share";
    }
}

// The 34 compound species with their formation enthalpies (kJ/kmol) and
// formulas, in table order, as the gasification commands use them.
TEST(GasificationSpecies, CompoundRecordsAndFormulas)
{
    struct Row {
        const char* name;
        double hf;
        const char* formula;
    } rows[] = {
        {"WATER", -284579.19, "H2O"}, {"CARBON DIOXIDE", -393500.0, "CO2"}, {"NITROGEN DIOXIDE", 34192.53, "NO2"},
        {"SULFUR DIOXIDE", -296805.72, "SO2"}, {"CHLORINE MONOXIDE", 80300.0, "Cl2O"},
        {"gDILITHIUM OXIDE", -597900.0, "Li2O"}, {"gDISODIUM OXIDE", -414200.0, "Na2O"},
        {"gDIPOTASSIUM OXIDE", -361500.0, "K2O"}, {"gSCANDIUM(III) TRIOXIDE", -1908800.0, "Sc2O3"},
        {"gTHORIUM DIOXIDE", -1226400.0, "ThO2"}, {"gTITANIUM DIOXIDE", -1865200.0, "TiO2"},
        {"gVANADIUM(V) OXIDE", -1218800.0, "V2O5"}, {"gCHROMIUM(III) TRIOXIDE", -598000.0, "Cr2O3"},
        {"gMOLYBDENUM(IV) OXIDE", -588900.0, "MoO2"}, {"gIRON MONOOXIDE", -272000.0, "FeO"},
        {"gDIIRON TRIOXIDE", -824200.0, "Fe2O3"}, {"gTRIIRON TETRAOXIDE", -1118400.0, "Fe3O4"},
        {"gALUMINUM OXIDE", -1675700.0, "Al2O3"}, {"gGALLIUM(III) TRIOXIDE", -1089100.0, "Ga2O3"},
        {"gMOLYBDENUM(IV) OXIDE", -588900.0, "MoO2"}, {"gDIARSENIC OXIDE", -456476.7, "As2O3"},
        {"gSILICON DIOXIDE", -910700.0, "SiO2"}, {"gDIPHOSPHOROUS PENTOXIDE", -1756979.0, "P2O5"},
        {"gSELENIUM DIOXIDE", -225400.0, "SeO2"}, {"gMAGNESIUM OXIDE", -601600.0, "MgO"},
        {"gCALCIUM OXIDE", -634900.0, "CaO"}, {"gCALCIUM CARBONATE", -1207600.0, "CaCO3"},
        {"gCADMIUM OXIDE", -258350.0, "CdO"}, {"gMANGANESE OXIDE", -385442.15, "MnO"},
        {"gLEAD OXIDE", -219408.92, "PbO"}, {"gTIN OXIDE", -280710.05, "SnO"}, {"gCOPPER OXIDE", -156060.19, "CuO"},
        {"gNICKEL OXIDE", -239879.50, "NiO"}, {"gZINC OXIDE", -350460.16, "ZnO"},
    };
    const std::vector<GasificationSpecies> records = Parsed();
    // Ties the length of the expected list to the parse before records[31 + i] is read. A new
    // compound needs a row here at the same position.
    ASSERT_EQ(records.size(), 31u + std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const GasificationSpecies& s = records[31 + i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(s.name, rows[i].name);
        // Exact comparison: the parser has to arrive at the same double as the literal in the row.
        EXPECT_EQ(s.formationEnthalpy, rows[i].hf);
        // Symbols follow in record order and a count of one is not written, so carbon 1 and oxygen
        // 2 give "CO2".
        EXPECT_EQ(SpeciesFormulaText(s), rows[i].formula);
    }
    EXPECT_NEAR(SpeciesMolecularWeight(records[31]), 2 * 1.00794 + 15.9994, 1e-12);
    // A species without elements is an empty sum and gives zero, not an error mark.
    EXPECT_EQ(SpeciesMolecularWeight(GasificationSpecies{}), 0.0);
    // A symbol outside the element table keeps its weight.
    std::vector<GasificationSpecies> odd = ElementOxideTable::Load("Odd_one 1.0 Xx 2 q");
    // Set to 7 before resolving, so that a kept weight can be told from one overwritten with the
    // -1 that the lookup gives for "Xx".
    odd[0].elements[0].atomicWeight = 7.0;
    ResolveSpeciesElementWeights(odd);
    EXPECT_EQ(odd[0].name, "Odd one");
    EXPECT_EQ(odd[0].elements[0].atomicWeight, 7.0);
    EXPECT_EQ(SpeciesFormulaText(odd[0]), "Xx2");
}

}  // namespace
