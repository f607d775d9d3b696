/*
 * Computes mixture enthalpy, entropy or Cp of a phase as mole-fraction sums of per-compound
 * values, plus a Cv that switches on the phase. Bind resolves the constant rows and the NASA
 * property, and the first calculation after a change in the compound list rebuilds the tables
 * through EnsureTables. A vapour goes straight to the NASA scalar; other phases go compound by
 * compound through CondensedValue, which reads those tables. The build and the calculation share
 * one NASA object and the package temperature, so tables must be complete before the NASA vector
 * is read at the state. The marker -12321 stands for "no value" throughout.
 */
#include "models/idealgas/TovGasificationEnthalpy.h"

#include <algorithm>
#include <cmath>

#include "models/idealgas/TovIdealGasPolyProps.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovGasificationEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasificationEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasificationCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasificationCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasificationPhaseCv, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using Base = TovGasificationThermalBase;

// The order must match the Row enum, because Bind uses the enum value as the index here. Only the
// first entry is looked up as a string constant; the rest are numeric compound properties.
const char* const kRowNames[Base::kRowCount] = {
    "CASN",                     "CriticalTemperature",      "NormalBoilingPoint",       "FreezingPoint",
    "LiquidHeatCapacityA",      "LiquidHeatCapacityB",      "LiquidHeatCapacityC",      "LiquidHeatCapacityD",
    "EnthalpyOfVapourizationA", "EnthalpyOfVapourizationB", "EnthalpyOfVapourizationN", "EnthalpyOfFusion",
    "SolidHeatCapacityA",       "SolidHeatCapacityB",       "SolidHeatCapacityC",       "LiquidHeatCapacityTmin",
    "LiquidHeatCapacityTmax",   "SolidHeatCapacityTmin",    "SolidHeatCapacityTmax"};

const char* const kHeatCapacityRows[6] = {"HeatCapacityA", "HeatCapacityB",    "HeatCapacityC",
                                          "HeatCapacityD", "HeatCapacityTmin", "HeatCapacityTmax"};

}  // namespace

TovGasificationThermalBase::TovGasificationThermalBase(TOVPropertyPackage* package, const std::string& name,
                                                       Kind kind, const char* nasaClass)
    : TOVProperty(package, name), kind_(kind), nasaClass_(nasaClass)
{
    std::fill(std::begin(rows_), std::end(rows_), kNotFound);
}

TovGasificationThermalBase::~TovGasificationThermalBase() = default;

void TovGasificationThermalBase::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ == nullptr) return;
    rows_[kCasRow] = owner_->GetStringConstantIndex(kRowNames[kCasRow]);
    for (int r = 1; r < kRowCount; ++r) rows_[r] = owner_->FindCompoundDoublePropIndex(kRowNames[r]);
    nasaIndex_ = owner_->GetPropertyIndex(nasaClass_);
    nasa_ = tov::RequirePropertyByName(owner_, Name(), nasaClass_);
    tablesReady_ = false;
}

// A list change only marks the tables stale; the rebuild waits for the next CalculateScalar, so
// several edits in a row cost one build.
void TovGasificationThermalBase::OnCompoundAdded(int) { tablesReady_ = false; }
void TovGasificationThermalBase::OnCompoundDeleted(int) { tablesReady_ = false; }
void TovGasificationThermalBase::OnCompoundsExchanged(int, int) { tablesReady_ = false; }
void TovGasificationThermalBase::OnCompoundMoved(int, int) { tablesReady_ = false; }

double TovGasificationThermalBase::Constant(int i, int r) const
{
    return owner_->CompoundDoubleValue(i, rows_[r]);
}

// The test on tau keeps pow away from a negative base, which gives NaN for a fractional N. With Tb
// = 300, B = 400 and N = 0.5, tau is 0.25 and the result A/2; with Tb = 450 tau is negative and
// the result 0, unless the enthalpy form has N = 0 and returns A first.
double TovGasificationThermalBase::HeatOfVaporisationAtTb(double Tb, double A, double B, double N, bool entropyForm)
{
    const double tau = 1.0 - Tb / B;
    if (entropyForm) return tau > 0.0 ? A * std::pow(tau, N) : 0.0;
    if (std::fabs(N) <= 1e-6) return A;
    return tau > 0.0 ? A * std::pow(tau, N) : 0.0;
}

// Integral of A + B T + C T^2 divided by the width of the range, so T1 and T2 must differ. With A
// = 10, B = 0.2, C = 0 from 100 to 300 it is (2000 + 8000)/200 = 50.
double TovGasificationThermalBase::MeanSolidHeatCapacity(double A, double B, double C, double T1, double T2)
{
    return (A * (T2 - T1) + B * (T2 * T2 - T1 * T1) / 2.0 + C * (T2 * T2 * T2 - T1 * T1 * T1) / 3.0) / (T2 - T1);
}

