/*
 * Checks the reader of a text database of enthalpy and Gibbs energy ranges, the evaluation of
 * those ranges, and a fixed table of elements and oxides. A short literal first shows how each
 * kind of word is read. The shipped database is then loaded once for its suite and shared by the
 * tests, which only read it. They test it against itself, since enthalpy follows from the Gibbs
 * energy and its slope, and against NASA polynomials parsed from a separate data file.
 */
#include "reactions/G2Database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "reactions/ElementOxideTable.h"

namespace {

// Carbon dioxide's first ranges as the text format writes them, behind a
// hydrogen header with an empty phase.
const char* const kFixture =
    "BeginG2Database BeginVersion 1 EndVersion "
    "BeginComponent Hydrogen 1333-74-0 N FACT6.1 BeginFormation 1333-74-0 1 G 1333-74-0 -0.5 G 1333-74-0 -0.5 G "
    "EndFormation BeginPhase h2 G -12321 EndPhase EndComponent "
    "BeginComponent CarbonDioxide 124-38-9 N FACT6.1 BeginFormation 124-38-9 1 G 7440-44-0 -1 S 7782-44-7 -1 G "
    "EndFormation BeginPhase Gas G -12321 "
    "BeginRangeH -426583.547 103.344603 -2.371303142E-03 0 0 0 0 40249.0444 11004.7406 -3496.57447 0 0 0 0 298 1900 "
    "EndRangeH "
    "BeginRangeG -415578.806 642.767934 2.371303142E-03 0 0 0 0 20124.5222 11004.7406 -6993.14893 0 -103.344603 0 0 "
    "0 298 1900 EndRangeG EndPhase EndComponent "
    "BeginComponent Aluminium 7429-90-5 M X BeginFormation 7429-90-5 1 Q EndFormation BeginPhase fcc S <Density> "
    "EndPhase EndComponent EndG2Database";

TEST(G2Database, ReadsTheTextFormat)
{
    G2Database db;
    G2Database::ReadText(db, kFixture);
    EXPECT_EQ(db.version, 1);
    ASSERT_EQ(db.componentCount, 3);
    const G2Component& h2 = db.components[0];
    EXPECT_EQ(h2.name, "Hydrogen");
    EXPECT_EQ(h2.cas, "1333-74-0");
    // The first entry is the component itself with coefficient 1; the two others are the elements
    // it forms from, here hydrogen gas twice at -0.5.
    ASSERT_EQ(h2.formation.size(), 3u);
    EXPECT_EQ(h2.formation[1].coefficient, -0.5);
    EXPECT_EQ(h2.formation[1].state, 0);
    // The reader turns a CAS number into the index of the component that carries it, and
    // hydrogen's own is 0.
    EXPECT_EQ(h2.formation[1].component, 0);
    const G2Component& co2 = db.components[1];
    // A CAS number that none of the components carries leaves -12321 as its index.
    EXPECT_EQ(co2.formation[1].component, -12321) << "no carbon in the fixture";
    // The state letter becomes a number: G gives 0 and S gives 2, while an unknown letter such as
    // the Q further down gives -12321.
    EXPECT_EQ(co2.formation[1].state, 2);
    // One phase block holding an H range and a G range fills one entry in each of the two lists.
    ASSERT_EQ(co2.enthalpyPhases.size(), 1u);
    ASSERT_EQ(co2.gibbsPhases.size(), 1u);
    const double T = 298.15;
    const double H = co2.enthalpyPhases[0].ranges[0].Evaluate(T);
    const double G = co2.gibbsPhases[0].ranges[0].Evaluate(T);
    EXPECT_NEAR(H, -393522.0, 0.05);
    EXPECT_NEAR(G, -457264.98, 0.05);
    // The entropy ties both curves together: (-393522 + 457264.98) / 298.15 = 213.795 J/(mol K).
    // An error in either range would show here.
    EXPECT_NEAR((H - G) / T, 213.795, 5e-4);
    EXPECT_EQ(co2.enthalpyPhases[0].lowestTmin, 298.0);
    EXPECT_EQ(co2.enthalpyPhases[0].highestIndex, 0);
    EXPECT_EQ(h2.enthalpyPhases[0].lowestIndex, -1) << "a phase without ranges";
    const G2Component& al = db.components[2];
    EXPECT_FALSE(al.flag) << "only Y reads true";
    EXPECT_EQ(al.enthalpyPhases[0].density, 0.0) << "a word that is not a number";
    EXPECT_EQ(al.formation[0].state, -12321);
}

// Derivative of the Gibbs polynomial, term by term. It fixes what each coefficient multiplies:
// c[1] to c[5] go with T to T^5, c[6] with T^7, c[7] with 1/T, c[8] with ln T, c[9] with the
// square root, c[10] with T^1.5, c[11] with T ln T, and the last three with T^-2, T^-3 and T^-9.
// The constant c[0] drops out. Keep it in step with G2GibbsRange::Evaluate.
double GibbsSlope(const G2GibbsRange& r, double T)
{
    const double* c = r.c;
    return c[1] + 2 * c[2] * T + 3 * c[3] * T * T + 4 * c[4] * std::pow(T, 3) + 5 * c[5] * std::pow(T, 4) +
           7 * c[6] * std::pow(T, 6) - c[7] / (T * T) + c[8] / T + 0.5 * c[9] / std::sqrt(T) +
           1.5 * c[10] * std::sqrt(T) + c[11] * (std::log(T) + 1.0) - 2 * c[12] / std::pow(T, 3) -
           3 * c[13] / std::pow(T, 4) - 9 * c[14] / std::pow(T, 10);
}

class ShippedG2Database : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Reading happens once for the whole suite, so tests must leave the database unchanged.
        db = new G2Database;
        G2Database::Read(*db);
    }
    static void TearDownTestSuite() { delete db; }
    // Returns the first match or null; the pointer is good until the suite is torn down.
    static const G2Component* Find(const std::string& cas)
    {
        for (const G2Component& c : db->components)
            if (c.cas == cas) return &c;
        return nullptr;
    }
    static G2Database* db;
};

