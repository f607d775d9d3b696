/*
 * Turns one solved state of a cubic phase into its five residual results. Bind resolves the Z
 * factor, the alpha class and, where the family has one, the excess Gibbs class; without the first
 * two no evaluation takes place. For a new state the evaluator looks in the package's evaluation
 * hint, then solves Z, takes the mixture slopes of a, forms the departures, adds the family's
 * terms, publishes, and stores the set in the hint. Z has to be solved first, because the mixture
 * a, b and B are read from the Z factor's named values afterwards.
 */
#include "models/cubic/CubicThermal.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "models/CubicResultNames.h"
#include "models/cubic/CubicZFactor.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "properties/framework/PropertyResultCache.h"

// The shared result names are indexed by this class's result enum.
static_assert(CubicThermal::kNamedResultCount == kCubicThermalResultCount);

CubicThermal::CubicThermal(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
    : CubicThermal(package, name, family, std::string())
{
}

// The family spec is held by reference, so it has to outlive this object.
CubicThermal::CubicThermal(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                           std::string derivativeAlpha)
    : TOVProperty(package, name), family_(family), derivativeAlphaClass_(std::move(derivativeAlpha))
{
}

void CubicThermal::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        // The cast gives null if the property under that name is not a CubicZFactor, and
        // CalculateScalar then stops before it touches any result.
        zFactor_ = dynamic_cast<CubicZFactor*>(owner_->GetPropertyByName(family_.ClassName("ZFactor")));
        alpha_ = owner_->GetPropertyByName(family_.ClassName(family_.alphaSuffix));
        if (!derivativeAlphaClass_.empty()) derivativeAlpha_ = owner_->GetPropertyByName(derivativeAlphaClass_);
        if (family_.excessGibbsClass != nullptr) excess_ = owner_->GetPropertyByName(family_.excessGibbsClass);
    }
    // Results are written by enum value later, so the names are added in enum order, and one that
    // is already present is not added again.
    for (int k = 0; k < kNamedResultCount; ++k)
        if (FindExtraResult(kCubicThermalResultNames[k]) == kNotFound) AddExtraResult(kCubicThermalResultNames[k]);
    bound_ = 1;
}

// Picks the slope rule by family, and the order of the tests matters: excess Gibbs mixing first,
// then numerical slopes, then state-dependent pairs, then the Z factor's constant pair matrix. The
// results belong to the composition as stored, so callers divide by the squared composition scale.
// A null d2a means that only the first slope is wanted.
bool CubicThermal::MixtureSlopes(TOVProperty* alpha, double& da, double* d2a)
{
    if (family_.excessGibbsClass != nullptr) return HuronVidalSlopes(alpha, da, d2a);
    if (family_.predictiveMixing) {
        // The UNIFAC-mixed a has no closed-form slope: central differences.
        da = alpha->CalculateScalarDT();
        if (d2a != nullptr) *d2a = alpha->CalculateScalarDT2();
        return true;
    }
    const double* x = owner_->GetComposition();
    // The smallest of the three lengths bounds every loop below, so no array is read past its end.
    const int n =
        std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(), alpha->GetCompoundArrayLength()});
    const double* s = alpha->CalculateVector();
    const double* s1 = alpha->CalculateVectorDT();
    const auto* s2 = static_cast<const double*>(alpha->GetExtraResultData(0));
    const double* c = zFactor_->ConstantRow(CubicZFactor::kSqrtAcRow, n);
    if (x == nullptr || s == nullptr || s1 == nullptr || s2 == nullptr || c == nullptr || n <= 0) return false;
    // Sums kept over mixed panes have no slopes.
    if (family_.keepSumsOnMixedSymmetry && zFactor_->MixedPaneSymmetry()) {
        da = 0.0;
        if (d2a != nullptr) *d2a = 0.0;
        return true;
    }
    if (family_.statePairs != nullptr && family_.statePairs->slopes != nullptr) {
        // The pair tables hold n by n values, 9 for three compounds. They only grow, so going from
        // five compounds to three keeps the 25 slots and allocates nothing.
        const size_t nn = static_cast<size_t>(n) * static_cast<size_t>(n);
        for (auto* v : {&oneMinusK_, &dk_, &d2k_})
            if (v->size() < nn) v->resize(nn);
        family_.statePairs->slopes(*zFactor_, n, oneMinusK_.data(), dk_.data(), d2k_.data());
        double second = 0.0;
        tov::CubicAMixTDerivatives(n, x, c, s, s1, s2, tov::CubicPairSlopes{oneMinusK_.data(), dk_.data(), d2k_.data()},
                                   da, second);
        if (d2a != nullptr) *d2a = second;
        return true;
    }
    da = tov::CubicMixtureADerivatives(n, x, c, s, s1, s2, zFactor_->GetMatrix(), owner_->GetInverseTemperature(),
                                       owner_->GetLnTemperature(), d2a, nullptr, zFactor_->PairWeights(),
                                       family_.triangleSums);
    return true;
}

