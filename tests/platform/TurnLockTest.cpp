#include "platform/TurnLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tov::platform {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// So patient that no waiter wakes by itself: a release that failed to wake a
// sleeper leaves it asleep, and the test hangs until the shard's timeout.
constexpr auto kNeverOnItsOwn = std::chrono::hours(24);

// Holds the lock without sleeping, so that waiters pass their spin and sleep
// while the holder stays on its core.
void BusyFor(long steps)
{
    for (long i = 0; i < steps; ++i) asm volatile("" ::: "memory");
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
        lock.unlock();
        waiter.join();
        EXPECT_TRUE(in) << "round " << round;
    }

    std::vector<std::thread> threads;
    std::atomic<int> turns{0};
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                lock.lock();
                BusyFor(300000);
                ++turns;
                lock.unlock();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(turns, 60);
}

// Two threads that take the lock back to back, never pausing, leave a third
// its turns: it claims one once past its patience, instead of waiting for
// the lock to be free as it looks.
TEST(TurnLock, AWaiterPastItsPatienceGetsTheNextTurn)
{
    TurnLock lock(milliseconds(1));
    std::atomic<bool> stop{false};
    std::vector<std::thread> hammers;
    for (int t = 0; t < 2; ++t)
        hammers.emplace_back([&] {
            while (!stop) {
                lock.lock();
                BusyFor(20000);
                lock.unlock();
            }
        });
    int turns = 0;
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(milliseconds(1));
        lock.lock();
        EXPECT_TRUE(lock.HeldByCaller());
        ++turns;
        lock.unlock();
    }
    stop = true;
    for (std::thread& thread : hammers) thread.join();
    EXPECT_EQ(turns, 20);
}

}  // namespace tov::platform
