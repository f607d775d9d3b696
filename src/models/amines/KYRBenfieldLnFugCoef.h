#pragma once

// Fugacities of the hot potassium carbonate package. The vapour and any
// liquid without the carbonate chemistry are Peng-Robinson; a liquid of
// water, CO2 and K2CO3 is speciated by its one reaction, and CO2 then
// follows its Henry constant, water its vapour pressure and activity
// coefficient, the salt stays in the liquid and every other compound keeps
// its Peng-Robinson fugacity spread over the true amount.
#include <string>

#include "models/amines/BenfieldSpeciation.h"
#include "models/amines/KYRAminesLnFug.h"
#include "models/cubic/CubicLnFug.h"
#include "properties/framework/TOVProperty.h"

class KYRBenfieldLnFugCoef : public TOVProperty {
public:
    KYRBenfieldLnFugCoef(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    // Each notice finds the three compounds again and makes K2CO3 the only
    // key component; the cache is left to the package's counters.
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;

    void UpdateKeyComponent();
    const BenfieldCompounds& Compounds() const { return compounds_; }
    // The speciation of the last speciated liquid.
    const BenfieldSpeciationResult& LastSpeciation() const { return speciation_; }

private:
    void Evaluate(double* out, int n);

    TOVProperty* pengRobinson_ = nullptr;
    int casIndex_ = kNotFound;
    BenfieldCompounds compounds_;
    BenfieldSpeciationResult speciation_;
};

// ln f_i = ln P + ln x_i + ln phi_i on the carbonate ln phi.
class KYRBenfieldLnFug : public KYRAminesLnFug {
public:
    KYRBenfieldLnFug(TOVPropertyPackage* package, const std::string& name)
        : KYRAminesLnFug(package, name, "KYRBenfieldLnFugCoef")
    {
    }
};

// ln gamma_i = ln phi_i(mixture) - ln phi_i(pure i) on the carbonate ln phi.
class KYRBenfieldLnActCoef : public CubicLnActCoef {
public:
    KYRBenfieldLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : CubicLnActCoef(package, name, "KYRBenfieldLnFugCoef")
    {
    }
};

// The standard state of each compound is its pure liquid at its Antoine
// vapour pressure.
class KYRBenfieldLnStdStateFug : public CubicLnStdStateFug {
public:
    KYRBenfieldLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : CubicLnStdStateFug(package, name, "TovLnAntoine5VapourPressure")
    {
    }
};
