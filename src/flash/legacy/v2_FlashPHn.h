#pragma once
// N-phase pressure-enthalpy flash of the v2 generation: the v2 core whose
// phase split also solves for the temperature, falling back on the
// bisection PH flash and, when that ends on a narrow bracket, on one more
// run at fixed temperature from fractions interpolated on enthalpy.
#include "flash/legacy/v2_Flash.h"

class BisectionPHn;
class PhaseSplitPH;

class v2_FlashPHn : public v2_Flash {
public:
    static constexpr int32_t kClassId = 30039;
    static constexpr double kStartTemperature = 298.0;
    static constexpr double kBracketTolerance = 1e-5;
    static constexpr double kFixedTWindow = 0.05;

    v2_FlashPHn(const FlashCreationContext* context, const std::string& name);

    int Flash(FlashFluid& fluid, int initFlag) override;
    BasicFlashObject* CreateBackupFlash() override;
    int32_t GetClassId() override { return kClassId; }
    int Initialize(int* initFlag) override;
    double GetEnthalpySpec() override { return H_; }
    double* GetLnPhiDerivativeStore(int entry) override;
    int SolvePhaseSplit(int iteration) override;
    int FlashTwoPhase(int) override { return 0; }
    int FlashSingleCompound() override { return 0; }
    void SetupPhaseSplit() override;
    int CheckSpecification(int initFlag) override;
    int HasConverged(int iteration, double residual) override;

    void AttachBisectionBackup();
    BisectionPHn* BisectionBackup() const { return bisection_; }
    PhaseSplitPH& SplitPH() const;

private:
    // Whether the feed as one vapour or one liquid at a split result's
    // (P, T) has a lower Gibbs energy than the split.
    bool OnePhaseUndercuts(FlashFluid& fluid);
    // Whether the PT flash at the result's (P, T) answers a lower Gibbs
    // energy, asked of every result in a package whose stability test
    // iterates no trial (a reacting one) and, in any other, of a one-phase
    // result whose stability test lost a descending trial
    // (PhaseStability::CoveredAfterLostDescent) and of a split of liquids
    // without a vapour; the result is left as it was.
    bool PTUndercuts(FlashFluid& fluid);
    // The PT flash at (P, T) on the fluid, read(fluid) where it answers 0,
    // and the result put back as it was (kept in keptResult_).
    template <class Read>
    void PTFlashAtResult(FlashFluid& fluid, BasicFlashObject& pt, double P, double T, Read read);
    // Whether the phase is its model's only root (one G as a vapour and as
    // a liquid) below the feed's pseudo-critical T and above half its
    // pseudo-critical P.
    bool DenseOnlyRoot(FlashPhase& phase);
    // Whether the result leaves the vapour slot empty and holds in a liquid
    // slot a phase that the vapour label raises by next to nothing (a gas on
    // the liquid model, which may give it a hair less Gibbs energy), where
    // the PT flash at the result's (P, T) has a vapour: a state the PT flash
    // does not make, so the H met there is not the PT flash's H at that T.
    // The result is left as it was.
    bool GasAsLiquidWherePTHasVapour(FlashFluid& fluid);
    // Whether two present phases of a mixture hold one composition (one
    // phase under two labels whose H differ, so the split moves H freely)
    // where the PT flash at the result's (P, T) answers another number of
    // phases. The result is left as it was.
    bool OnePhaseUnderTwoLabels(FlashFluid& fluid);
    // Phases of the split with a fraction above 0.
    int PresentPhaseCount() const;

    double H_ = kNotSetValue;
    BisectionPHn* bisection_ = nullptr;
    double lastDT_ = 0.0;
    // The latest convergence was taken on ln f gaps that were still falling
    // slowly, or had grown in the last step: the split is not yet the PT
    // flash's at that temperature.
    bool slowGaps_ = false;
    std::unique_ptr<FlashFluid> keptResult_;
};
