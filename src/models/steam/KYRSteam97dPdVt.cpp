/*
 * Computes mole-fraction averages of three mechanical derivatives and the speed of sound.
 * SteamMechanicalAverage owns the common pass: refresh the Z factor vector and its table rows,
 * settle water's phase, call Prepare, then sum CompoundValue over the compounds, with WaterValue
 * taking over for water when it is defined. The derived classes supply only those steps. The
 * speed-of-sound classes stand apart: the 1997 one reads the tables directly, the 1995 one
 * combines five other properties.
 */
#include "models/steam/KYRSteam97dPdVt.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/CubicEOSKernels.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/steam/KYRSteam97Thermal.h"
#include "models/water/IAPWSIF97.h"
#include "models/water/WaterPropertyBridge.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRSteam97dPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95dPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97dVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95dVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97IsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95IsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97SpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95SpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Z-derivative of a Peng-Robinson root (u = 2, w = -1) for changes dA, dB.
double PengRobinsondZ(double Z, double A, double B, double dA, double dB)
{
    // Passes the quadratic and linear coefficients of Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (AB
    // - B^2 - B^3) = 0. The result is the change of Z in whatever variable dA and dB were taken.
    return CubicZDerivative(Z, A, B, dA, dB, -(1.0 - B), A - 3.0 * B * B - 2.0 * B, 2.0, -1.0);
}

}  // namespace

SteamMechanicalAverage::SteamMechanicalAverage(TOVPropertyPackage* package, const std::string& name,
                                               SteamTables tables)
    : TOVProperty(package, name), tables_(tables)
{
}

SteamMechanicalAverage::~SteamMechanicalAverage() = default;

// Finds the rows that the Z factor sibling fills. Water's slot is cleared here and set again by
// the compound hooks.
void SteamMechanicalAverage::Bind()
{
    owner_ = package_;
    if (owner_ == nullptr) return;
    zFactor_ = steam::RequireSibling(owner_, tables_, Name(), "ZFactor");
    aiRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_ai");
    AiRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_Ai");
    BiRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_Bi");
    bRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_b");
    casRow_ = owner_->GetStringConstantIndex("CASN");
    water_ = kNotFound;
    bound_ = 1;
}

// Also serves the other three hooks, since the index is ignored and water is searched for again
// each time.
void SteamMechanicalAverage::OnCompoundAdded(int)
{
    Invalidate();
    water_ = steam::WaterIndex(owner_);
}
void SteamMechanicalAverage::OnCompoundDeleted(int) { OnCompoundAdded(0); }
void SteamMechanicalAverage::OnCompoundsExchanged(int, int) { OnCompoundAdded(0); }
void SteamMechanicalAverage::OnCompoundMoved(int, int) { OnCompoundAdded(0); }

double SteamMechanicalAverage::CalculateScalar()
{
    if (owner_ == nullptr || zFactor_ == nullptr) return scalarResult_ = kUndefinedValue;
    // Must precede the loop, because it writes the a_i, A_i and B_i of the current state that the
    // loop reads.
    const double* z = zFactor_->CalculateVector();
    const double* x = owner_->GetComposition();
    if (z == nullptr || x == nullptr) return scalarResult_ = kUndefinedValue;
    const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(),
                            zFactor_->GetCompoundArrayLength()});
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    const int phase = owner_->GetPhaseType();
    const double xw = steam::WaterFraction(*owner_, water_);
    const int waterPhase = steam::MixtureWaterPhase(tables_, phase, T, P, xw, record_);
    // No water root of this phase type at the state: no value either.
    if (xw > steam::kTrace && waterPhase < 0) return scalarResult_ = kUndefinedValue;
    // Gives a derived class one chance per evaluation to fetch mixture-wide data before the first
    // CompoundValue call.
    Prepare();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (x[i] <= steam::kTrace) continue;
        double v = CompoundValue(z[i], owner_->CompoundDoubleValue(i, aiRow_), owner_->CompoundDoubleValue(i, bRow_),
                                 owner_->CompoundDoubleValue(i, AiRow_), owner_->CompoundDoubleValue(i, BiRow_), T, P);
        if (i == water_) {
            const double w = WaterValue(T, P, waterPhase);
            // An undefined table value leaves the Peng-Robinson one standing, so water still
            // contributes to the sum.
            if (w != kUndefinedValue) v = w;
        }
        sum += x[i] * v;
    }
    scalarResult_ = sum;
    return sum;
}