// Needs b > 0, P > 0 and Z > B, which CalculateScalar checks before the call. It has no terms for
// a co-volume that varies with T.
double CubicThermal::OwnRoundingDepartures(const CubicFamilySpec& family, double Z, double a, double b, double B,
                                           double T, double P, double da, double d2a, double out[4])
{
    const double u = family.u, w = family.w;
    const double delta = family.Delta();
    const double deltaB = delta * b;
    // Lz and Lv are the same logarithm in exact arithmetic when B = bP/(RT), but they round
    // differently, so H and S use Lz while the curvature uses Lv. With Z = 0.9, B = 0.1, u = 2 and
    // delta = 2.828, Lz = ln(1.7172/2.2828), about -0.285.
    const double Lz = std::log((2.0 * Z + (u - delta) * B) / (2.0 * Z + (u + delta) * B));
    // Both branches are the same product in another order of operations, which can change the last
    // bits; do not merge them.
    const double V = family.ownCurvatureRounding ? Z * tov::kCubicR * T / P : tov::kCubicR * T * Z / P;
    // eLow and eHigh as EpsilonLow and EpsilonHigh give them.
    const double Lv = std::log((V + 0.5 * (u - delta) * b) / (V + 0.5 * (u + delta) * b));
    const double Y = -d2a * Lv / deltaB;
    const double TY = family.ownCurvatureRounding ? -T * d2a * Lv / deltaB : T * Y;
    const double D = V * V + u * b * V + w * b * b;
    const double dPdT = tov::kCubicR / (V - b) - da / D;
    const double dPdV = tov::CubicdPdV(a, b, V, T, u, w);
    out[kEnthalpy] = tov::kCubicR * T * (Z - 1.0) + (a - T * da) * Lz / deltaB;
    out[kEntropy] = tov::kCubicR * std::log(Z - B) - da * Lz / deltaB;
    // TY is the residual Cv at constant volume, and the squared term over dP/dV turns it into Cp.
    // For an ideal gas TY is 0 and that term gives +R, so the final -R brings the departure to 0.
    out[kCp] = TY - T * dPdT * dPdT / dPdV - tov::kCubicR;
    // The reference is the ideal gas Cp, not Cv, hence the extra -R.
    out[kCv] = TY - tov::kCubicR;
    return Lv;
}

// Neither solves Z nor divides by the composition scale. The outputs are zeroed first and the
// slope rules write them only on success, so a failure leaves both at 0.
bool CubicThermal::MixtureADerivatives(double& da, double& d2a)
{
    da = 0.0;
    d2a = 0.0;
    TOVProperty* alpha = derivativeAlpha_ != nullptr ? derivativeAlpha_ : alpha_;
    if (owner_ == nullptr || zFactor_ == nullptr || alpha == nullptr) return false;
    return MixtureSlopes(alpha, da, &d2a);
}