G2Database* ShippedG2Database::db = nullptr;

TEST_F(ShippedG2Database, EveryRangeIsThermodynamicallyConsistent)
{
    EXPECT_EQ(db->version, 1);
    ASSERT_GT(db->componentCount, 40);
    int ranges = 0;
    for (const G2Component& c : db->components) {
        // The lists are walked with one index below, so unequal lengths must stop the test here.
        ASSERT_EQ(c.enthalpyPhases.size(), c.gibbsPhases.size()) << c.name;
        // In the shipped data each element of a formation reaction must itself be a component.
        for (const G2FormationEntry& e : c.formation) EXPECT_GE(e.component, 0) << c.name << " " << e.cas;
        for (size_t p = 0; p < c.enthalpyPhases.size(); ++p) {
            const auto& hp = c.enthalpyPhases[p];
            const auto& gp = c.gibbsPhases[p];
            ASSERT_EQ(hp.ranges.size(), gp.ranges.size()) << c.name;
            ASSERT_FALSE(hp.ranges.empty()) << c.name << " " << hp.name;
            for (size_t r = 0; r < hp.ranges.size(); ++r) {
                // Both ends of a range are tried, where high and low powers of T weigh most.
                for (const double T : {hp.ranges[r].Tmin(), hp.ranges[r].Tmax()}) {
                    const double H = hp.ranges[r].Evaluate(T);
                    const double G = gp.ranges[r].Evaluate(T);
                    // Gibbs-Helmholtz: H = G - T dG/dT. For a term c/T this gives 2c/T, which is
                    // why carbon dioxide's 20124.5222 in the G range of the fixture stands as
                    // 40249.0444 in its H range.
                    const double fromG = G - T * GibbsSlope(gp.ranges[r], T);
                    EXPECT_NEAR(H, fromG, 1e-6 * std::max(std::fabs(H), std::fabs(G))) << c.name << " " << T;
                }
                ++ranges;
            }
        }
    }
    // Guards against a loop that passes because it found little to check.
    EXPECT_GT(ranges, 100);
}

// The NASA nine-coefficient records the library carries for its gases.
struct NasaInterval {
    // Bounds in kelvin, then the factors of T^-2 to T^4 in the heat capacity, then the integration
    // constants of enthalpy (b1) and entropy (b2).
    double lo, hi, a[7], b1, b2;
};

