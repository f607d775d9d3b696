#pragma once
// One laboratory characterisation of a crude or a fraction: the 46 bulk
// slots as the host set them, input curves and analyses, its own boiling
// ranges, and what the characterisation derives from them (cuts, curves,
// working arrays, flows), with the bookkeeping of blends. Copies are made by
// store and recall, never by copying the object.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "oil/KYROilCut.h"
#include "oil/KYRRange.h"
#include "oil/OilTables.h"
#include "oil/KYRDistributedProperty.h"

class KYRCurve;
class KYROilNode;
class WordTokenizer;

// One input-curve point as the host gave it.
struct CurvePointText {
    std::string x;
    std::string y;
};

// One light end or chromatograph component.
struct OilComponentRecord {
    std::string name;
    double moleFraction = 0.0;
    double massFraction = 0.0;
    double volumeFraction = 0.0;
    std::string amount;
    std::string normalBoilingPoint;
    std::string molecularWeight;
    std::string liquidDensity;
    std::string family;
};

struct DensityTemperaturePoint {
    double temperature = 0.0;
    double density = 0.0;
};

class KYRAssay {
public:
    // recallMode false: a new assay with the default slots and ranges; true:
    // an empty shell for Recall to fill.
    KYRAssay(KYROilNode* owner, bool recallMode);
    ~KYRAssay();
    KYRAssay(const KYRAssay&) = delete;
    KYRAssay& operator=(const KYRAssay&) = delete;

    void AddDefaultRanges();
    // Flows from FLOWVALUE, FLOWTYPE, MW and LD60; throws KYRException for a
    // negative (or undefined) flow, for an MW or LD60 that cannot divide and
    // for an unknown flow type. Nothing changes before a throw.
    void FixUpFlows();
    // As FixUpFlows without throwing: -12321 flows when a value is missing,
    // every type but "MOLE" and "MASS" taken as standard volume.
    void RefreshFlows();
    std::string GetComponentComposition() const;
    void MarkParentChanged(const std::string& assayName);
    void RemoveParent(const std::string& assayName);
    // The value at the position of the first cut's "Owner" string property,
    // in every cut; nothing without cuts or without that property.
    void SetCutsOwner(const std::string& owner);
    // Empties every list and restores the defaults of the slots not set.
    void Clear();
    void ClearCurves();

    // The characterisation: checks the input, resets the assay, builds the
    // input curves and runs the calculation; every refusal is a
    // KYRException (text refusals of the stages pass through as texts).
    void CalculateCuts();
    // RefreshFlows under the calculation's name.
    void CalculateFlows() { RefreshFlows(); }
    void CheckInput();
    void CheckToken(const std::string& value, const std::string& list);
    void SplitTokenList(const std::string& list);
    void DensityFromTemperatureCurve();
    void ClearPseudo();
    void ResetComputedBulkOptions();

    // The stages after the input curves, in their fixed order.
    void RunCalculation();
    void ReconcileLightEndsIBP();
    void SortLightEnds();
    void ScaleByLightEndFractions();
    // xweight and xmol of every cut from xvolume, ld60 and mw, normalised.
    void CutFractionsFromVolume();
    std::string TemperatureLabel(double T) const;
    bool InBoilingRangeGap(double T) const;
    // The ranges cutting and range estimates read: the owning oil's selected
    // set, or the assay's own without an oil.
    const std::vector<std::unique_ptr<KYRRange>>& ActiveRanges() const;
    int FindRange(double Tb) const;
    double RangeCutWidth(int k) const;

    void BuildPropertyCurves();
    void EstimateAverageBoilingPoint();
    void ClearWorkingCurves();
    double RangePropertyEstimate(double T, double value, const std::string& property) const;

    void PrepareInputCurves();
    void ConvertChromatograph();
    void SortDistillationPoints();
    void RegisterInputCurve();
    void BuildWorkingCurves();

    void ConvertD86ToTBP();
    void ConvertD2887ToTBP();
    void ConvertD1160ToTBP();
    void ConvertEFVToTBP();

