#include "models/gaswater/gasification/FormationData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "models/gaswater/gasification/FormationProperties.h"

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

TEST(FormationData, ReadsTheTextFormat)
{
    FormationData db;
    ReadFormationDataText(db, kFixture);
    EXPECT_EQ(db.version, 1);
    ASSERT_EQ(db.componentCount, 3);
    const FormationComponent& h2 = *db.components[0];
    EXPECT_EQ(h2.name, "Hydrogen");
    EXPECT_EQ(h2.key, "1333-74-0");
    EXPECT_EQ(h2.sourceTag, "FACT6.1");
    ASSERT_EQ(h2.formation.size(), 3u);
    EXPECT_EQ(h2.formation[1].coefficient, -0.5);
    EXPECT_EQ(h2.formation[1].phaseCode, 0);
    EXPECT_EQ(h2.formation[1].componentIndex, 0);
    const FormationComponent& co2 = *db.components[1];
    EXPECT_EQ(co2.formation[1].componentIndex, -12321) << "no carbon in the fixture";
    EXPECT_EQ(co2.formation[1].phaseCode, 2);
    ASSERT_EQ(co2.enthalpyPhases.size(), 1u);
    ASSERT_EQ(co2.gibbsPhases.size(), 1u);
    const double T = 298.15;
    const double H = EvaluateEnthalpyRange(T, co2.enthalpyPhases[0].ranges[0]);
    const double G = EvaluateGibbsRange(T, co2.gibbsPhases[0].ranges[0]);
    EXPECT_NEAR(H, -393522.0, 0.05);
    EXPECT_NEAR(G, -457264.98, 0.05);
    EXPECT_NEAR((H - G) / T, 213.795, 5e-4);
    EXPECT_EQ(co2.enthalpyPhases[0].lowestTmin, 298.0);
    EXPECT_EQ(co2.enthalpyPhases[0].highestIndex, 0);
    EXPECT_EQ(h2.enthalpyPhases[0].lowestIndex, -1) << "a phase without ranges";
    const FormationComponent& al = *db.components[2];
    EXPECT_FALSE(al.flag) << "only Y reads true";
    EXPECT_EQ(al.enthalpyPhases[0].value, 0.0) << "a word that is not a number";
    EXPECT_EQ(al.formation[0].phaseCode, -12321);
}

double GibbsSlope(const GibbsRange& r, double T)
{
    const double* c = r.b;
    return c[1] + 2 * c[2] * T + 3 * c[3] * T * T + 4 * c[4] * std::pow(T, 3) + 5 * c[5] * std::pow(T, 4) +
           7 * c[6] * std::pow(T, 6) - c[7] / (T * T) + c[8] / T + 0.5 * c[9] / std::sqrt(T) +
           1.5 * c[10] * std::sqrt(T) + c[11] * (std::log(T) + 1.0) - 2 * c[12] / std::pow(T, 3) -
           3 * c[13] / std::pow(T, 4) - 9 * c[14] / std::pow(T, 10);
}

class ShippedG2Database : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new FormationData;
        ReadFormationData(*db);
    }
    static void TearDownTestSuite() { delete db; }
    static const FormationComponent* Find(const std::string& cas) { return db->Component(IndexOfNamedRecord(*db, cas)); }
    static FormationData* db;
};

FormationData* ShippedG2Database::db = nullptr;

