#pragma once
// What the steam-table mixture classes share: which water formulation a
// class family uses (the industrial 1997 tables or the scientific 1995
// formulation through the water property bridge), the class names of its
// siblings and the compound slots it keeps in step with the compound list.
#include <string>

#include "foundation/Constants.h"

class TOVProperty;
class TOVPropertyPackage;

enum class SteamTables : int { kIF97 = 97, kIAPWS95 = 95 };

namespace steam {

inline constexpr double kR = kGasConstant;
// Molar mass the mixture Z and the water molar densities use (not the
// record's 18.01528).
inline constexpr double kWaterMolarMass = 18.015;
inline constexpr const char* kWaterCas = "7732-18-5";
// Mole fractions at or below this count as absent.
inline constexpr double kTrace = 1e-38;
// ln 101.325: the ideal-gas entropies are at 1 atm.
inline constexpr double kLnAtm = 4.6183331725144;
// Enthalpy and entropy of water at the ideal-gas basis of the other
// compounds (enthalpy basis 1), kJ/kmol and kJ/(kmol K).
inline constexpr double kEnthalpyBasisShift = 287868.6;
inline constexpr double kEntropyBasisShift = 208.6523;

// "KYRSteam97" + role or "KYRSteam95" + role.
inline std::string ClassName(SteamTables tables, const char* role)
{
    return std::string(tables == SteamTables::kIF97 ? "KYRSteam97" : "KYRSteam95") + role;
}

// The package's property of the family's class `role`; throws KYRException
// naming the class that needs it when the package has none.
TOVProperty* RequireSibling(TOVPropertyPackage* package, SteamTables tables, const std::string& who,
                            const char* role);

// Index of water in the package (by its CAS number); -12321 without water.
int WaterIndex(const TOVPropertyPackage* package);

// Water's mole fraction; 0 when the index is not a compound of the state.
double WaterFraction(const TOVPropertyPackage& package, int water);

}  // namespace steam
