#pragma once
// Lem model of an aqueous system of light gases, NH3, CO2 and non-volatile
// species (ions, urea, biuret): an ideal-solution liquid whose nitrogen,
// oxygen, ammonia and carbon dioxide follow Henry's-law correlations and
// whose other volatile compounds follow their vapour pressures;
// non-volatile compounds are held in the first liquid by a fixed ln phi.
// The vapour is an ideal gas. T in K, P in kPa.
#include <string>

#include "models/sour/NonVolatileLnFugCoefProperty.h"
#include "models/sour/TovSourLnFugCoef.h"

class TovLemLnFugCoef : public NonVolatileLnFugCoefProperty {
public:
    enum Special : int {
        kWater, kAmmonia, kCarbonDioxide, kUrea, kBiuret, kNitrogen, kOxygen,
        kPseudo39, kPseudo40, kPseudo38, kSpecialCount
    };

    TovLemLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateReactiveVector() override;
    double CalculateReactiveScalar() override { return -12321.0; }

    // Flags (urea, biuret and charged compounds) and special indexes.
    void UpdateCompoundList();
    int SpecialIndex(Special s) const { return special_[s]; }

    // v beyond +-145 bent into (145, 150) and (-150, -145).
    static double Soften(double v);

private:
    TOVProperty* poynting_ = nullptr;
    TOVProperty* vapourPressure_ = nullptr;
    int casIndex_ = kNotFound;
    int chargeIndex_ = kNotFound;
    int special_[kSpecialCount];
};

// 0 in the liquid, the Peng-Robinson ln gamma in any other phase.
class TovLemLnActCoef : public ReactiveProperty {
public:
    using ReactiveProperty::ReactiveProperty;
    void Bind() override;
    double* CalculateReactiveVector() override;
    double CalculateReactiveScalar() override { return -12321.0; }

private:
    TOVProperty* pengRobinson_ = nullptr;
};

// ln f from the Lem ln phi.
class TovLemLnFug : public TovSourLnFug {
public:
    using TovSourLnFug::TovSourLnFug;
    void Bind() override;
};

// ln f of each pure compound from the Lem ln phi.
class TovLemLnStdStateFug : public TovSourLnStdStateFug {
public:
    using TovSourLnStdStateFug::TovSourLnStdStateFug;
    void Bind() override;
};
