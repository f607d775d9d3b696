#pragma once
// Mixing rules: how the per-phase values of one standard property become
// one value for the phases of a flash result together (the bulk value).
// Every rule reads the product phases of a phase set (position 0, the feed,
// is skipped unless a rule says otherwise), takes each phase's value through
// GetPhasePropertyValue and returns -32767 as soon as a phase value is -32767.
// Weighted means with no qualifying phase also give -32767, and no rule
// returns a value that is not finite.
#include <memory>
#include <span>

class FlashPhase;
class FlashPhaseSet;
class FlashPkgAccess;

class MixedProp {
public:
    // Rule codes.
    static constexpr int kMoleMixing = 1001;
    static constexpr int kMassMixing = 1002;
    static constexpr int kPowerMixing = 1003;
    static constexpr int kInverseMixing = 1004;
    static constexpr int kDensityMixing = 1005;
    static constexpr int kSurTenMixing = 1006;
    static constexpr int kSpeedOfSoundMixing = 1007;
    static constexpr int kMoleDivisionMixing = 1008;
    static constexpr int kViscosityFlexMixing = 1009;
    static constexpr int kTCondFlexMixing = 1010;
    static constexpr int kDpDvMixing = 1011;
    static constexpr int kVolumeMixing = 1012;
    static constexpr int kSpeedOfSoundFromDpDv = 1013;
    static constexpr int kMaxPhaseValue = 1014;
    // Secondary id meaning "no secondary property".
    static constexpr int kNoSecondary = 81;

    MixedProp(int code, int propertyId, int secondaryId, double parameter)
        : propertyId_(propertyId), secondaryId_(secondaryId), parameter_(parameter), code_(code) {}
    virtual ~MixedProp() = default;
    MixedProp(const MixedProp&) = delete;
    MixedProp& operator=(const MixedProp&) = delete;

    // The bulk value of the phase set.
    virtual double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const = 0;
    // Writes the code and the rule's own parameters (as many as fit).
    virtual void GetInfo(int& code, std::span<double> parameters) const { code = code_; }

    int PropertyId() const { return propertyId_; }
    int SecondaryId() const { return secondaryId_; }
    double Parameter() const { return parameter_; }
    int Code() const { return code_; }

protected:
    int propertyId_;
    int secondaryId_;
    double parameter_;
    int code_;
};

// Σ β v / Σ β.
class MoleMixing : public MixedProp {
public:
    MoleMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kMoleMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// Σ β s v / Σ β s (s = the secondary property, usually the molecular weight).
class MassMixing : public MixedProp {
public:
    MassMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kMassMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// (Σ β v^p / Σ β)^(1/p), p = the parameter.
class PowerMixing : public MixedProp {
public:
    PowerMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kPowerMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
    void GetInfo(int& code, std::span<double> parameters) const override;
};

// Σ β / Σ (β / v).
class InverseMixing : public MixedProp {
public:
    InverseMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kInverseMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// Σ β v / Σ β s (mass density: v = molecular weight, s = molar volume).
class DensityMixing : public MixedProp {
public:
    DensityMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kDensityMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// Σ β v / Σ β over the product phases except the vapour; -12321 when the set
// has fewer than two positions or no such phase has a positive fraction.
class SurTenMixing : public MixedProp {
public:
    SurTenMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kSurTenMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// Speed of sound of the feed: its liquid-like and vapour-like values blended
// by the vapour fraction (solids excluded). Leaves the blend in the feed's
// record.
class SpeedOfSoundMixing : public MixedProp {
public:
    SpeedOfSoundMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kSpeedOfSoundMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// Σ β v / Σ β s with the denominator guarded at e^-150.
class MoleDivisionMixing : public MixedProp {
public:
    MoleDivisionMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kMoleDivisionMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
    void GetInfo(int& code, std::span<double> parameters) const override;
};

// Viscosity with water-oil emulsion forms (modes 1 to 4) when the package
// has water and two liquids; a power mean otherwise.
class ViscosityFlexMixing : public MixedProp {
public:
    ViscosityFlexMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kViscosityFlexMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
    void GetInfo(int& code, std::span<double> parameters) const override;

    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    // Exponent factor of mode 4.
    double SecondParameter() const { return secondParameter_; }
    void SetSecondParameter(double value) { secondParameter_ = value; }

private:
    int mode_ = 0;
    double secondParameter_ = 0.0;
};

// Thermal conductivity with a water-oil liquid form (mode 1) when the
// package has water and two liquids; a mass-weighted power mean otherwise.
class TCondFlexMixing : public MixedProp {
public:
    TCondFlexMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kTCondFlexMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
    void GetInfo(int& code, std::span<double> parameters) const override;

    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }

private:
    int mode_ = 0;
};

// 1 / Σ (κ β MW / ρ), κ the isothermal compressibility of each phase.
class DpDvMixing : public MixedProp {
public:
    DpDvMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kDpDvMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// Σ w v / Σ w with the phase volumes w = β MW / ρ.
class VolumeMixing : public MixedProp {
public:
    VolumeMixing(int propertyId, int secondaryId, double parameter)
        : MixedProp(kVolumeMixing, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// Speed of sound from the mean dP/dV of the fluid phases and the bulk heat
// capacities, Z and molecular weight; solids blended in by fraction.
class SpeedOfSoundFromDpDv : public MixedProp {
public:
    SpeedOfSoundFromDpDv(int propertyId, int secondaryId, double parameter)
        : MixedProp(kSpeedOfSoundFromDpDv, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// The largest phase value; -32767 when the set has at most one position or
// no product phase has a positive fraction.
class MaxPhaseValue : public MixedProp {
public:
    MaxPhaseValue(int propertyId, int secondaryId, double parameter)
        : MixedProp(kMaxPhaseValue, propertyId, secondaryId, parameter) {}
    double Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const override;
};

// A new rule of the code (flex rules in mode 0, second parameter 0.0); null
// for a code outside 1001..1014.
std::unique_ptr<MixedProp> CreateMixingRule(int code, int propertyId, int secondaryId, double parameter);

// One phase's value of a standard id: the state values for ids -3..-1, the
// phase's cached record for ids 0..80 (evaluated by the package and stored
// as computed when the record is not computed; the hint replaces phase type
// 6 for the evaluation). -32767 for other ids, when the package does not
// serve the id, or when the evaluation throws. The slot caches the package's
// property index for the id: pass a variable holding -1 and reuse it.
double GetPhasePropertyValue(int id, FlashPhase& phase, FlashPkgAccess& access, int& packageIndexSlot,
                             int phaseKindHint);
