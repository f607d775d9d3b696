#pragma once
// The Peng-Robinson variant for heavy oils and bitumens: a second alpha
// function (its own m(omega) and fitted coefficients of ten light and polar
// compounds) drives every temperature derivative of the variant's classes,
// while ln phi and Z keep the standard alpha. The molar volume is the
// translated one.
#include <string>

#include "models/cubic/CubicAlpha.h"
#include "models/cubic/CubicBuiltOn.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFug.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoef.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoefSolidCO2.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "properties/framework/TOVProperty.h"

// The shared cubic alpha on the variant's slope and fitted rows.
class TovStdPengRobinsonHOBAlpha : public CubicAlpha {
public:
    TovStdPengRobinsonHOBAlpha(TOVPropertyPackage* package, const std::string& name);
    static double M(double omega);
};

class TovStdPengRobinsonHOBChooseStablePhase : public tov::CO2Follower<TOVProperty> {
public:
    using CO2Follower::CO2Follower;
    void Bind() override;
    // Computes nothing: always -12321.
    double CalculateScalar() override;
};

// A standard class whose temperature derivatives follow the HOB alpha; a
// package without that alpha fails to bind it.
template <class Base>
class HOBAlphaVariant
    : public tov::BuiltOn<Base, &kPengRobinsonFamily, tov::ClassNameArg("TovStdPengRobinsonHOBAlpha")> {
    using Built = tov::BuiltOn<Base, &kPengRobinsonFamily, tov::ClassNameArg("TovStdPengRobinsonHOBAlpha")>;

public:
    using Built::Built;
    void Bind() override
    {
        if (this->bound_ != 0) return;
        tov::RequirePropertyByName(this->package_, this->Name(), "TovStdPengRobinsonHOBAlpha");
        Base::Bind();
    }
};

// ln phi of the standard evaluation; d ln phi/dT through the HOB alpha.
class TovStdPengRobinsonHOBLnFugCoef : public HOBAlphaVariant<CubicLnFugCoef> {
public:
    using HOBAlphaVariant::HOBAlphaVariant;
};

class TovStdPengRobinsonHOBLnFug
    : public tov::BuiltOn<CubicLnFug, &kPengRobinsonFamily, tov::ClassNameArg("TovStdPengRobinsonHOBLnFugCoef"),
                          tov::ClassNameArg("TovStdPengRobinsonHOBAlpha")> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonHOBLnActCoef
    : public tov::BuiltOn<CubicLnActCoef, tov::ClassNameArg("TovStdPengRobinsonHOBLnFugCoef")> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonHOBLnStdStateFug
    : public tov::BuiltOn<CubicLnStdStateFug, tov::ClassNameArg("TovStdPengRobinsonHOBLnFug")> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonHOBThermal : public HOBAlphaVariant<CubicThermal> {
public:
    using HOBAlphaVariant::HOBAlphaVariant;
};

template <int K>
using TovStdPengRobinsonHOBThermalReader =
    tov::BuiltOn<CubicThermalReader<K>, tov::ClassNameArg("TovStdPengRobinsonHOBThermal")>;
class TovStdPengRobinsonHOBEnthalpy : public TovStdPengRobinsonHOBThermalReader<TovStdPengRobinsonThermal::kEnthalpy> {
public:
    using BuiltOn::BuiltOn;
};
class TovStdPengRobinsonHOBEntropy : public TovStdPengRobinsonHOBThermalReader<TovStdPengRobinsonThermal::kEntropy> {
public:
    using BuiltOn::BuiltOn;
};
class TovStdPengRobinsonHOBCp : public TovStdPengRobinsonHOBThermalReader<TovStdPengRobinsonThermal::kCp> {
public:
    using BuiltOn::BuiltOn;
};
class TovStdPengRobinsonHOBCv : public TovStdPengRobinsonHOBThermalReader<TovStdPengRobinsonThermal::kCv> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonHOBVolume : public PengRobinsonTranslatedVolumeReader {
public:
    using PengRobinsonTranslatedVolumeReader::PengRobinsonTranslatedVolumeReader;
};
