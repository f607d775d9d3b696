/*
 * Keeps one process-wide creator pointer that model creation calls through.
 */
#include "compounds/UnifacEstimatorModel.h"

namespace {
tov::UnifacModelCreator& Creator()
{
    // A function-local static is initialised on first use, so installing during static
    // initialisation works.
    static tov::UnifacModelCreator creator = nullptr;
    return creator;
}
}  // namespace

namespace tov {
void SetUnifacModelCreator(UnifacModelCreator creator) { Creator() = creator; }

std::unique_ptr<UnifacEstimatorModel> CreateUnifacModel()
{
    const UnifacModelCreator creator = Creator();
    return creator != nullptr ? creator() : nullptr;
}
}  // namespace tov
