#pragma once
// Viscosity by the TRAPP corresponding-states method (TRAPPViscosityModel).
// With a glycol present, water and the glycols form an aqueous part that
// "TovEmpirical1Viscosity" evaluates alone, blended in ln viscosity with the
// model's value of the rest.
#include <memory>
#include <string>
#include <vector>

#include "models/transport/TRAPPViscosityModel.h"
#include "properties/framework/TOVProperty.h"

class KYRTRAPPViscosity : public TOVProperty {
public:
    KYRTRAPPViscosity(TOVPropertyPackage* package, const std::string& name);
    ~KYRTRAPPViscosity() override;

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    void RebuildModel();
    const TRAPPViscosityModel* Model() const { return model_.get(); }
    int WaterIndex() const { return waterIndex_; }
    // tov::GlycolKind order: ethylene, diethylene, triethylene glycol.
    int GlycolIndex(int kind) const { return kind >= 0 && kind < 3 ? glycolIndex_[kind] : -12321; }

private:
    void Unprepare();
    bool IsAqueous(int i) const;
    double MolarDensity() const;

    bool prepared_ = false;
    TOVProperty* massDensity_ = nullptr;
    TOVProperty* molecularWeight_ = nullptr;
    std::unique_ptr<TRAPPViscosityModel> model_;
    int glycolIndex_[3] = {-12321, -12321, -12321};
    int waterIndex_ = -12321;
    int empiricalIndex_ = -12321;
    std::vector<double> x_, part_;
};
