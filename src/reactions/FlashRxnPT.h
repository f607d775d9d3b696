#pragma once
// Reactive multiphase PT flash (class id 30043, reached by name or id): the
// inner loop solves phase amounts and reaction extents for fixed K-values;
// the outer loop updates every phase's ln K from its fugacity coefficients
// against the fraction-weighted reference by damped, accelerated successive
// substitution; stability tests add or replace phases and identical phases
// are lumped. The reactions are those of the package's reaction system.
#include <algorithm>
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "flash/PhaseSplit.h"
#include "reactions/FlashRxnInnerLoop.h"

class FlashRxnPT : public BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30043;

    FlashRxnPT(const FlashCreationContext* context, const std::string& name);
    ~FlashRxnPT() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }

    // Vapour-liquid slot capacity: the process-wide maximum liquid count + 2.
    int SlotCapacity() const { return m_; }
    const FlashRxnInnerLoop& InnerLoop() const { return inner_; }
    // The reaction extents of the last run (nr values).
    const double* Extents() const { return var_.empty() ? nullptr : var_.data() + inner_.SlotCount(); }
    int OuterIterations() const { return outerIterations_; }

protected:
    int SetUpRun(int initFromInput);
    void InitialEstimate(int& initFromInput);
    void CheckUserInitialGuess(int& initFromInput);
    int FlashNPhase();
    void UpdatePhasePhi();
    bool RunInnerLoop();
    void ReinitAfterStabilityTest(int s);
    void LumpPhases();
    int CompactLiquids();
    // The fraction view covers the fluid's vapour-liquid slots only, so that
    // further phases never write over the extents behind it.
    double Fraction(int slot) const { return var_[static_cast<size_t>(1 + slot)]; }
    void SetFraction(int slot, double value)
    {
        if (slot >= 0 && slot < std::min(m_, liquidSlots_ + 1)) var_[static_cast<size_t>(1 + slot)] = value;
    }

    FlashRxnInnerLoop inner_;
    PhaseSplit split_;
    FlashFluid* fluid_ = nullptr;
    double P_ = 0.0, T_ = 0.0;
    const double* z_ = nullptr;
    int liquidSlots_ = 0;
    int nVL_ = 0;
    int m_ = 0;
    int nr_ = 0;
    std::vector<double*> x_, K_, lnK_;
    std::vector<int> engine_;
    std::vector<std::vector<double>> D_, lnPhi_;
    std::vector<double> lambda_, err_, effective_;
    std::vector<int> nAcc_;
    std::vector<double> lnRefPhi_, N_, lnKr_, var_;
    std::vector<double> ring_;
    int ringPosition_ = 0;
    int outerIterations_ = 0;
};