// Differentiates P = RT/(V - b) - a/(V^2 + 2bV - b^2) at constant T. With a = b = 0, Z = 1, T =
// 300 and P = 1000 it reduces to -P/V, about -401.
double KYRSteam97dPdVt::CompoundValue(double Z, double a, double b, double, double, double T, double P)
{
    const double V = steam::kR * T * Z / P;
    const double q = V * V + 2.0 * b * V - b * b;
    return 2.0 * a * (V + b) / (q * q) - steam::kR * T / ((V - b) * (V - b));
}

double KYRSteam97dPdVt::WaterValue(double T, double P, int phase)
{
    if (tables_ == SteamTables::kIAPWS95) return WaterdPdVAtTP(T, P, phase, record_);
    // Central difference of the steam-table density in pressure.
    const double h = 1e-6 * P;
    // The region is worked out anew for each pressure, because a step may cross a region boundary.
    const auto rho = [&](double p) { return IF97DensityAtTP(phase, T, p, record_, IF97Region(T, p / 1000.0, record_)); };
    const double rp = rho(P + h), rm = rho(P - h), r0 = rho(P);
    // Equal densities would divide by zero in the next step, so they count as no answer.
    if (rp == kUndefinedValue || rm == kUndefinedValue || r0 == kUndefinedValue || rp == rm) return kUndefinedValue;
    const double dPdRho = (2.0 * h / 1000.0) / (rp - rm);  // MPa per kg/m3
    // From V = MW / rho follows dP/dV = -(rho^2 / MW) dP/drho; the factor 1000 turns MPa back into
    // kPa.
    return -1000.0 * r0 * r0 * dPdRho / record_.MW;
}

// The base Bind goes first, since it sets the owner_ that the sibling lookup needs.
void KYRSteam97dVdTp::Bind()
{
    SteamMechanicalAverage::Bind();
    if (owner_ != nullptr) thermal_ = steam::RequireSibling(owner_, tables_, Name(), "Thermal");
}

void KYRSteam97dVdTp::Prepare()
{
    // The mixture da/dT; the state does not change inside one evaluation,
    // so one Thermal pass serves every compound.
    daMix_ = kUndefinedValue;
    // Without the Thermal sibling daMix_ keeps the marker set just above, not a sum from an
    // earlier state.
    if (thermal_ == nullptr) return;
    thermal_->CalculateScalar();
    // kDa is used directly as the index into the extra results, so Thermal's named results must
    // start at 0.
    daMix_ = thermal_->GetExtraResult(KYRSteam97Thermal::kDa);
}

// Returns the expansion coefficient (1/V) dV/dT, that is dV/dT already divided by V. For an ideal
// gas it comes to 1/T, or 0.0025 at 400 K.
double KYRSteam97dVdTp::CompoundValue(double Z, double a, double, double A, double B, double T, double P)
{
    const double RT = steam::kR * T;
    // A = a P / (RT)^2 depends on T through a and through T^-2; the second part gives the -2a/T. B
    // goes as 1/T, hence -B/T below.
    const double dA = (daMix_ - 2.0 * a / T) * P / (RT * RT);
    const double dB = -B / T;
    const double dZdT = PengRobinsondZ(Z, A, B, dA, dB);
    const double V = RT * Z / P;
    return (steam::kR / P) * (Z + T * dZdT) / V;
}

double KYRSteam97dVdTp::WaterValue(double T, double P, int phase)
{
    if (tables_ == SteamTables::kIAPWS95) return WaterExpansionCoefficientAtTP(phase, T, P, record_);
    record_.requestCount = 1;
    record_.residualFlag = 0;
    record_.requestCodes[0] = 14;
    IF97EvaluateRequest(T, P, record_.results, record_.requestCount);
    return record_.results[0];
}

