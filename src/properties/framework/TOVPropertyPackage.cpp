#include "properties/framework/TOVPropertyPackage.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Room for a package's worth of properties, so reading a definition text
// does not re-allocate the list.
TOVPropertyPackage::TOVPropertyPackage() : TokenObj() { properties_.reserve(100); }

TOVPropertyPackage::~TOVPropertyPackage()
{
    for (TOVProperty* property : properties_) delete property;
    properties_.clear();
}

void TOVPropertyPackage::AppendProperty(TOVProperty* property)
{
    if (property == nullptr) return;
    properties_.push_back(property);
    if (compoundCount_ > 0) property->AllocateCompoundArrays(compoundCount_);
}

void TOVPropertyPackage::SetCompoundCount(int n)
{
    n = std::max(n, 0);
    compoundCount_ = n;
    if (n > 0) {
        composition_ = std::make_unique<double[]>(static_cast<size_t>(n));
        trackedComposition_ = std::make_unique<double[]>(static_cast<size_t>(n));
        std::fill(trackedComposition_.get(), trackedComposition_.get() + n, -12321.0);
    } else {
        composition_.reset();
        trackedComposition_.reset();
    }
    for (TOVProperty* property : properties_) property->AllocateCompoundArrays(n);
    ResetChangeCounters();
}

void TOVPropertyPackage::SetTemperature(double T)
{
    // Written so that a NaN difference also returns.
    if (temperatureCounter_ != kCounterReset && !(std::fabs(temperature_ - T) > temperatureTolerance_)) return;
    Bump(temperatureCounter_);
    if (T <= 0.0) T = kSmallestState;
    temperature_ = T;
    lnTemperature_ = std::log(T);
    log10Temperature_ = std::log10(T);
    inverseTemperature_ = 1.0 / T;
    temperatureSquared_ = T * T;
}

void TOVPropertyPackage::SetPressure(double P)
{
    if (P <= 0.0) P = kSmallestState;
    if (pressureCounter_ != kCounterReset && !(std::fabs(pressure_ - P) > pressureTolerance_)) return;
    Bump(pressureCounter_);
    StorePressure(P);
}

void TOVPropertyPackage::SetPressureUnclamped(double P)
{
    if (pressureCounter_ != kCounterReset && !(std::fabs(pressure_ - P) > pressureTolerance_)) return;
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
    for (int i = 0; i < compoundCount_; ++i) {
        composition_[static_cast<size_t>(i)] = x[i];
        trackedComposition_[static_cast<size_t>(i)] = x[i];
        compositionSum_ += x[i];
    }
}

void TOVPropertyPackage::SetPhaseType(int type)
{
    if (phaseTypeCounter_ != kCounterReset && type == phaseType_) return;
    phaseType_ = type;
    Bump(phaseTypeCounter_);
}

void TOVPropertyPackage::ResetChangeCounters()
{
    temperatureCounter_ = kCounterReset;
    pressureCounter_ = kCounterReset;
    compositionCounter_ = kCounterReset;
    phaseTypeCounter_ = kCounterReset;
}

void TOVPropertyPackage::SetActiveConfiguration(int configuration)
{
    if (configuration == 0 || configuration == 2) activeConfiguration_ = configuration;
}
