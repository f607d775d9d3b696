#pragma once
// Simulated annealing with the downhill simplex: the simplex moves under
// thermal fluctuations of a temperature that follows one of three
// schedules, and the best point ever met is the result. The random sequence
// restarts at every set-up, so equal problems give equal results.
#include <cstdint>
#include <vector>

#include "foundation/numerics/KYROptimizer.h"

class SAOptimizer : public KYROptimizer {
public:
    // Cooling schedules (SetOption).
    enum Schedule : int { kGeometric = 0, kPowerLaw = 1, kAdaptive = 2 };

    SAOptimizer();
    // The table defaults and the overall budget 65536.
    void SetDefaults() override;
    ~SAOptimizer() override;
    // True when the last stage met its tolerance test.
    bool Run() override;
    void SetOption(int k) override { schedule_ = k; }
    void CountPoints() override;
    void Prepare() override;

    // Settings.
    void SetTemperatureScale(double t0) { temperatureScale_ = t0; }
    void SetInitialTemperatureMode(int mode) { initialTemperatureMode_ = mode; }
    void SetRestartEachStage(bool restart) { restartEachStage_ = restart; }
    void SetStageIterations(int budget) { stageIterations_ = budget; }
    void SetFinalIterations(int budget) { finalIterations_ = budget; }
    void SetCoolingFactor(double factor) { coolingFactor_ = factor; }
    void SetFinalFactor(double factor) { finalFactor_ = factor; }
    void SetExponent(int exponent) { exponent_ = exponent; }
    void SetGapFactor(double factor) { gapFactor_ = factor; }
    void SetDecay(double decay) { decay_ = decay; }
    int GetSchedule() const { return schedule_; }

    // What the last run did: the stages run and the temperature of each.
    const std::vector<double>& StageTemperatures() const { return stageTemperatures_; }

private:
    bool RunStage(double temperature);
    double Move(int highest, double factor, double& yHigh);
    void Restart();
    double Fluctuation();

    int schedule_ = kGeometric;
    int32_t seed_ = -1;
    double negTemperature_ = 0.0;
    int stageBudget_ = 0;
    int finalIterations_ = 65536;
    int stageIterations_ = 1024;
    std::vector<double> bestPoint_;
    double temperatureScale_ = 1.0;
    double temperature_ = 0.0;
    int initialTemperatureMode_ = 2;
    bool restartEachStage_ = false;
    double coolingFactor_ = 0.3;
    double finalFactor_ = 1.0;
    int exponent_ = 2;
    double gapFactor_ = 1.0;
    double decay_ = 0.75;
    std::vector<double> sum_;
    std::vector<double> trial_;
    std::vector<double> stageTemperatures_;
};
