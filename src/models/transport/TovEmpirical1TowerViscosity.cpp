/*
 * Computes tower viscosity, for liquids as a mole-fraction sum of ln viscosities plus a
 * water-solvent excess term and for gases through a shared mixing routine. Bind looks up the
 * database rows; each compound event then rebuilds the water index, the flattened pair table and
 * the cached constants, and drops the stored result. CalculateScalar reads those tables, so it
 * covers no compound until such an event has run.
 */
#include "models/transport/TovEmpirical1TowerViscosity.h"

#include <algorithm>
#include <cstring>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"
#include "models/transport/EmpiricalViscosity.h"
#include "models/transport/TransportSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterPropertyBridge.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

namespace {
// One built-in water pair. The two numbers are not interchangeable: waterRow is weighted by x_w^2
// x_s and solventRow by x_s^2 x_w.
struct TowerSolvent {
    const char* cas;
    double waterRow;    // P[w][s]
    double solventRow;  // P[s][w]
};
// Solvents 0, 1 and 2 are the glycols, in the order of tov::GlycolKind.
constexpr TowerSolvent kTowerSolvents[TovEmpirical1TowerViscosity::kSolventCount] = {
    {"107-21-1", 1151.16, 310.17},    // ethylene glycol
    {"111-46-6", 2326.43, 566.719},   // diethylene glycol
    {"112-27-6", 394.872, 3272.81},   // triethylene glycol
    {"141-43-5", 591.591, 1978.18},   // monoethanolamine
    {"111-42-2", 6628.34, 3131.92},   // diethanolamine
    {"102-71-6", 81595.5, 3684.23},   // triethanolamine
    {"105-59-9", 127.935, 4247.35},   // methyldiethanolamine
    {"929-06-6", -70.6779, 3404.18},  // diglycolamine
    {"110-97-4", 45.1389, 4997.55},   // diisopropanolamine
    {"124-68-5", -3432.67, 4293.36},  // 2-amino-2-methyl-1-propanol
    {"584-08-7", 5683.26, -502.497},  // potassium carbonate
};
}  // namespace

TovEmpirical1TowerViscosity::TovEmpirical1TowerViscosity(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kMissingIndex);
    std::fill(std::begin(solventIndex_), std::end(solventIndex_), kMissingIndex);
}

void TovEmpirical1TowerViscosity::BindRows()
{
    static const char* const names[kRowCount] = {"LiquidViscosityA", "LiquidViscosityB",        "LiquidViscosityC",
                                                 "LiquidViscosityD", "LiquidViscosityTmin",     "LiquidViscosityTmax",
                                                 "GasViscosityA",    "GasViscosityB",           "GasViscosityC",
                                                 "GasViscosityTmin", "GasViscosityTmax",        "CriticalTemperature",
                                                 "CriticalPressure", "CriticalCompressibility", "MolecularWeight"};
    // The names follow the Row enum; inserting in one list without the other shifts the lookups.
    for (int r = 0; r < kRowCount; ++r) rows_[r] = tov::DoubleRow(package_, names[r]);
    casRow_ = tov::StringRow(package_, "CASN");
    waterIndex_ = kMissingIndex;
}

double TovEmpirical1TowerViscosity::Value(int i, int row) const
{
    return tov::CompoundValue(package_, i, rows_[row]);
}

void TovEmpirical1TowerViscosity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    BindRows();
    bound_ = 1;
}

