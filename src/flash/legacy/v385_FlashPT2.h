#pragma once
// Two-phase pressure-temperature flash of the flash-version-1 generation:
// successive substitution on ln K of the vapour against the liquid with a
// periodically accelerated step, a Rachford-Rice solve in every iteration,
// trivial solutions settled by identifying the feed, the vapour-like phase
// in the vapour slot, and one more pass when the stability check places a
// phase while the vapour fraction sits at a bound.
#include <string>

#include "flash/FlashWorkVectors.h"
#include "flash/legacy/v385_BasicFlashObject.h"

class v385_FlashPT2 : public v385_BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30037;

    v385_FlashPT2(const FlashCreationContext* context, const std::string& name);
    ~v385_FlashPT2() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }

    // Rachford-Rice for the vapour fraction, x and y from the current K.
    virtual int SolveRachfordRice();
    // Binds the fluid's phases and starts K (the caller's or Wilson's).
    virtual void PrepareSolve(int initFromInput);
    // Writes the fractions; a trivial K set becomes one phase by identification.
    virtual void HandleTrivialSolution();

    double VapourFraction() const { return myVapFrac; }
    // 1 when V <= 1e-12 or V >= 0.999999999999.
    static int VapourFractionAtBound(double V);

protected:
    void SuccessiveSubstitution();
    // Splits the feed at V with the current K, then K = y / x.
    void ForceVapourFraction(double V);

    FlashFluid* myFluid = nullptr;
    double P_ = 0.0;
    double T_ = 0.0;
    double myVapFrac = 0.5;
    FlashWorkVectors work_;
    FlashPhase* feed_ = nullptr;
    FlashPhase* liquid_ = nullptr;
    FlashPhase* vapour_ = nullptr;
};

// Vapour fraction V (start value in, result out) of feed z with K-values K;
// x and y are written normalised; w1 and w2 are scratch rows of n doubles.
// 1 for a single phase or convergence, 0 when 100 Newton steps did not converge.
int v385_SolveRachfordRice(double& V, int n, const double* z, const double* K, double* x, double* y, double* w1,
                           double* w2, Logger* logger);
