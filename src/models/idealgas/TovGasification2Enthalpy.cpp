#include "models/idealgas/TovGasification2Enthalpy.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/Constants.h"
#include "models/gaswater/gasification/FormationProperties.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovGasification2Enthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasification2Entropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasification2Cp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasification2Cv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasification2Ighf, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasification2Iggf, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

std::vector<int> FormationIndexes(const TOVPropertyPackage& package, int casRow,
                                  const FormationData* data)
{
    const int n = std::max(package.GetCompoundCount(), 0);
    std::vector<int> index(static_cast<size_t>(n), -12321);
    if (data == nullptr || casRow < 0) return index;
    for (int i = 0; i < n; ++i) index[static_cast<size_t>(i)] = IndexOfNamedRecord(*data, package.CompoundStringValue(casRow, i));
    return index;
}

// The highest temperature any liquid or solid range of the component reaches.
double CondensedRangeTop(const FormationComponent& c)
{
    double top = -1e38;
    for (const EnthalpyPhase& phase : c.enthalpyPhases)
        if (phase.code == 1 || phase.code == 2) top = std::max(top, phase.highestTmax);
    return top;
}

const FormationData* PackageData(const TOVPropertyPackage* package)
{
    return package != nullptr ? dynamic_cast<const FormationData*>(package->GetFormationData()) : nullptr;
}

}  // namespace

const FormationData* TovGasification2ThermalBase::Data() const { return PackageData(owner_); }

void TovGasification2ThermalBase::PrepareExtraTables()
{
    index_ = FormationIndexes(*owner_, rows_[kCasRow], Data());
}

double TovGasification2ThermalBase::CondensedDataValue(const FormationData& data, int i, int k, double T) const
{
    const FormationComponent& c = *data.Component(k);
    const double Tc = Constant(i, kTcRow);
    // Above its critical temperature and beyond all its condensed ranges the
    // compound has no condensed state the data describe, and a range
    // extrapolated there gives any number (liquid water's Cp came out near
    // 136,000 kJ/(kmol K) at 1200 K): no value, so the caller takes the ideal
    // gas's, in enthalpy, entropy and Cp alike.
    if (T > Tc && T > CondensedRangeTop(c)) return kUndefinedValue;
    if (kind_ == kEnthalpyKind) {
        const double h = ComponentEnthalpy(T, 3, c);
        return h == kUndefinedValue && T > Tc ? ComponentEnthalpy(Tc, 3, c) : h;
    }
    // The enthalpy takes the most stable condensed form; the compound's own
    // freezing point can lie elsewhere (sulfur's is 15 K below the data's
    // melting point, where H is the monoclinic solid's): Cp is the slope of
    // that same form.
    if (kind_ == kCpKind) {
        const double cp = ComponentEnthalpySlope(T, 3, c);
        if (cp != kUndefinedValue) return cp;
    }
    const auto value = [&](double t, int kind) {
        return kind_ == kEntropyKind ? ComponentEntropy(t, kind, c) : ComponentCp(t, kind, c);
    };
    double v = value(T, T <= tf_[static_cast<size_t>(i)] ? 2 : 1);
    if (v == kUndefinedValue && T > Tc) v = value(T, 1);
    return v;
}

double TovGasification2ThermalBase::CalculateScalar()
{
    if (owner_ == nullptr || nasa_ == nullptr) return scalarResult_ = kUndefinedValue;
    EnsureTables();
    const FormationData* data = Data();
    const double* ig = nasa_->CalculateVector();
    const double* x = owner_->GetComposition();
    const int n = std::min({owner_->GetStateArrayLength(), static_cast<int>(tb_.size()),
                            nasa_->GetCompoundArrayLength()});
    const double T = owner_->GetTemperature();
    const bool vapour = owner_->GetPhaseType() == 0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const int k = data != nullptr ? FormationIndex(i) : kNotFound;
        double v;
        if (k < 0) {
            v = vapour ? ig[i] : CondensedValue(i, T, ig);
        } else if (vapour) {
            const FormationComponent& c = *data->Component(k);
            v = kind_ == kEnthalpyKind   ? ComponentEnthalpy(T, 0, c)
                : kind_ == kEntropyKind ? ComponentEntropy(T, 0, c)
                                        : ComponentCp(T, 0, c);
        } else {
            v = CondensedDataValue(*data, i, k, T);
        }
        if (v == kUndefinedValue) v = ig[i];
        // Neither a value of its own nor an ideal gas's (a host compound
        // without what the ideal-gas values need): the sum has none either.
        if (v == kUndefinedValue && x[i] > 1e-38) return scalarResult_ = kUndefinedValue;
        sum += x[i] * v;
    }
    // The entropy carries the ideal mixing and pressure terms in every phase.
    if (kind_ == kEntropyKind) sum += IdealEntropyTerms(x, n);
    return scalarResult_ = sum;
}

TovGasification2Enthalpy::~TovGasification2Enthalpy()
{
    if (owner_ != nullptr && created_ != nullptr && owner_->GetFormationData() == created_)
        owner_->SetFormationData(nullptr);
}

void TovGasification2Enthalpy::Bind()
{
    if (bound_ == 0 && package_ != nullptr) {
        auto data = std::make_unique<FormationData>();
        ReadFormationData(*data);
        created_ = data.get();
        package_->SetFormationData(std::move(data));
    }
    TovGasification2ThermalBase::Bind();
}

TovGasification2FormationBase::~TovGasification2FormationBase() = default;

void TovGasification2FormationBase::Bind()
{
    owner_ = package_;
    if (owner_ == nullptr) return;
    casRow_ = owner_->GetStringConstantIndex("CASN");
    poly_ = tov::RequirePropertyByName(owner_, Name(), polyClass_);
    tablesReady_ = false;
}

void TovGasification2FormationBase::OnCompoundAdded(int) { tablesReady_ = false, Invalidate(); }
void TovGasification2FormationBase::OnCompoundDeleted(int) { tablesReady_ = false, Invalidate(); }
void TovGasification2FormationBase::OnCompoundsExchanged(int, int) { tablesReady_ = false, Invalidate(); }
void TovGasification2FormationBase::OnCompoundMoved(int, int) { tablesReady_ = false, Invalidate(); }

double* TovGasification2FormationBase::CalculateVector()
{
    double* out = GetValueArray();
    if (owner_ == nullptr || poly_ == nullptr || out == nullptr) return out;
    if (!tablesReady_) {
        index_ = FormationIndexes(*owner_, casRow_, PackageData(owner_));
        tablesReady_ = true;
        Invalidate();
    }
    if (!RefreshStamps(kDependsOnState)) return out;
    const FormationData* data = PackageData(owner_);
    const double* s = poly_->CalculateVector();
    const double* x = owner_->GetComposition();
    const int n = std::min({GetCompoundArrayLength(), owner_->GetStateArrayLength(), static_cast<int>(index_.size()),
                            poly_->GetCompoundArrayLength()});
    const double T = owner_->GetTemperature();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const int k = index_[static_cast<size_t>(i)];
        out[i] = k < 0 || data == nullptr ? s[i]
                 : gibbs_                 ? ComponentFormationGibbsEnergy(k, T, *data)
                                          : ComponentFormationEnthalpy(k, T, *data);
        sum += x[i] * out[i];
    }
    scalarResult_ = sum;
    return out;
}

double TovGasification2FormationBase::CalculateScalar()
{
    CalculateVector();
    return scalarResult_;
}
