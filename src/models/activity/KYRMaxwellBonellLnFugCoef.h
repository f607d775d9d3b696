#pragma once
// Vapour-pressure liquids of the K-value family: ln phi_i = ln Psat_i - ln P
// (Maxwell-Bonnell, with its own vapour pressure for heavy hydrocarbons),
// plus a Flory-Huggins regular-solution term over SARA pseudo-components
// and pure compounds (Yarranton). Ideal vapour (ln phi 0).
#include <string>
#include <vector>

#include "models/activity/KYRKValueLnFugCoef.h"

class KYRMaxwellBonellLnFugCoef : public KValueLnFugCoef {
public:
    using KValueLnFugCoef::KValueLnFugCoef;
    void Bind() override;
    double* CalculateVector() override;

private:
    int familyIndex_ = kNotFound, tbIndex_ = kNotFound, densityIndex_ = kNotFound;
};

class KYRYarrantonLnFugCoef : public KValueLnFugCoef {
public:
    using KValueLnFugCoef::KValueLnFugCoef;
    void Bind() override;
    double* CalculateVector() override;

    // The SARA constants after Bind (defaults, then the "kyr.ini" keys).
    struct SaraConstants {
        double satA, satB, aroA, aroB, resA, resB, aspA, aspB, slopeParaffin, slopeAromatic;
    };
    const SaraConstants& Constants() const { return sara_; }

protected:
    void Refresh() override;

private:
    void SetUp();
    void ReadConstants();

    int familyIndex_ = kNotFound, mwIndex_ = kNotFound, densityIndex_ = kNotFound, deltaIndex_ = kNotFound;
    SaraConstants sara_{};
    bool ready_ = false;
    std::vector<double> v_, rho_, A_, B_, delta_;
    std::vector<int> class_;
};
