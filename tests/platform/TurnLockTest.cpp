#include "platform/TurnLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tov::platform {

namespace {

using TurnTestClock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// So patient that no waiter wakes by itself within a test: a release that
// failed to wake a sleeper would show as a wait of this length.
constexpr auto kNeverOnItsOwn = std::chrono::seconds(20);

double SecondsSince(TurnTestClock::time_point from)
{
    return std::chrono::duration<double>(TurnTestClock::now() - from).count();
}

// Holds the lock without sleeping, so that waiters pass their spin and sleep
// while the holder stays on its core.
void BusyFor(microseconds span)
{
    const TurnTestClock::time_point until = TurnTestClock::now() + span;
    while (TurnTestClock::now() < until) {
    }
}

}  // namespace

TEST(TurnLock, ItsHolderTakesItAgainAndOnlyTheLastUnlockReleasesIt)
{
    TurnLock lock;
    lock.lock();
    lock.lock();
    lock.lock();
    EXPECT_TRUE(lock.HeldByCaller());
    std::atomic<bool> otherIn{false};
    std::thread other([&] {
        EXPECT_FALSE(lock.HeldByCaller());
        lock.lock();
        otherIn = true;
        lock.unlock();
    });
    lock.unlock();
    lock.unlock();
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_FALSE(otherIn);
    EXPECT_TRUE(lock.HeldByCaller());
    lock.unlock();
    EXPECT_FALSE(lock.HeldByCaller());
    other.join();
    EXPECT_TRUE(otherIn);
}

// Threads that lock, lock again and unlock back to back never overlap, with
// claims of turns rare (2 ms) or all the time (20 us).
TEST(TurnLock, CallsNeverOverlap)
{
    for (const microseconds patience : {microseconds(2000), microseconds(20)}) {
        SCOPED_TRACE(patience.count());
        TurnLock lock(patience);
        constexpr int kThreads = 4, kRounds = 5000;
        std::atomic<int> inside{0};
        std::atomic<int> overlaps{0};
        long count = 0;  // guarded by the lock alone
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < kRounds; ++i) {
                    lock.lock();
                    lock.lock();
                    if (inside.fetch_add(1) != 0) ++overlaps;
                    ++count;
                    inside.fetch_sub(1);
                    lock.unlock();
                    lock.unlock();
                }
            });
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(overlaps, 0);
        EXPECT_EQ(count, long{kThreads} * kRounds);
    }
}

// Every waiter asleep behind a holder is woken by a release, none by its own
// timer: one asleep behind the test, then three taking turns in long holds.
TEST(TurnLock, AReleaseWakesASleepingWaiter)
{
    TurnLock lock(kNeverOnItsOwn);
    for (int round = 0; round < 5; ++round) {
        lock.lock();
        std::atomic<bool> in{false};
        std::thread waiter([&] {
            lock.lock();
            in = true;
            lock.unlock();
        });
        std::this_thread::sleep_for(milliseconds(2));  // past the waiter's spin
        const TurnTestClock::time_point released = TurnTestClock::now();
        lock.unlock();
        waiter.join();
        EXPECT_TRUE(in);
        EXPECT_LT(SecondsSince(released), 1.0) << "round " << round;
    }

    const TurnTestClock::time_point start = TurnTestClock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                lock.lock();
                BusyFor(microseconds(300));
                lock.unlock();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_LT(SecondsSince(start), 2.0);
}

// Two threads that take the lock back to back leave a third its turn within
// a few of its patience's lengths, not whenever the lock happens to be free
// as it looks.
TEST(TurnLock, AWaiterPastItsPatienceGetsTheNextTurn)
{
    TurnLock lock(milliseconds(1));
    std::atomic<bool> stop{false};
    std::vector<std::thread> hammers;
    for (int t = 0; t < 2; ++t)
        hammers.emplace_back([&] {
            while (!stop) {
                lock.lock();
                BusyFor(microseconds(20));
                lock.unlock();
            }
        });
    double longest = 0.0;
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(milliseconds(1));
        const TurnTestClock::time_point asked = TurnTestClock::now();
        lock.lock();
        longest = std::max(longest, SecondsSince(asked));
        lock.unlock();
    }
    stop = true;
    for (std::thread& thread : hammers) thread.join();
    EXPECT_LT(longest, 0.5);
}

}  // namespace tov::platform
