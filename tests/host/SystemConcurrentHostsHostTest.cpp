// Two host threads, each with its own Peng-Robinson package, flash side by
// side: every call must come back as it does when the same calls run one
// after the other, and each thread must read its own last message.
#include <gtest/gtest.h>

#include <cstring>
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
void RunHost(Host& host)
{
    host.results.clear();
    host.results.reserve(static_cast<size_t>(kFlashesPerHost) * 4);
    const std::string ownMessage = "Unknown Package handle '" + std::to_string(host.bogusHandle) + "'";
    const long overall = 6, liqCount = 1, withSolid = 0, others = 0, init = 0, unitSet = 0, nProps = 2;
    const long props[2] = {kEnthalpy, kVolume};
    for (int i = 0; i < kFlashesPerHost; ++i) {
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

}  // namespace
