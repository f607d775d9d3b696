// Host threads, each with its own Peng-Robinson package, flash side by side,
// alone or while other threads make other calls: every call must come back
// as it does when the same calls run one after the other, and each thread
// must read its own last message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::LastCode;
using hosttest::kEnthalpy;
using hosttest::kPT;
using hosttest::Message;

constexpr int kFlashesPerHost = 10000;
// Every so many flashes a host makes a call that fails with a text naming
// its own bogus handle, and reads the message back.
constexpr int kMessageCheckEvery = 50;
constexpr long kVolume = 2;

// One host's package, objects and results.
struct Host {
    long pkg = -1;
    long feed = 0;
    long phases[2] = {0, 0};
    long bogusHandle = 0;
    int shift = 0;  // gives each host its own feeds
    std::vector<double> results;
    int failedCalls = 0;
    int foreignMessages = 0;
    std::string firstFailure;
};

void Fail(Host& host, const std::string& what)
{
    if (host.failedCalls++ == 0) host.firstFailure = what;
}

void SetUpHost(Host& host)
{
    long code = -1;
    TovAddPkgFromName("Peng-Robinson", &host.pkg, &code);
    ASSERT_EQ(code, 0) << Message();
    for (const char* name : {"Methane", "Ethane", "Propane", "n-Butane"}) {
        TovAddCompound(&host.pkg, name, &code);
        ASSERT_EQ(code, 0) << name << ": " << Message();
    }
    long* handles[] = {&host.feed, &host.phases[0], &host.phases[1]};
    const char* names[] = {"Feed", "Vapour", "Liquid"};
    for (int k = 0; k < 3; ++k) {
        TovRegisterObject(&host.pkg, names[k], handles[k], &code);
        ASSERT_EQ(code, 0) << Message();
    }
}

// Feeds across the two-phase region and beyond it, different per host.
void RunHost(Host& host, int flashes = kFlashesPerHost)
{
    host.results.clear();
    host.results.reserve(static_cast<size_t>(flashes) * 4);
    const std::string ownMessage = "Unknown Package handle '" + std::to_string(host.bogusHandle) + "'";
    const long overall = 6, liqCount = 1, withSolid = 0, others = 0, init = 0, unitSet = 0, nProps = 2;
    const long props[2] = {kEnthalpy, kVolume};
    for (int i = 0; i < flashes; ++i) {
        const int k = i + host.shift;
        const double pressure = 500.0 + 97.0 * (k % 53);
        const double temperature = 190.0 + 1.5 * (k % 101);
        const double z[4] = {0.55 + 0.001 * (k % 17), 0.2, 0.15, 0.1 - 0.001 * (k % 17)};
        long code = 0;
        TovDefineObject(&host.pkg, &host.feed, &overall, &pressure, &temperature, z, &unitSet, &code);
        if (code < 0) Fail(host, "define " + std::to_string(i) + ": " + Message());
        double fractions[2] = {-1.0, -1.0};
        double values[2] = {-1.0, -1.0};
        TovEquilibriumObjectFlashWithProps(&host.pkg, &init, &kPT, &liqCount, &withSolid, &others, &host.feed,
                                           host.phases, fractions, &nProps, props, values, &unitSet, &code);
        if (code < 0) Fail(host, "flash " + std::to_string(i) + ": " + Message());
        host.results.insert(host.results.end(), {fractions[0], fractions[1], values[0], values[1]});
        if (i % kMessageCheckEvery == 0) {
            long count = 0;
            TovGetSelectedCompoundCount(&host.bogusHandle, &count, &code);
            const long last = LastCode();
            if (code != TOV_E_FAIL || last != TOV_E_FAIL || Message() != ownMessage) ++host.foreignMessages;
        }
    }
}

// What a churning thread's calls gave, one line per call: its code, its
// values to the bit and, after a failure, the message the thread read back.
struct Churn {
    std::vector<std::string> lines;

    void Note(const std::string& what, long code) { lines.push_back(what + " " + std::to_string(code)); }
    void Note(const std::string& what, long code, double value)
    {
        char bits[64];
        std::snprintf(bits, sizeof bits, " %a", value);
        Note(what + bits, code);
    }
    void NoteFailure(const std::string& what, long code) { Note(what + " [" + Message() + "]", code); }
    void NoteText(const std::string& what, long code, const char* text) { Note(what + " <" + text + ">", code); }
};

constexpr int kChurnRounds = 8;

