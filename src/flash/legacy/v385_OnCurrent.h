#pragma once
// The version-1 flashes that run on a current class's steps: a stability
// tester of their own generation with its own defaults, the generation's
// placement of an unstable phase, and the caller's settings record shared
// with the flash and its backup rather than copied.
#include <string>

#include "flash/legacy/v385_BasicFlashObject.h"

template <class Current>
class v385_OnCurrent : public Current {
public:
    v385_OnCurrent(const FlashCreationContext* context, const std::string& name) : Current(context, name)
    {
        v385_BasicFlashObject::KeepOwnTester(this->stability_);
    }
    // The argument is not used: the tester keeps its own defaults.
    void SetStabilitySettings(StabTestSettings*) override { v385_BasicFlashObject::KeepOwnTester(this->stability_); }
    void CopySettingsTo(const FlashSettings& source) override
    {
        this->ShareSettingsRecord(source);
        v385_BasicFlashObject::KeepOwnTester(this->stability_);
    }
    // The current steps test stability here. A caller that switched the
    // test off (stability mode 0) still gets stable untested.
    int IsStableFluid(FlashFluid& fluid, int& replace) override
    {
        if (this->StabilityMode() == 0) {
            this->newPhaseSlot_ = BasicFlashObject::kNoSlot;
            return BasicFlashObject::kNoSlot;
        }
        this->newPhaseSlot_ = v385_BasicFlashObject::PlaceByStability(*this, fluid, &replace);
        return this->newPhaseSlot_;
    }
};
