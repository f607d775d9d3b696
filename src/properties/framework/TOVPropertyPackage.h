#pragma once
// One thermodynamic model instance: it owns its property objects and holds
// the state (temperature, pressure, composition, phase type) at which they are
// evaluated. Each state part has a change counter; property caches compare
// the counters with their own stamps and recompute only when one moved.
//
// This holds the state, its setters and the property list; the compound
// list, definition reading, matrices and the other package services build
// on it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TokenObj.h"

class TOVProperty;

class TOVPropertyPackage : public TokenObj {
public:
    // A counter at this value is "reset": the next setter call of its kind
    // counts whatever the value.
    static constexpr int32_t kCounterReset = -12321;
    static constexpr int kNotFound = -12321;
    static constexpr double kStateTolerance = 1e-12;
    // Non-positive temperatures and pressures become this so their
    // logarithms stay finite.
    static constexpr double kSmallestState = 1e-150;

    TOVPropertyPackage();
    // Deletes every property of the list.
    ~TOVPropertyPackage() override;

    const char* RuntimeClassName() const override { return "TOVPropertyPackage"; }

    // --- property list ---------------------------------------------------
    // The package owns the property from then on (null is ignored). A
    // property appended while compounds are present gets its per-compound
    // arrays sized at once.
    virtual void AppendProperty(TOVProperty* property);
    int GetPropertyCount() const { return static_cast<int>(properties_.size()); }
    // Null outside 0 .. count - 1.
    TOVProperty* GetProperty(int index) const
    {
        return index >= 0 && index < GetPropertyCount() ? properties_[static_cast<size_t>(index)] : nullptr;
    }

    // --- compound count ----------------------------------------------------
    int GetCompoundCount() const { return compoundCount_; }
    // Sizes every per-compound array of the package and its properties for n
    // compounds (negative counts as 0) and resets the change counters: the
    // compound-list operations go through it after changing the list. The
    // first composition array is zeroed, the second filled with -12321.
    void SetCompoundCount(int n);

    // --- state setters -------------------------------------------------------
    // Counts a change unless the counter is set and T lies within 1e-12 of
    // the stored value (compared before a non-positive T becomes 1e-150).
    void SetTemperature(double T);
    // A non-positive P becomes 1e-150 first; then as SetTemperature.
    void SetPressure(double P);
    // As SetPressure but stores P as given; the logarithms are 0 when P <= 0.
    void SetPressureUnclamped(double P);
    // Always counts. Copies one value per compound into both composition
    // arrays and sums them; a null array leaves the arrays and gives sum 0.
    void SetComposition(const double* x);
    // Counts when the counter is reset or the type differs.
    void SetPhaseType(int type);
    // Every operation that changes results without changing the state calls
    // this, so the next setter of each kind counts.
    void ResetChangeCounters();

    // 0 or 2: which configuration engine answers; other values are ignored.
    void SetActiveConfiguration(int configuration);
    int GetActiveConfiguration() const { return activeConfiguration_; }

    // --- state readers (read on every property evaluation) ------------------
    double GetTemperature() const { return temperature_; }
    double GetLnTemperature() const { return lnTemperature_; }
    double GetInverseTemperature() const { return inverseTemperature_; }
    double GetLog10Temperature() const { return log10Temperature_; }
    double GetTemperatureSquared() const { return temperatureSquared_; }
    double GetPressure() const { return pressure_; }
    double GetLnPressure() const { return lnPressure_; }
    double GetLog10Pressure() const { return log10Pressure_; }
    // One double per compound; null while there are no compounds.
    const double* GetComposition() const { return composition_.get(); }
    // The second copy of the composition: -12321 in every entry from a
    // compound-list change until the next SetComposition.
    const double* GetTrackedComposition() const { return trackedComposition_.get(); }
    double GetCompositionSum() const { return compositionSum_; }
    int GetPhaseType() const { return phaseType_; }

    int32_t GetTemperatureCounter() const { return temperatureCounter_; }
    int32_t GetPressureCounter() const { return pressureCounter_; }
    int32_t GetCompositionCounter() const { return compositionCounter_; }
    int32_t GetPhaseTypeCounter() const { return phaseTypeCounter_; }
    double GetTemperatureTolerance() const { return temperatureTolerance_; }
    double GetPressureTolerance() const { return pressureTolerance_; }

    TOVPropertyPackage(const TOVPropertyPackage&) = delete;
    TOVPropertyPackage& operator=(const TOVPropertyPackage&) = delete;

private:
    void StorePressure(double P);

    std::vector<TOVProperty*> properties_;

    int phaseType_ = -12321;
    double temperature_ = 0.0;
    double lnTemperature_ = 0.0;
    double inverseTemperature_ = 0.0;
    double log10Temperature_ = 0.0;
    double temperatureSquared_ = 0.0;
    double pressure_ = 0.0;
    double lnPressure_ = 0.0;
    double log10Pressure_ = 0.0;

    int compoundCount_ = 0;
    std::unique_ptr<double[]> composition_;
    std::unique_ptr<double[]> trackedComposition_;
    double compositionSum_ = 0.0;

    int32_t temperatureCounter_ = kCounterReset;
    int32_t pressureCounter_ = kCounterReset;
    int32_t compositionCounter_ = kCounterReset;
    int32_t phaseTypeCounter_ = kCounterReset;

    double temperatureTolerance_ = kStateTolerance;
    double pressureTolerance_ = kStateTolerance;

    int activeConfiguration_ = 0;
};
