#pragma once
// How many compounds an evaluation may touch.
#include <algorithm>

#include "properties/framework/TOVPropertyPackage.h"

// As many as the package lists, its state arrays hold and an array of
// length holds, never below 0; 0 without a package.
inline int CoveredCompounds(const TOVPropertyPackage* package, int length)
{
    if (package == nullptr) return 0;
    return std::max(0, std::min({package->GetCompoundCount(), package->GetStateArrayLength(), length}));
}
