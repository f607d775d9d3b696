/*
 * Computes mixture thermal conductivity and liquid surface tension from database coefficients,
 * with water sent to its own routines where they apply. Both classes resolve their database rows
 * once in Bind, refresh the water position whenever the compound list changes, and evaluate in
 * CalculateScalar, which returns the stored scalar while the state stamps are unchanged. The
 * conductivity class also keeps per-compound arrays gamma_ and k_, sized by the compound events,
 * so those events must come before an evaluation can cover any compound.
 */
#include "models/transport/TovEmpirical1TConductivity.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterPropertyBridge.h"
#include "models/water/WaterTransport.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

TovEmpirical1TConductivity::TovEmpirical1TConductivity(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kMissingIndex);
}

namespace {
// By the class's row order.
const char* const kConductivityRowNames[] = {"GasThermalConductivityA",
                                             "GasThermalConductivityB",
                                             "GasThermalConductivityC",
                                             "GasThermalConductivityTmin",
                                             "GasThermalConductivityTmax",
                                             "LiquidThermalConductivityA",
                                             "LiquidThermalConductivityB",
                                             "LiquidThermalConductivityC",
                                             "LiquidThermalConductivityTmin",
                                             "LiquidThermalConductivityTmax",
                                             "CriticalTemperature",
                                             "CriticalPressure",
                                             "CriticalVolume",
                                             "CriticalCompressibility",
                                             "MolecularWeight"};
} // namespace

void TovEmpirical1TConductivity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // Row r and name r must stay in step: kTc is 10, and entry 10 is CriticalTemperature.
    for (int r = 0; r < kRowCount; ++r) rows_[r] = tov::DoubleRow(package_, kConductivityRowNames[r]);
    eqTypeRow_ = tov::LongRow(package_, "LiquidThermalConductivityEqType");
    casRow_ = tov::StringRow(package_, "CASN");
    volumeIndex_ = package_->GetStdPropertyIndex(tov::kStdVolume);
    steam97Package_ = tov::IsSteam97Package(package_);
    bound_ = 1;
}

// Dividing by 100 turns kPa into the bar the formula wants. For Tc = 190.6, M = 16.04 and Pc =
// 4599 the base is about 0.176 and the result about 157. The Mason-Saxena step uses ratios of
// these values, so the factor 210 cancels there.
double TovEmpirical1TConductivity::Gamma(int i) const
{
    const double base = tov::CompoundValue(package_, i, rows_[kTc]) *
                        std::pow(tov::CompoundValue(package_, i, rows_[kMw]), 3.0) /
                        std::pow(tov::CompoundValue(package_, i, rows_[kPc]) / 100.0, 4.0);
    return 210.0 * SafePow(base, 1.0 / 6.0);
}

// Recomputes everything that depends on compound positions, so each compound event can call it
// without looking at its indices. CalculateScalar limits its loops to the size of k_ set here.
void TovEmpirical1TConductivity::RebuildWaterMap()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    gamma_.assign(static_cast<size_t>(n), 0.0);
    k_.assign(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) gamma_[static_cast<size_t>(i)] = Gamma(i);
    waterIndex_ = tov::LastCompoundWithCas(package_, casRow_, tov::WaterCas().c_str());
    steam97Package_ = tov::IsSteam97Package(package_);
    Invalidate();
}

void TovEmpirical1TConductivity::OnCompoundAdded(int)
{
    bound_ = 1;
    RebuildWaterMap();
}
void TovEmpirical1TConductivity::OnCompoundDeleted(int)
{
    RebuildWaterMap();
}
void TovEmpirical1TConductivity::OnCompoundsExchanged(int, int)
{
    RebuildWaterMap();
}
void TovEmpirical1TConductivity::OnCompoundMoved(int, int)
{
    RebuildWaterMap();
}

// Prefers IAPWS-95 over the steam option. When neither is selected, or the chosen routine returns
// the undefined marker, the DIPPR form gives the value.
double TovEmpirical1TConductivity::WaterConductivity(int phase, double T, double P, const tov::WaterMethod& method)
{
    double k = kUndefinedValue;
    if (method.iapws95)
        k = WaterThermalConductivityAtTP(phase, T, P, water_);
    else if (method.steam97)
        k = WaterThermalConductivityIAPWS85(T, P, phase, water_);
    // The DIPPR forms, the liquid one without temperature limits.
    return k == kUndefinedValue ? WaterThermalConductivityDIPPR(phase == 0 ? 0 : 1, T) : k;
}

double TovEmpirical1TConductivity::DenseGasTerm(double rhoR, double G)
{
    // The three fits nearly meet at their limits: at 0.5 the first gives about 0.00374 / G and the
    // second about 0.00375 / G. At zero density the first is exactly 0, which leaves the
    // dilute-gas value.
    if (rhoR < 0.5) return 0.0122 * (BoundedExp(0.535 * rhoR) - 1.0) / G;
    if (rhoR >= 0.5 && rhoR < 2.0) return 0.0114 * (BoundedExp(0.67 * rhoR) - 1.069) / G;
    return 0.0026 * (BoundedExp(1.155 * rhoR) + 2.016) / G;
}

