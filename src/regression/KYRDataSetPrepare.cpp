// Preparation of a data set for the package regression: names to compound
// positions, rows to per-point arrays with their exclusion rules, and the
// objective function chosen by name.
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "regression/KYRDataHandler.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionObjectives.h"
#include "tovpkg.h"

namespace {

// Treats a value within 0.1 of the marker as absent, so the test does not depend on exact
// floating-point equality. A NaN also counts as absent, because its comparison is false.
bool Present(double v) { return std::fabs(v - kUndefinedValue) > 0.1; }

// A negative position or one past the end of the row yields the marker instead of reading outside
// slots, so short rows need no length check in the callers.
double Slot(const KYRMixturePointRecord& r, int32_t position)
{
    return position >= 0 && position < static_cast<int32_t>(r.slots.size()) ? r.slots[position] : kUndefinedValue;
}

// A composition column: nc values from start; false when one lies outside
// [0, 1] or they sum below 1e-12.
bool ReadComposition(const KYRMixturePointRecord& r, int32_t start, int nc, std::vector<double>& out)
{
    // out must already hold nc entries. It is filled even when the result is false, and the values
    // are stored as read, without being scaled to a sum of one.
    double sum = 0.0;
    bool ok = true;
    for (int c = 0; c < nc; ++c) {
        const double v = Slot(r, start + c);
        out[c] = v;
        if (v < 0.0 || v > 1.0) ok = false;
        sum += v;
    }
    return ok && sum >= 1e-12;
}

// Uncertainties of a composition: false when one is below floor.
bool ReadUncertainties(const KYRMixturePointRecord& r, int32_t start, const std::vector<int32_t>& indices,
                       int nc, std::vector<double>& out, double floor, bool all)
{
    bool ok = true;
    // With all set, the slots hold one value per compound in package order, and indices is not
    // used.
    if (all) {
        for (int c = 0; c < nc; ++c) {
            out[c] = Slot(r, start + c);
            if (out[c] < floor) ok = false;
        }
        return ok;
    }
    // Here the slots are packed in the order of indices. With start 10 and indices {4, 2}, slot 10
    // goes to compound 4 and slot 11 to compound 2; other entries of out keep their earlier value.
    for (size_t k = 0; k < indices.size(); ++k) {
        const int32_t c = indices[k];
        // A position outside the package is skipped but still uses up its slot, because the slot
        // follows k. The columns after it therefore stay aligned.
        if (c < 0 || c >= nc) continue;
        out[c] = Slot(r, start + static_cast<int32_t>(k));
        if (out[c] < floor) ok = false;
    }
    return ok;
}

}  // namespace

