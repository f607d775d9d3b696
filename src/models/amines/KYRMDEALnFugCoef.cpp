/*
 * Loads compiled-in solubility isotherms for CO2 and H2S into two tables and reads them back at
 * the liquid's loading, temperature and MDEA/water ratio. FillData parses the text record by
 * record, grouping isotherms by ratio. EvaluateGases then overwrites just the two gas entries of
 * out.
 */
#include "models/amines/KYRMDEALnFugCoef.h"

#include <sstream>
#include <string_view>

#include "foundation/WordReader.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRMDEALnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Records "gas key T count" followed by count (ln loading, ln(p/x)) pairs;
// data/amines/mdea_isotherms.txt, compiled in.
constexpr std::string_view kIsotherms =
#include "mdea_isotherms.inc"
    ;

// Keys are compared exactly, which suits numbers parsed from the same text: records repeating a
// key share one group, and the smallest difference opens a new one.
int GroupOf(SolubilityTable& table, double key)
{
    for (int g = 0; g < table.GroupCount(); ++g)
        if (table.Group(g).key == key) return g;
    return table.AddGroup(key);
}

}  // namespace

KYRMDEALnFugCoef::KYRMDEALnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : AcidGasSolubilityLnFugCoef(package, name)
{
}

KYRMDEALnFugCoef::~KYRMDEALnFugCoef()
{
    co2_.Clear();
    h2s_.Clear();
}

void KYRMDEALnFugCoef::FillData()
{
    co2_.Clear();
    h2s_.Clear();
    std::istringstream in{std::string(kIsotherms)};
    WordReader reader(in, nullptr);
    for (;;) {
        const std::string gas = reader.NextWord();
        // An empty word ends the load only at the end of the input; otherwise reading goes on.
        if (gas.empty()) {
            if (reader.status == -1) break;
            continue;
        }
        SolubilityTable& table = gas == "CO2" ? co2_ : h2s_;
        // The two declarators are evaluated left to right, so key is read before T. Passing both
        // reads as arguments of one call would lose that order.
        const double key = reader.ReadDouble(), T = reader.ReadDouble();
        const long count = reader.ReadLong();
        const int group = GroupOf(table, key);
        const int isotherm = table.AddIsotherm(group, T);
        for (long k = 0; k < count && reader.status != -1; ++k) {
            const double x = reader.ReadDouble(), y = reader.ReadDouble();
            table.AddPoint(x, y, isotherm, group);
        }
    }
    co2_.BuildCurves();
    co2Built_ = true;
    h2s_.BuildCurves();
    h2sBuilt_ = false;
}

void KYRMDEALnFugCoef::EvaluateGases(const AcidGasLiquid& s, double* out, int n)
{
    const double T = package_->GetTemperature();
    const double key = s.xMDEA / s.xW;
    // A table without isotherms leaves the gas at Peng-Robinson.
    auto gas = [&](int i, SolubilityTable& table, bool& built, double x, double B) {
        if (i < 0 || i >= n) return;
        if (!built) {
            table.BuildCurves();
            built = true;
        }
        const double y = table.Evaluate(x / s.xMDEA, T, key);
        // -12321.0 is the table's no-result marker; out[i] then keeps the value it came in with.
        if (y != -12321.0) out[i] = GasLnPhi(y, B);
    };
    gas(s.co2, co2_, co2Built_, s.xCO2, CO2SecondVirial(T));
    gas(s.h2s, h2s_, h2sBuilt_, s.xH2S, H2SSecondVirial(T));
}
