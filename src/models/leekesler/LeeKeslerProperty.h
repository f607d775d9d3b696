/*
 * Declares two working classes and a row of thin subclasses that only tie a class name to a rules
 * record and, for the siblings, a kind. The behaviour lies in LeeKeslerZFactor and
 * LeeKeslerProperty; the subclasses add no state and no overrides. The kind selects the core call
 * and decides whether the result is read through CalculateScalar or CalculateVector. Indexes start
 * as kNotFound and are filled by Bind, so binding has to come before calculation.
 */
#pragma once
// Property classes of the Lee-Kesler (KYRLK) and Lee-Kesler-Plöcker (KYRLKP)
// families over the package's LeeKeslerCore. The Z-factor class owns the
// core: it builds it on demand from the package's compound constants, drops
// it on every compound-list change and writes the default pair factors; the
// sibling classes read it from the package and ask the Z factor to build it
// when the slot is empty. The two families differ in the volume exponent,
// the pair defaults and the pressure steps of the numerical derivatives.
#include <string>

#include "models/leekesler/LeeKeslerCore.h"
#include "properties/framework/TOVProperty.h"

// What sets the two families apart.
struct LeeKeslerRules {
    // Name by which a sibling looks up its Z factor in the package; it has to be the one of the
    // same family.
    const char* zFactorName;
    // Handed to the LeeKeslerCore constructor: 1.0 for KYRLK, 0.25 for KYRLKP.
    double volumeExponent;
    double dPdVtStep;           // relative pressure step of dP/dV
    double speedOfSoundStep;
    bool speedOfSoundMeanVolume;  // V of the mean of both points, or of V(P)
    // Relative to P as well, but 1e-5 for KYRLK and 1e-4 for KYRLKP, so it cannot be merged with
    // the steps above.
    double compressibilityStep;
    bool compressibilityCached;   // KYRLK recomputes on every call, with a guard
    // True sends dV/dT over V through SafeDivide; false divides directly.
    bool expansivitySafeDivide;
    bool plockerDefaults;         // the hydrocarbon correlation and fixed rows
};

extern const LeeKeslerRules kLeeKeslerRules;
extern const LeeKeslerRules kLeeKeslerPlockerRules;

class LeeKeslerZFactor : public TOVProperty {
public:
    // The rules are kept by reference and must outlive the object, as the two global records do; a
    // temporary would leave the reference dangling.
    LeeKeslerZFactor(TOVPropertyPackage* package, const std::string& name, const LeeKeslerRules& rules);
    ~LeeKeslerZFactor() override;
    void Bind() override;
    // Also fills the defaults of pairs never set; the three handlers below only drop the core and
    // invalidate.
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    // Reports this object's flag alone; the package's slot may be empty while it is true.
    bool CoreBuilt() const { return coreBuilt_; }
    // The package's core, built when missing; null without a package.
    LeeKeslerCore* EnsureCore();

private:
    void DropCore();
    void FillDefaultPairs();
    // Relies on the text indexes and on the critical volume and temperature rows found by Bind.
    void FillPlockerPair(int j, int i);

    const LeeKeslerRules& rules_;
    bool coreBuilt_ = false;
    int casIndex_ = kNotFound;
    int familyIndex_ = kNotFound;
    // Used for the core's components; tcRow_ and vcRow_ also give the size ratio of a pair.
    int tcRow_ = kNotFound, pcRow_ = kNotFound, omegaRow_ = kNotFound, vcRow_ = kNotFound;
};

// Sibling classes: the scalar and vector results of the core at the package's
// state, the phase type as the root index.
class LeeKeslerProperty : public TOVProperty {
public:
    // The order matters: a new scalar kind has to go before kLnFugCoef, and a new vector kind
    // between it and kConstant, because CalculateVector compares positions.
    enum Kind {
        kVolume, kEnthalpy, kEntropy, kCp, kCv, kdPdVt, kdVdTp, kIsothermalCompressibility, kSpeedOfSound,
        kLnFugCoef, kLnActCoef, kLnFug, kLnStdStateFug, kConstant
    };
    LeeKeslerProperty(TOVPropertyPackage* package, const std::string& name, const LeeKeslerRules& rules, Kind kind);
    void Bind() override;
    // Returns the stored value while the state is unchanged, except for kIsothermalCompressibility
    // under rules that do not cache it.
    double CalculateScalar() override;
    // Returns the object's own buffer, which a later calculation overwrites; null when there is no
    // buffer.
    double* CalculateVector() override;

private:
    LeeKeslerCore* Core();
    // Handles the scalar kinds; a vector kind ends in kUndefinedValue. It reads package_
    // unchecked, since a core from Core implies a package.
    double Compute(LeeKeslerCore& core);

    const LeeKeslerRules& rules_;
    Kind kind_;
    // Looked up only for kSpeedOfSound and left at kNotFound for the other kinds.
    int mwIndex_ = kNotFound, cpIndex_ = kNotFound, cvIndex_ = kNotFound;
    // Leads to the builder of the core and to the list of constants it requires.
    int zFactorIndex_ = kNotFound;
};

