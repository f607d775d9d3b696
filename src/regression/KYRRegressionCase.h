#pragma once
// The records a regression case file is read into: the case, its property
// sets, their data sets, variables, filters, curve requests and the flash
// experiment. -12321 marks an integer or real that was not given.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "regression/KYRExperiment.h"
#include "regression/KYRofRedlichKister.h"

class KYRCorrelationModel;
class KYRObjectiveFunction;
class KYRPropertySet;
class KYRRegPack;
class KYRRegressionCase;

struct KYRRegressionVariable {
    bool symmetric = false;
    bool activeConstraint = false;
    int32_t m = -12321, i = -12321, j = -12321, k = -12321;
    double initialValue = -12321.0;
    double finalValue = -12321.0;
    double normalizationFactor = 1.0;
    double minimum = -1000000.0;
    double maximum = 1000000.0;
    std::string name;
    int32_t type = 0;  // 0 real, 1 text, 2 integer
    int32_t setid = 0, ndim = 0, npar = 0, ipar = 0;
    std::vector<std::string> stringPropertyNames, realPropertyNames, integerPropertyNames, stringPropertyValues;
    std::vector<double> realPropertyValues;
    std::vector<int32_t> integerPropertyValues;
    std::string property;
};

struct KYRPointValue {
    std::string name;
    double value = 0.0;
};
using KYRPoint = std::vector<KYRPointValue>;

struct KYRDataField {
    std::string kind;  // "s" scalar, "v" one value per compound
    std::string name;
};

struct KYRDataFilter {
    std::string name;
    std::string componentName;
    double min = -12321.0;
    double max = -12321.0;
};

struct KYRCurveRequest {
    std::string i, j, name, type;
    double temperature = -12321.0;
    double pressure = -12321.0;
    int32_t points = -12321;
    double x0 = -12321.0;
    double x1 = -12321.0;
};

// One parsed MixturePoint row: the values in field order and where each
// column starts among them (-12321 for a column the data set lacks).
struct KYRMixturePointRecord {
    std::vector<double> slots;
    int32_t pressure = -12321, temperature = -12321, partialPressure = -12321, physicalProperty = -12321;
    int32_t vapourStart = -12321, liquid1Start = -12321, liquid2Start = -12321, massFractionSolutionStart = -12321;
    int32_t partialPressureGasStart = -12321, loadingStart = -12321, gammaStart = -12321;
};

class KYRDataSet {
public:
    explicit KYRDataSet(KYRPropertySet* owner);
    ~KYRDataSet();
    KYRDataSet(const KYRDataSet&) = delete;
    KYRDataSet& operator=(const KYRDataSet&) = delete;

    KYRPropertySet* owner;
    std::string Name, Author, Title, Journal;
    double Weight = 1.0;
    std::vector<KYRDataField> fields;
    std::vector<std::unique_ptr<KYRPoint>> points;
    std::vector<std::string> ComponentVector, ActiveSolutionVector, InactiveSolutionVector, ActiveGasVector;
    std::vector<std::string> MixturePoint, MixturePointUncertainty;
    std::string ObjectiveFunction;
    std::string modifier = "none";
    bool penalizeUnconverged = true;
    bool penalizeIncorrectPhases = true;
    bool consistencyTest = false;
    std::string consistencyType = "vanNess";
    double ydeviation = 0.01;
    double pdeviation = 1.0;
    double consistencyError = 1e38;
    std::string PartialPressureComponent, PhysicalPropertyName;
    std::string phase = "liquid";
    std::vector<std::string> keyCompounds{std::string()};
    double z0 = 0.0, z1 = 0.0;
    int32_t solubilityPoints = 0;  // `points` of SolubilityTestRange
    std::vector<KYRDataFilter> filters;
    std::string summaryText, pointOutputText, kind;

    // Filled when the data set is prepared for a regression.
    int32_t compoundCount = -12321;
    int32_t pointCount = -12321;
    int32_t uncertaintyRowCount = -12321;
    int32_t physicalPropertyId = -12321;
    int32_t curvePointCount = 101;
    std::vector<int32_t> componentIndices, activeSolutionIndices, inactiveSolutionIndices, activeGasIndices;
    std::vector<int32_t> keyCompoundIndices{-12321};

