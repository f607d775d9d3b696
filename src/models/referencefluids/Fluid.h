#pragma once
// A reference fluid: one fluid described by a multiparameter equation or a
// mixture of such fluids. The subclasses answer what depends on the fluid
// (gas constant, reducing values, derivatives of the ideal and residual
// Helmholtz energy, critical point, limits); this class turns those answers
// into properties at (T, rho), solves the density at (T, P) and the
// saturation state at T.
//
// Units: T K, rho mol/L, P kPa, energies J/mol, entropies and heat capacities
// J/(mol K), molar mass g/mol. Compositions are 1-based (element 0 unused),
// except in the ...AtTP operations, which take 0-based arrays.
//
// Not re-entrant: the saturation cache, the ln-fugacity array and the caches
// of the forms belong to the fluid object, and the system calls a fluid from
// one thread at a time. Two fluid objects never share cached values.
#include <string>
#include <vector>

class BasicEOS;
class PureEOS;

// Undefined value or failed evaluation.
// Temperature of a failed inversion.
constexpr double kFluidFailedTemperature = -9999990.0;
// A component without the ancillary equation asked for.
constexpr int kAncillaryMissing = 100;
// Water's CAS number as the fluid records write it, without dashes.
constexpr int kFluidWaterCas = 7732185;

class Fluid {
public:
    Fluid();
    virtual ~Fluid();
    Fluid(const Fluid&) = delete;
    Fluid& operator=(const Fluid&) = delete;

    virtual void SetComposition(const double* x);
    virtual double GetComponentMaxPressure(int i);
    virtual double GetComponentTriplePointTemperature(int i);
    virtual double GetComponentTriplePointPressure(int i);
    virtual double GetMolarMass(const double* x);
    virtual double GetEnthalpyOffset(const double* x);
    virtual double GetEntropyOffset(const double* x);
    virtual double GetGasConstant(const double* x);
    virtual void GetReducingValues(const double* x, double& Tred, double& rhored);
    virtual double IdealPhi(int itau, int idelta, double T, double rho, const double* x);
    virtual double ResidualPhi(int itau, int idelta, double tau, double delta, const double* x);
    virtual double IdealCp(double T, const double* x);
    virtual double IdealEnthalpyIntegral(double T, const double* x);
    virtual double IdealEntropyIntegral(double T, const double* x);
    virtual double EstimateComponentVaporPressure(int i, double T);
    virtual double GetAcentricFactor(const double* x);
    virtual double EstimateSaturationTemperature(const double* x, double P);
    virtual double GetCriticalTemperatureSpread();
    virtual double GetTriplePointTemperature();
    virtual double GetTriplePointPressure();
    virtual double GetTriplePointLiquidDensity();
    virtual double GetAuxiliaryDensity();
    virtual void SetAuxiliaryDensity(double value);
    virtual double GetComponentAcentricFactor(int i);
    virtual const char* GetVaporPressureModel(int i);
    virtual const char* GetLiquidPressureModel(int i);
    virtual const char* GetLiquidDensityModel(int i);
    virtual const char* GetVaporDensityModel(int i);
    virtual const char* GetMeltingModel(int i);
    virtual const char* GetSublimationModel(int i);
    virtual int VaporPressureAncillary(double T, const double* x, double& P, int& ierr, std::string* message);
    virtual int LiquidPressureAncillary(double T, const double* x, double& P, int& ierr, std::string* message);
    virtual int LiquidDensityAncillary(double T, const double* x, double& rho, int& ierr, std::string* message);
    // Temperatures at which the ancillary equations reach a value; -9999990
    // when the inversion fails.
    virtual int TemperatureFromVaporPressure(double P, const double* x, double& T, int& ierr, std::string* message);
    virtual int TemperatureFromLiquidPressure(double P, const double* x, double& T, int& ierr, std::string* message);
    virtual int TemperatureFromDensityAncillary(double rho, const double* x, double& T, int& ierr, std::string* message);
    virtual int VaporDensityAncillary(double T, const double* x, double& rho, int& ierr, std::string* message);
    virtual int GetCriticalPoint(const double* x, double& Tc, double& Pc, double& rhoc, int& ierr, std::string* message);

