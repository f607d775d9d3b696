/*
 * Gives a solid phase its thermodynamic and transport values through one working class and a row
 * of thin subclasses. TovPolymerProperty holds the code, and the Kind it is built with picks the
 * formula. A subclass just fixes that Kind, which leaves a constructor taking package and name.
 * Bind has to run before a calculation that reads constants or other properties, since the indexes
 * start at kNotFound. The free function at the end decides whether a compound can take part.
 */
#pragma once
// Property classes of an inert condensed phase (the "SimpleSolid" package):
// a volume fixed by each compound's solid density, caloric properties from
// its solid heat-capacity polynomial with ideal mixing, a fugacity
// coefficient of 1e-38 that keeps every compound in this phase, and fixed
// mechanical derivatives. Each class caches against the package counters
// of the state its value depends on.
#include <string>

#include "properties/framework/TOVProperty.h"

// kLnFugCoef, kLnFug, kLnActCoef and kLnStdStateFug answer per compound through CalculateVector,
// the other kinds through CalculateScalar. Calling the one that does not fit the kind computes
// nothing.
class TovPolymerProperty : public TOVProperty {
public:
    // A new kind needs a formula, a matching dependency mask, and a case in Bind if it reads
    // constants or other properties. Without a case in Compute a scalar kind yields
    // kUndefinedValue.
    enum Kind {
        kMassDensity, kEnthalpy, kEntropy, kCp, kCv, kZFactor, kVolume, kLnFugCoef, kLnFug, kLnActCoef, kLnStdStateFug, kResidualEnthalpy, kResidualEntropy, kResidualCp, kResidualCv, kViscosity, kTCond, kSpeedOfSound, kIsothermalCompressibility, kSurfaceTension, kdPdVt, kdVdTp
    };
    TovPolymerProperty(TOVPropertyPackage* package, const std::string& name, Kind kind);
    void Bind() override;
    // Yields kUndefinedValue when there is no package.
    double CalculateScalar() override;
    // Returns the object's own buffer, not a copy, so a later recalculation overwrites what the
    // caller sees. The pointer can be null.
    double* CalculateVector() override;

private:
    // Works without cache or null check; CalculateScalar takes care of both before calling it.
    double Compute();
    // a, b and c are slots of rows_, not package row indexes.
    double Sum(int a, int b, int c, bool skipAbsent) const;
    double Constant(int c, int row) const;
    // Checks slots 0 to count - 1, so count must not exceed the number of names Bind stored.
    bool LacksRows(int count) const;
    double Scalar(int propertyIndex) const;

    Kind kind_;
    // Slots follow the order in which Bind lists the names; kViscosity fills all four.
    int rows_[4] = {kNotFound, kNotFound, kNotFound, kNotFound};
    int first_ = kNotFound;   // package indexes of the bound properties
    int second_ = kNotFound;
};

// Molecular weight over molar volume: 100 over 0.05 gives 2000.
class TovPolymerMassDensity : public TovPolymerProperty {
public:
    TovPolymerMassDensity(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kMassDensity)
    {
    }
};
// Counts from T = 0, where the integrated polynomial vanishes.
class TovPolymerEnthalpy : public TovPolymerProperty {
public:
    TovPolymerEnthalpy(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kEnthalpy)
    {
    }
};
// Counts from T = 1 instead of 0, where ln T would have no finite value.
class TovPolymerEntropy : public TovPolymerProperty {
public:
    TovPolymerEntropy(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kEntropy)
    {
    }
};
class TovPolymerCp : public TovPolymerProperty {
public:
    TovPolymerCp(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kCp)
    {
    }
};
// Built on the package's Cp property less the gas constant, so a change to the Cp formula carries
// over to it.
class TovPolymerCv : public TovPolymerProperty {
public:
    TovPolymerCv(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kCv)
    {
    }
};
// The volume ignores pressure, so at fixed temperature and composition doubling P doubles Z.
class TovPolymerZFactor : public TovPolymerProperty {
public:
    TovPolymerZFactor(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kZFactor)
    {
    }
};
class TovPolymerVolume : public TovPolymerProperty {
public:
    TovPolymerVolume(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kVolume)
    {
    }
};
// Holds the same value for each compound, whatever the state.
class TovPolymerLnFugCoef : public TovPolymerProperty {
public:
    TovPolymerLnFugCoef(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kLnFugCoef)
    {
    }
};
class TovPolymerLnFug : public TovPolymerProperty {
public:
    TovPolymerLnFug(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kLnFug)
    {
    }
};
class TovPolymerLnActCoef : public TovPolymerProperty {
public:
    TovPolymerLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kLnActCoef)
    {
    }
};
// Differs from the log fugacity of a present compound by ln x alone.
class TovPolymerLnStdStateFug : public TovPolymerProperty {
public:
    TovPolymerLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kLnStdStateFug)
    {
    }
};
// The residual classes have no formula of their own: each takes the difference of two other
// properties of the package, which must both be there.
class TovPolymerResidualEnthalpy : public TovPolymerProperty {
public:
    TovPolymerResidualEnthalpy(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kResidualEnthalpy)
    {
    }
};
class TovPolymerResidualEntropy : public TovPolymerProperty {
public:
    TovPolymerResidualEntropy(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kResidualEntropy)
    {
    }
};
class TovPolymerResidualCp : public TovPolymerProperty {
public:
    TovPolymerResidualCp(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kResidualCp)
    {
    }
};
class TovPolymerResidualCv : public TovPolymerProperty {
public:
    TovPolymerResidualCv(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kResidualCv)
    {
    }
};
// Undefined when a compound that is present lacks one of its four coefficients.
class TovPolymerViscosity : public TovPolymerProperty {
public:
    TovPolymerViscosity(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kViscosity)
    {
    }
};
class TovPolymerTCond : public TovPolymerProperty {
public:
    TovPolymerTCond(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kTCond)
    {
    }
};
class TovPolymerSpeedOfSound : public TovPolymerProperty {
public:
    TovPolymerSpeedOfSound(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kSpeedOfSound)
    {
    }
};
// Taken as 1 / P, so it is the one mechanical value here that follows the pressure.
class TovPolymerIsothermalCompressibility : public TovPolymerProperty {
public:
    TovPolymerIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kIsothermalCompressibility)
    {
    }
};
class TovPolymerSurfaceTension : public TovPolymerProperty {
public:
    TovPolymerSurfaceTension(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kSurfaceTension)
    {
    }
};
// A large finite number stands for infinity, so arithmetic on it does not start from an infinite
// value.
class TovPolymerdPdVt : public TovPolymerProperty {
public:
    TovPolymerdPdVt(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kdPdVt)
    {
    }
};
class TovPolymerdVdTp : public TovPolymerProperty {
public:
    TovPolymerdVdTp(TOVPropertyPackage* package, const std::string& name)
        : TovPolymerProperty(package, name, kdVdTp)
    {
    }
};

class TOVPropertyPackage;

// The inert-solid classes model solids only: a compound takes part when it
// has the solid density its volume is made of. Empty when the package takes
// compound index (it uses no inert-solid volume, or the compound has a
// positive "SolidDensity"); otherwise why it is refused.
std::string InertSolidRefusal(const TOVPropertyPackage& package, int index);
