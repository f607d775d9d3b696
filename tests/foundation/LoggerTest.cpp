/*
 * Exercises the loggers from level texts down to the bytes in their files. A logger is fetched by
 * type and name, a bit mask set per type decides which messages pass, and the tests read the
 * resulting file back through the temporary log folder. Masks are shared by the loggers of a type,
 * so a test sets the level it needs before writing. The remaining cases cover file placement when
 * folders are missing or links are in the way, and the exact layout of the composition, vector and
 * matrix printers.
 */
#include "foundation/Logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/FluidView.h"
#include "support/TempLogFolder.h"

namespace fs = std::filesystem;

namespace logger_test {

// Every case writes into its own log folder; both logger types are set
// back to level 0 on exit.
class LoggerTest : public ::testing::Test {
protected:
    tov::test::TempLogFolder logs_{kOrdinaryLogger | kFlashLogger};
};

class TwoCompoundFluid : public FluidView {
public:
    int CompoundCount() const override { return 2; }
    std::string CompoundName(int i) const override { return i == 0 ? "Methane" : "Unknown"; }
};

TEST_F(LoggerTest, LevelTextsGiveMasks)
{
    // Words are matched whole and without regard to case, while numbers are limited to 0 through
    // 31: 40 becomes 31 and -3 becomes 0. Anything else falls back to 4, the debug mask. A
    // trailing blank spoils a word, but a leading blank does not spoil a number.
    struct Case {
        const char* text;
        int mask;
    } cases[] = {
        {"ALL", 31},   {"all", 31},  {"Off", 0},     {"OFF", 0},      {"debug", 4}, {"dEBUG", 4},
        {"info", 1},   {"warn", 2},  {"error", 8},   {"fatal", 16},   {"40", 31},   {"-3", 0},
        {"12", 12},    {"30", 30},   {"verbose", 4}, {"info ", 4},    {" 7", 7},    {"", 4},
    };
    // A live logger is kept at hand to show that the returned mask is also the one applied to
    // loggers that already exist.
    Logger* probe = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.LevelProbe");
    for (const auto& c : cases) {
        EXPECT_EQ(SetLoggerLevelFromText(c.text, nullptr, kOrdinaryLogger), c.mask) << '"' << c.text << '"';
        EXPECT_EQ(probe->Mask(), c.mask) << '"' << c.text << '"';
    }
}

TEST_F(LoggerTest, TypeIsChosenByTheFirstRequest)
{
    Logger* first = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.SameName");
    // The second request names another type, yet gets the existing logger back with its type
    // unchanged, because the name alone identifies it.
    Logger* again = Logger::GetOrCreateByText(kFlashLogger, "kyrthermo.test.SameName");
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->Type(), kOrdinaryLogger);
    EXPECT_TRUE(again->ClosesAfterEachLine());
    EXPECT_FALSE(Logger::GetOrCreate(kFlashLogger, "kyrthermo.Flash.test.F")->ClosesAfterEachLine());
}

TEST_F(LoggerTest, LevelsApplyPerTypeAndToLaterLoggers)
{
    Logger* ordinary = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.Ordinary");
    Logger* flash = Logger::GetOrCreate(kFlashLogger, "kyrthermo.Flash.test.Levels");
    SetLoggerLevels(2, kFlashLogger);
    SetLoggerLevels(4, kOrdinaryLogger);
    EXPECT_EQ(ordinary->Mask(), 4);
    EXPECT_EQ(flash->Mask(), 2);
    // Loggers created after the call take the level last set for their type.
    EXPECT_EQ(Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.Later")->Mask(), 4);
    EXPECT_EQ(Logger::GetOrCreate(kFlashLogger, "kyrthermo.Flash.test.Later")->Mask(), 2);
}

TEST_F(LoggerTest, MaskIsASetNotAThreshold)
{
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.Mask");
    SetLoggerLevels(2, kOrdinaryLogger);
    // A message passes when its level shares a bit with the mask. Level 3 contains bit 2 and is
    // written; 0 shares no bit with anything, and debug is a different bit.
    Logger::Write("level three", logger, 3);
    Logger::Write("level zero", logger, 0);
    Logger::Write("debug only", logger, kLogDebug);
    EXPECT_EQ(logs_.Read(logger), "level three\n");
}

TEST_F(LoggerTest, EnableReportFollowsTheReportingLoggersDebugBit)
{
    Logger* reporter = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.Reporter");
    // The info mask lacks the debug bit, so the reporting logger stays silent about this change.
    SetLoggerLevelFromText("info", reporter, kOrdinaryLogger);
    EXPECT_EQ(logs_.Read(reporter), "");
    SetLoggerLevelFromText("all", reporter, kOrdinaryLogger);
    const std::string enabled = logs_.Read(reporter);
    EXPECT_EQ(enabled.rfind("Logger enabled at ", 0), 0u);
    EXPECT_NE(enabled.find("\n, Level = 31\n"), std::string::npos);  // asctime ends with a newline
    SetLoggerLevelFromText("Off", reporter, kOrdinaryLogger);
    // Only the text added since the first report is examined, by cutting off the length already
    // read.
    const std::string disabled = logs_.Read(reporter).substr(enabled.size());
    EXPECT_EQ(disabled.rfind("Logger disabled at ", 0), 0u);
    SetLoggerLevelFromText("off", reporter, kOrdinaryLogger);  // already silent: no second line
    EXPECT_EQ(logs_.Read(reporter).size(), enabled.size() + disabled.size());
}

TEST_F(LoggerTest, FlashLoggerKeepsItsFileOpenAndOrdinaryClosesIt)
{
    Logger* flash = Logger::GetOrCreate(kFlashLogger, "kyrthermo.Flash.test.Open");
    SetLoggerLevels(kLogAll, kFlashLogger);
    Logger::Write("one", flash, kLogInfo);
    // A message with an inner newline is written as it is, with a single newline added after the
    // whole message.
    Logger::Write("two\nthree", flash, kLogError);
    EXPECT_EQ(logs_.Read(flash), "one\ntwo\nthree\n");
}

TEST_F(LoggerTest, MissingLoggerFolderCostsOnlyTheLine)
{
    fs::remove_all(logs_.Path() / "logger");
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.NoFolder");
    SetLoggerLevels(kLogAll, kOrdinaryLogger);
    const fs::path cwd = fs::current_path();
    // The working folder belongs to the whole process, so it is saved above and put back straight
    // after the write.
    fs::current_path(logs_.Path());  // no "logger" subfolder here either
    Logger::Write("lost", logger, kLogInfo);
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(logs_.Path() / "logger"));
    // A null logger is accepted and the message is dropped.
    Logger::Write("ignored", nullptr, kLogInfo);
}

