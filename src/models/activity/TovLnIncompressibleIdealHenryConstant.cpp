/*
 * Computes ln H of the light gases in a liquid mixture and fills the pair matrix it reads. Adding
 * a compound refreshes the gas flags, then writes cells for pairs with gaps: a regular-solution
 * estimate for most gas and solvent pairs, zeros for the rest. CalculateVector later reads the
 * cells through PairLnH and averages ln H over the solvents. The flags in nonCondensable_ steer
 * both halves and go by compound position, so a change of the compound list has to rebuild them
 * first.
 */
#include "models/activity/TovLnIncompressibleIdealHenryConstant.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/CorrelationRegression.h"
#include "models/ModelConstants.h"
#include "models/activity/TovNonCondesableIdentifier.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovLnIncompressibleIdealHenryConstant, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kAtmosphere = 101.325;  // kPa
// Temperatures (K) at which the hypothetical-liquid fugacity is sampled for the fit.
constexpr double kSampleTemperatures[] = {300.0, 350.0, 400.0, 450.0, 500.0};

// log10 of the hypothetical liquid fugacity coefficient of a gas at 1 atm,
// by the simple-fluid and hydrogen coefficients of the Grayson-Streed liquid.
double LiquidFugacityTerm(double Tc, double Tr, double Pr)
{
    // The switch at 50 K sends hydrogen (Tc about 33 K) to the second set and gases such as
    // nitrogen (126 K) to the first. The -log10(Pr) term is left to EstimatePair.
    if (Tc > 50.0)
        return 2.05135 - 2.10899 / Tr - 0.19396 * Tr * Tr + 0.02282 * Tr * Tr * Tr +
               Pr * (0.08852 - 0.00872 * Tr * Tr) + Pr * Pr * (0.00203 * Tr - 0.00353);
    return 1.50709 + 2.74283 / Tr - 0.0211 * Tr + 0.00011 * Tr * Tr + 0.008585 * Pr;
}

}  // namespace

TovLnIncompressibleIdealHenryConstant::TovLnIncompressibleIdealHenryConstant(TOVPropertyPackage* package,
                                                                             const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(rows_, rows_ + kRowCount, kNotFound);
}

void TovLnIncompressibleIdealHenryConstant::Bind()
{
    // Binding happens once. casIndex_ has to be looked up before RefreshFlags, which passes it on.
    // No pair defaults are written here, only in OnCompoundAdded.
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        casIndex_ = package_->GetStringConstantIndex("CASN");
        familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
        const char* const names[kRowCount] = {"CriticalTemperature", "CriticalPressure", "MolecularWeight",
                                              "LiquidDensity@298", "SolubilityParameter"};
        for (int r = 0; r < kRowCount; ++r) rows_[r] = package_->FindCompoundDoublePropIndex(names[r]);
    }
    RefreshFlags();
    Invalidate();
    bound_ = 1;
}

void TovLnIncompressibleIdealHenryConstant::RefreshFlags()
{
    if (package_ != nullptr) tov::FillNonCondensableFlags(*package_, casIndex_, nonCondensable_);
}

// The flags come before WritePairDefaults, which stops at the length of nonCondensable_ and tells
// gas from solvent by it; with old flags the new compound could be left out or misjudged.
void TovLnIncompressibleIdealHenryConstant::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    RefreshFlags();
    WritePairDefaults();
    Invalidate();
}

void TovLnIncompressibleIdealHenryConstant::OnCompoundDeleted(int)
{
    RefreshFlags();
    Invalidate();
}

void TovLnIncompressibleIdealHenryConstant::OnCompoundsExchanged(int, int)
{
    RefreshFlags();
    Invalidate();
}

void TovLnIncompressibleIdealHenryConstant::OnCompoundMoved(int, int)
{
    RefreshFlags();
    Invalidate();
}

double TovLnIncompressibleIdealHenryConstant::PairLnH(const TOVInteractionMatrix& matrix, int g, int s, double T,
                                                      double lnT)
{
    // Cells (g, s) and (s, g) hold different coefficients, so calling this with g and s swapped
    // would exchange A with D and B with C.
    const double A = matrix.GetValue(1, s, g);
    const double B = matrix.GetValue(0, g, s);
    const double C = matrix.GetValue(0, s, g);
    const double D = matrix.GetValue(1, g, s);
    return A + B / T + C * lnT + D * T;
}

bool TovLnIncompressibleIdealHenryConstant::EstimatePair(int g, int s, double& A, double& B) const
{
    auto value = [&](int row, int c) { return package_->CompoundDoubleValue(c, rows_[row]); };
    const double Tc = value(kTc, g);
    const double Pc = value(kPc, g);
    const double M = value(kMw, g);
    const double rho = value(kDensity, g);
    const double deltaG = value(kDelta, g);
    const double deltaS = value(kDelta, s);
    // Regular-solution term, still to be divided by T, with M / rho as the molar volume of the
    // gas. It is zero when both solubility parameters are equal and otherwise raises H.
    const double E = (deltaS - deltaG) * (deltaS - deltaG) * (M / rho) / kGasConstant / 1000.0;
    double y[5];
    for (int k = 0; k < 5; ++k) {
        const double T = kSampleTemperatures[k];
        const double Tr = T / Tc;
        const double Pr = kAtmosphere / Pc;
        // The constant equals log10(101.325), so the last two terms together add log10(Pc): for Pc
        // = 3400 kPa, 1.5258 + 2.0057 = 3.5315. The sampled value is therefore in kPa.
        const double lnfL = kLn10Rounded * (LiquidFugacityTerm(Tc, Tr, Pr) - std::log10(Pr) + 2.005716612);
        // The fit gets H itself, not ln H; its two coefficients are then the A and B of ln H = A +
        // B/T.
        y[k] = std::exp(lnfL + E / T);
    }
    CorrelationRegression fit;
    if (!fit.Fit(kSampleTemperatures, y, nullptr, 5, 1.0, 1.0, GetCorrelationFormulaText("AntoineLn2")) ||
        fit.coefficients.size() < 2) {
        // Both outputs are set on failure too, since WritePairDefaults stores them without testing
        // the result.
        A = 0.0;
        B = 0.0;
        return false;
    }
    A = fit.coefficients[0];
    B = fit.coefficients[1];
    return true;
}

