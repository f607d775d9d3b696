// The package regression of a property set: interaction matrices, data
// sets, the optimiser, and the writing of parameter values into the package.
#include <algorithm>
#include <memory>

#include "foundation/StringFunctions.h"
#include "foundation/numerics/BoxOptimizer.h"
#include "foundation/numerics/NLOptimizer.h"
#include "foundation/numerics/SAOptimizer.h"
#include "properties/framework/InterfaceSettings.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionMatrixChoice.h"
#include "regression/RegressionObjectives.h"
#include "tovpkg.h"

namespace {

// Upper limit on the entries of one list passed to an export. The counts passed beside the lists
// are cut to the same limit, so count and list agree.
constexpr size_t kTableCapacity = 1000;

// Progress text for a host program; without a registered callback it is dropped.
void Send(const char* text)
{
    if (!tov::HasHostCallback()) return;
    long code = 3;
    tov::SendHostCallbackMessage(text, &code);
}

// These two names stand for no interaction matrix. Their values reach the package through compound
// replacement and special-parameter calls in ApplyParameterValues, so the loops that write binary
// coefficients have to skip them.
bool IsPureOrSpecial(const std::string& matrix)
{
    return EqualNoCase(matrix, "Pure") || EqualNoCase(matrix, "Special");
}

// Name and value lists handed to the exports as C texts.
struct TextTable {
    // Owns the characters that pointers leads to, so a table has to live until the export that
    // received it has returned.
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    // Each call replaces the previous contents and invalidates the pointers given out before.
    // count must not exceed the size of source; an empty list gives a null pointer.
    char** Fill(const std::vector<std::string>& source, size_t count)
    {
        texts.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(std::min(count, kTableCapacity)));
        pointers.clear();
        // Pointers are taken only once texts is complete, because a growing vector may move its
        // strings and leave earlier pointers dangling.
        for (std::string& t : texts) pointers.push_back(t.data());
        return pointers.empty() ? nullptr : pointers.data();
    }
};

// Everything to be changed on one compound, gathered so that the compound is replaced once even
// when several variables belong to it. Names and values of a kind are parallel lists.
struct PureChange {
    int32_t compound = 0;
    std::vector<std::string> stringNames, stringValues, integerNames, realNames;
    std::vector<long> integerValues;
    std::vector<double> realValues;
};

// One special parameter set, merged from the records that share a setid: each may supply one entry
// of parameters or a group of named properties.
struct SpecialChange {
    int32_t setid = 0;
    std::string name;
    std::vector<long> indices;
    std::vector<double> parameters;
    std::vector<std::string> stringNames, stringValues, integerNames, realNames;
    std::vector<long> integerValues;
    std::vector<double> realValues;
};

}  // namespace

// The range check on m comes first because m indexes both lists. targetMatrices and
// parametersPerMatrix are parallel, the latter holding the number of panes of each matrix.
bool KYRPropertySet::HasMatrix(const KYRRegressionVariable& v) const
{
    if (v.m < 0 || v.m >= static_cast<int32_t>(targetMatrices.size()) || targetMatrices[v.m].empty()) return false;
    // A matrix the package does not carry would take every write silently.
    return IsPureOrSpecial(targetMatrices[v.m]) ||
           (v.m < static_cast<int32_t>(parametersPerMatrix.size()) && parametersPerMatrix[v.m] >= 1);
}

// Passes on the matrix and its panes but not the reason for a refusal; SetUpKijMatrices needs that
// reason and therefore asks ChooseRegressionMatrix directly.
void KYRPropertySet::LookUpRegressionMatrix(const std::string& packageName, const std::string& kind,
                                            std::string& matrix, long& panes) const
{
    const RegressionMatrixChoice choice =
        ChooseRegressionMatrix(regPack != nullptr ? regPack->packageHandle : -1, packageName, kind);
    matrix = choice.matrix;
    panes = choice.panes;
}

