#pragma once
// Fugacities, thermal and derived properties of the Huron-Vidal
// Peng-Robinson family, read from the Huron-Vidal Z factor's results. Where
// only the source of a and its derivatives differs from the standard
// family, the standard classes serve with this family's Z factor.
#include <string>
#include <vector>

#include "models/cubic/CubicBuiltOn.h"
#include "models/cubic/CubicLnFug.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/cubic/CubicThermal.h"
#include "models/cubic/CubicVolumetric.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "models/pengrobinson/TovStdPengRobinsonVolume.h"
#include "models/pengrobinson/TovStdPengRobinsondPdVt.h"
#include "properties/framework/TOVProperty.h"

class KYRPengRobinsonHVZFactor;
class KYRNRTLHV;

// The shared cubic ln phi on the Huron-Vidal rule: ln phi with the soft
// limit of the flash settings; its derivatives are the (T, V) entry of the
// ln f class converted to (T, P), without the limit.
class KYRPengRobinsonHVLnFugCoef : public tov::BuiltOn<CubicLnFugCoef, &kHuronVidalFamily> {
public:
    using BuiltOn::BuiltOn;
};

// The shared cubic ln f whose (T, V) entry takes psi_i, d psi_i/dn_j and the
// temperature terms of the Huron-Vidal a(T, x), g_E from the NRTL term. It
// declares no (T, V) entry to the stability limits (as the family never
// has), and an invalid volume (V <= b, a zero denominator, E/F <= 0) writes
// the missing marker into every output asked for.
class KYRPengRobinsonHVLnFug : public CubicLnFug {
public:
    KYRPengRobinsonHVLnFug(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    // At composition x, total volume V of the amounts x and temperature T;
    // the package pressure is left as it was.
    void CalculateLnFugDerivatives(const double* composition, double molarVolume, double T, double* covolumeOut,
                                   int phaseTypeHint, int* phaseTypeOut, int configuration, double* zOut,
                                   double* dZdTOut, double* dZdVOut, double* dZdnOut, double* lnFugOut,
                                   double* dLnFugdTOut, double* dLnFugdVOut, double** dLnFugdnOut) override;

private:
    KYRNRTLHV* nrtl_ = nullptr;
    std::vector<double> h_, gammaX_;
};

// The shared cubic evaluator on the Huron-Vidal rule: "Enthalpy", "Entropy",
// "Cp", "Cv" (Cv^R - R) and "da", the slopes of a(T) from those of the a_i
// and of the NRTL ln gamma_i.
class KYRPengRobinsonHVThermal : public tov::BuiltOn<CubicThermal, &kHuronVidalFamily> {
public:
    using BuiltOn::BuiltOn;
};

template <int K>
using KYRPengRobinsonHVThermalReader =
    tov::BuiltOn<CubicThermalReader<K>, tov::ClassNameArg("KYRPengRobinsonHVThermal")>;
class KYRPengRobinsonHVEnthalpy : public KYRPengRobinsonHVThermalReader<TovStdPengRobinsonThermal::kEnthalpy> {
public:
    using BuiltOn::BuiltOn;
};
class KYRPengRobinsonHVEntropy : public KYRPengRobinsonHVThermalReader<TovStdPengRobinsonThermal::kEntropy> {
public:
    using BuiltOn::BuiltOn;
};
class KYRPengRobinsonHVCv : public KYRPengRobinsonHVThermalReader<TovStdPengRobinsonThermal::kCv> {
public:
    using BuiltOn::BuiltOn;
};

// (H(T + 5e-5) - H(T - 5e-5)) / 1e-4 of the residual enthalpy.
class KYRPengRobinsonHVCp : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* thermal_ = nullptr;
};

class KYRPengRobinsonHVLnActCoef
    : public tov::BuiltOn<CubicLnActCoef, tov::ClassNameArg("KYRPengRobinsonHVLnFugCoef")> {
public:
    using BuiltOn::BuiltOn;
};

class KYRPengRobinsonHVLnStdStateFug
    : public tov::BuiltOn<CubicLnStdStateFug, tov::ClassNameArg("KYRPengRobinsonHVLnFug")> {
public:
    using BuiltOn::BuiltOn;
};

// (dP/dV)_T; -12321 for a state without a root above the covolume.
class KYRPengRobinsonHVdPdVt : public tov::BuiltOn<CubicdPdVt, &kHuronVidalFamily> {
public:
    using BuiltOn::BuiltOn;
};

// From the untranslated volume of this family.
class KYRPengRobinsonHVSpeedOfSound : public tov::BuiltOn<CubicSpeedOfSound, &kHuronVidalFamily> {
public:
    using BuiltOn::BuiltOn;
};

class KYRPengRobinsonHVVolume
    : public tov::BuiltOn<CubicVolume, &kPengRobinsonFamily, tov::ClassNameArg("KYRPengRobinsonHVZFactor")> {
public:
    using BuiltOn::BuiltOn;
};

class KYRPengRobinsonHVPhaseId
    : public tov::BuiltOn<CubicPhaseId, &kPengRobinsonFamily, tov::ClassNameArg("KYRPengRobinsonHVZFactor")> {
public:
    using BuiltOn::BuiltOn;
};

class KYRPengRobinsonHVIsothermalCompressibility
    : public tov::BuiltOn<CubicIsothermalCompressibility,
                          &kPengRobinsonFamily, tov::ClassNameArg("KYRPengRobinsonHVZFactor")> {
public:
    using BuiltOn::BuiltOn;
};

class KYRPengRobinsonHVdVdTp : public tov::BuiltOn<CubicdVdTp, &kPengRobinsonFamily,
                                                  tov::ClassNameArg("KYRPengRobinsonHVZFactor"),
                                                  tov::ClassNameArg("KYRPengRobinsonHVThermal")> {
public:
    using BuiltOn::BuiltOn;
};
