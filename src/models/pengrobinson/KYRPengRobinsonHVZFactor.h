#pragma once
// Peng-Robinson with the Huron-Vidal mixing rule at infinite pressure:
// a/b = sum x_i a_i/b_i - g_E/Lambda with g_E from the NRTL term and the
// pure-compound a_i from Mathias-Copeman alpha functions. The Z factor is
// the centre of the family: it owns the compound constants and publishes
// "amix", "bmix", "AStar", "BStar" and, as data, the ln gamma ("smix") and
// sqrt(alpha) ("SqrtAlpha") vectors of its evaluation.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CubicEOSKernels.h"
#include "models/cubic/CubicAlpha.h"
#include "properties/framework/TOVProperty.h"

class KYRNRTLHV;

namespace tov {
// sqrt(8) / ln((2 - sqrt 2)/(2 + sqrt 2)) = -1/Lambda.
double HuronVidalK();
}  // namespace tov

class KYRPengRobinsonHVZFactor : public TOVProperty {
public:
    static constexpr double kOmegaA = 0.457235528921;
    static constexpr double kOmegaB = 0.0777960739039;
    enum NamedResult : int { kAMix, kBMix, kAStar, kBStar, kSMix, kSqrtAlpha, kNamedResultCount };

    KYRPengRobinsonHVZFactor(TOVPropertyPackage* package, const std::string& name);

    // Throws KYRException naming the alpha or NRTL class the package lacks.
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;
    void CalculateMixtureParameters() override;

    TOVProperty* Alpha() const { return alpha_; }
    KYRNRTLHV* Nrtl() const { return nrtl_; }
    int SqrtAcRow() const { return sqrtAcRow_; }
    int BRow() const { return bRow_; }

private:
    void Mix();

    int tcRow_ = kNotFound, pcRow_ = kNotFound, acRow_ = kNotFound, sqrtAcRow_ = kNotFound, bRow_ = kNotFound;
    TOVProperty* alpha_ = nullptr;
    KYRNRTLHV* nrtl_ = nullptr;
    CubicZWork roots_;
    std::vector<double> sqrtAlpha_, lnGamma_;
    int32_t mixStamps_[4] = {-12322, -12322, -12322, -12322};
};

// sqrt(alpha) = 1 + C1 g + C2 g^2 + C3 g^3, g = 1 - sqrt(Tr), up to Tc; the
// exponential continuation above it: the shared cubic alpha's
// Mathias-Copeman form on the Peng-Robinson rows.
class KYRPengRobinsonHVAlpha : public CubicAlpha {
public:
    KYRPengRobinsonHVAlpha(TOVPropertyPackage* package, const std::string& name)
        : CubicAlpha(package, name, kHuronVidalAlphaFamily)
    {
    }
};
