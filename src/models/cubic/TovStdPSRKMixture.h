#pragma once
// Mixture parameters of the predictive SRK: the attraction a from the UNIFAC
// excess Gibbs energy (first-order modified Huron-Vidal, q1 = -0.64663) with
// the per-compound a_i(T) of a Mathias-Copeman alpha, and the linear
// co-volume b. The a property owns the UNIFAC model, whose compound list
// mirrors the package's.
#include <memory>
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovStandardUNIFAC;

class TovStdPSRKa : public TOVProperty {
public:
    static constexpr double kQ1 = -0.64663;
    static constexpr double kOmegaA = 0.42748;
    static constexpr const char* kMissingUnifacText = "StandardUNIFAC data could not be loaded";

    TovStdPSRKa(TOVPropertyPackage* package, const std::string& name);
    ~TovStdPSRKa() override;

    void Bind() override;
    // Writes the built-in constants of the 32 table compounds, "SRK_ac", and
    // appends the compound to the UNIFAC list.
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // The mixture a at the package state, recomputed at every call; -12321
    // without a loaded UNIFAC model (logged once as a warning).
    double CalculateScalar() override;
    // a_i(T) = ac_i f^2; f = 1 + c1 d + c2 d^2 + c3 d^3 below Tc, 1 + c1 d from it on.
    double* CalculateVector() override;

    bool HasModel() const { return unifac_ != nullptr; }
    // ln gamma of the latest mixture evaluation (also named result 0 "gamma").
    const double* LnGamma() const { return lnGamma_.empty() ? nullptr : lnGamma_.data(); }

private:
    void RebuildCompoundList();
    void Coefficients(int i, double& c1, double& c2, double& c3) const;

    std::unique_ptr<TovStandardUNIFAC> unifac_;
    int tcRow_ = kNotFound, pcRow_ = kNotFound, omegaRow_ = kNotFound, acRow_ = kNotFound;
    int mcRows_[3] = {kNotFound, kNotFound, kNotFound};
    int structureRow_ = kNotFound, casRow_ = kNotFound;
    std::vector<double> lnGamma_;
    TOVProperty* b_ = nullptr;
    bool warned_ = false;
};

class TovStdPSRKb : public TOVProperty {
public:
    static constexpr double kOmegaB = 0.08664;

    TovStdPSRKb(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    // "SRK_b" = Omega_b R Tc / Pc of the new compound.
    void OnCompoundAdded(int index) override;
    // sum x_i b_i, at every call.
    double CalculateScalar() override;
    // The b_i.
    double* CalculateVector() override;

private:
    int tcRow_ = kNotFound, pcRow_ = kNotFound, bRow_ = kNotFound;
};
