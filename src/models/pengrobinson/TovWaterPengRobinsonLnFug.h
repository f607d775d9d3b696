#pragma once
// Fugacity wrappers of the water Peng-Robinson family: ln fugacities, ln
// activity coefficients against the pure compounds and standard-state ln
// fugacities. The last two move the package composition through the pure
// compounds and restore it on every way out.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

// ln f_i = ln P + ln x_i + ln phi_i (kPa); x_i <= 1e-38 counts as ln 1e-38.
class TovWaterPengRobinsonLnFug : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* lnPhi_ = nullptr;
};

// ln gamma_i = ln phi_i(mixture) - ln phi_i(pure i).
class TovWaterPengRobinsonLnActCoef : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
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
class TovWaterPengRobinsonLnStdStateFug : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateVector() override;

private:
    void Resize();
    TOVProperty* lnFug_ = nullptr;
    int lnFugIndex_ = kNotFound;
    std::vector<double> saved_, unit_;
};
