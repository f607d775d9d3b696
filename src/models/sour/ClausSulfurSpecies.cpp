/*
 * Matches package compounds to sulfur species by exact CAS text and keeps the map in both
 * directions. The compound notices only mark the maps stale; they are rebuilt when Update is next
 * called, so a position read between a notice and that call still describes the old list.
 */
#include "models/sour/ClausSulfurSpecies.h"

#include "properties/framework/TOVPropertyPackage.h"

namespace {

// The seven molecules carry their CAS numbers without dashes.
constexpr const char* kCas[] = {"7704-34-9", "23550450", "12597034", "19269853", "12597103",
                                "13798237",  "21459041", "10544500", "7783-06-4"};

}  // namespace

// Without H2S the list has eight entries, so Update does not look for the ninth CAS number and an
// H2S compound stays kAbsent.
ClausSulfurSpecies::ClausSulfurSpecies(bool withHydrogenSulfide)
    : entries_(withHydrogenSulfide ? kSulfurCount + 1 : kSulfurCount),
      compounds_(static_cast<size_t>(entries_), kAbsent)
{
}

const char* ClausSulfurSpecies::Cas(int p) { return p >= 0 && p <= kHydrogenSulfide ? kCas[p] : ""; }

// Both maps are cleared first, so species that left the package do not linger. If two compounds
// carry the same CAS number, both get the species position, but the species points to the later
// compound.
void ClausSulfurSpecies::Update(const TOVPropertyPackage& package, int casIndex)
{
    const int n = package.GetCompoundCount();
    positions_.assign(static_cast<size_t>(n > 0 ? n : 0), kAbsent);
    compounds_.assign(static_cast<size_t>(entries_), kAbsent);
    for (int b = 0; b < n; ++b) {
        const std::string& cas = package.CompoundStringValue(casIndex, b);
        for (int p = 0; p < entries_; ++p)
            if (cas == kCas[p]) {
                compounds_[static_cast<size_t>(p)] = b;
                positions_[static_cast<size_t>(b)] = p;
                break;
            }
    }
    done_ = true;
}

ClausSpeciesProperty::ClausSpeciesProperty(TOVPropertyPackage* package, const std::string& name,
                                           bool withHydrogenSulfide)
    : TOVProperty(package, name), species_(withHydrogenSulfide)
{
}

void ClausSpeciesProperty::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    species_.Invalidate();
}

void ClausSpeciesProperty::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    species_.Invalidate();
}

void ClausSpeciesProperty::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    species_.Invalidate();
}

void ClausSpeciesProperty::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    species_.Invalidate();
}
