#pragma once
// An activity-coefficient package assembled the way the built-in texts do it:
// compound layout with the Antoine-5, Henry-estimate and limit constants,
// an ideal-gas vapour, no Poynting correction, the standard-state classes,
// the Antoine-5 vapour pressure and the Henry class with a two-pane matrix.
// Callers append the model classes they test and call Bind().
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "foundation/Constants.h"
#include "foundation/PkgPreferences.h"
#include "models/activity/TovLnAntoine5VapourPressure.h"
#include "models/activity/TovLnIncompressibleIdealHenryConstant.h"
#include "models/activity/TovStandardStateLnFugacity.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace acttest {

// Ideal-gas ln f: ln P + ln y (y floored at 1e-38), counting its evaluations.
class IdealGasLnFug : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override { bound_ = 1; }
    double* CalculateVector() override
    {
        ++evaluations;
        const double* y = package_->GetComposition();
        for (int i = 0; i < package_->GetCompoundCount(); ++i)
            values_[i] = package_->GetLnPressure() + std::log(std::max(y[i], 1e-38));
        return values_.get();
    }
    int evaluations = 0;
};

// A vector of the given values (zeros by default): Poynting terms, ln gamma.
class FixedVector : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override { bound_ = 1; }
    double* CalculateVector() override
    {
        for (int i = 0; i < package_->GetCompoundCount(); ++i)
            values_[i] = i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0.0;
        return values_.get();
    }
    std::vector<double> values;
};

// Scalar a T + b ln T + c ln P + sum x_i d_i: an enthalpy- or entropy-like
// value of the package state.
class StateScalar : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override { bound_ = 1; }
    double CalculateScalar() override
    {
        double value = a * package_->GetTemperature() + b * package_->GetLnTemperature() + c * package_->GetLnPressure();
        const double* x = package_->GetComposition();
        for (int i = 0; i < package_->GetCompoundCount() && i < static_cast<int>(d.size()); ++i)
            value += x[i] * d[static_cast<size_t>(i)];
        scalarResult_ = value;
        return value;
    }
    double a = 0.0, b = 0.0, c = 0.0;
    std::vector<double> d;
};

inline const char* const kDoubles[] = {
    "MolecularWeight",   "CriticalTemperature", "CriticalPressure",      "AcentricFactor",        "LiquidDensity@298",
    "SolubilityParameter", "Antoine5LogA",      "Antoine5LogB",          "Antoine5LogC",          "Antoine5LogD",
    "Antoine5LogE",      "Antoine5LogTmin",     "Antoine5LogTmax",       "Antoine5LogAExtrapMin", "Antoine5LogBExtrapMin",
    "Antoine5LogAExtrapMax", "Antoine5LogBExtrapMax", "MinT",            "MaxT",                  "MinP",
    "MaxP",              "WilsonMolarVolume",   "UNIQUACR",              "UNIQUACQ",              "UNIQUACL",
    "NormalBoilingPoint",
};

struct Compound {
    std::string name;
    std::string cas;
    std::string family;
    double mw = 50.0, tc = 500.0, pc = 5000.0, omega = 0.2, density = 800.0, delta = 20.0;
    // log10 P(kPa) = A + B/T + C log10 T + D T + E T^2
    double A = 6.0, B = -1500.0, C = 0.0, D = 0.0, E = 0.0;
    double tmin = kUndefinedValue, tmax = kUndefinedValue;
    double minT = kUndefinedValue, maxT = kUndefinedValue, minP = kUndefinedValue, maxP = kUndefinedValue;
    std::string structure{};  // "UNIFACStructure"
    double volume = 0.05;   // "WilsonMolarVolume", m3/kmol
    double r = 1.0, q = 1.0, l = 0.0;  // "UNIQUACR", "UNIQUACQ", "UNIQUACL"
    double tb = 350.0;                  // "NormalBoilingPoint", K
    int normalisation = 0, charge = 0;  // "GammaNormalization", "ElectricCharge"
};

// Water-like and light-gas compounds for the tests (coefficients chosen for
// smooth curves, not fitted data).
inline Compound Water()
{
    Compound c{"Water", "7732-18-5", "", 18.015, 647.1, 22064.0, 0.345, 998.0, 47.9};
    c.A = 8.0, c.B = -2200.0, c.C = -0.5, c.D = 1e-4, c.E = -1e-7, c.tmin = 273.16, c.tmax = 600.0;
    return c;
}
inline Compound Methane()
{
    Compound c{"Methane", "74-82-8", "AA", 16.043, 190.56, 4599.0, 0.011, 300.0, 11.6};
    c.A = 5.9, c.B = -450.0, c.tmin = 91.0, c.tmax = 189.0;
    return c;
}
inline Compound Nitrogen() { return Compound{"Nitrogen", "7727-37-9", "", 28.013, 126.2, 3400.0, 0.037, 806.0, 9.1}; }
inline Compound CarbonDioxide()
{
    return Compound{"CarbonDioxide", "124-38-9", "", 44.01, 304.2, 7383.0, 0.224, 1180.0, 14.6};
}

class Package {
public:
    // The matrix, the ideal-gas vapour and the standard-state classes; the
    // caller appends more properties and calls Bind().
    explicit Package(int henryPanes = 2)
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily", "UNIFACStructure"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : kDoubles) mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        for (const char* name : {"GammaNormalization", "ElectricCharge"})
            mapping->AppendLongVariable(TOVFSLongVariable(name));
        package.SetCompoundMapping(mapping);
        package.CreatePkgConfigs(global0, global2);
        henryMatrix = new TOVInteractionMatrix(&package, nullptr, nullptr);
        henryMatrix->SetNumberOfPanes(henryPanes);
        henryMatrix->SetDataSetName("KYRHenry");
        henryMatrix->SetMatrixName("KYRHenry");
        package.AppendMatrix(henryMatrix);

