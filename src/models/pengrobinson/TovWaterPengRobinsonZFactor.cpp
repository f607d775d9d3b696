/*
 * Supplies the shared cubic Z factor with the water family's k_ij, in two sets: set 0 blends
 * aqueous and non-aqueous values by the phase's polar fraction, set 1 uses fixed values and the
 * matrix. The shared class calls in through kWaterPairRules; SolveAgain picks set 1 for a light,
 * water-rich root and records it in solvedSet_, which the slope routines read later. Compound data
 * is scanned when infoReady_ is false, and state_ must be loaded after that and before a rule
 * runs. The rules are templates, so one formula yields both values and derivatives.
 */
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "foundation/KYRException.h"
#include "models/cubic/SpecialCompoundScan.h"
#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "models/pengrobinson/EstimateWaterPengRobinsonKij.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using WaterZ = TovWaterPengRobinsonZFactor;

constexpr double kPairIceLimit = 273.15;

// A row with a literal has knownRow -1; the others leave the literal empty.
struct SpecialCompoundRow {
    int knownRow;
    const char* literal;
};
// In the order of WaterZ::Special.
constexpr SpecialCompoundRow kSpecialCompoundRows[WaterZ::kSpecialCount] = {
    {12, ""}, {4, ""}, {5, ""}, {0, ""}, {-1, "7647-14-5"}, {6, ""}, {26, ""}, {27, ""}, {28, ""}, {-1, "56-81-5"}};

// A value with its first and second derivatives in T. Its arithmetic forms
// the value as double arithmetic does, so the slopes belong to the very
// numbers the Z factor mixes with.
struct KijSlopes {
    double v = 0.0, d = 0.0, dd = 0.0;
    KijSlopes() = default;
    // Left implicit so that plain constants mix into the k_ij formulas with zero slopes.
    constexpr KijSlopes(double value) : v(value) {}
    constexpr KijSlopes(double value, double first, double second) : v(value), d(first), dd(second) {}
};
KijSlopes operator+(KijSlopes a, KijSlopes b) { return {a.v + b.v, a.d + b.d, a.dd + b.dd}; }
KijSlopes operator-(KijSlopes a, KijSlopes b) { return {a.v - b.v, a.d - b.d, a.dd - b.dd}; }
KijSlopes operator*(KijSlopes a, KijSlopes b)
{
    return {a.v * b.v, a.d * b.v + a.v * b.d, a.dd * b.v + 2.0 * a.d * b.d + a.v * b.dd};
}
KijSlopes operator/(KijSlopes a, KijSlopes b)
{
    // Solves a = q b, differentiated once and twice, for the quotient's slopes. For 1 / T at T =
    // 2: q = 0.5, d = -0.25, second derivative 0.25.
    const double q = a.v / b.v;
    const double d = (a.d - q * b.d) / b.v;
    return {q, d, (a.dd - 2.0 * d * b.d - q * b.dd) / b.v};
}
KijSlopes exp(KijSlopes a)
{
    // The chain rule gives the second derivative as e (a'' + a'^2).
    const double e = std::exp(a.v);
    return {e, e * a.d, e * (a.dd + a.d * a.d)};
}
// Lets the templates branch on the value whether N is a double or carries slopes.
double KijValue(double a) { return a; }
double KijValue(const KijSlopes& a) { return a.v; }

// Cubic in T between 173.15 and 350 K. The constants outside that range carry zero slopes when N
// is KijSlopes.
template <class N>
N MethanolF(const N& T)
{
    if (KijValue(T) < 173.15) return N(0.98);
    if (KijValue(T) > 350.0) return N(0.77);
    return ((2.95768e-7 * T - 0.000206886) * T + 0.0449836) * T - 2.1397;
}

void EstimateWaterPair(const CubicZFactor& z, int i, int j, double k[3], std::string& method)
{
    EstimateKijFromRows(&EstimateWaterPengRobinsonKij, z, i, j, k, method);
}

