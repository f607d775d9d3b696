/*
 * Computes ln phi of water and its companions from steam-table data, then builds ln f and the
 * pure-compound ln f on top of it. KYRSteam97LnFugCoef picks its formulas by phase type and by how
 * much water the composition holds; its slot table, rebuilt on compound changes, says which
 * compound is which light gas. KYRSteam97LnFug adds ln x and ln P to that result, and
 * KYRSteam97LnStdStateFug calls it once per unit composition. These classes find each other
 * through Bind, which has to run before a calculation, and they share the package's T, P, phase
 * type and composition.
 */
#include "models/steam/KYRSteam97LnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/water/IAPWSIF97.h"
#include "models/water/WaterPropertyBridge.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRSteam97LnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95LnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97LnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95LnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97LnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95LnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam97LnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95LnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The row order must follow the SteamLightGas enum, because slots and rows are addressed by the
// same number. Columns are CAS number, hasCoefficients, A, B, C and tMax.
constexpr SteamLightGasRow kLightGases[kSteamLightGasCount] = {
    {"7732-18-5", false, 0, 0, 0, 0},
    {"1333-74-0", true, 1169.7, 84.72, 0.00203, 636.13},
    {"14762-55-1", true, 917.9, 95.88, 0.00602, 553.15},
    {"7440-59-7", true, 917.9, 95.88, 0.00602, 553.15},
    {"7440-01-9", true, 1662.1, 76.13, 0.00086, 543.4},
    {"7440-37-1", true, 1513.5, 74.71, -0.0121, 568.4},
    {"7439-90-9", true, 1516.5, 71.1, -0.0164, 525.6},
    {"7440-63-3", true, 880.3, 86.08, -0.02513, 574.82},
    {"7727-37-9", true, 1136.5, 92.68, -0.01848, 636.5},
    {"7782-44-7", true, 1319.6, 81.4, -0.01483, 616.48},
    {"74-82-8", true, 1025.8, 88.96, -0.01682, 633.15},
    {"74-84-0", true, 651.5, 101.31, -0.03356, 473.5},
    {"124-38-9", false, 0, 0, 0, 1e300},
    {"7783-06-4", false, 0, 0, 0, 603.15},
};

// Molar density of water at its critical point, kmol/m3.
constexpr double kWaterCriticalMolarDensity = 17.8739939;
// ln phi of a gas the Henry's-law table cannot place: practically insoluble.
constexpr double kInsolubleLnPhi = 27.6310211;

// Grayson-Streed sets (A0 .. A9; A10 .. A14 common).
constexpr double kGraysonStreed[3][10] = {
    {2.05135, -2.10899, 0, -0.19396, 0.02282, 0.08852, 0, -0.00872, -0.00353, 0.00203},
    {1.36822, -1.54831, 0, 0.02889, -0.01076, 0.10486, -0.02529, 0, 0, 0},
    {1.50709, 2.74283, -0.0211, 0.00011, 0, 0.008585, 0, 0, 0, 0},
};
// Factors of the acentric-factor correction, in the order constant, Tr, 1/Tr, Tr^3 and (Pr - 0.6).
constexpr double kGraysonStreedOmega[5] = {-4.23893, 8.65808, -1.2206, -3.15224, -0.025};

// Above its critical temperature a pure compound is one fluid, which every
// type but the liquid reads. Its vapour pressure carried past Tc would make a
// saturation where none exists, so a liquid of it is held out as an
// insoluble gas is.
double HeldOutLiquid(double lnPhi) { return std::max(lnPhi, kInsolubleLnPhi); }

// The only compound present in x, or -1 for a mixture.
int LoneCompound(const double* x, int n)
{
    // The result is also -1 when nothing is above the trace limit. For example (0, 1, 0) gives 1,
    // while (0.5, 0.5, 0) gives -1.
    int alone = -1;
    for (int i = 0; i < n; ++i) {
        // Written as a negated comparison so that a NaN fraction counts as absent.
        if (!(x[i] > steam::kTrace)) continue;
        if (alone >= 0) return -1;
        alone = i;
    }
    return alone;
}

}  // namespace

