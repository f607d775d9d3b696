#pragma once
// Wilson liquid and its Tsuboka-Katayama form: ln phi_i = ln gamma_i + ln f0_i
// - ln P for condensable compounds, Henry's law mixed over the condensable
// solvents for the light gases. Matrix panes: 0 a_ij, 1 b_ij (K), 2 c_ij,
// with Lambda_ij = (V_j/V_i) exp(a_ij + b_ij/T + c_ij ln T) and V the
// compound's "WilsonMolarVolume". Missing pairs are fitted to UNIFAC when
// the package maps "StandardUNIFAC", else set to 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/activity/ActivityModelSupport.h"
#include "properties/framework/TOVProperty.h"

class TovStandardUNIFAC;

class TovWilsonLnFugCoef : public TOVProperty {
public:
    TovWilsonLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    ~TovWilsonLnFugCoef() override;

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Re-copies the panes and the volume ratios.
    int Invalidate() override;
    double* CalculateVector() override;

    bool HasEstimator() const { return estimator_ != nullptr; }

protected:
    // tsubokaKatayama selects the form (and the pair-fit form 5 instead of 2).
    TovWilsonLnFugCoef(TOVPropertyPackage* package, const std::string& name, bool tsubokaKatayama);

private:
    void Refresh();
    void FillPairDefault(int i, int j, int k);

    bool tk_ = false;
    TOVInteractionMatrix* henryMatrix_ = nullptr;
    TOVProperty* standardState_ = nullptr;
    int casIndex_ = kNotFound;
    int structureIndex_ = kNotFound;
    int volumeIndex_ = kNotFound;
    std::unique_ptr<TovStandardUNIFAC> estimator_;
    int n_ = 0;
    std::vector<uint8_t> nonCondensable_;
    std::vector<std::vector<double>> panes_ = std::vector<std::vector<double>>(3);
    tov::HenryMixer henry_;
    tov::StandardStateCache standardState0_;
    std::vector<double> lambda_, ratio_;  // ratio_ (i, j) = V_i / V_j
};

class TovWilsonTKLnFugCoef : public TovWilsonLnFugCoef {
public:
    TovWilsonTKLnFugCoef(TOVPropertyPackage* package, const std::string& name);
};
