#pragma once
// Ideal-gas enthalpy, entropy and heat capacity from the five-term Cp
// polynomial of each compound. One calculator per package evaluates all three
// (per compound and for the mixture) and publishes them as the named results
// "IdealGasEnthalpy", "IdealGasEntropy" and "IdealGasCp"; the thin classes
// read them for the standard properties. The package's enthalpy basis 1 puts
// H and S on the formation basis, any other value on the zero-kelvin basis.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "properties/framework/TOVProperty.h"

namespace tov {
// Units: kJ/kmol, kJ/(kmol K), K, kPa.
inline constexpr double kIdealGasR = kGasConstant;
inline constexpr double kIdealGasT0 = 298.15;
// ln 101.325
inline constexpr double kLnReferencePressure = 4.6183331725144;

// Polynomial integrals of Cp = A + B T + C T^2 + D T^3 + E T^4.
// H(T) from 0 K; S(T) such that S(1 K) = 0.
double PolyIdealGasEnthalpy(const double* abcde, double T);
double PolyIdealGasEntropy(const double* abcde, double T);
double PolyIdealGasCp(const double* abcde, double T);
// Offset that puts the zero-kelvin enthalpy on the formation basis:
// dHf - H(T0).
double PolyEnthalpyOffset(const double* abcde, double dHf);
// Offset that puts the entropy on the formation basis: (dHf - dGf)/T0 - S(T0).
double PolyEntropyOffset(const double* abcde, double dHf, double dGf);
}  // namespace tov

// A calculator publishing the three named results with per-compound arrays,
// which the thin readers below serve as standard properties.
class TovIdealGasCalculator : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Length of the per-compound arrays of the named results.
    virtual int CompoundCount() const = 0;
};

class TovIdealGasPolyProps : public TovIdealGasCalculator {
public:
    enum NamedResult : int { kEnthalpyResult, kEntropyResult, kCpResult, kNamedResultCount };
    // Also the names of the results of the NASA calculator.
    static constexpr const char* kNamedResultNames[kNamedResultCount] = {"IdealGasEnthalpy", "IdealGasEntropy",
                                                                         "IdealGasCp"};
    enum ParameterColumn : int { kA, kB, kC, kD, kE, kHf298, kGf298, kColumnCount };

    TovIdealGasPolyProps(TOVPropertyPackage* package, const std::string& name);
    ~TovIdealGasPolyProps() override;

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    int Invalidate() override;
    // Mixture value of named result i (0 H, 1 S, 2 Cp) at the package state;
    // -12321 outside 0 .. 2 or before binding.
    double GetExtraResult(int i) override;
    // Per-compound array of named result i after refreshing it; null outside
    // 0 .. 2 or while there are no compounds.
    void* GetExtraResultData(int i) override;

    // Per-compound values as of the last evaluation (n entries; null when
    // there are no compounds).
    const double* CompoundEnthalpies() const { return h_.empty() ? nullptr : h_.data(); }
    const double* CompoundEntropies() const { return s_.empty() ? nullptr : s_.data(); }
    const double* CompoundCps() const { return cp_.empty() ? nullptr : cp_.data(); }
    // Formation-basis offsets per compound, rebuilt on compound-list changes.
    const double* EnthalpyOffsets() const { return h0_.empty() ? nullptr : h0_.data(); }
    const double* EntropyOffsets() const { return s0_.empty() ? nullptr : s0_.data(); }
    int Column(int which) const { return which >= 0 && which < kColumnCount ? columns_[which] : kNotFound; }
    int CompoundCount() const override { return static_cast<int>(h_.size()); }

private:
    void RebuildCompoundConstants();
    // Recomputes all three mixture values (and the per-compound values when T
    // moved) and stamps all three results.
    void Evaluate();
    bool ResultCurrent(int i) const;

    TOVPropertyPackage* owner_ = nullptr;
    int columns_[kColumnCount];
    int lastBasis_ = 0;
    double cachedT_ = -12321.0;
    // A, B, C, D, E of compound c at 5 c.
    std::vector<double> coefficients_;
    std::vector<double> h_;
    std::vector<double> s_;
    std::vector<double> cp_;
    std::vector<double> h0_;
    std::vector<double> s0_;
    // A compound without its Cp polynomial (or, on the formation basis, its
    // formation values) has no H, S or Cp (-12321); a mixture holding it has
    // none either, and the package is told which compound it is.
    int nameIndex_ = kNotFound;
    TovExtraResult* results_[kNamedResultCount] = {nullptr, nullptr, nullptr};
    // Temperature, pressure and composition counters each result was
    // computed at: a pressure-only change refreshes the entropy but must not
    // be recorded as seen by it through a read of H or Cp.
    int32_t resultStamps_[kNamedResultCount][3];
};

// Shared part of the thin readers: binding to the calculator (the package's
// property of class calculatorClass) and its result.
class TovIdealGasPolyReader : public TOVProperty {
public:
    TovIdealGasPolyReader(TOVPropertyPackage* package, const std::string& name, const char* calculatorClass,
                          const char* resultName, unsigned dependencies);
    void Bind() override;
    double CalculateScalar() override;
    double* CalculateVector() override;

    // Null when the package holds no calculator.
    TovIdealGasCalculator* Calculator() const { return calculator_; }
    int CalculatorIndex() const { return calculatorIndex_; }
    int ResultPosition() const { return resultPosition_; }

protected:
    // Applied to the calculator's value (Cv subtracts R).
    virtual double Adjust(double value) const { return value; }

    TOVPropertyPackage* owner_ = nullptr;
    int calculatorIndex_ = kNotFound;
    TovIdealGasCalculator* calculator_ = nullptr;
    int resultPosition_ = kNotFound;

private:
    const char* calculatorClass_;
    const char* resultName_;
    unsigned dependencies_;
};

class TOVPolyEnthalpy : public TovIdealGasPolyReader {
public:
    TOVPolyEnthalpy(TOVPropertyPackage* package, const std::string& name);
};

class TOVPolyEntropy : public TovIdealGasPolyReader {
public:
    TOVPolyEntropy(TOVPropertyPackage* package, const std::string& name);
};

class TOVPolyCp : public TovIdealGasPolyReader {
public:
    TOVPolyCp(TOVPropertyPackage* package, const std::string& name);
};

class TOVPolyCv : public TovIdealGasPolyReader {
public:
    TOVPolyCv(TOVPropertyPackage* package, const std::string& name);

protected:
    double Adjust(double value) const override { return value - tov::kIdealGasR; }
};

// Enthalpy to add to a zero-kelvin-basis enthalpy to put it on the formation
// basis; 0 when the package already uses the formation basis.
class TovIdealGasPolyRxnOffset : public TOVProperty {
public:
    TovIdealGasPolyRxnOffset(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    const double* Offsets() const { return offsets_.empty() ? nullptr : offsets_.data(); }

private:
    void RebuildOffsets();

    TOVPropertyPackage* owner_ = nullptr;
    int columns_[6];
    std::vector<double> offsets_;
};
