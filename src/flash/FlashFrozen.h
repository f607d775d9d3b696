#pragma once
// Frozen flashes: the phases keep their types, compositions and amounts;
// only the common temperature moves (Newton) until the mixture enthalpy or
// entropy meets the requested value. No phase equilibrium is computed.
#include <string>

#include "flash/BasicFlashObject.h"

class FlashFrozen : public BasicFlashObject {
public:
    // Slots 1 .. 7 after the feed.
    static constexpr int kSlots = 7;
    // Failure when the mixture derivative is zero or not finite.
    static constexpr int kNoDerivative = kFlashFailed;

    FlashFrozen(const FlashCreationContext* context, const std::string& name, int propertyId, double tolerance);
    ~FlashFrozen() override;

    int Flash(FlashFluid& fluid, int initFlags) override;
    int RestoresInputOnFailure() override { return 1; }
    // Its Newton loop ends with the mixture value within its own tolerance.
    double SpecificationTolerance(int id, double target) override
    {
        return id == propertyId_ ? tolerance_ : BasicFlashObject::SpecificationTolerance(id, target);
    }
    // Property value and temperature derivative of slots 1 .. m + 1 at the
    // current temperature, and their mixture sums; returns m + 1.
    virtual int EvaluateMixture() = 0;

    double Tolerance() const { return tolerance_; }
    double Spec() const { return spec_; }
    double Temperature() const { return temperature_; }
    double MixtureValue() const { return mixtureValue_; }
    double MixtureDerivative() const { return mixtureDerivative_; }
    int PropertyId() const { return propertyId_; }

protected:
    void Begin(FlashFluid& fluid);
    int IterateTemperature();
    void End();
    // value and derivative of one slot's phase at (P, T).
    double PhaseProperty(FlashPhase& phase, int id, double T);
    // Sums the frozen-fraction-weighted values and derivatives of slots 1 .. m + 1.
    int SumMixture();

    FlashFluid* fluid_ = nullptr;
    double tolerance_;
    double spec_ = 0.0;
    double pressure_ = 0.0;
    double temperature_ = 0.0;
    int propertyId_;
    double values_[kSlots] = {};
    double derivatives_[kSlots] = {};
    double frozen_[kSlots] = {};
    double mixtureValue_ = 0.0;
    double mixtureDerivative_ = 0.0;
    int m_ = 0;
    int propertySlot_ = -1;
    int derivativeSlot_ = -1;
};

class FlashFrozenPH : public FlashFrozen {
public:
    static constexpr int32_t kClassId = 30014;
    FlashFrozenPH(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    // Enthalpy with Cp as its derivative.
    int EvaluateMixture() override;
};

class FlashFrozenPS : public FlashFrozen {
public:
    static constexpr int32_t kClassId = 30015;
    static constexpr double kTemperatureStep = 0.05;
    FlashFrozenPS(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    // Entropy with a forward difference over 0.05 K as its derivative.
    int EvaluateMixture() override;
};
