#pragma once
// True composition of a speciating liquid: successive substitution on the
// electrolyte activity coefficients around an ideal equilibrium solve.
#include <memory>
#include <string>
#include <vector>

#include "models/amines/ElectrolyteNRTLTerm.h"
#include "models/amines/PitzerDebyeHuckelTerm.h"
#include "models/amines/QuadraticInteractionTerm.h"
#include "models/amines/SpeciationReactionSet.h"
#include "properties/framework/SpeciationSolverBase.h"

class SpeciationReactionList;

class SpeciationSolver : public SpeciationSolverBase {
public:
    SpeciationSolver() = default;
    ~SpeciationSolver() override;

    // temperatureForm selects the activity terms' temperature forms (0 or 1).
    void Init(int temperatureForm, int n);
    // A solver over a prepared definition: its reactions, pair matrices and
    // species data passed to the three activity terms.
    static SpeciationSolver* Create(const SpeciationReactionList& list, int temperatureForm);
    // The definition's electrolyte NRTL matrices (and type codes) again.
    void SetPairMatrices(const SpeciationReactionList& list);
    // The definition's five quadratic pair matrices again.
    void SetSymmetricPairs(const SpeciationReactionList& list);
    void Destroy() override;
    // True when the activity loop converged; the last iterate stays otherwise.
    bool Solve(double temperature, const double* feed, const double* lnK);
    // exp(ln gamma) x of each named species (through the definition's names
    // and aliases); 0 for a name that is no species.
    void ActivitiesByName(const SpeciationReactionList& list, const std::vector<std::string>& names,
                          double* out) const;

    std::unique_ptr<SpeciationReactionSet> reactionSet;
    std::unique_ptr<PitzerDebyeHuckelTerm> longRange;
    std::unique_ptr<QuadraticInteractionTerm> pairTerm;
    std::unique_ptr<ElectrolyteNRTLTerm> nrtl;
    std::vector<double> lnGammaOld, lnGammaNew;
    int maxIterations = 100;
    int iterations = 0;
    int speciesCount = 0;
    double tolerance = 1e-5;
};
