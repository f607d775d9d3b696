#pragma once
// Model stand-ins for the bubble-temperature flashes of both generations:
// a two-phase bubble flash driven by a fixed sum and slope, a recording
// two-phase helper, and a three-phase bubble flash whose fugacities push
// the second liquid's share out of [0, 1].
#include <cmath>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"

namespace flashtest {

// Every point has the sum S and derivative D given; ln K changes with T as
// dlnK says. Records the temperatures it is evaluated at.
template <class Bubble>
class ModelBubbleFlash : public Bubble {
public:
    explicit ModelBubbleFlash(const char* name) : Bubble(nullptr, name) {}
    bool EvaluatePoint(double& S, double& D) override
    {
        temperatures.push_back(this->T_);
        for (int i = 0; i < this->n_; ++i) {
            this->cur_->Row(Bubble::kLnPhiL)[i] = 0.0;
            this->cur_->Row(Bubble::kLnPhiV)[i] = 0.0;
            this->cur_->Row(Bubble::kDlnK)[i] = dlnK;
            this->cur_->Row(Bubble::kK)[i] = 1.0;
        }
        S = sum;
        D = derivative;
        return true;
    }
    std::vector<double> temperatures;
    double sum = 0.5;
    double derivative = 0.005487;
    double dlnK = 0.0;
};

// A two-phase bubble flash that reports how it was called and answers
// with a fixed temperature and code.
class RecordingTB2 : public BasicFlashObject {
public:
    RecordingTB2() : BasicFlashObject(nullptr, "RecordingTB2") {}
    int Flash(FlashFluid& fluid, int initFlags) override
    {
        flags.push_back(initFlags);
        checks.push_back(Settings().myCheckStability);
        startTemperatures.push_back(fluid.Phase(FlashFluid::kFeed)->Temperature());
        fluid.Phase(FlashFluid::kFeed)->SetTemperature(temperature);
        return code;
    }
    std::vector<int> flags;
    std::vector<int> checks;
    std::vector<double> startTemperatures;
    int code = 0;
    double temperature = 321.0;
};

// A three-phase bubble flash whose two-phase helper records its calls.
template <class TB3>
class RecordingHelperTB3 : public TB3 {
public:
    explicit RecordingHelperTB3(const char* name = "FlashTB3") : TB3(nullptr, name)
    {
        this->DeleteHelpers();
        helper = new RecordingTB2();
        this->helpers_.assign(2, nullptr);
        this->helpers_[1] = helper;
    }
    void Bind(FlashFluid& fluid) { this->fluid_ = &fluid; }
    RecordingTB2* helper = nullptr;
};

// Model fugacities by slot: the second liquid holds every compound twice as
// well as the first and the liquids' ln phi rise with T, so each Newton step
// drives the first liquid's share below 0 or the second's above 1,
// whichever liquid is the reference.
template <class TB3>
class ClampingModelTB3 : public RecordingHelperTB3<TB3> {
public:
    using RecordingHelperTB3<TB3>::RecordingHelperTB3;
    // The fake package has no compounds: sized for the two of the test fluid.
    int Prepare(FlashPkgAccess* access) override
    {
        const int result = RecordingHelperTB3<TB3>::Prepare(access);
        this->n_ = 2;
        this->Allocate(this->n_);
        return result;
    }
    int evaluations = 0;

protected:
    bool EvaluatePhases() override
    {
        ++evaluations;
        for (int j = 0; j < TB3::kPhaseCapacity; ++j)
            for (int i = 0; i < this->n_; ++i) {
                this->work_.rows[2 * j][i] = j == 1 ? std::log(2.0) : 0.0;
                this->work_.rows[2 * j + 1][i] = j == 0 ? 0.0 : 0.01;
            }
        return true;
    }
};

}  // namespace flashtest
