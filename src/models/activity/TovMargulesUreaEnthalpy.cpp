/*
 * Turns the carbamate equilibrium of a liquid, or an ideal gas for a vapour, into enthalpy, volume
 * and the properties derived from them. Enthalpy and volume each solve the equilibrium through
 * Carbamate() and sum over the reacted composition; liquid entropy and Cp, and Cv in both phases,
 * start from the enthalpy object, the Z factor from the volume object. Bind() has to run first,
 * since it looks up the objects a calculation calls; one that is needed but was not found gives an
 * undefined result.
 */
#include "models/activity/TovMargulesUreaEnthalpy.h"

#include "foundation/Constants.h"
#include "models/sour/CarbamateCalculator.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovMargulesUreaEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargulesUreaEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargulesUreaCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargulesUreaCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargulesUreaVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargulesUreaZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Offsets of the carbamate and urea heat terms to the formation basis, kJ/kmol.
constexpr double kCarbamateOffset = 645478.956;
constexpr double kUreaOffset = 333729.828;

}  // namespace

TOVProperty* MargulesUreaProperty::Find(const char* className) const
{
    return package_ != nullptr ? package_->GetPropertyByName(className) : nullptr;
}

// Dereferences the package, so each caller tests package_ for null beforehand.
bool MargulesUreaProperty::IsVapour() const { return package_->GetPhaseType() == 0; }

// Resets the roles before resolving them, so no index of an earlier compound list can survive. Any
// change of the list can shift indices, which is why all four compound events end here.
void MargulesUreaCarbamateProperty::BindRoles()
{
    casIndex_ = package_ != nullptr ? package_->GetStringConstantIndex("CASN") : kNotFound;
    roles_ = UreaRoles{};
    if (package_ != nullptr) roles_.Resolve(*package_);
}

void MargulesUreaCarbamateProperty::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    BindRoles();
}
void MargulesUreaCarbamateProperty::OnCompoundDeleted(int) { BindRoles(); }
void MargulesUreaCarbamateProperty::OnCompoundsExchanged(int, int) { BindRoles(); }
void MargulesUreaCarbamateProperty::OnCompoundMoved(int, int) { BindRoles(); }

// The extent comes from the solver, the reacted fractions from stoichiometry: one unit of
// carbamate takes two NH3 and one CO2. With xN = 0.4, xC = 0.2 and an extent of 0.1 the numerators
// become 0.2 and 0.1, each divided by the total. Carbamate has no slot in z, so callers add its
// share as extent / total. After a failure other fields may already be written, so formed must be
// tested first.
UreaCarbamateState MargulesUreaCarbamateProperty::Carbamate()
{
    UreaCarbamateState s;
    const int n = package_->GetCompoundCount();
    const double* x = package_->GetComposition();
    double* z = package_->GetScratchBuffer(0);
    const UreaRoles& r = roles_;
    auto has = [n](int role) { return role >= 0 && role < n; };
    if (x == nullptr || z == nullptr || !has(r.ammonia) || !has(r.carbonDioxide)) return s;
    double xw, xN, xC;
    r.CarbamateInputs(x, xw, xN, xC);
    // Both fractions were floored at 1e-12 and the test is strict, so an amount at or below the
    // floor counts as absent: 1e-13 becomes 1e-12 and fails.
    if (!UreaRoles::FormsCarbamate(xN, xC)) return s;
    double nLeft, cLeft, wOut;
    // The negated comparison also rejects a NaN total, which is a divisor below.
    if (!SolveCarbamateEquilibrium(&rootFinderOk_, nLeft, cLeft, wOut, s.total, s.carbamateTerm, s.ureaTerm,
                                   package_->GetTemperature(), xw, xN, xC, s.extent) ||
        !(s.total > 0.0))
        return s;
    for (int j = 0; j < n; ++j) z[j] = x[j] / s.total;
    z[r.ammonia] = (xN - 2.0 * s.extent) / s.total;
    z[r.carbonDioxide] = (xC - s.extent) / s.total;
    // z stays in scratch buffer 0 and holds until that buffer is written again, so callers
    // evaluate no other property between this call and their sums.
    s.z = z;
    s.formed = true;
    return s;
}

