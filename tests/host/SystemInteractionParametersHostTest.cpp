// Interaction parameters through the C exports on a Peng-Robinson package of
// methane, ethane and propane (matrix "KYRPR", three panes): single pairs
// with undo, whole matrices, matrix names, UNIFAC coefficients and loading
// pairs from a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "HostSessionSupport.h"
#include "support/TempFolder.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

constexpr char kMatrix[] = "KYRPR";
constexpr long kPanes = 3;
// Both the compound count of the session's package and the side of each pane, so a whole matrix
// has 3 * 3 * 3 = 27 cells. The whole-matrix read refuses a count that differs from the package's.
constexpr long kPairCompounds = 3;

// The helpers wrap one export each and check its code with EXPECT, so a failed call is reported
// and the test goes on. Get and Put return the code instead, because tests also call them with
// arguments that are to be refused.
class HostInteractionParameters : public hosttest::PackageSession {
protected:
    // Indices count from 0 in the order the compounds were added. Code 0 is expected for bad
    // addresses too, since the export reports those through the value: 0.0 for an index past the
    // compounds, -12321 for an unknown matrix. The starting 99.0 shows up if the export writes
    // nothing.
    double Value(long i, long j, long pane = 0, const char* matrix = kMatrix)
    {
        double value = 99.0;
        long code = -1;
        TovGetBinaryPairValue(&pkg, matrix, &i, &j, &pane, &value, &code);
        EXPECT_EQ(code, 0) << Message();
        return value;
    }

    std::string Source(long i, long j)
    {
        // The rest of the array is zero-filled, so a call that writes nothing returns the readable
        // text "#" and not stray bytes.
        char buffer[128] = "#";
        const long size = sizeof buffer;
        long code = -1;
        TovGetBinaryPairInformation(&pkg, kMatrix, &i, &j, &size, buffer, &code);
        EXPECT_EQ(code, 0) << Message();
        return buffer;
    }

    // Addresses the single cell (i, j). The tests that want both sides of a pair changed call it
    // again with the indices swapped.
    void Let(long i, long j, long pane, double value)
    {
        long code = -1;
        TovLetBinaryCoeff(&pkg, kMatrix, &i, &j, &pane, &value, &code);
        EXPECT_EQ(code, 0) << Message();
    }

    void Reset()
    {
        long code = -1;
        TovResetInteractionParameters(&pkg, &code);
        EXPECT_EQ(code, 0) << Message();
    }

    // The whole matrix as [pane][i][j] behind the caller-array layout.
    struct Grid {
        // The filler -99.0 marks cells no read has written; the size check relies on it to show
        // that a refused read left the array alone.
        std::vector<double> cells = std::vector<double>(kPanes * kPairCompounds * kPairCompounds, -99.0);
        // Pointers into cells, one for each row of each pane, nine in all. They belong to this
        // object's buffers, so a copied Grid would still point at the cells of its source.
        std::vector<double*> rows;
        std::vector<double**> panes;
        std::vector<std::vector<char>> textStorage =
            std::vector<std::vector<char>>(kPairCompounds * kPairCompounds, std::vector<char>(64, '#'));
        std::vector<char*> textCells;
        std::vector<char**> textRows;

        // Builds the pointer levels from the bottom up. Each level must be complete before the
        // next takes addresses in it, because a push_back that reallocates would leave those
        // addresses dangling. For example, panes[1] points at rows[3], which points at cells[9],
        // the start of pane 1.
        Grid()
        {
            for (long r = 0; r < kPanes * kPairCompounds; ++r) rows.push_back(&cells[static_cast<size_t>(r * kPairCompounds)]);
            for (long k = 0; k < kPanes; ++k) panes.push_back(&rows[static_cast<size_t>(k * kPairCompounds)]);
            for (auto& cell : textStorage) {
                // Ends the filler, so a text no call has written reads as 63 '#' characters.
                cell.back() = '\0';
                textCells.push_back(cell.data());
            }
            for (long i = 0; i < kPairCompounds; ++i) textRows.push_back(&textCells[static_cast<size_t>(i * kPairCompounds)]);
        }
        // Same cell as panes[k][i][j], reached by arithmetic: (1, 0, 2) is (1 * 3 + 0) * 3 + 2 =
        // 11, the third cell of the row starting at 9.
        double& At(long k, long i, long j) { return cells[static_cast<size_t>((k * kPairCompounds + i) * kPairCompounds + j)]; }
        std::string Text(long i, long j) { return textRows[static_cast<size_t>(i)][j]; }
        void SetText(long i, long j, const char* text)
        {
            // The 64 is the width of a text cell; a longer text is cut to 63 characters and its
            // terminator.
            std::snprintf(textRows[static_cast<size_t>(i)][j], 64, "%s", text);
        }
    };

