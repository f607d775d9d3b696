#pragma once
// Thermal conductivity from the database's pure-compound coefficients (a
// Yaws-type liquid form per compound), water from the water routines.
// Liquids mix by Li's rule with critical volumes, gases by the Wassiljewa
// equation with Mason-Saxena coefficients plus the Stiel-Thodos dense-gas
// term.
#include <string>
#include <vector>

#include "models/transport/TransportSupport.h"
#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/TOVProperty.h"

class TovEmpirical1TConductivity : public TOVProperty {
public:
    // Liquid equation type of the log10 form A + B (1 - T/C)^(2/7).
    static constexpr int kLogarithmicLiquidForm = 105;

    TovEmpirical1TConductivity(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    // Reduced inverse conductivity 210 (Tc M^3 / Pc[bar]^4)^(1/6) of compound i.
    double Gamma(int i) const;
    // The Stiel-Thodos dense-gas term for reduced density rho_r = Vcm/V and
    // G = Gamma_m Zcm^5.
    static double DenseGasTerm(double reducedDensity, double G);

private:
    enum Row : int {
        kGasA,
        kGasB,
        kGasC,
        kGasTmin,
        kGasTmax,
        kLiqA,
        kLiqB,
        kLiqC,
        kLiqTmin,
        kLiqTmax,
        kTc,
        kPc,
        kVc,
        kZc,
        kMw,
        kRowCount
    };
    void RebuildWaterMap();
    double WaterConductivity(int phase, double T, double P, const tov::WaterMethod& method);

    int rows_[kRowCount];
    int eqTypeRow_ = -12321;
    int casRow_ = -12321;
    int volumeIndex_ = -12321;
    int waterIndex_ = -12321;
    bool steam97Package_ = false;
    std::vector<double> gamma_, k_;
    WaterPropertyRecord water_;
};

// Liquid surface tension: A (1 - T/B)^N per compound, water from the water
// routines when the package's option selects them, mole-fraction sum; 0 for
// any phase type but 1 and -12321 when the running sum turns negative.
// The vector holds the per-compound values.
class TovEmpirical1SurTen : public TOVProperty {
public:
    TovEmpirical1SurTen(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

private:
    void RebuildWaterMap();

    int aRow_ = -12321, bRow_ = -12321, nRow_ = -12321, tminRow_ = -12321, tmaxRow_ = -12321;
    int casRow_ = -12321;
    int waterIndex_ = -12321;
    bool steam97Package_ = false;
    WaterPropertyRecord water_;
};