// ---------------------------------------------------------------------------

void TovMargulesUreaEnthalpy::Bind()
{
    if (bound_ != 0) return;
    // Both phases are on the formation basis.
    RequireConstants({"IdealGasEnthalpyOfFormation@298"});
    BindRoles();
    idealGas_ = Find("TOVPolyEnthalpy");
    vaporisation_ = Find("TovYawsDHV");
    bound_ = 1;
}

// The package is invalidated after both switches: first so that f cannot pick up values cached on
// the caller's basis, then so that values computed on basis 1 are not reused on the restored one.
// f has to copy out what it needs.
template <class F>
void TovMargulesUreaEnthalpy::OnFormationBasis(F f)
{
    const int basis = package_->GetEnthalpyBasis();
    package_->SetEnthalpyBasis(1);
    package_->InvalidateAllProperties();
    f();
    package_->SetEnthalpyBasis(basis);
    package_->InvalidateAllProperties();
}

double TovMargulesUreaEnthalpy::CalculateScalar()
{
    if (package_ == nullptr || idealGas_ == nullptr) return scalarResult_ = kUndefinedValue;
    RefreshStamps(kDependsOnState);
    if (IsVapour()) {
        double H = kUndefinedValue;
        OnFormationBasis([&] { H = idealGas_->CalculateScalar(); });
        return scalarResult_ = H;
    }
    const int n = package_->GetCompoundCount();
    // Buffer 1, because Carbamate() fills buffer 0 while these values are still needed.
    double* hig = package_->GetScratchBuffer(1);
    const double* x = package_->GetComposition();
    if (vaporisation_ == nullptr || hig == nullptr || x == nullptr) return scalarResult_ = kUndefinedValue;
    bool ok = false;
    OnFormationBasis([&] {
        if (const double* v = idealGas_->CalculateVector()) {
            for (int j = 0; j < n; ++j) hig[j] = v[j];
            ok = true;
        }
    });
    const double* dHv = vaporisation_->CalculateVector();
    if (!ok || dHv == nullptr) return scalarResult_ = kUndefinedValue;
    const UreaCarbamateState c = Carbamate();
    const int urea = roles_.urea >= 0 && roles_.urea < n ? roles_.urea : kNotFound;
    double H = 0.0;
    if (c.formed) {
        // h is per mole of reacted mixture, and multiplying by the total brings it back to one
        // mole of feed. With a total of 0.8 and an extent of 0.1 the carbamate heat enters with
        // weight 0.125 and leaves with 0.1. Urea is kept out of the loop because its solver term
        // replaces the gas-minus-vaporisation value.
        double h = 0.0;
        for (int j = 0; j < n; ++j)
            if (j != urea) h += c.z[j] * (hig[j] - dHv[j]);
        h += (c.carbamateTerm - kCarbamateOffset) * c.extent / c.total;
        if (urea != kNotFound) h += (c.ureaTerm - kUreaOffset) * c.z[urea];
        H = c.total * h;
    } else {
        // Without an equilibrium there is no solver term for urea, so it is summed like the other
        // compounds.
        for (int j = 0; j < n; ++j) H += x[j] * (hig[j] - dHv[j]);
    }
    return scalarResult_ = H;
}

// ---------------------------------------------------------------------------

void TovMargulesUreaVolume::Bind()
{
    if (bound_ != 0) return;
    BindRoles();
    idealGas_ = Find("TovIdealGasVolume");
    rackett_ = Find("TovRackettVolume");
    bound_ = 1;
}

