/*
 * Picks the default interaction parameter of a pair by testing cases in a fixed order and
 * returning at the first that fits, with description set on the way out. Cases that need a
 * hydrocarbon come first: sulfur compounds, water, then three gases correlated on the solubility
 * parameter difference. Hydrogen pairs and hydrocarbon-hydrocarbon pairs follow with 0, and
 * whatever is left gets 0 with the no-method text.
 */
#include "models/cubic/EstimateAPISRKBinaryKij.h"

#include <cmath>

#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/PropertyServices.h"

namespace {

constexpr const char* kNoMethod = "No Estimation Method Available - Set to Zero";

}  // namespace

double EstimateAPISRKBinaryKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                               const std::string& casJ, std::string& description, double densityI,
                               double densityJ, double boilingPointI, double boilingPointJ, double criticalTI,
                               double criticalTJ, double solubilityI, double solubilityJ)
{
    const bool hcI = tov::IsHydrocarbonFamily(familyI);
    const bool hcJ = tov::IsHydrocarbonFamily(familyJ);
    // True when one of the two compounds is the well-known compound of that row. An empty
    // looked-up CAS is refused, otherwise it would match a compound that has no CAS.
    const auto either = [&](int keyRow) {
        const std::string cas = GetKnownCompoundCAS(keyRow);
        return !cas.empty() && (casI == cas || casJ == cas);
    };
    if (hcI || hcJ) {
        // Methyl mercaptan, carbon disulfide.
        if (either(25) || either(24))
            return EstimateKijWonBaltatuWalker(familyI, casI, casJ, description, densityI, densityJ, boilingPointI,
                                               boilingPointJ, criticalTI, criticalTJ);
        if (either(0)) {
            description = "Standard Water-Hydrocarbon";
            return 0.5;
        }
        const bool nitrogen = either(12), sulfide = either(5), dioxide = either(4);
        if (nitrogen || sulfide || dioxide) {
            // A missing solubility parameter would enter as a huge difference.
            if (solubilityI == -12321.0 || solubilityJ == -12321.0) {
                description = kNoMethod;
                return 0.0;
            }
            // Only the size of the difference counts, so swapping the compounds changes nothing.
            // For D = 2 nitrogen gives 0.211 - 0.0836 - 0.04 = 0.0874, sulfide 0.0488 + 0.0178 =
            // 0.0666 and dioxide 0.0584 + 0.1294 - 0.0888 = 0.099.
            const double D = std::fabs(solubilityI - solubilityJ);
            description = "API Procedure 8D1.2";
            if (nitrogen) return 0.1055 * D - 0.0836 - 0.01 * D * D;
            if (sulfide) return 0.0244 * D + 0.0178;
            return 0.0292 * D + 0.1294 - 0.0222 * D * D;
        }
    }
    // Row 1 needs no hydrocarbon partner: it gives 0 under this text with whatever compound it is
    // paired.
    if (either(1) || (hcI && hcJ)) {
        description = "API Procedure 8D1.1";
        return 0.0;
    }
    description = kNoMethod;
    return 0.0;
}
