#pragma once
// A package with the compound layout the ideal-gas and derived classes read,
// properties appended and associated the way a definition text does it, and
// a scripted stand-in for the properties those classes combine.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace igtest {

inline const char* const kDoubles[] = {
    "MolecularWeight", "CriticalTemperature", "CriticalPressure", "CriticalVolume", "Poly5IdealGasCpA",
    "Poly5IdealGasCpB", "Poly5IdealGasCpC", "Poly5IdealGasCpD", "Poly5IdealGasCpE",
    "IdealGasEnthalpyOfFormation@298", "IdealGasGibbsFreeEnergyOfFormation@298", "IdealGasEnthalpyOfFormationA",
    "IdealGasEnthalpyOfFormationB", "IdealGasEnthalpyOfFormationC", "IdealGasGibbsFreeEnergyOfFormationA",
    "IdealGasGibbsFreeEnergyOfFormationB", "IdealGasGibbsFreeEnergyOfFormationC", "EnthalpyOfCombustionAt298",
    "RON", "MON"};

struct Compound {
    std::string cas;
    std::string formula = "Unknown";
    std::string family;
    std::map<std::string, double> values;  // names of kDoubles; the rest stay -12321
};

// Poly5 coefficients, formation values and constants loosely after methane
// and ethane; the tests check relations, not tabulated data.
inline Compound Methane()
{
    return {"74-82-8", "CH4", "AA",
            {{"MolecularWeight", 16.043}, {"CriticalTemperature", 190.564}, {"CriticalPressure", 4599.2},
             {"CriticalVolume", 0.0986}, {"Poly5IdealGasCpA", 33.298}, {"Poly5IdealGasCpB", -0.0111},
             {"Poly5IdealGasCpC", 7.2e-5}, {"Poly5IdealGasCpD", -5.6e-8}, {"Poly5IdealGasCpE", 1.5e-11},
             {"IdealGasEnthalpyOfFormation@298", -74520.0}, {"IdealGasGibbsFreeEnergyOfFormation@298", -50490.0},
             {"EnthalpyOfCombustionAt298", 802620.0}, {"RON", 120.0}, {"MON", 120.0}}};
}
inline Compound Ethane()
{
    return {"74-84-0", "C2H6", "AA",
            {{"MolecularWeight", 30.07}, {"CriticalTemperature", 305.32}, {"CriticalPressure", 4872.0},
             {"CriticalVolume", 0.1455}, {"Poly5IdealGasCpA", 28.146}, {"Poly5IdealGasCpB", 0.04345},
             {"Poly5IdealGasCpC", 1.895e-4}, {"Poly5IdealGasCpD", -1.96e-7}, {"Poly5IdealGasCpE", 5.5e-11},
             {"IdealGasEnthalpyOfFormation@298", -83820.0}, {"IdealGasGibbsFreeEnergyOfFormation@298", -31855.0},
             {"EnthalpyOfCombustionAt298", 1428640.0}, {"RON", 108.0}, {"MON", 101.0}}};
}

class Package {
public:
    Package()
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily", "Formula"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : kDoubles) mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
    }

    // Appended under its class name, associated with the standard id when given.
    template <class T>
    T* Append(const std::string& name, int stdId = TOVProperty::kNotFound)
    {
        T* property = new T(&package, name);
        package.AppendProperty(property);
        if (stdId != TOVProperty::kNotFound) package.SetStdPropertyIndex(stdId, package.GetPropertyCount() - 1);
        return property;
    }

    void Bind() { package.InitializePropertyPackage(); }

    int Add(const Compound& c)
    {
        TOVPureComponent* compound = package.NewCompound();
        compound->SetStringValueByName("CASN", c.cas);
        compound->SetStringValueByName("Formula", c.formula);
        compound->SetStringValueByName("ChemicalFamily", c.family);
        for (const char* name : kDoubles) compound->SetDoubleValueByName(name, -12321.0);
        for (const auto& [name, value] : c.values) compound->SetDoubleValueByName(name, value);
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);
        return index;
    }

    void SetState(double T, double P, std::vector<double> x, int phase = 0)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    TOVPropertyPackage package;
};

// A property whose scalar and vector are scripted functions of the package
// state; it counts its evaluations and logs them in a shared order list.
class Scripted : public TOVProperty {
public:
    Scripted(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override { bound_ = 1; }
    double CalculateScalar() override
    {
        ++scalarCalls;
        if (order != nullptr) order->push_back(Name());
        return scalarResult_ = scalar ? scalar(*package_) : value;
    }
    double* CalculateVector() override
    {
        ++vectorCalls;
        double* out = values_.get();
        for (int i = 0; out != nullptr && i < GetCompoundArrayLength(); ++i)
            out[i] = vector ? vector(*package_, i) : value;
        return out;
    }

    double value = 0.0;
    std::function<double(TOVPropertyPackage&)> scalar;
    std::function<double(TOVPropertyPackage&, int)> vector;
    std::vector<std::string>* order = nullptr;
    int scalarCalls = 0;
    int vectorCalls = 0;
};

}  // namespace igtest
