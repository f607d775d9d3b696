#pragma once
// The family of named estimation methods: each class names one published
// correlation, credits its authors and describes its inputs and output; the
// estimator appends the name to a compound's estimation text. The classes
// carry no data but a memo of terms of compound constants in two of them;
// the transport property classes hold some by value. Every
// Estimate is -12321 when a tested input is -12321 or when the inputs give
// no finite value.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>

// The latest values of a term of compound constants alone (no temperature),
// by its inputs bit for bit: the transport classes evaluate the same
// compounds' terms at every state, and equal inputs give the same doubles.
template <int Inputs, int Outputs>
class ConstantTermMemo {
public:
    // The kept outputs of these inputs, or null.
    const double* Find(const double (&in)[Inputs]) const
    {
        for (int j = 0; j < kSlots; ++j) {
            bool same = used_[j];
            for (int k = 0; k < Inputs && same; ++k) same = key_[j][k] == std::bit_cast<std::uint64_t>(in[k]);
            if (same) return out_[j];
        }
        return nullptr;
    }
    void Keep(const double (&in)[Inputs], const double (&out)[Outputs])
    {
        for (int k = 0; k < Inputs; ++k) key_[next_][k] = std::bit_cast<std::uint64_t>(in[k]);
        for (int k = 0; k < Outputs; ++k) out_[next_][k] = out[k];
        used_[next_] = true;
        next_ = next_ + 1 == kSlots ? 0 : next_ + 1;
    }

private:
    static constexpr int kSlots = 8;
    std::uint64_t key_[kSlots][Inputs] = {};
    double out_[kSlots][Outputs] = {};
    bool used_[kSlots] = {};
    int next_ = 0;
};

class TOVSimpleEstimator {
public:

    virtual ~TOVSimpleEstimator() = default;
    virtual std::string GetName() const = 0;
    virtual std::string GetCredit() const = 0;
    virtual std::string GetDescription() const = 0;

protected:
    static bool AnyMissing(std::initializer_list<double> inputs);
    // value when finite, else -12321.
    static double Finite(double value);
};

// Methods computed by the functions of EstimationCorrelations.h; the
// classes only carry the texts.
#define TOV_NAMED_ESTIMATOR(Class)                                   \
    class Class : public TOVSimpleEstimator {                        \
    public:                                                          \
        std::string GetName() const override;                        \
        std::string GetCredit() const override;                      \
        std::string GetDescription() const override;                 \
    }

TOV_NAMED_ESTIMATOR(TOVLeeKeslerPc);
TOV_NAMED_ESTIMATOR(TOVLeeKeslerTc);
TOV_NAMED_ESTIMATOR(TOVLeeKeslerOmega);
TOV_NAMED_ESTIMATOR(TOVLeeKeslerIgCp);
TOV_NAMED_ESTIMATOR(TOVLeeKeslerVP);
TOV_NAMED_ESTIMATOR(TOVKatzFiroozabadiSD);
TOV_NAMED_ESTIMATOR(TOVTwuMW);
TOV_NAMED_ESTIMATOR(TOVAPI4A3p1);
TOV_NAMED_ESTIMATOR(TovDefinitionZc);
TOV_NAMED_ESTIMATOR(KYRRiazi242Omega);
TOV_NAMED_ESTIMATOR(TOVCOSTALDCharacteristicVolume);
TOV_NAMED_ESTIMATOR(TovPitzerEnthalpyOfVaporization);
TOV_NAMED_ESTIMATOR(TovPitzerSolubilityParameter);

#undef TOV_NAMED_ESTIMATOR

// Twu's acentric factor from his vapour-pressure form; holds the form's
// coefficients A to G.
class KYRTwuOmega : public TOVSimpleEstimator {
public:
    KYRTwuOmega();
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double A, B, C, D, E, F, G;
};

// Dilute-gas viscosity, Pa s: (T K, M kg/kmol, Tc K, Pc kPa).
class TovStielThodosGasViscosity : public TOVSimpleEstimator {
public:
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double Estimate(double T, double M, double Tc, double Pc) const;

private:
    mutable ConstantTermMemo<3, 1> xi_;  // the reducing term of (Tc, M, Pc)
};

// Low-pressure gas viscosity, Pa s: (T, M, Tc, Pc, Vc m3/kmol, acentric
// factor, dipole moment C m, association factor); T is not tested.
class TovChungLowPViscosity : public TOVSimpleEstimator {
public:
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double Estimate(double T, double M, double Tc, double Pc, double Vc, double omega, double dipole,
                    double kappa) const;
};

// Low-pressure gas thermal conductivity, W/(m K): (T, M, Tc, acentric
// factor, Cv kJ/(kmol K), gas viscosity Pa s); T is not tested.
class TovChungLowPTCond : public TOVSimpleEstimator {
public:
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double Estimate(double T, double M, double Tc, double omega, double Cv, double viscosity) const;
};

// Liquid viscosity, Pa s: (T, Tc, Pc, M, acentric factor); T is not tested.
class TovLetsouStielViscosity : public TOVSimpleEstimator {
public:
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double Estimate(double T, double Tc, double Pc, double M, double omega) const;
};

// Liquid thermal conductivity, W/(m K): (T K, exponent n, constant C,
// standard liquid density kg/m3, M, Tc K); 0 from T/Tc = 0.99999 on.
class TovAPIp12A1p2 : public TOVSimpleEstimator {
public:
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double Estimate(double T, double n, double C, double density, double M, double Tc) const;

private:
    // M^n and the reference-state term 3 + 20 (1 - Tx)^(2/3) of (M, n, Tc).
    mutable ConstantTermMemo<3, 2> terms_;
};

// Dilute-gas thermal conductivity, W/(m K): (T K, M, Tc K, Pc kPa, ideal-gas
// Cp kJ/(kmol K)).
class TovAPIp12B1p5 : public TOVSimpleEstimator {
public:
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double Estimate(double T, double M, double Tc, double Pc, double idealGasCp) const;
};

// Surface tension, N/m: (T, Tb, Tc in K, Pc kPa); 0 from T/Tc = 0.99999 on.
class TovBrockBirdSurfaceTension : public TOVSimpleEstimator {
public:
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double Estimate(double T, double Tb, double Tc, double Pc) const;
};

// Surface tension, N/m, from two reference fluids: (T, acentric factor, Tc,
// Pc); 0 from T/Tc = 0.99999 on.
class TovZuoStenbySurfaceTension : public TOVSimpleEstimator {
public:
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double Estimate(double T, double omega, double Tc, double Pc) const;
};

// Ideal-gas minus liquid heat capacity, kJ/(kmol K): (T, Tc, acentric
// factor); -12321 at and above Tc, where the correlation has a pole.
class RowlinsonResidualLiquidCp : public TOVSimpleEstimator {
public:
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    double Estimate(double T, double Tc, double omega) const;
};
