#pragma once
// Small numeric and family services the Peng-Robinson classes share.
#include <string>

#include "foundation/CubicEOSKernels.h"
#include "foundation/SafeDivide.h"

// SmoothClamp and the process-wide ln phi clamp pair.
#include "properties/framework/FlashProcessOptions.h"

class TOVProperty;
class TOVPropertyPackage;

namespace tov {

// A class that finds compounds of the package by what they are: any change of
// the compound list finds them again (FindCompounds) and drops the kept results.
template <class Base>
class CompoundListFollower : public Base {
public:
    using Base::Base;
    void OnCompoundAdded(int) override { Refresh(); }
    void OnCompoundDeleted(int) override { Refresh(); }
    void OnCompoundsExchanged(int, int) override { Refresh(); }
    void OnCompoundMoved(int, int) override { Refresh(); }

protected:
    virtual void FindCompounds() = 0;
    void Refresh()
    {
        FindCompounds();
        this->Invalidate();
    }
};

// The package's property of class `name`; throws KYRException naming it
// (and `who`, the class that needs it) when the package has none.
TOVProperty* RequirePropertyByName(TOVPropertyPackage* package, const std::string& who, const char* name);

// Index of the property of class `name` (the package's look-up, which
// ignores case) and of the compound parameter `name`; each throws
// KYRException naming it and `who` when the package has none.
int RequirePropertyIndex(const TOVPropertyPackage* package, const std::string& who, const char* name);
int RequireCompoundRow(const TOVPropertyPackage* package, const std::string& who, const char* name);

// The root record of the Peng-Robinson cubic (u = 2, w = -1).
CubicZWork PengRobinsonRootRecord();

// Mass density (kg/m3) of a pure fluid on the Peng-Robinson cubic with
// constant a and b and a volume shift that follows the reduced stiffness
// X = -(V^2/RT)(dP/dV): V + c0 - c1 0.41/(X + 0.41). The root is chosen by
// SolveCubicZFactor with the selector (Cardano mode).
double ShiftedPengRobinsonDensity(int selector, double T, double P, double a, double b, double molarMass, double c0,
                                  double c1);

// c = sqrt(-1000 (Cp/Cv) V^2 (dP/dV)_T / MW) in m/s; -12321 when an input is
// the missing marker, Cv is 0, MW is not positive or the radicand is not positive.
double SpeedOfSoundFromParts(double cp, double cv, double mw, double v, double dpdv);

// True when either CAS number of a pair, a or b, is cas.
inline bool PairHasCas(const std::string& a, const std::string& b, const std::string& cas)
{
    return a == cas || b == cas;
}

// Family tests by two-letter code; false for an empty code.
bool IsAromaticFamily(const std::string& code);
bool IsNaphtheneFamily(const std::string& code);
// Non-empty code that is "AA" or a hydrocarbon family.
bool IsHydrocarbonFamily(const std::string& code);

}  // namespace tov
