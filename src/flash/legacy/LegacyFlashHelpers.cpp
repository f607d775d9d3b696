/*
 * Edits a Newton system or a flash fluid in place, storage that the callers own. Bad indices,
 * missing rows and fluids that do not match are met by leaving data alone, not by an error; only
 * RestoreTraceCompounds reports back, through its count.
 */
#include "flash/legacy/LegacyFlashHelpers.h"

#include <algorithm>

#include "flash/FlashFluid.h"
#include "properties/framework/FlashPhase.h"

namespace {
// Just below 1, so that a fraction rounding left slightly short of 1 still counts as the whole
// feed.
constexpr double kWholeFeed = 0.99999999;

bool UsableMatrix(int columns, int k, double** rows, double* rhs, int rowCount)
{
    return rows != nullptr && rhs != nullptr && k >= 0 && k < rowCount && k < columns && rows[k] != nullptr;
}
}  // namespace

void FixJacobianRow(int columns, int k, double** rows, double* rhs, int rowCount)
{
    if (!UsableMatrix(columns, k, rows, rhs, rowCount)) return;
    std::fill(rows[k], rows[k] + columns, 0.0);
    rows[k][k] = 1.0;
    rhs[k] = 0.0;
}

void FixJacobianVariable(int columns, int k, double** rows, double* rhs, int rowCount)
{
    if (!UsableMatrix(columns, k, rows, rhs, rowCount)) return;
    // The column goes first because it also wipes the diagonal, which FixJacobianRow then sets to
    // 1; the other way round row k would be all zeros and the matrix singular.
    for (int r = 0; r < rowCount; ++r)
        if (rows[r] != nullptr) rows[r][k] = 0.0;
    FixJacobianRow(columns, k, rows, rhs, rowCount);
}

int RestoreTraceCompounds(FlashFluid& fluid, const FlashFluid* saved, int phaseLimit)
{
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const FlashPhase* savedFeed = saved != nullptr ? saved->Phase(FlashFluid::kFeed) : nullptr;
    if (feed == nullptr || savedFeed == nullptr || feed->CompoundCount() != savedFeed->CompoundCount()) return 0;
    const int n = feed->CompoundCount();
    // With the vapour in slot 2, a phaseLimit of 3 gives at most 5 - 1 = 4, so slots 2 to 4 are
    // visited where both fluids have them.
    const int lastSlot = std::min({fluid.PhaseCount(), saved->PhaseCount(), FlashFluid::kVapour + phaseLimit}) - 1;
    int restored = 0;
    for (int j = 0; j < n; ++j) {
        const double want = savedFeed->Composition()[static_cast<size_t>(j)];
        if (feed->Composition()[static_cast<size_t>(j)] != 0.0 || !(want > 0.0)) continue;
        feed->Composition()[static_cast<size_t>(j)] = want;
        for (int s = FlashFluid::kVapour; s <= lastSlot; ++s) {
            FlashPhase* phase = fluid.Phase(s);
            const FlashPhase* copy = saved->Phase(s);
            if (phase == nullptr || copy == nullptr || phase->CompoundCount() != n || copy->CompoundCount() != n)
                continue;
            // Nothing is rescaled afterwards, so the compositions sum higher by what was put back.
            phase->Composition()[static_cast<size_t>(j)] =
                phase->Fraction() > kWholeFeed ? want : copy->Composition()[static_cast<size_t>(j)];
        }
        ++restored;
    }
    return restored;
}

void StoreBubbleSolutionPhases(FlashFluid& fluid, double T, const double* fractions, int capacity)
{
    if (FlashPhase* feed = fluid.Phase(FlashFluid::kFeed)) {
        feed->SetTemperature(T);
        feed->SetPresentFlag(1);
    }
    for (int slot = FlashFluid::kSolid; slot < fluid.PhaseCount(); ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr) continue;
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        // The solid slot lies one below the vapour, so j is -1 there and the slot is emptied;
        // without the lower bound it would read before the array.
        const int j = slot - FlashFluid::kVapour;
        if (j >= 0 && j < capacity) {
            phase->SetFraction(fractions[j]);
            phase->SetPresentFlag(1);
            phase->SetTemperature(T);
        } else {
            phase->SetFraction(0.0);
            phase->SetPresentFlag(0);
        }
    }
}
