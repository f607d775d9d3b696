/*
 * Every mixture property is built by looping over the pure components and weighting their values
 * with x. Components and compositions count from 1, so x[0] is never read. The density and
 * critical-point methods share GetReducingValues, and calls on a single fluid pass a null
 * composition.
 */
#pragma once
// A reference-fluid mixture with the plainest mixing rule: reducing values
// linear in x (1/rho for the density) and the composition-weighted residual
// Helmholtz energies of the components at the mixture's (tau, delta). It
// stands in for the mixture equation to drive the saturation-line paths.
#include <cmath>
#include <initializer_list>
#include <string>

#include "models/referencefluids/Mixture.h"
#include "models/referencefluids/PureFluid.h"

class LinearMixture : public Mixture {
public:
    explicit LinearMixture(std::initializer_list<int> cas)
    {
        for (int c : cas) AddComponentFluid(c);
    }
    LinearMixture(int cas1, int cas2) : LinearMixture({cas1, cas2}) {}
    // The cast is unchecked: each component has to be a PureFluid.
    PureFluid& Pure(int i) { return *static_cast<PureFluid*>(Mixture::Component(i)); }

    double GetGasConstant(const double* x) override
    {
        double R = 0.0;
        for (int i = 1; i <= componentCount; ++i) R += x[i] * Pure(i).GetGasConstant(nullptr);
        return R;
    }
    void GetReducingValues(const double* x, double& Tr, double& rhor) override
    {
        Tr = 0.0;
        // Volumes are averaged, not densities: equal parts of 10 and 5 give v = 0.05 + 0.1 = 0.15
        // and rhor = 6.67, not 7.5.
        double v = 0.0;
        for (int i = 1; i <= componentCount; ++i) {
            double Tc = 0.0, rc = 0.0;
            Pure(i).FormReducingValues(Tc, rc);
            Tr += x[i] * Tc;
            v += x[i] / rc;
        }
        rhor = 1.0 / v;
    }
    double ResidualPhi(int itau, int idelta, double tau, double delta, const double* x) override
    {
        // At vanishing density every requested derivative order reads as zero and the components
        // are not called.
        if (delta <= 1e-10) return 0.0;
        double sum = 0.0;
        for (int i = 1; i <= componentCount; ++i) sum += x[i] * Pure(i).ResidualPhi(itau, idelta, tau, delta, nullptr);
        return sum;
    }
    double IdealPhi(int itau, int idelta, double T, double rho, const double* x) override
    {
        // The mixing term ln x does not depend on temperature or density, so it joins the
        // underived function alone. Absent components are skipped because 0 times ln 0 would be
        // NaN.
        double sum = 0.0;
        for (int i = 1; i <= componentCount; ++i)
            if (x[i] > 0.0) sum += x[i] * (Pure(i).IdealPhi(itau, idelta, T, rho, nullptr) + (itau + idelta == 0 ? std::log(x[i]) : 0.0));
        return sum;
    }
    int GetCriticalPoint(const double* x, double& Tc, double& Pc, double& rhoc, int& ierr, std::string*) override
    {
        // A pseudo-critical point: the reducing values and the x-weighted mean of the critical
        // pressures. It cannot fail, and the message string is left untouched.
        ierr = 0;
        GetReducingValues(x, Tc, rhoc);
        Pc = 0.0;
        for (int i = 1; i <= componentCount; ++i) Pc += x[i] * Pure(i).Pc;
        return 0;
    }
    // Inside its own object a pure fluid is component 1, whatever its index i in the mixture.
    double EstimateComponentVaporPressure(int i, double T) override { return Pure(i).EstimateComponentVaporPressure(1, T); }
    double GetComponentAcentricFactor(int i) override { return Pure(i).GetComponentAcentricFactor(1); }
    const char* GetLiquidDensityModel(int i) override { return Pure(i).GetLiquidDensityModel(1); }
    const char* GetVaporDensityModel(int i) override { return Pure(i).GetVaporDensityModel(1); }
};
