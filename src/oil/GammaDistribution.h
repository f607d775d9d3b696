#pragma once
// Gamma-function routines for the characterisation of heavy fractions: a
// three-parameter gamma split of a plus-fraction by molecular weight, the
// specific-gravity factor of its cuts, and the incomplete gamma functions.
// Failures are reported by the marker -12321 or by a false result, never by
// an exception.

// Gamma(x) for x > 0, polynomial form good to about 3e-7 relative.
double GammaFunction(double x);

// ln Gamma(x), Lanczos form.
double LnGamma(double x);

// Regularised lower incomplete gamma values at y = (bound - eta) / beta:
// p0 = P(alpha, y), p1 = P(alpha + 1, y). Both are 0 and the result is false
// when eta lies above the bound; false too when the series does not settle.
bool GammaCutPair(double alpha, double eta, double beta, double bound, double& p0, double& p1);

// Splits a plus-fraction of mean molecular weight `meanMolecularWeight` into
// `cutCount` cuts of width `step` from `eta` (the last ends at 10000). Cuts
// not reached keep -12321. False when a series did not settle or a cut's mole
// fraction fell below 1e-12 (the split stops there).
bool SplitByGammaDistribution(double* cutMolecularWeights, double* cutMoleFractions, double alpha, double eta,
                              double meanMolecularWeight, double step, int cutCount);

// The factor Cf of SG_i = 0.2855 + Cf (M_i - 66)^0.13 that gives the cuts
// the target specific gravity on average; -12321 when Newton does not settle.
double SolveSGCharacterizationFactor(double targetSpecificGravity, double meanMolecularWeight,
                                     const double* cutMolecularWeights, const double* cutMoleFractions,
                                     int cutCount);

// Regularised upper incomplete gamma Q(a, x); -12321 for x < 0, a <= 0 or
// when the evaluation does not settle within 100 steps.
double UpperIncompleteGammaQ(double a, double x);

// The two evaluations behind Q: P(a, x) by series and Q(a, x) by continued
// fraction. Each sets `settled` to whether it met its tolerance.
double IncompleteGammaSeries(double a, double x, bool& settled);
double IncompleteGammaContinuedFraction(double a, double x, bool& settled);
