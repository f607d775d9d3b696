#pragma once
// The "KYRRefProp" property classes: each asks the outside reference-fluid
// library (see platform/RefPropLibrary.h) for one property of the package's
// state. Before every evaluation the library is configured for this
// package's compounds unless it already holds them. Without the library, or
// when a call reports an error, every result is -12321 (element-wise for the
// vector classes).
//
// State: T K, P kPa, mole fractions; library side D mol/L, energies J/mol,
// viscosity 1e-6 Pa s (returned in Pa s), conductivity W/(m K), surface
// tension N/m.
#include <cstdint>
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class KYRRefPropZFactor;

class KYRRefPropProperty : public TOVProperty {
public:
    enum Kind {
        kZFactor, kVolume, kEnthalpy, kEntropy, kCv, kCp, kdPdVt, kdVdTp, kSpeedOfSound, kIsothermalCompressibility,
        kViscosity, kThermalCond, kSurfaceTension, kLnFugCoef, kLnFug, kLnActCoef, kLnStdStateFug
    };
    static constexpr double kR = 8.31439;

    KYRRefPropProperty(TOVPropertyPackage* package, const std::string& name, Kind kind);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;
    double* CalculateVector() override;

    // The package serial the library's configuration is keyed on: unique per
    // Z-factor object, so two packages never share a configuration.
    uint64_t Serial() const { return serial_; }

protected:
    Kind kind_;

private:
    // Configures the library for this package when it holds another; false
    // when the library is not there to call.
    bool Prologue();
    KYRRefPropZFactor* Z() const;
    // D from the Z factor; false (result -12321) when Z is undefined.
    bool DensityFromZ(double& D);
    void Composition(double* z) const;
    int PhaseCode() const;
    void ResizeArrays();
    double* VectorResult(const double* values);

    uint64_t serial_ = 0;
    int zIndex_ = kNotFound, siblingIndex_ = kNotFound;
    int idealIndex_ = kNotFound;
    std::vector<double> liquid_, vapour_, saved_, mixture_, unit_;
};

#define TOV_REFPROP_CLASS(Name, KindValue)                                                                              \
    class Name : public KYRRefPropProperty {                                                                            \
    public:                                                                                                             \
        Name(TOVPropertyPackage* package, const std::string& name) : KYRRefPropProperty(package, name, KindValue) {} \
    };
TOV_REFPROP_CLASS(KYRRefPropZFactor, kZFactor)
TOV_REFPROP_CLASS(KYRRefPropVolume, kVolume)
TOV_REFPROP_CLASS(KYRRefPropEnthalpy, kEnthalpy)
TOV_REFPROP_CLASS(KYRRefPropEntropy, kEntropy)
TOV_REFPROP_CLASS(KYRRefPropCv, kCv)
TOV_REFPROP_CLASS(KYRRefPropCp, kCp)
TOV_REFPROP_CLASS(KYRRefPropdPdVt, kdPdVt)
TOV_REFPROP_CLASS(KYRRefPropdVdTp, kdVdTp)
TOV_REFPROP_CLASS(KYRRefPropSpeedOfSound, kSpeedOfSound)
TOV_REFPROP_CLASS(KYRRefPropIsothermalCompressibility, kIsothermalCompressibility)
TOV_REFPROP_CLASS(KYRRefPropViscosity, kViscosity)
TOV_REFPROP_CLASS(KYRRefPropThermalCond, kThermalCond)
TOV_REFPROP_CLASS(KYRRefPropSurfaceTension, kSurfaceTension)
TOV_REFPROP_CLASS(KYRRefPropLnFugCoef, kLnFugCoef)
TOV_REFPROP_CLASS(KYRRefPropLnFug, kLnFug)
TOV_REFPROP_CLASS(KYRRefPropLnActCoef, kLnActCoef)
TOV_REFPROP_CLASS(KYRRefPropLnStdStateFug, kLnStdStateFug)
#undef TOV_REFPROP_CLASS
