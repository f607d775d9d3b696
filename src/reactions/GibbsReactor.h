#pragma once
// Chemical and phase equilibrium of a closed system at fixed T and P by
// minimising its Gibbs energy under element balances: a Newton method in the
// element multipliers and the logarithms of the amounts, with pure condensed
// phases, an ideal-gas phase and a liquid-solution phase. Method 1 takes
// every standard potential from the caller (ideal phases); methods 2 and 3
// take the package's ideal-gas Gibbs energies and split the phases with a
// flash of the package between Newton passes (the flash's fugacity
// coefficients become the phases' non-ideality corrections); method 3 adds
// pure condensed species. Units: K, kPa, kJ/mol.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/numerics/LUWorkspace.h"

class BasicFlashObject;
class FlashFluid;
class TOVPropertyPackage;

// The interface's process-wide flash-setting overrides, borrowed.
struct FlashSettingOverrides {
    int count = 0;
    long* ids = nullptr;
    double* values = nullptr;
};

struct GibbsSpecies {
    std::string formula;
    std::string name;
    int flags = 0;
    double feed = 0.0;
    double gPure = 0.0, gLiquid = 0.0, gGas = 0.0;  // caller's values
    double reference = 0.0;                          // gas reference for methods 2 and 3
    double muPure = 0.0, muLiquid = 0.0, muGas = 0.0;
};

class GibbsReactor {
public:
    static constexpr int kInert = 1;
    static constexpr int kGas = 2;
    static constexpr int kLiquid = 4;
    static constexpr int kPure = 8;
    static constexpr int kCallerGas = 16;
    static constexpr double kR = 0.008314472;
    static constexpr double kStandardPressure = 101.325;

    // Called with the normalised vapour/liquid fractions after a failed split
    // (the owner's arrangement of its result phases).
    using ArrangeHook = std::function<void(double* fractions)>;

    // Every binding may be null (method 1 needs none; methods 2 and 3 need all).
    GibbsReactor(TOVPropertyPackage* package, BasicFlashObject* flash, FlashFluid* fluid,
                 FlashSettingOverrides* overrides, ArrangeHook arrange = {});
    virtual ~GibbsReactor();
    GibbsReactor(GibbsReactor&&) = default;
    GibbsReactor& operator=(GibbsReactor&&) = default;

    double T = 0.0;
    double P = 0.0;

    // Appends a species, or merges into the one of that name (feeds summed,
    // state bits combined, inert only when both are); ignored once prepared.
    void AddSpecies(const std::string& formula, const std::string& name, int flags, double amount, double gPure,
                    double gLiquid, double gGas);

    bool SolveEquilibMethod1();
    bool SolveEquilibMethod2();
    bool SolveEquilibMethod3();

    // Element symbol -> count of a formula ("CH3COOH": C 2, H 4, O 2); false
    // for a character that starts no symbol.
    static bool ReadFormula(const std::string& formula, std::vector<std::pair<std::string, int64_t>>& elements);

    // --- results --------------------------------------------------------------
    int SpeciesCount() const { return static_cast<int>(species_.size()); }
    const GibbsSpecies& Species(int j) const { return *species_[static_cast<size_t>(j)]; }
    int Flags(int j) const { return flags_[static_cast<size_t>(j)]; }
    int PhaseCount() const { return static_cast<int>(phaseType_.size()); }
    int PhaseType(int k) const { return phaseType_[static_cast<size_t>(k)]; }
    bool PhaseRemoved(int k) const { return removed_[static_cast<size_t>(k)] != 0; }
    double Amount(int k, int j) const { return n_[static_cast<size_t>(k)][static_cast<size_t>(j)]; }
    double PureAmount(int j) const { return pure_[static_cast<size_t>(j)]; }
    // After a successful solve: the equilibrium total of each species.
    double Total(int j) const { return amounts_[static_cast<size_t>(j)]; }
    int ElementRowCount() const { return static_cast<int>(rows_.size()); }
    int ConstraintCount() const { return static_cast<int>(A_.size()); }
    int UnknownCount() const { return static_cast<int>(x_.size()); }

protected:
    void Prepare();
    void InitialiseAmounts();
    void CountUnknowns();
    void PackVariables();
    void UnpackVariables(const std::vector<double>& x);
    double StandardPotential(int type, int j) const;
    double ChemicalPotential(int k, int j) const;
    // With the phase's admitted total N already summed.
    double ChemicalPotential(int k, int j, double N) const;
    double AdmittedTotal(int k) const;
    double TotalGibbsEnergy() const;
    double MultiplierPotential(int j) const;
    bool BuildNewtonSystem(std::vector<double>& step);
    bool NewtonSolve();
    bool IsConverged(const std::vector<double>& change);
    bool DropSmallestPhase();
    bool DropDominatedPhase();
    bool RemoveVanishedSpecies();
    bool ReadmitPurePhases();
    bool FlashSplit(bool force);

private:
    bool Admits(int k, int j) const
    {
        return removed_[static_cast<size_t>(k)] == 0 && (flags_[static_cast<size_t>(j)] & phaseType_[static_cast<size_t>(k)]) != 0;
    }
    bool PureActive(int j) const
    {
        return (flags_[static_cast<size_t>(j)] & kPure) != 0 && pureAbsent_[static_cast<size_t>(j)] == 0;
    }
    void BuildElementRows();
    void SetStandardPotentials(int method);
    double GasPressureTerm() const;

    TOVPropertyPackage* package_;
    BasicFlashObject* flash_;
    FlashFluid* fluid_;
    FlashSettingOverrides* overrides_;
    ArrangeHook arrange_;

    std::vector<std::unique_ptr<GibbsSpecies>> species_;
    std::map<std::string, size_t> byName_;
    std::vector<double> amounts_;
    std::vector<int> flags_;
    std::vector<double> pure_;
    std::vector<char> pureAbsent_;
    // Element rows after reduction: coefficients with the total at column n.
    std::vector<std::vector<double>> rows_;
    // Constraints (element rows, then one per inert species with a feed).
    std::vector<std::vector<double>> A_;
    std::vector<double> b_;
    std::vector<double> lambda_;
    std::vector<int> phaseType_;
    std::vector<char> removed_;
    std::vector<std::vector<double>> n_;
    std::vector<double> N_;
    std::vector<std::vector<double>> correction_;
    std::vector<double> x_;
    double residual_ = 0.0, previousResidual_ = 0.0;
    double gibbs_ = 0.0, previousGibbs_ = 0.0;
    double S_ = 0.0;
    bool prepared_ = false;
    bool tpValid_ = false;
    bool bound_ = false;
    // The augmented Newton matrix, kept between iterations.
    std::vector<std::vector<double>> system_;
    std::vector<double*> systemRows_;
    // The LU work arrays, handed over (not copied) when the reactor moves.
    struct OwnedLU {
        LUWorkspace w;
        OwnedLU() = default;
        OwnedLU(OwnedLU&& other) noexcept : w(other.w) { other.w = LUWorkspace{}; }
        OwnedLU& operator=(OwnedLU&& other) noexcept
        {
            if (this != &other) {
                FreeLUWorkspace(w);
                w = other.w;
                other.w = LUWorkspace{};
            }
            return *this;
        }
        ~OwnedLU() { FreeLUWorkspace(w); }
    };
    OwnedLU lu_;
};
