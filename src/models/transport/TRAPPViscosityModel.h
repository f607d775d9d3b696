#pragma once
// Corresponding-states (TRAPP) viscosity of a mixture with propane as the
// reference fluid. Compounds with a shape-factor row (m != 1) form the TRAPP
// group; the others, and water, are left to the package's
// "TovEmpirical1Viscosity", and the two groups blend by mole-fraction-weighted
// logarithms. Built once per compound list; an evaluation allocates nothing.
#include <cstddef>
#include <vector>

#include "models/transport/TRAPPViscosityShapeTable.h"

class TOVPropertyPackage;

class TRAPPViscosityModel {
public:
    explicit TRAPPViscosityModel(TOVPropertyPackage* package);

    // Row and extrapolation lines of compound i from the table, or m = 1.
    void DetermineShapeParameters(int i);
    bool LookUpShapeParameters(int i);
    // f_i(T): the row's curve inside [Tl, Th], its tangents in 1/T outside;
    // 1 beyond the method's range (Tc > 1068.5 K or omega > 1.64).
    double ShapeFactorF(double T, int i) const;
    // x may be the package's own composition; the package's composition,
    // pressure and phase type are as before on return. -12321 without a
    // "TovEmpirical1Viscosity" property.
    double MixtureViscosity(const double* x, double T, double rho);

    int CompoundCount() const { return n_; }
    double Multiplier(int i) const { return m_[static_cast<std::size_t>(i)]; }
    bool InTrappGroup(int i) const { return m_[static_cast<std::size_t>(i)] != 1.0; }

    // The corresponding state of the last TRAPP-group evaluation.
    struct Evaluation {
        double hm = 0.0, fm = 0.0, Feta = 0.0, T0 = 0.0, rho0 = 0.0, eta0 = 0.0, dEta = 0.0, eta = 0.0;
    };
    const Evaluation& Last() const { return last_; }

    // Propane reference.
    static constexpr double kVc0 = 0.2029, kTc0 = 369.82, kPc0 = 4249.0, kW0 = 0.152, kM0 = 44.094;
    // Residual viscosity of propane at (T0 K, rho0 kmol/m3), micro-Pa s.
    static double ReferenceResidual(double T0, double rho0);
    // The dense-fluid term P (Pa s) with its floor relative to eta0.
    static double BoundedResidual(double P, double eta0);

private:
    double TrappGroupViscosity(const double* y, double T, double rho);
    double EmpiricalViscosity() const;

    TOVPropertyPackage* package_;
    int n_ = 0;
    int empiricalIndex_;
    int casRow_;
    std::vector<double> tc_, pc_, w_, mw_;
    std::vector<double> A_, B_, C_, D_, m_, Th_, Tl_;
    std::vector<TRAPPShapeLine> upper_, lower_;
    std::vector<double> f_, h_, M_;  // n by n, row-major
    std::vector<double> y_, z_, x_, saved_;
    Evaluation last_;
};