// Differentiates a = b (sum x_i a_i/b_i + K R T sum x_i ln gamma_i) with b held constant. Each a_i
// is (c_i g_i)^2, so its first slope is 2 c_i^2 g_i g1_i and its second is 2 c_i^2 (g_i g2_i +
// g1_i^2).
bool CubicThermal::HuronVidalSlopes(TOVProperty* alpha, double& da, double* d2a)
{
    const double* x = owner_->GetComposition();
    const int n = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    const double* g = alpha->CalculateVector();
    const double* g1 = alpha->CalculateVectorDT();
    const auto* g2 = static_cast<const double*>(alpha->GetExtraResultData(0));
    // ln gamma_i of the Z factor's mixture and its slopes.
    const double* l = zFactor_->NamedData(CubicZFactor::kSMix);
    const double* l1 = excess_ != nullptr ? excess_->CalculateVectorDT() : nullptr;
    const double* l2 = excess_ != nullptr ? excess_->CalculateVectorDT2() : nullptr;
    const double* c = zFactor_->ConstantRow(CubicZFactor::kSqrtAcRow, n);
    const double* b = zFactor_->ConstantRow(CubicZFactor::kBRow, n);
    if (x == nullptr || g == nullptr || g1 == nullptr || g2 == nullptr || l == nullptr || l1 == nullptr ||
        l2 == nullptr || c == nullptr || b == nullptr)
        return false;
    double s1 = 0.0, s2 = 0.0, m0 = 0.0, m1 = 0.0, m2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double ac = c[i] * c[i];
        s1 += x[i] * 2.0 * ac * g[i] * g1[i] / b[i];
        s2 += x[i] * 2.0 * ac * (g[i] * g2[i] + g1[i] * g1[i]) / b[i];
        m0 += x[i] * l[i];
        m1 += x[i] * l1[i];
        m2 += x[i] * l2[i];
    }
    const double kR = tov::HuronVidalK() * tov::kCubicR;
    const double T = owner_->GetTemperature();
    const double bmix = zFactor_->NamedValue(CubicZFactor::kBMix);
    // The product rule on T m0 gives m0 + T m1 here, and 2 m1 + T m2 for the second slope.
    da = bmix * (s1 + kR * (T * m1 + m0));
    if (d2a != nullptr) *d2a = bmix * (s2 + kR * (2.0 * m1 + T * m2));
    return true;
}

