#pragma once
// Two-compound activity forms and the least-squares objective that fits
// their pair parameters to UNIFAC ln gamma (TovStandardUNIFAC::FitPairParameters).
// Parameter vector: pairs (a12 a21) (b12 b21) (c12 c21) [(alpha12 alpha21)],
// A = a12 + b12/T + c12 ln T and B = a21 + b21/T + c21 ln T.
#include <string>

#include "foundation/numerics/TovObjectiveFunction.h"

struct PairFitData {
    const double* T = nullptr;
    const double* targets = nullptr;  // (ln gamma1, ln gamma2) per point
    const double* x1 = nullptr;
    double* parameters = nullptr;     // the caller's array, written in place
    const double* pure = nullptr;     // (V1 V2) for forms 2 and 5, (r1 r2 q1 q2) for form 4
    int pointCount = 0;
    int pairCount = 0;
    const int* flags = nullptr;
    int form = 0;
};

// ln gamma1 and ln gamma2 of a form (0 Margules, 1 van Laar, 2 Wilson,
// 3 NRTL, 4 UNIQUAC, 5 Tsuboka-Katayama Wilson) at one point, each clamped to
// +-87.49823353; 0 for a form outside 0-5.
void PairLnGamma(int form, double T, double x1, const double* pure, double out[2], const double* parameters);

// Writes the free vector into the parameter vector by the fit flags.
void ScatterFreeParameters(const PairFitData& data, const double* free, bool skipMissing);

class KYRUNIFACOF : public TovObjectiveFunction {
public:
    explicit KYRUNIFACOF(const PairFitData& data) : data_(data) {}
    // Sum of squared ln gamma differences over the points.
    double Evaluate(const double* free) override;

private:
    const PairFitData& data_;
};

// "avg err % (1/2) = (a1 /a2) max err % (1/2) = (m1 /m2) ssq = s".
void WritePairFitReport(const PairFitData& data, std::string& report);
