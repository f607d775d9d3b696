#pragma once
// The command families of the special-properties dispatcher. Each writes
// the call's result, status and code (and leaves its message to the
// interface calls it makes); exceptions reach the dispatcher's guard.
#include "interface/special/SpecialCommandFrame.h"

namespace tovpkg::internal {
class CAPIInstance;
}
using tovpkg::internal::CAPIInstance;

namespace tov::special {

// Property table over two independent variables, with host progress
// messages and the host's stop request.
void PropertyTableCommand(CAPIInstance& api, SpecialCall& call);

// Gas saturated with a component (relative: at a percentage of saturation).
void SaturationCommand(SpecialCall& call, bool relative);
void WaterDewPointCommand(SpecialCall& call);

// Gas composition from a measured mass density and molecular weight.
void GasCompositionCommand(CAPIInstance& api, SpecialCall& call, bool saturated);

// Which: 0 the point (pressure, temperature), 1 the temperature, 2 the pressure.
void CriticalPointCommand(SpecialCall& call, int which);
void MechanicalCriticalCommand(SpecialCall& call, int which);
void EnthalpyOfVaporisationCommand(SpecialCall& call, bool constantPressure);
void GasOilRatioCommand(CAPIInstance& api, SpecialCall& call);
// A value of the feed read by property id: heating values (perMass divides by
// the molecular weight), Wobbe indices, octane numbers.
void FeedValueCommand(SpecialCall& call, long id, bool perMass, bool undefinedIsError);
void PseudocriticalCommand(SpecialCall& call, long id);
void JouleThomsonCommand(SpecialCall& call);
void LiquidViscosityCommand(CAPIInstance& api, SpecialCall& call);
// readInputs false: the bare "ph" word, at the feed's own state.
void PhCommand(SpecialCall& call, bool readInputs);

// Petroleum test methods on the feed.
void CetaneNumberCommand(CAPIInstance& api, SpecialCall& call);
void FlashPointCommand(CAPIInstance& api, SpecialCall& call);
void PourPointCommand(SpecialCall& call);
void PnaCommand(CAPIInstance& api, SpecialCall& call);
// d323 false: the D-1267 procedure.
void ReidVapourPressureCommand(CAPIInstance& api, SpecialCall& call, bool d323);
void H2SKValueCommand(SpecialCall& call);
void WhitsonGammaCommand(SpecialCall& call);

// The hydrate family of keyword (its table word).
void HydrateCommand(CAPIInstance& api, SpecialCall& call, const char* keyword);

// Solid freezing points (kind 0 sulfur, 1 CO2 with which, 2 the CO2
// freezing temperature) and their curves over a pressure range.
void FreezingPointCommand(CAPIInstance& api, SpecialCall& call, long kind, long which);
void FreezingCurveCommand(CAPIInstance& api, SpecialCall& call, long kind, long which);

// boilingcurve, cuttemperature, gaptemperature, boilingcurvewithbounds.
void DistillationCommand(CAPIInstance& api, SpecialCall& call);

}  // namespace tov::special
