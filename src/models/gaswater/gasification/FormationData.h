#pragma once
// Formation data of the gasification species: per component (found by its
// CAS key) the phases with their enthalpy and Gibbs-energy ranges
// (kJ/kmol, K), the formation reaction from the elements, and built-in
// tabulated curves that replace the ranges for a few species. Built once per
// package from the species database text and read-only afterwards.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/numerics/KYRCurve.h"
#include "properties/framework/TOVPropertyPackage.h"

// H(T) = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4 + a5 T^5 + a6 T^7 + a7/T
//        + a8 ln T + a9 T^0.5 + a10 T^1.5 + a11/T^2 + a12/T^3 + a13/T^9
struct EnthalpyRange {
    static constexpr int kCoefficients = 14;
    double a[kCoefficients];
    double Tmin = -12321.0;
    double Tmax = -12321.0;
    EnthalpyRange();
};

// G(T): the enthalpy terms with b11 T ln T inserted before 1/T^2.
struct GibbsRange {
    static constexpr int kCoefficients = 15;
    double b[kCoefficients];
    double Tmin = -12321.0;
    double Tmax = -12321.0;
    GibbsRange();
};

// Phase codes: 0 "G", 1 "L", 2 "S", -12321 any other text.
int FormationPhaseCode(const std::string& text);

template <class Range>
struct FormationPhase {
    std::string name;
    std::string phaseText;
    int code = -12321;
    double value = -12321.0;  // the number after the phase text (a density)
    std::vector<Range> ranges;
    double lowestTmin = 1e38;
    int lowestIndex = -1;
    double highestTmax = -1e38;
    int highestIndex = -1;
};
using EnthalpyPhase = FormationPhase<EnthalpyRange>;
using GibbsPhase = FormationPhase<GibbsRange>;

struct FormationTerm {
    std::string key;
    double coefficient = 0.0;
    std::string phaseText;
    int phaseCode = -12321;
    int componentIndex = -12321;
};

struct FormationComponent {
    std::string name;
    std::string key;
    bool flag = false;  // the flag word "Y"
    std::string sourceTag;
    std::vector<FormationTerm> formation;
    std::vector<GibbsPhase> gibbsPhases;
    // Enthalpy phase i is the twin of Gibbs phase i (same name, text, code, value).
    std::vector<EnthalpyPhase> enthalpyPhases;
    // Evaluating a curve does not change it; the interpolator keeps no state
    // the caller can see.
    mutable KYRCurve formationEnthalpyCurve, formationGibbsCurve;
    mutable KYRCurve highTEnthalpyCurve, highTEntropyCurve;
    int hasFormationCurves = 0;
    int hasHighTCurves = 0;
    double highTLimit = -12321.0;
};

class FormationData : public PackageModelCore {
public:
    int version = 0;
    std::vector<std::unique_ptr<FormationComponent>> components;
    int componentCount = 0;

    const FormationComponent* Component(int i) const
    {
        return i >= 0 && i < static_cast<int>(components.size()) ? components[static_cast<size_t>(i)].get() : nullptr;
    }
};

// Fills an empty data object from the built-in species database text and
// post-processes it; returns the same object.
FormationData& ReadFormationData(FormationData& data);
// The same from any text of that form. A formation block, phase or range
// before its component (or a range before its phase) is skipped.
FormationData& ReadFormationDataText(FormationData& data, std::string_view text);
// Lowest Tmin and highest Tmax (with their range indices) of every phase;
// the first range wins ties.
void ComputePhaseRangeLimits(FormationComponent& component);
// The built-in curves of the component when its key has any.
void LoadBuiltInFormationCurves(FormationComponent& component);

// The built-in species database text.
std::string_view G2DatabaseText();