    // Turns the texts into the arrays below, excludes out-of-range points and
    // creates the objective; stops early (no arrays) on an unknown name or
    // on point and uncertainty rows of different numbers.
    void Prepare();
    // The objective named by ObjectiveFunction with modifier and phase; none
    // for a name this build does not know.
    void CreateObjectiveFunction();
    bool PassesFilters(int point) const;
    // " Name; Journal. " when both compounds belong to the data set.
    std::string ReferenceText(const std::string& a, const std::string& b) const;
    // "TPXY", "TPX", "TPY", "TPXX", "XTPi", "GAMMA", "PHYSPROP" or "Unknown".
    std::string DataKind() const;
    // "TXY" (constant pressure or one point), "PXY" or "TPXY".
    std::string VleSubtype() const;
    // Recalculates the points for the report into pointOutputText and summaryText.
    void CalculateExperiments();
    void CalculateTPXY();
    void CalculateTPX();
    void CalculateTPY();

    std::vector<KYRMixturePointRecord> pointRecords, uncertaintyRecords;
    std::vector<uint8_t> usePoint;
    std::vector<double> molecularWeights;
    std::vector<double> pressure, temperature, lnPartialPressure, propertyValue;
    std::vector<double> pressureUncertainty, temperatureUncertainty, lnPartialPressureUncertainty, propertyUncertainty;
    using Table = std::vector<std::vector<double>>;
    Table liquid1Fractions, liquid2Fractions, vapourFractions, solutionMassFractions, gasPartialPressures, gasLoadings;
    Table activityCoefficients, liquid1Uncertainty, liquid2Uncertainty, vapourUncertainty;
    Table solutionMassFractionUncertainty, gasPartialPressureUncertainty, gasLoadingUncertainty;
    KYRRegPack* package = nullptr;  // the property set's, not owned
    std::unique_ptr<KYRObjectiveFunction> objective;
    int32_t partialPressureComponent = -12321;

    // Liquid-liquid, partial-pressure, activity-coefficient and property
    // data for the report.
    void CalculateLLE();
    void CalculatePartialPressures();
    void CalculateActivityCoefficients();
    void CalculatePhysicalProperty();
    // True when calculated lies nearer to a than to b (summed |differences|).
    bool MatchLiquidPhases(const double* b, const double* calculated, const double* a) const;
    // The model's bubble and dew curves of a two-component data set ("TXY"
    // at pressure, "PXY" at temperature) as Point elements.
    void CalculatePhaseDiagramCurve(const std::string& subtype, double p, double t);

    // Thermodynamic consistency test of two-component vapour-liquid data
    // by Redlich-Kister fits of degree 0 to 4.
    std::string ConsistencyTestReport();
    void BuildConsistencyRecords();
    std::string RedlichKisterFit(int degree);
    double bestSumOfSquares = 1e38;
    double consistencyVapourError = 1e38;
    double consistencyPressureError = 1e38;
    int32_t optimalDegree = 0;
    double optimalCoefficients[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    std::vector<KYRConsistencyRecord> consistencyRecords;

private:
    void CalculateVle(int variant);
};

struct KYRParameterReference {
    int32_t m = -12321, i = -12321, j = -12321;
    std::string text;
};

class KYRPropertySet {
public:
    explicit KYRPropertySet(KYRRegressionCase* owner);
    ~KYRPropertySet();
    KYRPropertySet(const KYRPropertySet&) = delete;
    KYRPropertySet& operator=(const KYRPropertySet&) = delete;

    // One component: a correlation fit; none or several: a package regression.
    bool IsFunctionFit() const { return components.size() == 1; }

