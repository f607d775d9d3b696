/*
 * Computes a mixture conductivity from temperature, composition and molar density, then adds a
 * term for liquids that are nearly all water and one glycol. The model is built on the first
 * evaluation and again after a change to the compound list, which clears the prepared flag. The
 * glycol indices and pair factors are rebuilt at each liquid evaluation, and that has to happen
 * before the pair search reads them.
 */
#include "models/transport/KYRTRAPPThermalConductivity.h"

#include <algorithm>

#include "models/transport/TransportSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

TOV_REGISTER_CLASS(KYRTRAPPThermalConductivity, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {
// These enter the correction as 1 - k, so a factor below 1 raises the conductivity and one above 1
// lowers it: triethylene glycol gives about +0.098, ethylene glycol -0.206 and diethylene glycol
// -0.434, each times xg * (1 - xg).
constexpr double kTriethyleneWater = 0.902136624, kEthyleneWater = 1.205641923, kDiethyleneWater = 1.43397969648473;
}

KYRTRAPPThermalConductivity::KYRTRAPPThermalConductivity(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

KYRTRAPPThermalConductivity::~KYRTRAPPThermalConductivity() = default;

void KYRTRAPPThermalConductivity::Bind()
{
    // With no package the flag stays 0, so a later call can still bind.
    if (bound_ != 0 || package_ == nullptr) return;
    massDensity_ = package_->GetStdProperty(tov::kStdMassDensity);
    molecularWeight_ = package_->GetStdProperty(tov::kStdMolecularWeight);
    casIndex_ = tov::StringRow(package_, "CASN");
    glycolWaterSize_ = 0;
    bound_ = 1;
}

// Drops the cached result along with the model's validity, because compound positions may have
// shifted. The model object stays in place until the next evaluation replaces it.
void KYRTRAPPThermalConductivity::Unprepare()
{
    prepared_ = false;
    Invalidate();
}
void KYRTRAPPThermalConductivity::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    Unprepare();
}
void KYRTRAPPThermalConductivity::OnCompoundDeleted(int)
{
    Unprepare();
}
void KYRTRAPPThermalConductivity::OnCompoundsExchanged(int, int)
{
    Unprepare();
}
void KYRTRAPPThermalConductivity::OnCompoundMoved(int, int)
{
    Unprepare();
}

void KYRTRAPPThermalConductivity::RebuildModel()
{
    // The old model is destroyed here, so a pointer obtained earlier from Model() no longer holds.
    model_ = std::make_unique<TRAPPConductivityModel>(package_);
    prepared_ = true;
}

double KYRTRAPPThermalConductivity::GlycolWater(int i, int j) const
{
    // The range test also covers missing indices, which are negative, and the time before the
    // first map build, when the size is 0. In these cases the factor is 0.
    if (i < 0 || j < 0 || i >= glycolWaterSize_ || j >= glycolWaterSize_) return 0.0;
    return glycolWater_[static_cast<size_t>(i) * static_cast<size_t>(glycolWaterSize_) + static_cast<size_t>(j)];
}

// Starts from missing indices and an all-zero square matrix, so compounds that have since gone
// leave nothing behind. If two compounds share a CAS number, the later one is used. Without water
// the matrix stays zero.
void KYRTRAPPThermalConductivity::RebuildGlycolWaterMap()
{
    water_ = ethyleneGlycol_ = diethyleneGlycol_ = triethyleneGlycol_ = kMissingIndex;
    glycolWaterSize_ = package_ != nullptr ? package_->GetCompoundCount() : 0;
    const size_t n = static_cast<size_t>(glycolWaterSize_);
    glycolWater_.assign(n * n, 0.0);
    static const std::string cas[4] = {GetKnownCompoundCAS(0), GetKnownCompoundCAS(26), GetKnownCompoundCAS(27),
                                       GetKnownCompoundCAS(28)};
    for (int i = 0; i < glycolWaterSize_; ++i) {
        if (casIndex_ == kMissingIndex) break;
        const std::string& text = package_->CompoundStringValue(casIndex_, i);
        if (text == cas[0])
            water_ = i;
        else if (text == cas[1])
            ethyleneGlycol_ = i;
        else if (text == cas[2])
            diethyleneGlycol_ = i;
        else if (text == cas[3])
            triethyleneGlycol_ = i;
    }
    if (water_ == kMissingIndex) return;
    const size_t w = static_cast<size_t>(water_);
    for (auto [g, k] : {std::pair{triethyleneGlycol_, kTriethyleneWater}, std::pair{ethyleneGlycol_, kEthyleneWater},
                        std::pair{diethyleneGlycol_, kDiethyleneWater}}) {
        if (g == kMissingIndex) continue;
        // Stored in both orders so that GlycolWater gives the same factor whichever compound comes
        // first.
        glycolWater_[w * n + static_cast<size_t>(g)] = glycolWater_[static_cast<size_t>(g) * n + w] = k;
    }
}

bool KYRTRAPPThermalConductivity::FindGlycolWaterPair(int& code, int& glycol) const
{
    code = 0;
    glycol = kMissingIndex;
    if (water_ == kMissingIndex) return false;
    const double xw = tov::MoleFraction(package_, water_);
    const int glycols[3] = {triethyleneGlycol_, diethyleneGlycol_, ethyleneGlycol_};
    for (int c = 0; c < 3; ++c) {
        if (glycols[c] == kMissingIndex) continue;
        // The first glycol to reach the limit wins. Water 0.70 with diethylene glycol 0.295 gives
        // 0.995 and code 2. Water at 0.995 passes with whichever listed glycol is tried first,
        // even if that glycol is a mere trace.
        if (xw + tov::MoleFraction(package_, glycols[c]) >= 0.99) {
            code = c + 1;
            glycol = glycols[c];
            return true;
        }
    }
    return false;
}

double KYRTRAPPThermalConductivity::CalculateScalar()
{
    if (!RefreshStateStamps()) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (!prepared_) RebuildModel();
    if (massDensity_ == nullptr || molecularWeight_ == nullptr) return scalarResult_ = kUndefinedValue;
    const double T = package_->GetTemperature();
    const double density = massDensity_->CalculateScalar();
    const double mw = molecularWeight_->CalculateScalar();
    // No density (a phase type the equation has no root for): no conductivity.
    if (density == kUndefinedValue || mw == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    // The model takes molar density, hence the division of mass density by molecular weight.
    const double rho = density / mw;
    const int phase = package_->GetPhaseType();
    scalarResult_ = model_->MixtureConductivity(package_->GetComposition(), T, rho);
    if (phase != 1 || scalarResult_ == kUndefinedValue) return scalarResult_;
    RebuildGlycolWaterMap();
    int code = 0, g = kMissingIndex;
    if (FindGlycolWaterPair(code, g)) {
        const double xg = tov::MoleFraction(package_, g);
        // The term vanishes at either pure end and is largest at xg = 0.5. For triethylene glycol
        // at xg = 0.4 it is 0.4 * 0.6 * 0.0979, about 0.0235.
        scalarResult_ += xg * (1.0 - xg) * (1.0 - GlycolWater(water_, g));
    }
    return scalarResult_;
}
