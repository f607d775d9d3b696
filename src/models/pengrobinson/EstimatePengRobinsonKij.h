#pragma once
// Default Peng-Robinson interaction parameters k_ij(T) = k0 + k1/T + k2 ln T
// for a compound pair, with the text naming the method used.
#include <cmath>
#include <string>

inline constexpr char kNoEstimateWithoutAFigure[] =
    "No Estimation: a constant the correlation needs is missing - Set to Zero";

// Runs estimate(figures, method, k0, k1, k2) over the compound figures a pair
// estimate may read. A correlation that read one a compound lacks gives no
// estimate (zero, with the method text saying so): when a figure is the
// missing marker, the same call with the markers moved, once below and once
// above every real figure (a clamp of one side alone would hide it), tells
// whether it did.
template <class Estimate>
void EstimateUnlessAFigureIsMissing(double* figures, int count, std::string& method, double& k0, double& k1,
                                    double& k2, Estimate&& estimate)
{
    estimate(static_cast<const double*>(figures), method, k0, k1, k2);
    bool lacking = false;
    for (int k = 0; k < count; ++k) lacking = lacking || figures[k] == -12321.0;
    if (!lacking) return;
    bool moved = !std::isfinite(k0) || !std::isfinite(k1) || !std::isfinite(k2);
    double last = -12321.0;
    for (const double stand : {-99999.0, 99999.0}) {
        for (int k = 0; k < count; ++k)
            if (figures[k] == last) figures[k] = stand;
        last = stand;
        std::string other;
        double a = 0.0, b = 0.0, c = 0.0;
        estimate(static_cast<const double*>(figures), other, a, b, c);
        moved = moved || a != k0 || b != k1 || c != k2;
    }
    if (!moved) return;
    k0 = k1 = k2 = 0.0;
    method = kNoEstimateWithoutAFigure;
}

// A pair rule of the Peng-Robinson estimators: the method text and k0, k1, k2
// from the two compounds' families, CAS numbers and figures. The estimators
// below are declared with this type.
using PengRobinsonKijEstimate = void(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                                     const std::string& casJ, std::string& method, double& k0, double& k1,
                                     double& k2, double densityI, double densityJ, double boilingPointI,
                                     double boilingPointJ, double molecularWeightI, double molecularWeightJ,
                                     double criticalVolumeI, double criticalVolumeJ, double acentricI,
                                     double acentricJ, double criticalTI, double criticalTJ);
using PengRobinsonKijRule = PengRobinsonKijEstimate*;

// The rule through EstimateUnlessAFigureIsMissing over its twelve figures.
void EstimateKijFromPresentFigures(PengRobinsonKijRule rule, const std::string& familyI, const std::string& familyJ,
                                   const std::string& casI, const std::string& casJ, std::string& method, double& k0,
                                   double& k1, double& k2, double densityI, double densityJ, double boilingPointI,
                                   double boilingPointJ, double molecularWeightI, double molecularWeightJ,
                                   double criticalVolumeI, double criticalVolumeJ, double acentricI,
                                   double acentricJ, double criticalTI, double criticalTJ);

class CubicZFactor;

// The rule for the pair (i, j) of z's compounds, read from its constant rows,
// into k[0], k[1], k[2].
void EstimateKijFromRows(PengRobinsonKijRule rule, const CubicZFactor& z, int i, int j, double k[3],
                         std::string& method);

PengRobinsonKijEstimate EstimatePengRobinsonKij;

double EstimateKijNishiumiAraiTakeuchi(const std::string& familyI, const std::string& familyJ,
                                       const std::string& casI, const std::string& casJ, std::string& method,
                                       double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                                       double criticalVolumeJ, double acentricI, double acentricJ);

double EstimateKijWonBaltatuWalker(const std::string& familyI, const std::string& casI, const std::string& casJ,
                                   std::string& method, double densityI, double densityJ, double boilingPointI,
                                   double boilingPointJ, double criticalTI, double criticalTJ);

// The rules for a pair of which exactly one is a hydrocarbon and the other a
// light gas, water, a glycol, methanol or HF; false, leaving the method
// text, when the partner is none of these.
bool EstimateOneHydrocarbonKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                               const std::string& casJ, std::string& method, double& k0, double& k1, double& k2,
                               double densityI, double densityJ, double boilingPointI, double boilingPointJ,
                               double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                               double criticalVolumeJ, double acentricI, double acentricJ, double criticalTI,
                               double criticalTJ);

// The argon row from the hydrocarbon's boiling point and density (its Watson
// factor held to 8..19.6).
double EstimateKijArgonHydrocarbon(double boilingPoint, double density, std::string& method);

// 1 - (2 sqrt(Tc_i Tc_j) / (Tc_i + Tc_j))^0.27 for two hydrocarbons, "Gao et al. Method".
double EstimateKijGao(double criticalTI, double criticalTJ, std::string& method);