// From V = Z R T / P, -(1/V) dV/dP = 1/P - (1/Z) dZ/dP. A and B are proportional to P, so their
// derivatives are A/P and B/P. With Z constant at 1 and P = 500 kPa the result is 0.002 per kPa.
double KYRSteam97IsothermalCompressibility::CompoundValue(double Z, double, double, double A, double B, double,
                                                          double P)
{
    const double dZdP = PengRobinsondZ(Z, A, B, A / P, B / P);
    return 1.0 / P - dZdP / Z;
}

double KYRSteam97IsothermalCompressibility::WaterValue(double T, double P, int phase)
{
    if (tables_ == SteamTables::kIAPWS95) return WaterIsothermalCompressibilityAtTP(phase, T, P, record_);
    return IF97IsothermalCompressibility(T, P, record_);
}

KYRSteam97SpeedOfSound::~KYRSteam97SpeedOfSound() = default;

// Needs no siblings, as the value comes straight from the steam tables.
void KYRSteam97SpeedOfSound::Bind()
{
    owner_ = package_;
    bound_ = 1;
}

void KYRSteam97SpeedOfSound::OnCompoundAdded(int)
{
    Invalidate();
    water_ = steam::WaterIndex(owner_);
}
void KYRSteam97SpeedOfSound::OnCompoundDeleted(int) { OnCompoundAdded(0); }
void KYRSteam97SpeedOfSound::OnCompoundsExchanged(int, int) { OnCompoundAdded(0); }
void KYRSteam97SpeedOfSound::OnCompoundMoved(int, int) { OnCompoundAdded(0); }

// The result is water's own speed of sound; the other compounds count only through water's partial
// pressure in a vapour. Without a water slot inside the state array it is undefined.
double KYRSteam97SpeedOfSound::CalculateScalar()
{
    if (owner_ == nullptr || water_ < 0 || water_ >= owner_->GetStateArrayLength()) return kUndefinedValue;
    const double T = owner_->GetTemperature();
    const int phase = owner_->GetPhaseType();
    // A vapour with water fraction 0.2 at 500 kPa is looked up at 100 kPa, and the phase and
    // region are judged at that same pressure.
    const double Pw = phase == 0 ? steam::WaterFraction(*owner_, water_) * owner_->GetPressure()
                                 : owner_->GetPressure();
    const int waterPhase = steam::WaterPhase(phase, T, Pw, record_);
    if (waterPhase < 0) return kUndefinedValue;
    return IF97SpeedOfSoundAtTP(T, Pw, record_, IF97Region(T, Pw / 1000.0, record_), waterPhase);
}

KYRSteam95SpeedOfSound::~KYRSteam95SpeedOfSound() = default;

// Cp, Cv and molecular weight come from the package's standard properties, while volume and dP/dV
// are tied by name to the 1995 family.
void KYRSteam95SpeedOfSound::Bind()
{
    owner_ = package_;
    if (owner_ == nullptr) return;
    cp_ = owner_->GetStdPropertyIndex(kStdCp);
    cv_ = owner_->GetStdPropertyIndex(kStdCv);
    mw_ = owner_->GetStdPropertyIndex(kStdMolecularWeight);
    volume_ = owner_->GetPropertyIndex("KYRSteam95Volume");
    dpdv_ = owner_->GetPropertyIndex("KYRSteam95dPdVt");
    bound_ = 1;
}

double KYRSteam95SpeedOfSound::CalculateScalar()
{
    if (owner_ == nullptr) return scalarResult_ = kUndefinedValue;
    double v[5];
    // The order must match the arguments of SpeedOfSoundFromParts below: Cp, Cv, molecular weight,
    // volume, dP/dV.
    const int props[5] = {cp_, cv_, mw_, volume_, dpdv_};
    for (int k = 0; k < 5; ++k) {
        TOVProperty* p = owner_->GetPropertyAt(props[k]);
        // One property that cannot be fetched ends the evaluation with the marker, before v is
        // used half filled.
        if (p == nullptr) return scalarResult_ = kUndefinedValue;
        v[k] = p->CalculateScalar();
    }
    scalarResult_ = tov::SpeedOfSoundFromParts(v[0], v[1], v[2], v[3], v[4]);
    return scalarResult_;
}
