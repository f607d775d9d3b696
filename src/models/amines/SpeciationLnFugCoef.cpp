/*
 * Turns a phase's temperature, pressure and composition into ln phi for each compound, building
 * the speciation model on demand. Bind looks up the collaborating properties once, the set-up then
 * derives species, reactions and pair parameters from the package's compounds, and CalculateVector
 * evaluates. A vapour is answered from the cubic equation properties alone, while a liquid goes
 * through the solver. The set-up is redone when compounds or special parameters change, and setUp_
 * tells whether the last one completed. The results beyond ln phi, such as ln gamma and the
 * auxiliary values, live in model_ and are refreshed by the same evaluation.
 */
#include "models/amines/SpeciationLnFugCoef.h"

#include <algorithm>

#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/numerics/SafeMath.h"
#include "models/amines/SpeciationReactionList.h"
#include "models/amines/SpeciationSolver.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/SpecialParameters.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

Logger* SpeciationLnFugCoefLog() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.SpeciationLnFugCoef"); }

}  // namespace

SpeciationLnFugCoef::SpeciationLnFugCoef(TOVPropertyPackage* package, const std::string& name,
                                         std::span<const AmineKnownCompoundInfo> knownCompounds,
                                         std::vector<std::pair<std::string, std::string>> auxiliary, bool activities)
    : TOVProperty(package, name), knownTable_(knownCompounds), auxiliaryPairs_(std::move(auxiliary)),
      activities_(activities)
{
}

SpeciationLnFugCoef::~SpeciationLnFugCoef() { model_.ResizeForCompounds(-1); }

SpeciationReactionList* SpeciationLnFugCoef::Definition() const
{
    return static_cast<SpeciationReactionList*>(GetSpeciationReactionList());
}

SpeciationSolver* SpeciationLnFugCoef::Solver() const
{
    return static_cast<SpeciationSolver*>(GetSpeciationSolver());
}

void SpeciationLnFugCoef::Bind()
{
    // bound_ is raised only at the end, so a second call adds no duplicate results or reaction
    // list. Properties that may be missing are tested for null where they are used.
    if (bound_ != 0 || package_ == nullptr) return;
    zFactor_ = package_->GetPropertyByName("TovStdPengRobinsonZFactor");
    vapourLnPhi_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    mechanicalLnPhi_ = package_->GetPropertyByName("TovStdPengRobinsonMechanicalLnFugCoefc");
    mechanicalVc_ = package_->GetPropertyByName("TovStdPengRobinsonMechanicalVc");
    referenceTerm_ = package_->GetPropertyByName("TovStdPengRobinsonPureLiqRefStateLnFug");
    nrtlProperty_ = package_->GetPropertyByName("TovNRTLLnFugCoef");
    rackett_ = package_->GetPropertyByName("TovRackettVolume");
    aprMatrix_ = zFactor_ != nullptr ? zFactor_->GetMatrix() : nullptr;
    nrtlMatrix_ = nrtlProperty_ != nullptr ? nrtlProperty_->GetMatrix() : nullptr;
    casIndex_ = package_->GetStringConstantIndex("CASN");

    auto* list = new SpeciationReactionList();
    SetSpeciationReactionList(list);
    // The alias table belongs to the reaction list, so the list must exist before the known
    // compounds are loaded.
    model_.SetKnownCompounds(knownTable_, list->Aliases());

    AddExtraResult("lng");
    lngIndex_ = FindExtraResult("lng");
    model_.auxiliaryNames.clear();
    model_.auxiliarySpecies.clear();
    model_.auxiliaryIndexes.clear();
    for (const auto& [result, species] : auxiliaryPairs_) {
        model_.auxiliaryNames.push_back(result);
        model_.auxiliarySpecies.push_back(species);
        AddExtraResult(result);
        model_.auxiliaryIndexes.push_back(FindExtraResult(result));
    }
    model_.auxiliaryValues.assign(auxiliaryPairs_.size(), 0.0);
    bound_ = 1;
}

// The set-up writes the model's pair parameters into the Peng-Robinson
// matrix: done at once, so that no read sees the matrix as it was before the
// first ln phi and as the model left it after.
void SpeciationLnFugCoef::RedoSetUp()
{
    // Lowered first because SetUpSpeciation can return early without raising it. An exception is
    // swallowed here, and the lowered flag makes the next evaluation try the set-up again.
    setUp_ = false;
    try {
        SetUpSpeciation();
    } catch (...) {
        setUp_ = false;
    }
}

// A compound change moves the matrix cells: the recorded ones name other pairs.
void SpeciationLnFugCoef::OnCompoundAdded(int) { CompoundsChanged(); }
void SpeciationLnFugCoef::OnCompoundDeleted(int) { CompoundsChanged(); }
void SpeciationLnFugCoef::OnCompoundsExchanged(int, int) { CompoundsChanged(); }
void SpeciationLnFugCoef::OnCompoundMoved(int, int) { CompoundsChanged(); }