namespace {

// The liquid polynomial of each kind with the stored coefficients: the
// integral of Cp for H, of Cp/T for S, Cp itself.
double LiquidPolynomial(Base::Kind kind, double a, double b, double c, double d, double T)
{
    // The integration divisors are already inside the coefficients: EnsureTables stores D/4 for H
    // and D/3 for S, so passing raw constants here would give wrong integrals.
    switch (kind) {
    case Base::kEnthalpyKind: return (((d * T + c) * T + b) * T + a) * T;
    case Base::kEntropyKind: return a * std::log(T) + ((d * T + c) * T + b) * T;
    default: return ((d * T + c) * T + b) * T + a;
    }
}

}  // namespace

void TovGasificationThermalBase::EnsureTables()
{
    if (tablesReady_ || owner_ == nullptr) return;
    const int n = std::max(owner_->GetCompoundCount(), 0);
    // Entries a kind doesn't fill keep the marker, as the Cp kind does for the heats and the
    // integration constants.
    for (auto* v : {&tb_, &tf_, &dhvb_, &dhf_, &a_, &b_, &c_, &d_, &cs_, &cl_, &csConst_})
        v->assign(static_cast<size_t>(n), -12321.0);
    given_.assign(static_cast<size_t>(n), 0u);
    const double savedT = owner_->GetTemperature();
    for (int i = 0; i < n; ++i) {
        const auto given = [&](std::initializer_list<int> rows) {
            return std::none_of(rows.begin(), rows.end(), [&](int r) { return Constant(i, r) == -12321.0; });
        };
        // Tb and Tf must be positive, not merely present, since the entropy divides by them and
        // takes their logarithms. The tables below are filled even from missing constants; these
        // bits are what stops CondensedValue from using such results.
        given_[i] = (Constant(i, kTbRow) > 0.0 ? kTbGiven : 0u) | (Constant(i, kTfRow) > 0.0 ? kTfGiven : 0u) |
                    (given({kLiquidA, kLiquidB, kLiquidC, kLiquidD}) ? kLiquidGiven : 0u) |
                    (given({kVapA, kVapB, kVapN}) ? kVapGiven : 0u) |
                    (given({kFusionRow}) ? kFusionGiven : 0u) |
                    (given({kSolidA, kSolidB, kSolidC, kSolidTmin, kSolidTmax}) ? kSolidGiven : 0u);
        const double A = Constant(i, kLiquidA), B = Constant(i, kLiquidB), C = Constant(i, kLiquidC),
                     D = Constant(i, kLiquidD);
        switch (kind_) {
        case kEnthalpyKind: a_[i] = A, b_[i] = B / 2.0, c_[i] = C / 3.0, d_[i] = D / 4.0; break;
        case kEntropyKind: a_[i] = A, b_[i] = B, c_[i] = C / 2.0, d_[i] = D / 3.0; break;
        default: a_[i] = A, b_[i] = B, c_[i] = C, d_[i] = D; break;
        }
        cs_[i] = MeanSolidHeatCapacity(Constant(i, kSolidA), Constant(i, kSolidB), Constant(i, kSolidC),
                                       Constant(i, kSolidTmin), Constant(i, kSolidTmax));
        tb_[i] = Constant(i, kTbRow);
        tf_[i] = Constant(i, kTfRow);
        if (kind_ == kCpKind) continue;
        dhvb_[i] = HeatOfVaporisationAtTb(tb_[i], Constant(i, kVapA), Constant(i, kVapB), Constant(i, kVapN),
                                          kind_ == kEntropyKind);
        dhf_[i] = Constant(i, kFusionRow);
        // The gas-like value at Tb fixes the liquid constant.
        owner_->SetTemperature(tb_[i]);
        const double gas = nasa_->CalculateVector()[i];
        const double Tb = tb_[i], Tf = tf_[i];
        if (kind_ == kEnthalpyKind) {
            // The liquid constant makes H at Tb equal the gas value less DHvb; the solid constant
            // then sets H at Tf to the liquid's less DHf. With gas 50000, DHvb 40000 and
            // polynomial 25000 at Tb, cl_ is -15000. With polynomial 20000 at Tf = 250, DHf 6000
            // and solid Cp 40, csConst_ is -11000: the solid has -1000 at Tf, the liquid 5000.
            cl_[i] = gas - dhvb_[i] - LiquidPolynomial(kind_, a_[i], b_[i], c_[i], d_[i], Tb);
            csConst_[i] = LiquidPolynomial(kind_, a_[i], b_[i], c_[i], d_[i], Tf) + cl_[i] - dhf_[i] - cs_[i] * Tf;
        } else {
            // Same chain for entropy: each heat is divided by its transition temperature, and a
            // constant solid Cp integrates to Cp ln T.
            cl_[i] = gas - dhvb_[i] / Tb - LiquidPolynomial(kind_, a_[i], b_[i], c_[i], d_[i], Tb);
            csConst_[i] = LiquidPolynomial(kind_, a_[i], b_[i], c_[i], d_[i], Tf) + cl_[i] - dhf_[i] / Tf -
                          cs_[i] * std::log(Tf);
        }
    }
    // Restored before the hook and the caller run, which would otherwise see the last compound's
    // Tb as the state temperature.
    owner_->SetTemperature(savedT);
    PrepareExtraTables();
    tablesReady_ = true;
}