const SteamLightGasRow& SteamLightGasTable(int row)
{
    // A row outside the table yields the nearest end row: -1 reads water, and a number past the
    // end reads hydrogen sulfide.
    return kLightGases[std::clamp(row, 0, kSteamLightGasCount - 1)];
}

KYRSteam97LnFugCoef::KYRSteam97LnFugCoef(TOVPropertyPackage* package, const std::string& name, SteamTables tables)
    : TOVProperty(package, name), tables_(tables)
{
    std::fill(std::begin(light_), std::end(light_), kNotFound);
}

KYRSteam97LnFugCoef::~KYRSteam97LnFugCoef() = default;

void KYRSteam97LnFugCoef::Bind()
{
    owner_ = package_;
    if (owner_ == nullptr) return;
    zFactor_ = steam::RequireSibling(owner_, tables_, Name(), "ZFactor");
    casRow_ = owner_->GetStringConstantIndex("CASN");
    tcRow_ = owner_->FindCompoundDoublePropIndex("CriticalTemperature");
    pcRow_ = owner_->FindCompoundDoublePropIndex("CriticalPressure");
    omegaRow_ = owner_->FindCompoundDoublePropIndex("AcentricFactor");
    // CalculateVector uses this pointer without a null test, so a package lacking the property has
    // to be refused here.
    lnVaporPressure_ = owner_->GetStdProperty(kStdLnVaporPressure);
    if (lnVaporPressure_ == nullptr)
        throw KYRException(Name() + " needs a LnVaporPressure standard property, which the package does not have");
    lnVaporPressure_->SetActive(0);
    primaryCapability_ = 0;
    bound_ = 1;
}

void KYRSteam97LnFugCoef::RefreshSlots()
{
    // Compound changes can shift indexes, so the cached vector is dropped and each slot is looked
    // up again rather than adjusted. Gases the package does not hold get the not-found marker.
    Invalidate();
    for (int r = 0; r < kSteamLightGasCount; ++r)
        light_[r] = owner_ != nullptr ? owner_->FindCompoundByCasn(kLightGases[r].cas) : kNotFound;
}

void KYRSteam97LnFugCoef::OnCompoundAdded(int) { RefreshSlots(); }
void KYRSteam97LnFugCoef::OnCompoundDeleted(int) { RefreshSlots(); }
void KYRSteam97LnFugCoef::OnCompoundsExchanged(int, int) { RefreshSlots(); }
void KYRSteam97LnFugCoef::OnCompoundMoved(int, int) { RefreshSlots(); }

double KYRSteam97LnFugCoef::GraysonStreedLnNu(int set, double Tr, double Pr, double omega)
{
    const double* a = kGraysonStreed[std::clamp(set, 0, 2)];
    const double* c = kGraysonStreedOmega;
    // The term -log10(Pr) makes nu vary as 1/P at low pressure, so Pr must be positive. Set 0 at
    // Tr = 1, Pr = 1 and omega = 0 sums to -0.15048, which times ln 10 gives ln nu = -0.3465.
    const double log10Nu = a[0] + a[1] / Tr + a[2] * Tr + a[3] * Tr * Tr + a[4] * Tr * Tr * Tr +
                           (a[5] + a[6] * Tr + a[7] * Tr * Tr) * Pr + (a[8] + a[9] * Tr) * Pr * Pr - std::log10(Pr) +
                           omega * (c[0] + c[1] * Tr + c[2] / Tr + c[3] * Tr * Tr * Tr + c[4] * (Pr - 0.6));
    return 2.302585093 * log10Nu;
}

