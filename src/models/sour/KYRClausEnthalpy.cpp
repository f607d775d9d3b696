/*
 * Gives the molar enthalpy, entropy, Cp and Cv of one Claus phase at the package's temperature,
 * pressure and composition. Bind looks up constant rows and builds the sulfur curves,
 * UpdateCompoundList turns the constants into integrated polynomials with matching offsets, and
 * CalculateScalar then sums mole-fraction-weighted species values. The heat capacities hold no
 * data of their own and differentiate the enthalpy property. Entropy stands apart from it,
 * starting from an ideal-gas entropy property and taking off a vaporisation term for a liquid.
 * Bind must come first, since the calculations rely on the rows, curves and properties it finds.
 */
#include "models/sour/KYRClausEnthalpy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/SafeDivide.h"
#include "foundation/numerics/KYRCurve.h"
#include "foundation/numerics/SafeMath.h"
#include "models/LiquidHeatIntegral.h"
#include "models/ModelConstants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRClausEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausCv, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The comparison with T is strict: at exactly 1313 K and above, a liquid sulfur species has the
// same enthalpy as its vapour.
constexpr double kSwitchTemperature = 1313.0;

// The order must follow enum Row in the header, because Bind stores the index of name r in
// rows_[r]. The Cp and liquid Cp names must also stay consecutive, as they are read as kCpA + k
// and kLA + k.
const char* const kClausEnthalpyRowNames[] = {
    "IdealGasEnthalpyOfFormation@298", "CriticalTemperature", "NormalBoilingPoint", "Poly5IdealGasCpA",
    "Poly5IdealGasCpB",  "Poly5IdealGasCpC",  "Poly5IdealGasCpD",  "Poly5IdealGasCpE",
    "LiquidHeatCapacityA", "LiquidHeatCapacityB", "LiquidHeatCapacityC", "LiquidHeatCapacityD",
    "LiquidHeatCapacityTmin", "EnthalpyOfVapourizationA", "EnthalpyOfVapourizationB", "EnthalpyOfVapourizationN",
};

// Formation enthalpy of S ... S8, kJ/kmol.
constexpr double kFormation[ClausSulfurSpecies::kSulfurCount] = {277170, 128490, 132800, 137100,
                                                                 109370, 102900, 113800, 102800};

// H(T) - H(298.15 K) of the sulfur species in kJ/mol: the temperatures, then
// one row per species (S first), each closed by "q".
constexpr const char* kTemperatures =
    "298.15 300 400 500 600 700 800 900 1000 1200 1400 1600 1800 2000 2500 3000 q";
// Values pair with kTemperatures by position, so a number left out shifts all later ones to a
// wrong temperature without an error. Row p also pairs with kFormation[p].
constexpr const char* kEnthalpyRows[ClausSulfurSpecies::kSulfurCount] = {
    "0.000 0.044 2.391 4.689 6.942 9.160 11.351 13.522 15.677 19.955 24.205 28.443 32.68 36.927 47.640 58.538 q",
    "0.000 0.060 3.396 6.860 10.407 14.009 17.655 21.335 25.047 32.564 40.205 47.968 55.847 63.828 84.141 104.817 q",
    "0.000 0.088 5.077 10.326 15.727 21.233 26.821 32.479 38.198 49.803 61.613 73.617 85.807 98.181 129.902 162.732 q",
    "0.000 0.125 7.245 14.790 22.565 30.485 38.508 46.611 54.779 71.280 87.967 104.821 121.829 138.984 182.493 226.859 q",
    "0.000 0.166 9.581 19.534 29.759 40.146 50.637 61.201 71.820 93.177 114.651 136.215 157.852 179.554 234.054 288.872 q",
    "0.000 0.207 11.903 24.218 36.845 49.653 62.575 75.575 88.631 114.861 141.198 167.611 194.080 220.594 287.040 353.673 q",
    "0.000 0.247 14.187 28.811 43.790 58.983 74.319 89.759 105.280 136.508 167.933 199.520 231.248 263.106 343.278 424.156 q",
    "0.000 0.289 16.499 33.466 50.847 68.477 86.267 104.165 122.140 158.247 194.488 230.814 267.197 303.620 394.789 486.054 q",
};

