/*
 * Computes mixture viscosity from database coefficients, with special treatment for water, three
 * glycols and water-glycol pairs. The compound events classify each compound in kind_ and cache
 * its constants; adding one also fills undefined entries of the interaction matrix first.
 * CalculateScalar checks that the constants are present, then either sums ln viscosities and
 * correction terms for a liquid or mixes gas viscosities. Results are reused while the state
 * stamps are unchanged.
 */
#include "models/transport/TovEmpirical1Viscosity.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"
#include "models/transport/EmpiricalViscosity.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterPropertyBridge.h"
#include "models/water/WaterTransport.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

namespace {
// Follows the glycol kinds 0 to 2, which index kGlycolWater, so a single kind number separates
// water, glycols and, at -1, the remaining compounds.
constexpr int kWaterKind = 3;

// Glycol-water term coefficients per glycol kind: A[w][g], A[g][w], B[w][g], B[g][w].
struct GlycolWaterCoefficients {
    double Awg, Agw, Bwg, Bgw;
};
constexpr GlycolWaterCoefficients kGlycolWater[3] = {
    {5.05282101880381, -10.153194648639, -0.0150924190931841, 0.0232986552609433},   // ethylene glycol
    {-3.67528316615455, -30.4229442752425, 0.0112452926454906, 0.0702982185187648},  // diethylene glycol
    {5.15091495724067, -50.0761309648189, -0.00501293701808845, 0.117513132644895},  // triethylene glycol
};
}  // namespace

TovEmpirical1Viscosity::TovEmpirical1Viscosity(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kMissingIndex);
}

void TovEmpirical1Viscosity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    static const char* const names[kRowCount] = {
        "GasViscosityA",       "GasViscosityB",       "GasViscosityC",    "GasViscosityTmin", "GasViscosityTmax",
        "LiquidViscosityA",    "LiquidViscosityB",    "LiquidViscosityC", "LiquidViscosityD", "LiquidViscosityTmin",
        "LiquidViscosityTmax", "CriticalTemperature", "CriticalPressure", "MolecularWeight"};
    for (int r = 0; r < kRowCount; ++r) rows_[r] = tov::DoubleRow(package_, names[r]);
    casRow_ = tov::StringRow(package_, "CASN");
    steam97Package_ = tov::IsSteam97Package(package_);
    bound_ = 1;
}

// Replaces undefined interaction values by zeros, since ExcessLnViscosity would otherwise use the
// undefined marker as a coefficient. Pairs that already have a value in the first pane are left
// alone.
void TovEmpirical1Viscosity::OnCompoundAdded(int)
{
    bound_ = 1;
    MatrixCompoundAdded();
    if (matrix_ != nullptr && package_ != nullptr) {
        const int n = std::min(package_->GetCompoundCount(), matrix_->GetCompoundCount());
        // Three panes at most, one for each power of 1/T in the excess term.
        const int panes = std::min(3, matrix_->GetMatrixCount());
        for (int i = 0; i < n; ++i) {
            for (int j = i; j < n; ++j) {
                if (i == j) {
                    for (int k = 0; k < panes; ++k) matrix_->SetParameter(i, i, k, 0.0, "Main Diagonal");
                } else if (panes > 0 && matrix_->GetValue(0, i, j) == kUndefinedValue) {
                    // The test looks at (i, j) in pane 0, but both directions and each used pane
                    // are zeroed, because the excess term reads i-j and j-i separately.
                    for (int k = 0; k < panes; ++k) {
                        matrix_->SetParameter(i, j, k, 0.0, "No estimation method");
                        matrix_->SetParameter(j, i, k, 0.0, "No estimation method");
                    }
                }
            }
        }
    }
    RebuildCompoundMap();
}

