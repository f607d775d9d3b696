// The argument rules every export applies, driven as a careless or hostile
// host would call: counts out of range or missing, temperatures, pressures
// and fractions that are not numbers, handles that name nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "support/AllocationCounter.h"
#include "tovpkg.h"
#include "tovpkg_vb.h"

namespace {

using hosttest::Message;

using hosttest::kNaN;
using hosttest::kInf;
using hosttest::kOverall;
using hosttest::kEnthalpy;
using hosttest::kComposition;

// Checks how the exported calls answer arguments outside their rules, through tables of cases.
// Each test builds a list of named lambdas that hold every argument fixed but one, then a loop
// feeds that one a series of bad values and checks the code, and in some tests the message or the
// feed's state too. The fixture gives the tests a session package, a defined feed, two phase
// objects and a block of text rows. The lambdas take locals and fixture members by reference, so
// the cases of a test share scratch arrays and run in table order.
class HostArgumentRules : public hosttest::PackageSession {
protected:
    // The base set-up runs first because Register and Define work on the package of the session. A
    // failed ASSERT in SetUp keeps the test body from running, so no case is driven against a feed
    // without a state.
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        feed = Register("Feed");
        // The order matters to callers that pass phases.data(): entry 0 is the vapour object and
        // entry 1 the liquid one. Flash cases ask for one liquid, which goes with these two
        // handles.
        phases = {Register("Vapour"), Register("Liquid")};
        ASSERT_EQ(Define(feed, kOverall, 2000.0, 250.0, z), 0) << Message();
        // The exports that fill lists of names take a char**, which a two-dimensional array does
        // not convert to. Each pointer therefore aims at its own row, giving 64 rows of 64
        // characters, and that is why the tests can pass the same size of 64 as row count and as
        // row length.
        for (int k = 0; k < 64; ++k) buffers[k] = text[k];
    }

    // A package that existed and was deleted.
    long DeletedPackage()
    {
        // The handle comes from a real add and a real delete, so it differs from numbers such as
        // 1000000000 that were not handed out by this test. The checks are EXPECT and not ASSERT
        // because a fatal googletest assertion can only stand in a function that returns void.
        long handle = -1, code = 0;
        TovAddPkgFromName("Peng-Robinson", &handle, &code);
        EXPECT_EQ(code, 0) << Message();
        TovDeletePkg(&handle, &code);
        EXPECT_EQ(code, 0) << Message();
        return handle;
    }

    // An object that was registered and unregistered.
    long DeletedObject()
    {
        // Registering and then unregistering gives a number that did name an object in this
        // package, so a call that only checks whether a handle lies in the range given out so far
        // would still accept it. The caller gets the number after the object is gone.
        const long handle = Register("Gone");
        long code = 0;
        TovUnregisterObject(&pkg, &handle, &code);
        EXPECT_EQ(code, 0) << Message();
        return handle;
    }

    // One fraction per selected compound, adding up to 1. Cases that pass z.data() rely on its
    // having three entries, and with &three as the count the two must be kept in step.
    const std::vector<double> z{0.6, 0.3, 0.1};
    long feed = 0;
    std::vector<long> phases;
    // Scratch for output text, shared by the cases of a test and not reset between them. A case
    // that needs to see what a single call wrote uses a zeroed buffer of its own instead.
    char text[64][64] = {};
    char* buffers[64] = {};
};

// A buffer size has no ceiling: it bounds what the call writes and sizes
// nothing (the large sizes are driven with real buffers in
// SystemBufferSizesHostTest).
constexpr long kBufferSize = LONG_MAX;

// One row of the count table. The loop derives the bad values from the ceiling, and nullAllowed
// only leaves out the call with a null count: such a row claims nothing about what a null count
// gives.
struct CountCase {
    const char* name;
    long ceiling;       // the largest count the rule lets through; kBufferSize: none
    // The header lets the pointer be null, or gives a null count a rule of
    // its own (a filling special-parameter call: "Insufficient array
    // dimensions specified.", E_FAIL).
    bool nullAllowed;
    // The count may arrive as null, so a lambda that needs its value must test the pointer first.
    // Exports that take the size by value cannot be given a null, and their rows turn it into -1,
    // which repeats the negative case. Exports that may write the count back get the address of a
    // local copy, or null when the count is null.
    std::function<void(const long*, long*)> call;  // the count to test, the code
};

