#pragma once
// Heat and entropy of vaporisation of a liquid mixture by Pitzer's
// corresponding-states correlation (water by its own fit), and the residual
// liquid enthalpy, entropy and heat capacities built on them.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

// DHv = R sum x_i h_i, kJ/kmol; compounds at or above Tc contribute 0.
class TovPitzerEnthalpyOfVapourization : public TOVProperty {
public:
    TovPitzerEnthalpyOfVapourization(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;
    double CalculateScalarDT() override;

    int WaterIndex() const { return waterIndex_; }
    // DHv_i / R of compound i at T (K); 0 at or above its Tc.
    double ReducedTerm(int i, double T) const;

protected:
    void Rebuild(bool rescanWater, int added);
    // A compound present in the first n lacks the critical temperature or the
    // acentric factor (or, withPc, the critical pressure) the sum needs.
    bool LacksConstants(int n, bool withPc) const;

    int tcRow_ = -12321, omegaRow_ = -12321, pcRow_ = -12321;
    int waterIndex_ = -12321;
    int casRow_ = -12321;
    std::vector<double> tc_, omega_, pc_;
};

// DSv = R sum x_i h_i / T + R (ln(101.325/P) + 0.175 (2.4712 b - 0.4823 b^2
// + 0.9985 - 1)), b = ln(P/Pcm + 1), kJ/(kmol K); never below 0, so the
// liquid's entropy stays at or below its vapour's at the same T, P and x.
class TovPitzerEntropyOfVapourization : public TovPitzerEnthalpyOfVapourization {
public:
    TovPitzerEntropyOfVapourization(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;
    // The base's derivative belongs to the enthalpy; this class has none of its own.
    double CalculateScalarDT() override { return TOVProperty::CalculateScalarDT(); }
};

// -DHv plus the liquid excess enthalpy of TovCondNRTLHE when the package has it.
class TovEmpiricalResidualLiquidEnthalpy : public TOVProperty {
public:
    TovEmpiricalResidualLiquidEnthalpy(TOVPropertyPackage* package, const std::string& name)
        : TOVProperty(package, name)
    {
    }
    void Bind() override;
    double CalculateScalar() override;

protected:
    int heatIndex_ = -12321;
    int excessIndex_ = -12321;
};

// -DSv.
class TovEmpiricalResidualLiquidEntropy : public TOVProperty {
public:
    TovEmpiricalResidualLiquidEntropy(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
    {
    }
    void Bind() override;
    double CalculateScalar() override;

private:
    int entropyIndex_ = -12321;
};

// -dDHv/dT plus d(excess enthalpy)/dT when TovCondNRTLHE is present.
class TovEmpiricalResidualLiquidCp : public TovEmpiricalResidualLiquidEnthalpy {
public:
    TovEmpiricalResidualLiquidCp(TOVPropertyPackage* package, const std::string& name)
        : TovEmpiricalResidualLiquidEnthalpy(package, name)
    {
    }
    double CalculateScalar() override;
};

// The residual Cp minus R.
class TovEmpiricalResidualLiquidCv : public TOVProperty {
public:
    TovEmpiricalResidualLiquidCv(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    int cpIndex_ = -12321;
};
