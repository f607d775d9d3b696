#pragma once
// One reaction of a speciating liquid as a stoichiometric row over all
// species, with its own safeguarded solve for the extent that meets ln K on
// the ideal mole-fraction scale.
#include <vector>

class SpeciationReaction {
public:
    // coefficients: n values, products positive, reactants negative.
    SpeciationReaction(const double* coefficients, int n);

    void Reset();
    void Resize(int n);
    void Release();

    // Feasible extent interval from the feed; returns its midpoint.
    double ExtentBounds();
    // True when every product or every reactant is present in the feed.
    bool CanProceed() const;
    // Extent meeting lnK from the feed; pass > 0 starts near zero extent.
    // The amounts and mole fractions are left at the returned extent.
    double SolveExtent(int pass, double lnK);

    int speciesCount = 0;
    std::vector<double> nu, nuSquared;
    double deltaNu = 0.0;
    std::vector<double> feed;
    double feedTotal = 0.0;
    std::vector<double> amounts, moleFractions;
    double total = 0.0;
    double lowerBound = 0.0, upperBound = 0.0, midpoint = 0.0;

    double stepTolerance = 1e-9;
    double bracketTolerance = 1e-14;
    double residualTolerance = 1e-13;
    double stallResidualTolerance = 1e-10;
    double infiniteBound = 1e38;
    int maxIterations = 100;
    int iterations = 0;
    bool allocated = false;

private:
    // Amounts, total and fractions at extent xi; returns the residual and
    // its derivative.
    void Evaluate(double xi, double lnK, double& f, double& derivative);
};