// Every export that takes a count, a capacity or a buffer size from the caller.
TEST_F(HostArgumentRules, CountsOutOfRangeOrMissingAreInvalidArguments)
{
    // Shared scratch for the whole table. The 64 entries match size, so a neighbouring argument
    // set to &size stays within the arrays and the count under test is the one that is out of
    // range.
    long ids[64] = {}, more[64] = {}, out = 0;
    double values[64] = {}, fractions[4] = {0.5, 0.5, 0.0, 0.0};
    const long size = 64, zero = 0, one = 1, x = kComposition, enthalpy = kEnthalpy, pressureType = 1;
    const long three = 3, index0 = 0, digits = 6;
    const double half = 0.5;
    // A matrix argument is a list of panes, each a list of row pointers. Here one pane of three
    // rows lies over the first nine entries of values, with rows starting at 0, 3 and 6, which
    // fits the three compounds of the session.
    double* matrixRows[3] = {values, values + 3, values + 6};
    double** panes[1] = {matrixRows};
    // An export with several counts has a row for each, and the other counts in that row stay in
    // range. In the first two rows n is first the number of names and then the length of each
    // name, so a rule applied to one of them does not hide a gap in the other.
    const std::vector<CountCase> cases = {
        {"TovGetPkgNames capacity", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetPkgNames(buffers, n, &size, &out, c); }},
        {"TovGetPkgNames length", kBufferSize, false,
         [&](const long* n, long* c) { TovGetPkgNames(buffers, &size, n, &out, c); }},
        {"TovSupportedPropertyPackages", kBufferSize, false,
         [&](const long* n, long* c) { TovSupportedPropertyPackages(text[0], text[1], "VL", n, &size, c); }},
        {"TovGetPkgConfigCommand", kBufferSize, false,
         [&](const long* n, long* c) { TovGetPkgConfigCommand(&pkg, &zero, "x", text[0], n, &out, &out, c); }},
        {"TovGetListPkgConfigCommands capacity", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // The capacity is under test here, so both text lengths stay at 64. The count outputs
             // and text buffers are shared between names and values because a refused call is not
             // expected to deliver a list.
             TovGetListPkgConfigCommands(&pkg, &zero, n, &out, buffers, &size, &out, buffers, &size, &out, ids, c);
         }},
        {"TovGetListPkgConfigCommands name length", kBufferSize, false,
         [&](const long* n, long* c) {
             // With a capacity of zero there is no room for a single entry, and the bad name
             // length must still be refused. The length rule thus does not depend on there being
             // something to copy.
             TovGetListPkgConfigCommands(&pkg, &zero, &zero, &out, buffers, n, &out, buffers, &size, &out, ids, c);
         }},
        {"TovLetListPkgConfigCommands", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovLetListPkgConfigCommands(&pkg, &zero, n, buffers, buffers, ids, c); }},
        {"TovGetPhysicalPropertyName", kBufferSize, false,
         [&](const long* n, long* c) { TovGetPhysicalPropertyName(&pkg, &zero, &zero, n, text[0], c); }},
        {"TovGetPropertyPackageName", kBufferSize, false,
         [&](const long* n, long* c) { TovGetPropertyPackageName(&pkg, text[0], n, c); }},
        {"TovAddSpecialParameter", TOV_MAX_COUNT, true,
         [&](const long* n, long* c) {
             // Only the index count varies. The counts of values, texts, integers and reals are
             // zero, so their arrays play no part, and ids stands in for an index list that is
             // present.
             TovAddSpecialParameter(&pkg, "p", n, ids, &zero, values, &zero, buffers, buffers, &zero, buffers, ids,
                                    &zero, buffers, values, c);
         }},
        {"TovCheckSpecialParameter filling", TOV_MAX_COUNT, true,
         [&](const long* n, long* c) {
             // The export takes this count through a pointer it may write to, while the loop hands
             // out a pointer to const. The copy lets the call write without touching the loop's
             // value, and a null count is passed on as null instead of being turned into a zero.
             long count = n != nullptr ? *n : 0;
             TovCheckSpecialParameter(&pkg, &index0, text[0], &out, n != nullptr ? &count : nullptr, ids, &out,
                                      values, &out, &out, &out, buffers, buffers, &out, buffers, ids, &out, buffers,
                                      values, c);
         }},
        {"TovSpecialParameterDisplayString length", kBufferSize, false,
         [&](const long* n, long* c) {
             long length = n != nullptr ? *n : 0;
             TovSpecialParameterDisplayString(&pkg, &index0, text[0], n != nullptr ? &length : nullptr, &one,
                                              &digits, c);
         }},
        {"TovSpecialParameterDisplayString digits", TOV_MAX_DIGITS, true,
         [&](const long* n, long* c) {
             // The text length is kept valid so that the number of digits is the only thing left
             // to refuse.
             long length = 64;
             // Digits below 1 mean the default: only the ceiling is refused.
             if (n != nullptr && *n < 1) {
                 *c = TOV_E_INVALIDARG;
                 // For -1 and LONG_MIN the lambda reports the expected code itself and makes no
                 // call, because digits below 1 are legal and would not be refused. The export is
                 // driven only with the values above TOV_MAX_DIGITS, so this row checks the
                 // ceiling alone.
                 return;
             }
             TovSpecialParameterDisplayString(&pkg, &index0, text[0], &length, &one, n, c);
         }},
        {"TovListSpecialParameterNames", TOV_MAX_COUNT, true,
         [&](const long* n, long* c) {
             long count = n != nullptr ? *n : 0, length = 64;
             TovListSpecialParameterNames(&pkg, n != nullptr ? &count : nullptr, buffers, &length, c);
         }},
        {"TovListSpecialParameterIdsFromName", TOV_MAX_COUNT, true,
         [&](const long* n, long* c) {
             // A copy for the same reason as in the other list calls: the count is capacity on the
             // way in and may be overwritten on the way out.
             long count = n != nullptr ? *n : 0;
             TovListSpecialParameterIdsFromName(&pkg, "p", n != nullptr ? &count : nullptr, ids, c);
         }},
        {"TovListAllSpecialParameterDisplayStrings", kBufferSize, true,
         [&](const long* n, long* c) {
             // The number of strings stays zero and only the length per string varies, so the
             // length must be judged even when no string could be stored.
             long count = 0, length = n != nullptr ? *n : 0;
             TovListAllSpecialParameterDisplayStrings(&pkg, &count, buffers, n != nullptr ? &length : nullptr, &one,
                                                      &digits, c);
         }},
        {"TovGetPackageInfo capacity", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetPackageInfo(buffers, n, &size, &out, c); }},
        {"TovGetPackageInfo length", kBufferSize, false,
         [&](const long* n, long* c) { TovGetPackageInfo(buffers, &size, n, &out, c); }},
        {"TovCustomCommand", kBufferSize, true,
         [&](const long* n, long* c) { TovCustomCommand(&pkg, "Get", "UserDBPath", text[0], n, c); }},
        {"TovGetStringValue", kBufferSize, false,
         [&](const long* n, long* c) { TovGetStringValue("/x", text[0], n != nullptr ? *n : -1, c); }},
        {"TovRenderTokenObj", kBufferSize, false,
         [&](const long* n, long* c) { TovRenderTokenObj("/", text[0], n != nullptr ? *n : -1, &out, c); }},
        {"TovGetTokenObjVarNames", kBufferSize, false,
         [&](const long* n, long* c) { TovGetTokenObjVarNames("/", text[0], n != nullptr ? *n : -1, &out, c); }},
        {"TovGetTokenObjChildNames", kBufferSize, false,
         [&](const long* n, long* c) { TovGetTokenObjChildNames("/", text[0], n != nullptr ? *n : -1, &out, c); }},
        {"TovGetUnitItems", TOV_MAX_COUNT, false, [&](const long* n, long* c) { TovGetUnitItems(&out, ids, n, c); }},
        {"TovGetUnitItemsFromType", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetUnitItemsFromType(&pressureType, &out, ids, n, c); }},
        {"TovGetUnitTypes", TOV_MAX_COUNT, false, [&](const long* n, long* c) { TovGetUnitTypes(&out, ids, n, c); }},
        {"TovGetUnitSets", TOV_MAX_COUNT, false, [&](const long* n, long* c) { TovGetUnitSets(&out, ids, n, c); }},
        {"TovGetUnitSetDefs", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetUnitSetDefs(&out, ids, n, c); }},
        {"TovGetUnitSetFromId", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetUnitSetFromId(&one, text[0], &out, ids, more, n, c); }},
        {"TovGetObjectName", kBufferSize, false,
         [&](const long* n, long* c) { TovGetObjectName(&pkg, &feed, text[0], n, c); }},
        {"TovGetCompoundNames count", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetCompoundNames(buffers, n, &size, c); }},
        {"TovGetCompoundNames size", kBufferSize, false,
         [&](const long* n, long* c) { TovGetCompoundNames(buffers, &size, n, c); }},
        {"TovGetCompoundNamesFromCriteria", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetCompoundNamesFromCriteria(0, "", buffers, n, &size, c); }},
        {"TovSelectedCompoundNames count", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovSelectedCompoundNames(&pkg, buffers, n, &size, &out, c); }},
        {"TovSelectedCompoundNames size", kBufferSize, false,
         [&](const long* n, long* c) { TovSelectedCompoundNames(&pkg, buffers, &size, n, &out, c); }},
        {"TovCompoundDoubleProperty1", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovCompoundDoubleProperty1(&pkg, "Methane", "MolecularWeight", values, n, c); }},
        {"TovCompoundDoubleProperty", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // The export wants the address of a pointer to double. Taking the address of the
             // array itself would give a pointer to an array of 64, a different type, so a plain
             // pointer is needed in between.
             double* v = values;
             TovCompoundDoubleProperty(&pkg, "Methane", "MolecularWeight", &v, n, c);
         }},
        {"TovCompoundStringProperty1", kBufferSize, false,
         [&](const long* n, long* c) { TovCompoundStringProperty1(&pkg, "Methane", "Formula", text[0], n, c); }},
        {"TovSelectedCompoundDoubleProperty", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             TovSelectedCompoundDoubleProperty(&pkg, &index0, "MolecularWeight", values, n, c);
         }},
        {"TovSelectedCompoundStringProperty", kBufferSize, false,
         [&](const long* n, long* c) { TovSelectedCompoundStringProperty(&pkg, &index0, "Formula", text[0], n, c); }},
        {"TovCompoundDoublePropertyCAPEOPEN", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             TovCompoundDoublePropertyCAPEOPEN(&pkg, "Methane", "molecularWeight", values, n, c);
         }},
        {"TovGetCompoundName", kBufferSize, false,
         [&](const long* n, long* c) { TovGetCompoundName(&one, n, text[0], c); }},
        {"TovGetCompoundFormula", kBufferSize, false,
         [&](const long* n, long* c) { TovGetCompoundFormula(&one, n, text[0], c); }},
        {"TovGetCompoundCASN", kBufferSize, false,
         [&](const long* n, long* c) { TovGetCompoundCASN(&one, n, text[0], c); }},
        {"TovGetCompoundSynonym", kBufferSize, false,
         [&](const long* n, long* c) { TovGetCompoundSynonym(&one, &zero, n, text[0], c); }},
        {"TovGetInteractionParameterMatrixNames", kBufferSize, false,
         [&](const long* n, long* c) { TovGetInteractionParameterMatrixNames(&pkg, n, text[0], c); }},
        {"TovPkgKijNamesNames", kBufferSize, false,
         [&](const long* n, long* c) { TovPkgKijNamesNames("Peng-Robinson", text[0], text[1], n, &size, c); }},
        {"TovPkgMatrixForRegression", kBufferSize, false,
         [&](const long* n, long* c) { TovPkgMatrixForRegression("Peng-Robinson", text[0], n, c); }},
        {"TovGetBinaryPairInformation", kBufferSize, false,
         [&](const long* n, long* c) { TovGetBinaryPairInformation(&pkg, "Kij", &zero, &one, n, text[0], c); }},
        {"TovGetInteractionMatrixAll compounds", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetInteractionMatrixAll(&pkg, "Kij", panes, nullptr, n, &one, &size, c); }},
        {"TovGetInteractionMatrixAll panes", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // The compound count is the right one for this package, three, so a refusal must come
             // from the number of panes. The source texts are null, which leaves the text length
             // beside them with no buffer to describe.
             TovGetInteractionMatrixAll(&pkg, "Kij", panes, nullptr, &three, n, &size, c);
         }},
        {"TovLetInteractionMatrixAll compounds", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             TovLetInteractionMatrixAll(&pkg, &zero, "Kij", panes, nullptr, n, &one, &zero, c);
         }},
        {"TovDatabaseDefaultStructure", kBufferSize, false,
         [&](const long* n, long* c) { TovDatabaseDefaultStructure(&pkg, text[0], n, &out, c); }},
        {"TovMakeCustomMenu rows", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { *c = TovMakeCustomMenu("Formula", buffers, n, &size); }},
        {"TovMakeCustomMenu row size", kBufferSize, false,
         [&](const long* n, long* c) { *c = TovMakeCustomMenu("Formula", buffers, &size, n); }},
        {"TovCompositionMapper source", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             *c = TovCompositionMapper(&pkg, n, buffers, buffers, values, values, &zero, buffers, buffers, values, values,
                                       &zero);
         }},
        {"TovGetObjectPropertyTable", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // The number of rows goes in by a writable pointer, so the bad value is copied first.
             // Both text lengths stay at 64, matching the rows behind buffers.
             long count = n != nullptr ? *n : 0;
             TovGetObjectPropertyTable(n != nullptr ? &count : nullptr, ids, buffers, buffers, &size, &size, c);
         }},
        {"TovGetObjectPropertyTableWithUnit", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             long count = n != nullptr ? *n : 0;
             TovGetObjectPropertyTableWithUnit(&zero, n != nullptr ? &count : nullptr, ids, buffers, buffers, buffers,
                                               &size, &size, &size, c);
         }},
        {"TovGetObjectPropertyName", kBufferSize, false,
         [&](const long* n, long* c) { TovGetObjectPropertyName(&one, text[0], n, c); }},
        {"TovGetMultipleObjectDoubleValues", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetMultipleObjectDoubleValues(&pkg, &feed, n, &enthalpy, values, c); }},
        {"TovGetMultipleObjectDoubleValuesWithUnit", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, n, &enthalpy, values, &zero, c);
         }},
        {"TovLetMultipleObjectDoubleValues", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovLetMultipleObjectDoubleValues(&pkg, &feed, n, &enthalpy, values, c); }},
        {"TovLetMultipleObjectDoubleValuesWithUnit", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, n, &enthalpy, values, &zero, c);
         }},
        {"TovGetObjectDoubleArrayValue2", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetObjectDoubleArrayValue2(&pkg, &feed, &x, values, n, &zero, c); }},
        {"TovLetObjectDoubleArrayValue2", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovLetObjectDoubleArrayValue2(&pkg, &feed, &x, values, n, c); }},
        {"TovGetMultipleBulkObjectDoubleValues liquids", TOV_MAX_PHASE_COUNT, false,
         [&](const long* n, long* c) {
             // phases holds two handles and fractions four numbers, far fewer than the counts
             // tried here. The count must therefore be refused before either array is walked,
             // otherwise the call would read past their ends.
             TovGetMultipleBulkObjectDoubleValues(&pkg, n, &zero, &zero, &feed, phases.data(), fractions, &one,
                                                  &enthalpy, values, &zero, c);
         }},
        {"TovGetMultipleBulkObjectDoubleValues others", TOV_MAX_PHASE_COUNT, false,
         [&](const long* n, long* c) {
             TovGetMultipleBulkObjectDoubleValues(&pkg, &one, &zero, n, &feed, phases.data(), fractions, &one,
                                                  &enthalpy, values, &zero, c);
         }},
        {"TovGetMultipleBulkObjectDoubleValues ids", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             TovGetMultipleBulkObjectDoubleValues(&pkg, &one, &zero, &zero, &feed, phases.data(), fractions, n,
                                                  &enthalpy, values, &zero, c);
         }},
        {"TovEquilibriumObjectFlashWithProps liquids", TOV_MAX_PHASE_COUNT, false,
         [&](const long* n, long* c) {
             TovEquilibriumObjectFlashWithProps(&pkg, &zero, &zero, n, &zero, &zero, &feed, phases.data(), fractions,
                                                &one, &enthalpy, values, &zero, c);
         }},
        {"TovEquilibriumObjectFlashWithProps properties", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // The phase counts are valid and the number of properties varies. That count is held
             // to TOV_MAX_COUNT, while the phase counts in the neighbouring rows are held to
             // TOV_MAX_PHASE_COUNT.
             TovEquilibriumObjectFlashWithProps(&pkg, &zero, &zero, &one, &zero, &zero, &feed, phases.data(),
                                                fractions, n, &enthalpy, values, &zero, c);
         }},
        {"TovEquilibriumObjectFlash others", TOV_MAX_PHASE_COUNT, false,
         [&](const long* n, long* c) {
             TovEquilibriumObjectFlash(&pkg, &zero, &zero, &one, &zero, n, &feed, phases.data(), fractions, c);
         }},
        {"TovEquilibriumFlash liquids", TOV_MAX_PHASE_COUNT, false,
         [&](const long* n, long* c) {
             TovEquilibriumFlash(&pkg, &zero, n, &zero, &zero, &feed, phases.data(), fractions, &zero, ids, values, c);
         }},
        {"TovEquilibriumFlash settings", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // One liquid is a valid request for the two phase handles, so only the number of
             // temporary settings is wrong. It must be refused before ids and values are read as
             // pairs of setting and value.
             TovEquilibriumFlash(&pkg, &zero, &one, &zero, &zero, &feed, phases.data(), fractions, n, ids, values, c);
         }},
        {"TovMixTwoObjects", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovMixTwoObjects(&pkg, &phases[0], &feed, &phases[1], &half, n, ids, c); }},
        {"TovGetRxnDesc", kBufferSize, false,
         [&](const long* n, long* c) { TovGetRxnDesc(&pkg, &zero, n, text[0], c); }},
        {"TovEquilibriumObjectRxnFlash liquids", TOV_MAX_PHASE_COUNT, false,
         [&](const long* n, long* c) {
             double moles = 0.0;
             TovEquilibriumObjectRxnFlash(&pkg, &zero, &zero, n, &zero, &zero, &feed, phases.data(), fractions,
                                          &moles, c);
         }},
        {"TovTestFlash liquids", TOV_MAX_PHASE_COUNT, false,
         [&](const long* n, long* c) { TovTestFlash(&pkg, &zero, &zero, n, &zero, &zero, &feed, phases.data(), c); }},
        {"TovEnvelop set pressures", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // The item and point counts are writable arguments of this export, so they are locals
             // made afresh for each call. Otherwise a value written back by one call would become
             // the input of the next.
             long items = 6, points = 1;
             TovEnvelop(&pkg, &feed, n, values, &half, &items, &points, values, c);
         }},
        {"TovEnvelop points", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // Zero set pressures is a valid request, so the number of points is the only bad
             // argument left. A null count must reach the export as null and is therefore not
             // replaced by the address of the copy.
             long items = 6, points = n != nullptr ? *n : 0;
             TovEnvelop(&pkg, &feed, &zero, values, &half, &items, n != nullptr ? &points : nullptr, values, c);
         }},
        {"TovGibbsCurve", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             const double start = 0.0, end = 1.0;
             TovGibbsCurve(&pkg, &feed, &phases[0], n, &start, &end, values, values, values, c);
         }},
        {"TovXYCurve", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             const double start = 0.0, end = 1.0;
             TovXYCurve(&pkg, &zero, &zero, &zero, &feed, &phases[0], n, &start, &end, values, values, values, values,
                        values, c);
         }},
        {"TovSpinodalCurve", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // The point count is a capacity that the call may replace by the number of points
             // found, hence the copy. The three value outputs share one array, since this row
             // looks only at the code.
             long points = n != nullptr ? *n : 0;
             const double step = 1.0;
             TovSpinodalCurve(&pkg, &zero, &step, &zero, z.data(), n != nullptr ? &points : nullptr, values, values,
                              values, ids, &zero, c);
         }},
        {"TovGetFugacityCoeff", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) {
             // The pressure and temperature are the feed's own, a state the value test below shows
             // to be accepted with a count of three. The code can then be put down to the count.
             const double p = 2000.0, t = 250.0;
             TovGetFugacityCoeff(&pkg, &zero, &p, &t, &zero, z.data(), values, values, values, nullptr, n, c);
         }},
        {"TovGetObjectDoubleArrayValuedT", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetObjectDoubleArrayValuedT(&pkg, &feed, &x, values, n, c); }},
        {"TovGetObjectDoubleArrayValuedP", TOV_MAX_COUNT, false,
         [&](const long* n, long* c) { TovGetObjectDoubleArrayValuedP(&pkg, &feed, &x, values, n, c); }},
        {"TovPhaseBlendRule", TOV_MAX_COUNT, true,
         [&](const long* n, long* c) {
             long rule = -1;
             TovPhaseBlendRule(&pkg, &zero, &rule, n, values, c);
         }},
    };
    // The feed is read before the table runs and again after it, and the two must be equal. A
    // single comparison at the end covers the table as a whole: it tells that some refused call
    // changed the feed, but not which one.
    const std::vector<double> before = Read(feed, {-3, -2, -1}, &out);
    for (const CountCase& test : cases) {
        // Negative counts are tried for every row. The values above a ceiling are added only where
        // there is one: with kBufferSize the ceiling is LONG_MAX, so ceiling + 1 would overflow a
        // signed long, and LONG_MAX itself is a size the rule lets through.
        std::vector<long> badValues = {-1L, LONG_MIN};
        // 2^32 + 1 would be 1 if the count were cut to 32 bits.
        if (test.ceiling != kBufferSize)
            badValues.insert(badValues.end(), {LONG_MAX, test.ceiling + 1, (1L << 32) + 1});
        for (const long bad : badValues) {
            SCOPED_TRACE(std::string(test.name) + " with " + std::to_string(bad));
            // Starting from 0, the success code, makes a call that forgets to set its code fail
            // the check below instead of passing on a value left by the call before.
            long code = 0;
            // Read after the trace label is built, so that label's own string is not counted. The
            // name hides the vector of the same name only inside this loop body; the comparison
            // after the loops uses the vector again. The limit of 64 * 1024 bytes leaves room for
            // building a message but not for an array sized from the count.
            const long long before = tov::test::AllocatedBytes();
            test.call(&bad, &code);
            EXPECT_EQ(code, TOV_E_INVALIDARG) << Message();
            // Refused before anything is sized from the count: a buffer of
            // TOV_MAX_COUNT entries would be far more than the message.
            EXPECT_LT(tov::test::AllocatedBytes() - before, 64 * 1024);
        }
        // Rows marked nullAllowed are left out because a null count has another meaning there. For
        // the others a missing count must give the same code as a bad one.
        if (!test.nullAllowed) {
            SCOPED_TRACE(std::string(test.name) + " with a null count");
            long code = 0;
            test.call(nullptr, &code);
            EXPECT_EQ(code, TOV_E_INVALIDARG) << Message();
        }
    }
    // This uses the vector read before the loops. Comparing doubles for exact equality is right
    // here, since a feed that was left alone must read back the very same numbers.
    EXPECT_EQ(Read(feed, {-3, -2, -1}, &out), before);
}

