#pragma once
// The pieces an activity-coefficient package builds the liquid fugacity
// from: the standard-state fugacity (saturation fugacity times the Poynting
// factor), the saturation fugacity of each pure compound at its vapour
// pressure, the model-free ln phi of packages with a separate activity
// coefficient property, and the incompressible ideal-liquid reference
// fugacity (Raoult for condensable compounds, Henry for the light gases).
//
// The associated properties are read through the package's standard
// property association at bind time. A package lacking one gives -12321 in
// every entry instead of an evaluation.
#include <cstdint>
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

// ln f_i^std = ln Poy_i + ln f_i^sat, both evaluated with the package in the
// vapour phase type (restored afterwards).
class TovStandardStateLnFugacity : public TOVProperty {
public:
    TovStandardStateLnFugacity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    int lnPoyntingIndex_ = kNotFound;
    int lnSatFugacityIndex_ = kNotFound;
};

// ln f_k^sat: ln f_k of the package's LnFugacity property for pure k at
// P = BoundedExp(ln P_k^sat). The package composition, pressure and phase
// type are restored afterwards (their change counters move).
class TovStandardStateLnSatFugacity : public TOVProperty {
public:
    TovStandardStateLnSatFugacity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateVector() override;

private:
    void ResizeWork();

    int lnVaporPressureIndex_ = kNotFound;
    int lnFugacityIndex_ = kNotFound;
    std::vector<double> savedComposition_;
    std::vector<double> unitComposition_;
};

// ln phi_i = ln gamma_i + ln f_i^std - ln P (no Henry term).
class TovActivityLnFugacityCoefficient : public TOVProperty {
public:
    TovActivityLnFugacityCoefficient(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    int lnActivityIndex_ = kNotFound;
    int lnStandardStateIndex_ = kNotFound;
};

// ln H_i of "TovLnIncompressibleIdealHenryConstant" for a non-condensable
// compound, ln P_i^sat of "TovLnAntoine5VapourPressure" for the others.
// Depends on temperature and composition only.
class TovIdealIncompressibleLiquidLnFugacity : public TOVProperty {
public:
    TovIdealIncompressibleLiquidLnFugacity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;

private:
    void RefreshFlags();

    int vapourPressureIndex_ = kNotFound;
    int henryIndex_ = kNotFound;
    int casIndex_ = kNotFound;
    std::vector<uint8_t> nonCondensable_;
};
