/*
 * Chooses the default interaction parameter from family and CAS, returning at the first case that
 * fits. Pairs without a hydrocarbon leave at once with 0, so the CAS tests below them can assume
 * at least one. Densities, boiling points and critical temperatures matter only to the sulfur
 * correlation.
 */
#include "models/cubic/EstimateSRKBinaryKij.h"

#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/PropertyServices.h"

double EstimateSRKBinaryKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                            const std::string& casJ, std::string& description, double densityI, double densityJ,
                            double boilingPointI, double boilingPointJ, double criticalTI, double criticalTJ)
{
    if (!tov::IsHydrocarbonFamily(familyI) && !tov::IsHydrocarbonFamily(familyJ)) {
        description = "No Estimation Method Available - Set to Zero";
        return 0.0;
    }
    // An empty looked-up CAS counts as no match, so compounds lacking a CAS are not taken for a
    // key compound.
    const auto either = [&](int keyRow) {
        const std::string cas = GetKnownCompoundCAS(keyRow);
        return !cas.empty() && (casI == cas || casJ == cas);
    };
    // Hydrogen sulfide, methyl mercaptan, carbon disulfide.
    if (either(5) || either(25) || either(24))
        return EstimateKijWonBaltatuWalker(familyI, casI, casJ, description, densityI, densityJ, boilingPointI,
                                           boilingPointJ, criticalTI, criticalTJ);
    if (either(0)) {
        description = "Standard Water-Hydrocarbon";
        return 0.5;
    }
    description = "No Estimation Method Available - Set to Zero";
    return 0.0;
}
