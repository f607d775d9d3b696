#pragma once
// Named loggers, each with a level mask and its own log file.
#include <cstdio>
#include <string>

class FluidView;

// Level bits, used both as a logger's mask and as the level of one message.
// The mask is a set, not a threshold: "info" writes info lines only.
enum LogLevel : int {
    kLogOff = 0,
    kLogInfo = 1,
    kLogWarn = 2,
    kLogDebug = 4,
    kLogError = 8,
    kLogFatal = 16,
    kLogAll = 31,
};

enum LoggerType : int {
    kOrdinaryLogger = 1,
    kFlashLogger = 2,
};

class Logger {
public:
    // The registry's logger of that name, created on first request. An
    // existing logger is returned unchanged whatever type is asked for.
    static Logger* GetOrCreate(int type, const std::string& name);
    static Logger* GetOrCreateByText(int type, const char* name);

    // Writes one line when level and the logger's mask share a bit.
    static void Write(const std::string& message, Logger* logger, int level);

    bool Enabled(int level) const { return (mask_ & level) != 0; }
    int Mask() const { return mask_; }
    void SetMask(int mask) { mask_ = mask; }
    // The level kept aside while a flash lends this logger its own level
    // (0 when nothing is kept).
    int SavedLevel() const { return savedLevel_; }
    void SetSavedLevel(int level) { savedLevel_ = level; }
    void CloseFile();
    int Type() const { return type_; }
    bool ClosesAfterEachLine() const { return closeAfterEachLine_; }
    const std::string& Name() const { return name_; }
    // Relative file name: "logger/" + the name (made safe for a file name) + ".txt".
    const std::string& FileName() const { return fileName_; }

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    friend class LoggerRegistry;
    friend void SetLoggerLevels(int level, int type);
    Logger(const std::string& name, int type);
    void WriteLine(const std::string& message);

    std::FILE* file_ = nullptr;
    bool closeAfterEachLine_ = true;
    int mask_ = 0;
    int savedLevel_ = 0;
    int type_ = kOrdinaryLogger;
    std::string name_;
    std::string fileName_;
};

// Sets the default mask of new loggers of that type (1 ordinary, 2 flash) and
// the mask of every registered logger whose type has all the bits of type.
// Does nothing before the first logger exists.
void SetLoggerLevels(int level, int type);

// Parses a level word ("debug", "info", "warn", "error", "fatal", "all",
// "off", each in lower, upper or mixed case) or a number (clamped to 0..31;
// 4 when the text is not a number), applies it with SetLoggerLevels and
// reports on logger when that logger writes debug lines. Returns the mask.
int SetLoggerLevelFromText(const std::string& text, Logger* logger, int type);

// The folder that holds the "logger" subfolder of the log files. The first
// place tried for a log file; the process's current folder is the second.
// Defaults to the user's state folder + "/TovPkg".
void SetLogFolder(const std::string& folder);
std::string GetLogFolder();

// One-line printers for traces.
void LogComposition(const FluidView* fluid, const double* kValues, const double* composition, Logger* logger,
                    int level);
void LogMatrix(Logger* logger, const std::string& title, int level, const double* const* rows, int rowCount,
               int columnCount);
void LogVector(const std::string& title, int count, const double* values, Logger* logger, int level);
void LogIntVector(const std::string& title, int count, const int* values, Logger* logger, int level);
