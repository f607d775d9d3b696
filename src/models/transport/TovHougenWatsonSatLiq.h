#pragma once
// Saturated-liquid enthalpy, entropy and heat-capacity departures by the
// Hougen-Watson generalised chart fit for the non-water part and the water
// heat-of-vaporisation fit for water, mixed linearly in the water fraction.
// The three values are published as the extra results "Enthalpy",
// "Entropy" and "Cp"; three small view classes serve them as scalars.
#include <string>
#include <vector>

#include "models/water/WaterAuxiliary.h"
#include "properties/framework/TOVProperty.h"

class TovHougenWatsonSatLiq : public TOVProperty {
public:
    enum Result : int { kEnthalpy = 0, kEntropy = 1, kCp = 2 };

    TovHougenWatsonSatLiq(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Departure 0 (kJ/kmol), 1 or 2 (kJ/(kmol K)) at the package state,
    // recomputed when temperature or composition moved; -12321 for any
    // other index.
    double GetExtraResult(int i) override;

    int WaterIndex() const { return waterIndex_; }

private:
    void Rebuild(bool rescanWater, int added);
    void Recompute();

    int tcRow_ = -12321, pcRow_ = -12321, vcRow_ = -12321;
    int waterIndex_ = -12321;
    int casRow_ = -12321;
    std::vector<double> zc_;
    DIPPR106Coeffs water_{};
};

// A scalar view of one extra result of the package's TovHougenWatsonSatLiq.
class TovHougenWatsonEnthalpy : public TOVProperty {
public:
    TovHougenWatsonEnthalpy(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

protected:
    virtual const char* ResultName() const { return "Enthalpy"; }

private:
    int sourceIndex_ = -12321;
    TOVProperty* source_ = nullptr;
    int position_ = -12321;
};

class TovHougenWatsonEntropy : public TovHougenWatsonEnthalpy {
public:
    using TovHougenWatsonEnthalpy::TovHougenWatsonEnthalpy;

protected:
    const char* ResultName() const override { return "Entropy"; }
};

class TovHougenWatsonCp : public TovHougenWatsonEnthalpy {
public:
    using TovHougenWatsonEnthalpy::TovHougenWatsonEnthalpy;

protected:
    const char* ResultName() const override { return "Cp"; }
};
