#pragma once
// What the steam-table mixture classes share: which water formulation a
// class family uses (the industrial 1997 tables or the scientific 1995
// formulation through the water property bridge), the class names of its
// siblings and the compound slots it keeps in step with the compound list.
#include <string>

#include "foundation/Constants.h"

class TOVProperty;
class TOVPropertyPackage;
struct WaterPropertyRecord;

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

// The phase the tables evaluate water in (0 vapour, 1 liquid) for a package
// phase type, water at T and P (kPa; its partial pressure in a vapour), or
// -1 where the type has no water root: the vapour asked where none exists
// (liquid stable and the state past the 5 % moisture line of the metastable
// vapour, or above the critical pressure below the critical temperature),
// or a type of neither phase where the tables hold both. Above the critical
// temperature or pressure the tables hold one phase, which the stable type
// and the types of neither phase read; below, the stable type reads the
// liquid above the saturation pressure and the vapour at or below it. The
// liquid type keeps the tables' own rule for a liquid asked anywhere.
int WaterPhase(int phaseType, double T, double P, const WaterPropertyRecord& record);

// WaterPhase of a mixture phase's water at mixture pressure P and water
// fraction xw, judged where the family's tables evaluate it: a vapour's
// water at its partial pressure, except that the 1995 formulation evaluates
// it at the mixture's, and above the critical temperature holds there the
// one fluid of that pressure (judged at 12 MPa of 93.5, its vapour branch
// ended at the critical density and the water took Peng-Robinson H and S
// below 898.7 K). Below the critical temperature the partial pressure still
// decides whether a vapour holds water.
int MixtureWaterPhase(SteamTables tables, int phaseType, double T, double P, double xw,
                      const WaterPropertyRecord& record);

}  // namespace steam