double KYRSteam97LnFugCoef::HenryLnPhi(int i, double T, double lnP, double lnf1, double rho1, double G) const
{
    int row = -1;
    // The search starts at row 1 because the caller handles water itself.
    for (int r = 1; r < kSteamLightGasCount; ++r)
        if (light_[r] == i) {
            row = r;
            break;
        }
    // Each form yields ln of the Henry constant, and subtracting ln P turns it into ln phi. For
    // carbon dioxide at 298.15 K the constant's logarithm is 10.955 - 32.376 + 33.438 = 12.017;
    // with ln P = 4.605 the result is 7.41. No upper temperature limit applies to this gas.
    if (row == kLightCO2) return 973807.0 / (T * T) - 9653.02 / T + 33.4384 - lnP;
    if (row == kLightH2S && T <= kLightGases[row].tMax)
        return 0.211 * std::log(T) - 3620.0 / T - 0.0183 * T + 27.3 - lnP;
    // The table correlation gives T ln(kH/f), so the sum is divided by T before water's ln
    // fugacity is added.
    if (row > 0 && kLightGases[row].hasCoefficients && T <= kLightGases[row].tMax) {
        const SteamLightGasRow& g = kLightGases[row];
        return lnf1 + (g.A + g.B * (rho1 - kWaterCriticalMolarDensity) + g.C * T * G * rho1) / T - lnP;
    }
    // Reached by a compound with no row in the table and by a gas above its tMax, such as ethane
    // at 500 K against a limit of 473.5 K.
    return kInsolubleLnPhi;
}

