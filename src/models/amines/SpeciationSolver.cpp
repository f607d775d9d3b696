/*
 * Solves the true composition of an electrolyte liquid by alternating an ideal equilibrium with
 * new activity coefficients. Create builds a solver and hands the reactions, pair matrices and
 * species data to its parts. Solve then folds the ln gamma of the three terms into the ln K
 * values, lets the reaction set solve again and stops when ln gamma settles. ActivitiesByName
 * reads the state the last Solve left.
 */
#include "models/amines/SpeciationSolver.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "models/amines/SpeciationReactionList.h"

SpeciationSolver::~SpeciationSolver()
{
    SpeciationSolver::Destroy();
}

void SpeciationSolver::Init(int temperatureForm, int n)
{
    tolerance = 1e-5;
    maxIterations = 100;
    speciesCount = n;
    reactionSet = std::make_unique<SpeciationReactionSet>(n);
    longRange = std::make_unique<PitzerDebyeHuckelTerm>(n);
    pairTerm = std::make_unique<QuadraticInteractionTerm>(n, temperatureForm);
    nrtl = std::make_unique<ElectrolyteNRTLTerm>(n, temperatureForm);
    lnGammaOld.assign(static_cast<size_t>(n), 0.0);
    lnGammaNew.assign(static_cast<size_t>(n), 0.0);
}

// The caller owns the returned solver. Init runs first, as the calls after it need the reaction
// set and the activity terms it creates.
SpeciationSolver* SpeciationSolver::Create(const SpeciationReactionList& list, int temperatureForm)
{
    auto* solver = new SpeciationSolver();
    solver->Init(temperatureForm, list.SpeciesCount());
    for (int r = 0; r < list.ReactionCount(); ++r) AddSpeciationReaction(list.stoichiometry[r], *solver->reactionSet);
    solver->SetPairMatrices(list);
    solver->SetSymmetricPairs(list);
    SetElectrolyteSpeciesData(*solver->longRange, list.chargeTable.data(), list.molarVolumes.data(),
                              list.dielectricConstants.data(), list.typeTable.data());
    return solver;
}

void SpeciationSolver::SetPairMatrices(const SpeciationReactionList& list)
{
    SetElectrolytePairMatrices(*nrtl, list.typeTable.data(), list.pairMatrices[5].Rows(), list.pairMatrices[6].Rows(),
                               list.pairMatrices[7].Rows(), list.pairMatrices[8].Rows());
}

void SpeciationSolver::SetSymmetricPairs(const SpeciationReactionList& list)
{
    SetElectrolyteSymmetricPairs(list.pairMatrices[0].Rows(), list.pairMatrices[1].Rows(), list.pairMatrices[2].Rows(),
                                 list.pairMatrices[3].Rows(), list.pairMatrices[4].Rows(), *pairTerm);
}

// After this, Solve returns false and ActivitiesByName gives 0 until Init runs again.
void SpeciationSolver::Destroy()
{
    reactionSet.reset();
    longRange.reset();
    pairTerm.reset();
    nrtl.reset();
    lnGammaOld.clear();
    lnGammaNew.clear();
}

// feed holds speciesCount amounts and lnK one value per reaction. The feed is loaded once, so
// later passes go on from the amounts of the pass before.
bool SpeciationSolver::Solve(double temperature, const double* feed, const double* lnK)
{
    if (!reactionSet) return false;
    SpeciationReactionSet& set = *reactionSet;
    const int n = speciesCount;
    const int m = set.reactionCount;
    std::fill(lnGammaOld.begin(), lnGammaOld.end(), 0.0);
    std::fill(lnGammaNew.begin(), lnGammaNew.end(), 0.0);
    for (int r = 0; r < m; ++r) set.effectiveLnK[r] = lnK[r];
    set.SetFeed(feed);

    for (iterations = 0; iterations < maxIterations; ++iterations) {
        set.Solve();
        const double* x = set.moleFractions.data();
        pairTerm->CalculateLnGamma(temperature, x);
        longRange->CalculateLnGamma(temperature, x);
        nrtl->CalculateLnGamma(temperature, x);
        double change = 0.0;
        for (int i = 0; i < n; ++i) {
            lnGammaNew[i] = pairTerm->lnGamma[i] + longRange->lnGamma[i] + nrtl->lnGamma[i];
            if (!(x[i] > 1e-38)) continue;
            const double d = lnGammaOld[i] - lnGammaNew[i];
            // On the first pass the old value is 0, so a coefficient g gives |g| / (0.5 |g|) = 2,
            // and the loop needs a second pass unless the counted coefficients vanish.
            const double s = 0.5 * (std::fabs(lnGammaOld[i]) + std::fabs(lnGammaNew[i]));
            const double ratio = std::fabs(s) > kTinyNumber ? std::fabs(d) / s : std::fabs(d) * kHugeNumber;
            change = std::max(change, ratio);
        }
        if (change <= tolerance) return true;
        std::copy(lnGammaNew.begin(), lnGammaNew.end(), lnGammaOld.begin());
        for (int r = 0; r < m; ++r) {
            const double* nu = set.reactions[r]->nu.data();
            double shift = 0.0;
            for (int i = 0; i < n; ++i) shift += nu[i] * lnGammaOld[i];
            // The ideal solve knows only the sum of nu ln x, so the activity part moves to the
            // side of ln K. For A to B with ln K 2 and ln gamma 0.1 and 0.3, the shift is 0.2 and
            // the new value 1.8.
            set.effectiveLnK[r] = lnK[r] - shift;
        }
    }
    iterations = maxIterations;
    return false;
}

void SpeciationSolver::ActivitiesByName(const SpeciationReactionList& list, const std::vector<std::string>& names,
                                        double* out) const
{
    for (size_t k = 0; k < names.size(); ++k) {
        const int i = list.IndexOfName(names[k]);
        out[k] = (reactionSet && i >= 0 && i < speciesCount)
                     ? BoundedExp(lnGammaNew[i]) * reactionSet->moleFractions[i]
                     : 0.0;
    }
}
