#pragma once
// The simple two-phase flash a fluid container keeps bound to its package:
// its working record (settings and seven per-compound work arrays, sized at
// each attach) and the flash object's copies of package values it reads.
#include <cstdint>
#include <memory>
#include <string>

class TOVPropertyPackage;
class TovThermoContainer;

class Simple2PhaseSolver {
public:
    static constexpr int kWorkArrayCount = 7;

    Simple2PhaseSolver() = default;
    ~Simple2PhaseSolver();
    Simple2PhaseSolver(const Simple2PhaseSolver&) = delete;
    Simple2PhaseSolver& operator=(const Simple2PhaseSolver&) = delete;

    // Attaches the package: clears the ready flag and replaces the seven work
    // arrays by arrays of the package's compound count (contents undefined).
    // The settings, the last result and the name stay.
    void SetPackage(TOVPropertyPackage* package);

    // Null until the first attach.
    const double* WorkArray(int k) const { return k >= 0 && k < kWorkArrayCount ? work_[k].get() : nullptr; }
    int WorkLength() const { return workLength_; }
    TOVPropertyPackage* Package() const { return package_; }

    uint8_t ready = 0;
    double tolerance = 1e-8;
    int32_t iterationLimit = 1000;
    double damping = 0.5;
    double lastResult = -12321.0;
    std::string name;

private:
    std::unique_ptr<double[]> work_[kWorkArrayCount];
    int workLength_ = 0;
    TOVPropertyPackage* package_ = nullptr;  // not owned
};

class TovSimple2PhaseFlash {
public:
    static constexpr int kPropertyCount = 4;
    static constexpr int kSettingCount = 4;

    explicit TovSimple2PhaseFlash(TovThermoContainer* container) : container_(container) {}
    virtual ~TovSimple2PhaseFlash() = default;

    // Attaches the working record, then takes the package, the rows of
    // "CriticalTemperature" and "CriticalPressure" of its compound template
    // (-12321 when absent), its property indexes of the standard properties
    // LnFugacityCoefficient, Enthalpy, MassDensity and MolecularWeight, and
    // its integer settings 19, 18, 17 and 16, in these orders.
    void SetPackage(TOVPropertyPackage* package);

    const Simple2PhaseSolver& Solver() const { return solver_; }
    TOVPropertyPackage* Package() const { return package_; }
    TovThermoContainer* Container() const { return container_; }
    int CriticalTemperatureRow() const { return criticalTemperatureRow_; }
    int CriticalPressureRow() const { return criticalPressureRow_; }
    int PropertyIndex(int k) const { return k >= 0 && k < kPropertyCount ? properties_[k] : -12321; }
    int Setting(int k) const { return k >= 0 && k < kSettingCount ? settings_[k] : 0; }

private:
    TovThermoContainer* container_;
    TOVPropertyPackage* package_ = nullptr;
    Simple2PhaseSolver solver_;
    int criticalTemperatureRow_ = -12321;
    int criticalPressureRow_ = -12321;
    int properties_[kPropertyCount] = {-12321, -12321, -12321, -12321};
    int settings_[kSettingCount] = {0, 0, 0, 0};
};
