/*
 * Routes messages to named log files. A registry creates each logger on first request and keeps it
 * until the process ends, so callers may hold on to the raw pointers. Write drops a message whose
 * level shares no bit with the logger's mask; otherwise WriteLine opens the file when needed,
 * appends the text, then closes or flushes it. Setting a level changes the registry's default for
 * later loggers as well as the masks of matching ones already registered. The composition, vector
 * and matrix printers check the mask before formatting, so a disabled trace costs little.
 */
#include "foundation/Logger.h"

#include <ctime>
#include <map>
#include <memory>

#include "foundation/CLocale.h"
#include "foundation/FluidView.h"
#include "foundation/StringFunctions.h"
#include "platform/AppDataFolders.h"
#include "platform/PathUtils.h"
#include "platform/SafeFile.h"

namespace {

// Logger names end up in file names: no separators, no parent references.
std::string SafeFileStem(const std::string& name)
{
    std::string s = name;
    for (char& c : s)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    // Both dots are overwritten on each pass, so the search comes to an end: "a...b" becomes
    // "a__.b".
    for (size_t pos = s.find(".."); pos != std::string::npos; pos = s.find(".."))
        s[pos] = s[pos + 1] = '_';
    return s;
}

std::string DefaultLogFolder()
{
    // Without a state folder the result is empty, and WriteLine then goes straight to the relative
    // file name.
    if (auto state = tov::platform::GetStateFolder()) return tov::platform::JoinPath(*state, "TovPkg");
    return {};
}

// Never destroyed, like the logger registry: objects torn down at exit may
// still log, and a destroyed folder text made them write to a garbage path.
std::string& LogFolderSetting()
{
    static std::string* folder = new std::string(DefaultLogFolder());
    return *folder;
}

std::string AscTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    // asctime_r ends its text with a newline, so the "enabled at" message runs on to a second
    // line; the fallback keeps that shape.
    if (asctime_r(&local, buffer) == nullptr) return "\n";
    return buffer;
}

}  // namespace

// Process-wide and never destroyed: static destructors elsewhere may still
// log while the library unloads. Only the files are closed at unload.
class LoggerRegistry {
public:
    // Null until Get has run once; lets a caller look for the registry without creating it.
    static LoggerRegistry* Existing() { return instance_; }
    static LoggerRegistry& Get()
    {
        if (instance_ == nullptr) instance_ = new LoggerRegistry();
        return *instance_;
    }

    Logger* GetOrCreate(int type, const std::string& name)
    {
        auto it = loggers_.find(name);
        if (it != loggers_.end()) return it->second.get();
        // The constructor is private and open to this class as a friend, which std::make_unique is
        // not.
        Logger* logger = new Logger(name, type);
        loggers_.emplace(name, std::unique_ptr<Logger>(logger));
        return logger;
    }

    void CloseAllFiles()
    {
        for (auto& [name, logger] : loggers_) logger->CloseFile();
    }

    std::map<std::string, std::unique_ptr<Logger>> loggers_;
    // Masks given to new loggers by type; at 0 they write nothing until a level is set.
    int ordinaryDefault_ = 0;
    int flashDefault_ = 0;

private:
    static LoggerRegistry* instance_;
};

LoggerRegistry* LoggerRegistry::instance_ = nullptr;

namespace {

// Its destructor closes the files while the loggers live on; one that logs afterwards simply opens
// its file again.
struct LogFileCloser {
    ~LogFileCloser()
    {
        if (LoggerRegistry* r = LoggerRegistry::Existing()) r->CloseAllFiles();
    }
} logFileCloser;

}  // namespace

Logger::Logger(const std::string& name, int type)
    : name_(name), fileName_("logger/" + SafeFileStem(name) + ".txt")
{
    // instance_ is already set when the registry creates a logger, so Get returns that same
    // registry and does not build a second one.
    LoggerRegistry& registry = LoggerRegistry::Get();
    type_ = type;
    mask_ = registry.ordinaryDefault_;
    if (type == kFlashLogger) {
        // A flash logger keeps its file open between lines; WriteLine flushes after each line
        // instead.
        closeAfterEachLine_ = false;
        mask_ = registry.flashDefault_;
    }
}

Logger* Logger::GetOrCreate(int type, const std::string& name) { return LoggerRegistry::Get().GetOrCreate(type, name); }

Logger* Logger::GetOrCreateByText(int type, const char* name)
{
    // A null name shares the logger of the empty name.
    return GetOrCreate(type, name != nullptr ? std::string(name) : std::string());
}

void Logger::Write(const std::string& message, Logger* logger, int level)
{
    if (logger == nullptr || (level & logger->mask_) == 0) return;
    logger->WriteLine(message);
}

void Logger::WriteLine(const std::string& message)
{
    if (file_ == nullptr) {
        const std::string folder = GetLogFolder();
        if (!folder.empty()) file_ = tov::platform::OpenForAppendNoFollow(tov::platform::JoinPath(folder, fileName_));
        if (file_ == nullptr) file_ = tov::platform::OpenForAppendNoFollow(fileName_);
        // When both opens fail the message is dropped; file_ stays null, so the next message tries
        // again.
        if (file_ == nullptr) return;
    }
    std::fputs(message.c_str(), file_);
    std::fputc('\n', file_);
    if (closeAfterEachLine_) {
        CloseFile();
    } else {
        std::fflush(file_);
    }
}

