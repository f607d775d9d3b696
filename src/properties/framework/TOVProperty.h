#pragma once
// Base class of every property model. A property belongs to one package (its
// context), binds once to what it needs and is then evaluated many times at
// the package's current state. The base keeps what all models share: the
// cached results and their stamps, the per-compound result arrays, the
// phase links, dependency names, extra named results and the flags the
// package tests; and it gives every virtual operation a default, numerical
// temperature and pressure derivatives included.
//
// Cache protocol of a model: at the start of an evaluation compare the
// package counters its result depends on with stamps 0 to 3 (temperature,
// pressure, composition, phase type; RefreshStamps does it), return the
// cached result when none moved, otherwise compute and cache. Invalidated
// stamps hold -12322, a value no counter takes.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "properties/framework/RequiredConstants.h"

class ReactiveProperty;
class ReactorProperty;
class SpeciationReactionListBase;
class SpeciationSolverBase;
class TOVInteractionMatrix;
class TOVPropertyPackage;

// A named auxiliary result a model creates while binding and overwrites at
// each evaluation.
struct TovExtraResult {
    std::string name;
    double value = -12321.0;
    void* data = nullptr;  // not owned
};

// A reaction a model declares while binding, such as "CO2(l) + 2NH3(l) = H2NCOONH4".
struct TovDeclaredReaction {
    std::string equation;
    uint8_t flag = 0;
};

class TOVProperty {
public:
    static constexpr int kStampCount = 5;
    static constexpr int32_t kInvalidStamp = -12322;
    static constexpr int kPhaseLinkCount = 7;
    static constexpr int kNotFound = -12321;

    // Dependency bits of RefreshStamps.
    enum StateDependency : unsigned {
        kDependsOnTemperature = 1u,
        kDependsOnPressure = 2u,
        kDependsOnComposition = 4u,
        kDependsOnPhaseType = 8u,
        kDependsOnState = 15u,
    };

    // Phase-link positions.
    enum PhaseLink : int {
        kVapourPhase = 0,
        kLiquidPhase = 1,
        kHeavyLiquidPhase = 2,
        kAqueousPhase = 3,
        kSolidPhase = 4,
        kStablePhase = 5,
        kUndefinedPhase = 6,
    };

    TOVProperty(TOVPropertyPackage* package, const std::string& name);

    // --- virtual operations, in slot order ------------------------------
    // Releases the per-compound arrays, the extra results, the speciation
    // objects and the lists; phase links, package and matrix are not owned.
    virtual ~TOVProperty();
    // 1 when the model accepted the command; the base accepts none.
    virtual int CustomCommand(const std::string& target, const std::string& command, const std::string& argument);
    // The object as a reactor or a reacting-mixture property; null for others.
    virtual ReactorProperty* AsReactorProperty();
    virtual ReactiveProperty* AsReactiveProperty();
    // A model looks up what it needs and sets bound; the base leaves it 0.
    virtual void Bind();
    // Compound-list notices: the base invalidates the stamps.
    virtual void OnCompoundAdded(int index);
    virtual void OnCompoundDeleted(int index);
    virtual void OnCompoundsExchanged(int i, int j);
    virtual void OnCompoundMoved(int from, int to);
    // The package's special parameters were added or deleted (its
    // properties are invalidated already); the base does nothing more.
    virtual void OnSpecialParametersChanged();
    // All five stamps to -12322; returns -12322.
    virtual int Invalidate();
    // Stores the matrix without checks (AttachMatrix checks).
    virtual void SetMatrix(TOVInteractionMatrix* matrix);
    // Forwarded to the attached matrix; nothing without one.
    virtual void MatrixCompoundAdded();
    virtual void MatrixCompoundDeleted(int index);
    virtual void MatrixCompoundsExchanged(int i, int j);
    virtual void MatrixCompoundMoved(int from, int to);
    virtual int GetNameCount();
    // Dependency name i; empty outside the list.
    virtual std::string GetName(int i);
    // The scalar result member; a scalar model computes it at the package state.
    virtual double CalculateScalar();
    // Central differences of CalculateScalar in temperature (step T times the
    // relative step), the package temperature restored afterwards.
    virtual double CalculateScalarDT();
    virtual double CalculateScalarDT2();
    // The value array (mode is for models that recompute on request).
    virtual double* GetVector(int mode);
    // The value array; a per-compound model fills it at the package state.
    virtual double* CalculateVector();
    virtual double* CalculateVectorDT();
    virtual double* CalculateVectorDT2();
    virtual double CalculateScalarDP();
    virtual double CalculateScalarDP2();
    virtual double* CalculateVectorDP();
    virtual double* CalculateVectorDP2();
    // -12321: not supported by the base.
    virtual double CalculatePressure();
    // Sets the package state (composition, T, P, phase type; mode 0 or 2
    // becomes the active configuration) and fills the requested outputs,
    // each of one double per compound (the matrix: one row pointer per
    // compound). Null outputs are skipped.
    virtual void CalculateFugacityDerivatives(double P, double T, const double* composition, int phaseType, int mode,
                                              double* dPOut, double* dTOut, double** compositionDerivativesOut,
                                              double* valueOut, int* phaseTypeOut, double* zOut, double* dZdTOut,
                                              double* dZdPOut, double* pressureTermOut);
    // Volume-explicit ln fugacity with derivatives at (x, V, T); the amount
    // derivatives at fixed T and V leave out the ideal term delta_ij / n_i.
    // The base only writes -12321 into the covolume when it is given.
    virtual void CalculateLnFugDerivatives(const double* composition, double molarVolume, double T, double* covolumeOut,
                                           int phaseTypeHint, int* phaseTypeOut, int configuration, double* zOut,
                                           double* dZdTOut, double* dZdVOut, double* dZdnOut, double* lnFugOut,
                                           double* dLnFugdTOut, double* dLnFugdVOut, double** dLnFugdnOut);
    virtual void CalculateMixtureParameters();
    virtual void CalculateMixtureArrays();
    virtual void SetTemperatureStep(double step);
    virtual double GetTemperatureStep();
    virtual void AddDependencyName(const std::string& name);
    // The same count from its second slot.
    virtual int GetNameCount2();
    virtual void SetActive(uint8_t active);
    // Value and data pointer of extra result i; -12321 and null outside the list.
    virtual double GetExtraResult(int i);
    virtual void* GetExtraResultData(int i);
    virtual double* GetAuxiliaryVector();
    virtual double GetAuxiliaryValue();
    // Empties the caller's list and returns 0.
    virtual int GetAuxiliaryNames(std::vector<std::string>& names);
    virtual double* GetExtraVector();
    virtual void* ReservedSlot();
    // The package's phase type while uses-context-phase is set (-12321
    // without a package); the stored phase index otherwise.
    virtual int GetPhaseIndex();
    virtual void SetPhaseIndex(int phaseIndex);

