#pragma once
// Light mole-fraction transport correlations: each compound's database
// correlation averaged by mole fraction, with no interaction terms, water
// cases or pressure correction. All three publish the per-compound values as
// their vector (viscosity: ln mu_i in non-vapour phases, mu_i in the vapour).
#include <string>

#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVProperty.h"

// Base of the three: compound notices keep the water index; the vector is
// the one the last scalar evaluation filled.
class TovEmpirical2Transport : public TOVProperty {
public:
    TovEmpirical2Transport(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;

    int WaterIndex() const { return waterIndex_; }

protected:
    void SetValue(int i, double v);
    // The entry of every present compound lacking a constant of needs
    // becomes the marker; false, with the message on the package, when one
    // does (the mixture then has no value).
    bool MarkLacking(RequiredConstants& needs, const double* x, int n);

    int casRow_ = -12321;
    int waterIndex_ = -12321;
};

// Conductivity, W/(m K): gas A + B T + C T^2; liquid A + B T' + C T'^2 or,
// for equation type 105, 10^(A + B (1 - T'/C)^(2/7)), T' = min(T, Tc).
class TovEmpirical2TConductivity : public TovEmpirical2Transport {
public:
    TovEmpirical2TConductivity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    enum Row : int { kMw, kZc, kTc, kVc, kPc, kLiqA, kLiqB, kLiqC, kLiqTmax, kGasA, kGasB, kGasC, kRowCount };
    int rows_[kRowCount];
    int eqTypeRow_ = -12321;
    int volumeIndex_ = -12321;
    RequiredConstants liquidNeeds_{"LiquidThermalConductivityA", "LiquidThermalConductivityB",
                                   "LiquidThermalConductivityC", "CriticalTemperature"};
    RequiredConstants gasNeeds_{"GasThermalConductivityA", "GasThermalConductivityB", "GasThermalConductivityC"};
};

// Viscosity, Pa s: gas sum x_i mu_i; liquid exp(sum x_i ln mu_i) with ln mu_i
// frozen above Tc.
class TovEmpirical2Viscosity : public TovEmpirical2Transport {
public:
    TovEmpirical2Viscosity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    enum Row : int {
        kLiqA,
        kLiqB,
        kLiqC,
        kLiqD,
        kLiqTmin,
        kLiqTmax,
        kGasA,
        kGasB,
        kGasC,
        kGasTmin,
        kGasTmax,
        kTc,
        kPc,
        kZc,
        kMw,
        kRowCount
    };
    int rows_[kRowCount];
    RequiredConstants liquidNeeds_{"LiquidViscosityA", "LiquidViscosityB", "LiquidViscosityC", "LiquidViscosityD",
                                   "CriticalTemperature"};
    RequiredConstants gasNeeds_{"GasViscosityA", "GasViscosityB", "GasViscosityC"};
};

// Liquid surface tension, N/m: sum x_i A_i (1 - T/B_i)^N_i; 0 unless the
// phase type is 1 (the vector then keeps its previous values).
class TovEmpirical2SurTen : public TovEmpirical2Transport {
public:
    TovEmpirical2SurTen(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    int rows_[5] = {-12321, -12321, -12321, -12321, -12321};
};
