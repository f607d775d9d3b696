#pragma once
// Enthalpy-volume flash: pressure and temperature are both unknown. The
// Newton iteration works on the enthalpy-volume local model with the
// variables 1/P, T and the non-reference fractions; a failing iteration, or
// a single-compound feed, hands over to a pressure search that runs a
// pressure-enthalpy flash at each trial pressure.
#include <string>

#include "flash/LocalModelFlash.h"
#include "flash/TransportModels.h"

class FlashHV : public LocalModelFlash {
public:
    static constexpr int32_t kClassId = 30008;
    static constexpr int kNewtonLimit = 150;
    static constexpr int kBisectionLimit = 100;
    static constexpr double kBisectionRelativeWidth = 1e-10;
    static constexpr double kMaxPressureFactor = 2.0;
    static constexpr double kMaxTemperatureStep = 80.0;

    FlashHV(const FlashCreationContext* context, const std::string& name);
    ~FlashHV() override;

    int Flash(FlashFluid& fluid, int initFromInput) override;
    int RestoresInputOnFailure() override { return 1; }
    int32_t GetClassId() override { return kClassId; }

    // Mixture molar volume (and, with H, enthalpy) of the fluid's phases at
    // (P, T), each phase evaluated by the package. Shared with other flash
    // generations.
    static double MixtureVolumeAndEnthalpy(int np, FlashFluid& fluid, double* H, double P, double T,
                                           FlashPkgAccess& access);

    // Newton iterations before the pressure search takes over (at 20 before
    // the end), and the search's own limit, each also capped by the settings.
    virtual int NewtonLimit() const { return kNewtonLimit; }
    virtual int BisectionLimit() const { return kBisectionLimit; }

    // --- steps, reachable for tests ---------------------------------------------
    int Initialize(int initFromInput);
    int InitFromPTFlash();
    int InitFromPHFlash();
    int FlashNPhase();
    int FlashNPhaseBisection();
    // 0, or -9 when both P and T were put on their bounds.
    int UpdatePT(double d0, double d1);
    void SetPhaseFraction(int j, double x);
    int RemoveZeroPhase();
    void SwitchReferencePhase();
    void UpdateFromPT();
    int UpdateFromPH();
    void HoldFeed();
    void StorePhases();
    int SolvePass() override { return FlashNPhase(); }
    void StorePass() override { StorePhases(); }

    double HSpec() const { return hSpec_; }
    double VSpec() const { return vSpec_; }
    int AccelerationMode() const { return accelerationMode_; }
    double PressureStep() const { return pressureStep_; }
    // 1 when the last run went through the pressure search.
    int BisectionRan() const { return bisectionRan_; }
    // Iterations of the last Newton run.
    int NewtonIterations() const { return newtonIterations_; }
    TransportModels& Model() { return model_; }

protected:
    // The PT result at (P, T) gives the fractions; keepModel also keeps the
    // reference phase and takes K from the new compositions.
    void UpdateFromPT(bool keepModel);
    // The requested enthalpy and volume from the feed, the input saved;
    // -4 (nothing saved) when the volume is not positive.
    int ReadSpecsAndSaveInput();
    // A one-compound feed: vapour and liquid of the feed composition, the
    // fraction unknown held, K = 1. False (nothing set) for a mixture.
    bool StartSingleCompound();
    // The model and its Newton rows at (P, T), those of removed phases made
    // identities; the volume and enthalpy residuals, the summed phase
    // residuals of the active phases (0 with fewer than two) and of the ln K
    // changes, with the acceleration by rule. Returns the rows.
    double** EvaluateIteration(int iter, Acceleration rule, double& resv, double& resh, double& resf, double& resk);
    // The fraction and K updates of the phases other than ref that are not
    // removed; returns the sum of their fractions.
    double UpdateFractionsAndK(const double* delta, int ref);
    // When the new (P, T) came back to within 5 % of the point before last
    // (older) in both, the midpoint of the last step and a PT flash there.
    bool DampFlip(double olderP, double olderT, bool keepModel);
    // Volume tolerance of the pressure search, and whether its first point
    // narrows the step and the tolerances.
    virtual double BisectionVolumeTolerance() const { return 0.0001; }
    virtual bool TunesBisection() const { return true; }

    double hSpec_ = 0.0;
    double vSpec_ = 0.0;
    TransportModels model_;
    BasicFlashObject* dynPHHelper_ = nullptr;  // helper 1, kind 12
    BasicFlashObject* phHelper_ = nullptr;     // helper 2, kind 4
    double previousP_ = kNotSetValue;
    double previousT_ = kNotSetValue;
    double startP_ = 0.0;
    double startT_ = 0.0;
    int accelerationMode_ = 0;
    double pressureStep_ = 200.0;
    int bisectionRan_ = 0;
    int newtonIterations_ = 0;
    int volumeSlot_ = -1;
    int enthalpySlot_ = -1;
};
