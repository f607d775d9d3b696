#pragma once
// The objective of the gas-composition estimate: how far the flashed vapour
// of a trial composition is from a measured mass density and molecular
// weight. The trial values are the logarithms of unnormalised fractions.
#include <string>

#include "foundation/numerics/TovObjectiveFunction.h"

namespace tovpkg::internal {
class CAPIInstance;
}
using tovpkg::internal::CAPIInstance;

class KYRGasCompositionOF : public TovObjectiveFunction {
public:
    // A negative target drops its term; saturating index and factor -12321
    // when no component saturates the gas. fractions receives every trial
    // composition (n values, the caller's); phaseFractions and objects are
    // the caller's working arrays.
    KYRGasCompositionOF(CAPIInstance& api, long pkgHandle, long feedObj, double targetDensity, double targetMw, long n,
                        double* fractions, double temperature, double pressure, double* phaseFractions,
                        const long* objects, long saturatingIndex, double saturationFactor);

    double Evaluate(const double* v) override;

private:
    CAPIInstance& api_;
    long pkg_;
    long feed_;
    double targetDensity_;
    double targetMw_;
    long n_;
    double* x_;
    double temperature_;
    double pressure_;
    double* phaseFractions_;
    const long* objects_;
    long saturating_;
    double factor_;
    std::string result_;
    std::string status_;
    std::string message_;
};