// The casts require z to be a TovWaterPengRobinsonZFactor; building another class on this family
// spec would make them undefined behaviour.
const CubicStatePairRules kWaterPairRules{
    [](CubicZFactor& z, int set, int n, double* g) { static_cast<WaterZ&>(z).FillPairFactors(set, n, g); },
    [](CubicZFactor& z, double Z) { return static_cast<WaterZ&>(z).SolveAgain(Z); },
    [](CubicZFactor& z, int set, int i) { return static_cast<WaterZ&>(z).PureOneMinusK(set, i); },
    [](CubicZFactor& z, int i, double P, double Z) { return static_cast<WaterZ&>(z).PureSolvesAgain(i, P, Z); },
    [](CubicZFactor& z, int n, double* g, double* dk, double* d2k) {
        static_cast<WaterZ&>(z).FillPairSlopes(n, g, dk, d2k);
    },
    [](CubicZFactor& z, int n, const double* sqrtA, double* dAT, double* dRow, double* work) {
        return static_cast<WaterZ&>(z).FillCompositionPairTerms(n, sqrtA, dAT, dRow, work);
    }};

}  // namespace

// constinit demands compile-time initialisation, so the spec is ready before start-up code can
// create a Z factor. PengRobinsonSpec must therefore stay usable in constant expressions.
constinit const CubicFamilySpec kWaterPengRobinsonFamily = [] {
    CubicFamilySpec s = tov::PengRobinsonSpec("TovWaterPengRobinson");
    s.alphaForm = CubicAlphaForm::kFamilyOwn;
    s.pairDefaults = CubicPairDefaults::kFamilyEstimate;
    s.pairEstimate = &EstimateWaterPair;
    s.statePairs = &kWaterPairRules;
    s.unscaledStar = true;
    s.ownDepartureRounding = true;
    s.ownCurvatureRounding = true;
    s.lnPhiLiftBelowCovolume = true;
    s.lnPhiReciprocalLog = true;
    s.lnPhiMemory = false;
    return s;
}();

TovWaterPengRobinsonZFactor::TovWaterPengRobinsonZFactor(TOVPropertyPackage* package, const std::string& name)
    : CubicZFactor(package, name, kWaterPengRobinsonFamily)
{
    // Until the first scan every special compound reads as absent.
    std::fill(std::begin(special_), std::end(special_), kNotFound);
}

void TovWaterPengRobinsonZFactor::Bind()
{
    CubicZFactor::Bind();
    if (package_ != nullptr && GetAlphaProperty() == nullptr)
        throw KYRException("TovWaterPengRobinsonZFactor needs the property TovWaterPengRobinsonAlpha, "
                           "which the package does not have");
    // Binding again may bring other compounds, so the next evaluation rescans them.
    infoReady_ = false;
}

int TovWaterPengRobinsonZFactor::Invalidate()
{
    infoReady_ = false;
    return CubicZFactor::Invalidate();
}

int TovWaterPengRobinsonZFactor::CompoundCount() const
{
    // Clamped at 0 because UpdateCompoundInfo casts the count to size_t, where a negative number
    // would become a huge size.
    return package_ != nullptr ? std::max(package_->GetCompoundCount(), 0) : 0;
}

void TovWaterPengRobinsonZFactor::UpdateCompoundInfo()
{
    const size_t n = static_cast<size_t>(CompoundCount());
    // heavyA_ and heavyB_ keep this marker for compounds that do not take the heavy hydrocarbon
    // form.
    for (auto* v : {&watson_, &heavyA_, &heavyB_}) v->assign(n, -12321.0);
    hydrocarbon_.assign(n, 0);
    if (package_ != nullptr)
        tov::ScanSpecialCompounds(*package_, Row(kCasRow), kSpecialCompoundRows, special_, kNotFound);
    for (size_t i = 0; i < n; ++i) {
        const int c = static_cast<int>(i);
        hydrocarbon_[i] = tov::IsHydrocarbonFamily(Text(c, kFamilyRow)) ? 1 : 0;
        // Watson factor: the cube root of the boiling point in Rankine over the specific gravity.
        // Tb 400 and density 700 give 8.963 / 0.7007 = 12.79, above the limit of 11.
        watson_[i] = std::cbrt(1.8 * Constant(c, kTbRow)) / (Constant(c, kDensityRow) / 999.022);
        // The acentric terms of the heavy hydrocarbons' aqueous k_ij.
        if (hydrocarbon_[i] != 0 && !(watson_[i] <= 11.0)) {
            // The condition must mirror the K <= 11.0 branch of KijPhaseDependent, which reads
            // these terms in its else case. The negated form sends a NaN factor the same way in
            // both places.
            const double w = Constant(c, kOmegaRow);
            heavyA_[i] = 1.112 - 1.7369 * std::pow(w, -0.1);
            heavyB_[i] = 4.7863e-13 * std::pow(w, 4.0);
        }
    }
    infoReady_ = true;
}

