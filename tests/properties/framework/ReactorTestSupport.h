#pragma once
// A package with a Name/CASN compound layout for the reactor and reactive
// tests: callers append properties, Bind, then add compounds (the reactors
// take their reaction count at the first compound notice).
#include <cmath>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace rxtest {

// ln gamma as given per compound, or from a two-suffix Margules term
// ln gamma_i = a (1 - x_i)^2 when a is set; counts its evaluations.
class LnGamma : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override { bound_ = 1; }
    double* CalculateVector() override
    {
        ++evaluations;
        const double* x = package_->GetComposition();
        for (int i = 0; i < package_->GetCompoundCount(); ++i)
            values_[i] = margules != 0.0 ? margules * (1.0 - x[i]) * (1.0 - x[i])
                                         : (i < static_cast<int>(fixed.size()) ? fixed[static_cast<size_t>(i)] : 0.0);
        return values_.get();
    }
    std::vector<double> fixed;
    double margules = 0.0;
    int evaluations = 0;
};

class Package {
public:
    Package()
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN"}) mapping->AppendStringVariable(TOVFSStringVariable(name));
        package.SetCompoundMapping(mapping);
        package.CreatePkgConfigs(global0, global2);
    }

    template <class T>
    T* Add(const std::string& name, int stdId = -1)
    {
        auto* property = new T(&package, name);
        package.AppendProperty(property);
        if (stdId >= 0) package.SetStdPropertyIndex(stdId, package.GetPropertyCount() - 1);
        return property;
    }

    void Bind()
    {
        for (int p = 0; p < package.GetPropertyCount(); ++p) package.GetPropertyAt(p)->Bind();
        package.ResetChangeCounters();
    }

    void AddCompound(const std::string& name, const std::string& cas)
    {
        TOVPureComponent* compound = package.NewCompound();
        compound->SetStringValueByName("Name", name);
        compound->SetStringValueByName("CASN", cas);
        package.AddCompound(package.GetCompoundCount() - 1);
    }

    void SetState(double T, double P, const std::vector<double>& x, int phase = 1)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    std::vector<double> Composition() const
    {
        const double* x = package.GetComposition();
        return std::vector<double>(x, x + package.GetCompoundCount());
    }

    PkgConfig global0{0};
    PkgConfig global2{2};
    TOVPropertyPackage package;
};

}  // namespace rxtest
