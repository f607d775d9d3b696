#pragma once
// The multiparameter mixing model of a reference-fluid mixture: each
// component keeps its own residual Helmholtz form, the mixture is reduced
// by composition-dependent reducing functions, and each binary pair may add
// a departure function. Pair data come from the built-in tables or from a
// mixing-parameter file ("#MXM" departure blocks, a "#BNC" pair block,
// "@END").
//
// Compositions are 1-based (x[1..n]); component i is the owner's i-th
// component. Not re-entrant: the departure cache belongs to the object.
#include <string>
#include <vector>

#include "models/referencefluids/BasicEOS.h"

class Mixture;
class PureFluid;

// Set-up codes.
constexpr int kMixPairEstimated = -117;
constexpr int kMixPairUnusable = 117;
constexpr int kMixTr1NotAmmoniaWater = 106;
constexpr int kMixTr1NotBinary = 107;

struct DepartureTerm {
    double N = 0.0, t = 0.0, d = 0.0, l = 0.0;
};

// Sums of the generalised departure functions, shared by every pair of one
// code; the pair factor x_i x_j F is applied afterwards.
struct DepartureCache {
    static constexpr int kSlots = 18;
    struct Slot {
        double tau = 0.0, delta = 0.0;
        double E[15] = {}, deltaL[15] = {};
        double value[16] = {};
        bool valid[16] = {};
    };
    Slot slots[kSlots + 1];
    void Invalidate();
    // 1..18 for "LJ<digit>" and "LM<digit>", 0 otherwise.
    static int SlotOf(const std::string& code);
};

class MixHMX : public MixEOS {
public:
    static constexpr int kMaxTerms = 15;
    static constexpr int kMaxCode = 3;
    static constexpr int kMaxDescriptor = 9;

    struct Pair {
        std::string departureCode, tcCode, vcCode;
        double p[7] = {};      // p1..p6
        double c[12] = {};     // TC polynomial c1..c11
        double d[12] = {};     // VC polynomial d1..d11
        int termCount = 0;
        DepartureTerm terms[kMaxTerms];
        bool departureLoaded = false;
    };

    MixHMX();

    int Initialize() override;
    int ReadFile(const char* path) override;
    double ResidualPhi(int itau, int idelta, double tau, double delta, const double* x) override;
    int GetReducingValues(const double* x, double& Tred, double& rhored) override;
    void ReduceState(const double* x, double& T, double& rho) override;
    int GetCriticalPoint(const double* x, double& Tc, double& Pc, double& rhoc, int& ierr, std::string* message) override;
    // Closed forms of every pair code; false at a composition where a
    // reducing exponent below 1 meets a zero mole fraction (no finite slope).
    bool CompositionDerivatives(const double* x, double tau, double delta, double* dTred, double* dVred, double* dPhi) override;

    // Loads a built-in pair line into pair (i, j); true (false for a pair
    // outside the tables).
    bool LoadBuiltInPair(const char* line, int i, int j, int casI, int casJ);
    // Term count and terms of a departure definition into (i, j) and (j, i);
    // false (nothing stored) when its counts exceed the limits.
    bool LoadDepartureDefinition(const char* definition, int i, int j);
    // 0 found, -117 not found, -114/-115/-116 found reversed with "EST" TC,
    // VC or both codes; a field beyond its length limit refuses the entry
    // with 118.
    int ReadPairFromFile(const char* path, int i, int j);
    // The "#MXM" blocks of the file for pair (i, j) with departure code
    // code ("ALL": every pair whose code equals a block's mnemonic); 0, or
    // 118 when a block exceeds a limit (that block is not stored).
    int ReadDepartureFromFile(const char* path, int i, int j, const std::string& code);

    Pair& At(int i, int j) { return pairs_[static_cast<size_t>(i) * (n_ + 1) + j]; }
    const Pair& At(int i, int j) const { return pairs_[static_cast<size_t>(i) * (n_ + 1) + j]; }
    int ComponentCount() const { return n_; }

    int valueCounts[3] = {6, 6, 6};
    DepartureCache cache;

private:
    Mixture* Owner() const;
    PureFluid* Component(int i) const;
    int& AmmoniaWaterIndex() const;
    // Sizes the pair tables for the owner's component count; true when
    // (i, j) lies inside them.
    bool SizeTables(int i, int j);
    void Prepare();
    void SetCriticalCodesUnfitted(int i, int j);
    // The owner's ammonia-water index from the CAS numbers of components 1
    // and 2 (0 when they are not ammonia and water); returns it.
    int SetAmmoniaWaterIndex();
    int EstimatePair(int i, int j);
    // Stores the pair values of a line read in the components' order or the
    // reverse one.
    void StorePair(int i, int j, bool reversed, const std::string& code, const double* p, const std::string& tc, const double* c,
                   const std::string& vc, const double* d);
    void StoreTerms(int i, int j, int count, const DepartureTerm* terms);
    double GenericDeparture(const Pair& pair, int itau, int idelta, double tau, double delta);
    double Tr1Departure(const Pair& pair, int itau, int idelta, double tau, double delta, double xa);
    // d/dx_a of the ammonia-water departure function at fixed (tau, delta).
    double Tr1DepartureSlope(const Pair& pair, double tau, double delta, double xa) const;

    int n_ = -1;
    std::vector<Pair> pairs_;
    std::vector<double> reducingT_, reducingV_;
    struct Tr1Terms {
        double tau = -1.0, delta = -1.0, xa = -1.0, factor = 0.0;
        const Pair* pair = nullptr;
        int count = 0;
        DepartureTerm terms[kMaxTerms];
        double E[kMaxTerms] = {}, dl[kMaxTerms] = {};
    };
    Tr1Terms tr1_;
};

// The code of the last set-up joined with another: a non-zero code replaces
// a result of 0 or less.
int JoinMixCode(int result, int code);
