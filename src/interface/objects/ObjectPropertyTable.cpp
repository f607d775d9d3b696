/*
 * Serves one constant table of property ids, display names and descriptions in three ways: by row
 * position, by name and by id. The two position-based routes compute the index directly, while the
 * name route scans the rows and reads the id stored in the match. The two agree only while each
 * row sits at its id plus 9, so a row inserted, dropped or moved makes names and ids disagree
 * without a compile error. Nothing here changes after start-up and no call depends on an earlier
 * one. The last two functions sit outside the namespace but reach the table because they are in
 * the same source file.
 */
#include "interface/objects/ObjectPropertyTable.h"

#include "foundation/StringFunctions.h"

namespace tov {
namespace {

// Every id -9 .. 80 once, in id order, so row = id + 9.
constexpr ObjectPropertyRow kRows[kObjectPropertyCount] = {
    {-9, "Phase Determinant", "phase stability determinant factor"},
    {-8, "Bulk Vapour Volume Fraction", "volume fraction of vapour in the bulk phase"},
    {-7, "Bulk Vapour Mass Fraction", "mass fraction of vapour in the bulk phase"},
    {-6, "Bulk Vapour Mole Fraction", "mole fraction of vapour in the bulk phase"},
    {-5, "Phase Fraction", "phase fraction"},
    {-4, "Composition", "composition on molar basis/mole fraction"},
    {-3, "Phase Type", "phase type"},
    {-2, "Temperature", "temperature"},
    {-1, "Pressure", "pressure"},
    {0, "Molecular Weight", "molecular weight/molar mass"},
    {1, "Z Factor", "compressibility factor"},
    {2, "Volume", "molar volume"},
    {3, "Mass Density", "mass density"},
    {4, "Ln of Fugacity Coefficient", "natural logarithm of fugacity coefficient"},
    {5, "Ln of Activity Coefficient", "natural logarithm of activity coefficient"},
    {6, "Ln of Standard State Fugacity", "natural logarithm of standard state fugacity"},
    {7, "Ln Fugacity", "natural logarithm of fugacity"},
    {8, "Enthalpy", "enthalpy"},
    {9, "Entropy", "entropy"},
    {10, "Heat Capacity Cp", "isobaric heat capacity (Cp)"},
    {11, "Heat Capacity Cv", "isochoric heat capacity (Cv)"},
    {12, "Ideal Gas Enthalpy", "ideal gas enthalpy"},
    {13, "Ideal Gas Entropy", "ideal gas entropy"},
    {14, "Ideal Gas Heat Capacity Cp", "ideal gas isobaric heat capacity (Cp)"},
    {15, "Residual Enthalpy", "residual enthalpy"},
    {16, "Residual Entropy", "residual entropy"},
    {17, "Residual Heat Capacity Cp", "residual isobaric heat capacity (Cp)"},
    {18, "Residual Heat Capacity Cv", "residual isochoric heat capacity (Cv)"},
    {19, "Viscosity", "viscosity"},
    {20, "Thermal Conductivity", "thermal conductivity"},
    {21, "Surface Tension", "surface tension"},
    {22, "Speed Of Sound", "speed of sound"},
    {23, "Isothermal Compressibility", "isothermal compressibility"},
    {24, "dPdVt", "partial derivative of pressure with respect to volume at constant temperature"},
    {25, "Phase Identity", "identify the phase type"},
    {26, "Ideal Gas Formation Energy", "ideal gas enthalpy of formation as a function of temperature"},
    {27, "Ideal Gas Gibbs Free Energy", "ideal gas Gibbs free energy of formation as a function of temperature"},
    {28, "Mechanical Z Factor", "mechanical compressibility factor for equations of state"},
    {29, "dVdTp", "thermal expansion coefficient 1/V(dV/dT) at constant pressure"},
    {30, "Ln of Poynting Factor", "natural logarithm of Poynting factor"},
    {31, "Ln of Saturated Fugacity", "natural logarithm of saturated fugacity"},
    {32, "Ln of VaporPressure", "natural logarithm of vapor pressure"},
    {33, "Mass Fraction", "composition on mass basis/mass fraction"},
    {34, "Ideal Volume Fraction", "ideal volume fraction"},
    {35, "Gibbs Free Energy", "Gibbs free energy"},
    {36, "Helmholtz Energy", "Helmholtz energy"},
    {37, "Internal Energy", "internal energy"},
    {38, "Ideal K Value", "ideal equilibrium ratio"},
    {39, "pH", "pH"},
    {40, "Standard Liquid Density", "ideal liquid density at standard temperature specified by user"},
    {41, "Actual Phase Composition", "phase actual composition"},
    {42, "Excess Enthalpy", "excess enthalpy"},
    {43, "Excess Entropy", "excess entropy"},
    {44, "Excess Heat Capacity Cp", "excess isobaric heat capacity (Cp)"},
    {45, "Excess Heat Capacity Cv", "excess isochoric heat capacity (Cv)"},
    {46, "Excess Gibbs Free Energy", "excess Gibbs free energy"},
    {47, "Excess Helmholtz Energy", "excess Helmholtz energy"},
    {48, "Excess Internal Energy", "excess internal energy"},
    {49, "Excess Volume", "excess volume"},
    {50, "Standard Liquid Volume", "standard liquid volume"},
    {51, "Reaction Basis Offset", "reaction basis offset"},
    {52, "Kinematic Viscosity", "kinematic viscosity"},
    {53, "Low Heating Value LHV", "low heating value"},
    {54, "High Heating Value HHV", "high heating value"},
    {55, "Low Wobbe Index", "low Wobbe index"},
    {56, "High Wobbe Index", "high Wobbe index"},
    {57, "RON Clear", "RON clear"},
    {58, "MON Clear", "MON clear"},
    {59, "JT", "Joule Thomson coefficient"},
    {60, "Ln of Solid Fugacity Coefficient", "natural logarithm of solid fugacity coefficient"},
    {61, "Standard Liquid Volume Fraction", "ideal liquid volume fraction at standard temperature specified by user"},
    {62, "Standard Liquid Volume Per Compound",
     "ideal liquid volume per compound at standard temperature specified by user"},
    {63, "Pseudocritical Temperature Tc", "pseudocritical temperature"},
    {64, "Pseudocritical Pressure Pc", "pseudocritical pressure"},
    {65, "Pseudocritical Volume Vc", "pseudocritical volume"},
    {66, "Envelope Compound", "tell phase envelope if compound is allowed or not"},
    {67, "Molecular Weight Array", "molecular weight array"},
    {68, "Mass Heat Capacity Cp", "isobaric heat capacity on a mass basis (Cp)"},
    {69, "Mass Heat Capacity Cv", "isochoric heat capacity on a mass basis (Cv)"},
    {70, "Mass Enthalpy", "enthalpy on a mass basis"},
    {71, "Mass Entropy", "entropy on a mass basis"},
    {72, "Z Factor From Density", "compressibility factor consistent with mass density"},
    {73, "Exergy", "exergy"},
    {74, "Mechanical Critical Pressure Pc", "mechanical critical pressure"},
    {75, "Mechanical Critical Volume Vc", "mechanical critical volume"},
    {76, "Mechanical Critical Temperature Tc", "mechanical critical temperature"},
    {77, "Mechanical Phase Identity", "phase identity based on mechanical critical properties"},
    {78, "Heat Capacity Ratio Cp/Cv", "specific heat capacity ratio (Cp/Cv) on a mole basis"},
    {79, "Partial Pressure", "partial pressure"},
    {80, "Tower Viscosity", "scaled tower viscosity"},
};

}  // namespace

// Lets a caller walk the table by counting rows from 0 until null comes back. The pointer refers
// to static storage, so it stays valid for the life of the program and must not be freed. The
// argument is a position, not an id: row 0 holds id -9, row 13 holds id 4 and row 89 holds id 80.
const ObjectPropertyRow* GetObjectPropertyRow(int row)
{
    // Both bounds are tested before the address is formed; -1 and 90 are the nearest values that
    // give null.
    return row >= 0 && row < kObjectPropertyCount ? &kRows[row] : nullptr;
}

}  // namespace tov

