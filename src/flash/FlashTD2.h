#pragma once
// Two-phase dew-temperature flash: the bubble-temperature scheme of
// FlashTB2 with the roles of the phases exchanged (the vapour is the feed,
// the liquid incipient). A failed solve is handed to the backup flash.
#include <memory>
#include <string>

#include "flash/BasicFlashObject.h"
#include "flash/FlashTB2.h"
#include "flash/FlashWorkVectors.h"

class FlashTD2 : public SaturationTemperatureFlash {
public:
    static constexpr int32_t kClassId = 30003;
    // Rows of a point.
    enum Row { kLnPhiL = 0, kLnPhiV = 1, kDLnPhiL = 2, kDLnPhiV = 3, kDlnK = 4, kK = 5 };

    FlashTD2(const FlashCreationContext* context, const std::string& name);
    ~FlashTD2() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFlag) override;
    int32_t GetClassId() override { return kClassId; }

    void Prelude(int initFlag);
    int Solve(int initFlag) { return SolveSaturation(initFlag); }
    int SearchVapourRegion();
    double BackTrack() override;
    double UpdateK(int checkSigns, int& allSignsChanged) override;
    void StoreResult() override;

    const FlashWorkRow& WorkRow() const { return work_; }

protected:
    // Virtual so tests can use model K-values.
    bool EvaluatePoint(double& S, double& D) override;
    void LogSolveStart(int initFlag) override;
    void LogSolveStep(int iter, double S, double D) override;
    void LogSolveUpdate(double, double, double) override {}

    FlashWorkRow work_;
};