TEST_F(ShippedG2Database, EveryRangeIsThermodynamicallyConsistent)
{
    EXPECT_EQ(db->version, 1);
    ASSERT_GT(db->componentCount, 40);
    int ranges = 0;
    for (const auto& component : db->components) {
        const FormationComponent& c = *component;
        ASSERT_EQ(c.enthalpyPhases.size(), c.gibbsPhases.size()) << c.name;
        for (const FormationTerm& e : c.formation) EXPECT_GE(e.componentIndex, 0) << c.name << " " << e.key;
        for (size_t p = 0; p < c.enthalpyPhases.size(); ++p) {
            const auto& hp = c.enthalpyPhases[p];
            const auto& gp = c.gibbsPhases[p];
            ASSERT_EQ(hp.ranges.size(), gp.ranges.size()) << c.name;
            ASSERT_FALSE(hp.ranges.empty()) << c.name << " " << hp.name;
            for (size_t r = 0; r < hp.ranges.size(); ++r) {
                for (const double T : {hp.ranges[r].Tmin, hp.ranges[r].Tmax}) {
                    const double H = EvaluateEnthalpyRange(T, hp.ranges[r]);
                    const double G = EvaluateGibbsRange(T, gp.ranges[r]);
                    const double fromG = G - T * GibbsSlope(gp.ranges[r], T);
                    EXPECT_NEAR(H, fromG, 1e-6 * std::max(std::fabs(H), std::fabs(G))) << c.name << " " << T;
                }
                ++ranges;
            }
        }
    }
    EXPECT_GT(ranges, 100);
}

// The NASA nine-coefficient records the library carries for its gases.
struct NasaInterval {
    double lo, hi, a[7], b1, b2;
};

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
            iv.lo = std::stod(l1.substr(0, 11));
            iv.hi = std::stod(l1.substr(11, 10));
            for (int k = 0; k < 5; ++k) iv.a[k] = std::stod(l2.substr(16 * k, 16));
            iv.a[5] = std::stod(l3.substr(0, 16));
            iv.a[6] = std::stod(l3.substr(16, 16));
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
        const FormationComponent* c = Find(cas);
        if (c == nullptr) continue;
        int gas = -1;
        for (size_t p = 0; p < c->enthalpyPhases.size(); ++p)
            if (c->enthalpyPhases[p].code == 0) gas = static_cast<int>(p);
        if (gas < 0) continue;
        for (const double T : {298.15, 1000.0}) {
            const NasaInterval* iv = nullptr;
            for (const auto& i : intervals)
                if (iv == nullptr && i.lo <= T && T <= i.hi) iv = &i;
            int r = -1;
            const auto& hp = c->enthalpyPhases[static_cast<size_t>(gas)];
            for (size_t k = 0; k < hp.ranges.size(); ++k)
                if (r < 0 && hp.ranges[k].Tmin <= T && T <= hp.ranges[k].Tmax) r = static_cast<int>(k);
            // Most ranges of the 2021 edition start at 300 K: below, the lowest range serves.
            if (r < 0 && T < hp.lowestTmin) r = hp.lowestIndex;
            ASSERT_TRUE(iv != nullptr && r >= 0) << c->name << " " << T;
            const double* a = iv->a;
            const double H = R * (-a[0] / T + a[1] * std::log(T) + a[2] * T + a[3] * T * T / 2 +
                                  a[4] * std::pow(T, 3) / 3 + a[5] * std::pow(T, 4) / 4 + a[6] * std::pow(T, 5) / 5 +
                                  iv->b1);
            const double S = R * (-a[0] / (2 * T * T) - a[1] / T + a[2] * std::log(T) + a[3] * T +
                                  a[4] * T * T / 2 + a[5] * std::pow(T, 3) / 3 + a[6] * std::pow(T, 4) / 4 + iv->b2);
            const double h = EvaluateEnthalpyRange(T, hp.ranges[static_cast<size_t>(r)]);
            const double g =
                EvaluateGibbsRange(T, c->gibbsPhases[static_cast<size_t>(gas)].ranges[static_cast<size_t>(r)]);
            EXPECT_NEAR(h, H, 1e-9 * std::max(std::fabs(H), R * T)) << c->name << " " << T;
            EXPECT_NEAR((h - g) / T, S, 1e-9 * std::fabs(S)) << c->name << " " << T;
            ++compared;
        }
    }
    EXPECT_GE(compared, 16) << "the gases of both tables";
}

