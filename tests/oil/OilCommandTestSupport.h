#pragma once
// Oil manager commands as the oil tests send them: one that must succeed,
// and one whose whole answer is looked at.
#include <gtest/gtest.h>

#include <string>

#include "oil/OilManager.h"

namespace oiltest {

inline void RunCommand(OilManager& m, const std::string& line)
{
    std::string status, result;
    ASSERT_TRUE(m.Command(line, status, result)) << line << ": " << result;
}

struct Reply {
    bool ok;
    std::string status, result;
};

inline Reply Send(OilManager& m, const std::string& line)
{
    Reply r;
    r.ok = m.Command(line, r.status, r.result);
    return r;
}

}  // namespace oiltest
