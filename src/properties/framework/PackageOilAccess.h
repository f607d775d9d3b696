#pragma once
// The oil manager's view of the package that holds it.
#include <memory>

#include "oil/OilPackageAccess.h"

class TOVPropertyPackage;

std::unique_ptr<OilPackageAccess> MakePackageOilAccess(TOVPropertyPackage& package);
