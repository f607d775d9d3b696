/*
 * Zeroes a record's working state while the caller's request survives; one loop over the property
 * codes covers both halves of passResults, entry i and entry kWaterPropertyCodeCount + i.
 */
#include "models/water/WaterPropertyRecord.h"

void ResetWaterPropertyRecord(WaterPropertyRecord& r)
{
    r.phaseIndicator = r.status1 = r.status2 = r.activeFlag = r.spare1 = r.spare2 = r.passIndex = 0;
    for (int i = 0; i < kWaterPropertyCodeCount; ++i) {
        r.densityFlags[i] = r.requestFlags[i] = 0;
        r.densityValues[i] = r.values[i] = 0.0;
        r.passResults[i] = r.passResults[kWaterPropertyCodeCount + i] = 0.0;
    }
    for (int& s : r.evaluationStatus) s = 0;
    for (double& a : r.auxiliary) a = 0.0;
    for (double& n : r.refractiveIndex) n = 0.0;
    for (int& f : r.refractiveRange) f = 0;
}
