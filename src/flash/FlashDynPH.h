#pragma once
// Pressure-enthalpy flash by local models: each iteration rebuilds the
// local K-value model at (P, T), improves the ln K of every non-reference
// phase by accelerated successive substitution and takes one Newton step on
// temperature and phase fractions. Traces at or below the composition
// tolerance leave the working feed during the run and come back on success.
#include <string>

#include "flash/LocalModelFlash.h"
#include "flash/TransportModels.h"

class FlashDynPH : public LocalModelFlash {
public:
    static constexpr int32_t kClassId = 30012;
    static constexpr double kMaxTemperatureStep = 100.0;

    FlashDynPH(const FlashCreationContext* context, const std::string& name);
    ~FlashDynPH() override;

    int Flash(FlashFluid& fluid, int initFromInput) override;
    int RestoresInputOnFailure() override { return 1; }
    int32_t GetClassId() override { return kClassId; }

    // Bound on the summed phase-equation residuals for convergence.
    virtual double FractionResidualTolerance() const { return 1e-6; }
    // The start K of the present compounds from the start PT flash's
    // compositions (else its K-values stand).
    virtual bool KFromStartCompositions() const { return true; }

    // --- the local model steps, shared with other flash generations ------------
    // The dynamic pressure-enthalpy variant of the model builder.
    static void BuildLocalModel(FlashPkgAccess& access, FlashFluid& fluid, double P, double T, int np,
                                TransportModels& model);
    // Mixture enthalpy of the model (0 with hold flag 1).
    static double ModelEnthalpy(const double* beta, double T, double betaS, const TransportModels& model);
    // The Newton system in the model's J and right-hand side (variables P,
    // T, non-reference fractions). Returns the mixture enthalpy.
    static double LocalModelResiduals(const double* beta, double P, double T, double betaS, double hSpec,
                                      double pSpec, const double* z, TransportModels& model);
    static void UpdatePhaseCompositions(const double* z, TransportModels& model, double* const* kRows,
                                        FlashFluid& fluid, const double* beta);

    // --- steps, reachable for tests ---------------------------------------------
    int Initialize(int initFromInput);
    int InitFromPTFlash(int initFromInput);
    // When the last liquid in use matches an earlier liquid within 1e-4 in
    // every mole fraction, that liquid takes its fraction and the phase
    // count drops by one. Returns 1 when merged.
    static int MergeEqualLastLiquid(FlashFluid& fluid);
    int Iterate();
    void SwitchReferencePhase();
    // One Newton update of T and the fractions; 0, -1 (LU) or -9 (stuck at a bound).
    int UpdateTFr(double** J, double* rhs, int ref, double& sumG);
    int RemoveZeroPhase();
    void StorePhases() { StoreResultPhases(true, LiquidMove::kToFirstEmpty, false); }
    int SolvePass() override { return Iterate(); }
    void StorePass() override { StorePhases(); }

    double HSpec() const { return hSpec_; }
    double PSpec() const { return pSpec_; }
    TransportModels& Model() { return model_; }
    // Scale and tag of the last UpdateTFr step (tag 0: full step).
    double LastStepScale() const { return lastScale_; }
    int LastStepTag() const { return lastTag_; }

private:
    double hSpec_ = 0.0;
    double pSpec_ = 0.0;
    TransportModels model_;
    double lastScale_ = 1.0;
    int lastTag_ = 0;
};
