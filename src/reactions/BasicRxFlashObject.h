#pragma once
// Reaction data of the reactive flash classes (their second base): the feed
// before reaction, the liquid-phase data handed to the reactor and the moles
// of reacted mixture per mole of feed. Both arrays share one allocation that
// grows to the compound count + 5.
#include <vector>

class FlashSettings;

class BasicRxFlashObject {
public:
    BasicRxFlashObject() = default;
    virtual ~BasicRxFlashObject();

    // Grows the arrays to n + 5 when their capacity is below n.
    void EnsureReactionCapacity(int n);
    int ReactionCapacity() const { return capacity_; }
    double TotalMolesAfterReaction() const { return totalMoles_; }

    // The reactive form of a settings record: no stability check (nor the
    // stability-test option that defaults on) and a convergence tolerance of
    // at least minTolerance.
    static void RelaxSettings(FlashSettings& settings, double minTolerance);

protected:
    double* feedCopy_ = nullptr;
    double* phaseData_ = nullptr;
    int capacity_ = 0;
    double totalMoles_ = 1.0;

private:
    std::vector<double> storage_;
};
