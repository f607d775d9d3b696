#include "models/pengrobinson/TovStdPengRobinsonThermal.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/Constants.h"
#include "models/CubicResultNames.h"
#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyResultCache.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonCv, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {
const char* const kStandardAlphaClass = "TovStdPengRobinsonAlpha";
}  // namespace

// The shared result names are indexed by this class's result enum.
static_assert(TovStdPengRobinsonThermal::kNamedResultCount == kCubicThermalResultCount);

TovStdPengRobinsonThermal::TovStdPengRobinsonThermal(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

TovStdPengRobinsonThermal::TovStdPengRobinsonThermal(TOVPropertyPackage* package, const std::string& name,
                                                     std::string alphaClass)
    : TOVProperty(package, name), alphaClass_(std::move(alphaClass)), useResultCache_(false)
{
}

void TovStdPengRobinsonThermal::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        zFactor_ = dynamic_cast<TovStdPengRobinsonZFactor*>(owner_->GetPropertyByName("TovStdPengRobinsonZFactor"));
        alpha_ = owner_->GetPropertyByName(alphaClass_);
        // A variant whose derivatives follow another alpha than the Z
        // factor's: Cp and Cv need the slope of the a the Z factor solves with.
        if (alphaClass_ != kStandardAlphaClass) eosAlpha_ = owner_->GetPropertyByName(kStandardAlphaClass);
        sqrtAcRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_sqrtac");
    }
    for (int k = 0; k < kNamedResultCount; ++k)
        if (FindExtraResult(kCubicThermalResultNames[k]) == kNotFound) AddExtraResult(kCubicThermalResultNames[k]);
    bound_ = 1;
}

void TovStdPengRobinsonThermal::ComputeMixtureADerivatives(TovStdPengRobinsonZFactor* z, double& dadT, double& d2adT2)
{
    MixtureADerivatives(z, alpha_, dadT, d2adT2);
}

void TovStdPengRobinsonThermal::MixtureADerivatives(TovStdPengRobinsonZFactor* z, TOVProperty* alpha, double& dadT,
                                                    double& d2adT2)
{
    dadT = 0.0;
    d2adT2 = 0.0;
    if (z == nullptr || owner_ == nullptr || alpha == nullptr) return;
    const double* x = owner_->GetComposition();
    const double* g = alpha->CalculateVector();
    const double* g1 = alpha->CalculateVectorDT();
    const auto* g2 = static_cast<const double*>(alpha->GetExtraResultData(0));
    const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(),
                            alpha->GetCompoundArrayLength()});
    const double* table = owner_->CompoundConstantTable();
    if (x == nullptr || g == nullptr || g1 == nullptr || g2 == nullptr || n <= 0 || table == nullptr ||
        sqrtAcRow_ < 0 || sqrtAcRow_ >= owner_->GetConstantTableRowCount() || n > owner_->GetConstantTableRowLength())
        return;
    const double* sqrtAc = table + static_cast<size_t>(sqrtAcRow_) * owner_->GetConstantTableRowLength();

    TOVInteractionMatrix* m = z->GetMatrix();
    const bool panesOk = m != nullptr && m->GetMatrixCount() >= 3 && m->GetCompoundCount() >= n;
    const double* block = panesOk ? m->ValueBlock() : nullptr;
    const int rs = panesOk ? m->RowStride() : 0;
    const int bs = panesOk ? m->BlockStride() : 0;
    // Panes that disagree on their storage are read in full, as the Z factor
    // reads them, so that the derivatives belong to the same a(T).
    const bool symmetric = panesOk && m->GetSymmetryFlag(0) == 1 && m->GetSymmetryFlag(1) == 1 &&
                           m->GetSymmetryFlag(2) == 1;
    const double invT = owner_->GetInverseTemperature();
    const double lnT = owner_->GetLnTemperature();

    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double ci = x[i] * sqrtAc[i];
        if (ci == 0.0) continue;
        for (int j = symmetric ? i : 0; j < n; ++j) {
            double k = 0.0, dk = 0.0, d2k = 0.0;
            if (block != nullptr) {
                const int c = j + i * rs;
                const double k1 = block[c + bs], k2 = block[c + 2 * bs];
                k = block[c] + k1 * invT + k2 * lnT;
                dk = k2 * invT - k1 * invT * invT;
                d2k = 2.0 * k1 * invT * invT * invT - k2 * invT * invT;
            }
            const double q = ci * x[j] * sqrtAc[j] * (symmetric && j != i ? 2.0 : 1.0);
            const double gg = g[i] * g[j];
            const double dgg = g1[i] * g[j] + g[i] * g1[j];
            const double d2gg = g2[i] * g[j] + 2.0 * g1[i] * g1[j] + g[i] * g2[j];
            s1 += q * ((1.0 - k) * dgg - dk * gg);
            s2 += q * ((1.0 - k) * d2gg - 2.0 * dk * dgg - d2k * gg);
        }
    }
    dadT = s1;
    d2adT2 = s2;
}

