/*
 * Builds a small in-memory property package and hands tests direct pointers to its parts. The
 * constructor lays out the compound rows, creates the matrix and the three property classes and
 * binds them. A test then appends further properties, adds compounds, sets a state and reads
 * results, in that order, because a property has to be present when a compound is added.
 * Everything works on the one package object, so each SetState changes the state for all
 * properties at once.
 */
#pragma once
// A Peng-Robinson package assembled the way a package definition builds one:
// compound layout, alpha, Z factor (with a three-pane matrix) and ln phi.
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "models/pengrobinson/TovStdPengRobinsonAlpha.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoef.h"
#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace prtest {

// Temperatures are in K and pressures in kPa. The defaults are methane's values, so a compound
// given only its first five fields still has usable constants.
struct Compound {
    std::string cas;
    std::string family;
    double Tc, Pc, omega;
    double mw = 16.043, tb = 111.66, density = 300.0, vc = 0.0986;
};

// The values follow the field order of Compound. The three alkanes carry the family "AA"; the
// other compounds have an empty family.
inline const Compound kMethane{"74-82-8", "AA", 190.564, 4599.2, 0.01142, 16.043, 111.66, 300.0, 0.0986};
inline const Compound kEthane{"74-84-0", "AA", 305.32, 4872.0, 0.0995, 30.07, 184.55, 356.0, 0.1455};
inline const Compound kHexane{"110-54-3", "AA", 507.6, 3025.0, 0.3013, 86.177, 341.88, 659.0, 0.368};
inline const Compound kWater{"7732-18-5", "", 647.096, 22064.0, 0.3449, 18.015, 373.15, 998.0, 0.0559};
inline const Compound kCO2{"124-38-9", "", 304.21, 7383.0, 0.2236, 44.01, 194.67, 820.0, 0.094};
inline const Compound kNitrogen{"7727-37-9", "", 126.2, 3400.0, 0.0377, 28.013, 77.35, 806.0, 0.0895};
inline const Compound kHydrogen{"1333-74-0", "", 33.19, 1313.0, -0.216, 2.016, 20.28, 70.8, 0.064};
inline const Compound kHelium{"7440-59-7", "", 5.2, 227.5, -0.39, 4.003, 4.22, 125.0, 0.0573};
inline const Compound kPropyleneCarbonate{"108-32-7", "", 763.0, 4100.0, 0.5, 102.09, 515.0, 1200.0, 0.2};

// The double rows of the layout, found by name. FillCompound writes the first seven and Add writes
// PengRobinson_fw; the fixture itself fills in no value for b, ac or sqrtac.
inline const char* const kDoubles[] = {"MolecularWeight",  "NormalBoilingPoint", "StandardLiquidDensity",
                                       "CriticalPressure", "CriticalVolume",     "CriticalTemperature",
                                       "AcentricFactor",   "PengRobinson_b",     "PengRobinson_ac",
                                       "PengRobinson_fw",  "PengRobinson_sqrtac"};

// Writes the fixture constants of c into a new compound.
inline void FillCompound(TOVPureComponent& compound, const Compound& c)
{
    // Each name must match one in the layout built by Package; the "Name" row is left unset.
    compound.SetStringValueByName("CASN", c.cas);
    compound.SetStringValueByName("ChemicalFamily", c.family);
    compound.SetDoubleValueByName("CriticalTemperature", c.Tc);
    compound.SetDoubleValueByName("CriticalPressure", c.Pc);
    compound.SetDoubleValueByName("AcentricFactor", c.omega);
    compound.SetDoubleValueByName("MolecularWeight", c.mw);
    compound.SetDoubleValueByName("NormalBoilingPoint", c.tb);
    compound.SetDoubleValueByName("StandardLiquidDensity", c.density);
    compound.SetDoubleValueByName("CriticalVolume", c.vc);
}

// Stands in for a property of another family: a fixed scalar, counted.
class ConstantProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Counts each call and repeats the value without any caching, so a test can tell how often its
    // user really evaluated it.
    double CalculateScalar() override
    {
        ++calls;
        return scalarResult_ = value;
    }
    // Starts as the missing-value marker until a test assigns a number.
    double value = -12321.0;
    int calls = 0;
};

class Package {
public:
    // withPrRows false leaves the four Peng-Robinson rows out of the layout.
    explicit Package(bool withPrRows = true, int symmetry = 1)
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        // rfind with position 0 is a prefix test: "PengRobinson_b" gives 0 and is left out when
        // withPrRows is false, while "CriticalPressure" gives npos and stays.
        for (const char* name : kDoubles)
            if (withPrRows || std::string(name).rfind("PengRobinson", 0) != 0)
                mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        matrix = new TOVInteractionMatrix(&package, nullptr, nullptr);
        matrix->SetNumberOfPanes(3);
        matrix->SetDataSetName("StdPRKij");
        matrix->SetMatrixName("KYRStdPRKij");
        // The same flag goes to all three panes; the pane count is set beforehand so that the
        // panes 0 to 2 exist.
        for (int k = 0; k < 3; ++k) matrix->SetSymmetryFlag(k, symmetry);
        package.AppendMatrix(matrix);
        alpha = new TovStdPengRobinsonAlpha(&package, "TovStdPengRobinsonAlpha");
        z = new TovStdPengRobinsonZFactor(&package, "TovStdPengRobinsonZFactor");
        // The matrix is attached before Bind, so the Z factor already has it while binding.
        z->AttachMatrix(matrix);
        lnphi = new TovStdPengRobinsonLnFugCoef(&package, "TovStdPengRobinsonLnFugCoef");
        package.AppendProperty(alpha);
        package.AppendProperty(z);
        package.AppendProperty(lnphi);
        // Binding waits until all three are appended, so each class can find the others in the
        // package whatever their order.
        alpha->Bind();
        z->Bind();
        lnphi->Bind();
    }

    int Add(const Compound& c, double fw = 9.0)
    {
        // NewCompound already raises the compound count, so the new index is the count less one: 0
        // for the first. The constants are written before AddCompound, which makes the properties
        // take up the compound.
        TOVPureComponent* compound = package.NewCompound();
        FillCompound(*compound, c);
        compound->SetDoubleValueByName("PengRobinson_fw", fw);
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);
        return index;
    }

    // Appends and binds a further property of the family; call before Add so
    // that it hears of every compound.
    template <class T>
    T* AddProperty(const std::string& name)
    {
        // T needs a constructor taking the package and a name; the name is the one other classes
        // look the property up by.
        auto* property = new T(&package, name);
        package.AppendProperty(property);
        property->Bind();
        return property;
    }

    // Only the pointer to x is handed on, without a length, so x must hold an entry for every
    // compound.
    void SetState(double T, double P, std::vector<double> x, int phase = 0)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    // c is the index that Add returned; the row is looked up by name on each call.
    double Row(const char* name, int c) const
    {
        return package.CompoundDoubleValue(c, package.FindCompoundDoublePropIndex(name));
    }

    TOVPropertyPackage package;
    // Plain pointers to objects handed to the package, for use while this fixture exists.
    TOVInteractionMatrix* matrix = nullptr;
    TovStdPengRobinsonAlpha* alpha = nullptr;
    TovStdPengRobinsonZFactor* z = nullptr;
    TovStdPengRobinsonLnFugCoef* lnphi = nullptr;
};

}  // namespace prtest
