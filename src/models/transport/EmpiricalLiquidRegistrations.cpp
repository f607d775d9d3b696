// Factory registrations of the empirical liquid-volume, vaporisation and
// residual-liquid classes. The gasification classes register with their own
// sources.
#include "models/transport/KYRSimpleExcessVolume.h"
#include "models/transport/TovBrelviOConnell.h"
#include "models/transport/TovEmpiricaldPdVt.h"
#include "models/transport/TovHougenWatsonSatLiq.h"
#include "models/transport/TovPitzerEnthalpyOfVapourization.h"
#include "models/transport/TovRackettIdealDensity.h"
#include "models/transport/TovRackettVolume.h"
#include "models/transport/TovSimpleLiquidVolume.h"
#include "models/transport/TovSimplePoynting.h"
#include "models/transport/TovYawsDHV.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

// The macro stands at namespace scope and takes the class itself, so the class must already be
// declared by one of the headers above. A new line here therefore needs its header included as
// well. No line refers to another.
TOV_REGISTER_CLASS(TovRackettZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovRackettVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSimpleExcessVolume, TOVProperty, TOVPropertyPackage, 0, 0);
// None of the four residual-liquid classes has a header of its own name in the include list; they
// arrive through the headers of other classes. Check for that before dropping an include that
// looks unrelated to this list.
TOV_REGISTER_CLASS(TovEmpiricalResidualLiquidEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpiricalResidualLiquidEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpiricalResidualLiquidCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpiricalResidualLiquidCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpiricaldPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
// The compressibility and the speed of sound likewise have no header under their own names.
TOV_REGISTER_CLASS(TovEmpiricalIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpiricalSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPitzerEnthalpyOfVapourization, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPitzerEntropyOfVapourization, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSimpleLiquidZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSimpleLiquidVolume, TOVProperty, TOVPropertyPackage, 0, 0);
// This group has enthalpy, entropy and Cp but no Cv line, unlike the Empirical and Yaws residual
// groups.
TOV_REGISTER_CLASS(TovHougenWatsonSatLiq, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHougenWatsonEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHougenWatsonEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHougenWatsonCp, TOVProperty, TOVPropertyPackage, 0, 0);
// Same four roles as the TovEmpiricalResidualLiquid group under another prefix, so the two sets
// stay distinct by class name.
TOV_REGISTER_CLASS(TovYawsResidualLiquidEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovYawsResidualLiquidEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovYawsResidualLiquidCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovYawsResidualLiquidCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSimplePoynting, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovYawsDHV, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovBrelviOConnell, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovRackettIdealDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovRackettIdealVolume, TOVProperty, TOVPropertyPackage, 0, 0);
// Carries the KYR prefix, as KYRSimpleExcessVolume does; the line takes the class name in full.
TOV_REGISTER_CLASS(KYRZFactorFromDensity, TOVProperty, TOVPropertyPackage, 0, 0);
