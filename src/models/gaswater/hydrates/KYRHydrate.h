#pragma once
// Hydrate calculation object: formation pressure and temperature of
// structures sI and sII, the stability verdict, hydrate curves, empirical
// inhibitor depressions and the water-methanol interaction fit. One object
// serves one command: it registers four working material objects in the
// package for its lifetime and reaches the package only through them.
// Temperatures inside are in K, pressures in kPa.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "foundation/numerics/TovRootFunction.h"
#include "models/gaswater/hydrates/HydrateFluidAccess.h"

class SplineInterpolator;
class Logger;

// One measured formation point of a methanol-inhibited gas.
struct MethanolHydratePoint {
    int set = 0;
    int reference = 0;
    double massPercent = 0.0;
    double temperature = 0.0;  // K
    double pressure = 0.0;     // kPa
    double composition[11] = {};
    int selection = 0;  // 0: fitted
};

// The table the methanol fit reads; empty unless a table is installed.
std::vector<MethanolHydratePoint>& MethanolHydrateData();

constexpr long kHydrateEFail = static_cast<long>(static_cast<int>(0x80004005u));

class KYRHydrate {
public:
    KYRHydrate(HydrateFluidAccess* api, long packageHandle, int listMode);
    ~KYRHydrate();
    KYRHydrate(const KYRHydrate&) = delete;
    KYRHydrate& operator=(const KYRHydrate&) = delete;

    void SetDefaultNumberFormat();
    void SetUnits(const std::string& temperatureUnitName, const std::string& pressureUnitName);
    // Report lines of the methanol fit (standard output by default).
    void SetOutput(std::ostream& out) { output_ = &out; }

    // --- entry points --------------------------------------------------------------
    long CalculateHydrateFormation(int flags, bool wantTwoPhase, int selectRoot, double& temperature,
                                   double& pressure, const double* composition, int& stable, std::string& structure,
                                   std::string& result, std::string& status, std::string& message);
    long CalculateHydrateFormationBoth(int flags, int selectRoot, double& temperature, double& pressure,
                                       const double* composition, int& stable, std::string& structure,
                                       std::string& result, std::string& status, std::string& message);
    long CalculateHydrateCurve(int pointCount, bool wantTwoPhase, int selectRoot, const double* composition,
                               int& count, double* pressures, double* temperatures, std::string& result,
                               std::string& status, std::string& message, double temperatureStart,
                               double temperatureEnd, double pressureLow, double pressureHigh);
    long CalculateHydrateCurveDefault(int selectRoot, const double* composition, double temperatureStart,
                                      double temperatureEnd, double pressureLow, double pressureHigh, int pointCount,
                                      int& count, double* pressures, double* temperatures, std::string& result,
                                      std::string& status, std::string& message);
    long EmpiricalDepression(double pressure, int inhibitor, int method, double massPercent, std::string& structure,
                             std::string& message, std::string& result, const double* composition,
                             double& temperature);
    // Writes "No methanol hydrate data available" to status when there is no table.
    bool FitMethanolInteraction(std::string& status);

    // --- drivers -------------------------------------------------------------------------
    long CheckMixture(const double* composition, std::string& message);
    long CalculateFormationPressure(double& pressure, int selectRoot, double T, const double* composition,
                                    std::string& structure, std::string& message);
    long CalculateFormationTemperature(double& temperature, int selectRoot, double P, const double* composition,
                                       std::string& structure, std::string& message);
    long CompareWithSystemPressure(double P, double Pform, int& stable, std::string& message);
    std::string StatusMessage(long code);
    void AppendStatus(long code, std::string& status);
    void AppendText(std::string& status, const std::string& text);
    std::string YesNoText(int stable) const;
    double ToTemperatureUnit(double value);
    double ToPressureUnit(double value);

    // --- model ---------------------------------------------------------------------------
    long FlashFluid(std::string& message, double T, double P, const double* composition);
    void CalculateLangmuirMunck(int structure, double T);
    void ChemicalPotential(int structure, double T, double P, double xw, double gw, double& result);
    void StatisticalMechanics(int structure, double& result, double T);
    double PressureErrorFunction(int structure, const double* composition, double T, double P);
    long CalculateErrorFunction(std::string& message, int& phaseCode, int structure, const double* composition,
                                double& error, double T, double P);
    double TemperatureErrorFunction(double T, double P, const double* composition, int structure);

