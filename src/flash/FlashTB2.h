#pragma once
// Two-phase bubble-temperature flash: at the feed's pressure, the
// temperature at which the feed liquid forms its first bubble. Newton steps
// in 1/T on ln of the incipient vapour's summed mole fractions, K-values
// extrapolated linearly in 1/T between fugacity evaluations, a table that
// turns the kinds of the last two points into a step action, and a search
// for the liquid-like region when the plain iteration falls onto the
// trivial solution. The dew-temperature flash (FlashTD2.h) shares the scheme.
#include <memory>
#include <string>

#include "flash/BasicFlashObject.h"

class FlashPkgAccess;
class FlashSettings;

// The Raoult-law bubble temperature (K) of composition z at P (kPa): a secant
// in (1/T, ln sum z Psat) from 300 K, steps at most 50 K, kept within the
// settings' temperature bounds (300 K after a second bound event).
double EstimateBubbleTemperature(FlashPkgAccess* access, const FlashSettings& settings, int n, double P,
                                 const double* z);
// The Raoult-law dew temperature: the same secant on 1 / sum z / Psat.
double EstimateDewTemperature(FlashPkgAccess* access, const FlashSettings& settings, int n, double P, const double* z);

// A point of the saturation iteration: per-compound arrays in the state
// point's rows, its temperature, and its kind.
struct SaturationPoint : FlashStatePoint {
    static constexpr int kNoPrevious = 4;
    explicit SaturationPoint(int n = 1) : FlashStatePoint(n) {}
    double* Row(int r) { return Composition(r); }
    const double* Row(int r) const { return Composition(r); }
    int type = kNoPrevious;
};

// Action of the step table for the previous and current point types: 0
// Newton step, 1 at least 1 K down, 2 at least 1 K up, 3 backtrack.
// tableB picks the second table; shiftFirstRow reads a previous type 0 two
// entries further on (the bubble flash's use of the second table).
int SaturationStepAction(int previousType, int currentType, bool tableB, bool shiftFirstRow);

// Scales v to sum 1 when its sum is positive; returns the sum.
double NormaliseFractions(double* v, int n);

// The type of a point: 2 when S <= 1, plus 1 when dS/dT < 0.
inline int SaturationPointType(double S, double D) { return (S <= 1.0 ? 2 : 0) + (D < 0.0 ? 1 : 0); }

// What the bubble and dew temperature flashes share: the two points of the
// iteration, the phases of the run and the steps that differ only in which
// phase is incipient (the vapour for the bubble, the liquid for the dew point).
class SaturationTemperatureFlash : public BasicFlashObject {
public:
    static constexpr double kMaxStep = 50.0;

    int Prepare(FlashPkgAccess* access) override;

    double Temperature() const { return T_; }
    void SetTemperature(double t) { T_ = t; }
    double StartTemperature() const { return T0_; }
    SaturationPoint& Previous() { return *prev_; }
    SaturationPoint& Current() { return *cur_; }
    // Binds the phases of a run without the fluid check (tests drive the steps).
    void BindFluid(FlashFluid& fluid);

protected:
    SaturationTemperatureFlash(const FlashCreationContext* context, const std::string& name, bool dew);

