#pragma once
// The components of a reference-fluid mixture with their ownership flags.
// The mixing model and the mixture's own operations come with the mixture
// equations; until then it only holds its component list.
#include <vector>

#include "models/referencefluids/Fluid.h"

class Mixture : public Fluid {
public:
    Mixture();
    ~Mixture() override;

    // Adds the catalogue fluid of that CAS number as the next component; true
    // when it is present afterwards, false when the catalogue has none.
    bool AddComponentFluid(int cas);
    Fluid* Component(int i) const { return i >= 1 && i <= componentCount ? components_[i - 1] : nullptr; }

    bool setUp = false;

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

private:
    std::vector<Fluid*> components_;
    std::vector<int> owned_;
};
