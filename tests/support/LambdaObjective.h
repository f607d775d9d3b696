/*
 * Adapts a callable to TovObjectiveFunction; the count goes up before the callable runs, so an
 * evaluation that throws is counted too.
 */
#pragma once
// Objective from a lambda, counting its evaluations.
#include <functional>
#include <utility>

#include "foundation/numerics/TovObjectiveFunction.h"

namespace tov::test {

class LambdaObjective : public TovObjectiveFunction {
public:
    explicit LambdaObjective(std::function<double(const double*)> f) : f_(std::move(f)) {}
    double Evaluate(const double* x) override
    {
        ++calls;
        return f_(x);
    }
    int calls = 0;

private:
    std::function<double(const double*)> f_;
};

}  // namespace tov::test
