// Sanity checks of the curated pure-compound source table (data/compounds/compounds.tsv),
// from which the compound database files are written.
#include "compounds/ChemicalFamilies.h"
#include "foundation/CLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A CAS number: dashed (2-7 digits, 2 digits, check digit), or undashed as the
// sulfur classes key S2 to S8; the check digit must match either way.
bool IsCasNumber(const std::string& text)
{
    std::string digits;
    // Starts with one group, so a text without dashes ends with one group and each dash adds
    // another.
    std::vector<size_t> groups(1, 0);
    for (char ch : text) {
        if (ch == '-') {
            groups.push_back(0);
            continue;
        }
        if (ch < '0' || ch > '9') return false;
        digits += ch;
        ++groups.back();
    }
    // Checks the part lengths of the dashed form: 7732-1-85 has parts of 4, 1 and 2 digits and
    // fails here.
    if (groups.size() == 3 && (groups[0] < 2 || groups[0] > 7 || groups[1] != 2 || groups[2] != 1)) return false;
    // One or three groups are allowed, so 7732-185 fails. The minimum of five digits is that of
    // the shortest dashed form, and it also keeps the empty text away from digits.back() below.
    if ((groups.size() != 3 && groups.size() != 1) || digits.size() < 5) return false;
    int sum = 0;
    // Weights grow from right to left, starting at 1 beside the check digit. For 7732-18-5 the sum
    // is 8*1 + 1*2 + 2*3 + 3*4 + 7*5 + 7*6 = 105, whose last digit 5 is the check digit.
    for (size_t i = 1; i < digits.size(); ++i) sum += static_cast<int>(i) * (digits[digits.size() - 1 - i] - '0');
    return sum % 10 == digits.back() - '0';
}

TEST(CasNumberCheck, DashedAndUndashedForms)
{
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"7732-18-5", true}, {"23550450", true}, {"10544-50-0", true}, {"7732-18-4", false},
                 {"7732-185", false}, {"7732-1-85", false}, {"23550451", false}, {"", false}, {"77a2-18-5", false}};
    for (const auto& c : cases) EXPECT_EQ(IsCasNumber(c.text), c.ok) << c.text;
}

class CompoundSourceTable : public ::testing::Test {
protected:
    // Loads the table once for the whole suite into static members that the tests only read. The
    // first line names the columns, and later lines become maps from column name to cell.
    static void SetUpTestSuite()
    {
        std::ifstream in(std::string(TOVPKG_SOURCE_DATA_DIR) + "/compounds/compounds.tsv");
        ASSERT_TRUE(in.good()) << "data/compounds/compounds.tsv not found";
        std::string line;
        bool header = true;
        while (std::getline(in, line)) {
            std::vector<std::string> cells;
            std::stringstream split(line);
            std::string cell;
            while (std::getline(split, cell, '\t')) cells.push_back(cell);
            // getline gives no cell after a final tab, so an empty last cell is added by hand;
            // without it such a row would seem one column short.
            if (!line.empty() && line.back() == '\t') cells.emplace_back();
            if (header) {
                columns_ = cells;
                header = false;
                continue;
            }
            // The true cell count is kept apart because the map below drops surplus cells and so
            // cannot show that a row is too long.
            widths_.push_back(cells.size());
            Row row;
            for (size_t i = 0; i < cells.size() && i < columns_.size(); ++i) row[columns_[i]] = cells[i];
            rows_.push_back(row);
        }
    }

    using Row = std::map<std::string, std::string>;

    // Number of a cell; empty cells are missing data.
    static std::optional<double> Num(const Row& row, const std::string& column)
    {
        // An absent column and an empty cell both count as missing. Text that is not entirely a
        // number is reported as a failure and then also treated as missing, so the calling test
        // can go on.
        auto it = row.find(column);
        if (it == row.end() || it->second.empty()) return std::nullopt;
        const char* end = nullptr;
        double value = tov::CStrtod(it->second.c_str(), &end);
        if (end == it->second.c_str() || *end != '\0') {
            ADD_FAILURE() << row.at("Name") << ": " << column << " is not a number: '" << it->second << "'";
            return std::nullopt;
        }
        return value;
    }