        lnFug = Add<IdealGasLnFug>("TovIdealGasLnFugacity", kStdLnFugacity);
        poynting = Add<FixedVector>("TovLnNoPoynting", kStdLnPoynting);
        vapourPressure = Add<TovLnAntoine5VapourPressure>("TovLnAntoine5VapourPressure", kStdLnVaporPressure);
        satFugacity = Add<TovStandardStateLnSatFugacity>("TovStandardStateLnSatFugacity", kStdLnSatFugacity);
        standardState = Add<TovStandardStateLnFugacity>("TovStandardStateLnFugacity", kStdLnStandardStateFugacity);
        henry = Add<TovLnIncompressibleIdealHenryConstant>("TovLnIncompressibleIdealHenryConstant");
        henry->AttachMatrix(henryMatrix);
    }

    // Appends a property of class T under name, associated with a standard id
    // when one is given.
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

    int AddCompound(const Compound& c)
    {
        TOVPureComponent* compound = package.NewCompound();
        compound->SetStringValueByName("Name", c.name);
        compound->SetStringValueByName("CASN", c.cas);
        compound->SetStringValueByName("ChemicalFamily", c.family);
        compound->SetStringValueByName("UNIFACStructure", c.structure);
        const double values[] = {c.mw,  c.tc,   c.pc,   c.omega, c.density, c.delta, c.A,
                                 c.B,   c.C,    c.D,    c.E,     c.tmin,    c.tmax,  extrapolationSeed,
                                 extrapolationSeed, extrapolationSeed, extrapolationSeed, c.minT, c.maxT, c.minP,
                                 c.maxP, c.volume, c.r, c.q, c.l, c.tb};
        for (size_t k = 0; k < std::size(kDoubles); ++k) compound->SetDoubleValueByName(kDoubles[k], values[k]);
        compound->SetLongValueByName("GammaNormalization", c.normalisation);
        compound->SetLongValueByName("ElectricCharge", c.charge);
        compound->UpdateLimits();
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);
        return index;
    }

    // No Henry data between the light gas and the solvents: the mixed ln H is 0.
    void ZeroHenryPairs(int gas, std::initializer_list<int> solvents)
    {
        for (int j : solvents)
            for (int k : {0, 1}) {
                henryMatrix->SetParameter(gas, j, k, 0.0, "test");
                henryMatrix->SetParameter(j, gas, k, 0.0, "test");
            }
    }

    void SetState(double T, double P, const std::vector<double>& x, int phase = 1)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    // Sets the StabTestInitFlag of engine 0 by its configuration name.
    void SetStabTestInit(const std::string& value)
    {
        std::string message;
        package.GetPkgConfig(0)->LetPkgConfigCommand("StabTestInitFlag", value, 0, message);
    }

    double Row(const char* name, int c) const
    {
        return package.CompoundDoubleValue(c, package.FindCompoundDoublePropIndex(name));
    }

    // What a database would hold in the extrapolation rows before the class rewrites them.
    double extrapolationSeed = 777.0;

    PkgConfig global0{0};
    PkgConfig global2{2};
    TOVPropertyPackage package;
    TOVInteractionMatrix* henryMatrix = nullptr;
    IdealGasLnFug* lnFug = nullptr;
    FixedVector* poynting = nullptr;
    TovLnAntoine5VapourPressure* vapourPressure = nullptr;
    TovStandardStateLnSatFugacity* satFugacity = nullptr;
    TovStandardStateLnFugacity* standardState = nullptr;
    TovLnIncompressibleIdealHenryConstant* henry = nullptr;
};

// A package with one model class of type M and its own matrix.
template <class M>
struct ModelPackage {
    explicit ModelPackage(int panes, const char* className, bool withEstimator = false)
    {
        if (withEstimator) {
            ResetPreferencesForTesting();
            LoadPreferences();
            SetPrfDBPath(TOVDB_LIBRARY_FOLDER);
            p.package.AppendObjectC(new TOVFSStringVariable("StandardUNIFAC", "StandardUNIFAC"));
        }
        matrix = new TOVInteractionMatrix(&p.package, nullptr, nullptr);
        matrix->SetNumberOfPanes(panes);
        matrix->SetDataSetName("Model");
        matrix->SetMatrixName("Model");
        p.package.AppendMatrix(matrix);
        model = p.Add<M>(className);
        model->AttachMatrix(matrix);
    }
    ~ModelPackage() { ResetPreferencesForTesting(); }

    void Set(int i, int j, int k, double v)
    {
        matrix->SetParameter(i, j, k, v, "test");
        model->Invalidate();
        p.package.ResetChangeCounters();
    }
    // ln gamma_i = ln phi_i - ln f0_i + ln P at the state.
    std::vector<double> LnGamma(double T, double P, const std::vector<double>& x, int phase = 1)
    {
        p.SetState(T, P, x, phase);
        const double* phi = model->CalculateVector();
        std::vector<double> g(phi, phi + x.size());
        const double* f0 = p.standardState->CalculateVector();
        for (size_t i = 0; i < x.size(); ++i) g[i] += -f0[i] + std::log(P);
        return g;
    }

    acttest::Package p;
    TOVInteractionMatrix* matrix = nullptr;
    M* model = nullptr;
};

}  // namespace acttest
