/*
 * Registers the Huron-Vidal Z factor and its alpha function, and binds the Z factor to the alpha
 * and NRTL properties it depends on before the shared cubic binding runs.
 */
#include "models/pengrobinson/KYRPengRobinsonHVZFactor.h"

#include "models/pengrobinson/KYRNRTLHV.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPengRobinsonHVZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVAlpha, TOVProperty, TOVPropertyPackage, 0, 0);

void KYRPengRobinsonHVZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // Called only for its exception: a package without the alpha class fails here, by name.
    tov::RequirePropertyByName(package_, Name(), "KYRPengRobinsonHVAlpha");
    nrtl_ = dynamic_cast<KYRNRTLHV*>(tov::RequirePropertyByName(package_, Name(), "KYRNRTLHV"));
    CubicZFactor::Bind();
}