    std::string Property;
    std::string Function;
    int32_t ncoefficient = -12321;
    std::vector<std::unique_ptr<KYRDataSet>> dataSets;
    std::vector<std::string> components;
    std::vector<std::string> aliases;
    std::vector<std::string> comparePackages;
    std::vector<std::string> vapourPackages;
    KYRRegressionCase* owner;
    std::string reportText;
    std::string compareReportText;
    double XQuotient = 1.0;
    std::vector<std::unique_ptr<KYRRegressionVariable>> variables;
    std::vector<std::unique_ptr<KYRRegressionVariable>> fixedValues;
    int32_t dataSetCount = -12321;
    std::vector<std::string> propertyTargets;
    std::vector<std::string> targetMatrices;
    std::vector<int32_t> parametersPerMatrix;
    std::vector<std::string> clearedProperties;
    std::string OptimizationMethod = "NelderMead";
    double OptimizationVariableTolerance = 0.0001;
    double OptimizationFunctionTolerance = 0.0001;
    double PerturbationStepSize = 0.25;
    int32_t MaximumNumberOfIterations = 1000;
    int32_t schedule = 0;
    double FunctionMininum = -12321.0;
    int32_t FunctionEvaluations = -12321;
    int32_t Iterations = -12321;
    std::vector<KYRCurveRequest> curveRequests;
    std::vector<KYRDataFilter> filters;
    std::string errorSummaryText;
    std::vector<std::string> pointOutputTexts;
    std::vector<KYRParameterReference> parameterReferences;

    // The package regression: the package, the matrices, the data sets, the
    // optimiser; problems go to the case message.
    void RunOptimizerRegression();
    // 0, or -101 (with the message appended) when a data set's point and
    // uncertainty rows differ in number.
    int PrepareDataSets(std::vector<std::string>& messages);
    // The fixed values and the variables at the normalised values (one per
    // variable, or null) into the package.
    void ApplyParameterValues(const double* values);
    // The matrix a data kind reaches in the regression package and its panes
    // (-12321 for "Pure", "Special" and kinds that reach nothing).
    void LookUpRegressionMatrix(const std::string& packageName, const std::string& kind, std::string& matrix,
                                long& panes) const;
    void SetUpKijMatrices();
    void FixUpKijMatrices();
    // True when m of the record names one of the target matrices and that
    // matrix is "Pure", "Special" or has panes in the package.
    bool HasMatrix(const KYRRegressionVariable& v) const;

    std::unique_ptr<KYRRegPack> regPack;
    // The variables and fixed values bound to a target matrix, in order;
    // the optimiser's vector holds one value per fitted variable.
    std::vector<KYRRegressionVariable*> fittedVariables, fittedFixedValues;
    // Report lines of the set-up (records left out of the fit).
    std::string regressionNotes;
    // The targets and records the last set-up could not bind, and why.
    std::vector<std::string> setUpRefusals;

    std::unique_ptr<KYRCorrelationModel> correlationModel;
    double chiSquared = -12321.0;
    double reducedChiSquared = -12321.0;
    double q = -12321.0;
    int32_t pointCount = -12321;
    int32_t parameterCount = -12321;
};

class KYRRegressionCase {
public:
    KYRRegressionCase();
    ~KYRRegressionCase();
    KYRRegressionCase(const KYRRegressionCase&) = delete;
    KYRRegressionCase& operator=(const KYRRegressionCase&) = delete;

    bool XmlStyle() const { return ReportStyle == "xml"; }
    // Appends a line to the case message ("\n" between entries).
    void Note(const std::string& text);
    // A note that also fails the case: the host gets a failure code with it.
    void Fail(const std::string& text);

    std::string RegressionCaseName = "Regression Case";
    std::string RegressionCaseNotes;
    std::string message;
    // The failures of the case, one line each; empty when nothing failed.
    std::string failure;
    std::string ReportStyle;
    std::string ReportLocation;
    std::vector<std::unique_ptr<KYRPropertySet>> propertySets;
    std::vector<std::string> pointColumns{"x", "y", "uy", "wy"};
};

// Position of the first name equal to name without regard to ASCII case;
// -12321 when there is none.
int FindNameIndex(const std::vector<std::string>& names, const std::string& name);
bool ContainsName(const std::vector<std::string>& names, const std::string& name);
// For each name in order, the position of every component equal to it;
// true when each name was found exactly once.
bool MapNamesToIndices(const std::vector<std::string>& names, const std::vector<std::string>& components,
                       std::vector<int32_t>& indices);

// Standard property id of a physical-property data name ("SE", "VE",
// "MassDensity", ...); -12321 for a name outside the table.
int32_t PhysicalPropertyId(const std::string& name);

// The value of the first entry named column (exact); -12321 when none.
double PointValue(const KYRPoint& point, const std::string& column);