// A package built compound by compound, asked for a constant, refused a
// compound it does not know, and deleted again.
void ChurnCompounds(Churn& churn)
{
    for (int r = 0; r < kChurnRounds; ++r) {
        long pkg = -1, code = -1;
        TovAddPkgFromName("Peng-Robinson", &pkg, &code);
        churn.Note("package", code);
        for (const char* name : {"Methane", "Ethane", "Propane", "n-Butane"}) {
            TovAddCompound(&pkg, name, &code);
            churn.Note(name, code);
        }
        const std::string unknown = "Churnium-" + std::to_string(r);
        TovAddCompound(&pkg, unknown.c_str(), &code);
        churn.NoteFailure(unknown, code);
        long count = 0;
        TovGetSelectedCompoundCount(&pkg, &count, &code);
        churn.Note("count " + std::to_string(count), code);
        const long index = r % 4, one = 1;
        double weight = 0.0;
        TovSelectedCompoundDoubleProperty(&pkg, &index, "MolecularWeight", &weight, &one, &code);
        churn.Note("weight", code, weight);
        TovDeletePkg(&pkg, &code);
        churn.Note("deleted", code);
    }
}

// Conversions by name, which answer through the last return code; one with
// a unit that does not exist leaves the value as it was.
void ChurnUnits(Churn& churn)
{
    for (int r = 0; r < 20 * kChurnRounds; ++r) {
        const double value = 10.0 + r;
        double result = 0.0;
        TovConvertItemToItem(&value, "Temperature", "C", "K", &result);
        churn.Note("C to K", LastCode(), result);
        TovConvertItemToItem(&value, "Pressure", "bar", "kPa", &result);
        churn.Note("bar to kPa", LastCode(), result);
        if (r % 10 == 0) {
            TovConvertItemToItem(&value, "Pressure", "churns", "kPa", &result);
            churn.Note("churns to kPa", LastCode(), result);
        }
    }
}

// A feed of its own package and special-property commands on it.
void ChurnSpecialCommands(Churn& churn)
{
    long pkg = -1, feed = -1, code = -1;
    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    for (const char* name : {"Propane", "n-Butane"}) TovAddCompound(&pkg, name, &code);
    TovRegisterObject(&pkg, "Feed", &feed, &code);
    const double z[2] = {0.5, 0.5}, P = 101.325, T = 300.0;
    const long overall = 6, unitSet = 0;
    TovDefineObject(&pkg, &feed, &overall, &P, &T, z, &unitSet, &code);
    churn.Note("feed", code);
    for (int r = 0; r < kChurnRounds; ++r) {
        char result[512] = {}, status[128] = {};
        const long resultSize = sizeof result, statusSize = sizeof status;
        const std::string command = (r % 2 == 0 ? "bubblepoint " : "dewpoint ") + std::to_string(100 + 50 * (r % 5));
        TovSpecialProperties(&pkg, &feed, command.c_str(), &resultSize, &statusSize, result, status, &code);
        churn.NoteText(command, code, result);
    }
    TovDeletePkg(&pkg, &code);
}

// An oil of the package's own, cut and deleted again, each round.
void ChurnOils(Churn& churn)
{
    long pkg = -1, code = -1;
    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    for (const char* name : {"Methane", "Ethane", "Propane"}) TovAddCompound(&pkg, name, &code);
    std::vector<char> text(1 << 14), status(256);
    const long textSize = static_cast<long>(text.size()), statusSize = static_cast<long>(status.size());
    const auto oil = [&](const std::string& command) {
        text.assign(text.size(), '\0');
        TovOil(&pkg, command.c_str(), &textSize, &statusSize, text.data(), status.data(), &code);
        churn.NoteText(command, code, text.data());
    };
    for (int r = 0; r < kChurnRounds / 4; ++r) {
        const std::string assay = "Crude" + std::to_string(r) + " A1";
        oil("AddOil Crude" + std::to_string(r));
        oil("AddAssay " + assay);
        oil("AssayBulkValue " + assay + " LD60 850");
        for (const auto& [percent, kelvin] : {std::pair{0, 330}, {30, 440}, {70, 560}, {100, 700}})
            oil("AddDistillationCurve " + assay + " " + std::to_string(percent) + " " + std::to_string(kelvin));
        oil("Cut " + assay);
        oil("GetPseudoCompNames " + assay);
        oil("DeleteOil Crude" + std::to_string(r));
    }
    TovDeletePkg(&pkg, &code);
}

