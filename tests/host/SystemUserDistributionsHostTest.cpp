// The user-distribution exports as a host reads them: nothing without oils,
// the distribution of an installed assay listed, read, mixed and edited,
// texts bounded by the host's buffer and NUL-terminated in every string
// mode; every oil, distribution and gasification export is in the library.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include "OilHostSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;
using hosttest::SplitText;

// Wraps each text, mixing and edit export in a fixture helper, so the tests compare plain strings
// and numbers. The fixture gets a distribution into the package by splicing it into the text of a
// stored oil, recalling that text and installing the assay. From then on a value is addressed by
// the compound's position in the package, where three light compounds stand before the cuts. A
// lookup that finds nothing is not an error here: names and data come back empty, indexes and
// results as -12321, with code 0.
constexpr char kMissingIndexes[] = "-12321;-12321;-12321";

class UserDistributionsHost : public hosttest::OilSession {
protected:
    // Text of one of the three text exports into a buffer of size bytes,
    // filled with 'x' first; the bytes come back whole.
    enum class Kind { kNames, kData, kIndexes };
    // Allocates 16 bytes more than the export is told of, so a write past size hits an 'x' that
    // the caller can check. A zero or negative size leaves just those 16. The oil, assay and
    // property are not used for kNames.
    std::vector<char> Buffer(Kind kind, long size, long* code, const char* oil = "Crude1", const char* assay = "A1",
                             const char* property = "Sulfur")
    {
        std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 0) + 16, 'x');
        *code = -1;
        if (kind == Kind::kNames) {
            // This export hands its code back twice, as return value and through the pointer, and
            // the two must agree.
            const long returned = TovGetUserDistributionNames(&pkg, buffer.data(), &size, code);
            EXPECT_EQ(returned, *code);
        } else if (kind == Kind::kData) {
            TovGetUserDistributionData(&pkg, buffer.data(), &size, oil, assay, property, code);
        } else {
            TovGetUserDistributionIndexes(&pkg, buffer.data(), &size, oil, assay, property, code);
        }
        return buffer;
    }

    // Expects code 0, so it suits only texts that fit 4096 bytes with their NUL. The returned
    // string ends at the first NUL, which drops the 'x' filling.
    std::string Read(Kind kind, const char* oil = "Crude1", const char* assay = "A1", const char* property = "Sulfur")
    {
        long code = -1;
        const std::vector<char> buffer = Buffer(kind, 4096, &code, oil, assay, property);
        EXPECT_EQ(code, 0) << Message();
        return buffer.data();
    }

    // Needs one amount per package compound, in package order. An unknown property still answers
    // code 0, with -12321 as the result.
    double Calculate(const std::vector<double>& amounts, double total = 1.0, const char* property = "Sulfur")
    {
        double result = 0.0;
        long code = -1;
        TovCalculateUserDistribution(&pkg, &result, amounts.data(), &total, "Crude1", "A1", property, &code);
        EXPECT_EQ(code, 0) << Message();
        return result;
    }

    // Hands the code back unchecked, since the tests also pass positions and properties that match
    // nothing. The index counts all package compounds, light ones included: with three of them,
    // index 4 is the second cut.
    long Edit(long index, double value, const char* property = "Sulfur")
    {
        long code = -1;
        TovEditUserDistribution(&pkg, &value, &index, "Crude1", "A1", property, &code);
        return code;
    }

    // The composition of pure compound k, which makes a mixed result equal to that compound's own
    // value. A k beyond the compound count throws from at().
    std::vector<double> Unit(size_t k)
    {
        std::vector<double> x(static_cast<size_t>(Count()), 0.0);
        x.at(k) = 1.0;
        return x;
    }

    // Assay A1 of Crude1 with a linear mole-mixed distribution "Sulfur" of
    // value 1 + k on cut k, recalled from the stored oil text as a host
    // would, then installed.
    void InstallWithDistribution()
    {
        CutAssay("Crude1", "A1");
        cuts = CutNames("Crude1", "A1");
        std::string block = " BeginDistribution  Beginname  Sulfur  Endname  Beginbasis  MOLE  Endbasis "
                            " Begintype  MIX1  Endtype  Begine1  1  Ende1  Begine2  1  Ende2 "
                            " BegincmpSize  " +
                            std::to_string(cuts.size()) + "  EndcmpSize ";
        // Writes k + 1 followed by ".5", so the first cut gets 1.5, the second 2.5 and the fourth
        // 4.5.
        for (size_t k = 0; k < cuts.size(); ++k)
            block += " BegincmpName  " + cuts[k] + "  EndcmpName  " + std::to_string(k + 1) + ".5 ";
        block += " EndDistribution ";
        std::string stored = Send("Store");
        const std::string none = " BegindistributionSize  0  EnddistributionSize ";
        // The stored text must hold an empty distribution list in exactly this spelling. The
        // assertion leaves only this helper, so callers have to check HasFatalFailure() before
        // they go on.
        const size_t at = stored.find(none);
        ASSERT_NE(at, std::string::npos) << stored;
        stored.replace(at, none.size(), " BegindistributionSize  1  EnddistributionSize " + block);
        // The oil is deleted before the edited text is recalled, so that the installed assay comes
        // from the text with the distribution.
        Send("DeleteOil Crude1");
        Send("Recall", stored);
        Send("InstallOil Crude1 A1");
    }

    std::vector<std::string> cuts;
};

