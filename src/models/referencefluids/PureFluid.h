#pragma once
// One reference fluid built from a fluid record: a residual form, an
// ideal-gas form, fixed constants, ancillary equations, melting and
// sublimation lines and the stored transport sections.
#include <string>

#include "models/referencefluids/Fluid.h"
#include "models/referencefluids/ViscosityRecord.h"

struct DielectricRecord;
struct EcsTransportRecord;
struct ThermalConductivityRecord;

class PureFluid : public Fluid {
public:
    PureFluid();
    ~PureFluid() override;

    // Fills a freshly constructed fluid from a compact record; returns the
    // cursor after the last token read. A section whose counts exceed its
    // form's capacities is refused (recordStatus non-zero, nothing stored).
    const char* LoadRecord(const char* text);
    // Anchors h and s to the standard values of the ideal gas at 298.15 K and 100 kPa.
    void FinishSetup();
    int FormReducingValues(double& Tr, double& rhor);
    int GetEquationLimits(int ignored, double& Tmin, double& Tmax, double& Dmax, double& Pmax);
    virtual int HeatCapacitiesAt(double T, double rho, double& Cv, double& Cp);
    virtual int dPdRhoAt(double T, double rho, double& value);
    // One reduction and one residual request for the three; the BWR fluid
    // answers through its own three routines.
    int PressureAndSlopes(double T, double rho, const double* x, double& P, double& P1, double& P2) override;
    virtual int dPdTAt(double T, double rho, double& value);
    int SaturationHeatCapacity(double T, int kind, double& P, double& rho, double& Csat, int& ierr);
    int MeltingPressure(double T, double& P, int& ierr);
    int SublimationPressure(double T, double& P, int& ierr);
    // T at which ancillary kind (0 vapour pressure, 1 liquid density, 2
    // vapour density, 4 liquid pressure) reaches value; ierr 124 and T =
    // -9999990 without convergence.
    int AncillaryTemperature(int kind, double value, const double* x, double& T, int& ierr, std::string* message);
    int EvaluateVaporPressureAncillary(double T, double& P, int& ierr);
    // dP/dT and d2P/dT2 of the vapour-pressure equation, with its range rules.
    int VaporPressureSlope(double T, double& dPdT, int& ierr);
    int VaporPressureCurvature(double T, double& d2PdT2, int& ierr);
    int EvaluateLiquidPressureAncillary(double T, double& P, int& ierr);
    int EvaluateLiquidDensityAncillary(double T, double& rho, int& ierr);
    int EvaluateVaporDensityAncillary(double T, double& rho, int& ierr);

    double GetComponentMaxPressure(int i) override;
    double GetComponentTriplePointTemperature(int i) override { return triplePointTemperature; }
    double GetComponentTriplePointPressure(int i) override { return triplePointPressure; }
    double GetMolarMass(const double*) override { return molarMass; }
    double GetEnthalpyOffset(const double*) override { return enthalpyOffset; }
    double GetEntropyOffset(const double*) override { return entropyOffset; }
    double GetGasConstant(const double* x) override;
    void GetReducingValues(const double* x, double& Tred, double& rhored) override;
    double IdealPhi(int itau, int idelta, double T, double rho, const double* x) override;
    double ResidualPhi(int itau, int idelta, double tau, double delta, const double* x) override;
    double IdealCp(double T, const double* x) override;
    double IdealEnthalpyIntegral(double T, const double* x) override;
    double IdealEntropyIntegral(double T, const double* x) override;
    double EstimateComponentVaporPressure(int i, double T) override;
    double GetAcentricFactor(const double*) override { return acentricFactor; }
    double EstimateSaturationTemperature(const double* x, double P) override;
    double GetTriplePointTemperature() override { return triplePointTemperature; }
    double GetTriplePointPressure() override { return triplePointPressure; }
    double GetTriplePointLiquidDensity() override { return triplePointLiquidDensity; }
    double GetAuxiliaryDensity() override { return auxiliaryDensity; }
    void SetAuxiliaryDensity(double value) override { auxiliaryDensity = value; }
    double GetComponentAcentricFactor(int) override { return acentricFactor; }
    const char* GetVaporPressureModel(int) override { return psBlock.word.c_str(); }
    const char* GetLiquidPressureModel(int) override { return plBlock.word.c_str(); }
    const char* GetLiquidDensityModel(int) override { return dlBlock.word.c_str(); }
    const char* GetVaporDensityModel(int) override { return dvBlock.word.c_str(); }
    const char* GetMeltingModel(int) override { return meltingWord.c_str(); }
    const char* GetSublimationModel(int) override { return sublimationWord.c_str(); }
    int VaporPressureAncillary(double T, const double* x, double& P, int& ierr, std::string* message) override;
    int LiquidPressureAncillary(double T, const double* x, double& P, int& ierr, std::string* message) override;
    int LiquidDensityAncillary(double T, const double* x, double& rho, int& ierr, std::string* message) override;
    int TemperatureFromVaporPressure(double P, const double* x, double& T, int& ierr, std::string* message) override;
    int TemperatureFromLiquidPressure(double P, const double* x, double& T, int& ierr, std::string* message) override;
    int TemperatureFromDensityAncillary(double rho, const double* x, double& T, int& ierr, std::string* message) override;
    int VaporDensityAncillary(double T, const double* x, double& rho, int& ierr, std::string* message) override;
    int GetCriticalPoint(const double* x, double& Tc, double& Pc, double& rhoc, int& ierr, std::string* message) override;
    int CheckLimits(const char* code, double T, double rho, double P, const double* x, double& Tmin, double& Tmax, double& Dmax,
                    double& Pmax, int& ierr, std::string* message) override;
    void GetLimits(const char* code, const double* x, double& Tmin, double& Tmax, double& Dmax, double& Pmax) override;
    int TransportProperties(double T, double rho, const double* x, double& eta, double& lambda, int& ierr, std::string* message) override;
    double ThermalConductivityEnhancement(const double* x, double T, double rho, int& ierr, int passOn) override;
    int SurfaceTension(double T, const double* x, double& sigma) override;
    int DielectricConstant(double T, double rho, const double* x, double& value) override;
    int ComponentVaporPressureAncillary(int i, double T, double& P, int& ierr) override;
    int ComponentLiquidPressureAncillary(int i, double T, double& P, int& ierr) override;
    int ComponentLiquidDensityAncillary(int i, double T, double& rho, int& ierr) override;
    int ComponentVaporDensityAncillary(int i, double T, double& rho, int& ierr) override;
    // ln f (kPa) of the fluid at (T, P) in a one-element array.
    const double* LnFugCoefArrayAtTP(const double* x, double T, double P, bool liquid) override;

