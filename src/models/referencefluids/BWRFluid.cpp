#include "models/referencefluids/BWRFluid.h"

#include "models/referencefluids/PureBWR.h"

PureBWR* BWRFluid::Equation() const { return dynamic_cast<PureBWR*>(form); }

int BWRFluid::dPdRhoAt(double T, double rho, double& value)
{
    if (PureBWR* e = Equation()) {
        value = e->Evaluate(T, rho).dPdRho;
        return 0;
    }
    return PureFluid::dPdRhoAt(T, rho, value);
}

int BWRFluid::dPdTAt(double T, double rho, double& value)
{
    if (PureBWR* e = Equation()) {
        value = e->Evaluate(T, rho).dPdT;
        return 0;
    }
    return PureFluid::dPdTAt(T, rho, value);
}
