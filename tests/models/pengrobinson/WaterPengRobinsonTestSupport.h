/*
 * Builds a small property package in memory, so that tests need no database to reach the water
 * Peng-Robinson classes. The constructor lays out the compound parameters, the matrix and four
 * properties and then binds them. A test calls Add for each compound, then SetState, and reads
 * results through the public pointers. Compounds come after binding, so a property added later
 * through AddProperty must also precede the first Add.
 */
#pragma once
// A water Peng-Robinson package assembled the way its definition text builds
// one: compound layout, alpha, Z factor with a three-pane matrix, ln phi and
// the thermal evaluator; fixture compounds carry their constants.
#include <string>
#include <vector>

#include "PengRobinsonTestSupport.h"
#include "models/pengrobinson/TovWaterPengRobinsonAlpha.h"
#include "models/pengrobinson/TovWaterPengRobinsonLnFugCoef.h"
#include "models/pengrobinson/TovWaterPengRobinsonThermal.h"
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"

namespace wprtest {

using prtest::Compound;

// The initialisers are positional: after the two strings come critical temperature in K, critical
// pressure in kPa, acentric factor, molar mass, boiling point in K, density in kg/m3 and critical
// volume in m3/kmol. Swapped numbers would still compile.
inline const Compound kTEG{"112-27-6", "", 769.5, 3320.0, 0.7584, 150.17, 561.45, 1120.0, 0.443};
inline const Compound kDEG{"111-46-6", "", 744.6, 4600.0, 0.6202, 106.12, 518.15, 1120.0, 0.316};
inline const Compound kEG{"107-21-1", "", 720.0, 8000.0, 0.5068, 62.07, 470.45, 1115.0, 0.191};
inline const Compound kGlycerol{"56-81-5", "", 850.0, 7500.0, 1.3198, 92.09, 563.15, 1260.0, 0.264};
inline const Compound kMethanol{"67-56-1", "", 512.5, 8084.0, 0.5658, 32.04, 337.69, 796.0, 0.117};
inline const Compound kSalt{"7647-14-5", "", 3400.0, 35000.0, 0.5, 58.44, 1738.0, 2165.0, 0.1};
inline const Compound kMercury{"7439-97-6", "", 1765.0, 151000.0, -0.1645, 200.59, 629.88, 13546.0, 0.0427};
inline const Compound kH2S{"7783-06-4", "", 373.53, 8963.0, 0.0942, 34.08, 212.8, 790.0, 0.0985};
inline const Compound kHelium{"7440-59-7", "", 5.2, 227.5, -0.39, 4.003, 4.22, 125.0, 0.0573};

class Package {
public:
    // extraDoubles: further compound parameters of the layout.
    explicit Package(std::vector<std::string> extraDoubles = {})
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : prtest::kDoubles) mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        // Extra names go behind the standard ones, so the standard positions do not shift.
        for (const std::string& name : extraDoubles) mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        matrix = new TOVInteractionMatrix(&package, nullptr, nullptr);
        // Panes 0, 1 and 2 hold the k0, k1 and k2 of a pair.
        matrix->SetNumberOfPanes(3);
        matrix->SetDataSetName("KYRAPRKij");
        matrix->SetMatrixName("KYRAPRKij");
        for (int k = 0; k < 3; ++k) matrix->SetSymmetryFlag(k, 1);
        package.AppendMatrix(matrix);
        alpha = Append<TovWaterPengRobinsonAlpha>("TovWaterPengRobinsonAlpha");
        // Append would put the property into the package at once; this one is built by hand so
        // that its matrix is attached first.
        z = new TovWaterPengRobinsonZFactor(&package, "TovWaterPengRobinsonZFactor");
        z->AttachMatrix(matrix);
        package.AppendProperty(z);
        lnphi = Append<TovWaterPengRobinsonLnFugCoef>("TovWaterPengRobinsonLnFugCoef");
        thermal = Append<TovWaterPengRobinsonThermal>("TovWaterPengRobinsonThermal");
        // Binding waits until the matrix and all four properties are in the package, so each Bind
        // meets the complete set.
        alpha->Bind();
        z->Bind();
        lnphi->Bind();
        thermal->Bind();
    }

    template <class T>
    T* Append(const std::string& name)
    {
        auto* property = new T(&package, name);
        package.AppendProperty(property);
        return property;
    }
    // A further bound property; call before Add so that it hears of every compound.
    template <class T>
    T* AddProperty(const std::string& name)
    {
        T* property = Append<T>(name);
        property->Bind();
        return property;
    }

    // Returns the compound's index, which is the position that SetState's x uses.
    int Add(const Compound& c)
    {
        TOVPureComponent* compound = package.NewCompound();
        // The constants must be in place before AddCompound, because default kij are estimated
        // from them and tests read those as soon as Add returns.
        prtest::FillCompound(*compound, c);
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);
        return index;
    }

    // Takes K and kPa. Only a pointer to x is passed on, so x needs one entry per compound, in the
    // order of the Add calls.
    void SetState(double T, double P, std::vector<double> x, int phase = 0)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    double Thermal(int k)
    {
        // Evaluates first, so that result k belongs to the current state.
        thermal->CalculateScalar();
        return thermal->GetExtraResult(k);
    }

    // The matrix and the properties were given this member's address, so pass a Package by
    // reference and do not copy it.
    TOVPropertyPackage package;
    TOVInteractionMatrix* matrix = nullptr;
    TovWaterPengRobinsonAlpha* alpha = nullptr;
    TovWaterPengRobinsonZFactor* z = nullptr;
    TovWaterPengRobinsonLnFugCoef* lnphi = nullptr;
    TovWaterPengRobinsonThermal* thermal = nullptr;
};

}  // namespace wprtest
