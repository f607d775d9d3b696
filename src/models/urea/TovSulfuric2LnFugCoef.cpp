/*
 * Computes fugacity coefficients, enthalpy, entropy, Cp, volume, Z, viscosity, thermal
 * conductivity and surface tension for mixtures of water, sulfuric acid, sulfur trioxide and their
 * products. Sulfuric2Property holds the common part: Bind() finds partner properties, then
 * Refresh() resolves the special species and loads a table of compound constants. An evaluation
 * returns its cached value unless the state moved, hands phase index 0 to a vapour or ideal-gas
 * partner where it has one, and otherwise mixes pure-compound values by mole fraction. Special
 * species use built-in correlations, other compounds the loaded constants.
 */
#include "models/urea/TovSulfuric2LnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/Constants.h"
#include "models/PropertyScalar.h"
#include "models/activity/ActivityModelSupport.h"
#include "models/transport/TransportSupport.h"
#include "models/urea/TovUreaViscosity4.h"
#include "models/urea/UreaSupport.h"
#include "models/water/WaterPropertyBridge.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

// Some of these names recur below as strings: the entropy and Cp look up "TovSulfuric2Enthalpy"
// and the Z factor "TovSulfuric2Volume". A rename has to change both places.
TOV_REGISTER_CLASS(TovSulfuric2LnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2LnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2LnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2LnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2Enthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2Entropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2Cp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2Volume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2Zfactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2Viscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2TCond, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuric2Surten, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// ln mu of sulfuric acid, Pa s.
double AcidLnViscosity(double T) { return 649119.0 / (T * T) - 1170.33 / T - 7.06636; }

// Molar volume of liquid sulfuric acid, m3/kmol.
double AcidVolume(double T) { return 0.17703 * (0.408104 - 0.154527 * (1.0 - T / 925.0)); }

// Falls to 0 at T = 925 and stays there, since the quadratic would turn negative beyond it. At
// 298.15 K tau is 0.6777 and the result about 0.0497.
double AcidSurfaceTension(double T)
{
    const double tau = 1.0 - T / 925.0;
    return tau >= 0.0 ? 0.0887556 * tau - 0.0227652 * tau * tau : 0.0;
}

}  // namespace

// --- ln phi -------------------------------------------------------------------------

TovSulfuric2LnFugCoef::TovSulfuric2LnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovSulfuric2LnFugCoef::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    nrtl_ = package_->GetPropertyByName("TovNRTLLnFugCoef");
    // Acts on the package itself, not on this property alone; TovSulfuric2Enthalpy makes the same
    // call when it binds.
    SwitchOffVapourPressure(*package_);
    bound_ = 1;
}


double* TovSulfuric2LnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || !RefreshStateStamps()) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    // For phase index 0, or without the NRTL partner, v stays null and each ln phi is set to 0, a
    // fugacity coefficient of 1.
    const double* v = GetPhaseIndex() != 0 && nrtl_ != nullptr ? nrtl_->CalculateVector() : nullptr;
    for (int i = 0; i < n; ++i) out[i] = v != nullptr ? v[i] : 0.0;
    return out;
}

// --- common part ------------------------------------------------------------------------

Sulfuric2Property::Sulfuric2Property(TOVPropertyPackage* package, const std::string& name,
                                     std::vector<std::string> parameters)
    : UreaFamilyProperty(package, name), parameterNames_(std::move(parameters))
{
    // The water routines called by the derived classes take water_ as an argument, so it is filled
    // before any of them can run.
    SetUreaWaterConstants(water_);
}

void Sulfuric2Property::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // Derived BindPartners() methods use package_ without a test and rely on the check above.
    BindPartners();
    Refresh();
    bound_ = 1;
}

