/*
 * Estimates the interaction parameters k0, k1 and k2 of a compound pair and a text naming the
 * source of the figures. EstimateKijPhysicalSolvent packs the numeric figures of both compounds
 * into one array and passes them through the missing-figure helper to
 * EstimateSolventKijFromFigures. That function tries the rules in a fixed order, from hydrocarbon
 * pairs to the solvent tables, and the first that applies decides. In the tables a row for the
 * partner wins over the solvent's fallback. Apart from constant tables there is no shared state.
 */
#include "models/sour/EstimateKijPhysicalSolvent.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "models/activity/TovNRTLLnFugCoef.h"
#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/PropertyServices.h"

namespace {

constexpr char kNoMethod[] = "No Estimation Method Available - Set to Zero";
// Only the start of the text: the pair's label is appended to it, so a result must not be left
// with this prefix alone.
constexpr char kGroup[] = "Halvorn Group Estimation Method for ";

// One partner of a solvent: its name, CAS number, k0 and k1 (k2 is 0).
struct SolventRow {
    // The name goes into the method text only; the match is made on cas, character for character.
    const char* name;
    const char* cas;
    double k0, k1;
};

// The solvent tables, as published with the model. Three rows of the
// tetraethylene glycol dimethyl ether table (neon, sulfur dioxide, hydrogen
// sulfide) were keyed by database numbers; they carry the CAS numbers here
// so that they match. The hydrogen sulfide / propylene carbonate row keeps
// k1 = 0.
const SolventRow kPegdme[] = {
    {"Nitrogen", "7727-37-9", 0.11176, 0.0},         {"Carbon Dioxide", "124-38-9", -0.05295, 0.0},
    {"Hydrogen Sulfide", "7783-06-4", -0.208, 0.0},  {"Water", "7732-18-5", -0.3, 0.0},
    {"Sulfur Dioxide", "7446-09-5", 0.0201884, 0.0}, {"Hydrogen", "1333-74-0", -0.63, 0.0},
    {"Carbon Monoxide", "630-08-0", 0.005, 0.0},     {"Ethylene", "74-85-1", -0.02, 0.0},
    {"Ethane", "74-84-0", 0.075, 0.0},               {"Propane", "74-98-6", 0.13, 0.0},
    {"Isobutane", "75-28-5", 0.14, 0.0},             {"n-Butane", "106-97-8", 0.16, 0.0},
    {"Carbonyl Sulfide", "463-58-1", -0.015, 0.0},   {"Isopentane", "78-78-4", 0.125, 0.0},
    {"Acetylene", "74-86-2", -0.23, 0.0},            {"Ammonia", "7664-41-7", -0.035, 0.0},
    {"n-Pentane", "109-66-0", 0.115, 0.0},           {"n-Hexane", "110-54-3", 0.079, 0.0},
    {"Methyl Mercaptan", "74-93-1", 0.136, 0.0},     {"n-Heptane", "142-82-5", 0.066, 0.0},
    {"Carbon Sulfide", "75-15-0", 0.063, 0.0},       {"Benzene", "71-43-2", 0.1, 0.0},
    {"Thiophene", "110-02-1", 0.11, 0.0},            {"Hydrogen Cyanide", "74-90-8", 0.13, 0.0},
};

// A row of zeros still counts as a match: n-hexane gets k0 = 0 here, not the 0.27 that a
// hydrocarbon without a row receives.
const SolventRow kPropyleneCarbonate[] = {
    {"Carbon Dioxide", "124-38-9", -0.0546, 20.4428},
    {"Hydrogen Sulfide", "7783-06-4", -0.0536, 0.0},
    {"Sulfur Dioxide", "7446-09-5", 0.326862, -14.7229},
    {"Hydrogen", "1333-74-0", 0.23, 0.0},
    {"Nitrogen", "7727-37-9", 0.235, 0.0},
    {"Oxygen", "7782-44-7", 0.21, 0.0},
    {"Carbon Monoxide", "630-08-0", 0.01, 0.0},
    {"Methane", "74-82-8", 0.16, 0.0},
    {"Ethane", "74-84-0", 0.14, 0.0},
    {"Ethylene", "74-85-1", 0.04, 0.0},
    {"Propane", "74-98-6", 0.11, 0.0},
    {"i-Butane", "75-28-5", 0.067, 0.0},
    {"n-Butane", "106-97-8", 0.077, 0.0},
    {"COS", "463-58-1", 0.08, 0.0},
    {"i-Pentane", "78-78-4", 0.05, 0.0},
    {"Acetylene", "74-86-2", -0.1, 0.0},
    {"n-Pentane", "109-66-0", 0.045, 0.0},
    {"Nitrogen Dioxide", "10102-44-0", 0.14, 0.0},
    {"n-Hexane", "110-54-3", 0.0, 0.0},
    {"2,4-Dimethyl Pentane", "108-08-7", -0.028, 0.0},
    {"Methyl Mercaptan", "74-93-1", 0.055, 0.0},
    {"n-Heptane", "142-82-5", -0.0245, 0.0},
    {"Carbon Sulfide", "75-15-0", 0.11, 0.0},
    {"Cyclohexane", "110-82-7", 0.0335, 0.0},
    {"n-Octane", "111-65-9", -0.03, 0.0},
    {"Benzene", "71-43-2", 0.08, 0.0},
    {"n-Decane", "124-18-5", -0.05, 0.0},
    {"Water", "7732-18-5", -0.115, 0.0},
};

const SolventRow kNfm[] = {
    {"cis-2-butene", "590-18-1", 0.114063, 0.0},     {"Cumene", "98-82-8", -0.0046875, 0.0},
    {"m-Xylene", "108-38-3", 0.0414062, 0.0},        {"o-Xylene", "95-47-6", 0.0414062, 0.0},
    {"p-Xylene", "106-42-3", 0.0414062, 0.0},        {"1,3-butadiene", "106-99-0", 0.065625, 0.0},
    {"Carbon Dioxide", "124-38-9", 0.134325, -28.2543}, {"Hydrogen Sulfide", "7783-06-4", -0.0167094, -6.50684},
};

// A hydrocarbon missing here gets the constant 0.0972 from the solvent's entry, while another
// missing partner ends with no method.
const SolventRow kNmp[] = {
    {"Carbon Dioxide", "124-38-9", -0.0295826, 8.29783},
    {"Hydrogen Sulfide", "7783-06-4", -0.307, 80.0},
    {"Sulfur Dioxide", "7446-09-5", -0.290625, 0.0},
    {"Carbonyl Sulfide", "463-58-1", 0.068, 0.0},
    {"Methyl Mercaptan", "74-93-1", 0.048, 0.0},
    {"Ethyl Mercaptan", "75-08-1", 0.05, 0.0},
    {"Dimethyl Sulfide", "75-18-3", 0.017, 0.0},
    {"Methane", "74-82-8", 0.12, 0.0},
    {"Ethane", "74-84-0", 0.105, 0.0},
    {"Propane", "74-98-6", 0.1, 0.0},
    {"Isobutane", "75-28-5", 0.076, 0.0},
    {"n-Butane", "106-97-8", 0.085, 0.0},
    {"Hydrogen", "1333-74-0", 0.4, 0.0},
    {"Oxygen", "7782-44-7", 0.16, 0.0},
    {"Carbon Monoxide", "630-08-0", 0.06, 0.0},
    {"Ethylene", "74-85-1", -0.005, 0.0},
    {"Acetylene", "74-86-2", -0.23, 0.0},
    {"n-Hexane", "110-54-3", 0.03, 0.0},
    {"Water", "7732-18-5", -0.159375, 0.0},
};

// Two entries of kSolvents point to this table, so a change to a row affects both solvents.
// Neither has a fallback: a partner without a row gets zeros and the no-method text.
const SolventRow kGenosorb300[] = {
    {"Methane", "74-82-8", 0.22, 0.0},         {"Ethane", "74-84-0", 0.117, 0.0},
    {"Ethylene", "74-85-1", 0.01, 0.0},        {"Acetylene", "74-86-2", -0.28, 0.0},
    {"Propane", "74-98-6", 0.14, 0.0},         {"n-Butane", "106-97-8", 0.16, 0.0},
    {"n-Pentane", "109-66-0", 0.155, 0.0},     {"i-Pentane", "78-78-4", 0.165, 0.0},
    {"n-Hexane", "110-54-3", 0.105, 0.0},      {"Benzene", "71-43-2", 0.047, 0.0},
    {"n-Heptane", "142-82-5", 0.08, 0.0},      {"Thiophene", "110-02-1", 0.035, 0.0},
    {"Methyl Mercaptan", "74-93-1", -0.013, 0.0}, {"Oxygen", "7782-44-7", 0.1, 0.0},
    {"Carbon Monoxide", "630-08-0", 0.25, 0.0}, {"Carbon Dioxide", "124-38-9", -0.075, 0.0},
    {"COS", "463-58-1", 0.025, 0.0},           {"CS2", "75-15-0", 0.14, 0.0},
    {"H2", "1333-74-0", 0.75, 0.0},            {"HCN", "74-90-8", 0.15, 0.0},
    {"H2S", "7783-06-4", -0.22, 0.0},          {"NH3", "7664-41-7", -0.11, 0.0},
    {"SO2", "7446-09-5", -0.35, 0.0},
};

// The CS2 row holds k0 = 0, yet it is not idle: it makes the method text name the pair, where a
// missing row would report that no method is available.
const SolventRow kGenosorb1843[] = {
    {"H2", "1333-74-0", 0.4, 0.0},             {"Oxygen", "7782-44-7", 0.23, 0.0},
    {"Methane", "74-82-8", 0.07, 0.0},         {"Acetylene", "74-86-2", -0.2, 0.0},
    {"Ethylene", "74-85-1", -0.03, 0.0},       {"Ethane", "74-84-0", 0.027, 0.0},
    {"Propane", "74-98-6", 0.044, 0.0},        {"n-Butane", "106-97-8", 0.09, 0.0},
    {"Methyl Mercaptan", "74-93-1", -0.013, 0.0}, {"CS2", "75-15-0", 0.0, 0.0},
    {"Carbon Monoxide", "630-08-0", 0.25, 0.0}, {"Carbon Dioxide", "124-38-9", -0.05, 0.0},
    {"H2S", "7783-06-4", -0.16, 0.0},          {"SO2", "7446-09-5", -0.01, 0.0},
    {"NH3", "7664-41-7", 0.07, 0.0},           {"NO2", "10102-44-0", 0.31, 0.0},
};

// A hydrocarbon without a row takes its k0 from a cubic in the acentric factor, so adding a row
// here replaces that estimate for the compound.
const SolventRow kCoastalAgr[] = {
    {"Water", "7732-18-5", 0.0403426, -44.1683},
    {"Hydrogen", "1333-74-0", -0.602344, 0.0},
    {"Nitrogen", "7727-37-9", -0.314375, 0.0},
    {"Carbon Monoxide", "630-08-0", -0.355781, 0.0},
    {"Methane", "74-82-8", -0.140547, 0.0},
    {"Ethane", "74-84-0", -0.0604687, 0.0},
    {"Ethylene", "74-85-1", -0.137344, 0.0},
    {"Carbon Dioxide", "124-38-9", -0.290652, 57.9155},
    {"Propane", "74-98-6", -0.0264062, 0.0},
    {"Isobutane", "75-28-5", -0.0205469, 0.0},
    {"n-Butane", "106-97-8", 0.00195313, 0.0},
    {"Carbonyl Sulfide", "463-58-1", -0.04, 0.0},
    {"Isopentane", "78-78-4", -0.00171875, 0.0},
    {"Acetylene", "74-86-2", -0.278672, 0.0},
    {"Ammonia", "7664-41-7", -0.0460156, 0.0},
    {"n-Pentane", "109-66-0", 0.0034375, 0.0},
    {"Hydrogen Sulfide", "7783-06-4", -0.298841, 40.1346},
    {"n-Hexane", "110-54-3", 0.0039875, 0.0},
    {"Methyl Mercaptan", "74-93-1", -0.0285156, 0.0},
    {"n-Heptane", "142-82-5", 0.000234375, 0.0},
    {"Carbon Disulfide", "75-15-0", 0.0726563, 0.0},
    {"Sulfur Dioxide", "7446-09-5", -0.125133, -39.6244},
    {"Benzene", "71-43-2", -0.0326562, 0.0},
    {"Hydrogen Cyanide", "74-90-8", -0.282187, 0.0},
    {"Ethyl Mercaptan", "75-08-1", -0.0179687, 0.0},
    {"n-Propyl Mercaptan", "107-03-9", 0.00890625, 0.0},
    {"Methanol", "67-56-1", -0.158693, 47.5973},
};

// Rows for hydrocarbons such as n-octane take the place of the acentric-factor polynomial, which
// serves only those not listed.
const SolventRow kTetraglyme[] = {
    {"Water", "7732-18-5", -0.20952, -28.013},
    {"Helium-4", "7440-59-7", 2.13096, 0.0},
    {"Neon", "7440-01-9", 1.65195, 0.0},
    {"Argon", "7440-37-1", 0.236035, 0.0},
    {"Krypton", "7439-90-9", 0.121191, 0.0},
    {"Xenon", "7440-63-3", 0.0600586, 0.0},
    {"Hydrogen", "1333-74-0", 0.398633, 0.0},
    {"Nitrogen", "7727-37-9", 0.285449, 0.0},
    {"Methane", "74-82-8", 0.115137, 0.0},
    {"Ethane", "74-84-0", 0.0885742, 0.0},
    {"Propane", "74-98-6", 0.0797852, 0.0},
    {"n-Butane", "106-97-8", 0.087793, 0.0},
    {"n-Heptane", "142-82-5", 0.0518848, 0.0},
    {"n-Octane", "111-65-9", 0.0505957, 0.0},
    {"n-Decane", "124-18-5", 0.0480176, 0.0},
    {"n-Dodecane", "112-40-3", 0.0445264, 0.0},
    {"n-Tetradecane", "629-59-4", 0.0424316, 0.0},
    {"n-Hexadecane", "544-76-3", 0.0378125, 0.0},
    {"Ethylene", "74-85-1", 0.00966797, 0.0},
    {"Carbon Tetrafluoride", "75-73-0", 0.430859, 0.0},
    {"Sulfur Hexafluoride", "2551-62-4", 0.324023, 0.0},
    {"Sulfur Dioxide", "7446-09-5", -0.285059, 0.0},
    {"Hydrogen Sulfide", "7783-06-4", -0.232812, 0.0},
    {"Carbon Dioxide", "124-38-9", -0.0720703, 0.0},
    {"Carbon Monoxide", "630-08-0", -0.605762, 0.0},
};

// Selects the rule for a partner without a row: none, one constant for hydrocarbons, values by
// family, or one of two polynomials in the hydrocarbon's acentric factor.
enum class Fallback { kNone, kConstant, kNfm, kCoastalAgr, kTetraglyme };

// A solvent: its CAS number, table, row label around the partner's name and
// the fallback for a partner without a row.
struct Solvent {
    // Compared as text with the compounds' CAS strings, the negative numbers included, so the
    // spelling must agree exactly.
    const char* cas;
    const SolventRow* rows;
    int rowCount;
    // The partner's name is placed between before and after, and one of the two is empty: water
    // with an empty before and " / NMP" after reads "Water / NMP".
    const char* before;
    const char* after;
    Fallback fallback;
    // Read for Fallback::kConstant only; the other entries hold 0.0 as a filler.
    double fallbackK0;
    // Used by the constant and the two polynomial rules. The kNfm rule brings its own label for
    // each family, and kNone needs none.
    const char* fallbackLabel;
};

// The size is deduced from the array type, so a row added to a table is counted without further
// edits, and a plain pointer does not compile here.
template <size_t N>
constexpr int Count(const SolventRow (&)[N])
{
    return static_cast<int>(N);
}

// In the order a pair's solvent is chosen.
const Solvent kSolvents[] = {
    {"-1000171", kPegdme, Count(kPegdme), "PEGDME-280SM + ", "", Fallback::kConstant, 0.2,
     "PEGDME-280SM + Hydrocarbon"},
    {"108-32-7", kPropyleneCarbonate, Count(kPropyleneCarbonate), "", " / Propylene Carbonate", Fallback::kConstant,
     0.27, "Hydrocarbon / Propylene Carbonate"},
    {"872-50-4", kNmp, Count(kNmp), "", " / NMP", Fallback::kConstant, 0.0972,
     "Hydrocarbon / Normal-Methyl-2-Pyrrolidone"},
    {"4394-85-8", kNfm, Count(kNfm), "", " / N-FORMYLMORPHOLINE", Fallback::kNfm, 0.0, ""},
    {"-1000172", kGenosorb300, Count(kGenosorb300), "", " / Genosorb 300 and 1753", Fallback::kNone, 0.0, ""},
    {"-1000173", kGenosorb300, Count(kGenosorb300), "", " / Genosorb 300 and 1753", Fallback::kNone, 0.0, ""},
    {"-1000174", kGenosorb1843, Count(kGenosorb1843), "", " / Genosorb 1843", Fallback::kNone, 0.0, ""},
    {"-1071024", kCoastalAgr, Count(kCoastalAgr), "CoastalAGR + ", "", Fallback::kCoastalAgr, 0.0,
     "Coastal AGR + Hydrocarbon"},
    {"143-24-8", kTetraglyme, Count(kTetraglyme), "Tetraethylene Glycol Dimethyl Ether + ", "",
     Fallback::kTetraglyme, 0.0, "Tetraethylene Glycol Dimethyl Ether + Hydrocarbon"},
};

// The order of kSolvents decides when both compounds are solvents: the entry listed first supplies
// the table, and the other compound is then treated as an ordinary partner. The result is null
// when neither is a solvent; otherwise it points into the static table and needs no release.
const Solvent* FindSolvent(const std::string& casI, const std::string& casJ)
{
    for (const Solvent& s : kSolvents)
        if (casI == s.cas || casJ == s.cas) return &s;
    return nullptr;
}

// Two calls with different CAS numbers, joined by "and", test for a given pair in either order.
bool Either(const std::string& a, const std::string& b, const std::string& cas) { return a == cas || b == cas; }

}  // namespace

