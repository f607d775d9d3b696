#pragma once
// ln phi of the MDEA package: Peng-Robinson for the vapour and out of range;
// in an aqueous MDEA liquid CO2 and H2S take ln phi from their solubility
// tables (isotherms grouped by the MDEA/water ratio).
#include <string>

#include "models/amines/SolubilityTable.h"
#include "models/amines/AcidGasSolubilityLnFugCoef.h"

class KYRMDEALnFugCoef : public AcidGasSolubilityLnFugCoef {
public:
    KYRMDEALnFugCoef(TOVPropertyPackage* package, const std::string& name);
    ~KYRMDEALnFugCoef() override;

    SolubilityTable& CO2Table() { return co2_; }
    SolubilityTable& H2STable() { return h2s_; }

protected:
    // Fills both tables from the shipped isotherms; the CO2 table is built
    // at once, the H2S table again at its first evaluation.
    void FillData() override;
    bool HoldsDataAmine(const AcidGasLiquid& liquid) const override { return liquid.xMDEA > 0.001; }
    void EvaluateGases(const AcidGasLiquid& liquid, double* out, int n) override;

private:
    SolubilityTable co2_, h2s_;
    bool co2Built_ = false, h2sBuilt_ = false;
};
