#pragma once
// sqrt(alpha_i(T)) of the Peng-Robinson attraction term: the shared cubic
// alpha with the Peng-Robinson slope (stored as "PengRobinson_fw") and the
// family's special compounds.
#include <string>

#include "models/cubic/CubicAlpha.h"
#include "models/cubic/CubicBuiltOn.h"

class TovStdPengRobinsonAlpha : public tov::BuiltOn<CubicAlpha, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};
