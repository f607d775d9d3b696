#pragma once
// The Benedict-Webb-Rubin-Starling mixture model of one package: eleven
// parameters per compound (fitted rows for fifteen light compounds, or the
// generalised correlation in Tc, Vc and the acentric factor), the mixing
// rules, the density root of the pressure equation for a vapour or liquid,
// and the residual properties and fugacities at the solved state. It works
// in English units inside (R, psia, ft3/lbmol, Btu/lbmol, R = 10.7335); the
// property classes convert at its boundary. Storage is sized when compounds
// are added; an evaluation allocates nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/numerics/TovRootFunction.h"
#include "properties/framework/TOVPropertyPackage.h"

class TOVInteractionMatrix;
class BWRMixtureCore;

// B0, A0, C0, D0, E0, b, a, d, alpha, c, gamma.
struct BWRParameterSet {
    enum { kB0, kA0, kC0, kD0, kE0, kb, ka, kd, kAlpha, kc, kGamma, kCount };
    std::array<double, kCount> p{};
};

struct BWRCompoundRecord {
    bool ownsParameters = false;
    double Tc = 0.0;  // R
    double Pc = 0.0;  // psia, stored only
    double Vc = 0.0;  // ft3/lbmol
    double omega = 0.0;
    const BWRParameterSet* parameters = nullptr;
    std::unique_ptr<BWRParameterSet> owned;
    std::string cas;
    // Ideal-gas Cp = A + B T + ... + E T^4 (kJ/(kmol K), T in K); -12321 where
    // the package gives none, and then no root's Cv can be judged.
    std::array<double, 5> idealGasCp{kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue};
};

// P(rho) - P at the core's current parameters and temperature.
class KYRBWRSRoot : public TovRootFunction {
public:
    explicit KYRBWRSRoot(BWRMixtureCore& core) : core_(core) {}
    double Evaluate(double rho) override;
    double T = 0.0;
    double P = 0.0;

private:
    BWRMixtureCore& core_;
};

// Generalised constants A_j, B_j (j = 1 .. 11), index j - 1.
extern const double BWRGeneralizedConstants[2][11];
// Per LightComponentCAS row: Tc (degF), rho_c (lbmol/ft3), omega.
extern const double BWRLightComponentCriticals[15][3];
extern const BWRParameterSet BWRLightComponentParameters[15];

class BWRMixtureCore : public PackageModelCore {
public:
    static constexpr double kR = 10.7335;
    static constexpr double kReferencePressure = 14.7;
    static constexpr double kEnergy = 0.185057;  // Btu per psia ft3

    // Setup: an empty core; mode 1 fitted rows, 0 generalised correlation.
    BWRMixtureCore(TOVPropertyPackage* package, TOVInteractionMatrix* matrix, int parameterMode);
    ~BWRMixtureCore() override = default;

    void AddCompound(double TcK, double PckPa, double VcM3, double omega, const std::string& cas);
    // The ideal-gas Cp polynomial of compound i, which judges a root's Cv.
    void SetIdealGasCp(int i, const std::array<double, 5>& abcde);
    void DeleteCompound(int i);
    void SwapCompounds(int i, int j);
    void MoveCompound(int i, int j);
    static int FindTableCompound(const std::string& cas);
    void FindHydrogen();

    void MixParameters(const double* x, int phase, double T);
    // The density root (lbmol/ft3); -12321 when no density solves the
    // equation on a stable branch. With the ideal-gas Cp of the composition
    // (Btu/(lbmol R); -12321 for none) a root whose Cv is not above 0 is no
    // phase either.
    double DensityRoot(double T, double P, int phase, double idealCp);
    void SelectPhase(int phase);
    // Molar volume of the phase (ft3/lbmol); -12321 after a failed solve.
    // Phase types other than 0 and 1 read the root RootOfPhaseType names,
    // and fail where it names none.
    double SolveDensity(int phase, double T, double P, const double* x);
    bool LastSolveFailed() const { return failed_; }

    // Scalars at (x, T, P, phase); -12321 after a failed solve.
    double ResidualEnthalpy(const double* x, double T, double P, int phase);
    double ResidualEntropy(const double* x, double T, double P, int phase);
    double Cv(const double* x, double T, double P, int phase);
    double Cp(const double* x, double T, double P, int phase);
    double dPdVt(const double* x, double T, double P, int phase);
    double dPdTv(const double* x, double T, double P, int phase);
    double dVdTp(const double* x, double T, double P, int phase);

    // The phase slot's arrays; null after a failed solve.
    const double* LnFugacity(const double* x, double T, double P, int phase);
    const double* LnFugCoef(const double* x, double T, double P, int phase);
    const double* LnActCoef(const double* x, double T, double P, int phase);
    const double* LnStdStateFug(const double* x, double T, double P, int phase);

