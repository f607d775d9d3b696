#pragma once
// Fugacities of an ideal gas over condensed species: in the vapour phase
// type ln phi = 0; in any other phase type Raoult's ln(Psat/P), softened by
// the process-wide ln phi clamp, and for a species below its freezing point
// a practically non-volatile ln phi of ln(101.325 * 1e-38 / P).
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

namespace tov {
// Per-compound "FreezingPoint" values (K; -12321 where a compound has none),
// read again after every compound-list change.
class FreezingPointTable {
public:
    void Invalidate() { valid_ = false; }
    // Refilled when invalid; one entry per compound of the package.
    const std::vector<double>& Refresh(const TOVPropertyPackage& package, int row);

private:
    std::vector<double> values_;
    bool valid_ = false;
};
}  // namespace tov

// Base of the classes that read the freezing points: the compound-list
// notices only mark the table stale.
class TovFreezingPointProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

protected:
    const std::vector<double>& FreezingPoints() { return freezing_.Refresh(*package_, freezingRow_); }

    int freezingRow_ = kNotFound;

private:
    tov::FreezingPointTable freezing_;
};

// Binding switches the package's vapour-pressure property to its plain
// correlation (its active flag off) for every user of the package. Binding
// fails (KYRException) without TovLnAntoine5VapourPressure.
class TovGasificationLnFugacityCoefficient : public TovFreezingPointProperty {
public:
    using TovFreezingPointProperty::TovFreezingPointProperty;
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* vapourPressure_ = nullptr;  // not owned
};

// ln f_i = ln x_i + ln phi_i + ln P, ln x_i taken as -150 for x_i < exp(-150).
class TovGasification2LnFugacity : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* lnPhi_ = nullptr;  // not owned
};

// ln f0_i = ln P - 87.49823353 below the freezing point, else ln P + ln phi_i.
class TovGasification2LnStdFugacity : public TovFreezingPointProperty {
public:
    using TovFreezingPointProperty::TovFreezingPointProperty;
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* lnPhi_ = nullptr;  // not owned
};
