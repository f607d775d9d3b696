/*
 * Solves the Peng-Robinson cubic for each compound as if pure, then averages the roots by mole
 * fraction, with water's root replaced by a Z from the steam-table density. OnCompoundAdded must
 * have stored ac and b before CalculateVector can use them. CalculateVector in turn writes A_i,
 * B_i and a_i into the package's compound table, so sibling classes call it before reading those
 * rows.
 */
#include "models/steam/KYRSteam97ZFactor.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/water/IAPWSIF97.h"
#include "models/water/WaterPropertyBridge.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRSteam97ZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95ZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The order must match ParameterRow entry by entry. PengRobinson_Ai and PengRobinson_ai differ
// only in case: the first is the dimensionless A, the second the attraction a.
const char* const kRowNames[KYRSteam97ZFactor::kRowCount] = {
    "CriticalTemperature", "CriticalPressure",      "PengRobinson_ac",    "PengRobinson_sqrtac",
    "PengRobinson_b",      "ChemicalFamily",        "CASN",               "AcentricFactor",
    "CriticalVolume",      "MolecularWeight",       "StandardLiquidDensity", "NormalBoilingPoint",
    "PengRobinson_Ai",     "PengRobinson_Bi",       "PengRobinson_ai"};

// R^2 as the critical-constant rule carries it.
constexpr double kRSquared = 69.12908107209999;

// A root where dP/drho = -V^2 dP/dV has fallen below this share of R T
// ends its branch: a step in T loses it, and its Cp runs past 1e6.
constexpr double kSpinodalMargin = 1e-4;

// For an ideal gas (a = b = 0) the tested quantity -V^2 dP/dV equals RT, a share of 1; it falls to
// 0 at the spinodal. The negated comparison makes a NaN count as lost too.
bool AtSpinodal(double V, double a, double b, double RT)
{
    const double d = V * V + 2.0 * b * V - b * b;
    const double dPdV = -RT / ((V - b) * (V - b)) + 2.0 * a * (V + b) / (d * d);
    return !(-V * V * dPdV > kSpinodalMargin * RT);
}

}  // namespace

KYRSteam97ZFactor::KYRSteam97ZFactor(TOVPropertyPackage* package, const std::string& name, SteamTables tables)
    : TOVProperty(package, name), tables_(tables)
{
    // Until Bind fills them, Row() reports kNotFound for every row.
    std::fill(std::begin(rows_), std::end(rows_), kNotFound);
}

KYRSteam97ZFactor::~KYRSteam97ZFactor() = default;

void KYRSteam97ZFactor::Bind()
{
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure"});
    owner_ = package_;
    if (owner_ == nullptr) return;
    omegaA_ = 0.457235;
    omegaB_ = 0.0777969;
    // Family and CAS number are text and live in the string constants; the other rows are numeric.
    for (int r = 0; r < kRowCount; ++r)
        rows_[r] = (r == kFamilyRow || r == kCasRow) ? owner_->GetStringConstantIndex(kRowNames[r])
                                                     : owner_->FindCompoundDoublePropIndex(kRowNames[r]);
    roots_ = tov::PengRobinsonRootRecord();
    alpha_ = steam::RequireSibling(owner_, tables_, Name(), "Alpha");
    water_ = kNotFound;
    bound_ = 1;
}

// Stores the temperature-independent constants ac = OmegaA R^2 Tc^2 / Pc and b = OmegaB R Tc / Pc.
// With Tc = 200 and Pc = 4000, ac is about 316.1 and b about 0.0323.
void KYRSteam97ZFactor::OnCompoundAdded(int index)
{
    if (owner_ == nullptr) return;
    const double Tc = owner_->CompoundDoubleValue(index, rows_[kTcRow]);
    const double Pc = owner_->CompoundDoubleValue(index, rows_[kPcRow]);
    const double ac = omegaA_ * kRSquared * Tc * Tc / Pc;
    owner_->SetCompoundDoubleValue(index, rows_[kAcRow], ac);
    owner_->SetCompoundDoubleValue(index, rows_[kSqrtAcRow], std::sqrt(ac));
    owner_->SetCompoundDoubleValue(index, rows_[kBRow], omegaB_ * steam::kR * Tc / Pc);
    Invalidate();
    water_ = steam::WaterIndex(owner_);
    // A water compound added now keeps the a and b of its database critical
    // constants; the steam-table critical point then replaces them.
    if (tables_ == SteamTables::kIF97 && water_ >= 0) {
        owner_->SetCompoundDoubleValue(water_, rows_[kTcRow], record_.Tc);
        owner_->SetCompoundDoubleValue(water_, rows_[kPcRow], record_.Pc);
    }
}

