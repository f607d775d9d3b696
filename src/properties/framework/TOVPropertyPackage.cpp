#include "properties/framework/TOVPropertyPackage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "foundation/StringFunctions.h"
#include "oil/OilManager.h"
#include "properties/framework/MixedProp.h"
#include "properties/framework/PackageOilAccess.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/RxnSystem.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"

namespace {

// A counter only grows from its reset value. At the top of the range it
// starts again just above the reset value rather than overflowing (the
// invalidated stamp -12322 is never reached either way).
inline void Bump(int32_t& counter)
{
    counter = counter == std::numeric_limits<int32_t>::max() ? TOVPropertyPackage::kCounterReset + 1
                                                               : counter + 1;
}

}  // namespace

TovPackageProcessDefaults& GetPackageProcessDefaults()
{
    static TovPackageProcessDefaults defaults;
    return defaults;
}

TOVPropertyPackage::TOVPropertyPackage() : TokenObj()
{
    oilManager_ = std::make_unique<OilManager>();
    oilAccess_ = MakePackageOilAccess(*this);
    oilManager_->package = oilAccess_.get();
    std::fill(std::begin(stdProperties_), std::end(stdProperties_), kNotFound);

    // Room for a package's worth of objects, so reading a definition text
    // does not re-allocate the lists (capacities 100, 30, 5 and 5).
    properties_.SetCount(93);
    properties_.SetCount(0);
    compounds_.SetCount(28);
    compounds_.SetCount(0);
    matrices_.SetCount(3);
    matrices_.SetCount(0);
    mappings_.SetCount(3);
    mappings_.SetCount(0);

    const TovPackageProcessDefaults& defaults = GetPackageProcessDefaults();
    exergyBasisT_ = defaults.exergyBasisTemperature;
    exergyBasisP_ = defaults.exergyBasisPressure;
    liquidVolumeBasisT_ = defaults.liquidVolumeBasisTemperature;
    liquidVolumeBasisP_ = defaults.liquidVolumeBasisPressure;
    maxFluidPhases_ = defaults.maxFluidPhases;

    reactionSystem_ = new RxnSystem(this, "RxnSystem");
    AddChild(reactionSystem_, "RxnSystem", "RxnSystem", -1);
}

TOVPropertyPackage::~TOVPropertyPackage()
{
    // The order matters: the reaction system reads the family flags, the
    // estimator and properties may still look at compounds and matrices.
    delete reactionSystem_;
    reactionSystem_ = nullptr;
    estimator_.reset();
    delete compoundMapping_;
    compoundMapping_ = nullptr;
    ReleasePerCompoundArrays();
    keyComponents_.clear();

    for (int i = 0; i < properties_.Count(); ++i) delete properties_.At(i);
    properties_.Release();
    // A core whose Z-factor class did not free it goes with the package.
    leeKeslerCore_.reset();
    bwrCore_.reset();
    for (int i = 0; i < compounds_.Count(); ++i) delete compounds_.At(i);
    compounds_.Release();
    for (int i = 0; i < matrices_.Count(); ++i) delete matrices_.At(i);
    matrices_.Release();
    for (int i = 0; i < mappings_.Count(); ++i) delete mappings_.At(i);
    mappings_.Release();
    for (auto& record : specialParameters_) record.reset();
    specialParameters_.clear();
    specialParameterCount_ = 0;
    reactorProperty_ = nullptr;

    kijChanges_.clear();
    matrixIndex_.Clear();
    constantTable_.reset();
    std::fill(std::begin(standardRows_), std::end(standardRows_), nullptr);
    distributions_.clear();
    for (auto& rule : phaseBlendOverrides_) rule.reset();
    config0_.reset();
    config2_.reset();
}

// ---------------------------------------------------------------------------
// Lists

void TOVPropertyPackage::AppendProperty(TOVProperty* property)
{
    if (property == nullptr) return;
    properties_.Append(property);
    // A property appended while compounds are present (while another binds,
    // or by a late definition) gets its arrays at once.
    if (stateLength_ > 0) property->AllocateCompoundArrays(stateLength_);
}

void TOVPropertyPackage::AppendCompound(TOVPureComponent* compound)
{
    if (compound != nullptr) compounds_.Append(compound);
}

