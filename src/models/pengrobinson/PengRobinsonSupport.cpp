#include "models/pengrobinson/PengRobinsonSupport.h"

#include <cmath>

#include "compounds/ChemicalFamilies.h"

namespace tov {

bool IsAromaticFamily(const std::string& code)
{
    if (code.empty()) return false;
    switch (ChemicalFamilyIndex(code)) {
    case 6: case 11: case 20: case 32: case 42: case 51: case 60: case 75: return true;
    default: return false;
    }
}

bool IsNaphtheneFamily(const std::string& code)
{
    if (code.empty()) return false;
    switch (ChemicalFamilyIndex(code)) {
    case 13: case 25: case 28: case 62: return true;
    default: return false;
    }
}

bool IsHydrocarbonFamily(const std::string& code)
{
    if (code.empty()) return false;
    const int index = ChemicalFamilyIndex(code);
    return index == 0 || IsHydrocarbonFamilyCode(index);
}

}  // namespace tov
