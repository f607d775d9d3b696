#pragma once
// A flash reactor that defers to the package's "FlashReactor" when there is
// one (making it the reactor of record); otherwise it solves each
// equilibrium with the mole-fraction solver on K itself, refreshing the
// liquid activity coefficients (LnActivityCoefficient; none means an ideal
// liquid) between solves. A species the package lacks is left out of its
// reaction, which stays in force. Every call solves anew.
#include <memory>
#include <string>
#include <vector>

#include "properties/framework/ReactorProperty.h"
#include "reactions/TovEquilibriumReactorSolver.h"

class Logger;

class FlashReactor0 : public ReactorProperty {
public:
    static constexpr int kMaxPasses = 100;

    FlashReactor0(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // Leaves the package composition at the returned mole fractions.
    double* React(double reactFlag) override;

    int LastPassCount() const { return lastPass_; }

protected:
    // Drops the built data and the solver; the next reaction rebuilds them.
    void CompoundListChanged(bool added) override;

private:
    void BuildIfNeeded();
    void Release();

    int built_ = 0;
    int r_ = 0;
    TOVProperty* activity_ = nullptr;
    std::unique_ptr<TovMoleFractionsEquilibriumReactorSolver> solver_;
    std::vector<double> nu_;
    std::vector<double> K_;
    std::vector<double> KCorrected_;
    std::vector<double> amounts_;
    std::vector<double> unknowns_;
    std::vector<double> lnGamma_;
    int lastPass_ = 0;
    Logger* logger_;
};
