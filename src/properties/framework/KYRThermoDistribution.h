#pragma once
// A user distribution of an oil: a property given per compound of the
// package (for example a cold-flow or quality index), with the basis and the
// mixing rule that turn the per-compound values into a mixture value.
#include <cstdint>
#include <string>
#include <vector>

class TOVPropertyPackage;

class KYRThermoDistribution {
public:
    std::string name;
    std::string oilName;
    std::string assayName;
    std::string basis;       // "MOLE", "MOLEFLOW", "MASS", "MASSFLOW", "VOLUME", "VOLUMEFLOW"
    std::string mixingRule;  // "MIX1" ... "MIX5"
    double parameterA = 0.0;
    double parameterB = 0.0;
    std::vector<std::string> compoundNames;  // the package's compounds when the record was made
    std::vector<double> values;              // one per compound
    uint8_t changed = 0;                     // set when a value is edited
    TOVPropertyPackage* package = nullptr;   // not owned

    // The mixture value for fractions s (one per value) by the record's rule;
    // 0 for an unknown rule, -12321 when the computation fails.
    double Mix(const double* s) const;
    // Solves 10^(b x) + a x = S by the secant method from x = 0 and 0.1;
    // throws KYRException when it cannot converge in 100 steps.
    double CalculateIndexProperty(double s) const;
};

// The package's records hold one value per compound position and follow
// every change of the compound list, so that no value passes to another
// compound: an appended compound gets 0, a deleted one takes its value
// along, an exchange swaps the two values.
void DistributionsCompoundAdded(TOVPropertyPackage& package, int index);
void DistributionsCompoundDeleted(TOVPropertyPackage& package, int index);
void DistributionsCompoundsSwapped(TOVPropertyPackage& package, int i, int j);
