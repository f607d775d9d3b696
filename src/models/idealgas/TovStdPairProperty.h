#pragma once
// Totals and energies a package forms from two of its other standard
// properties: ideal-gas plus residual parts, mass-based values, Gibbs,
// Helmholtz and internal energies, density and Cp/Cv. A model only supplies
// the parts; these classes combine whatever the package associates.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovStdPairProperty : public TOVProperty {
public:
    // The first property is evaluated before the second: evaluations may move
    // the package's counters, so the order is part of the contract.
    TovStdPairProperty(TOVPropertyPackage* package, const std::string& name, int firstId, int secondId,
                       bool cached);
    void Bind() override;
    // Combine(first, second); -12321 when the package serves either id with
    // no property.
    double CalculateScalar() override;

    int FirstIndex() const { return firstIndex_; }
    int SecondIndex() const { return secondIndex_; }

protected:
    virtual double Combine(double first, double second) const = 0;

    TOVPropertyPackage* owner_ = nullptr;

private:
    int firstId_;
    int secondId_;
    bool cached_;
    int firstIndex_ = kNotFound;
    int secondIndex_ = kNotFound;
};

#define TOV_STD_PAIR_CLASS(ClassName)                                               \
    class ClassName : public TovStdPairProperty {                                   \
    public:                                                                         \
        ClassName(TOVPropertyPackage* package, const std::string& name);            \
                                                                                    \
    protected:                                                                      \
        double Combine(double first, double second) const override;                 \
    }

// MW / V (volume evaluated first).
TOV_STD_PAIR_CLASS(TovStdMassDensity);
// H_ig + H_res.
TOV_STD_PAIR_CLASS(TovStdEnthalpy);
// S_ig + S_res.
TOV_STD_PAIR_CLASS(TovStdEntropy);
// Cp_ig + Cp_res.
TOV_STD_PAIR_CLASS(TovStdCp);
// Cp_ig + Cv_res; a residual Cv of magnitude below 1e-38 stands for -R, so an
// ideal-gas residual model gives Cp_ig - R.
TOV_STD_PAIR_CLASS(TovStdCv);
// Cp / Cv, guarded against a vanishing Cv.
TOV_STD_PAIR_CLASS(TovStdCpCv);
// H - T S, recomputed at every call.
TOV_STD_PAIR_CLASS(TovGibbsFreeEnergy);
// U - T S, recomputed at every call.
TOV_STD_PAIR_CLASS(TovHelmholtzEnergy);
// H - P V, recomputed at every call.
TOV_STD_PAIR_CLASS(TovInternalEnergy);
// Molar value / MW.
TOV_STD_PAIR_CLASS(TovStdMassEnthalpy);
TOV_STD_PAIR_CLASS(TovStdMassEntropy);
TOV_STD_PAIR_CLASS(TovStdMassCp);
TOV_STD_PAIR_CLASS(TovStdMassCv);

#undef TOV_STD_PAIR_CLASS
