#pragma once
// Work record shared by the water routines (industrial steam tables and the
// scientific formulation with its bridge wrappers). The owning property
// object embeds one, sets the four constants once and serialises its calls.
// Plain data: the routines that use it live beside their own formulation.

#include "models/water/WaterIceLines.h"

// Number of property codes of the scientific formulation's evaluation.
constexpr int kWaterPropertyCodeCount = 43;
// Slots of the request-code list (one more than the codes).
constexpr int kWaterRequestCodeSlots = 44;

struct WaterPropertyRecord {
    // State words: phase indicator, two status words, active flag, two
    // spare words and the pass index (0 real state, 1 ideal-gas state).
    int phaseIndicator = 0;
    int status1 = 0;
    int status2 = 0;
    int activeFlag = 0;
    int spare1 = 0;
    int spare2 = 0;
    int passIndex = 0;

    int densityFlags[kWaterPropertyCodeCount] = {};
    int requestFlags[kWaterPropertyCodeCount] = {};
    int evaluationStatus[11] = {};
    double densityValues[kWaterPropertyCodeCount] = {};
    double values[kWaterPropertyCodeCount] = {};
    double auxiliary[8] = {};  // auxiliary[0]: refractive-index wavelength, micrometre

    // Request block.
    int requestCount = 0;
    int residualFlag = 0;
    int requestCodes[kWaterRequestCodeSlots] = {};
    double results[kWaterPropertyCodeCount] = {};

    // Requested values of the real state (0-42) and the ideal-gas state (43-85).
    double passResults[2 * kWaterPropertyCodeCount] = {};

    // Constants.
    double MW = 18.01528;    // kg/kmol
    double Tc = 647.096;     // K
    double Pc = 22064.0;     // kPa
    double rhoc = 322.0;     // kg/m3

    // Range checks the caller asks of WaterPropertiesAtTP, and their codes.
    WaterRangeRequest rangeRequest;
    WaterRangeCodes rangeCodes;
};

// Clears the state words, the flag, status and value lists, the auxiliary
// results and the pass results; leaves the request block and the constants.
void ResetWaterPropertyRecord(WaterPropertyRecord& record);