// Stops at "q" or at the end of the text, whichever comes first, so the closing mark never becomes
// a value.
std::vector<double> ReadRow(const char* text)
{
    std::vector<double> values;
    std::istringstream words(text);
    std::string word;
    while (words >> word && word != "q") values.push_back(tov::CStrtod(word.c_str()));
    return values;
}

// Integral of Cp from 0 K to T in Horner form. It expects coefficients already divided by their
// power, as UpdateCompoundList stores them.
double IdealGas(const double* a, double T) { return T * (a[0] + T * (a[1] + T * (a[2] + T * (a[3] + T * a[4])))); }

}  // namespace

KYRClausEnthalpy::KYRClausEnthalpy(TOVPropertyPackage* package, const std::string& name)
    : ClausSpeciesProperty(package, name)
{
    std::fill(rows_, rows_ + kRowCount, kNotFound);
}

KYRClausEnthalpy::~KYRClausEnthalpy() = default;

void KYRClausEnthalpy::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        casIndex_ = package_->GetStringConstantIndex("CASN");
        // A row's index is looked up once here and reused for all compounds in UpdateCompoundList.
        for (int r = 0; r < kRowCount; ++r) rows_[r] = package_->FindCompoundDoublePropIndex(kClausEnthalpyRowNames[r]);
    }
    const std::vector<double> T = ReadRow(kTemperatures);
    for (int p = 0; p < ClausSulfurSpecies::kSulfurCount; ++p) {
        const std::vector<double> h = ReadRow(kEnthalpyRows[p]);
        curves_[p] = std::make_unique<KYRCurve>();
        for (size_t k = 0; k < T.size() && k < h.size(); ++k) curves_[p]->addpoint(T[k], h[k]);
        curves_[p]->BuildInterpolation("CUBIC");
    }
    // The coefficients depend on the rows just found, so the next calculation has to go through
    // UpdateCompoundList again.
    species_.Invalidate();
    if (package_ != nullptr) {
        // The sulfur table is on a formation basis.
        package_->SetEnthalpyBasis(1);
        package_->InvalidateAllProperties();
    }
    bound_ = 1;
}

// Needs a package and the rows from Bind. Coefficients are worked out even for compounds with
// absent constants; the two completeness flags keep those numbers out of the enthalpy.
void KYRClausEnthalpy::UpdateCompoundList()
{
    const int n = package_->GetCompoundCount();
    // The clamp keeps a negative count from turning into a huge unsigned size.
    coefficients_.assign(static_cast<size_t>(std::max(n, 0)), Coefficients{});
    for (int i = 0; i < n; ++i) {
        double v[kRowCount];
        for (int r = 0; r < kRowCount; ++r) v[r] = package_->CompoundDoubleValue(i, rows_[r]);
        Coefficients& c = coefficients_[static_cast<size_t>(i)];
        // Term k of Cp integrates to T^(k+1)/(k+1), so the division is done once here: a linear Cp
        // coefficient of 0.02 is stored as 0.01 and gives 0.01 T^2.
        for (int k = 0; k < 5; ++k) c.a[k] = v[kCpA + k] / (k + 1);
        for (int k = 0; k < 4; ++k) c.l[k] = v[kLA + k] / (k + 1);
        c.A = v[kHvA], c.B = v[kHvB], c.N = v[kHvN];
        // Makes the vapour enthalpy at 298.15 K equal the formation enthalpy.
        c.cig = v[kHf] - IdealGas(c.a, 298.15);
        c.tsw = 0.95 * v[kTc];
        // Vapour and liquid are tied together at d, which has to lie in the liquid range. With Tc
        // = 647 K, tsw is 614.65 K and d stays 298.15 K; with Tc = 304 K, tsw is 288.8 K and d
        // becomes the boiling point.
        const double d = 298.15 > c.tsw ? v[kTb] : 298.15;
        const double heatOfVaporisation = c.A * SafePow(1.0 - d / c.B, c.N);
        // The offset keeps the cubic's L(d) even where d lies below the Cp's
        // range (carbon dioxide's Tb), so H within the range is unchanged.
        c.cL = c.cig + IdealGas(c.a, d) - heatOfVaporisation - LiquidHeatIntegral(c.l, 0.0, d);
        c.tLow = v[kLTmin] > 0.0 ? v[kLTmin] : 0.0;
        // Chosen so that both liquid branches give the same enthalpy at tsw, leaving no step where
        // the Cp changes over.
        c.cH = c.cL + LiquidHeatIntegral(c.l, c.tLow, c.tsw) - IdealGas(c.a, c.tsw);
        // Exact comparison works because -12321.0 is a marker for an absent constant, not a
        // computed result.
        const auto given = [&](std::initializer_list<int> rows) {
            return std::none_of(rows.begin(), rows.end(), [&](int r) { return v[r] == -12321.0; });
        };
        c.vapourComplete = given({kHf, kCpA, kCpB, kCpC, kCpD, kCpE});
        // The boiling point is demanded only when it served as d, so a compound tied at 298.15 K
        // may lack it.
        c.liquidComplete = c.vapourComplete && v[kTc] > 0.0 && given({kLA, kLB, kLC, kLD, kHvA, kHvB, kHvN}) &&
                           (d != v[kTb] || v[kTb] > 0.0);
    }
    species_.Update(*package_, casIndex_);
}