    // Cut property estimation, bulk adjustment, blends and transport fits.
    // Estimation and definitions do nothing without an owning oil.
    void EstimatePureCompProps();
    // property: one of the eight estimated property names; throws KYRException
    // for another name.
    void EstimatePureCompProp(int cut, const std::string& property);
    void EstimatePureCompPropByRange(int cut, const std::string& property);
    void BuildPseudoDefinitions();
    // Rescales every cut's mw and ld60 until their blend gives oilLEFreeMW and
    // oilLEFreeDensity (at most 100 passes); a failure is reported, not thrown.
    void AdjustBulkProperties();
    double BlendMolecularWeight() const;
    double BlendDensity() const;
    void ScaleCutMolecularWeights();
    void ScaleCutDensities();
    void WatsonKFromAverageBoilingPoint();
    // Properties of the light-ends-free oil at T (K); a, b, c multiply the
    // cuts' coefficients. Cuts without positive tc, pc and vc are left out.
    double BlendRackettDensity(double T, double a, double b, double c) const;
    double BlendLogProperty(double T) const;
    double BlendThermalConductivity(double T, double a, double b, double c) const;
    double BlendSurfaceTension(double T) const;
    double BlendIdealGasHeatCapacity(double T) const;
    static bool CutHasCriticalConstants(const KYROilCut& cut);
    // xmol / (1 - moleLightEndFraction).
    double LightEndsFreeFraction(const KYROilCut& cut) const;
    void SetRackettParameters();
    void AdjustDensityToCurve();
    void AdjustViscosityToBulk();
    // The four fits below in order; an exception ends them with a warning in
    // Report, never beyond.
    void FitTransportProperties();
    void FitCutViscositiesToFractionCurves();
    void FitOilViscosityToTemperatureData();
    void FitCutConductivitiesToFractionCurves();
    void FitOilConductivityToTemperatureData();

    // --- distributions, cut formulas, gamma slices, derived curves, products
    // Each distribution with its process flag set, in list order.
    void CalculateDistributions();
    // Atom counts per molecule from the element texts the distributions left
    // in the formulas; every formula emptied unless ESTIMATEFORMULA is "YES".
    void EstimateFormulas();
    // User distributions by exact name, the first of a name winning; the
    // texts are empty when there is no such distribution.
    KYRDistributedProperty* FindDistribution(const std::string& name) const;
    int FindDistributionIndex(const std::string& name) const;  // -12321 when none
    void DeleteDistribution(const std::string& name);
    // One with the name, type, mixing basis, e1 and e2 of d.
    bool HasMatchingDistribution(const KYRDistributedProperty& d) const;
    // "All": every name; otherwise those whose special instruction is the
    // filter; each name followed by ";".
    std::string DistributionNames(const std::string& filter) const;
    std::string DistributionText(const std::string& kind, const std::string& name) const;
    // Empty also when the distribution is not processed.
    std::string DistributionCurveText(const std::string& name) const;
    // Distillation, molecular-weight and density points of a heavy fraction
    // known by its bulk values, from a gamma split by molecular weight.
    void GenerateGammaCurves();
    // Steps after the split: slice gravities from the factor Cf, then the
    // three point lists; a factor that was not solved (-12321) is refused.
    void GammaSlicesToCurves(double Cf, const double* M, const double* z, int n);
    // The 24 curves of the cut oil on every basis (owner "INTERNAL").
    void BuildDerivedCurves();
    void BuildCompleteTBP(KYRCurve& curve);
    // Fill the caller's curve from "myCompleteTBP" ("myD86" for the EFV); a
    // failure adds a report line and leaves the curve empty.
    void ConvertTBPToD86(KYRCurve& curve);
    void ConvertTBPToD1160(KYRCurve& curve, double pressure);
    void ConvertD86ToEFV(KYRCurve& curve);
    void ConvertTBPToD2887(KYRCurve& curve);
    void BuildMWAndDensityCurves(KYRCurve& mwCurve, KYRCurve& densityCurve) const;
    // The volume split into seven refinery products, from "myCompleteTBP".
    void CalculateProductDistribution();

    void PrepareLightEnds();
    void AutoEstimateLightEnds();
    void MatchLightEnds();

    // Index of the first curve of that owner and name; throws KYRException
    // "Invalid curve in KYRAssay::GetCurveFromOwnerAndType".
    int GetCurveFromOwnerAndType(const std::string& owner, const std::string& name) const;
    KYRCurve& CurveOf(const std::string& owner, const std::string& name) const;
    void SetInputCurvePoint(const std::string& kind, const std::string& xText, const std::string& yText);
    void SortInputCurve(const std::string& kind);
    void ClearInputCurve(const std::string& kind);
    void ClearChromatographData();
    std::string GetPseudoComposition(const std::string& basis) const;
    // Property curves of the cut oil as "%12.5e;%12.5e" pairs joined by ";".
    // Against temperature: n points from T1 to T2 of the light-ends-free
    // blend (an unknown property gives its density); empty for n below 1.
    std::string GetPropertyAgainstTemperature(const std::string& property, int n, double T1, double T2) const;
    // Along distillation: the cuts' property at T against their mid
    // fractions on the basis, sampled at the 29 curve fractions; empty for
    // an unknown property or basis.
    std::string GetPropertyAlongDistillation(const std::string& property, const std::string& basis, double T) const;
    void Print(std::FILE* file) const;