using ChurnWork = std::function<void(Churn&)>;
const ChurnWork kChurners[] = {ChurnCompounds, ChurnUnits, ChurnSpecialCommands, ChurnOils};
constexpr int kChurnerCount = sizeof kChurners / sizeof kChurners[0];

bool BitIdentical(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

class ConcurrentHosts : public ::testing::Test {
protected:
    void SetUp() override
    {
        hosttest::Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    // Two fresh packages, so the serial and the concurrent runs start alike.
    void MakeHosts(Host (&hosts)[2])
    {
        for (int h = 0; h < 2; ++h) {
            hosts[h].bogusHandle = 900 + h;
            hosts[h].shift = 1000 * h;
            SetUpHost(hosts[h]);
        }
    }
    static void DeleteHosts(Host (&hosts)[2])
    {
        for (Host& host : hosts) {
            long code = 0;
            TovDeletePkg(&host.pkg, &code);
        }
    }
};

TEST_F(ConcurrentHosts, TwoThreadsFlashAsTheSerialRunAndReadTheirOwnMessages)
{
    Host serial[2];
    MakeHosts(serial);
    if (HasFatalFailure()) return;
    for (Host& host : serial) RunHost(host);
    DeleteHosts(serial);

    Host concurrent[2];
    MakeHosts(concurrent);
    if (HasFatalFailure()) return;
    std::thread first([&] { RunHost(concurrent[0]); });
    std::thread second([&] { RunHost(concurrent[1]); });
    first.join();
    second.join();

    for (int h = 0; h < 2; ++h) {
        SCOPED_TRACE("host " + std::to_string(h));
        EXPECT_EQ(serial[h].failedCalls, 0) << serial[h].firstFailure;
        EXPECT_EQ(concurrent[h].failedCalls, 0) << concurrent[h].firstFailure;
        EXPECT_EQ(serial[h].foreignMessages, 0);
        EXPECT_EQ(concurrent[h].foreignMessages, 0);
        EXPECT_TRUE(BitIdentical(serial[h].results, concurrent[h].results));
    }
    // The feeds reach both sides of the phase boundary.
    int twoPhase = 0;
    for (size_t k = 0; k < serial[0].results.size(); k += 4)
        if (serial[0].results[k] > 0.0 && serial[0].results[k] < 1.0) ++twoPhase;
    EXPECT_GT(twoPhase, kFlashesPerHost / 10);
    EXPECT_LT(twoPhase, kFlashesPerHost * 9 / 10);
}

// Flashes keep coming back to the bit, and every thread keeps reading its
// own messages, while other threads build packages, convert units and run
// special-property and oil commands.
TEST_F(ConcurrentHosts, FlashesStayTheSerialRunsWhileOtherThreadsChurn)
{
    constexpr int kFlashes = 600;
    Host serial[2];
    MakeHosts(serial);
    if (HasFatalFailure()) return;
    for (Host& host : serial) RunHost(host, kFlashes);
    DeleteHosts(serial);
    Churn serialChurn[kChurnerCount];
    for (int c = 0; c < kChurnerCount; ++c) kChurners[c](serialChurn[c]);

    Host concurrent[2];
    MakeHosts(concurrent);
    if (HasFatalFailure()) return;
    Churn concurrentChurn[kChurnerCount];
    std::latch start(2 + kChurnerCount);
    std::vector<std::thread> threads;
    for (Host& host : concurrent)
        threads.emplace_back([&start, &host] {
            start.arrive_and_wait();
            RunHost(host, kFlashes);
        });
    for (int c = 0; c < kChurnerCount; ++c)
        threads.emplace_back([&start, &concurrentChurn, c] {
            start.arrive_and_wait();
            kChurners[c](concurrentChurn[c]);
        });
    for (std::thread& thread : threads) thread.join();
    DeleteHosts(concurrent);

    for (int h = 0; h < 2; ++h) {
        SCOPED_TRACE("host " + std::to_string(h));
        EXPECT_EQ(serial[h].failedCalls, 0) << serial[h].firstFailure;
        EXPECT_EQ(concurrent[h].failedCalls, 0) << concurrent[h].firstFailure;
        EXPECT_EQ(concurrent[h].foreignMessages, 0);
        EXPECT_TRUE(BitIdentical(serial[h].results, concurrent[h].results));
    }
    for (int c = 0; c < kChurnerCount; ++c) {
        SCOPED_TRACE("churner " + std::to_string(c));
        EXPECT_FALSE(serialChurn[c].lines.empty());
        EXPECT_EQ(serialChurn[c].lines, concurrentChurn[c].lines);
    }
}

}  // namespace
