/*
 * Stores measured points by group, isotherm and curve, and reads a value back through two nested
 * linear interpolations. Groups and isotherms are added first, since points are filed by the
 * indexes those calls return, and BuildCurves then sorts and prepares the curves. Evaluate picks
 * the brackets, reads both isotherms of both groups and blends the results. It leaves the chosen
 * indexes in bracket_, so an evaluation changes the object and two threads must not share one
 * table.
 */
#include "models/amines/SolubilityTable.h"

#include <cmath>

namespace {

// Nearest of n values (strictly nearer replaces), then its neighbour on v's side.
template <class ValueOf>
void Bracket(int n, double v, ValueOf value, int& lower, int& upper)
{
    // With no entries or one, both indexes stay 0, so a caller has to rule out an empty list
    // itself before indexing.
    lower = upper = 0;
    if (n <= 1) return;
    int nearest = 0;
    double distance = std::fabs(value(0) - v);
    for (int i = 1; i < n; ++i) {
        const double d = std::fabs(value(i) - v);
        if (d < distance) {
            distance = d;
            nearest = i;
        }
    }
    // The neighbour is taken by position, so the values must ascend. For 300, 320 and 350 with v =
    // 330, the nearest is index 1 and v lies above it, giving 1 and 2.
    if (nearest == 0) lower = 0, upper = 1;
    else if (nearest == n - 1) lower = n - 2, upper = n - 1;
    else if (v > value(nearest)) lower = nearest, upper = nearest + 1;
    else lower = nearest - 1, upper = nearest;
}

double Linear(double v, double v0, double v1, double y0, double y1)
{
    // Equal abscissas, as when both indexes name one entry, return y0 instead of dividing by zero.
    return v1 == v0 ? y0 : y0 + (v - v0) * (y1 - y0) / (v1 - v0);
}

}  // namespace

int SolubilityTable::AddGroup(double key)
{
    auto group = std::make_unique<SolubilityGroup>();
    group->key = key;
    groups_.push_back(std::move(group));
    return GroupCount() - 1;
}

int SolubilityTable::AddIsotherm(int group, double temperature)
{
    if (group < 0 || group >= GroupCount()) return -1;
    auto& list = groups_[static_cast<size_t>(group)]->isotherms;
    auto isotherm = std::make_unique<SolubilityIsotherm>();
    isotherm->temperature = temperature;
    list.push_back(std::move(isotherm));
    return static_cast<int>(list.size()) - 1;
}

void SolubilityTable::AddPoint(double x, double y, int isotherm, int group)
{
    if (group < 0 || group >= GroupCount()) return;
    auto& list = groups_[static_cast<size_t>(group)]->isotherms;
    if (isotherm < 0 || isotherm >= static_cast<int>(list.size())) return;
    list[static_cast<size_t>(isotherm)]->curve.addpoint(x, y);
}

void SolubilityTable::BuildCurves()
{
    for (auto& group : groups_)
        for (auto& isotherm : group->isotherms) {
            isotherm->curve.SortPoints();
            isotherm->curve.BuildInterpolation("CATMULL");
        }
}

void SolubilityTable::Clear() { groups_.clear(); }

void SolubilityTable::BracketGroups(double key)
{
    Bracket(GroupCount(), key, [&](int g) { return groups_[static_cast<size_t>(g)]->key; }, bracket_[0], bracket_[1]);
}

void SolubilityTable::BracketIsotherms(const SolubilityGroup& group, double T, int& lower, int& upper) const
{
    Bracket(static_cast<int>(group.isotherms.size()), T,
            [&](int i) { return group.isotherms[static_cast<size_t>(i)]->temperature; }, lower, upper);
}

double SolubilityTable::EvaluateGroup(int group, int lower, int upper, double u, double T)
{
    const SolubilityGroup& g = *groups_[static_cast<size_t>(group)];
    if (g.isotherms.empty()) return -12321.0;
    auto at = [&](int i, double& inverseT) {
        SolubilityIsotherm& isotherm = *g.isotherms[static_cast<size_t>(i)];
        inverseT = 1.0 / isotherm.temperature;
        return isotherm.curve.Evaluate(std::isfinite(u) ? u : isotherm.curve.XMin());
    };
    double lo = 0.0, hi = 0.0;
    const double yLo = at(lower, lo), yHi = at(upper, hi);
    // In 1/T the midpoint shifts: 350 K between isotherms at 300 K and 400 K lies 0.57 of the way
    // to the hotter one, not 0.5.
    return Linear(1.0 / T, lo, hi, yLo, yHi);
}

double SolubilityTable::Evaluate(double loading, double T, double key)
{
    if (groups_.empty()) return -12321.0;
    BracketGroups(key);
    const SolubilityGroup& lower = *groups_[static_cast<size_t>(bracket_[0])];
    const SolubilityGroup& upper = *groups_[static_cast<size_t>(bracket_[1])];
    BracketIsotherms(lower, T, bracket_[2], bracket_[3]);
    BracketIsotherms(upper, T, bracket_[4], bracket_[5]);
    // Zero, negative and NaN loadings fail the test, so no logarithm is taken of them; the
    // infinite u makes EvaluateGroup use each curve's own XMin.
    const double u = loading > 0.0 ? std::log(loading) : -INFINITY;
    const double vLo = EvaluateGroup(bracket_[0], bracket_[2], bracket_[3], u, T);
    const double vHi = EvaluateGroup(bracket_[1], bracket_[4], bracket_[5], u, T);
    return Linear(key, lower.key, upper.key, vLo, vHi);
}
