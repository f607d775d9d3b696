#pragma once
// Objectives of phase-split, gas partial-pressure and property data: the
// phase that separates at the point's P and T, the partial pressures of the
// active gases over a loaded solution, a bulk property of the flashed fluid
// and single-phase properties of the point's composition.
#include <vector>

#include "foundation/numerics/KYRObjectiveFunction.h"

class KYRDataSet;

// Calculated liquids a and b against measured liquids 1 and 2 (n values
// each with uncertainties): the smaller of the two pairings' mean squared
// residuals, so the order in which the flash returns the liquids does not
// matter.
double LiquidPairResidual(int n, const double* xa, const double* xb, const double* x1, const double* u1,
                          const double* x2, const double* u2);

// The first composition on the key compound's grid that splits (mode 50 two
// phases, 51 two liquids, 52 two liquids compared in either pairing).
class KYRofPhaseSplit : public KYRObjectiveFunction {
public:
    KYRofPhaseSplit(KYRDataSet& dataSet, int mode, const char* header)
        : dataSet_(dataSet), mode_(mode), header_(header) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

private:
    KYRDataSet& dataSet_;
    int mode_;
    const char* header_;
};

class KYRofMinimizeXatPT : public KYRofPhaseSplit {
public:
    explicit KYRofMinimizeXatPT(KYRDataSet& d) : KYRofPhaseSplit(d, 50, "\nMinimizeXatPT") {}
};
class KYRofMinimizeLiquidXatPT : public KYRofPhaseSplit {
public:
    explicit KYRofMinimizeLiquidXatPT(KYRDataSet& d) : KYRofPhaseSplit(d, 51, "\nMinimizeLiquidXatPT") {}
};
class KYRofMinimizeLLEatPT : public KYRofPhaseSplit {
public:
    explicit KYRofMinimizeLLEatPT(KYRDataSet& d) : KYRofPhaseSplit(d, 52, "\nMinimizeLLEatPT") {}
};

// Partial pressures y_g P of the active gases at the bubble point: squared
// log residuals (percent flag 0) or the mean relative deviation of P and the
// partial pressures (percent flag 1).
class KYRofMinimizePartialPressure : public KYRObjectiveFunction {
public:
    KYRofMinimizePartialPressure(KYRDataSet& dataSet, int percent) : dataSet_(dataSet), percent_(percent) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;
    int Percent() const { return percent_; }

private:
    double Logarithmic(const double* values);
    double MeanRelative(const double* values);
    KYRDataSet& dataSet_;
    int percent_;
};

// The bulk value of the data set's property over the phases of a PT flash,
// compared in unit set 3.
class KYRofMinimizePhysicalProperty : public KYRObjectiveFunction {
public:
    explicit KYRofMinimizePhysicalProperty(KYRDataSet& dataSet) : dataSet_(dataSet) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

private:
    KYRDataSet& dataSet_;
};

// One standard property of the point's composition at its T and P (liquid
// unless the data set's property phase says otherwise), in internal units.
class KYRofSinglePhaseProperty : public KYRObjectiveFunction {
public:
    KYRofSinglePhaseProperty(KYRDataSet& dataSet, long propertyId, double failureFactor, const char* header)
        : dataSet_(dataSet), propertyId_(propertyId), failureFactor_(failureFactor), header_(header) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;
    long PropertyId() const { return propertyId_; }

private:
    KYRDataSet& dataSet_;
    long propertyId_;
    double failureFactor_;
    const char* header_;
};

#define KYR_SINGLE_PHASE_OBJECTIVE(Name)                                   \
    class Name : public KYRofSinglePhaseProperty {                         \
    public:                                                                \
        explicit Name(KYRDataSet& dataSet);                                \
    };
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidExcessEnthalpy)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidExcessEntropy)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidExcessCp)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidExcessCv)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidExcessGibbs)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidExcessHelmholtz)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidExcessInternalEnergy)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidExcessVolume)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidSpeedOfSound)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidMassDensity)
KYR_SINGLE_PHASE_OBJECTIVE(KYRofMinimizeLiquidDynamicViscosity)
#undef KYR_SINGLE_PHASE_OBJECTIVE
