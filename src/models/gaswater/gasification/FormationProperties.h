#pragma once
// Evaluation of the gasification formation data for one component at T and a
// requested phase type (0 gas, 1 liquid, 2 solid, 3 condensed: liquid or
// solid): H, G, S and Cp from the ranges (and the high-T curves of a gas),
// and the heat and Gibbs energy of formation. kJ/kmol, kJ/(kmol K), K;
// -12321 marks a value that cannot be given. Nothing here throws.
#include <string>

#include "models/gaswater/gasification/FormationData.h"

// Index of the first component whose key equals the text; -12321 when none.
int IndexOfNamedRecord(const FormationData& data, const std::string& key);

double EvaluateEnthalpyRange(double T, const EnthalpyRange& range);
double EvaluateGibbsRange(double T, const GibbsRange& range);

// The range to use, or null. Gas and liquid: the first phase of that code
// (its lowest range below it, its highest above it, else the first range
// covering T; a gap between its ranges passes on to the next phase of the
// code). Solid (and condensed for the enthalpy): among the ranges covering
// T the one of least Gibbs energy, else the range whose end is nearest to T.
// A Gibbs range for the condensed type is never selected.
const EnthalpyRange* SelectEnthalpyRange(int phaseType, double T, const FormationComponent& component);
const GibbsRange* SelectGibbsRange(int phaseType, double T, const FormationComponent& component);

// Below the selected range's Tmin, H, S and G are those of a constant Cp,
// its value at Tmin.
double ComponentEnthalpy(double T, int phaseType, const FormationComponent& component);
double ComponentGibbsEnergy(const FormationComponent& component, double T, int phaseType);
double ComponentEntropy(double T, int phaseType, const FormationComponent& component);
// Forward difference of the enthalpy over 0.01 K.
double ComponentCp(double T, int phaseType, const FormationComponent& component);
// dH/dT of the range ComponentEnthalpy evaluates at T: no step across a
// change of the selected range or phase.
double ComponentEnthalpySlope(double T, int phaseType, const FormationComponent& component);

// From the built-in curves when the component has them, else the sum over
// its formation terms; 0 when every term names the component itself (or
// there is none), -12321 when a term names no component of the data or a
// term's value is missing.
double ComponentFormationEnthalpy(int componentIndex, double T, const FormationData& data);
double ComponentFormationGibbsEnergy(int componentIndex, double T, const FormationData& data);