// Works in two passes: the property targets are first resolved to a list of distinct matrices,
// then each variable record is bound to its index in that list. It needs the package handle, so
// regPack should be in place beforehand. The lists are rebuilt on each call, while regressionNotes
// keeps growing.
void KYRPropertySet::SetUpKijMatrices()
{
    Send("Setting up kij matrix");
    targetMatrices.clear();
    parametersPerMatrix.clear();
    setUpRefusals.clear();
    const std::string package = comparePackages.empty() ? std::string() : comparePackages[0];
    const long handle = regPack != nullptr ? regPack->packageHandle : -1;
    std::vector<std::string> kept;
    for (const std::string& target : propertyTargets) {
        const RegressionMatrixChoice choice = ChooseRegressionMatrix(handle, package, target);
        if (!choice.Reaches()) {
            setUpRefusals.push_back(choice.refusal);
            continue;
        }
        if (choice.matrix != choice.tableModel && choice.matrix != target)
            regressionNotes += "\nData of kind " + target + " fit matrix " + choice.matrix + " of package " + package +
                               (choice.tableModel.empty() ? std::string()
                                                          : " (the regression table names " + choice.tableModel + ")");
        // Two kinds of data may fit the same matrix. It is listed once, so that a matrix has a
        // single index: if targets A and B both lead to M, only A is kept, and variables of either
        // kind get the index of M.
        if (std::find(targetMatrices.begin(), targetMatrices.end(), choice.matrix) != targetMatrices.end()) continue;
        targetMatrices.push_back(choice.matrix);
        parametersPerMatrix.push_back(static_cast<int32_t>(choice.panes));
        kept.push_back(target);
    }
    // Keeps propertyTargets parallel to targetMatrices by dropping refused and duplicate targets.
    propertyTargets = kept;
    const auto bind = [&](std::vector<std::unique_ptr<KYRRegressionVariable>>& records,
                          std::vector<KYRRegressionVariable*>& fitted) {
        // The fitted list borrows pointers to records owned by the other list, so it has to be
        // rebuilt whenever records are removed there.
        fitted.clear();
        for (auto& v : records) {
            const RegressionMatrixChoice choice = ChooseRegressionMatrix(handle, package, v->property);
            // The property is overwritten with the matrix name, so from here on the record names
            // its matrix and no longer the kind of data.
            v->property = choice.matrix;
            const auto at = std::find(targetMatrices.begin(), targetMatrices.end(), choice.matrix);
            if (at != targetMatrices.end()) v->m = static_cast<int32_t>(at - targetMatrices.begin());
            // A record without a matrix would address nothing (or outside the
            // list); an m left from an earlier set-up is no binding.
            if (choice.Reaches() && at != targetMatrices.end() && HasMatrix(*v))
                fitted.push_back(v.get());
            else
                setUpRefusals.push_back("Variable " + v->name +
                                        " has no interaction matrix in this package and is ignored" +
                                        (choice.Reaches() ? std::string() : ": " + choice.refusal));
        }
    };
    // Free and fixed records go through the same test, and a record that fails it ends up in
    // setUpRefusals instead of a fitted list.
    bind(variables, fittedVariables);
    bind(fixedValues, fittedFixedValues);
    for (const std::string& refusal : setUpRefusals) regressionNotes += "\n" + refusal;
}

