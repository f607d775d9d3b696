#pragma once
// Points the log folder at a fresh temporary folder for one test and puts
// every touched logger global back on exit.
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/Logger.h"
#include "support/TempFolder.h"

namespace tov::test {

class TempLogFolder {
public:
    // Levels set back on exit for the logger types named in restoreTypes
    // (bits of kOrdinaryLogger, kFlashLogger); 0 unless a test hands over the
    // level it found.
    explicit TempLogFolder(int restoreTypes = kOrdinaryLogger, int ordinaryLevel = 0, int flashLevel = 0)
        : folder_("tovpkg-log"),
          savedFolder_(GetLogFolder()),
          restoreTypes_(restoreTypes),
          ordinaryLevel_(ordinaryLevel),
          flashLevel_(flashLevel)
    {
        std::filesystem::create_directories(folder_.Path() / "logger");
        SetLogFolder(folder_.Path().string());
    }
    // Levels first, so nothing is written to the folder being removed.
    ~TempLogFolder()
    {
        if (restoreTypes_ & kOrdinaryLogger) SetLoggerLevels(ordinaryLevel_, kOrdinaryLogger);
        if (restoreTypes_ & kFlashLogger) SetLoggerLevels(flashLevel_, kFlashLogger);
        SetLogFolder(savedFolder_);
    }
    TempLogFolder(const TempLogFolder&) = delete;
    TempLogFolder& operator=(const TempLogFolder&) = delete;

    // The log folder; its "logger" subfolder holds the files.
    const std::filesystem::path& Path() const { return folder_.Path(); }

    // Everything written so far to logger's file; "" when it has none.
    std::string Read(const Logger* logger) const
    {
        std::ifstream in(Path() / logger->FileName());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    TempFolder folder_;  // removed after the log folder is set back
    std::string savedFolder_;
    int restoreTypes_;
    int ordinaryLevel_;
    int flashLevel_;
};

}  // namespace tov::test
