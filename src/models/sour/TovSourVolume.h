#pragma once
// Molar volume of sour water: the Lem volume (volume-translated
// Peng-Robinson) under the sour-water class name.
#include <string>

#include "models/activity/TovLemVolume.h"

class TovSourVolume : public TovLemVolume {
public:
    using TovLemVolume::TovLemVolume;
};