void TOVPropertyPackage::AppendMatrix(TOVInteractionMatrix* matrix)
{
    if (matrix != nullptr) matrices_.Append(matrix);
}

void TOVPropertyPackage::AppendObjectC(TOVFSStringVariable* mapping)
{
    if (mapping != nullptr) mappings_.Append(mapping);
}

void TOVPropertyPackage::AppendObjectD(tov::Owned<SpecialParameter> record)
{
    if (!record) return;
    const int count = specialParameterCount_;
    ResizeSpecialParameters(count + 1);
    specialParameters_[static_cast<size_t>(count)] = std::move(record);
}

void TOVPropertyPackage::ResizeSpecialParameters(int n)
{
    const int step = kSpecialParameterGrowthStep;
    const int capacity = n < 0 ? 0 : step * (n / step + 1);
    // Records past the new count are destroyed as well as those past the
    // capacity: a slot kept beyond the count would bring an old record back
    // when the count grows again.
    const int count = std::max(n, 0);
    for (size_t i = static_cast<size_t>(count); i < specialParameters_.size(); ++i) specialParameters_[i].reset();
    specialParameters_.resize(static_cast<size_t>(capacity));
    specialParameterCount_ = count;
}

bool TOVPropertyPackage::RemoveSpecialParameter(int i)
{
    if (i < 0 || i >= specialParameterCount_) return false;
    specialParameters_[static_cast<size_t>(i)].reset();
    for (int k = i; k + 1 < specialParameterCount_; ++k)
        specialParameters_[static_cast<size_t>(k)] = std::move(specialParameters_[static_cast<size_t>(k + 1)]);
    ResizeSpecialParameters(specialParameterCount_ - 1);
    return true;
}

void TOVPropertyPackage::SetSpecialParameterIndex(tov::Owned<SpecialParameterIndex> index)
{
    specialParameterIndex_ = std::move(index);
}

void TOVPropertyPackage::SetCompoundMapping(TOVPureComponent* mapping)
{
    if (mapping == compoundMapping_) return;
    delete compoundMapping_;
    compoundMapping_ = mapping;
}

void TOVPropertyPackage::SetEstimator(tov::Owned<TOVPureComponentEstimator> estimator)
{
    estimator_ = std::move(estimator);
}

MixedProp* TOVPropertyPackage::GetPhaseBlendOverride(int id) const
{
    return id >= 0 && id < kPhaseBlendOverrideCount ? phaseBlendOverrides_[id].get() : nullptr;
}

bool TOVPropertyPackage::SetPhaseBlendOverride(int id, std::unique_ptr<MixedProp> rule)
{
    if (id < 0 || id >= kPhaseBlendOverrideCount) return false;
    phaseBlendOverrides_[id] = std::move(rule);
    return true;
}

// ---------------------------------------------------------------------------
// Standard-property table and descriptive members

bool TOVPropertyPackage::SetStdPropertyIndex(int id, int propertyIndex)
{
    if (id < 0 || id >= kStdPropertyCount) return false;
    if (propertyIndex != kNotFound && !properties_.Contains(propertyIndex)) return false;
    stdProperties_[id] = propertyIndex;
    return true;
}

void TOVPropertyPackage::ClearStdProperties()
{
    std::fill(std::begin(stdProperties_), std::end(stdProperties_), kNotFound);
    stdPropertiesComplete_ = 0;
}

bool TOVPropertyPackage::UpdateStandardPropertiesComplete()
{
    stdPropertiesComplete_ = std::none_of(std::begin(stdProperties_), std::end(stdProperties_),
                                          [](int index) { return index == kNotFound; })
                                 ? 1
                                 : 0;
    return stdPropertiesComplete_ != 0;
}

