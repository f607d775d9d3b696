/*
 * Builds enthalpy, entropy, Cp and Cv of a mixture phase as mole-fraction sums of pure-compound
 * values, taking water from the steam tables where they answer. A pass first runs the alpha
 * sibling, then the Z factor sibling, which leaves a_i and B_i in the package's compound table for
 * the summing loop. CalculateScalar returns the undefined marker on every path; the numbers go
 * into the extra results, which SteamThermalReader reads after triggering a pass. Bind has to come
 * first, and since it clears the water slot, water is recognised only after a compound hook has
 * run.
 */
#include "models/steam/KYRSteam97Thermal.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/CubicResultNames.h"
#include "models/PropertyScalar.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "models/water/IAPWSIF97.h"
#include "models/water/WaterPropertyBridge.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

// The first four classes calculate; the sixteen after them each read one result of a calculating
// class.
TOV_REGISTER_CLASS(KYRSteam97Thermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95Thermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97ResidualThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95ResidualThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97Enthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97Entropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97Cp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97Cv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97ResidualEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97ResidualEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97ResidualCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97ResidualCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95Enthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95Entropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95Cp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95Cv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95ResidualEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95ResidualEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95ResidualCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95ResidualCv, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The shared result names are indexed by this class's result enum.
static_assert(KYRSteam97Thermal::kNamedResultCount == kCubicThermalResultCount);
// Limits of the 1997 tables.
constexpr double kIF97MaxT = 2273.15;
// In kPa, like the package pressure it is compared with; IF97Region takes MPa, hence the divisions
// by 1000 below.
constexpr double kIF97MaxP = 110317.0;

}  // namespace

// The two choices fixed here steer every later branch: tables_ selects the steam formulation and
// the siblings, residual_ drops the ideal-gas parts and the basis shift.
KYRSteam97Thermal::KYRSteam97Thermal(TOVPropertyPackage* package, const std::string& name, SteamTables tables,
                                     bool residual)
    : TOVProperty(package, name), tables_(tables), residual_(residual)
{
}

KYRSteam97Thermal::~KYRSteam97Thermal() = default;

// Resolves siblings and table rows once, so that a pass works on stored pointers and indexes.
// Without a package it returns early and leaves bound_ alone.
void KYRSteam97Thermal::Bind()
{
    owner_ = package_;
    if (owner_ == nullptr) return;
    zFactor_ = steam::RequireSibling(owner_, tables_, Name(), "ZFactor");
    alpha_ = steam::RequireSibling(owner_, tables_, Name(), "Alpha");
    acRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_ac");
    // Adds a name only when it is absent, so a second Bind makes no duplicates. Results are later
    // addressed as firstResult_ + k, so the five must lie side by side in enum order.
    for (int k = 0; k < kNamedResultCount; ++k)
        if (FindExtraResult(kCubicThermalResultNames[k]) == kNotFound) AddExtraResult(kCubicThermalResultNames[k]);
    firstResult_ = FindExtraResult(kCubicThermalResultNames[0]);
    bRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_b");
    biRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_Bi");
    aiRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_ai");
    casRow_ = owner_->GetStringConstantIndex("CASN");
    // In residual mode these three pointers stay null, and CalculateScalar tests residual_ before
    // it touches them.
    if (!residual_) {
        idealH_ = tov::RequirePropertyByName(owner_, Name(), "TOVPolyEnthalpy");
        idealS_ = tov::RequirePropertyByName(owner_, Name(), "TOVPolyEntropy");
        idealCp_ = tov::RequirePropertyByName(owner_, Name(), "TOVPolyCp");
    }
    // The slot may be stale after a new binding; the compound hooks set it again through
    // RefreshWater.
    water_ = kNotFound;
    bound_ = 1;
}

// Adding, deleting, exchanging or moving a compound can shift water's position, so all four hooks
// drop cached values and look the index up again.
void KYRSteam97Thermal::RefreshWater()
{
    Invalidate();
    water_ = steam::WaterIndex(owner_);
}

void KYRSteam97Thermal::OnCompoundAdded(int) { RefreshWater(); }
void KYRSteam97Thermal::OnCompoundDeleted(int) { RefreshWater(); }
void KYRSteam97Thermal::OnCompoundsExchanged(int, int) { RefreshWater(); }
void KYRSteam97Thermal::OnCompoundMoved(int, int) { RefreshWater(); }

void KYRSteam97Thermal::PengRobinsonResiduals(double Z, double a, double b, double B, double da, double d2a,
                                              double T, double P, double out[4])
{
    // The Peng-Robinson residual functions of the standard family; its Cv
    // result is Cv^R - R.
    double r[TovStdPengRobinsonThermal::kNamedResultCount];
    TovStdPengRobinsonThermal::ResidualProperties(Z, a, b, B, T, P, da, d2a, 0.0, r);
    out[0] = r[TovStdPengRobinsonThermal::kEnthalpy];
    out[1] = r[TovStdPengRobinsonThermal::kEntropy];
    out[2] = r[TovStdPengRobinsonThermal::kCp];
    // Adding R back matters to the caller, which adds the ideal-gas Cv as Cp - R; without it the
    // total would be one R too low.
    out[3] = r[TovStdPengRobinsonThermal::kCv] + steam::kR;
}

