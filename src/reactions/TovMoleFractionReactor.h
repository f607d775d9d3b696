#pragma once
// Equilibrium reactor with mass-action laws in mole fractions corrected by
// liquid activity coefficients: the mole-fraction solver runs at fixed
// activity coefficients, which are then refreshed at the new composition,
// until two passes agree. The reactions are those of the package's reactor
// of record at bind time, addressed by the ids 0 .. count-1.
//
// Activity coefficients come from the package's "TovSander" property, or,
// for a package without one, its LnActivityCoefficient property; a package
// with neither is treated as an ideal liquid.
#include <string>
#include <vector>

#include "properties/framework/ReactorProperty.h"
#include "reactions/EquilibriumReactorConfig.h"

class Logger;

class TovMoleFractionReactor : public ReactorProperty {
public:
    static constexpr int kMaxPasses = 100;

    TovMoleFractionReactor(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // Leaves the package composition at the returned mole fractions.
    double* React(double reactFlag) override;

    int ReactionCountUsed() const { return nR_; }
    // Passes of the last React (1 when the first re-solve already agreed).
    int LastPassCount() const { return lastPass_; }

protected:
    // The reaction count is taken at the first addition and kept; every
    // change rebuilds the stoichiometric matrix.
    void CompoundListChanged(bool added) override;

private:
    void Rebuild();

    TOVProperty* activity_ = nullptr;
    ReactorProperty* source_ = nullptr;
    EquilibriumReactorConfig config_;
    int nR_ = kNotFound;
    int nC_ = 0;
    int lastPass_ = 0;
    std::vector<double> nu_;
    std::vector<double> K_;
    std::vector<double> effectiveK_;
    std::vector<double> amounts_;
    std::vector<double> gamma_;
    Logger* logger_;
};