void TovEmpirical1Viscosity::OnCompoundDeleted(int)
{
    RebuildCompoundMap();
}
void TovEmpirical1Viscosity::OnCompoundsExchanged(int, int)
{
    RebuildCompoundMap();
}
void TovEmpirical1Viscosity::OnCompoundMoved(int, int)
{
    RebuildCompoundMap();
}

// Starts from blank arrays, so a compound that moved leaves no stale entry. CalculateScalar limits
// its loops to the size of kind_ set here.
void TovEmpirical1Viscosity::RebuildCompoundMap()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    kind_.assign(static_cast<size_t>(n), -1);
    mu_.assign(static_cast<size_t>(n), 0.0);
    mw_.assign(static_cast<size_t>(n), kUndefinedValue);
    tc_.assign(static_cast<size_t>(n), kUndefinedValue);
    pc_.assign(static_cast<size_t>(n), kUndefinedValue);
    waterIndex_ = kMissingIndex;
    std::fill(std::begin(glycolIndex_), std::end(glycolIndex_), kMissingIndex);
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        mw_[k] = tov::CompoundValue(package_, i, rows_[kMw]);
        tc_[k] = tov::CompoundValue(package_, i, rows_[kTc]);
        pc_[k] = tov::CompoundValue(package_, i, rows_[kPc]);
        if (tov::CompoundHasCas(package_, casRow_, i, tov::WaterCas().c_str())) {
            kind_[k] = kWaterKind;
            waterIndex_ = i;
        }
        for (int g = 0; g < tov::kGlycolKindCount; ++g) {
            if (!tov::CompoundHasCas(package_, casRow_, i, tov::GlycolCas(g))) continue;
            kind_[k] = g;
            glycolIndex_[g] = i;
        }
    }
    steam97Package_ = tov::IsSteam97Package(package_);
    Invalidate();
}

// Returns the glycol kind when water and that glycol make up at least 0.99 of the mixture, else
// -1. Water 0.30 with triethylene glycol 0.695 qualifies; 0.30 with 0.68 does not. If several
// would pass, the first in the loop's order wins.
int TovEmpirical1Viscosity::FindGlycolWaterPair() const
{
    if (waterIndex_ == kMissingIndex) return -1;
    const double xw = tov::MoleFraction(package_, waterIndex_);
    for (int g : {tov::kTriethyleneGlycol, tov::kDiethyleneGlycol, tov::kEthyleneGlycol}) {
        if (glycolIndex_[g] == kMissingIndex) continue;
        if (xw + tov::MoleFraction(package_, glycolIndex_[g]) >= 0.99) return g;
    }
    return -1;
}

// The weight x_i^2 x_j is not symmetric, so the i-j and j-i parameters act separately. With panes
// 0.5, 100 and 0 at T = 300, p is about 0.833, and fractions 0.6 and 0.4 add about 0.12.
double TovEmpirical1Viscosity::ExcessLnViscosity(const double* x, int n, double T) const
{
    if (matrix_ == nullptr || x == nullptr) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // The whole row carries x_i^2, so an absent compound can be skipped before the inner loop.
        if (x[i] == 0.0) continue;
        for (int j = 0; j < n; ++j) {
            const double p =
                matrix_->GetValue(0, i, j) + matrix_->GetValue(1, i, j) / T + matrix_->GetValue(2, i, j) / (T * T);
            sum += p * x[i] * x[i] * x[j];
        }
    }
    return sum;
}

// IAPWS-95 has priority over the steam option; with neither, or with an undefined result, the
// DIPPR form is used.
double TovEmpirical1Viscosity::WaterViscosity(int phase, double T, double P, const tov::WaterMethod& method)
{
    double mu = kUndefinedValue;
    if (method.iapws95)
        mu = WaterViscosityAtTP(phase, T, P, water_);
    else if (method.steam97)
        mu = WaterViscosityIAPWS85(phase, T, P, water_);
    return mu == kUndefinedValue ? WaterViscosityDIPPR(phase, T) : mu;
}