    bool Present(int i) const;
    // RecordSpecs, the fluid check (checkP: the pressure too) and the phase
    // check, then the phases of the run bound. A feed of inert solids only
    // ends the run with 0 and two VL phases when solidsSucceed. Returns the
    // code, stored as the flash's; done is true when the run ends here.
    int StartRun(FlashFluid& fluid, int checkP, bool solidsSucceed, bool& done);
    // 0, or -17 when the package or the vapour and liquid slots do not fit.
    int CheckPhases(const FlashFluid& fluid) const;
    // Two phases at the feed's pressure; the vapour slot takes vapourFraction.
    void SetUpPhases(double vapourFraction);
    // ln K of the current point extrapolated linearly in 1/T to T; the
    // incipient composition follows and is normalised. With checkSigns 1,
    // allSignsChanged is 1 when no K - 1 kept its sign. Returns the sum of
    // the squared ln K changes.
    double ExtrapolateK(int lnPhiLRow, int lnPhiVRow, int dlnKRow, int kRow, int checkSigns, int& allSignsChanged);
    // T to the midpoint of the two points, K to their geometric mean; the
    // distance between the points.
    double MidpointBacktrack(int kRow);
    // Writes the result into the fluid; the slots not in play take others.
    void StoreSaturationResult(int kRow, const double* others);
    // A region search found nothing: T back to saved (not under the
    // version-1 rules). Returns 0.
    int RegionSearchFailed(double saved);
    // The feed's region from the start temperature: steps of a tenth of the
    // way to the bound away from T (10 to 100 K, at most ten) until the feed
    // identifies as its own kind (a liquid for the bubble, a vapour for the
    // dew point), then Wilson incipient phases stepped until one identifies
    // as the other kind. 1 when the feed turned, else RegionSearchFailed.
    int SearchFeedRegion();
    bool IdentifiesAs(FlashPhase& phase, int type);
    // Moves the incipient composition to K times (bubble) or over K (dew) the feed phase's.
    void IncipientFromK(const double* K, bool presentOnly);

    // The Newton loop in 1/T both flashes run. The side (dew_) and the
    // version-1 rules set where they differ: a bubble point backtracks once
    // when the table asks, a dew point goes on backtracking and also when
    // every ln K changes sign, and under the version-1 rules its backtrack
    // request takes no K update.
    int SolveSaturation(int initFlag);
    // ln phi and d ln phi/dT of both phases at T into the current point; S
    // and D of the incipient phase. False when the package gives no ln phi.
    virtual bool EvaluatePoint(double& S, double& D) = 0;
    virtual void LogSolveStart(int initFlag) = 0;
    virtual void LogSolveStep(int iter, double S, double D) = 0;
    virtual void LogSolveUpdate(double dT, double S, double residual) = 0;
    // Writes the run's result into the fluid.
    virtual void StoreResult() = 0;

public:
    // The step table's action for the last two points.
    int ChooseAction() const;
    virtual double BackTrack() = 0;
    virtual double UpdateK(int checkSigns, int& allSignsChanged) = 0;

protected:
    std::unique_ptr<SaturationPoint> prev_;
    std::unique_ptr<SaturationPoint> cur_;
    double T_ = 0.0;
    double P_ = 0.0;
    double T0_ = 0.0;
    FlashFluid* fluid_ = nullptr;
    FlashPhase* feed_ = nullptr;
    FlashPhase* vapour_ = nullptr;
    FlashPhase* liquid_ = nullptr;
    double* z_ = nullptr;
    double* y_ = nullptr;
    double* x_ = nullptr;
    bool dew_ = false;
    // The version-1 rules: phases identified by the older test, a failed
    // region search leaves T where it stopped, and the dew flash's
    // backtrack request takes no K update.
    bool legacyRules_ = false;
    // The bubble flash reads the retrograde table two entries on after a
    // first-row point; the version-1 flash reads it as it stands.
    bool shiftRetrogradeFirstRow_ = true;
};

class FlashTB2 : public SaturationTemperatureFlash {
public:
    static constexpr int32_t kClassId = 30035;
    // Rows of a point: 0 d ln K/dT, 1 ln phi liquid, 2 ln phi vapour, 3 K, 4 z.
    enum Row { kDlnK = 0, kLnPhiL = 1, kLnPhiV = 2, kK = 3, kZ = 4 };

    FlashTB2(const FlashCreationContext* context, const std::string& name);
    ~FlashTB2() override;

    int Flash(FlashFluid& fluid, int initFlag) override;
    int32_t GetClassId() override { return kClassId; }

    virtual int Solve(int initFlag) { return SolveSaturation(initFlag); }
    virtual void Prelude(int initFlag);
    virtual int SearchLiquidRegion();
    double BackTrack() override;
    virtual void CopyFeedToLiquid();
    double UpdateK(int checkSigns, int& allSignsChanged) override;
    void StoreResult() override;

protected:
    // Virtual so that tests can drive the iteration with model K-values.
    bool EvaluatePoint(double& S, double& D) override;
    void LogSolveStart(int initFlag) override;
    void LogSolveStep(int iter, double S, double D) override;
    void LogSolveUpdate(double dT, double S, double residual) override;
};
