#pragma once
// pH of an Amine liquid from the activities its ln phi class publishes.
#include <string>

#include "properties/framework/TOVProperty.h"

// pH from the bicarbonate equilibrium (or the bisulfide one without
// bicarbonate) at T held in [250, 450] K; -12321 for a vapour or a liquid
// without either ion. h = 0 gives the plain logarithm's infinity; guarded
// takes the decimal logarithm through SafeLog10 (pH 150 / ln 10 at most).
double AminepHFromActivities(double T, double aHCO3, double aHS, double aH2O, double aCO2, double aH2S,
                             bool guarded = false);

class KYRAminespH : public TOVProperty {
public:
    KYRAminespH(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* lnFugCoef_ = nullptr;
};
