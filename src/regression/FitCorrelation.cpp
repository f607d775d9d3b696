/*
 * Fits a named correlation to measured points and writes the outcome as text. FitCorrelation
 * builds the model, turns each usable point into a basis row, a transformed y and a weight, and
 * passes them to the linear solver through the model's function. Statistics go to the property
 * set, while coefficients and covariance stay in the function. CorrelationReport reads both
 * through the model's owner pointer, so it needs a fit to have been made first.
 */
#include "regression/FitCorrelation.h"

#include <algorithm>
#include <vector>

#include "foundation/Constants.h"
#include "oil/GammaDistribution.h"
#include "regression/KYRCorrelationModel.h"
#include "regression/KYRLeastSquares.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionText.h"

KYRCorrelationModel* FitCorrelation(KYRPropertySet& set)
{
    // The property set owns the model, so the returned pointer holds only until the next fit on
    // the same set replaces it. An unknown function name also drops the earlier model.
    set.correlationModel = BuildCorrelationModel(set);
    KYRCorrelationModel* model = set.correlationModel.get();
    if (model == nullptr) return nullptr;
    KYRFunction& f = *model->function;

    int allPoints = 0;
    for (const auto& data : set.dataSets) allPoints += static_cast<int>(data->points.size());
    // No more coefficients are fitted than there are points: five names and three points give
    // variables for the first three only.
    model->fittedCount = std::min(static_cast<int>(model->coefficientNames.size()), allPoints);
    for (int i = 0; i < model->fittedCount; ++i) f.AddVariable(model->coefficientNames[i], i, 0.0, 0.0, 0.0);
    std::vector<double> basis(model->fittedCount, 0.0);

    for (const auto& data : set.dataSets) {
        FitDataSet fit;
        for (const auto& point : data->points) {
            const double x = PointValue(*point, "x");
            const double y = PointValue(*point, "y");
            if (x == kUndefinedValue || y == kUndefinedValue) continue;
            double uy = PointValue(*point, "uy");
            // Points without an uncertainty count alike before the data set's weight is applied.
            if (uy == kUndefinedValue) uy = 1.0;
            // The weight divides by the square of this value, so it is kept away from zero.
            if (uy < 1e-12) uy = 1e-12;
            // Still an uncertainty here: a data set weight of 4 turns 2 into 0.5. TransformPoint
            // then replaces it with the least-squares weight.
            double weight = uy / data->Weight;
            if (!f.linear) continue;
            const double t = TransformPoint(basis, weight, x, y, *model);
            fit.AddPoint(weight, basis, t);
        }
        // Added even when all its points were skipped, so positions keep matching set.dataSets.
        f.fitDataSets.push_back(std::move(fit));
    }

    if (f.linear) {
        KYRLeastSquares solver;
        solver.SetFunction(&f);
        solver.Solve();
        set.parameterCount = f.VariableCount();
        set.pointCount = f.TotalPoints();
        set.chiSquared = f.ChiSquare();
        const int freedom = set.pointCount - set.parameterCount;
        // Without degrees of freedom there is no reduced chi-square.
        set.reducedChiSquared = freedom > 0 ? set.chiSquared / freedom : kUndefinedValue;
        // Probability that chance alone gives a chi-square this large if the model is right. With
        // 2 degrees of freedom and a chi-square of 2 it is exp(-1), about 0.37.
        set.q = freedom > 0 ? UpperIncompleteGammaQ(freedom / 2.0, set.chiSquared / 2.0) : kUndefinedValue;
    }
    return model;
}

std::string CorrelationReport(KYRCorrelationModel& model)
{
    using tov::regression::Format;
    KYRFunction& f = *model.function;
    const KYRPropertySet& set = *model.owner;
    std::string text = Format("\nModel                  : %s (%s)", model.name.c_str(), model.equation.c_str());
    text += Format("\nNumber of Coefficients : %d", model.coefficientCount);
    text += "\n\nModel Coefficients";
    for (int i = 0; i < f.VariableCount(); ++i)
        text += Format("\nCoefficient[%d] = %19.12e (+/- %12.5e)", i, f.Coefficient(i), f.CoefficientError(i));
    text += "\n\nModel Statistical Parameters";
    text += Format("\nPoints             = %d\nModel Parameters   = %d\nDegrees of Freedom = %d", set.pointCount,
                   set.parameterCount, set.pointCount - set.parameterCount);
    text += Format("\nChi Squared        = %12.5e\nReduced Chi Squared= %12.5e\nQ                  = %12.5e",
                   set.chiSquared, set.reducedChiSquared, set.q);
    if (set.q > 0.1)
        text += "\nGoodness of fit is belieavable";
    else if (set.q > 0.001)
        text += "\nFit may be acceptable - errors may be non-normal or overestimated, or model may need refinement";
    else
        text += "\nModel or fitting procedure is not adequate";
    // Printed for the variables as fitted, whereas the coefficients above may be converted back:
    // for KYRRackett this matrix refers to the logarithms of A and B.
    text += "\n\nModel Covariance Matrix";
    const int n = f.VariableCount();
    for (int r = 0; r < n; ++r) {
        text += "\n";
        for (int c = 0; c < n; ++c) text += Format("%+12.5e ", f.GetCovariance(r, c));
    }
    text += "\n\nError Summary";
    // Must run before the summary text and the point tables are read below.
    f.BuildErrorTables();
    text += f.ErrorSummaryText();
    text += "\n\nDataset Error Summary";
    for (size_t k = 0; k < set.dataSets.size(); ++k) {
        const KYRDataSet& data = *set.dataSets[k];
        text += Format("\n%-s (%d)", data.Name.c_str(), static_cast<int>(k));
        text += Format("\nAuthor  : %-s", data.Author.c_str());
        text += Format("\nTitle   : %-s", data.Title.c_str());
        text += Format("\nJournal : %-s", data.Journal.c_str());
        text += Format("\nWeight  : %12.5e", data.Weight);
        if (k < f.pointTables.size()) text += f.pointTables[k];
        text += "\n";
    }
    return text;
}
