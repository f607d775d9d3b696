#pragma once
// Two-phase pressure-temperature flash: successive substitution on ln K
// with a dominant-eigenvalue acceleration, a step limit and a soft bound on
// ln K, solving Rachford-Rice at every iteration; trivial solutions are
// settled by phase identification and a single-phase result is checked for
// stability, iterating again (at most three passes) when the check seeds a
// second phase. The K-values live in the vapour slot's phase.
#include <string>

#include "flash/BasicFlashObject.h"
#include "flash/FlashWorkVectors.h"

class FlashPT2 : public BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30033;
    static constexpr int kPassCount = 3;

    FlashPT2(const FlashCreationContext* context, const std::string& name);
    ~FlashPT2() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }

    // 11: Rachford-Rice for myVapFrac, x and y from the current K; the
    // solver's result.
    virtual int SolveVapourFraction();
    // 12: binds the phases of the fluid and starts K (user compositions or Wilson).
    virtual void InitializeTwoPhase(int initFromInput);
    // 13: writes fractions and presence; a trivial K set becomes one phase by
    // identification of the feed.
    virtual void HandleTrivialSolution();

    double VapourFraction() const { return myVapFrac; }
    // 1 when beta <= 1e-12 or >= 1 - 1e-12.
    static int VapourFractionAtBound(double beta);

protected:
    // The second variant: no backup flash, acceleration in the first pass
    // only, no relaxed last pass and no process-wide damping factor.
    FlashPT2(const FlashCreationContext* context, const std::string& name, bool secondVariant);

    // 0, or -17 when the work rows and the phases do not match the bound package.
    int CheckBoundPhases(const FlashFluid& fluid) const;
    // One substitution run; 0, or -3 when the iteration limit was used up.
    int Iterate(int pass);
    // Splits the feed at beta with the current K, then takes K = y / x.
    void ForceVapourFraction(double beta);
    bool LnPhiChainPrimaryOrSecondary() const;

    FlashFluid* fluid_ = nullptr;
    double P_ = 0.0;
    double T_ = 0.0;
    double myVapFrac = 0.5;
    FlashWorkVectors work_;
    int feedSelector_ = 0;
    int liquidSelector_ = 0;
    int vapourSelector_ = 0;
    bool secondVariant_ = false;
};
