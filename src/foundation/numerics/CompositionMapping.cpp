/*
 * Moves a mixture described over one list of components onto another. Map does the shared work: it
 * copies the caller's arrays into records, settles the targets that match a source by name, and
 * leaves whatever is missing from 1 to the pseudo targets. When several of them share a remainder,
 * it builds a curve of boiling point over cumulative normalised amount and calls the Distribute
 * function it was given, which sets the pseudo amounts through pointers into the target records.
 * The two public functions differ only in the Distribute function they pass.
 */
#include "foundation/numerics/CompositionMapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/numerics/KYRCurve.h"
#include "foundation/numerics/KYRDistillationCurveOF.h"
#include "foundation/numerics/NelderMeadSimplex.h"

namespace {


struct Component {
    double boilingPoint = 0.0;
    double amount = 0.0;
    // Index in the caller's arrays. It travels with the record through sorting, so results can go
    // back to the caller's order.
    int position = 0;
    bool pseudo = false;
    std::string name;
};

const char* TextAt(const char* const* texts, int i) { return texts != nullptr && texts[i] != nullptr ? texts[i] : ""; }

std::vector<Component> MakeRecords(int count, const char* const* names, const char* const* types,
                                   const double* amounts, const double* boilingPoints)
{
    // A negative count gives an empty list; null arrays read as zeros or empty texts.
    std::vector<Component> records(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
        Component& c = records[i];
        c.boilingPoint = boilingPoints != nullptr ? boilingPoints[i] : 0.0;
        c.amount = amounts != nullptr ? amounts[i] : 0.0;
        c.position = i;
        c.pseudo = std::strcmp(TextAt(types, i), "OIL") == 0;
        c.name = TextAt(names, i);
    }
    return records;
}

void SortByBoilingPoint(std::vector<Component>& records)
{
    // Stable, so components with equal boiling points keep the caller's order.
    std::stable_sort(records.begin(), records.end(),
                     [](const Component& a, const Component& b) { return a.boilingPoint < b.boilingPoint; });
}

// Spreads the remainder over the pseudo targets (in target record order)
// along the source's cumulative boiling curve.
using Distribute = void (*)(KYRCurve& curve, std::vector<Component*>& pseudoTargets, double remainder);

// A sum close to zero gets kHugeNumber in place of a division by zero.
double ScaleFactor(double sum) { return std::fabs(sum) < kTinyNumber ? kHugeNumber : 1.0 / sum; }

// Gives each target the slice of the cumulative axis that lies nearest to it, with the cuts
// halfway between neighbours. This presumes neighbours that ascend in boiling point, as sortFlag 1
// arranges.
void DistributeByCurve(KYRCurve& curve, std::vector<Component*>& pseudo, double remainder)
{
    const int b = static_cast<int>(pseudo.size());
    const double start = curve.Evaluate(0.0);
    const double end = curve.Evaluate(1.0);

    // Swapping x and y turns the curve around, so that a boiling point looks up its cumulative
    // fraction. The swapped points need their own sort before the interpolation is built.
    KYRCurve inverse;
    for (const KYRCurve::Point& p : curve.Points()) inverse.addpoint(p.y, p.x);
    inverse.SortPointsByX();
    inverse.BuildInterpolation("LINEAR");

    // c holds each target's cumulative fraction; 0 marks a target that is off the curve, and the
    // cases below test for it.
    std::vector<double> c(b, 0.0), a(b, 0.0);
    for (int k = 0; k < b; ++k) {
        const double t = pseudo[k]->boilingPoint;
        if (start <= t && t <= end) {
            const double v = inverse.Evaluate(t);
            c[k] = v == kUndefinedValue ? 0.0 : v;
        }
    }
    // total is the cut reached so far. Fractions 0.2, 0.6, 0.9 put cuts at 0.4 and 0.75, which
    // gives slices of 0.4, 0.35 and 0.25. When the next target is off the curve, 1.0 stands in for
    // its fraction.
    double total = 0.0;
    for (int k = 0; k + 1 < b; ++k) {
        const double next = c[k + 1];
        if (next > 0.0 && c[k] <= 0.0)
            a[k] = next / 2.0 - total;
        else if (next > 0.0 && c[k] > 0.0)
            a[k] = (c[k] + next) / 2.0 - total;
        else if (next <= 0.0 && c[k] > 0.0)
            a[k] = (c[k] + 1.0) / 2.0 - total;
        else
            a[k] = 0.0;
        total += a[k];
    }
    a[b - 1] = c[b - 1] > 0.0 && 1.0 - total >= 0.0 ? 1.0 - total : 0.0;

    // The slices need not add up to 1: fractions 0.4 and 0 give 0.7 and 0. Dividing by the sum
    // still hands out the whole remainder.
    double sum = 0.0;
    for (double v : a) sum += v;
    const double factor = ScaleFactor(sum);
    for (int k = 0; k < b; ++k) pseudo[k]->amount = factor * remainder * a[k];
}

// Searches for the logarithms of the pseudo amounts, which keeps every trial amount positive
// without constraints. The results are then rescaled, so only their ratios count: 0.2 and 0.6 with
// a remainder of 0.4 become 0.1 and 0.3.
void DistributeByFit(KYRCurve& curve, std::vector<Component*>& pseudo, double remainder)
{
    const int b = static_cast<int>(pseudo.size());
    const double start = curve.Evaluate(0.0);
    const double end = curve.Evaluate(1.0);
    std::vector<double> parameters(b), boilingPoints(b);
    for (int k = 0; k < b; ++k) {
        boilingPoints[k] = pseudo[k]->boilingPoint;
        parameters[k] = MappingFitStartParameter(boilingPoints[k], start, end, b);
    }
    KYRDistillationCurveOF objective(&curve, b, boilingPoints.data());
    NelderMeadSimplex simplex;
    InitNelderMeadCoefficients(simplex);
    SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 1000, b, &objective, parameters.data(), simplex);
    RunNelderMeadSimplex(simplex);