void TovLnIncompressibleIdealHenryConstant::WritePairDefaults()
{
    TOVInteractionMatrix* m = matrix_;
    if (m == nullptr || package_ == nullptr) return;
    const int n = std::min(package_->GetCompoundCount(), static_cast<int>(nonCondensable_.size()));
    // A one-pane matrix gets only its pane-0 cells; there is no pane 1 to write.
    const bool twoPanes = m->GetMatrixCount() >= 2;
    // Pairs without a missing cell are skipped: when every missing cell lies
    // in the newest compound's row and column only its pairs are looked at.
    const bool aroundLast = m->MissingOnlyAroundLast(n, 0) && (!twoPanes || m->MissingOnlyAroundLast(n, 1));
    for (int i = 0; i < n; ++i) {
        if (twoPanes && m->GetValue(0, i, i) == kUndefinedValue && m->GetValue(1, i, i) == kUndefinedValue) {
            m->SetParameter(i, i, 0, 0.0, kSelfText);
            m->SetParameter(i, i, 1, 0.0, kSelfText);
        }
        // With n = 4 and aroundLast set, j starts at 3 for i = 0, 1 and 2, so just the three pairs
        // of the newest compound are tested.
        for (int j = aroundLast ? std::max(i + 1, n - 1) : i + 1; j < n; ++j) {
            bool missing = m->GetValue(0, i, j) == kUndefinedValue || m->GetValue(0, j, i) == kUndefinedValue;
            if (twoPanes)
                missing = missing || m->GetValue(1, i, j) == kUndefinedValue || m->GetValue(1, j, i) == kUndefinedValue;
            // One undefined cell is enough to rewrite the whole pair, including values already
            // present in its other cells.
            if (!missing) continue;
            const bool gasI = nonCondensable_[static_cast<size_t>(i)] != 0;
            const bool gasJ = nonCondensable_[static_cast<size_t>(j)] != 0;
            int r = i, c = j;  // (row, column) of the first cell written
            double values[4] = {0.0, 0.0, 0.0, 0.0};
            const char* text = gasI ? kGasGasText : kSolventSolventText;
            if (gasI != gasJ) {
                const int g = gasI ? i : j;
                const int s = gasI ? j : i;
                r = g;
                c = s;
                // The four zeros kept for such a solvent give ln H = 0 in PairLnH, that is H = 1
                // kPa.
                if (package_->CompoundStringValue(familyIndex_, s) == "GASIFICATION") {
                    text = kGasificationText;
                } else {
                    double A = 0.0, B = 0.0;
                    EstimatePair(g, s, A, B);
                    // For gas 2 in solvent 0, B lands in pane 0 (2, 0) and A in pane 1 (0, 2),
                    // where PairLnH looks for them; C and D stay 0.
                    values[0] = B;  // pane 0 (g, s)
                    values[3] = A;  // pane 1 (s, g)
                    text = kEstimateText;
                }
            }
            m->SetParameter(r, c, 0, values[0], text);
            m->SetParameter(c, r, 0, values[1], text);
            if (twoPanes) {
                m->SetParameter(r, c, 1, values[2], text);
                m->SetParameter(c, r, 1, values[3], text);
            }
        }
    }
}

double* TovLnIncompressibleIdealHenryConstant::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(),
                            static_cast<int>(nonCondensable_.size())});
    if (n <= 0 || !RefreshStamps(kDependsOnState)) return out;
    const double* x = package_->GetComposition();
    const double T = package_->GetTemperature();
    const double lnT = package_->GetLnTemperature();
    double gasTotal = 0.0;
    for (int k = 0; k < n; ++k)
        if (nonCondensable_[static_cast<size_t>(k)] != 0) gasTotal += x[k];
    // Dividing by D makes the solvent weights sum to 1: with a gas at 0.1 and solvents at 0.6 and
    // 0.3 they are 0.667 and 0.333. The floor keeps a liquid of gases alone from dividing zero by
    // zero.
    const double D = std::max(1.0 - gasTotal, 1e-38);
    for (int g = 0; g < n; ++g) {
        out[g] = 0.0;
        if (nonCondensable_[static_cast<size_t>(g)] == 0 || matrix_ == nullptr) continue;
        double sum = 0.0;
        for (int s = 0; s < n; ++s)
            if (nonCondensable_[static_cast<size_t>(s)] == 0) sum += x[s] / D * PairLnH(*matrix_, g, s, T, lnT);
        out[g] = sum;
    }
    return out;
}