// The curve is in kJ/mol and the formation enthalpy in kJ/kmol, hence the factor 1000. For S2 (p =
// 1) at 500 K: 1000 * 6.860 + 128490 = 135350 kJ/kmol. A position outside the table, or a call
// before Bind, gives kNotFound.
double KYRClausEnthalpy::SulfurSpeciesVapourEnthalpy(double T, int p)
{
    if (p < 0 || p >= ClausSulfurSpecies::kSulfurCount || curves_[p] == nullptr) return kNotFound;
    return 1000.0 * curves_[p]->Evaluate(T) + kFormation[p];
}

// The quadratic is per unit mass, so it is scaled by the species' molecular weight. At 400 K it is
// 172.368 - 559.132 + 736.283 = 349.519.
double KYRClausEnthalpy::SulfurSpeciesLiquidEnthalpy(double T, int p)
{
    double h = SulfurSpeciesVapourEnthalpy(T, p);
    if (h == kNotFound) return h;
    if (T < kSwitchTemperature)
        h -= ClausSulfurSpecies::MolecularWeight(p) * (0.0010773 * T * T - 1.39783 * T + 736.283);
    return h;
}

// The sum is built in a local, so an exception leaves the previous result in place. The total is
// not divided by the sum of x, so fractions must add up to 1 for a molar value.
double KYRClausEnthalpy::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (!Stale()) return scalarResult_;
    try {
        if (!species_.Done()) UpdateCompoundList();
        // The smallest of the three counts keeps the loop inside the coefficients, the package's
        // compounds and the state arrays.
        const int n = std::min({species_.Count(), package_->GetCompoundCount(), package_->GetStateArrayLength()});
        const double T = package_->GetTemperature();
        const double* x = package_->GetComposition();
        // Any phase index other than 0 takes the liquid branch.
        const bool vapour = GetPhaseIndex() == 0;
        double H = 0.0;
        for (int i = 0; i < n; ++i) {
            const int p = species_.IsSulfur(i) ? species_.Position(i) : -1;
            const Coefficients& c = coefficients_[static_cast<size_t>(i)];
            double h;
            if (p >= 0)
                h = vapour ? SulfurSpeciesVapourEnthalpy(T, p) : SulfurSpeciesLiquidEnthalpy(T, p);
            else if (vapour ? !c.vapourComplete : !c.liquidComplete)
                h = -12321.0;
            else if (vapour)
                h = c.cig + IdealGas(c.a, T);
            else
                h = T <= c.tsw ? c.cL + LiquidHeatIntegral(c.l, c.tLow, T) : c.cH + IdealGas(c.a, T);
            // Written as a negation so that a NaN fraction is skipped too. Skipping before the
            // check below lets absent compounds lack constants.
            if (!(x[i] > 1e-38)) continue;
            // A present compound without the constants of its branch leaves
            // the phase without an enthalpy.
            if (h == -12321.0) {
                H = -12321.0;
                break;
            }
            H += x[i] * h;
        }
        scalarResult_ = H;
    } catch (...) {
    }
    return scalarResult_;
}