    std::vector<double> a(b, 0.0);
    double sum = 0.0;
    for (int k = 0; k < b; ++k) {
        // The coordinates must be read before the simplex is freed. Values below the floor count
        // as no amount at all.
        const double p = GetNelderMeadBestCoordinate(simplex, k);
        a[k] = p < kLogAmountFloor ? 0.0 : std::exp(p);
        sum += a[k];
    }
    FreeNelderMeadSimplex(simplex);
    const double factor = ScaleFactor(sum);
    for (int k = 0; k < b; ++k) pseudo[k]->amount = factor * remainder * a[k];
}

void Map(const char* const* sourceNames, const char* const* sourceTypes, int sourceCount,
         const double* sourceAmounts, const double* sourceBoilingPoints, int targetCount,
         const char* const* targetNames, const char* const* targetTypes, double* targetAmounts,
         const double* targetBoilingPoints, int sortFlag, Distribute distribute)
{
    if (targetAmounts == nullptr || targetCount <= 0) return;
    std::vector<Component> sources =
        MakeRecords(sourceCount, sourceNames, sourceTypes, sourceAmounts, sourceBoilingPoints);
    std::vector<Component> targets = MakeRecords(targetCount, targetNames, targetTypes, nullptr, targetBoilingPoints);
    if (sortFlag == 1) {
        SortByBoilingPoint(sources);
        SortByBoilingPoint(targets);
    }

    double matched = 0.0;
    // These pointers refer into targets, so that vector must not be sorted or resized from here
    // on.
    std::vector<Component*> pseudo;
    for (Component& t : targets) {
        t.amount = t.pseudo ? kUndefinedValue : 0.0;
        if (t.pseudo) {
            pseudo.push_back(&t);
            continue;
        }
        // The first source of that name wins. The amount of a defined source that no target takes
        // up stays in the remainder and so goes to the pseudo targets.
        for (const Component& s : sources) {
            if (!s.pseudo && s.name == t.name) {
                t.amount = s.amount;
                matched += s.amount;
                break;
            }
        }
    }

    const int b = static_cast<int>(pseudo.size());
    const double remainder = 1.0 - matched;
    // A single pseudo target takes the whole remainder, so no curve is needed.
    if (b == 1) {
        pseudo[0]->amount = remainder;
    } else if (b > 1 && std::fabs(matched - 1.0) > 1e-14) {
        KYRCurve curve;
        double cumulative = 0.0;
        bool added = false;
        for (const Component& s : sources) {
            if (!s.pseudo || s.amount < 1e-12) continue;
            // Each oil is plotted at the middle of its slice. With a remainder of 0.4, oils of 0.1
            // and 0.3 land at 0.125 and 0.625, and cumulative ends at 1. The branch condition
            // keeps the divisor away from zero.
            curve.addpoint(cumulative + s.amount / (2.0 * remainder), s.boilingPoint);
            cumulative += s.amount / remainder;
            added = true;
        }
        // Without usable source oils there is no curve to follow, so the remainder is split
        // equally.
        if (std::fabs(cumulative) < 1e-14 || !added) {
            for (Component* t : pseudo) t->amount = remainder / b;
        } else {
            curve.SortPointsByX();
            curve.BuildInterpolation("LINEAR");
            distribute(curve, pseudo, remainder);
        }
    } else if (std::fabs(matched - 1.0) <= 1e-14) {
        for (Component* t : pseudo) t->amount = 0.0;
    }

    // A NaN in matched fails both comparisons above, so several pseudo targets would still carry
    // the marker here; it is written as 0.
    for (const Component& t : targets) targetAmounts[t.position] = t.amount == kUndefinedValue ? 0.0 : t.amount;
}

}  // namespace

// With a curve from 300 to 500 and 3 targets, one at 295 starts at ln(1/3) and one at 285 at the
// floor.
double MappingFitStartParameter(double boilingPoint, double curveStart, double curveEnd, int pseudoCount)
{
    if (boilingPoint < curveStart - 10.0 || boilingPoint > curveEnd + 10.0) return kLogAmountFloor;
    return std::log(1.0 / pseudoCount);
}

void MapComposition(const char* const* sourceNames, const char* const* sourceTypes, const void*, int sourceCount,
                    const double* sourceAmounts, const double* sourceBoilingPoints, int targetCount,
                    const char* const* targetNames, const char* const* targetTypes, double* targetAmounts,
                    const double* targetBoilingPoints, int sortFlag)
{
    Map(sourceNames, sourceTypes, sourceCount, sourceAmounts, sourceBoilingPoints, targetCount, targetNames,
        targetTypes, targetAmounts, targetBoilingPoints, sortFlag, &DistributeByCurve);
}

void MapCompositionByFit(const char* const* sourceNames, const char* const* sourceTypes, const void*,
                         int sourceCount, const double* sourceAmounts, const double* sourceBoilingPoints,
                         int targetCount, const char* const* targetNames, const char* const* targetTypes,
                         double* targetAmounts, const double* targetBoilingPoints, int sortFlag)
{
    Map(sourceNames, sourceTypes, sourceCount, sourceAmounts, sourceBoilingPoints, targetCount, targetNames,
        targetTypes, targetAmounts, targetBoilingPoints, sortFlag, &DistributeByFit);
}
