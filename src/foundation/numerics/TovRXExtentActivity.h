#pragma once
// The mass-action law of one reaction in mole fractions with fixed activity
// coefficients, as a function of that reaction's extent alone, and the
// extent bracket the amounts allow.
#include "foundation/numerics/TovRootFunction.h"

class TovRXExtentActivity : public TovRootFunction {
public:
    // sum_i nu_i (ln y_i + ln gamma_i) - ln K with y_i = (n_i + nu_i xi) / D,
    // D = N + xi sum nu (at least 1e-38) and y_i at least 1e-38; -ln K
    // without compounds.
    double Evaluate(double xi) override;

    double lower = 1e38;
    double upper = 1e38;
    double compoundCount = 0.0;
    double total = 1.0;
    const double* amounts = nullptr;
    const double* lnGamma = nullptr;
    const double* nu = nullptr;
    double lnK = 0.0;
};

// Upper limit: the smallest extent at which a consumed species runs out;
// lower limit: the smallest -n_i / nu_i over the produced species (both
// 1e38 when there is none).
void ComputeReactionExtentLimits(TovRXExtentActivity& f);
