#pragma once
// Acid-gas solubility isotherms, y = ln(p/x) against ln(loading), grouped by
// the solvent's amine/water ratio: evaluation brackets two groups by key
// and two isotherms in each by temperature, interpolating (or beyond the
// outermost, extrapolating) linearly in the key and in 1/T.
#include <memory>
#include <vector>

#include "foundation/numerics/KYRCurve.h"

struct SolubilityIsotherm {
    double temperature = 0.0;  // K
    KYRCurve curve;            // ln(p/x), ln kPa, against ln(loading)
};

struct SolubilityGroup {
    double key = 0.0;  // amine/water mole ratio
    std::vector<std::unique_ptr<SolubilityIsotherm>> isotherms;
};

class SolubilityTable {
public:
    // Index of the new group; groups stay in insertion order (keys ascending).
    int AddGroup(double key);
    // Index of the new isotherm in the group; -1 for a group outside the table.
    int AddIsotherm(int group, double temperature);
    // Appends to the isotherm's curve; nothing for indices outside.
    void AddPoint(double x, double y, int isotherm, int group);
    // Sorts every isotherm by x and builds it as "CATMULL".
    void BuildCurves();
    // y at the loading, T (K) and key. A table without groups gives -12321;
    // a group with one isotherm (or a table with one group) gives that
    // one's value unchanged in T (or the key). A loading of 0 reads each
    // isotherm at its lowest measured loading, the infinite-dilution end.
    double Evaluate(double loading, double T, double key);
    void Clear();

    // The pair of groups around the key (nearest, then its neighbour on the
    // key's side; the first or last two at the ends).
    void BracketGroups(double key);
    // The same rule on the isotherm temperatures of a group.
    void BracketIsotherms(const SolubilityGroup& group, double T, int& lower, int& upper) const;
    // The group's value at u = ln(loading), linear in 1/T between its two isotherms.
    double EvaluateGroup(int group, int lower, int upper, double u, double T);

    int GroupCount() const { return static_cast<int>(groups_.size()); }
    const SolubilityGroup& Group(int g) const { return *groups_[static_cast<size_t>(g)]; }
    // Lower and upper group; lower and upper isotherm in each, of the last evaluation.
    const int* Brackets() const { return bracket_; }

private:
    std::vector<std::unique_ptr<SolubilityGroup>> groups_;
    int bracket_[6] = {0, 0, 0, 0, 0, 0};
};