    static const Row& Find(const std::string& name)
    {
        for (const auto& row : rows_)
            if (row.at("Name") == name) return row;
        // Static because the function returns a reference that must stay valid after the call. Num
        // finds nothing in this empty row, so callers fall back to their default.
        static const Row none;
        ADD_FAILURE() << name << " is not in the table";
        return none;
    }

    static inline std::vector<std::string> columns_;
    static inline std::vector<size_t> widths_;
    static inline std::vector<Row> rows_;
};

TEST_F(CompoundSourceTable, LayoutAndIdentity)
{
    ASSERT_GE(rows_.size(), 120u);
    for (size_t w : widths_) EXPECT_EQ(w, columns_.size());
    // The models write these; the table must not pre-empt them.
    for (const auto& column : columns_) {
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // the prefix and not for the text elsewhere in the name.
        EXPECT_NE(column.rfind("PengRobinson_", 0), 0u) << column;
        EXPECT_EQ(column.find("Extrap"), std::string::npos) << column;
    }
    std::set<std::string> names, cas, ids;
    long expectedId = 1;
    for (const auto& row : rows_) {
        const std::string& name = row.at("Name");
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_TRUE(cas.insert(row.at("CASN")).second) << "duplicate CAS " << row.at("CASN");
        EXPECT_TRUE(ids.insert(row.at("IdentificationNumber")).second) << name;
        // Numbers must run 1, 2, 3 in table order, so removing or moving a row means renumbering
        // those after it.
        EXPECT_EQ(tov::CStrtol(row.at("IdentificationNumber").c_str()), expectedId++) << name;
        EXPECT_TRUE(IsCasNumber(row.at("CASN"))) << name << " " << row.at("CASN");
        EXPECT_FALSE(row.at("Formula").empty()) << name;
        EXPECT_NE(ChemicalFamilyIndex(row.at("ChemicalFamily")), kNoChemicalFamily) << name;
    }
}

TEST_F(CompoundSourceTable, CriticalConstantsArePlausible)
{
    for (const auto& row : rows_) {
        auto tc = Num(row, "CriticalTemperature"), pc = Num(row, "CriticalPressure");
        auto tb = Num(row, "NormalBoilingPoint"), zc = Num(row, "CriticalCompressibility");
        if (!tc) continue;
        const std::string& name = row.at("Name");
        // Stops the test here because both values are dereferenced below. A row with a critical
        // temperature must have the other two constants as well.
        ASSERT_TRUE(pc && zc) << name;
        // A salt that decomposes (ammonium carbamate) has no boiling point.
        if (tb) {
            EXPECT_GT(*tb, 0.0) << name;
            EXPECT_GT(*tc, *tb) << name;
        } else {
            EXPECT_EQ(name, "AmmoniumCarbamate");
        }
        EXPECT_GT(*pc, 0.0) << name;
        EXPECT_GT(*zc, 0.0) << name;
        EXPECT_LT(*zc, 0.5) << name;
    }
    // Known values catch swapped columns or wrong units, which the wide range checks above would
    // let through.
    const struct {
        const char* name;
        const char* column;
        double value;
        double tolerance;
    } known[] = {
        {"Methane", "CriticalTemperature", 190.56, 0.05},
        {"Methane", "NormalBoilingPoint", 111.6, 0.1},
        {"Water", "CriticalPressure", 22064.0, 1.0},
        {"n-Decane", "AcentricFactor", 0.49, 0.01},
    };
    // A missing cell counts as 0, which lies outside each of these tolerances and so fails.
    for (const auto& k : known) EXPECT_NEAR(Num(Find(k.name), k.column).value_or(0.0), k.value, k.tolerance) << k.name;
}

