#pragma once
// Shared part of the local-model flashes (dynamic pressure-enthalpy,
// pressure-entropy, enthalpy-volume): the per-phase K bookkeeping (K and
// ln K rows of the fluid's phases, G-function rows, sums of squares and the
// accelerated successive substitution), reference-phase switching and
// storing the result phases. Model phase j is fluid slot j + 2. All storage
// is sized once from the process-wide phase limit (and per compound count
// in Prepare), so iterations allocate nothing.
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "foundation/numerics/LUWorkspace.h"

class LocalModelFlash : public BasicFlashObject {
public:
    // Zero count of a phase removed for good.
    static constexpr int kRemoved = -1;

    LocalModelFlash(const FlashCreationContext* context, const std::string& name);
    ~LocalModelFlash() override;

    // The base's Prepare, then the G-function rows for the compound count.
    int Prepare(FlashPkgAccess* access) override;

    // Process-wide number of fluid phases plus 1 (4 with two liquids).
    static int PhaseLimitFromOptions();

    int PhaseLimit() const { return m_; }
    int PhasesInUse() const { return np_; }
    double Pressure() const { return P_; }
    double Temperature() const { return T_; }
    void SetState(double P, double T)
    {
        P_ = P;
        T_ = T;
    }
    double Fraction(int j) const { return j >= 0 && j < m_ ? beta_[static_cast<size_t>(j)] : 0.0; }
    double* Fractions() { return beta_.data(); }
    int ZeroCount(int j) const { return zeroCount_[static_cast<size_t>(j)]; }
    void SetZeroCount(int j, int count) { zeroCount_[static_cast<size_t>(j)] = count; }
    double Lamda(int j) const { return lamda_[static_cast<size_t>(j)]; }
    int AccelerationCounter(int j) const { return nAcc_[static_cast<size_t>(j)]; }
    BasicFlashObject* PTHelper() const { return ptHelper_; }
    // Ties the working arrays to the fluid of a run (Flash does it first).
    void BindFluid(FlashFluid& fluid);
    FlashFluid* CurrentFluid() const { return fluid_; }

protected:
    // Acceleration rules of the three flashes.
    enum class Acceleration { kAlways, kNever, kDamped };

    // RecordSpecs and CheckFluid (no all-solid feed, one liquid slot, the
    // pressure checked when checkP); only inert solids also set two
    // equilibrium phases. Returns the code, stored as the flash's.
    int BeginRun(FlashFluid& fluid, int checkP);
    // Solving passes from firstPass up to the liquid-slot count + 1, each
    // stored and followed by the stability check; a phase the check adds
    // joins the next pass. Returns the last pass's code.
    int RunPasses(int firstPass);
    virtual int SolvePass() = 0;
    virtual void StorePass() = 0;
    // A phase added by the stability check joins: fractions from the fluid,
    // K from the compositions.
    virtual void JoinAddedPhase();
    // Frees the per-phase and Newton storage (the destructor calls it).
    void FreeWorkArrays();
    // Points the K and ln K rows of model phase j at its fluid phase (null
    // for an empty slot).
    void BindPhaseRows(int j);
    // G_j = the phase's ln K - the model's, the sum of squares and the
    // acceleration factor of one phase at iteration iter. Returns SS_j.
    double UpdateGFunction(int j, int iter, const double* modelLnK, Acceleration rule, int singleCompound);
    // The K update of one non-reference phase: accelerated when lamda is not
    // 1, else the model's ln K and K0 are taken over.
    void UpdatePhaseK(int j, const double* modelLnK, const double* modelK0);
    // K = (x + tol) / (x_ref + tol) and its ln for the phases in use;
    // compounds at or below the tolerance get K 1.
    void KFromCompositions();
    // The phase with the smallest composition index below best among the
    // phases from firstPhase that are not the reference, not removed, with a
    // zero count below zeroLimit and (unless zero fractions count) a
    // non-zero fraction; -1 when none beats best. log: the logger of the
    // per-phase lines (null: none).
    int FindReferenceCandidate(int ref, double best, int firstPhase, int zeroLimit, bool zeroFractionsCount,
                               Logger* log);
    // "<prefix><iter> : myKpa = P, myDegK = T" and the fractions, at debug level.
    void LogIterationHead(const char* prefix, int iter, Logger* log) const;
    // Moves the reference to phase w: ln K of every phase relative to w.
    void MoveReference(int w);
    // How present liquids move ahead of empty liquid slots.
    enum class LiquidMove {
        kNone,
        // Into the first empty liquid slot.
        kToFirstEmpty,
        // Walking up the liquid-type slots, into the latest empty one seen;
        // the slot it leaves becomes the latest empty one.
        kToLatestEmpty,
    };
    // Stores the result fractions and state. setPressure: feed and phases
    // get P as well as T; solidState: the solid slot gets P and T.
    void StoreResultPhases(bool setPressure, LiquidMove move, bool solidState);
    // 0, or -6 after setting the code when more phases are in use than m.
    int CheckPhaseCount();
    // Sizes the Newton backup for m + 1 unknowns.
    void AllocateNewton();

    // The older K rules: an accelerated step is not capped by the largest
    // update, an updated ln K gives K by BoundedExp without the soft bound,
    // and a reference move divides K by the new reference's K rather than
    // taking it from ln K.
    bool olderKRules_ = false;
    double P_ = 0.0;
    double T_ = 0.0;
    double* z_ = nullptr;
    double betaS_ = 0.0;
    int m_ = 0;
    int np_ = 0;
    int singleCompound_ = 0;
    FlashFluid* fluid_ = nullptr;
    BasicFlashObject* ptHelper_ = nullptr;
    std::vector<double> beta_;
    std::vector<double*> kRow_;
    std::vector<double*> lnKRow_;
    std::vector<double> gBlock_;
    std::vector<double*> gRow_;
    std::vector<double> ss_;
    std::vector<double> lamda_;
    std::vector<int> nAcc_;
    std::vector<int> zeroCount_;
    // Newton backup: m + 1 rows of m + 2 and m + 1 right-hand-side entries.
    std::vector<double> backupBlock_;
    std::vector<double*> backupRow_;
    std::vector<double> backupRhs_;
    std::vector<double> delta_;
    LUWorkspace lu_;
};
