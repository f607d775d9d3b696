#pragma once
// Viscosity from the database's pure-compound coefficients. Liquids mix in
// ln viscosity with a ternary-form excess term from the attached three-pane
// matrix (normally KYRExcessViscosity1) and a built-in glycol-water term;
// gases mix by Wilke's rule with a dense-gas factor. Water comes from the
// water routines the package's option selects, else the DIPPR equations.
#include <string>
#include <vector>

#include "models/transport/TransportSupport.h"
#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVProperty.h"

class TovEmpirical1Viscosity : public TOVProperty {
public:
    TovEmpirical1Viscosity(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // Also fills the matrix: zero diagonal ("Main Diagonal") and zero for
    // every missing pair ("No estimation method").
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    int WaterIndex() const { return waterIndex_; }
    int GlycolIndex(int kind) const { return kind >= 0 && kind < 3 ? glycolIndex_[kind] : -12321; }
    // The glycol (tov::GlycolKind) that forms a water-glycol pair making up
    // at least 0.99 of the mixture, tried in the order triethylene,
    // diethylene, ethylene glycol; -1 when none.
    int FindGlycolWaterPair() const;
    // sum_i sum_j (a_ij + b_ij/T + c_ij/T^2) x_i^2 x_j from panes 0, 1, 2.
    double ExcessLnViscosity(const double* x, int n, double T) const;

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
        kLiqD,
        kLiqTmin,
        kLiqTmax,
        kTc,
        kPc,
        kMw,
        kRowCount
    };
    void RebuildCompoundMap();
    // False, with the message on the package, when a present compound lacks
    // a constant of the phase's form.
    bool HasWhatThePhaseReads(const double* x, int n, int phase, const tov::WaterMethod& method);
    double WaterViscosity(int phase, double T, double P, const tov::WaterMethod& method);

    int rows_[kRowCount];
    int casRow_ = -12321;
    int waterIndex_ = -12321;
    int glycolIndex_[3] = {-12321, -12321, -12321};
    bool steam97Package_ = false;
    // Kind of each compound: -1 ordinary, 3 water, else a tov::GlycolKind.
    std::vector<int> kind_;
    std::vector<double> mu_, mw_, tc_, pc_;
    WaterPropertyRecord water_;
    // What each phase's form reads of a present compound; the dense-gas
    // factor adds the critical point. Judged per phase, so that a compound
    // with the coefficients of one phase only still has that phase's value;
    // water (liquid, or pure vapour) and the glycols are the routines' own.
    RequiredConstants liquidNeeds_{"LiquidViscosityA", "LiquidViscosityB", "LiquidViscosityC", "LiquidViscosityD",
                                   "CriticalTemperature"};
    RequiredConstants gasNeeds_{"GasViscosityA", "GasViscosityB", "GasViscosityC", "GasViscosityTmax",
                                "MolecularWeight"};
    RequiredConstants denseGasNeeds_{"CriticalTemperature", "CriticalPressure"};
};
