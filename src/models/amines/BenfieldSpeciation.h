#pragma once
// Chemistry of the hot potassium carbonate liquid: the one reaction
// K2CO3 + CO2 + H2O = 2 KHCO3 at equilibrium, solved for its extent on a
// basis of apparent mole fractions, with the equilibrium constant, the CO2
// Henry constant and the water activity coefficient it is built on. KHCO3
// lives only here; the package compounds are the apparent species.
#include "foundation/numerics/TovRootFunction.h"

class TOVPropertyPackage;

inline constexpr const char kBenfieldWaterCas[] = "7732-18-5";
inline constexpr const char kBenfieldCO2Cas[] = "124-38-9";
inline constexpr const char kBenfieldK2CO3Cas[] = "584-08-7";
// ln phi of the non-volatile salt in a liquid.
inline constexpr double kBenfieldSaltLnPhi = -38.0;
// Apparent K2CO3 fraction above which a liquid is an electrolyte.
inline constexpr double kBenfieldSaltThreshold = 1e-5;

// One speciation; every amount per basis.
struct BenfieldSpeciationResult {
    double totalMoles = 0.0;  // n_T
    double molesK2CO3 = 0.0, molesKHCO3 = 0.0, molesCO2 = 0.0, molesH2O = 0.0;
    double yK2CO3 = 0.0, yKHCO3 = 0.0, yCO2 = 0.0, yH2O = 0.0;
    double molesInert = 0.0;
    double basis = 0.0, xK2CO3 = 0.0, xCO2 = 0.0, xH2O = 0.0, temperature = 0.0;
    double K = 0.0;
    // The extent of the reaction, half the KHCO3 moles.
    double Extent() const { return 0.5 * molesKHCO3; }
};

struct BenfieldCompounds {
    int water = -12321, co2 = -12321, k2co3 = -12321;
};

// y_KHCO3^2 - K y_H2O y_K2CO3 y_CO2 at extent e, the true fractions on the
// total B - e.
class KYRBenfieldRoot : public TovRootFunction {
public:
    explicit KYRBenfieldRoot(const BenfieldSpeciationResult& result) : result_(result) {}
    double Evaluate(double e) override;

private:
    const BenfieldSpeciationResult& result_;
};

// The three compounds by their CAS texts (a later match wins); true when all
// three are present.
bool FindBenfieldCompounds(const TOVPropertyPackage& package, int casIndex, BenfieldCompounds& found);

// ln K at apparent K2CO3 fraction x (clamped to the table's last point),
// temperature T (K) and pressure P (kPa); 0 for x <= 0.
double BenfieldLnK(double x, double T, double P);

// ln H (kPa, mole-fraction basis) of CO2 in the solution.
double BenfieldCO2LnHenry(double T);

// ln gamma of water at its true fraction y.
double BenfieldWaterLnGamma(double y);

// Fills the result and returns n_T.
double SolveBenfieldSpeciation(double basis, double xK2CO3, double xH2O, double xCO2, double T, double P,
                               BenfieldSpeciationResult& result);
