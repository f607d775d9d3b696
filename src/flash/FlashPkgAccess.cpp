/*
 * Evaluates a standard property through the package, searching for its index only while the
 * caller's slot is negative.
 */
#include "flash/FlashPkgAccess.h"

double EvaluatePhaseProperty(int phaseType, int configuration, PropertyResultCache* cache,
                             double pressure, double temperature, int stdId,
                             const double* composition, int& packageIndexSlot, FlashPkgAccess& access)
{
    if (packageIndexSlot < 0) {
        const int index = access.FindStdPropertyIndex(stdId);
        // The slot is still negative here, so the next call searches again.
        if (index < 0) return -32767.0;
        packageIndexSlot = index;
    }
    return access.CalculatePhaseProperty(packageIndexSlot, phaseType, configuration, cache, pressure,
                                         temperature, composition);
}
