/*
 * Assembles a small property package in memory, so that a test can run single property classes
 * against known compounds and sibling values. The constructor sets up the compound layout and the
 * configurations and switches both water options off. A test then adds its properties, calls Bind,
 * adds compounds and sets a state before it reads results. The pointers handed out refer to
 * objects registered with the package, so they are for use while the Package object lives.
 */
#pragma once
// A package with a compound layout holding every constant the empirical
// liquid and transport classes read, stand-in sibling properties with set
// values, and the water-method option under the test's control.
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace transporttest {

// The Package constructor turns each name into a double variable of the layout, and AddCompound
// later sets values by these same names. A class that reads a further constant needs its name
// added here first. Being inline, the array is one object shared by the sources that include the
// header.
inline const char* const kLayoutDoubles[] = {"MolecularWeight",
                                             "NormalBoilingPoint",
                                             "StandardLiquidDensity",
                                             "CriticalPressure",
                                             "CriticalVolume",
                                             "CriticalTemperature",
                                             "CriticalCompressibility",
                                             "AcentricFactor",
                                             "RackettLiquidDensityA",
                                             "RackettLiquidDensityB",
                                             "RackettLiquidDensityN",
                                             "RackettLiquidDensityTc",
                                             "TovLiquidVolumeA",
                                             "TovLiquidVolumeB",
                                             "TovLiquidVolumeC",
                                             "WilsonMolarVolume",
                                             "EnthalpyOfVapourizationA",
                                             "EnthalpyOfVapourizationB",
                                             "EnthalpyOfVapourizationN",
                                             "LiquidHeatCapacityA",
                                             "LiquidHeatCapacityB",
                                             "LiquidHeatCapacityC",
                                             "LiquidHeatCapacityD",
                                             "LiquidHeatCapacityTmin",
                                             "LiquidHeatCapacityTmax",
                                             "GasViscosityA",
                                             "GasViscosityB",
                                             "GasViscosityC",
                                             "GasViscosityTmin",
                                             "GasViscosityTmax",
                                             "LiquidViscosityA",
                                             "LiquidViscosityB",
                                             "LiquidViscosityC",
                                             "LiquidViscosityD",
                                             "LiquidViscosityTmin",
                                             "LiquidViscosityTmax",
                                             "GasThermalConductivityA",
                                             "GasThermalConductivityB",
                                             "GasThermalConductivityC",
                                             "GasThermalConductivityTmin",
                                             "GasThermalConductivityTmax",
                                             "LiquidThermalConductivityA",
                                             "LiquidThermalConductivityB",
                                             "LiquidThermalConductivityC",
                                             "LiquidThermalConductivityTmin",
                                             "LiquidThermalConductivityTmax",
                                             "SurfaceTensionA",
                                             "SurfaceTensionB",
                                             "SurfaceTensionN",
                                             "SurfaceTensionTmin",
                                             "SurfaceTensionTmax",
                                             "Antoine5LogA",
                                             "Antoine5LogB",
                                             "Antoine5LogC",
                                             "Antoine5LogD",
                                             "Antoine5LogE"};

using Values = std::map<std::string, double>;

// v with one value set or replaced.
inline Values With(Values v, const char* name, double value)
{
    // v is a copy, so a shared constant set passed in stays as it was and the changed set is
    // returned.
    v[name] = value;
    return v;
}

// A sibling stand-in: a set scalar, its T derivative and a set vector.
class FixedProperty : public TOVProperty {
public:
    FixedProperty(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    // Looks up no siblings, so a fixed property can be bound in any order.
    void Bind() override { bound_ = 1; }
    double CalculateScalar() override
    {
        // Counts scalar evaluations only; the derivative and vector calls leave it alone. A test
        // can read it to see how often a class asks for this value.
        ++calls;
        return scalar;
    }
    double CalculateScalarDT() override { return dT; }
    double* CalculateVector() override
    {
        double* out = GetValueArray();
        // A null array skips the loop and is returned as null. Entries past the set vector get the
        // marker: {1.5, 2.5} in an array of four gives 1.5, 2.5, -12321, -12321.
        for (int i = 0; out != nullptr && i < GetCompoundArrayLength(); ++i)
            out[i] = i < static_cast<int>(vector.size()) ? vector[static_cast<size_t>(i)] : -12321.0;
        return out;
    }
    // Starts as the marker, so a property whose value was not set reads as having none rather than
    // as 0.
    double scalar = -12321.0;
    double dT = 0.0;
    std::vector<double> vector;
    int calls = 0;
};

// Wraps a real TOVPropertyPackage, not an imitation, so binding, compound storage and state
// changes run through the framework's own code.
class Package {
public:
    Package() : global0(0), global2(2)
    {
        // Handed to the package as a raw pointer below and not deleted in this class.
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : kLayoutDoubles) mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        // Registered as a long, apart from the doubles, because AddCompound sets it through
        // SetLongValueByName.
        mapping->AppendLongVariable(TOVFSLongVariable("LiquidThermalConductivityEqType"));
        package.SetCompoundMapping(mapping);
        package.CreatePkgConfigs(global0, global2);
        // Both options start disabled, so a test that wants them must switch them on itself. This
        // has to follow CreatePkgConfigs, since SetOption goes through configuration 0.
        SetOption("Asme95", false);
        SetOption("Asme97", false);
    }

    // Passes the flag on as the text "Enable" or "Disable". The message that comes back is
    // dropped, so a caller learns nothing from it.
    void SetOption(const char* setting, bool enabled)
    {
        std::string message;
        package.GetPkgConfig(0)->LetPkgConfigCommand(setting, enabled ? "Enable" : "Disable", 0, message);
    }

    template <class T>
    T* Add(const std::string& name)
    {
        // T needs a constructor taking the package and a name. The name matters beyond display, as
        // siblings can be looked up by it.
        T* property = new T(&package, name);
        package.AppendProperty(property);
        return property;
    }
    // A negative stdId leaves the property reachable by name alone; 0 or more also maps it as that
    // standard property. The default scalar is the marker.
    FixedProperty* AddFixed(const std::string& name, int stdId = -1, double scalar = -12321.0)
    {
        FixedProperty* p = Add<FixedProperty>(name);
        p->scalar = scalar;
        // Relies on AppendProperty having put the new property last: as the third one added it has
        // index 2.
        if (stdId >= 0) package.SetStdPropertyIndex(stdId, package.GetPropertyCount() - 1);
        return p;
    }
    // A matrix of the given panes attached to property.
    TOVInteractionMatrix* AttachMatrix(TOVProperty* property, int panes, const std::string& name)
    {
        // Panes and names are set before the matrix joins the package. It is then registered
        // twice, with the package and with the property that reads it.
        auto* matrix = new TOVInteractionMatrix(&package, nullptr, nullptr);
        matrix->SetNumberOfPanes(panes);
        matrix->SetDataSetName(name);
        matrix->SetMatrixName(name);
        package.AppendMatrix(matrix);
        property->AttachMatrix(matrix);
        return matrix;
    }

    // Call it after the properties a test needs have been added, so that they can find each other.
    void Bind() { package.InitializePropertyPackage(); }

    // Returns the zero-based position of the compound, which is also its place in the composition
    // given to SetState: the first compound added is 0, the second 1.
    int AddCompound(const std::string& cas, const Values& values, int eqType = 0)
    {
        TOVPureComponent* compound = package.NewCompound();
        compound->SetStringValueByName("CASN", cas);
        compound->SetLongValueByName("LiquidThermalConductivityEqType", eqType);
        // Only the constants in the map are written, so a test leaves one out to see how a class
        // treats a missing value.
        for (const auto& [name, value] : values) compound->SetDoubleValueByName(name, value);
        // Taken after NewCompound, when the count already includes the new compound.
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);
        return index;
    }

    // T is in K and P in kPa. Only the data pointer of x is passed on, without a length, so x
    // needs one entry for each compound in the order they were added. The tests use phase 1 for
    // liquid and 0 for vapour.
    void SetState(double T, double P, std::vector<double> x, int phase)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    // The configurations are declared before the package, so they are built before its constructor
    // body uses them and destroyed after it.
    PkgConfig global0;
    PkgConfig global2;
    TOVPropertyPackage package;
};

// Give a compound this CAS number to have it treated as water; the name plays no part, as
// AddCompound does not set one.
inline const char* const kWaterCas = "7732-18-5";

}  // namespace transporttest