    // Reads the matrix into the grid. nComp can be given wrongly on purpose to provoke the
    // refusal, and withTexts = false hands over a null text array to ask for the values alone. The
    // size 64 must match the width of the grid's text cells.
    long Get(Grid& grid, long nComp = kPairCompounds, bool withTexts = true)
    {
        const long panes = kPanes, size = 64;
        long code = -1;
        TovGetInteractionMatrixAll(&pkg, kMatrix, grid.panes.data(), withTexts ? grid.textRows.data() : nullptr,
                                   &nComp, &panes, &size, &code);
        return code;
    }

    // Writes the grid's values and, if asked, its texts. The flag counts when texts are given: 0
    // is then refused and 1 accepted, while 0 without texts passes.
    long Put(Grid& grid, long flag, bool withTexts)
    {
        const long panes = kPanes, n = kPairCompounds;
        long code = -1;
        TovLetInteractionMatrixAll(&pkg, &flag, kMatrix, grid.panes.data(), withTexts ? grid.textRows.data() : nullptr,
                                   &n, &panes, nullptr, &code);
        return code;
    }
};

TEST_F(HostInteractionParameters, LetsChangeRealDifferencesAndResetUndoesThem)
{
    // Value and source are read before any change, as the reset is judged against them and not
    // against fixed numbers.
    const double original = Value(0, 2);
    const std::string originalSource = Source(0, 2);
    Let(0, 2, 0, 0.05);
    EXPECT_EQ(Value(0, 2), 0.05);
    EXPECT_EQ(Source(0, 2), "User Specified");
    // A second change before the reset: undoing just the latest one would give 0.05, not the
    // original.
    Let(0, 2, 0, 0.08);

    // Within the tolerance, and the marker, change nothing.
    Let(0, 2, 0, 0.08 * (1.0 + 1e-7));
    // The value offered was 8e-9 above 0.08. The exact comparison shows that it was dropped, not
    // stored as a near copy.
    EXPECT_EQ(Value(0, 2), 0.08);
    Let(0, 2, 0, -12321.0);
    EXPECT_EQ(Value(0, 2), 0.08);

    Reset();
    EXPECT_EQ(Value(0, 2), original);
    EXPECT_EQ(Source(0, 2), originalSource);
    Reset();  // the records are replayed, not used up
    EXPECT_EQ(Value(0, 2), original);

    const long i = 0, j = 1, pane = 0;
    const double value = 0.5;
    long code = -1;
    // This variant takes the source text from the caller, where the plain one records "User
    // Specified".
    TovLetBinaryCoeff2(&pkg, kMatrix, &i, &j, &pane, &value, "Lab 7", &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Value(0, 1), 0.5);
    EXPECT_EQ(Source(0, 1), "Lab 7");
}