// Looks up the pair's solvent, then the partner's row, then the fallback rule. The outputs are
// zeroed at the start, so paths that set only k0, or nothing, leave the rest at 0. The order of i
// and j does not matter for the rows.
void EstimateKijSolventTables(const std::string& familyI, const std::string& casI, const std::string& familyJ,
                              const std::string& casJ, double acentricI, double acentricJ, double& k0, double& k1,
                              double& k2, std::string& method)
{
    k0 = k1 = k2 = 0.0;
    method = kGroup;
    const Solvent* solvent = FindSolvent(casI, casJ);
    if (solvent == nullptr) {
        method = kNoMethod;
        return;
    }
    // Both CAS numbers are compared with each row. No table lists its own solvent, so a match
    // comes from the partner. Water with the solvent 872-50-4 finds k0 = -0.159375 and k1 = 0, and
    // the first match ends the search.
    for (int r = 0; r < solvent->rowCount; ++r) {
        const SolventRow& row = solvent->rows[r];
        if (casI != row.cas && casJ != row.cas) continue;
        k0 = row.k0;
        k1 = row.k1;
        // Appends, since method already holds the prefix from the top of the function.
        method += std::string(solvent->before) + row.name + solvent->after;
        return;
    }
    const bool hcI = tov::IsHydrocarbonFamily(familyI);
    const bool hydrocarbon = hcI || tov::IsHydrocarbonFamily(familyJ);
    // The hydrocarbon's acentric factor: i when it is one, else j.
    const double omega = hcI ? acentricI : acentricJ;
    // Writes the text afresh instead of appending and leaves k1 and k2 at 0. It returns nothing,
    // so "return set(...)" is just a way to store the value and leave the function in one step.
    auto set = [&](double value, const std::string& label) {
        k0 = value;
        method = kGroup + label;
    };
    switch (solvent->fallback) {
    case Fallback::kConstant:
        if (hydrocarbon) return set(solvent->fallbackK0, solvent->fallbackLabel);
        break;
    case Fallback::kNfm:
        // The narrower families are tried before hydrocarbons at large; in the reverse order an
        // aromatic that also counts as a hydrocarbon would get 0.28125 instead of 0.02.
        if (tov::IsAromaticFamily(familyI) || tov::IsAromaticFamily(familyJ))
            return set(0.02, "Aromatic / N-FORMYLMORPHOLINE");
        if (IsAlkeneFamily(familyI) || IsAlkeneFamily(familyJ)) return set(0.11, "olefin / N-FORMYLMORPHOLINE");
        if (hydrocarbon) return set(0.28125, "Hydrocarbon / N-FORMYLMORPHOLINE");
        break;
    case Fallback::kCoastalAgr:
        if (hydrocarbon) {
            // An acentric factor of 0.396 or more gives d = 0 and so k0 = 0, and a negative one is
            // treated as 0, which keeps the cubic within its range. For omega = 0.3, d is 0.096
            // and k0 = 0.010564 - (0.002515 + 0.002227), about 0.0058.
            const double d = std::clamp(0.396 - omega, 0.0, 0.396);
            return set(0.11004 * d - (0.272941 * d * d + 2.51663 * d * d * d), solvent->fallbackLabel);
        }
        break;
    case Fallback::kTetraglyme:
        if (hydrocarbon) {
            // Beyond 0 and 0.8 the end values are held: k0 is 0.118584 at w = 0 and about 0.0330
            // at w = 0.8. In between, w = 0.3 gives about 0.0572.
            const double w = std::clamp(omega, 0.0, 0.8);
            const double w2 = w * w;
            return set(0.517348 * w2 - (0.205253 * w2 * w + 0.0990658 * w2 * w2) - 0.338815 * w + 0.118584,
                       solvent->fallbackLabel);
        }
        break;
    case Fallback::kNone:
        break;
    }
    // Reached when the solvent is known but neither a row nor its fallback fits. The bare prefix
    // is replaced, and k0, k1 and k2 are still 0, as the text says.
    method = kNoMethod;
}

