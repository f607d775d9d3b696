/*
 * Fills a vector of ln standard-state fugacities, one per compound. Six recognised gases get a
 * temperature correlation with a pressure term; other compounds get their ln vapour pressure plus
 * an optional correction. Bind looks up the helper properties and indexes the gases, and compound
 * notices redo that index so the positions follow the package. The correction borrows the package
 * itself, setting a pure compound and its vapour pressure for a moment and then putting the
 * caller's state back. CustomCommand switches it on or off; it starts off.
 */
#include "models/amines/KYRElectrolyteLnStdStateFug.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "models/cubic/SpecialCompoundScan.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRElectrolyteLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Known-compound rows of the six gases, in the order a compound is matched.
struct GasRowElectrolyteLnStdStateFug {
    int knownRow;
    const char* literal;
};
// The rows must stay in the order of the Gas enum, since CalculateVector switches on the row that
// SpecialRowOf returns. Swapping two rows would give each gas the other's correlation.
constexpr GasRowElectrolyteLnStdStateFug kGasRows[] = {{5, ""}, {4, ""}, {12, ""}, {11, ""}, {20, ""}, {21, ""}};

}  // namespace

KYRElectrolyteLnStdStateFug::KYRElectrolyteLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

int KYRElectrolyteLnStdStateFug::CustomCommand(const std::string& owner, const std::string& keyword,
                                               const std::string& text)
{
    // Returning 0 tells the caller the command was not taken here; 1 means it was, even if the
    // text holds no POY.
    if (!MatchKeyword("kyrthermo", "KYRTHERMO", owner) ||
        !MatchKeyword("kyrelectrolytelnstdstatefug", "KYRELECTROLYTELNSTDSTATEFUG", keyword))
        return 0;
    try {
        std::istringstream in(text);
        WordReader reader(in, nullptr);
        while (reader.status != -1) {
            if (reader.NextWord() != "POY") continue;
            const std::string value = reader.NextWord();
            // The last POY in the text wins, so "POY YES POY NO" ends with the correction off.
            saturation_ = value != "NO";
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

void KYRElectrolyteLnStdStateFug::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    casIndex_ = package_->GetStringConstantIndex("CASN");
    vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
    liquidVolume_ = package_->GetPropertyByName("TovRackettVolume");
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    if (vapourPressure_ != nullptr) vapourPressure_->SetActive(0);
    IndexKnownGases();
    bound_ = 1;
}

void KYRElectrolyteLnStdStateFug::IndexKnownGases()
{
    if (package_ == nullptr) return;
    // Compound notices call this as well as Bind, so an index still unresolved is looked up again
    // before the scan.
    if (casIndex_ == kNotFound) casIndex_ = package_->GetStringConstantIndex("CASN");
    tov::ScanSpecialCompounds(*package_, casIndex_, kGasRows, gas_, kNotFound);
}

double* KYRElectrolyteLnStdStateFug::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    try {
        const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
        const double T = package_->GetTemperature(), lnT = package_->GetLnTemperature();
        const double P = package_->GetPressure(), RT = kGasConstant * T;
        const double Pw = WaterVapourPressure(T);
        // Taken once before the loop, while the package still holds the caller's state;
        // SaturationCorrection changes that state temporarily for each compound.
        const double* lnPsat = vapourPressure_ != nullptr ? vapourPressure_->CalculateVector() : nullptr;
        // Moves a gas's constant from water's vapour pressure to the system pressure, with v as
        // the gas's volume in the liquid. The term is zero at P = Pw and negative below it.
        auto poynting = [&](double v) { return v * (P - Pw) / RT; };
        for (int i = 0; i < n; ++i) {
            const int gas = tov::SpecialRowOf(gas_, i);
            switch (gas) {
            // At 298.15 K the four temperature terms give 163.805 - 28.434 - 125.104 + 1.724,
            // about 11.99, before the pressure term.
            case kCO2:
                out[i] = 163.8048447 - 8477.711 / T - 21.95743 * lnT + 0.005781 * T + poynting(0.035514286);
                break;
            case kH2S:
                out[i] = 351.2302447 - 13236.8 / T - 55.0551 * lnT + 0.059565 * T + poynting(0.043);
                break;
            case kN2: out[i] = 21.536 - 1673.7 / T + poynting(0.0324); break;
            case kO2: out[i] = 15.5 - 3410.0 / T + 3.56 * lnT - 0.0301 * T + poynting(0.033); break;
            case kCH4: out[i] = 43.2 - 4990.0 / T + 0.00998 * lnT - 0.0379 * T + poynting(0.052); break;
            case kC2H6: out[i] = 53.7 - 6980.0 / T + 0.00998 * lnT - 0.0562 * T + poynting(0.07); break;
            default:
                // Without a vapour pressure property the entry is set to the marker -12321.0
                // instead of a usable logarithm.
                if (lnPsat == nullptr) out[i] = -12321.0;
                else out[i] = lnPsat[i] + SaturationCorrection(i, std::exp(lnPsat[i]));
            }
        }
    } catch (...) {
    }
    return out;
}

double KYRElectrolyteLnStdStateFug::SaturationCorrection(int i, double Psat)
{
    if (!saturation_ || pengRobinson_ == nullptr || liquidVolume_ == nullptr) return 0.0;
    const int n = package_->GetCompoundCount();
    const double P = package_->GetPressure(), T = package_->GetTemperature();
    const int phase = package_->GetPhaseType();
    // Own buffers: the Peng-Robinson and Rackett classes may use the package's.
    if (saved_.size() != static_cast<size_t>(n)) {
        saved_.assign(static_cast<size_t>(n), 0.0);
        pure_.assign(static_cast<size_t>(n), 0.0);
    }
    double* saved = saved_.data();
    double* pure = pure_.data();
    const double* x = package_->GetComposition();
    for (int k = 0; k < n; ++k) {
        // The composition is copied in full before SetComposition runs, because these values are
        // what restores the mixture afterwards.
        saved[k] = x[k];
        pure[k] = k == i ? 1.0 : 0.0;
    }
    // Peng-Robinson must see pure i at Psat with phase type 0, so all three are set before it is
    // evaluated.
    package_->SetComposition(pure);
    package_->SetPressure(Psat);
    package_->SetPhaseType(0);
    const double* lnPhi = pengRobinson_->CalculateVector();
    const double lnPhiSat = lnPhi != nullptr ? lnPhi[i] : 0.0;
    // The caller's phase returns before the volume is asked for, while composition and pressure
    // still describe pure i at Psat. V is therefore the volume of i alone, not of the mixture.
    package_->SetPhaseType(phase);
    const double V = liquidVolume_->CalculateScalar();
    // Pressure and composition go back before returning, so the next compound and any later
    // property start from the caller's state.
    package_->SetPressure(P);
    package_->SetComposition(saved);
    // At P = Psat the second term vanishes and just the saturation ln phi remains; above Psat a
    // positive V raises the result.
    return lnPhiSat + (P - Psat) * V / (kGasConstant * T);
}
