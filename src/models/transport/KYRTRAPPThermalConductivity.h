#pragma once
// Thermal conductivity by the TRAPP corresponding-states model
// (TRAPPConductivityModel), with a correction for liquid water-glycol pairs.
#include <memory>
#include <string>
#include <vector>

#include "models/transport/TRAPPConductivityModel.h"
#include "properties/framework/TOVProperty.h"

class KYRTRAPPThermalConductivity : public TOVProperty {
public:
    KYRTRAPPThermalConductivity(TOVPropertyPackage* package, const std::string& name);
    ~KYRTRAPPThermalConductivity() override;

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    void RebuildModel();
    void RebuildGlycolWaterMap();
    // Whether water and one glycol make up at least 0.99 of the mixture:
    // code 1 triethylene, 2 diethylene, 3 ethylene glycol (tried in that
    // order), 0 for none; glycol receives its compound index.
    bool FindGlycolWaterPair(int& code, int& glycol) const;
    double GlycolWater(int i, int j) const;
    const TRAPPConductivityModel* Model() const { return model_.get(); }

private:
    void Unprepare();

    bool prepared_ = false;
    TOVProperty* massDensity_ = nullptr;
    TOVProperty* molecularWeight_ = nullptr;
    std::unique_ptr<TRAPPConductivityModel> model_;
    std::vector<double> glycolWater_;  // glycolWaterSize_ squared, row-major
    int water_ = -12321, ethyleneGlycol_ = -12321, diethyleneGlycol_ = -12321, triethyleneGlycol_ = -12321;
    int casIndex_ = -12321;
    int glycolWaterSize_ = 0;
};
