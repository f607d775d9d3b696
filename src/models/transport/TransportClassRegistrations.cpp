// Factory registrations of the transport property classes, so package
// definition texts can name them. The TRAPP and YS classes register with
// their own sources.
#include "models/transport/TovEmpirical1TConductivity.h"
#include "models/transport/TovEmpirical1TowerViscosity.h"
#include "models/transport/TovEmpirical1Viscosity.h"
#include "models/transport/TovEmpirical2TConductivity.h"
#include "models/transport/TovKinematicViscosity.h"
#include "models/transport/TovLohrenzViscosity.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

// Each class named here has to be declared by one of the headers above, so a new entry may need a
// new include as well.
TOV_REGISTER_CLASS(TovLohrenzViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaddenSurfaceTension, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovAPINonPolarTCond, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUnknownTowerViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
// TovSulfuric2TCond asks its package for a property by this same name, as a string, to serve phase
// index 0. The compiler does not tie the two together, so a rename has to be carried over by hand.
TOV_REGISTER_CLASS(TovEmpirical1TConductivity, TOVProperty, TOVPropertyPackage, 0, 0);
// TovSulfuric2Viscosity depends on this name in the same way.
TOV_REGISTER_CLASS(TovEmpirical1Viscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpirical1SurTen, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpirical1TowerViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpirical2TConductivity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpirical2Viscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovEmpirical2SurTen, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovKinematicViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