    // --- non-virtual members ----------------------------------------------
    std::string GetPropertyName() const { return name_; }
    const std::string& Name() const { return name_; }
    TOVPropertyPackage* GetPackage() const { return package_; }

    // Attaches the matrix. A matrix of another data-set name than the one
    // attached throws KYRException and keeps the first; one of the same
    // name replaces it. A null matrix changes nothing.
    void AttachMatrix(TOVInteractionMatrix* matrix);
    TOVInteractionMatrix* GetMatrix() const { return matrix_; }

    // Position of the first extra result of exactly this name; -12321 when absent.
    int FindExtraResult(const std::string& name) const;
    // Appends an extra result (value -12321, no data). The record stays at
    // its address while the property lives.
    TovExtraResult* AddExtraResult(const std::string& name);
    int GetExtraResultCount() const { return static_cast<int>(extraResults_.size()); }
    // Overwrites the value of extra result i; false when there is no such result.
    bool SetExtraResultValue(int i, double value)
    {
        if (i < 0 || i >= GetExtraResultCount() || !extraResults_[static_cast<size_t>(i)]) return false;
        extraResults_[static_cast<size_t>(i)]->value = value;
        return true;
    }

    // Sets the data pointer of extra result i (not owned); false when there
    // is no such result.
    bool SetExtraResultData(int i, void* data)
    {
        if (i < 0 || i >= GetExtraResultCount() || !extraResults_[static_cast<size_t>(i)]) return false;
        extraResults_[static_cast<size_t>(i)]->data = data;
        return true;
    }

    void AddReaction(const std::string& equation, uint8_t flag);
    const std::vector<TovDeclaredReaction>& GetReactions() const { return reactions_; }
    bool HasDeclaredReactions() const { return reactionsDeclared_ != 0; }

    // Sizes the five per-compound arrays for n compounds (none for n <= 0),
    // every entry -12321. Called by the package on compound-list changes,
    // never during evaluation.
    void AllocateCompoundArrays(int n);
    int GetCompoundArrayLength() const { return arrayLength_; }
    double* GetValueArray() const { return values_.get(); }
    double* GetDTArray() const { return valuesDT_.get(); }
    double* GetDT2Array() const { return valuesDT2_.get(); }
    double* GetDPArray() const { return valuesDP_.get(); }
    double* GetDP2Array() const { return valuesDP2_.get(); }

    double GetScalarResult() const { return scalarResult_; }
    double GetScalarDT() const { return scalarDT_; }
    double GetScalarDT2() const { return scalarDT2_; }
    double GetScalarDP() const { return scalarDP_; }
    double GetScalarDP2() const { return scalarDP2_; }
    double GetRelativeDerivativeStep() const { return relativeStep_; }
    double GetReactivePressureStep() const { return reactivePressureStep_; }

    // Stamp i (0 to 4); -12322 outside.
    int32_t GetStamp(int i) const { return i >= 0 && i < kStampCount ? stamps_[i] : kInvalidStamp; }