// Searches display names only, so "molar volume", the description of id 2, finds nothing, whereas
// "volume" returns 2.
long GetObjectPropertyEnumValue(const std::string& name)
{
    // The whole name has to match, not a part of it: "PRESSURE" passes over the rows before it and
    // stops at row 8, giving -1. No two display names differ only in case, so the row order does
    // not affect the answer.
    for (const tov::ObjectPropertyRow& row : tov::kRows)
        if (EqualNoCase(row.displayName, name)) return row.id;
    // Valid ids can be negative, so a caller has to compare with this exact marker; a test for a
    // result below 0 would also reject temperature (-2) and pressure (-1).
    return -12321;
}

// Reverses the name lookup: id 59 gives "JT", and "JT" gives 59 again. The failure text is an
// ordinary non-empty string, so a caller must compare against it to notice an unknown id.
std::string GetObjectPropertyDisplayName(long id)
{
    // The range test has to come before the subtraction below, which uses the id as an index
    // unchecked. Id -9 becomes index 0, id 0 becomes 9 and id 80 becomes 89, the last row.
    if (id < tov::kObjectPropertyFirstId || id > tov::kObjectPropertyLastId) return "Enumeration value not found!";
    return tov::kRows[id - tov::kObjectPropertyFirstId].displayName;
}
