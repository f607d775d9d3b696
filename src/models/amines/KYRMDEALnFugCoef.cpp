#include "models/amines/KYRMDEALnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

#include "foundation/WordReader.h"
#include "models/amines/AcidGasLiquidScan.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRMDEALnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kR = 8.31439;

// Records "gas key T count" followed by count (ln loading, ln(p/x)) pairs;
// data/amines/mdea_isotherms.txt, compiled in.
constexpr std::string_view kIsotherms =
#include "mdea_isotherms.inc"
    ;

int GroupOf(SolubilityTable& table, double key)
{
    for (int g = 0; g < table.GroupCount(); ++g)
        if (table.Group(g).key == key) return g;
    return table.AddGroup(key);
}

}  // namespace

KYRMDEALnFugCoef::KYRMDEALnFugCoef(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
{
}

KYRMDEALnFugCoef::~KYRMDEALnFugCoef()
{
    co2_.Clear();
    h2s_.Clear();
}

void KYRMDEALnFugCoef::FillTables()
{
    co2_.Clear();
    h2s_.Clear();
    std::istringstream in{std::string(kIsotherms)};
    WordReader reader(in, nullptr);
    for (;;) {
        const std::string gas = reader.NextWord();
        if (gas.empty()) {
            if (reader.status == -1) break;
            continue;
        }
        SolubilityTable& table = gas == "CO2" ? co2_ : h2s_;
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

void KYRMDEALnFugCoef::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    casIndex_ = package_->GetStringConstantIndex("CASN");
    primaryCapability_ = 0;
    FillTables();
    package_->SetMaxFluidPhases(1);
    bound_ = 1;
}

double* KYRMDEALnFugCoef::CalculateVector()
{
    if (package_ == nullptr || !RefreshStateStamps()) return values_.get();
    try {
        Evaluate();
    } catch (...) {
    }
    return values_.get();
}

void KYRMDEALnFugCoef::Evaluate()
{
    double* out = values_.get();
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    if (out == nullptr || n <= 0) return;
    const double* pr = pengRobinson_ != nullptr ? pengRobinson_->CalculateVector() : nullptr;
    for (int i = 0; i < n; ++i) out[i] = pr != nullptr ? pr[i] : -12321.0;
    if (package_->GetPhaseType() == 0) return;
    const AcidGasLiquid s = ScanAcidGasLiquid(*package_, casIndex_, package_->GetComposition());
    if (!s.InAcidGasRange() || s.xMDEA <= 0.001) return;
    const double T = package_->GetTemperature(), P = package_->GetPressure(), lnP = package_->GetLnPressure();
    const double key = s.xMDEA / s.xW;
    const double e = tov::LnPhiClampThreshold(), f = tov::LnPhiClampLimit();
    // A table without isotherms leaves the gas at Peng-Robinson.
    auto gas = [&](int i, SolubilityTable& table, bool& built, double x, double B) {
        if (i < 0 || i >= n) return;
        if (!built) {
            table.BuildCurves();
            built = true;
        }
        const double y = table.Evaluate(x / s.xMDEA, T, key);
        if (y != -12321.0) out[i] = SmoothClamp(y - lnP + B * P / (kR * T), e, f);
    };
    gas(s.co2, co2_, co2Built_, s.xCO2, CO2SecondVirial(T));
    gas(s.h2s, h2s_, h2sBuilt_, s.xH2S, H2SSecondVirial(T));
}
