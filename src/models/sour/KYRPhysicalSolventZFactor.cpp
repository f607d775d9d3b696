/*
 * Defines the family descriptor that the physical-solvent classes hand to their cubic bases, and
 * the Z factor that feeds its pair estimate. The descriptor holds a callback: given a Z factor and
 * two compound indexes, it gathers each compound's data through KijCompound and lets
 * EstimateKijPhysicalSolvent fill three coefficients and a method name.
 */
#include "models/sour/KYRPhysicalSolventZFactor.h"

#include "models/sour/KYRPhysicalSolventLnFug.h"
#include "properties/framework/CObjectFactory.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The cast down is unchecked, so this callback may only run for a Z factor that really is a
// KYRPhysicalSolventZFactor; another class using this descriptor for its pair estimates would
// break that.
void EstimatePhysicalSolventPair(const CubicZFactor& z, int i, int j, double k[3], std::string& method)
{
    const auto& own = static_cast<const KYRPhysicalSolventZFactor&>(z);
    EstimateKijPhysicalSolvent(own.KijCompound(i), own.KijCompound(j), k[0], k[1], k[2], method);
}

}  // namespace

// The alpha is its own class (on the family's alpha descriptor).
constinit const CubicFamilySpec kPhysicalSolventFamily = [] {
    // Starts from the Peng-Robinson descriptor and changes only the fields set here. Because the
    // result is constinit, each step must stay computable at compile time, and other files can use
    // it during their own static initialisation.
    CubicFamilySpec s = tov::PengRobinsonSpec("KYRPhysicalSolvent");
    s.alphaForm = CubicAlphaForm::kFamilyOwn;
    s.pairDefaults = CubicPairDefaults::kFamilyEstimate;
    s.pairEstimate = &EstimatePhysicalSolventPair;
    s.keepSumsOnMixedSymmetry = true;
    s.kijDividesByT = true;
    s.cappedDPdV = true;
    s.ownDepartureRounding = true;
    s.unscaledDepartures = true;
    s.lnPhiClampStart = 145.0;
    s.lnPhiClampLimit = 150.0;
    s.lnPhiSumLast = true;
    s.lnPhiPairSlopeSums = true;
    s.lnPhiMemory = false;
    return s;
}();

KYRPhysicalSolventZFactor::KYRPhysicalSolventZFactor(TOVPropertyPackage* package, const std::string& name)
    : CubicZFactor(package, name, kPhysicalSolventFamily)
{
}

PhysicalSolventKijCompound KYRPhysicalSolventZFactor::KijCompound(int c) const
{
    PhysicalSolventKijCompound k;
    k.family = Text(c, kFamilyRow);
    k.cas = Text(c, kCasRow);
    k.density = Constant(c, kDensityRow);
    k.boilingPoint = Constant(c, kTbRow);
    k.molecularWeight = Constant(c, kMwRow);
    k.criticalVolume = Constant(c, kVcRow);
    k.acentric = Constant(c, kOmegaRow);
    k.criticalT = Constant(c, kTcRow);
    return k;
}
