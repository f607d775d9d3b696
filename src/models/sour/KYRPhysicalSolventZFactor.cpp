#include "models/sour/KYRPhysicalSolventZFactor.h"

#include "models/sour/KYRPhysicalSolventLnFug.h"
#include "properties/framework/CObjectFactory.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

void EstimatePhysicalSolventPair(const CubicZFactor& z, int i, int j, double k[3], std::string& method)
{
    const auto& own = static_cast<const KYRPhysicalSolventZFactor&>(z);
    EstimateKijPhysicalSolvent(own.KijCompound(i), own.KijCompound(j), k[0], k[1], k[2], method);
}

}  // namespace

const CubicFamilySpec kPhysicalSolventFamily{.prefix = "KYRPhysicalSolvent",
                                             .acRow = "PengRobinson_ac",
                                             .sqrtAcRow = "PengRobinson_sqrtac",
                                             .bRow = "PengRobinson_b",
                                             .fwRow = "PengRobinson_fw",
                                             .omegaA = 0.457235,
                                             .omegaB = 0.0777969,
                                             .u = 2.0,
                                             .w = -1.0,
                                             .workspaceModelCode = 3,
                                             .alphaForm = CubicAlphaForm::kFamilyOwn,
                                             .pairDefaults = CubicPairDefaults::kFamilyEstimate,
                                             .pairEstimate = &EstimatePhysicalSolventPair,
                                             .keepSumsOnMixedSymmetry = true,
                                             .kijDividesByT = true};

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
