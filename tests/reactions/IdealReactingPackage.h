#pragma once
// An ideal-solution liquid over an ideal gas, read from a definition text of
// the library's own classes, for the reaction and reactive-flash tests.
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "compounds/TOVPureComponent.h"
#include "foundation/WordReader.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace reacttest {

// An ideal-solution liquid over an ideal gas, assembled from the library's
// classes, with a reactor and its reaction block appended (none when block is empty).
inline std::string PackageText(const std::string& reactor, const std::string& block)
{
    return R"(DataSource ReactorTest
PropertyPackageName ReactorTest
BeginComponentMapping
  DataSource kyrpure
  BeginStringVariable
    Name CASN ChemicalFamily
  EndStringVariable
  BeginDoubleVariable
    CriticalTemperature CriticalPressure AcentricFactor
    Antoine5LogA Antoine5LogB Antoine5LogC Antoine5LogD Antoine5LogE Antoine5LogTmin Antoine5LogTmax
    Antoine5LogAExtrapMin Antoine5LogBExtrapMin Antoine5LogAExtrapMax Antoine5LogBExtrapMax
  EndDoubleVariable
EndComponentMapping
BeginPropertyMapping
  TovLnAntoine5VapourPressure
  TovIdealGasLnFugacity
  TovIdealGasLnFugacityCoefficient
  TovIdealGammaLnFugCoef
  TovIdealGammaLnFug
  TovLnNoPoynting
  TovStandardStateLnSatFugacity
  TovStandardStateLnFugacity
  TovHeterogeneousLnFugacity
    BeginPhaseConnection Vapour TovIdealGasLnFugacity Liquid TovIdealGammaLnFug EndPhaseConnection
  TovHeterogeneousLnFugacityCoefficient
    BeginPhaseConnection Vapour TovIdealGasLnFugacityCoefficient Liquid TovIdealGammaLnFugCoef EndPhaseConnection
  TovHeterogeneousLnActivityCoefficient
  )" + reactor + R"(
EndPropertyMapping
BeginStdPropertyAssociation
  TovLnFugacity TovHeterogeneousLnFugacity
  TovLnFugacityCoefficient TovHeterogeneousLnFugacityCoefficient
  TovLnActivityCoefficient TovHeterogeneousLnActivityCoefficient
  TovLnStandardStateFugacity TovStandardStateLnFugacity
  TovLnSatFugacity TovStandardStateLnSatFugacity
  TovLnPoynting TovLnNoPoynting
  TovLnVaporPressure TovLnAntoine5VapourPressure
EndStdPropertyAssociation
)" + (block.empty() ? std::string() : "BeginReactionDefinition " + block + "\n") + "END\n";
}

// 2 A = B with ln K = 300/T + 0.5.
inline const char* const kDimerBlock = "Reactor REACTOR CoeffCount 4 Rxn 0 300 0 0 0.5 A -2 B 1 EndReactionDefinition";

inline void Read(TOVPropertyPackage& package, const std::string& text)
{
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    package.TOVReadPropertyPackage(reader, 0);
    package.InitializePropertyPackage();
}

// family "TOV1" makes an inert solid.
inline void AddCompound(TOVPropertyPackage& package, const char* name, const char* cas, double A,
                        const char* family = "")
{
    TOVPureComponent* c = package.NewCompound();
    c->SetStringValueByName("Name", name);
    c->SetStringValueByName("CASN", cas);
    c->SetStringValueByName("ChemicalFamily", family);
    c->SetDoubleValueByName("CriticalTemperature", 650.0);
    // A critical pressure that puts the flashes' Wilson start on the Antoine
    // curve at 350 K.
    c->SetDoubleValueByName("CriticalPressure", std::exp(A - 1500.0 / 350.0 - 5.42 * (1.0 - 650.0 / 350.0)));
    c->SetDoubleValueByName("AcentricFactor", 0.0);
    for (const auto& [key, value] : {std::pair<const char*, double>{"Antoine5LogA", A}, {"Antoine5LogB", -1500.0},
                                     {"Antoine5LogC", 0.0}, {"Antoine5LogD", 0.0}, {"Antoine5LogE", 0.0},
                                     {"Antoine5LogTmin", 200.0}, {"Antoine5LogTmax", 600.0}})
        c->SetDoubleValueByName(key, value);
    package.AddCompound(package.GetCompoundCount() - 1);
}

}  // namespace reacttest
