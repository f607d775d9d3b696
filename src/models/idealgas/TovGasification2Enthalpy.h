#pragma once
// Second generation of the gasification thermal classes: compounds that the
// package's formation data know take their enthalpy, entropy and heat
// capacity from those data in every phase; the others keep the first
// generation's rules. The formation classes give per-compound ideal-gas
// enthalpies and Gibbs energies of formation from the same data.
#include <string>
#include <vector>

#include "models/gaswater/gasification/FormationData.h"
#include "models/idealgas/TovGasificationEnthalpy.h"

class TovGasification2ThermalBase : public TovGasificationThermalBase {
public:
    double CalculateScalar() override;
    // Index of compound i in the formation data; -12321 when absent.
    int FormationIndex(int i) const
    {
        return i >= 0 && i < static_cast<int>(index_.size()) ? index_[static_cast<size_t>(i)] : kNotFound;
    }

protected:
    TovGasification2ThermalBase(TOVPropertyPackage* package, const std::string& name, Kind kind,
                                const char* nasaClass)
        : TovGasificationThermalBase(package, name, kind, nasaClass)
    {
    }
    void PrepareExtraTables() override;
    const FormationData* Data() const;
    // Value of compound i, in the data at index k, in a condensed phase.
    double CondensedDataValue(const FormationData& data, int i, int k, double T) const;

    std::vector<int> index_;
};

// Creates the package's formation data when bound and releases them when destroyed.
class TovGasification2Enthalpy : public TovGasification2ThermalBase {
public:
    TovGasification2Enthalpy(TOVPropertyPackage* package, const std::string& name)
        : TovGasification2ThermalBase(package, name, kEnthalpyKind, "TOVNASAEnthalpy")
    {
    }
    ~TovGasification2Enthalpy() override;
    void Bind() override;

private:
    const PackageModelCore* created_ = nullptr;
};

class TovGasification2Entropy : public TovGasification2ThermalBase {
public:
    TovGasification2Entropy(TOVPropertyPackage* package, const std::string& name)
        : TovGasification2ThermalBase(package, name, kEntropyKind, "TOVNASAEntropy")
    {
    }
};

class TovGasification2Cp : public TovGasification2ThermalBase {
public:
    TovGasification2Cp(TOVPropertyPackage* package, const std::string& name)
        : TovGasification2ThermalBase(package, name, kCpKind, "TOVNASACp")
    {
    }
};

class TovGasification2Cv : public TovGasificationCv {
public:
    using TovGasificationCv::TovGasificationCv;
};

// Formation enthalpy (Ighf) or Gibbs energy (Iggf) per compound: the
// formation data's value for compounds they know, the polynomial class's
// entry for the others; the scalar is the mole-fraction sum.
class TovGasification2FormationBase : public TOVProperty {
public:
    ~TovGasification2FormationBase() override;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;
    double* CalculateVector() override;

protected:
    TovGasification2FormationBase(TOVPropertyPackage* package, const std::string& name, const char* polyClass,
                                  bool gibbs)
        : TOVProperty(package, name), polyClass_(polyClass), gibbs_(gibbs)
    {
    }

private:
    const char* polyClass_;
    bool gibbs_;
    TOVPropertyPackage* owner_ = nullptr;
    int casRow_ = kNotFound;
    TOVProperty* poly_ = nullptr;
    std::vector<int> index_;
    bool tablesReady_ = false;
};

class TovGasification2Ighf : public TovGasification2FormationBase {
public:
    TovGasification2Ighf(TOVPropertyPackage* package, const std::string& name)
        : TovGasification2FormationBase(package, name, "TOVPolyIghf", false)
    {
    }
};

class TovGasification2Iggf : public TovGasification2FormationBase {
public:
    TovGasification2Iggf(TOVPropertyPackage* package, const std::string& name)
        : TovGasification2FormationBase(package, name, "TOVPolyIggf", true)
    {
    }
};
