/*
 * Computes the liquid's pressure-volume slope at constant temperature, and from such a slope the
 * isothermal compressibility and the speed of sound. Bind stores row and property indexes once,
 * and CalculateScalar fetches the other properties through the package by those indexes. Missing
 * inputs give kUndefinedValue instead of entering the arithmetic.
 */
#include "models/transport/TovEmpiricaldPdVt.h"

#include <algorithm>
#include <cmath>

#include "models/transport/TovRackettVolume.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"


namespace {
constexpr unsigned kTPX =
    TOVProperty::kDependsOnTemperature | TOVProperty::kDependsOnPressure | TOVProperty::kDependsOnComposition;
// Both tests are needed: the marker is an ordinary finite number, while NaN compares unequal to
// everything.
bool Missing(double v)
{
    return v == kUndefinedValue || !std::isfinite(v);
}
}  // namespace

void TovEmpiricaldPdVt::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    tcRow_ = tov::DoubleRow(package_, "CriticalTemperature");
    pcRow_ = tov::DoubleRow(package_, "CriticalPressure");
    omegaRow_ = tov::DoubleRow(package_, "AcentricFactor");
    volumeIndex_ = package_->GetStdPropertyIndex(tov::kStdVolume);
    bound_ = 1;
}

double TovEmpiricaldPdVt::CalculateScalar()
{
    if (!RefreshStamps(kTPX)) return scalarResult_;
    const int n = tov::StateCompoundCount(package_);
    if (package_ == nullptr || !costald_.Check(*package_, package_->GetComposition(), n, Name()))
        return scalarResult_ = kUndefinedValue;
    // Mole-fraction averages; the check above has already refused mixtures whose present compounds
    // lack one of these constants.
    double Tcm = 0.0, Pcm = 0.0, wm = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = tov::MoleFraction(package_, i);
        Tcm += x * tov::CompoundValue(package_, i, tcRow_);
        Pcm += x * tov::CompoundValue(package_, i, pcRow_);
        wm += x * tov::CompoundValue(package_, i, omegaRow_);
    }
    const double V = tov::PropertyScalar(package_, volumeIndex_);
    if (Missing(V) || V == 0.0 || package_ == nullptr) return scalarResult_ = kUndefinedValue;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double B = CostaldB(T, Tcm, Pcm, wm);
    if (B == kUndefinedValue) return scalarResult_ = -P / V;
    // With wm = 0.3, C is 0.0965; B = 100000, P = 1000 and V = 0.1 then give a slope of about
    // -1.05e7.
    const double C = 0.0861488 + 0.0344483 * wm;
    double D = B + P;
    // A vanishing B + P becomes 1e-38, so the slope does not turn into exactly zero here.
    if (std::fabs(D) <= 1e-38) D = 1e-38;
    scalarResult_ = -D / (C * V);
    return scalarResult_;
}

void TovEmpiricalIsothermalCompressibility::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    volumeIndex_ = package_->GetStdPropertyIndex(tov::kStdVolume);
    // Looked up by name, so this is the class above, whereas the speed of sound takes the
    // package's standard dP/dV property.
    dPdVIndex_ = package_->GetPropertyIndex("TovEmpiricaldPdVt");
    bound_ = 1;
}

double TovEmpiricalIsothermalCompressibility::CalculateScalar()
{
    if (!RefreshStamps(kTPX)) return scalarResult_;
    const double V = tov::PropertyScalar(package_, volumeIndex_);
    const double dPdV = tov::PropertyScalar(package_, dPdVIndex_);
    // The product is the divisor below, so zero is refused along with missing inputs. V = 0.1 with
    // a slope of -1.05e7 gives about 9.5e-7 per kPa.
    if (Missing(V) || Missing(dPdV) || V * dPdV == 0.0) return scalarResult_ = kUndefinedValue;
    return scalarResult_ = -1.0 / (V * dPdV);
}

void TovEmpiricalSpeedOfSound::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    volumeIndex_ = package_->GetStdPropertyIndex(tov::kStdVolume);
    cpIndex_ = package_->GetStdPropertyIndex(tov::kStdCp);
    cvIndex_ = package_->GetStdPropertyIndex(tov::kStdCv);
    mwIndex_ = package_->GetStdPropertyIndex(tov::kStdMolecularWeight);
    dPdVIndex_ = package_->GetStdPropertyIndex(tov::kStddPdVt);
    bound_ = 1;
}

double TovEmpiricalSpeedOfSound::CalculateScalar()
{
    if (!RefreshStamps(kTPX)) return scalarResult_;
    const double V = tov::PropertyScalar(package_, volumeIndex_);
    const double Cp = tov::PropertyScalar(package_, cpIndex_);
    const double Cv = tov::PropertyScalar(package_, cvIndex_);
    const double MW = tov::PropertyScalar(package_, mwIndex_);
    const double dPdV = tov::PropertyScalar(package_, dPdVIndex_);
    if (Missing(V) || Missing(Cp) || Missing(Cv) || Missing(MW) || Missing(dPdV) || Cv * MW == 0.0)
        return scalarResult_ = kUndefinedValue;
    // The factor 1000 turns kPa into Pa, which leaves m2/s2 once divided by the molar mass in
    // kg/kmol. With Cp = Cv, V = 0.018, MW = 18 and a slope of -1.2e8, q is 2.16e6 and the speed
    // about 1470 m/s.
    const double q = -1000.0 * Cp * V * V * dPdV / (Cv * MW);
    return scalarResult_ = q >= 0.0 ? std::sqrt(q) : kUndefinedValue;
}
