#pragma once
// The command families of the special-properties dispatcher. Each writes
// the call's result, status and code (and leaves its message to the
// interface calls it makes); exceptions reach the dispatcher's guard.
#include "interface/special/SpecialCommandFrame.h"

class CAPIInstance;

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

}  // namespace tov::special