TEST_F(ShippedG2Database, WaterHasThreePhasesAndIronItsFlag)
{
    const FormationComponent* water = Find("7732-18-5");
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->enthalpyPhases.size(), 3u);
    EXPECT_EQ(water->enthalpyPhases[0].name, "Ice");
    EXPECT_EQ(water->enthalpyPhases[0].value, 0.917);
    EXPECT_EQ(water->enthalpyPhases[2].name, "Steam");
    EXPECT_EQ(water->enthalpyPhases[2].value, -12321.0);
    // Liquid water at 298.15 K: the formation basis gives its enthalpy of formation.
    EXPECT_NEAR(EvaluateEnthalpyRange(298.15, water->enthalpyPhases[1].ranges[0]), -285830.0, 20.0);
    const FormationComponent* iron = Find("7439-89-6");
    ASSERT_NE(iron, nullptr);
    EXPECT_FALSE(iron->flag) << "iron's flag word is M";
    const FormationComponent* chromium = Find("7440-47-3");
    ASSERT_NE(chromium, nullptr);
    EXPECT_TRUE(chromium->flag);
}


// Ranges of the fixture below use few terms so that the expected values are
// plain arithmetic: a0 + a1 T for H and b0 + b1 T for G.
std::string Range(const char* kind, double c0, double c1, double tmin, double tmax)
{
    const int count = std::string(kind) == "H" ? 14 : 15;
    std::ostringstream out;
    out << " BeginRange" << kind << " " << c0 << " " << c1;
    for (int i = 2; i < count; ++i) out << " 0";
    out << " " << tmin << " " << tmax << " EndRange" << kind;
    return out.str();
}

std::string PartsFixture()
{
    std::string t = "BeginG2Database BeginVersion 7 EndVersion";
    // Blocks before any component are skipped.
    t += " BeginFormation 1333-74-0 1 G EndFormation BeginPhase orphan G 1" + Range("H", 1, 1, 1, 2);
    // The hydrogen record as the built-in text begins.
    t += " BeginComponent Hydrogen 1333-74-0 N FACT6.1 BeginFormation 1333-74-0 1 G 1333-74-0 -0.5 G 1333-74-0 -0.5 G"
         " EndFormation BeginPhase h2 G -12321 BeginRangeH -9522.97215 31.35707 -2.758992E-03 1.492782E-06 0.00E+00"
         " 0.00E+00 0.00E+00 113164.00 0.00E+00 0.00E+00 0.00E+00 0.00E+00 0.00E+00 0.00E+00 298 1000 EndRangeH" +
         Range("G", -9000, -130, 298, 1000);
    // A second record of the same key.
    t += " BeginComponent Hydrogen2 1333-74-0 Y FACT6.1" + std::string(" BeginPhase g G 1") + Range("H", 5, 0, 200, 2000) +
         Range("G", 5, 0, 200, 2000);
    // Gas ranges out of order, the lowest Tmin tied between the second and third.
    t += " BeginComponent Gasol X-2 N T BeginFormation X-2 1 G 1333-74-0 -2 G EndFormation BeginPhase g G 1" +
         Range("H", 1, 0, 1000, 2000) + Range("H", 2, 0, 300, 1000) + Range("H", 3, 0, 300, 900) +
         Range("G", 1, -1, 1000, 2000) + Range("G", 2, -1, 300, 1000) + Range("G", 3, -1, 300, 900);
    // A gap in the first gas phase is covered by the second; an odd phase text.
    t += " BeginComponent Gappy X-3 N T BeginPhase g1 G 1" + Range("H", 10, 0, 300, 500) + Range("H", 11, 0, 600, 900) +
         Range("G", 10, 0, 300, 500) + Range("G", 11, 0, 600, 900) + " BeginPhase g2 G 1" + Range("H", 12, 0, 400, 700) +
         Range("G", 12, 0, 400, 700) + " BeginPhase odd Q 1" + Range("H", 13, 0, 0, 9000) + Range("G", 13, 0, 0, 9000);
    // Two solid forms: A is stable below 500 K, B above.
    t += " BeginComponent Solidium X-4 N T BeginPhase A S 2" + Range("H", 50, 1, 200, 800) + Range("G", 0, -10, 200, 800) +
         " BeginPhase B S 2" + Range("H", 60, 2, 300, 1000) + Range("G", 1000, -12, 300, 1000) + " BeginPhase melt L 1" +
         Range("H", 70, 3, 1000, 3000) + Range("G", 2000, -14, 1000, 3000);
    // A key of the curve table without any phase; a formation from a
    // component without a gas range.
    t += " BeginComponent Sulfur8 10544500 N T";
    t += " BeginComponent Needy X-5 N T BeginFormation X-5 1 G 10544500 -1 G EndFormation BeginPhase g G 1" +
         Range("H", 7, 0, 300, 900) + Range("G", 7, 0, 300, 900);
    // Nitrogen with one range up to 3000 K and the built-in high-T curves.
    t += " BeginComponent Nitrogen 7727-37-9 N T BeginFormation 7727-37-9 1 G EndFormation BeginPhase n2 G 1" +
         Range("H", -8000, 30, 300, 3000) + Range("G", -8000, -200, 300, 3000);
    // A range with no phase of its component before it is skipped.
    t += " BeginComponent Bare X-6 N T" + Range("H", 1, 1, 1, 2) + " EndG2Database";
    return t;
}

