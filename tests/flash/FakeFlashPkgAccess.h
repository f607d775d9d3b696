#pragma once
// A flash package access for tests: property values are looked up by the
// phase temperature (each test phase gets its own), the standard id and,
// where a test needs it, the phase type asked for.
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/MixedProp.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

class FakeFlashPkgAccess : public FlashPkgAccess {
public:
    static constexpr int kAnyType = -99;

    struct Call {
        int propertyIndex;
        int phaseType;
        int configuration;
        PropertyResultCache* cache;
        double pressure;
        double temperature;
        const double* composition;
    };

    int waterIndex = -1;
    std::vector<std::string> names;
    // Standard ids the package does not serve.
    std::set<int> unserved;
    // Standard ids whose evaluation throws.
    std::set<int> throwing;
    std::vector<Call> calls;
    int lookups = 0;
    std::unique_ptr<MixedProp> overrides[90];

    // The value of a standard id for the phase at temperature t (any type).
    void Set(double t, int id, double value, int phaseType = kAnyType) { values_[{t, id, phaseType}] = value; }

    int FindWaterIndex() const override { return waterIndex; }
    std::string GetCompoundName(int i) const override
    {
        return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : std::string("Unknown");
    }
    // The property index is the standard id plus 100, so tests see it was used.
    int FindStdPropertyIndex(int stdId) const override
    {
        ++const_cast<FakeFlashPkgAccess*>(this)->lookups;
        return unserved.count(stdId) ? -1 : stdId + 100;
    }
    double CalculatePhaseProperty(int propertyIndex, int phaseType, int configuration, PropertyResultCache* cache,
                                  double pressure, double temperature, const double* composition) override
    {
        calls.push_back({propertyIndex, phaseType, configuration, cache, pressure, temperature, composition});
        const int id = propertyIndex - 100;
        if (throwing.count(id)) throw std::runtime_error("evaluation failed");
        auto it = values_.find({temperature, id, phaseType});
        if (it == values_.end()) it = values_.find({temperature, id, kAnyType});
        return it == values_.end() ? -32767.0 : it->second;
    }
    const MixedProp* GetPhaseBlendOverride(int stdId) const override
    {
        return stdId >= 0 && stdId < 90 ? overrides[stdId].get() : nullptr;
    }

private:
    std::map<std::tuple<double, int, int>, double> values_;
};

#include "properties/framework/FlashPhase.h"

#include <algorithm>

// Up to eight phases by position. Each placed phase gets temperature
// 300 + position, so the fake tells the phases apart.
class TestPhaseSet {
public:
    static constexpr int kFeedType = FlashPhase::kTypeUseHint;

    FlashPhase& Place(int position, double fraction, int phaseType = 1, std::vector<double> x = {0.5, 0.5})
    {
        FlashPhase& phase = phases_[position];
        phase.SetCompoundCount(static_cast<int>(x.size()));
        phase.Composition() = std::move(x);
        phase.SetFraction(fraction);
        phase.SetPhaseType(phaseType);
        phase.SetPressure(100.0);
        phase.SetTemperature(Temperature(position));
        phase.SetPresenceState(FlashPhase::kPresent);
        slots_[position] = &phase;
        count_ = std::max(count_, position + 1);
        return phase;
    }
    // Stores a computed value in the phase's record of the id.
    void Cached(int position, int id, double value) { phases_[position].Record(id)->SetDouble(value, 1); }

    static double Temperature(int position) { return 300.0 + position; }
    FlashPhase& operator[](int position) { return phases_[position]; }
    FlashPhaseSet Set() const { return FlashPhaseSet(slots_, count_); }
    void SetCount(int count) { count_ = count; }

private:
    FlashPhase phases_[8];
    FlashPhase* slots_[8] = {};
    int count_ = 0;
};