// The by-value sizes of the BASIC wrappers follow the same rules.
TEST_F(HostArgumentRules, BasicWrapperSizesOutOfRangeAreInvalidArguments)
{
    // These sizes are plain numbers, so there is no null case, and as buffer sizes they have no
    // ceiling to step over. Only negative values remain to be tried.
    for (const long bad : {-1L, LONG_MIN}) {
        SCOPED_TRACE(bad);
        long lines = 0, full = 0;
        EXPECT_EQ(VBPackageInfo(text[0], &lines, bad), TOV_E_INVALIDARG);
        EXPECT_EQ(VBGetStringValue("/x", text[0], bad), TOV_E_INVALIDARG);
        EXPECT_EQ(VBRenderTokenObj("/", text[0], bad, &full), TOV_E_INVALIDARG);
        EXPECT_EQ(VBCustomCommand(pkg, "Get", "UserDBPath", text[0], bad), TOV_E_INVALIDARG);
        EXPECT_EQ(VBCompoundStringProperty(pkg, "Methane", "Formula", text[0], bad), TOV_E_INVALIDARG);
        EXPECT_EQ(VBSupportedPropertyPackages("VL", text[0], text[1], bad, 64), TOV_E_INVALIDARG);
        EXPECT_EQ(VBPkgMatrixForRegression("Peng-Robinson", text[0], bad), TOV_E_INVALIDARG);
    }
    // The array is null on purpose: a negative count must be refused even when there is no array
    // to fill, and not be taken as a request that copies nothing.
    for (const long bad : {-1L, LONG_MIN}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(VBSelectedCompoundDoubleProperty(pkg, 0, "MolecularWeight", nullptr, bad), TOV_E_INVALIDARG);
        EXPECT_EQ(VBCompoundDoubleProperty(pkg, "Methane", "MolecularWeight", nullptr, bad), TOV_E_INVALIDARG);
    }
}

