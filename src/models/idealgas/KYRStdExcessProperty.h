#pragma once
// Excess properties against the pure compounds at the same temperature,
// pressure and phase type: M(x) - sum x_i M(e_i), with the base property the
// package serves for the total. No ideal-mixing term is taken off.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class KYRStdExcessProperty : public TOVProperty {
public:
    KYRStdExcessProperty(TOVPropertyPackage* package, const std::string& name, int baseId);
    void Bind() override;
    // Recomputed at every call: n + 1 evaluations of the base property. The
    // package composition is restored afterwards, also when the base throws.
    // -12321 when the package serves the base id with no property, or a
    // value it takes (the mixture's or a present pure compound's) lies
    // outside the base's domain.
    double CalculateScalar() override;

    int BaseIndex() const { return baseIndex_; }

private:
    TOVPropertyPackage* owner_ = nullptr;
    int baseId_;
    int baseIndex_ = kNotFound;
    // Work space kept between calls (sized to the compound count).
    std::vector<double> saved_;
    std::vector<double> work_;
};

#define KYR_STD_EXCESS_CLASS(ClassName)                                  \
    class ClassName : public KYRStdExcessProperty {                      \
    public:                                                              \
        ClassName(TOVPropertyPackage* package, const std::string& name); \
    }

KYR_STD_EXCESS_CLASS(KYRStdExcessEnthalpy);
KYR_STD_EXCESS_CLASS(KYRStdExcessEntropy);
KYR_STD_EXCESS_CLASS(KYRStdExcessCp);
KYR_STD_EXCESS_CLASS(KYRStdExcessCv);
KYR_STD_EXCESS_CLASS(KYRStdExcessGibbs);
KYR_STD_EXCESS_CLASS(KYRStdExcessHelmholtz);
KYR_STD_EXCESS_CLASS(KYRStdExcessInternalEnergy);
KYR_STD_EXCESS_CLASS(KYRStdExcessVolume);

#undef KYR_STD_EXCESS_CLASS
