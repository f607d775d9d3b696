// Value paths over the package tree through the C exports only: reading,
// writing, indices, rendering and name lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Sends path strings to the exports and checks the value together with the code, since a failed
// numeric read also writes -32767. A path names a package, then objects and a variable separated
// by dots, optionally followed by an index in brackets or an attribute after a colon. The fixture
// registers a feed with known pressure, temperature and composition, which gives the indexed reads
// exact values to meet. Small helpers call the exports and return what was written even after a
// failure.
const std::string kValuePathsPackage = "PropertyPackage(0)";
const std::string kMethane = kValuePathsPackage + ".Methane";
const std::string kFeedValue = kValuePathsPackage + ".Feed.phaseProperty";

// The presets are values that no test expects, so an export that leaves an output unwritten shows
// up.
struct Text {
    long code = 12345;
    long full = -1;
    std::string text;
};

// Takes any export with the parameters path, buffer, length, full length and code, which covers
// rendering as well as both name lists. The buffer has four bytes beyond the stated length, and
// the text is read up to its first NUL, so the export has to terminate it.
template <class Export>
Text ReadPathText(Export call, const std::string& path, long length = 1 << 16)
{
    Text t;
    std::vector<char> buffer(static_cast<size_t>(length) + 4, '#');
    call(path.c_str(), buffer.data(), length, &t.full, &t.code);
    t.text = buffer.data();
    return t;
}

// Returns whatever the export left in value, also on failure, so callers can compare it with the
// missing marker. The code is theirs to check.
double GetDouble(const std::string& path, long* code)
{
    double value = 0;
    TovGetDoubleValue(path.c_str(), &value, code);
    return value;
}

long GetLong(const std::string& path, long* code)
{
    long value = 0;
    TovGetLongValue(path.c_str(), &value, code);
    return value;
}

class HostValuePaths : public hosttest::PackageSession {
protected:
    // The base set-up has to run first, because the feed is registered in the package it prepares.
    // The feed has phase type 0, pressure 2000, temperature 250 and fractions 0.6, 0.3 and 0.1,
    // the numbers the index tests read back.
    void SetUp() override
    {
        PackageSession::SetUp();
        feed = Register("Feed");
        ASSERT_EQ(Define(feed, 0, 2000.0, 250.0, {0.6, 0.3, 0.1}), 0) << Message();
    }
    long feed = -1;
};

TEST_F(HostValuePaths, RootAndEmptyPathRenderTheWholeTree)
{
    const Text slash = ReadPathText(TovRenderTokenObj, "/");
    const Text empty = ReadPathText(TovRenderTokenObj, "");
    EXPECT_EQ(slash.code, 0);
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(slash.text, empty.text);
    EXPECT_EQ(slash.full, static_cast<long>(slash.text.size()));
    // rfind with start 0 can match only at the very beginning, so this tests the prefix.
    EXPECT_EQ(slash.text.rfind("<FamilyTree name='/'", 0), 0u) << slash.text;
    EXPECT_NE(slash.text.find("name='Methane'"), std::string::npos);

    const Text object = ReadPathText(TovRenderTokenObj, kMethane);
    EXPECT_EQ(object.code, 0);
    EXPECT_EQ(object.text.rfind("<TokenObject name='Methane'", 0), 0u) << object.text;
    const Text variable = ReadPathText(TovRenderTokenObj, kMethane + ".MolecularWeight");
    EXPECT_EQ(variable.code, 0);
    EXPECT_EQ(variable.text.rfind("<Variable name=\"MolecularWeight\"", 0), 0u) << variable.text;
    // An unknown variable fails with an empty text and a full length of 0, not with an untouched
    // buffer.
    const Text nothing = ReadPathText(TovRenderTokenObj, kMethane + ".Nothing");
    EXPECT_EQ(nothing.code, TOV_E_FAIL);
    EXPECT_EQ(nothing.text, "");
    EXPECT_EQ(nothing.full, 0);
}