// Checks the constants first, then takes one of two routes: any phase type but 0 mixes liquid
// conductivities by volume fraction, and 0 mixes gas conductivities and may add the dense-gas
// term. k_ is scratch space shared by both routes.
double TovEmpirical1TConductivity::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(k_.size()));
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const int phase = package_->GetPhaseType();
    const double* x = package_->GetComposition();
    const tov::WaterMethod method = tov::SelectWaterMethod(package_, steam97Package_);
    auto value = [this](int i, int row) { return tov::CompoundValue(package_, i, rows_[row]); };
    // A present compound (water aside, which has its own) without a constant
    // the phase's form reads leaves the mixture without a conductivity.
    // The dense-gas term (not with the steam option) adds the critical compressibility.
    static constexpr int kLiquidNeeds[] = {kLiqA, kLiqB, kLiqC, kTc, kVc};
    // kZc must stay last, since the steam option drops it by shortening the count from 8 to 7.
    static constexpr int kGasNeeds[] = {kGasA, kGasB, kGasC, kTc, kPc, kVc, kMw, kZc};
    const int* needed = phase != 0 ? kLiquidNeeds : kGasNeeds;
    const int neededCount = phase != 0 ? 5 : (method.steam97 ? 7 : 8);
    for (int i = 0; x != nullptr && i < n; ++i) {
        // The negated comparison also skips a NaN fraction.
        if (i == waterIndex_ || !(x[i] > 1e-38)) continue;
        for (int k = 0; k < neededCount; ++k) {
            if (IsUsableValue(value(i, needed[k]))) continue;
            const int nameRow = package_->GetStringConstantIndex("Name");
            package_->NoteModelFailure(Name() + ": compound " + package_->CompoundStringValue(nameRow, i) +
                                       " has no " + kConductivityRowNames[needed[k]] +
                                       "; the property has no value while it is present (a host gives the "
                                       "constant with the compound, TovAddGeneralCompound)");
            return scalarResult_ = kUndefinedValue;
        }
    }

    if (phase != 0) {
        double vcSum = 0.0;
        for (int i = 0; i < n; ++i) {
            double k;
            if (i == waterIndex_) {
                k = WaterConductivity(1, T, P, method);
            } else {
                const double Tc = value(i, kTc);
                // Above its critical temperature a compound keeps the liquid value it has at Tc.
                const double t = std::min(T, Tc);
                const double A = value(i, kLiqA), B = value(i, kLiqB), C = value(i, kLiqC);
                if (tov::CompoundLong(package_, eqTypeRow_, i) == kLogarithmicLiquidForm) {
                    // From C upwards the power term is dropped, as its base would be zero or
                    // negative. With A = -1.5, B = 0.8, C = 500 and t = 250 the logarithm is about
                    // -0.844 and k about 0.143.
                    const double logK = C <= t ? A : A + B * SafePow(1.0 - t / C, 0.2857142857142857);
                    k = SafePow(10.0, logK);
                } else {
                    k = A + B * t + C * t * t;
                }
            }
            k_[static_cast<size_t>(i)] = k;
            vcSum += x[i] * value(i, kVc);
        }
        double sum = 0.0;
        // Needs the finished k_ and vcSum, hence a second pass. Each pair contributes the harmonic
        // mean of its conductivities: with volume fractions of 0.5 and k of 0.6 and 0.2, the sum
        // is 0.15 + 0.05 + 2 * 0.25 * 0.3 = 0.35.
        for (int i = 0; i < n; ++i) {
            const double phiI = x[i] * value(i, kVc) / vcSum;
            for (int j = 0; j < n; ++j) {
                const double phiJ = x[j] * value(j, kVc) / vcSum;
                sum += phiI * phiJ * 2.0 / (1.0 / k_[static_cast<size_t>(i)] + 1.0 / k_[static_cast<size_t>(j)]);
            }
        }
        return scalarResult_ = sum;
    }

    const double xw = tov::MoleFraction(package_, waterIndex_);
    for (int i = 0; i < n; ++i) {
        // With the steam option water is evaluated at its partial pressure, otherwise at the full
        // pressure.
        k_[static_cast<size_t>(i)] = i == waterIndex_ ? WaterConductivity(0, T, method.steam97 ? xw * P : P, method)
                                                      : value(i, kGasA) + value(i, kGasB) * T + value(i, kGasC) * T * T;
    }
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // Under the steam option water adds its share undivided, yet it still counts as a partner
        // j in the denominators of the other gases.
        if (method.steam97 && i == waterIndex_) {
            sum += x[i] * k_[static_cast<size_t>(i)];
            continue;
        }
        const double TrI = T / value(i, kTc);
        const double eI = BoundedExp(0.0464 * TrI) - BoundedExp(-0.2412 * TrI);
        double denominator = 0.0;
        for (int j = 0; j < n; ++j) {
            const double TrJ = T / value(j, kTc);
            const double eJ = BoundedExp(0.0464 * TrJ) - BoundedExp(-0.2412 * TrJ);
            const double ratio = value(i, kMw) / value(j, kMw);
            // For i equal to j the root is 2 and the term is 4 / sqrt(16) = 1, so a pure gas keeps
            // its own conductivity.
            const double root =
                1.0 + SafeSqrt(gamma_[static_cast<size_t>(j)] * eI / (gamma_[static_cast<size_t>(i)] * eJ)) *
                          SafePow(ratio, 0.25);
            denominator += x[j] * root * root / SafeSqrt(8.0 * (1.0 + ratio));
        }
        sum += x[i] * k_[static_cast<size_t>(i)] / denominator;
    }
    if (!method.steam97) {
        // Mole-fraction averages of the critical constants describe the mixture as one fluid, with
        // the pressure again in bar.
        double Tcm = 0.0, Pcm = 0.0, Mm = 0.0, Zcm = 0.0, Vcm = 0.0;
        for (int i = 0; i < n; ++i) {
            Tcm += x[i] * value(i, kTc);
            Pcm += x[i] * value(i, kPc) / 100.0;
            Mm += x[i] * value(i, kMw);
            Zcm += x[i] * value(i, kZc);
            Vcm += x[i] * value(i, kVc);
        }
        const double gammaM = 210.0 * SafePow(Tcm * Mm * Mm * Mm / (Pcm * Pcm * Pcm * Pcm), 1.0 / 6.0);
        const double V = tov::PropertyScalar(package_, volumeIndex_);
        // With gammaM = 157 and Zcm = 0.29, G is about 0.322, so a reduced density of 0.2 adds
        // about 0.0043.
        sum += DenseGasTerm(Vcm / V, gammaM * std::pow(Zcm, 5.0));
    }
    return scalarResult_ = sum;
}

