/*
 * Shared helpers for the Peng-Robinson classes: look-ups that throw instead of returning a null or
 * not-found result, a few closed-form fluid properties, and chemical family tests. The look-ups
 * let a class fail while binding, with both names in the message. The numeric helpers keep no
 * state; the density one solves the cubic from a fresh root record on each call.
 */
#include "models/pengrobinson/PengRobinsonSupport.h"

#include <cmath>

#include "compounds/ChemicalFamilies.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace tov {

TOVProperty* RequirePropertyByName(TOVPropertyPackage* package, const std::string& who, const char* name)
{
    TOVProperty* p = package != nullptr ? package->GetPropertyByName(name) : nullptr;
    if (p == nullptr)
        throw KYRException(who + " needs the property " + name + ", which the package does not have");
    return p;
}

int RequirePropertyIndex(const TOVPropertyPackage* package, const std::string& who, const char* name)
{
    const int index = package != nullptr ? package->GetPropertyIndex(name) : TOVProperty::kNotFound;
    if (index == TOVProperty::kNotFound) throw KYRException(who + " needs the property " + name + ", which the package does not have");
    return index;
}

int RequireCompoundRow(const TOVPropertyPackage* package, const std::string& who, const char* name)
{
    const int index = package != nullptr ? package->FindCompoundDoublePropIndex(name) : TOVProperty::kNotFound;
    if (index == TOVProperty::kNotFound)
        throw KYRException(who + " needs the compound parameter " + name + ", which the package does not map");
    return index;
}

CubicZWork PengRobinsonRootRecord()
{
    CubicZWork roots{};
    roots.u = 2.0;
    roots.w = -1.0;
    // The root spacing sqrt(u^2 - 4w) = sqrt(4 + 4); the next two fields are u minus and plus it.
    roots.delta = std::sqrt(8.0);
    roots.uMinusDelta = 2.0 - std::sqrt(8.0);
    roots.uPlusDelta = 2.0 + std::sqrt(8.0);
    return roots;
}

double ShiftedPengRobinsonDensity(int selector, double T, double P, double a, double b, double molarMass, double c0,
                                  double c1)
{
    const double RT = kGasConstant * T;
    CubicZWork work = PengRobinsonRootRecord();
    // Passes A = aP/(RT)^2 and B = bP/RT, then turns Z into V = Z RT/P, so P and T must not be
    // zero.
    const double V = SolveCubicZFactor(selector, 0, a * P / (RT * RT), b * P / RT, a, b, T, work) * RT / P;
    const double dPdV = CubicdPdV(a, b, V, T, 2.0, -1.0);
    // X is 1 for an ideal gas, where the shift is c0 - 0.291 c1, and 0 at the critical point,
    // where it is c0 - c1.
    const double X = -V * V * dPdV / RT;
    return molarMass / (V + c0 - c1 * 0.41 / (X + 0.41));
}

double SpeedOfSoundFromParts(double cp, double cv, double mw, double v, double dpdv)
{
    // The marker is an ordinary number, so it has to be caught before it enters the arithmetic.
    for (double in : {cp, cv, mw, v, dpdv})
        if (in == -12321.0) return -12321.0;
    if (cv == 0.0 || !(mw > 0.0)) return -12321.0;
    // The 1000 turns g/mol into kg/mol. An ideal gas at 300 K with MW 29 and Cp/Cv 1.4 has v^2
    // dpdv = -2494, a radicand near 120400 and a speed of about 347 m/s.
    const double radicand = -1000.0 * (cp / cv) * v * v * dpdv / mw;
    return radicand > 0.0 ? std::sqrt(radicand) : -12321.0;
}

bool IsAromaticFamily(const std::string& code)
{
    if (code.empty()) return false;
    switch (ChemicalFamilyIndex(code)) {
    case 6: case 11: case 20: case 32: case 42: case 51: case 60: case 75: return true;
    default: return false;
    }
}

bool IsNaphtheneFamily(const std::string& code)
{
    if (code.empty()) return false;
    switch (ChemicalFamilyIndex(code)) {
    case 13: case 25: case 28: case 62: return true;
    default: return false;
    }
}

bool IsHydrocarbonFamily(const std::string& code)
{
    if (code.empty()) return false;
    const int index = ChemicalFamilyIndex(code);
    // Index 0 is accepted here without asking IsHydrocarbonFamilyCode.
    return index == 0 || IsHydrocarbonFamilyCode(index);
}

}  // namespace tov
