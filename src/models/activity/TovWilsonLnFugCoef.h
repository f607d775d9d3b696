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

#include "models/activity/ActivityLiquidLnFugCoef.h"

class TovWilsonLnFugCoef : public ActivityLiquidLnFugCoef {
public:
    TovWilsonLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    // Re-copies the panes and the volume ratios.
    int Invalidate() override;
    double* CalculateVector() override;

protected:
    // tsubokaKatayama selects the form (and the pair-fit form 5 instead of 2).
    TovWilsonLnFugCoef(TOVPropertyPackage* package, const std::string& name, bool tsubokaKatayama);

private:
    void FillPairDefault(int i, int j, int k);

    bool tk_ = false;
    int volumeIndex_ = kNotFound;
    std::vector<std::vector<double>> panes_ = std::vector<std::vector<double>>(3);
    std::vector<double> lambda_, ratio_;  // ratio_ (i, j) = V_i / V_j
};

class TovWilsonTKLnFugCoef : public TovWilsonLnFugCoef {
public:
    TovWilsonTKLnFugCoef(TOVPropertyPackage* package, const std::string& name);
};
