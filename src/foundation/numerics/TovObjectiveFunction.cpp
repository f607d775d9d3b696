/*
 * Supplies the base objective's fixed answer and stores the option for derived classes.
 */
#include "foundation/numerics/TovObjectiveFunction.h"

TovObjectiveFunction::~TovObjectiveFunction() = default;

double TovObjectiveFunction::Evaluate(const double*)
{
    return -12321.0;
}

void TovObjectiveFunction::SetOption(int k)
{
    option_ = k;
}
