#pragma once
// Fugacity wrappers of the Peng-Robinson package: ln fugacities (with the
// volume-explicit derivative entry), ln activity coefficients and
// standard-state ln fugacities against the pure compounds, and ln phi with a
// solid carbon dioxide override.
#include <string>
#include <vector>

#include "models/cubic/CubicLnFug.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/TOVProperty.h"

// ln f_i = ln P + ln x_i + ln phi_i (kPa) with the volume-explicit
// derivative entry, ln gamma against the pure compounds and the
// standard-state ln f: the shared cubic classes on the Peng-Robinson family.
class TovStdPengRobinsonLnFug : public CubicLnFug {
public:
    TovStdPengRobinsonLnFug(TOVPropertyPackage* package, const std::string& name)
        : CubicLnFug(package, name, kPengRobinsonFamily)
    {
    }
};

class TovStdPengRobinsonLnActCoef : public CubicLnActCoef {
public:
    TovStdPengRobinsonLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : CubicLnActCoef(package, name, kPengRobinsonFamily)
    {
    }
};

class TovStdPengRobinsonLnStdStateFug : public CubicLnStdStateFug {
public:
    TovStdPengRobinsonLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : CubicLnStdStateFug(package, name, kPengRobinsonFamily)
    {
    }
};

// The package's standard Peng-Robinson ln phi, which the variants read; null without one.
TOVProperty* StandardPengRobinsonLnPhi(TOVPropertyPackage* package);

// ln phi of the Peng-Robinson class, except that a mixture rich in carbon
// dioxide below its sublimation line is given solid carbon dioxide's values.
class TovStdPengRobinsonBPALnFugCoef : public tov::CompoundListFollower<TOVProperty> {
public:
    static constexpr double kTemperatureLimit = 216.56;

    using CompoundListFollower::CompoundListFollower;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double* CalculateVector() override;

    int CO2Index() const { return co2Index_; }

private:
    // Last compound whose "CASN" is carbon dioxide's; -12321 when none.
    void FindCompounds() override;

    TOVProperty* lnPhi_ = nullptr;
    int casRow_ = kNotFound;
    int co2Index_ = kNotFound;
    double temperatureLimit_ = kTemperatureLimit;
};
