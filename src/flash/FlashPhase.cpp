/*
 * Resizes a phase's per-compound storage and resets its cached results.
 */
#include "flash/FlashPhase.h"

void FlashPhase::SetCompoundCount(int n)
{
    if (n < 0) n = 0;
    composition_.resize(static_cast<size_t>(n), 0.0);
    cache_.Reset(n);
}

void FlashPhase::ResetRecords()
{
    for (auto& record : records_) record.Reset();
}

double* FlashPhase::Work(std::vector<double>& work)
{
    // After the count goes from 3 to 4, the next request zeroes all four entries.
    if (work.size() != composition_.size()) work.assign(composition_.size(), 0.0);
    return work.empty() ? nullptr : work.data();
}
