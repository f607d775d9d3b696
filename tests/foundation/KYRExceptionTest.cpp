/*
 * Pins down the exception's text handling: one or two strings become a single message cut at 512
 * characters, which survives copying and is readable through std::exception.
 */
#include "foundation/KYRException.h"

#include <gtest/gtest.h>

#include <string>

TEST(KYRException, KeepsAtMost512Characters)
{
    struct Case {
        size_t length;
        size_t kept;
    } cases[] = {{0, 0}, {10, 10}, {512, 512}, {513, 512}, {2000, 512}};
    for (const auto& c : cases) {
        std::string message(c.length, 'x');
        // The differing last character exposes the cut: at length 512 the y is kept, at 513 it
        // sits at index 512 and is dropped.
        if (c.length > 0) message.back() = 'y';
        KYRException e(message);
        EXPECT_EQ(std::string(e.what()), message.substr(0, c.kept)) << c.length;
    }
}

TEST(KYRException, TwoPartFormJoinsAndCuts)
{
    EXPECT_STREQ(KYRException("prefix", "").what(), KYRException("prefix").what());
    EXPECT_STREQ(KYRException("Error in 'X': ", "bad").what(), "Error in 'X': bad");
    // The limit applies to the joined text: 500 characters of the first part leave room for 12 of
    // the second.
    KYRException cut(std::string(500, 'a'), std::string(20, 'b'));
    EXPECT_EQ(std::string(cut.what()), std::string(500, 'a') + std::string(12, 'b'));
}

TEST(KYRException, CopyKeepsTextAndCatchesAsStdException)
{
    KYRException original("The main and alternate pkgs differ");
    KYRException copy(original);
    EXPECT_STREQ(copy.what(), original.what());
    try {
        throw copy;
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "The main and alternate pkgs differ");
    }
}
