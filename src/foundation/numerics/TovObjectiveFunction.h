#pragma once
// Scalar function of a parameter vector, minimised by the simplex and Powell
// minimisers and by the fitters of the model families.

class TovObjectiveFunction {
public:
    TovObjectiveFunction() = default;
    // Virtual so that a fitter deleted through this base is destroyed whole.
    virtual ~TovObjectiveFunction();

    // Value at x (0-based, length known to the derived object). The base has
    // no function and answers -12321, the value of a result not computed.
    virtual double Evaluate(const double* x);
    // Stores an option whose meaning each derived class fixes.
    virtual void SetOption(int k);

    int GetOption() const { return option_; }

protected:
    int option_ = 0;
};