double CubicThermal::CalculateScalar()
{
    if (owner_ == nullptr || zFactor_ == nullptr || alpha_ == nullptr) return -12321.0;
    // A named derivative alpha that was not found must stop the evaluation; otherwise the family's
    // own slopes would silently take its place.
    if (!derivativeAlphaClass_.empty() && derivativeAlpha_ == nullptr) return -12321.0;
    // An unchanged state keeps the results already published, including the -12321 values of a
    // failed one.
    if (!RefreshStateStamps()) return -12321.0;
    // Overwrites all five results, so that those of an earlier state cannot be read as belonging
    // to this one.
    const auto fail = [this] {
        for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, -12321.0);
        return -12321.0;
    };
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();

    // The Z factor's rule for its evaluation hint: only a result of this
    // very state, found before Z is asked for.
    PropertyResultCache* cache =
        family_.resultCache && derivativeAlpha_ == nullptr ? owner_->GetEvaluationHint() : nullptr;
    int phase = owner_->GetPhaseType();
    const double* x = owner_->GetComposition();
    const int nc = owner_->GetCompoundCount();
    // The hint is keyed with the composition array, so its length must agree with both the
    // package's and the hint's compound count.
    const bool cacheUsable = cache != nullptr && x != nullptr && nc > 0 && owner_->GetStateArrayLength() == nc &&
                             cache->CompoundCount() == nc;
    if (cacheUsable) {
        const PropertyResultCache::Entry* e = cache->GetEntry(kResultCacheId);
        const double* hit = cache->Find(kResultCacheId, &P, &T, &phase, x, PropertyResultCache::kExact);
        if (hit != nullptr && e != nullptr && e->count >= kNamedResultCount) {
            for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, hit[k]);
            return -12321.0;
        }
    }

    const double Zv = zFactor_->CalculateScalar();
    // Per kmol of mixture: a and b of a composition that does not sum to 1
    // are brought back to unit amount, as A and B are.
    const double E = family_.unscaledDepartures ? 1.0 : tov::CompositionScale(family_, *owner_);
    // The mixture a is quadratic in the amounts and b is linear: with a composition summing to 2,
    // a is divided by 4 and b by 2. B is used below as published.
    const double a = zFactor_->NamedValue(CubicZFactor::kAMix) / (E * E);
    const double b = zFactor_->NamedValue(CubicZFactor::kBMix) / E;
    const double B = zFactor_->NamedValue(CubicZFactor::kBStar);
    // A state without a root above the covolume has no departure functions.
    if (!(b > 0.0) || !(P > 0.0) || !(Zv > B)) return fail();

    double daRaw = 0.0, d2aRaw = 0.0;
    if (!MixtureSlopes(derivativeAlpha_ != nullptr ? derivativeAlpha_ : alpha_, daRaw, &d2aRaw)) return fail();
    const double da = daRaw / (E * E);
    const double d2a = d2aRaw / (E * E);
    // The fitted co-volumes of the light compounds vary with T: b' enters
    // every temperature derivative of the departure functions.
    const int nb = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    double d2b = 0.0;
    const double db = zFactor_->CoVolumeSlope(nb, &d2b) / E;
    d2b /= E;

    double values[kNamedResultCount];
    // The family's own rounding applies only while b is constant with T; otherwise the general
    // branch with the b' terms is taken.
    const bool ownRounding = family_.ownDepartureRounding && db == 0.0 && d2b == 0.0;
    const double u = family_.u, w = family_.w;
    const double V = tov::kCubicR * T * Zv / P;
    const double D = V * V + u * b * V + w * b * b;
    double L = 0.0, Lv = 0.0;
    if (ownRounding) {
        Lv = OwnRoundingDepartures(family_, Zv, a, b, B, T, P, da, d2a, values);
    } else {
        const CubicZWork& r = zFactor_->RootRecord();
        // ln((Z + eLow B)/(Z + eHigh B)), over delta b.
        L = std::log((2.0 * Zv + r.uMinusDelta * B) / (2.0 * Zv + r.uPlusDelta * B)) / (r.delta * b);
        const double RT = tov::kCubicR * T;
        // With A^R = -RT ln(1 - b/V) + a L: dL/db and d2L/db2, and the part
        // of dA^R/dT at constant V that b' brings.
        const double Lb = -L / b - V / (b * D);
        // Follows from differentiating Lb once more, with dD/db = u V + 2 w b.
        const double Lbb = 2.0 * L / (b * b) + 2.0 * V / (b * b * D) + V * (u * V + 2.0 * w * b) / (b * D * D);
        // K is b' times the slope of A^R in b. It vanishes for constant co-volumes, and the
        // formulas below then reduce to the usual ones.
        const double K = db * (RT / (V - b) + a * Lb);
        const double dPdT = tov::kCubicR / (V - b) - da / D +
                            db * (RT / ((V - b) * (V - b)) + a * (u * V + 2.0 * w * b) / (D * D));
        const double dPdV = tov::CubicdPdV(a, b, V, T, u, w);
        // Y is minus the second temperature derivative of A^R at constant V, so T Y is the
        // residual Cv.
        const double Y = -d2a * L -
                         db * (2.0 * tov::kCubicR / (V - b) + RT * db / ((V - b) * (V - b)) + 2.0 * da * Lb +
                               a * Lbb * db) -
                         d2b * (RT / (V - b) + a * Lb);
        values[kEnthalpy] = RT * (Zv - 1.0) + (a - T * da) * L - T * K;
        // ln(Z - B) joins ln(1 - b/V) with the ln Z that moves the reference from equal volume to
        // equal pressure.
        values[kEntropy] = tov::kCubicR * std::log(Zv - B) - da * L - K;
        values[kCp] = T * (Y - dPdT * dPdT / dPdV) - tov::kCubicR;
        values[kCv] = T * Y - tov::kCubicR;
    }
    // Published without the composition scaling; a reader that wants it per kmol divides by E
    // squared itself.
    values[kDaDT] = daRaw;
    double daEosRaw = daRaw;
    if (derivativeAlpha_ != nullptr && !MixtureSlopes(alpha_, daEosRaw, nullptr)) return fail();
    const double daEos = daEosRaw / (E * E);
    if (derivativeAlpha_ != nullptr && daEos != da) {
        // U = H - PV of the derivative alpha's slopes, with Z, and so V(T) at
        // fixed P, from the a whose slope is daEos.
        const double cvR = ownRounding ? (daEos - da - T * d2a) * Lv / (family_.Delta() * b)
                                       : (daEos - da - T * d2a) * L;
        // V follows the equation of state that Z was solved with, so this slope takes daEos and
        // not da.
        const double dVdT = -(tov::kCubicR / (V - b) - daEos / D) / tov::CubicdPdV(a, b, V, T, u, w);
        // (a - T da)/D is the volume slope of U at constant T; adding P gives that of U + PV along
        // the isobar.
        values[kCp] = cvR + ((a - T * da) / D + P) * dVdT - tov::kCubicR;
        values[kCv] = cvR - tov::kCubicR;
    }
    // Runs before publishing and storing, so a later hit in the hint already holds these terms and
    // does not add them twice.
    AddFamilyTerms(values);
    for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, values[k]);

    if (cacheUsable) {
        cache->SetState(&P, &T, &phase, x, PropertyResultCache::kExact);
        // Storing is optional: without an entry the published results still stand. The entry is
        // marked valid only after its five values are copied.
        if (PropertyResultCache::Entry* e = cache->AddEntry(kResultCacheId, kNamedResultCount, values)) {
            if (e->values != nullptr && e->count >= kNamedResultCount) {
                std::copy_n(values, kNamedResultCount, e->values);
                e->valid = 1;
            }
        }
    }
    return -12321.0;
}
