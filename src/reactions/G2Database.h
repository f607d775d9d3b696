#pragma once
// The built-in species database of formation reactions and phase-wise
// enthalpy and Gibbs-energy ranges (J/mol, K), read from its compiled text.
// The gasification classes read it when they bind and evaluate its ranges.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct G2EnthalpyRange {
    double c[16] = {};  // c0 .. c13, Tmin, Tmax
    double Tmin() const { return c[14]; }
    double Tmax() const { return c[15]; }
    // H(T) = c0 + c1 T + ... + c5 T^5 + c6 T^7 + c7/T + c8 ln T + c9 T^0.5
    //        + c10 T^1.5 + c11/T^2 + c12/T^3 + c13/T^9
    double Evaluate(double T) const;
};

struct G2GibbsRange {
    double c[17] = {};  // c0 .. c14, Tmin, Tmax
    double Tmin() const { return c[15]; }
    double Tmax() const { return c[16]; }
    // The enthalpy terms with c11 T ln T before 1/T^2.
    double Evaluate(double T) const;
};

template <class Range>
struct G2Phase {
    std::string name;
    int state = -12321;  // 0 gas, 1 liquid, 2 solid
    double density = -12321.0;
    std::vector<Range> ranges;
    int lowestIndex = -1, highestIndex = -1;
    double lowestTmin = 1e38, highestTmax = -1e38;

    // The ranges with the lowest Tmin and the highest Tmax (the first wins ties).
    void FindRangeExtents();
};

struct G2FormationEntry {
    std::string cas;
    double coefficient = -12321.0;
    int state = -12321;
    int component = -12321;
};

struct G2Component {
    std::string name, cas, source;
    bool flag = false;  // only the word "Y" reads true
    std::vector<G2FormationEntry> formation;
    std::vector<G2Phase<G2EnthalpyRange>> enthalpyPhases;
    std::vector<G2Phase<G2GibbsRange>> gibbsPhases;  // twin of the same index
    double curveStartTemperature = -12321.0;
    bool hasFormationCurve = false;
};

// The gasification model's per-compound curve building; it builds nothing
// until that model exists.
void BuildG2FormationCurves(G2Component& component);

class G2Database {
public:
    int version = 0;
    std::vector<G2Component> components;
    int componentCount = 0;

    // Reads the built-in text into database and returns it.
    static G2Database& Read(G2Database& database);
    // Reads any text of the same form.
    static G2Database& ReadText(G2Database& database, std::string_view text);
    // The built-in text.
    static std::string_view BuiltInText();
};
