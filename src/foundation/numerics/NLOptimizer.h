#pragma once
// Nelder-Mead downhill simplex on the optimiser base; reports its progress
// to the host's message callback with code 1, and a negative answer ends
// the run after the current convergence test.
#include <vector>

#include "foundation/numerics/KYROptimizer.h"

class NLOptimizer : public KYROptimizer {
public:
    NLOptimizer();
    // The base defaults and reflection 1, contraction 0.5, expansion 2.
    void SetDefaults() override;
    ~NLOptimizer() override;
    // True when a tolerance test is met, false at the iteration limit.
    bool Run() override;
    // n + 2 rows: vertices 1 .. n + 1.
    void CountPoints() override;
    // Builds and evaluates the start simplex.
    void Prepare() override;

    const char* LastMessage() const { return message_; }

private:
    double Try(int h, double factor);

    double reflection_ = 1.0;
    double contraction_ = 0.5;
    double expansion_ = 2.0;
    std::vector<double> sum_;
    std::vector<double> trial_;
    char message_[256] = {};
    long messageCode_ = 0;
};