// This class name has to agree with zFactorName in kLeeKeslerRules.
class KYRLKZFactor : public LeeKeslerZFactor {
public:
    KYRLKZFactor(TOVPropertyPackage* package, const std::string& name) : LeeKeslerZFactor(package, name, kLeeKeslerRules) {}
};
class KYRLKVolume : public LeeKeslerProperty {
public:
    KYRLKVolume(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kVolume)
    {
    }
};
// Entries pass through SmoothClamp, unlike those of the other logarithmic kinds.
class KYRLKLnFugCoef : public LeeKeslerProperty {
public:
    KYRLKLnFugCoef(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kLnFugCoef)
    {
    }
};
// A residual value straight from the core; no ideal-gas part is added here.
class KYRLKEnthalpy : public LeeKeslerProperty {
public:
    KYRLKEnthalpy(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kEnthalpy)
    {
    }
};
class KYRLKEntropy : public LeeKeslerProperty {
public:
    KYRLKEntropy(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kEntropy)
    {
    }
};
class KYRLKCp : public LeeKeslerProperty {
public:
    KYRLKCp(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kCp)
    {
    }
};
class KYRLKCv : public LeeKeslerProperty {
public:
    KYRLKCv(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kCv)
    {
    }
};
class KYRLKdPdVt : public LeeKeslerProperty {
public:
    KYRLKdPdVt(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kdPdVt)
    {
    }
};
// The result is dV/dT divided by V, not the bare slope.
class KYRLKdVdTp : public LeeKeslerProperty {
public:
    KYRLKdVdTp(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kdVdTp)
    {
    }
};
// Recomputed on each call, even at an unchanged state.
class KYRLKIsothermalCompressibility : public LeeKeslerProperty {
public:
    KYRLKIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kIsothermalCompressibility)
    {
    }
};
// Undefined when the package lacks a molecular weight, Cp or Cv property.
class KYRLKSpeedOfSound : public LeeKeslerProperty {
public:
    KYRLKSpeedOfSound(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kSpeedOfSound)
    {
    }
};
class KYRLKLnActCoef : public LeeKeslerProperty {
public:
    KYRLKLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kLnActCoef)
    {
    }
};
class KYRLKLnFug : public LeeKeslerProperty {
public:
    KYRLKLnFug(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kLnFug)
    {
    }
};
// Depends on temperature, pressure and phase type, but not on composition.
class KYRLKLnStdStateFug : public LeeKeslerProperty {
public:
    KYRLKLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kLnStdStateFug)
    {
    }
};
// Calculates nothing: with kConstant the stored scalar or buffer is returned as it stands.
class KYRLKPhaseId : public LeeKeslerProperty {
public:
    KYRLKPhaseId(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kConstant)
    {
    }
};
class KYRLKStableDensity : public LeeKeslerProperty {
public:
    KYRLKStableDensity(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerRules, kConstant)
    {
    }
};

class KYRLKPZFactor : public LeeKeslerZFactor {
public:
    KYRLKPZFactor(TOVPropertyPackage* package, const std::string& name) : LeeKeslerZFactor(package, name, kLeeKeslerPlockerRules) {}
};
class KYRLKPVolume : public LeeKeslerProperty {
public:
    KYRLKPVolume(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kVolume)
    {
    }
};
class KYRLKPLnFugCoef : public LeeKeslerProperty {
public:
    KYRLKPLnFugCoef(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kLnFugCoef)
    {
    }
};
class KYRLKPEnthalpy : public LeeKeslerProperty {
public:
    KYRLKPEnthalpy(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kEnthalpy)
    {
    }
};
class KYRLKPEntropy : public LeeKeslerProperty {
public:
    KYRLKPEntropy(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kEntropy)
    {
    }
};
class KYRLKPCp : public LeeKeslerProperty {
public:
    KYRLKPCp(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kCp)
    {
    }
};
class KYRLKPCv : public LeeKeslerProperty {
public:
    KYRLKPCv(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kCv)
    {
    }
};
class KYRLKPdPdVt : public LeeKeslerProperty {
public:
    KYRLKPdPdVt(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kdPdVt)
    {
    }
};
class KYRLKPdVdTp : public LeeKeslerProperty {
public:
    KYRLKPdVdTp(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kdVdTp)
    {
    }
};
// Unlike its KYRLK twin, it keeps the result until the state changes.
class KYRLKPIsothermalCompressibility : public LeeKeslerProperty {
public:
    KYRLKPIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kIsothermalCompressibility)
    {
    }
};
// Uses V at P itself instead of the mean of both volumes, with a step of 1e-6.
class KYRLKPSpeedOfSound : public LeeKeslerProperty {
public:
    KYRLKPSpeedOfSound(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kSpeedOfSound)
    {
    }
};
class KYRLKPLnActCoef : public LeeKeslerProperty {
public:
    KYRLKPLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kLnActCoef)
    {
    }
};
class KYRLKPLnFug : public LeeKeslerProperty {
public:
    KYRLKPLnFug(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kLnFug)
    {
    }
};
class KYRLKPLnStdStateFug : public LeeKeslerProperty {
public:
    KYRLKPLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kLnStdStateFug)
    {
    }
};
// With kConstant the choice of rules has no effect on the results.
class KYRLKPPhaseId : public LeeKeslerProperty {
public:
    KYRLKPPhaseId(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kConstant)
    {
    }
};
class KYRLKPStableDensity : public LeeKeslerProperty {
public:
    KYRLKPStableDensity(TOVPropertyPackage* package, const std::string& name)
        : LeeKeslerProperty(package, name, kLeeKeslerPlockerRules, kConstant)
    {
    }
};

