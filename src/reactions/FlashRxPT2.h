#pragma once
// Two-phase PT flash of a reacting package (flash kind 10): the overall
// composition is reacted again, with the liquid's activity corrections,
// after every Rachford-Rice solve until the vapour fraction settles.
#include <string>
#include <vector>

#include "flash/FlashPT2.h"
#include "reactions/BasicRxFlashObject.h"

class FlashRxPT2 : public FlashPT2, public BasicRxFlashObject {
public:
    static constexpr int32_t kClassId = 30010;
    static constexpr int kFlashKind = 10;
    static constexpr int kTrialLimit = 30;
    // Largest move of an overall mole fraction by the last re-reaction.
    static constexpr double kBalanceTolerance = 1e-10;

    FlashRxPT2(const FlashCreationContext* context, const std::string& name);
    ~FlashRxPT2() override;

    int Prepare(FlashPkgAccess* access) override;
    void CopySettingsTo(const FlashSettings& source) override;
    int32_t GetClassId() override { return kClassId; }

    int SolveVapourFraction() override;
    void InitializeTwoPhase(int initFromInput) override;
    void HandleTrivialSolution() override;

    double BalanceResidual() const { return balanceResidual_; }

private:
    std::vector<double> before_;
    double balanceResidual_ = 0.0;
};
