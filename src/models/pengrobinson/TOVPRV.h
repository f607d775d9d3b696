#pragma once
// Upper granular Peng-Robinson blocks: the (translated) molar volume, the
// residual entropy, enthalpy and heat capacities, (dP/dV)_T, ln phi, ln
// gamma, ln f, the speed of sound and the isothermal compressibility, formed
// from the lower blocks found by class name.
#include <string>

#include "models/cubic/CubicLnFug.h"
#include "models/cubic/CubicThermal.h"
#include "models/pengrobinson/TOVPRa.h"

// Z R T / P + the TOVPRPeneloux shift.
class TOVPRV : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double CalculateScalar() override;

private:
    int z_ = kNotFound, c_ = kNotFound;
};

// TOVPR2 / T - TOVPR3 TOVPR1 a'.
class TOVPRS : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double CalculateScalar() override;

private:
    int a_ = kNotFound, l_ = kNotFound, g_ = kNotFound, c_ = kNotFound;
};

// A_res + T S_res + R T (Z - 1).
class TOVPRH : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double CalculateScalar() override;

private:
    int A_ = kNotFound, S_ = kNotFound, z_ = kNotFound;
};

namespace tov {
// Shared binding of the blocks that read a, Z and b.
class GranularPRVolumetric : public GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;

protected:
    struct State {
        double T, P, a, b, Z, V, D;
    };
    State Read() const;
    // Departure function k of the shared cubic evaluator at the blocks' Z, a and b.
    double Departure(int k);
    int a_ = kNotFound, z_ = kNotFound, b_ = kNotFound;
};
}  // namespace tov

// Residual Cp relative to the ideal-gas Cp.
class TOVPRCp : public tov::GranularPRVolumetric {
public:
    using GranularPRVolumetric::GranularPRVolumetric;
    double CalculateScalar() override { return Departure(CubicThermal::kCp); }
};

// Residual Cv relative to the ideal-gas Cp: -T a'' L_V / (sqrt8 b) - R.
class TOVPRCv : public tov::GranularPRVolumetric {
public:
    using GranularPRVolumetric::GranularPRVolumetric;
    double CalculateScalar() override { return Departure(CubicThermal::kCv); }
};

// (dP/dV)_T in kPa kmol/m3; -12321 when V <= b or a denominator is 0.
class TOVPRdPdVt : public tov::GranularPRVolumetric {
public:
    using GranularPRVolumetric::GranularPRVolumetric;
    double CalculateScalar() override;
};

// kappa_T = 1/P - (dZ/dP)_T / Z in 1/kPa.
class TOVPRIsothermalCompressibility : public tov::GranularPRVolumetric {
public:
    using GranularPRVolumetric::GranularPRVolumetric;
    double CalculateScalar() override;
};

class TOVPRFugCoef : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double* CalculateVector() override;

private:
    int a_ = kNotFound, b_ = kNotFound, z_ = kNotFound, l_ = kNotFound, S_ = kNotFound, s_ = kNotFound;
    int sqrtAcRow_ = kNotFound, bRow_ = kNotFound;
    TOVProperty* zBlock_ = nullptr;
};

// ln phi_i(mixture) - ln phi_i(pure i) of the shared cubic ln gamma on the
// blocks' ln phi; the composition is restored on every way out.
class TOVPRLnActCoef : public CubicLnActCoef {
public:
    TOVPRLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : CubicLnActCoef(package, name, "TOVPRFugCoef")
    {
    }
    void Bind() override;
};

// ln P + ln x_i + ln phi_i; x_i <= 1e-38 counts as ln 1e-38.
class TOVPRLnFug : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* lnPhi_ = nullptr;
};

// sqrt(-1000 (Cp/Cv) V^2 (dP/dV)_T / MW) in m/s with the translated volume;
// -12321 when an input is missing or the radicand is not positive.
class TOVPRSpeedOfSound : public tov::GranularPRBlock {
public:
    using GranularPRBlock::GranularPRBlock;
    void Bind() override;
    double CalculateScalar() override;

private:
    int v_ = kNotFound, dPdV_ = kNotFound;
};
