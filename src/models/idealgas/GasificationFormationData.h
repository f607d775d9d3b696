#pragma once
// Formation data of the gasification species: per component (named by its
// CAS number) its phases with enthalpy and Gibbs-energy ranges (kJ/kmol), and
// its formation reaction from the elements. Built once per package from the
// species database, which the reactions layer installs as the source.
#include <string>
#include <vector>

#include "properties/framework/TOVPropertyPackage.h"

// H(T) = c0 + c1 T + c2 T^2 + c3 T^3 + c4 T^4 + c5 T^5 + c6 T^7 + c7/T
//        + c8 ln T + c9 T^0.5 + c10 T^1.5 + c11/T^2 + c12/T^3 + c13/T^9;
// G(T): the same terms with c11 T ln T inserted before 1/T^2 (15 coefficients).
double SpeciesEnthalpyForm(const double* c, double T);
double SpeciesGibbsForm(const double* c, double T);

struct GasificationRange {
    double h[14] = {};
    double g[15] = {};
    double Tmin = 0.0;
    double Tmax = 0.0;
};

struct GasificationPhase {
    std::string name;
    int kind = 0;  // 0 gas, 1 liquid, 2 solid
    double density = -12321.0;
    std::vector<GasificationRange> ranges;
};

struct GasificationFormationRecord {
    std::string cas;
    int component = -12321;
    int kind = 0;  // 0 .. 3 as the phase kinds of the look-ups
    double coefficient = 0.0;
};

struct GasificationComponent {
    std::string name;
    std::string cas;
    std::vector<GasificationPhase> phases;
    std::vector<GasificationFormationRecord> formation;
};

// Fills the components from the built-in species database; installed by
// the layer that owns the database.
using GasificationFormationSource = void (*)(std::vector<GasificationComponent>& components);
void SetGasificationFormationSource(GasificationFormationSource source);

class GasificationFormationData : public PackageModelCore {
public:
    // From the installed source; empty without one.
    GasificationFormationData();
    // From the given components (formation records resolved by CAS).
    explicit GasificationFormationData(std::vector<GasificationComponent> components);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    const GasificationComponent* Component(int i) const
    {
        return i >= 0 && i < ComponentCount() ? &components_[static_cast<size_t>(i)] : nullptr;
    }

    // The range to use for component c at T: kinds 0 and 1 the phase of that
    // kind (its first range below, its last above, else the one covering T);
    // kind 2 the solid range covering T with the least Gibbs energy, else the
    // solid range whose end is nearest to T; kind 3 the same over the liquid
    // and solid phases. Null when there is none.
    const GasificationRange* FindCondensedEnthalpyRange(int kind, double T, int c) const;

private:
    void ResolveFormationRecords();

    std::vector<GasificationComponent> components_;
};

// Component index of the name (CAS text); -12321 when none.
int IndexOfNamedRecord(const GasificationFormationData& data, const std::string& name);
// H (kJ/kmol) and G (kJ/kmol) of a range at T.
double EvaluateEnthalpyRange(double T, const GasificationRange& range);
double EvaluateGibbsRange(double T, const GasificationRange& range);
// Per-component values at T for a phase kind; -12321 when the data have none.
double GasificationComponentEnthalpy(const GasificationFormationData& data, double T, int kind, int c);
double GasificationComponentEntropy(const GasificationFormationData& data, double T, int kind, int c);
double GasificationComponentCp(const GasificationFormationData& data, double T, int kind, int c);
// Enthalpy and Gibbs energy of formation of component c at T (sum over its
// formation records); 0 for an element, -12321 when a record's component is
// outside the data or a value is missing.
double GasificationFormationEnthalpy(int c, double T, const GasificationFormationData& data);
double GasificationFormationGibbs(int c, double T, const GasificationFormationData& data);
