#include "platform/TurnLock.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace tov::platform {

namespace {

using TurnClock = std::chrono::steady_clock;

// How long the one spinning waiter looks before it sleeps: a few calls' worth.
constexpr long kSpinMicroseconds = 50;
// How many looks in a row the spinning waiter must find the lock free before
// it takes it (a look is a pause instruction, some tens of nanoseconds).
constexpr int kFreeLooks = 16;
// How long a waiter past its patience spins for its claimed turn; one call
// usually ends within it.
constexpr long kClaimSpinMicroseconds = 200;
// How long a claimed lock may stay free before another waiter takes it: the
// claimant may have lost its core.
constexpr long kClaimGraceMicroseconds = 50;
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "a futex word is a plain 32-bit integer");

std::uint32_t* FutexWord(std::atomic<std::uint32_t>& word) { return reinterpret_cast<std::uint32_t*>(&word); }

// Sleeps while word holds expected, at most timeout (null: no limit).
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected, const timespec* timeout)
{
    syscall(SYS_futex, FutexWord(word), FUTEX_WAIT_PRIVATE, expected, timeout, nullptr, 0);
}

// The number of threads woken.
long FutexWake(std::atomic<std::uint32_t>& word, int count)
{
    return syscall(SYS_futex, FutexWord(word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

timespec Timeout(std::chrono::microseconds span)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    return {static_cast<time_t>(seconds.count()),
            static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(span - seconds).count())};
}

}  // namespace

bool TurnLock::TryTake(bool claimant) noexcept
{
    if (!claimant && claim_.load(std::memory_order_seq_cst) != 0) return false;
    std::uint32_t free = 0;
    return held_.load(std::memory_order_relaxed) == 0 &&
           held_.compare_exchange_strong(free, 1, std::memory_order_acquire, std::memory_order_relaxed);
}

bool TurnLock::Spin(bool claimant, long microseconds) noexcept
{
    const TurnClock::time_point until = TurnClock::now() + std::chrono::microseconds(microseconds);
    int freeLooks = 0;  // looks in a row that found the lock free
    for (;;) {
        for (int k = 0; k < 32; ++k) {
            // A holder that calls again takes the lock back within a few
            // looks: it keeps its turn, and its data stays on its core. A
            // claimant takes the lock at once.
            if (held_.load(std::memory_order_relaxed) != 0)
                freeLooks = 0;
            else if ((claimant || ++freeLooks >= kFreeLooks) && TryTake(claimant))
                return true;
            Relax();
        }
        if (TurnClock::now() >= until) return false;
    }
}

void TurnLock::Wait() noexcept
{
    const TurnClock::time_point arrived = TurnClock::now();
    const timespec patience = Timeout(patience_);
    bool claimant = false;
    bool idleSeen = false;  // the lock found free but claimed, since idleFrom
    TurnClock::time_point idleFrom;
    for (;;) {
        if (!claimant && TurnClock::now() - arrived >= patience_) {
            std::uint32_t none = 0;
            claimant = claim_.compare_exchange_strong(none, kClaimSpinning);
        }
        if (claimant) {
            if (Spin(true, kClaimSpinMicroseconds)) {
                claim_.store(0, std::memory_order_seq_cst);
                return;
            }
            // Asleep until a release sees the claim and wakes it; the lock is
            // looked at once more after the claim says so, since a release
            // that came first did not.
            std::uint32_t spinning = kClaimSpinning;
            claim_.compare_exchange_strong(spinning, kClaimAsleep);
            if (held_.load(std::memory_order_seq_cst) != 0) FutexWait(claim_, kClaimAsleep, &patience);
            claim_.store(kClaimSpinning, std::memory_order_seq_cst);
            continue;
        }

        // One waiter at a time spins; a waiter stays counted, as a spinner
        // or a sleeper, until it sleeps, so that a release that wakes
        // nobody has left an awake waiter to look.
        std::uint32_t none = 0;
        if (spinners_.compare_exchange_strong(none, 1)) {
            const bool took = Spin(false, kSpinMicroseconds);
            if (!took) sleepers_.fetch_add(1);
            spinners_.fetch_sub(1);
            if (took) return;
        } else {
            if (TryTake(false)) return;
            sleepers_.fetch_add(1);
        }
        if (held_.load(std::memory_order_seq_cst) == 0 && claim_.load(std::memory_order_seq_cst) != 0) {
            // Free but claimed: the claimant is about to take it, unless it is
            // not running; then the lock is not left idle for long. The claim
            // stays, for the next release.
            sleepers_.fetch_sub(1);
            const TurnClock::time_point now = TurnClock::now();
            if (!idleSeen) {
                idleSeen = true;
                idleFrom = now;
            } else if (now - idleFrom >= std::chrono::microseconds(kClaimGraceMicroseconds) && TryTake(true)) {
                return;
            }
            sched_yield();
            continue;
        }
        idleSeen = false;
        FutexWait(held_, 1, &patience);
        sleepers_.fetch_sub(1);
        waking_.store(0, std::memory_order_seq_cst);
    }
}

void TurnLock::WakeWaiter() noexcept
{
    std::uint32_t claim = kClaimAsleep;
    if (claim_.compare_exchange_strong(claim, kClaimSpinning)) {
        FutexWake(claim_, 1);
        return;
    }
    // An awake claimant or spinner takes the lock; the sleepers wait for a
    // release that finds no waiter awake.
    if (claim != 0 || spinners_.load(std::memory_order_seq_cst) != 0) return;
    if (waking_.exchange(1) != 0) return;
    if (FutexWake(held_, 1) <= 0) waking_.store(0, std::memory_order_seq_cst);
}

}  // namespace tov::platform
