// The property classes of the SRK, Redlich-Kwong, Kabadi-Danner-Twu,
// refinery SRK, Zudkevitch-Joffe SRK, extended SRK, predictive SRK and
// natural-gas-liquids Peng-Robinson families: one factory per class name,
// each building the shared class of models/cubic with its family.
#include <memory>
#include <new>
#include <vector>

#include "models/cubic/CubicAlpha.h"
#include "models/cubic/CubicFamilyVolumes.h"
#include "models/cubic/CubicLnFug.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/cubic/CubicMechanicalProperties.h"
#include "models/cubic/CubicThermal.h"
#include "models/cubic/CubicVolumetric.h"
#include "models/cubic/CubicZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

template <class T, const CubicFamilySpec* F>
void* CreateCubicClass(void* context, const std::string& name)
{
    TOVProperty* object = new (std::nothrow) T(static_cast<TOVPropertyPackage*>(context), name, *F);
    return static_cast<void*>(object);
}

enum FamilyExtras : unsigned {
    kMechanicalClasses = 1u,  // the mechanical critical point and its readers
    kStableDensityClass = 2u,
    kNoAlphaClass = 4u,            // sqrt(alpha) lives in a class of the family's own
    kTranslatedVolumeClass = 8u,
};

template <const CubicFamilySpec* F>
struct FamilyRegistration {
    FamilyRegistration(const char* prefix, unsigned extras)
    {
        const std::string p(prefix);
        // Registration order: the family's class table.
        Add(p + "ZFactor", &CreateCubicClass<CubicZFactor, F>);
        if ((extras & kNoAlphaClass) == 0) Add(p + "Alpha", &CreateCubicClass<CubicAlpha, F>);
        Add(p + "LnFugCoef", &CreateCubicClass<CubicLnFugCoef, F>);
        Add(p + "LnFug", &CreateCubicClass<CubicLnFug, F>);
        Add(p + "LnActCoef", &CreateCubicClass<CubicLnActCoef, F>);
        Add(p + "LnStdStateFug", &CreateCubicClass<CubicLnStdStateFug, F>);
        Add(p + "Volume", &CreateCubicClass<CubicVolume, F>);
        if ((extras & kTranslatedVolumeClass) != 0)
            Add(p + "TranslatedVolume", &CreateCubicClass<CubicTranslatedVolume, F>);
        Add(p + "Thermal", &CreateCubicClass<CubicThermal, F>);
        Add(p + "Enthalpy", &CreateCubicClass<CubicThermalReader<CubicThermal::kEnthalpy>, F>);
        Add(p + "Entropy", &CreateCubicClass<CubicThermalReader<CubicThermal::kEntropy>, F>);
        Add(p + "Cp", &CreateCubicClass<CubicThermalReader<CubicThermal::kCp>, F>);
        Add(p + "Cv", &CreateCubicClass<CubicThermalReader<CubicThermal::kCv>, F>);
        Add(p + "dPdVt", &CreateCubicClass<CubicdPdVt, F>);
        Add(p + "IsothermalCompressibility", &CreateCubicClass<CubicIsothermalCompressibility, F>);
        Add(p + "SpeedOfSound", &CreateCubicClass<CubicSpeedOfSound, F>);
        Add(p + "dVdTp", &CreateCubicClass<CubicdVdTp, F>);
        Add(p + "PhaseId", &CreateCubicClass<CubicPhaseId, F>);
        if ((extras & kStableDensityClass) != 0) Add(p + "StableDensity", &CreateCubicClass<CubicStableDensity, F>);
        if ((extras & kMechanicalClasses) == 0) return;
        Add(p + "MechanicalProperties", &CreateCubicClass<CubicMechanicalProperties, F>);
        Add(p + "MechanicalPc", &CreateCubicClass<CubicMechanicalReader<CubicMechanicalProperties::kMecPc>, F>);
        Add(p + "MechanicalVc", &CreateCubicClass<CubicMechanicalReader<CubicMechanicalProperties::kMecVc>, F>);
        Add(p + "MechanicalTc", &CreateCubicClass<CubicMechanicalReader<CubicMechanicalProperties::kMecTc>, F>);
        Add(p + "MechanicalLnFugCoefc", &CreateCubicClass<CubicMechanicalLnFugCoefc, F>);
    }
    // Held here like any static factory: this object is built after the
    // registry, so it lets its factories go before the registry ends.
    void Add(const std::string& name, ObjectCreateFunction create)
    {
        factories_.push_back(std::make_unique<CObjectFactory>(name, create, 0, 0, 1));
    }
    std::vector<std::unique_ptr<CObjectFactory>> factories_;
};

const FamilyRegistration<&kSrkFamily> gSrkClasses("TovStdSRK", kMechanicalClasses);
const FamilyRegistration<&kRedlichKwongFamily> gRedlichKwongClasses("TovRK", kMechanicalClasses);
const FamilyRegistration<&kKabadiDannerTwuFamily> gKabadiDannerTwuClasses("TovStdKabadiDannerTwu",
                                                                           kMechanicalClasses);
const FamilyRegistration<&kApiSrkFamily> gApiSrkClasses("TovAPISRK", 0u);
const FamilyRegistration<&kZudkevitchJoffeSrkFamily> gZudkevitchJoffeSrkClasses("TovZSRK", 0u);
const FamilyRegistration<&kExtendedSrkFamily> gExtendedSrkClasses("KYRESRK", 0u);
// The predictive SRK's a and b classes register themselves (TovStdPSRKMixture.cpp).
const FamilyRegistration<&kPredictiveSrkFamily> gPredictiveSrkClasses("TovStdPSRK",
                                                                       kNoAlphaClass | kTranslatedVolumeClass);
const FamilyRegistration<&kGpaPengRobinsonFamily> gGpaPengRobinsonClasses("TovGPAPengRobinson",
                                                                           kStableDensityClass);

}  // namespace
