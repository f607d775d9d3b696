#include "platform/RefPropLibrary.h"

namespace tov {

long SetupRefPropMixture(const std::vector<RefPropFluid>& fluids, const std::string& /*folder*/)
{
    if (fluids.empty()) return kRefPropNothingToSetUp;
    return kRefPropCannotOpenFile;
}

}  // namespace tov
