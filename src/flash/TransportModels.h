#pragma once
// Local thermodynamic model of a multiphase fluid around one build state
// (T0, P0): K-values as K0 exp(B (1/T - 1/T0)) P0/P, phase enthalpies linear
// in T and (for the enthalpy-volume flash) ideal-gas and Rackett-type
// volumes. The local-model flashes rebuild it once per iteration from the
// package and then evaluate trial states in closed form. Model phase j is
// fluid slot j + 2; the solid slot is carried apart.
#include <vector>

class FlashFluid;
class FlashPkgAccess;
class Logger;

class TransportModels {
public:
    static constexpr double kRackettZ = 0.27;
    // Hold flags: 0 pressure variable (and volumes off), 1 temperature
    // variable (and enthalpies off), 2 the first non-reference fraction.
    static constexpr int kHoldPressure = 0;
    static constexpr int kHoldTemperature = 1;
    static constexpr int kHoldFirstFraction = 2;

    TransportModels() = default;
    TransportModels(const TransportModels&) = delete;
    TransportModels& operator=(const TransportModels&) = delete;

    // Grows the storage for nc compounds and np phases (never shrinks).
    void Allocate(int nc, int np);
    // Both builders' common part: state, ln phi per phase into the ln K and
    // B rows, then ln K, K0 and B against the reference phase. withExtra
    // passes each phase's own result cache to the package.
    void BuildKModel(FlashPkgAccess& access, FlashFluid& fluid, double P, double T, int np, bool withExtra,
                     Logger* logger);
    // The enthalpy-volume builder (K model, fractions, h, cp, V, Tpc, r).
    void BuildModel(int np, FlashPkgAccess& access, FlashFluid& fluid, Logger* logger, double P, double T);

    // The evaluation-state K rows.
    double* const* KValues(double P, double T);
    // Fills s, t and g (one entry per non-reference phase, then one 0); returns g.
    const double* MaterialBalance(const double* z, const double* beta, double P, double T);
    double Enthalpy(const double* beta, double T, double betaS) const;
    double PhaseVolume(double P, double T, int j) const;
    double Volume(const double* beta, double P, double T, double betaS) const;
    // The enthalpy-volume Newton system (variables 1/P, T, fractions); the
    // augmented Jacobian rows, with the residual also in the right-hand side.
    double** EvaluateResiduals(const double* z, const double* beta, double P, double T, double betaS, double hSpec,
                               double vSpec, double& H, double& V);
    // New phase compositions from the reference phase's x = z / sum K beta.
    // 0 (with a log line) when a compound's sum is zero; compositions written
    // so far stay.
    int UpdateComp(const double* z, double* const* kRows, FlashFluid& fluid, const double* beta);
    // As UpdateComp without the zero test; logs to the given logger.
    void UpdatePhaseCompositions(const double* z, double* const* kRows, FlashFluid& fluid, const double* beta,
                                 Logger* logger, const char* title);
    void FixVariable(int i);
    void DumpModel() const;

    // d g_j / d(1/T) and d g_j / d beta_m at the last material balance (its z).
    double DgDInvT(int j) const;
    double DgDBeta(int j, int m) const;
    // h_j + cp_j (T - T0).
    double PhaseEnthalpyAt(int j, double T) const { return h[j] + cp[j] * (T - T0); }

    int np = 0;
    int nc = 0;
    int ref = 0;
    double P0 = 0.0;
    double T0 = 0.0;
    double** lnK = nullptr;
    double** K0 = nullptr;
    double** B = nullptr;
    double** K = nullptr;
    double* beta = nullptr;
    double* h = nullptr;
    double* cp = nullptr;
    double* V = nullptr;
    double* Tpc = nullptr;
    double* r = nullptr;
    double* g = nullptr;
    double* s = nullptr;
    double* t = nullptr;
    double* rhs = nullptr;
    double** J = nullptr;
    double betaS = 0.0;
    double hS = 0.0;
    double cpS = 0.0;
    double VS = 0.0;
    int capacityNc = 0;
    int capacityNp = 0;
    int hold[3] = {0, 0, 0};

    // Solid and phase fractions and property values of slots 1 .. np + 1.
    // The dynamic pressure-enthalpy variant stores h and cp only, evaluated
    // without the phases' result caches.
    void StoreFractionsAndProperties(FlashPkgAccess& access, FlashFluid& fluid, bool enthalpyVolume);

private:

    const double* z_ = nullptr;  // feed of the last material balance
    std::vector<double> block_;
    std::vector<double*> rows_;
    std::vector<double> dlnphi_;
    int enthalpySlot_ = -1;
    int cpSlot_ = -1;
    int volumeSlot_ = -1;
};
