#pragma once
// The second sulfuric-acid model: the seven species are ordinary compounds
// of the package and the package's reactive flash finds their equilibrium,
// so these classes evaluate plain mixture properties at the package
// composition: NRTL fugacities, pure-liquid correlations with an NRTL excess
// enthalpy and volume, and mixing rules with a three-pane pair correction for
// viscosity, conductivity and surface tension. The vapour is an ideal gas.
#include <initializer_list>
#include <string>
#include <vector>

#include "models/urea/TovSulfuricLnFugCoef.h"
#include "models/urea/UreaFamilyProperty.h"
#include "models/urea/UreaLnPhiDerived.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/TOVProperty.h"

class TovSulfuric2LnFugCoef : public TOVProperty {
public:
    TovSulfuric2LnFugCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* nrtl_ = nullptr;
};

TOV_UREA_LNPHI_DERIVED(TovSulfuric2LnActCoef, "TovSulfuric2LnFugCoef", kLnActCoef, -87.4982335337737);
TOV_UREA_LNPHI_DERIVED(TovSulfuric2LnFug, "TovSulfuric2LnFugCoef", kLnFug, -87.4982335337737);
TOV_UREA_LNPHI_DERIVED(TovSulfuric2LnStdStateFug, "TovSulfuric2LnFugCoef", kLnStdStateFug, -87.4982335337737);

// The common part of the second model's scalar classes: the species, the
// per-compound parameters named by the class, the water record and the
// amount before reaction.
class Sulfuric2Property : public UreaFamilyProperty {
public:
    Sulfuric2Property(TOVPropertyPackage* package, const std::string& name, std::vector<std::string> parameters);
    void Bind() override;
    // Also fills the default pairs of the attached matrix.
    void OnCompoundAdded(int index) override;

    // The sum of the package reactor's result vector: the amount before
    // reaction per amount of the reacted mixture; 1 while the reactor has
    // no result yet (a zero would make every liquid value vanish).
    double AmountBeforeReaction() const;

protected:
    virtual void BindPartners() {}
    // Called after the parameters are reloaded and the species resolved.
    virtual void CompoundAdded() {}
    // Parameter p of compound i (-12321 when missing).
    double Parameter(size_t p, int i) const { return parameters_[p][static_cast<size_t>(i)]; }
    // False, with a message on the package, when compound i is present in x
    // and lacks one of the parameters ps its correlation reads.
    bool HasParameters(const double* x, int i, std::initializer_list<size_t> ps);
    // Sum over pairs of x_i x_j (a_ij + b_ij/T + c_ij ln T) * weight(i, j).
    template <class Weight>
    double PairSum(const double* x, int n, double T, Weight weight) const;
    void SetMissingPairsToZero();

    SulfuricSpecies species_;
    WaterPropertyRecord water_;
    std::vector<std::string> parameterNames_;
    std::vector<std::vector<double>> parameters_;
    std::vector<double> work_;

    // Reloads the parameter arrays and resolves the species.
    void Refresh() override;
};

class TovSulfuric2Enthalpy : public Sulfuric2Property {
public:
    static constexpr DIPPR106Coeffs kWaterVaporisation{52053.1, -0.0425587, 1.39819, -1.86179, 0.739742, 647.13};
    TovSulfuric2Enthalpy(TOVPropertyPackage* package, const std::string& name);
    double CalculateScalar() override;

protected:
    void BindPartners() override;

private:
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* excess_ = nullptr;
};

class TovSulfuric2Entropy : public TOVProperty {
public:
    TovSulfuric2Entropy(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* enthalpy_ = nullptr;
};

class TovSulfuric2Cp : public TOVProperty {
public:
    TovSulfuric2Cp(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* enthalpy_ = nullptr;
};

class TovSulfuric2Volume : public Sulfuric2Property {
public:
    TovSulfuric2Volume(TOVPropertyPackage* package, const std::string& name);
    double CalculateScalar() override;

protected:
    void BindPartners() override;

private:
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* excess_ = nullptr;
    WaterSatLiquidDensityCoeffs saturated_{};
};

class TovSulfuric2Zfactor : public TOVProperty {
public:
    TovSulfuric2Zfactor(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* volume_ = nullptr;
};

class TovSulfuric2Viscosity : public Sulfuric2Property {
public:
    TovSulfuric2Viscosity(TOVPropertyPackage* package, const std::string& name);
    double CalculateScalar() override;

protected:
    void BindPartners() override;
    void CompoundAdded() override { SetMissingPairsToZero(); }

private:
    TOVProperty* vapour_ = nullptr;
};

class TovSulfuric2TCond : public Sulfuric2Property {
public:
    TovSulfuric2TCond(TOVPropertyPackage* package, const std::string& name);
    double CalculateScalar() override;

protected:
    void BindPartners() override;
    void CompoundAdded() override { SetMissingPairsToZero(); }

private:
    TOVProperty* vapour_ = nullptr;
};

class TovSulfuric2Surten : public Sulfuric2Property {
public:
    TovSulfuric2Surten(TOVPropertyPackage* package, const std::string& name);
    double CalculateScalar() override;

protected:
    void CompoundAdded() override { SetMissingPairsToZero(); }
};
