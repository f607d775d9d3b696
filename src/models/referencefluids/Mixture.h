#pragma once
// A reference-fluid mixture: its components are catalogue fluids, its
// residual part and reducing values come from the mixing model it holds as
// its form (a MixEOS), and everything else is composition-weighted from the
// components. The Fluid property routines run on it unchanged.
#include <string>
#include <vector>

#include "models/referencefluids/Fluid.h"

class PureFluid;

// Status of a set-up without components.
constexpr int kMixtureEmpty = 999;

class Mixture : public Fluid {
public:
    Mixture();
    ~Mixture() override;

    // Adds the catalogue fluid of that CAS number as the next component; true
    // when it is present afterwards, false when the catalogue has none.
    bool AddComponentFluid(int cas);
    Fluid* Component(int i) const { return i >= 1 && i <= componentCount ? components_[i - 1] : nullptr; }
    // Sets the mixing model up for the current components: 999 without
    // components, else the model's status (usable when 0 or less).
    int Initialize();

    void SetComposition(const double* x) override;
    double GetComponentMaxPressure(int i) override;
    double GetComponentTriplePointTemperature(int i) override;
    double GetComponentTriplePointPressure(int i) override;
    double GetMolarMass(const double* x) override;
    double GetEnthalpyOffset(const double* x) override;
    double GetEntropyOffset(const double* x) override;
    double GetGasConstant(const double* x) override;
    void GetReducingValues(const double* x, double& Tred, double& rhored) override;
    double IdealPhi(int itau, int idelta, double T, double rho, const double* x) override;
    double ResidualPhi(int itau, int idelta, double tau, double delta, const double* x) override;
    double IdealCp(double T, const double* x) override;
    double IdealEnthalpyIntegral(double T, const double* x) override;
    double IdealEntropyIntegral(double T, const double* x) override;
    double EstimateComponentVaporPressure(int i, double T) override;
    double GetAcentricFactor(const double* x) override;
    double EstimateSaturationTemperature(const double* x, double P) override;
    double GetCriticalTemperatureSpread() override;
    double GetTriplePointTemperature() override;
    double GetTriplePointPressure() override;
    double GetTriplePointLiquidDensity() override;
    double GetAuxiliaryDensity() override;
    void SetAuxiliaryDensity(double value) override;
    double GetComponentAcentricFactor(int i) override;
    const char* GetVaporPressureModel(int i) override;
    const char* GetLiquidPressureModel(int i) override;
    const char* GetLiquidDensityModel(int i) override;
    const char* GetVaporDensityModel(int i) override;
    const char* GetMeltingModel(int i) override;
    const char* GetSublimationModel(int i) override;
    int GetCriticalPoint(const double* x, double& Tc, double& Pc, double& rhoc, int& ierr, std::string* message) override;
    int CheckLimits(const char* code, double T, double rho, double P, const double* x, double& Tmin, double& Tmax, double& Dmax,
                    double& Pmax, int& ierr, std::string* message) override;
    void GetLimits(const char* code, const double* x, double& Tmin, double& Tmax, double& Dmax, double& Pmax) override;
    // eta and lambda 0: no transport model is attached to a mixture; ierr
    // 50 when ammonia is component 1 of an ammonia-water mixture.
    int TransportProperties(double T, double rho, const double* x, double& eta, double& lambda, int& ierr, std::string* message) override;
    // ln f (kPa) of each component alone at (T, P); x 0-based; -12321 where
    // the component's density or fugacity fails.
    const double* LnFugCoefArrayAtTP(const double* x, double T, double P, bool liquid) override;
    // From the mixing model's composition slopes; false when it has none.
    bool ResidualChemicalPotentials(double T, double rho, const double* x, double* L) override;

    bool setUp = false;
    // Position (1 or 2) of ammonia when components 1 and 2 are ammonia and
    // water under the ammonia-water departure form; 0 otherwise.
    int ammoniaWaterIndex = 0;

    // Saturation-line operations of the mixture: composition-averaged
    // ancillaries of the components' own equations, their inversion in T,
    // and the surface tension at the bubble point.
    int ComponentVaporPressureAncillary(int i, double T, double& P, int& ierr) override;
    int ComponentLiquidPressureAncillary(int i, double T, double& P, int& ierr) override;
    int ComponentLiquidDensityAncillary(int i, double T, double& rho, int& ierr) override;
    int ComponentVaporDensityAncillary(int i, double T, double& rho, int& ierr) override;
    int VaporPressureAncillary(double T, const double* x, double& P, int& ierr, std::string* message) override;
    int LiquidPressureAncillary(double T, const double* x, double& P, int& ierr, std::string* message) override;
    int LiquidDensityAncillary(double T, const double* x, double& rho, int& ierr, std::string* message) override;
    int VaporDensityAncillary(double T, const double* x, double& rho, int& ierr, std::string* message) override;
    int TemperatureFromVaporPressure(double P, const double* x, double& T, int& ierr, std::string* message) override;
    int TemperatureFromLiquidPressure(double P, const double* x, double& T, int& ierr, std::string* message) override;
    int TemperatureFromDensityAncillary(double rho, const double* x, double& T, int& ierr, std::string* message) override;
    // kind 0 vapour pressure, 1 liquid density, 2 vapour density, 4 liquid
    // pressure; ierr 124 and T = -9999990 after 50 passes, or the value
    // function's own code (T as it stood).
    int SolveAncillaryTemperature(int kind, double value, const double* x, double& T, int& ierr, std::string* message);
    // 0, or 121 above the mixture's critical temperature, 160 when its
    // critical point or the surface composition fails or a component has no
    // ST1 surface tension, or the bubble point's positive code.
    int SurfaceTension(double T, const double* x, double& sigma) override;

protected:
    int ComponentMeltingPressure(int i, double T, double& P, int& ierr) override;
    int ComponentSublimationPressure(int i, double T, double& P, int& ierr) override;

private:
    PureFluid* Pure(int i) const;

    std::vector<Fluid*> components_;
    std::vector<int> owned_;
    std::vector<double> standardFugacity_;
    std::vector<double> compositionSlopes_;
};
