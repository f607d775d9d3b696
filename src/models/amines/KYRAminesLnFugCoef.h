#pragma once
// ln phi of the Amine package. The vapour is Peng-Robinson (known compounds
// ideal gas once amine and solvent are present); a liquid with amine,
// solvent, water and acid gas is speciated into ions and carbamates and its
// apparent ln phi rebuilt from the true species, blended with a molecular
// form (Raoult for solvents and amines, Henry for acid gases, NRTL
// activity) by a weight that ramps with the fractions.
#include <cstdint>
#include <string>
#include <vector>

#include "models/amines/AmineModelDefaults.h"
#include "models/amines/SpeciationModel.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/TOVProperty.h"

class SpeciationReactionList;
class SpeciationSolver;
class TOVInteractionMatrix;

// Molecular-form weight m of the blend from the amine (a), solvent (b, c),
// acid-gas (d) and water (e) fractions; the speciated weight is 1 - m.
double AmineMolecularFormWeight(double a, double b, double c, double d, double e);

class KYRAminesLnFugCoef : public TOVProperty {
public:
    struct KnownCompound {
        int index = -12321;
        int volumeType = 0;
        double volume[5] = {-12321, -12321, -12321, -12321, -12321};
        int dielectricType = 0;
        double dielectric[5] = {-12321, -12321, -12321, -12321, -12321};
    };

    KYRAminesLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    int CustomCommand(const std::string& owner, const std::string& keyword, const std::string& argument) override;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    void OnSpecialParametersChanged() override;
    double* CalculateVector() override;
    double* GetAuxiliaryVector() override;
    double GetAuxiliaryValue() override;

    void ResetSetUp();
    void MapKnownCompounds();
    void SetUpSpeciation();
    // User rows of the package's special parameters over the built-in data.
    void ReadParameterBlocks();
    // Position of a short name among the known compounds; -12321 when none.
    int FindKnownCompound(const std::string& shortName) const;

    int KnownIndex(int k) const { return known_[k].index; }
    KnownCompound& Known(int k) { return known_[k]; }
    SpeciationReactionList* Definition() const;
    SpeciationSolver* Solver() const;
    // Evaluations whose solve threw and kept the values held at that point.
    int FailedEvaluations() const { return failedEvaluations_; }
    // 0 speciated, 1 molecular, 2 vapour: the form of the last evaluation.
    int LastReportKind() const { return lastKind_; }
    // A liquid of composition x without an amine or without a solvent: its
    // ln phi is the Peng-Robinson one.
    bool MolecularOnly(const double* x);

private:
    void CompoundsChanged();
    void Evaluate();
    void BuildSolver();
    void MixedSolventLnHenry(double T, const double* y, double* lnH);
    void SetElectrolyteVolumes(double T);
    void PostIonCompositionReport(int kind);
    double Sum(int role, const double* x) const;

    TOVProperty* pengRobinson_ = nullptr;
    TOVProperty* nrtlProperty_ = nullptr;
    TOVProperty* liquidVolume_ = nullptr;
    TOVProperty* vapourPressure_ = nullptr;
    TOVProperty* henryProperty_ = nullptr;
    TOVProperty* massDensity_ = nullptr;
    TOVProperty* molWeight_ = nullptr;
    TOVInteractionMatrix* nrtlMatrix_ = nullptr;
    TOVInteractionMatrix* henryMatrix_ = nullptr;
    TOVInteractionMatrix* kijMatrix_ = nullptr;
    int casIndex_ = -12321, familyIndex_ = -12321, nameIndex_ = -12321;
    int n_ = 0;
    KnownCompound known_[kAmineKnownCount];
    std::vector<int> roleLists_[4];  // known, acid gas, amine, solvent
    int hco3_ = -12321, hs_ = -12321;
    bool setUp_ = false;
    bool reporting_ = false;
    HostRowWrites hostWrites_;  // the kij and Henry cells of the host's rows
    int lastKind_ = -1;
    int failedEvaluations_ = 0;
    std::vector<uint8_t> solute_;
    std::vector<double> apparent_, molecular_, trueX_, speciated_, lnH_, lnGammaSum_, lnPsat_, auxiliary_;
    std::vector<double> restore_;  // the apparent composition while the true one is set
    double auxiliaryValue_ = 1.0;
    WaterSatLiquidDensityCoeffs water_{};
};
