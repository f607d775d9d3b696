// The package-model table and the fourteen-field list a host reads from it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "regression/PackageMatrixList.h"

namespace {

// Checks the list of interaction matrices that is read for a package name, and the row table that
// the look-up by package and data kind works on. Expected lists are put together from runs of
// equal fields by Repeat, which ends every field with a semicolon, the last one included. A field
// without a matrix holds -12321.
std::string Repeat(const std::string& field, int n)
{
    std::string text;
    for (int k = 0; k < n; ++k) text += field + ";";
    return text;
}

TEST(PackageMatrixList, FieldListsOfPackages)
{
    const std::string none = "-12321";
    // The run lengths of each expected list add up to 14, for UNIQUAC 3 + 5 + 1 + 3 + 1 + 1. A
    // name that yields no matrix still gives fourteen fields and not an empty text.
    struct Case {
        const char* package;
        std::string list;
    } cases[] = {
        {"Peng-Robinson", Repeat("TovStdPengRobinson", 13) + Repeat(none, 1)},
        {"UNIQUAC/Ideal/HC", Repeat("TovStdUNIQUAC", 3) + Repeat(none, 5) + Repeat("KYRVESimple", 1) + Repeat(none, 3) +
                                 Repeat("KYRVESimple", 1) + Repeat(none, 1)},
        {"Advanced_Peng-Robinson", Repeat("TovStdAdvPengRobinson", 8) + Repeat("KYRMathiasDensity", 1) +
                                       Repeat("TovStdAdvPengRobinson", 3) + Repeat("KYRMathiasDensity", 1) +
                                       Repeat("KYRViscosityExcess1", 1)},
        {"APRLK", Repeat("TovStdAdvPengRobinson", 3) + Repeat("KYRLKkij", 5) + Repeat("KYRMathiasDensity", 1) +
                      Repeat("KYRLKkij", 3) + Repeat("KYRMathiasDensity", 1) + Repeat("KYRViscosityExcess1", 1)},
        {"Steam95", Repeat(none, 13) + Repeat("KYRViscosityExcess1", 1)},
        {"PhysicalSolvent", Repeat("TovStdAdvPengRobinson", 3) + Repeat(none, 10) + Repeat("KYRViscosityExcess1", 1)},
        {"No such package", Repeat(none, 14)},
        {"Steam97", Repeat(none, 14)},
        {"MargulesSOUR", Repeat(none, 14)},
        {"", Repeat(none, 14)},
        {"q", Repeat(none, 14)},
    };
    for (const Case& c : cases) EXPECT_EQ(PackageMatrixList(c.package), c.list) << c.package;
}

TEST(PackageMatrixList, TableShapeAndLookUps)
{
    const std::vector<RegressionPkgMatrixRow>& rows = RegressionPkgMatrix();
    // 393 real rows and a closing one, named q with an empty kind. The counts expected for the
    // data kinds below add up to the same 393.
    ASSERT_EQ(rows.size(), 394u);
    EXPECT_EQ(rows.back().packageName, "q");
    EXPECT_EQ(rows.back().dataKind, "");
    EXPECT_EQ(rows.front().packageName, "Peng-Robinson");
    EXPECT_EQ(rows[392].packageName, "PhysicalSolvent");
    EXPECT_EQ(rows[392].dataKind, "Viscosity");

    // Rows per data kind, one row per (package, kind), packages contiguous.
    std::map<std::string, int> perKind;
    std::set<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> order;
    // The bound leaves out the closing row, whose empty kind would otherwise be counted.
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        ++perKind[rows[r].dataKind];
        EXPECT_TRUE(pairs.insert({rows[r].packageName, rows[r].dataKind}).second) << rows[r].packageName;
        // A name is added whenever it differs from the one before. A package whose rows were split
        // by another's would enter twice, so 49 entries with 49 distinct names show that every
        // package is one block.
        if (order.empty() || order.back() != rows[r].packageName) order.push_back(rows[r].packageName);
    }
    const std::map<std::string, int> expected = {
        {"VLE", 38}, {"Pure", 47}, {"HE", 20}, {"SE", 20}, {"GE", 20}, {"AE", 20}, {"UE", 20}, {"VE", 42},
        {"CpE", 20}, {"CvE", 20}, {"SoundSpeed", 20}, {"MassDensity", 42}, {"Viscosity", 33}, {"Henry", 22},
        {"Density", 1}, {"NonReactAPR", 3}, {"NonReactNRTL", 3}, {"Special", 2}};
    EXPECT_EQ(perKind, expected);
    EXPECT_EQ(order.size(), 49u);
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 49u);

    struct LookUp {
        const char* package;
        const char* kind;
        bool found;
        const char* model;
    } lookUps[] = {
        {"Amine2", "Special", true, "Special"},
        {"Amine", "Pure", true, "Pure"},
        {"Amine", "NonReactAPR", true, "KYRStdPRKij"},
        {"PhysicalSolvent", "MassDensity", false, ""},
        {"PhysicalSolvent", "Density", true, "KYRMathiasDensity"},
        {"NRTL/Ideal/HC", "Henry", true, "KYRHenry"},
        {"peng-robinson", "VLE", false, ""},
        {"q", "", false, ""},
    };
    // Package names must match in case, and the closing row is not found although its name and
    // kind are given exactly. PhysicalSolvent has a row for Density but none for MassDensity, and
    // its list shows no density matrix.
    for (const LookUp& l : lookUps) {
        // Starts empty for each look-up, so the second check also shows that a failed one leaves
        // no model name behind.
        std::string model;
        EXPECT_EQ(FindPackageMatrix(l.package, l.kind, model), l.found) << l.package << " " << l.kind;
        EXPECT_EQ(model, l.model) << l.package << " " << l.kind;
    }
}

}  // namespace
