#pragma once
// Ideal-solution liquid: every activity coefficient is 1, condensable
// compounds follow Raoult's law with the Antoine-5 vapour pressure and the
// light gases Henry's law with the constants of the Henry matrix (the matrix
// of the package's "TovLnIncompressibleIdealHenryConstant", same layout),
// mixed over the condensable compounds.
#include <cstdint>
#include <string>
#include <vector>

#include "models/activity/ActivityLnFug.h"
#include "models/activity/ActivityModelSupport.h"
#include "properties/framework/TOVProperty.h"

class TovIdealGammaLnFugCoef : public TOVProperty {
public:
    TovIdealGammaLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    // Also switches off the light-gas rule of the package's vapour-pressure
    // property: the gases are treated by Henry's law here.
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Re-copies Henry panes 0 and 1, so edited constants take effect.
    int Invalidate() override;
    // ln phi_i = SmoothClamp(ln P_i^sat + h_i - ln P) with the process-wide
    // clamp; h_k = Hmix_k - ln P_k^sat for a gas whose mixed ln H is at least
    // 1e-38, else 0.
    double* CalculateVector() override;

private:
    void Refresh();

    TOVInteractionMatrix* henryMatrix_ = nullptr;
    TOVProperty* vapourPressure_ = nullptr;
    int casIndex_ = kNotFound;
    int n_ = 0;
    std::vector<uint8_t> nonCondensable_;
    tov::HenryMixer henry_;
};
