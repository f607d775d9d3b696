#pragma once
// Compressibility factor of the physical-solvent Peng-Robinson equation: it
// recomputes every compound's ac, sqrt(ac) and b from Tc and Pc, keeps
// k_ij(T) = k0 + k1/T + k2 ln T in three panes, and publishes "amix",
// "bmix", "AStar", "BStar", "smix" and "SqrtAlpha" for the family's other classes.
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/CubicEOSKernels.h"
#include "models/sour/EstimateKijPhysicalSolvent.h"
#include "properties/framework/TOVProperty.h"

class KYRPhysicalSolventZFactor : public TOVProperty {
public:
    static constexpr double kR = kGasConstant;
    enum NamedResult : int { kAMix, kBMix, kAStar, kBStar, kSMix, kSqrtAlpha, kNamedResultCount };
    enum ParameterRow : int {
        kTcRow, kPcRow, kOmegaRow, kVcRow, kMwRow, kTbRow, kDensityRow, kAcRow, kSqrtAcRow, kBRow, kFamilyRow,
        kCasRow, kRowCount
    };

    KYRPhysicalSolventZFactor(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;
    // P (kPa) at the package temperature and composition and the molar
    // volume last set here (the volume-explicit entry of the family sets it).
    double CalculatePressure() override;
    void SetMolarVolume(double v) { molarVolume_ = v; }
    double GetMolarVolume() const { return molarVolume_; }
    // P (kPa) at the package temperature and composition and molar volume v (m3/kmol).
    double PressureAtVolume(double v);
    void CalculateMixtureParameters() override;

    double NamedValue(int k) const
    {
        return k >= 0 && k < kNamedResultCount && named_[k] != nullptr ? named_[k]->value : -12321.0;
    }
    const double* NamedData(int k) const
    {
        return k >= 0 && k < kNamedResultCount && named_[k] != nullptr ? static_cast<const double*>(named_[k]->data)
                                                                       : nullptr;
    }
    int Row(int which) const { return which >= 0 && which < kRowCount ? rows_[which] : kNotFound; }
    TOVProperty* GetAlphaProperty() const { return alpha_; }
    TOVInteractionMatrix* GetKijMatrix() const { return matrix_; }
    const CubicZWork& RootRecord() const { return roots_; }
    // Number of real roots found by the last solve.
    int RootCount() const { return roots_.rootCount; }

private:
    struct Mixture {
        double a = 0.0, b = 0.0, A = 0.0, B = 0.0;
    };
    Mixture ComputeMixture();
    void Publish(const Mixture& m);
    // Missing pairs (pane 0 at -12321) get the built-in estimates.
    void FillPairs();
    PhysicalSolventKijCompound KijCompound(int c) const;
    double Constant(int c, int which) const;
    const std::string& Text(int c, int which) const;

    int rows_[kRowCount];
    TovExtraResult* named_[kNamedResultCount] = {};
    double omegaA_ = -12321.0;
    double omegaB_ = -12321.0;
    double molarVolume_ = -12321.0;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    CubicZWork roots_;
    std::string methodText_;
    std::vector<double> smix_, sqrtAlpha_, y_, sqrtAc_, b_;
};