    bool IsBound() const { return bound_ != 0; }
    bool IsActive() const { return active_ != 0; }
    bool HasPrimaryCapability() const { return primaryCapability_ != 0; }
    bool HasSecondaryCapability() const { return secondaryCapability_ != 0; }
    bool HasThirdCapability() const { return thirdCapability_ != 0; }
    bool IsReactive() const { return reactive_ != 0; }
    bool HasLnFugDerivatives() const { return lnFugDerivativesAvailable_ != 0; }
    bool UsesContextPhase() const { return usesContextPhase_ != 0; }

    // Per-phase property by link position (0 Vapour .. 6 Undefined); null
    // outside or when unset. Not owned.
    TOVProperty* GetPhaseLink(int phase) const
    {
        return phase >= 0 && phase < kPhaseLinkCount ? phaseLinks_[phase] : nullptr;
    }
    // Refused outside 0 .. 6.
    void SetPhaseLink(int phase, TOVProperty* property);

    // The speciation objects pass to the property, which destroys them.
    // Replacing one destroys the previous.
    void SetSpeciationSolver(SpeciationSolverBase* solver);
    SpeciationSolverBase* GetSpeciationSolver() const { return speciationSolver_; }
    void SetSpeciationReactionList(SpeciationReactionListBase* list);
    SpeciationReactionListBase* GetSpeciationReactionList() const { return speciationReactionList_; }

    // The compound constants the class itself reads, when it declares them
    // (RequiredConstants); its partners declare their own.
    RequiredConstants* Requirements() const { return requirements_; }
    // True for a class that gives compounds of its own by correlations of
    // its own and reads a partner only for the rest: what the partners
    // require is then judged by the class itself, not at the read.
    bool JudgesPartners() const { return judgesPartners_; }
    // Declares them; a class calls it once, in its constructor.
    void RequireConstants(std::initializer_list<const char*> fields);

    TOVProperty(const TOVProperty&) = delete;
    TOVProperty& operator=(const TOVProperty&) = delete;

protected:
    // Steps 1 and 2 of the cache protocol for the counters in the mask:
    // every counter that differs from its stamp is copied into it. True when
    // one differed (or there is no package): the caller recomputes.
    bool RefreshStamps(unsigned dependencies);
    // RefreshStamps(kDependsOnState) and RefreshStamps(kDependsOnTemperature)
    // for the per-evaluation paths, inline (defined in TOVPropertyPackage.h).
    bool RefreshStateStamps();
    bool RefreshTemperatureStamp();

    static void DestroySpeciationSolver(SpeciationSolverBase* solver);
    static void DestroySpeciationReactionList(SpeciationReactionListBase* list);

    RequiredConstants* requirements_ = nullptr;
    bool judgesPartners_ = false;
    std::unique_ptr<RequiredConstants> ownedRequirements_;
    double scalarResult_ = 0.0;
    double scalarDT_ = -12321.0;
    double scalarDT2_ = -12321.0;
    // Per-compound result and its derivatives, arrayLength_ entries each.
    std::unique_ptr<double[]> values_;
    std::unique_ptr<double[]> valuesDT_;
    std::unique_ptr<double[]> valuesDT2_;
    std::unique_ptr<double[]> valuesDP_;
    std::unique_ptr<double[]> valuesDP2_;
    uint8_t primaryCapability_ = 1;
    uint8_t secondaryCapability_ = 0;
    uint8_t thirdCapability_ = 0;  // no flash reads it; a model publishes it for hosts
    uint8_t reactive_ = 0;
    uint8_t lnFugDerivativesAvailable_ = 0;
    SpeciationSolverBase* speciationSolver_ = nullptr;             // owned
    SpeciationReactionListBase* speciationReactionList_ = nullptr;  // owned
    void* model_ = nullptr;                                      // free for a derived class; not released
    uint8_t reactionsDeclared_ = 0;
    std::vector<TovDeclaredReaction> reactions_;
    std::vector<std::string> dependencyNames_;
    int32_t stamps_[kStampCount] = {kInvalidStamp, kInvalidStamp, kInvalidStamp, kInvalidStamp, kInvalidStamp};
    double reactiveTemperatureStep_ = 0.01;
    double reactivePressureStep_ = 0.05;
    double scalarDP_ = -12321.0;
    double scalarDP2_ = -12321.0;
    uint8_t bound_ = 0;
    uint8_t active_ = 1;
    double relativeStep_ = 1e-5;
    TOVPropertyPackage* package_;
    TOVInteractionMatrix* matrix_ = nullptr;
    std::string name_;
    TOVProperty* phaseLinks_[kPhaseLinkCount] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    std::vector<std::unique_ptr<TovExtraResult>> extraResults_;
    int storedPhaseIndex_ = -12321;
    uint8_t usesContextPhase_ = 1;

private:
    // Length the five arrays were allocated with.
    int arrayLength_ = 0;
    // Work space of CalculateFugacityDerivatives; grows with the compound count only.
    std::vector<double> scratch_;
};