// One row of the value table. The list of bad values belongs to the row because the limits differ:
// a composition must be finite, while a temperature must also be above zero and below a ceiling.
// The pointer given to call is neither null nor an array, but the address of one number.
struct ValueCase {
    const char* name;
    std::vector<double> bad;
    std::function<void(const double*, long*)> call;
};

// Every export that takes a temperature, a pressure, a fraction, a share,
// a curve limit, a step or a coefficient.
TEST_F(HostArgumentRules, TemperaturesPressuresAndFractionsThatAreNoNumbersAreRefused)
{
    // NaN needs a place of its own in the lists: every ordered comparison with it is false, so a
    // check written as "refuse when t <= 0 or t > limit" would let it through. The infinities are
    // tried with both signs, since a one-sided limit stops only one of them.
    const std::vector<double> notFinite = {kNaN, kInf, -kInf};
    // Besides the values that are not finite, these are zero with either sign, a negative number
    // and twice the ceiling. Doubling keeps the last one finite and clearly above the limit, so it
    // tests the ceiling and not the check for infinity.
    const std::vector<double> notPhysicalT = {kNaN, kInf, -kInf, 0.0, -0.0, -1.0, TOV_MAX_TEMPERATURE * 2};
    const std::vector<double> notPhysicalP = {kNaN, kInf, -kInf, 0.0, -0.0, -1.0, TOV_MAX_PRESSURE * 2};
    const long zero = 0, one = 1, three = 3, mode0 = 0;
    double out[64] = {};
    long ids[8] = {};
    const double fine = 0.5, p = 2000.0, t = 250.0, start = 0.0, end = 1.0;
    // In each row the other numbers are ordinary ones, such as a pressure of 2000 with a
    // temperature of 250, so the replaced value is what should draw the refusal. The output array
    // is shared and its contents are not judged in the loop.
    const std::vector<ValueCase> cases = {
        {"TovDefineObject temperature", notPhysicalT,
         [&](const double* v, long* c) { TovDefineObject(&pkg, &feed, &kOverall, &p, v, z.data(), &zero, c); }},
        {"TovDefineObject pressure", notPhysicalP,
         [&](const double* v, long* c) { TovDefineObject(&pkg, &feed, &kOverall, v, &t, z.data(), &zero, c); }},
        {"TovGetFugacityCoeff temperature", notPhysicalT,
         [&](const double* v, long* c) {
             TovGetFugacityCoeff(&pkg, &zero, &p, v, &zero, z.data(), out, out, out, nullptr, &three, c);
         }},
        {"TovGetFugacityCoeff pressure", notPhysicalP,
         [&](const double* v, long* c) {
             TovGetFugacityCoeff(&pkg, &zero, v, &t, &zero, z.data(), out, out, out, nullptr, &three, c);
         }},
        {"TovGetFugacityCoeff composition", notFinite,
         [&](const double* v, long* c) {
             // The bad number sits in the middle of the composition, between two good fractions,
             // so a check of the first entry alone would miss it. The spinodal and critical-point
             // rows put it first instead.
             const double x[3] = {0.5, *v, 0.5};
             TovGetFugacityCoeff(&pkg, &zero, &p, &t, &zero, x, out, out, out, nullptr, &three, c);
         }},
        {"TovMinimizeGibbs temperature", {kNaN, kInf, -kInf, TOV_MAX_TEMPERATURE * 2},
         [&](const double* v, long* c) {
             // Zero and negative values are not in the lists for this export, so this table makes
             // no statement about them. The zero-filled arrays stand in for the handles, flags and
             // energies.
             TovMinimizeGibbs(&pkg, &feed, ids, nullptr, ids, out, out, out, out, v, &p, &one, out, nullptr, c);
         }},
        {"TovMinimizeGibbs pressure", {kNaN, kInf, -kInf, TOV_MAX_PRESSURE * 2},
         [&](const double* v, long* c) {
             TovMinimizeGibbs(&pkg, &feed, ids, nullptr, ids, out, out, out, out, &t, v, &one, out, nullptr, c);
         }},
        {"TovMixTwoObjects fraction", notFinite,
         [&](const double* v, long* c) { TovMixTwoObjects(&pkg, &phases[0], &feed, &phases[1], v, &zero, ids, c); }},
        {"TovSplitObject shares", notFinite,
         [&](const double* v, long* c) {
             // As in a composition, the bad share is the second of three, which requires the call
             // to look at each compound's share and not just at the first.
             const double shares[3] = {0.5, *v, 0.5};
             double first = 0.0;
             TovSplitObject(&pkg, &feed, &phases[0], &phases[1], shares, &mode0, &first, c);
         }},
        {"TovGibbsCurve start", notFinite,
         [&](const double* v, long* c) {
             const long n = 5;
             TovGibbsCurve(&pkg, &feed, &phases[0], &n, v, &end, out, out, out, c);
         }},
        {"TovGibbsCurve end", notFinite,
         [&](const double* v, long* c) {
             const long n = 5;
             TovGibbsCurve(&pkg, &feed, &phases[0], &n, &start, v, out, out, out, c);
         }},
        {"TovXYCurve end", notFinite,
         [&](const double* v, long* c) {
             const long n = 5;
             TovXYCurve(&pkg, &zero, &zero, &zero, &feed, &phases[0], &n, &start, v, out, out, out, out, out, c);
         }},
        {"TovSpinodalCurve step", notFinite,
         [&](const double* v, long* c) {
             // The step is under test; the capacity is a fresh local since the call may write to
             // it. Eight points fit the eight entries of ids, the smallest array passed here.
             long points = 8;
             TovSpinodalCurve(&pkg, &zero, v, &zero, z.data(), &points, out, out, out, ids, &zero, c);
         }},
        {"TovSpinodalCurve composition", notFinite,
         [&](const double* v, long* c) {
             long points = 8;
             const double x[3] = {*v, 0.5, 0.5};
             const double step = 1.0;
             TovSpinodalCurve(&pkg, &zero, &step, &zero, x, &points, out, out, out, ids, &zero, c);
         }},
        {"TovCriticalPoint composition", notFinite,
         [&](const double* v, long* c) {
             const double x[3] = {*v, 0.5, 0.5};
             double pc = 0.0, tc = 0.0;
             TovCriticalPoint(&pkg, &zero, &zero, x, &pc, &tc, &zero, c);
         }},
        {"TovSpinodalPoint composition", notFinite,
         [&](const double* v, long* c) {
             const double x[3] = {*v, 0.5, 0.5};
             double ps = 0.0, vs = 0.0, ts = 0.0;
             TovSpinodalPoint(&pkg, &zero, &zero, x, &ps, &vs, &ts, &zero, c);
         }},
        {"TovEnvelop vapour fraction", notFinite,
         [&](const double* v, long* c) {
             long items = 6, points = 4;
             TovEnvelop(&pkg, &feed, &zero, out, v, &items, &points, out, c);
         }},
        {"TovEnvelop set pressure", notPhysicalP,
         [&](const double* v, long* c) {
             // The address of the single bad number is passed as the list of set pressures with a
             // count of one, so the export sees a complete list whose only entry is bad. The
             // vapour fraction of 0.5 is ordinary.
             long items = 6, points = 4;
             TovEnvelop(&pkg, &feed, &one, v, &fine, &items, &points, out, c);
         }},
        {"TovLetBinaryCoeff", notFinite,
         [&](const double* v, long* c) { TovLetBinaryCoeff(&pkg, "Kij", &zero, &one, &zero, v, c); }},
        {"TovLetBinaryCoeff2", notFinite,
         [&](const double* v, long* c) { TovLetBinaryCoeff2(&pkg, "Kij", &zero, &one, &zero, v, "host", c); }},
        {"TovLetUNIFACCoeff", notFinite,
         [&](const double* v, long* c) { TovLetUNIFACCoeff(&pkg, &one, &one, &zero, v, c); }},
        {"TovLetFlashSetting", notFinite, [&](const double* v, long* c) { TovLetFlashSetting(&pkg, &one, v, c); }},
        {"TovEquilibriumFlash setting value", notFinite,
         [&](const double* v, long* c) {
             // One temporary setting is given, with the bad number as its value. The fractions are
             // local because the flash may write to them, and a later case should not start from
             // what an earlier one left.
             double fractions[2] = {0.5, 0.5};
             TovEquilibriumFlash(&pkg, &zero, &one, &zero, &zero, &feed, phases.data(), fractions, &one, &one, v, c);
         }},
        {"TovSetRxnCoeffs", notFinite,
         [&](const double* v, long* c) {
             // The first coefficient is good and the second bad, with a count of two, so the
             // refusal depends on reading the whole list.
             const double coefficients[2] = {1.0, *v};
             const long two = 2;
             TovSetRxnCoeffs(&pkg, &zero, &two, coefficients, c);
         }},
        {"TovAddPhaseIdentifierRule threshold", notFinite,
         [&](const double* v, long* c) { TovAddPhaseIdentifierRule(&pkg, &one, &one, &zero, &one, "Methane", v, c); }},
    };
    long code = 0;
    const std::vector<double> before = Read(feed, {-3, -2, -1}, &code);
    for (const ValueCase& test : cases) {
        for (const double bad : test.bad) {
            SCOPED_TRACE(std::string(test.name) + " with " + std::to_string(bad));
            code = 0;
            test.call(&bad, &code);
            // Unlike the count table, this one accepts any negative code, and asks in addition
            // that the message is no longer "OK". A row may thus be refused for its own reason
            // without the test fixing which code that gives.
            EXPECT_LT(code, 0);
            EXPECT_NE(Message(), "OK");
        }
    }
    EXPECT_EQ(Read(feed, {-3, -2, -1}, &code), before);
    // A missing temperature or pressure is refused the same way.
    TovGetFugacityCoeff(&pkg, &zero, nullptr, &t, &zero, z.data(), out, out, out, nullptr, &three, &code);
    // Here the exact code is fixed: a null pointer for pressure or temperature counts as an
    // invalid argument, not as a value to be filled in by default.
    EXPECT_EQ(code, TOV_E_INVALIDARG);
    TovGetFugacityCoeff(&pkg, &zero, &p, nullptr, &zero, z.data(), out, out, out, nullptr, &three, &code);
    EXPECT_EQ(code, TOV_E_INVALIDARG);
    // And the same state in range is answered.
    TovGetFugacityCoeff(&pkg, &zero, &p, &t, &zero, z.data(), out, out, out, nullptr, &three, &code);
    // The control for the rows above: the same call with nothing replaced must succeed. Without it
    // the refusals could come from some other argument that is wrong in every call.
    EXPECT_EQ(code, 0) << Message();
    EXPECT_TRUE(std::isfinite(out[0]));
}

