#pragma once
// Pieces every activity-coefficient liquid shares: the UNIFAC estimator of
// its pair defaults, the scan of missing matrix entries, plain n x n copies
// of matrix panes, the mixed Henry term of light gases and the NRTL sums.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Constants.h"

class TOVInteractionMatrix;
class TOVProperty;
class TOVPropertyPackage;
class TovStandardUNIFAC;

namespace tov {

inline constexpr const char* kZeroByDefault = "Set To Zero by Default";

// A UNIFAC model loaded from the package's "StandardUNIFAC" mapping; null
// without the mapping or when it loads no subgroup.
std::unique_ptr<TovStandardUNIFAC> CreatePairEstimator(const TOVPropertyPackage& package);

// Calls fill(i, j, k) for every entry of the matrix that holds exactly
// -12321, i outer and j inner over the package's compounds (i = j
// included), k innermost over the panes; entries outside the matrix are
// skipped. The entry is read again just before the call, so a fill that
// writes other entries of the pair stops them being visited as missing.
// A fill writes only the entries of its pair: then, when every pane's
// missing entries lie in the newest compound's row and column (as after
// adding it), only those are looked at, the same calls in O(n).
template <class Fill>
void ForEachMissingEntry(TOVInteractionMatrix& matrix, int compoundCount, Fill fill);

// Sets (i, j, k) and (j, i, k) to 0 with "Set To Zero by Default".
void SetPairZero(TOVInteractionMatrix& matrix, int i, int j, int k);

// Fits pair parameters of compounds i and j (package order) to the model's
// UNIFAC ln gamma at eleven compositions at 298.15 K and, on success, writes
// pane k (i, j) and (j, i) from parameters[2k] and [2k + 1] for every pair
// given, described by the model's name, a line feed and the fit report.
// False (nothing written) when the fit fails or there is no model.
bool WriteUnifacPairEstimate(TovStandardUNIFAC* model, const TOVPropertyPackage& package,
                             TOVInteractionMatrix& matrix, int structureIndex, int i, int j, const double* pure,
                             int pureCount, int pairCount, const int* flags, double* parameters, int form);

// Panes [0, paneCount) of the matrix as n x n arrays ((i, j) at i n + j); 0
// for a missing matrix, pane or compound outside it.
void CopyPanes(const TOVInteractionMatrix* matrix, int n, std::vector<std::vector<double>>& panes);

// The Henry term of light gases: for a non-condensable k, the ln H_kj of
// every condensable solvent j mixed by mole fraction over the condensable
// total s. ln H_kj = h0(k, j)/T + h0(j, k) ln T + h1(k, j) T + h1(j, k).
class HenryMixer {
public:
    void Copy(const TOVInteractionMatrix* henry, int n);
    double Mixed(int k, const double* x, const uint8_t* nonCondensable, double s, double T, double lnT) const;
    // The Henry term of each light gas k, h_k = Hmix_k - lnRef_k with the
    // pair constants mixed over the condensable fraction (0 when no present
    // solvent has pair constants with k), so that ln f_k^ref + h_k is ln
    // Hmix_k; 0 for the others.
    void Terms(int n, const double* x, const uint8_t* nonCondensable, double T, double lnT, const double* lnRef,
               double* h) const;

private:
    bool HasPresentPair(int k, const double* x, const uint8_t* nonCondensable) const;

    int n_ = 0;
    std::vector<std::vector<double>> panes_;
    // 1 where the pair (k, j) has a constant in either pane or direction.
    std::vector<uint8_t> paired_;
};

// The standard-state ln f0 of an activity liquid, kept while the package's
// temperature and pressure stay: the standard state moves the package state
// to each pure compound and back, which a flash at fixed T and P would
// otherwise repeat for every trial composition.
class StandardStateCache {
public:
    // Sizes the copy for n compounds and forgets it.
    void Reset(int n);
    // ln f0 at the package's T and P (null when the property gives none).
    const double* Get(TOVProperty& standardState, const TOVPropertyPackage& package);

private:
    std::vector<double> values_;
    double T_ = 0.0, P_ = 0.0;
    bool valid_ = false;
};

// NRTL ln gamma of n compounds from tau and G (n x n, (j, i) at j n + i is
// tau_ji). Compounds flagged in skip (may be null) get 0 and are left out of
// the outer sum, but still weigh in S and C. S and C are n-long work vectors.
void NrtlLnGamma(int n, const double* x, const double* tau, const double* G, const uint8_t* skip, double* S,
                 double* C, double* lnGamma);

// A liquid's unclamped ln phi_i = ln gamma_i + ln f0_i + h_i - ln P; the
// marker where ln gamma is one, or ln f0 is one that no Henry term replaces
// (a compound without the constants of its standard state has no value).
inline double LiquidLnPhi(double lnGamma, double lnf0, double h, double lnP)
{
    if (IsMarkerValue(lnGamma) || (h == 0.0 && IsMarkerValue(lnf0))) return kUndefinedValue;
    return lnGamma + lnf0 + h - lnP;
}
// SmoothClamp of every ln phi with the process-wide clamp; a marker stays one.
void ClampLiquidLnPhi(int n, double* lnPhi);

// The natural logarithm floored at -150 for arguments below e^-150 (zero and
// negative ones included), so that no NaN or -inf leaves an activity model.
double FlooredLog(double v);
// 1/v, with e^150 (signed as v, positive for 0) where |v| <= e^-150.
double GuardedReciprocal(double v);

// The first compound that x holds more than 1e-38 of and that lacks its r,
// q or l (-12321); -1 when every compound present has all three.
int UniquacPresentWithoutConstants(int n, const double* x, const double* r, const double* q, const double* l);
// When such a compound is present: tells the package which one (its "Name"
// row at nameIndex, else its index) for the model, fills out with -12321 and
// answers true.
bool RefuseUniquacWithoutConstants(TOVPropertyPackage& package, const std::string& model, int nameIndex, int n,
                                   const double* x, const double* r, const double* q, const double* l, double* out);

// UNIQUAC ln gamma of n compounds (z/2 = 5): r, q, l the pure constants, tau
// n x n with tau_ji at j n + i. The fractions and R, Q, L run over every
// compound; compounds flagged in skip (may be null) are left out of the S
// and T sums and get 0, as do compounds with x_i <= 1e-38. A compound
// without its r, q or l enters every sum as 0 while it is absent (it adds
// nothing there); theta, Phi and S are n-long work vectors. False (nothing
// written) when a compound present lacks them: the caller answers -12321.
bool UniquacLnGamma(int n, const double* x, const double* r, const double* q, const double* l, const double* tau,
                    const uint8_t* skip, double* theta, double* Phi, double* S, double* lnGamma);

}  // namespace tov

#include "properties/framework/TOVInteractionMatrix.h"
#include "foundation/Constants.h"

template <class Fill>
void tov::ForEachMissingEntry(TOVInteractionMatrix& matrix, int compoundCount, Fill fill)
{
    const int panes = matrix.GetMatrixCount();
    const int n = std::min(compoundCount, matrix.GetCompoundCount());
    bool aroundLast = n > 0;
    for (int k = 0; k < panes && aroundLast; ++k) aroundLast = matrix.MissingOnlyAroundLast(n, k);
    const auto visit = [&](int i, int j) {
        for (int k = 0; k < panes; ++k)
            if (matrix.GetValue(k, i, j) == kUndefinedValue) fill(i, j, k);
    };
    if (aroundLast) {
        for (int i = 0; i < n - 1; ++i) visit(i, n - 1);
        for (int j = 0; j < n; ++j) visit(n - 1, j);
        return;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) visit(i, j);
}
