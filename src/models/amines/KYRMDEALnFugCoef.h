#pragma once
// ln phi of the MDEA package: Peng-Robinson for the vapour and out of range;
// in an aqueous MDEA liquid CO2 and H2S take ln phi from their solubility
// tables (isotherms grouped by the MDEA/water ratio).
#include <string>

#include "models/amines/SolubilityTable.h"
#include "properties/framework/TOVProperty.h"

class KYRMDEALnFugCoef : public TOVProperty {
public:
    KYRMDEALnFugCoef(TOVPropertyPackage* package, const std::string& name);
    ~KYRMDEALnFugCoef() override;

    void Bind() override;
    double* CalculateVector() override;

    // Fills both tables from the shipped isotherms; the CO2 table is built
    // at once, the H2S table again at its first evaluation.
    void FillTables();
    SolubilityTable& CO2Table() { return co2_; }
    SolubilityTable& H2STable() { return h2s_; }

private:
    void Evaluate();

    TOVProperty* pengRobinson_ = nullptr;
    SolubilityTable co2_, h2s_;
    bool co2Built_ = false, h2sBuilt_ = false;
    int casIndex_ = -12321;
};