// One row of the width table. The call returns everything that can be observed as one string, so
// that the answer to the wide value and the answer to the good one can be compared without knowing
// how each export reports a refusal.
struct WideCase {
    const char* name;
    long good;  // a value the call takes
    // The call's code, message and what it wrote or left.
    std::function<std::string(long)> call;
};

// A long is judged by its full width: 2^32 plus a good value lies outside
// every position, id, kind and flag set, so it is refused, or reads and
// writes nothing where the header says so; cut to 32 bits it would be the
// good value.
TEST_F(HostArgumentRules, LongArgumentsAreNeverCutTo32Bits)
{
    // 2^32 is 4294967296, whose low 32 bits are all zero. Adding a good value keeps that value in
    // the low half: 4294967306 cut to 32 bits is 10. The shift needs a long wider than 32 bits.
    constexpr long kWide = 1L << 32;
    const long kVersionedKind = 10, kEstimateFromComposition = 2;
    const long zero = 0, one = 1, size = 64, mode = 0, flashKind = 0, points = 5;
    const double start = 0.0, end = 1.0, step = 1.0, written = 0.0321;
    // The curve cases run between the feed and this object, so it gets a composition of its own,
    // 0.2, 0.3, 0.5 against the feed's 0.6, 0.3, 0.1. The redefined object is the one at
    // phases[0].
    long second = phases[0];
    ASSERT_EQ(Define(second, kOverall, 2000.0, 250.0, {0.2, 0.3, 0.5}), 0) << Message();
    long code = 0;
    // Puts a known value, 0.0321, into the pair 0-1 before any case runs, so the first write has
    // something definite to change. The ASSERT matters because the later cases read and write this
    // same pair.
    TovLetBinaryCoeff(&pkg, "KYRPR", &zero, &one, &zero, &written, &code);
    ASSERT_EQ(code, 0) << Message();
    // The code comes first in the string because the loop below tells a failure by a leading minus
    // sign. Message() is read when this runs, so cases that clean up or read back through another
    // export build their outcome before doing so.
    const auto outcome = [](long c, const std::string& outputs) {
        return std::to_string(c) + " | " + Message() + " | " + outputs;
    };
    // Reads the pair 0-1 of pane 0 at the time of the call. The write cases use it before and
    // after, so it must go on naming the same position as the good arguments do.
    const auto pair = [&] {
        double v = 0.0;
        long c = 0;
        TovGetBinaryPairValue(&pkg, "KYRPR", &zero, &one, &zero, &v, &c);
        return v;
    };
    // A write reports whether it changed the value read back, each call
    // writing a value of its own.
    double next = 0.05;
    const auto changed = [&](double before, double after) { return before != after ? "changed" : "unchanged"; };
    // Worked through for the first write case: with i = 2^32 next becomes 0.06, and a refused call
    // leaves 0.0321, so the text ends in "unchanged". With i = 0 next becomes 0.07, the pair takes
    // it, and the text ends in "changed". Were i cut to 32 bits, both calls would write and both
    // would say "changed".
    const auto letPair = [&](long i, long j, long pane) {
        const double before = pair();
        next += 0.01;
        long c = 0;
        TovLetBinaryCoeff(&pkg, "KYRPR", &i, &j, &pane, &next, &c);
        return outcome(c, changed(before, pair()));
    };
    // The output starts at -1, so a call that writes nothing shows as -1.000000. By the time the
    // read cases run, six writes have been tried and the last good one stored 0.11, so a good read
    // shows 0.110000.
    const auto readPair = [&](long i, long j, long pane) {
        double v = -1.0;
        long c = 0;
        TovGetBinaryPairValue(&pkg, "KYRPR", &i, &j, &pane, &v, &c);
        return outcome(c, std::to_string(v));
    };
    using CompoundText = void (*)(const long*, const long*, char*, long*);
    // One helper serves the three queries that share this signature. The buffer is zeroed for each
    // call, so a refusal that writes nothing gives an empty text and not the name from the call
    // before.
    const auto compoundText = [&](CompoundText query, long id) {
        char buffer[64] = {};
        long c = 0;
        query(&id, &size, buffer, &c);
        return outcome(c, buffer);
    };
    // The outputs are zeroed and local, so the value shown belongs to this call. One value from
    // the middle of the five points is enough to tell a computed curve from an untouched array.
    const auto xyCurve = [&](long m, long kind) {
        double x[5] = {}, y[5] = {}, xm[5] = {}, ym[5] = {}, v[5] = {};
        long c = 0;
        TovXYCurve(&pkg, &m, &kind, &zero, &feed, &second, &points, &start, &end, x, y, xm, ym, v, &c);
        return outcome(c, std::to_string(y[2]));
    };
    const std::vector<WideCase> cases = {
        {"TovAddPkgFromId id", 1,
         [&](long id) {
             // The outcome says only whether a package came back, not its number. Handles may
             // differ from call to call, and printing them would make the two strings unequal even
             // if the wide id had been accepted. A package that was made is deleted after the
             // outcome is formed, so the message is taken first.
             long handle = -1, c = 0;
             TovAddPkgFromId(&id, &handle, &c);
             const std::string o = outcome(c, handle >= 0 ? "a package" : "none");
             if (handle >= 0) TovDeletePkg(&handle, &code);
             return o;
         }},
        {"TovReplacePkgFromId id", 1,
         [&](long id) {
             // Replacing needs an existing package, so each call makes one of its own and deletes
             // it afterwards. The session package, which the other cases use, is not the one
             // replaced.
             long handle = -1, c = 0;
             TovAddPkgFromName("SRK", &handle, &c);
             TovReplacePkgFromId(&id, &handle, &c);
             const std::string o = outcome(c, "");
             TovDeletePkg(&handle, &code);
             return o;
         }},
        {"TovGetFlashVersion kind", kVersionedKind,
         [&](long kind) {
             // The version starts at -1, so a refused kind shows as a version that was not filled
             // in.
             long version = -1, c = 0;
             TovGetFlashVersion(&pkg, &kind, &version, &c);
             return outcome(c, std::to_string(version));
         }},
        {"TovLetFlashVersion kind", kVersionedKind,
         [&](long kind) {
             // Nothing is read back here, so the two outcomes can differ only by code and message.
             // A wide kind must therefore be answered differently from kind 10 itself.
             long c = 0;
             TovLetFlashVersion(&pkg, &kind, &one, &c);
             return outcome(c, "");
         }},
        {"TovLetFlashVersion version", 1,
         [&](long version) {
             long c = 0;
             TovLetFlashVersion(&pkg, &kVersionedKind, &version, &c);
             return outcome(c, "");
         }},
        {"TovLetEnthalpyBasis basis", 0,
         [&](long basis) {
             // The basis is read back after the outcome is formed and then appended, so the
             // message shown is that of the write and not that of the read.
             long c = 0, now = -1;
             TovLetEnthalpyBasis(&pkg, &basis, &c);
             const std::string o = outcome(c, "");
             TovGetEnthalpyBasis(&pkg, &now, &code);
             return o + std::to_string(now);
         }},
        {"TovGetPkgConfigCommand engine", 2,
         [&](long engine) {
             char value[64] = {};
             long needed = 0, inherited = 0, c = 0;
             TovGetPkgConfigCommand(&pkg, &engine, "VapOrder", value, &size, &needed, &inherited, &c);
             return outcome(c, value);
         }},
        {"TovXYCurve mode", mode, [&](long m) { return xyCurve(m, flashKind); }},
        {"TovXYCurve kind", flashKind, [&](long kind) { return xyCurve(mode, kind); }},
        {"TovCriticalPoint flags", kEstimateFromComposition,
         [&](long flags) {
             double pc = 0.0, tc = 0.0;
             long c = 0;
             TovCriticalPoint(&pkg, &flags, &zero, z.data(), &pc, &tc, &zero, &c);
             return outcome(c, std::to_string(tc));
         }},
        {"TovSpinodalCurve flags", kEstimateFromComposition,
         [&](long flags) {
             // The capacity goes in as 8 and comes back as the number of points, which is what the
             // outcome shows. It is reset for each call, so the second call does not inherit the
             // count of the first.
             long count = 8, codes[8] = {}, c = 0;
             double pressures[8] = {}, volumes[8] = {}, temperatures[8] = {};
             TovSpinodalCurve(&pkg, &flags, &step, &zero, z.data(), &count, pressures, volumes, temperatures, codes,
                              &zero, &c);
             return outcome(c, std::to_string(count));
         }},
        {"TovLetBinaryCoeff i", 0, [&](long i) { return letPair(i, 1, 0); }},
        {"TovLetBinaryCoeff j", 1, [&](long j) { return letPair(0, j, 0); }},
        {"TovLetBinaryCoeff pane", 0, [&](long pane) { return letPair(0, 1, pane); }},
        {"TovGetBinaryPairValue i", 0, [&](long i) { return readPair(i, 1, 0); }},
        {"TovGetBinaryPairValue pane", 0, [&](long pane) { return readPair(0, 1, pane); }},
        {"TovGetBinaryPairInformation j", 1,
         [&](long j) {
             char text[64] = {};
             long c = 0;
             TovGetBinaryPairInformation(&pkg, "KYRPR", &zero, &j, &size, text, &c);
             return outcome(c, text);
         }},
        {"VBLetBinaryPairValue i", 0,
         [&](long i) {
             // The same write check for the wrapper that takes its positions by value. It shares
             // next with the other write cases, so each written number stays new and a successful
             // write is seen as a change.
             const double before = pair();
             next += 0.01;
             const long c = VBLetBinaryPairValue(pkg, "KYRPR", i, 1, 0, next);
             return outcome(c, changed(before, pair()));
         }},
        {"VBGetBinaryPairValue j", 1,
         [&](long j) {
             double v = -1.0;
             const long c = VBGetBinaryPairValue(pkg, "KYRPR", 0, j, 0, &v);
             return outcome(c, std::to_string(v));
         }},
        {"TovGetCompoundName id", 1, [&](long id) { return compoundText(TovGetCompoundName, id); }},
        {"TovGetCompoundFormula id", 1, [&](long id) { return compoundText(TovGetCompoundFormula, id); }},
        {"TovGetCompoundCASN id", 1, [&](long id) { return compoundText(TovGetCompoundCASN, id); }},
        {"TovGetPhysicalPropertyName property", 1,
         [&](long property) {
             char name[64] = {};
             long c = 0;
             TovGetPhysicalPropertyName(&pkg, &zero, &property, &size, name, &c);
             return outcome(c, name);
         }},
    };
    for (const WideCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The wide value first: a write that it wrongly made would show as
        // no change in the good call after it.
        const std::string wide = test.call(kWide + test.good);
        // The good call runs second and under the same conditions, which makes it the reference
        // for the wide one.
        const std::string good = test.call(test.good);
        // The string begins with the code, so a leading minus sign means the good call failed.
        // Zero and positive codes both pass, the latter being successes with a remark. Without
        // this check two calls that failed in different ways would count as proof.
        EXPECT_EQ(good.rfind("-", 0), std::string::npos) << good;
        // Equal strings would mean that the wide value had the same code, message and effect as
        // the good one, which is what happens when it is cut to 32 bits.
        EXPECT_NE(wide, good);
    }
}