// Runs before the viscosity sums and reports the first present compound that lacks a constant. For
// a gas, nearly pure water is exempt since CalculateScalar takes it from the water routines.
bool TovEmpirical1Viscosity::HasWhatThePhaseReads(const double* x, int n, int phase, const tov::WaterMethod& method)
{
    for (int i = 0; i < n; ++i) {
        if (!(x[i] > 1e-38)) continue;
        const int kind = kind_[static_cast<size_t>(i)];
        RequiredConstants* lacking = nullptr;
        if (phase != 0) {
            // Water and the glycols have correlations of their own.
            if (kind < 0 && !liquidNeeds_.Has(*package_, i)) lacking = &liquidNeeds_;
        } else if (!(kind == kWaterKind && x[i] > 0.999999)) {
            if (!gasNeeds_.Has(*package_, i))
                lacking = &gasNeeds_;
            else if (!method.steam97 && !denseGasNeeds_.Has(*package_, i))
                lacking = &denseGasNeeds_;
        }
        if (lacking == nullptr) continue;
        package_->NoteModelFailure(lacking->LackingText(*package_, i, Name()));
        return false;
    }
    return true;
}

double TovEmpirical1Viscosity::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(kind_.size()));
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const int phase = package_->GetPhaseType();
    const double* x = package_->GetComposition();
    const tov::WaterMethod method = tov::SelectWaterMethod(package_, steam97Package_);
    auto value = [this](int i, int row) { return tov::CompoundValue(package_, i, rows_[row]); };
    // The marker as a coefficient would give a number of any size.
    if (!HasWhatThePhaseReads(x, n, phase, method)) return scalarResult_ = kUndefinedValue;

    if (phase != 0) {
        double S = 0.0;
        for (int i = 0; i < n; ++i) {
            const int kind = kind_[static_cast<size_t>(i)];
            double lnMu;
            // The water routines know liquid (1) and vapour: solid and
            // overall phase types take the liquid here.
            if (kind == kWaterKind)
                lnMu = SafeLog(WaterViscosity(1, T, P, method));
            else if (kind >= 0)
                lnMu = tov::GlycolLnViscosity(kind, T);
            else
                lnMu = tov::LiquidLnViscosity(value(i, kLiqA), value(i, kLiqB), value(i, kLiqC), value(i, kLiqD), T,
                                              tc_[static_cast<size_t>(i)]);
            S += x[i] * lnMu;
        }
        double lnMu = S + ExcessLnViscosity(x, n, T);
        // The pair term is for phase type 1; the other non-gas types share the liquid sum without
        // it.
        const int g = phase == 1 ? FindGlycolWaterPair() : -1;
        if (g >= 0) {
            const double xg = x[glycolIndex_[g]];
            const GlycolWaterCoefficients& c = kGlycolWater[g];
            // 1 - xg stands for the water fraction, which the 0.99 test makes nearly exact, and
            // the term vanishes at either pure end. Ethylene glycol at xg = 0.5 and T = 300 adds
            // about 0.58, a factor of about 1.79.
            lnMu += xg * (1.0 - xg) * (1.0 - ((1.0 - xg) * (c.Agw + c.Bgw * T) + xg * (c.Awg + c.Bwg * T)));
        }
        return scalarResult_ = BoundedExp(lnMu);
    }

    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Uses the same limit as the constant check, which let such water pass without gas
        // coefficients.
        if (kind_[k] == kWaterKind && x[i] > 0.999999)
            mu_[k] = WaterViscosity(0, T, P, method);
        else
            mu_[k] = tov::GasViscosity(value(i, kGasA), value(i, kGasB), value(i, kGasC), value(i, kGasTmax), T);
    }
    // The last argument is off with the steam option, matching the check, which then does not ask
    // for the dense-gas constants.
    return scalarResult_ =
               tov::GasMixtureViscosity(n, x, mu_.data(), mw_.data(), tc_.data(), pc_.data(), T, P, !method.steam97);
}