double* KYRSteam97LnFugCoef::CalculateVector()
{
    double* out = GetValueArray();
    if (owner_ == nullptr || out == nullptr) return out;
    // The shortest of the three lengths bounds the loops, so neither the state arrays nor the
    // result array is overrun while their sizes differ.
    const int n = std::min({owner_->GetCompoundCount(), GetCompoundArrayLength(), owner_->GetStateArrayLength()});
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    const double lnP = owner_->GetLnPressure();
    const int phase = owner_->GetPhaseType();
    const int w = light_[kLightWater];
    const bool hasWater = w >= 0 && w < n;
    const auto vapourPressure = [&] {
        return tables_ == SteamTables::kIF97 ? IF97VapourPressure(T, record_) : WaterVapourPressureIAPWS95(T, record_);
    };
    if (hasWater && n == 1) {
        // The vapour keeps the ideal gas wherever it is asked; the stable type
        // and the types of neither phase take water's root at the state.
        const int waterPhase = phase == 0 ? 0 : steam::WaterPhase(phase, T, P, record_);
        // A negative phase means water has no root at this state. The marker is returned before
        // the final clamp, since KYRSteam97LnFug recognises it by exact equality. For a liquid
        // with Psat = 0.5 P the value is ln 0.5 = -0.693.
        out[w] = waterPhase < 0 ? kUndefinedValue : (waterPhase == 0 ? 0.0 : std::log(vapourPressure()) - lnP);
        if (waterPhase < 0) return out;
        if (T >= record_.Tc && phase == 1) out[w] = HeldOutLiquid(out[w]);
    } else {
        const double* lnPsat = lnVaporPressure_->CalculateVector();
        const double xw = hasWater ? owner_->GetComposition()[w] : 0.0;
        if (!hasWater || xw < steam::kTrace) {
            // Without water a liquid is Raoult's and the vapour stays ideal,
            // as with water: Raoult's ln phi in both phases would make every
            // K value 1 and any temperature a dew or bubble point.
            for (int i = 0; i < n; ++i) out[i] = phase == 0 ? 0.0 : lnPsat[i] - lnP;
            // Alone above its critical temperature a compound is one fluid, the
            // gas, as water is.
            const int alone = LoneCompound(owner_->GetComposition(), n);
            // The guard on alone keeps a mixture from reading a critical temperature at index -1.
            // For example, methane alone at 300 K, far above its critical temperature, gets at
            // least 27.63 as a liquid and 0 for the other non-vapour types.
            const double Tc = alone >= 0 ? owner_->CompoundDoubleValue(alone, tcRow_) : 0.0;
            if (alone >= 0 && phase != 0 && IsUsableValue(Tc) && T >= Tc)
                out[alone] = phase == 1 ? HeldOutLiquid(out[alone]) : 0.0;
        } else {
            // Water's saturation terms depend on T (and, for IF97's liquid
            // density, P) alone: each phase and each slope step of one state
            // would otherwise solve the saturation state again.
            if (!(T == water_.T && (tables_ != SteamTables::kIF97 || P == water_.P))) {
                // The terms start with T = -1, so the first state is computed. IF97 takes the
                // liquid density at P and therefore needs P in the key; IAPWS-95 takes it at the
                // saturation pressure, which T fixes.
                water_.psat = vapourPressure();
                double f1 = 0.0;
                if (tables_ == SteamTables::kIF97) {
                    // Dividing by the molar mass gives a molar density, the unit in which
                    // HenryLnPhi subtracts the critical density.
                    water_.rho1 =
                        IF97DensityAtTP(1, T, P, record_, IF97Region(T, P / 1000.0, record_)) / steam::kWaterMolarMass;
                    f1 = IF97WaterFugacity(T, water_.psat, record_);
                } else {
                    water_.rho1 = WaterDensityAtTP(record_, T, water_.psat, 1) / steam::kWaterMolarMass;
                    f1 = WaterFugacityAtTP(T, water_.psat, record_);
                }
                // HenryLnPhi adds the fugacity in logarithmic form, so the logarithm is what gets
                // kept between calls.
                water_.lnf1 = std::log(f1);
                water_.T = T;
                water_.P = P;
            }
            const double Psat = water_.psat, rho1 = water_.rho1, lnf1 = water_.lnf1;
            // G weights the C term of the Henry correlation and fades with temperature: 1 at
            // 273.15 K, 0.368 at 323.15 K.
            const double G = std::exp((273.15 - T) / 50.0);
            const bool waterRich = xw > 0.9;
            // Water in a water-rich composition gets its plain vapour pressure only if its share
            // of P exceeds Psat or it is nearly pure. With xw = 0.95 and P = 100, Psat = 50 passes
            // (50 < 95) but Psat = 98 does not.
            const bool waterSaturated = Psat < xw * P || xw > 0.999;
            const double lnPsatWater = std::log(Psat);
            for (int i = 0; i < n; ++i) {
                if (i == w) {
                    // The last form divides Psat/P by a solubility, ln x = 5.7208 - 3857.3/T, so
                    // that water at that fraction has the fugacity Psat. At 300 K ln x is -7.137,
                    // or x = 0.0008, which raises ln phi by 7.137.
                    if (phase == 0) out[i] = 0.0;
                    else if (waterRich && waterSaturated) out[i] = lnPsatWater - lnP;
                    else out[i] = lnPsatWater - (5.7208 - 3857.3 / T) - lnP;
                } else if (waterRich) {
                    out[i] = HenryLnPhi(i, T, lnP, lnf1, rho1, G);
                } else if (phase == 0) {
                    out[i] = 0.0;
                } else {
                    const double Tc = owner_->CompoundDoubleValue(i, tcRow_);
                    // Compounds critical at or above 298.15 K have a usable vapour pressure near
                    // ambient temperature and follow Raoult; lighter ones go to the Grayson-Streed
                    // liquid.
                    if (Tc >= 298.15) {
                        out[i] = lnPsat[i] - lnP;
                    } else {
                        // Hydrogen and methane have their own coefficient sets, and a zero omega
                        // switches off the acentric-factor correction for them.
                        int set = 0;
                        double omega = owner_->CompoundDoubleValue(i, omegaRow_);
                        if (i == light_[kLightH2]) set = 2, omega = 0.0;
                        else if (i == light_[kLightCH4]) set = 1, omega = 0.0;
                        // No ln P is subtracted here, because the correlation already contains the
                        // pressure through -log10(Pr).
                        out[i] = GraysonStreedLnNu(set, T / Tc, P / owner_->CompoundDoubleValue(i, pcRow_), omega);
                    }
                }
            }
        }
    }
    // This step covers the results of all branches except the early return for a state without a
    // water root.
    for (int i = 0; i < n; ++i) out[i] = SmoothClamp(out[i], 145.0, 150.0);
    return out;
}

KYRSteam97LnFug::KYRSteam97LnFug(TOVPropertyPackage* package, const std::string& name, SteamTables tables)
    : TOVProperty(package, name), tables_(tables)
{
}

KYRSteam97LnFug::~KYRSteam97LnFug() = default;

void KYRSteam97LnFug::Bind()
{
    owner_ = package_;
    if (owner_ == nullptr) return;
    // The sibling comes from the same steam-table family, so IF97 and IAPWS-95 results are not
    // mixed.
    lnFugCoef_ = steam::RequireSibling(owner_, tables_, Name(), "LnFugCoef");
    bound_ = 1;
}

