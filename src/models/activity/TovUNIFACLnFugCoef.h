#pragma once
// UNIFAC liquid: ln phi_i = ln f0_i + ln gamma_i + h_i - ln P, ln gamma from
// the UNIFAC model of the package's pure-compound estimator, which mirrors
// the package's compound list. Light gases take ln gamma 0 and
// h_i = sum over condensable j of x_j ln H_ij (not divided by the
// condensable total, nothing subtracted).
#include <cstdint>
#include <string>
#include <vector>

#include "models/activity/ActivityModelSupport.h"
#include "properties/framework/TOVProperty.h"

class TovUNIFACLnFugCoef : public TOVProperty {
public:
    TovUNIFACLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;

private:
    void RefreshFlags();
    // Empties the estimator's model and adds every compound in package order.
    void ReloadModel();

    int casIndex_ = kNotFound, structureIndex_ = kNotFound;
    TOVInteractionMatrix* henryMatrix_ = nullptr;
    TOVProperty* standardState_ = nullptr;
    std::vector<uint8_t> nonCondensable_;
    tov::HenryMixer henry_;
};
