/*
 * Gives the model tests a property package that behaves as in the program but is built from a
 * name. A test constructs NamedPackage, checks ok, adds compounds, sets a state and then reads
 * properties by name, in that order, since the composition and the vector lengths follow the
 * compound list. Row and SetRow read and change a compound's stored data between evaluations.
 */
#pragma once
// A package of one of the corresponding-states, BWR, virial or inert-solid
// families built by name from the built-in registry over the generated
// compound database, with state setters and readers.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "interface/ThermoContainerTestSupport.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace eostest {

class NamedPackage {
public:
    explicit NamedPackage(const std::string& packageName)
    {
        // A constructor cannot use the fatal assertions, so a failed set-up is only recorded here
        // and ok tells the test whether the package may be used.
        EXPECT_EQ(container.SetUp(packageName, &tctest::Globals(), -2, nullptr, message), 0) << message;
        ok = container.Package() != nullptr;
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
    TOVProperty* Property(const std::string& name) { return Package().GetPropertyByName(name); }
    int Count() { return Package().GetCompoundCount(); }

    // The composition is passed as a bare pointer without a length, so x needs a value for each
    // compound.
    void SetState(double T, double P, const std::vector<double>& x, int phase = 0)
    {
        Package().SetTemperature(T);
        Package().SetPressure(P);
        Package().SetComposition(x.data());
        Package().SetPhaseType(phase);
    }
    double Scalar(const std::string& name)
    {
        TOVProperty* p = Property(name);
        EXPECT_NE(p, nullptr) << name;
        // NAN fails any later tolerance check, so a missing property cannot pass for a number.
        return p != nullptr ? p->CalculateScalar() : NAN;
    }
    std::vector<double> Vector(const std::string& name)
    {
        TOVProperty* p = Property(name);
        EXPECT_NE(p, nullptr) << name;
        if (p == nullptr) return {};
        const double* v = p->CalculateVector();
        // Copied, so the values outlast the next evaluation of the property.
        return std::vector<double>(v, v + Count());
    }
    double Row(const std::string& name, int c)
    {
        return Package().CompoundDoubleValue(c, Package().FindCompoundDoublePropIndex(name));
    }
    void SetRow(const std::string& name, int c, double value)
    {
        Package().SetCompoundDoubleValue(c, Package().FindCompoundDoublePropIndex(name), value);
    }

    // Declared before the container and so constructed before it and destroyed after it.
    tctest::GeneratedDataPreferences preferences;
    TovThermoContainer container;
    std::string message;
    bool ok = false;
};

// The difference is relative to b, the reference. The floor of 1e-300 avoids 0/0: two zeros give
// 0, and a nonzero a against b = 0 gives a huge number.
inline double Relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

// Every standard property the package maps, scalar and vector, at its
// current state: finite, or the missing marker -12321.
inline void ExpectMappedPropertiesFinite(NamedPackage& p)
{
    TOVPropertyPackage& pkg = p.Package();
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        TOVProperty* prop = pkg.GetStdProperty(id);
        if (prop == nullptr) continue;
        const double s = prop->CalculateScalar();
        EXPECT_TRUE(std::isfinite(s) || s == -12321.0) << GetStdPropertyName(id) << " " << prop->Name() << " " << s;
        const double* v = prop->CalculateVector();
        if (v == nullptr) continue;
        // A property may hold fewer values than the package has compounds, so the shorter length
        // bounds the read.
        for (int i = 0; i < std::min(p.Count(), prop->GetCompoundArrayLength()); ++i)
            EXPECT_TRUE(std::isfinite(v[i]) || v[i] == -12321.0)
                << GetStdPropertyName(id) << " " << prop->Name() << "[" << i << "] " << v[i];
    }
}

}  // namespace eostest