class FormationFixture : public ::testing::Test {
protected:
    void SetUp() override { ReadFormationDataText(data, PartsFixture()); }
    const FormationComponent& C(const char* key) const { return *data.Component(IndexOfNamedRecord(data, key)); }
    FormationData data;
};

TEST_F(FormationFixture, ReadsRecordsResolvesKeysAndRangeLimits)
{
    EXPECT_EQ(data.version, 7);
    ASSERT_EQ(data.componentCount, 9);
    const FormationComponent& h2 = *data.components[0];
    EXPECT_EQ(h2.name, "Hydrogen") << "nothing before the first component became a record";
    ASSERT_EQ(h2.enthalpyPhases.size(), 1u);
    const EnthalpyRange& r = h2.enthalpyPhases[0].ranges[0];
    EXPECT_EQ(r.a[0], -9522.97215);
    EXPECT_EQ(r.a[3], 1.492782E-06);
    EXPECT_EQ(r.a[7], 113164.0);
    EXPECT_EQ(r.Tmin, 298.0);
    EXPECT_EQ(r.Tmax, 1000.0);
    EXPECT_EQ(h2.formation.size(), 3u);
    EXPECT_EQ(IndexOfNamedRecord(data, "1333-74-0"), 0) << "a duplicated key resolves to the first";
    EXPECT_TRUE(data.components[1]->flag);
    EXPECT_EQ(C("X-2").formation[1].componentIndex, 0);
    EXPECT_EQ(IndexOfNamedRecord(data, "Hydrogen"), -12321) << "names are not keys";
    // Out of order: lowest Tmin 300 in range 1 (range 2 ties later), highest Tmax in range 0.
    const EnthalpyPhase& g = C("X-2").enthalpyPhases[0];
    EXPECT_EQ(g.lowestTmin, 300.0);
    EXPECT_EQ(g.lowestIndex, 1);
    EXPECT_EQ(g.highestTmax, 2000.0);
    EXPECT_EQ(g.highestIndex, 0);
    EXPECT_EQ(C("X-2").gibbsPhases[0].lowestIndex, 1);
    EXPECT_EQ(C("X-3").enthalpyPhases[2].code, -12321);
    EXPECT_TRUE(C("X-6").enthalpyPhases.empty());
    // A listed key without phases still gets its curves.
    EXPECT_EQ(C("10544500").hasFormationCurves, 1);
    EXPECT_NEAR(ComponentFormationEnthalpy(IndexOfNamedRecord(data, "10544500"), 298.15, data), 100416.0, 1e-6);
    EXPECT_EQ(C("7727-37-9").hasHighTCurves, 1);
    EXPECT_EQ(C("7727-37-9").highTLimit, 3000.0);
    EXPECT_EQ(C("X-2").highTLimit, -12321.0);
}

