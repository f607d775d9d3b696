/*
 * Computes enthalpy, entropy and heat-capacity departures from a fit in reduced temperature and
 * critical compressibility, with water handled by its own DIPPR 106 equation. Compound notices
 * rebuild the compressibilities and the water index. GetExtraResult recomputes all three
 * departures together when temperature or composition has changed, and TovHougenWatsonEnthalpy
 * reads one of them, found by name.
 */
#include "models/transport/TovHougenWatsonSatLiq.h"

#include <algorithm>
#include <cmath>

#include "models/StateStamps.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"


TovHougenWatsonSatLiq::TovHougenWatsonSatLiq(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    // Water's heat-of-vaporisation fit, kJ/kmol, critical point 647.13 K.
    water_ = DIPPR106Coeffs{52053.1, -0.0425587, 1.39819, -1.86179, 0.739742, 647.13};
}

void TovHougenWatsonSatLiq::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    tcRow_ = tov::DoubleRow(package_, "CriticalTemperature");
    pcRow_ = tov::DoubleRow(package_, "CriticalPressure");
    vcRow_ = tov::DoubleRow(package_, "CriticalVolume");
    casRow_ = tov::StringRow(package_, "CASN");
    waterIndex_ = tov::kMissingIndex;
    // Recompute writes by the fixed positions kEnthalpy, kEntropy and kCp, so this order matters.
    // The lookup keeps a name from being added twice.
    for (const char* name : {"Enthalpy", "Entropy", "Cp"})
        if (FindExtraResult(name) == kNotFound) AddExtraResult(name);
    bound_ = 1;
}

// The added index is read only when rescanWater is false. Deletions, exchanges and moves can shift
// positions, so they search all compounds for water again.
void TovHougenWatsonSatLiq::Rebuild(bool rescanWater, int added)
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    zc_.assign(static_cast<size_t>(n), kUndefinedValue);
    for (int i = 0; i < n; ++i) {
        const double Pc = tov::CompoundValue(package_, i, pcRow_);
        const double Vc = tov::CompoundValue(package_, i, vcRow_);
        const double Tc = tov::CompoundValue(package_, i, tcRow_);
        zc_[static_cast<size_t>(i)] = Pc * Vc / (tov::kTransportR * Tc);
    }
    if (rescanWater)
        waterIndex_ = tov::LastCompoundWithCas(package_, casRow_, tov::WaterCas().c_str());
    else if (tov::CompoundHasCas(package_, casRow_, added, tov::WaterCas().c_str()))
        waterIndex_ = added;
    Invalidate();
}

void TovHougenWatsonSatLiq::OnCompoundAdded(int index)
{
    bound_ = 1;
    Rebuild(false, index);
}
void TovHougenWatsonSatLiq::OnCompoundDeleted(int)
{
    Rebuild(true, -1);
}
void TovHougenWatsonSatLiq::OnCompoundsExchanged(int, int)
{
    Rebuild(true, -1);
}
void TovHougenWatsonSatLiq::OnCompoundMoved(int, int)
{
    Rebuild(true, -1);
}

void TovHougenWatsonSatLiq::Recompute()
{
    // Bounded by both counts, so a state longer than the rebuilt array cannot be read past its
    // end.
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(zc_.size()));
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    const double u = tov::MoleFraction(package_, waterIndex_);
    double t = 0.0, v = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i == waterIndex_) continue;
        const double x = tov::MoleFraction(package_, i);
        t += x * zc_[static_cast<size_t>(i)];
        v += x * tov::CompoundValue(package_, i, tcRow_);
    }
    double H = 0.0, S = 0.0, Cp = 0.0;
    // Nearly pure water skips the fit, which also avoids dividing by a vanishing 1 - u below.
    if (u > 0.9999) {
        H = VaporizationEnthalpyDIPPR106(T, water_);
        S = H / T;
        Cp = VaporizationEnthalpyDIPPR106dT(T, water_);
    } else {
        // The sums leave water out, so dividing by F renormalises them. With u = 0.2 and 0.4 each
        // of Tc 500 and 600, v is 440 and Tpc is 550.
        const double F = 1.0 - u;
        const double Tpc = v / F;
        const double Zpc = t / F;
        const double Tr = T / Tpc;
        // Above the pseudo-critical temperature all three departures stay 0, water's share
        // included.
        if (Tr <= 1.0) {
            const double tau = 1.0 - Tr;
            // The powers in Cp have negative exponents and would be infinite at tau = 0; the small
            // shift keeps them finite.
            const double tauShifted = tau + 1e-12;
            const double M = Zpc - 0.27;
            // M vanishes at Zpc = 0.27. With Tpc = 500 and T = 350, tau is 0.3 and H about -26400.
            H = -4.1868 * Tpc *
                (5.8 + 11.78916 * std::pow(tau, 0.455146) + M * (-25.0 - 240.021 * std::pow(tau, 0.740293)));
            S = H / T;
            // The temperature derivative of H at fixed composition, so its constants follow from
            // those above: 11.78916 * 0.455146 = 5.3658 and 240.021 * 0.740293 = 177.686. Changing
            // one set requires changing the other.
            Cp = -4.1868 *
                 (177.6858662 * M * std::pow(tauShifted, -0.259707) - 5.365789017 * std::pow(tauShifted, -0.544854));
            if (u > 0.0001) {
                const double Hw = VaporizationEnthalpyDIPPR106(T, water_);
                const double Cpw = VaporizationEnthalpyDIPPR106dT(T, water_);
                H = F * H + u * Hw;
                S = F * S + u * Hw / T;
                Cp = F * Cp + u * Cpw;
            }
        }
    }
    SetExtraResultValue(kEnthalpy, H);
    SetExtraResultValue(kEntropy, S);
    SetExtraResultValue(kCp, Cp);
}

double TovHougenWatsonSatLiq::GetExtraResult(int i)
{
    // Positions are refused until Bind has added their names.
    if (i < kEnthalpy || i > kCp || i >= GetExtraResultCount()) return kUndefinedValue;
    if (RefreshStamps(kDependsOnTemperatureAndComposition)) Recompute();
    return TOVProperty::GetExtraResult(i);
}

void TovHougenWatsonEnthalpy::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    sourceIndex_ = package_->GetPropertyIndex("TovHougenWatsonSatLiq");
    source_ = package_->GetPropertyAt(sourceIndex_);
    // Leaves bound_ at 0, so a later Bind tries the lookup again.
    if (source_ == nullptr) return;
    // The departures' names exist once their owner has bound.
    source_->Bind();
    position_ = source_->FindExtraResult(ResultName());
    bound_ = 1;
}

double TovHougenWatsonEnthalpy::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnTemperatureAndComposition)) return scalarResult_;
    // The source keeps its own stamps, so reading several positions in one state costs a single
    // Recompute.
    return scalarResult_ = source_ != nullptr ? source_->GetExtraResult(position_) : kUndefinedValue;
}
