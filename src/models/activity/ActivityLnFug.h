#pragma once
// ln f of an activity liquid from the ln phi of its coefficient property
// (looked up by class name at bind): ln f_i = ln P + ln x_i + ln phi_i for
// x_i > 1e-38, else -12321. Recomputed when the temperature, pressure,
// composition or phase counter moved.
#include <string>

#include "properties/framework/TOVProperty.h"

class ActivityLnFug : public TOVProperty {
public:
    ActivityLnFug(TOVPropertyPackage* package, const std::string& name, const char* coefficientClass);
    void Bind() override;
    double* CalculateVector() override;

private:
    const char* coefficientClass_;
    TOVProperty* lnFugCoef_ = nullptr;
};

#define TOV_ACTIVITY_LNFUG(ClassName, CoefficientClass)                                                     \
    class ClassName : public ActivityLnFug {                                                                \
    public:                                                                                                 \
        ClassName(TOVPropertyPackage* package, const std::string& name)                                     \
            : ActivityLnFug(package, name, CoefficientClass) {}                                             \
    }

TOV_ACTIVITY_LNFUG(TovNRTLLnFug, "TovNRTLLnFugCoef");
TOV_ACTIVITY_LNFUG(KYRNRTLExtractionLnFug, "KYRNRTLExtraction");
TOV_ACTIVITY_LNFUG(TovWilsonLnFug, "TovWilsonLnFugCoef");
TOV_ACTIVITY_LNFUG(TovWilsonTKLnFug, "TovWilsonTKLnFugCoef");
TOV_ACTIVITY_LNFUG(TovIdealGammaLnFug, "TovIdealGammaLnFugCoef");
TOV_ACTIVITY_LNFUG(TovUNIQUACLnFug, "TovUNIQUACLnFugCoef");
TOV_ACTIVITY_LNFUG(TovvanLaarLnFug, "TovvanLaarLnFugCoef");
TOV_ACTIVITY_LNFUG(TovMargulesLnFug, "TovMargulesLnFugCoef");
TOV_ACTIVITY_LNFUG(TovMargules4LnFug, "TovMargules4LnFugCoef");
TOV_ACTIVITY_LNFUG(TovMargulesSourLnFug, "TovMargulesSourLnFugCoef");
TOV_ACTIVITY_LNFUG(TovMargulesUreaLnFug, "TovMargulesUreaLnFugCoef");
TOV_ACTIVITY_LNFUG(TovUNIFACLnFug, "TovUNIFACLnFugCoef");
TOV_ACTIVITY_LNFUG(TovZUQUNIQUACLnFug, "TovZUQUNIQUACLnFugCoef");
TOV_ACTIVITY_LNFUG(TovZUQUNIQUACVLnFug, "TovZUQUNIQUACVLnFugCoef");

#undef TOV_ACTIVITY_LNFUG
