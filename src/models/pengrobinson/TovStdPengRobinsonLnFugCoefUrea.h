#pragma once
// The Peng-Robinson variant of urea synthesis: in a liquid holding urea and
// ammonium carbamate the ln phi of the seven urea-process compounds follow
// fixed temperature correlations, and the enthalpy carries formation-based
// terms for urea and carbamate. Each object of the variant keeps its own
// compound indexes, so packages with these compounds in different orders do
// not disturb each other.
#include <string>
#include <vector>

#include "models/cubic/CubicBuiltOn.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFug.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoefSolidCO2.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "properties/framework/TOVProperty.h"

struct UreaCompoundIndexes {
    int water = TOVProperty::kNotFound;
    int ammonia = TOVProperty::kNotFound;
    int co2 = TOVProperty::kNotFound;
    int urea = TOVProperty::kNotFound;
    int oxygen = TOVProperty::kNotFound;
    int nitrogen = TOVProperty::kNotFound;
    int carbamate = TOVProperty::kNotFound;
};

class TovStdPengRobinsonLnFugCoefUrea : public tov::CompoundListFollower<TOVProperty> {
public:
    using CompoundListFollower::CompoundListFollower;
    void Bind() override;
    double* CalculateVector() override;

    // All -12321 until the first evaluation after a compound change.
    const UreaCompoundIndexes& Indexes() const { return indexes_; }

private:
    // A compound change calls for a new look-up at the next evaluation.
    void FindCompounds() override { lookedUp_ = false; }
    void LookUp();

    TOVProperty* lnPhi_ = nullptr;
    UreaCompoundIndexes indexes_;
    bool lookedUp_ = false;
    int length_ = 0;
};

// ln P + ln x_i + ln phi_i with the standard ln phi; ln 1e-38 for x_i <= 0.
class TovStdPengRobinsonLnFugUrea : public CubicLnPhiSum {
public:
    using CubicLnPhiSum::CubicLnPhiSum;
    void Bind() override;
    double* CalculateVector() override;
};

class TovStdPengRobinsonLnActCoefUrea
    : public tov::BuiltOn<CubicLnActCoef, tov::ClassNameArg("TovStdPengRobinsonLnFugCoef")> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonLnStdStateFugUrea
    : public tov::BuiltOn<CubicLnStdStateFug, tov::ClassNameArg("TovStdPengRobinsonLnFugUrea")> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonVolumeUrea : public PengRobinsonTranslatedVolumeReader {
public:
    using PengRobinsonTranslatedVolumeReader::PengRobinsonTranslatedVolumeReader;
};

// Total enthalpy (kJ/kmol): the standard residual plus ideal-gas enthalpy,
// with urea and carbamate on formation-based correlations in liquids.
class TovStdPengRobinsonEnthalpyUrea : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Also puts the package on the formation enthalpy basis.
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

private:
    double FluidEnthalpy();

    TOVProperty* thermal_ = nullptr;
    TOVProperty* idealGas_ = nullptr;
    TovStdPengRobinsonLnFugCoefUrea* lnPhi_ = nullptr;
    std::vector<double> saved_, scratch_;
};

class TovStdPengRobinsonEntropyUrea : public TovStdPengRobinsonEntropy {
public:
    using TovStdPengRobinsonEntropy::TovStdPengRobinsonEntropy;
};
class TovStdPengRobinsonCpUrea : public TovStdPengRobinsonCp {
public:
    using TovStdPengRobinsonCp::TovStdPengRobinsonCp;
};
class TovStdPengRobinsonCvUrea : public TovStdPengRobinsonCv {
public:
    using TovStdPengRobinsonCv::TovStdPengRobinsonCv;
};
