#pragma once
// Packages and fluids for the stability-test and bookkeeping tests.
//
// ConstantPackage: ln phi is a constant per compound and root, so the
// tangent-plane iteration lands on W_i = x_i exp(ref_i - trial_i) in one
// step and a test can set the sum of W exactly. MethaneHeptane: a
// Peng-Robinson package with real compound data.
#include <cmath>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"
#include "models/pengrobinson/PengRobinsonTestSupport.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace stabtest {

constexpr int kStdLnFugCoef = 4;
constexpr int kStdZFactor = 1;

class RootConstantLnPhi : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override { bound_ = 1; }
    double* CalculateVector() override
    {
        ++evaluations;
        const bool vapourRoot = package_->GetPhaseType() == 0;
        const std::vector<double>& v = vapourRoot ? vapour : liquid;
        const double* x = package_->GetComposition();
        for (int i = 0; i < package_->GetCompoundCount(); ++i) {
            double value = i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0.0;
            // Optional: the liquid root far below everywhere but at anchor.
            if (!vapourRoot && !anchor.empty() && std::fabs(x[i] - anchor[static_cast<size_t>(i)]) > 1e-3)
                value = -100.0;
            // Optional: the vapour's first ln phi rising with its own fraction
            // alone, which no G has as its derivative.
            if (vapourRoot && i == 0) value += firstVapourSlope * x[0];
            values_[i] = value;
        }
        return values_.get();
    }
    void SetReactive(bool on) { reactive_ = on ? 1 : 0; }
    // The composition its reactions give, when set: whatever was asked.
    double* GetAuxiliaryVector() override { return reacted.empty() ? nullptr : reacted.data(); }

    std::vector<double> reacted;
    std::vector<double> vapour;
    std::vector<double> liquid;
    std::vector<double> anchor;
    double firstVapourSlope = 0.0;
    int evaluations = 0;
};

struct ConstantPackage {
    explicit ConstantPackage(int n)
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN"}) mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : {"CriticalTemperature", "CriticalPressure", "AcentricFactor", "MolecularWeight"})
            mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        lnPhi = new RootConstantLnPhi(&package, "RootConstantLnPhi");
        package.AppendProperty(lnPhi);
        package.SetStdPropertyIndex(kStdLnFugCoef, package.GetPropertyCount() - 1);
        lnPhi->Bind();
        for (int i = 0; i < n; ++i) {
            TOVPureComponent* c = package.NewCompound();
            c->SetStringValueByName("Name", std::string(1, static_cast<char>('A' + i)));
            c->SetStringValueByName("CASN", std::to_string(100 + i) + "-00-0");
            c->SetDoubleValueByName("CriticalTemperature", 300.0 + 50.0 * i);
            c->SetDoubleValueByName("CriticalPressure", 4000.0 - 500.0 * i);
            c->SetDoubleValueByName("AcentricFactor", 0.1);
            c->SetDoubleValueByName("MolecularWeight", 20.0 + 10.0 * i);
            package.AddCompound(package.GetCompoundCount() - 1);
        }
        lnPhi->vapour.assign(static_cast<size_t>(n), 0.0);
        lnPhi->liquid.assign(static_cast<size_t>(n), 0.0);
        access.Init(&package);
    }
    // Every compound's trial root below the reference root by ln(sumW).
    void SetGap(int referenceType, double sumW)
    {
        auto& reference = referenceType == 0 ? lnPhi->vapour : lnPhi->liquid;
        auto& trial = referenceType == 0 ? lnPhi->liquid : lnPhi->vapour;
        for (size_t i = 0; i < reference.size(); ++i) {
            reference[i] = 0.0;
            trial[i] = -std::log(sumW);
        }
    }

    TOVPropertyPackage package;
    RootConstantLnPhi* lnPhi = nullptr;
    FlashPkgAccess access;
};

inline const prtest::Compound kHeptane{"142-82-5", "AA", 540.2, 2740.0, 0.35, 100.204, 371.58, 684.0, 0.428};

struct MethaneHeptane {
    MethaneHeptane()
    {
        pr.Add(prtest::kMethane);
        pr.Add(kHeptane);
        pr.package.SetStdPropertyIndex(kStdZFactor, pr.package.GetPropertyIndex("TovStdPengRobinsonZFactor"));
        pr.package.SetStdPropertyIndex(kStdLnFugCoef, pr.package.GetPropertyIndex("TovStdPengRobinsonLnFugCoef"));
        access.Init(&pr.package);
    }
    prtest::Package pr;
    FlashPkgAccess access;
};

// Feed z at (P, T) and the phases placed into slots (fraction, type,
// composition); myEqmVLPhases covers the vapour and every liquid slot.
struct PhaseSpec {
    int slot;
    double fraction;
    int type;
    std::vector<double> x;
};

inline void SetUpFluid(FlashFluid& fluid, double P, double T, const std::vector<double>& z,
                       const std::vector<PhaseSpec>& phases)
{
    for (int s = 0; s < fluid.PhaseCount(); ++s) {
        FlashPhase* p = fluid.Phase(s);
        if (p == nullptr) continue;
        p->SetPressure(P);
        p->SetTemperature(T);
        p->SetFraction(0.0);
        p->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        p->Composition() = z;
    }
    fluid.Phase(0)->SetFraction(1.0);
    for (const PhaseSpec& spec : phases) {
        FlashPhase* p = fluid.Phase(spec.slot);
        p->SetFraction(spec.fraction);
        p->SetPhaseType(spec.type);
        p->Composition() = spec.x;
    }
    fluid.myEqmVLPhases = fluid.myMaxLiqPhases + 1;
}

}  // namespace stabtest