    // Transport and auxiliary properties (eta 1e-6 Pa s, lambda W/(m K),
    // sigma N/m). A fluid without the model answers as documented there.
    virtual int TransportProperties(double T, double rho, const double* x, double& eta, double& lambda, int& ierr, std::string* message);
    virtual double ThermalConductivityEnhancement(const double* x, double T, double rho, int& ierr, int passOn);
    virtual int SurfaceTension(double T, const double* x, double& sigma);
    virtual int DielectricConstant(double T, double rho, const double* x, double& value);
    // Ancillary equations of component i; the defaults write nothing and
    // report kAncillaryMissing.
    virtual int ComponentVaporPressureAncillary(int i, double T, double& P, int& ierr);
    virtual int ComponentLiquidPressureAncillary(int i, double T, double& P, int& ierr);
    virtual int ComponentLiquidDensityAncillary(int i, double T, double& rho, int& ierr);
    virtual int ComponentVaporDensityAncillary(int i, double T, double& rho, int& ierr);

    // Properties at (T, rho). Virtual so that a fluid with a pressure-explicit
    // form can answer from its own routines.
    virtual int ThermoProperties(double T, double rho, const double* x, double& P, double& e, double& h, double& s, double& Cv, double& Cp,
                         double& w, double& muJT);
    struct AllProperties {
        double P = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0, Z = 0, muJT = 0, A = 0, G = 0;
        double kappa = 0, beta = 0, dPdRho = 0, d2PdRho2 = 0, dPdT = 0, dRhodT = 0, dRhodP = 0;
        double spare[4] = {};
    };
    virtual int AllThermoProperties(double T, double rho, const double* x, AllProperties& out);
    int IdealGasProperties(double T, double rho, const double* x, double& P, double& e, double& h, double& s, double& Cv, double& Cp,
                           double& w, double& A, double& G);
    virtual int Entropy(double T, double rho, const double* x, double& s);
    virtual int Enthalpy(double T, double rho, const double* x, double& h);
    virtual int InternalEnergy(double T, double rho, const double* x, double& e);
    virtual int HeatCapacities(double T, double rho, const double* x, double& Cv, double& Cp);
    virtual int ResidualHelmholtzGibbs(double T, double rho, const double* x, double& Ar, double& Gr);
    virtual int HelmholtzGibbs(double T, double rho, const double* x, double& A, double& G);
    virtual int Pressure(double T, double rho, const double* x, double& P);
    virtual int dPdRho(double T, double rho, const double* x, double& value);
    virtual int d2PdRho2(double T, double rho, const double* x, double& value);
    // Pressure, dP/drho and d2P/drho2 at one state, as the three calls give
    // them; the density solve asks for the three together.
    virtual int PressureAndSlopes(double T, double rho, const double* x, double& P, double& P1, double& P2);
    virtual int dPdT(double T, double rho, const double* x, double& value);
    virtual int dRhodP(double T, double rho, const double* x, double& value);
    virtual int dRhodT(double T, double rho, const double* x, double& value);
    virtual int dHdT(double T, double rho, const double* x, double& value);
    // f[1..n] in kPa.
    virtual int Fugacities(double T, double rho, const double* x, double* f);
    // L[1..n] = d(n alpha_r)/dn_i at constant T, V and the other amounts, in
    // closed form; false when the fluid has none (the mixture fugacities then
    // difference in composition).
    virtual bool ResidualChemicalPotentials(double T, double rho, const double* x, double* L);
    int FugacityCoefficients(double T, double rho, const double* x, double* phi);
    virtual int SecondVirial(double T, const double* x, double& B);
    virtual int dBdT(double T, const double* x, double& value);
    virtual int ThirdVirial(double T, const double* x, double& C);
    virtual int FourthVirialTerm(double T, const double* x, double& D3);
    int CrossSecondVirial(double T, const double* x, double& B12);
    int SupercompressibilityFactor(double T, double rho, double& P, const double* x, double& Fpv);

    // Density root at (T, P) on the branch kph asks for (-1 liquid-like,
    // -2 vapour-like, 1 liquid, 2 vapour where the state leaves a choice, 0
    // unspecified); kguess 1 takes rho as a guess. ierr: 200 no critical
    // point, 201 no branch chosen, 202/203 no convergence, 204 outside the
    // equation's limits (the density is still solved).
    int DensityFromTP(double T, double P, const double* x, int kph, int kguess, double& rho, int& ierr);

    virtual int CheckLimits(const char* code, double T, double rho, double P, const double* x, double& Tmin, double& Tmax, double& Dmax,
                            double& Pmax, int& ierr, std::string* message);
    virtual void GetLimits(const char* code, const double* x, double& Tmin, double& Tmax, double& Dmax, double& Pmax);

