#pragma once
// The first urea generation: the package keeps the apparent compounds
// (ammonium carbamate and bicarbonate among them); the liquid is speciated by
// the urea equilibrium engine and its ln phi and molar volume are expressed on
// the apparent compounds. The vapour and non-reacting mixtures keep the
// Peng-Robinson values.
#include <array>
#include <string>
#include <vector>

#include "models/urea/UreaEquilibriumEngine.h"
#include "models/urea/UreaLnPhiDerived.h"
#include "models/urea/UreaFamilyProperty.h"
#include "properties/framework/TOVProperty.h"

// Package indexes of the compounds the first generation knows, by CAS
// number; -12321 for an absent one.
struct UreaSynthesisRoles {
    int water = TOVProperty::kNotFound;
    int ammonia = TOVProperty::kNotFound;
    int carbonDioxide = TOVProperty::kNotFound;
    int urea = TOVProperty::kNotFound;
    int oxygen = TOVProperty::kNotFound;
    int nitrogen = TOVProperty::kNotFound;
    int biuret = TOVProperty::kNotFound;
    int carbamate = TOVProperty::kNotFound;
    int bicarbonate = TOVProperty::kNotFound;
    int melamine = TOVProperty::kNotFound;

    void Resolve(const TOVPropertyPackage& package);
    // Engine input from the package composition; zero for an absent role.
    void EngineInput(const double* x, double* z) const;
    // Both ammonia and CO2 present above 1e-38.
    bool Reactive(const double* x) const;
};

// NRTL ln gamma -> gamma of water, ammonia, CO2, urea, carbamate and
// bicarbonate (in that order) at T, limited to +-87.49823353 and gamma >= 0.001.
void UreaMolecularNrtlGamma(double T, const double* y, double* gamma);
// Pure-liquid reference fugacities (kPa) of water, ammonia and CO2.
void UreaReferenceFugacities(double T, double* f);

class TovUreaLnFugCoef : public UreaFamilyProperty {
public:
    // The reaction list, in the engine's order, with its default flags.
    static const char* const kReactionTexts[UreaEquilibriumEngine::kReactions];

    TovUreaLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    // Added compounds also mark the class bound.
    void OnCompoundAdded(int index) override;
    double* CalculateVector() override;

    const UreaSynthesisRoles& Roles() const { return roles_; }
    const UreaEquilibriumEngine& Engine() const { return engine_; }

protected:
    void Refresh() override;

private:
    void Compute(double* out, int n);

    TOVProperty* pengRobinson_ = nullptr;
    TOVProperty* nrtl_ = nullptr;
    UreaSynthesisRoles roles_;
    UreaEquilibriumEngine engine_;
    std::array<double, UreaEquilibriumEngine::kSpecies> z_{};
    std::array<double, UreaEquilibriumEngine::kSpecies> n_{};
    uint8_t firstEvaluation_ = 1;
    uint8_t reactionsEnabled_ = 1;
};

TOV_UREA_LNPHI_DERIVED(TovUreaLnActCoef, "TovUreaLnFugCoef", kLnActCoef, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnFug, "TovUreaLnFugCoef", kLnFug, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnStdStateFug, "TovUreaLnFugCoef", kLnStdStateFug, UreaLnPhiDerived::kLnTrace);

// The Peng-Robinson enthalpy: the chemistry does not enter it.
class TovUreaEnthalpy : public TOVProperty {
public:
    TovUreaEnthalpy(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;

private:
    TOVProperty* enthalpy_ = nullptr;
};

// Molar volume per mole of apparent mixture: the translated Peng-Robinson
// volume of the speciated liquid times its amount per apparent mole.
class TovUreaDensity : public UreaFamilyProperty {
public:
    TovUreaDensity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    // Added compounds also mark the class bound.
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;

    // The amount of true liquid per apparent mole of the last liquid evaluation.
    double TrueAmount() const { return trueAmount_; }

protected:
    void Refresh() override;

private:
    TOVProperty* volume_ = nullptr;
    UreaSynthesisRoles roles_;
    UreaEquilibriumEngine engine_;
    std::array<double, UreaEquilibriumEngine::kSpecies> z_{};
    std::vector<double> saved_, trueComposition_;
    double trueAmount_ = -12321.0;
};
