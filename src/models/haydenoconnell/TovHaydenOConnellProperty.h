/*
 * Declares one worker class that does the calculating and a set of thin subclasses that only hand
 * it a Kind. kind_ is set at construction and decides which property Bind looks up and which
 * branch CalculateScalar or CalculateVector takes. Bind has to run before either of them, since
 * the indices stay kNotFound until then, and the compound hooks must have sized the buffers before
 * a pure-compound kind is evaluated. Siblings are reached through the package by index; no
 * pointers to them are stored.
 */
#pragma once
// Sibling classes of the Hayden-O'Connell Z factor: each turns the Z
// factor's vector, scalar or one of its named extra results into one
// standard property of the package.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovHaydenOConnellZFactor;

class TovHaydenOConnellProperty : public TOVProperty {
public:
    // The order carries meaning: both Calculate methods take kinds up to kLnStdStateFug as vectors
    // and later ones as scalars, so a new kind belongs on the matching side.
    enum Kind {
        kLnFugCoef, kLnFug, kLnActCoef, kLnStdStateFug, kVolume, kEntropy, kEnthalpy, kCv, kCp, kdPdVt, kdVdTp,
        kSpeedOfSound, kPhaseId, kIsothermalCompressibility
    };
    TovHaydenOConnellProperty(TOVPropertyPackage* package, const std::string& name, Kind kind);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double CalculateScalar() override;
    // Returns this object's own buffer, which the next evaluation at another state overwrites.
    double* CalculateVector() override;

private:
    // Null unless siblingIndex_ leads to a Z factor, so kinds bound further along the vector chain
    // get nothing from it.
    TovHaydenOConnellZFactor* Z() const;
    TOVProperty* Sibling() const;

    Kind kind_;
    int siblingIndex_ = kNotFound;  // the property this class binds to
    // Filled only for kSpeedOfSound, as are the three indices below; other kinds leave them at
    // kNotFound.
    int volumeIndex_ = kNotFound, dPdVIndex_ = kNotFound;
    int mwIndex_ = kNotFound, cpIndex_ = kNotFound, cvIndex_ = kNotFound;
    // Work arrays for the pure-compound kinds: the sibling's mixture values, the unit composition
    // and the composition to restore, one entry per compound.
    std::vector<double> mixture_, pure_, saved_;
};

// This subclass and those after it add only a Kind, so a change of behaviour belongs in the base
// class's branches.
class TovHaydenOConnellLnFugCoef : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellLnFugCoef(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kLnFugCoef)
    {
    }
};
class TovHaydenOConnellLnFug : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellLnFug(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kLnFug)
    {
    }
};
class TovHaydenOConnellLnActCoef : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kLnActCoef)
    {
    }
};
class TovHaydenOConnellLnStdStateFug : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kLnStdStateFug)
    {
    }
};
class TovHaydenOConnellVolume : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellVolume(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kVolume)
    {
    }
};
class TovHaydenOConnellEntropy : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellEntropy(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kEntropy)
    {
    }
};
class TovHaydenOConnellEnthalpy : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellEnthalpy(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kEnthalpy)
    {
    }
};
class TovHaydenOConnellCv : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellCv(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kCv)
    {
    }
};
class TovHaydenOConnellCp : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellCp(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kCp)
    {
    }
};
class TovHaydenOConnelldPdVt : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnelldPdVt(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kdPdVt)
    {
    }
};
// The value is dV/dT at constant pressure already divided by V, not the bare derivative.
class TovHaydenOConnelldVdTp : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnelldVdTp(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kdVdTp)
    {
    }
};
class TovHaydenOConnellSpeedOfSound : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellSpeedOfSound(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kSpeedOfSound)
    {
    }
};
class TovHaydenOConnellPhaseId : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellPhaseId(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kPhaseId)
    {
    }
};
class TovHaydenOConnellIsothermalCompressibility : public TovHaydenOConnellProperty {
public:
    TovHaydenOConnellIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : TovHaydenOConnellProperty(package, name, kIsothermalCompressibility)
    {
    }
};
