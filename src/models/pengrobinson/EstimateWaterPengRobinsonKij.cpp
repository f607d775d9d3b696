#include "models/pengrobinson/EstimateWaterPengRobinsonKij.h"

#include <algorithm>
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
    k0 = k1 = k2 = 0.0;
    const bool hcI = tov::IsHydrocarbonFamily(familyI);
    const bool hcJ = tov::IsHydrocarbonFamily(familyJ);
    if (hcI && hcJ) {
        k0 = EstimateKijGao(criticalTI, criticalTJ, method);
        return;
    }
    const auto is = [&](const std::string& cas) { return tov::PairHasCas(casI, casJ, cas); };
    if (is("124-38-9") && is("56-81-5")) {
        k0 = 0.645002;
        k1 = -109.494;
        method = "Halvorn Group Estimation Method for carbon dioxide and glycerol";
        return;
    }
    if (hcI != hcJ) {
        const double density = hcI ? densityI : densityJ;
        const double tb = hcI ? boilingPointI : boilingPointJ;
        const double mw = hcI ? molecularWeightI : molecularWeightJ;
        const double K = std::cbrt(1.8 * tb) / (density / 999.022);
        const bool aromatic = tov::IsAromaticFamily(familyI) || tov::IsAromaticFamily(familyJ);
        const bool naphthene = tov::IsNaphtheneFamily(familyI) || tov::IsNaphtheneFamily(familyJ);
        const auto nat = [&] {
            return EstimateKijNishiumiAraiTakeuchi(familyI, familyJ, casI, casJ, method, molecularWeightI,
                                                   molecularWeightJ, criticalVolumeI, criticalVolumeJ, acentricI,
                                                   acentricJ);
        };
        const auto wbw = [&] {
            return EstimateKijWonBaltatuWalker(familyI, casI, casJ, method, densityI, densityJ, boilingPointI,
                                               boilingPointJ, criticalTI, criticalTJ);
        };
        if (is(GetKnownCompoundCAS(4)) || is(GetKnownCompoundCAS(12))) {
            k0 = nat();
            return;
        }
        if (is(GetKnownCompoundCAS(5)) || is(GetKnownCompoundCAS(25)) || is("107-03-9") || is("75-08-1") ||
            is("75-33-2") || is("75-66-1") || is("75-18-3") || is(GetKnownCompoundCAS(24))) {
            k0 = wbw();
            return;
        }
        if (is(GetKnownCompoundCAS(0))) {
            k0 = 0.0435176 * std::min(K, 15.0) - 0.0968428;
            method = "Standard Water-Hydrocarbon";
            return;
        }
        if (is(GetKnownCompoundCAS(1))) {
            method = "Standard Hydrogen-Hydrocarbon";
            return;
        }
        if (is(GetKnownCompoundCAS(26))) {
            k0 = aromatic ? -0.015 : naphthene ? 0.22 : 0.097;
            method = "Halvorn Group Estimation Method for EG / Hydrocarbon systems";
            return;
        }
        if (is(GetKnownCompoundCAS(27))) {
            k0 = aromatic ? 0.021 : 0.134;
            method = "Halvorn Group Estimation Method for DEG / Hydrocarbon systems";
            return;
        }
        if (is(GetKnownCompoundCAS(28))) {
            k0 = aromatic ? 0.056 : mw < 86.17536 ? 0.2226 - 0.0018 * mw : 0.067484352;
            method = "Halvorn Group Estimation Method for TEG / Hydrocarbon systems";
            return;
        }
        if (is(GetKnownCompoundCAS(2))) {
            method = "Standard Helium-Hydrocarbon";
            return;
        }
        if (is(GetKnownCompoundCAS(6))) {
            k0 = aromatic ? 0.149822 : naphthene ? 0.299029 : 0.307138;
            method = "Halvorn Group Estimation Method for Methanol / Hydrocarbon systems";
            return;
        }
        if (is("7439-97-6")) {
            k0 = 0.9909 - 0.2177 * std::log(mw);
            method = "Halvorn Group Estimation Method for Mercury / Hydrocarbon systems";
            return;
        }
        if (is("7440-37-1")) {
            const double Kp = std::clamp(K, 8.0, 19.6);
            k0 = 89.633 * std::pow(Kp, -2.631);
            method = "Halvorn Group Estimation Method for Argon / Hydrocarbon systems";
            return;
        }
    }
    method = "Set to zero by default - no available estimation method.";
}

}  // namespace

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