// Rebuilds everything that depends on the compound list. parameters_[k][i] holds constant k of
// compound i, with k the position in the name list given to the constructor. The literal indices
// in the evaluation methods count on that order, so names may be appended but not reordered.
void Sulfuric2Property::Refresh()
{
    if (package_ == nullptr) return;
    const TOVPropertyPackage& p = *package_;
    species_.Resolve(p);
    const int n = p.GetCompoundCount();
    parameters_.resize(parameterNames_.size());
    for (size_t k = 0; k < parameterNames_.size(); ++k) {
        // A double constant wins over an integer one of the same name. The choice further down
        // needs kNotFound to equal the marker that LongRow() returns, or an absent constant would
        // be read as an integer one.
        const int row = p.FindCompoundDoublePropIndex(parameterNames_[k]);
        // An integer constant (an equation type) when there is no such double.
        const int longRow = row == kNotFound ? tov::LongRow(&p, parameterNames_[k].c_str()) : kNotFound;
        parameters_[k].assign(static_cast<size_t>(n), kUndefinedValue);
        for (int i = 0; i < n; ++i)
            parameters_[k][static_cast<size_t>(i)] =
                longRow != kNotFound ? tov::CompoundLong(&p, longRow, i) : p.CompoundDoubleValue(i, row);
    }
    // Evaluations limit their loops to the size of work_, so a compound added since the last
    // refresh is left out instead of written past the end.
    work_.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
    // Comes last so that results cached from the old constants are dropped.
    Invalidate();
}

bool Sulfuric2Property::HasParameters(const double* x, int i, std::initializer_list<size_t> ps)
{
    // An absent compound passes even with constants missing, so it cannot block the mixture's
    // property. A true result therefore does not prove that the constants are there; callers must
    // keep such a compound out of their sums.
    if (!(x[i] > 1e-38)) return true;
    for (size_t k : ps) {
        if (IsUsableValue(Parameter(k, i))) continue;
        const int nameRow = package_->GetStringConstantIndex("Name");
        // Reports only the first missing constant. Callers store the undefined marker after
        // refreshing their stamps, so the note is not repeated until the state moves or the cache
        // is invalidated.
        package_->NoteModelFailure(Name() + ": compound " + package_->CompoundStringValue(nameRow, i) + " has no " +
                                   parameterNames_[k] +
                                   "; the property has no value while it is present (a host gives the constant "
                                   "with the compound, TovAddGeneralCompound)");
        return false;
    }
    return true;
}

void Sulfuric2Property::OnCompoundAdded(int index)
{
    UreaFamilyProperty::OnCompoundAdded(index);
    CompoundAdded();
}

void Sulfuric2Property::SetMissingPairsToZero()
{
    MatrixCompoundAdded();
    // PairSum() reads the undefined marker as 0 as well, so it also copes with entries that have
    // not been zeroed.
    if (matrix_ == nullptr || package_ == nullptr) return;
    tov::ForEachMissingEntry(*matrix_, package_->GetCompoundCount(),
                             [this](int i, int j, int k) { tov::SetPairZero(*matrix_, i, j, k); });
}

double Sulfuric2Property::AmountBeforeReaction() const
{
    ReactorProperty* reactor = package_ != nullptr ? package_->GetReactor() : nullptr;
    const double N = reactor != nullptr ? reactor->CopyResultVector(nullptr) : 0.0;
    // A missing reactor and a zero, negative, NaN or infinite amount all give 1, which leaves the
    // caller's result unscaled. Enthalpy and volume multiply by this amount; the transport
    // properties do not.
    return N > 0.0 && std::isfinite(N) ? N : 1.0;
}

// Sums x_i x_j (a + b/T + c ln T) weight(i, j) over ordered pairs, so (i, j) and (j, i) both
// count, and so does i = j. With x = 0.5 and 0.5, a = 2 in both orders, nothing else set and
// weight 1, the sum is 2 * 0.25 * 2 = 1. T must be positive for the logarithm. The weight is not
// called for a compound with x = 0.
template <class Weight>
double Sulfuric2Property::PairSum(const double* x, int n, double T, Weight weight) const
{
    if (matrix_ == nullptr) return 0.0;
    const double lnT = std::log(T);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (x[i] == 0.0) continue;
        for (int j = 0; j < n; ++j) {
            if (x[j] == 0.0) continue;
            auto pane = [&](int k) {
                const double v = matrix_->GetValue(k, i, j);
                return v == kUndefinedValue ? 0.0 : v;
            };
            sum += x[i] * x[j] * (pane(0) + pane(1) / T + pane(2) * lnT) * weight(i, j);
        }
    }
    return sum;
}

// --- enthalpy, entropy, Cp ------------------------------------------------------------------

