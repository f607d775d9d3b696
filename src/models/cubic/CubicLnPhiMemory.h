#pragma once
// The latest ln phi results of a cubic ln phi class, six per phase type
// (vapour 0, liquid 1): the flashes go back and forth between the vapour and
// the liquid of the same compositions (phase identification of both phases
// of a split, the stability test's reference), and
// each return would otherwise solve the cubic again; a stability trial from
// the flash's own initial K values retraces the first iterations of the
// flash's vapour. Like the temperature terms it rests on, a result holds
// while the temperature counter stays.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class CubicLnPhiMemory {
public:
    struct Key {
        const double* x = nullptr;
        int n = 0;
        double T = 0.0, P = 0.0, clampStart = 0.0, clampLimit = 0.0;
        int mode = 0;
        int32_t temperatureCounter = 0;
    };
    struct Entry {
        bool valid = false;
        double T = 0.0, P = 0.0, clampStart = 0.0, clampLimit = 0.0;
        int mode = 0;
        int phaseIndex = 0;
        // The Z factor reported a result of every phase type (one real root,
        // no pseudo roots): the entry also answers the other type.
        bool typeFree = false;
        int32_t temperatureCounter = 0;
        std::vector<double> x, lnPhi;
    };

    // Sizes every entry for n compounds (on a compound change only); false
    // when the phase type is not 0 or 1 or n is not positive.
    bool Prepare(int phaseType, int n)
    {
        if ((phaseType != 0 && phaseType != 1) || n <= 0) return false;
        if (n_ != n) {
            // The size is recorded only once every entry has it: a failed
            // allocation on the way leaves the memory to be sized again.
            n_ = 0;
            Forget();
            for (auto& type : entries_)
                for (Entry& e : type) {
                    e.x.assign(static_cast<size_t>(n), 0.0);
                    e.lnPhi.assign(static_cast<size_t>(n), 0.0);
                }
            n_ = n;
        }
        return true;
    }

    // The entry of this phase type at the key; otherwise, when otherType is
    // allowed, a single-root entry of the other type (its result is this
    // type's bit for bit). Null when none; sameType tells which.
    const Entry* Find(int phaseType, const Key& k, bool otherType, bool& sameType, bool keep = false) const
    {
        sameType = true;
        const double x0 = k.x[0];
        for (unsigned m = Candidates(first_[phaseType], x0, temperature_[phaseType], k.T); m != 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            const Entry& e = entries_[phaseType][j];
            if (Matches(e, k)) {
                if (keep) kept_[phaseType] = j;
                return &e;
            }
        }
        sameType = false;
        if (otherType && freeCount_[1 - phaseType] > 0)
            for (unsigned m = Candidates(firstFree_[1 - phaseType], x0, temperature_[1 - phaseType], k.T); m != 0;
                 m &= m - 1) {
                const Entry& e = entries_[1 - phaseType][std::countr_zero(m)];
                if (e.typeFree && Matches(e, k)) return &e;
            }
        return nullptr;
    }

    void Store(int phaseType, const Key& k, const double* lnPhi, int phaseIndex, bool typeFree)
    {
        // The entry a phase of the flash read last is kept: a run of one-off
        // compositions (a stability test's trials) would otherwise push out
        // the phase the flash ends on, which the result check and the reads
        // ask for next.
        int slot = next_[phaseType];
        if (slot == kept_[phaseType]) slot = slot + 1 == kPerType ? 0 : slot + 1;
        Entry& e = entries_[phaseType][slot];
        next_[phaseType] = slot + 1 == kPerType ? 0 : slot + 1;
        if (e.valid && e.typeFree) --freeCount_[phaseType];
        e.T = k.T;
        e.temperatureCounter = k.temperatureCounter;
        e.P = k.P;
        e.mode = k.mode;
        e.clampStart = k.clampStart;
        e.clampLimit = k.clampLimit;
        e.phaseIndex = phaseIndex;
        e.typeFree = typeFree;
        std::copy_n(k.x, k.n, e.x.begin());
        std::copy_n(lnPhi, k.n, e.lnPhi.begin());
        e.valid = true;
        if (typeFree) ++freeCount_[phaseType];
        first_[phaseType][slot] = k.x[0];
        firstFree_[phaseType][slot] = typeFree ? k.x[0] : kNoEntry;
        temperature_[phaseType][slot] = k.T;
    }

    void Forget()
    {
        for (int t = 0; t < 2; ++t) {
            for (int j = 0; j < kPerType; ++j) {
                entries_[t][j].valid = false;
                first_[t][j] = firstFree_[t][j] = temperature_[t][j] = kNoEntry;
            }
            freeCount_[t] = 0;
            kept_[t] = -1;
        }
    }

private:
    static constexpr int kPerType = 6;
    static_assert(kPerType % 2 == 0 && kPerType <= 32);
    static constexpr double kNoEntry = std::numeric_limits<double>::quiet_NaN();

    static bool Matches(const Entry& e, const Key& k)
    {
        // The first mole fraction tells most misses apart at once.
        return e.valid && e.x[0] == k.x[0] && e.T == k.T && e.P == k.P &&
               e.temperatureCounter == k.temperatureCounter && e.mode == k.mode && e.clampStart == k.clampStart &&
               e.clampLimit == k.clampLimit && std::equal(k.x, k.x + k.n, e.x.begin());
    }

    // Bit j set where row[j] equals x0 and temperatures[j] equals T (never
    // for a NaN), without branches: a fixed composition at a new temperature
    // (a flash's temperature steps) then reads no entry at all.
    static unsigned Candidates(const double* row, double x0, const double* temperatures, double T)
    {
        unsigned m = 0;
#if defined(__SSE2__)
        // Ordered compares: a NaN on either side is no candidate, as with ==.
        const __m128d v = _mm_set1_pd(x0);
        const __m128d t = _mm_set1_pd(T);
        for (int j = 0; j < kPerType; j += 2) {
            const __m128d both = _mm_and_pd(_mm_cmpeq_pd(_mm_loadu_pd(row + j), v),
                                            _mm_cmpeq_pd(_mm_loadu_pd(temperatures + j), t));
            m |= static_cast<unsigned>(_mm_movemask_pd(both)) << j;
        }
#else
        for (int j = 0; j < kPerType; ++j) m |= static_cast<unsigned>(row[j] == x0 && temperatures[j] == T) << j;
#endif
        return m;
    }

    Entry entries_[2][kPerType];
    // Per type and entry: the first mole fraction of a valid entry, NaN
    // otherwise; firstFree_ holds it of the single-root (type-free) entries
    // only. A miss reads these rows alone.
    double first_[2][kPerType];
    double firstFree_[2][kPerType];
    // The temperature of each valid entry, NaN otherwise.
    double temperature_[2][kPerType];
    // Valid type-free entries per type: without any, that scan is skipped.
    int freeCount_[2] = {0, 0};
    int next_[2] = {0, 0};
    // Per type: the entry a lookup with a phase's result cache found last,
    // -1 for none.
    mutable int kept_[2] = {-1, -1};
    int n_ = 0;  // the compound count every entry is sized for

public:
    CubicLnPhiMemory() { Forget(); }
};
