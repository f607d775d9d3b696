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
// Refractive-index wavelengths one evaluation can take.
constexpr int kWaterMaxWavelengths = 8;

// How WaterPropertiesAtTP decides the phase of a state.
enum class WaterPhaseDecision : int {
    // Two-phase states (indicator 2 or 4), failed saturation (3) and T >= Tc
    // (1) are found; a single-phase state below Tc keeps indicator 0, which
    // the property bridge and its callers read as "single phase".
    kTwoPhaseOnly = 0,
    // As above, and a single-phase state is classified: 1 vapour, -1 liquid.
    kClassify = 1,
    // No decision: the state is evaluated as a single phase, indicator 0.
    kNone = 2,
};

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

    // Phase handling asked of WaterPropertiesAtTP. With phaseFixed the
    // caller's phaseIndicator is kept, no saturation solve is made and the
    // state is evaluated as a single phase; under kClassify an indicator of 0
    // is then classified against lastVapourDensity.
    WaterPhaseDecision phaseDecision = WaterPhaseDecision::kTwoPhaseOnly;
    bool phaseFixed = false;
    // Saturated vapour density (kg/m3) of the last call that solved the
    // saturation state; 0 before any.
    double lastVapourDensity = 0.0;

    // Refractive index at wavelengthCount wavelengths (micrometre; counts
    // above kWaterMaxWavelengths are cut to it), with the range flags of
    // WaterRefractiveIndexIAPWS97. Inside the two-phase region both are 0.
    int wavelengthCount = 0;
    double wavelengths[kWaterMaxWavelengths] = {};
    double refractiveIndex[kWaterMaxWavelengths] = {};
    int refractiveRange[kWaterMaxWavelengths] = {};
};

// Clears the state words, the flag, status and value lists, the auxiliary
// results, the refractive-index results and the pass results; leaves the
// request block, the phase handling, the wavelengths, the last vapour density
// and the constants.
void ResetWaterPropertyRecord(WaterPropertyRecord& record);
