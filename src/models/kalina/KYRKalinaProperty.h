/*
 * Declares a single working class whose kind selects the quantity, with one thin subclass per
 * kind. The subclasses add no state or behaviour: they give each quantity a class with the same
 * two-argument constructor, under which it can be registered and looked up by name. Scalar kinds
 * are read through CalculateScalar and the fugacity and activity kinds through CalculateVector,
 * both of which branch on the kind.
 */
#pragma once
// Sibling classes of the ammonia-water Z factor: each blends the
// Peng-Robinson value of the other compounds with the reference-fluid
// value of the ammonia-water pair by the pair fraction the Z factor
// publishes; a part without a root for the phase type leaves no value.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

// Declared only, since this header uses nothing but a pointer to it; code that calls its members
// needs the full header.
class KYRKalinaZFactor;

class KYRKalinaProperty : public TOVProperty {
public:
    // A new kind needs its entry in BindingOf, a branch in the evaluation it belongs to, a
    // subclass below and a registration.
    enum Kind {
        kVolume,
        kLnFugCoef,
        kEntropy,
        kEnthalpy,
        kCp,
        kCv,
        kLnActCoef,
        kdPdVt,
        kSpeedOfSound,
        kIsothermalCompressibility,
        kLnFug,
        kLnStdStateFug,
        kdVdTp,
        kStableDensity
    };

    KYRKalinaProperty(TOVPropertyPackage* package, const std::string& name, Kind kind);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double CalculateScalar() override;
    double* CalculateVector() override;

    // The liquid estimates of ln phi used when the pair gives none (T K, P kPa).
    static double AmmoniaLiquidEstimate(double T, double P);
    static double WaterLiquidEstimate(double T, double P);

private:
    KYRKalinaZFactor* Z() const;
    // Null without a package, so a result has to be tested before it is used.
    TOVProperty* At(int index) const;
    // The reference-fluid value of a scalar kind at the pair composition.
    double PairValue(bool liquid, double T, double P, const double* x) const;
    // Puts the package's composition back before returning, but replaces it while other properties
    // are evaluated.
    double ScalarBlend();
    double* FugacityCoefficients();
    // The inner property must return ln phi for activities and ln fugacity for standard states;
    // activity chooses between the difference and the pure value.
    double* PureReferenced(TOVProperty* inner, bool activity);

    Kind kind_;
    // Package indices, not pointers: the property is fetched anew at each evaluation. Those the
    // kind does not use stay at kNotFound.
    int zIndex_ = kNotFound, prIndex_ = kNotFound, idealIndex_ = kNotFound, innerIndex_ = kNotFound;
    int selfIndex_ = kNotFound;
    // Scratch space of one entry per compound: the composition to restore, the pure composition,
    // and either the other compounds' composition or the inner values at the mixture.
    std::vector<double> saved_, unit_, mixture_;
};

class KYRKalinaVolume : public KYRKalinaProperty {
public:
    KYRKalinaVolume(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kVolume) {}
};

class KYRKalinaLnFugCoef : public KYRKalinaProperty {
public:
    KYRKalinaLnFugCoef(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kLnFugCoef) {}
};

class KYRKalinaEntropy : public KYRKalinaProperty {
public:
    KYRKalinaEntropy(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kEntropy) {}
};

class KYRKalinaEnthalpy : public KYRKalinaProperty {
public:
    KYRKalinaEnthalpy(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kEnthalpy) {}
};

class KYRKalinaCp : public KYRKalinaProperty {
public:
    KYRKalinaCp(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kCp) {}
};

class KYRKalinaCv : public KYRKalinaProperty {
public:
    KYRKalinaCv(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kCv) {}
};

class KYRKalinaLnActCoef : public KYRKalinaProperty {
public:
    KYRKalinaLnActCoef(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kLnActCoef) {}
};

class KYRKalinadPdVt : public KYRKalinaProperty {
public:
    KYRKalinadPdVt(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kdPdVt) {}
};

class KYRKalinaSpeedOfSound : public KYRKalinaProperty {
public:
    KYRKalinaSpeedOfSound(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kSpeedOfSound) {}
};

class KYRKalinaIsothermalCompressibility : public KYRKalinaProperty {
public:
    KYRKalinaIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kIsothermalCompressibility) {}
};

class KYRKalinaLnFug : public KYRKalinaProperty {
public:
    KYRKalinaLnFug(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kLnFug) {}
};

// Reaches the fugacity coefficients in two steps, through KYRKalinaLnFug and then
// KYRKalinaLnFugCoef.
class KYRKalinaLnStdStateFug : public KYRKalinaProperty {
public:
    KYRKalinaLnStdStateFug(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kLnStdStateFug) {}
};

class KYRKalinadVdTp : public KYRKalinaProperty {
public:
    KYRKalinadVdTp(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kdVdTp) {}
};

// Density of the root chosen under phase type 5, whatever phase type the caller has set.
class KYRKalinaStableDensity : public KYRKalinaProperty {
public:
    KYRKalinaStableDensity(TOVPropertyPackage* package, const std::string& name) : KYRKalinaProperty(package, name, kStableDensity) {}
};
