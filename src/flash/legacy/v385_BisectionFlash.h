#pragma once
// Common base of the flash-version-1 vapour-fraction flashes: a helper PT
// flash is run at trial states, the vapour fraction (molar, volume or mass
// basis) is read from its result, and the unknown (temperature or pressure)
// is bracketed and then refined by the derived flash until the fraction
// meets the target; a last correction moves the specified fraction into the
// vapour.
#include <memory>
#include <string>
#include <vector>

#include "flash/BisectionFlash.h"
#include "flash/legacy/v385_BasicFlashObject.h"

class v385_BisectionFlash : public v385_BasicFlashObject {
public:
    static constexpr int32_t kPTClassId = 30019;

    v385_BisectionFlash(const FlashCreationContext* context, const std::string& name, int sign);
    ~v385_BisectionFlash() override;

    int Prepare(FlashPkgAccess* access) override;
    void CopySettingsTo(const FlashSettings& source) override;
    void LetSettingInInnerFlashes(int id, double value) override;

    // The vapour fraction of a PT flash at (kpa, degK), on the basis of
    // setting 11 and negated under setting 10. A failed PT flash sets failed
    // and gives 0: with setting 10 a successful value can be 0 or negative.
    double EvaluateAtState(double kpa, double degK, bool& failed);
    void UpdateBracketT(int phaseCount, double kpa, double degK, double value);
    void UpdateBracketP(int phaseCount, double kpa, double degK, double value);
    int IsBracketFoundT() const;
    int IsBracketFoundP() const;
    // 1 when a bracket was found, 0 when not (or a PT flash failed).
    int BracketT(double degK0, int sign);
    int BracketP(double kpa0, int sign);
    int ClosestPhaseToVapour() const;
    double VapourFractionCorrection(int j);
    void AdjustPhaseFractions();

    BasicFlashObject* PTFlash() const { return myPTFlash; }
    const BisectionPoint& Lower() const { return *myLower; }
    const BisectionPoint& Upper() const { return *myUpper; }
    const BisectionPoint& TwoPhase() const { return *myTwoPhase; }
    double Target() const { return myTarget; }
    double Tolerance() const { return myTolerance; }

protected:
    // The whole flash of both derived classes: searchT for the temperature
    // (pressure fixed), else the pressure.
    int Solve(FlashFluid& fluid, int initFlag, bool searchT);
    // The next trial of the refinement (NextTemperature or NextPressure).
    virtual double NextTrial(double current, double value) const = 0;
    // Reads the requested values from the fluid into the members.
    void SetupRun(FlashFluid& fluid);
    void LogHeader(int initFlag, bool searchT);
    // The bracket search of BracketT (onT) and BracketP from x0.
    int Bracket(bool onT, double x0, int sign);
    // The molar volume (basis 1) or molecular weight (basis 2) of VL phase k.
    double BasisWeight(int basis, int k);
    void StoreTwoPhase(int phaseCount, double kpa, double degK, double value);
    static void StoreBracketEnd(BisectionPoint& end, int phaseCount, double kpa, double degK, double value);

    double mySpecFraction = 0.0;
    double myTarget = 0.0;
    double myDegK = 0.0;
    double myKpa = 0.0;
    FlashFluid* myFluid = nullptr;
    double myTolerance = 1e-9;
    std::vector<double> myFracs;
    FlashPhase* myVapour = nullptr;
    FlashPhase* myFeed = nullptr;
    int mySign = 1;
    BasicFlashObject* myPTFlash = nullptr;  // owned
    std::unique_ptr<BisectionPoint> myLower;
    std::unique_ptr<BisectionPoint> myUpper;
    std::unique_ptr<BisectionPoint> myTwoPhase;
    int propertySlot_ = -1;
};
