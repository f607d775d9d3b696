#include "models/pengrobinson/TovStdPengRobinsonThermal.h"

#include <cmath>

#include "foundation/Constants.h"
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
    const double sqrt8 = std::sqrt(8.0);
    const double sqrt2 = std::sqrt(2.0);
    const double L = std::log((2.0 * Z + (2.0 - sqrt8) * B) / (2.0 * Z + (2.0 + sqrt8) * B));
    const double SR = kGasConstant * std::log(Z - B) - da * L / (sqrt8 * b);
    const double HR = kGasConstant * T * (Z - 1.0) + (a - T * da) * L / (sqrt8 * b);
    const double V = kGasConstant * T * Z / P;
    const double Lv = std::log((V + (1.0 - sqrt2) * b) / (V + (1.0 + sqrt2) * b));
    const double Y = -d2a * Lv / (sqrt8 * b);
    const double D = V * V + 2.0 * b * V - b * b;
    const double dPdT = kGasConstant / (V - b) - da / D;
    const double dPdV = 2.0 * a * (V + b) / (D * D) - kGasConstant * T / ((V - b) * (V - b));
    out[kEnthalpy] = HR;
    out[kEntropy] = SR;
    out[kCp] = T * Y - T * dPdT * dPdT / dPdV - kGasConstant;
    out[kCv] = T * Y - kGasConstant;
    out[kDaDT] = daOut;
}
