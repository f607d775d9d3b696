#pragma once
// The latest ln phi results of a cubic ln phi class, two per phase type
// (vapour 0, liquid 1): the flashes go back and forth between the vapour and
// the liquid of the same compositions (phase identification of both phases
// of a split, the stability test's reference), and each return would
// otherwise solve the cubic again. Like the temperature terms it rests on, a
// result holds while the temperature counter stays.
#include <algorithm>
#include <cstdint>
#include <vector>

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
            for (auto& type : entries_)
                for (Entry& e : type) {
                    e.valid = false;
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
    const Entry* Find(int phaseType, const Key& k, bool otherType, bool& sameType) const
    {
        const auto matches = [&](const Entry& e) {
            // The first mole fraction tells most misses apart at once.
            return e.valid && e.x[0] == k.x[0] && e.T == k.T && e.P == k.P &&
                   e.temperatureCounter == k.temperatureCounter && e.mode == k.mode &&
                   e.clampStart == k.clampStart && e.clampLimit == k.clampLimit &&
                   std::equal(k.x, k.x + k.n, e.x.begin());
        };
        sameType = true;
        for (const Entry& e : entries_[phaseType])
            if (matches(e)) return &e;
        sameType = false;
        if (otherType)
            for (const Entry& e : entries_[1 - phaseType])
                if (e.typeFree && matches(e)) return &e;
        return nullptr;
    }

    void Store(int phaseType, const Key& k, const double* lnPhi, int phaseIndex, bool typeFree)
    {
        Entry& e = entries_[phaseType][next_[phaseType]];
        next_[phaseType] = (next_[phaseType] + 1) % kPerType;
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
    }

    void Forget()
    {
        for (auto& type : entries_)
            for (Entry& e : type) e.valid = false;
    }

private:
    static constexpr int kPerType = 2;
    Entry entries_[2][kPerType];
    int next_[2] = {0, 0};
    int n_ = 0;  // the compound count every entry is sized for
};
