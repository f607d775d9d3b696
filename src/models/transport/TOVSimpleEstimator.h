#pragma once
// Estimators of pure-compound transport values from critical constants,
// boiling point and density. They carry no data; property classes hold them
// by value. Every estimate is -12321 when an input is -12321 or when the
// inputs give no finite value.
#include <initializer_list>

class TOVSimpleEstimator {
public:
    static constexpr double kMissing = -12321.0;

protected:
    static bool AnyMissing(std::initializer_list<double> inputs);
    // value when finite, else -12321.
    static double Finite(double value);
};

// Dilute-gas viscosity, Pa s: (T K, M kg/kmol, Tc K, Pc kPa).
class TovStielThodosGasViscosity : public TOVSimpleEstimator {
public:
    double Evaluate(double T, double M, double Tc, double Pc) const;
};

// Surface tension, N/m: (T, Tb, Tc in K, Pc kPa); 0 from T/Tc = 0.99999 on.
class TovBrockBirdSurfaceTension : public TOVSimpleEstimator {
public:
    double Evaluate(double T, double Tb, double Tc, double Pc) const;
};

// Liquid thermal conductivity, W/(m K): (T K, exponent n, constant C,
// standard liquid density kg/m3, M, Tc K); 0 from T/Tc = 0.99999 on.
class TovAPIp12A1p2 : public TOVSimpleEstimator {
public:
    double Evaluate(double T, double n, double C, double density, double M, double Tc) const;
};

// Dilute-gas thermal conductivity, W/(m K): (T K, M, Tc K, Pc kPa, ideal-gas
// Cp kJ/(kmol K)).
class TovAPIp12B1p5 : public TOVSimpleEstimator {
public:
    double Evaluate(double T, double M, double Tc, double Pc, double idealGasCp) const;
};
