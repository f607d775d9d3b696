#pragma once
// Rules of the estimator's pass loop, one per double variable name, and the
// helpers they share. A rule reads its inputs by name and writes nothing
// while one is missing (the loop gives it another pass); it writes its
// result into the visited variable by index and companion values by name.
#include <span>
#include <string>

#include "compounds/TOVPureComponentEstimator.h"
#include "foundation/Constants.h"

class TOVPureComponent;
class TOVSimpleEstimator;

namespace estimator_rules {

constexpr double kT60F = 288.7055555555555;
constexpr double kTStandard = 298.15;

inline bool Known(double v) { return v != kUndefinedValue; }
double Value(const TOVPureComponent& c, const char* name);
bool Has(const TOVPureComponent& c, const char* name);
void Set(TOVPureComponent& c, const char* name, double value);
// The inputs most rules read.
inline double Tb(const TOVPureComponent& c) { return Value(c, "NormalBoilingPoint"); }
inline double MW(const TOVPureComponent& c) { return Value(c, "MolecularWeight"); }
inline double SLD(const TOVPureComponent& c) { return Value(c, "StandardLiquidDensity"); }
inline double Rho298(const TOVPureComponent& c) { return Value(c, "LiquidDensity@298"); }
inline double Tc(const TOVPureComponent& c) { return Value(c, "CriticalTemperature"); }
inline double Pc(const TOVPureComponent& c) { return Value(c, "CriticalPressure"); }
inline double Omega(const TOVPureComponent& c) { return Value(c, "AcentricFactor"); }
// Appends "\n" and the method's name text.
void AppendMethod(EstimatorRun& run, const TOVSimpleEstimator& method);

// Fits "Parabola" or "StraightLine" to ten points (weights 1); false, and
// c untouched, when the regression finds no finite solution.
bool FitTenPoints(const char* form, const double x[10], const double y[10], double* c);
// T_k = lower + k (upper - lower) / 9.
void TenTemperatures(double lower, double upper, double T[10]);
// Ideal-gas heat capacity of the Poly5 coefficients; false when one is missing.
bool IdealGasCp(const TOVPureComponent& c, double cp[5]);

using Rule = TOVPureComponentEstimator::Rule;

struct RuleEntry {
    const char* name;
    Rule rule;
};
// The rule of the entry named exactly name; null when none.
Rule FindInTable(std::span<const RuleEntry> table, const std::string& name);

// Densities, critical constants, formation, ideal-gas Cp, vapour pressure.
Rule FindThermalRule(const std::string& name, bool gasification);
// Molecular parameters, octane numbers, liquid and solid properties.
Rule FindLiquidRule(const std::string& name, bool gasification);
// Transport, surface tension and gas-phase parameters.
Rule FindTransportRule(const std::string& name);

}  // namespace estimator_rules
