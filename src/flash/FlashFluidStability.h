#pragma once
// Stability flashes: no equilibrium of their own. FlashFluidStability tests
// the feed as one phase at its pressure and temperature; FlashDynamicsStability
// tests the caller's phases with the caller's fractions. Both report in the
// phase records (fractions and auxiliary fractions) and always return 0.
#include <string>

#include "flash/BasicFlashObject.h"

class FlashFluidStability : public BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30018;
    // Fraction of a placed incipient phase.
    static constexpr double kIncipient = 1e-6;
    // Reported when the test recorded no trial.
    static constexpr double kNoTrial = -1.0;

    FlashFluidStability(const FlashCreationContext* context, const std::string& name);
    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }

    // The feed slot the last run chose (2 vapour, 3 liquid).
    int FeedSlot() const { return feedSlot_; }

private:
    int ChooseFeedSlot(FlashFluid& fluid, const double* z, double P, double T, int selector);
    int feedSlot_ = FlashFluid::kVapour;
};

class FlashDynamicsStability : public BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30041;

    FlashDynamicsStability(const FlashCreationContext* context, const std::string& name);
    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }
};

// The guess list of the two stability flashes: pure compounds first, then
// ideal gas, (average phase,) Wilson and inverse Wilson.
void SetStabilityFlashGuesses(StabTestSpec& request, int n, bool withAveragePhase);