// Reads records made of a KEY line with the CAS number, a name line, a header whose first two
// columns count the intervals, and three lines for each interval. A file that cannot be opened
// gives an empty map, which the caller asserts against.
std::map<std::string, std::vector<NasaInterval>> ReadNasaRecords()
{
    std::map<std::string, std::vector<NasaInterval>> out;
    std::ifstream in(std::string(TOVPKG_SOURCE_DATA_DIR) + "/nasa9/nasa9_records.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("KEY ", 0) != 0) continue;
        const std::string cas = line.substr(4);
        std::string name, head;
        std::getline(in, name);
        std::getline(in, head);
        const int count = std::stoi(head.substr(0, 2));
        for (int n = 0; n < count; ++n) {
            std::string l1, l2, l3;
            std::getline(in, l1);
            std::getline(in, l2);
            std::getline(in, l3);
            NasaInterval iv{};
            // Fields are cut by column and not by blanks, since neighbouring numbers in this
            // format may touch.
            iv.lo = std::stod(l1.substr(0, 11));
            iv.hi = std::stod(l1.substr(11, 10));
            for (int k = 0; k < 5; ++k) iv.a[k] = std::stod(l2.substr(16 * k, 16));
            iv.a[5] = std::stod(l3.substr(0, 16));
            iv.a[6] = std::stod(l3.substr(16, 16));
            // The field in columns 32 to 47 is passed over, so b1 starts at 48.
            iv.b1 = std::stod(l3.substr(48, 16));
            iv.b2 = std::stod(l3.substr(64, 16));
            out[cas].push_back(iv);
        }
    }
    return out;
}

TEST_F(ShippedG2Database, GasesMatchTheirNasaRecords)
{
    constexpr double R = 8.314472;
    const auto nasa = ReadNasaRecords();
    ASSERT_FALSE(nasa.empty());
    int compared = 0;
    for (const auto& [cas, intervals] : nasa) {
        const G2Component* c = Find(cas);
        if (c == nullptr) continue;
        int gas = -1;
        for (size_t p = 0; p < c->enthalpyPhases.size(); ++p)
            if (c->enthalpyPhases[p].state == 0) gas = static_cast<int>(p);
        if (gas < 0) continue;
        for (const double T : {298.15, 1000.0}) {
            const NasaInterval* iv = nullptr;
            // Bounds are inclusive at both ends, so 1000 K can lie in two intervals; the first one
            // listed is taken.
            for (const auto& i : intervals)
                if (iv == nullptr && i.lo <= T && T <= i.hi) iv = &i;
            int r = -1;
            const auto& hp = c->enthalpyPhases[static_cast<size_t>(gas)];
            for (size_t k = 0; k < hp.ranges.size(); ++k)
                if (r < 0 && hp.ranges[k].Tmin() <= T && T <= hp.ranges[k].Tmax()) r = static_cast<int>(k);
            // Most ranges of the 2021 edition start at 300 K: below, the lowest range serves.
            if (r < 0 && T < hp.lowestTmin) r = hp.lowestIndex;
            ASSERT_TRUE(iv != nullptr && r >= 0) << c->name << " " << T;
            const double* a = iv->a;
            // The usual H/(RT) polynomial multiplied through by T, which leaves b1 standing alone.
            const double H = R * (-a[0] / T + a[1] * std::log(T) + a[2] * T + a[3] * T * T / 2 +
                                  a[4] * std::pow(T, 3) / 3 + a[5] * std::pow(T, 4) / 4 + a[6] * std::pow(T, 5) / 5 +
                                  iv->b1);
            const double S = R * (-a[0] / (2 * T * T) - a[1] / T + a[2] * std::log(T) + a[3] * T +
                                  a[4] * T * T / 2 + a[5] * std::pow(T, 3) / 3 + a[6] * std::pow(T, 4) / 4 + iv->b2);
            const double h = hp.ranges[static_cast<size_t>(r)].Evaluate(T);
            const double g = c->gibbsPhases[static_cast<size_t>(gas)].ranges[static_cast<size_t>(r)].Evaluate(T);
            // Elements have an enthalpy near zero at 298.15 K, where a purely relative tolerance
            // would vanish. R T, about 2479 J/mol there, sets the floor.
            EXPECT_NEAR(h, H, 1e-9 * std::max(std::fabs(H), R * T)) << c->name << " " << T;
            EXPECT_NEAR((h - g) / T, S, 1e-9 * std::fabs(S)) << c->name << " " << T;
            ++compared;
        }
    }
    // Unmatched gases are skipped silently above, so this asks for at least eight gases at two
    // temperatures.
    EXPECT_GE(compared, 16) << "the gases of both tables";
}

