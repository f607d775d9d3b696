// The regression's property-name table and its reference writer.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "regression/KYRRegressionCase.h"
#include "regression/PackageRegressionReport.h"
#include "regression/RegressionVariableTable.h"

namespace {

// Each name is compared whole: a lower-case first letter, a trailing blank or an empty string
// finds no row, and neither does "PhaseIdentity".
TEST(RegressionVariableTable, LookUpsAreExact)
{
    struct Case {
        const char* name;
        bool found;
        int32_t id, perCompound;
    } cases[] = {
        {"Temperature", true, -2, 0},      {"Composition", true, -4, 1},  {"PhaseFrac", true, -5, 0},
        {"LnFugacityCoefficient", true, 4, 1}, {"Viscosity", true, 19, 0}, {"CpCv", true, 78, 0},
        {"PartialPressure", true, 79, 1},  {"PhaseIdentity", false, 0, 0}, {"temperature", false, 0, 0},
        {"Temperature ", false, 0, 0},     {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const RegressionVariableRow* row = FindRegressionVariable(c.name);
        ASSERT_EQ(row != nullptr, c.found) << '"' << c.name << '"';
        // Names expected to be absent end here, as there is no row to read the id and flags from.
        if (row == nullptr) continue;
        EXPECT_EQ(row->id, c.id) << c.name;
        EXPECT_EQ(row->perCompound, c.perCompound) << c.name;
        EXPECT_EQ(row->available, 1) << c.name;
    }
}

// Pins the size and order of the table, so a new row means changing the counts below as well.
TEST(RegressionVariableTable, EightyTwoNamedRowsThenTheEndRow)
{
    const std::vector<RegressionVariableRow>& rows = RegressionVariableTable();
    ASSERT_EQ(rows.size(), 83u);
    const RegressionVariableRow& end = rows.back();
    EXPECT_EQ(end.id, -10);
    EXPECT_EQ(end.name, "");
    EXPECT_EQ(end.perCompound, -1);
    EXPECT_EQ(end.available, 0);
    std::set<int32_t> ids;
    std::set<std::string> names;
    int perCompound = 0;
    // Stops before the end row, whose id of -10 would break the ascending order and whose
    // perCompound of -1 would turn the sum of 17 into 16.
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        ids.insert(rows[k].id);
        names.insert(rows[k].name);
        perCompound += rows[k].perCompound;
        if (k > 0) {
            EXPECT_LT(rows[k - 1].id, rows[k].id) << rows[k].name;
        }
    }
    // Sets drop duplicates, so 82 entries in each prove that no id and no name occurs twice.
    EXPECT_EQ(ids.size(), 82u);
    EXPECT_EQ(names.size(), 82u);
    EXPECT_EQ(perCompound, 17);
    for (const int32_t missing : {25, 41, 77, 80, -6}) EXPECT_EQ(ids.count(missing), 0u) << missing;
    EXPECT_EQ(*ids.begin(), -5);
}

// The characters &, <, > and the double quote each become one underscore, while the blanks at both
// ends of the text stay.
TEST(RegressionReferenceWriter, XmlLinesWithScrubbedBibliography)
{
    KYRParameterReference reference;
    reference.m = 2;
    reference.i = 0;
    reference.j = 11;
    reference.text = " Smith & Jones <1990>; J. \"Chem\" Eng. Data. ";
    EXPECT_EQ(FormatReference("xml", reference),
              "         <m>2</m>\n"
              "         <i>0</i>\n"
              "         <j>11</j>\n"
              "         <Bibliography> Smith _ Jones _1990_; J. _Chem_ Eng. Data. </Bibliography>\n");
    // The style is matched exactly as well; any other spelling gives an empty string rather than
    // an error.
    for (const char* style : {"text", "XML", "", "xml "}) EXPECT_EQ(FormatReference(style, reference), "") << style;
    // An empty text still writes its element, so the four-line layout does not change.
    reference.text.clear();
    const std::string empty = FormatReference("xml", reference);
    EXPECT_NE(empty.find("\n         <Bibliography></Bibliography>\n"), std::string::npos) << empty;
}

}  // namespace
