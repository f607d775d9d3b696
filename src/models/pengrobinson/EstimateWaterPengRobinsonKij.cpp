/*
 * Chooses default interaction parameters for the water variant of the Peng-Robinson model.
 * EstimateWaterPengRobinsonKij passes its rule through the shared missing-constant check, and the
 * rule tries its own rows before handing a mixed pair to EstimateOneHydrocarbonKij. That order is
 * what lets its hydrogen, sulfur and HF choices override the standard ones. Pairs that match
 * nothing keep zero parameters and a default text.
 */
#include "models/pengrobinson/EstimateWaterPengRobinsonKij.h"

#include <cmath>

#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/PropertyServices.h"

namespace {

void EstimateWaterKijFromFigures(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                                 const std::string& casJ, std::string& method, double& k0, double& k1, double& k2,
                                 double densityI, double densityJ, double boilingPointI, double boilingPointJ,
                                 double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                                 double criticalVolumeJ, double acentricI, double acentricJ, double criticalTI,
                                 double criticalTJ)
{
    // Several exits below set just the text, or the text and k0, and count on these zeros for the
    // rest.
    k0 = k1 = k2 = 0.0;
    const bool hcI = tov::IsHydrocarbonFamily(familyI);
    const bool hcJ = tov::IsHydrocarbonFamily(familyJ);
    if (hcI && hcJ) {
        k0 = EstimateKijGao(criticalTI, criticalTJ, method);
        return;
    }
    const auto is = [&](const std::string& cas) { return tov::PairHasCas(casI, casJ, cas); };
    // Tested ahead of the mixed-pair block, so it does not depend on how the two families are
    // classed. At 300 K, k is 0.645 - 109.494 / 300, about 0.280.
    if (is("124-38-9") && is("56-81-5")) {
        k0 = 0.645002;
        k1 = -109.494;
        method = "Halvorn Group Estimation Method for carbon dioxide and glycerol";
        return;
    }
    if (hcI != hcJ) {
        // The family's own rows come first: hydrogen takes no k, every sulfur
        // compound the Won-Baltatu-Walker estimate, mercury its own row and
        // HF none; the rest are the standard rows for one hydrocarbon.
        if (is(GetKnownCompoundCAS(1))) {
            // Leaves k at zero. Without this early return the standard row would supply -0.892648
            // + 392.198 / T.
            method = "Standard Hydrogen-Hydrocarbon";
            return;
        }
        if (is("107-03-9") || is("75-08-1") || is("75-33-2") || is("75-66-1") || is("75-18-3")) {
            k0 = EstimateKijWonBaltatuWalker(familyI, casI, casJ, method, densityI, densityJ, boilingPointI,
                                             boilingPointJ, criticalTI, criticalTJ);
            return;
        }
        if (is("7439-97-6")) {
            // Uses the hydrocarbon's molecular weight, which must be positive. Weight 44 gives
            // about 0.167 and 100 about -0.012, with the sign changing near 95.
            k0 = 0.9909 - 0.2177 * std::log(hcI ? molecularWeightI : molecularWeightJ);
            method = "Halvorn Group Estimation Method for Mercury / Hydrocarbon systems";
            return;
        }
        // HF is kept out because the shared rows would give it 0.332; it drops to the default text
        // instead. The call is also skipped for HF by short circuit, so nothing is written to
        // method.
        if (!is("7664-39-3") &&
            EstimateOneHydrocarbonKij(familyI, familyJ, casI, casJ, method, k0, k1, k2, densityI, densityJ,
                                      boilingPointI, boilingPointJ, molecularWeightI, molecularWeightJ,
                                      criticalVolumeI, criticalVolumeJ, acentricI, acentricJ, criticalTI, criticalTJ))
            return;
        // Reached when the shared rows returned false, which leaves the parameters at zero and the
        // text unset.
        if (is("7440-37-1")) {
            k0 = EstimateKijArgonHydrocarbon(hcI ? boilingPointI : boilingPointJ, hcI ? densityI : densityJ, method);
            return;
        }
    }
    // Serves pairs without a hydrocarbon as well as mixed pairs whose partner has no row.
    method = "Set to zero by default - no available estimation method.";
}

}  // namespace

// Wraps the rule so that an estimate which read a missing constant comes back as zero with a text
// saying so. Constants the chosen row does not read may be missing without effect.
void EstimateWaterPengRobinsonKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                                  const std::string& casJ, std::string& method, double& k0, double& k1, double& k2,
                                  double densityI, double densityJ, double boilingPointI, double boilingPointJ,
                                  double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                                  double criticalVolumeJ, double acentricI, double acentricJ, double criticalTI,
                                  double criticalTJ)
{
    EstimateKijFromPresentFigures(&EstimateWaterKijFromFigures, familyI, familyJ, casI, casJ, method, k0, k1, k2,
                                  densityI, densityJ, boilingPointI, boilingPointJ, molecularWeightI,
                                  molecularWeightJ, criticalVolumeI, criticalVolumeJ, acentricI, acentricJ,
                                  criticalTI, criticalTJ);
}
