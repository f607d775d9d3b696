/*
 * Supplies the shared behaviour of property models: cache stamps, per-compound result arrays,
 * lookups by name or index, and default answers for operations a model does not override. A model
 * calls RefreshStamps at the start of an evaluation; a true result means the cached scalar or
 * arrays must be recomputed, and Invalidate forces that outcome. Arrays must be sized by
 * AllocateCompoundArrays before the vector getters return anything but null. The value -12321
 * marks results that are absent or not yet computed.
 */
#include "properties/framework/TOVProperty.h"

#include <algorithm>

#include "foundation/KYRException.h"
#include "properties/framework/SpeciationSolverBase.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOVProperty::TOVProperty(TOVPropertyPackage* package, const std::string& name) : package_(package), name_(name) {}

TOVProperty::~TOVProperty()
{
    // Release order: result arrays, extra-result records, speciation objects,
    // then the lists.
    AllocateCompoundArrays(0);
    for (auto& record : extraResults_) record.reset();
    DestroySpeciationSolver(speciationSolver_);
    speciationSolver_ = nullptr;
    DestroySpeciationReactionList(speciationReactionList_);
    speciationReactionList_ = nullptr;
    extraResults_.clear();
    name_.clear();
    dependencyNames_.clear();
    reactions_.clear();
}

void TOVProperty::DestroySpeciationSolver(SpeciationSolverBase* solver)
{
    if (solver == nullptr) return;
    solver->Destroy();
    delete solver;
}

void TOVProperty::DestroySpeciationReactionList(SpeciationReactionListBase* list)
{
    if (list == nullptr) return;
    // Both release calls need a live object, so they come before delete.
    list->ReleaseAuxiliary();
    list->Destroy();
    delete list;
}

int TOVProperty::CustomCommand(const std::string&, const std::string&, const std::string&) { return 0; }

ReactorProperty* TOVProperty::AsReactorProperty() { return nullptr; }

ReactiveProperty* TOVProperty::AsReactiveProperty() { return nullptr; }

void TOVProperty::Bind() {}

// The index does not matter here: a change in the compound list makes the whole cached result
// stale. The arrays are not resized by this notice; that takes a separate AllocateCompoundArrays
// call.
void TOVProperty::OnCompoundAdded(int) { Invalidate(); }

void TOVProperty::OnCompoundDeleted(int) { Invalidate(); }

void TOVProperty::OnCompoundsExchanged(int, int) { Invalidate(); }

void TOVProperty::OnCompoundMoved(int, int) { Invalidate(); }

void TOVProperty::OnSpecialParametersChanged() {}

int TOVProperty::Invalidate()
{
    // Only the stamps change. Cached values stay readable but old until a model recomputes them.
    std::fill(stamps_, stamps_ + kStampCount, kInvalidStamp);
    return kInvalidStamp;
}

void TOVProperty::SetMatrix(TOVInteractionMatrix* matrix) { matrix_ = matrix; }

// Passes the notice to the matrix only and leaves this property's stamps alone; OnCompoundAdded is
// what invalidates them.
void TOVProperty::MatrixCompoundAdded()
{
    if (matrix_ != nullptr) matrix_->OnCompoundAdded();
}

void TOVProperty::MatrixCompoundDeleted(int index)
{
    if (matrix_ != nullptr) matrix_->OnCompoundDeleted(index);
}

void TOVProperty::MatrixCompoundsExchanged(int i, int j)
{
    if (matrix_ != nullptr) matrix_->OnCompoundsExchanged(i, j);
}

void TOVProperty::MatrixCompoundMoved(int from, int to)
{
    if (matrix_ != nullptr) matrix_->OnCompoundMoved(from, to);
}

int TOVProperty::GetNameCount() { return static_cast<int>(dependencyNames_.size()); }

std::string TOVProperty::GetName(int i)
{
    if (i < 0 || i >= static_cast<int>(dependencyNames_.size())) return std::string();
    return dependencyNames_[static_cast<size_t>(i)];
}

// Nothing is computed here, so without an override the caller gets the stored member, initially
// 0.0.
double TOVProperty::CalculateScalar() { return scalarResult_; }

double* TOVProperty::GetVector(int) { return values_.get(); }

double* TOVProperty::CalculateVector() { return values_.get(); }

double TOVProperty::CalculatePressure() { return -12321.0; }

void TOVProperty::CalculateLnFugDerivatives(const double*, double, double, double* covolumeOut, int, int*, int,
                                            double*, double*, double*, double*, double*, double*, double*,
                                            double**)
{
    if (covolumeOut != nullptr) *covolumeOut = -12321.0;
}

void TOVProperty::CalculateMixtureParameters() {}

void TOVProperty::CalculateMixtureArrays() {}

// Sets the step that starts at 0.01; the separate relativeStep_ (1e-5) is unaffected.
void TOVProperty::SetTemperatureStep(double step) { reactiveTemperatureStep_ = step; }

double TOVProperty::GetTemperatureStep() { return reactiveTemperatureStep_; }

void TOVProperty::AddDependencyName(const std::string& name) { dependencyNames_.push_back(name); }

int TOVProperty::GetNameCount2() { return static_cast<int>(dependencyNames_.size()); }

void TOVProperty::SetActive(uint8_t active) { active_ = active; }

