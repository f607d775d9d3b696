/*
 * Computes the heat released or taken up when aqueous ammonia absorbs CO2, NO2 and SO2, as an
 * override used by the amine enthalpy base class.
 */
#include "models/sour/KYRSuperSourEnthalpy.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRSuperSourEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSuperSourCp, TOVProperty, TOVPropertyPackage, 0, 0);

double KYRSuperSourEnthalpy::HeatOfAbsorption(const double* x) const
{
    // The enum indexes both kCas and f, so its order must match the CAS list.
    enum { kNH3, kWater, kCO2, kNO2, kSO2 };
    constexpr const char* kCas[5] = {"7664-41-7", "7732-18-5", "124-38-9", "10102-44-0", "7446-09-5"};
    double f[5] = {};
    for (int i = 0; i < CompoundCount(); ++i) {
        const std::string& cas = package_->CompoundStringValue(CasIndex(), i);
        // Adding rather than assigning merges compounds that share a CAS number.
        for (int k = 0; k < 5; ++k)
            if (cas == kCas[k]) f[k] += x[i];
    }
    auto cap = [](double& v, double limit) {
        if (limit != 0.0 && v / limit > 1.0) v = limit;
    };
    // Each gas is limited first by ammonia, then by water. With 0.1 NH3, 0.8 water and 0.2 CO2,
    // CO2 drops to 0.105 and the water limit leaves it there; with multipliers off the result is
    // 4184 * -10.77825 * 0.105, about -4735.
    if (f[kNH3] > 1e-6 && f[kWater] > 1e-6) {
        cap(f[kCO2], 1.05 * f[kNH3]);
        cap(f[kNO2], f[kNH3]);
        cap(f[kSO2], 2.0 * f[kNH3]);
        cap(f[kCO2], f[kWater]);
        cap(f[kNO2], 0.5 * f[kWater]);
        cap(f[kSO2], f[kWater]);
    } else {
        f[kNO2] = f[kSO2] = 0.0;
    }
    const bool enabled = package_->HeatOfReactionMultipliersEnabled();
    const double m1 = enabled ? package_->GetHeatOfReactionMultiplierVal1() : 1.0;
    const double m2 = enabled ? package_->GetHeatOfReactionMultiplierVal2() : 1.0;
    const double m3 = enabled ? package_->GetHeatOfReactionMultiplierVal3() : 1.0;
    return 4184.0 * (-10.77825 * m1 * f[kCO2] + 18.765 * m2 * f[kNO2] - 31.311 * m3 * f[kSO2]);
}