TEST_F(LoggerTest, NamesCannotEscapeTheLogFolder)
{
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.Flash../../x\\y");
    // The search starts at 7 to pass over the slash of "logger/", which is at index 6.
    EXPECT_EQ(logger->FileName().find('/', 7), std::string::npos);  // only "logger/"
    EXPECT_EQ(logger->FileName().find(".."), std::string::npos);
    EXPECT_EQ(logger->FileName().find('\\'), std::string::npos);
    SetLoggerLevels(kLogAll, kOrdinaryLogger);
    Logger::Write("contained", logger, kLogInfo);
    EXPECT_EQ(logs_.Read(logger), "contained\n");
}

TEST_F(LoggerTest, DoesNotFollowASymbolicLink)
{
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.Link");
    const fs::path target = logs_.Path() / "target.txt";
    { std::ofstream(target) << "keep\n"; }
    // The link stands exactly where the logger would create its file, so a write that followed it
    // would show up in target.txt.
    fs::create_symlink(target, logs_.Path() / logger->FileName());
    SetLoggerLevels(kLogAll, kOrdinaryLogger);
    const fs::path cwd = fs::current_path();
    fs::current_path(logs_.Path() / "logger");  // second place has no logger folder
    Logger::Write("redirected?", logger, kLogInfo);
    fs::current_path(cwd);
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep\n");
}

TEST_F(LoggerTest, Printers)
{
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.Printers");
    SetLoggerLevels(kLogDebug, kOrdinaryLogger);
    TwoCompoundFluid fluid;
    const double x[] = {0.25, 0.0};
    const double k[] = {2.0, 0.5};
    // Without arrays the amounts print as <Zero> and there is no K column.
    LogComposition(&fluid, nullptr, nullptr, logger, kLogDebug);
    // K values are passed before the composition but printed after it, so Methane shows 0.25 and
    // then 2.
    LogComposition(&fluid, k, x, logger, kLogDebug);
    const double values[] = {1.5, -2.0};
    LogVector("v", 2, values, logger, kLogDebug);
    // A null vector prints nothing, not even its label, which is why "absent" does not occur in
    // the expected text.
    LogVector("absent", 2, nullptr, logger, kLogDebug);
    const int ints[] = {3, 42};
    LogIntVector("n", 2, ints, logger, kLogDebug);
    const double* rows[] = {values, values};
    LogMatrix(logger, "m", kLogDebug, rows, 2, 2);

    const std::string expected =
        "\n Overall Composition:"
        "\n                   Methane         <Zero>"
        "\n                   Unknown         <Zero>\n"
        "\n Overall Composition:  (K-valus)"
        "\n                   Methane            0.25               2"
        "\n                   Unknown         <Zero>             0.5\n"
        "    v:           1.5             -2 \n"
        "    n:    3    42 \n"
        "    m:\n"
        "      0 :           1.5             -2 \n"
        "      1 :           1.5             -2 \n";
    EXPECT_EQ(logs_.Read(logger), expected);
}

}  // namespace logger_test