void SpeciationLnFugCoef::CompoundsChanged()
{
    model_.aprWrites.Forget();
    RedoSetUp();
}
// The parameter blocks are read by the set-up, over the cells as they were without them.
void SpeciationLnFugCoef::OnSpecialParametersChanged()
{
    // Before Bind there is no reaction list and no matrix to update.
    if (bound_ == 0) return;
    // Without this step a parameter row that has since been removed would leave its old value in
    // the matrix, because the set-up writes only the rows that exist now.
    model_.aprWrites.Undo();
    RedoSetUp();
}

// The order matters: classification fills the CAS texts and kind codes that AddSpecies reads, the
// chemistry is parsed over those species, and the solver is created only once the pair matrices
// are filled. An exception at any step leaves setUp_ as it was, which is false for both callers
// here.
void SpeciationLnFugCoef::SetUpSpeciation()
{
    SpeciationReactionList* definition = Definition();
    if (package_ == nullptr || definition == nullptr) return;
    SpeciationReactionList& list = *definition;
    const int n = package_->GetCompoundCount();
    model_.ResizeForCompounds(n);
    model_.ClassifyCompounds(*package_, casIndex_);

    // The old solver goes before the list it was built from is emptied, so a failure while parsing
    // cannot leave a solver that belongs to the former chemistry.
    SetSpeciationSolver(nullptr);
    list.Destroy();
    list.AddSpecies(model_.compoundCount, model_.casText.data(), model_.kindCode.data());
    ParseChemistry(list);
    list.Prepare(true);

    const int panes = nrtlMatrix_ != nullptr ? std::min(nrtlMatrix_->GetMatrixCount(), 4) : 0;
    // NRTL panes 0 to 3 land in pair matrices 5 to 8; matrices 0 to 4 belong to the quadratic
    // term. Only pairs of package compounds are copied, and a matrix with fewer panes fills fewer
    // targets.
    for (int i = 0; i < model_.compoundCount; ++i)
        for (int j = 0; j < model_.compoundCount; ++j)
            for (int k = 0; k < panes; ++k) list.pairMatrices[5 + k][i][j] = nrtlMatrix_->GetValue(k, i, j);
    WriteBuiltInPairs(list);

    SetSpeciationSolver(SpeciationSolver::Create(list, 1));
    // Volume and dielectric correlations return to their defaults before the blocks are read, so a
    // row that was dropped has no lasting effect. The solver must already exist here, as the
    // blocks may replace it or send it new pairs.
    model_.ResetKnownCompounds();
    model_.ReadParameterBlocks(*this, aprMatrix_);
    setUp_ = true;
}

// A set-up that fails gives false, so the caller does not take the liquid for a purely molecular
// one. x must hold an entry for each compound.
bool SpeciationLnFugCoef::MolecularOnly(const double* x)
{
    if (!setUp_) RedoSetUp();
    return setUp_ && !model_.HoldsRole(x, SpeciationModel::kBaseRole);
}

double* SpeciationLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    if (!RefreshStamps(kDependsOnState)) return out;
    try {
        // Cleared before every evaluation: the vapour branch and a failed solve then publish zeros
        // for the auxiliary species instead of the previous liquid's values.
        std::fill(model_.auxiliaryValues.begin(), model_.auxiliaryValues.end(), 0.0);
        if (!setUp_) SetUpSpeciation();
        Evaluate();
    } catch (...) {
        // Hosts get the values held; the count and the log line let a failed
        // speciation be found.
        ++failedEvaluations_;
        Logger::Write(name_ + ": evaluation failed, values kept", SpeciationLnFugCoefLog(), kLogDebug);
    }
    // Handed over again each time, since a set-up may have resized lnGamma and moved its storage.
    SetExtraResultData(lngIndex_, model_.lnGamma.empty() ? nullptr : model_.lnGamma.data());
    for (size_t k = 0; k < model_.auxiliaryIndexes.size(); ++k)
        SetExtraResultValue(model_.auxiliaryIndexes[k], model_.auxiliaryValues[k]);
    return out;
}

