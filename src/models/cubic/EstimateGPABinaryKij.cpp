/*
 * Works down a list of rules and returns the value and source text of the first that fits. Fixed
 * table values for key compounds against hydrocarbon classes come first, then the critical
 * temperature rule for oil fractions, then the correlation for two hydrocarbons. What remains is
 * one hydrocarbon with a partner recognised by CAS, or a pair set to zero. The sequence matters,
 * because later rules are broader and would also accept pairs meant for earlier ones.
 */
#include "models/cubic/EstimateGPABinaryKij.h"

#include <cmath>

#include "compounds/EstimationCorrelations.h"
#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "models/pengrobinson/PengRobinsonSupport.h"

namespace {

constexpr const char* kTable = "GPA RR-28";

// These values index kKeyCas, so a new key needs its CAS text at the same position there.
enum Key : int { kNitrogen, kDioxide, kSulfide, kMethane, kEthane, kPropane, kWater, kHydrogen, kHelium,
                 kMercaptan, kDisulfide, kTeg, kKeyCount };
const char* const kKeyCas[kKeyCount] = {"7727-37-9", "124-38-9", "7783-06-4", "74-82-8", "74-84-0", "74-98-6",
                                        "7732-18-5", "1333-74-0", "7440-59-7", "74-93-1", "75-15-0", "112-27-6"};

// The flags are independent: a paraffin can be flagged as hydrocarbon too, and the rules below
// test whichever is narrow enough.
struct Classes {
    bool hydrocarbon, paraffin, naphthene, aromatic, oil;
};

Classes Classify(const std::string& family)
{
    // With no flag set, an empty family matches no class rule and counts as a non-hydrocarbon
    // further down.
    if (family.empty()) return {false, false, false, false, false};
    return {tov::IsHydrocarbonFamily(family), IsParaffinFamily(family), IsNaphtheneFamily(family),
            IsAromaticFamily(family), family == "OIL"};
}

double Nishiumi(const GPAKijCompound& i, const GPAKijCompound& j, std::string& description)
{
    return EstimateKijNishiumiAraiTakeuchi(i.family, j.family, i.cas, j.cas, description, i.molecularWeight,
                                           j.molecularWeight, i.criticalVolume, j.criticalVolume, i.acentric,
                                           j.acentric);
}

double WonBaltatuWalker(const GPAKijCompound& i, const GPAKijCompound& j, std::string& description)
{
    return EstimateKijWonBaltatuWalker(i.family, i.cas, j.cas, description, i.density, j.density, i.boilingPoint,
                                       j.boilingPoint, i.criticalT, j.criticalT);
}

double Set(std::string& description, const char* text, double value)
{
    description = text;
    return value;
}

}  // namespace

double EstimateGPABinaryKij(const GPAKijCompound& i, const GPAKijCompound& j, std::string& description)
{
    const Classes ci = Classify(i.family), cj = Classify(j.family);
    const auto is = [](const GPAKijCompound& c, Key k) { return c.cas == kKeyCas[k]; };
    // Key compound k with the other compound in one of the classes.
    const auto with = [&](Key k, auto inClass) {
        // Tries the key on both sides, so the result does not depend on the order in which the
        // pair is passed.
        return (is(i, k) && inClass(cj)) || (is(j, k) && inClass(ci));
    };
    const auto pn = [](const Classes& c) { return c.paraffin || c.naphthene; };
    const auto ar = [](const Classes& c) { return c.aromatic; };
    const auto pna = [](const Classes& c) { return c.paraffin || c.naphthene || c.aromatic; };
    const auto par = [](const Classes& c) { return c.paraffin; };
    const auto na = [](const Classes& c) { return c.naphthene || c.aromatic; };
    const auto nap = [](const Classes& c) { return c.naphthene; };

    // Methane, ethane and propane have to be tested before the general hydrocarbon rule, which
    // would otherwise take their pairs with naphthenes and aromatics. Methane with an aromatic
    // gives 0.05 here, while methane with ethane, if both are paraffins, matches none of these
    // lines and goes on to the correlation.
    if (with(kNitrogen, pn)) return Set(description, kTable, 0.1);
    if (with(kNitrogen, ar)) return Set(description, kTable, 0.18);
    if (with(kDioxide, pna)) return Set(description, kTable, 0.1);
    if (with(kSulfide, par)) return Set(description, kTable, 0.05);
    if (with(kSulfide, na)) return Set(description, kTable, 0.0);
    if (with(kMethane, nap)) return Set(description, kTable, 0.03);
    if (with(kMethane, ar)) return Set(description, kTable, 0.05);
    if (with(kEthane, na) || with(kPropane, na)) return Set(description, kTable, 0.01);
    if ((ci.oil && (cj.oil || cj.hydrocarbon)) || (ci.hydrocarbon && cj.oil)) {
        // The ratio of geometric to arithmetic mean of the critical temperatures is 1 for equal
        // ones, giving 0, and falls as they move apart. For 400 K and 900 K, r = 1200 / 1300 =
        // 0.923 and the result is 1 - 0.923^0.27, about 0.021.
        const double r = 2.0 * std::sqrt(i.criticalT * j.criticalT) / (i.criticalT + j.criticalT);
        return Set(description, "Gao et al. Method", 1.0 - std::pow(r, 0.27));
    }
    if (ci.hydrocarbon && cj.hydrocarbon) return Nishiumi(i, j, description);
    if (!ci.hydrocarbon && !cj.hydrocarbon)
        return Set(description, "No Estimation Method Available - Set to Zero", 0.0);

    // From here on exactly one of the two is a hydrocarbon, since both-and-neither pairs have
    // returned. The TEG rule relies on this to pick its hydrocarbon.
    const auto either = [&](Key k) { return is(i, k) || is(j, k); };
    if (either(kDioxide)) return Nishiumi(i, j, description);
    if (either(kSulfide) || either(kMercaptan) || either(kDisulfide)) return WonBaltatuWalker(i, j, description);
    if (either(kNitrogen)) return Nishiumi(i, j, description);
    if (either(kWater)) return Set(description, "Water-Hydrocarbon based on GPA RR-28", 0.48);
    if (either(kHydrogen)) return Set(description, "Standard Hydrogen-Hydrocarbon", 0.0);
    if (either(kTeg)) {
        const GPAKijCompound& hc = ci.hydrocarbon ? i : j;
        // Watson characterization factor: cube root of the boiling point in degrees Rankine over
        // the relative density. At 400 K and a relative density of 0.75 it is 8.963 / 0.75 =
        // 11.95, which gives an interaction parameter of about 0.113.
        const double kw = std::cbrt(1.8 * hc.boilingPoint) / (hc.density / 999.022);
        return Set(description, "Standard TEG-Hydrocarbon", 0.0124377 * kw - 0.0359505);
    }
    if (either(kHelium)) return Set(description, "Standard Helium-Hydrocarbon", 0.0);
    return Set(description, "No Estimation Method Available - Set to Zero", 0.0);
}