// Sum of the water, methanol and EG, DEG and TEG fractions, which serves as L; salt and glycerol
// do not count. It reads special_, so the compound scan must come first, as LoadRuleState
// arranges.
double TovWaterPengRobinsonZFactor::PolarMoleFraction() const
{
    const double* x = package_ != nullptr ? package_->GetComposition() : nullptr;
    if (x == nullptr) return 0.0;
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    double sum = 0.0;
    for (int which : {kWater, kMethanol, kEG, kDEG, kTEG}) {
        const int i = special_[which];
        if (i >= 0 && i < n) sum += x[i];
    }
    return sum;
}

// Collects what the rules read into state_ and the row members. Callers must have a package and
// scanned compound data. Each call overwrites the previous state, L included.
void TovWaterPengRobinsonZFactor::LoadPairState(double L)
{
    const double* x = package_->GetComposition();
    // The smaller of the two counts keeps special indices inside the composition array.
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    const auto fraction = [&](int which) {
        const int i = special_[which];
        return x != nullptr && i >= 0 && i < n ? x[i] : 0.0;
    };
    PairState& s = state_;
    s.T = package_->GetTemperature();
    s.invT = package_->GetInverseTemperature();
    s.lnT = package_->GetLnTemperature();
    // At 260 K the aqueous forms are evaluated at 273.15 K, while T itself stays 260.
    s.Tw = std::max(s.T, kPairIceLimit);
    s.xWater = fraction(kWater);
    const double xSalt = fraction(kNaCl);
    const bool water = special_[kWater] != kNotFound;
    // Moles of salt per kilogram of water, capped at 5. Salt 0.02 with water 0.98 gives 20 /
    // 17.6547 = 1.133. The 1e-38 avoids a division by zero, so salt without any water fraction
    // ends at the cap.
    s.m = water ? std::min(xSalt * 1000.0 / (s.xWater * 18.015 + 1e-38), 5.0) : 0.0;
    // Unlike m, this is 0 when the water fraction is 0. The water pair rules use it; the salt pair
    // rules use m.
    s.mPrime = special_[kNaCl] != kNotFound && s.xWater > 0.0 ? std::min(xSalt * 1000.0 / (s.xWater * 18.015), 5.0)
                                                               : 0.0;
    // pow(0, y > 0) is 0: without salt no power is taken.
    const bool salt = s.mPrime != 0.0;
    s.m075 = salt ? std::pow(s.mPrime, 0.75) : 0.0;
    s.m0979 = salt ? std::pow(s.mPrime, 0.979) : 0.0;
    s.m07505 = salt ? std::pow(s.mPrime, 0.7505) : 0.0;
    s.methanolF = MethanolF(s.T);
    s.L = L;
    // Without a matrix the count is 0, and MatrixKij then returns 0 for every pair.
    pairCount_ = matrix_ != nullptr ? std::min(CompoundCount(), matrix_->GetCompoundCount()) : 0;
    const int count = CompoundCount();
    tc_ = ConstantRow(kTcRow, count);
    vc_ = ConstantRow(kVcRow, count);
    omega_ = ConstantRow(kOmegaRow, count);
    pairs_ = tov::CubicPairReader(matrix_, pairCount_);
}

template <class N>
struct TovWaterPengRobinsonZFactor::RuleTerms {
    // N is double for plain values, or KijSlopes when one input is differentiated.
    N T, Tw, methanolF;
    N m, mPrime, m075, m0979, m07505;  // salt molalities and powers
    N C;                               // blend weight of the aqueous value
};

