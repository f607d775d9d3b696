#pragma once
// Gas-water fugacities: an ideal-gas vapour; in the liquid only water is
// volatile (its fugacity the lower of a brine-corrected saturation fugacity
// and the water content of the gas), sodium chloride stays in the liquid and
// every other compound stays in the gas.
#include <string>
#include <vector>

#include "models/activity/KYRKValueLnFugCoef.h"
#include "models/gaswater/KYRGasWaterZFactor.h"
#include "properties/framework/TOVProperty.h"

// ln phi that keeps a compound out of the liquid (its negative keeps sodium
// chloride in it).
inline constexpr double kGasWaterExcludedLnPhi = 87.49823353;

// ln of the liquid water fugacity at T, P with sodium chloride at mole
// fraction xs (0 without it), less ln P.
double GasWaterLiquidWaterLnPhi(double T, double P, double xs, bool withSalt);

class KYRGasWaterLnFugCoef : public TOVProperty {
public:
    KYRGasWaterLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;

private:
    void Refresh();
    TOVProperty* zFactor_ = nullptr;  // looked up, not used
    GasWaterKeys keys_;
    std::vector<double> vapour_, liquid_;
};

// ln f and the pure-compound ln f: the K-value packages' classes over the
// gas-water ln phi.
class KYRGasWaterLnFug : public KValueLnFug {
public:
    KYRGasWaterLnFug(TOVPropertyPackage* package, const std::string& name)
        : KValueLnFug(package, name, "KYRGasWaterLnFugCoef")
    {
    }
};

class KYRGasWaterLnStdStateFug : public KValueLnStdStateFug {
public:
    KYRGasWaterLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : KValueLnStdStateFug(package, name, "KYRGasWaterLnFug")
    {
    }
};

// Activity coefficients: all ln gamma 0.
class KYRGasWaterLnActCoef : public KValueZeroLnActCoef {
public:
    using KValueZeroLnActCoef::KValueZeroLnActCoef;
};
