#pragma once
// The oil manager's view of the package that holds it.
#include <functional>
#include <memory>

#include "oil/OilPackageAccess.h"

class TOVPropertyPackage;

std::unique_ptr<OilPackageAccess> MakePackageOilAccess(TOVPropertyPackage& package);

// Installs the pseudo-components of assay `assay` of oil `oil` as compounds,
// as "InstallOil" does.
using OilAssayInstaller = std::function<void(int oil, int assay)>;
// Who installs the assays the oil manager recalls: the holder of the
// package's compound list (the thermo container, whose objects grow with
// it), for as long as a recall may run; an empty installer installs nothing.
void SetOilAssayInstaller(TOVPropertyPackage& package, OilAssayInstaller installer);