// Builds the rule inputs from state_. The seed names the one independent variable given a unit
// slope; inputs that do not depend on it keep zero slopes, so a rule's result carries the
// derivative along that variable.
template <class N>
TovWaterPengRobinsonZFactor::RuleTerms<N> TovWaterPengRobinsonZFactor::Terms(int seed) const
{
    const PairState& s = state_;
    const double L = s.L;
    // Linear ramp from 0 to 1 across a window of 0.001 in L: L = 0.4998 gives 0.3.
    const double C = L < 0.4995 ? 0.0 : L > 0.5005 ? 1.0 : (L - 0.4995) / (0.5005 - 0.4995);
    RuleTerms<N> t{N(s.T), N(s.Tw), N(s.methanolF), N(s.m), N(s.mPrime), N(s.m075), N(s.m0979), N(s.m07505), N(C)};
    if constexpr (!std::is_same_v<N, double>) {
        if (seed == kSeedT) {
            t.T = N(s.T, 1.0, 0.0);
            // Below the ice limit the aqueous forms are those of 273.15 K.
            if (s.T > kPairIceLimit) t.Tw = t.T;
            // Evaluated again on the seeded T, since the stored number has no slope.
            t.methanolF = MethanolF(t.T);
        } else if (seed == kSeedM) {
            t.m = N(s.m, 1.0, 0.0);
        } else if (seed == kSeedMPrime) {
            // The power slopes divide by mp, so this seed requires mPrime above 0, which
            // FillCompositionPairTerms checks. Their second derivatives are left at 0 because that
            // caller reads first derivatives alone.
            const double mp = s.mPrime;
            t.mPrime = N(mp, 1.0, 0.0);
            t.m075 = N(s.m075, 0.75 * s.m075 / mp, 0.0);
            t.m0979 = N(s.m0979, 0.979 * s.m0979 / mp, 0.0);
            t.m07505 = N(s.m07505, 0.7505 * s.m07505 / mp, 0.0);
        } else if (seed == kSeedL) {
            t.C = N(C, 1.0 / (0.5005 - 0.4995), 0.0);
        }
    }
    return t;
}

template <>
double TovWaterPengRobinsonZFactor::MatrixKij<double>(int j, int k) const
{
    // Pairs outside the matrix count as k_ij = 0.
    if (j < 0 || k < 0 || j >= pairCount_ || k >= pairCount_) return 0.0;
    return pairs_.K(j, k, state_.invT, state_.lnT);
}

template <>
KijSlopes TovWaterPengRobinsonZFactor::MatrixKij<KijSlopes>(int j, int k) const
{
    KijSlopes out;
    if (j < 0 || k < 0 || j >= pairCount_ || k >= pairCount_) return out;
    pairs_.Evaluate(j, k, state_.invT, state_.lnT, out.v, out.d, &out.dd);
    return out;
}

// matched tells a rule's value from the fallback 0, which could otherwise pass for a real k_ij. A
// false result leaves the pair to the caller.
template <class N>
N TovWaterPengRobinsonZFactor::SaltPairKij(int j, int k, const RuleTerms<N>& t, bool& matched) const
{
    matched = true;
    const N& T = t.T;
    if (Pair(kNaCl, kWater, j, k)) return N(-0.22);
    if (Pair(kNaCl, kNitrogen, j, k)) return t.m * (0.6834 - 182.55 / T) + 1.3182 - 229.68 / T;
    // A k_ij of 1 makes the factor 1 - k_ij zero, which removes this pair's attraction term.
    if (Pair(kNaCl, kCO2, j, k)) return N(1.0);
    // With one member salt, the other is tested as the hydrocarbon. At 300 K and m = 1: 3.9004 -
    // 3.0334 + 0.0593 - 0.2372 = 0.6891.
    if ((Is(kNaCl, j) || Is(kNaCl, k)) && Hydrocarbon(Is(kNaCl, j) ? k : j))
        return 3.9004 - 910.01 / T + 0.0593 * t.m - 0.2372;
    matched = false;
    return N(0.0);
}

// Rule set 1, which reads T and m but neither L nor mPrime. The diagonal has no shortcut to 0
// here: it falls through to the matrix, as PureOneMinusK does for this set.
template <class N>
N TovWaterPengRobinsonZFactor::KijFixed(int j, int k, const RuleTerms<N>& t) const
{
    if (Pair(kNitrogen, kWater, j, k)) return N(0.4778);
    if (Pair(kCO2, kWater, j, k)) return N(0.1901);
    if (Pair(kH2S, kWater, j, k)) return 0.19031 - 0.05965 * t.T / 373.2;
    bool matched = false;
    const N salt = SaltPairKij(j, k, t, matched);
    return matched ? salt : MatrixKij<N>(j, k);
}