TEST_F(HostInteractionParameters, AddressesOutsideTheMatrixAreToldByValueAndText)
{
    // Index 3 is one past the three compounds.
    EXPECT_EQ(Value(3, 0), 0.0);
    EXPECT_EQ(Value(0, 1, 0, "NoSuchMatrix"), -12321.0);

    char buffer[128];
    const long size = sizeof buffer;
    const long i = 0, j = -1;
    long code = -1;
    TovGetBinaryPairInformation(&pkg, kMatrix, &i, &j, &size, buffer, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(buffer, "Invalid i, j or k specification");

    long panes = 0;
    TovGetNumberOfPanes(&pkg, "NoSuchMatrix", &panes, &code);
    EXPECT_EQ(code, 0);
    // The code stays 0 for an unknown matrix, so a caller learns of it from the count of -12321 or
    // from the message.
    EXPECT_EQ(panes, -12321);
    EXPECT_EQ(Message(), "Failed because IPMatrixName not found.");
    TovGetNumberOfPanes(&pkg, kMatrix, &panes, &code);
    EXPECT_EQ(panes, kPanes);

    TovGetInteractionParameterMatrixNames(&pkg, &size, buffer, &code);
    EXPECT_EQ(code, 0);
    // The comparison is exact, including the two spaces before the semicolon and the one after it.
    EXPECT_STREQ(buffer, "TovStdPengRobinsonZFactor KYRPR 3 Aij Bij Cij  ; ");
}

TEST_F(HostInteractionParameters, TheFlashTakesAChangedParameter)
{
    long feed = Register("Feed");
    const long phases[2] = {Register("Vapour"), Register("Liquid")};
    // Defines the feed afresh for each run and returns the fraction of the first phase slot, the
    // vapour. The starting -1.0 cannot be taken for a fraction.
    const auto flash = [&] {
        EXPECT_EQ(Define(feed, 6, 3000.0, 230.0, {0.5, 0.2, 0.3}), 0) << Message();
        const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
        long objects[2] = {phases[0], phases[1]};
        double fractions[2] = {-1.0, -1.0};
        long code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, objects, fractions,
                                  &code);
        EXPECT_GE(code, 0) << Message();
        return fractions[0];
    };
    const double before = flash();
    Let(0, 2, 0, 0.3);
    Let(2, 0, 0, 0.3);
    // Exact inequality is enough here: the test asks whether the change reaches the flash, not how
    // large its effect is.
    EXPECT_NE(flash(), before);
}