TovSulfuric2Enthalpy::TovSulfuric2Enthalpy(TOVPropertyPackage* package, const std::string& name)
    : Sulfuric2Property(package, name,
                        {"EnthalpyOfVapourizationA", "EnthalpyOfVapourizationB", "EnthalpyOfVapourizationN",
                         "EnthalpyOfVapourizationTmax"})
{
}

void TovSulfuric2Enthalpy::BindPartners()
{
    idealGas_ = package_->GetPropertyByName("TOVPolyEnthalpy");
    excess_ = package_->GetPropertyByName("TovCondNRTLHE");
    SwitchOffVapourPressure(*package_);
}

double TovSulfuric2Enthalpy::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = ScalarOrUndefined(idealGas_);
    TOVPropertyPackage& p = *package_;
    const int n = std::min(p.GetCompoundCount(), static_cast<int>(work_.size()));
    // t is in degrees Celsius; the acid and trioxide polynomials use it, while the other
    // correlations take T in kelvin.
    const double T = p.GetTemperature(), P = p.GetPressure(), t = T - 273.15;
    const double* x = p.GetComposition();
    const double* hIdeal = idealGas_ != nullptr ? idealGas_->CalculateVector() : nullptr;
    const SulfuricSpecies& s = species_;
    for (int i = 0; i < n; ++i) {
        const double hig = hIdeal != nullptr ? hIdeal[i] : kUndefinedValue;
        double h;
        if (i == s.water) {
            const double residual = WaterEnthalpyAtTP(T, P, water_);
            h = hig + (residual != kUndefinedValue ? residual : VaporizationEnthalpyDIPPR106(T, kWaterVaporisation));
        } else if (i == s.acid) {
            // Acid and trioxide take their whole enthalpy from the polynomial, without the
            // ideal-gas value hig.
            h = 410.63715719999993 * (0.329585 * t + 0.000187194 * t * t - 207.672) - 732667.8;
        } else if (i == s.trioxide) {
            h = 335.2119552 * (0.766849 * t - 0.145045) - 447708.4;
        } else {
            const double A = Parameter(0, i), B = Parameter(1, i), N = Parameter(2, i), Tmax = Parameter(3, i);
            // From Tmax upwards nothing is subtracted and the compound keeps its ideal-gas
            // enthalpy. A missing Tmax is stored as -12321, so the comparison fails and has the
            // same effect.
            h = hig - (T < Tmax ? A * std::pow(1.0 - T / B, N) : 0.0);
        }
        work_[static_cast<size_t>(i)] = h;
    }
    // The loop gave the products a general value, which is replaced here, so this has to follow
    // the loop and precede the final sum. Each product gets a third of four waters plus one acid
    // less 8770.3 R; one of each together carries the full amount. Without water or acid in the
    // package the general value stays.
    if (s.water != kNotFound && s.acid != kNotFound) {
        const double h =
            (4.0 * work_[static_cast<size_t>(s.water)] + work_[static_cast<size_t>(s.acid)] - 8770.3 * kGasConstant) /
            3.0;
        for (int k : {s.productA, s.productB, s.productC})
            if (k != kNotFound) work_[static_cast<size_t>(k)] = h;
    }
    // One trioxide plus one acid, less a fixed 3303.382 R. It reads both from work_, so it too
    // must follow the loop.
    if (s.trioxide != kNotFound && s.acid != kNotFound && s.disulfuric != kNotFound)
        work_[static_cast<size_t>(s.disulfuric)] =
            work_[static_cast<size_t>(s.trioxide)] + work_[static_cast<size_t>(s.acid)] - 3303.382 * kGasConstant;
    double H = excess_ != nullptr ? excess_->CalculateScalar() : 0.0;
    for (int i = 0; i < n; ++i)
        if (x[i] != 0.0) H += x[i] * work_[static_cast<size_t>(i)];
    return scalarResult_ = AmountBeforeReaction() * H;
}

TovSulfuric2Entropy::TovSulfuric2Entropy(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovSulfuric2Entropy::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    idealGas_ = package_->GetPropertyByName("TOVPolyEntropy");
    enthalpy_ = package_->GetPropertyByName("TovSulfuric2Enthalpy");
    bound_ = 1;
}

double TovSulfuric2Entropy::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = ScalarOrUndefined(idealGas_);
    // The enthalpy already carries the AmountBeforeReaction() factor, so the quotient carries it
    // too and must not be scaled again.
    return scalarResult_ =
               enthalpy_ != nullptr ? enthalpy_->CalculateScalar() / package_->GetTemperature() : kUndefinedValue;
}

