#pragma once
// Corresponding-states transport classes of the urea family with pair
// corrections from the attached two-pane matrix (pane 0 a_ij, pane 1 b_ij):
// a two-reference viscosity (water and ammonia, interpolated by the
// mixture's acentric factor) and a methane-reference thermal conductivity
// with temperature-dependent energy shape factors and a dilute internal-
// energy term. When a compound without shape factors is added, the
// conductivity fits them to the compound's liquid-conductivity correlation.
#include <string>

#include "compounds/TOVSimpleEstimator.h"
#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/TOVProperty.h"

// The two classes' common part: the compound rows, the pair values and the
// defaults written when a compound is added.
class UreaCorrespondingStates : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void OnCompoundAdded(int index) override;

protected:
    // Pane k at (i, j); 0 without the matrix, the pane or the pair.
    double Pair(int k, int i, int j) const;
    double Value(int row, int i) const;

    int tc_ = kNotFound, pc_ = kNotFound, vc_ = kNotFound, mw_ = kNotFound;
};

class TovUreaViscosity : public UreaCorrespondingStates {
public:
    // Reference scaling factors Vc^(2/3)/sqrt(Tc M) of ammonia and water.
    static constexpr double kXiAmmonia = 0.002091268008;
    static constexpr double kXiWater = 0.001354837352;

    TovUreaViscosity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

    // The mixture's pseudo-critical volume and TV sum of the last evaluation.
    double MixtureVc() const { return vcMix_; }
    double MixtureTV() const { return tvMix_; }

private:
    int omega_ = kNotFound;
    WaterPropertyRecord water_;
    double vcMix_ = -12321.0, tvMix_ = -12321.0;
};

class TovUreaThermalConductivity : public UreaCorrespondingStates {
public:
    TovUreaThermalConductivity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;

    // Methane's conductivity at (T0, rho0), W/(m K).
    static double MethaneConductivity(double T0, double rho0);
    // Fits TCondTheta1 and TCondTheta2 of compound k (the package is left at
    // the last fitting point); the message collects why a fit could not be
    // prepared. Compounds added without them are fitted at the next evaluation.
    void FitShapeFactors(int k, std::string& message);

private:
    void RunPendingFits();

    uint8_t fitPending_ = 0;
    int theta1_ = kNotFound, theta2_ = kNotFound, zc_ = kNotFound;
    int lambdaA_ = kNotFound, lambdaB_ = kNotFound, lambdaC_ = kNotFound;
    int lambdaTmin_ = kNotFound, lambdaTmax_ = kNotFound, eqType_ = kNotFound;
    TovStielThodosGasViscosity stielThodos_;
};