// Rule set 0. Tests run in order and the first match returns: diagonal, salt pairs,
// glycerol-water, methanol-hydrocarbon, then pairs without water. What remains is water with
// partner p, blended from a non-aqueous and an aqueous value.
template <class N>
N TovWaterPengRobinsonZFactor::KijPhaseDependent(int j, int k, const RuleTerms<N>& t) const
{
    if (j == k) return N(0.0);
    bool matched = false;
    const N salt = SaltPairKij(j, k, t, matched);
    if (matched) return salt;
    const N& T = t.T;
    if (Pair(kGlycerol, kWater, j, k)) return -0.093648 - 29.165 / T;
    const N kMat = MatrixKij<N>(j, k);
    if ((Is(kMethanol, j) && Hydrocarbon(k)) || (Is(kMethanol, k) && Hydrocarbon(j))) {
        // With equal critical volumes d^3 is 8 v and the expression reduces to 1 - methanolF, for
        // example 0.02 at a factor of 0.98.
        const double vj = vc_[j], vk = vc_[k];
        const double d = std::cbrt(vj) + std::cbrt(vk);
        return 1.0 - 8.0 * std::sqrt(vj * vk) * t.methanolF / (d * d * d);
    }
    const bool waterPair = Is(kWater, j) || Is(kWater, k);
    // The matrix value also serves when water is nearly absent or is the whole phase.
    if (!waterPair || special_[kWater] == kNotFound || state_.xWater < 1e-6 || state_.xWater >= 1.0) return kMat;
    const int p = Is(kWater, j) ? k : j;
    const N& m = t.mPrime;
    const N& Tw = t.Tw;
    using std::exp;
    // Starting both from the matrix means a partner without a rule keeps its matrix value at any
    // blend weight, and a hydrocarbon keeps it as the non-aqueous value.
    N kAQ = kMat, kNA = kMat;
    if (Is(kNitrogen, p)) {
        const N Tr = Tw / 126.1;
        // Without salt at 300 K, Tr is 2.379 and the result is 1.0548 - 1.70235 = -0.6475.
        kAQ = (1.0 + 0.3702 * t.m075) * 0.44338 * Tr - (1.0 + 0.1586 * t.m075) * 1.70235;
        kNA = N(0.4778);
    } else if (Is(kCO2, p)) {
        const N Tr = Tw / 304.2;
        kAQ = (1.0 + 0.17837 * t.m0979) * 0.2358 * Tr - (1.0 + 0.15587 * t.m07505) * 0.31092 -
              21.2566 * exp(-6.7222 * Tr - m);
        kNA = N(0.1946);
    } else if (Is(kH2S, p)) {
        const N Tr = Tw / 373.2;
        kAQ = 0.23426 * Tr - 0.20441;
        kNA = 0.19031 - 0.05965 * Tr;
    } else if (Hydrocarbon(p)) {
        const double K = watson_[p];
        if (K <= 11.0) {
            // Uses T itself, so this branch keeps its temperature slope below 273.15 K. K = 10 at
            // 298.15 K gives -0.1484.
            kAQ = 1.38595 - 0.153434 * K + 0.000954629 * (T - 298.15);
        } else {
            const double w = omega_[p];
            const N Tr = Tw / tc_[p];
            kAQ = heavyA_[p] * (1.0 + heavyB_[p] * m) +
                  (1.1001 + 0.836 * w) * Tr * (1.0 + 0.01438 * m) +
                  (-0.15742 - 1.0988 * w) * Tr * Tr * (1.0 + 0.0021547 * m);
        }
    }
    const N& C = t.C;
    return (1.0 - C) * kNA + C * kAQ;
}

// Single-pair query at an L chosen by the caller. It replaces state_; the fill routines reload it
// before use.
double TovWaterPengRobinsonZFactor::PhaseDependentKij(int j, int k, double L)
{
    if (package_ == nullptr) return -12321.0;
    if (!infoReady_) UpdateCompoundInfo();
    LoadPairState(L);
    return KijPhaseDependent(j, k, Terms<double>());
}