double TovMargulesUreaVolume::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    // An unchanged state returns the stored result, an undefined one included.
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (IsVapour()) return scalarResult_ = idealGas_ != nullptr ? idealGas_->CalculateScalar() : kUndefinedValue;
    const int n = package_->GetCompoundCount();
    const double* x = package_->GetComposition();
    const double* VR = rackett_ != nullptr ? rackett_->CalculateVector() : nullptr;
    if (VR == nullptr || x == nullptr) return scalarResult_ = kUndefinedValue;
    const UreaCarbamateState c = Carbamate();
    const int urea = roles_.urea >= 0 && roles_.urea < n ? roles_.urea : kNotFound;
    // A present compound without a pure volume leaves the mixture without one.
    for (int j = 0; j < n; ++j)
        if (j != urea && x[j] > 1e-38 && IsMarkerValue(VR[j])) return scalarResult_ = kUndefinedValue;
    double V = 0.0;
    if (c.formed) {
        for (int j = 0; j < n; ++j)
            if (j != urea) V += c.z[j] * VR[j];
        V += kCarbamateVolume * c.extent / c.total;
        if (urea != kNotFound) V += kUreaVolume * c.z[urea];
    } else {
        for (int j = 0; j < n; ++j) V += x[j] * (j == urea ? kUreaVolume : VR[j]);
    }
    return scalarResult_ = V;
}

// ---------------------------------------------------------------------------

void TovMargulesUreaEntropy::Bind()
{
    if (bound_ != 0) return;
    enthalpy_ = Find("TovMargulesUreaEnthalpy");
    idealGas_ = Find("TOVPolyEntropy");
    bound_ = 1;
}

double TovMargulesUreaEntropy::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    TOVProperty* source = IsVapour() ? idealGas_ : enthalpy_;
    if (source == nullptr) return scalarResult_ = kUndefinedValue;
    const double v = source->CalculateScalar();
    scalarResult_ = IsVapour() ? v : v / package_->GetTemperature();
    // The enthalpy invalidates the package: keep the stamps of this state.
    RefreshStamps(kDependsOnState);
    return scalarResult_;
}

void TovMargulesUreaCp::Bind()
{
    if (bound_ != 0) return;
    enthalpy_ = Find("TovMargulesUreaEnthalpy");
    idealGas_ = Find("TOVPolyCp");
    bound_ = 1;
}

double TovMargulesUreaCp::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    TOVProperty* source = IsVapour() ? idealGas_ : enthalpy_;
    if (source == nullptr) return scalarResult_ = kUndefinedValue;
    scalarResult_ = IsVapour() ? source->CalculateScalar() : source->CalculateScalarDT();
    RefreshStamps(kDependsOnState);
    return scalarResult_;
}

void TovMargulesUreaCv::Bind()
{
    if (bound_ != 0) return;
    enthalpy_ = Find("TovMargulesUreaEnthalpy");
    bound_ = 1;
}

double TovMargulesUreaCv::CalculateScalar()
{
    if (package_ == nullptr || enthalpy_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    // No phase test is needed, because the enthalpy object itself switches to the ideal gas for a
    // vapour.
    scalarResult_ = enthalpy_->CalculateScalarDT() - kGasConstant;
    RefreshStamps(kDependsOnState);
    return scalarResult_;
}

void TovMargulesUreaZFactor::Bind()
{
    if (bound_ != 0) return;
    volume_ = Find("TovMargulesUreaVolume");
    bound_ = 1;
}

double TovMargulesUreaZFactor::CalculateScalar()
{
    if (package_ == nullptr || volume_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double V = volume_->CalculateScalar();
    // Tested before scaling, since P / (R T) would turn the marker into an ordinary-looking
    // number.
    if (IsMarkerValue(V)) return scalarResult_ = kUndefinedValue;
    // kPa times m3/kmol gives kJ/kmol, the unit of R T, so the ratio is dimensionless: 100 kPa and
    // 24.8 m3/kmol at 298 K give about 1.
    return scalarResult_ = package_->GetPressure() * V / (kGasConstant * package_->GetTemperature());
}
