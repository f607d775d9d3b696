#pragma once
// A started system whose compound data are the ones generated beside the
// library, for regression tests that drive live packages; terminated again
// after each case. The preferences are read once per process, so the case
// forgets what an earlier case read before it points them at its own file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/PkgPreferences.h"
#include "support/TempFolder.h"
#include "tovpkg.h"

namespace regressiontest {

inline std::string ReadText(const std::filesystem::path& path) { return tov::test::ReadFileText(path); }

class StartedSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        long code = 0;
        TovTerminatePkg(&code);
        ResetPreferencesForTesting();
        std::ofstream(folder_.Path() / "kyr.ini") << "DBPath \"" << TOVDB_LIBRARY_FOLDER << "\"\n";
        TovLetPkgPreferencePath(folder_.Path().string().c_str(), &code);
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0);
    }
    void TearDown() override
    {
        long code = 0;
        TovTerminatePkg(&code);
        ResetPreferencesForTesting();
    }

    tov::test::TempFolder folder_{"tovpkg-regression-system"};
};

}  // namespace regressiontest