KYRClausCp::KYRClausCp(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
KYRClausCv::KYRClausCv(TOVPropertyPackage* package, const std::string& name) : KYRClausCp(package, name) {}

// Without a package, or if the enthalpy property is not found, enthalpy_ stays null and
// CalculateScalar returns its stored result.
void KYRClausCp::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) enthalpy_ = package_->GetPropertyByName("KYRClausEnthalpy");
    bound_ = 1;
}

// The enthalpy is evaluated first because its missing marker must pass through unchanged, without
// Offset() added. For Cv a slope of 40 becomes 40 - 8.31439 = 31.68561.
double KYRClausCp::CalculateScalar()
{
    if (package_ == nullptr || enthalpy_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    try {
        // No enthalpy at the state, no slope either.
        scalarResult_ = enthalpy_->CalculateScalar() == -12321.0 ? -12321.0
                                                                  : enthalpy_->CalculateScalarDT() + Offset();
    } catch (...) {
    }
    return scalarResult_;
}

KYRClausEntropy::KYRClausEntropy(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void KYRClausEntropy::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        idealGas_ = package_->GetPropertyByName("TOVPolyEntropy");
        heatOfVaporisation_ = package_->GetPropertyByName("TovYawsDHV");
        pcRow_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
    }
    bound_ = 1;
}

// Vapour, further liquids and an undefined ideal-gas entropy return early with S as it stands. A
// missing ideal-gas property counts as 0.
double KYRClausEntropy::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    try {
        const double S = idealGas_ != nullptr ? idealGas_->CalculateScalar() : 0.0;
        if (S == kUndefinedValue || GetPhaseIndex() != 1 || heatOfVaporisation_ == nullptr) {
            scalarResult_ = S;
            return S;
        }
        const double* dhv = heatOfVaporisation_->CalculateVector();
        const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
        const double* x = package_->GetComposition();
        // A present compound without a critical pressure (the sulfur species
        // have none) or a heat of vaporisation leaves the liquid without the
        // pressure and vaporisation terms.
        if (dhv == nullptr || !liquidNeeds_.Check(*package_, x, n, Name())) return scalarResult_ = kUndefinedValue;
        const double T = package_->GetTemperature(), P = package_->GetPressure();
        double sumHv = 0.0, sumPc = 0.0;
        // Mole-fraction averages of the heat of vaporisation and critical pressure. One unusable
        // heat of a present compound makes the whole result undefined, since a partial sum would
        // look valid.
        for (int i = 0; i < n; ++i) {
            if (!(x[i] > kAbsentFraction)) continue;
            if (!IsUsableValue(dhv[i])) return scalarResult_ = kUndefinedValue;
            sumHv += x[i] * dhv[i];
            sumPc += x[i] * package_->CompoundDoubleValue(i, pcRow_);
        }
        // P and the averaged critical pressure must share a unit, as only their ratio counts. At a
        // ratio of 0.1, t = 0.0953 and q = 0.2355 - 0.0044 + 0.9985 = 1.2296.
        const double t = SafeLog(1.0 + SafeDivide(P, sumPc));
        const double q = 2.4712 * t - 0.4823 * t * t + 0.9985;
        const double vaporisation =
            SafeDivide(sumHv, T) + kGasConstant * (0.175 * (q - 1.0) - SafeLog(P) + 4.6183331725144);
        // Where the pressure term outweighs h/T (tens of MPa, and above Tc
        // where h is 0) the entropy of vaporisation goes below 0 and the
        // liquid's S would lie above its own vapour's: the equilibrium S
        // would fall where the liquid turns to vapour. Held at 0 there.
        scalarResult_ = S - std::max(vaporisation, 0.0);
    } catch (...) {
    }
    return scalarResult_;
}