// Works in order of dependence: names become compound positions, rows are read through those
// positions, loadings are turned into compositions, and the objective is created last from the
// filled arrays. An early return leaves objective empty.
void KYRDataSet::Prepare()
{
    compoundCount = static_cast<int32_t>(owner->components.size());
    const int nc = compoundCount;
    // Nothing from an earlier preparation survives into this one.
    objective.reset();
    pointRecords.clear();
    uncertaintyRecords.clear();
    usePoint.clear();
    pointCount = 0;
    uncertaintyRowCount = 0;
    // The first list that cannot be mapped ends the preparation, with no points and an empty
    // usePoint, so PassesFilters rejects every point.
    if (!MapNamesToIndices(ComponentVector, owner->components, componentIndices) ||
        !MapNamesToIndices(ActiveSolutionVector, owner->components, activeSolutionIndices) ||
        !MapNamesToIndices(InactiveSolutionVector, owner->components, inactiveSolutionIndices) ||
        !MapNamesToIndices(ActiveGasVector, owner->components, activeGasIndices))
        return;

    for (const std::string& row : MixturePoint) pointRecords.push_back(ParseMixturePointRow(*this, row, 0.0));
    for (const std::string& row : MixturePointUncertainty)
        uncertaintyRecords.push_back(ParseMixturePointRow(*this, row, 1.0));
    pointCount = static_cast<int32_t>(pointRecords.size());
    uncertaintyRowCount = static_cast<int32_t>(uncertaintyRecords.size());
    // Row i of the uncertainties belongs to point i, so unequal counts cannot be paired.
    // pointCount is already set here, but usePoint is still empty and no point passes the filters.
    if (pointCount != uncertaintyRowCount) return;

    const size_t np = static_cast<size_t>(pointCount);
    const std::vector<double> missingRow(nc, kUndefinedValue), zeroRow(nc, 0.0), oneRow(nc, 1.0);
    // Each point starts as usable, and the checks below only ever clear the flag. One failed check
    // excludes the point, while its row stays in the arrays so that indices keep matching
    // pointRecords.
    usePoint.assign(np, 1);
    molecularWeights.assign(nc, 0.0);
    for (auto* v : {&pressure, &temperature, &lnPartialPressure, &propertyValue, &pressureUncertainty,
                    &temperatureUncertainty, &lnPartialPressureUncertainty, &propertyUncertainty})
        v->assign(np, kUndefinedValue);
    for (auto* t : {&liquid1Fractions, &liquid2Fractions, &vapourFractions, &activityCoefficients, &liquid1Uncertainty,
                    &liquid2Uncertainty, &vapourUncertainty})
        t->assign(np, missingRow);
    // These start at zero rather than at the marker because the conversion further down sums and
    // divides them over all compounds; a compound without a column must add nothing.
    for (auto* t : {&solutionMassFractions, &gasPartialPressures, &gasLoadings}) t->assign(np, zeroRow);
    // Compounds without an uncertainty column keep 1.0.
    for (auto* t : {&solutionMassFractionUncertainty, &gasPartialPressureUncertainty, &gasLoadingUncertainty})
        t->assign(np, oneRow);

    bool hasPartialPressure = false, hasProperty = false, hasMassFractions = false, hasLoadings = false;
    // Mass fraction columns list the active compounds first, then the inactive ones. With active
    // {2} and inactive {0}, the first column belongs to compound 2 and the second to compound 0.
    std::vector<int32_t> solution = activeSolutionIndices;
    solution.insert(solution.end(), inactiveSolutionIndices.begin(), inactiveSolutionIndices.end());
    for (size_t i = 0; i < np; ++i) {
        const KYRMixturePointRecord& r = pointRecords[i];
        uint8_t& use = usePoint[i];
        // The fields of a record are slot positions, not values; -12321 means that the row has no
        // such column. The array then keeps its default and no check is made.
        if (r.pressure != -12321) {
            pressure[i] = Slot(r, r.pressure);
            // A column that holds the marker does not exclude the point; only a pressure that is
            // present and below 1e-6 does.
            if (Present(pressure[i]) && pressure[i] < 1e-6) use = 0;
        }
        if (r.temperature != -12321) {
            temperature[i] = Slot(r, r.temperature);
            if (temperature[i] < 10.0) use = 0;
        }
        if (r.partialPressure != -12321) {
            hasPartialPressure = true;
            lnPartialPressure[i] = Slot(r, r.partialPressure);
            if (lnPartialPressure[i] < -12.0) use = 0;
        }
        // The position test must come first: ReadComposition writes into the row, so calling it
        // without a column would replace the defaults.
        if (r.vapourStart != -12321 && !ReadComposition(r, r.vapourStart, nc, vapourFractions[i])) use = 0;
        if (r.liquid1Start != -12321 && !ReadComposition(r, r.liquid1Start, nc, liquid1Fractions[i])) use = 0;
        if (r.liquid2Start != -12321 && !ReadComposition(r, r.liquid2Start, nc, liquid2Fractions[i])) use = 0;
        if (r.gammaStart != -12321)
            for (int c = 0; c < nc; ++c) activityCoefficients[i][c] = Slot(r, r.gammaStart + c);
        if (r.physicalProperty != -12321) {
            hasProperty = true;
            propertyValue[i] = Slot(r, r.physicalProperty);
        }
        if (r.massFractionSolutionStart != -12321) {
            double sum = 0.0;
            for (size_t k = 0; k < solution.size(); ++k) {
                const int32_t c = solution[k];
                if (c < 0 || c >= nc) continue;
                solutionMassFractions[i][c] = Slot(r, r.massFractionSolutionStart + static_cast<int32_t>(k));
                sum += solutionMassFractions[i][c];
            }
            // Scaling by the sum lets fractions and percentages be used alike: 30 and 70 become
            // 0.3 and 0.7. A sum near zero cannot be divided by, so that point is excluded
            // instead.
            if (sum < 1e-12) {
                use = 0;
            } else {
                hasMassFractions = true;
                for (double& v : solutionMassFractions[i]) v /= sum;
            }
        }
        if (r.partialPressureGasStart != -12321) {
            for (size_t k = 0; k < activeGasIndices.size(); ++k) {
                const int32_t c = activeGasIndices[k];
                if (c < 0 || c >= nc) continue;
                const double v = Slot(r, r.partialPressureGasStart + static_cast<int32_t>(k));
                gasPartialPressures[i][c] = v;
                // Zero is accepted for a gas partial pressure, and so is the marker; a negative
                // value that is present excludes the point.
                if (Present(v) && v < 0.0) use = 0;
            }
        }
        if (r.loadingStart != -12321) {
            for (size_t k = 0; k < activeGasIndices.size(); ++k) {
                const int32_t c = activeGasIndices[k];
                if (c < 0 || c >= nc) continue;
                gasLoadings[i][c] = Slot(r, r.loadingStart + static_cast<int32_t>(k));
                // Every active gas with a valid position needs a loading of at least 1e-6, so a
                // single gas below that excludes the whole point.
                if (gasLoadings[i][c] < 1e-6) use = 0;
            }
        }

        // The uncertainty row has its own column positions, so they are tested separately from
        // those of the point row. A failure here clears the same flag.
        const KYRMixturePointRecord& u = uncertaintyRecords[i];
        if (u.pressure != -12321) {
            pressureUncertainty[i] = Slot(u, u.pressure);
            if (pressureUncertainty[i] < 1e-9) use = 0;
        }
        if (u.temperature != -12321) {
            temperatureUncertainty[i] = Slot(u, u.temperature);
            if (temperatureUncertainty[i] < 0.0001) use = 0;
        }
        if (u.partialPressure != -12321) {
            hasPartialPressure = true;
            lnPartialPressureUncertainty[i] = Slot(u, u.partialPressure);
            if (lnPartialPressureUncertainty[i] < 1e-9) use = 0;
        }
        if (u.vapourStart != -12321 && !ReadUncertainties(u, u.vapourStart, {}, nc, vapourUncertainty[i], 1e-32, true))
            use = 0;
        if (u.liquid1Start != -12321 &&
            !ReadUncertainties(u, u.liquid1Start, {}, nc, liquid1Uncertainty[i], 1e-32, true))
            use = 0;
        if (u.liquid2Start != -12321 &&
            !ReadUncertainties(u, u.liquid2Start, {}, nc, liquid2Uncertainty[i], 1e-32, true))
            use = 0;
        if (u.physicalProperty != -12321) {
            propertyUncertainty[i] = Slot(u, u.physicalProperty);
            if (propertyUncertainty[i] < 1e-32) use = 0;
        }
        if (u.massFractionSolutionStart != -12321 &&
            !ReadUncertainties(u, u.massFractionSolutionStart, solution, nc, solutionMassFractionUncertainty[i],
                               1e-32, false))
            use = 0;
        if (u.partialPressureGasStart != -12321 &&
            !ReadUncertainties(u, u.partialPressureGasStart, activeGasIndices, nc, gasPartialPressureUncertainty[i],
                               1e-12, false))
            use = 0;
        if (u.loadingStart != -12321 &&
            !ReadUncertainties(u, u.loadingStart, activeGasIndices, nc, gasLoadingUncertainty[i], 1e-9, false))
            use = 0;
        // Tested after all other checks of the point, so that loadings count only if at least one
        // point with a loading column is still usable.
        if (r.loadingStart != -12321 && use != 0) hasLoadings = true;
    }

    package = owner->regPack.get();
    // An unknown component name leaves partialPressureComponent as it was.
    if (hasPartialPressure && !PartialPressureComponent.empty()) {
        const int k = FindNameIndex(owner->components, PartialPressureComponent);
        if (k >= 0) partialPressureComponent = k;
    }
    if (hasProperty) {
        // -2 stands for a property that has not been identified. It remains when the name is empty
        // or the look-up fails.
        physicalPropertyId = -2;
        if (!PhysicalPropertyName.empty()) {
            long id = -2, code = 0;
            TovGetObjectPropertyValue(PhysicalPropertyName.c_str(), &id, &code);
            // The look-up answers -12321 with code 0 for a name it does not know.
            physicalPropertyId = code < 0 || id == -12321 ? -2 : static_cast<int32_t>(id);
        }
    }
    keyCompoundIndices.clear();
    for (const std::string& name : keyCompounds) {
        const int k = FindNameIndex(owner->components, name);
        // An unknown name still adds an entry, so keyCompoundIndices[n] always belongs to
        // keyCompounds[n].
        keyCompoundIndices.push_back(k >= 0 ? k : -12321);
    }
    // Builds the liquid composition from mass fractions and loadings, replacing any liquid1
    // columns read above. It runs over all points, including excluded ones.
    if (hasLoadings && hasMassFractions && package != nullptr) {
        for (int j = 0; j < nc; ++j) {
            long index = j, count = 1, code = 0;
            double mw = 0.0;
            TovSelectedCompoundDoubleProperty(&package->packageHandle, &index, "MolecularWeight", &mw, &count, &code);
            if (code >= 0) molecularWeights[j] = mw;
        }
        std::vector<double> moles(nc, 0.0);
        for (size_t i = 0; i < np; ++i) {
            for (int j = 0; j < nc; ++j) {
                moles[j] = solutionMassFractions[i][j] / molecularWeights[j];
                liquid1Fractions[i][j] = 0.0;
            }
            double total = 0.0;
            // Loadings are moles per mole of active solution, so only the active compounds form
            // the divisor.
            for (int32_t c : activeSolutionIndices) total += moles[c];
            // Without active moles there is no basis for a ratio; the liquid1 fractions of this
            // point stay at the zeros just written.
            if (total <= 1e-38) continue;
            for (int32_t c : inactiveSolutionIndices) gasLoadings[i][c] = moles[c] / total;
            // Solvent amounts now share the basis of the gas loadings. With 0.005 active and 0.04
            // inactive moles and a gas loading of 0.5, the row holds 1, 8 and 0.5; divided by 9.5
            // this gives about 0.105, 0.842 and 0.053.
            for (int32_t c : activeSolutionIndices) gasLoadings[i][c] = moles[c] / total;
            double s = 0.0;
            for (int j = 0; j < nc; ++j) s += gasLoadings[i][j];
            if (s > 1e-38)
                for (int j = 0; j < nc; ++j) liquid1Fractions[i][j] = gasLoadings[i][j] / s;
        }
    }
    CreateObjectiveFunction();
    kind = DataKind();
}