    std::string Store() const;
    // Reads up to "EndAssay" or an empty word; true when "EndAssay" closed
    // it, false when the text ran out first (a cut text).
    bool Recall(WordTokenizer& reader);

    const std::string& Name() const { return bulkValue[kBulkName]; }
    // Sets a slot with its flag: "NO" for "-12321", "YES" otherwise.
    void SetBulk(int slot, const std::string& value);

    std::string bulkValue[kAssayBulkCount];
    std::string bulkSpecified[kAssayBulkCount];
    std::vector<CurvePointText> tcurve;
    std::vector<CurvePointText> mcurve;
    std::vector<CurvePointText> dcurve;
    std::vector<std::unique_ptr<OilComponentRecord>> lights;
    std::vector<std::unique_ptr<OilComponentRecord>> chromo;
    std::vector<std::unique_ptr<KYRRange>> ranges;
    std::string Results;
    std::string Suggestion;
    std::string Status;
    std::string Report;
    bool IamCut = false;
    bool IamInstalled = false;
    std::vector<std::unique_ptr<KYROilCut>> cuts;
    std::vector<std::unique_ptr<KYRCurve>> curves;
    double moleFlow = -12321.0;
    double massFlow = -12321.0;
    double volumeFlow = -12321.0;
    double lightEndCumulativeVolume = 0.0;
    double lightEndMaxTemperature = 0.0;
    double volumeLightEndFraction = -12321.0;
    double massLightEndFraction = -12321.0;
    double moleLightEndFraction = -12321.0;
    double lightEndSum = 0.0;
    double blendMW = -12321.0;
    double blendLD = -12321.0;
    double blendMoleFlow = -12321.0;
    double blendMassFlow = -12321.0;
    double blendVolFlow = -12321.0;
    double blendLEFraction = -12321.0;
    std::string ProductDistribution;
    bool IamABlend = false;
    std::vector<std::string> parentAssays;
    std::vector<double> parentFlows;
    std::vector<std::string> parentBasis;
    bool parentChanged = false;
    double InitialBoilingPoint = -12321.0;
    double FinalBoilingPoint = -12321.0;
    double oilLEFreeDensity = -12321.0;
    double oilLEFreeMW = -12321.0;
    std::vector<std::pair<double, double>> boilingGaps;
    bool DoIBelongToABlend = false;
    std::string MyBlendOwner;
    std::string MyBlendOwnerAssayName;
    std::vector<std::unique_ptr<KYRCurve>> workingCurves;
    std::vector<double> cutBoundaries;
    // A D86, EFV or D1160 curve on a mass or mole basis: converted to volume
    // fractions by repeated passes.
    bool basisConversionNeeded = false;
    int conversionIterationLimit = 100;
    double conversionTolerance = 1e-6;
    int basisIterations = 0;
    double basisError = 0.0;
    std::vector<std::string> tokenList;
    double initialSlicingFraction = 0.0;
    double lightEndsMW = 0.0;
    double lightEndsDensity = 0.0;
    double lightEndsAmount = 0.0;
    double totalOilMW = -12321.0;
    double totalOilDensity = -12321.0;
    std::vector<DensityTemperaturePoint> densityVsT;
    std::vector<std::unique_ptr<KYRDistributedProperty>> distributions;
    int rangeOption = 0;
    std::string bulkExtra[kAssayBulkCount];
    int ldIdx = -12321;
    int mwIdx = -12321;
    double lightEndTotal = 0.0;
    KYROilNode* oil = nullptr;
    // Per-slice working arrays of the cutting.
    std::vector<double> matter, cumMatter, nbp, ald, amw, massFrac, moleFrac, volFrac, cumVol, cumMass, cumMole;
};

// The fractions at which assay curves are read out, 0 to 1.
inline constexpr int kCurveSampleCount = 29;
inline constexpr double kCurveSampleFractions[kCurveSampleCount] = {
    0, 0.01, 0.02, 0.03, 0.04, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5,
    0.55, 0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 0.96, 0.97, 0.98, 0.99, 1};
// The curve at each sample fraction times scale, as "%12.5e;%12.5e" pairs
// (x, y) joined by ";".
std::string CurveSamplesText(KYRCurve& curve, double scale);

// A new assay of the source's oil, recalled from the source's stored text.
std::unique_ptr<KYRAssay> CopyAssay(const KYRAssay& source);
