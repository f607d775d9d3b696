#pragma once
// The Hayden-O'Connell vapour model: second virial coefficients of the
// pure compounds and pairs from their critical constants, radius of
// gyration, dipole moment and association parameter, with the chemical
// theory of dimerisation when a compound associates strongly (eta >= 4.5).
// The Z-factor class derives the compound and pair parameters when a
// compound is added, and at each state publishes Z, the ln fugacity
// coefficients and eight named extra results its sibling classes read.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovHaydenOConnellZFactor : public TOVProperty {
public:
    // Positions of the extra results, in the order they are created.
    enum Extra { kdS, kdH, kdCv, kdCp, kdpdt, kdpdv, kd2pdt2, kdBdT, kExtraCount };
    static constexpr double kR = 8.31439;

    using TOVProperty::TOVProperty;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;
    double* CalculateVector() override;

    bool StrongAssociation() const { return strong_; }
    int PairCount() const { return n_; }
    double PairMuStar(int i, int j) const { return mu_[At(i, j)]; }
    double PairEta(int i, int j) const { return eta_[At(i, j)]; }
    double MixtureB() const { return B_; }
    double TrueToApparentRatio() const { return ratio_; }

    // mu* as the correlation adjusts it: unchanged below 0.04, 0 up to 0.25,
    // less 0.25 above.
    static double AdjustedMuStar(double muStar);

private:
    enum Row {
        kTc, kPc, kVc, kRadius, kDipole, kEta, kOmegaNP, kEpsNP, kSigmaNP, kEps, kSigma, kRowCount
    };
    size_t At(int i, int j) const { return static_cast<size_t>(i * n_ + j); }
    double Value(int c, Row r) const;
    void Store(int c, Row r, double value);
    void DeriveCompound(int k);
    void BuildPairs();
    void Virials(double T);
    // Chemical theory at T and P: true fractions, ratio, B and derivatives,
    // and the chemical enthalpy; returns H_chem.
    double ChemicalTheory(double T, double P, const double* x);

    int rows_[kRowCount] = {};
    int n_ = 0;
    bool strong_ = false;
    // Pair tables.
    std::vector<double> eps_, b0_, mu_, A_, dH_, E_, omega_, eta_;
    // Per evaluation.
    std::vector<double> BF_, BF1_, BF2_, BD_, BD1_, BD2_, K_;
    std::vector<double> z_, zPrevious_, work_;
    double B_ = 0.0, B1_ = 0.0, B2_ = 0.0, ratio_ = 1.0, hChem_ = 0.0;
};