    struct AncillaryBlock {
        double Tlow = 0.0;
        std::string word = " ";
        int count = 0;
        double a[15] = {}, t[15] = {};
        double Tred = 0.0, reducingValue = 0.0;
    };
    struct SolidLine {
        double Tmin = 0.0, Tmax = 0.0, Tred = 0.0, Pred = 0.0;
        int counts[6] = {};
        double a[9] = {}, t[9] = {};
    };
    struct SurfaceTensionRecord {
        std::string word = "ST1";
        double Tmin = 0.0, Tmax = 0.0;
        int count = 0;
        double sigma[3] = {}, exponent[3] = {};
    };

    double standardEntropy = 0.0, standardEnthalpy = 0.0;
    double Tc = 0.0, Pc = 0.0, rhoc = 0.0;
    double TcEq = 0.0, PcEq = 0.0;
    double triplePointTemperature = 0.0, triplePointPressure = 0.0, triplePointLiquidDensity = 0.0;
    double auxiliaryDensity = 0.0;
    double normalBoilingTemperature = 0.0, molarMass = 0.0, acentricFactor = 0.0, dipoleMoment = 0.0;
    double declaredT0 = 0.0, declaredP0 = 0.0, declaredH0 = 0.0, declaredS0 = 0.0;
    double fileFormatVersion = 0.0;
    std::string eosWord, referenceWord, idealGasWord, viscosityWord, conductivityWord, meltingWord, sublimationWord;
    AncillaryBlock psBlock, plBlock, dlBlock, dvBlock;
    SolidLine melting, sublimation;
    SurfaceTensionRecord* surfaceTension = nullptr;
    DielectricRecord* dielectric = nullptr;
    ViscosityRecord* viscosity = nullptr;
    ThermalConductivityRecord* conductivity = nullptr;
    EcsTransportRecord* ecsTransport = nullptr;
    CollisionIntegralData collision;
    double ecsViscosity = 0.0;  // of the last corresponding-states pass; its enhancement uses it
    int recordStatus = 0;

private:
    // The ancillary value (order 0) or its first or second T derivative.
    int Ancillary(const AncillaryBlock& block, bool pressure, double T, double& value, int& ierr, int order = 0);
    int TemperatureFromPressure(const AncillaryBlock& block, int kind, double P, double& T, int& ierr);
    int ComponentMeltingPressure(int i, double T, double& P, int& ierr) override;
    int ComponentSublimationPressure(int i, double T, double& P, int& ierr) override;
    double lnFugacityArray_[1] = {0.0};
};

// The melting pressures of ice Ih (Pih) and of the high-pressure ices
// (Phigh), kPa; 0 where T lies outside a branch.
void WaterMeltingPressure(double T, double& Pih, double& Phigh);

// The surface-tension section after its keyword; status kRecordOverCapacity
// (record untouched) for more than three terms.
const char* ReadSurfaceTensionRecord(const char* cursor, PureFluid::SurfaceTensionRecord& record, int& status);
// sum sigma_i theta^n_i; 0 without terms.
void SurfaceTensionST1(double theta, const PureFluid::SurfaceTensionRecord& record, double& value);
// 0; value 1 below rho = 1e-12, -9999990 for an unknown model.
int DielectricConstantAt(const DielectricRecord& record, double& value, double T, double rho);

// Free forms for routines that hold only a fluid pointer.
double FluidIdealCp(double T, Fluid* fluid);
double FluidResidualPhi(Fluid* fluid, int itau, int idelta, double tau, double delta);
