#pragma once
// Three-phase bubble-temperature flash: runs the two-phase bubble flash
// (helper 1, flash kind 20) with the stability check on; when the bubble
// liquid splits, solves the bubble point of two liquids (vapour of zero
// amount) by Newton steps in 1/T and the split between the liquids.
// Failures go to the backup flash.
#include <string>

#include "flash/BasicFlashObject.h"
#include "flash/FlashUtilities.h"

class FlashTB3 : public BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30002;
    static constexpr int kTwoPhaseBubbleKind = 20;
    // The vapour and two liquids.
    static constexpr int kPhaseCapacity = 3;
    static constexpr int kWorkRows = 2 * kPhaseCapacity + 6;

    FlashTB3(const FlashCreationContext* context, const std::string& name);
    ~FlashTB3() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFlag) override;
    int32_t GetClassId() override { return kClassId; }

    // The work matrix for n compounds (also used by the older bubble flashes).
    void Allocate(int n);
    int Prelude(int initFlag);
    int Solve();
    virtual void ChooseReferenceLiquid();
    // Runs the backup after a failure (returnCode_ holds the failure).
    virtual int RunBackupFlash();

    BasicFlashObject* TwoPhaseHelper() const { return Helper(1); }
    double Temperature() const { return T_; }
    double Fraction(int j) const { return j >= 0 && j < kPhaseCapacity ? fractions_[j] : 0.0; }
    void SetFraction(int j, double f)
    {
        if (j >= 0 && j < kPhaseCapacity) fractions_[j] = f;
    }
    // True when the last Solve ended with the two-phase helper's answer.
    bool AnsweredByHelper() const { return answeredByHelper_; }

protected:
    // The backup on the fluid with its vapour emptied: its code, a failure
    // as -1 (also without a backup).
    int RunBackupOnce();
    // Binds the phase slots of the run.
    bool BindSlots();
    // ln phi (row 2j) and d ln phi/dT (row 2j + 1) of the vapour and both
    // liquids at (P, T). False when the package gives no ln phi. Virtual so
    // that tests can drive the iteration with model fugacities.
    virtual bool EvaluatePhases();

    double P_ = 0.0;
    double T_ = 0.0;
    FlashFluid* fluid_ = nullptr;
    const double* z_ = nullptr;
    double* x_[kPhaseCapacity] = {};
    double* K_[kPhaseCapacity] = {};
    double* lnK_[kPhaseCapacity] = {};
    double fractions_[kPhaseCapacity] = {};
    RowPointerMatrix work_;
    long long rowBytes_ = 0;
    bool answeredByHelper_ = false;
};
