#pragma once
// Fits the three Mathias-Copeman alpha coefficients of a cubic equation of
// state to vapour-pressure points: each point becomes an alpha value
// through the equation's generalised alpha correlation, the alpha values
// are fitted by weighted least squares, and the fitted alpha function is
// checked against the pressures.
#include <memory>
#include <string>
#include <vector>

#include "compounds/TOVSimpleEstimator.h"

struct AlphaCorrelationSet;

class TovMathiasCopeman : public TOVSimpleEstimator {
public:
    TovMathiasCopeman();
    ~TovMathiasCopeman() override;
    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;

    // eos "PengRobinson" or "SoaveRedlichKwong" (exact). form sizes the
    // result (at least three coefficients). A point whose alpha cannot be
    // had gets the standard deviation 0 in the caller's array, which drops
    // it from the fit. The result is owned by the fitter and valid until
    // the next fit; null for missing Tc or Pc, another eos name, n < 2, a
    // missing array, a form with fewer than three coefficients or a
    // regression without solution (then the message says why).
    const double* Fit(const std::string& eos, double Tc, double Pc, const std::string& form, int n, const double* T,
                      const double* P, double* deviations);
    std::string GetFitMessage() const { return message_; }

private:
    std::unique_ptr<AlphaCorrelationSet> alpha_;
    std::string message_;
    std::vector<double> coefficients_;
};
