/*
 * Gives the properties of two equation families their own class names while keeping the work in
 * two bases. A leaf class adds only a constructor, which hands BWRZFactor a rule set or
 * BWRProperty a Kind. The siblings carry no rule set, so the BWR and BWRS leaves of one Kind run
 * the same code, and the core made by the package's Z factor decides which equation answers. That
 * Z factor has to be bound before the siblings have anything to compute from.
 */
#pragma once
// Property classes of the BWR (fitted light-compound rows) and BWRS
// (generalised correlation) families over the package's BWRMixtureCore. The
// Z-factor class creates the core while binding, feeds it the compounds and
// writes the default pair parameters, and destroys it; the siblings read the
// core from the package. The classes convert between the package's units
// (K, kPa, m3/kmol, kJ/kmol) and the core's English units.
#include <array>
#include <string>

#include "models/bwr/BWRMixtureCore.h"
#include "properties/framework/TOVProperty.h"

// What sets the two families apart.
struct BWRFamilyRules {
    int parameterMode;       // 1 fitted rows, 0 generalised
    const char* textPrefix;  // "KYR BWR" or "KYR BWRS"
    bool hydrogenPair;       // the hydrocarbon/H2 default of BWRS
};

// Defined in the source file; the extern declarations give these constants one shared instance,
// which the references in BWRZFactor rely on.
extern const BWRFamilyRules kBWRRules;
extern const BWRFamilyRules kBWRSRules;

// Besides its own value, this class carries the upkeep of the core: its compound callbacks mirror
// the package's list into it. A package has one slot for a core, so it should hold one bound Z
// factor.
class BWRZFactor : public TOVProperty {
public:
    BWRZFactor(TOVPropertyPackage* package, const std::string& name, const BWRFamilyRules& rules);
    // Empties the package's core slot if this instance was bound.
    ~BWRZFactor() override;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Solves for the molar volume and returns PV/(RT), or the undefined marker without a core or a
    // solution.
    double CalculateScalar() override;

private:
    // Looked up in the package at each call instead of being stored, so no pointer here can
    // outlive the core.
    BWRMixtureCore* Core() const;
    // Writes pair defaults only where the matrix has none, so values already set survive later
    // additions.
    void FillDefaultPairs();

    // A reference, so the rule set must outlive the object; the leaf classes pass the two global
    // sets.
    const BWRFamilyRules& rules_;
    // Rows of the numeric constants, valid after Bind and read for each added compound.
    int tcRow_ = kNotFound, pcRow_ = kNotFound, omegaRow_ = kNotFound, vcRow_ = kNotFound;
    // Coefficients A to E in this order, the order in which the core receives them.
    std::array<int, 5> idealGasCpRows_{kNotFound, kNotFound, kNotFound, kNotFound, kNotFound};
    // Family text tells hydrocarbons from the rest for the pair defaults; the CAS number singles
    // out partners such as nitrogen or water and also goes to the core.
    int familyIndex_ = kNotFound, casIndex_ = kNotFound;
};

// Sibling classes: one core routine at the package's state, converted.
class BWRProperty : public TOVProperty {
public:
    // The order matters: CalculateVector takes the kinds from kLnFugCoef up to, but not including,
    // kConstant as vectors. A new scalar kind belongs before kLnFugCoef, a new vector kind between
    // it and kConstant.
    enum Kind {
        kVolume, kEnthalpy, kEntropy, kCp, kCv, kdPdVt, kdVdTp, kIsothermalCompressibility, kSpeedOfSound,
        kLnFugCoef, kLnActCoef, kLnFug, kLnStdStateFug, kConstant
    };
    BWRProperty(TOVPropertyPackage* package, const std::string& name, Kind kind);
    void Bind() override;
    // For scalar kinds; a vector kind yields the undefined marker here.
    double CalculateScalar() override;
    // For vector kinds, one entry per compound. If the core has no solution, the entries are set
    // to the undefined marker instead of keeping the last state's numbers.
    double* CalculateVector() override;

private:
    // Takes T in R and P in psia, and returns package units.
    double Compute(BWRMixtureCore& core, double T, double P, const double* x, int phase);

    Kind kind_;
    // Set by Bind for kSpeedOfSound only; the other kinds leave them at kNotFound.
    int mwIndex_ = kNotFound, cpIndex_ = kNotFound, cvIndex_ = kNotFound;
};