// log10 P/kPa = A + B/T + C log10 T + D T + E T^2 reproduces the normal boiling point
// within 0.3 %, the rule the build holds the shipped rows to.
TEST_F(CompoundSourceTable, VapourPressureAtNormalBoilingPoint)
{
    int checked = 0;
    for (const auto& row : rows_) {
        auto a = Num(row, "Antoine5LogA"), b = Num(row, "Antoine5LogB"), c = Num(row, "Antoine5LogC");
        auto d = Num(row, "Antoine5LogD"), e = Num(row, "Antoine5LogE"), tb = Num(row, "NormalBoilingPoint");
        auto tmin = Num(row, "Antoine5LogTmin"), tmax = Num(row, "Antoine5LogTmax");
        if (!(a && b && c && d && e && tb && tmin && tmax)) continue;
        if (*tb < *tmin || *tb > *tmax) continue;  // a sublimation point (carbon dioxide)
        const double t = *tb;
        // The correlation gives the base-10 logarithm of the pressure in kPa, so dividing by
        // 101.325 below gives 1 at the normal boiling point.
        const double p = std::pow(10.0, *a + *b / t + *c * std::log10(t) + *d * t + *e * t * t);
        EXPECT_NEAR(p / 101.325, 1.0, 0.003) << row.at("Name");
        ++checked;
    }
    // Rows with missing coefficients are skipped, so this minimum keeps the test from passing with
    // little or nothing checked.
    EXPECT_GE(checked, 120);
}

TEST_F(CompoundSourceTable, IdealGasHeatCapacityAndLiquidDensity)
{
    auto cp = [](const Row& row, double t) {
        double sum = 0.0, power = 1.0;
        for (const char* k : {"A", "B", "C", "D", "E"}) {
            // The power of t grows by one with each coefficient, giving A + B t + C t^2 and so on.
            // A missing coefficient makes the sum NaN, which fails the comparison.
            sum += Num(row, std::string("Poly5IdealGasCp") + k).value_or(NAN) * power;
            power *= t;
        }
        return sum;
    };
    EXPECT_NEAR(cp(Find("Methane"), 298.15), 35.7, 0.3);  // kJ/(kmol K)
    EXPECT_NEAR(cp(Find("Water"), 298.15), 33.6, 0.3);

    // rho = A B^-(1-T/Tc)^N, kg/m3
    auto rackett = [](const Row& row, double t) {
        double a = Num(row, "RackettLiquidDensityA").value_or(NAN), b = Num(row, "RackettLiquidDensityB").value_or(NAN);
        double n = Num(row, "RackettLiquidDensityN").value_or(NAN), tc = Num(row, "RackettLiquidDensityTc").value_or(NAN);
        // At t equal to Tc the inner power is 0 for a positive N, and the density is just A.
        return a * std::pow(b, -std::pow(1.0 - t / tc, n));
    };
    EXPECT_NEAR(rackett(Find("Benzene"), 298.15), 873.0, 5.0);
    // The stored density has to follow the correlation at 298.15 within 1e-6, so a change to the
    // Rackett coefficients also needs a new value in this column.
    EXPECT_NEAR(Num(Find("Benzene"), "LiquidDensity@298").value_or(0.0), rackett(Find("Benzene"), 298.15), 1e-6);
    EXPECT_NEAR(Num(Find("Water"), "StandardLiquidDensity").value_or(0.0), 999.0, 0.5);
    for (const auto& row : rows_) {
        auto rho = Num(row, "LiquidDensity@298");
        // A salt has no liquid-density correlation and so no reference density.
        if (!Num(row, "RackettLiquidDensityA")) {
            EXPECT_FALSE(rho) << row.at("Name");
            continue;
        }
        ASSERT_TRUE(rho) << row.at("Name");
        EXPECT_GT(*rho, 50.0) << row.at("Name");
        EXPECT_LT(*rho, 3500.0) << row.at("Name");
    }
}

}  // namespace
