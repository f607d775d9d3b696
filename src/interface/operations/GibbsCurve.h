#pragma once
// The reduced Gibbs energy of mixing of the vapour and liquid roots along the
// straight line between two compositions, measured from the chord that joins
// the lower branch at the two ends.
#include <vector>

class FlashPhase;
class FlashPkgAccess;

class GibbsCurve {
public:
    static constexpr int kTooFewPoints = -3;

    GibbsCurve() = default;
    virtual ~GibbsCurve() = default;
    GibbsCurve(const GibbsCurve&) = delete;
    GibbsCurve& operator=(const GibbsCurve&) = delete;

    // n points from start to end at first's pressure and temperature; 0, or
    // kTooFewPoints for n below 2 (nothing written).
    int Calculate(FlashPkgAccess& access, const FlashPhase& first, const FlashPhase& second, int n,
                  double* positions, double* vapourCurve, double* liquidCurve, double start, double end);
    int Capacity() const { return capacity_; }

private:
    // sum z_i (ln z_i + ln phi_i) for the vapour and the liquid root of z.
    void Evaluate(FlashPkgAccess& access, const double* z, double P, double T, int engine, double& gv, double& gl);

    std::vector<double> work_;  // composition, then the vapour ln phi
    int capacity_ = 0;
    int n_ = 0;
};
