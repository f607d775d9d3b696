#include "models/pengrobinson/TovStdPengRobinsondPdVt.h"

#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsondPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsondVdTp, TOVProperty, TOVPropertyPackage, 0, 0);

namespace tov {

double PengRobinsonZDerivative(double Z, double A, double B, double dA, double dB)
{
    const double numerator = dA * (Z - B) + dB * (Z * Z - (6.0 * B + 2.0) * Z - A + 2.0 * B + 3.0 * B * B);
    const double denominator = 3.0 * Z * Z - 2.0 * (1.0 - B) * Z + (A - 3.0 * B * B - 2.0 * B);
    return -SafeDivide(numerator, denominator);
}

}  // namespace tov