// Serves the object-handle and the package-handle table alike: call receives the handle under test
// and the code. In the object table silentSuccess applies to every bad handle, in the package
// table only to a deleted package.
struct HandleCase {
    const char* name;
    std::function<void(const long*, long*)> call;
    const char* silentSuccess;  // why the call answers 0 with no effect, or null
};

// Every export that takes an object handle: 0, -1, 1e9 and an unregistered
// handle name nothing.
TEST_F(HostArgumentRules, ObjectHandlesThatNameNothingAreRefused)
{
    const long zero = 0, one = 1, id = kEnthalpy, x = kComposition;
    double out[64] = {}, fractions[3] = {0.5, 0.5, 0.0};
    const double half = 0.5;
    // Only the handle under test is bad in each row; the package, the other objects and the counts
    // are valid.
    const std::vector<HandleCase> cases = {
        {"TovGetMultipleObjectDoubleValues",
         [&](const long* h, long* c) { TovGetMultipleObjectDoubleValues(&pkg, h, &one, &id, out, c); }, nullptr},
        {"TovGetObjectDoubleArrayValue2",
         [&](const long* h, long* c) {
             const long capacity = 3;
             TovGetObjectDoubleArrayValue2(&pkg, h, &x, out, &capacity, &zero, c);
         }, nullptr},
        {"TovEquilibriumObjectFlash feed",
         [&](const long* h, long* c) {
             TovEquilibriumObjectFlash(&pkg, &zero, &zero, &one, &zero, &zero, h, phases.data(), fractions, c);
         }, nullptr},
        {"TovEquilibriumObjectFlash phase",
         [&](const long* h, long* c) {
             // The bad handle takes the second place among the phase objects and a good one the
             // first, so the whole list has to be checked. The TovTestFlash row puts it in the
             // first place instead.
             const long objs[2] = {phases[0], *h};
             TovEquilibriumObjectFlash(&pkg, &zero, &zero, &one, &zero, &zero, &feed, objs, fractions, c);
         }, nullptr},
        {"TovTestFlash feed",
         [&](const long* h, long* c) { TovTestFlash(&pkg, &zero, &zero, &one, &zero, &zero, h, phases.data(), c); },
         nullptr},
        {"TovTestFlash phase",
         [&](const long* h, long* c) {
             const long objs[2] = {*h, phases[1]};
             TovTestFlash(&pkg, &zero, &zero, &one, &zero, &zero, &feed, objs, c);
         }, nullptr},
        {"TovMinimizeGibbs feed",
         [&](const long* h, long* c) {
             // Four object handles are passed, and with two phase objects at hand each is used
             // twice. They are all live, so the feed handle is the one that names nothing.
             const long objs[4] = {phases[0], phases[1], phases[0], phases[1]};
             const double t = 300.0, p = 100.0;
             TovMinimizeGibbs(&pkg, h, objs, nullptr, nullptr, out, out, out, out, &t, &p, &one, out, nullptr, c);
         }, nullptr},
        {"TovMixTwoObjects", [&](const long* h, long* c) {
             TovMixTwoObjects(&pkg, &phases[0], h, &phases[1], &half, &zero, nullptr, c);
         }, nullptr},
        {"TovGibbsCurve", [&](const long* h, long* c) {
             const long n = 3;
             const double start = 0.0, end = 1.0;
             TovGibbsCurve(&pkg, h, &feed, &n, &start, &end, out, out, out, c);
         }, nullptr},
        {"TovGetObjectDoubleArrayValuedT",
         [&](const long* h, long* c) {
             const long n = 3;
             TovGetObjectDoubleArrayValuedT(&pkg, h, &x, out, &n, c);
         }, nullptr},
        {"TovReactObject", [&](const long* h, long* c) {
             // The moles output is a throwaway local. This row has silentSuccess set, so the loop
             // asks for a code that is not negative.
             double moles = 0.0;
             const double argument = 1.0;
             TovReactObject(&pkg, h, &moles, &argument, c);
         }, "a handle that names no live object returns 0 with no effect"},
    };
    // 2^32 + feed would name the feed if the handle were cut to 32 bits.
    for (const long bad : {0L, -1L, 1000000000L, (1L << 32) + feed, DeletedObject()}) {
        for (const HandleCase& test : cases) {
            SCOPED_TRACE(std::string(test.name) + " with " + std::to_string(bad));
            long code = 0;
            test.call(&bad, &code);
            // A row with a reason must not report a failure, a row without one must. The two
            // expectations exclude each other, so an export that changes from one behaviour to the
            // other is noticed either way.
            if (test.silentSuccess != nullptr)
                EXPECT_GE(code, 0) << test.silentSuccess;
            else
                EXPECT_LT(code, 0);
        }
    }
}

