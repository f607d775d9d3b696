#pragma once
// The Lee-Kesler mixture model of one package: pseudo-critical constants of
// the mixture from the compounds' critical constants, both fluids evaluated
// at the mixture's reduced state and interpolated linearly in the acentric
// factor, and the per-compound fugacity coefficients derived exactly from
// the mixing rules. Volume exponent 1 gives the Lee-Kesler rules, 0.25 those
// of Plöcker, Knapp and Prausnitz. One core per package, kept in its
// Lee-Kesler core slot; everything after construction and AddComponent
// works in storage sized when a component is added.
#include <string>
#include <vector>

#include "models/leekesler/LeeKeslerFluid.h"
#include "properties/framework/TOVPropertyPackage.h"

class TOVInteractionMatrix;

struct LeeKeslerComponent {
    bool valid = true;
    double Tc = 0.0;
    double Pc = 0.0;  // carried, not used by the mixing rules
    double Vc = 0.0;
    double omega = 0.0;
    std::string cas;
};

class LeeKeslerCore : public PackageModelCore {
public:
    static constexpr double kR = 8.31439;
    static constexpr double kReferenceOmega = 0.3978;

    LeeKeslerCore(TOVPropertyPackage* package, TOVInteractionMatrix* matrix, double volumeExponent);

    void AddComponent(const std::string& cas, double Tc, double Pc, double Vc, double omega);
    void BuildPairMatrices();
    void ComputePseudoCriticals(const double* x, double T);

    // -12321 for a root index other than 0 and 1 or a core without components.
    double ZFactor(const double* x, double T, double P, int r);
    double MolarVolume(const double* x, double T, double P, int r);
    double ResidualEnthalpy(const double* x, double T, double P, int r);
    double ResidualEntropy(const double* x, double T, double P, int r);
    double ResidualCp(const double* x, double T, double P, int r);
    double ResidualCv(const double* x, double T, double P, int r);
    double MolarVolumeDT(const double* x, double T, double P, int r);

    // The core's own vector for root r, valid until the next call of the same
    // routine; null for another r or a core without components.
    const double* LnFugacityCoefficients(const double* x, double T, double P, int r);
    const double* LnActivityCoefficients(const double* x, double T, double P, int r);
    const double* LnStandardStateFugacities(double T, double P, int r);
    const double* LnFugacities(const double* x, double T, double P, int r);

    int ComponentCount() const { return count_; }
    const LeeKeslerComponent& Component(int i) const { return components_[static_cast<size_t>(i)]; }
    double VolumeExponent() const { return eta_; }
    double PseudoTc() const { return TcM_; }
    double PseudoVc() const { return VcM_; }
    double PseudoPc() const { return PcM_; }
    double PseudoOmega() const { return omegaM_; }
    double PseudoZc() const { return ZcM_; }
    // Factor k_ij of the last pseudo-critical computation.
    double PairFactor(int i, int j) const { return k_[static_cast<size_t>(i * n_ + j)]; }
    const LeeKeslerFluid& Fluid(int index) const { return index == 1 ? reference_ : simple_; }

private:
    // Pseudo-criticals at (x, T) and both fluids at the reduced state; false
    // when r is not 0 or 1 or there is nothing to mix.
    bool Prepare(const double* x, double T, double P, int r);
    // Prepare, and the blend's volume falls as the pressure rises.
    bool PrepareStableRoot(const double* x, double T, double P, int r);
    double Mix(double simple, double reference) const
    {
        return simple + omegaM_ / kReferenceOmega * (reference - simple);
    }
    void ComputeLnPhi(const double* x, double T, double P, int r, double* out);
    void PureComposition(int i);

    TOVPropertyPackage* package_;
    TOVInteractionMatrix* matrix_;
    double eta_;
    LeeKeslerFluid simple_{0};
    LeeKeslerFluid reference_{1};
    std::vector<LeeKeslerComponent> components_;
    int count_ = -12321;

    // Pair matrices (n_ x n_): geometric-mean Tc, Vc_ij, and per evaluation
    // k_ij, Tc_ij and M_ij; complement_ marks pairs whose stored constant is
    // the complement of the factor.
    bool pairsValid_ = false;
    int n_ = 0;
    // vcEta_ is vc_ to the volume exponent, fixed with the pairs.
    std::vector<double> tc0_, vc_, vcEta_, k_, tc_, m_;
    std::vector<unsigned char> complement_;

    double VcM_ = 0.0, TcM_ = 0.0, PcM_ = 0.0, omegaM_ = 0.0, ZcM_ = 0.0, sumT_ = 0.0, sumV_ = 0.0;

    std::vector<double> lnF_[2], lnPhi_[2], lnGamma_[2], lnStd_[2];
    std::vector<double> unit_, work_, pure_, rowV_, rowM_;
};
