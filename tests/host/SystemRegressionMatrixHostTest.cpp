// Which interaction matrix each kind of data adjusts, as a host reads it
// through the C export and the BASIC wrapper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tovpkg.h"
#include "tovpkg_vb.h"

namespace {

// Compares the interaction-matrix list a host receives for a package name with an expected list,
// through the C export and, in the first test, also through the BASIC wrapper. The expected text
// is built from runs of repeated names, each entry closed by a semicolon, so a run of A twice
// gives A;A;. One test asks for four packages in both orders, the other covers a short buffer and
// a null name. Neither creates a package first.
std::string Fields(const std::vector<std::pair<std::string, int>>& runs)
{
    std::string text;
    for (const auto& [field, n] : runs)
        for (int k = 0; k < n; ++k) text += field + ";";
    return text;
}

TEST(HostRegressionMatrix, AnswersForPackageNamesWhateverTheOrderOfCalls)
{
    struct Case {
        const char* package;
        std::string list;
    } cases[] = {
        {"UNIQUAC/Ideal/HC", Fields({{"TovStdUNIQUAC", 3}, {"-12321", 5}, {"KYRVESimple", 1}, {"-12321", 3},
                                     {"KYRVESimple", 1}, {"-12321", 1}})},
        {"Peng-Robinson", Fields({{"TovStdPengRobinson", 13}, {"-12321", 1}})},
        {"Steam97", Fields({{"-12321", 14}})},
        {"Steam95", Fields({{"-12321", 13}, {"KYRViscosityExcess1", 1}})},
    };
    // Forwards and backwards: no answer depends on an earlier call.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 4; ++k) {
            // The second pass takes 3, 2, 1, 0, so Steam95 is asked for twice running.
            const Case& c = cases[pass == 0 ? k : 3 - k];
            // Filled with '#' and not zeros, so the text ends only where the call itself writes a
            // terminator.
            std::vector<char> buffer(512, '#');
            const long size = static_cast<long>(buffer.size());
            long code = -1;
            TovPkgMatrixForRegression(c.package, buffer.data(), &size, &code);
            EXPECT_EQ(code, 0);
            EXPECT_EQ(std::string(buffer.data()), c.list) << c.package;
            std::vector<char> vb(512, '#');
            EXPECT_EQ(VBPkgMatrixForRegression(c.package, vb.data(), static_cast<long>(vb.size())), 0);
            EXPECT_EQ(std::string(vb.data()), c.list) << c.package;
        }
    }
}

TEST(HostRegressionMatrix, ShortBufferIsCutAndNullNameIsEmpty)
{
    char small[12];
    std::fill(std::begin(small), std::end(small), '#');
    // Eight bytes hold seven characters and the terminator, hence TovStdP below.
    const long size = 8;
    long code = -1;
    TovPkgMatrixForRegression("Peng-Robinson", small, &size, &code);
    EXPECT_EQ(code, TOV_S_TEXT_CUT);
    EXPECT_EQ(std::string(small), "TovStdP");
    EXPECT_EQ(small[8], '#');  // nothing past the given length

    std::vector<char> buffer(256, '#');
    const long whole = static_cast<long>(buffer.size());
    TovPkgMatrixForRegression(nullptr, buffer.data(), &whole, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(std::string(buffer.data()), Fields({{"-12321", 14}}));
}

}  // namespace
