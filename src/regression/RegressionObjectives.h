#pragma once
// The objective functions of a package regression: one per data set, named
// by its ObjectiveFunction, comparing bubble- and dew-point calculations of
// the regression package with the measured points, and the case total the
// optimiser minimises. Each evaluation writes a trace line to the trace sink.
#include <functional>
#include <memory>
#include <string>

#include "foundation/numerics/KYRObjectiveFunction.h"

class KYRDataSet;
class KYRPropertySet;

// Where the objectives' trace lines go: standard output unless replaced;
// null restores standard output.
using RegressionTraceSink = std::function<void(const std::string&)>;
void SetRegressionTraceSink(RegressionTraceSink sink);
void WriteRegressionTrace(const std::string& line);

// The objective named name bound to the data set; null for a name this
// build does not know.
std::unique_ptr<KYRObjectiveFunction> CreateRegressionObjective(KYRDataSet& dataSet, const std::string& name);

// Point-by-point comparison of one data set; the members differ in the
// feed, the calculation and what they compare (see the .cpp table).
class KYRofVapourLiquid : public KYRObjectiveFunction {
public:
    enum class Feed { kLiquid, kVapour };
    enum class Compare { kPressure, kTemperature };
    enum class Composition { kNone, kVapour, kLiquid };
    struct Form {
        const char* header;
        Feed feed;
        int mode;
        Compare compared;
        Composition composition;
    };
    KYRofVapourLiquid(KYRDataSet& dataSet, const Form& form) : dataSet_(dataSet), form_(form) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

protected:
    // One block: feed, calculation, terms; the point's contribution.
    double Block(int point, Feed feed, int mode, Compare compared, Composition composition);
    KYRDataSet& dataSet_;
    Form form_;
};

#define KYR_VLE_OBJECTIVE(Name)                                                          \
    class Name : public KYRofVapourLiquid {                                              \
    public:                                                                              \
        explicit Name(KYRDataSet& dataSet);                                              \
    };
KYR_VLE_OBJECTIVE(KYRofMinimizePX)
KYR_VLE_OBJECTIVE(KYRofMinimizePY)
KYR_VLE_OBJECTIVE(KYRofMinimizeTX)
KYR_VLE_OBJECTIVE(KYRofMinimizeTY)
KYR_VLE_OBJECTIVE(KYRofMinimizePandY)
KYR_VLE_OBJECTIVE(KYRofMinimizePandX)
KYR_VLE_OBJECTIVE(KYRofMinimizeTandY)
KYR_VLE_OBJECTIVE(KYRofMinimizeTandX)
#undef KYR_VLE_OBJECTIVE

// A bubble block (P and y at T) and a dew block (T and x at P) per point.
class KYRofMinimizeTPXY : public KYRofVapourLiquid {
public:
    explicit KYRofMinimizeTPXY(KYRDataSet& dataSet);
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;
};

// Dew temperature with the single-phase boundary search.
class KYRofMinimizeTatZP : public KYRObjectiveFunction {
public:
    explicit KYRofMinimizeTatZP(KYRDataSet& dataSet) : dataSet_(dataSet) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

private:
    KYRDataSet& dataSet_;
};

// Logarithm of the bubble pressure against ln P over ln uP.
class KYRofMinimizeVapourPressure : public KYRObjectiveFunction {
public:
    explicit KYRofMinimizeVapourPressure(KYRDataSet& dataSet) : dataSet_(dataSet) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

private:
    KYRDataSet& dataSet_;
};

// Logarithm of the partial pressure of the data set's compound.
class KYRofMinimizeLnPi : public KYRObjectiveFunction {
public:
    explicit KYRofMinimizeLnPi(KYRDataSet& dataSet) : dataSet_(dataSet) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

private:
    KYRDataSet& dataSet_;
};

// The case objective of one property set: the parameters into the package,
// then the weighted mean of the data sets' objectives.
class KYRRegPackTotalObjectiveFunction : public KYRObjectiveFunction {
public:
    explicit KYRRegPackTotalObjectiveFunction(KYRPropertySet& set) : set_(set) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;
    // Evaluations so far (not every optimiser counts its own).
    int Evaluations() const { return evaluations_; }

private:
    KYRPropertySet& set_;
    int evaluations_ = 0;
};
