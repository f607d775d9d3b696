#pragma once
// One cut (pseudo-component) of an assay: its shares of the assay, its
// characterising constants, the coefficients of its temperature
// correlations and open lists of named extra properties. It writes itself
// into and reads itself back from the tagged word text of assays (the
// enclosing assay frames it with "BeginCmp" / "EndCmp").
#include <string>
#include <utility>
#include <vector>

class WordTokenizer;

class KYROilCut {
public:
    using NamedTexts = std::vector<std::pair<std::string, std::string>>;

    KYROilCut();
    ~KYROilCut();
    KYROilCut(const KYROilCut&) = default;
    KYROilCut& operator=(const KYROilCut&) = default;

    std::string Store() const;
    // Reads up to "EndCmp" (consumed) or the end of the text.
    void Recall(WordTokenizer& reader);

    // rackettA * rackettB^-(1 - T/rackettTc)^rackettN; rackettA at or above
    // Tc; -12321 while the Rackett fields are not set.
    double LiquidDensityAt(double T) const;
    // A + B T + C T^2 with the coefficients times a, b, c inside [liqtconTmin,
    // liqtconTmax], continued along the tangent outside; never negative.
    double LiquidThermalConductivity(double T, double a, double b, double c) const;
    // cpa + cpb T + cpc T^2 + cpd T^3 + cpe T^4.
    double IdealGasHeatCapacityAt(double T) const;

    bool operator==(const KYROilCut& other) const;

    std::string name;
    std::string family;
    std::string formula;
    double xmol = -12321.0;
    double xweight = -12321.0;
    double xvolume = -12321.0;
    double nbp = -12321.0;
    double ld60 = -12321.0;
    double ld25 = -12321.0;
    double mw = -12321.0;
    double tc = -12321.0;
    double pc = -12321.0;
    double vc = -12321.0;
    double w = -12321.0;
    double cpa = -12321.0, cpb = -12321.0, cpc = -12321.0, cpd = -12321.0, cpe = -12321.0;
    double cptmin = -12321.0, cptmax = -12321.0;
    double visca = -12321.0, viscb = -12321.0, viscc = -12321.0, viscd = -12321.0;
    double visctmin = -12321.0, visctmax = -12321.0;
    double rackettA = -12321.0, rackettB = -12321.0, rackettN = -12321.0, rackettTc = -12321.0;
    double rackettTmin = -12321.0, rackettTmax = -12321.0;
    double liqtconA = -12321.0, liqtconB = -12321.0, liqtconC = -12321.0;
    double liqtconTmin = -12321.0, liqtconTmax = -12321.0;
    int liqtconEq = 100;
    double surtenA = -12321.0, surtenB = -12321.0, surtenN = -12321.0;
    double surtenTmin = -12321.0, surtenTmax = -12321.0;
    NamedTexts stringProperties;
    NamedTexts longProperties;
    NamedTexts doubleProperties;
};