TEST_F(ShippedG2Database, WaterHasThreePhasesAndIronItsFlag)
{
    const G2Component* water = Find("7732-18-5");
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->enthalpyPhases.size(), 3u);
    EXPECT_EQ(water->enthalpyPhases[0].name, "Ice");
    EXPECT_EQ(water->enthalpyPhases[0].density, 0.917);
    EXPECT_EQ(water->enthalpyPhases[2].name, "Steam");
    EXPECT_EQ(water->enthalpyPhases[2].density, -12321.0);
    // Liquid water at 298.15 K: the formation basis gives its enthalpy of formation.
    EXPECT_NEAR(water->enthalpyPhases[1].ranges[0].Evaluate(298.15), -285830.0, 20.0);
    const G2Component* iron = Find("7439-89-6");
    ASSERT_NE(iron, nullptr);
    EXPECT_FALSE(iron->flag) << "iron's flag word is M";
    const G2Component* chromium = Find("7440-47-3");
    ASSERT_NE(chromium, nullptr);
    EXPECT_TRUE(chromium->flag);
}

TEST(ElementOxideTable, RecordsAndTables)
{
    const auto& records = ElementOxideTable::Records();
    ASSERT_EQ(records.size(), 65u);
    EXPECT_EQ(records[0].name, "gCARBON");
    EXPECT_EQ(records[0].value, 0.0);
    int dioxide = -1, molybdenum = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].name == "CARBON DIOXIDE") dioxide = static_cast<int>(i);
        if (records[i].name == "gMOLYBDENUM(IV) OXIDE") ++molybdenum;
    }
    ASSERT_GE(dioxide, 0) << "underscores become blanks";
    const ElementOxideRecord& co2 = records[static_cast<size_t>(dioxide)];
    EXPECT_EQ(co2.value, -393500.0);
    ASSERT_EQ(co2.elements.size(), 2u);
    EXPECT_EQ(co2.elements[0].weight, 12.0107);
    EXPECT_EQ(co2.elements[1].weight, 15.9994);
    EXPECT_EQ(co2.elements[1].count, 2.0);
    // Two records share this name, so a lookup by name alone cannot tell them apart.
    EXPECT_EQ(molybdenum, 2);
    const ElementOxideRecord& clo = records[35];
    EXPECT_EQ(clo.name, "CHLORINE MONOXIDE");
    EXPECT_EQ(clo.value, 80300.0) << "+8.0300E+4";

    // The arrays have one closing entry past kElementCount, with symbol q and weight -1.0, the
    // same weight an unknown symbol gets below.
    EXPECT_STREQ(ElementOxideTable::Symbols()[ElementOxideTable::kElementCount], "q");
    EXPECT_EQ(ElementOxideTable::AtomicWeights()[ElementOxideTable::kElementCount], -1.0);
    EXPECT_STREQ(ElementOxideTable::ElementNames()[17], "gIRON");
    EXPECT_STREQ(ElementOxideTable::OxideNames()[17], "gDIIRON TRIOXIDE");
    // One iron atom makes half a unit of Fe2O3, hence 0.5.
    EXPECT_EQ(ElementOxideTable::OxideFactors()[17], 0.5);
    EXPECT_STREQ(ElementOxideTable::OxideNames()[2], "");
    EXPECT_EQ(ElementOxideTable::AtomicWeight("Ca"), 40.078);
    EXPECT_EQ(ElementOxideTable::AtomicWeight("Xx"), -1.0);
    // Every element name meets a record of the table by name.
    for (int i = 0; i < ElementOxideTable::kElementCount; ++i)
        EXPECT_EQ(records[static_cast<size_t>(i)].name, ElementOxideTable::ElementNames()[i]);
}

}  // namespace