TEST_F(UserDistributionsHost, WithoutOilsNothingIsFoundAndNothingFails)
{
    EXPECT_EQ(Read(Kind::kNames), "");
    EXPECT_EQ(Read(Kind::kData), "");
    EXPECT_EQ(Read(Kind::kIndexes), kMissingIndexes);
    EXPECT_EQ(Calculate({0.5, 0.3, 0.2}), -12321.0);
    // An edit with no distribution to hit still answers 0, so the reads that follow are what show
    // that nothing was created.
    EXPECT_EQ(Edit(0, 3.0), 0);
    EXPECT_EQ(Read(Kind::kData), "");
    EXPECT_EQ(Read(Kind::kNames), "");
}

TEST_F(UserDistributionsHost, ShortBuffersHoldTheStartAndANul)
{
    long code = -1;
    struct Case {
        long size;
        const char* text;  // what the buffer holds; nullptr: untouched
    };
    // The whole text is 20 characters, three times "-12321" and two semicolons, so 21 bytes just
    // hold it with its NUL. Eight bytes hold seven characters and the NUL, one byte the NUL alone,
    // and zero bytes receive nothing.
    for (const Case c : {Case{8, "-12321;"}, Case{1, ""}, Case{21, kMissingIndexes}, Case{0, nullptr}}) {
        const std::vector<char> buffer = Buffer(Kind::kIndexes, c.size, &code);
        // Only the buffer that holds the whole text answers 0.
        const bool whole = c.text != nullptr && std::string(c.text) == kMissingIndexes;
        EXPECT_EQ(code, whole ? 0 : TOV_S_TEXT_CUT) << c.size;
        if (c.text == nullptr) {
            EXPECT_EQ(buffer[0], 'x');
            continue;
        }
        EXPECT_STREQ(buffer.data(), c.text) << c.size;
        // The first byte after the stated size must still be the filling.
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], 'x') << "written past the buffer of " << c.size;
    }
    // A negative size is refused as an invalid argument, whereas zero counts as a cut text.
    // Neither touches the buffer.
    const long negative = -1;
    std::vector<char> buffer(8, 'x');
    TovGetUserDistributionIndexes(&pkg, buffer.data(), &negative, "Crude1", "A1", "Sulfur", &code);
    EXPECT_EQ(code, TOV_E_INVALIDARG);
    EXPECT_EQ(buffer[0], 'x');
}