void TOVPropertyPackage::SetPropertyPackageType(const std::string& type)
{
    packageType_ = type;
    equationOfState_ = EqualNoCase(type, "equationofstate") ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Binding

void TOVPropertyPackage::InitializePropertyPackage()
{
    // The count is read at every step: a property may append another while
    // it binds, and that one is bound in the same pass.
    for (int i = 0; i < properties_.Count(); ++i) {
        TOVProperty* property = properties_.At(i);
        if (property == nullptr || property->IsBound()) continue;
        // The partners a property looks up while it binds are its edges.
        bindingProperty_ = i;
        try {
            property->Bind();
        } catch (...) {
            bindingProperty_ = -1;
            throw;
        }
        bindingProperty_ = -1;
    }
    reachedKnown_.clear();
    ResetChangeCounters();
    if (reactionSystem_ != nullptr) reactionSystem_->Invalidate();
}

// ---------------------------------------------------------------------------
// State

void TOVPropertyPackage::ChangeTemperature(double T)
{
    Bump(temperatureCounter_);
    if (T <= 0.0) T = kSmallestState;
    temperature_ = T;
    lnTemperature_ = std::log(T);
    log10Temperature_ = std::log10(T);
    inverseTemperature_ = 1.0 / T;
    temperatureSquared_ = T * T;
}

void TOVPropertyPackage::ChangePressure(double P)
{
    Bump(pressureCounter_);
    StorePressure(P);
}

void TOVPropertyPackage::SetPressureUnclamped(double P)
{
    if (pressureCounter_ != kCounterReset && PressureWithinTolerance(P)) return;
    Bump(pressureCounter_);
    StorePressure(P);
}

void TOVPropertyPackage::StorePressure(double P)
{
    pressure_ = P;
    if (P > 0.0) {
        lnPressure_ = std::log(P);
        log10Pressure_ = std::log10(P);
    } else {
        lnPressure_ = 0.0;
        log10Pressure_ = 0.0;
    }
}

void TOVPropertyPackage::SetComposition(const double* x)
{
    Bump(compositionCounter_);
    compositionSum_ = 0.0;
    if (x == nullptr) return;
    // The arrays are as long as the compound count of the last compound
    // change; a compound appended but not yet added has no entry.
    for (int i = 0; i < stateLength_; ++i) {
        composition_[static_cast<size_t>(i)] = x[i];
        trackedComposition_[static_cast<size_t>(i)] = x[i];
        compositionSum_ += x[i];
    }
}

void TOVPropertyPackage::ChangePhaseType(int type)
{
    phaseType_ = type;
    Bump(phaseTypeCounter_);
}

void TOVPropertyPackage::ResetChangeCounters()
{
    ++constantsStamp_;
    temperatureCounter_ = kCounterReset;
    pressureCounter_ = kCounterReset;
    compositionCounter_ = kCounterReset;
    phaseTypeCounter_ = kCounterReset;
}

void TOVPropertyPackage::ChangeActiveConfiguration(int configuration)
{
    activeConfiguration_ = configuration;
    tov::NotePkgConfigChange();
}

// ---------------------------------------------------------------------------
// Per-compound arrays

void TOVPropertyPackage::ReleasePerCompoundArrays()
{
    for (auto& buffer : scratch_) buffer.reset();
    composition_.reset();
    trackedComposition_.reset();
    familyFlags_.reset();
    stateLength_ = 0;
}

void TOVPropertyPackage::RefreshPerCompoundArrays()
{
    ReleasePerCompoundArrays();
    const int n = compounds_.Count();
    if (n > 0) {
        const size_t size = static_cast<size_t>(n);
        composition_ = std::make_unique<double[]>(size);
        trackedComposition_ = std::make_unique<double[]>(size);
        familyFlags_ = std::make_unique<int[]>(size);
        for (auto& buffer : scratch_) buffer = std::make_unique<double[]>(size);
        std::fill(trackedComposition_.get(), trackedComposition_.get() + n, -12321.0);
        stateLength_ = n;
    }
    RecomputeFamilyFlags();
    matrixIndex_.built = false;
}

void TOVPropertyPackage::RecomputeFamilyFlags()
{
    const int n = std::min(stateLength_, compounds_.Count());
    for (int c = 0; c < n; ++c) familyFlags_[static_cast<size_t>(c)] = CompoundFamilyFlag(c) ? 1 : 0;
}

ReactorProperty* TOVPropertyPackage::GetReactor() const
{
    return reactorProperty_ != nullptr ? reactorProperty_->AsReactorProperty() : nullptr;
}