// Fills an n by n row-major table that is zero except for water with a listed solvent. The outer
// loop finds water by CAS, so without water the table stays zero and the solvent indices stay
// missing.
void TovEmpirical1TowerViscosity::BuildPairTable()
{
    std::fill(std::begin(solventIndex_), std::end(solventIndex_), kMissingIndex);
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    tableSize_ = n;
    pairTable_.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    for (int w = 0; w < n; ++w) {
        if (!tov::CompoundHasCas(package_, casRow_, w, tov::WaterCas().c_str())) continue;
        for (int i = 0; i < n; ++i) {
            for (int s = 0; s < kSolventCount; ++s) {
                if (!tov::CompoundHasCas(package_, casRow_, i, kTowerSolvents[s].cas)) continue;
                // With three compounds, water at 0 and monoethanolamine at 2, cell 2 gets 591.591
                // and cell 6 gets 1978.18.
                pairTable_[static_cast<size_t>(w) * n + i] = kTowerSolvents[s].waterRow;
                pairTable_[static_cast<size_t>(i) * n + w] = kTowerSolvents[s].solventRow;
                solventIndex_[s] = i;
            }
        }
    }
    mu_.assign(static_cast<size_t>(n), 0.0);
    mw_.assign(static_cast<size_t>(n), kUndefinedValue);
    tc_.assign(static_cast<size_t>(n), kUndefinedValue);
    pc_.assign(static_cast<size_t>(n), kUndefinedValue);
    // Kept as arrays because the gas mixing routine takes plain pointers.
    for (int i = 0; i < n; ++i) {
        mw_[static_cast<size_t>(i)] = Value(i, kMw);
        tc_[static_cast<size_t>(i)] = Value(i, kTc);
        pc_[static_cast<size_t>(i)] = Value(i, kPc);
    }
}

void TovEmpirical1TowerViscosity::OnCompoundAdded(int)
{
    bound_ = 1;
    OnCompoundMoved(0, 0);
}

void TovEmpirical1TowerViscosity::OnCompoundDeleted(int)
{
    OnCompoundMoved(0, 0);
}
void TovEmpirical1TowerViscosity::OnCompoundsExchanged(int, int)
{
    OnCompoundMoved(0, 0);
}

// Does the work for the other compound events as well; the indices are ignored because the tables
// are rebuilt from scratch.
void TovEmpirical1TowerViscosity::OnCompoundMoved(int, int)
{
    waterIndex_ = package_ != nullptr ? package_->GetWaterIndex() : kMissingIndex;
    BuildPairTable();
    Invalidate();
}

double TovEmpirical1TowerViscosity::ExcessLnViscosity(const double* x, int n, double T) const
{
    n = std::min(n, tableSize_);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) sum += pairTable_[static_cast<size_t>(i) * tableSize_ + j] * x[i] * x[i] * x[j];
    return sum / T;
}

double TovEmpirical1TowerViscosity::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(mw_.size()));
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const int phase = package_->GetPhaseType();
    const double* x = package_->GetComposition();
    // Falls back to the DIPPR form when the main water routine yields the undefined marker.
    auto waterViscosity = [&](int ph) {
        const double mu = WaterViscosityAtTP(ph, T, P, water_);
        return mu == kUndefinedValue ? WaterViscosityDIPPR(ph, T) : mu;
    };

    if (phase != 0) {
        double S = 0.0;
        for (int i = 0; i < n; ++i) {
            double lnMu;
            int glycol = -1;
            // Solvent slots 0 to 2 double as glycol kinds, so g can be passed straight to the
            // glycol correlation.
            for (int g = 0; g < tov::kGlycolKindCount; ++g)
                if (solventIndex_[g] == i) glycol = g;
            if (i == waterIndex_)
                lnMu = SafeLog(waterViscosity(1));
            else if (glycol >= 0)
                lnMu = tov::GlycolLnViscosity(glycol, T);
            else
                lnMu = tov::LiquidLnViscosity(Value(i, kLiqA), Value(i, kLiqB), Value(i, kLiqC), Value(i, kLiqD), T,
                                              tc_[static_cast<size_t>(i)]);
            // Averaging logarithms gives a geometric mean: equal parts of viscosities 1 and 4 give
            // 2 before the excess term.
            S += x[i] * lnMu;
        }
        return scalarResult_ = BoundedExp(S + ExcessLnViscosity(x, n, T));
    }
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The water routine applies just to practically pure water; in a gas mixture water uses
        // its gas coefficients like the others.
        if (i == waterIndex_ && x[i] > 0.999999)
            mu_[k] = waterViscosity(0);
        else
            mu_[k] = tov::GasViscosity(Value(i, kGasA), Value(i, kGasB), Value(i, kGasC), Value(i, kGasTmax), T);
    }
    return scalarResult_ = tov::GasMixtureViscosity(n, x, mu_.data(), mw_.data(), tc_.data(), pc_.data(), T, P, true);
}
