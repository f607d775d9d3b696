#pragma once
// The standard UNIFAC group-contribution model: group tables loaded once,
// a compound list of its owner's compounds built from their
// "UNIFACStructure" texts ("count subgroup" pairs, "1 17" is water), ln gamma
// of that list, pair parameters of two-compound forms fitted to it, and the
// Joback estimates of one structure. Several owners create their own
// instance; none is shared.
#include <string>
#include <vector>

#include "compounds/UnifacEstimatorModel.h"
#include "compounds/UnifacGroupDatabase.h"

class TovStandardUNIFAC : public UnifacEstimatorModel {
public:
    static constexpr double kLnGammaLimit = 87.49823353;  // ln 1e38
    // v held to +-kLnGammaLimit, the bound of every ln gamma of the model.
    static double ClampLnGamma(double v)
    {
        return v > kLnGammaLimit ? kLnGammaLimit : (v < -kLnGammaLimit ? -kLnGammaLimit : v);
    }

    TovStandardUNIFAC();
    ~TovStandardUNIFAC() override;

    std::string GetName() const override;
    std::string GetCredit() const override;
    std::string GetDescription() const override;
    std::string GetUsage() const;

    // The group database first, else the "<name>.txt" file of six-word
    // records (main name, subgroup name, MainGroup, SubGroup, R, Q). True
    // even when neither exists; owners treat a model without subgroups as
    // no estimator (HasSubgroups). Group files that are there but fail their
    // check throw, naming the file: the package that needs them is refused.
    bool LoadParameters(const std::string& dataSetName) override;
    bool HasSubgroups() const override { return !subgroups_.empty(); }

    // Appends a compound; false for a text that cannot be read or names a
    // subgroup the tables lack (the compound then keeps its place, with no
    // groups).
    bool AddCompound(const std::string& structure) override;
    void DeleteCompound(int index) override;
    void ClearCompounds() override;
    void BuildGroupTables() override;
    // ln gamma of every compound of the list at T (K) and mole fractions x.
    bool LnGamma(double T, const double* x, double* lnGamma) override;
    bool SetInteractionParameter(int groupA, int groupB, int kind, double value) override;
    double GetInteractionParameter(int groupA, int groupB, int kind) const override;

    int CompoundCount() const { return static_cast<int>(compounds_.size()); }
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    // Number of (count, subgroup) pairs of compound i; 0 outside the list.
    int CompoundPairCount(int i) const;

    // Fits the parameters of a two-compound form to this model's ln gamma of
    // its two compounds (forms: 0 Margules, 1 van Laar, 2 Wilson, 3 NRTL,
    // 4 UNIQUAC, 5 Tsuboka-Katayama Wilson). parameters holds 2 pairCount
    // values (a12 a21 b12 b21 c12 c21 [alpha12 alpha21]), flags one per pair
    // (0 fixed, 1 both free, 2 one shared value). False when a compound has
    // no structure, or the fit ends with a non-finite objective or
    // parameter: parameters then keep the values they came with.
    bool FitPairParameters(int pureCount, const double* pure, int pointCount, const double* x1, const double* T,
                           const double* targets, int pairCount, const int* flags, double* parameters, int form,
                           std::string& report);

    // Group-contribution estimates (each parses its text unless a parse is held).
    bool ParseAndHold(int mode, const std::string& structure);
    double CalculateR(const std::string& structure) override;
    double CalculateQ(const std::string& structure) override;
    double CalculateL(const std::string& structure);
    // Sums of the current parse by kind (0 R, 1 Q, 3 molecular weight, 4-10
    // Joback Tc Pc Vc Tb Tm Hf Gf, 11 Cp terms, 12/13 formation fits).
    double GroupSum(int kind, double* out);
    double EstimateMolecularWeight(const std::string& structure);
    double EstimateNormalBoilingPoint(const std::string& structure) override;
    double EstimateMeltingPoint(const std::string& structure);
    double EstimateCriticalTemperature(double Tb, const std::string& structure);
    double EstimateCriticalPressure(const std::string& structure);
    double EstimateCriticalVolume(const std::string& structure);
    double EstimateEnthalpyOfFormation(const std::string& structure) override;
    double EstimateGibbsEnergyOfFormation(const std::string& structure) override;
    int EstimateIdealGasCp(const std::string& structure, double out[4]) override;
    int FitEnthalpyOfFormation(const std::string& structure, double out[3]) override;
    int FitGibbsEnergyOfFormation(const std::string& structure, double out[3]) override;

    // Tables for tests and tools.
    void SetTables(std::vector<TovUnifacGroup> subgroups, std::vector<TovJobackGroup> joback,
                   std::vector<TovGroupElement> elements, std::vector<TovUnifacGroupPair> pairs);

private:
    struct Compound {
        std::vector<int> subgroups;
        std::vector<int> counts;
        double r = 0.0, q = 0.0, total = 0.0;
    };
    struct Group {
        int subgroup = 0;
        int mainIndex = 0;
        double R = 0.0, Q = 0.0;
        double total = 0.0;
    };
    struct Parse {
        std::vector<int> subgroups, subgroupCounts;
        std::vector<int> joback, jobackCounts;
        std::vector<int> elements, elementCounts;
        // Every subgroup has a Joback decomposition (water's and the silicon
        // groups have none): without it the Joback sums leave atoms out.
        bool jobackCovered = true;
        bool ok = false;
    };

    // Subgroup record of number s, or null when the table lacks it.
    const TovUnifacGroup* Subgroup(int s) const;
    bool ParseText(int mode, const std::string& text, Parse& parse) const;
    // Parses into the current parse unless one is held.
    bool Prepare(const std::string& structure);
    // Prepare, for the formation estimates: false for a structure the
    // Joback groups do not cover, whose sums would miss a formation value by
    // the groups left out (water's +68 MJ/kmol against -242).
    bool PrepareJoback(const std::string& structure);
    int Formation(const std::string& structure, bool gibbs, double out[3]);
    void Residual(const double* X, double* lnG);
    size_t Cell(int m, int n) const { return static_cast<size_t>(m) * groups_.size() + static_cast<size_t>(n); }

    std::vector<TovUnifacGroup> subgroups_;  // entry k is subgroup k + 1 (holes have main group -12321)
    std::vector<TovJobackGroup> joback_;     // entry k is JobackID k + 1
    std::vector<TovGroupElement> elements_;  // entry k is atomic number k + 1
    std::vector<TovUnifacGroupPair> pairs_;  // main-group indices (MainGroup - 1)

    std::vector<Compound> compounds_;
    std::vector<Group> groups_;
    // M x M rows of a, b, c (m, n at m M + n) and the group count of each
    // compound (group k of compound i at i M + k).
    std::vector<double> a_, b_, c_, groupCounts_;
    // Work storage sized by BuildGroupTables: psi (M x M), then vectors.
    std::vector<double> psi_, xMix_, xPure_, lnGammaMix_, lnGammaPure_, theta_, denominators_, lengths_;

    Parse parse_;
    bool held_ = false;
};
