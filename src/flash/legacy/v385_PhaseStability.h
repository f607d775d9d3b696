#pragma once
// Stability tester of the flash-version-1 generation: the ordinary tester
// with its own default settings record, which the generation never replaces.
#include "flash/PhaseStability.h"

class v385_PhaseStability : public PhaseStability {
public:
    // Own default settings; logs to "kyrthermo.PhaseStability".
    v385_PhaseStability();
};
