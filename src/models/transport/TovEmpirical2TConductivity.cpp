/*
 * Evaluates thermal conductivity, viscosity and liquid surface tension as mole-fraction averages
 * of per-compound correlations. Bind looks up the database rows once. CalculateScalar returns the
 * stored scalar unless RefreshStamps reports a changed state; otherwise it fills the value array
 * compound by compound while summing. CalculateVector runs the scalar first and hands back that
 * same array, so both results come from one evaluation. Conductivity and viscosity finish with
 * MarkLacking, which overwrites the entries of present compounds without the needed constants and
 * leaves the mixture undefined.
 */
#include "models/transport/TovEmpirical2TConductivity.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"
#include "models/transport/EmpiricalViscosity.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

// The water index changes only when the new compound's CAS number is water's; adding another
// compound leaves it as it was.
void TovEmpirical2Transport::OnCompoundAdded(int index)
{
    bound_ = 1;
    if (tov::CompoundHasCas(package_, casRow_, index, tov::WaterCas().c_str())) waterIndex_ = index;
    Invalidate();
}

// A deletion can shift the remaining positions, so the water index is asked from the package again
// instead of being adjusted here.
void TovEmpirical2Transport::OnCompoundDeleted(int)
{
    waterIndex_ = package_ != nullptr ? package_->GetWaterIndex() : kMissingIndex;
    Invalidate();
}

// Exchanges and moves need the same refresh as a deletion. The handler ignores its argument, so
// the 0 passed carries no meaning.
void TovEmpirical2Transport::OnCompoundsExchanged(int, int)
{
    OnCompoundDeleted(0);
}
void TovEmpirical2Transport::OnCompoundMoved(int, int)
{
    OnCompoundDeleted(0);
}

// The scalar call must come first because it is what fills the array. When the state is unchanged
// it returns at once and the array still holds the last evaluation.
double* TovEmpirical2Transport::CalculateVector()
{
    CalculateScalar();
    return GetValueArray();
}

// An index outside the value array is dropped silently, so a loop over the state's compounds
// cannot write past the array's end.
void TovEmpirical2Transport::SetValue(int i, double v)
{
    if (i >= 0 && i < GetCompoundArrayLength()) GetValueArray()[i] = v;
}

// Must run after the caller's loop has filled the array, since it replaces entries already
// written. A negative index from FirstLacking means that nothing is lacking; otherwise the scan
// can start at that index, and the message is built from that first compound only.
bool TovEmpirical2Transport::MarkLacking(RequiredConstants& needs, const double* x, int n)
{
    const int first = needs.FirstLacking(*package_, x, n);
    if (first < 0) return true;
    for (int i = first; i < n; ++i)
        if (x[i] > 1e-38 && !needs.Has(*package_, i)) SetValue(i, kUndefinedValue);
    package_->NoteModelFailure(needs.LackingText(*package_, first, Name()));
    return false;
}

TovEmpirical2TConductivity::TovEmpirical2TConductivity(TOVPropertyPackage* package, const std::string& name)
    : TovEmpirical2Transport(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kMissingIndex);
}

void TovEmpirical2TConductivity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // The position in this list is the Row value, so the list and the enum must keep the same
    // order; a swap would make the formulas read another constant without any error.
    static const char* const names[kRowCount] = {"MolecularWeight",
                                                 "CriticalCompressibility",
                                                 "CriticalTemperature",
                                                 "CriticalVolume",
                                                 "CriticalPressure",
                                                 "LiquidThermalConductivityA",
                                                 "LiquidThermalConductivityB",
                                                 "LiquidThermalConductivityC",
                                                 "LiquidThermalConductivityTmax",
                                                 "GasThermalConductivityA",
                                                 "GasThermalConductivityB",
                                                 "GasThermalConductivityC"};
    for (int r = 0; r < kRowCount; ++r) rows_[r] = tov::DoubleRow(package_, names[r]);
    eqTypeRow_ = tov::LongRow(package_, "LiquidThermalConductivityEqType");
    volumeIndex_ = package_->GetStdPropertyIndex(tov::kStdVolume);
    casRow_ = tov::StringRow(package_, "CASN");
    waterIndex_ = kMissingIndex;
    bound_ = 1;
}

double TovEmpirical2TConductivity::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    const int n = tov::StateCompoundCount(package_);
    const double T = package_->GetTemperature();
    const bool vapour = package_->GetPhaseType() == 0;
    const double* x = package_->GetComposition();
    auto value = [this](int i, int row) { return tov::CompoundValue(package_, i, rows_[row]); };
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double k = 0.0;
        // An absent compound gets the entry 0 and its coefficients are not read.
        if (x[i] >= 1e-38) {
            if (vapour) {
                k = value(i, kGasA) + value(i, kGasB) * T + value(i, kGasC) * T * T;
            } else {
                const double Tc = value(i, kTc);
                // The liquid correlation is frozen above the critical temperature: with Tc = 650
                // and T = 700, t is 650.
                const double t = T < Tc ? T : Tc;
                const double A = value(i, kLiqA), B = value(i, kLiqB), C = value(i, kLiqC);
                if (tov::CompoundLong(package_, eqTypeRow_, i) == 105) {
                    // The test uses T, not the capped t. Since t never exceeds T, a positive C
                    // above T keeps the base of the power above zero; from C upward the term is
                    // dropped and logK is A. With A = -1.5, B = 0.8, C = 600 and t = T = 300, the
                    // power is 0.820, logK is -0.844 and k is about 0.143.
                    const double logK = C <= T ? A : A + B * SafePow(1.0 - t / C, 0.2857142857142857);
                    k = SafePow(10.0, logK);
                } else {
                    k = A + B * t + C * t * t;
                }
            }
        }
        SetValue(i, k);
        sum += x[i] * k;
    }
    // Checked after the loop so that compounds with complete constants keep their own values in
    // the array even though the mixture sum is discarded.
    if (!MarkLacking(vapour ? gasNeeds_ : liquidNeeds_, x, n)) return scalarResult_ = kUndefinedValue;
    return scalarResult_ = sum;
}

