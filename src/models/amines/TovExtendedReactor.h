#pragma once
// Reaction equilibrium of a liquid among true species: the package compounds
// followed by extra species (ions, carbamates, complexes) that owners declare
// through keyword commands. The owner asks for the true mole fractions
// (GetExtraVector) and then for the compounds' ln gamma (GetVector); the
// activity models are UNIQUAC with an extended Debye-Hueckel term or
// Margules with a Pitzer-Debye-Hueckel term.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovppLinearSystemSolverUsingLU;
class WordReader;

struct ExtendedReactorComponent {
    std::string name;
    double r = 0.0;
    double q = 0.0;
    long normalization = 0;
    double charge = 0.0;
    double molecularWeight = 0.0;
};

struct ExtendedReactorReaction {
    double A = 0.0, B = 0.0, C = 0.0, D = 0.0;  // ln K = A + B/T + C ln T + D T
    bool active = false;
    int position = 0;
    double dnu = 0.0;
    std::string name;
    double dV = 0.0;  // partial molar volume change, m3/kmol
    std::vector<std::pair<std::string, double>> species;
    std::vector<std::string> keys;
};

struct ExtendedReactorPairValue {
    std::string i, j;
    double values[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // a_ij a_ji b_ij b_ji c_ij c_ji
};

class TovExtendedReactor : public TOVProperty {
public:
    // Species and reaction capacity; commands that would exceed it are refused.
    static constexpr int kMaxSpecies = 100;
    static constexpr int kMaxReactions = 100;
    // Largest |ln Q - ln K| of a converged liquid, beyond the rounding floor.
    static constexpr double kLnKTolerance = 1e-8;

    TovExtendedReactor(TOVPropertyPackage* package, const std::string& name);
    ~TovExtendedReactor() override;

    int CustomCommand(const std::string& owner, const std::string& keyword, const std::string& text) override;
    void Bind() override;
    void OnCompoundAdded(int) override { ResetSetUp(); }
    void OnCompoundDeleted(int) override { ResetSetUp(); }
    void OnCompoundsExchanged(int, int) override { ResetSetUp(); }
    void OnCompoundMoved(int, int) override { ResetSetUp(); }
    // Mode 1: ln gamma at the package composition without reaction; mode 2:
    // at the current true fractions; otherwise the last ones. Returns the
    // package compounds' values.
    double* GetVector(int mode) override;
    // Solves the equilibrium at the package state; N true mole fractions.
    double* GetExtraVector() override;

    void ResetSetUp() { setUp_ = false; }
    // Species index of an exact name; -1 when absent.
    int FindSpecies(const std::string& name) const;

    // Activity models on the current true fractions of all species.
    void UniquacLnGamma();
    void MargulesLnGamma();

    // Read access for owners and tests.
    int SpeciesCount() const { return N_; }
    int ActiveReactionCount() const { return m_; }
    int GammaModel() const { return gammaModel_; }
    const std::vector<ExtendedReactorComponent>& PushedComponents() const { return components_; }
    const std::vector<ExtendedReactorReaction>& PushedReactions() const { return reactions_; }
    const std::vector<ExtendedReactorPairValue>& PushedPairValues() const { return pairValues_; }
    const std::string& SolventName() const { return solventName_; }
    const std::vector<std::string>& UnsymmetricNames() const { return unsymmetric_; }
    const std::string& SpeciesName(int s) const { return names_[static_cast<size_t>(s)]; }
    const double* TrueFractions() const { return x_.data(); }
    const double* SpeciesLnGamma() const { return lnGamma_.data(); }
    // Stoichiometric coefficient of species s in pushed reaction k.
    double Nu(int k, int s) const { return nu_[static_cast<size_t>(k) * N_ + s]; }
    // Position of active reaction a and its ln K at the last solve.
    int ActiveReaction(int a) const { return active_[static_cast<size_t>(a)]; }
    double LnK(int a) const { return lnK_[static_cast<size_t>(a)]; }
    double Extent(int a) const { return xi_[static_cast<size_t>(a)]; }
    // Pair function coefficients (0 A, 1 B, 2 C) of species i and j.
    double Pair(int k, int i, int j) const { return pair_[k][Cell(i, j)]; }
    void SetSpeciesState(const double* x);  // test hook: true fractions before GetVector(2)

private:
    size_t Cell(int i, int j) const { return static_cast<size_t>(i) * N_ + j; }
    double PairValue(int i, int j) const;
    int ReadCommand(WordReader& reader, const std::string& word);
    void SetUp();
    void AllocateTables();
    void ApplyPairValues();
    void Solve();
    void ComputeLnGamma();
    void Amounts(double* n) const;
    void InitialExtents();
    double SearchExtent(double xi0, int k);
    double NegativeAmountSum();
    double ResidualNorm();
    bool LnKMet() const;
    bool Equilibrate();
    void BuildJacobian();
    double DampedStep();

    bool setUp_ = false;
    int nc_ = 0, N_ = 0, m_ = 0;
    int solvent_ = -1;
    int gammaModel_ = 0;
    double lambda_ = 1.0;
    int rRow_ = kNotFound, qRow_ = kNotFound, lRow_ = kNotFound, mwRow_ = kNotFound;
    int normRow_ = kNotFound, chargeRow_ = kNotFound, casRow_ = kNotFound, familyRow_ = kNotFound;
    double T_ = 298.15, lnT_ = 0.0;

    // Per species.
    std::vector<std::string> names_;
    std::vector<double> r_, q_, l_, mw_, z_, f_, n_, previous_, x_, lnGamma_;
    std::vector<int> flag_;
    std::vector<double> qx_, rx_, phi_, theta_, S_;
    // N x N: A, B, C and tau.
    std::vector<double> pair_[3];
    std::vector<double> tau_;
    // Reactions x N stoichiometry; per active reaction.
    std::vector<double> nu_;
    std::vector<int> active_;
    std::vector<double> xi_, step_, residual_, rhs_, lnK_, activitySum_, savedXi_, trial_;
    std::vector<double> jacobian_;
    std::vector<double*> jacobianRows_;
    std::unique_ptr<TovppLinearSystemSolverUsingLU> lu_;

    // Pushed definition.
    std::vector<ExtendedReactorComponent> components_;
    std::vector<ExtendedReactorReaction> reactions_;
    std::vector<ExtendedReactorPairValue> pairValues_;
    std::string solventName_;
    std::vector<std::string> unsymmetric_;
};
