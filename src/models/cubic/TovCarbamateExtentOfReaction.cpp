#include "models/cubic/TovCarbamateExtentOfReaction.h"

double TovCarbamateExtentOfReaction::Evaluate(double x)
{
    // In this order, so a pole gives the same infinity as the reference form.
    const double first = a - 2.0 * x;
    const double second = b - 2.0 * x;
    return first * first * (x + d) / (c - x) / second / second - K;
}
