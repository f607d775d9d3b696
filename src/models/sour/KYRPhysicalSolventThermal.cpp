#include "models/sour/KYRPhysicalSolventThermal.h"

#include <algorithm>

#include "models/CubicResultNames.h"
#include "models/cubic/CubicFamily.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "models/sour/KYRPhysicalSolventZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventCv, TOVProperty, TOVPropertyPackage, 0, 0);

// The shared result names are indexed by this class's result enum.
static_assert(KYRPhysicalSolventThermal::kNamedResultCount == kCubicThermalResultCount);

KYRPhysicalSolventThermal::KYRPhysicalSolventThermal(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void KYRPhysicalSolventThermal::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        zFactor_ = dynamic_cast<KYRPhysicalSolventZFactor*>(owner_->GetPropertyByName("KYRPhysicalSolventZFactor"));
        alpha_ = owner_->GetPropertyByName("KYRPhysicalSolventAlpha");
        sqrtAcRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_sqrtac");
    }
    for (int k = 0; k < kNamedResultCount; ++k)
        if (FindExtraResult(kCubicThermalResultNames[k]) == kNotFound) AddExtraResult(kCubicThermalResultNames[k]);
    bound_ = 1;
}

void KYRPhysicalSolventThermal::ComputeADerivatives(double& da, double& d2a)
{
    da = d2a = 0.0;
    if (owner_ == nullptr || zFactor_ == nullptr || alpha_ == nullptr) return;
    const TOVInteractionMatrix* kij = zFactor_->GetKijMatrix();
    if (kij != nullptr && kij->GetMatrixCount() >= 3 &&
        (kij->GetSymmetryFlag(1) != kij->GetSymmetryFlag(0) || kij->GetSymmetryFlag(2) != kij->GetSymmetryFlag(0)))
        return;
    const int n = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    const double* x = owner_->GetComposition();
    const double* s = alpha_->CalculateVector();
    const double* s1 = alpha_->CalculateVectorDT();
    const auto* s2 = static_cast<const double*>(alpha_->GetExtraResultData(0));
    if (n <= 0 || x == nullptr || s == nullptr || s1 == nullptr || s2 == nullptr) return;
    if (static_cast<int>(sqrtAc_.size()) != n) sqrtAc_.assign(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) sqrtAc_[static_cast<size_t>(i)] = owner_->CompoundDoubleValue(i, sqrtAcRow_);
    da = tov::CubicMixtureADerivatives(n, x, sqrtAc_.data(), s, s1, s2, kij, owner_->GetInverseTemperature(),
                                       owner_->GetLnTemperature(), &d2a, nullptr);
}

double KYRPhysicalSolventThermal::CalculateScalar()
{
    if (owner_ == nullptr || zFactor_ == nullptr || alpha_ == nullptr) return -12321.0;
    if (!RefreshStateStamps()) return -12321.0;
    ++evaluations_;
    const double Z = zFactor_->CalculateScalar();
    if (Z == -12321.0) {
        for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, -12321.0);
        return -12321.0;
    }
    const double a = zFactor_->NamedValue(KYRPhysicalSolventZFactor::kAMix);
    const double b = zFactor_->NamedValue(KYRPhysicalSolventZFactor::kBMix);
    const double B = zFactor_->NamedValue(KYRPhysicalSolventZFactor::kBStar);
    double da = 0.0, d2a = 0.0;
    ComputeADerivatives(da, d2a);
    double out[kNamedResultCount];
    TovStdPengRobinsonThermal::ResidualProperties(Z, a, b, B, owner_->GetTemperature(), owner_->GetPressure(), da, d2a,
                                                  da, out);
    for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, out[k]);
    return -12321.0;
}
