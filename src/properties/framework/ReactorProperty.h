#pragma once
// Base of every reactor: a property that owns its package's reaction records
// by id and reacts the package's state composition to chemical equilibrium.
// The package's reactor of record is the reactor its reaction block names.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "properties/framework/Reaction.h"
#include "properties/framework/TOVProperty.h"

class Logger;

class ReactorProperty : public TOVProperty {
public:
    static constexpr int kAnyReactionCount = 10000;

    ReactorProperty(TOVPropertyPackage* package, const std::string& name);
    ~ReactorProperty() override;

    ReactorProperty* AsReactorProperty() override { return this; }
    // The base notice, then CompoundListChanged.
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    ReactiveProperty* AsReactiveProperty() override { return nullptr; }

    // The reacted composition with per-compound corrections; the base ignores
    // them and reacts as React does.
    virtual double* ReactAt(double reactFlag, const double* phaseData);
    // Reacts the package's state composition at its T and P; returns the
    // mole fractions after reaction (owned by the reactor) and leaves the
    // amounts per unit of feed in a result vector.
    virtual double* React(double reactFlag) = 0;
    // How many reactions can proceed from these amounts; the base does not
    // look and answers 10000.
    virtual int ReactFrom(const double* amounts);

    // --- reaction records ------------------------------------------------------
    Reaction* FindReaction(int id) const;
    // Null and no change when the id exists.
    Reaction* AddReaction(int id, int speciesCount, int coefficientCount, const double* coefficients,
                          const double* stoichiometry, const std::string* names);
    // -1 for an unknown id, a negative count or missing values; otherwise the
    // first min(count, 6) coefficients, the rest from count on 0, and 0.
    int SetReactionCoeffs(int id, int count, const double* values);
    // "Unknown Species" for an unknown id or index.
    std::string GetSpeciesName(int id, int species) const;
    // "Unknown Reaction Id" for an unknown id.
    std::string GetReactionDesc(int id) const;
    int GetReactionCount() const { return static_cast<int>(reactions_.size()); }
    // ln K of reaction id at T; 0 when there is no such reaction.
    double LnK(int id, double T) const;

    // --- result vector (one amount per compound) ------------------------------
    // Copies the compound count of values in and returns nothing / their sum.
    void SetResultVector(const double* source);
    double CopyResultVector(double* destination);
    const double* GetResultVector() const { return resultVector_.data(); }

protected:
    // A reactor's own response to a change of the package's compound list.
    virtual void CompoundListChanged(bool added) { (void)added; }
    // Reads the "CASN" and "Name" indexes of the package's compound mapping.
    void BindSpeciesKeys();
    // First compound (in compound order) whose "Name" or "CASN" equals the
    // species name exactly; -1 when none.
    int FindSpeciesCompound(const std::string& species) const;
    // nu[i * r + k] for compounds 0 .. n-1 and the reactions with ids 0 ..
    // r-1 of source (a missing id gives an empty column). A species that
    // matches no compound is skipped, or, with dropUnmatched, empties the
    // whole column of its reaction.
    void BuildStoichiometry(const ReactorProperty& source, int n, int r, bool dropUnmatched,
                            std::vector<double>& nu) const;
    // The activity property: name when the package has it, else the
    // LnActivityCoefficient standard property; null for an ideal liquid.
    TOVProperty* FindActivityProperty(const std::string& name) const;
    // ln gamma of the package state into lnGamma (n values); zeros without a
    // property. False when a value is missing (-12321) or not finite: the
    // liquid has no activity coefficients to correct the equilibria with.
    static bool EvaluateLnGamma(TOVProperty* activity, int n, double* lnGamma);
    // The package's reactor of record; this reactor when there is none.
    ReactorProperty& ReactionSource() const;
    // One warning line: a Newton solve of this reaction stopped at its
    // iteration limit and its last iterate stands.
    void LogSolveLimit(Logger* logger) const;

    int casnIndex_ = kNotFound;
    int nameIndex_ = kNotFound;

private:
    void SizeResultVector();

    std::map<int, std::unique_ptr<Reaction>> reactions_;
    std::vector<double> resultVector_;
};
