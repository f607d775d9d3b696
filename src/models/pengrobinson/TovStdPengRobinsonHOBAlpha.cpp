/*
 * Holds the coefficients of a second Peng-Robinson alpha and registers the classes built on it. A
 * static family spec joins the variant's slope rule and fitted rows to the standard spec, and the
 * alpha object is constructed on it. The ln phi and thermal classes require that alpha by name
 * when they bind. The stable-phase class finds carbon dioxide but gives no decision.
 */
#include "models/pengrobinson/TovStdPengRobinsonHOBAlpha.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonHOBAlpha, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBChooseStablePhase, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBThermal, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

const CubicMRule kHobMRule{{0.388187, 1.56132, -0.29014, 0.0617513}, 1e300, {}};

// Hydrogen and helium stay on the polynomial above Tc.
const CubicSpecialAlpha kHobSpecialRows[] = {
    {-1, 0.8893939, -0.1574192, 0.1101459, false, "7732-18-5"},
    {-1, 0.323053, 0.05634043, 0.003559761, true, "1333-74-0"},
    {-1, 0.2509708, 0.017996, -0.002208705, true, "7440-59-7"},
    {-1, 0.741957, 0.0218228, -0.0906792, false, "7664-41-7"},
    {-1, 1.25005, -0.583642, 0.421079, false, "67-56-1"},
    {-1, 2.78284, -7.07346, 9.93756, false, "107-21-1"},
    {-1, 1.23006, 0.0868052, 0.269182, false, "111-46-6"},
    {-1, 2.84579, -4.77845, 3.78355, false, "112-27-6"},
    {-1, 1.0, 0.0, 0.0, false, "57-13-6"},
    {-1, 1.3193861849241808, -2.9473658646890932, 3.330680928226332, false, "7664-39-3"},
};
// The 10 is the number of rows above and has to change with them.
const CubicSpecialAlphaTable kHobSpecialAlphas{kHobSpecialRows, 10};

// Constant initialisation makes the spec ready before any dynamic initialiser runs, so the lambda
// may use constant expressions only. The rule and the table are held by pointer and therefore need
// static storage.
constinit const CubicFamilySpec kHobAlphaFamily = [] {
    CubicFamilySpec s = tov::PengRobinsonSpec("TovStdPengRobinsonHOB");
    s.mRule = &kHobMRule;
    s.specials = &kHobSpecialAlphas;
    return s;
}();

}  // namespace

// --- alpha ------------------------------------------------------------------

// The shared "PengRobinson_fw" takes this object's m: standing after the
// standard alpha, it is the value both read.
TovStdPengRobinsonHOBAlpha::TovStdPengRobinsonHOBAlpha(TOVPropertyPackage* package, const std::string& name)
    : CubicAlpha(package, name, kHobAlphaFamily)
{
}

// Static, so the slope can be had without an alpha object; it is the same rule that the family
// spec points to.
double TovStdPengRobinsonHOBAlpha::M(double omega) { return kHobMRule(omega); }

// --- stable phase (decides nothing) ------------------------------------------

void TovStdPengRobinsonHOBChooseStablePhase::Bind()
{
    if (bound_ != 0) return;
    // The CAS row comes first: FindCompounds hands it to FindCO2Index, which finds nothing without
    // it.
    BindCO2();
    Refresh();
    bound_ = 1;
}

// CO2Index() still answers on this class, although the decision does not.
double TovStdPengRobinsonHOBChooseStablePhase::CalculateScalar() { return scalarResult_ = kUndefinedValue; }