// The stability test's trials take a changed parameter at once: after a
// change between two flashes, the split answers the bits a package given the
// parameter before its first flash answers.
TEST_F(HostInteractionParameters, AChangedParameterFlashesAsOneSetBeforeTheFirstFlash)
{
    struct Answer {
        std::vector<double> fractions;
        std::vector<std::vector<double>> reads;  // composition and ln phi of each phase
        // The defaulted comparison goes through the vectors element by element with no tolerance,
        // so a difference in the last digit of one number fails the test.
        bool operator==(const Answer&) const = default;
    };
    // Takes the package handle as an argument so that the session's package and the fresh one go
    // through identical steps.
    const auto flash = [&](long handle) {
        Answer answer;
        long code = -1;
        long feed = -1, phases[2] = {-1, -1};
        TovRegisterObject(&handle, "ChangedFeed", &feed, &code);
        TovRegisterObject(&handle, "ChangedVapour", &phases[0], &code);
        TovRegisterObject(&handle, "ChangedLiquid", &phases[1], &code);
        EXPECT_EQ(code, 0) << Message();
        const long overall = 6, units = 0;
        const double P = 3000.0, T = 230.0, z[3] = {0.5, 0.2, 0.3};
        TovDefineObject(&handle, &feed, &overall, &P, &T, z, &units, &code);
        EXPECT_EQ(code, 0) << Message();
        const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
        answer.fractions.assign(2, -1.0);
        TovEquilibriumObjectFlash(&handle, &init, &kind, &liqCount, &withSolid, &others, &feed, phases,
                                  answer.fractions.data(), &code);
        EXPECT_EQ(code, 0) << Message();
        // Appends four arrays in a fixed order, vapour composition and ln phi and then the same
        // for the liquid, so that two answers line up when compared.
        for (long phase : phases)
            for (long id : {-4L, 4L}) answer.reads.push_back(hosttest::Array(handle, phase, id, 3, &code));
        return answer;
    };
    const Answer before = flash(pkg);
    Let(0, 2, 0, 0.3);
    Let(2, 0, 0, 0.3);
    const Answer changed = flash(pkg);
    // Guards the comparison at the end: if the new parameter did not move the split, a flash still
    // using the old one would agree with the fresh package too.
    ASSERT_NE(changed.fractions, before.fractions);

    long fresh = -1, code = -1;
    TovAddPkgFromName("Peng-Robinson", &fresh, &code);
    ASSERT_EQ(code, 0) << Message();
    // Same compounds in the same order as the session's, so that the pair (0, 2) means methane and
    // propane in both packages.
    for (const char* name : {"Methane", "Ethane", "Propane"}) {
        TovAddCompound(&fresh, name, &code);
        ASSERT_EQ(code, 0) << name << ": " << Message();
    }
    // Both sides of the pair are set before this package has flashed at all, so nothing from an
    // earlier parameter can linger in its answer.
    for (const auto& [i, j] : {std::pair<long, long>{0, 2}, std::pair<long, long>{2, 0}}) {
        const long pane = 0;
        const double value = 0.3;
        TovLetBinaryCoeff(&fresh, kMatrix, &i, &j, &pane, &value, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    const Answer set = flash(fresh);
    EXPECT_EQ(changed.fractions, set.fractions);
    EXPECT_EQ(changed.reads, set.reads);
}

// Every export that writes pair parameters refuses a value that is not
// finite or larger than TOV_MAX_COEFFICIENT in magnitude before it writes
// anything: the matrix stays as it was and the package still flashes. The
// whole-matrix write carries good new values beside the bad one, in its
// last cell, so that a half-done write would show; a database file carries
// a good record before the bad one.
// A pair database file in the form the loader reads, one record per
// (CAS, CAS, value) row with the value on both sides of the first pane.
std::string PairFile(const tov::test::TempFolder& folder, const std::vector<std::vector<std::string>>& rows)
{
    // The declared name and pane count match the matrix under test; the b and c values of each
    // record are written as 0.
    std::string xml = "<BinaryDatabase><KijDefinition><Name>KYRPR</Name><NumbPanes>3</NumbPanes></KijDefinition>";
    // Each row holds the two CAS numbers and the value as text, which lets a caller write "nan" or
    // "inf" into the file.
    for (const auto& row : rows)
        xml += "<Binary><Type1>CASN</Type1><Type2>CASN</Type2><Name1>" + row[0] + "</Name1><Name2>" + row[1] +
               "</Name2><aij>" + row[2] + "</aij><aji>" + row[2] +
               "</aji><bij>0</bij><bji>0</bji><cij>0</cij><cji>0</cji></Binary>";
    xml += "</BinaryDatabase>";
    // The file name is fixed, so each call replaces the file of the one before; a file has to be
    // loaded before the next is made.
    const std::string path = (folder.Path() / "pairs.xml").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(path) << xml;
    return path;
}

// Takes a baseline of the flash, the matrix and one UNIFAC coefficient, then offers each bad value
// to every write path in turn and compares all three with the baseline after each round. The end
// shows that the limit itself and a good file are accepted.
TEST_F(HostInteractionParameters, PairParametersBeyondTheCoefficientRuleAreRefusedWithNoChange)
{
    long feed = Register("Feed");
    const long phases[2] = {Register("Vapour"), Register("Liquid")};
    const auto flash = [&] {
        EXPECT_EQ(Define(feed, 6, 3000.0, 230.0, {0.5, 0.2, 0.3}), 0) << Message();
        const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
        long objects[2] = {phases[0], phases[1]};
        double fractions[2] = {-1.0, -1.0};
        long code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, objects, fractions,
                                  &code);
        EXPECT_EQ(code, 0) << Message();
        return fractions[0];
    };
    const double vapour = flash();
    Grid before;
    ASSERT_EQ(Get(before), 0);
    const tov::test::TempFolder folder;
    const long ua = 4, ub = 6, ukind = 0;
    double unifacBefore = 0.0;
    long code = -1;
    TovGetUNIFACCoeff(&pkg, &ua, &ub, &ukind, &unifacBefore, &code);

    const double nan = std::nan(""), inf = HUGE_VAL;
    // The list covers NaN, both infinities, finite values far too large and, with 1.0000001e10,
    // one just above the limit of 1e10. NaN needs its own care because a plain "greater than the
    // limit" test is false for it.
    for (double bad : {nan, inf, -inf, 1e308, -1e308, 1.0000001e10, -2e10}) {
        const std::string label = std::to_string(bad);
        const long i = 0, j = 2, pane = 0;
        TovLetBinaryCoeff(&pkg, kMatrix, &i, &j, &pane, &bad, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG) << label;
        // rfind with start position 0 can match at the beginning alone, so this checks that the
        // message starts with the text.
        EXPECT_EQ(Message().rfind("TovLetBinaryCoeff: the coefficient ", 0), 0u) << Message();
        TovLetBinaryCoeff2(&pkg, kMatrix, &i, &j, &pane, &bad, "lab", &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG) << label;
        TovLetUNIFACCoeff(&pkg, &ua, &ub, &ukind, &bad, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG) << label;

        Grid grid;
        ASSERT_EQ(Get(grid), 0);
        // These good values differ from the baseline, so they would show in the later comparison
        // if they were stored before the bad one was found.
        grid.At(0, 0, 1) = grid.At(0, 1, 0) = 0.25;
        // This is cell [2][2][1], flat index (2 * 3 + 2) * 3 + 1 = 25, the last one off the
        // diagonal. The message checked below names the same three indices.
        grid.At(kPanes - 1, kPairCompounds - 1, kPairCompounds - 2) = bad;
        EXPECT_EQ(Put(grid, 0, false), TOV_E_INVALIDARG) << label;
        EXPECT_EQ(Message().rfind("TovLetInteractionMatrixAll: the coefficient [2][2][1] ", 0), 0u) << Message();
        EXPECT_NE(Message().find("magnitude at most 1e+10"), std::string::npos) << Message();

        // A database file with the bad value in its second record, after a
        // good one: nothing of the file is loaded.
        char text[64];
        // Seventeen significant digits carry a double through text unchanged, so 1.0000001e10 is
        // still above the limit when the loader reads it.
        std::snprintf(text, sizeof text, "%.17g", bad);
        // The good record pairs methane with n-butane and the bad one ethane with n-butane. As
        // n-butane is not in the package yet, a record wrongly kept would not show in the matrix
        // now, but when n-butane is added further down.
        const std::string file = PairFile(folder, {{"74-82-8", "106-97-8", "0.0123"}, {"74-84-0", "106-97-8", text}});
        const long replaceGiven = 2;
        TovModifyInteractionMatrix(&pkg, kMatrix, file.c_str(), &replaceGiven, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG) << label;
        EXPECT_NE(Message().find("was not loaded: the pair 74-84-0 / 106-97-8 has the value "), std::string::npos)
            << Message();

        Grid after;
        ASSERT_EQ(Get(after), 0);
        EXPECT_EQ(after.cells, before.cells) << label;
        double unifac = 0.0;
        TovGetUNIFACCoeff(&pkg, &ua, &ub, &ukind, &unifac, &code);
        EXPECT_EQ(unifac, unifacBefore) << label;
        // The flash is deterministic for the same inputs, so the vapour fraction must come back
        // exactly.
        EXPECT_EQ(flash(), vapour) << label;
    }
    // The ceiling itself is a coefficient.
    const long i = 0, j = 1, pane = 2;
    const double ceiling = TOV_MAX_COEFFICIENT;
    TovLetBinaryCoeff(&pkg, kMatrix, &i, &j, &pane, &ceiling, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(Value(0, 1, 2), TOV_MAX_COEFFICIENT);

    // The refused files left the matrix's records as shipped: a compound
    // added now takes the shipped methane / n-butane pair. A good file is
    // loaded, and the compound added again takes its pair.
    const auto addButane = [&] {
        // ASSERT_EQ leaves just this lambda on failure, not the test around it.
        TovAddCompound(&pkg, "n-Butane", &code);
        ASSERT_EQ(code, 0) << Message();
    };
    addButane();
    // n-Butane is added after the three session compounds and so has index 3. 0.0123 here would
    // mean that a refused file had left its first record behind.
    EXPECT_EQ(Value(0, 3), 0.0185);
    const long butane = 3, replaceGiven = 2;
    // A compound takes its pair values from the records when it is added, so it is removed and
    // added again to pick up those of the good file.
    TovDeleteCompound(&pkg, &butane, &code);
    ASSERT_EQ(code, 0) << Message();
    const std::string good = PairFile(folder, {{"74-82-8", "106-97-8", "0.0123"}, {"74-84-0", "106-97-8", "1e10"}});
    TovModifyInteractionMatrix(&pkg, kMatrix, good.c_str(), &replaceGiven, &code);
    EXPECT_EQ(code, 0) << Message();
    addButane();
    EXPECT_EQ(Value(0, 3), 0.0123);
    // The second record holds exactly the limit, which shows that the file loader accepts it just
    // as the single-pair write does.
    EXPECT_EQ(Value(1, 3), 1e10);
}

// Reading an unknown kind gives the missing-entries code with the marker value, while writing to
// it returns 0 and "OK". The code of a write is therefore no proof that a coefficient exists.
TEST_F(HostInteractionParameters, UnifacCoefficientsOfAnUnknownKindAreMissing)
{
    const long a = 1, b = 2, kind = 3;
    double value = 0.0;
    long code = -1;
    TovGetUNIFACCoeff(&pkg, &a, &b, &kind, &value, &code);
    EXPECT_EQ(code, TOV_S_MISSING_ENTRIES);
    EXPECT_EQ(value, -12321.0);
    EXPECT_NE(Message().find("No UNIFAC coefficient (-12321) of kind 3 between main groups 1 and 2"), std::string::npos)
        << Message();
    const double given = 5.0;
    TovLetUNIFACCoeff(&pkg, &a, &b, &kind, &given, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Message(), "OK");
}

TEST_F(HostInteractionParameters, MatrixNamesOfAPackageTypeUseNoHandle)
{
    long before = -1;
    long code = -1;
    TovGetPkgCount(&before, &code);
    char names[128], panes[128];
    const long size = sizeof names;
    // Repeated so that a handle kept by each call would add up in the package count compared
    // below.
    for (int k = 0; k < 60; ++k) {
        TovPkgKijNamesNames("Peng-Robinson", names, panes, &size, &size, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    EXPECT_STREQ(names, "KYRPR ");
    EXPECT_STREQ(panes, "3 Aij 1 Bij 1 Cij 1  ");
    long after = -1;
    TovGetPkgCount(&after, &code);
    EXPECT_EQ(after, before);
    long next = -1;
    TovAddPkgFromName("Peng-Robinson", &next, &code);
    EXPECT_EQ(code, 0) << Message();
    // Consecutive handles are a second check: a package created and dropped by the calls above
    // would have used up a number even if the count came back the same.
    EXPECT_EQ(next, pkg + 1);

    TovPkgKijNamesNames("No Such Package", names, panes, &size, &size, &code);
    EXPECT_EQ(code, TOV_E_FAIL);

    char list[256];
    const long listSize = sizeof list;
    TovPkgMatrixForRegression("Peng-Robinson", list, &listSize, &code);
    EXPECT_EQ(code, 0);
    std::string expected;
    // The expected list is the same entry thirteen times, closed by the marker as its last entry.
    for (int k = 0; k < 13; ++k) expected += "TovStdPengRobinson;";
    EXPECT_EQ(list, expected + "-12321;");
}

TEST_F(HostInteractionParameters, WholeMatrixSizesAndFlagsAreChecked)
{
    Grid grid;
    // Says 2 compounds where the package has 3. The fillers checked next show that the refusal
    // comes before any value or text is written.
    EXPECT_EQ(Get(grid, kPairCompounds - 1), TOV_E_INVALIDARG);
    EXPECT_EQ(Message(), "TovGetInteractionMatrixAll: Failed because the number of compounds does not match.");
    EXPECT_EQ(grid.At(0, 0, 1), -99.0);
    EXPECT_EQ(grid.Text(0, 1), std::string(63, '#'));

    ASSERT_EQ(Get(grid), 0);
    EXPECT_EQ(Message(), "KYRPR was retrieved successfully.");
    EXPECT_EQ(grid.At(1, 0, 2), Value(0, 2, 1));
    EXPECT_EQ(Put(grid, 0, true), TOV_E_INVALIDARG);
    EXPECT_EQ(Message(), "TovLetInteractionMatrixAll: Failed because the control flag is not recognized.");
    EXPECT_EQ(Put(grid, 0, false), 0);  // without texts any flag does
    EXPECT_EQ(Message(), "KYRPR was updated successfully.");

    Grid values;
    // The text array is null in this call, and the values must arrive all the same.
    ASSERT_EQ(Get(values, kPairCompounds, false), 0);  // values only
    EXPECT_EQ(values.At(2, 1, 0), grid.At(2, 1, 0));
}

TEST_F(HostInteractionParameters, WholeMatrixWritesTextsAndResetRestoresEveryPane)
{
    Grid before;
    ASSERT_EQ(Get(before), 0);
    Grid grid = before;
    // The copy's pointers still lead into the cells of before, so reading or writing through them
    // would spoil the baseline. Moving in a new Grid replaces them: the vectors hand over their
    // buffers, and the pointers into those buffers stay valid.
    grid = Grid();
    ASSERT_EQ(Get(grid), 0);
    // Gives the panes 0.01, 0.02 and 0.03, different values so that a mix-up of panes shows; pane
    // 2 is read back as 0.03 below.
    for (long k = 0; k < kPanes; ++k) grid.At(k, 0, 1) = 0.01 * (k + 1);
    grid.SetText(0, 1, "From the lab");
    ASSERT_EQ(Put(grid, 1, true), 0);
    EXPECT_EQ(Message(), "KYRPR was updated successfully.");
    EXPECT_EQ(Source(0, 1), "From the lab");
    EXPECT_EQ(Value(0, 1, 2), 0.03);
    // Writing the same matrix twice must not make the written values the ones a reset returns to.
    ASSERT_EQ(Put(grid, 1, true), 0);  // the same again

    Reset();
    Grid after;
    ASSERT_EQ(Get(after), 0);
    EXPECT_EQ(after.cells, before.cells);
    // The source text has to come back along with the values, replacing "From the lab".
    EXPECT_EQ(after.Text(0, 1), before.Text(0, 1));
}

TEST_F(HostInteractionParameters, LoadingPairsFromAFileThatCannotBeReadFails)
{
    const double original = Value(0, 1);
    const long mode = 0;
    long code = -1;
    TovModifyInteractionMatrix(&pkg, kMatrix, "/no/such/pairs.xml", &mode, &code);
    // A mode the export knows makes the unreadable path an error that names the file, and the pair
    // keeps its value.
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_NE(Message().find("/no/such/pairs.xml"), std::string::npos) << Message();
    EXPECT_EQ(Value(0, 1), original);

    const long unknownMode = 7;
    TovModifyInteractionMatrix(&pkg, kMatrix, "/no/such/pairs.xml", &unknownMode, &code);
    // With the unknown mode 7 the same path gives 0 and "OK", so a success code does not tell a
    // caller that a file was loaded.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Message(), "OK");
    EXPECT_EQ(Value(0, 1), original);
}

// The UNIFAC liquid passes every compound to its estimator's model, which then
// holds the groups of the session's alkanes and of ethanol and water: CH2
// (main-group index 0), OH (4) and H2O (6).
class HostUnifacCoefficients : public hosttest::PackageSession {
protected:
    // Chooses the package that the base class's SetUp starts.
    const char* PackageName() const override { return "UNIFAC/Ideal/HC"; }
    void SetUp() override
    {
        // Must run first, since it fills in pkg, which the additions below use.
        hosttest::PackageSession::SetUp();
        long code = -1;
        for (const char* name : {"Ethanol", "Water"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
    }
    // expectedCode lets a test ask for a coefficient that is missing and still check the value
    // that comes with the refusal.
    double Get(long a, long b, long kind, long expectedCode = 0)
    {
        double value = 0.0;
        long code = -1;
        TovGetUNIFACCoeff(&pkg, &a, &b, &kind, &value, &code);
        EXPECT_EQ(code, expectedCode) << Message();
        return value;
    }
};

TEST_F(HostUnifacCoefficients, PublishedGroupPairsReadAndWriteBack)
{
    // The coefficients depend on direction: 986.5 from group 0 to group 4 but 156.4 the other way,
    // so swapped indices would be caught.
    EXPECT_DOUBLE_EQ(Get(0, 4, 0), 986.5);   // CH2 -> OH
    EXPECT_DOUBLE_EQ(Get(4, 0, 0), 156.4);   // OH -> CH2
    EXPECT_DOUBLE_EQ(Get(0, 6, 0), 1318.0);  // CH2 -> H2O
    EXPECT_EQ(Get(0, 30, 0, TOV_S_MISSING_ENTRIES), -12321.0);  // no group of index 30 in the model
    const long a = 4, b = 6, kind = 0;
    const double given = 123.5;
    long code = -1;
    // Writes a pair of two groups the model holds, and the read below must return the new value in
    // the same direction.
    TovLetUNIFACCoeff(&pkg, &a, &b, &kind, &given, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_DOUBLE_EQ(Get(4, 6, 0), 123.5);
}

}  // namespace
