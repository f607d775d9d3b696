#pragma once
// Mixes two registered objects into a third: pressure, temperature and
// composition by the fraction of the first, and the requested scalar bulk
// values over the two objects as phases of the result.
#include <vector>

#include "flash/FlashFluid.h"

class FlashPhase;
class FlashPkgAccess;

class Mixer {
public:
    Mixer() = default;
    virtual ~Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // x parts of first with 1 - x parts of second; ids 0 .. 80 with a mixing
    // rule are stored in result as calculated values. Returns 0.
    int Mix(FlashPkgAccess& access, FlashPhase& result, FlashPhase& first, FlashPhase& second, int n,
            const long* ids, double x);

private:
    FlashFluid view_;  // a view of result, first and second while mixing
    std::vector<double> mixed_;
};