class KYRBWRZFactor : public BWRZFactor {
public:
    KYRBWRZFactor(TOVPropertyPackage* package, const std::string& name) : BWRZFactor(package, name, kBWRRules) {}
};
class KYRBWRVolume : public BWRProperty {
public:
    KYRBWRVolume(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kVolume) {}
};
class KYRBWRLnFugCoef : public BWRProperty {
public:
    KYRBWRLnFugCoef(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kLnFugCoef) {}
};
class KYRBWREntropy : public BWRProperty {
public:
    KYRBWREntropy(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kEntropy) {}
};
class KYRBWREnthalpy : public BWRProperty {
public:
    KYRBWREnthalpy(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kEnthalpy) {}
};
class KYRBWRCp : public BWRProperty {
public:
    KYRBWRCp(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kCp) {}
};
class KYRBWRCv : public BWRProperty {
public:
    KYRBWRCv(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kCv) {}
};
class KYRBWRLnActCoef : public BWRProperty {
public:
    KYRBWRLnActCoef(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kLnActCoef) {}
};
class KYRBWRdPdVt : public BWRProperty {
public:
    KYRBWRdPdVt(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kdPdVt) {}
};
// Depends on the package's molecular weight, Cp and Cv properties as well as on the core, and is
// undefined if one of them is absent.
class KYRBWRSpeedOfSound : public BWRProperty {
public:
    KYRBWRSpeedOfSound(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kSpeedOfSound) {}
};
class KYRBWRIsothermalCompressibility : public BWRProperty {
public:
    KYRBWRIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kIsothermalCompressibility) {}
};
// Built from the same clamped coefficient that the kLnFugCoef classes return, so the two stay
// consistent.
class KYRBWRLnFug : public BWRProperty {
public:
    KYRBWRLnFug(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kLnFug) {}
};
class KYRBWRLnStdStateFug : public BWRProperty {
public:
    KYRBWRLnStdStateFug(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kLnStdStateFug) {}
};
// As kConstant it never consults the core and returns its stored scalar.
class KYRBWRPhaseId : public BWRProperty {
public:
    KYRBWRPhaseId(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kConstant) {}
};
// Gives the volume derivative divided by the volume, in 1/K, not the bare derivative.
class KYRBWRdVdTp : public BWRProperty {
public:
    KYRBWRdVdTp(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kdVdTp) {}
};
class KYRBWRStableDensity : public BWRProperty {
public:
    KYRBWRStableDensity(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kConstant) {}
};

// From here on the leaves repeat the set above for BWRS; this one alone passes a different
// argument, kBWRSRules.
class KYRBWRSZFactor : public BWRZFactor {
public:
    KYRBWRSZFactor(TOVPropertyPackage* package, const std::string& name) : BWRZFactor(package, name, kBWRSRules) {}
};
class KYRBWRSVolume : public BWRProperty {
public:
    KYRBWRSVolume(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kVolume) {}
};
class KYRBWRSLnFugCoef : public BWRProperty {
public:
    KYRBWRSLnFugCoef(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kLnFugCoef) {}
};
class KYRBWRSEntropy : public BWRProperty {
public:
    KYRBWRSEntropy(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kEntropy) {}
};
class KYRBWRSEnthalpy : public BWRProperty {
public:
    KYRBWRSEnthalpy(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kEnthalpy) {}
};
class KYRBWRSCp : public BWRProperty {
public:
    KYRBWRSCp(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kCp) {}
};
class KYRBWRSCv : public BWRProperty {
public:
    KYRBWRSCv(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kCv) {}
};
class KYRBWRSLnActCoef : public BWRProperty {
public:
    KYRBWRSLnActCoef(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kLnActCoef) {}
};
class KYRBWRSdPdVt : public BWRProperty {
public:
    KYRBWRSdPdVt(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kdPdVt) {}
};
class KYRBWRSSpeedOfSound : public BWRProperty {
public:
    KYRBWRSSpeedOfSound(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kSpeedOfSound) {}
};
class KYRBWRSIsothermalCompressibility : public BWRProperty {
public:
    KYRBWRSIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kIsothermalCompressibility) {}
};
class KYRBWRSLnFug : public BWRProperty {
public:
    KYRBWRSLnFug(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kLnFug) {}
};
class KYRBWRSLnStdStateFug : public BWRProperty {
public:
    KYRBWRSLnStdStateFug(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kLnStdStateFug) {}
};
class KYRBWRSPhaseId : public BWRProperty {
public:
    KYRBWRSPhaseId(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kConstant) {}
};
class KYRBWRSdVdTp : public BWRProperty {
public:
    KYRBWRSdVdTp(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kdVdTp) {}
};
// Returns its stored scalar, like the phase class of this family.
class KYRBWRSStableDensity : public BWRProperty {
public:
    KYRBWRSStableDensity(TOVPropertyPackage* package, const std::string& name) : BWRProperty(package, name, kConstant) {}
};