TovSulfuric2Cp::TovSulfuric2Cp(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void TovSulfuric2Cp::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    enthalpy_ = package_->GetPropertyByName("TovSulfuric2Enthalpy");
    bound_ = 1;
}

double TovSulfuric2Cp::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    scalarResult_ = enthalpy_ != nullptr ? enthalpy_->CalculateScalarDT() : kUndefinedValue;
    // Takes in any counter that moved while the derivative was evaluated. Without it the next call
    // at the same state would see a change and repeat the work.
    RefreshStateStamps();
    return scalarResult_;
}

// --- volume and Z -------------------------------------------------------------------------

TovSulfuric2Volume::TovSulfuric2Volume(TOVPropertyPackage* package, const std::string& name)
    : Sulfuric2Property(package, name,
                        {"RackettLiquidDensityA", "RackettLiquidDensityB", "RackettLiquidDensityN",
                         "RackettLiquidDensityTc", "MolecularWeight"})
{
    // Coefficients for the saturated-liquid density that stands in when the water routine has no
    // value at T and P.
    InitWaterSatLiquidDensityCoeffs(saturated_);
}

void TovSulfuric2Volume::BindPartners()
{
    idealGas_ = package_->GetPropertyByName("TovIdealGasVolume");
    excess_ = package_->GetPropertyByName("TovCondNRTLExcessVolume");
}

double TovSulfuric2Volume::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = ScalarOrUndefined(idealGas_);
    TOVPropertyPackage& p = *package_;
    const int n = std::min(p.GetCompoundCount(), static_cast<int>(work_.size()));
    const double T = p.GetTemperature(), P = p.GetPressure();
    const double* x = p.GetComposition();
    const SulfuricSpecies& s = species_;
    // Starts from the excess volume, or from 0 without that partner, and adds the pure volumes.
    double V = excess_ != nullptr ? excess_->CalculateScalar() : 0.0;
    for (int i = 0; i < n; ++i) {
        if (x[i] == 0.0) continue;
        double v;
        if (i == s.water) {
            double rho = WaterDensityAtTP(water_, T, P, 1);
            if (rho == kUndefinedValue) rho = WaterSatLiquidDensity(T, saturated_);
            v = Parameter(4, i) / rho;
        } else if (i == s.trioxide) {
            const double tau = 1.0 - T / 490.85;
            // The limit corresponds to T = 490.85 * (1 - 0.423143527) = 283.15 K. The polynomial
            // serves that temperature and above; colder liquid, with its larger tau, takes the
            // straight line.
            v = tau <= 0.423143527
                    ? 0.12708 * (0.898493 + tau * (-12.0299 + tau * (155.278 + tau * (-1053.95 + tau * (3736.9 +
                                                                                  tau * (-6600.86 + tau * 4584.09))))))
                    : 0.12708 * (0.424813 - 0.228464 * tau);
        } else if (i == s.acid) {
            v = AcidVolume(T);
        } else if (i == s.disulfuric) {
            // The fixed factors make this about 1.750 times the acid's volume; the products below
            // come to about 1.637 times.
            v = AcidVolume(T) * 1.816327 * 0.963421052631579;
        } else if (s.IsProduct(i)) {
            v = AcidVolume(T) * 1.183673 * 1.3828238719068413;
        } else {
            if (!HasParameters(x, i, {0, 1, 2, 3, 4})) return scalarResult_ = kUndefinedValue;
            const double A = Parameter(0, i), B = Parameter(1, i), N = Parameter(2, i), Tc = Parameter(3, i);
            // Keeps t just under Tc so that the base of the inner power stays positive; a negative
            // base with a fractional N would give NaN. With Tc = 500 and T = 600, t is 499.9999.
            const double t = std::min(T, Tc - 0.0001);
            v = Parameter(4, i) / (A * std::pow(B, -std::pow(1.0 - t / Tc, N)));
        }
        V += x[i] * v;
    }
    return scalarResult_ = AmountBeforeReaction() * V;
}

TovSulfuric2Zfactor::TovSulfuric2Zfactor(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovSulfuric2Zfactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    volume_ = package_->GetPropertyByName("TovSulfuric2Volume");
    bound_ = 1;
}