void SpeciationLnFugCoef::Evaluate()
{
    double* out = values_.get();
    // The smaller of the two counts keeps the loops inside both the model's arrays and the result
    // vector.
    const int n = std::min(model_.compoundCount, GetCompoundArrayLength());
    const double* x = package_->GetComposition();
    if (n <= 0 || x == nullptr || vapourLnPhi_ == nullptr) return;
    const double T = package_->GetTemperature();

    if (GetPhaseIndex() == 0) {
        const double z = zFactor_ != nullptr ? zFactor_->CalculateScalar() : 1.0;
        const double v = z * kGasConstant * T / package_->GetPressure();
        const double vc = mechanicalVc_ != nullptr ? mechanicalVc_->CalculateScalar() : 0.0;
        // The mechanical ln phi applies only when the volume found is smaller than the mechanical
        // critical volume: with vc = 0.10, v = 0.08 selects it and v = 2.4 does not. A missing vc
        // property counts as 0, which selects the ordinary root for any positive volume. Null
        // means that the fallback below decides.
        const double* lnPhi = vc <= v || mechanicalLnPhi_ == nullptr ? nullptr : mechanicalLnPhi_->CalculateVector();
        // A mixture whose mechanical critical point is not found (a(T) of
        // hydrogen pairs negative in the cold) gets the undefined marker
        // there, which no flash may read as ln phi: the vapour root stands.
        if (lnPhi != nullptr && std::any_of(lnPhi, lnPhi + n, [](double u) { return u == kUndefinedValue; }))
            lnPhi = nullptr;
        if (lnPhi == nullptr) lnPhi = vapourLnPhi_->CalculateVector();
        std::copy(lnPhi, lnPhi + n, out);
        // No activity model in a vapour: ln gamma is not what a liquid read left.
        std::fill(model_.lnGamma.begin(), model_.lnGamma.end(), 0.0);
        // Nothing reacts in a vapour, so the true composition is the apparent one and the total is
        // 1.
        std::copy(x, x + n, model_.auxiliaryVector.begin());
        model_.auxiliaryValue = 1.0;
        return;
    }

    SpeciationReactionList& list = *Definition();
    SpeciationSolver& solver = *Solver();
    std::copy(x, x + n, model_.apparent.begin());
    const double* reference = referenceTerm_ != nullptr ? referenceTerm_->CalculateVector() : nullptr;
    const double* rackett = rackett_ != nullptr ? rackett_->CalculateVector() : nullptr;
    // Written straight into the long-range term's arrays, so this has to come before Solve, which
    // works with that term.
    model_.SpeciesVolumes(T, rackett, solver.longRange->molarVolume.data(), solver.longRange->dielectricConstant.data());

    // Feed amounts and ln K are stored in the list and then passed to the solver, so both must be
    // current for this x and T before the solve.
    list.SetFeedAmounts(n, x);
    list.EvaluateLnK(T);
    solver.Solve(T, list.feedAmounts.data(), list.lnK.data());
    const std::vector<double>& xt = solver.reactionSet->moleFractions;

    const double e = tov::LnPhiClampThreshold();
    const double f = tov::LnPhiClampLimit();
    for (int i = 0; i < n; ++i) {
        model_.trueFractions[i] = xt[i];
        // A salt skips the activity sum and gets the fixed value -f.
        if (model_.saltIndex[i] != SpeciationModel::kAbsent) {
            out[i] = -f;
            continue;
        }
        model_.lnGamma[i] = solver.longRange->lnGamma[i] + solver.pairTerm->lnGamma[i] + solver.nrtl->lnGamma[i];
        // The part of a compound lost to reaction lowers its ln phi: x = 0.10 with 0.02 left as
        // the molecule adds ln 0.2 = -1.61. If either fraction is zero the term is dropped, so an
        // absent compound still gets a finite value from ln gamma and the reference.
        const double a = x[i] == 0.0 || xt[i] == 0.0 ? 0.0 : SafeLog(xt[i] / x[i]);
        out[i] = SmoothClamp(a + model_.lnGamma[i] + (reference != nullptr ? reference[i] : 0.0), e, f);
    }

    if (activities_) {
        solver.ActivitiesByName(list, model_.auxiliarySpecies, model_.auxiliaryValues.data());
    } else {
        for (size_t k = 0; k < model_.auxiliarySpecies.size(); ++k) {
            // A species the current chemistry does not contain is published as 0, so a model may
            // list names that only some mixtures produce.
            const int s = list.IndexOfName(model_.auxiliarySpecies[k]);
            model_.auxiliaryValues[k] = s >= 0 && s < list.SpeciesCount() ? xt[s] : 0.0;
        }
    }
    // The composition is never changed here, so it is not set again: the
    // evaluation leaves the package's counters where they were.
    std::copy(model_.trueFractions.begin(), model_.trueFractions.begin() + n, model_.auxiliaryVector.begin());
    model_.auxiliaryValue = solver.reactionSet->total;
}

double* SpeciationLnFugCoef::GetAuxiliaryVector()
{
    // Evaluates first, so the vector belongs to the current state; with no compounds there is
    // nothing to point at and null is returned.
    CalculateVector();
    return model_.auxiliaryVector.empty() ? nullptr : model_.auxiliaryVector.data();
}

double SpeciationLnFugCoef::GetAuxiliaryValue()
{
    // Called for its effect: it brings auxiliaryValue up to date before the read.
    GetAuxiliaryVector();
    return model_.auxiliaryValue;
}
