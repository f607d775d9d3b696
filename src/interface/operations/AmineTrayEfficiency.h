#pragma once
// Murphree vapour efficiencies of CO2 and H2S on the trays of an amine
// absorber or regenerator: a mass-transfer model with fixed amine rate
// factors, a film-theory coefficient for sulfolane and the vapour integrated
// over the clear liquid height. Everything comes from the caller's arrays;
// no property package is read.
#include <string>
#include <vector>

namespace tov {

// The caller's arrays of one tray-efficiency call (trays numbered from the
// top; rows are per tray, each of compoundCount values). The pass data may
// be null (the tray's diameter and weir length are used then).
struct TrayTowerArguments {
    const char* const* compoundIds = nullptr;
    char** trayMessages = nullptr;
    long messageLength = 0;
    long trayCount = 0;
    long compoundCount = 0;
    const long* trayActive = nullptr;
    const double* trayDiameter = nullptr;
    const double* weirLength = nullptr;
    const double* weirHeight = nullptr;
    const double* temperature = nullptr;
    const double* pressure = nullptr;
    const double* liquidFlow = nullptr;
    const double* vapourFlow = nullptr;
    const double* feedFlow = nullptr;
    const double* liquidDensity = nullptr;
    const double* vapourDensity = nullptr;
    const double* liquidMolarMass = nullptr;
    const double* vapourMolarMass = nullptr;
    const double* liquidViscosity = nullptr;
    const double* const* liquidFractions = nullptr;
    const double* const* vapourFractions = nullptr;
    const double* const* kValues = nullptr;
    const double* const* feedFractions = nullptr;
    double* const* efficiencies = nullptr;
    double h2sFactor = 1.0;
    double co2Factor = 1.0;
    const long* passCount = nullptr;
    const double* activeArea = nullptr;
    const double* downcomerArea = nullptr;
};

enum class TrayGas { kH2S, kCO2 };

// Overall transfer coefficient of the gas into sulfolane at T (K), P (kPa),
// superficial vapour velocity us (m/s) and clear liquid height hcl (m).
double SulfolaneTransferCoefficient(double T, double P, double us, double hcl, TrayGas gas);

// The "AutoCalc" tray loop: writes the CO2 and H2S efficiencies and the tray
// message of every active tray; a tray that fails a check keeps its
// efficiencies and says why in its message.
void AmineTrayLoop(const TrayTowerArguments& a);

}  // namespace tov
