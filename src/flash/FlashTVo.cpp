/*
 * Finds a bubble or dew pressure by fixing the vapour fraction at 0 or 1 and letting a helper
 * flash solve the fluid at its given temperature.
 */
#include "flash/FlashTVo.h"

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"

FlashTVo::FlashTVo(const FlashCreationContext* context, const std::string& name) : BasicFlashObject(context, name)
{
    // A flash whose own name already occurs among its ancestors gets no helper; helper_ then stays
    // null and RunAt returns kFlashHelperMissing.
    if (NameInAncestors(GetOwnName()) == 0) helper_ = CreateHelperFlash(0, kHelperKind);
}

FlashTVo::~FlashTVo() = default;

int FlashTVo::SolveWithHelper(FlashFluid& fluid, int initFlag)
{
    helper_->Settings().integerA = Settings().integerA;
    return RunWithLentLogLevel(helper_, fluid, initFlag);
}

int FlashTVo::RunAt(FlashFluid& fluid, int initFlag, double vapourFraction)
{
    RecordSpecs(fluid);
    if (helper_ == nullptr) {
        returnCode_ = kFlashHelperMissing;
        return returnCode_;
    }
    // The pressure is the unknown: only the temperature is checked.
    int code = CheckFluid(fluid, 0, 1, 0, 1);
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    if (code == kFlashOk && vapour == nullptr) code = kFlashInconsistent;
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }
    // The fraction is written only after the checks have passed, and before the helper runs,
    // because the helper takes it as a specification.
    vapour->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    vapour->SetFraction(vapourFraction);
    returnCode_ = SolveWithHelper(fluid, initFlag);
    return returnCode_;
}

TOV_REGISTER_FLASH_CLASS(FlashPBo, FlashPBo::kClassId);
TOV_REGISTER_FLASH_CLASS(FlashPDo, FlashPDo::kClassId);