double TovGasificationThermalBase::CondensedValue(int i, double T, const double* nasa) const
{
    const double Tb = tb_[i], Tf = tf_[i];
    const double poly = LiquidPolynomial(kind_, a_[i], b_[i], c_[i], d_[i], T);
    // The constants the compound's branch at T reads; without them it has no value.
    const unsigned has = i < static_cast<int>(given_.size()) ? given_[static_cast<size_t>(i)] : 0u;
    const bool caloric = kind_ != kCpKind;
    // H and S chain their constants down from the gas, so a solid needs the vaporisation and
    // liquid groups too; Cp needs only its own branch. Below Tf the mask is 63 for H or S, but 1 +
    // 2 + 32 = 35 for Cp.
    unsigned needs = kTbGiven | (caloric ? kVapGiven : 0u);
    if (!(T > Tb)) needs |= kTfGiven | (caloric || T >= Tf ? kLiquidGiven : 0u);
    if (!(T > Tb) && T < Tf) needs |= kSolidGiven | (caloric ? kFusionGiven : 0u);
    if ((has & needs) != needs || ((caloric || T > Tb) && nasa[i] == -12321.0)) return -12321.0;
    switch (kind_) {
    case kEnthalpyKind:
        if (T > Tb) return nasa[i] - dhvb_[i];
        if (T >= Tf) return cl_[i] + poly;
        return csConst_[i] + cs_[i] * T;
    case kEntropyKind:
        if (T > Tb) return nasa[i] - dhvb_[i] / Tb;
        if (T >= Tf) return cl_[i] + poly;
        return csConst_[i] + cs_[i] * std::log(T);
    default:
        // Above its boiling point a compound's enthalpy is the ideal gas's
        // less a constant heat of vaporisation: its slope is the ideal-gas Cp.
        if (T > Tb) return nasa[i];
        return T >= Tf ? poly : cs_[i];
    }
}

double TovGasificationThermalBase::IdealEntropyTerms(const double* x, int n) const
{
    double mixing = 0.0;
    // Skipping vanishing fractions avoids 0 times ln 0, which is NaN; the limit of x ln x is 0. An
    // equimolar pair at the reference pressure gives +0.693 R.
    for (int i = 0; i < n; ++i)
        if (x[i] > 1e-38) mixing += x[i] * std::log(x[i]);
    return -tov::kIdealGasR * (owner_->GetLnPressure() + mixing - tov::kLnReferencePressure);
}

double TovGasificationThermalBase::CalculateScalar()
{
    if (owner_ == nullptr || nasa_ == nullptr) return scalarResult_ = -12321.0;
    EnsureTables();
    if (owner_->GetPhaseType() == 0) return scalarResult_ = nasa_->CalculateScalar();
    // Read after EnsureTables, which evaluates the same NASA object at the boiling points.
    const double* q = nasa_->CalculateVector();
    const double* x = owner_->GetComposition();
    const int n = std::min({owner_->GetStateArrayLength(), static_cast<int>(tb_.size()),
                            nasa_->GetCompoundArrayLength()});
    const double T = owner_->GetTemperature();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // An absent compound is passed over before its value is asked for, so its missing
        // constants can't void the sum; one present compound without a value does.
        if (!(x[i] > 1e-38)) continue;
        const double v = CondensedValue(i, T, q);
        if (v == -12321.0) return scalarResult_ = -12321.0;
        sum += x[i] * v;
    }
    if (kind_ == kEntropyKind) sum += IdealEntropyTerms(x, n);
    return scalarResult_ = sum;
}

TovGasificationCv::TovGasificationCv(TOVPropertyPackage* package, const std::string& name)
    : TovYawsResidualLiquidCv(package, name, kHeatCapacityRows)
{
}

void TovGasificationPhaseCv::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    cpIndex_ = package_->GetStdPropertyIndex(tov::kStdCp);
    idealGasCv_ = package_->GetPropertyByName("TOVNASACv");
    bound_ = 1;
}

// Cp is fetched by index at each call, while the ideal-gas Cv pointer is kept from Bind. If the
// one needed is null, the result is the marker.
double TovGasificationPhaseCv::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    if (package_->GetPhaseType() == 0)
        return scalarResult_ = idealGasCv_ != nullptr ? idealGasCv_->CalculateScalar() : -12321.0;
    TOVProperty* cp = package_->GetPropertyAt(cpIndex_);
    return scalarResult_ = cp != nullptr ? cp->CalculateScalar() : -12321.0;
}
