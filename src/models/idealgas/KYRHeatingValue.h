#pragma once
// Fuel properties of a phase from per-compound constants: low and high
// heating values, the Wobbe indices built on them, and the clear research
// and motor octane numbers. Composition only; nothing is cached.
#include <string>

#include "properties/framework/TOVProperty.h"

class KYRHeatingValue : public TOVProperty {
public:
    // How a compound whose value is missing (-12321) enters the blend.
    enum MissingRule : int {
        // Heating values: missing at x > 1e-10 makes the blend missing; below it is skipped.
        kMissingIsFatalAbove1e10,
        // Wobbe indices: missing at x > 1e-38 makes the blend missing; below it adds x * value.
        kMissingIsFatalAbove1e38,
        // Octane numbers: missing at x > 1e-38 is left out (no renormalisation).
        kMissingIsSkipped,
    };

    KYRHeatingValue(TOVPropertyPackage* package, const std::string& name, MissingRule rule);
    // Runs CalculateVector, then the mole-fraction sum under the class's rule.
    double CalculateScalar() override;

    static double Blend(const double* x, const double* v, int n, MissingRule rule);

protected:
    TOVPropertyPackage* owner_ = nullptr;
    // Compounds both the package and the result array cover.
    int Covered() const;

private:
    MissingRule rule_;
};

// The compound's "EnthalpyOfCombustionAt298", kJ/kmol.
class KYRLowHeatingValue : public KYRHeatingValue {
public:
    KYRLowHeatingValue(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    int combustionRow_ = kNotFound;
    int mwRow_ = kNotFound;
};

// Low heating value plus the latent heat of the water formed: 43986.68505
// kJ per kmol of water, half a kmol per hydrogen atom of the "Formula".
class KYRHighHeatingValue : public KYRHeatingValue {
public:
    static constexpr double kWaterLatentHeat = 43986.68505;

    KYRHighHeatingValue(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    // -12321 entries without a KYRLowHeatingValue property.
    double* CalculateVector() override;

    // The high value of one compound from its low value, formula and MW.
    static double FromLowValue(double low, const std::string& formula, double molecularWeight);

private:
    int formulaRow_ = kNotFound;
    TOVProperty* low_ = nullptr;
    int mwRow_ = kNotFound;
};

// Heating value / sqrt(MW / 28.96256), the gas specific gravity against air.
class KYRWobbeIndex : public KYRHeatingValue {
public:
    KYRWobbeIndex(TOVPropertyPackage* package, const std::string& name, const char* heatingValueClass);
    void Bind() override;
    // -12321 where the heating value is missing, where the molecular weight
    // is not positive, and everywhere without the heating-value property.
    double* CalculateVector() override;

    static double FromHeatingValue(double heatingValue, double molecularWeight);

private:
    const char* heatingValueClass_;
    int mwRow_ = kNotFound;
    TOVProperty* heatingValue_ = nullptr;
};

class KYRLowWobbeIndex : public KYRWobbeIndex {
public:
    KYRLowWobbeIndex(TOVPropertyPackage* package, const std::string& name);
};
class KYRHighWobbeIndex : public KYRWobbeIndex {
public:
    KYRHighWobbeIndex(TOVPropertyPackage* package, const std::string& name);
};

// The compound constant "RON" or "MON" blended by mole fraction.
class KYROctaneNumber : public KYRHeatingValue {
public:
    KYROctaneNumber(TOVPropertyPackage* package, const std::string& name, const char* constantName);
    void Bind() override;
    double* CalculateVector() override;

private:
    const char* constantName_;
    int row_ = kNotFound;
};

class KYRRONClear : public KYROctaneNumber {
public:
    KYRRONClear(TOVPropertyPackage* package, const std::string& name);
};
class KYRMONClear : public KYROctaneNumber {
public:
    KYRMONClear(TOVPropertyPackage* package, const std::string& name);
};
