/*
 * Registers the thermal evaluator and its four readers, and fixes the shared departure formulas to
 * the Peng-Robinson family for callers that supply their own phase values.
 */
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonCv, TOVProperty, TOVPropertyPackage, 0, 0);

void TovStdPengRobinsonThermal::ResidualProperties(double Z, double a, double b, double B, double T, double P,
                                                   double da, double d2a, double daOut,
                                                   double out[kNamedResultCount])
{
    OwnRoundingDepartures(kPengRobinsonFamily, Z, a, b, B, T, P, da, d2a, out);
    // The departure call is not given daOut, so this slot is filled separately and may differ from
    // the da used above.
    out[kDaDT] = daOut;
}
