#pragma once
// Phase fractions of a multiphase split at fixed P, T and fugacity
// coefficients: minimises the convex Q(beta) = sum_j beta_j - sum_i z_i ln E_i,
// E_i = sum_j beta_j / phi_ij, by Newton steps with phase dropping and
// reintroduction, then writes fractions and x_ij = z_i / (phi_ij E_i) into
// the fluid's slots 2 .. np + 1. Storage is kept while later calls fit in it.
#include <cstddef>
#include <vector>

#include "foundation/numerics/LUWorkspace.h"

class FlashFluid;
class FlashPkgAccess;
class Logger;

class FlashMultiPhaseSplit {
public:
    // Return codes of Solve.
    static constexpr int kConverged = 0;
    static constexpr int kStepFailed = -1;  // also: the Hessian could not be factorised
    static constexpr int kIterationLimit = -2;
    static constexpr int kNoActivePhase = -3;
    static constexpr int kMaxIterations = 100;

    FlashMultiPhaseSplit() = default;
    virtual ~FlashMultiPhaseSplit();
    FlashMultiPhaseSplit(const FlashMultiPhaseSplit&) = delete;
    FlashMultiPhaseSplit& operator=(const FlashMultiPhaseSplit&) = delete;

    // Stores the sizes; grows the storage only when it is too small.
    void Allocate(int nc, int np);

    // Binds the fluid (z from slot 0) and np phases (slots 2 .. np + 1).
    // callerMatrix, when given, holds np rows of nc K-values (every phase
    // active); otherwise ln phi comes from the package at each phase's state
    // and phases with the same phi as an earlier one start dropped.
    // fractions (np entries, optional) give the start when fractions[0] >= 0
    // and the mass-balance re-initialisation option is off, and receive the
    // result. Returns false (Solve then gives -3) when the fluid lacks the
    // slots, the phases' compound counts differ or np < 1.
    bool Prelude(FlashFluid& fluid, int mode, int np, FlashPkgAccess* pkgAccess, double* fractions,
                 const double* const* callerMatrix, Logger* logger);

    int Solve();

    // Inspection (tests, traces).
    int PhaseCount() const { return np_; }
    int CompoundCount() const { return nc_; }
    double Q() const { return q_; }
    const double* Fractions() const { return beta_; }
    // Positive while active (counting reintroductions), negative once dropped.
    int PhaseTag(int j) const { return j >= 0 && j < np_ ? tag_[static_cast<size_t>(j)] : 0; }
    int Iterations() const { return iterations_; }

private:
    double Evaluate(const double* beta);
    void BuildHessian();
    void WriteResults();
    void LogDebug(const char* text) const;
    bool LoadFugacityCoefficients();

    Logger* logger_ = nullptr;
    bool debug_ = false;
    LUWorkspace lu_;
    FlashPkgAccess* pkgAccess_ = nullptr;
    FlashFluid* fluid_ = nullptr;
    int nc_ = 0;
    int np_ = 0;
    int ncCapacity_ = 0;
    int npCapacity_ = 0;
    int mode_ = 0;
    bool ready_ = false;
    double q_ = 0.0;
    const double* z_ = nullptr;
    int iterations_ = 0;

    // Views into block_.
    double* e_ = nullptr;
    double* beta_ = nullptr;
    double* g_ = nullptr;
    double* update_ = nullptr;
    double* trial_ = nullptr;
    std::vector<double> block_;
    // w (1/phi, each compound's column up to a common factor, or K),
    // D = E/w and the Hessian, by rows.
    std::vector<double*> rows_;
    double** w_ = nullptr;
    double** d_ = nullptr;
    double** h_ = nullptr;
    std::vector<int> tag_;

    const double* const* callerMatrix_ = nullptr;
    double* fractions_ = nullptr;
};
