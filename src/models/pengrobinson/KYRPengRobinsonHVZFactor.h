#pragma once
// Peng-Robinson with the Huron-Vidal mixing rule at infinite pressure:
// a/b = sum x_i a_i/b_i - g_E/Lambda with g_E from the NRTL term and the
// pure-compound a_i from Mathias-Copeman alpha functions. The Z factor is
// the shared cubic one on the family's rule; it publishes "amix", "bmix",
// "AStar", "BStar" and, as data, the ln gamma ("smix") and sqrt(alpha)
// ("SqrtAlpha") vectors of its evaluation.
#include <string>

#include "models/cubic/CubicAlpha.h"
#include "models/cubic/CubicBuiltOn.h"
#include "models/cubic/CubicZFactor.h"

class KYRNRTLHV;

class KYRPengRobinsonHVZFactor : public CubicZFactor {
public:
    KYRPengRobinsonHVZFactor(TOVPropertyPackage* package, const std::string& name)
        : CubicZFactor(package, name, kHuronVidalFamily)
    {
    }

    // Throws KYRException naming the alpha or NRTL class the package lacks.
    void Bind() override;

    TOVProperty* Alpha() const { return GetAlphaProperty(); }
    KYRNRTLHV* Nrtl() const { return nrtl_; }
    int SqrtAcRow() const { return Row(kSqrtAcRow); }
    int BRow() const { return Row(kBRow); }

private:
    KYRNRTLHV* nrtl_ = nullptr;
};

// sqrt(alpha) = 1 + C1 g + C2 g^2 + C3 g^3, g = 1 - sqrt(Tr), up to Tc; the
// exponential continuation above it: the shared cubic alpha's
// Mathias-Copeman form on the Peng-Robinson rows.
class KYRPengRobinsonHVAlpha : public tov::BuiltOn<CubicAlpha, &kHuronVidalFamily> {
public:
    using BuiltOn::BuiltOn;
};
