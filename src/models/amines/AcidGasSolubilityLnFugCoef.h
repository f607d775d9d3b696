#pragma once
// Base of the ln phi classes that take the acid gases of an aqueous amine
// liquid from solubility data and every other value from Peng-Robinson:
// binding (look-ups, the data filled once, primary capability cleared, one
// liquid phase for the flash), the cache on the four package counters and
// the Peng-Robinson fill before the model writes its gases.
#include <string>

#include "models/amines/AcidGasLiquidScan.h"
#include "properties/framework/TOVProperty.h"

class AcidGasSolubilityLnFugCoef : public TOVProperty {
public:
    using TOVProperty::TOVProperty;

    void Bind() override;
    double* CalculateVector() override;
    // Whether a liquid of composition x is in the acid-gas range and holds
    // the model's own amine, where it takes its gases from the data; out of
    // it they keep the Peng-Robinson ln phi.
    bool InAcidGasRange(const double* x);

protected:
    // Fills the curves or tables; runs once, at binding.
    virtual void FillData() = 0;
    // Whether a liquid in the acid-gas range holds enough of the amine the
    // data were measured in.
    virtual bool HoldsDataAmine(const AcidGasLiquid& liquid) const = 0;
    // Writes ln phi of CO2 and H2S of a liquid in range and holding the
    // amine into out (n entries, holding the Peng-Robinson values).
    virtual void EvaluateGases(const AcidGasLiquid& liquid, double* out, int n) = 0;
    // ln phi of a gas from y = ln(p/x), clamped with the process-wide limits.
    double GasLnPhi(double y, double secondVirial) const;

private:
    void Evaluate();

    TOVProperty* pengRobinson_ = nullptr;
    int casIndex_ = -12321;
};
