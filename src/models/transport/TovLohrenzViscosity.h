#pragma once
// Transport properties from critical constants, for packages whose database
// has no transport coefficients:
// - TovLohrenzViscosity: Stiel-Thodos dilute-gas viscosities mixed and
//   density-corrected by Lohrenz-Bray-Clark, water blended in by
//   mole-fraction-weighted logarithms;
// - TovHaddenSurfaceTension: mole-fraction sum of Brock-Bird values;
// - TovAPINonPolarTCond: API liquid and gas conductivities, liquids mixed by
//   Li's rule, gases by the Wassiljewa equation (Lindsay-Bromley).
#include <string>
#include <vector>

#include "compounds/TOVSimpleEstimator.h"
#include "models/transport/TransportSupport.h"
#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVProperty.h"

// Compound-list handling shared by the three: water by CAS number, the
// package's water-method option re-read on every notice.
class TovCriticalStatesTransport : public TOVProperty {
public:
    TovCriticalStatesTransport(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

    int WaterIndex() const { return waterIndex_; }

protected:
    void BindCommon();
    // Called after every compound-list change.
    virtual void CompoundsChanged() {}

    int casRow_ = -12321;
    int waterIndex_ = -12321;
    bool steam97Package_ = false;
    WaterPropertyRecord water_;
};

class TovLohrenzViscosity : public TovCriticalStatesTransport {
public:
    // Every compound but water enters the dilute-gas and critical sums.
    TovLohrenzViscosity(TOVPropertyPackage* package, const std::string& name)
        : TovCriticalStatesTransport(package, name)
    {
        RequireConstants({"CriticalTemperature", "CriticalPressure", "CriticalVolume", "MolecularWeight"});
    }
    void Bind() override;
    double CalculateScalar() override;

private:
    // The dilute-gas viscosity of a compound at T, kept with what it was
    // made from: the vapour and liquid of one flash read it at the same T.
    struct DiluteViscosity {
        double T = -1.0, M = -1.0, Tc = -1.0, Pc = -1.0, mu = 0.0;
    };
    double Dilute(int i, double T, double M, double Tc, double Pc);

    TovStielThodosGasViscosity stielThodos_;
    int volumeIndex_ = -12321;
    int tcRow_ = -12321, pcRow_ = -12321, vcRow_ = -12321, mwRow_ = -12321;
    std::vector<DiluteViscosity> dilute_;
};

class TovHaddenSurfaceTension : public TovCriticalStatesTransport {
public:
    TovHaddenSurfaceTension(TOVPropertyPackage* package, const std::string& name)
        : TovCriticalStatesTransport(package, name)
    {
    }
    void Bind() override;
    double CalculateScalar() override;

private:
    TovBrockBirdSurfaceTension brockBird_;
    int tcRow_ = -12321, pcRow_ = -12321, tbRow_ = -12321;
    // What the Brock-Bird estimate of a present compound reads (water with a
    // water option aside): without it the sum would leave the compound out.
    RequiredConstants needs_{"NormalBoilingPoint", "CriticalTemperature", "CriticalPressure"};
};

// Evaluates the package's IdealGasCp at each pure compound in the vapour and
// restores the composition in every phase: the package's composition counter
// moves, so properties cached against the composition, this one included,
// recompute on their next call.
// Both phases read the molecular weight and critical temperature; the gas
// also the critical pressure and boiling point (Sutherland constant), the
// liquid the standard liquid density (volume fractions).
class TovAPINonPolarTCond : public TovCriticalStatesTransport {
public:
    TovAPINonPolarTCond(TOVPropertyPackage* package, const std::string& name)
        : TovCriticalStatesTransport(package, name)
    {
        RequireConstants({"MolecularWeight", "CriticalTemperature"});
    }
    void Bind() override;
    double CalculateScalar() override;
    void ResizeWorkArrays();

    int WorkSize() const { return workSize_; }

protected:
    void CompoundsChanged() override { ResizeWorkArrays(); }

private:
    double WaterConductivity(int phase, double T, double P, const tov::WaterMethod& method);

    TovAPIp12B1p5 gasConductivity_;
    TovAPIp12A1p2 liquidConductivity_;
    TovStielThodosGasViscosity stielThodos_;
    int mwRow_ = -12321, densityRow_ = -12321, tcRow_ = -12321, pcRow_ = -12321, tbRow_ = -12321;
    int idealGasCpIndex_ = -12321;
    RequiredConstants gasNeeds_{"CriticalPressure", "NormalBoilingPoint"};
    RequiredConstants liquidNeeds_{"StandardLiquidDensity"};
    std::vector<double> k_, mu_, s_, a_, saved_, unit_;
    int workSize_ = -12321;
    // (M_j / M_i)^0.75 of the gas mixing rule: the weights change only with
    // the constants, so every read at a new state does not take n^2 powers.
    std::vector<double> weightRatio_, weightRatioOf_;
    int weightRatioCount_ = -1;
};
