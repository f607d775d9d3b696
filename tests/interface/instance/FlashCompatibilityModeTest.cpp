/*
 * Checks which global flash options each compatibility mode name changes and which it leaves
 * alone. Every case starts from the load values, applies its names in order and compares a
 * snapshot of all watched options with the expected row. Modes add up, since a later one writes
 * only its own options, and a name that does not match exactly changes nothing.
 */
#include "interface/instance/FlashCompatibilityMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/FlashSettings.h"
#include "interface/instance/CAPIInstance.h"

namespace {

struct Options {
    double clampStart, clampLimit;
    int updateCap, waterCheck, reserved, oilKey;
    long packageLimit;
    int version;
};

// The values are listed in the order of the fields of Options, so a field added or moved there
// must be moved here too. The package limit is a global of its own, not part of FlashOptions.
Options Current()
{
    const FlashProcessOptions& o = FlashOptions();
    return {o.clampStart,     o.clampLimit,          o.updateCapSwitch,    o.waterPhaseCheck,
            o.reservedOption, o.oilKeyCompoundLimit, PackageInstanceLimit, o.defaultFlashVersion};
}

TEST(FlashCompatibilityMode, SetsWriteTheirOptionsOnly)
{
    // ORRIN2 differs from ORRIN only in the last field, the version. ORRIN3 raises just the
    // package limit from 5 to 12, so after ORRIN it undoes nothing.
    const Options atLoad{145.0, 150.0, 1, 1, 0, 0, 5, 0};
    struct Case {
        std::vector<std::string> modes;
        Options expected;
    } cases[] = {
        {{"ORRIN"}, {45.0, 50.0, 0, 0, 2, 1, 12, 1}},
        {{"ORRIN2"}, {45.0, 50.0, 0, 0, 2, 1, 12, 0}},
        {{"ORRIN3"}, {145.0, 150.0, 1, 1, 0, 0, 12, 0}},
        {{"StabilityTest3"}, {145.0, 150.0, 1, 0, 3, 1, 5, 0}},
        {{"ORRIN", "ORRIN3"}, {45.0, 50.0, 0, 0, 2, 1, 12, 1}},
        {{"ORRIN", "ORRIN"}, {45.0, 50.0, 0, 0, 2, 1, 12, 1}},
        {{"orrin"}, atLoad},
        {{""}, atLoad},
        {{"ORRIN "}, atLoad},
    };
    for (const Case& c : cases) {
        ResetFlashOptionsForTesting();
        // Set by hand beside the reset, so that a 12 left by one case cannot pass for the result
        // of the next.
        PackageInstanceLimit = 5;
        for (const std::string& mode : c.modes) ApplyFlashCompatibilityMode(mode);
        const Options got = Current();
        const std::string label = c.modes.back();
        EXPECT_EQ(got.clampStart, c.expected.clampStart) << label;
        EXPECT_EQ(got.clampLimit, c.expected.clampLimit) << label;
        EXPECT_EQ(got.updateCap, c.expected.updateCap) << label;
        EXPECT_EQ(got.waterCheck, c.expected.waterCheck) << label;
        EXPECT_EQ(got.reserved, c.expected.reserved) << label;
        EXPECT_EQ(got.oilKey, c.expected.oilKey) << label;
        EXPECT_EQ(got.packageLimit, c.expected.packageLimit) << label;
        EXPECT_EQ(got.version, c.expected.version) << label;
    }
    // Puts the load values back for tests that run later in the same process.
    ResetFlashOptionsForTesting();
    PackageInstanceLimit = 5;
}

}  // namespace