void KYRSteam97ZFactor::OnCompoundDeleted(int)
{
    Invalidate();
    water_ = steam::WaterIndex(owner_);
}

// The index argument is unused by OnCompoundDeleted, so 0 is only a filler.
void KYRSteam97ZFactor::OnCompoundsExchanged(int, int) { OnCompoundDeleted(0); }
void KYRSteam97ZFactor::OnCompoundMoved(int, int) { OnCompoundDeleted(0); }

// Water is solved here like any other compound; only CalculateScalar puts the table value in its
// place.
double* KYRSteam97ZFactor::CalculateVector()
{
    double* z = GetValueArray();
    if (owner_ == nullptr || z == nullptr || alpha_ == nullptr) return z;
    const double* s = alpha_->CalculateVector();
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    const double RT = steam::kR * T;
    const int phase = owner_->GetPhaseType();
    const int mode = owner_->UsePseudoVolumeRoot() ? 1 : 0;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    for (int i = 0; i < n; ++i) {
        const double a = owner_->CompoundDoubleValue(i, rows_[kAcRow]) * s[i] * s[i];
        const double b = owner_->CompoundDoubleValue(i, rows_[kBRow]);
        // With a = 300, b = 0.03, T = 300 and P = 1000, RT is about 2494, giving A near 0.0482 and
        // B near 0.0120.
        const double A = a * P / (RT * RT);
        const double B = b * P / RT;
        owner_->SetCompoundDoubleValue(i, rows_[kAiRow], A);
        owner_->SetCompoundDoubleValue(i, rows_[kBiRow], B);
        owner_->SetCompoundDoubleValue(i, rows_[kaiRow], a);
        z[i] = SolveCubicZFactor(phase, mode, A, B, a, b, T, roots_);
        // The test needs a positive root to form V = Z RT / P. A rejected root becomes the marker,
        // though the three rows written above keep their values.
        if (IsUsableValue(z[i]) && z[i] > 0.0 && AtSpinodal(z[i] * RT / P, a, b, RT)) z[i] = kUndefinedValue;
    }
    return z;
}

// Turns a table density into Z = P M / (rho R T). Liquid water at 1000 kg/m3, 300 K and 1000 kPa
// gives about 0.0072.
double KYRSteam97ZFactor::WaterZ(double T, double P, int phase, double xw)
{
    const int waterPhase = steam::MixtureWaterPhase(tables_, phase, T, P, xw, record_);
    if (waterPhase < 0) return kUndefinedValue;
    double Pw = P;
    double rho = 0.0;
    if (tables_ == SteamTables::kIF97) {
        // The density and the pressure in the final formula must be the same state, so Pw replaces
        // P in both for a 1997 vapour.
        if (phase == 0) Pw = xw * P;
        rho = IF97DensityAtTP(waterPhase, T, Pw, record_, IF97Region(T, Pw / 1000.0, record_));
    } else {
        rho = WaterDensityAtTP(record_, T, P, waterPhase);
    }
    if (rho == kUndefinedValue) return kUndefinedValue;
    return Pw * steam::kWaterMolarMass / (T * rho * steam::kR);
}

double KYRSteam97ZFactor::CalculateScalar()
{
    // Runs first for its results and for the rows it refreshes, even when the phase is pure water.
    const double* z = CalculateVector();
    if (owner_ == nullptr || z == nullptr) return scalarResult_ = -12321.0;
    const double* x = owner_->GetComposition();
    const int n = std::min({owner_->GetCompoundCount(), GetCompoundArrayLength(), owner_->GetStateArrayLength()});
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    const int phase = owner_->GetPhaseType();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i != water_) {
            // An absent compound is skipped before its root is judged, so a missing root matters
            // only for a compound that is present.
            if (x[i] <= 1e-38) continue;
            // A gas the cubic gives no root for at this phase type leaves no mixture Z.
            if (IsMarkerValue(z[i])) return scalarResult_ = -12321.0;
            sum += x[i] * z[i];
            continue;
        }
        // The 1997 tables skip an absent water; the 1995 family always evaluates it.
        if (tables_ == SteamTables::kIF97 && x[i] == 0.0) continue;
        const double zWater = WaterZ(T, P, phase, x[i]);
        // No water root of this phase type at the state: no Z either.
        if (zWater == kUndefinedValue) return scalarResult_ = kUndefinedValue;
        sum += x[i] * zWater;
    }
    scalarResult_ = sum;
    return sum;
}