// Brings the binary coefficients to their starting state. The order matters: matrices are zeroed
// first, or the zeros would wipe out the fixed values written next, and missing initial values are
// read last, so that they reflect both. ApplyParameterValues calls this again after replacing
// compounds.
void KYRPropertySet::FixUpKijMatrices()
{
    Send("Fixing up kij matrix");
    if (regPack == nullptr) return;
    long handle = regPack->packageHandle;
    long code = 0;
    const long n = std::max<long>(regPack->compoundCount, 0);
    for (const std::string& cleared : clearedProperties) {
        std::string matrix;
        long panes = -12321;
        LookUpRegressionMatrix(comparePackages.empty() ? std::string() : comparePackages[0], cleared, matrix, panes);
        const double zero = 0.0;
        // Covers every ordered pair, the diagonal included: 3 compounds and 2 panes make 18
        // writes. A matrix without panes gets none.
        for (long i = 0; i < n; ++i)
            for (long j = 0; j < n; ++j)
                for (long k = 0; k < panes; ++k) TovLetBinaryCoeff(&handle, matrix.c_str(), &i, &j, &k, &zero, &code);
    }
    for (KYRRegressionVariable* v : fittedFixedValues) {
        const std::string& matrix = targetMatrices[v->m];
        if (IsPureOrSpecial(matrix)) continue;
        long i = v->i, j = v->j, k = v->k;
        TovLetBinaryCoeff(&handle, matrix.c_str(), &i, &j, &k, &v->finalValue, &code);
        // A symmetric record holds one value for both orders of the pair, so the mirrored entry is
        // written as well.
        if (v->symmetric) TovLetBinaryCoeff(&handle, matrix.c_str(), &j, &i, &k, &v->finalValue, &code);
    }
    for (KYRRegressionVariable* v : fittedVariables) {
        // -12321 means that the case gave no starting value; the package's present coefficient is
        // used instead. A given value is left alone.
        if (v->initialValue != -12321.0) continue;
        long i = v->i, j = v->j, k = v->k;
        TovGetBinaryPairValue(&handle, targetMatrices[v->m].c_str(), &i, &j, &k, &v->initialValue, &code);
    }
    Send("Reset Kij changes");
    TovResetAijChanged(&handle, &code);
}

// Checks all data sets before preparing the first, so a mismatch leaves none of them prepared by
// this call. It stops at the first mismatch with a negative result, which is what the caller tests
// for.
int KYRPropertySet::PrepareDataSets(std::vector<std::string>& messages)
{
    dataSetCount = static_cast<int32_t>(dataSets.size());
    for (const auto& d : dataSets) {
        if (d->MixturePoint.size() != d->MixturePointUncertainty.size()) {
            messages.push_back("ERROR : The number of points and uncertainties are different.");
            return -101;
        }
    }
    for (const auto& d : dataSets) d->Prepare();
    return 0;
}

