#pragma once
// N-phase pressure-temperature flash of the flash-version-1 generation: one
// vapour and up to the fluid's maximum number of liquids. Starts from its
// two-phase helper or from the caller's phases, then iterates ln K of every
// non-reference phase against a reference phase by successive substitution
// with a per-phase accelerated step; the phase fractions come from
// Rachford-Rice (two phases) or a Newton iteration on two fractions (three
// phases). The reference phase may switch, a vanishing phase may be dropped
// late in the iteration, identical liquids are lumped, and a converged pass
// may be followed by the stability check and another pass.
#include <string>
#include <vector>

#include "flash/FlashUtilities.h"
#include "flash/legacy/v385_BasicFlashObject.h"

class v385_FlashPTn : public v385_BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30019;
    static constexpr int32_t kTwoPhaseClassId = 30037;

    v385_FlashPTn(const FlashCreationContext* context, const std::string& name);
    ~v385_FlashPTn() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    void CopySettingsTo(const FlashSettings& source) override;
    void LetSettingInInnerFlashes(int id, double value) override;
    int32_t GetClassId() override { return kClassId; }

    BasicFlashObject* TwoPhaseHelper() const { return helper_; }
    int PhaseCapacity() const { return maxPhases_; }
    int PhaseCount() const { return np_; }
    double Fraction(int i) const { return i >= 0 && i < maxPhases_ ? F_[static_cast<size_t>(i)] : -32767.0; }
    int DroppedPhase() const { return dropped_; }
    // Shortens scale so that fraction F + scale dF stays within [0, 1]; tag
    // names the bound that limited it (tagZero or tagOne).
    static void LimitNewtonStep(double F, double dF, int tagZero, int tagOne, double& scale, int& tag);

protected:
    int Initialise(int* initFlag);
    void CheckUserGuess(int* initFlag);
    int SuccessiveSubstitution();
    int SolveMassBalance();
    int SolveThreePhaseBalance();
    void SolveBalanceWithDroppedPhase();
    void SwitchReferencePhase();
    void LumpLiquids();
    int MoveLiquidLikeVapour();
    void ForceLiquidLiquid();
    // Points the per-phase arrays at the phases now in the VL slots (a
    // stability check may have exchanged phases between slots).
    void BindPhases(int count);
    // Rachford-Rice of phase b against reference a with the K-values K.
    void SolveTwoPhase(int a, int b, const double* K);

    BasicFlashObject* helper_ = nullptr;  // owned
    FlashFluid* myFluid = nullptr;
    int maxPhases_ = 0;
    int np_ = 0;
    int maxLiq_ = 0;
    double myKpa = 0.0;
    double myDegK = 0.0;
    RowPointerMatrix rows_;
    std::vector<double> F_, E_, lambda_;
    std::vector<double*> x_, K_, lnK_, g_, lnPhi_;
    std::vector<FlashPhase*> phase_;
    std::vector<int> nAcc_;
    const double* z_ = nullptr;
    int dropped_ = -1;
    int depth_ = 0;
};