// Every package-handle export family: -1, 1e9 and a deleted package name
// nothing (0 is this session's own live package).
TEST_F(HostArgumentRules, PackageHandlesThatNameNothingAreRefused)
{
    const long zero = 0, one = 1, three = 3, id = kEnthalpy;
    double out[64] = {}, fractions[3] = {0.5, 0.5, 0.0};
    const double half = 0.5, start = 0.0, end = 1.0, p = 2000.0, t = 250.0;
    long count = 0;
    const std::vector<HandleCase> cases = {
        {"TovGetSelectedCompoundCount", [&](const long* h, long* c) { TovGetSelectedCompoundCount(h, &count, c); },
         nullptr},
        {"TovDefineObject", [&](const long* h, long* c) {
             // The export takes the object handle through a writable pointer, so it gets a copy
             // and the feed handle that the other rows use stays as it is.
             long obj = feed;
             TovDefineObject(h, &obj, &kOverall, &p, &t, z.data(), &zero, c);
         }, nullptr},
        {"TovGetMultipleObjectDoubleValues",
         [&](const long* h, long* c) { TovGetMultipleObjectDoubleValues(h, &feed, &one, &id, out, c); }, nullptr},
        {"TovEquilibriumObjectFlash",
         [&](const long* h, long* c) {
             TovEquilibriumObjectFlash(h, &zero, &zero, &one, &zero, &zero, &feed, phases.data(), fractions, c);
         }, nullptr},
        {"TovTestFlash",
         [&](const long* h, long* c) { TovTestFlash(h, &zero, &zero, &one, &zero, &zero, &feed, phases.data(), c); },
         nullptr},
        {"TovGetFugacityCoeff",
         [&](const long* h, long* c) {
             TovGetFugacityCoeff(h, &zero, &p, &t, &zero, z.data(), out, out, out, nullptr, &three, c);
         }, nullptr},
        {"TovGibbsCurve",
         [&](const long* h, long* c) { TovGibbsCurve(h, &feed, &phases[0], &three, &start, &end, out, out, out, c); },
         nullptr},
        {"TovXYCurve",
         [&](const long* h, long* c) {
             TovXYCurve(h, &zero, &zero, &zero, &feed, &phases[0], &three, &start, &end, out, out, out, out, out, c);
         }, nullptr},
        {"TovLetFlashSetting", [&](const long* h, long* c) { TovLetFlashSetting(h, &one, &half, c); }, nullptr},
        {"TovMixTwoObjects",
         [&](const long* h, long* c) { TovMixTwoObjects(h, &phases[0], &feed, &phases[1], &half, &zero, nullptr, c); },
         "a deleted package gives 0 and changes nothing"},
        {"TovGetRxnCount", [&](const long* h, long* c) { TovGetRxnCount(h, &count, c); },
         "the reaction-list exports on a deleted package give 0"},
    };
    // 2^32 + pkg would name this session's package if cut to 32 bits.
    const long wide = (1L << 32) + pkg;
    for (const long bad : {-1L, 1000000000L, wide, DeletedPackage()}) {
        // Told apart by exclusion: whatever is not one of the three made-up handles is the deleted
        // package. A new made-up handle in the list above must be added here too, or it would be
        // treated as deleted.
        const bool deleted = bad != -1L && bad != 1000000000L && bad != wide;
        for (const HandleCase& test : cases) {
            SCOPED_TRACE(std::string(test.name) + " with " + std::to_string(bad));
            long code = 0;
            test.call(&bad, &code);
            // The tolerance for a quiet 0 holds only for the deleted package. TovGetRxnCount, for
            // example, may answer 0 there, but with -1 it must give a negative code like the other
            // rows.
            if (test.silentSuccess != nullptr && deleted)
                EXPECT_GE(code, 0) << test.silentSuccess;
            else
                EXPECT_LT(code, 0);
        }
    }
}

