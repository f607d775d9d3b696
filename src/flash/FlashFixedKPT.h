#pragma once
// Fixed-K pressure-temperature flash: distributes the feed over the vapour
// and every liquid the fluid allows with one Gibbs-energy multiphase split,
// each phase's fugacity coefficients fixed at its state at the start of the
// run. No substitution and no stability test.
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "flash/FlashMultiPhaseSplit.h"

class FlashFixedKPT : public BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30042;

    FlashFixedKPT(const FlashCreationContext* context, const std::string& name);
    ~FlashFixedKPT() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }

    // Binds the phases in play and starts the split; -6 when the fluid asks
    // for more liquids than the flash holds, else -2 (replaced by Flash).
    int InitializeFixedK();
    // The flash's message for a failed split's code.
    static const char* SplitFailureText(int rc);
    int PhaseCapacity() const { return np_; }
    int PhasesInPlay() const { return m_; }

private:
    FlashFluid* fluid_ = nullptr;
    int np_ = 0;
    int m_ = 0;
    double P_ = 0.0;
    double T_ = 0.0;
    std::vector<double> fractions_;
    FlashMultiPhaseSplit split_;
};