TEST_F(HostValuePaths, LeadingSlashAddressesTheSameVariable)
{
    long code = -1;
    const double plain = GetDouble(kMethane + ".MolecularWeight", &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_NEAR(plain, 16.04, 0.01);
    // Compared exactly, not within a tolerance, because both spellings must reach the same stored
    // number.
    EXPECT_EQ(GetDouble("/" + kMethane + ".MolecularWeight", &code), plain);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(GetDouble("/." + kMethane + ".MolecularWeight", &code), plain);

    const double heavier = 17.5;
    TovSetDoubleValue(("/" + kMethane + ".MolecularWeight").c_str(), heavier, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(GetDouble(kMethane + ".MolecularWeight", &code), heavier);
    // "$" is the package above the current object.
    EXPECT_EQ(GetDouble(kMethane + ".$.Ethane.MolecularWeight", &code),
              GetDouble(kValuePathsPackage + ".Ethane.MolecularWeight", &code));
}

// Writing -32767 succeeds, but reading it back gives the number together with TOV_E_FAIL: a stored
// marker reads as a missing value.
TEST_F(HostValuePaths, MissingMarkerReadsBackAsAFailure)
{
    long code = -1;
    const std::string path = kMethane + ".IdentificationNumber";
    const long id = GetLong(path, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_NE(id, -32767);
    TovSetLongValue(path.c_str(), -32767, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(GetLong(path, &code), -32767);
    EXPECT_EQ(code, TOV_E_FAIL);
}

TEST_F(HostValuePaths, IndexGivesRowThenColumn)
{
    long code = -1;
    // The feed's value view: the row is the property id, the column the compound.
    EXPECT_EQ(GetDouble(kFeedValue + "[-2]", &code), 250.0);
    EXPECT_EQ(code, 0) << Message();
    // Row -4 is the composition and column 1 its second compound, hence 0.3. Columns count from 0.
    EXPECT_DOUBLE_EQ(GetDouble(kFeedValue + "[-4,1]", &code), 0.3);
    EXPECT_EQ(code, 0);
    // Without an index the row is -1 (the pressure) and the column -1.
    EXPECT_EQ(GetDouble(kFeedValue, &code), 2000.0);
    EXPECT_EQ(code, 0);
    // Empty brackets read no index and stay part of the name.
    EXPECT_EQ(GetDouble(kFeedValue + "[]", &code), -32767.0);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Feed has no variable of name phaseProperty[]");
    // One number leaves the column at -1, which names no compound.
    EXPECT_EQ(GetDouble(kFeedValue + "[-4]", &code), -32767.0);
    EXPECT_EQ(code, TOV_E_FAIL);
}

TEST_F(HostValuePaths, IndexOutsideTheSizesWritesNothing)
{
    long code = 0;
    // The feed has three compounds, so column 7 does not exist. The write must fail, name the
    // index in its message and leave the composition as it was.
    TovSetDoubleValue((kFeedValue + "[-4,7]").c_str(), 0.9, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_NE(Message().find("[-4,7]"), std::string::npos) << Message();
    EXPECT_DOUBLE_EQ(GetDouble(kFeedValue + "[-4,0]", &code), 0.6);

    const double before = GetDouble(kMethane + ".MolecularWeight", &code);
    TovSetDoubleValue((kMethane + ".MolecularWeight[3]").c_str(), 1.0, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "MolecularWeight has no element [3]");
    EXPECT_EQ(GetDouble(kMethane + ".MolecularWeight", &code), before);
    // A scalar has no second column either, so [0,2] fails although its row is valid.
    TovSetLongValue((kMethane + ".IdentificationNumber[0,2]").c_str(), 5, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "IdentificationNumber has no element [0,2]");
    GetDouble(kMethane + ".MolecularWeight[1]", &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    // Element 0 of a scalar is the scalar.
    EXPECT_EQ(GetDouble(kMethane + ".MolecularWeight[0]", &code), before);
    EXPECT_EQ(code, 0);
}

TEST_F(HostValuePaths, TextsClassNamesAndResolutionMessages)
{
    char buffer[64] = {};
    long code = -1;
    TovGetStringValue((kMethane + ".Name").c_str(), buffer, sizeof buffer, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_STREQ(buffer, "Methane");
    TovSetStringValue((kMethane + ".Notes").c_str(), "checked", &code);
    EXPECT_EQ(code, 0) << Message();
    TovGetStringValue((kMethane + ".Notes").c_str(), buffer, sizeof buffer, &code);
    EXPECT_STREQ(buffer, "checked");
    TovGetStringValue((kValuePathsPackage + ":className").c_str(), buffer, sizeof buffer, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(buffer, "TOVPropertyPackage");

    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {kValuePathsPackage + ".Nobody.Name", kValuePathsPackage + ".Nobody does not resolve to any valid object"},
        {kMethane + ".Nothing", "Methane has no variable of name Nothing"},
        {kMethane + ".Name:colour", "Unknown attribute in " + kMethane + ".Name:colour"},
    };
    for (const Case& c : cases) {
        // Refilled before each read, because a failing text read must leave the host's buffer
        // alone.
        std::strcpy(buffer, "untouched");
        TovGetStringValue(c.path.c_str(), buffer, sizeof buffer, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << c.path;
        EXPECT_EQ(Message(), c.message);
        EXPECT_STREQ(buffer, "untouched");
    }
    long value = 0;
    // The part after the colon selects an attribute in place of the value. For this plain text
    // variable size0 reads -1, and does so with code 0.
    TovGetLongValue((kMethane + ".Name:size0").c_str(), &value, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(value, -1);
}

// Unlike the value and rendering exports, the name lists do not drop a leading slash, so the same
// package is not found with one. Names come back in alphabetical order, separated by line feeds.
// An empty path lists the children of the root, here the single package.
TEST_F(HostValuePaths, NameListsTakeThePathAsGiven)
{
    const Text withSlash = ReadPathText(TovGetTokenObjChildNames, "/" + kValuePathsPackage);
    EXPECT_EQ(withSlash.code, TOV_E_FAIL);
    EXPECT_EQ(withSlash.text, "");
    const Text children = ReadPathText(TovGetTokenObjChildNames, kValuePathsPackage);
    EXPECT_EQ(children.code, 0) << Message();
    EXPECT_EQ(children.text, "Ethane\nFeed\nKij(KYRPR)\nMethane\nPropane\nRxnSystem");
    const Text variables = ReadPathText(TovGetTokenObjVarNames, kValuePathsPackage + ".Feed");
    EXPECT_EQ(variables.code, 0);
    EXPECT_EQ(variables.text, "phaseProperty");
    const Text root = ReadPathText(TovGetTokenObjChildNames, "");
    EXPECT_EQ(root.text, kValuePathsPackage);
}

TEST_F(HostValuePaths, OneByteBufferGetsOnlyTheTerminatorOrLengthByte)
{
    const Text whole = ReadPathText(TovRenderTokenObj, "/");
    // In mode 1 a string starts with its length byte, so the path is the byte 1 and a slash, with
    // no NUL. A one-byte buffer gets a zero byte in both modes, as terminator in one and as length
    // 0 in the other. The full length still counts the whole text, so a host can size its next
    // buffer by it.
    for (long mode : {0L, 1L}) {
        hosttest::InChildProcess([&] {
            hosttest::UseStringMode(mode);
            char buffer[4] = {'#', '#', '#', '#'};
            long full = -1, code = -1;
            const char modeOnePath[] = {1, '/'};
            TovRenderTokenObj(mode == 0 ? "/" : modeOnePath, buffer, 1, &full, &code);
            EXPECT_EQ(code, 0) << Message();
            EXPECT_EQ(full, whole.full);
            EXPECT_EQ(buffer[0], '\0');
            EXPECT_EQ(buffer[1], '#');
        });
    }
}

// Ends any session an earlier test left behind, so the tree is empty whatever ran before.
// Rendering still succeeds then, while a value read fails and overwrites the preset 0 with -32767.
TEST(HostValuePathsUnstarted, TreeAnswersBeforeStartUp)
{
    hosttest::Terminate();
    const Text tree = ReadPathText(TovRenderTokenObj, "/");
    EXPECT_EQ(tree.code, 0);
    EXPECT_NE(tree.text.find("childCount='0'"), std::string::npos) << tree.text;
    long code = 0;
    double value = 0;
    TovGetDoubleValue("PropertyPackage(0).Methane.MolecularWeight", &value, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(value, -32767.0);
}

}  // namespace
