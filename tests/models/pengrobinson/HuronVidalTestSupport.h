/*
 * Gives tests a small property package whose parts they can reach directly. The constructor lays
 * out the compound columns, then the matrix, then the property classes in the order in which they
 * depend on each other. A test then calls AddCompound, SetPair for both directions of a pair, and
 * SetState before it reads a property. Switches in the constructor leave classes out, for tests of
 * incomplete packages.
 */
#pragma once
// A Huron-Vidal Peng-Robinson package assembled as its definition text
// builds one: compound layout with Mathias-Copeman constants, the NRTL term
// on a four-pane matrix, alpha, Z factor and the fugacity and thermal classes.
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "models/pengrobinson/KYRNRTLHV.h"
#include "models/pengrobinson/KYRPengRobinsonHVLnFugCoef.h"
#include "models/pengrobinson/KYRPengRobinsonHVZFactor.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace hvtest {

// Critical temperature in K and pressure in kPa; c1, c2 and c3 go to the Mathias-Copeman A, B and
// C columns.
struct Compound {
    std::string cas, family;
    double Tc, Pc, omega, c1, c2, c3;
};

// Declared inline so that several test sources can include this header and still share one object.
inline const Compound kMethane{"74-82-8", "AA", 190.564, 4599.2, 0.01142, 0.4157, -0.1727, 0.3484};
inline const Compound kHexane{"110-54-3", "AA", 507.6, 3025.0, 0.3013, 0.8978, -0.3190, 0.6690};
inline const Compound kAcetonitrile{"75-05-8", "NX", 545.5, 4850.0, 0.338, 1.2580, -0.9400, 1.3000};
inline const Compound kToluene{"108-88-3", "AR", 591.75, 4108.0, 0.264, 0.8347, -0.2600, 0.4360};