void Logger::CloseFile()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void SetLoggerLevels(int level, int type)
{
    LoggerRegistry* registry = LoggerRegistry::Existing();
    if (registry == nullptr) return;
    if (type == kOrdinaryLogger) registry->ordinaryDefault_ = level;
    if (type == kFlashLogger) registry->flashDefault_ = level;
    // A type of 0 has no bits to miss, so it changes every registered logger while both defaults
    // stay as they are.
    for (auto& [name, logger] : registry->loggers_)
        if ((logger->type_ & type) == type) logger->mask_ = level;
}

int SetLoggerLevelFromText(const std::string& text, Logger* logger, int type)
{
    const std::string now = AscTimeNow();
    int mask = kLogDebug;
    if (MatchKeyword("off", "OFF", text)) {
        // Written before the mask changes, since a logger that has been switched off would refuse
        // the line.
        if (logger != nullptr && logger->Enabled(kLogDebug))
            Logger::Write("Logger disabled at " + now, logger, kLogDebug);
        mask = kLogOff;
    } else if (MatchKeyword("debug", "DEBUG", text)) {
        mask = kLogDebug;
    } else if (MatchKeyword("info", "INFO", text)) {
        mask = kLogInfo;
    } else if (MatchKeyword("warn", "WARN", text)) {
        mask = kLogWarn;
    } else if (MatchKeyword("error", "ERROR", text)) {
        mask = kLogError;
    } else if (MatchKeyword("fatal", "FATAL", text)) {
        mask = kLogFatal;
    } else if (MatchKeyword("all", "ALL", text)) {
        mask = kLogAll;
    } else {
        const char* end = nullptr;
        const long value = tov::CStrtol(text.c_str(), &end);
        // Text without a leading number keeps kLogDebug. "-3" gives 0, "99" gives 31, and "6"
        // gives warn and debug together (2 + 4).
        if (end != text.c_str()) mask = value < 0 ? 0 : (value > 30 ? kLogAll : static_cast<int>(value));
    }
    SetLoggerLevels(mask, type);
    // Checks the mask as it now stands: a logger just set to "info" (1) lacks the debug bit and
    // reports nothing.
    if (logger != nullptr && logger->Enabled(kLogDebug))
        Logger::Write("Logger enabled at " + now + ", Level = " + std::to_string(mask), logger, kLogDebug);
    return mask;
}

// A log file already open stays in use; the new folder counts from the next time a file is opened.
void SetLogFolder(const std::string& folder) { LogFolderSetting() = folder; }

std::string GetLogFolder() { return LogFolderSetting(); }

void LogComposition(const FluidView* fluid, const double* kValues, const double* composition, Logger* logger,
                    int level)
{
    if (logger == nullptr || !logger->Enabled(level)) return;
    std::string text = "\n Overall Composition:";
    if (kValues != nullptr) text += "  (K-valus)";
    // Arrays that are not null must hold at least this many values; without a fluid only the
    // heading is written.
    const int n = fluid != nullptr ? fluid->CompoundCount() : 0;
    for (int i = 0; i < n; ++i) {
        const std::string name = fluid->CompoundName(i);
        // A missing composition array prints "<Zero>" for each compound, just as a true zero does.
        if (composition != nullptr && composition[i] != 0.0)
            text += tov::CFormat("\n %25s  %14g", name.c_str(), composition[i]);
        else
            text += tov::CFormat("\n %25s         <Zero>", name.c_str());
        if (kValues != nullptr) text += tov::CFormat("  %14g", kValues[i]);
    }
    Logger::Write(text, logger, level);
}

void LogVector(const std::string& title, int count, const double* values, Logger* logger, int level)
{
    if (values == nullptr || logger == nullptr || !logger->Enabled(level)) return;
    std::string text = "    " + title + ":";
    for (int i = 0; i < count; ++i) text += tov::CFormat("%14g ", values[i]);
    Logger::Write(text, logger, level);
}

void LogIntVector(const std::string& title, int count, const int* values, Logger* logger, int level)
{
    if (values == nullptr || logger == nullptr || !logger->Enabled(level)) return;
    std::string text = "    " + title + ":";
    for (int i = 0; i < count; ++i) text += tov::CFormat("%5d ", values[i]);
    Logger::Write(text, logger, level);
}

void LogMatrix(Logger* logger, const std::string& title, int level, const double* const* rows, int rowCount,
               int columnCount)
{
    if (logger == nullptr || !logger->Enabled(level)) return;
    Logger::Write("    " + title + ":", logger, level);
    if (rows == nullptr) return;
    // Each row becomes a log line of its own, headed by its index; LogVector skips a null row.
    for (int i = 0; i < rowCount; ++i) LogVector(tov::CFormat("%3d ", i), columnCount, rows[i], logger, level);
}