    // --- aqueous phase ---------------------------------------------------------------
    void WaterActivity(double T, double P, double& xw, double& gw);
    void AqueousActivityCoefficients(double T);
    long IceTemperature(double& iceTemperatureOut, std::string& message, double P);
    double IceFunction(double T);

    // --- root finding ---------------------------------------------------------------
    long RootByBrentPressure(const double* composition, int structure, double T, double& pressure,
                             std::string& message);
    long RootByBrentTemperature(const double* composition, int structure, double P, double& temperature,
                                std::string& message);
    bool BracketPressure(const double* composition, int structure, double T, double& low, double& high);
    bool BracketTemperature(const double* composition, int structure, double P, double& low, double& high);
    bool BracketTemperatureBackwards(const double* composition, int structure, double P, double& low,
                                     double& high);
    long GridSearch(double& pressure, const double* composition, int unknown, int direction, int structure,
                    double& temperature, std::string& message);
    long TraceCurveLineSearch(int selectRoot, const double* composition, double T1, double T2, double Phigh,
                              int pointCount, double* temperatures, std::string& message, double* pressures,
                              int& count);
    long TraceCurveGridSearch(const double* composition, int selectRoot, double T1, double T2, double Plow,
                              double Phigh, int pointCount, int& count, double* pressures, double* temperatures,
                              std::string& message);
    void LogCalculationHeader(int engine, int selectRoot, const double* composition, double T, double P,
                              const std::string& name);
    double StraightLineExtrapolation(double T1, double P1, double T2, double P2, double T);
    // Index of the structure that wins (sI on a tie or when neither has a
    // value) and its name: the lower value when lowerWins, else the higher;
    // values within tolerance give "sI and sII", none gives "?".
    static int ChooseStructure(const double values[2], double tolerance, bool lowerWins, double marker,
                               std::string& name);
    static bool IsAcceptedBracket(int phaseRight, bool samePhase, double va, double vb, double fa, double fb,
                                  int phaseLeft, int direction);

    // --- inhibitors ------------------------------------------------------------------
    double MethanolDataDeviation(int mode);
    void SetAqueousParameters(const double* values);
    void PrintFitLine(double a, double b, double deviation);

    // --- settings and results (public: the dispatcher and the tests set them) -----
    double pressureMin = 10.0, pressureMax = 1000000.0;
    double temperatureMin = 150.0, temperatureMax = 350.0;
    const long noIndex = -12321;
    const double presenceThreshold = 1e-38;
    const double vacancyFloor = 1e-13;
    const int maxCurvePoints = 1000;
    const int minCurvePoints = 2;
    bool debugLog = false;
    int listMode = 0;
    std::string numberFormats[3];
    std::string temperatureUnit = "K", pressureUnit = "kPa";

    bool wantTwoPhaseHydrate = false;
    long packageHandle = 0;
    long compoundCount = 0;
    std::vector<std::string> compoundNames;
    long overallObject = 0, vapourObject = 0, liquid1Object = 0, liquid2Object = 0;
    long phaseObjects[3] = {};
    double phaseFractions[3] = {};
    int phaseIsAqueous[3] = {};
    std::vector<double> lnPhi, phaseCompositions[3];

    bool inhibitorFlags[5] = {};
    long indexWater, indexEthyleneGlycol, indexDiethyleneGlycol, indexTriethyleneGlycol, index12PropyleneGlycol,
        index13PropyleneGlycol, indexMethanol, indexEthanol, indexNaClBrine, indexCaCl2;
    long guestIndex[8];
    double guestFugacity[8];
    double waterFugacity = -100.0;
    double iceTemperature = 273.15;
    double formationPressure[2] = {}, formationTemperature[2] = {};
    long structureStatus[2] = {};
    std::string structureMessage[2];
    double iceSearchLow = 75.0, iceSearchHigh = 500.0;
    int iceSearchSteps = 1000;

    // Aqueous work area: mole fractions, gamma, ln gamma C and R, Phi, theta, l.
    double aqX[10] = {}, aqGamma[10] = {}, aqLnGammaC[10] = {}, aqLnGammaR[10] = {}, aqPhi[10] = {},
           aqTheta[10] = {}, aqL[10] = {};