void TovEmpirical1SurTen::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    aRow_ = tov::DoubleRow(package_, "SurfaceTensionA");
    bRow_ = tov::DoubleRow(package_, "SurfaceTensionB");
    nRow_ = tov::DoubleRow(package_, "SurfaceTensionN");
    tminRow_ = tov::DoubleRow(package_, "SurfaceTensionTmin");
    tmaxRow_ = tov::DoubleRow(package_, "SurfaceTensionTmax");
    casRow_ = tov::StringRow(package_, "CASN");
    steam97Package_ = tov::IsSteam97Package(package_);
    bound_ = 1;
}

void TovEmpirical1SurTen::RebuildWaterMap()
{
    waterIndex_ = tov::LastCompoundWithCas(package_, casRow_, tov::WaterCas().c_str());
    steam97Package_ = tov::IsSteam97Package(package_);
    Invalidate();
}

void TovEmpirical1SurTen::OnCompoundAdded(int)
{
    bound_ = 1;
    RebuildWaterMap();
}
void TovEmpirical1SurTen::OnCompoundDeleted(int)
{
    RebuildWaterMap();
}
void TovEmpirical1SurTen::OnCompoundsExchanged(int, int)
{
    RebuildWaterMap();
}
void TovEmpirical1SurTen::OnCompoundMoved(int, int)
{
    RebuildWaterMap();
}

// Writes each compound's tension into the value array while summing, so the vector is a by-product
// of the scalar evaluation.
double TovEmpirical1SurTen::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr || package_->GetPhaseType() != 1) return scalarResult_ = 0.0;
    const int n = tov::StateCompoundCount(package_);
    const double T = package_->GetTemperature();
    const double* x = package_->GetComposition();
    double* vector = GetValueArray();
    const int vectorLength = GetCompoundArrayLength();
    const tov::WaterMethod method = tov::SelectWaterMethod(package_, steam97Package_);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double sigma = kUndefinedValue;
        if (i == waterIndex_) {
            if (method.iapws95)
                sigma = WaterSurfaceTensionAtT(T);
            else if (method.steam97)
                sigma = WaterSurfaceTensionIAPWS(T, water_);
        }
        // Covers water without a chosen routine or with an undefined result, and each other
        // compound.
        if (sigma == kUndefinedValue) {
            // At or above B the tension is 0. With A = 0.05, B = 500, N = 1.2 and T = 300, m is
            // 0.4 and sigma about 0.0167.
            const double m = 1.0 - T / tov::CompoundValue(package_, i, bRow_);
            sigma = m > 0.0
                        ? tov::CompoundValue(package_, i, aRow_) * SafePow(m, tov::CompoundValue(package_, i, nRow_))
                        : 0.0;
        }
        if (vector != nullptr && i < vectorLength) vector[i] = sigma;
        sum += x[i] * sigma;
        // Stopping here leaves the later vector entries unwritten.
        if (sum < 0.0) return scalarResult_ = kUndefinedValue;
    }
    return scalarResult_ = sum;
}
