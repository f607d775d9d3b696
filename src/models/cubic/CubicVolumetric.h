#pragma once
// Volumetric properties of a cubic phase formed from its Z factor's results:
// molar volume, (dP/dV)_T, the isothermal compressibility, the speed of
// sound, (1/V)(dV/dT)_P and a simple phase identity. A state without a root
// above the covolume (Z <= B) gives -12321 for the derivatives.
#include <string>
#include <utility>

#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicZFactor.h"
#include "properties/framework/TOVProperty.h"

// V = Z R T / P in m3/kmol, plus sum x_i c_i for a family with a volume
// translation (in its own class when the family says so).
class CubicVolume : public TOVProperty {
public:
    CubicVolume(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);
    void Bind() override;
    double CalculateScalar() override;

protected:
    // The family's evaluation on the Z factor of the named class.
    CubicVolume(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                std::string zClass);

    bool translated_ = false;

private:
    const CubicFamilySpec& family_;
    std::string zClass_;
    int zIndex_ = kNotFound;
    int translationRow_ = kNotFound;
};

class CubicTranslatedVolume : public CubicVolume {
public:
    CubicTranslatedVolume(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
        : CubicVolume(package, name, family)
    {
        translated_ = true;
    }
};

// Base of the classes that read the family's Z factor.
class CubicZReader : public TOVProperty {
public:
    CubicZReader(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);
    void Bind() override;

protected:
    // The family's evaluation on the Z factor of the named class.
    CubicZReader(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                 std::string zClass);

    struct State {
        bool valid = false;
        double Z = 0.0, a = 0.0, b = 0.0, A = 0.0, B = 0.0, T = 0.0, P = 0.0, V = 0.0;
    };
    // Z and the per-kmol mixture parameters at the package state.
    State Read();
    // The same of root Z of mixture parameters scaled by composition sum E.
    static State MakeState(double Z, double amix, double bmix, double A, double B, double E, double T, double P);
    double ZDerivative(const State& s, double dA, double dB) const;

    const CubicFamilySpec& family_;
    std::string zClass_;
    CubicZFactor* zFactor_ = nullptr;
};

class CubicdPdVt : public CubicZReader {
public:
    using CubicZReader::CubicZReader;
    double CalculateScalar() override;
    // CalculateScalar's value for a pure compound of this object's Z factor
    // at T and P (its PureCompound), the package state left alone.
    double PureValue(const CubicZFactor::PureCompound& p, double T, double P) const;
    const CubicZFactor* ZFactor() const { return zFactor_; }

private:
    double Value(const State& s) const;
};

// -(1/V)(dV/dP)_T = 1/P - (dZ/dP)_T / Z, in 1/kPa.
class CubicIsothermalCompressibility : public CubicZReader {
public:
    using CubicZReader::CubicZReader;
    double CalculateScalar() override;
};

// (1/V)(dV/dT)_P in 1/K.
class CubicdVdTp : public CubicZReader {
public:
    using CubicZReader::CubicZReader;
    void Bind() override;
    double CalculateScalar() override;

protected:
    // On the Z factor and thermal class named.
    CubicdVdTp(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
               std::string zClass, std::string thermalClass)
        : CubicZReader(package, name, family, std::move(zClass)), thermalClass_(std::move(thermalClass))
    {
    }

private:
    std::string thermalClass_;
    TOVProperty* thermal_ = nullptr;
};

// 1 when A/B >= 5.87736 and Z < 3.951372 B, else 0; evaluated at every call.
class CubicPhaseId : public CubicZReader {
public:
    using CubicZReader::CubicZReader;
    double CalculateScalar() override;
};

// c = sqrt(-1000 (Cp/Cv) V^2 (dP/dV)_T / MW) in m/s from the package's total
// Cp, Cv and molecular weight and the family's volume and (dP/dV)_T; -12321
// when an input is missing or the radicand is not positive.
class CubicSpeedOfSound : public TOVProperty {
public:
    static constexpr int kCpId = 10;
    static constexpr int kCvId = 11;
    static constexpr int kMolecularWeightId = 0;

    // preferredVolume: a volume class taken before the family's own when the
    // package has it (a translated volume).
    CubicSpeedOfSound(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                      const char* preferredVolume = nullptr);
    void Bind() override;
    double CalculateScalar() override;

    int VolumeIndex() const { return volumeIndex_; }
    int DPdVIndex() const { return dPdVIndex_; }

private:
    void ResolveStandardIndexes();

    const CubicFamilySpec& family_;
    const char* preferredVolume_;
    int volumeIndex_ = kNotFound;
    int dPdVIndex_ = kNotFound;
    int cpIndex_ = kNotFound;
    int cvIndex_ = kNotFound;
    int mwIndex_ = kNotFound;
};