    // Parameters of the methanol fit: entry (row, column) of table 0 (a) or 1 (b).
    struct FitParameter {
        int row, column, table;
        double value;
    };
    std::vector<FitParameter> fitParameters;

    int evaluationCount = 0, flashCount = 0;
    int engine = 0;
    int defaultEngine = 2;
    int bracketSteps = 1000;
    double pressureTolerance = 0.001, temperatureTolerance = 0.001;
    double pressureStep = 10.0, temperatureStep = 1.0;
    int maxEvaluations = 100;
    int maxFalsePositionIterations = 50;

    bool aqueousPhasePresent = false;
    bool givenAqueousMode = false;
    int givenInhibitorSlot = 0;
    double givenInhibitorFraction = 0.0;
    bool labelPhases = false;
    std::string phaseLabel;
    int phaseCount = 0;
    bool curveTryTwoPhase = false;
    bool waterPresent = false;
    bool bothMode = false;
    std::string temperatureResultText, pressureResultText;

    // One refinement outcome of a grid search: ln of the unknown, error,
    // phase code and status.
    struct Candidate {
        double v, f;
        int phase;
        long status;
    };
    // The candidate a grid search falls back on without a converged one: by
    // status 12, 13, -4, -5, then the lower error (the first compared with
    // bound); -1 when none of those statuses occurs.
    static int BestCandidate(const std::vector<Candidate>& candidates, double bound);

private:
    // Grid-search helpers.
    double GridError(int unknown, int structure, const double* composition, double v, double fixed, int& phase);
    bool FindBracketAtGridPoint(int unknown, int structure, const double* composition, double fixed, int i,
                                int pointCount, int pass, int direction, long& status, std::string& message);
    long FalsePositionBisection(int unknown, int structure, const double* composition, double fixed, double vl,
                                double vr, double fl, double fr, int pl, int pr, int direction, std::string& message);
    bool ConsistentFormationPoint(const double* composition, int selectRoot, double T, double P);
    long FormationPressureForCurve(double& pressure, int selectRoot, double T, const double* composition);
    long FormationTemperatureForCurve(double& temperature, int selectRoot, double P, const double* composition);
    bool BracketIceTemperature(double& low, double& high);
    // The given temperature or pressure and the engine: 0 when both serve,
    // else the code (result becomes the marker, message the code's text).
    long CheckFormationInput(double given, double low, double high, long missingCode, long rangeCode, int& used,
                             double& result, std::string& message);
    // Fresh ice temperature and message for structure s, and its log header.
    void BeginStructure(int s);
    // The labelled flash at the chosen structure's point (value is T or P),
    // the two-phase check, the result text and the range check.
    long FinishFormationPoint(int chosen, double T, double P, double& value, double low, double high, long rangeCode,
                              const double* composition, std::string& structure, std::string& resultText,
                              std::string& message);
    // Steps up from low by step, 2 step, 4 step, ... until f changes sign
    // against f(low); false beyond limit or after bracketSteps steps.
    template <class F>
    long TwoPhaseFirst(F calculate);
    template <class F>
    bool StepBracket(F f, double step, double limit, double& low, double& high);
    double FromInternalUnit(double value, const char* unitType, const char* internal, std::string& unit);
    void Log(const std::string& line);
    static std::string separatorStars() { return "*=*=*=*=*=*"; }
    void FreeRoots();
    std::string Format(const char* pattern, ...);
    std::string RangeMessage(const char* pattern, double low, double high, bool temperature);
    void Print(const std::string& text);
    long FormationCore(int flags, bool wantTwoPhase, int selectRoot, double& temperature, double& pressure,
                       const double* composition, int& stable, std::string& structure, std::string& result,
                       std::string& status, std::string& message);

    HydrateFluidAccess* api_;
    Logger* logger_ = nullptr;
    std::ostream* output_;
    std::unique_ptr<SplineInterpolator> freezingCurves_[5];
    std::unique_ptr<TovRootFunction> pressureRoot_, temperatureRoot_, iceRoot_;
    int stateIds_[2] = {-1, -2};

    // Grid and candidates of the current grid search.
    std::vector<double> gridV_, gridF_;
    std::vector<int> gridPhase_;
    std::vector<Candidate> candidates_;
    bool gridDone_ = false;
    long gridStatus_ = -3;
};
