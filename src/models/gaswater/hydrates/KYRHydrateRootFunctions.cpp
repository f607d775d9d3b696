/*
 * Each Evaluate passes the solver's trial x to the hydrate model and adds whatever other arguments
 * were stored at construction.
 */
#include "models/gaswater/hydrates/KYRHydrateRootFunctions.h"

#include "models/gaswater/hydrates/KYRHydrate.h"

double KYRHydratePressureRoot::Evaluate(double x)
{
    return hydrate_.PressureErrorFunction(structure_, composition_, temperature_, x);
}

double KYRHydrateTemperatureRoot::Evaluate(double x)
{
    return hydrate_.TemperatureErrorFunction(x, pressure_, composition_, structure_);
}

double KYRIceTemperatureRoot::Evaluate(double x) { return hydrate_.IceFunction(x); }
