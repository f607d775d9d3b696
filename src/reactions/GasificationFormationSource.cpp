// The species database is the gasification formation data's source: the
// models layer below cannot read it, so this layer installs a reader of it.
#include <algorithm>
#include <vector>

#include "models/idealgas/GasificationFormationData.h"
#include "reactions/G2Database.h"

namespace {

// Replaces out with one record per database component, in database order. Formation records carry
// the CAS text without the resolved component index.
void FillFromSpeciesDatabase(std::vector<GasificationComponent>& out)
{
    // The text is parsed on the first call only.
    static const G2Database database = [] {
        G2Database d;
        G2Database::Read(d);
        return d;
    }();
    out.clear();
    for (const G2Component& c : database.components) {
        GasificationComponent g;
        g.name = c.name;
        g.cas = c.cas;
        for (size_t p = 0; p < c.enthalpyPhases.size(); ++p) {
            const auto& hp = c.enthalpyPhases[p];
            GasificationPhase phase;
            phase.name = hp.name;
            phase.kind = hp.state;
            phase.density = hp.density;
            for (size_t r = 0; r < hp.ranges.size(); ++r) {
                GasificationRange range;
                // Stops at 14 because c[14] and c[15] are the temperature limits.
                std::copy(hp.ranges[r].c, hp.ranges[r].c + 14, range.h);
                range.Tmin = hp.ranges[r].Tmin();
                range.Tmax = hp.ranges[r].Tmax();
                // The Gibbs twin is found by the same phase and range indices; without one, g
                // keeps its initial values. The limits come from the enthalpy range either way.
                if (p < c.gibbsPhases.size() && r < c.gibbsPhases[p].ranges.size())
                    std::copy(c.gibbsPhases[p].ranges[r].c, c.gibbsPhases[p].ranges[r].c + 15, range.g);
                phase.ranges.push_back(range);
            }
            g.phases.push_back(std::move(phase));
        }
        for (const G2FormationEntry& e : c.formation) {
            GasificationFormationRecord record;
            record.cas = e.cas;
            record.kind = e.state;
            record.coefficient = e.coefficient;
            g.formation.push_back(std::move(record));
        }
        out.push_back(std::move(g));
    }
}

// The comma expression makes the install call part of a static initializer, so no other code has
// to make it.
const bool kInstalled = (SetGasificationFormationSource(&FillFromSpeciesDatabase), true);

}  // namespace