double TovWaterPengRobinsonZFactor::FixedKij(int j, int k)
{
    if (package_ == nullptr) return -12321.0;
    if (!infoReady_) UpdateCompoundInfo();
    LoadPairState(0.0);
    return KijFixed(j, k, Terms<double>());
}

// Loads the state for a rule set, scanning the compounds first because the polar fraction needs
// their positions. Set 1 gets L = 0, which its rules do not read.
void TovWaterPengRobinsonZFactor::LoadRuleState(int set)
{
    if (!infoReady_) UpdateCompoundInfo();
    // A vapour takes the non-aqueous values of the water pairs.
    LoadPairState(set == 0 && package_->GetPhaseType() != 0 ? PolarMoleFraction() : 0.0);
}

void TovWaterPengRobinsonZFactor::FillPairFactors(int set, int n, double* oneMinusK)
{
    LoadRuleState(set);
    const RuleTerms<double> t = Terms<double>();
    for (int j = 0; j < n; ++j) {
        double* row = oneMinusK + static_cast<size_t>(j) * n;
        if (set == 0)
            for (int k = 0; k < n; ++k) row[k] = 1.0 - KijPhaseDependent(j, k, t);
        else
            for (int k = 0; k < n; ++k) row[k] = 1.0 - KijFixed(j, k, t);
    }
}

// Must follow a solve, since it differentiates the set recorded in solvedSet_; the other set's
// slopes would not belong to the root found. d2k may be null when second derivatives are not
// wanted.
void TovWaterPengRobinsonZFactor::FillPairSlopes(int n, double* oneMinusK, double* dk, double* d2k)
{
    if (package_ == nullptr) return;
    LoadRuleState(solvedSet_);
    const RuleTerms<KijSlopes> t = Terms<KijSlopes>(kSeedT);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            const KijSlopes kjk = solvedSet_ == 0 ? KijPhaseDependent(j, k, t) : KijFixed(j, k, t);
            const size_t at = static_cast<size_t>(j) * n + k;
            oneMinusK[at] = 1.0 - kjk.v;
            dk[at] = kjk.d;
            if (d2k != nullptr) d2k[at] = kjk.dd;
        }
}

// Adds up the composition dependence of k_ij by the chain rule: for each active input v (m, mPrime
// or L) it takes dk_ij/dv and multiplies by dv/dn_k. Returns false with the output arrays
// untouched when nothing depends on composition. work must hold n^2 + 2n doubles.
bool TovWaterPengRobinsonZFactor::FillCompositionPairTerms(int n, const double* sqrtA, double* dAT, double* dRow,
                                                           double* work)
{
    if (package_ == nullptr || n <= 0 || sqrtA == nullptr) return false;
    LoadRuleState(solvedSet_);
    const double* x = package_->GetComposition();
    if (x == nullptr || std::min(package_->GetCompoundCount(), package_->GetStateArrayLength()) < n) return false;
    const PairState& s = state_;
    const int water = special_[kWater], salt = special_[kNaCl];
    const bool brine = water >= 0 && water < n && salt >= 0 && salt < n;
    // Set 1 reads neither mPrime nor L, so those seeds apply to set 0 alone; m enters the salt
    // pairs of both sets.
    const bool ruled = solvedSet_ == 0;
    // Where the molalities stop at 5 and the blend outside its window, k_ij stays put.
    const bool seeded[] = {brine && s.m > 0.0 && s.m < 5.0, ruled && brine && s.mPrime > 0.0 && s.mPrime < 5.0,
                           ruled && s.L >= 0.4995 && s.L <= 0.5005};
    if (!seeded[0] && !seeded[1] && !seeded[2]) return false;
    const size_t nn = static_cast<size_t>(n) * n;
    double* dk = work;
    double* slope = work + nn;  // d v / d n_k of the seeded input v
    double* row = slope + n;    // -sum_j x_j sqrtA_i sqrtA_j dk_ij/dv
    std::fill_n(dAT, n, 0.0);
    std::fill_n(dRow, nn, 0.0);
    double total = 0.0;
    for (int i = 0; i < n; ++i) total += x[i];
    const int seeds[] = {kSeedM, kSeedMPrime, kSeedL};
    for (int v = 0; v < 3; ++v) {
        if (!seeded[v]) continue;
        std::fill_n(slope, n, 0.0);
        if (seeds[v] == kSeedM) {
            // m is a ratio of salt to water, so it rises with salt and falls with water while
            // other compounds leave it alone. At water 0.98 the salt slope is 56.64.
            const double d = s.xWater * 18.015 + 1e-38;
            slope[salt] = 1000.0 / d;
            slope[water] = -s.m * 18.015 / d;
        } else if (seeds[v] == kSeedMPrime) {
            slope[salt] = 1000.0 / (s.xWater * 18.015);
            slope[water] = -s.mPrime / s.xWater;
        } else {
            // L is the polar fraction of the mole fractions x = n / sum n.
            for (int k = 0; k < n; ++k) slope[k] = -s.L / total;
            for (int which : {kWater, kMethanol, kEG, kDEG, kTEG})
                if (special_[which] >= 0 && special_[which] < n) slope[special_[which]] += 1.0 / total;
        }
        const RuleTerms<KijSlopes> t = Terms<KijSlopes>(seeds[v]);
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                dk[static_cast<size_t>(j) * n + k] = (ruled ? KijPhaseDependent(j, k, t) : KijFixed(j, k, t)).d;
        double e = 0.0;
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int j = 0; j < n; ++j) sum += x[j] * sqrtA[j] * dk[static_cast<size_t>(i) * n + j];
            // Derivative of sum_j x_j sqrtA_i sqrtA_j (1 - k_ij) along v; weighting it by x_i and
            // summing gives e, the change of the whole double sum.
            row[i] = -sqrtA[i] * sum;
            e += x[i] * row[i];
        }
        for (int k = 0; k < n; ++k) {
            // Contributions accumulate over the seeds, which is why both outputs are zeroed before
            // the loop.
            dAT[k] += e * slope[k];
            for (int i = 0; i < n; ++i) dRow[static_cast<size_t>(i) * n + k] += row[i] * slope[k];
        }
    }
    return true;
}