double TovSulfuric2Zfactor::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = 1.0;
    const double V = ScalarOrUndefined(volume_);
    // The marker is passed on by itself, because scaling it by P / (R T) would make it look like a
    // real Z.
    return scalarResult_ = V == kUndefinedValue
                               ? kUndefinedValue
                               : package_->GetPressure() * V / (kGasConstant * package_->GetTemperature());
}

// --- transport -------------------------------------------------------------------------------

TovSulfuric2Viscosity::TovSulfuric2Viscosity(TOVPropertyPackage* package, const std::string& name)
    : Sulfuric2Property(package, name,
                        {"LiquidViscosityA", "LiquidViscosityB", "LiquidViscosityC", "LiquidViscosityD",
                         "MolecularWeight", "CriticalTemperature"})
{
}

void TovSulfuric2Viscosity::BindPartners() { vapour_ = package_->GetPropertyByName("TovEmpirical1Viscosity"); }

double TovSulfuric2Viscosity::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    const int phase = GetPhaseIndex();
    if (phase == 0) return scalarResult_ = ScalarOrUndefined(vapour_);
    TOVPropertyPackage& p = *package_;
    const int n = std::min(p.GetCompoundCount(), static_cast<int>(work_.size()));
    const double T = p.GetTemperature(), P = p.GetPressure();
    const double* x = p.GetComposition();
    const SulfuricSpecies& s = species_;
    // Mixing is done on the natural logarithm of viscosity, which is why the water value goes
    // through log() while the other branches yield a logarithm directly.
    double lnMu = 0.0;
    for (int i = 0; i < n; ++i) {
        if (x[i] == 0.0) continue;
        double v;
        if (i == s.water) {
            const double mu = WaterViscosityAtTP(phase, T, P, water_);
            v = std::log(mu != kUndefinedValue ? mu : WaterViscosityDIPPR(phase, T));
        } else if (i == s.acid) {
            v = AcidLnViscosity(T);
        } else if (i == s.disulfuric) {
            // An added constant in the logarithm is a factor on the viscosity: about 6.15 here,
            // and about 0.82 for the products' -0.2.
            v = AcidLnViscosity(T) + 1.816327;
        } else if (s.IsProduct(i)) {
            v = AcidLnViscosity(T) - 0.2;
        } else {
            // Index 4, the molecular weight, is not asked for because this method does not read
            // it.
            if (!HasParameters(x, i, {0, 1, 2, 3, 5})) return scalarResult_ = kUndefinedValue;
            // Above the critical temperature the correlation is held at its value there.
            const double t = std::min(T, Parameter(5, i));
            v = Parameter(0, i) + Parameter(1, i) / t + Parameter(2, i) * t + Parameter(3, i) * t * t;
        }
        lnMu += x[i] * v;
    }
    // The pair term also acts on the logarithm, so a correction of 0.1 raises the viscosity by
    // about 10.5 percent.
    lnMu += PairSum(x, n, T, [](int, int) { return 1.0; });
    return scalarResult_ = std::exp(lnMu);
}

TovSulfuric2TCond::TovSulfuric2TCond(TOVPropertyPackage* package, const std::string& name)
    : Sulfuric2Property(package, name,
                        {"LiquidThermalConductivityA", "LiquidThermalConductivityB", "LiquidThermalConductivityC",
                         "LiquidThermalConductivityEqType", "MolecularWeight", "CriticalTemperature"})
{
}

void TovSulfuric2TCond::BindPartners() { vapour_ = package_->GetPropertyByName("TovEmpirical1TConductivity"); }

