#pragma once
// The Peng-Robinson variant for heavy oils and bitumens: a second alpha
// function (its own m(omega) and fitted coefficients of ten light and polar
// compounds) drives every temperature derivative of the variant's classes,
// while ln phi and Z keep the standard alpha. The molar volume is the
// translated one.
#include <string>

#include "models/cubic/CubicAlpha.h"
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

// ln phi of the standard evaluation; d ln phi/dT through the HOB alpha.
class TovStdPengRobinsonHOBLnFugCoef : public TovStdPengRobinsonLnFugCoef {
public:
    TovStdPengRobinsonHOBLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
};

class TovStdPengRobinsonHOBLnFug : public CubicLnFug {
public:
    TovStdPengRobinsonHOBLnFug(TOVPropertyPackage* package, const std::string& name)
        : CubicLnFug(package, name, kPengRobinsonFamily, "TovStdPengRobinsonHOBLnFugCoef", "TovStdPengRobinsonHOBAlpha")
    {
    }
};

class TovStdPengRobinsonHOBLnActCoef : public CubicLnActCoef {
public:
    TovStdPengRobinsonHOBLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : CubicLnActCoef(package, name, "TovStdPengRobinsonHOBLnFugCoef")
    {
    }
};

class TovStdPengRobinsonHOBLnStdStateFug : public CubicLnStdStateFug {
public:
    TovStdPengRobinsonHOBLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : CubicLnStdStateFug(package, name, "TovStdPengRobinsonHOBLnFug")
    {
    }
};

class TovStdPengRobinsonHOBThermal : public TovStdPengRobinsonThermal {
public:
    TovStdPengRobinsonHOBThermal(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
};

template <int K>
class TovStdPengRobinsonHOBThermalReader : public CubicThermalReader<K> {
public:
    TovStdPengRobinsonHOBThermalReader(TOVPropertyPackage* package, const std::string& name)
        : CubicThermalReader<K>(package, name, std::string("TovStdPengRobinsonHOBThermal"))
    {
    }
};
class TovStdPengRobinsonHOBEnthalpy : public TovStdPengRobinsonHOBThermalReader<TovStdPengRobinsonThermal::kEnthalpy> {
public:
    using TovStdPengRobinsonHOBThermalReader::TovStdPengRobinsonHOBThermalReader;
};
class TovStdPengRobinsonHOBEntropy : public TovStdPengRobinsonHOBThermalReader<TovStdPengRobinsonThermal::kEntropy> {
public:
    using TovStdPengRobinsonHOBThermalReader::TovStdPengRobinsonHOBThermalReader;
};
class TovStdPengRobinsonHOBCp : public TovStdPengRobinsonHOBThermalReader<TovStdPengRobinsonThermal::kCp> {
public:
    using TovStdPengRobinsonHOBThermalReader::TovStdPengRobinsonHOBThermalReader;
};
class TovStdPengRobinsonHOBCv : public TovStdPengRobinsonHOBThermalReader<TovStdPengRobinsonThermal::kCv> {
public:
    using TovStdPengRobinsonHOBThermalReader::TovStdPengRobinsonHOBThermalReader;
};

class TovStdPengRobinsonHOBVolume : public PengRobinsonTranslatedVolumeReader {
public:
    using PengRobinsonTranslatedVolumeReader::PengRobinsonTranslatedVolumeReader;
};
