#pragma once
// Packages with a small compound mapping and compounds built the way the
// thermo container builds them, for the package tests.
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace tovtest {

inline constexpr const char* kStandardDoubles[] = {"MolecularWeight",     "NormalBoilingPoint",
                                                   "StandardLiquidDensity", "CriticalPressure",
                                                   "CriticalVolume",      "CriticalTemperature",
                                                   "CriticalCompressibility", "AcentricFactor"};

// Strings Name, CASN, ChemicalFamily; the eight standard doubles (without
// CriticalCompressibility when asked).
inline TOVPureComponent* MakeMapping(bool withCompressibility = true)
{
    auto* mapping = new TOVPureComponent();
    for (const char* name : {"Name", "CASN", "ChemicalFamily"}) mapping->AppendStringVariable(TOVFSStringVariable(name));
    for (const char* name : kStandardDoubles)
        if (withCompressibility || std::string(name) != "CriticalCompressibility")
            mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
    return mapping;
}

struct CompoundSpec {
    std::string name;
    std::string cas;
    std::string family;
    double molecularWeight;
};

// Every standard double of the compound is molecularWeight + its row.
inline TOVPureComponent* AddCompound(TOVPropertyPackage& package, const CompoundSpec& spec)
{
    TOVPureComponent* compound = package.NewCompound();
    compound->SetStringValueByName("Name", spec.name);
    compound->SetStringValueByName("CASN", spec.cas);
    compound->SetStringValueByName("ChemicalFamily", spec.family);
    for (int v = 0; v < compound->DoubleCount(); ++v) compound->SetDoubleValue(v, spec.molecularWeight + v);
    package.AddCompound(package.GetCompoundCount() - 1);
    return compound;
}

// Compound names in list order, one letter each: "ABCD".
inline std::string NameOrder(const TOVPropertyPackage& package)
{
    std::string order;
    const int k = package.GetStringConstantIndex("Name");
    for (int c = 0; c < package.GetCompoundCount(); ++c) order += package.CompoundStringValue(k, c);
    return order;
}

// A model that records the compound notices it receives and binds at once.
class RecordingProperty : public TOVProperty {
public:
    RecordingProperty(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override { bound_ = 1; }
    void OnCompoundAdded(int index) override
    {
        Record("add", index, -1);
        TOVProperty::OnCompoundAdded(index);
    }
    void OnCompoundDeleted(int index) override
    {
        Record("delete", index, -1);
        TOVProperty::OnCompoundDeleted(index);
    }
    void OnCompoundsExchanged(int i, int j) override
    {
        Record("exchange", i, j);
        TOVProperty::OnCompoundsExchanged(i, j);
    }
    void OnCompoundMoved(int from, int to) override
    {
        Record("move", from, to);
        TOVProperty::OnCompoundMoved(from, to);
    }
    void SetFlags(bool primary, bool secondary, bool reactive)
    {
        primaryCapability_ = primary;
        secondaryCapability_ = secondary;
        reactive_ = reactive;
    }
    void SetUnbound() { bound_ = 0; }

    std::vector<std::string> events;

private:
    void Record(const char* what, int a, int b)
    {
        events.push_back(std::string(what) + " " + std::to_string(a) + (b >= 0 ? " " + std::to_string(b) : ""));
    }
};

}  // namespace tovtest