// Writes one complete set of parameter values into the package. values holds normalised numbers,
// one per entry of fittedVariables and in that order; null selects the initial values, which are
// not normalised. Changes are first collected per compound and per special set, then applied in
// the order pure compounds, special parameters, binary coefficients.
void KYRPropertySet::ApplyParameterValues(const double* values)
{
    if (regPack == nullptr) return;
    long handle = regPack->packageHandle;
    long code = 0;
    std::vector<PureChange> pure;
    std::vector<SpecialChange> special;

    std::vector<std::pair<KYRRegressionVariable*, double>> records;
    // Fixed records come before fitted ones, so where both address the same entry of a special
    // set, the fitted value is the one that stays.
    for (KYRRegressionVariable* v : fittedFixedValues) records.emplace_back(v, v->finalValue);
    for (size_t n = 0; n < fittedVariables.size(); ++n) {
        KYRRegressionVariable* v = fittedVariables[n];
        // Back to physical units: a factor of 100 and an optimiser value of 0.5 give 50.
        records.emplace_back(v, values != nullptr ? v->normalizationFactor * values[n] : v->initialValue);
    }
    for (auto& record : records) {
        KYRRegressionVariable* const v = record.first;
        const double value = record.second;
        const std::string& matrix = targetMatrices[v->m];
        if (EqualNoCase(matrix, "Pure")) {
            auto at = std::find_if(pure.begin(), pure.end(), [&](const PureChange& c) { return c.compound == v->i; });
            if (at == pure.end()) {
                pure.push_back({});
                pure.back().compound = v->i;
                at = pure.end() - 1;
            }
            if (v->type == 0) {
                at->realNames.push_back(v->name);
                at->realValues.push_back(value);
            }
        } else if (EqualNoCase(matrix, "Special")) {
            auto at = std::find_if(special.begin(), special.end(),
                                   [&](const SpecialChange& c) { return c.setid == v->setid; });
            if (at == special.end()) {
                SpecialChange c;
                c.setid = v->setid;
                c.name = v->name;
                // Only three indices are stored in a record. ndim = 2 gives {i, j}, and ndim = 5
                // gives {i, j, k, 0, 0}.
                const long dims[3] = {v->i, v->j, v->k};
                for (int d = 0; d < std::min(v->ndim, 3); ++d) c.indices.push_back(dims[d]);
                for (int d = 3; d < v->ndim; ++d) c.indices.push_back(0);
                // The first record of a setid fixes the name, the indices and the parameter count
                // for the whole set. Entries that no record fills go to the package as 0.
                if (v->npar > 0) c.parameters.assign(static_cast<size_t>(v->npar), 0.0);
                special.push_back(std::move(c));
                at = special.end() - 1;
            }
            // A negative ipar marks a record that carries named properties instead of one numeric
            // parameter; its type selects texts (1), integers (2) or reals (0). Names and values
            // are paired up to the shorter of the two lists.
            if (v->ipar < 0) {
                if (v->type == 1) {
                    const size_t n = std::min(v->stringPropertyNames.size(), v->stringPropertyValues.size());
                    at->stringNames.insert(at->stringNames.end(), v->stringPropertyNames.begin(),
                                           v->stringPropertyNames.begin() + n);
                    at->stringValues.insert(at->stringValues.end(), v->stringPropertyValues.begin(),
                                            v->stringPropertyValues.begin() + n);
                } else if (v->type == 2) {
                    const size_t n = std::min(v->integerPropertyNames.size(), v->integerPropertyValues.size());
                    for (size_t k = 0; k < n; ++k) {
                        at->integerNames.push_back(v->integerPropertyNames[k]);
                        at->integerValues.push_back(v->integerPropertyValues[k]);
                    }
                } else if (v->type == 0) {
                    const size_t n = std::min(v->realPropertyNames.size(), v->realPropertyValues.size());
                    for (size_t k = 0; k < n; ++k) {
                        at->realNames.push_back(v->realPropertyNames[k]);
                        at->realValues.push_back(v->realPropertyValues[k]);
                    }
                } else {
                    // An unknown type abandons the whole call. Nothing has been written to the
                    // package yet, so it keeps its previous values.
                    return;
                }
            } else if (v->ipar < static_cast<int32_t>(at->parameters.size())) {
                at->parameters[static_cast<size_t>(v->ipar)] = value;
            } else {
                // The same holds for an ipar beyond the parameter count that the first record of
                // the set gave.
                return;
            }
        }
    }

    // One export call takes four text lists at once, and a table holds one list at a time, hence
    // four tables.
    TextTable a, b, c, d;
    if (!pure.empty()) {
        for (PureChange& change : pure) {
            if (change.compound < 0 || change.compound >= regPack->compoundCount) continue;
            const std::string name = regPack->compoundNames[change.compound];
            change.stringNames.push_back("Name");
            change.stringValues.push_back(name);
            long index = change.compound;
            // The compound is deleted and cloned again with the changed properties. Its name was
            // saved above and goes along as the Name property.
            TovDeleteCompound(&handle, &index, &code);
            const long nText = static_cast<long>(std::min(change.stringNames.size(), kTableCapacity));
            const long nInteger = static_cast<long>(std::min(change.integerNames.size(), kTableCapacity));
            const long nReal = static_cast<long>(std::min(change.realNames.size(), kTableCapacity));
            TovCloneGeneralCompound(&handle, name.c_str(), &nText, a.Fill(change.stringNames, nText),
                                    b.Fill(change.stringValues, nText), &nInteger, c.Fill(change.integerNames, nInteger),
                                    change.integerValues.data(), &nReal, d.Fill(change.realNames, nReal),
                                    change.realValues.data(), &code);
            // The clone is taken to stand last and is moved back to the old position, because
            // other records address compounds by index. With 4 compounds and index 1 changed, the
            // clone moves from 3 to 1.
            long from = regPack->compoundCount - 1;
            TovMoveCompound(&handle, &from, &index, &code);
        }
        // Cleared and fixed binary coefficients are written again once all compounds are replaced;
        // the fitted ones follow at the end of this method.
        FixUpKijMatrices();
    }
    if (!special.empty()) {
        // Comes before the additions because each call of this method adds every collected set
        // anew.
        TovDeleteAllSpecialParameters(&handle, &code);
        for (SpecialChange& change : special) {
            const long nIndex = static_cast<long>(std::min(change.indices.size(), kTableCapacity));
            const long nPar = static_cast<long>(std::min(change.parameters.size(), kTableCapacity));
            const long nText = static_cast<long>(std::min(change.stringNames.size(), kTableCapacity));
            const long nInteger = static_cast<long>(std::min(change.integerNames.size(), kTableCapacity));
            const long nReal = static_cast<long>(std::min(change.realNames.size(), kTableCapacity));
            TovAddSpecialParameter(&handle, change.name.c_str(), &nIndex, change.indices.data(), &nPar,
                                   change.parameters.data(), &nText, a.Fill(change.stringNames, nText),
                                   b.Fill(change.stringValues, nText), &nInteger,
                                   c.Fill(change.integerNames, nInteger), change.integerValues.data(), &nReal,
                                   d.Fill(change.realNames, nReal), change.realValues.data(), &code);
        }
    }
    for (size_t n = 0; n < fittedVariables.size(); ++n) {
        KYRRegressionVariable* v = fittedVariables[n];
        const std::string& matrix = targetMatrices[v->m];
        // n still counts the skipped records, since values has an entry for each fitted variable,
        // pure and special ones included.
        if (IsPureOrSpecial(matrix)) continue;
        const double value = values != nullptr ? v->normalizationFactor * values[n] : v->initialValue;
        long i = v->i, j = v->j, k = v->k;
        TovLetBinaryCoeff(&handle, matrix.c_str(), &i, &j, &k, &value, &code);
        if (v->symmetric) TovLetBinaryCoeff(&handle, matrix.c_str(), &j, &i, &k, &value, &code);
    }
    TovResetAijChanged(&handle, &code);
}

