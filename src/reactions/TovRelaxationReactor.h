#pragma once
// Equilibrium by relaxation: each sweep solves every reaction's extent alone
// (the others frozen) by a bracketed root search, moves the amounts half-way
// there, refreshes the liquid activity coefficients, and sweeps again until
// the amounts stop changing. The reactions are those of the package's
// reactor of record at bind time, addressed by the ids 0 .. count-1.
//
// The result is kept for the state it was computed at (temperature,
// pressure, phase type and input composition): React itself moves the
// package's composition counter, so the counters cannot key the cache.
#include <string>
#include <vector>

#include "properties/framework/ReactorProperty.h"
#include "foundation/numerics/TovRXExtentActivity.h"

class TovRelaxationReactor : public ReactorProperty {
public:
    static constexpr int kSweepLimit = 1000;

    TovRelaxationReactor(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    int Invalidate() override;
    // Puts the package back at its feed composition (through SetComposition).
    double* React(double reactFlag) override;

    // Sweeps of the last computed reaction; the extent of the first Brent
    // search of that reaction.
    int LastSweepCount() const { return lastSweeps_; }
    double FirstExtent() const { return firstExtent_; }

protected:
    // The reaction count is taken at the first addition and kept; every
    // change sets up the rows and arrays again and drops the cached result.
    void CompoundListChanged(bool added) override;

private:
    void SetUp();
    bool SameStateAsCached() const;

    TOVProperty* activity_ = nullptr;
    ReactorProperty* source_ = nullptr;
    int nR_ = kNotFound;
    int nC_ = 0;
    std::vector<TovRXExtentActivity> roots_;
    std::vector<double> rows_;  // nR rows of nC
    std::vector<double> amounts_;
    std::vector<double> previous_;
    std::vector<double> lnGamma_;
    std::vector<double> fractions_;
    std::vector<double> feed_;
    double total_ = 1.0;
    double change_ = 1e38;
    int lastSweeps_ = 0;
    double firstExtent_ = 0.0;

    bool cached_ = false;
    double cachedT_ = 0.0;
    double cachedP_ = 0.0;
    int cachedPhase_ = 0;
};
