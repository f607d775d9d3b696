/*
 * Linear exact-text search that turns a CAS number into its table position.
 */
#include "compounds/CommonCasNumbers.h"

namespace tov {

int FindCommonCasNumber(std::string_view cas)
{
    for (int i = 0; i < kCommonCasCount; ++i)
        if (cas == CommonCasNumbers[static_cast<size_t>(i)]) return i;
    return -12321;
}

}  // namespace tov
