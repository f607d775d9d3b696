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

class KYRGasWaterLnFugCoef : public GasWaterKeyedProperty {
public:
    // zFactorName: the family's Z factor, looked up and not used.
    KYRGasWaterLnFugCoef(TOVPropertyPackage* package, const std::string& name,
                         const char* zFactorName = "KYRGasWaterZFactor");
    void Bind() override;
    double* CalculateVector() override;

protected:
    void OnKeysFound() override;

protected:
    TOVProperty* zFactor_ = nullptr;

private:
    const char* zFactorName_;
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

// The second generation's fugacity classes: the same model under its names,
// but a phase without a Z there (a vapour whose equation has no root, a
// liquid outside water's range) has no ln phi either, so that no flash
// answers it as a phase.
class KYRGasWaterMK2LnFugCoef : public KYRGasWaterLnFugCoef {
public:
    KYRGasWaterMK2LnFugCoef(TOVPropertyPackage* package, const std::string& name)
        : KYRGasWaterLnFugCoef(package, name, "KYRGasWaterMK2ZFactor")
    {
    }
    double* CalculateVector() override;
};

class KYRGasWaterMK2LnFug : public KValueLnFug {
public:
    KYRGasWaterMK2LnFug(TOVPropertyPackage* package, const std::string& name)
        : KValueLnFug(package, name, "KYRGasWaterMK2LnFugCoef")
    {
    }
};

class KYRGasWaterMK2LnStdStateFug : public KValueLnStdStateFug {
public:
    KYRGasWaterMK2LnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : KValueLnStdStateFug(package, name, "KYRGasWaterMK2LnFug")
    {
    }
};

class KYRGasWaterMK2LnActCoef : public KValueZeroLnActCoef {
public:
    using KValueZeroLnActCoef::KValueZeroLnActCoef;
};
