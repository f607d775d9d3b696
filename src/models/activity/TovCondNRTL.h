#pragma once
// NRTL applied to every compound as condensable: no Henry terms, the vapour
// pressure as standard state. Panes as in the NRTL liquid (0 a, 1 b, 2 c,
// 3 alpha; tau_ij = a_ij + b_ij/T + c_ij ln T).
#include <memory>
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovStandardUNIFAC;

// ln gamma; missing pairs fitted to UNIFAC (or 0) when compounds are added.
class TovCondNRTLLnGamma : public TOVProperty {
public:
    TovCondNRTLLnGamma(TOVPropertyPackage* package, const std::string& name);
    ~TovCondNRTLLnGamma() override;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    int Invalidate() override;
    double* CalculateVector() override;

protected:
    // ln gamma into out; false when the package state cannot be read.
    bool LnGamma(double* out);
    TOVProperty* vapourPressure_ = nullptr;

private:
    void Refresh();
    void FillPairDefault(int i, int j, int k);

    int structureIndex_ = kNotFound;
    std::unique_ptr<TovStandardUNIFAC> estimator_;
    int n_ = 0;
    std::vector<std::vector<double>> panes_ = std::vector<std::vector<double>>(4);
    std::vector<double> tau_, G_;
};

// ln phi_i = ln gamma_i + ln Psat_i - ln P, clamped.
class TovCondNRTLLnFugCoef : public TovCondNRTLLnGamma {
public:
    using TovCondNRTLLnGamma::TovCondNRTLLnGamma;
    double* CalculateVector() override;
};

// Scalar mixing functions of the package's liquid read straight from the
// matrix (diagonal entries as stored); missing entries become 0.
class CondNRTLMixingFunction : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int) override {}
    void OnCompoundsExchanged(int, int) override {}
    void OnCompoundMoved(int, int) override {}

protected:
    // sum_i x_i C_i / (S_i + guard), or with derivative = true the
    // temperature derivative of sum_i x_i C_i / S_i.
    double Evaluate(double guard, bool derivative) const;
};

// Excess enthalpy, kJ/kmol: -8.31439 T^2 d/dT (gE/RT).
class TovCondNRTLHE : public CondNRTLMixingFunction {
public:
    using CondNRTLMixingFunction::CondNRTLMixingFunction;
    double CalculateScalar() override;
};

// sum_i x_i C_i / (S_i + 1e-38) in the units of the matrix, 0 without compounds.
class TovCondNRTLExcessVolume : public CondNRTLMixingFunction {
public:
    using CondNRTLMixingFunction::CondNRTLMixingFunction;
    double CalculateScalar() override;
};

// The same without the guard term.
class TovCondNRTLExcessViscosity : public CondNRTLMixingFunction {
public:
    using CondNRTLMixingFunction::CondNRTLMixingFunction;
    double CalculateScalar() override;
};
