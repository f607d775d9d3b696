#pragma once
// A table of oil command lines with the answer each must give.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "oil/OilManager.h"

struct OilCommandStep {
    const char* line;
    bool ok;
    const char* result;
    const char* status;
};

// Sends the lines in order to one manager: each answer may rest on the ones
// before it.
template <std::size_t N>
void RunOilCommandSteps(OilManager& m, const OilCommandStep (&steps)[N])
{
    for (const OilCommandStep& s : steps) {
        std::string status, result;
        const bool ok = m.Command(s.line, status, result);
        EXPECT_EQ(ok, s.ok) << s.line;
        EXPECT_EQ(result, s.result) << s.line;
        EXPECT_EQ(status, s.status) << s.line;
    }
}
