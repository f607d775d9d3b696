#pragma once
// Kay's-rule pseudo-critical values (mole-fraction averages of the critical
// constants) and the per-compound envelope-component flags.
#include <string>

#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVProperty.h"

class KYRPseudoCritical : public TOVProperty {
public:
    KYRPseudoCritical(TOVPropertyPackage* package, const std::string& name, const char* constantName);
    void Bind() override;
    // sum x_i C_i, kept until the composition counter moves; the marker
    // while a present compound lacks C.
    double CalculateScalar() override;

private:
    TOVPropertyPackage* owner_ = nullptr;
    const char* constantName_;
    int row_ = kNotFound;
    RequiredConstants required_;
};

class KYRPseudoTc : public KYRPseudoCritical {
public:
    KYRPseudoTc(TOVPropertyPackage* package, const std::string& name);
};
class KYRPseudoPc : public KYRPseudoCritical {
public:
    KYRPseudoPc(TOVPropertyPackage* package, const std::string& name);
};
class KYRPseudoVc : public KYRPseudoCritical {
public:
    KYRPseudoVc(TOVPropertyPackage* package, const std::string& name);
};

// 0.0 for compounds that never take part in an envelope (inert solids,
// water, mercury, the three glycols), 1.0 for every other; at every call.
class KYREnvelopeComponent : public TOVProperty {
public:
    KYREnvelopeComponent(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

    static bool IsEnvelopeComponent(const std::string& cas, const std::string& family);

private:
    TOVPropertyPackage* owner_ = nullptr;
    int casRow_ = kNotFound;
    int familyRow_ = kNotFound;
};
