#pragma once
// Liquid and vapour molar volume of an aqueous electrolyte: the
// volume-translated Peng-Robinson volume of the phase. Water and urea are
// located for the models that correct for them. The sour-water volume is
// this class under its own name.
#include <string>
#include <vector>

#include "properties/framework/ReactiveProperty.h"

class TovLemVolume : public ReactiveProperty {
public:
    TovLemVolume(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // All four: UpdateCompoundList, and the property counts as bound.
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateReactiveScalar() override;
    double* CalculateReactiveVector() override { return nullptr; }

    // Re-sizes the per-compound array and finds water and urea by "CASN"
    // (-12321 when absent; the last match wins).
    void UpdateCompoundList();
    int WaterIndex() const { return water_; }
    int UreaIndex() const { return urea_; }

protected:
    TOVProperty* translatedVolume_ = nullptr;
    int water_ = kNotFound;
    int urea_ = kNotFound;
    std::vector<double> perCompound_;

private:
    void CompoundListChanged();
};
