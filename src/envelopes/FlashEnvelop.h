#pragma once
// The envelope flash (flash type 17): finds one point of the curve of
// constant vapour fraction with a saturation flash run as a helper and hands
// its K-values to the owned envelope tracer. A curve without a critical point
// is completed by the complementary curve (vapour fraction 1 - beta) when the
// package's ln phi is primary. The points stay in the tracer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "envelopes/PTEnvelop.h"
#include "flash/BasicFlashObject.h"

class FlashEnvelop : public BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30017;
    // Helper list positions, in order of creation.
    static constexpr int kBubbleTwoPhase = 3;  // flash type 20
    static constexpr int kBubble = 2;          // flash type 2
    static constexpr int kPressureFraction = 0;  // flash type 1
    static constexpr int kDew = 1;             // flash type 3
    static constexpr double kMinStartTemperature = 20.0;

    FlashEnvelop(const FlashCreationContext* context, const std::string& name);
    ~FlashEnvelop() override;

    int Flash(FlashFluid& fluid, int initFlags) override;
    int32_t GetClassId() override { return kClassId; }

    // One trace at depth 0 or 1 into tracer; 0, -5, -8 or -16.
    int TraceCurve(PTEnvelop& tracer, int depth, int initFlags, double beta);

    PTEnvelop& Tracer() { return *tracer_; }
    std::string GetStatusMessage() const { return tracer_->GetStatusMessage(); }
    BasicFlashObject* HelperFlash(int i) const { return helpers_[i]; }

private:
    FlashFluid* fluid_ = nullptr;
    BasicFlashObject* helpers_[4] = {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<PTEnvelop> tracer_;
    std::vector<double> kValues_;
};