TEST_F(UserDistributionsHost, TextsAreNulTerminatedInTheLengthByteMode)
{
    // The string mode is switched in a child process, so the tests that follow in this one keep
    // theirs.
    hosttest::InChildProcess([this] {
        hosttest::UseStringMode(1);
        long code = -1;
        const std::vector<char> buffer = Buffer(Kind::kIndexes, 64, &code);
        EXPECT_EQ(code, 0);
        EXPECT_STREQ(buffer.data(), kMissingIndexes);
        std::vector<char> text(64, 'x'), status(64, 'x');
        const long size = 64;
        TovGasificationCharacterization(&pkg, "GETASHCOMPOSITION Coal", &size, &size, text.data(), status.data(),
                                        &code);
        EXPECT_STREQ(text.data(), "-12321");
        EXPECT_STREQ(status.data(), "Error");
    });
}

TEST_F(UserDistributionsHost, AnInstalledDistributionIsListedMixedAndEdited)
{
    InstallWithDistribution();
    // A failed assertion inside the install helper does not end this test by itself.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(cuts.size(), 3u);
    EXPECT_EQ(Read(Kind::kNames), "Sulfur;Crude1;A1");
    EXPECT_EQ(Read(Kind::kIndexes), "0;0;0");
    EXPECT_EQ(Read(Kind::kIndexes, "Crude1", "A1", "Nitrogen"), kMissingIndexes);

    const std::vector<std::string> data = SplitText(Read(Kind::kData));
    // Seven leading fields are followed by a name and a value for each compound: compound i has
    // its name at 7 + 2i and its value at 8 + 2i. The first cut is compound 3, hence fields 13 and
    // 14.
    ASSERT_EQ(data.size(), 7 + 2 * static_cast<size_t>(Count()));
    EXPECT_EQ(std::vector<std::string>(data.begin(), data.begin() + 5),
              (std::vector<std::string>{"Sulfur", "Crude1", "A1", "MOLE", "MIX1"}));
    EXPECT_EQ(data[7], "Methane");
    EXPECT_EQ(data[8], " 0.00000e+00");
    EXPECT_EQ(data[7 + 2 * 3], cuts[0]);
    EXPECT_EQ(data[8 + 2 * 3], " 1.50000e+00");

    // Linear mixing on mole fractions: a pure cut gives its own value, the
    // oil the mole-weighted mean.
    EXPECT_DOUBLE_EQ(Calculate(Unit(4)), 2.5);
    const std::vector<double> z = Composition("Crude1", "A1");
    double mean = 0.0;
    // Cut k sits at position 3 + k with value k + 1.5. The light compounds carry 0 and add nothing
    // to the mean.
    for (size_t k = 0; k < cuts.size(); ++k) mean += z[3 + k] * (static_cast<double>(k) + 1.5);
    EXPECT_NEAR(Calculate(z), mean, 1e-9 * mean);
    EXPECT_EQ(Calculate(z, 1.0, "Nitrogen"), -12321.0);

    EXPECT_EQ(Edit(4, 7.25), 0);
    EXPECT_DOUBLE_EQ(Calculate(Unit(4)), 7.25);
    const std::string edited = Read(Kind::kData);
    // Count() is one past the last position. Positions outside the list are accepted with code 0
    // but must leave the data text as it was.
    for (const long outside : {-1L, Count(), 1000L}) {
        EXPECT_EQ(Edit(outside, 99.0), 0) << outside;
        EXPECT_EQ(Read(Kind::kData), edited) << outside;
    }
    EXPECT_EQ(Edit(4, 99.0, "Nitrogen"), 0);
    EXPECT_EQ(Read(Kind::kData), edited);

    // The buffer bound holds for a long text too.
    long code = -1;
    const std::vector<char> eight = Buffer(Kind::kNames, 8, &code);
    EXPECT_STREQ(eight.data(), "Sulfur;");
    EXPECT_EQ(eight[8], 'x');
}

