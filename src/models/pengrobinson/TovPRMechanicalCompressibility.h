#pragma once
// Compressibility factor at the critical point of a package's equation of
// state: one constant per model family, whatever the state.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovPRMechanicalCompressibility : public TOVProperty {
public:
    static constexpr double kValue = 0.307;
    using TOVProperty::TOVProperty;
    // Nothing to look up.
    void Bind() override { bound_ = 1; }
    double CalculateScalar() override;
};

class TovSRKMechanicalCompressibility : public TOVProperty {
public:
    static constexpr double kValue = 1.0 / 3.0;
    using TOVProperty::TOVProperty;
    // Nothing to look up.
    void Bind() override { bound_ = 1; }
    double CalculateScalar() override;
};

class TovvdWMechanicalCompressibility : public TOVProperty {
public:
    static constexpr double kValue = 0.375;
    using TOVProperty::TOVProperty;
    // Nothing to look up.
    void Bind() override { bound_ = 1; }
    double CalculateScalar() override;
};

// Activity models have no critical point of their own: the undefined marker.
class TovActivityMechanicalCompressibility : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Nothing to look up.
    void Bind() override { bound_ = 1; }
    double CalculateScalar() override;
};