TovEmpirical2Viscosity::TovEmpirical2Viscosity(TOVPropertyPackage* package, const std::string& name)
    : TovEmpirical2Transport(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kMissingIndex);
}

void TovEmpirical2Viscosity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // Same order as this class's Row enum, because the loop index is used both for the name and
    // for the row slot.
    static const char* const names[kRowCount] = {"LiquidViscosityA", "LiquidViscosityB",        "LiquidViscosityC",
                                                 "LiquidViscosityD", "LiquidViscosityTmin",     "LiquidViscosityTmax",
                                                 "GasViscosityA",    "GasViscosityB",           "GasViscosityC",
                                                 "GasViscosityTmin", "GasViscosityTmax",        "CriticalTemperature",
                                                 "CriticalPressure", "CriticalCompressibility", "MolecularWeight"};
    for (int r = 0; r < kRowCount; ++r) rows_[r] = tov::DoubleRow(package_, names[r]);
    casRow_ = tov::StringRow(package_, "CASN");
    waterIndex_ = kMissingIndex;
    bound_ = 1;
}

double TovEmpirical2Viscosity::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    const int n = tov::StateCompoundCount(package_);
    const double T = package_->GetTemperature();
    const double* x = package_->GetComposition();
    auto value = [this](int i, int row) { return tov::CompoundValue(package_, i, rows_[row]); };
    double sum = 0.0;
    // The vapour averages viscosity itself, the other phases its logarithm. An equimolar liquid of
    // 0.001 and 0.004 Pa s therefore gives 0.002, where a linear average would give 0.0025.
    if (package_->GetPhaseType() == 0) {
        for (int i = 0; i < n; ++i) {
            const double mu = x[i] >= 1e-38 ? value(i, kGasA) + value(i, kGasB) * T + value(i, kGasC) * T * T : 0.0;
            SetValue(i, mu);
            sum += x[i] * mu;
        }
        if (!MarkLacking(gasNeeds_, x, n)) return scalarResult_ = kUndefinedValue;
        return scalarResult_ = sum;
    }
    // Unlike the vapour loop, this one evaluates absent compounds too, so their entries hold ln mu
    // instead of 0.
    for (int i = 0; i < n; ++i) {
        const double lnMu = tov::LiquidLnViscosity(value(i, kLiqA), value(i, kLiqB), value(i, kLiqC), value(i, kLiqD),
                                                   T, value(i, kTc));
        SetValue(i, lnMu);
        sum += x[i] * lnMu;
    }
    if (!MarkLacking(liquidNeeds_, x, n)) return scalarResult_ = kUndefinedValue;
    return scalarResult_ = BoundedExp(sum);
}

TovEmpirical2SurTen::TovEmpirical2SurTen(TOVPropertyPackage* package, const std::string& name)
    : TovEmpirical2Transport(package, name)
{
}

void TovEmpirical2SurTen::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // CalculateScalar reads slots 0, 1 and 2 by number as the factor, the temperature limit and
    // the exponent, so this order is fixed.
    static const char* const names[5] = {"SurfaceTensionA", "SurfaceTensionB", "SurfaceTensionN", "SurfaceTensionTmin",
                                         "SurfaceTensionTmax"};
    for (int r = 0; r < 5; ++r) rows_[r] = tov::DoubleRow(package_, names[r]);
    casRow_ = tov::StringRow(package_, "CASN");
    waterIndex_ = kMissingIndex;
    bound_ = 1;
}

double TovEmpirical2SurTen::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr || package_->GetPhaseType() != 1) return scalarResult_ = 0.0;
    const int n = tov::StateCompoundCount(package_);
    const double T = package_->GetTemperature();
    const double* x = package_->GetComposition();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double B = tov::CompoundValue(package_, i, rows_[1]);
        // Also keeps an unset B (-12321) out.
        const double m = B > std::exp(-150.0) ? 1.0 - T / B : -1.0;
        // From T = B upward m is not positive and the tension is 0, which also keeps a negative
        // base out of the power. With factor 0.07, B = 600, exponent 1.2 and T = 300, m is 0.5 and
        // sigma about 0.0305.
        const double sigma =
            m > 0.0 ? tov::CompoundValue(package_, i, rows_[0]) * SafePow(m, tov::CompoundValue(package_, i, rows_[2]))
                    : 0.0;
        SetValue(i, sigma);
        sum += x[i] * sigma;
    }
    return scalarResult_ = sum;
}
