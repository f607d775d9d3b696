#pragma once
// Liquid molar volume from pure-compound saturated densities (Yaws form of
// the Rackett equation; water by its saturated-density auxiliary equation),
// ideal mixing, an optional binary excess volume and the COSTALD
// compressed-liquid correction; with the compressibility-factor wrappers
// Z = P V / (R T) of a volume property.
#include <string>
#include <vector>

#include "models/transport/KYRSimpleExcessVolume.h"
#include "models/transport/TransportSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVProperty.h"

// COSTALD saturation pressure of a (pseudo-)compound, kPa.
double CostaldSaturationPressure(double T, double Tc, double Pc, double omega);
// COSTALD B parameter, kPa; -12321 when T > Tc.
double CostaldB(double T, double Tc, double Pc, double omega);

class TovRackettVolume : public TOVProperty {
public:
    // Ideal-gas density of water at 101.325 kPa times T: 18.015 x 101.325 / 8.31439.
    static constexpr double kWaterGasDensityT = 219.54345117320696;
    // Distance below each compound's Rackett Tc at which its density is frozen.
    static constexpr double kTcMargin = 0.0001;

    TovRackettVolume(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;
    double CalculateScalarDT() override;
    double* CalculateVector() override;
    int Invalidate() override;

    int WaterIndex() const { return waterIndex_; }
    // Pure saturated-liquid density of compound i at T, kg/m3, and its volume
    // MW_i / rho_i, m3/kmol, at the package's phase type; -12321 for a
    // compound without the constants its correlation reads.
    double PureDensity(int i, double T) const;
    double PureVolume(int i, double T) const;
    // CalculateScalar's value at composition x (one value per compound of
    // the package state), T, P and phase type, the package state and this
    // object's results left as they are: fits of pure compounds at reference
    // states read it without moving the package.
    double VolumeAt(const double* x, double T, double P, int phaseType);

private:
    double PureDensity(int i, double T, int phaseType) const;
    double PureVolume(int i, double T, int phaseType) const;
    enum Row : int { kA, kB, kN, kTcRackett, kMw, kTc, kPc, kOmega, kRowCount };
    void RebuildCompoundArrays();
    void RescanWater();
    // Whether compound i has what its pure density reads (water takes its
    // own equation and needs only its molecular weight and the Rackett Tc
    // its temperature is held below).
    bool HasPureConstants(int i) const;
    // False, with the message on the package, when one of the first n
    // compounds is present and lacks what its pure density reads.
    bool PureConstantsPresent(const double* x, int n);

    int rows_[kRowCount];
    int waterIndex_ = -12321;
    int casRow_ = -12321;
    KYRSimpleExcessVolume* excessVolume_ = nullptr;
    std::vector<double> a_, b_, n_, tc_, mw_;
    WaterSatLiquidDensityCoeffs water_{};
    tov::StateStamps vectorStamps_;
    // Judged here, not at the read: the class is reached as a phase link and
    // through per-compound partners that read only its pure volumes.
    mutable RequiredConstants rackettConstants_{"RackettLiquidDensityA", "RackettLiquidDensityB",
                                                "RackettLiquidDensityN", "RackettLiquidDensityTc",
                                                "MolecularWeight"};
    mutable RequiredConstants waterConstants_{"RackettLiquidDensityTc", "MolecularWeight"};
    RequiredConstants costaldConstants_{"CriticalTemperature", "CriticalPressure", "AcentricFactor"};
};

// Z of the package's TovRackettVolume.
class TovRackettZFactor : public TOVProperty {
public:
    TovRackettZFactor(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

protected:
    int volumeIndex_ = -12321;
};

// Z of the property serving the package's standard Volume.
class KYRZFactorFromDensity : public TovRackettZFactor {
public:
    KYRZFactorFromDensity(TOVPropertyPackage* package, const std::string& name) : TovRackettZFactor(package, name) {}
    void Bind() override;
};
