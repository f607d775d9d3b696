/*
 * Evaluates the whole mixture with the corresponding-states model and returns that value unless a
 * glycol is present. With a glycol, the mixture is split in two, each part is normalised and
 * evaluated on its own, and the logarithms are blended by mole fraction. The split temporarily
 * changes the package's composition, since the density and the empirical viscosity are read from
 * the package, and the saved composition must be put back at the end.
 */
#include "models/transport/KYRTRAPPViscosity.h"

#include <algorithm>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"
#include "models/transport/EmpiricalViscosity.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

TOV_REGISTER_CLASS(KYRTRAPPViscosity, TOVProperty, TOVPropertyPackage, 0, 0);

KYRTRAPPViscosity::KYRTRAPPViscosity(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

KYRTRAPPViscosity::~KYRTRAPPViscosity() = default;

void KYRTRAPPViscosity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    massDensity_ = package_->GetStdProperty(tov::kStdMassDensity);
    molecularWeight_ = package_->GetStdProperty(tov::kStdMolecularWeight);
    empiricalIndex_ = package_->GetPropertyIndex("TovEmpirical1Viscosity");
    bound_ = 1;
}

// The model, the water and glycol indices and the sizes of the work vectors all depend on the
// compound list, so one flag makes RebuildModel renew them together.
void KYRTRAPPViscosity::Unprepare()
{
    prepared_ = false;
    Invalidate();
}

void KYRTRAPPViscosity::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    Unprepare();
}
void KYRTRAPPViscosity::OnCompoundDeleted(int)
{
    Unprepare();
}
void KYRTRAPPViscosity::OnCompoundsExchanged(int, int)
{
    Unprepare();
}
void KYRTRAPPViscosity::OnCompoundMoved(int, int)
{
    Unprepare();
}

void KYRTRAPPViscosity::RebuildModel()
{
    model_ = std::make_unique<TRAPPViscosityModel>(package_);
    waterIndex_ = kMissingIndex;
    std::fill(std::begin(glycolIndex_), std::end(glycolIndex_), kMissingIndex);
    const int casRow = tov::StringRow(package_, "CASN");
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    for (int i = 0; i < n; ++i) {
        if (tov::CompoundHasCas(package_, casRow, i, tov::WaterCas().c_str())) waterIndex_ = i;
        for (int g = 0; g < tov::kGlycolKindCount; ++g)
            if (tov::CompoundHasCas(package_, casRow, i, tov::GlycolCas(g))) glycolIndex_[g] = i;
    }
    x_.assign(static_cast<size_t>(n), 0.0);
    part_.assign(static_cast<size_t>(n), 0.0);
    prepared_ = true;
}

bool KYRTRAPPViscosity::IsAqueous(int i) const
{
    // A missing index is negative and so cannot equal a compound position.
    return i == waterIndex_ || i == glycolIndex_[0] || i == glycolIndex_[1] || i == glycolIndex_[2];
}

// Works at whatever composition the package holds at the moment, so a caller wanting the density
// of one part must set that composition first.
double KYRTRAPPViscosity::MolarDensity() const
{
    const double density = massDensity_->CalculateScalar();
    const double mw = molecularWeight_->CalculateScalar();
    return density == kUndefinedValue || mw == kUndefinedValue ? kUndefinedValue : density / mw;
}

double KYRTRAPPViscosity::CalculateScalar()
{
    if (!RefreshStateStamps()) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (!prepared_) RebuildModel();
    // Without density, molecular weight or the empirical viscosity the method
    // has nothing to stand on.
    if (massDensity_ == nullptr || molecularWeight_ == nullptr || package_->GetPropertyAt(empiricalIndex_) == nullptr)
        return scalarResult_ = kUndefinedValue;
    const double T = package_->GetTemperature();
    const double* x = package_->GetComposition();
    const int n = std::min(tov::StateCompoundCount(package_), model_->CompoundCount());
    const double rho = MolarDensity();
    if (rho == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    double eta = model_->MixtureViscosity(x, T, rho);
    scalarResult_ = eta;
    if (eta == kUndefinedValue) return eta;

    double g = 0.0;
    for (int k : glycolIndex_)
        if (k != kMissingIndex && k < n) g += x[k];
    // Water without a glycol does not cause a split; the model's value stands.
    if (g <= 0.0) return eta;

    // A copy is needed because x may point into package storage that the SetComposition calls
    // below overwrite.
    std::copy_n(x, n, x_.begin());
    // The tiny start values keep both sums above zero. A part whose sum does not exceed 1e-12 is
    // not evaluated and keeps viscosity 1, whose logarithm adds nothing to the blend.
    double a = 1e-38, b = 1e-38;
    for (int i = 0; i < n; ++i) (IsAqueous(i) ? b : a) += x_[static_cast<size_t>(i)];
    double etaN = 1.0, etaA = 1.0;
    if (a > 1e-12) {
        for (int i = 0; i < n; ++i) part_[static_cast<size_t>(i)] = IsAqueous(i) ? 0.0 : x_[static_cast<size_t>(i)] / a;
        // The composition has to be set before MolarDensity is called, or the density would be
        // that of another mixture.
        package_->SetComposition(part_.data());
        etaN = model_->MixtureViscosity(part_.data(), T, MolarDensity());
    }
    if (b > 1e-12) {
        for (int i = 0; i < n; ++i) part_[static_cast<size_t>(i)] = IsAqueous(i) ? x_[static_cast<size_t>(i)] / b : 0.0;
        package_->SetComposition(part_.data());
        etaA = tov::PropertyScalar(package_, empiricalIndex_);
    }
    // With a = 0.2, b = 0.8, etaN = 0.1 and etaA = 10, the blend is exp(0.2 * ln 0.1 + 0.8 * ln
    // 10) = 10^0.6, about 3.98. An undefined part makes the result undefined without returning
    // early, so the composition below is still restored.
    scalarResult_ = etaN == kUndefinedValue || etaA == kUndefinedValue
                        ? kUndefinedValue
                        : BoundedExp(a * SafeLog(etaN) + b * SafeLog(etaA));
    package_->SetComposition(x_.data());
    return scalarResult_;
}