    // The pressure equation at the current parameters.
    double Pressure(double rho, double T) const;
    // dP/drho at constant T at the current parameters: a root where it is
    // not positive lies on the unstable branch and is no density of a phase.
    double PressureSlope(double rho, double T) const;

    int Count() const { return static_cast<int>(records_.size()); }
    const BWRCompoundRecord& Record(int i) const { return *records_[static_cast<size_t>(i)]; }
    int HydrogenIndex() const { return hydrogen_; }
    int Mode() const { return mode_; }
    const BWRParameterSet& Current() const { return current_; }
    // The bracket search's success flag of the last density root.
    bool BracketSucceeded() const { return bracketSuccess_; }

    // Forces the bracketed search (the last resort of DensityRoot); for tests.
    double BracketDensity(double T, double P, int phase);

private:
    struct PhaseSlot {
        BWRParameterSet parameters;
        double K2 = 0.0, K3 = 0.0, K6 = 0.0;
        double V = -12321.0;
        std::vector<double> lnF, lnPhi, lnGamma, lnStd;
    };
    static void Correlate(double Tc, double Vc, double w, BWRParameterSet& out);
    // The vapour (0) or liquid (1) root of a phase type at the state; -1 for none.
    int RootPhase(int phaseType, double T, double P, const double* x);
    double SolveRoot(int phase, double T, double P, const double* x);
    // Residual enthalpy and entropy at the root last solved.
    double EnthalpyAtRoot() const;
    double EntropyAtRoot(double P) const;
    // Cv minus the ideal-gas Cp at the root last stored, and at a density
    // with its powers and exp(-gamma rho^2).
    double CvDepartureAtRoot() const;
    double CvDeparture(double rho, double r2, double r5, double E) const;
    // dP/drho with exp(-gamma rho^2) given.
    double PressureSlope(double rho, double T, double E) const;
    // The mixture's ideal-gas Cp (Btu/(lbmol R)), -12321 where a compound has none.
    double IdealGasCp(const double* x, double T) const;
    // Cv above 0 at the density, or no ideal-gas Cp to judge it by.
    bool PositiveCv(double rho, double E, double idealCp) const;
    // A root on the stable branch, clear of the spinodal, with Cv above 0.
    bool IsStateRoot(double rho, double T, double idealCp) const;
    // The phase's own root from its side of the density range: the vapour's
    // on the branch rising from 0, the liquid's the densest; -12321 where
    // there is none or it is no state.
    double SideRoot(double T, double P, int phase, double idealCp);
    double Residual(double rho);
    double PolishDensity(double rho, double T);
    double SecantDensity(double T, double P, int phase, bool& march);
    double MarchDensity(double T, double P, int phase);
    void StoreDensityPowers(double rho);
    double PairK(int i, int j, double TK) const;
    PhaseSlot& Slot(int phase) { return slots_[phase == 0 ? 0 : 1]; }
    void ComputeLnFugacity(const double* x, double T, double P, int phase, double* out);
    void Resize();
    // Whether every compound has an ideal-gas Cp, after the list changed.
    void NoteIdealGasCp();

    TOVPropertyPackage* package_;
    TOVInteractionMatrix* matrix_;
    int mode_;
    std::vector<std::unique_ptr<BWRCompoundRecord>> records_;
    int hydrogen_ = -12321;
    BWRParameterSet current_;
    PhaseSlot slots_[2];
    double RT_ = 0.0, T2_ = 0.0, T3_ = 0.0, T4_ = 0.0, T5_ = 0.0, T6_ = 0.0, T_ = 0.0;
    double K2_ = 0.0, K3_ = 0.0, K6_ = 0.0;
    double rho_ = 0.0, rho2_ = 0.0, rho5_ = 0.0;
    double low_ = 1e-8, high_ = 4.0;
    bool bracketSuccess_ = true;
    bool idealGasCpKnown_ = false;  // every compound has its ideal-gas Cp
    bool failed_ = false;
    KYRBWRSRoot root_{*this};
    std::vector<double> unit_, scratch_;
    // The roots the mixing rules take of each compound's parameters and of
    // each pair's products, kept with the parameters they were taken of:
    // only hydrogen's change with T.
    struct MixingRoots {
        std::array<double, BWRParameterSet::kCount> of{};
        bool valid = false, changed = false;
        double gamma = 0.0, b = 0.0, a = 0.0, d = 0.0, alpha = 0.0, c = 0.0;
    };
    std::vector<MixingRoots> mixingRoots_;
    std::vector<std::array<double, 4>> pairRoots_;  // sqrt of A0, C0, D0, E0 products, n x n
    void RefreshMixingRoots();
};
