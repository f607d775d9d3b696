#pragma once
// Root functions of the hydrate solvers: the error function at fixed
// temperature over pressure, at fixed pressure over temperature, and the ice
// function of the aqueous phase over temperature.
#include "foundation/numerics/TovRootFunction.h"

class KYRHydrate;

class KYRHydratePressureRoot : public TovRootFunction {
public:
    KYRHydratePressureRoot(KYRHydrate& hydrate, double temperature, const double* composition, int structure)
        : hydrate_(hydrate), temperature_(temperature), composition_(composition), structure_(structure)
    {
    }
    double Evaluate(double x) override;

private:
    KYRHydrate& hydrate_;
    double temperature_;
    const double* composition_;
    int structure_;
};

class KYRHydrateTemperatureRoot : public TovRootFunction {
public:
    KYRHydrateTemperatureRoot(KYRHydrate& hydrate, double pressure, const double* composition, int structure)
        : hydrate_(hydrate), pressure_(pressure), composition_(composition), structure_(structure)
    {
    }
    double Evaluate(double x) override;

private:
    KYRHydrate& hydrate_;
    double pressure_;
    const double* composition_;
    int structure_;
};

class KYRIceTemperatureRoot : public TovRootFunction {
public:
    KYRIceTemperatureRoot(KYRHydrate& hydrate, double pressure) : hydrate_(hydrate), pressure_(pressure) {}
    double Evaluate(double x) override;
    double Pressure() const { return pressure_; }

private:
    KYRHydrate& hydrate_;
    double pressure_;
};