// The pointers are handles to the objects registered with the package. One stays null when the
// constructor skips its class, so a test that uses the switches must not touch the matching
// pointer.
class Package {
public:
    // withNrtl / withAlpha false leave the class out (the Z factor then
    // cannot bind); bindAll false stops after the NRTL term.
    explicit Package(bool withNrtl = true, bool withAlpha = true, bool bindAll = true)
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        // The b, ac and sqrtac columns are part of the layout although AddCompound writes no value
        // to them; tests can read them through Row.
        for (const char* name : {"CriticalTemperature", "CriticalPressure", "AcentricFactor", "PengRobinson_b",
                                 "PengRobinson_ac", "PengRobinson_sqrtac", "PengRobinsonMathiasCopemanA",
                                 "PengRobinsonMathiasCopemanB", "PengRobinsonMathiasCopemanC"})
            mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        matrix = new TOVInteractionMatrix(&package, nullptr, nullptr);
        // Panes 0 to 2 hold a0, a1 and a2, pane 3 holds alpha. The number of panes is set before
        // the loop that addresses them.
        matrix->SetNumberOfPanes(4);
        matrix->SetDataSetName("KYRPRHVAij");
        matrix->SetMatrixName("KYRPRHVAij");
        // Symmetry is off because NRTL parameters depend on direction: the value for (i, j) is not
        // that for (j, i).
        for (int k = 0; k < 4; ++k) matrix->SetSymmetryFlag(k, 0);
        package.AppendMatrix(matrix);
        if (withNrtl) {
            nrtl = new KYRNRTLHV(&package, "KYRNRTLHV");
            // The matrix is attached before Bind, so the term has its parameters when it binds.
            nrtl->AttachMatrix(matrix);
            package.AppendProperty(nrtl);
            nrtl->Bind();
        }
        if (withAlpha) alpha = Add<KYRPengRobinsonHVAlpha>("KYRPengRobinsonHVAlpha");
        // From here on the order matters: the Z factor needs the NRTL term and alpha, which must
        // already be in the list.
        if (!bindAll) return;
        z = Add<KYRPengRobinsonHVZFactor>("KYRPengRobinsonHVZFactor");
        // The ln phi class reads the ln f class that stands after it: both
        // are in the list before either binds, as a package builds them.
        lnPhi = new KYRPengRobinsonHVLnFugCoef(&package, "KYRPengRobinsonHVLnFugCoef");
        package.AppendProperty(lnPhi);
        // Add appends and binds in one step, which is why lnPhi was appended by hand above: its
        // Bind has to wait until this class is in the list.
        lnFug = Add<KYRPengRobinsonHVLnFug>("KYRPengRobinsonHVLnFug");
        lnPhi->Bind();
        thermal = Add<KYRPengRobinsonHVThermal>("KYRPengRobinsonHVThermal");
        cp = Add<KYRPengRobinsonHVCp>("KYRPengRobinsonHVCp");
        dPdV = Add<KYRPengRobinsonHVdPdVt>("KYRPengRobinsonHVdPdVt");
    }

    // Appends the class before binding it, so it can look up those already in the list. The
    // pointer is returned whatever the outcome of Bind, which leaves a test an object to question
    // when binding was meant to fail.
    template <class T>
    T* Add(const std::string& name)
    {
        auto* property = new T(&package, name);
        package.AppendProperty(property);
        property->Bind();
        return property;
    }

    // The values are written before the package takes the compound into its list.
    int AddCompound(const Compound& c)
    {
        TOVPureComponent* compound = package.NewCompound();
        compound->SetStringValueByName("CASN", c.cas);
        compound->SetStringValueByName("ChemicalFamily", c.family);
        compound->SetDoubleValueByName("CriticalTemperature", c.Tc);
        compound->SetDoubleValueByName("CriticalPressure", c.Pc);
        compound->SetDoubleValueByName("AcentricFactor", c.omega);
        compound->SetDoubleValueByName("PengRobinsonMathiasCopemanA", c.c1);
        compound->SetDoubleValueByName("PengRobinsonMathiasCopemanB", c.c2);
        compound->SetDoubleValueByName("PengRobinsonMathiasCopemanC", c.c3);
        // The new record is the last one, hence count - 1. Since every record is added at once,
        // the index also serves as the position in the composition, in SetPair and in Row.
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);
        return index;
    }

    // Only the data pointer is passed on, so x needs one fraction for each compound added; a
    // shorter vector would be read past its end. Phase 1, the default, is the liquid.
    void SetState(double T, double P, std::vector<double> x, int phase = 1)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    // All four panes of the ordered pair (i, j).
    void SetPair(int i, int j, double a0, double a1, double a2, double alpha)
    {
        // The array order is the pane order. Only the direction (i, j) is written, so a binary
        // needs a second call with (j, i). The invalidation after the loop drops results
        // calculated from the old parameters.
        const double v[4] = {a0, a1, a2, alpha};
        for (int k = 0; k < 4; ++k) matrix->SetParameter(i, j, k, v[k], "test");
        package.InvalidateAllProperties();
    }

    // Looks the column up by name on each call; the name must be one of the double columns laid
    // out in the constructor.
    double Row(const char* name, int c) const
    {
        return package.CompoundDoubleValue(c, package.FindCompoundDoublePropIndex(name));
    }

    TOVPropertyPackage package;
    TOVInteractionMatrix* matrix = nullptr;
    KYRNRTLHV* nrtl = nullptr;
    KYRPengRobinsonHVAlpha* alpha = nullptr;
    KYRPengRobinsonHVZFactor* z = nullptr;
    KYRPengRobinsonHVLnFugCoef* lnPhi = nullptr;
    KYRPengRobinsonHVLnFug* lnFug = nullptr;
    KYRPengRobinsonHVThermal* thermal = nullptr;
    KYRPengRobinsonHVCp* cp = nullptr;
    KYRPengRobinsonHVdPdVt* dPdV = nullptr;
};

}  // namespace hvtest
