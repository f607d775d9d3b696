#pragma once
// Heat of vaporisation by the Yaws form A (1 - T/B)^N per compound (B acts as
// the correlation's critical temperature) and the residual liquid enthalpy,
// entropy and heat capacities built on it and on the liquid Cp polynomial.
#include <string>

#include "models/transport/KYREqCalculator.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVProperty.h"

class TovYawsDHV : public TOVProperty {
public:
    TovYawsDHV(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

    void Bind() override;
    double CalculateScalar() override;
    double CalculateScalarDT() override;
    // Per-compound A_i tau_i^N_i (0 for tau_i <= 0).
    double* CalculateVector() override;
    int Invalidate() override;

    // A_i tau_i^N_i of compound i at T; 0 for tau_i <= 0.
    double Term(int i, double T) const;

protected:
    int aRow_ = -12321, bRow_ = -12321, nRow_ = -12321;

private:
    tov::StateStamps vectorStamps_;
};

// -sum x_i A_i tau_i^N_i.
class TovYawsResidualLiquidEnthalpy : public TovYawsDHV {
public:
    TovYawsResidualLiquidEnthalpy(TOVPropertyPackage* package, const std::string& name) : TovYawsDHV(package, name) {}
    double CalculateScalar() override;
    double CalculateScalarDT() override { return TOVProperty::CalculateScalarDT(); }
    double* CalculateVector() override { return TOVProperty::CalculateVector(); }
};

// The residual enthalpy over T.
class TovYawsResidualLiquidEntropy : public TOVProperty {
public:
    TovYawsResidualLiquidEntropy(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* enthalpy_ = nullptr;
};

// sum x_i Cp_i (liquid polynomial "Yaws1", used unchanged outside its range)
// minus the package's ideal-gas Cp; the Cv form also subtracts R.
class TovYawsResidualLiquidCp : public TOVProperty {
public:
    TovYawsResidualLiquidCp(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

protected:
    double ResidualCp();
    // A variant on other heat-capacity fields: A, B, C, D, Tmin, Tmax.
    TovYawsResidualLiquidCp(TOVPropertyPackage* package, const std::string& name, const char* const* rowNames)
        : TOVProperty(package, name), rowNames_(rowNames)
    {
    }

private:
    const char* const* rowNames_ = nullptr;
    int rows_[6] = {-12321, -12321, -12321, -12321, -12321, -12321};
    int idealGasCpIndex_ = -12321;
    double record_[7] = {};
    KYREqCalculator calculator_;
};

class TovYawsResidualLiquidCv : public TovYawsResidualLiquidCp {
public:
    TovYawsResidualLiquidCv(TOVPropertyPackage* package, const std::string& name)
        : TovYawsResidualLiquidCp(package, name)
    {
    }
    double CalculateScalar() override;

protected:
    TovYawsResidualLiquidCv(TOVPropertyPackage* package, const std::string& name, const char* const* rowNames)
        : TovYawsResidualLiquidCp(package, name, rowNames)
    {
    }
};
