#pragma once
// UNIQUAC liquids for hydrocarbons with sulfolane ("126-33-0"): the UNIQUAC
// liquid whose sulfolane/hydrocarbon pairs are filled from the
// hydrocarbon's Watson factor, either by a direct correlation of b_ij
// (TovZUQUNIQUACLnFugCoef) or by a UNIQUAC fit to two correlated
// infinite-dilution activity coefficients (TovZUQUNIQUACVLnFugCoef, which
// needs the UNIFAC estimator). Other pairs follow the UNIQUAC defaults.
#include <string>

#include "models/activity/TovUNIQUACLnFugCoef.h"

class TovZUQUNIQUACLnFugCoef : public TovUNIQUACLnFugCoef {
public:
    TovZUQUNIQUACLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;

    int SulfolaneIndex() const { return sulfolane_; }
    // Kw = (1.8 NBP)^(1/3) / (rho298 / 999.022) of compound i.
    double WatsonFactor(int i) const;
    // b(S, H) and b(H, S) of the correlation at Watson factor kw.
    static void CorrelatedB(double kw, double& bSH, double& bHS);
    // y_S (sulfolane in H at H's boiling point) and y_H (H in sulfolane at 557.926 K).
    static void InfiniteDilutionLnGamma(double kw, double& yS, double& yH);

protected:
    void Refresh() override;
    void FillPairDefault(int i, int j, int k) override;
    // The class's rule for a sulfolane pair (c, g); false when it does not apply.
    virtual bool FillSulfolanePair(int c, int g, int h);
    bool IsHydrocarbon(int i) const;

    int tbIndex_ = kNotFound, densityIndex_ = kNotFound, familyIndex_ = kNotFound;
    int sulfolane_ = kNotFound;
};

class TovZUQUNIQUACVLnFugCoef : public TovZUQUNIQUACLnFugCoef {
public:
    using TovZUQUNIQUACLnFugCoef::TovZUQUNIQUACLnFugCoef;

protected:
    bool FillSulfolanePair(int c, int g, int h) override;
};
