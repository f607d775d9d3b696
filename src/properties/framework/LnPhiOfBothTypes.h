#pragma once
// A ln phi property that gives one composition's vapour and liquid values
// from one evaluation at the package's state (composition, pressure,
// temperature, configuration), bit for bit what its CalculateVector gives
// there for phase types 0 and 1, without moving the package state or its
// own cached results. The near-pure stability trials evaluate each
// composition as both.
class LnPhiOfBothTypesSource {
public:
    // False, nothing written, where the property cannot: the caller then
    // evaluates each phase type on its own.
    virtual bool LnPhiOfBothTypes(double* vapour, double* liquid) = 0;
    // One phase type's values (0 vapour, 1 liquid) by the same solve: a
    // trial evaluated as one type only (a pure liquid seed).
    virtual bool LnPhiOfType(int phaseType, double* out) = 0;
    // LnPhiOfBothTypes of count compositions (rows of n values in x) at the
    // package's pressure, temperature and configuration, each as if the
    // package held it, the package's own composition left as it is: the
    // trials of one state share what only the state decides. Rows k of
    // vapour and liquid receive composition k's values; false where any of
    // them has none (what was written is then not to be used).
    virtual bool LnPhiOfBothTypesOf(int count, int n, const double* x, double* vapour, double* liquid) = 0;

protected:
    ~LnPhiOfBothTypesSource() = default;
};