// The alpha sibling's vector s enters squared, a = ac s^2, which gives da/dT = 2 ac s s' and
// d2a/dT2 = 2 ac (s s'' + s'^2). With ac = 300, s = 1.1 and s' = -0.001, da/dT is -0.66.
double KYRSteam97Thermal::ADerivatives(int n, const double* x, double* da, double* d2a)
{
    const double* s = alpha_->CalculateVector();
    const double* ds = alpha_->CalculateVectorDT();
    // The second derivative is fetched after both vector calls on the same sibling. If it has no
    // data, d2a is set to zero instead of reading through a null pointer.
    const int d2Index = alpha_->FindExtraResult("d2AlphadT");
    const double* d2s = static_cast<const double*>(alpha_->GetExtraResultData(d2Index));
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double ac = owner_->CompoundDoubleValue(i, acRow_);
        da[i] = 2.0 * ac * s[i] * ds[i];
        d2a[i] = d2s != nullptr ? 2.0 * ac * (s[i] * d2s[i] + ds[i] * ds[i]) : 0.0;
        sum += x[i] * da[i];
    }
    return sum;
}

// Fills out in the order H, S, Cp, Cv. For absolute values the 1997 tables are read at Pw, the
// 1995 formulation at the total pressure P; residual values use P in both families.
void KYRSteam97Thermal::WaterValues(double T, double P, double Pw, int phase, int region, double out[4])
{
    if (residual_) {
        double h = kUndefinedValue, s = kUndefinedValue, cv = kUndefinedValue, cp = kUndefinedValue;
        if (tables_ == SteamTables::kIF97) IF97RequestResidualThermal(h, s, cv, cp, T, P, record_);
        else WaterResidualThermalAtTP(phase, h, s, cv, cp, T, P, record_);
        // The table calls deliver Cv before Cp, while out holds Cp before Cv, so the two change
        // places here. Residuals are differences and need no basis shift, hence the return.
        out[0] = h, out[1] = s, out[2] = cp, out[3] = cv;
        return;
    }
    if (tables_ == SteamTables::kIF97) {
        out[0] = IF97EnthalpyAtTP(phase, T, Pw, record_, region);
        out[1] = IF97EntropyAtTP(phase, T, Pw, record_, region);
        out[2] = IF97CpAtTP(T, Pw, region, phase, record_);
        out[3] = IF97CvAtTP(phase, region, T, Pw, record_);
    } else {
        WaterThermalAtTP(phase, out[0], out[1], out[3], out[2], T, P, record_);
    }
    // Only H and S carry an arbitrary zero point; Cp and Cv are slopes and stay as they are. The
    // marker is tested first, because shifting it would turn it into an ordinary-looking number.
    if (owner_->GetEnthalpyBasis() == 1) {
        if (out[0] != kUndefinedValue) out[0] -= steam::kEnthalpyBasisShift;
        if (out[1] != kUndefinedValue) out[1] -= steam::kEntropyBasisShift;
    }
}

