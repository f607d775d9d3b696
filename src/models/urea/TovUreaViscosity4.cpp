/*
 * Computes viscosity or thermal conductivity of a mixture from two reference fluids, with one
 * class serving both through the conductivity_ flag. CalculateScalar mixes critical constants,
 * evaluates ammonia and water at the same reduced state, blends their scaled values by acentric
 * factor and undoes the scaling. The water value comes from the general water routine, with simple
 * temperature correlations behind it. Bind has to resolve the row numbers before the first
 * evaluation.
 */
#include "models/urea/TovUreaViscosity4.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/cubic/AmmoniaPengRobinson.h"
#include "models/urea/UreaSupport.h"
#include "models/water/WaterPropertyBridge.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovUreaViscosity4, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaThermalConductivity4, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// 0.345 - 0.252 as the reference acentric factors give it.
constexpr double kOmegaSpan = 0.09299999999999997;

}  // namespace

double UreaWaterViscosityCorrelation(int phase, double Tw)
{
    // The tenth-power term matters only in hot liquid: it is about 0.0003 at 300 K but 0.36 at 600
    // K. At 300 K the whole expression gives about 8.8e-4.
    if (phase == 1) return std::exp(5.866 * std::log(Tw) + 3703.6 / Tw - 52.843 - 5.879e-29 * std::pow(Tw, 10));
    return 6.1839e-7 * std::pow(Tw, 0.67779) / (1.0 + 847.23 / Tw - 73930.0 / (Tw * Tw));
}

double UreaWaterConductivityCorrelation(int phase, double Tw)
{
    if (phase == 1) return -0.432 + 0.0057255 * Tw - 8.078e-6 * Tw * Tw + 1.861e-9 * Tw * Tw * Tw;
    return 0.0002894 * std::pow(Tw, 0.9548) / (1.0 + 653.0 / Tw - 45100.0 / (Tw * Tw));
}

UreaTwoReferenceTransport::UreaTwoReferenceTransport(TOVPropertyPackage* package, const std::string& name,
                                                     bool conductivity)
    : TOVProperty(package, name), conductivity_(conductivity)
{
    SetUreaWaterConstants(water_);
}

void UreaTwoReferenceTransport::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // What the mixture's pseudo-criticals are made of; judged at the reads.
    RequireConstants({"MolecularWeight", "CriticalVolume", "CriticalPressure", "CriticalTemperature", "AcentricFactor"});
    mw_ = package_->FindCompoundDoublePropIndex("MolecularWeight");
    vc_ = package_->FindCompoundDoublePropIndex("CriticalVolume");
    pc_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
    tc_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
    omega_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
    bound_ = 1;
}

double UreaTwoReferenceTransport::Xi(double Vc, double Tc, double M) const
{
    return conductivity_ ? std::pow(Vc, kUreaTwoThirds) * std::sqrt(M / Tc)
                         : std::pow(Vc, kUreaTwoThirds) / std::sqrt(Tc * M);
}

double UreaWaterReferenceValue(WaterPropertyRecord& record, bool conductivity, int phase, double Tw, double P)
{
    const int code = conductivity ? 19 : 20;
    // The output starts at a sentinel so that a value the routine never wrote can be told from a
    // result. An error code, the sentinel or a non-finite number each lead to the correlation,
    // which ignores pressure.
    double value = -12321.0;
    if (EvaluateWaterProperties(record, phase, 1, &code, &value, 0, Tw, P) != 0 || value == -12321.0 ||
        !std::isfinite(value))
        return conductivity ? UreaWaterConductivityCorrelation(phase, Tw) : UreaWaterViscosityCorrelation(phase, Tw);
    return value;
}

void SetUreaWaterConstants(WaterPropertyRecord& record)
{
    record.MW = 18.01528;
    // These differ slightly from kWater, which only scales the reduced state: at a reduced
    // temperature of 1 the routine is asked for 647.13 K, 0.034 K above this critical temperature.
    record.Tc = 647.096;
    record.Pc = 22064.0;
    record.rhoc = 322.0;
}

double UreaTwoReferenceTransport::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    const TOVPropertyPackage& p = *package_;
    const int n = p.GetCompoundCount();
    const double* x = p.GetComposition();
    auto value = [&p](int row, int i) { return p.CompoundDoubleValue(i, row); };
    double Mm = 0.0;
    // The mean molar mass has to be complete before the main loop, which uses it to form mass
    // fractions.
    for (int i = 0; i < n; ++i) Mm += x[i] * value(mw_, i);
    double Mmix = 0.0, omega = 0.0, Pc = 0.0, Vc = 0.0, TV = 0.0;
    for (int i = 0; i < n; ++i) {
        // Conductivity is mixed with mass fractions, viscosity with mole fractions. Equal moles of
        // masses 18 and 60 have a mean of 39 and mass fractions 0.231 and 0.769, so Mmix becomes
        // about 50.3 instead of 39.
        const double yi = conductivity_ ? x[i] * value(mw_, i) / Mm : x[i];
        Mmix += yi * value(mw_, i);
        omega += yi * value(omega_, i);
        Pc += yi * value(pc_, i);
        const double vi = value(vc_, i), ti = value(tc_, i);
        for (int j = 0; j < n; ++j) {
            const double yj = conductivity_ ? x[j] * value(mw_, j) / Mm : x[j];
            const double vj = value(vc_, j), tj = value(tc_, j);
            const double s = std::cbrt(vi) + std::cbrt(vj);
            Vc += yi * yj * s * s * s / 8.0;
            // No pair matrix enters here; unlike pairs use the plain geometric mean of Tc Vc.
            TV += yi * yj * std::sqrt(ti * vi * tj * vj);
        }
    }
    const double Tc = TV / Vc;
    const double Tr = p.GetTemperature() / Tc, Pr = p.GetPressure() / Pc;
    const int phase = GetPhaseIndex();
    const double xiA = Xi(kAmmonia.Vc, kAmmonia.Tc, kAmmonia.M), xiW = Xi(kWater.Vc, kWater.Tc, kWater.M);
    const double TA = Tr * kAmmonia.Tc, PA = Pr * kAmmonia.Pc;
    const double a = conductivity_ ? AmmoniaThermalConductivityClampedTP(phase, TA, PA)
                                   : AmmoniaViscosityClampedTP(phase, TA, PA);
    const double w = UreaWaterReferenceValue(water_, conductivity_, phase, Tr * kWater.Tc, Pr * kWater.Pc);
    // The weight is 0 at ammonia's acentric factor and 1 at water's, and it is not limited to that
    // span.
    const double f = (omega - kAmmonia.omega) / kOmegaSpan;
    const double reduced = conductivity_ ? a * xiA + f * (w * xiW - a * xiA)
                                         : std::exp(std::log(a * xiA) + f * (std::log(w * xiW) - std::log(a * xiA)));
    // The linear blend of conductivities, carried far outside the two
    // references' acentric factors (heavy alkanes), falls below zero.
    if (!(reduced > 0.0)) {
        package_->NoteModelFailure(Name() + ": the blend of the ammonia and water references has no positive value at "
                                            "this mixture's acentric factor");
        return scalarResult_ = kUndefinedValue;
    }
    // Dividing by the mixture's own factor reverses the scaling applied to the references.
    return scalarResult_ = reduced / Xi(Vc, Tc, Mmix);
}
