#pragma once
// Named bundles of process-wide flash options that make the flashes behave
// the way some hosts expect from an earlier generation of the library.
#include <string>

// Applies "ORRIN", "ORRIN2", "ORRIN3" or "StabilityTest3" (exact spelling);
// any other name changes nothing.
void ApplyFlashCompatibilityMode(const std::string& modeName);
