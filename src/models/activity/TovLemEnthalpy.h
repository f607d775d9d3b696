#pragma once
// Enthalpy of an aqueous electrolyte liquid from ideal-gas enthalpies, heats
// of vaporisation and ionic heat capacities, scaled by the reactor's amount
// after reaction. The binding and the compound-list bookkeeping here also
// serve the sour-water enthalpy, which derives from this class.
#include <string>
#include <vector>

#include "properties/framework/ReactiveProperty.h"

class TovLemEnthalpy : public ReactiveProperty {
public:
    // Heat of vaporisation that stands for carbon dioxide's, kJ/kmol.
    static constexpr double kCarbonDioxideHeatOfVaporisation = 20295.259702199997;

    TovLemEnthalpy(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // Added or deleted: compound list and work array; exchanged or moved: compound list.
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Vapour: the ideal-gas enthalpy; liquid: the reactor's total amount
    // after reaction times sum x_i (h_ig,i - dHv_i).
    double CalculateReactiveScalar() override;
    double* CalculateReactiveVector() override { return nullptr; }

    // Carbon dioxide's index: the last compound whose "CASN" is "124-38-9",
    // -12321 when none.
    void UpdateCompoundList();
    int CarbonDioxideIndex() const { return carbonDioxide_; }

protected:
    void ResizeWorkArrays();

    TOVProperty* residualEnthalpy_ = nullptr;  // Peng-Robinson departure
    TOVProperty* idealGasEnthalpy_ = nullptr;
    TOVProperty* ionicHeatCapacity_ = nullptr;
    TOVProperty* heatOfVaporisation_ = nullptr;
    int carbonDioxide_ = kNotFound;
    // Receives the reactor's amounts after reaction.
    std::vector<double> reactorResult_;
};