TEST_F(FormationFixture, RangeSelectionByPhaseType)
{
    struct Case {
        const char* key;
        int phase;
        double T;
        double H;  // -12321 when nothing is selected
    } cases[] = {
        {"X-2", 0, 200.0, 2.0},     // below: the lowest range (the first of the tie)
        {"X-2", 0, 2500.0, 1.0},    // above: the highest range
        {"X-2", 0, 500.0, 2.0},     // the first range covering T
        {"X-2", 0, 1000.0, 1.0},
        {"X-2", 1, 500.0, -12321.0},  // no liquid phase
        {"X-3", 0, 550.0, 12.0},    // a gap in the first gas phase: the next gas phase
        {"X-3", 0, 1000.0, 11.0},   // above the first phase's ranges
        {"X-4", 2, 400.0, 450.0},   // A has the lower G at 400 K
        {"X-4", 2, 700.0, 1460.0},  // B at 700 K
        {"X-4", 2, 1200.0, 2460.0}, // outside both spans: the nearest end (B's 1000 K)
        {"X-4", 2, 100.0, 150.0},   // A's 200 K is nearest
        {"X-4", 3, 1200.0, 3670.0}, // condensed: the liquid covers 1200 K
        {"X-4", 0, 500.0, -12321.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.phase) + " " + std::to_string(c.T));
        EXPECT_NEAR(ComponentEnthalpy(c.T, c.phase, C(c.key)), c.H, 1e-9);
    }
    // The stable solid gives H, G, S and Cp alike.
    const FormationComponent& s = C("X-4");
    EXPECT_NEAR(ComponentGibbsEnergy(s, 700.0, 2), 1000.0 - 12.0 * 700.0, 1e-9);
    EXPECT_NEAR(ComponentEntropy(700.0, 2, s), (1460.0 - (1000.0 - 12.0 * 700.0)) / 700.0, 1e-9);
    EXPECT_NEAR(ComponentCp(700.0, 2, s), 2.0, 1e-6);
    EXPECT_NEAR(ComponentCp(400.0, 2, s), 1.0, 1e-6);
    // A Gibbs range for the condensed type is never selected; the enthalpy one is.
    EXPECT_EQ(SelectGibbsRange(3, 1200.0, s), nullptr);
    EXPECT_NE(SelectEnthalpyRange(3, 1200.0, s), nullptr);
    EXPECT_EQ(ComponentEntropy(1200.0, 3, s), -12321.0);
}

