/*
 * Lets a test drive one package through a fixed order of steps: construct, check ok, add
 * compounds, set temperature, pressure, composition and phase type, then read properties. Lookups
 * join the stored prefix to a suffix, so one test body can serve several families. The helpers
 * share the container's package, so a value reflects the last state set.
 */
#pragma once
// Packages of the cubic families built by name from the built-in registry in
// a thermo container over the generated compound database, and the family
// objects read from them.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "interface/ThermoContainerTestSupport.h"
#include "models/cubic/CubicAlpha.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/cubic/CubicZFactor.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace cubictest {

// One package of a family; the prefix names its classes ("TovStdSRK").
class FamilyPackage {
public:
    FamilyPackage(const std::string& packageName, const std::string& prefix, bool withDatabasePairs = true)
        : prefix_(prefix)
    {
        // A constructor cannot use the ASSERT macros, which return, so a failure is recorded here
        // and tests stop on ok.
        EXPECT_EQ(container.SetUp(packageName, &tctest::Globals(), -2, nullptr, message), 0) << message;
        // A prefix that does not fit the package also leaves ok false, since Matrix() dereferences
        // the Z factor.
        ok = container.Package() != nullptr && Property("ZFactor") != nullptr;
        if (ok && !withDatabasePairs) Matrix()->ClearRecords();
    }

    bool Add(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            if (container.AddCompound(message, name) != 0) {
                ADD_FAILURE() << name << ": " << message;
                return false;
            }
        return true;
    }

    TOVPropertyPackage& Package() { return *container.Package(); }
    TOVProperty* Property(const std::string& suffix) { return container.Package()->GetPropertyByName(prefix_ + suffix); }
    CubicZFactor* Z() { return dynamic_cast<CubicZFactor*>(Property("ZFactor")); }
    CubicAlpha* Alpha() { return dynamic_cast<CubicAlpha*>(Property("Alpha")); }
    TOVProperty* LnPhi() { return Property("LnFugCoef"); }
    TOVInteractionMatrix* Matrix() { return Z()->GetMatrix(); }

    void SetState(double T, double P, const std::vector<double>& x, int phase = 0)
    {
        // The composition goes in as a bare pointer, so x needs one entry per compound, in package
        // order.
        Package().SetTemperature(T);
        Package().SetPressure(P);
        Package().SetComposition(x.data());
        Package().SetPhaseType(phase);
    }

    double Row(const std::string& name, int c)
    {
        return Package().CompoundDoubleValue(c, Package().FindCompoundDoublePropIndex(name));
    }
    std::vector<double> Vector(TOVProperty* p)
    {
        const double* v = p->CalculateVector();
        // Copied out, so that a test can hold results of several states side by side.
        return std::vector<double>(v, v + Package().GetCompoundCount());
    }

    // Number of standard properties the package maps, each expected bound.
    int ExpectMappedPropertiesBound(const std::string& what)
    {
        int mapped = 0;
        for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
            TOVProperty* property = Package().GetStdProperty(id);
            if (property == nullptr) continue;
            ++mapped;
            EXPECT_TRUE(property->IsBound()) << what << " " << id << " " << property->Name();
        }
        return mapped;
    }

    // Declared before the container, so it is constructed first and destroyed last.
    tctest::GeneratedDataPreferences preferences;
    TovThermoContainer container;
    std::string message;
    bool ok = false;

private:
    std::string prefix_;
};

// The floor on the denominator keeps b = 0 from dividing by zero.
inline double Relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

}  // namespace cubictest