// Runs the regression from set-up to the final write. Names are checked first, then the package is
// built, the variables are bound to matrices and the data sets prepared; only then are the
// variables normalised and given to the optimiser. Each early return either fails the case or
// leaves a defined result for a run with nothing to optimise.
void KYRPropertySet::RunOptimizerRegression()
{
    KYRRegressionCase& c = *owner;
    // Problems go to the case message and, for the host, into the report;
    // a run that cannot fit fails the case.
    const auto note = [&](const std::string& text) {
        c.Note(text);
        regressionNotes += "\n" + text;
    };
    const auto fail = [&](const std::string& text) {
        c.Fail(text);
        regressionNotes += "\n" + text;
    };
    if (comparePackages.empty() || vapourPackages.empty()) {
        fail("The property set names no package to regress (TargetKYRThermo is missing)");
        return;
    }
    const std::string& method = OptimizationMethod;
    // Checked before the package is built. The choice of optimiser further down relies on it,
    // because its last branch takes any remaining name as Box.
    if (method != "NelderMead" && method != "SimulatedAnnealing" && method != "Box") {
        fail("Unknown optimization method \"" + method + "\"");
        return;
    }
    KYRRegPackSetup setup;
    setup.packageName = comparePackages[0];
    setup.vapourPackageName = vapourPackages[0];
    setup.compounds = components;
    setup.properties = {"P", "T"};
    // Replaces the package of an earlier run. It has to exist before the matrices are set up,
    // since their look-up uses its handle.
    regPack = std::make_unique<KYRRegPack>(setup);
    if (!regPack->Ready()) {
        fail("The package \"" + setup.packageName + "\" with the components of the property set could not be set up");
        return;
    }
    SetUpKijMatrices();
    // Has to follow SetUpKijMatrices, which fills the matrix list and the two fitted lists used
    // here.
    FixUpKijMatrices();
    std::vector<std::string> messages;
    if (PrepareDataSets(messages) < 0) {
        for (const std::string& m : messages) fail(m);
        return;
    }
    // A data set with weight 0 is left out on purpose and needs no note; one with a weight but no
    // objective would otherwise be missing from the fit unnoticed.
    for (const auto& d : dataSets)
        if (d->objective == nullptr && d->Weight != 0.0)
            note("Data set \"" + d->Name + "\" has no objective function \"" + d->ObjectiveFunction +
                 "\" and is left out of the fit");

    const size_t n = fittedVariables.size();
    // Variables were given but none could be bound, which is a failure. A property set that
    // declares no variables at all is a valid case and is handled below.
    if (n == 0 && !variables.empty()) {
        // Nothing the optimiser could move: a flat objective, never a fit.
        const std::string text = "No variable of the property set reaches an interaction matrix, a pure-compound "
                                 "property or a special parameter of package " +
                                 comparePackages[0] + "; the optimiser was not started";
        // The host's message says why; the report holds the reasons already.
        std::string why = text;
        for (const std::string& refusal : setUpRefusals) why += "\n" + refusal;
        c.Fail(why);
        regressionNotes += "\n" + text;
        return;
    }
    // With nothing to fit, the fixed values are still written to the package, and zeros are
    // reported for the minimum and both counts.
    if (n == 0) {
        ApplyParameterValues(nullptr);
        FunctionMininum = 0.0;
        FunctionEvaluations = 0;
        Iterations = 0;
        return;
    }
    std::vector<double> start(n), lower(n), upper(n);
    std::vector<uint8_t> active(n), bounded(n, 1);
    for (size_t i = 0; i < n; ++i) {
        const KYRRegressionVariable& v = *fittedVariables[i];
        // The optimiser works on normalised values: initial 50, minimum 0 and maximum 200 with a
        // factor of 100 become 0.5, 0 and 2. The factor has to be positive: zero cannot divide,
        // and a negative one would swap the bounds.
        start[i] = v.initialValue / v.normalizationFactor;
        lower[i] = v.minimum / v.normalizationFactor;
        upper[i] = v.maximum / v.normalizationFactor;
        active[i] = v.activeConstraint ? 1 : 0;
    }
    // Without iterations the initial values are reported as the result and no optimiser is
    // created.
    if (MaximumNumberOfIterations < 1) {
        for (KYRRegressionVariable* v : fittedVariables) v->finalValue = v->initialValue;
        FunctionMininum = 0.0;
        FunctionEvaluations = 0;
        Iterations = 0;
        return;
    }
    // The objective and the constraint are passed to the optimiser by address. Declaring them
    // before it makes them outlive it.
    KYRRegPackTotalObjectiveFunction objective(*this);
    MinMaxConstraint constraint(active, lower, upper);
    std::unique_ptr<KYROptimizer> optimizer;
    if (method == "NelderMead")
        optimizer = std::make_unique<NLOptimizer>();
    else if (method == "SimulatedAnnealing")
        optimizer = std::make_unique<SAOptimizer>();
    else
        optimizer = std::make_unique<BoxOptimizer>();
    const int count = static_cast<int>(n);
    // Box is given every variable's limits directly, whether or not its constraint is active; the
    // other methods learn of limits only through the constraint object.
    if (method == "Box") {
        // The complex draws its points between the bounds of every variable.
        optimizer->Setup(count, start.data(), bounded.data(), lower.data(), bounded.data(), upper.data(), nullptr,
                         &objective, &constraint, OptimizationVariableTolerance, OptimizationFunctionTolerance,
                         PerturbationStepSize, MaximumNumberOfIterations);
    } else {
        optimizer->Setup(count, start.data(), nullptr, nullptr, nullptr, nullptr, nullptr, &objective, &constraint,
                         OptimizationVariableTolerance, OptimizationFunctionTolerance, PerturbationStepSize,
                         MaximumNumberOfIterations);
    }
    // The schedule is meant for simulated annealing alone and has to be set before Run.
    if (method == "SimulatedAnnealing") optimizer->SetOption(schedule);
    optimizer->Run();
    // A reference into the optimiser, valid only while that object lives; it is used again for the
    // final write below.
    const std::vector<double>& best = optimizer->FullValues();
    for (size_t i = 0; i < n && i < best.size(); ++i)
        fittedVariables[i]->finalValue = fittedVariables[i]->normalizationFactor * best[i];
    FunctionMininum = optimizer->BestValue();
    // Taken from the objective's own counter, whereas the iterations come from the optimiser.
    FunctionEvaluations = objective.Evaluations();
    Iterations = optimizer->Iterations();
    // The package keeps the fitted values, not those of the last trial.
    if (best.size() >= n) ApplyParameterValues(best.data());
}
