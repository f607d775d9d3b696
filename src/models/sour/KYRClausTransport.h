#pragma once
// Claus transport properties: the package's empirical per-compound values
// for ordinary compounds, built-in sulfur curves for S ... S8, and for the
// liquid viscosity a shift of the sulfur part with dissolved H2S.
#include <memory>
#include <string>

#include "models/sour/ClausSulfurSpecies.h"
#include "properties/framework/TOVProperty.h"

class KYRCurve;

// The species maps, the empirical class and the notices the three share.
class ClausTransportProperty : public ClausSpeciesProperty {
public:
    ClausTransportProperty(TOVPropertyPackage* package, const std::string& name, const char* empirical);
    ~ClausTransportProperty() override;

    void Bind() override;

    virtual void UpdateCompoundList();

protected:
    virtual void BuildCurves() {}
    // Compounds usable in this evaluation after the maps are current.
    int PrepareCount();
    // sum x_i w_i over n compounds, w_i = sulfur for a sulfur species, else v_i (0 without v).
    double MixWithSulfur(int n, const double* v, double sulfur) const;

    const char* empiricalName_;
    TOVProperty* empirical_ = nullptr;
    int casIndex_ = kNotFound;
    std::unique_ptr<KYRCurve> vapourCurve_;
    std::unique_ptr<KYRCurve> liquidCurve_;
};

class KYRClausThermalConductivity : public ClausTransportProperty {
public:
    KYRClausThermalConductivity(TOVPropertyPackage* package, const std::string& name);
    double CalculateScalar() override;
    double LiquidSulfur(double T);
    double VapourSulfur(double T);

protected:
    void BuildCurves() override;
};

class KYRClausViscosity : public ClausTransportProperty {
public:
    KYRClausViscosity(TOVPropertyPackage* package, const std::string& name);
    double CalculateScalar() override;
    void UpdateCompoundList() override;
    // ln mu (Pa s) of liquid sulfur and mu of sulfur vapour at T.
    double LiquidSulfurLnMu(double T);
    double VapourSulfur(double T);
    // The weight factor o of the H2S correction at x_H2S.
    static double HydrogenSulfideWeight(double x);

protected:
    void BuildCurves() override;

private:
    int h2s_ = kNotFound;
};

class KYRClausSurfaceTension : public ClausTransportProperty {
public:
    KYRClausSurfaceTension(TOVPropertyPackage* package, const std::string& name);
    double CalculateScalar() override;
    // Liquid sulfur, N/m.
    static double SulfurSurfaceTension(double T);
};
