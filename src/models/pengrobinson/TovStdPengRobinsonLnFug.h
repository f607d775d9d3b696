#pragma once
// Fugacity wrappers of the Peng-Robinson package: ln fugacities (with the
// volume-explicit derivative entry), ln activity coefficients and
// standard-state ln fugacities against the pure compounds, and ln phi with a
// solid carbon dioxide override.
#include <string>
#include <vector>

#include "models/cubic/CubicBuiltOn.h"
#include "models/cubic/CubicLnFug.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

// ln f_i = ln P + ln x_i + ln phi_i (kPa) with the volume-explicit
// derivative entry, ln gamma against the pure compounds and the
// standard-state ln f: the shared cubic classes on the Peng-Robinson family.
class TovStdPengRobinsonLnFug : public tov::BuiltOn<CubicLnFug, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonLnActCoef : public tov::BuiltOn<CubicLnActCoef, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonLnStdStateFug : public tov::BuiltOn<CubicLnStdStateFug, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

// The package's standard Peng-Robinson ln phi, which the variants read; null without one.
TOVProperty* StandardPengRobinsonLnPhi(TOVPropertyPackage* package);

namespace tov {

// First (or last) compound whose "CASN" is carbon dioxide's, -12321 when none.
int FindCO2Index(const TOVPropertyPackage* package, int casRow, bool last = false);

// A class that keeps where carbon dioxide stands in the compound list.
template <class Base, bool kLastCO2 = false>
class CO2Follower : public CompoundListFollower<Base> {
public:
    using CompoundListFollower<Base>::CompoundListFollower;
    int CO2Index() const { return co2Index_; }

protected:
    // Reads the CAS row the look-up needs.
    void BindCO2()
    {
        casRow_ = this->package_ != nullptr ? this->package_->GetStringConstantIndex("CASN") : TOVProperty::kNotFound;
    }
    void FindCompounds() override { co2Index_ = FindCO2Index(this->package_, casRow_, kLastCO2); }

private:
    int casRow_ = TOVProperty::kNotFound;
    int co2Index_ = TOVProperty::kNotFound;
};

}  // namespace tov

// ln phi of the Peng-Robinson class, except that a mixture rich in carbon
// dioxide below its sublimation line is given solid carbon dioxide's values.
// Its carbon dioxide is the last of the list.
class TovStdPengRobinsonBPALnFugCoef : public tov::CO2Follower<TOVProperty, true> {
public:
    static constexpr double kTemperatureLimit = 216.56;

    using CO2Follower::CO2Follower;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double* CalculateVector() override;

private:
    TOVProperty* lnPhi_ = nullptr;
    double temperatureLimit_ = kTemperatureLimit;
};
