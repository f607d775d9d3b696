#pragma once
// sqrt(alpha_i(T)) of the Peng-Robinson attraction term: the shared cubic
// alpha with the Peng-Robinson slope (stored as "PengRobinson_fw") and the
// family's special compounds.
#include <string>

#include "models/cubic/CubicAlpha.h"

class TovStdPengRobinsonAlpha : public CubicAlpha {
public:
    TovStdPengRobinsonAlpha(TOVPropertyPackage* package, const std::string& name)
        : CubicAlpha(package, name, kPengRobinsonFamily)
    {
    }
};
