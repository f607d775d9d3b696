#pragma once
// Mean partial molar heat capacity of ions between 298.15 K and the state
// temperature by the Criss-Cobble correspondence principle, per compound
// (kJ/(kmol K)); 0 for every compound that is not an ion. The ion class
// comes from the compound's "ChemicalFamily" text.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class KYRCrissCobbleCp : public TOVProperty {
public:
    enum IonClass : int {
        kNotAnIon = 0,
        kSimpleCation = 1,
        kSimpleAnion = 2,
        kOxyAnion = 3,
        kAcidOxyAnion = 4,
    };

    KYRCrissCobbleCp(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;

    // One class per package compound from its family text (exact text).
    void BuildClassTable();
    static int ClassOfFamily(const std::string& family);
    // Cp of an ion of class k with absolute entropy S (kJ/(kmol K)) and
    // charge z at T; 0 for class 0 or at T no more than 0.01 K above 298.15 K.
    static double IonHeatCapacity(int k, double T, double S, int z);

private:
    int entropyRow_ = kNotFound;
    int chargeIndex_ = kNotFound;
    int familyIndex_ = kNotFound;
    std::vector<int> classes_;
};
