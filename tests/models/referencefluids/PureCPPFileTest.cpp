// Fluid files the ideal-gas reader must give up on at once: inputs that
// once kept it reading past the end of the file for ever.
#include <unistd.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>

#include "models/referencefluids/PureCPP.h"

namespace {

TEST(PureCPPFile, FilesWithoutTheSectionFailAtOnce)
{
    const struct {
        const char* what;
        const char* text;
    } corpus[] = {
        {"empty file", ""},
        {"no #AUX section", "#EOS   !equation of state\nBWR    !MBWR form\n160.  !Tmin\n"},
        {"#AUX on the last line, no newline", "#EOS\nFEQ\n#AUX"},
        {"#AUX of another model only", "#AUX   !auxiliary model\nPH0    !Helmholtz form\n1. 2.\n"},
        {"no final newline in a comment", "! only a comment"},
    };
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_purecpp_corpus.fld";
    // A reader that keeps reading past the end never returns: the whole
    // corpus gets several seconds, far more than it needs.
    auto corpusRead = std::async(std::launch::async, [&] {
        for (const auto& input : corpus) {
            SCOPED_TRACE(input.what);
            std::ofstream(path, std::ios::binary) << input.text;
            PureCPP cpp;
            EXPECT_EQ(cpp.ReadFile(path.c_str()), 0);
        }
    });
    ASSERT_EQ(corpusRead.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the reader hangs";
    corpusRead.get();
    std::remove(path.c_str());
    PureCPP cpp;
    EXPECT_EQ(cpp.ReadFile((path + ".missing").c_str()), 0);
}

}  // namespace