// The name does double duty: it labels the trace and is also taken apart to build the expected
// start of the message. Changing its wording therefore changes what is tested.
struct IntRangeCase {
    const char* name;  // the export and, after a blank, the argument its message names
    std::function<long(long)> call;  // the code of the call with that argument
};

// Where the library holds an argument as an int, a long past the int range
// is refused naming the export and the argument, never turned into the
// nearest int (INT_MAX reads as an unknown id and answers 0).
TEST_F(HostArgumentRules, IntArgumentsPastTheIntRangeAreRefused)
{
    const long zero = 0, one = 1, three = 3, size = 64;
    const double tolerance = 400.0, pairValue = 0.0;
    char buffer[64] = {};
    // Turns an export that reports through a pointer into one that returns its code. The start
    // value 12345 is neither success nor a negative code, so a call that leaves the code unset is
    // seen as such in the failure text.
    const auto codeOf = [](auto&& call) {
        long c = 12345;
        call(&c);
        return c;
    };
    // The first word follows the message, not necessarily the function called: the synonym row
    // calls TovGetCompoundSynonym and expects a message that starts with TovGetCompoundSynonyms.
    const std::vector<IntRangeCase> cases = {
        {"TovLetFlashSetting setting number",
         [&](long v) { return codeOf([&](long* c) { TovLetFlashSetting(&pkg, &v, &tolerance, c); }); }},
        {"TovGetBinaryPairValue position i",
         [&](long v) {
             double out = 0.0;
             return codeOf([&](long* c) { TovGetBinaryPairValue(&pkg, "KYRPR", &v, &one, &zero, &out, c); });
         }},
        {"TovGetBinaryPairValue pane",
         [&](long v) {
             double out = 0.0;
             return codeOf([&](long* c) { TovGetBinaryPairValue(&pkg, "KYRPR", &zero, &one, &v, &out, c); });
         }},
        {"TovGetBinaryPairInformation position j",
         [&](long v) {
             return codeOf([&](long* c) { TovGetBinaryPairInformation(&pkg, "KYRPR", &zero, &v, &size, buffer, c); });
         }},
        {"TovLetBinaryCoeff position j",
         [&](long v) {
             return codeOf([&](long* c) { TovLetBinaryCoeff(&pkg, "KYRPR", &zero, &v, &zero, &pairValue, c); });
         }},
        {"TovGetUNIFACCoeff group 1",
         [&](long v) {
             double out = 0.0;
             return codeOf([&](long* c) { TovGetUNIFACCoeff(&pkg, &v, &one, &zero, &out, c); });
         }},
        {"TovLetUNIFACCoeff kind",
         [&](long v) { return codeOf([&](long* c) { TovLetUNIFACCoeff(&pkg, &one, &one, &v, &pairValue, c); }); }},
        {"TovLetInteractionMatrixAll control flag",
         [&](long v) {
             return codeOf([&](long* c) {
                 // The data pointers are null while the counts say three compounds and one pane.
                 // The message must still name the control flag, so that flag has to be judged
                 // before the missing arrays are.
                 TovLetInteractionMatrixAll(&pkg, &v, "KYRPR", nullptr, nullptr, &three, &one, nullptr, c);
             });
         }},
        {"TovModifyInteractionMatrix mode",
         [&](long v) { return codeOf([&](long* c) { TovModifyInteractionMatrix(&pkg, "KYRPR", "none.txt", &v, c); }); }},
        {"TovCompositionMapper sort flag",
         [&](long v) {
             // This export returns its code directly, so it needs no codeOf. Both sides have zero
             // entries and null arrays, which leaves the sort flag as the only argument to object
             // to.
             return TovCompositionMapper(&pkg, &zero, nullptr, nullptr, nullptr, nullptr, &zero, nullptr, nullptr,
                                         nullptr, nullptr, &v);
         }},
        {"TovGetCompoundName compound id",
         [&](long v) { return codeOf([&](long* c) { TovGetCompoundName(&v, &size, buffer, c); }); }},
        {"TovGetCompoundSynonyms synonym number",
         [&](long v) { return codeOf([&](long* c) { TovGetCompoundSynonym(&one, &v, &size, buffer, c); }); }},
        {"TovGetRxnDesc reaction id",
         [&](long v) { return codeOf([&](long* c) { TovGetRxnDesc(&pkg, &v, &size, buffer, c); }); }},
        {"TovPhaseBlendRule rule",
         [&](long v) { return codeOf([&](long* c) { TovPhaseBlendRule(&pkg, &zero, &v, &zero, nullptr, c); }); }},
        {"TovPhaseBlendRule property id",
         [&](long v) {
             // The rule is a writable argument and so a fresh local for each call. The row above
             // tests the rule itself and keeps the property id at zero; here it is the other way
             // round.
             long rule = 0;
             return codeOf([&](long* c) { TovPhaseBlendRule(&pkg, &v, &rule, &zero, nullptr, c); });
         }},
        {"TovGetPhysicalPropertyName phase",
         [&](long v) { return codeOf([&](long* c) { TovGetPhysicalPropertyName(&pkg, &v, &one, &size, buffer, c); }); }},
        {"TovXYCurve flash kind",
         [&](long v) {
             const long points = 5;
             const double start = 0.0, end = 1.0;
             double x[5] = {}, y[5] = {}, xm[5] = {}, ym[5] = {}, value[5] = {};
             return codeOf([&](long* c) {
                 TovXYCurve(&pkg, &zero, &v, &zero, &feed, &phases[0], &points, &start, &end, x, y, xm, ym, value, c);
             });
         }},
    };
    for (const IntRangeCase& test : cases) {
        const std::string name = test.name;
        // Splits at the first blank only, so the argument may contain blanks. "TovLetBinaryCoeff
        // position j" gives the export "TovLetBinaryCoeff" and the argument "position j", and the
        // message must start with "TovLetBinaryCoeff: the position j".
        const std::string exportName = name.substr(0, name.find(' '));
        const std::string argument = name.substr(name.find(' ') + 1);
        // The first two values lie just outside the int range, 2147483648 and -2147483649. INT_MAX
        // and INT_MIN are widened to long before the step, since adding to them as ints would
        // overflow. 2^32 + 1 would become 1 if cut, a valid position or id in several rows.
        for (const long bad : {long{INT_MAX} + 1, long{INT_MIN} - 1, (1L << 32) + 1, LONG_MAX, LONG_MIN}) {
            SCOPED_TRACE(name + " = " + std::to_string(bad));
            EXPECT_EQ(test.call(bad), TOV_E_INVALIDARG) << Message();
            // Searching backwards from position 0 can only match at the very start, so this asks
            // whether the message begins with the expected words. Further text after them, such as
            // the value, is free to change.
            EXPECT_EQ(Message().rfind(exportName + ": the " + argument, 0), 0u) << Message();
        }
    }
}

}  // namespace
