#pragma once
// Corresponding-states (TRAPP) thermal conductivity with propane as the
// reference fluid: the package's "TovEmpirical2TConductivity" at 101.325 kPa
// as a vapour plus the reference's residual at the equivalent state, scaled
// by the mass/size factor and an acentric-factor correction. Each compound's
// shape parameters come from the table, a fit to its liquid-conductivity
// correlation, or the defaults (f = 1, m = 1); they are fixed when the model
// is built, and an evaluation allocates nothing.
#include <cstddef>
#include <vector>

class TOVPropertyPackage;

class TRAPPConductivityModel {
public:
    explicit TRAPPConductivityModel(TOVPropertyPackage* package);

    double ShapeFactorF(double T, int i) const;
    // x: the package's composition (n values). The package's pressure and
    // phase type are as before on return. -12321 without a
    // "TovEmpirical2TConductivity" property.
    double MixtureConductivity(const double* x, double T, double rho);
    // One compound with the given constants and trial shape parameters; the
    // dilute-gas term is gA + gB T + gC T^2.
    double PureConductivity(double T, double rho, double Tc, double Pc, double w, double MW, double A, double B,
                            double gA, double gB, double gC);

    void DetermineShapeParameters(int i);
    bool LookUpShapeParameters(int i);
    void SetDefaultShapeParameters(int i);
    // Temperatures of the fit from the correlation's range; false when the
    // range is shorter than 0.001 K. Missing ends are -12321.
    static bool FitRange(double Tmin, double Tmax, double Tc, double& low, double& high);

    int CompoundCount() const { return n_; }
    double A(int i) const { return A_[static_cast<std::size_t>(i)]; }
    double B(int i) const { return B_[static_cast<std::size_t>(i)]; }
    double m(int i) const { return m_[static_cast<std::size_t>(i)]; }
    double LastMixtureF() const { return fx_; }
    double LastMixtureH() const { return hx_; }

    static constexpr double kVc0 = 0.2029, kTc0 = 369.82, kPc0 = 4249.0, kW0 = 0.152, kM0 = 44.094;
    // Acentric-factor correction for d = omega - 0.152.
    static double CorrectionFactor(double d);
    // Residual of propane (unit of the dilute-gas term) at reduced density and temperature.
    static double ReferenceResidual(double rr, double tr);
    // The residual with its floor relative to the dilute-gas term lg.
    static double BoundedResidual(double R, double lg);

    static constexpr int kFitPoints = 11;

private:
    friend class KYRTConShapeParameterFFitter;
    enum Row : int {
        kLiqA,
        kLiqB,
        kLiqC,
        kLiqTmin,
        kLiqTmax,
        kAntA,
        kAntB,
        kAntC,
        kAntD,
        kAntE,
        kTcRow,
        kPcRow,
        kWRow,
        kMwRow,
        kGasA,
        kGasB,
        kGasC,
        kRowCount
    };
    double Value(int i, int row) const;
    bool FitShapeParameters(int i);

    TOVPropertyPackage* package_;
    int n_ = 0;
    double T0_ = 0.0, rho0_ = 0.0, T_ = 0.0, rho_ = 0.0, hx_ = 0.0, fhx_ = 0.0, fx_ = 0.0;
    std::vector<double> f_, h_, M_;  // n by n, row-major
    std::vector<double> w_, m_, Tc_, MW_, Pc_, A_, B_;
    int rows_[kRowCount];
    int eqTypeRow_;
    int casRow_;
    int empiricalIndex_;
    std::vector<double> unit_, saved_;
    double variance_[kFitPoints], density_[kFitPoints], temperature_[kFitPoints], conductivity_[kFitPoints],
        lnF_[kFitPoints];
};
