#include "properties/framework/KYRThermoDistribution.h"

#include <cmath>
#include <exception>

#include "foundation/KYRException.h"

namespace {

constexpr char kConvergenceError[] =
    "Error during convergence of index calculation in KYRThermoDistribution::CalculateIndexProperty";
constexpr char kStepLimit[] =
    "Convergence Failure in Index property Calculation KYRThermoDistribution::CalculateIndexProperty";

}  // namespace

double KYRThermoDistribution::CalculateIndexProperty(double s) const
{
    const double a = parameterA, b = parameterB;
    auto f = [&](double x) { return std::pow(10.0, b * x) + a * x - s; };
    try {
        double x0 = 0.0, f0 = f(x0), x1 = x0 + 0.1;
        for (int step = 0; step < 100; ++step) {
            const double f1 = f(x1);
            double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
            if (!std::isfinite(x2)) throw KYRException(kConvergenceError);
            if (std::fabs(x1 - x2) < 1e-4) return x1;
            if (std::fabs(x2) > 1.1 * std::fabs(x1)) x2 = 1.1 * x1;
            x0 = x1;
            f0 = f1;
            x1 = x2;
        }
        throw KYRException(kStepLimit);
    } catch (const std::exception&) {
        throw KYRException(kConvergenceError);
    }
}

double KYRThermoDistribution::Mix(const double* s) const
{
    try {
        const size_t n = values.size();
        const double a = parameterA, b = parameterB;
        if (mixingRule == "MIX1") {
            double sum = 0.0;
            for (size_t k = 0; k < n; ++k) sum += std::pow(values[k], a) * s[k];
            return std::pow(b * sum, 1.0 / a);
        }
        if (mixingRule == "MIX2") {
            double sum = 0.0;
            for (size_t k = 0; k < n; ++k) sum += std::pow(std::log(values[k]), a) * s[k];
            return std::exp(std::pow(b * sum, 1.0 / a));
        }
        if (mixingRule == "MIX3") {
            double sum = 0.0;
            for (size_t k = 0; k < n; ++k) sum += (std::pow(10.0, b * values[k]) + a * values[k]) * s[k];
            return CalculateIndexProperty(sum);
        }
        if (mixingRule == "MIX4" || mixingRule == "MIX5") {
            double sum = 0.0;
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 0; j < n; ++j) sum += std::sqrt(values[i] * values[j]) * s[i] * s[j];
            return sum;
        }
        return 0.0;
    } catch (const std::exception&) {
        return -12321.0;
    }
}
