#pragma once
// The sulfur species S, S2 ... S8 of the Claus classes, recognised by the
// text of their "CASN" constant, and the two maps between species positions
// and package compounds. The ln phi class appends H2S as a ninth entry.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TOVPropertyPackage;

class ClausSulfurSpecies {
public:
    static constexpr int kSulfurCount = 8;
    static constexpr int kHydrogenSulfide = 8;
    static constexpr int kAbsent = -12321;

    explicit ClausSulfurSpecies(bool withHydrogenSulfide = false);

    // Rebuilds both maps from the package compounds (casIndex: the "CASN" constant).
    void Update(const TOVPropertyPackage& package, int casIndex);
    // Species position of compound i; kAbsent for no species or an i outside the last update.
    int Position(int i) const
    {
        return i >= 0 && i < static_cast<int>(positions_.size()) ? positions_[static_cast<size_t>(i)] : kAbsent;
    }
    // Package compound of species p; kAbsent when the package has none or p is outside the list.
    int Compound(int p) const
    {
        return p >= 0 && p < static_cast<int>(compounds_.size()) ? compounds_[static_cast<size_t>(p)] : kAbsent;
    }
    // True for S ... S8 (not H2S).
    bool IsSulfur(int i) const
    {
        const int p = Position(i);
        return p >= 0 && p < kSulfurCount;
    }
    // Compound count of the last update.
    int Count() const { return static_cast<int>(positions_.size()); }

    bool Done() const { return done_; }
    void Invalidate() { done_ = false; }

    // k x 32.066 for species position p (k = p + 1 atoms).
    static double MolecularWeight(int p) { return (p + 1) * 32.066; }
    static const char* Cas(int p);

private:
    int entries_;
    bool done_ = false;
    std::vector<int> compounds_;
    std::vector<int> positions_;
};

// A Claus class with the species maps: every compound notice marks the maps
// stale, and the next evaluation rebuilds them.
class ClausSpeciesProperty : public TOVProperty {
public:
    ClausSpeciesProperty(TOVPropertyPackage* package, const std::string& name, bool withHydrogenSulfide = false);

    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

protected:
    // True when the state counters moved or the maps are stale; the stamps are refreshed either way.
    bool Stale()
    {
        const bool listChanged = !species_.Done();
        return RefreshStateStamps() || listChanged;
    }

    ClausSulfurSpecies species_;
};
