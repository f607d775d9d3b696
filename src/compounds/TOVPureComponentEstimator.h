#pragma once
// The estimator that fills in missing pure-compound properties, the work
// record it carries for the pseudo-component method, and the stand-alone
// estimation of a compound built from a fixed mapping template.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TOVPropertyPackage;
class TOVPureComponent;
class UnifacEstimatorModel;
class TOVPureComponentEstimator;

// What one estimation run knows besides the compound: the texts read at its
// start and the group contributions of the compound's UNIFAC structure
// (each -12321 until the structure gives it).
struct EstimatorRun {
    explicit EstimatorRun(TOVPureComponentEstimator& owner) : estimator(owner) {}
    TOVPureComponentEstimator& estimator;
    std::string family;
    std::string cas;
    std::string formula;
    double formulaMolecularWeight = -12321.0;
    bool gasification = false;
    double jobackEnthalpyOfFormation = -12321.0;
    double jobackGibbsEnergyOfFormation = -12321.0;
    double jobackCp[4] = {-12321.0, -12321.0, -12321.0, -12321.0};
    double formationEnthalpy[3] = {-12321.0, -12321.0, -12321.0};
    double formationGibbs[3] = {-12321.0, -12321.0, -12321.0};
};

// Work values of the GPA pseudo-component estimation.
struct EstimatorRecord {
    static constexpr int kDoubleCount = 22;
    // Slots of `values`: inputs, results, then the work values.
    enum Slot {
        kBoilingPoint = 0,
        kMolecularWeight,
        kLiquidDensity,
        kCriticalTemperature,  // K
        kCriticalPressure,     // atm while estimating, kPa after
        kAcentricFactor,
        kCpA,  // kCpA ... kCpA + 4: the five Poly5 coefficients, kJ/(kmol K)
        kCarbonNumber = kCpA + 5,
        // The split: preset when non-negative, mole fractions after Estimate.
        kParaffinAmount,
        kNaphtheneAmount,
        kAromaticAmount,
        kWorkSums,  // kWorkSums ... kWorkSums + 6
    };
    double values[kDoubleCount];
    std::string message;
    std::string warning;
    bool initialised = false;
};
using GpaEstimatorRecord = EstimatorRecord;

// Every value -12321, both texts empty; the initialised flag is kept.
void InitEstimatorRecord(EstimatorRecord& record);
void DestroyEstimatorRecord(EstimatorRecord& record);

// The GPA-PR pseudo-component method: critical temperature, pressure,
// acentric factor and Poly5 ideal-gas heat capacity of a petroleum fraction
// from its boiling point, molecular weight and density, as a mole-fraction
// mix of a paraffin, a naphthene and an aromatic of the same carbon number.
struct GpaEstimator {
    // Stores the inputs in turn; a value of 0 or less is refused with a
    // message (the ones before it stay stored).
    static bool SetInputs(EstimatorRecord& record, double boilingPoint, double molecularWeight,
                          double liquidDensity);
    // False only when not initialised or below one carbon; a carbon number
    // under 7 or above 20 leaves a warning in the message and estimates.
    static bool Estimate(EstimatorRecord& record);
};

class TOVPureComponentEstimator {
public:
    TOVPureComponentEstimator();
    // Takes a UNIFAC model when the package maps "StandardUNIFAC" and it loads.
    // Defined with the package (properties/framework/PackageEstimator.cpp).
    explicit TOVPureComponentEstimator(TOVPropertyPackage& package);
    virtual ~TOVPureComponentEstimator();
    TOVPureComponentEstimator(const TOVPureComponentEstimator&) = delete;
    TOVPureComponentEstimator& operator=(const TOVPureComponentEstimator&) = delete;

    // Fills what it can; true when no double variable stays missing.
    virtual bool EstimateMissingProperties(TOVPureComponent& compound, const std::string& templateName);

    // Forwarded to the UNIFAC model; without one they report failure
    // (false, -12321) or do nothing.
    virtual bool SetUnifacParameter(int kind, int groupA, int groupB, double value);
    virtual double GetUnifacParameter(int kind, int groupA, int groupB);
    virtual bool AddUnifacCompound(const std::string& structure);
    virtual void DeleteUnifacCompound(int index);
    virtual void ClearUnifacCompounds();
    virtual void BuildUnifacGroupTables();
    virtual bool UnifacLnGamma(double T, const double* composition, double* lnGamma);

    const std::string& GetMessage() const { return message_; }
    bool HasUnifacModel() const { return unifac_ != nullptr; }
    EstimatorRecord& Record() { return record_; }

    // Appends one line (or any text) to the run's message.
    void AppendMessage(const std::string& text) { message_ += text; }
    // Null when the package maps no UNIFAC data set or it did not load.
    UnifacEstimatorModel* UnifacModel() const { return unifac_.get(); }
    // Replaces the UNIFAC model (null removes it).
    void SetUnifacModel(std::unique_ptr<UnifacEstimatorModel> model);

    // Rule of one double variable, looked up by the variable's name;
    // "Poly5IdealGasCpA" and "LiquidHeatCapacityA" have a variant for
    // gasification compounds. Null for a name without a rule.
    using Rule = void (*)(EstimatorRun& run, TOVPureComponent& compound, int index);
    static Rule FindRule(const std::string& name, bool gasification = false);

private:
    std::string message_;
    std::unique_ptr<UnifacEstimatorModel> unifac_;
    EstimatorRecord record_;
};

// The request of a stand-alone estimation.
struct EstimateRequest {
    std::string result;
    std::string message;
    std::vector<std::pair<std::string, std::string>> pairs;
};

namespace KYRPureComponentEstimator {
// Template "Default" or "NGLPR" (general) or "Solid", compared exactly.
// False for another template (empty result) and when the estimation meets a
// fatal gap (the known values come back, the message tells the gap).
bool Estimate(const std::string& values, const std::string& templateName, EstimateRequest& request);
}

// Reads blank-separated name/value pairs into the request and writes the
// matching ones into the compound with the source "User".
void ApplyUserValues(EstimateRequest& request, TOVPureComponent& compound, const std::string& values);
// Known texts, longs and doubles of the compound as one name/value text.
void WriteCompoundValues(const TOVPureComponent& compound, EstimateRequest& request);
// The fixed mapping texts of the two templates ("" for another name).
const char* EstimateTemplateText(const std::string& templateName);