double TOVProperty::GetExtraResult(int i)
{
    // A new record also starts at -12321, so this return alone does not tell a missing result from
    // one not yet set.
    if (i < 0 || i >= GetExtraResultCount()) return -12321.0;
    return extraResults_[static_cast<size_t>(i)]->value;
}

void* TOVProperty::GetExtraResultData(int i)
{
    if (i < 0 || i >= GetExtraResultCount()) return nullptr;
    return extraResults_[static_cast<size_t>(i)]->data;
}

double* TOVProperty::GetAuxiliaryVector() { return nullptr; }

double TOVProperty::GetAuxiliaryValue() { return 1.0; }

int TOVProperty::GetAuxiliaryNames(std::vector<std::string>& names)
{
    names.clear();
    return 0;
}

double* TOVProperty::GetExtraVector() { return nullptr; }

void* TOVProperty::ReservedSlot() { return nullptr; }

int TOVProperty::GetPhaseIndex()
{
    if (usesContextPhase_ != 0) return package_ != nullptr ? package_->GetPhaseType() : -12321;
    return storedPhaseIndex_;
}

// Has no effect on GetPhaseIndex while usesContextPhase_ is set, which is its initial state.
void TOVProperty::SetPhaseIndex(int phaseIndex) { storedPhaseIndex_ = phaseIndex; }

void TOVProperty::AttachMatrix(TOVInteractionMatrix* matrix)
{
    if (matrix == nullptr) return;
    // The check runs before SetMatrix, so a throw leaves the first matrix attached.
    if (matrix_ != nullptr && matrix_->GetDataSetName() != matrix->GetDataSetName())
        throw KYRException("Inconsistant kij Association: Property " + name_ + " is associated with both " +
                           matrix_->GetDataSetName() + " and " + matrix->GetDataSetName());
    SetMatrix(matrix);
}

int TOVProperty::FindExtraResult(const std::string& name) const
{
    for (size_t i = 0; i < extraResults_.size(); ++i)
        if (extraResults_[i]->name == name) return static_cast<int>(i);
    return kNotFound;
}

TovExtraResult* TOVProperty::AddExtraResult(const std::string& name)
{
    auto record = std::make_unique<TovExtraResult>();
    record->name = name;
    // The vector holds pointers, so its growth moves those and not the records, and the returned
    // address stays valid. Names are not checked for duplicates; FindExtraResult would find only
    // the earlier one.
    extraResults_.push_back(std::move(record));
    return extraResults_.back().get();
}

void TOVProperty::AddReaction(const std::string& equation, uint8_t flag)
{
    reactions_.push_back(TovDeclaredReaction{equation, flag});
    reactionsDeclared_ = 1;
}

void TOVProperty::AllocateCompoundArrays(int n)
{
    if (n <= 0) {
        values_.reset();
        valuesDT_.reset();
        valuesDT2_.reset();
        valuesDP_.reset();
        valuesDP2_.reset();
        arrayLength_ = 0;
        return;
    }
    const size_t size = static_cast<size_t>(n);
    // Old contents are dropped, not copied, even when n is unchanged, so array pointers obtained
    // earlier must be fetched again.
    for (std::unique_ptr<double[]>* array : {&values_, &valuesDT_, &valuesDT2_, &valuesDP_, &valuesDP2_}) {
        *array = std::make_unique<double[]>(size);
        std::fill(array->get(), array->get() + size, -12321.0);
    }
    arrayLength_ = n;
}

void TOVProperty::SetPhaseLink(int phase, TOVProperty* property)
{
    // A null property clears the link.
    if (phase >= 0 && phase < kPhaseLinkCount) phaseLinks_[phase] = property;
}

void TOVProperty::SetSpeciationSolver(SpeciationSolverBase* solver)
{
    // Without this test, setting the current solver again would destroy it and then store the
    // dangling pointer. Passing null destroys the current one and leaves none.
    if (solver == speciationSolver_) return;
    DestroySpeciationSolver(speciationSolver_);
    speciationSolver_ = solver;
}

void TOVProperty::SetSpeciationReactionList(SpeciationReactionListBase* list)
{
    if (list == speciationReactionList_) return;
    DestroySpeciationReactionList(speciationReactionList_);
    speciationReactionList_ = list;
}

bool TOVProperty::RefreshStamps(unsigned dependencies)
{
    if (package_ == nullptr) return true;
    const int32_t counters[4] = {package_->GetTemperatureCounter(), package_->GetPressureCounter(),
                                 package_->GetCompositionCounter(), package_->GetPhaseTypeCounter()};
    bool changed = false;
    for (int k = 0; k < 4; ++k) {
        // Bit k of the mask selects counter k. With mask 5, stamps 3, 7, 2, 1 and counters 4, 8,
        // 2, 1, the temperature stamp becomes 4 and the result is true; pressure is masked out, so
        // its stamp stays 7.
        if ((dependencies & (1u << k)) == 0 || stamps_[k] == counters[k]) continue;
        // The loop goes on after a change so that every selected stamp catches up. The caller must
        // then recompute, because a second call with unchanged counters returns false.
        stamps_[k] = counters[k];
        changed = true;
    }
    return changed;
}

void TOVProperty::RequireConstants(std::initializer_list<const char*> fields)
{
    // A repeated call destroys the previous object, so requirements_ has to be pointed at the new
    // one.
    ownedRequirements_ = std::make_unique<RequiredConstants>(fields);
    requirements_ = ownedRequirements_.get();
}
