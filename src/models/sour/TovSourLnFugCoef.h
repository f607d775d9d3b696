#pragma once
// Phase equilibrium of sour water (NH3, CO2, light gases and their ions in
// water): Peng-Robinson in the vapour; in a liquid gamma-phi with the Sander
// activity coefficients, Henry's-law forms for nitrogen, oxygen, ammonia and
// carbon dioxide, and charged compounds held in the first liquid.
#include <string>
#include <vector>

#include "models/sour/NonVolatileLnFugCoefProperty.h"

class TovSourLnFugCoef : public NonVolatileLnFugCoefProperty {
public:
    // Positions of the recognised compounds in the index table.
    enum Special : int {
        kWater,
        kAmmonia,
        kCarbonDioxide,
        kNitrogen,
        kOxygen,
        kPseudo39,
        kPseudo40,
        kPseudo38,
        kSpecialCount,
    };

    TovSourLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // All four rebuild the compound data.
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateReactiveVector() override;
    double CalculateReactiveScalar() override { return -12321.0; }

    // Flags and special indexes from the compounds' "CASN" and "ElectricCharge".
    void UpdateCompoundList();
    // Package index of a recognised compound; -12321 when absent.
    int SpecialIndex(Special s) const { return special_[s]; }

    // The CO2 Henry term: its water constant, mole-fraction weighted with
    // the ammonia constant when both solvents are present.
    static double CarbonDioxideLnHenry(double T, bool mixedSolvent, double xNH3, double xW);

private:
    void LiquidLnPhi(double* out, int n);

    TOVProperty* sander_ = nullptr;
    TOVProperty* pengRobinson_ = nullptr;
    int chargeIndex_ = kNotFound;
    int poyntingIndex_ = kNotFound;
    int vapourPressureIndex_ = kNotFound;
    int special_[kSpecialCount] = {kNotFound, kNotFound, kNotFound, kNotFound,
                                   kNotFound, kNotFound, kNotFound, kNotFound};
};

// ln gamma: Sander in the first liquid, Peng-Robinson in every other phase.
class TovSourLnActCoef : public ReactiveProperty {
public:
    TovSourLnActCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateReactiveVector() override;
    double CalculateReactiveScalar() override { return -12321.0; }

private:
    TOVProperty* sander_ = nullptr;
    TOVProperty* pengRobinson_ = nullptr;
};

// ln f = ln P + ln x + ln phi; ln 1e-38 alone for a compound at x <= 1e-38.
class TovSourLnFug : public ReactiveProperty {
public:
    TovSourLnFug(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateReactiveVector() override;
    double CalculateReactiveScalar() override { return -12321.0; }

protected:
    TOVProperty* lnFugCoef_ = nullptr;
};

// ln f of each pure compound at the package's T and P: the ln phi class
// evaluated at each unit composition in turn, the composition restored.
class TovSourLnStdStateFug : public ReactiveProperty {
public:
    TovSourLnStdStateFug(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateReactiveVector() override;
    double CalculateReactiveScalar() override { return -12321.0; }

protected:
    void ResizeWorkArrays();

    TOVProperty* lnFugCoef_ = nullptr;
    std::vector<double> saved_;
    std::vector<double> unit_;
};
