#pragma once
// The built-in Peng-Robinson package with compounds of the generated
// database, bound to a flash package access, and a fluid for PT flashes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compounds/KYRDataManager.h"
#include "compounds/KYRIndexedDatabase.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVPureComponentEstimator.h"
#include "flash/BasicFlashObject.h"
#include "flash/FlashFluid.h"
#include "foundation/PkgPreferences.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PackageDefinitionReader.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace flashtest {

// The light gas that several flash suites build their Peng-Robinson system of.
inline const std::vector<std::string> kLightAlkanes = {"Methane", "Ethane", "Propane", "n-Butane"};

class PrSystem {
public:
    // folder: where the database files sit beside the library; packageName:
    // a built-in package of the Peng-Robinson families.
    // estimate: new compounds go through the package's estimator, as the
    // interface adds them.
    PrSystem(const std::string& folder, const std::vector<std::string>& names,
             const std::string& packageName = "Peng-Robinson", bool estimate = false)
    {
        ResetPreferencesForTesting();
        LoadPreferences();
        SetPrfDBPath(folder);
        ok = KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager);
        manager.SetRecordKind("ReaderFormat");
        manager.SetKeyed(true);
        ok = ok && ProcessXMLFile(manager, folder + "/ReaderFormat.bin");
        ok = ok && KYRDataManager::LoadIndexedDatabase(BuildDatabaseKey(), manager, folder + "/kyrpure");
        try {
            SetupPropertyPackage(package, packageName, 0);
        } catch (const std::exception& e) {
            ok = false;
            setupError = e.what();
            ResetPreferencesForTesting();
            return;
        }
        package.CreatePkgConfigs(GetGlobalPkgConfig(0), GetGlobalPkgConfig(2));
        for (const std::string& name : names) {
            const int32_t record = manager.FindCompound(name);
            if (record < 0) {
                ok = false;
                continue;
            }
            TOVPureComponent* c = package.NewCompound();
            for (int k = 0; k < c->StringCount(); ++k)
                c->SetStringValue(k, manager.GetCompoundString(c->StringPropertyAt(k).name, record));
            for (int k = 0; k < c->LongCount(); ++k)
                c->SetLongValue(k, manager.GetCompoundLong(c->LongPropertyAt(k).name, record));
            for (int k = 0; k < c->DoubleCount(); ++k)
                c->SetDoubleValue(k, manager.GetCompoundDouble(c->DoublePropertyAt(k).name, record));
            c->UpdateLimits();
            if (TOVPureComponentEstimator* estimator = estimate ? package.GetEstimator() : nullptr)
                estimator->EstimateMissingProperties(*c, package.GetPropertyPackageName());
            package.AddCompound(package.GetCompoundCount() - 1);
        }
        access.Init(&package);
        ResetPreferencesForTesting();
    }

    int CompoundCount() const { return package.GetCompoundCount(); }

    // An owning fluid (vapour and liquids slots) with the feed at P, T, z.
    std::unique_ptr<FlashFluid> Fluid(int liquids, double P, double T, const std::vector<double>& z) const
    {
        auto fluid = std::make_unique<FlashFluid>(liquids, 0, static_cast<int>(z.size()));
        FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
        feed->SetPressure(P);
        feed->SetTemperature(T);
        feed->Composition() = z;
        return fluid;
    }

    bool ok = false;
    std::string setupError;
    KYRDataManager manager;
    TOVPropertyPackage package;
    FlashPkgAccess access;
};

// The package's ln fugacity coefficients at (T, P, x) in the given phase type.
inline std::vector<double> PhaseLnPhi(TOVPropertyPackage& package, int phase, double T, double P,
                                      const std::vector<double>& x)
{
    package.SetTemperature(T);
    package.SetPressure(P);
    package.SetComposition(x.data());
    package.SetPhaseType(phase);
    const double* v = package.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
    return std::vector<double>(v, v + x.size());
}

// Fraction-weighted value of a standard id over the fluid's present phases
// (slot 2 on), each evaluated by the package at its own state.
inline double MixtureValue(FlashPkgAccess& access, const FlashFluid& fluid, int id)
{
    double sum = 0.0;
    for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot) {
        FlashPhase* p = fluid.Phase(slot);
        if (p == nullptr || !(p->Fraction() > 0.0)) continue;
        int index = -1;
        sum += p->Fraction() * EvaluatePhaseProperty(p->PhaseType(), p->Configuration(), nullptr, p->Pressure(),
                                                     p->Temperature(), id, p->CompositionData(), index, access);
    }
    return sum;
}

// Largest difference of ln f_i over the fluid's present phases (slot 2 on,
// the vapour slot as a vapour, the others as liquids), each at its own state;
// present receives how many phases took part.
inline double FugacitySpread(FlashPkgAccess& access, int n, const FlashFluid& fluid, int& present)
{
    std::vector<double> lo(static_cast<size_t>(n), 1e300), hi(static_cast<size_t>(n), -1e300);
    present = 0;
    for (int s = FlashFluid::kVapour; s < fluid.PhaseCount(); ++s) {
        const FlashPhase* phase = fluid.Phase(s);
        if (phase == nullptr || !(phase->Fraction() > 0.0)) continue;
        ++present;
        const int type = s == FlashFluid::kVapour ? 0 : 1;
        const double* lnPhi =
            access.CalcLnFugCoef(type, nullptr, phase->Pressure(), phase->Temperature(), 0, phase->CompositionData());
        for (int i = 0; i < n; ++i) {
            const double f = lnPhi[i] + std::log(phase->Composition()[static_cast<size_t>(i)]);
            lo[static_cast<size_t>(i)] = std::min(lo[static_cast<size_t>(i)], f);
            hi[static_cast<size_t>(i)] = std::max(hi[static_cast<size_t>(i)], f);
        }
    }
    double spread = 0.0;
    for (int i = 0; i < n; ++i) spread = std::max(spread, hi[static_cast<size_t>(i)] - lo[static_cast<size_t>(i)]);
    return spread;
}

}  // namespace flashtest