// The values belong to compounds, not to positions: exchanging, moving and
// deleting compounds carries every value along, and deleting the assay's
// pseudo-components takes its distributions with them.
TEST_F(UserDistributionsHost, ValuesFollowTheirCompoundsThroughEveryListEdit)
{
    // Expected values are looked up by compound name, so they stay right however the list is
    // reordered.
    InstallWithDistribution();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(cuts.size(), 5u);
    // Cut k carries 1.5 + k, every other compound 0.
    auto expected = [&](const std::string& name) {
        for (size_t k = 0; k < cuts.size(); ++k)
            if (cuts[k] == name) return static_cast<double>(k) + 1.5;
        return 0.0;
    };
    // Compares data text and mixing with the package's current name list, so both must have
    // followed the edit. The ASSERT leaves just this lambda, and the trace puts the step's name
    // into a failure.
    auto holds = [&](const char* step) {
        SCOPED_TRACE(step);
        const std::vector<std::string> names = Names();
        const std::vector<std::string> data = SplitText(Read(Kind::kData));
        ASSERT_EQ(data.size(), 7 + 2 * names.size());
        for (size_t k = 0; k < names.size(); ++k) {
            EXPECT_EQ(data[7 + 2 * k], names[k]) << k;
            EXPECT_DOUBLE_EQ(Calculate(Unit(k)), expected(names[k])) << names[k];
        }
    };
    holds("installed");
    struct Edit {
        const char* step;
        void (*call)(const long*, const long*, const long*, long*);
        long a, b;
    };
    // Both exports take a package, two positions and a code, so one function pointer type serves
    // the table. The edits build on each other: each pair of positions refers to the order the
    // previous edit left.
    const Edit edits[] = {
        {"exchanged", TovExchangeCompound, 4, 7},
        {"exchanged with a light compound", TovExchangeCompound, 1, 5},
        {"moved forward", TovMoveCompound, 8, 2},
        {"moved back", TovMoveCompound, 3, 9},
    };
    for (const Edit& e : edits) {
        long code = -1;
        e.call(&pkg, &e.a, &e.b, &code);
        ASSERT_EQ(code, 0) << e.step << ": " << Message();
        holds(e.step);
    }
    // The second position counts in the list already shortened by the first deletion.
    for (const long index : {6L, 0L}) {
        long code = -1;
        TovDeleteCompound(&pkg, &index, &code);
        ASSERT_EQ(code, 0) << Message();
        holds("deleted");
    }
    Send("DeletePseudos Crude1 A1");
    EXPECT_EQ(Read(Kind::kNames), "");
    EXPECT_EQ(Read(Kind::kData), "");
}

// Tries the handle of a deleted package and the plain number 42. The outputs are checked along
// with the code: the result, preset to 0, must become -12321, and the status text "Error".
TEST(UserDistributionsHostRefusals, BadHandlesFail)
{
    const long pkg = hosttest::DeletedPackageHandle();
    long code = -1;
    for (const long handle : {pkg, 42L}) {
        char buffer[32] = "x";
        const long size = sizeof buffer;
        EXPECT_EQ(TovGetUserDistributionNames(&handle, buffer, &size, &code), TOV_E_FAIL) << handle;
        EXPECT_EQ(code, TOV_E_FAIL);
        EXPECT_EQ(Message(), "Unknown Package handle '" + std::to_string(handle) + "'");
        double result = 0.0, total = 1.0;
        const double amounts[1] = {1.0};
        TovCalculateUserDistribution(&handle, &result, amounts, &total, "a", "b", "c", &code);
        EXPECT_EQ(code, TOV_E_FAIL);
        EXPECT_EQ(result, -12321.0);
        char text[32] = "x", status[32] = "x";
        TovGasificationCharacterization(&handle, "GETASHLIST", &size, &size, text, status, &code);
        EXPECT_EQ(code, TOV_E_FAIL);
        EXPECT_STREQ(status, "Error");
    }
    // No fixture tears this test down, so it ends the session itself.
    hosttest::Terminate();
}

TEST(UserDistributionsHostSymbols, EveryOilAndDistributionExportIsADynamicSymbol)
{
    const std::string path = std::string(TOVDB_LIBRARY_FOLDER) + "/libTovPkg.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Must be fatal: glibc takes a null handle in dlsym for the default search scope, where the
    // names could be found in libraries already loaded.
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"TovOil", "TovGetUserDistributionNames", "TovGetUserDistributionData",
                             "TovGetUserDistributionIndexes", "TovCalculateUserDistribution",
                             "TovEditUserDistribution", "TovGasificationCharacterization"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

}  // namespace
