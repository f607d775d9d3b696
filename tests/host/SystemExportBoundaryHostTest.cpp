// No exception crosses the C boundary: an allocation planted to fail at
// each point of a call, in one export of every family, ends that call with a
// code, never with a terminated host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "support/AllocationCounter.h"
#include "tovpkg.h"
#include "tovpkg_vb.h"

namespace {

using hosttest::Message;

// Adds nothing to the session fixture, so both tests take `pkg` from it and count on three
// compounds being selected: `z` has three entries, and the second test asserts a count of 3.
class ExportBoundary : public hosttest::PackageSession {};

// Runs one call per family again and again, planting the failure one allocation later on each
// pass. The check is only that a code was written, so a pass that succeeds because its failure was
// never reached counts too.
TEST_F(ExportBoundary, AFailedAllocationAnywhereInACallEndsItWithACode)
{
    long feed = Register("Feed"), vapour = Register("Vapour"), liquid = Register("Liquid"), code = 0;
    const double z[3] = {0.6, 0.3, 0.1};
    const long overall = 6, zero = 0, one = 1, three = 3, size = 64, enthalpy = 8;
    const double p = 2000.0, t = 250.0, half = 0.5, start = 0.0, end = 1.0;
    TovDefineObject(&pkg, &feed, &overall, &p, &t, z, &zero, &code);
    ASSERT_EQ(code, 0) << Message();
    // Each row holds 64 characters, the same number the calls receive as `size`. Changing one
    // without the other would let a call write past its row.
    char text[8][64] = {};
    char* buffers[8];
    for (int k = 0; k < 8; ++k) buffers[k] = text[k];
    double values[64] = {};
    long ids[8] = {};
    const long phases[2] = {vapour, liquid};
    double fractions[2] = {0.5, 0.5};
    long out = 0;
    // The lambdas capture by reference and share the feed, `values`, `ids` and `text`, so a family
    // starts from whatever the calls before it left there.
    const std::vector<std::pair<const char*, std::function<void(long*)>>> families = {
        {"package handles", [&](long* c) {
             long handle = -1;
             TovAddPkgFromName("SRK", &handle, c);
             // The delete reports into the outer `code`, so `c` keeps the code of the add under
             // test. Without the delete, up to 60 passes would each leave a package behind.
             if (handle >= 0) TovDeletePkg(&handle, &code);
         }},
        {"compound lists", [&](long* c) { TovGetCompoundNames(buffers, &three, &size, c); }},
        {"compound data", [&](long* c) { TovCompoundDoubleProperty1(&pkg, "Methane", "MolecularWeight", values, &one, c); }},
        {"objects", [&](long* c) { TovDefineObject(&pkg, &feed, &overall, &p, &t, z, &zero, c); }},
        {"object values", [&](long* c) { TovGetMultipleObjectDoubleValues(&pkg, &feed, &one, &enthalpy, values, c); }},
        {"flashes", [&](long* c) {
             TovEquilibriumObjectFlash(&pkg, &zero, &zero, &one, &zero, &zero, &feed, phases, fractions, c);
         }},
        {"fugacity", [&](long* c) {
             TovGetFugacityCoeff(&pkg, &zero, &p, &t, &zero, z, values, values + 3, values + 6, nullptr, &three, c);
         }},
        {"mixing", [&](long* c) { TovMixTwoObjects(&pkg, &vapour, &feed, &liquid, &half, &zero, ids, c); }},
        {"curves", [&](long* c) { TovGibbsCurve(&pkg, &feed, &liquid, &three, &start, &end, values, values + 8, values + 16, c); }},
        {"interaction parameters", [&](long* c) { TovGetInteractionParameterMatrixNames(&pkg, &size, text[0], c); }},
        {"special parameters", [&](long* c) {
             TovAddSpecialParameter(&pkg, "Rec", &zero, ids, &zero, values, &zero, buffers, buffers, &zero, buffers,
                                    ids, &zero, buffers, values, c);
         }},
        {"configuration", [&](long* c) { TovGetNumberOfPkgConfigCommands(&pkg, &zero, &out, c); }},
        {"information", [&](long* c) { TovGetPackageInfo(buffers, &three, &size, &out, c); }},
        {"custom commands", [&](long* c) { TovCustomCommand(&pkg, "Get", "UserDBPath", text[0], &size, c); }},
        {"value paths", [&](long* c) { TovGetStringValue("/Pkg.LastMessage", text[0], size, c); }},
        {"units", [&](long* c) { TovGetUnitItems(&out, ids, &three, c); }},
        {"BASIC wrappers", [&](long* c) { *c = VBGetSelectedCompoundCount(pkg, &out); }},
    };
    for (const auto& [family, call] : families) {
        for (long after = 0; after < 60; ++after) {
            // The trace text allocates, so it is built before the failure is armed. Otherwise it
            // could use up the planted failure itself.
            SCOPED_TRACE(std::string(family) + ", allocation " + std::to_string(after));
            // A value chosen as a marker: if it is still there after the call, the export returned
            // without writing a code.
            long result = 12345;
            tov::test::FailAllocationAfter(after);
            call(&result);
            // Disarmed before the expectation, whose own allocations must not fail.
            tov::test::FailAllocationAfter(-1);
            // The guard published a code, whatever it was.
            EXPECT_NE(result, 12345);
        }
        // The library still answers afterwards.
        long count = -1;
        // Asked with no failure planted, so a nonzero code here means that the 60 passes damaged
        // the package itself.
        TovGetSelectedCompoundCount(&pkg, &count, &code);
        EXPECT_EQ(code, 0) << family << ": " << Message();
    }
}

// A compound change cut short by a failed allocation leaves no flash object
// half sized for the new compound list: once the list is back, the flash
// gives the answer it gave before.
TEST_F(ExportBoundary, AFlashAfterAFailedCompoundChangeGivesItsFormerAnswer)
{
    long feed = Register("Feed"), vapour = Register("Vapour"), liquid = Register("Liquid"), code = 0;
    const double z[3] = {0.6, 0.3, 0.1};
    const long overall = 6, zero = 0, one = 1;
    const double p = 2000.0, t = 250.0;
    const long phases[2] = {vapour, liquid};
    // Hands the vapour fraction back through a reference because ASSERT macros need a function
    // returning void. A failed ASSERT leaves only the lambda, and the caller's `beta` then stays
    // at -1.0, which the checks after the call reject.
    const auto flash = [&](double& beta) {
        long c = -1;
        // The feed is defined anew before each flash, so the answer does not rest on what the
        // compound change did to its state.
        TovDefineObject(&pkg, &feed, &overall, &p, &t, z, &zero, &c);
        ASSERT_EQ(c, 0) << Message();
        double fractions[2] = {0.0, 0.0};
        TovEquilibriumObjectFlash(&pkg, &zero, &zero, &one, &zero, &zero, &feed, phases, fractions, &c);
        ASSERT_EQ(c, 0) << Message();
        // `phases` lists the vapour first, so entry 0 is the vapour fraction.
        beta = fractions[0];
    };
    double reference = -1.0;
    flash(reference);
    // A fraction strictly between 0 and 1 proves a two-phase answer. At either bound, later
    // comparisons could agree without testing the split.
    ASSERT_GT(reference, 0.0);
    ASSERT_LT(reference, 1.0);
    for (long after = 0; after < 400; ++after) {
        SCOPED_TRACE("allocation " + std::to_string(after));
        long result = 12345;
        tov::test::FailAllocationAfter(after);
        TovAddCompound(&pkg, "n-Butane", &result);
        tov::test::FailAllocationAfter(-1);
        EXPECT_NE(result, 12345);
        long count = 0, index = -1;
        TovGetSelectedCompoundCount(&pkg, &count, &code);
        // Decided by the count and not by `result`, so the compound is removed whenever it is in
        // the list, even if the add reported a failure.
        if (count == 4) {
            TovGetCompoundIndexFromName(&pkg, "n-Butane", &index, &code);
            TovDeleteCompound(&pkg, &index, &code);
            ASSERT_EQ(code, 0) << Message();
        }
        TovGetSelectedCompoundCount(&pkg, &count, &code);
        // Stops the test here, since `z` has entries for three compounds only and a flash with
        // another count would compare nothing useful.
        ASSERT_EQ(count, 3);
        double beta = -1.0;
        flash(beta);
        EXPECT_NEAR(beta, reference, 1e-9);
        // Tested last, so the pass with a complete add and delete has its flash compared as well.
        // Later passes would only repeat it; 400 is just the upper limit.
        if (result == 0) break;  // the add ran through without a failure
    }
}

}  // namespace
