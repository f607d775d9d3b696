/*
 * Looks up what a steam mixture class needs from its package and decides which phase its water is
 * evaluated in. The negative index WaterIndex gives without water can go straight into
 * WaterFraction, which turns it into 0. MixtureWaterPhase only picks the pressure; WaterPhase then
 * decides from the phase type, the critical point and the saturation line, in that order. Nothing
 * is cached between calls.
 */
#include "models/steam/SteamModel.h"

#include "foundation/PhaseRoot.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/water/IAPWSIF97.h"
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

int WaterPhase(int phaseType, double T, double P, const WaterPropertyRecord& record)
{
    constexpr int kVapour = 0, kLiquid = 1, kNone = -1;
    if (phaseType == kLiquid) return kLiquid;
    // Must precede the saturation test, because the saturation line ends at the critical point and
    // means nothing beyond it.
    if (T >= record.Tc || P >= record.Pc) {
        // One phase: dense above the critical pressure (the vapour branches
        // end at the critical density), gas-like below it.
        const int only = P >= record.Pc ? kLiquid : kVapour;
        if (phaseType == kVapour) return T >= record.Tc ? only : kNone;
        return only;
    }
    // The IF97 functions work in MPa, while P arrives in kPa.
    const double Pm = P / 1000.0;
    const bool liquidStable = Pm > IF97SaturationPressure(T);
    const bool vapourExists = !liquidStable || T >= IF97MetastableLimitTemperature(Pm, record);
    switch (RootOfPhaseType(phaseType, [&] { return !liquidStable; })) {
    case PhaseRoot::kVapour:
        return vapourExists ? kVapour : kNone;
    case PhaseRoot::kLiquid:
        return kLiquid;
    default:
        return kNone;
    }
}

int MixtureWaterPhase(SteamTables tables, int phaseType, double T, double P, double xw,
                      const WaterPropertyRecord& record)
{
    // At xw = 0.5 and P = 200 kPa, a vapour below Tc is judged at 100 kPa and a liquid at 200 kPa.
    const bool atMixturePressure = phaseType != 0 || (tables == SteamTables::kIAPWS95 && T >= record.Tc);
    return WaterPhase(phaseType, T, atMixturePressure ? P : xw * P, record);
}

}  // namespace steam