double TovSulfuric2TCond::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    const int phase = GetPhaseIndex();
    if (phase == 0) return scalarResult_ = ScalarOrUndefined(vapour_);
    TOVPropertyPackage& p = *package_;
    const int n = std::min(p.GetCompoundCount(), static_cast<int>(work_.size()));
    const double T = p.GetTemperature(), P = p.GetPressure();
    const double* x = p.GetComposition();
    const SulfuricSpecies& s = species_;
    // Unlike the volume and viscosity loops, this one does not skip absent compounds. It fills
    // work_ for all n, and the mixing step below leaves out those with x = 0.
    for (int i = 0; i < n; ++i) {
        double k;
        if (i == s.water) {
            k = WaterThermalConductivityAtTP(phase, T, P, water_);
            if (k == kUndefinedValue) k = -0.432 + 0.0057255 * T - 8.078e-06 * T * T + 1.861e-09 * T * T * T;
        } else if (i == s.acid || i == s.disulfuric || s.IsProduct(i)) {
            k = 0.147438 + 0.000510105 * T;
        } else {
            if (!HasParameters(x, i, {0, 1, 2, 5})) return scalarResult_ = kUndefinedValue;
            const double A = Parameter(0, i), B = Parameter(1, i), C = Parameter(2, i);
            const double t = std::min(T, Parameter(5, i));
            // C has two meanings: for equation type 105 it is the temperature at which the power
            // term vanishes, otherwise the quadratic coefficient. From T = C upwards the first
            // form stays at its limit 10^A, which avoids a power of a negative number. The type is
            // not among the required constants, so a missing one selects the polynomial.
            if (Parameter(3, i) == 105.0)
                k = T < C ? std::pow(10.0, A + B * std::pow(1.0 - t / C, 2.0 / 7.0)) : std::pow(10.0, A);
            else
                k = A + B * t + C * t * t;
        }
        work_[static_cast<size_t>(i)] = k;
    }
    const auto& k = work_;
    // Each ordered pair contributes the harmonic mean of its conductivities. For k = 0.6 and 0.3
    // at x = 0.5 each, the mixed pairs use 0.4 and the sum is 0.15 + 0.075 + 2 * 0.1 = 0.425.
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (x[i] != 0.0 && x[j] != 0.0)
                sum += x[i] * x[j] * 2.0 / (1.0 / k[static_cast<size_t>(i)] + 1.0 / k[static_cast<size_t>(j)]);
    // Uses the same harmonic mean as weight, so a pair coefficient acts as a relative reduction:
    // 0.1 takes 10 percent off that pair's share.
    sum -= PairSum(x, n, T, [&k](int i, int j) {
        return 2.0 / (1.0 / k[static_cast<size_t>(i)] + 1.0 / k[static_cast<size_t>(j)]);
    });
    return scalarResult_ = sum;
}

TovSulfuric2Surten::TovSulfuric2Surten(TOVPropertyPackage* package, const std::string& name)
    : Sulfuric2Property(package, name,
                        {"SurfaceTensionA", "SurfaceTensionB", "SurfaceTensionN", "MolecularWeight",
                         "CriticalTemperature"})
{
}

// Has no branch on the phase index, so the liquid correlations are used for any phase.
double TovSulfuric2Surten::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    TOVPropertyPackage& p = *package_;
    const int n = std::min(p.GetCompoundCount(), static_cast<int>(work_.size()));
    const double T = p.GetTemperature();
    const double* x = p.GetComposition();
    const SulfuricSpecies& s = species_;
    for (int i = 0; i < n; ++i) {
        double sigma;
        if (i == s.water) {
            sigma = WaterSurfaceTensionAtT(T);
            if (sigma == kUndefinedValue) {
                const double tau = 1.0 - T / 647.13;
                // The test on tau keeps pow() from a negative base; above 647.13 K the tension is
                // 0.
                sigma = tau >= 0.0 ? 0.132674 * std::pow(tau, 0.955) : 0.0;
            }
        } else if (i == s.acid || i == s.disulfuric) {
            sigma = AcidSurfaceTension(T);
        } else if (s.IsProduct(i)) {
            sigma = 2.5 * AcidSurfaceTension(T);
        } else {
            if (!HasParameters(x, i, {0, 1, 2})) return scalarResult_ = kUndefinedValue;
            const double r = 1.0 - T / Parameter(1, i);
            sigma = r > 0.0 ? Parameter(0, i) * std::pow(r, Parameter(2, i)) : 0.0;
        }
        work_[static_cast<size_t>(i)] = sigma;
    }
    const auto& g = work_;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += x[i] * g[static_cast<size_t>(i)];
    // The weight is the squared difference of the pure tensions, so i = j and equal tensions add
    // nothing. For 0.07 and 0.05 it is 0.0004. The factor 0.5 makes up for PairSum() visiting each
    // pair in both orders.
    sum += 0.5 * PairSum(x, n, T, [&g](int i, int j) {
        const double d = g[static_cast<size_t>(i)] - g[static_cast<size_t>(j)];
        return d * d;
    });
    return scalarResult_ = sum;
}