namespace {

// The rules run from two hydrocarbons through the two water pairs and the one-hydrocarbon estimate
// to the solvent tables. Each rule that applies returns at once, so moving one changes which
// figures a pair gets when several could serve.
void EstimateSolventKijFromFigures(const PhysicalSolventKijCompound& i, const PhysicalSolventKijCompound& j,
                                   double& k0, double& k1, double& k2, std::string& method)
{
    k0 = k1 = k2 = 0.0;
    const bool hcI = tov::IsHydrocarbonFamily(i.family);
    const bool hcJ = tov::IsHydrocarbonFamily(j.family);
    // The estimate for two hydrocarbons needs only the critical temperatures and writes its own
    // method text; k1 and k2 stay 0.
    if (hcI && hcJ) {
        k0 = EstimateKijGao(i.criticalT, j.criticalT, method);
        return;
    }
    // Water with SO2 or NO2 needs no hydrocarbon; no rule for exactly one
    // hydrocarbon names either pair, so they are tried first.
    const std::string& water = GetKnownCompoundCAS(0);
    // Index 0 serves as water's CAS number and index 14 as sulfur dioxide's, as the label below
    // shows. Both tests must hold, so water paired with another compound goes on to the later
    // rules.
    if (Either(i.cas, j.cas, water) && Either(i.cas, j.cas, GetKnownCompoundCAS(14))) {
        k0 = 0.106445;
        k1 = -60.4788;
        method = std::string(kGroup) + "Water + Sulfur Dioxide";
        return;
    }
    if (Either(i.cas, j.cas, water) && Either(i.cas, j.cas, "10102-44-0")) {
        k0 = -0.00648437;
        method = std::string(kGroup) + "Water + Nitrogen Dioxide";
        return;
    }
    // Runs only when exactly one of the two is a hydrocarbon. A false result does not end the
    // search: a hydrocarbon with a physical solvent can still be served by the tables below.
    if (hcI != hcJ &&
        EstimateOneHydrocarbonKij(i.family, j.family, i.cas, j.cas, method, k0, k1, k2, i.density, j.density,
                                  i.boilingPoint, j.boilingPoint, i.molecularWeight, j.molecularWeight,
                                  i.criticalVolume, j.criticalVolume, i.acentric, j.acentric, i.criticalT, j.criticalT))
        return;
    // The table function zeroes k0, k1 and k2 again, so nothing the one-hydrocarbon attempt may
    // have written mixes with the solvent's figures.
    if (FindSolvent(i.cas, j.cas) != nullptr) {
        EstimateKijSolventTables(i.family, i.cas, j.family, j.cas, i.acentric, j.acentric, k0, k1, k2, method);
        return;
    }
    method = kNoMethod;
}

// A compound's figures in the order of the estimates' argument lists.
constexpr int kSolventFigureCount = 6;

// Writes kSolventFigureCount values to f, and the caller must provide the room. The order here
// must match the indices in WithSolventFigures; a swap on one side only would pass, for example, a
// boiling point as a density without any error.
void SolventFigures(const PhysicalSolventKijCompound& c, double* f)
{
    const double values[kSolventFigureCount] = {c.density,        c.boilingPoint, c.molecularWeight,
                                                c.criticalVolume, c.acentric,     c.criticalT};
    std::copy(std::begin(values), std::end(values), f);
}

// Takes the compound by value, so the caller's compound is unchanged and the copy keeps its family
// and CAS strings; only the six numbers are replaced.
PhysicalSolventKijCompound WithSolventFigures(PhysicalSolventKijCompound c, const double* f)
{
    c.density = f[0];
    c.boilingPoint = f[1];
    c.molecularWeight = f[2];
    c.criticalVolume = f[3];
    c.acentric = f[4];
    c.criticalT = f[5];
    return c;
}

}  // namespace

// Puts the missing-figure helper in front of the estimate. The helper sees only a flat list of
// numbers, so the strings that choose the rule reach the estimate through the captured i and j.
void EstimateKijPhysicalSolvent(const PhysicalSolventKijCompound& i, const PhysicalSolventKijCompound& j, double& k0,
                                double& k1, double& k2, std::string& method)
{
    // Slots 0 to 5 belong to i and 6 to 11 to j; the lambda splits the array at the same offset.
    double figures[2 * kSolventFigureCount];
    SolventFigures(i, figures);
    SolventFigures(j, figures + kSolventFigureCount);
    EstimateUnlessAFigureIsMissing(figures, 2 * kSolventFigureCount, method, k0, k1, k2,
                                   [&](const double* f, std::string& text, double& a, double& b, double& c) {
                                       // The compounds are rebuilt from f, not from the captured
                                       // numbers, so the estimate works with exactly the figures
                                       // the helper hands over. Note that the helper passes the
                                       // text before the three coefficients, while the estimate
                                       // takes it last.
                                       EstimateSolventKijFromFigures(WithSolventFigures(i, f),
                                                                     WithSolventFigures(j, f + kSolventFigureCount),
                                                                     a, b, c, text);
                                   });
}
