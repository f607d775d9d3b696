#pragma once
// Fugacity wrappers of the Peng-Robinson package: ln fugacities (with the
// volume-explicit derivative entry), ln activity coefficients and
// standard-state ln fugacities against the pure compounds, and ln phi with a
// solid carbon dioxide override.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

struct CubicEOSWorkspace;
class TovStdPengRobinsonZFactor;

// ln f_i = ln P + ln x_i + ln phi_i (kPa); x_i <= 1e-38 counts as ln 1e-38.
class TovStdPengRobinsonLnFug : public TOVProperty {
public:
    TovStdPengRobinsonLnFug(TOVPropertyPackage* package, const std::string& name);
    ~TovStdPengRobinsonLnFug() override;

    void Bind() override;
    double* CalculateVector() override;
    // At composition x, molar volume V and temperature T: ln f_i with their
    // T, V and amount derivatives (each output optional, one double per
    // compound, the amount derivatives one row per compound). The package is
    // left at that composition, T, phase type and a pressure of 1 kPa.
    void CalculateLnFugDerivatives(const double* composition, double molarVolume, double T, double* covolumeOut,
                                   int phaseTypeHint, int* phaseTypeOut, int configuration, double* zOut,
                                   double* dZdTOut, double* dZdVOut, double* dZdnOut, double* lnFugOut,
                                   double* dLnFugdTOut, double* dLnFugdVOut, double** dLnFugdnOut) override;

private:
    bool EnsureWorkspace(int n);

    TOVProperty* lnPhi_ = nullptr;
    TovStdPengRobinsonZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    TOVInteractionMatrix* kij_ = nullptr;
    int sqrtAcRow_ = kNotFound;
    int bRow_ = kNotFound;
    CubicEOSWorkspace* workspace_ = nullptr;
    int workspaceCount_ = -1;
    std::vector<double> sqrtA_, a_, b_, e_, t_, s_, m_, dN_;
};

// ln gamma_i = ln phi_i(mixture) - ln phi_i(pure i) at the same T, P and
// phase type. The package composition is moved through the pure compounds
// and restored.
class TovStdPengRobinsonLnActCoef : public TOVProperty {
public:
    TovStdPengRobinsonLnActCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateVector() override;

private:
    void Resize();

    TOVProperty* lnPhi_ = nullptr;
    std::vector<double> saved_, mixture_, unit_;
};

// ln f of each pure compound at the package T, P and phase type.
class TovStdPengRobinsonLnStdStateFug : public TOVProperty {
public:
    TovStdPengRobinsonLnStdStateFug(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateVector() override;

private:
    void Resize();

    TOVProperty* lnFug_ = nullptr;
    std::vector<double> saved_, unit_;
};

// ln phi of the Peng-Robinson class, except that a mixture rich in carbon
// dioxide below its sublimation line is given solid carbon dioxide's values.
class TovStdPengRobinsonBPALnFugCoef : public TOVProperty {
public:
    static constexpr double kTemperatureLimit = 216.56;

    TovStdPengRobinsonBPALnFugCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;

    // Last compound whose "CASN" is carbon dioxide's; -12321 when none.
    void FindCO2Index();
    int CO2Index() const { return co2Index_; }

private:
    TOVProperty* lnPhi_ = nullptr;
    int casRow_ = kNotFound;
    int co2Index_ = kNotFound;
    double temperatureLimit_ = kTemperatureLimit;
};