double TovWaterPengRobinsonZFactor::PureOneMinusK(int set, int i)
{
    // Matches the zero diagonal of KijPhaseDependent.
    if (set == 0) return 1.0;
    if (!infoReady_) UpdateCompoundInfo();
    // Every rule loads the state before it reads it: the diagonal's T terms.
    LoadPairState(0.0);
    return 1.0 - MatrixKij<double>(i, i);
}

// Compares mass density, P / (Z R T) times mw, with 300. Steam at 100 kPa, 400 K and Z = 1, with R
// near 8.314, gives about 0.54 and counts as light.
bool TovWaterPengRobinsonZFactor::LightRoot(double P, double Z, double mw) const
{
    return P / (Z * tov::kCubicR * package_->GetTemperature()) * mw < 300.0;
}

// The pure-compound counterpart of SolveAgain: water alone can qualify. The size test comes before
// mw[i] is read.
bool TovWaterPengRobinsonZFactor::PureSolvesAgain(int i, double P, double Z)
{
    if (!infoReady_) UpdateCompoundInfo();
    const int water = special_[kWater];
    const double* mw = ConstantRow(kMwRow, CompoundCount());
    if (water < 0 || i != water || i >= static_cast<int>(hydrocarbon_.size()) || mw == nullptr) return false;
    return LightRoot(P, Z, mw[i]);
}

bool TovWaterPengRobinsonZFactor::SolveAgain(double Z)
{
    // Set before the checks, so every early return leaves set 0 recorded for the slope routines.
    solvedSet_ = 0;
    const int water = special_[kWater];
    const double* x = package_->GetComposition();
    // The scan's size bounds n as well, because special_ is read here without rescanning.
    const int n = std::min(
        {package_->GetCompoundCount(), package_->GetStateArrayLength(), static_cast<int>(hydrocarbon_.size())});
    const double* mwRow = ConstantRow(kMwRow, CompoundCount());
    // Water must exceed half the phase; the negated comparison also turns away a NaN fraction.
    if (water < 0 || water >= n || x == nullptr || mwRow == nullptr || !(x[water] > 0.5)) return false;
    double mw = 0.0;
    for (int i = 0; i < n; ++i) mw += x[i] * mwRow[i];
    if (!LightRoot(package_->GetPressure(), Z, mw)) return false;
    // Recorded together with the true result, so later slopes use the fixed rules.
    solvedSet_ = 1;
    return true;
}
