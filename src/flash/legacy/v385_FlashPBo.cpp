/*
 * Turns a bubble- or dew-pressure request into a flash at given temperature and vapour fraction.
 * The base creates and owns the helper flash and passes preparation and settings on to it, so both
 * stay in step. RunAt checks the fluid, writes the fixed fraction into the vapour slot and lets
 * the helper solve.
 */
#include "flash/legacy/v385_FlashPBo.h"

#include "flash/FlashCatalogue.h"

v385_FlashTVo::v385_FlashTVo(const FlashCreationContext* context, const std::string& name)
    : v385_BasicFlashObject(context, name)
{
    // A null result is tolerated: the forwarding methods skip it and RunAt returns
    // kFlashHelperMissing.
    helper_ = CreateFlashById(kTVClassId, this);
}

v385_FlashTVo::~v385_FlashTVo() { delete helper_; }

int v385_FlashTVo::Prepare(FlashPkgAccess* access)
{
    const int result = v385_BasicFlashObject::Prepare(access);
    if (helper_ != nullptr) helper_->Prepare(access);
    return result;
}

void v385_FlashTVo::CopySettingsTo(const FlashSettings& source)
{
    v385_BasicFlashObject::CopySettingsTo(source);
    if (helper_ != nullptr) helper_->CopySettingsTo(source);
}

void v385_FlashTVo::LetSettingInInnerFlashes(int id, double value)
{
    v385_BasicFlashObject::LetSettingInInnerFlashes(id, value);
    if (helper_ != nullptr) helper_->LetSettingFrom(id, value, settings_);
}

int v385_FlashTVo::RunAt(FlashFluid& fluid, int initFlag, double vapourFraction)
{
    RecordSpecs(fluid);
    if (helper_ == nullptr) return kFlashHelperMissing;
    const int code = CheckFluid(fluid, 0, 1, 0, 0);
    returnCode_ = code;
    if (code != kFlashOk) return code;
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    if (vapour == nullptr) {
        returnCode_ = kFlashInconsistent;
        return returnCode_;
    }
    // Must precede the helper call, which takes this fraction as its specification.
    vapour->SetFraction(vapourFraction);
    vapour->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    return helper_->Flash(fluid, initFlag);
}

TOV_REGISTER_FLASH_CLASS(v385_FlashPBo, v385_FlashPBo::kClassId);
TOV_REGISTER_FLASH_CLASS(v385_FlashPDo, v385_FlashPDo::kClassId);
