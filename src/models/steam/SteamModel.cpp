#include "models/steam/SteamModel.h"

#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace steam {

TOVProperty* RequireSibling(TOVPropertyPackage* package, SteamTables tables, const std::string& who,
                            const char* role)
{
    const std::string name = ClassName(tables, role);
    return tov::RequirePropertyByName(package, who, name.c_str());
}

int WaterIndex(const TOVPropertyPackage* package)
{
    return package != nullptr ? package->FindCompoundByCasn(kWaterCas) : -12321;
}

double WaterFraction(const TOVPropertyPackage& package, int water)
{
    const double* x = package.GetComposition();
    if (x == nullptr || water < 0 || water >= package.GetStateArrayLength()) return 0.0;
    return x[water];
}

}  // namespace steam
