#pragma once
// The reaction system a property package owns (its token child "RxnSystem"):
// the phases, compounds and reactions the reactive multiphase flash works
// with. Prepare lays out the active phases (inert solid, one vapour, four
// liquids and one phase per pure solid), assigns the package's compounds to
// them, builds every reaction's per-compound stoichiometric row and checks
// the reactions for linear independence. The package clears the prepared
// flag whenever its compounds change or its properties are bound again.
#include <memory>
#include <string>
#include <vector>

#include "foundation/TokenObj.h"

class TOVPropertyPackage;

class RxnPhase : public TokenObj {
public:
    static constexpr TokenLong kVapour = 0;
    static constexpr TokenLong kLiquid = 1;
    static constexpr TokenLong kSolid = 4;

    // Object name "Phase(" + name + ")"; a negative type follows the name's
    // first letter (G/V vapour, L liquid, S solid). An empty alias shows the name.
    RxnPhase(const std::string& name, TokenLong type, const std::string& alias);
    ~RxnPhase() override;
    const char* RuntimeClassName() const override { return "RxnPhase"; }

    // A copy that takes the definition's fields (not its object name) under objectName.
    std::unique_ptr<RxnPhase> CopyAs(const std::string& objectName) const;

    TokenLong type = -1;
    TokenLong thermoModel = -1;
    std::string keyCompound;
    int keyCompoundIndex = -1;
    std::string displayName;
    std::vector<int> membership;
    std::string objectName;

private:
    RxnPhase() = default;
    void RegisterVariables();
};

class RxnReaction : public TokenObj {
public:
    explicit RxnReaction(const std::string& name);
    ~RxnReaction() override;
    const char* RuntimeClassName() const override { return "RxnReaction"; }

    // ln K = A + B/T + C ln T + D T with T held inside [Tmin, Tmax] (a bound
    // of 0 or less is no bound).
    double LnK(double T) const;

    std::string name;
    int aliasFlag = 0;
    std::vector<std::string> species;
    std::vector<std::string> speciesPhases;
    std::vector<double> coefficients;
    std::vector<double> row;  // one entry per package compound
    double A = 0.0, B = 0.0, C = 0.0, D = 0.0;
    double Tmin = 0.0, Tmax = 0.0;
};

struct RxnCompoundDef {
    std::string name;
    std::string alias;
    std::vector<std::string> phases;
};

// What RxnSystem::AddReaction takes for one species.
struct RxnSpeciesSpec {
    std::string compound;  // the compound's "Name" or "CASN"
    double coefficient = 0.0;
    // The phase the species reacts in; empty leaves the compound free to
    // appear in the vapour and every liquid.
    std::string phase{};
};

class RxnSystem : public TokenObj {
public:
    static constexpr int kLiquidPhaseCount = 4;

    RxnSystem(TOVPropertyPackage* package, const std::string& name);
    ~RxnSystem() override;

    const char* RuntimeClassName() const override { return "RxnSystem"; }

    TOVPropertyPackage* OwningPackage() const { return package_; }
    bool IsPrepared() const { return prepared_ != 0; }
    void Invalidate() { prepared_ = 0; }
    // Marks the layout as current without laying it out again.
    void SetPrepared(bool prepared) { prepared_ = prepared ? 1 : 0; }

    // 0 when prepared; -2 (unknown compound, zero coefficient), -4 (phase
    // layout) or -5 (duplicated species, dependent reactions) with message.
    int Prepare(std::string& message);

    // Adds a reaction (species by "Name" or "CASN"; ln K = A + B/T + C ln T + D T,
    // held at Tmin below it). The species are stored under their "Name", so a
    // CAS number must be in the package when the reaction is added. Returns the
    // reaction's id, or -1 with message when a species is not found.
    int AddReaction(const std::string& name, const std::vector<RxnSpeciesSpec>& species, double A, double B,
                    double C, double D, double Tmin, std::string& message);
    // Every reaction removed.
    void ClearReactions();

    int ReactionCount() const { return static_cast<int>(reactions_.size()); }
    const RxnReaction* Reaction(int r) const { return reactions_[static_cast<size_t>(r)].get(); }
    int ActivePhaseCount() const { return static_cast<int>(active_.size()); }
    const RxnPhase* ActivePhase(int k) const { return active_[static_cast<size_t>(k)].get(); }
    int LiquidPhaseCount() const { return liquidCount_; }
    int PureSolidPhaseCount() const { return pureSolidCount_; }
    // nr rows of nc stoichiometric coefficients (reaction order); valid after Prepare.
    double* const* ReactionRows() { return rows_.empty() ? nullptr : rows_.data(); }

private:
    RxnPhase* FindOrCreateDefinition(const std::string& phaseName);
    int LayOutActivePhases(std::string& message);
    int CheckReactions(std::string& message);
    void ClearActivePhases();

    TOVPropertyPackage* package_;
    int prepared_ = 0;
    std::vector<std::unique_ptr<RxnPhase>> definitions_;
    std::vector<std::unique_ptr<RxnPhase>> active_;
    std::vector<std::unique_ptr<RxnReaction>> reactions_;
    std::vector<RxnCompoundDef> compoundDefs_;
    std::vector<std::string> compoundNames_;  // index -> name, as of the last Prepare
    int liquidCount_ = 0;
    int pureSolidCount_ = 0;
    std::vector<double*> rows_;
};
