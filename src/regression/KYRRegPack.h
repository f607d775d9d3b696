#pragma once
// The regression's host-side view of one property package: it creates the
// package through the library's exports, adds the compounds, registers the
// objects "Overall", "Vapour", "Liquid1" and "Liquid2" and calculates
// experimental points by flashing "Overall" into the other three. Values are
// in internal units (kPa, K, mole fractions).
#include <cstdint>
#include <string>
#include <vector>

struct KYRRegPackSetup {
    std::string packageName;
    std::string vapourPackageName;  // empty for a plain package
    std::vector<std::string> compounds;
    std::vector<std::string> properties;  // read back from every phase
};

// Standard property id of a regression property name; -12321 for none.
long RegressionPropertyId(const std::string& name);

class KYRRegPack {
public:
    explicit KYRRegPack(const KYRRegPackSetup& setup);
    ~KYRRegPack();
    KYRRegPack(const KYRRegPack&) = delete;
    KYRRegPack& operator=(const KYRRegPack&) = delete;

    // True when the package, its compounds and its arrays were all made.
    bool Ready() const { return compoundCount > 0 && !feed.empty(); }

    // 1 when the point was calculated and read back, else 0. code: a flash
    // kind (0, 1, 2, 3, 5, 6, 7) or 50-52, 60-63; bounds and integers only
    // for 50-52 (start and end fraction; key compound and step count).
    int CalculatePoint(int code, int boundCount, const double* bounds, int integerCount, double pressure,
                       double temperature, double vapourFraction, int rejectSecondLiquid, const int* integers);
    // Per-compound values of property id of the feed at the stored state.
    int CalculateArrayProperty(long id, int phaseType, double* values);
    // One property of the feed at the stored state into value; a failed
    // read leaves value as it was.
    int CalculateScalarProperty(long id, int phaseType);
    // The bulk value of property id over the phases of the last flash, in
    // the unit set given.
    int CalculateBulkProperty(long id, long unitSet, double& result);
    void Release();
    int PhaseCount() const;
    int LiquidPhaseCount() const;

    int32_t compoundCount = -12321;
    double pressure = -12321.0;
    double temperature = -12321.0;
    double value = -12321.0;
    std::vector<double> feed, liquid1, liquid2, vapour, work;
    long packageHandle = -12321;
    long objects[4] = {-12321, -12321, -12321, -12321};  // Overall, Vapour, Liquid1, Liquid2
    int32_t propertyCount = -12321;
    std::vector<long> propertyIds;
    long phaseObjects[3] = {-12321, -12321, -12321};
    double phaseFractions[3] = {0.0, 0.0, 0.0};
    std::vector<double> vapourProperties, liquid1Properties, liquid2Properties;
    int32_t pressureIndex = -12321;
    int32_t temperatureIndex = -12321;
    std::vector<std::string> compoundNames;

private:
    long Flash(long kind);
    void SetState(double p, double t, bool withState);
    // Phase type, stored pressure and temperature and the feed on "Overall".
    void SetPropertyState(int phaseType);
    bool ReadResults(int code, int key, double z0);
    bool BoundarySearch(double p, double t);
    bool Stepping(const double* bounds, const int* integers, double& z0);
};

// Divides every value by their sum; unchanged when the sum is 0.
void NormalizeFractions(int count, double* values);
// Squared residual of one experimental value: type 0 absolute, 1 relative,
// 2 logarithmic; 0 where the form is undefined or the type unknown.
double WeightedSquaredResidual(int type, double calculated, double experimental, double uncertainty, double weight);
double SquaredResidual(int type, double calculated, double experimental, double uncertainty);
