/*
 * Keeps one buffer split into two equal halves for the feed copy and the phase data, and loosens
 * flash settings for reactive use.
 */
#include "reactions/BasicRxFlashObject.h"

#include <cstddef>

#include "flash/FlashSettings.h"

BasicRxFlashObject::~BasicRxFlashObject()
{
    feedCopy_ = nullptr;
    phaseData_ = nullptr;
}

void BasicRxFlashObject::EnsureReactionCapacity(int n)
{
    if (capacity_ >= n) return;
    const int capacity = n + 5;
    // Growing clears both halves: n = 10 gives capacity 15 and 30 zeros.
    storage_.assign(2 * static_cast<std::size_t>(capacity), 0.0);
    feedCopy_ = storage_.data();
    phaseData_ = storage_.data() + capacity;
    capacity_ = capacity;  // recorded once the storage holds it
}

void BasicRxFlashObject::RelaxSettings(FlashSettings& settings, double minTolerance)
{
    settings.myCheckStability = 0;
    settings.stability.Enabled = 0;
    if (settings.secondTolerance < minTolerance) settings.secondTolerance = minTolerance;
}
