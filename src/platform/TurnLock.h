#pragma once
// A recursive lock for calls that take turns, made so that taking turns costs
// little when every thread calls back to back.
//
// A released lock goes to whichever thread takes it first, and the spinning
// waiter leaves it a moment to its holder: a thread that makes one call after
// another keeps its turn without waking anyone, and its data stays on its
// core. At most one waiter spins; the others sleep, and a release wakes one
// of them only when no waiter is awake already, so a release under
// contention usually costs no system call. No thread waits for ever: a
// waiter that has waited longer than its patience claims the next turn,
// which nobody else may then take from it unless the claimant, having lost
// its core, leaves the lock idle.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tov::platform {

class alignas(64) TurnLock {
public:
    // patience: how long a waiter lets other threads take turns before it
    // claims the next one. Sleepers wake this often to see whether their
    // turn has come, whatever else wakes them.
    constexpr explicit TurnLock(std::chrono::microseconds patience = std::chrono::milliseconds(2))
        : patience_(patience)
    {
    }
    TurnLock(const TurnLock&) = delete;
    TurnLock& operator=(const TurnLock&) = delete;

    // Waits for the turn; a thread that holds the lock takes it again.
    void lock() noexcept
    {
        const std::uintptr_t self = Self();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return;
        }
        std::uint32_t free = 0;
        if (claim_.load(std::memory_order_relaxed) != 0 ||
            !held_.compare_exchange_strong(free, 1, std::memory_order_acquire, std::memory_order_relaxed))
            Wait();
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
    }

    // By the holder only; the last of its unlocks releases the lock.
    void unlock() noexcept
    {
        if (--depth_ != 0) return;
        owner_.store(0, std::memory_order_relaxed);
        // Sequentially consistent, as the waiters' registrations are: either
        // this release sees a waiter, or that waiter sees the lock free.
        held_.store(0, std::memory_order_seq_cst);
        if (sleepers_.load(std::memory_order_seq_cst) != 0 || claim_.load(std::memory_order_seq_cst) == kClaimAsleep)
            WakeWaiter();
    }

    // True when the calling thread holds the lock.
    bool HeldByCaller() const noexcept { return owner_.load(std::memory_order_relaxed) == Self(); }

private:
    // The hungry waiter's claim: none, spinning for the lock, or asleep on it.
    static constexpr std::uint32_t kClaimSpinning = 1;
    static constexpr std::uint32_t kClaimAsleep = 2;

    static std::uintptr_t Self() noexcept { return static_cast<std::uintptr_t>(pthread_self()); }
    void Wait() noexcept;
    void WakeWaiter() noexcept;
    bool TryTake(bool claimant) noexcept;
    // Looks for the lock for a while; true when it was taken.
    bool Spin(bool claimant, long microseconds) noexcept;

    // What the waiters look at shares one cache line, and what the holder
    // writes on each call another, so that a spinning waiter does not take
    // the holder's line away at each of its writes. Nothing else uses either.
    std::atomic<std::uint32_t> held_{0};      // 1 while a thread holds the lock
    std::atomic<std::uint32_t> claim_{0};     // a waiter past its patience
    std::atomic<std::uint32_t> spinners_{0};  // waiters awake and looking
    std::atomic<std::uint32_t> sleepers_{0};  // waiters asleep on held_, or about to be
    std::atomic<std::uint32_t> waking_{0};    // a sleeper has been woken and not yet looked
    std::chrono::microseconds patience_;
    alignas(64) std::atomic<std::uintptr_t> owner_{0};  // the holding thread
    std::uint32_t depth_ = 0;                 // the holder's nesting; the holder's alone
};

}  // namespace tov::platform
