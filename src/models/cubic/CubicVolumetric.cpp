/*
 * Derives volume, its pressure and temperature derivatives, a phase flag and the speed of sound
 * from a solved Z factor. Bind resolves the sources once, and each evaluation first tests them and
 * gives -12321 if one is missing. The derivative classes share one path: Read solves Z and packs
 * the per-kmol state, its valid flag guards the formulas, and ZDerivative follows the root as A
 * and B change. Apart from the phase flag, a result is kept until the state stamps change.
 */
#include "models/cubic/CubicVolumetric.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/CubicEOSKernels.h"
#include "models/cubic/CubicThermal.h"
#include "models/cubic/CubicZFactor.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

CubicVolume::CubicVolume(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
    : CubicVolume(package, name, family, family.ClassName("ZFactor"))
{
}

// Takes the Z factor's class name separately, so a subclass can reuse this evaluation on another
// one. The family spec is held by reference and must outlive the object.
CubicVolume::CubicVolume(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                         std::string zClass)
    : TOVProperty(package, name), family_(family), zClass_(std::move(zClass))
{
}

void CubicVolume::Bind()
{
    if (bound_ != 0) return;
    zIndex_ = package_ != nullptr ? package_->GetPropertyIndex(zClass_) : kNotFound;
    if (package_ != nullptr && family_.translationRow != nullptr)
        translationRow_ = package_->FindCompoundDoublePropIndex(family_.translationRow);
    bound_ = 1;
}

double CubicVolume::CalculateScalar()
{
    TOVProperty* z = package_ != nullptr ? package_->GetPropertyAt(zIndex_) : nullptr;
    if (z == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const double Z = z->CalculateScalar();
    // The failure value has to be caught here, since multiplied by RT/P it would no longer be
    // recognisable.
    if (Z == -12321.0) return scalarResult_ = -12321.0;
    // With Z = 0.9, T = 300 K, P = 100 kPa and R about 8.314 this gives about 22.4 m3/kmol.
    double V = Z * tov::kCubicR * package_->GetTemperature() / package_->GetPressure();
    // When the family names a separate translated class, the plain volume stays untranslated and
    // only the object with translated_ set adds the shift; otherwise the plain volume adds it
    // itself.
    if (family_.translationRow != nullptr && (translated_ || !family_.translatedVolumeClass)) {
        // Every compound's translation is added; an absent one counts 0.
        const double* x = package_->GetComposition();
        const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
        for (int i = 0; x != nullptr && i < n; ++i) {
            // With x = 0.25 and 0.75, a translation of 0.01 for the first compound and none for
            // the second, V grows by 0.0025.
            const double c = package_->CompoundDoubleValue(i, translationRow_);
            if (c != -12321.0) V += x[i] * c;
        }
    }
    return scalarResult_ = V;
}

CubicZReader::CubicZReader(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
    : CubicZReader(package, name, family, family.ClassName("ZFactor"))
{
}

CubicZReader::CubicZReader(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                           std::string zClass)
    : TOVProperty(package, name), family_(family), zClass_(std::move(zClass))
{
}

void CubicZReader::Bind()
{
    if (bound_ != 0) return;
    zFactor_ = package_ != nullptr ? dynamic_cast<CubicZFactor*>(package_->GetPropertyByName(zClass_)) : nullptr;
    bound_ = 1;
}

// Z is solved in a statement of its own because the order in which call arguments are evaluated is
// unspecified, and the named values must come from this solve. Without a Z factor the default
// state is returned, which is not valid.
CubicZReader::State CubicZReader::Read()
{
    if (zFactor_ == nullptr) return State{};
    const double Z = zFactor_->CalculateScalar();
    return MakeState(Z, zFactor_->NamedValue(CubicZFactor::kAMix), zFactor_->NamedValue(CubicZFactor::kBMix),
                     zFactor_->NamedValue(CubicZFactor::kAStar), zFactor_->NamedValue(CubicZFactor::kBStar),
                     tov::CompositionScale(family_, *package_), package_->GetTemperature(), package_->GetPressure());
}

// Only a and b are scaled by E; A and B are stored as given. The comparisons are false for NaN, so
// a state spoilt by a zero pressure or a failed root ends up not valid.
CubicZReader::State CubicZReader::MakeState(double Z, double amix, double bmix, double A, double B, double E,
                                            double T, double P)
{
    State s;
    s.Z = Z;
    s.a = amix / (E * E);
    s.b = bmix / E;
    s.A = A;
    s.B = B;
    s.T = T;
    s.P = P;
    s.V = tov::kCubicR * s.T * s.Z / s.P;
    s.valid = s.P > 0.0 && s.T > 0.0 && s.Z > s.B && s.V > s.b;
    return s;
}

double CubicZReader::ZDerivative(const State& s, double dA, double dB) const
{
    if (family_.ownDepartureRounding) return tov::PengRobinsonZDerivative(s.Z, s.A, s.B, dA, dB);
    const double u = family_.u, w = family_.w;
    const double c2 = u * s.B - s.B - 1.0;
    const double c1 = s.A + w * s.B * s.B - u * s.B - u * s.B * s.B;
    return CubicZDerivative(s.Z, s.A, s.B, dA, dB, c2, c1, u, w);
}

double CubicdPdVt::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    return scalarResult_ = Value(Read());
}

double CubicdPdVt::PureValue(const CubicZFactor::PureCompound& p, double T, double P) const
{
    // The unit composition sums to 1 whatever the family's scaling.
    return Value(MakeState(p.Z, p.amix, p.bmix, p.A, p.B, 1.0, T, P));
}

double CubicdPdVt::Value(const State& s) const
{
    // A capped family is evaluated even for a root at or below the covolume; only a failed Z is
    // refused.
    if (family_.cappedDPdV) {
        if (s.Z == -12321.0) return -12321.0;
        return tov::CappedCubicdPdV(s.a, s.b, s.V, s.T, family_.u, family_.w);
    }
    if (!s.valid) return -12321.0;
    return tov::CubicdPdV(s.a, s.b, s.V, s.T, family_.u, family_.w);
}

double CubicIsothermalCompressibility::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const State s = Read();
    if (!s.valid) return scalarResult_ = -12321.0;
    // At constant T both A and B are proportional to P, so their slopes are A/P and B/P. For an
    // ideal gas dZ is 0 and the result is 1/P, or 0.01 at 100 kPa.
    return scalarResult_ = 1.0 / s.P - ZDerivative(s, s.A / s.P, s.B / s.P) / s.Z;
}

void CubicdVdTp::Bind()
{
    if (bound_ != 0) return;
    // The base Bind sets bound_, so the guard above must be tested before this call; tested after
    // it, the thermal class would never be resolved.
    CubicZReader::Bind();
    const std::string thermal = thermalClass_.empty() ? family_.ClassName("Thermal") : thermalClass_;
    thermal_ = package_ != nullptr ? package_->GetPropertyByName(thermal) : nullptr;
}

double CubicdVdTp::CalculateScalar()
{
    if (zFactor_ == nullptr || thermal_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const State s = Read();
    if (!s.valid) return scalarResult_ = -12321.0;
    // Called to bring the thermal results up to this state; its return value carries nothing.
    thermal_->CalculateScalar();
    const double E = tov::CompositionScale(family_, *package_);
    const double da = thermal_->GetExtraResult(CubicThermal::kDaDT) / (E * E);
    const double RT = tov::kCubicR * s.T;
    // From A = aP/(RT)^2 at constant P: the T^2 in the denominator brings the -2a/T.
    const double dA = (da - 2.0 * s.a / s.T) * s.P / (RT * RT);
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    const double db = zFactor_->CoVolumeSlope(n) / E;
    // The family's own rounding takes A and B of the per-kmol a and b.
    State z = s;
    if (family_.ownDepartureRounding) {
        z.A = s.a * s.P / (RT * RT);
        z.B = s.b * s.P / RT;
    }
    // dB/dT at constant P has the same form: the slope of b, less B/T from the denominator. For an
    // ideal gas dZ is 0 and the result below becomes 1/T.
    const double dZ = ZDerivative(z, dA, db * s.P / RT - z.B / s.T);
    return scalarResult_ = (tov::kCubicR / s.P) * (s.Z + s.T * dZ) / s.V;
}

double CubicPhaseId::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    // Uses A and B just as the Z factor publishes them, with no check that the root lies above the
    // covolume.
    const bool liquid = tov::PengRobinsonIsLiquidLike(Zv, zFactor_->NamedValue(CubicZFactor::kAStar),
                                                      zFactor_->NamedValue(CubicZFactor::kBStar));
    return scalarResult_ = liquid ? 1.0 : 0.0;
}

// The preferred volume's name is kept as a pointer, not copied, so the string must still exist
// when Bind runs.
CubicSpeedOfSound::CubicSpeedOfSound(TOVPropertyPackage* package, const std::string& name,
                                     const CubicFamilySpec& family, const char* preferredVolume)
    : TOVProperty(package, name), family_(family), preferredVolume_(preferredVolume)
{
}

void CubicSpeedOfSound::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        volumeIndex_ = preferredVolume_ != nullptr ? package_->GetPropertyIndex(preferredVolume_) : kNotFound;
        // The family's own volume is the fallback, both when no preferred class was given and when
        // the package does not have it.
        if (volumeIndex_ == kNotFound) volumeIndex_ = package_->GetPropertyIndex(family_.ClassName("Volume"));
        dPdVIndex_ = package_->GetPropertyIndex(family_.ClassName("dPdVt"));
        ResolveStandardIndexes();
    }
    bound_ = 1;
}

