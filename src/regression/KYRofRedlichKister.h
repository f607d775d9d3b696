#pragma once
// The Redlich-Kister expansion of the excess Gibbs energy of a two-compound
// liquid, the records of the thermodynamic-consistency test it is fitted
// to, and the objective that fits it to the records' pressures.
#include <vector>

#include "foundation/numerics/KYRObjectiveFunction.h"

class KYRDataSet;

// One usable vapour-liquid point of a two-compound data set: pressure (kPa),
// liquid and vapour fractions of compounds a and b, the activity
// coefficients derived from the measurement, the vapour fugacity
// coefficients and the liquid standard-state fugacities (kPa).
struct KYRConsistencyRecord {
    double P = 0.0;
    double xa = 0.0, xb = 0.0;
    double ya = 0.0, yb = 0.0;
    double gammaA = 0.0, gammaB = 0.0;
    double phiA = 0.0, phiB = 0.0;
    double f0A = 0.0, f0B = 0.0;
};

// gE/RT of the expansion with coefficients a[0..degree] (none: all 0) at the
// fraction x of the first compound, its derivative by x and the two ln gamma
// it implies.
struct RedlichKisterValue {
    double g = 0.0;
    double dg = 0.0;
    double lnGammaA = 0.0;
    double lnGammaB = 0.0;
};
RedlichKisterValue RedlichKisterExpansion(const double* a, int degree, double x);

// The sum over the records of (P - P calc)^2, P calc from the expansion's
// activity coefficients; not normalised.
class KYRofRedlichKister : public KYRObjectiveFunction {
public:
    KYRofRedlichKister(const std::vector<KYRConsistencyRecord>& records, int degree)
        : records_(records), degree_(degree) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;
    int Degree() const { return degree_; }

    // Of the last record evaluated.
    double G = 0.0;
    double dG = 0.0;

private:
    const std::vector<KYRConsistencyRecord>& records_;
    int degree_;
};
