#pragma once
// sqrt(alpha_i(T)) of the water Peng-Robinson family: the shared cubic alpha
// with the Peng-Robinson slope and fourteen special compounds, of which
// mercury, the glycols and glycerol take forms fitted to their vapour
// pressure through the Peng-Robinson alpha correlation.
#include <string>

#include "models/cubic/CubicAlpha.h"

class TovWaterPengRobinsonAlpha : public CubicAlpha {
public:
    // Rows of the special-compound table.
    enum Special : int {
        kWater, kAmmonia, kHydrogen, kHelium, kMethanol, kEG, kDEG, kTEG, kUrea, kMercury, kGlycerol,
        kPropyleneGlycol, kPropanediol, kEthanol
    };

    TovWaterPengRobinsonAlpha(TOVPropertyPackage* package, const std::string& name)
        : CubicAlpha(package, name, kWaterPengRobinsonAlphaFamily)
    {
    }
};
