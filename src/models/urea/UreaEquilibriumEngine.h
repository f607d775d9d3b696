#pragma once
// Speciation of a urea-synthesis liquid: from the apparent amounts of nine
// species (water, ammonia, CO2, NH4+, HCO3-, carbamate, carbamic acid, urea,
// biuret) to the true amounts, by five liquid reactions solved one after the
// other in sweeps, with activity coefficients from an extended UNIQUAC model
// with a Debye-Hueckel term for the ions. Fixed sizes: a solve allocates
// nothing.
#include <array>
#include <cstdint>
#include <memory>

#include "foundation/Constants.h"
#include "foundation/numerics/TovRootFunction.h"

class UreaEquilibriumEngine {
public:
    static constexpr int kSpecies = 9;
    static constexpr int kReactions = 5;
    enum Species : int {
        kWater = 0,
        kAmmonia = 1,
        kCarbonDioxide = 2,
        kAmmonium = 3,
        kBicarbonate = 4,
        kCarbamate = 5,
        kCarbamicAcid = 6,
        kUrea = 7,
        kBiuret = 8,
    };
    static constexpr int kMaxSweeps = 100;
    // Species charges, UNIQUAC r and q, molar masses (kg/kmol).
    static const double kCharge[kSpecies];
    static const double kR[kSpecies];
    static const double kQ[kSpecies];
    static const double kMolarMass[kSpecies];
    // UNIQUAC interaction energies u(i, j), K.
    static const double kU[kSpecies][kSpecies];
    // ln K = A/T + B ln T + C T + D, per reaction.
    static const double kLnK[kReactions][4];

    UreaEquilibriumEngine();
    ~UreaEquilibriumEngine();
    UreaEquilibriumEngine(const UreaEquilibriumEngine&) = delete;
    UreaEquilibriumEngine& operator=(const UreaEquilibriumEngine&) = delete;

    // True amounts of the apparent amounts z at T (K). A zero total returns
    // z itself as the true composition with every gamma 1.
    void Solve(double T, const double* z);

    // Debye-Hueckel term of ln gamma of a species at ionic strength I
    // (molal): the ion form for a charged species, the solvent form else.
    static double DebyeHueckel(int species, double T, double I);

    // Settings the users write.
    double outerTolerance = 1e-10;
    double rootTolerance = 1e-12;
    std::array<uint8_t, kReactions> switches{1, 1, 0, 1, 0};

    // Results of the last solve (-12321 before the first).
    double T = kUndefinedValue;
    std::array<double, kSpecies> z{};
    std::array<double, kSpecies> n{};
    std::array<double, kSpecies> nPrevious{};
    std::array<double, kSpecies> x{};
    std::array<double, kSpecies> gamma{};
    std::array<double, kReactions> K{};
    std::array<double, kReactions> Gamma{};
    std::array<double, kReactions> extent{};
    int sweeps = 0;
    bool rootSuccess = false;

private:
    void SolveReaction(int j);
    void UpdateActivityCoefficients();

    std::array<std::array<double, kSpecies>, kSpecies> tau_{};
    std::array<std::unique_ptr<TovRootFunction>, kReactions> roots_;
};