    // Property at (T, P) on the liquid (flag set) or vapour branch; x 0-based.
    // -12321 when the density solution reports any code.
    double ZFactorAtTP(bool liquid, double T, double P, const double* x);
    double VolumeAtTP(bool liquid, double T, double P, const double* x);
    double EnthalpyAtTP(bool liquid, double T, double P, const double* x);
    double EntropyAtTP(bool liquid, double T, double P, const double* x);
    double CpAtTP(bool liquid, double T, double P, const double* x);
    double CvAtTP(bool liquid, double T, double P, const double* x);
    double dPdVtAtTP(bool liquid, double T, double P, const double* x);
    double dVdTpAtTP(bool liquid, double T, double P, const double* x);
    double SpeedOfSoundAtTP(bool liquid, double T, double P, const double* x);
    // n values ln phi_i, owned by the fluid until the next call.
    const double* LnFugCoefAtTP(bool liquid, double T, double P, const double* x);
    // ln f (kPa) of each component alone at (T, P), x 0-based; owned by the
    // fluid until the next call. Null here.
    virtual const double* LnFugCoefArrayAtTP(const double* x, double T, double P, bool liquid);

    // Two-phase state at T: kind 1 bubble, 2 dew, 3 melting line, 4
    // sublimation line. P < 0 on input is a pressure guess.
    int SaturationAtT(double T, const double* x, int kind, double& P, double& rhol, double& rhov, double* xl, double* xv, int& ierr);
    int DensityAtPressureBetween(double rho1, double rho2, const double* x, double& rho, double T, double Ptarget, int& ierr);
    // A mechanically stable liquid-side density rhoa (composition xa) and
    // vapour-side density rhob (composition xb) of equal pressure P near the
    // critical region; 1-based compositions; ierr is always 0.
    int MixtureCriticalRegionStart(const double* xa, double T, double& rhob, double& P, double& rhoa, const double* xb, int& ierr);

    int MeltingPressureAtT(const double* x, double T, double& P, int& ierr, std::string* message);
    int SublimationPressureAtT(const double* x, double T, double& P, int& ierr, std::string* message);

    int mixtureFlag = 0;
    int componentCount = 1;
    BasicEOS* form = nullptr;
    PureEOS* idealForm = nullptr;
    int casNumber = 0;
    double gasConstant = 0.0;
    double referenceTemperature = 0.0;
    double referencePressure = 0.0;
    double enthalpyOffset = 0.0;
    double entropyOffset = 0.0;
    double referenceDensity = 0.0;

    struct SaturationCache {
        bool valid = false;
        double T = 0.0, P = 0.0, rhol = 0.0, rhov = 0.0;
        int kind = 0;
        std::vector<double> x, xl, xv;
    };
    SaturationCache saturationCache;
    std::vector<double> spareVectors[3];

protected:
    // Pure-component melting and sublimation lines: the pure fluid answers.
    virtual int ComponentMeltingPressure(int i, double T, double& P, int& ierr);
    virtual int ComponentSublimationPressure(int i, double T, double& P, int& ierr);
    void Reduce(const double* x, double T, double rho, double& tau, double& delta);
    // A pure fluid, or a mixture at a pure composition (1-based x).
    bool OneComponent(const double* x) const;
    // Drops the remembered density roots; a change of the fluid's
    // components or parameters calls it.
    void ForgetDensityRoots();

private:
    struct Derivs;
    void ResidualSet(const double* x, double T, double rho, Derivs& d);
    bool PureSaturation(double T, const double* x, int k, double Tc, double Pc, double rhoc, double& P, double& rhol, double& rhov,
                        int& ierr);
    bool NearCritical(double T, const double* x, double Tc, double rhoc, double rhol0, double rhov0, double& P, double& rhol,
                      double& rhov);
    bool MixtureSaturation(double T, const double* x, int kind, bool guess, double Tc, double Pc, double rhoc, double& P, double& rhol,
                           double& rhov, double* xl, double* xv, int& ierr);
    // Working arrays of the mixture saturation, sized to the component count.
    std::vector<double> mixtureScratch_;
    std::vector<double> lnFugacity_;
    // Work space of the fugacity routines, kept so that repeated calls
    // allocate nothing.
    std::vector<double> fugacityScratch_, lnFugacityScratch_;
    // The last root of each branch the ...AtTP operations solved: a phase's
    // Z, ln phi and enthalpy at one state each ask for the same root, and a
    // flash asks again at every state it revisits.
    struct DensityRoot {
        bool valid = false;
        double T = 0.0, P = 0.0, rho = 0.0, R = 0.0;
        int ierr = 0;
        std::vector<double> x;
    };
    DensityRoot densityRoots_[2];
    // DensityFromTP without a guess on the liquid-like or vapour-like branch
    // at (T, P, x), x 1-based, from the remembered root where it is the same state.
    void DensityAtTP(bool liquid, double T, double P, const double* x, double& rho, int& ierr);
};