// Pure water from the 1997 tables takes a short path; otherwise each compound gets Peng-Robinson
// values, water's are overwritten by table values, and the weighted sums are stored.
double KYRSteam97Thermal::CalculateScalar()
{
    if (owner_ == nullptr || zFactor_ == nullptr) return kUndefinedValue;
    // The shortest of the three lengths keeps the index inside the composition and Z arrays.
    const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(),
                            zFactor_->GetCompoundArrayLength()});
    const double* x = owner_->GetComposition();
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    const int phase = owner_->GetPhaseType();
    const bool hasWater = water_ >= 0 && water_ < n;
    // Phase type 0 is the vapour: with x = 0.25 and P = 400 kPa its water stands at 100 kPa. Other
    // phases use the full pressure.
    const double Pw = hasWater && phase == 0 ? x[water_] * P : P;
    const bool tables97 = tables_ == SteamTables::kIF97;
    if (tables97 && !residual_ && (T > kIF97MaxT || P > kIF97MaxP)) return kUndefinedValue;
    // The region of water's own state: a vapour's water stands at its partial
    // pressure, which may lie in another region than the mixture's pressure.
    const int region = tables97 ? IF97Region(T, Pw / 1000.0, record_) : 0;
    // Starting from the marker lets the loop keep Peng-Robinson values wherever the tables supply
    // nothing.
    double water[4] = {kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue};
    const int waterPhase = hasWater ? steam::MixtureWaterPhase(tables_, phase, T, P, x[water_], record_) : phase;
    if (hasWater && x[water_] > steam::kTrace && waterPhase < 0) {
        // No water root of this phase type at the state: no phase to describe.
        for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(firstResult_ + k, kUndefinedValue);
        return kUndefinedValue;
    }
    if (hasWater) WaterValues(T, P, Pw, waterPhase, region, water);
    // Nothing is mixed here, so table values are stored as they come; an undefined one stays
    // undefined, with no Peng-Robinson fallback.
    if (tables97 && !residual_ && hasWater && n == 1) {
        for (int k = 0; k < 4; ++k) SetExtraResultValue(firstResult_ + k, water[k]);
        return kUndefinedValue;
    }
    // The buffers belong to the package, so slots 0 and 1 must keep their contents until the loop
    // has read them.
    double* da = owner_->GetScratchBuffer(0);
    double* d2a = owner_->GetScratchBuffer(1);
    if (da == nullptr || d2a == nullptr || x == nullptr) return kUndefinedValue;
    const double daMix = ADerivatives(n, x, da, d2a);
    // Must run before the loop: this call writes the a_i and B_i for the current T and P that the
    // loop reads from the compound table.
    const double* z = zFactor_->CalculateVector();
    const double* hig = residual_ ? nullptr : idealH_->CalculateVector();
    const double* sig = residual_ ? nullptr : idealS_->CalculateVector();
    const double* cpig = residual_ ? nullptr : idealCp_->CalculateVector();
    const double R = steam::kR;
    // Moves ideal-gas entropy from one atmosphere to P. At two atmospheres the term is R ln 2,
    // about 5.76, and is subtracted.
    const double pressureTerm = R * (owner_->GetLnPressure() - steam::kLnAtm);
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    double mixing = 0.0;
    for (int i = 0; i < n; ++i) {
        // Skipping traces also keeps log(0) out of the mixing term, where 0 times minus infinity
        // would give NaN.
        if (x[i] <= steam::kTrace) continue;
        double v[4] = {kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue};
        // A compound without a root at this state has no residuals: the
        // functions of a marker Z are numbers, but not values.
        if (z != nullptr && IsUsableValue(z[i]) && z[i] > 0.0) {
            PengRobinsonResiduals(z[i], owner_->CompoundDoubleValue(i, aiRow_), owner_->CompoundDoubleValue(i, bRow_),
                                  owner_->CompoundDoubleValue(i, biRow_), da[i], d2a[i], T, P, v);
            if (!residual_) {
                v[0] = AddDefined(v[0], hig[i]);
                v[1] = AddDefined(v[1], AddDefined(sig[i], -pressureTerm));
                v[3] = AddDefined(v[3], AddDefined(cpig[i], -R));
                v[2] = AddDefined(v[2], cpig[i]);
            }
        }
        // Replacement goes value by value, so one missing table number leaves the Peng-Robinson
        // value in its place.
        if (i == water_) {
            for (int k = 0; k < 4; ++k)
                if (water[k] != kUndefinedValue) v[k] = water[k];
            // The tables give H without Cp inside their two-phase region: a
            // Peng-Robinson Cp and Cv beside that H are no slope of it.
            if (water[0] != kUndefinedValue && water[2] == kUndefinedValue) v[2] = v[3] = kUndefinedValue;
        }
        // An unusable value enters as the marker itself, not weighted: 0.5 times -12321 would be
        // -6160.5 and pass for a result.
        for (int k = 0; k < 4; ++k) sum[k] = AddDefined(sum[k], IsUsableValue(v[k]) ? x[i] * v[k] : kUndefinedValue);
        mixing += x[i] * std::log(x[i]);
    }
    // The logarithms are negative, so this raises the entropy: an equal mixture of two compounds
    // gains R ln 2, about 5.76.
    sum[1] = AddDefined(sum[1], -R * mixing);
    for (int k = 0; k < 4; ++k) SetExtraResultValue(firstResult_ + k, sum[k]);
    // Read back by KYRSteam97dVdTp, which runs a pass just for this sum.
    SetExtraResultValue(firstResult_ + kDa, daMix);
    return kUndefinedValue;
}

// role is kept as a pointer, not copied, so the text must outlive the reader; the reader classes
// pass string literals.
SteamThermalReader::SteamThermalReader(TOVPropertyPackage* package, const std::string& name, SteamTables tables,
                                       const char* role, int result)
    : TOVProperty(package, name), tables_(tables), role_(role), result_(result)
{
}

SteamThermalReader::~SteamThermalReader() = default;

// The role decides whether the absolute or the residual calculating class of the family is bound.
void SteamThermalReader::Bind()
{
    owner_ = package_;
    if (owner_ == nullptr) return;
    thermal_ = steam::RequireSibling(owner_, tables_, Name(), role_);
    bound_ = 1;
}

// Every call runs a whole thermal pass, so reading all four properties costs four passes. The
// pass's own return value is ignored, being the marker.
double SteamThermalReader::CalculateScalar()
{
    if (thermal_ == nullptr) return scalarResult_ = kUndefinedValue;
    thermal_->CalculateScalar();
    // The enum value serves directly as the index, which matches the writer as long as its
    // firstResult_ is 0.
    scalarResult_ = thermal_->GetExtraResult(result_);
    return scalarResult_;
}
