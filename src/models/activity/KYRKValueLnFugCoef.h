#pragma once
// K-value correlation packages: each model has a LnFugCoef class (the
// correlation, branching on the package's phase type, 0 the vapour), a
// LnActCoef, a LnFug and a LnStdStateFug class. What the family shares is
// here: the special compounds (refreshed on every compound-list change), the
// free-water rule and the LnFug / LnStdStateFug bodies; the Chao-Seader and
// Grayson-Streed liquids (pure-liquid fugacity coefficient plus regular-
// solution ln gamma, Redlich-Kwong vapour) too.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

// The value every other compound takes in a water-rich phase (ln 1e12).
inline constexpr double kFreeWaterOthersLnPhi = 27.6310211;

class KValueLnFugCoef : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

    int WaterIndex() const { return water_; }

protected:
    // The common bind steps: the LnVaporPressure property (set inactive), the
    // primary capability cleared, the CASN index and the special compounds.
    void BindKValue();
    // Finds the special compounds again and forgets any per-compound set-up.
    virtual void Refresh();
    bool IsVapour() const;
    // The compound count to compute (0 when a piece is missing), with the
    // package composition and, when lnPsat is given, the LnVaporPressure vector.
    int BeginKValue(const double*& x, const double** lnPsat = nullptr);
    // The free-water rule. With water present and x_w > 0.9 the phase is
    // water-rich: every other compound gets kFreeWaterOthersLnPhi. The water
    // entry is 0 in the vapour, ln Psat - ln P in a saturated water-rich
    // liquid, else ln Psat - (5.7208 - 3857.3/T) - ln P (clamped). Returns
    // whether the phase is water-rich; writes only those entries.
    bool ApplyFreeWater(const double* x, double lnPsatWater, double* out) const;
    double Clamp(double v) const;

    TOVProperty* vapourPressure_ = nullptr;
    int casIndex_ = kNotFound;
    int water_ = kNotFound, hydrogen_ = kNotFound, methane_ = kNotFound, hydrogenSulfide_ = kNotFound;
};

// Chao-Seader and Grayson-Streed: one body, the model's three coefficient sets.
class KYRChaoSeaderLnFugCoef : public KValueLnFugCoef {
public:
    KYRChaoSeaderLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

    // A0..A9 of log10 nu(0) of one set.
    using CoefficientSet = double[10];

protected:
    KYRChaoSeaderLnFugCoef(TOVPropertyPackage* package, const std::string& name, const CoefficientSet* sets);

private:
    // sets_[0] simple fluid, [1] methane, [2] hydrogen.
    const CoefficientSet* sets_;
    int tcIndex_ = kNotFound, pcIndex_ = kNotFound, omegaIndex_ = kNotFound;
    TOVProperty* rk_ = nullptr;
    TOVProperty* regularSolution_ = nullptr;
};

class KYRGraysonStreedLnFugCoef : public KYRChaoSeaderLnFugCoef {
public:
    KYRGraysonStreedLnFugCoef(TOVPropertyPackage* package, const std::string& name);
};

// ln gamma: the regular solution in a liquid, Redlich-Kwong in the vapour.
class KYRChaoSeaderLnActCoef : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    void OnCompoundAdded(int) override {}
    void OnCompoundDeleted(int) override {}
    double* CalculateVector() override;

private:
    TOVProperty *liquid_ = nullptr, *vapour_ = nullptr;
};

class KYRGraysonStreedLnActCoef : public KYRChaoSeaderLnActCoef {
public:
    using KYRChaoSeaderLnActCoef::KYRChaoSeaderLnActCoef;
};

// A zero vector (Braun K10 and Maxwell-Bonnell).
class KValueZeroLnActCoef : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override { bound_ = 1; }
    void OnCompoundAdded(int) override {}
    void OnCompoundDeleted(int) override {}
    double* CalculateVector() override;
};

// Takes the package and returns its result vector without computing it.
class KYRYarrantonLnActCoef : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override { bound_ = 1; }
    void OnCompoundAdded(int) override {}
    void OnCompoundDeleted(int) override {}
};

// ln f_i = ln x_i + ln phi_i + ln P (ln x_i = -87.49823353 for x_i <= 1e-38); no cache.
class KValueLnFug : public TOVProperty {
public:
    KValueLnFug(TOVPropertyPackage* package, const std::string& name, const char* coefficientClass);
    void Bind() override;
    double* CalculateVector() override;

private:
    const char* coefficientClass_;
    TOVProperty* lnFugCoef_ = nullptr;
};

// ln f of each pure compound: the LnFug vector at each unit composition; the
// package composition is put back before returning.
class KValueLnStdStateFug : public TOVProperty {
public:
    KValueLnStdStateFug(TOVPropertyPackage* package, const std::string& name, const char* lnFugClass);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateVector() override;

private:
    void Resize();
    const char* lnFugClass_;
    TOVProperty* lnFug_ = nullptr;
    int lnFugIndex_ = kNotFound;
    std::vector<double> saved_, unit_;
};

#define TOV_KVALUE_CLASS(ClassName, Base, Bound)                                                                \
    class ClassName : public Base {                                                                            \
    public:                                                                                                    \
        ClassName(TOVPropertyPackage* package, const std::string& name) : Base(package, name, Bound) {}        \
    }

TOV_KVALUE_CLASS(KYRChaoSeaderLnFug, KValueLnFug, "KYRChaoSeaderLnFugCoef");
TOV_KVALUE_CLASS(KYRGraysonStreedLnFug, KValueLnFug, "KYRGraysonStreedLnFugCoef");
TOV_KVALUE_CLASS(KYRBK10LnFug, KValueLnFug, "KYRBK10LnFugCoef");
TOV_KVALUE_CLASS(KYRMaxwellBonellLnFug, KValueLnFug, "KYRMaxwellBonellLnFugCoef");
TOV_KVALUE_CLASS(KYRYarrantonLnFug, KValueLnFug, "KYRYarrantonLnFugCoef");
TOV_KVALUE_CLASS(KYRChaoSeaderLnStdStateFug, KValueLnStdStateFug, "KYRChaoSeaderLnFug");
TOV_KVALUE_CLASS(KYRGraysonStreedLnStdStateFug, KValueLnStdStateFug, "KYRGraysonStreedLnFug");
TOV_KVALUE_CLASS(KYRBK10LnStdStateFug, KValueLnStdStateFug, "KYRBK10LnFug");
TOV_KVALUE_CLASS(KYRMaxwellBonellLnStdStateFug, KValueLnStdStateFug, "KYRMaxwellBonellLnFug");
TOV_KVALUE_CLASS(KYRYarrantonLnStdStateFug, KValueLnStdStateFug, "KYRYarrantonLnFug");

#undef TOV_KVALUE_CLASS

class KYRBK10LnActCoef : public KValueZeroLnActCoef {
public:
    using KValueZeroLnActCoef::KValueZeroLnActCoef;
};

class KYRMaxwellBonellLnActCoef : public KValueZeroLnActCoef {
public:
    using KValueZeroLnActCoef::KValueZeroLnActCoef;
};
