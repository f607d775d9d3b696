#pragma once
// Splits a registered object into two: by the share of each compound that
// goes to the first product, or by K-values through the two-phase
// Rachford-Rice solution (first product the K-phase).
#include <vector>

class FlashPhase;

class Splitter {
public:
    static constexpr double kMinK = 1e-15;

    Splitter() = default;
    virtual ~Splitter() = default;
    Splitter(const Splitter&) = delete;
    Splitter& operator=(const Splitter&) = delete;

    // values: one per compound of the feed. 0, or -1 in K-value mode when
    // the first product has no K-value array.
    int Split(FlashPhase& feed, FlashPhase& first, FlashPhase& second, const double* values, int byKValues);

private:
    std::vector<double> work1_, work2_, x_, y_;
};
