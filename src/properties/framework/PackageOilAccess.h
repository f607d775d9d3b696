#pragma once
// The oil manager's view of the package that holds it.
#include <functional>
#include <memory>
#include <string>

#include "oil/OilPackageAccess.h"

class TOVPropertyPackage;

std::unique_ptr<OilPackageAccess> MakePackageOilAccess(TOVPropertyPackage& package);

// Installs the pseudo-components of assay `assay` of oil `oil` as compounds,
// as "InstallOil" does; false with the reason when that failed, after taking
// out what the recall had installed.
using OilAssayInstaller = std::function<bool(int oil, int assay, std::string& why)>;
// Who installs the assays the oil manager recalls: the holder of the
// package's compound list (the thermo container, whose objects grow with
// it), for as long as a recall may run; an empty installer installs nothing.
void SetOilAssayInstaller(TOVPropertyPackage& package, OilAssayInstaller installer);