void TovStdPengRobinsonThermal::ResidualProperties(double Z, double a, double b, double B, double T, double P,
                                                   double da, double d2a, double daOut,
                                                   double out[kNamedResultCount])
{
    const double sqrt8 = std::sqrt(8.0);
    const double sqrt2 = std::sqrt(2.0);
    const double L = std::log((2.0 * Z + (2.0 - sqrt8) * B) / (2.0 * Z + (2.0 + sqrt8) * B));
    const double SR = kGasConstant * std::log(Z - B) - da * L / (sqrt8 * b);
    const double HR = kGasConstant * T * (Z - 1.0) + (a - T * da) * L / (sqrt8 * b);
    const double V = kGasConstant * T * Z / P;
    const double Lv = std::log((V + (1.0 - sqrt2) * b) / (V + (1.0 + sqrt2) * b));
    const double Y = -d2a * Lv / (sqrt8 * b);
    const double D = V * V + 2.0 * b * V - b * b;
    const double dPdT = kGasConstant / (V - b) - da / D;
    const double dPdV = 2.0 * a * (V + b) / (D * D) - kGasConstant * T / ((V - b) * (V - b));
    out[kEnthalpy] = HR;
    out[kEntropy] = SR;
    out[kCp] = T * Y - T * dPdT * dPdT / dPdV - kGasConstant;
    out[kCv] = T * Y - kGasConstant;
    out[kDaDT] = daOut;
}

void TovStdPengRobinsonThermal::ResidualProperties(double Z, double a, double b, double B, double T, double P,
                                                   double da, double d2a, double daEos, double daOut,
                                                   double out[kNamedResultCount])
{
    ResidualProperties(Z, a, b, B, T, P, da, d2a, daOut, out);
    if (daEos == da) return;
    // H = RT(Z - 1) + (a - T da) L / (sqrt 8 b) with Z, and so V(T) at
    // fixed P, from the a whose slope is daEos: Cv is the slope of U at
    // fixed V, Cp that of U + PV at fixed P.
    const double sqrt8 = std::sqrt(8.0);
    const double sqrt2 = std::sqrt(2.0);
    const double V = kGasConstant * T * Z / P;
    const double Lv = std::log((V + (1.0 - sqrt2) * b) / (V + (1.0 + sqrt2) * b));
    const double D = V * V + 2.0 * b * V - b * b;
    const double cvR = (daEos - da - T * d2a) * Lv / (sqrt8 * b);
    const double dPdT = kGasConstant / (V - b) - daEos / D;
    const double dPdV = 2.0 * a * (V + b) / (D * D) - kGasConstant * T / ((V - b) * (V - b));
    const double dVdT = -dPdT / dPdV;
    out[kCp] = cvR + ((a - T * da) / D + P) * dVdT - kGasConstant;
    out[kCv] = cvR - kGasConstant;
}

double TovStdPengRobinsonThermal::CalculateScalar()
{
    if (owner_ == nullptr || zFactor_ == nullptr) return -12321.0;
    if (!RefreshStamps(kDependsOnState)) return -12321.0;

    PropertyResultCache* cache = useResultCache_ ? owner_->GetEvaluationHint() : nullptr;
    const double P = owner_->GetPressure();
    const double T = owner_->GetTemperature();
    int phase = owner_->GetPhaseType();
    const double* x = owner_->GetComposition();
    const int n = owner_->GetCompoundCount();
    const bool cacheUsable =
        cache != nullptr && x != nullptr && n > 0 && owner_->GetStateArrayLength() == n && cache->CompoundCount() == n;
    if (cacheUsable) {
        const PropertyResultCache::Entry* e = cache->GetEntry(kResultCacheId);
        // The Z factor's rule: only a result of this very state.
        const double* hit = cache->Find(kResultCacheId, &P, &T, &phase, x, PropertyResultCache::kExact);
        if (hit != nullptr && e != nullptr && e->count >= kNamedResultCount) {
            for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, hit[k]);
            return -12321.0;
        }
    }

    const double Z = zFactor_->CalculateScalar();
    // Per kmol of mixture: a and b of a composition that does not sum to 1
    // are brought back to unit amount, as the Z factor does through A and B.
    const double E = owner_->GetCompositionSum() > 0.0 ? owner_->GetCompositionSum() : 1.0;
    const double a = zFactor_->GetExtraResult(TovStdPengRobinsonZFactor::kAMix) / (E * E);
    const double b = zFactor_->GetExtraResult(TovStdPengRobinsonZFactor::kBMix) / E;
    const double B = zFactor_->GetExtraResult(TovStdPengRobinsonZFactor::kBStar);
    if (!(b > 0.0) || !(P > 0.0) || Z == -12321.0) {
        // No amount in the phase, or no root for its phase type: nothing to
        // depart from the ideal gas with.
        for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, -12321.0);
        return -12321.0;
    }
    double daRaw = 0.0, d2aRaw = 0.0;
    ComputeMixtureADerivatives(zFactor_, daRaw, d2aRaw);
    const double da = daRaw / (E * E);
    const double d2a = d2aRaw / (E * E);
    double daEos = da;
    if (eosAlpha_ != nullptr) {
        double daEosRaw = 0.0, unused = 0.0;
        MixtureADerivatives(zFactor_, eosAlpha_, daEosRaw, unused);
        daEos = daEosRaw / (E * E);
    }

    double values[kNamedResultCount];
    ResidualProperties(Z, a, b, B, T, P, da, d2a, daEos, daRaw, values);
    for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, values[k]);

    if (cacheUsable) {
        cache->SetState(&P, &T, &phase, x, PropertyResultCache::kExact);
        if (PropertyResultCache::Entry* e = cache->AddEntry(kResultCacheId, kNamedResultCount, values)) {
            if (e->values != nullptr && e->count >= kNamedResultCount) {
                std::copy_n(values, kNamedResultCount, e->values);
                e->valid = 1;
            }
        }
    }
    return -12321.0;
}
