#pragma once
// Function of one variable whose root is sought (Brent's method and the
// density, speciation and spline-inversion roots built on it).

class TovRootFunction {
public:
    TovRootFunction() = default;
    // Virtual so that a function deleted through this base is destroyed whole.
    virtual ~TovRootFunction();

    virtual double Evaluate(double x) = 0;
};