double* KYRSteam97LnFug::CalculateVector()
{
    double* out = GetValueArray();
    if (owner_ == nullptr || out == nullptr || lnFugCoef_ == nullptr) return out;
    const double* lnPhi = lnFugCoef_->CalculateVector();
    const double* x = owner_->GetComposition();
    const double lnP = owner_->GetLnPressure();
    const int n = std::min({owner_->GetCompoundCount(), GetCompoundArrayLength(), owner_->GetStateArrayLength()});
    // An undefined ln phi is passed on unchanged instead of being summed into an ordinary-looking
    // number. An absent compound gets a fixed ln x, which avoids the logarithm of zero. For x =
    // 0.5, ln phi = 0 and ln P = 4.605 the sum is 3.912.
    for (int i = 0; i < n; ++i)
        out[i] = lnPhi[i] == kUndefinedValue ? kUndefinedValue
                                              : (x[i] <= steam::kTrace ? kLnAbsentFraction : std::log(x[i])) + lnPhi[i] + lnP;
    return out;
}

KYRSteam97LnStdStateFug::KYRSteam97LnStdStateFug(TOVPropertyPackage* package, const std::string& name,
                                                 SteamTables tables)
    : TOVProperty(package, name), tables_(tables)
{
}

KYRSteam97LnStdStateFug::~KYRSteam97LnStdStateFug() = default;

void KYRSteam97LnStdStateFug::Bind()
{
    owner_ = package_;
    if (owner_ == nullptr) return;
    lnFug_ = steam::RequireSibling(owner_, tables_, Name(), "LnFug");
    Resize();
    bound_ = 1;
}

void KYRSteam97LnStdStateFug::Resize()
{
    const size_t n = owner_ != nullptr ? static_cast<size_t>(std::max(owner_->GetCompoundCount(), 0)) : 0;
    // Both arrays are handed to SetComposition as whole compositions, so their length has to match
    // the compound count.
    unit_.assign(n, 0.0);
    saved_.assign(n, 0.0);
}

void KYRSteam97LnStdStateFug::OnCompoundAdded(int)
{
    Resize();
    Invalidate();
}

void KYRSteam97LnStdStateFug::OnCompoundDeleted(int) { OnCompoundAdded(0); }

double* KYRSteam97LnStdStateFug::CalculateVector()
{
    double* out = GetValueArray();
    if (owner_ == nullptr || out == nullptr || lnFug_ == nullptr) return out;
    // The work array's size joins the bounds so that the writes to unit_ and saved_ stay inside
    // them.
    const int n = std::min({owner_->GetCompoundCount(), GetCompoundArrayLength(), owner_->GetStateArrayLength(),
                            static_cast<int>(unit_.size())});
    const double* x = owner_->GetComposition();
    // The values are copied, not just pointed to, because the loop below replaces the package's
    // composition.
    std::copy(x, x + n, saved_.begin());
    for (int i = 0; i < n; ++i) {
        // Three compounds give (1, 0, 0), (0, 1, 0) and (0, 0, 1) in turn. Only entry i is kept
        // from each pass; its ln x is 0, which leaves ln phi + ln P of the pure compound.
        std::fill(unit_.begin(), unit_.end(), 0.0);
        unit_[static_cast<size_t>(i)] = 1.0;
        owner_->SetComposition(unit_.data());
        out[i] = lnFug_->CalculateVector()[i];
    }
    // The order matters: the composition goes back first, then ln f is evaluated again, since its
    // array still holds the values of the last pure compound.
    owner_->SetComposition(saved_.data());
    lnFug_->CalculateVector();
    return out;
}

KYRSteam97LnActCoef::~KYRSteam97LnActCoef() = default;

void KYRSteam97LnActCoef::Bind()
{
    // No sibling is looked up, because the result depends on nothing in the package.
    owner_ = package_;
    bound_ = 1;
}

double* KYRSteam97LnActCoef::CalculateVector()
{
    double* out = GetValueArray();
    // The whole array is filled, not just the compounds present. A zero ln gamma means an activity
    // coefficient of 1.
    if (out != nullptr) std::fill(out, out + GetCompoundArrayLength(), 0.0);
    return out;
}
