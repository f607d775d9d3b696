/*
 * Runs the formation-enthalpy check on one-row tables written to a temporary folder, then on the
 * shipped table. Each small case either passes or must fail with a message containing a given
 * piece of text.
 */
#include "tovdb/FormationCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace {

// Water's enthalpy row: dHf(298.15) = -241826 kJ/kmol and a curve through it.
constexpr const char* kFormationHeader =
    "Name\tCASN\tIdealGasEnthalpyOfFormationA\tIdealGasEnthalpyOfFormationB\tIdealGasEnthalpyOfFormationC\t"
    "IdealGasEnthalpyOfFormation@298\n";

// The row holds the four tab-separated cells after name and CAS number; an empty cell is a missing
// value.
struct FormationCase {
    const char* label;
    const char* row;        // A, B, C, @298
    const char* errorPart;  // nullptr: the check passes
};

TEST(FormationCheck, EachCurveMeetsItsOwn298Value)
{
    // The curve is A + B T + C T^2: -239377.860535 - 2981.5 + 533.360535 = -241826 at 298.15 K.
    // Raising A by 5 gives the -241821 quoted in the expected message.
    const FormationCase cases[] = {
        {"through the 298.15 K value", "-239377.860535\t-10\t0.006\t-241826", nullptr},
        {"a row without a curve", "\t\t\t-241826", nullptr},
        {"an element: zero everywhere", "0\t0\t0\t0", nullptr},
        {"A off by 5 kJ/kmol", "-239372.860535\t-10\t0.006\t-241826",
         "Water: enthalpy of formation -241821 kJ/kmol at 298.15 K"},
        {"a coefficient missing", "-239377.860535\t\t0.006\t-241826", "Water: IdealGasEnthalpyOfFormationA, B, C"},
        {"a curve without its 298.15 K value", "-239377.860535\t-10\t0.006\t",
         "Water: enthalpy of formation coefficients without IdealGasEnthalpyOfFormation@298"},
    };
    for (const FormationCase& c : cases) {
        SCOPED_TRACE(c.label);
        const tov::test::TempFolder folder("tovpkg-formation-check");
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before the check reads it.
        std::ofstream(folder.Path() / "compounds.tsv") << kFormationHeader << "Water\t7732-18-5\t" << c.row << "\n";
        std::string error;
        const bool passed = tov::CheckFormationCurves(folder.Path().string(), error);
        if (c.errorPart == nullptr) {
            EXPECT_TRUE(passed) << error;
        } else {
            EXPECT_FALSE(passed);
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

// The shipped table meets the rule (the build's tovdb step refuses it otherwise).
TEST(FormationCheck, ShippedTablePasses)
{
    std::string error;
    EXPECT_TRUE(tov::CheckFormationCurves(std::string(TOVPKG_SOURCE_DATA_DIR) + "/compounds", error)) << error;
}

}  // namespace