void KYRDataSet::CreateObjectiveFunction()
{
    objective.reset();
    objective = CreateRegressionObjective(*this, ObjectiveFunction);
    // With no objective there is nothing to configure, and the member stays null, so users of it
    // must test for that.
    if (objective == nullptr) return;
    // The comparison is case-sensitive, and any other modifier, including an empty one, gives type
    // 0.
    objective->residualType = modifier == "relative" ? 1 : modifier == "logarithm" ? 2 : 0;
    objective->phaseFlag = phase == "liquid" ? 1 : 0;
}

// A point passes when it survived Prepare and no filter of the case or of this data set rejects
// it. The flag test comes first and also guards the array accesses below.
bool KYRDataSet::PassesFilters(int point) const
{
    if (point < 0 || point >= static_cast<int>(usePoint.size()) || usePoint[point] == 0) return false;
    const auto fails = [&](const KYRDataFilter& f) {
        const bool partial = EqualNoCase(f.name, "PartialPressureGas");
        const bool loading = EqualNoCase(f.name, "LoadingActiveGasToActiveSolution");
        // A filter with another name, or for a compound that is not an active gas, rejects
        // nothing.
        if (!partial && !loading) return false;
        int compound = -1;
        for (int32_t c : activeGasIndices) {
            if (c >= 0 && c < static_cast<int32_t>(owner->components.size()) &&
                EqualNoCase(owner->components[c], f.componentName)) {
                compound = c;
                break;
            }
        }
        if (compound < 0) return false;
        const double v = partial ? gasPartialPressures[point][compound] : gasLoadings[point][compound];
        const bool present = loading || Present(v);
        // A bound holding the marker is open, and both limits are inclusive: with 0.1 and 0.5, the
        // value 0.05 is rejected while 0.1 and 0.5 pass.
        if (Present(f.min) && present && f.min > v) return true;
        if (Present(f.max) && present && f.max < v) return true;
        return false;
    };
    for (const KYRDataFilter& f : owner->filters)
        if (fails(f)) return false;
    for (const KYRDataFilter& f : filters)
        if (fails(f)) return false;
    return true;
}

std::string KYRDataSet::ReferenceText(const std::string& a, const std::string& b) const
{
    const auto has = [&](const std::string& name) {
        for (const std::string& c : ComponentVector)
            if (c == name) return true;
        return false;
    };
    // Both names must match entries of ComponentVector exactly, including case. An empty result
    // therefore also means that the data set does not cover the pair.
    if (!has(a) || !has(b)) return std::string();
    std::string text;
    if (!Name.empty()) text += " " + Name;
    // The separators are part of the text: name "Set A" and journal "J1" give " Set A; J1. ".
    if (!Journal.empty()) text += "; " + Journal + ". ";
    return text;
}