TEST_F(FormationFixture, FormationSumsAndHighTemperatureCurves)
{
    const int h2 = IndexOfNamedRecord(data, "1333-74-0");
    const double hH2 = ComponentEnthalpy(600.0, 0, *data.Component(h2));
    EXPECT_NEAR(hH2, -9522.97215 + 31.35707 * 600 - 2.758992E-03 * 360000 + 1.492782E-06 * 216e6 + 113164.0 / 600,
                1e-6);
    for (const double T : {300.0, 900.0, 1500.0}) {
        EXPECT_EQ(ComponentFormationEnthalpy(h2, T, data), 0.0) << "formed from itself";
        EXPECT_EQ(ComponentFormationGibbsEnergy(IndexOfNamedRecord(data, "7727-37-9"), T, data), 0.0);
    }
    // Gasol = X-2 - 2 H2, with the first hydrogen record.
    EXPECT_NEAR(ComponentFormationEnthalpy(IndexOfNamedRecord(data, "X-2"), 600.0, data), 2.0 - 2.0 * hH2, 1e-9);
    // A term without a value leaves the whole sum missing rather than adding -12321.
    EXPECT_EQ(ComponentFormationEnthalpy(IndexOfNamedRecord(data, "X-5"), 600.0, data), -12321.0);
    EXPECT_EQ(ComponentFormationEnthalpy(data.componentCount, 600.0, data), -12321.0);

    const FormationComponent& n2 = C("7727-37-9");
    EXPECT_NEAR(ComponentEnthalpy(2999.0, 0, n2), -8000.0 + 30.0 * 2999.0, 1e-9) << "below the limit: the range";
    EXPECT_NEAR(ComponentEntropy(2999.0, 0, n2), (-8000.0 + 30.0 * 2999.0 - (-8000.0 - 200.0 * 2999.0)) / 2999.0,
                1e-9);
    EXPECT_EQ(ComponentEnthalpy(3500.0, 0, n2), n2.highTEnthalpyCurve.Evaluate(3500.0));
    EXPECT_EQ(ComponentEntropy(3500.0, 0, n2), n2.highTEntropyCurve.Evaluate(3500.0));
    EXPECT_GT(ComponentEnthalpy(3500.0, 0, n2), ComponentEnthalpy(3400.0, 0, n2));
    // The curves pass through their points: the dissociating gas at 4000 K
    // (JANAF N2 and N at 1 bar), and at 3000 K JANAF's N2 itself (92.715
    // kJ/mol, 266.891 J/(mol K)) while hardly any is dissociated.
    EXPECT_NEAR(ComponentEnthalpy(4000.0, 0, n2), 130887.84, 1e-6);
    EXPECT_NEAR(ComponentEntropy(4000.0, 0, n2), 277.8519, 1e-9);
    EXPECT_NEAR(ComponentEnthalpy(3000.0, 0, n2), 92715.0, 10.0);
    EXPECT_NEAR(ComponentEntropy(3000.0, 0, n2), 266.891, 0.01);
    // A liquid request does not use the gas curves.
    EXPECT_EQ(ComponentEnthalpy(3500.0, 1, n2), -12321.0);
}

TEST_F(ShippedG2Database, FirstRecordCurvesAndLimits)
{
    EXPECT_EQ(db->components[0]->key, "1333-74-0");
    EXPECT_EQ(db->components[0]->name, "Hydrogen");
    const int cos = IndexOfNamedRecord(*db, "463-58-1");
    ASSERT_GE(cos, 0);
    struct Case {
        double T, H, G;
    } cases[] = {
        {298.15, -138407.0, -165601.0},
        {800.0, -147842.0, -205480.0},
        {900.0, -202304.0, -211523.0},
        {850.0, -175073.0, -208501.5},  // linear between the rows
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ComponentFormationEnthalpy(cos, c.T, *db), c.H, 1e-6) << c.T;
        EXPECT_NEAR(ComponentFormationGibbsEnergy(cos, c.T, *db), c.G, 1e-6) << c.T;
    }
    const int so2 = IndexOfNamedRecord(*db, "7446-09-5");
    EXPECT_NEAR(ComponentFormationEnthalpy(so2, 298.15, *db), -296842.0, 1e-6);
    EXPECT_NEAR(ComponentFormationGibbsEnergy(so2, 298.15, *db), -300125.0, 1e-6);
    // Nitrogen at 3500 K from the high-T curves, at 2999 K from its ranges;
    // oxygen's curves start at 2000 K.
    const FormationComponent& n2 = *db->Component(IndexOfNamedRecord(*db, "7727-37-9"));
    EXPECT_EQ(ComponentEnthalpy(3500.0, 0, n2), n2.highTEnthalpyCurve.Evaluate(3500.0));
    EXPECT_EQ(ComponentEnthalpy(2999.0, 0, n2), EvaluateEnthalpyRange(2999.0, *SelectEnthalpyRange(0, 2999.0, n2)));
    const FormationComponent& o2 = *db->Component(IndexOfNamedRecord(*db, "7782-44-7"));
    EXPECT_EQ(o2.highTLimit, 2000.0);
    EXPECT_NEAR(ComponentEnthalpy(2000.0, 0, o2), 59345.63, 1e-6);
    // The two sides of the limit agree to within the dissociation at 3000 K.
    EXPECT_NEAR(ComponentEnthalpy(2999.99, 0, n2), ComponentEnthalpy(3000.0, 0, n2), 50.0);
}

}  // namespace