void CubicSpeedOfSound::ResolveStandardIndexes()
{
    cpIndex_ = package_->GetStdPropertyIndex(kCpId);
    cvIndex_ = package_->GetStdPropertyIndex(kCvId);
    mwIndex_ = package_->GetStdPropertyIndex(kMolecularWeightId);
}

double CubicSpeedOfSound::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    // The association table may be filled after this class was bound.
    if (cpIndex_ == kNotFound || cvIndex_ == kNotFound || mwIndex_ == kNotFound) ResolveStandardIndexes();
    TOVProperty* cpP = package_->GetPropertyAt(cpIndex_);
    TOVProperty* cvP = package_->GetPropertyAt(cvIndex_);
    TOVProperty* mwP = package_->GetPropertyAt(mwIndex_);
    TOVProperty* vP = package_->GetPropertyAt(volumeIndex_);
    TOVProperty* dP = package_->GetPropertyAt(dPdVIndex_);
    if (cpP == nullptr || cvP == nullptr || mwP == nullptr || vP == nullptr || dP == nullptr)
        return scalarResult_ = -12321.0;
    const double cp = cpP->CalculateScalar();
    const double cv = cvP->CalculateScalar();
    const double mw = mwP->CalculateScalar();
    const double v = vP->CalculateScalar();
    const double dpdv = dP->CalculateScalar();
    // For an ideal gas at 300 K, -V^2 dP/dV is RT, about 2494; with Cp/Cv = 1.4 and MW = 29 the
    // result is about 347 m/s.
    return scalarResult_ = tov::SpeedOfSoundFromParts(cp, cv, mw, v, dpdv);
}
