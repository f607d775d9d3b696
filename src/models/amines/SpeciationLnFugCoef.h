#pragma once
// ln phi of a speciating liquid over the Peng-Robinson classes, shared by
// the Amine2 and NH3 flue-gas models: Peng-Robinson for a vapour; for a
// liquid the apparent compounds are speciated into molecules and ions and
//   ln phi_i = ln(x_true,i / x_i) + ln gamma_i + ln phi_ref,i
// with the electrolyte activity terms and the pure-liquid Peng-Robinson
// reference. A model gives its known compounds, its published species and
// its chemistry.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "models/amines/SpeciationModel.h"
#include "properties/framework/TOVProperty.h"

class SpeciationReactionList;
class SpeciationSolver;
class TOVInteractionMatrix;

class SpeciationLnFugCoef : public TOVProperty {
public:
    // auxiliary: (published result name, species name); activities selects
    // gamma x as the published value, else the true mole fraction.
    SpeciationLnFugCoef(TOVPropertyPackage* package, const std::string& name,
                        std::span<const AmineKnownCompoundInfo> knownCompounds,
                        std::vector<std::pair<std::string, std::string>> auxiliary, bool activities);
    ~SpeciationLnFugCoef() override;

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    void OnSpecialParametersChanged() override;
    double* CalculateVector() override;
    double* GetAuxiliaryVector() override;
    double GetAuxiliaryValue() override;

    void SetUpSpeciation();
    // Set-up now, after a compound or special-parameter change.
    void RedoSetUp();
    SpeciationModel& Model() { return model_; }
    const SpeciationModel& Model() const { return model_; }
    SpeciationReactionList* Definition() const;
    SpeciationSolver* Solver() const;
    bool IsSetUp() const { return setUp_; }
    // A liquid of composition x without a base: no reaction runs, its ln phi
    // is ln gamma plus the pure-liquid reference.
    bool MolecularOnly(const double* x);
    // Evaluations whose set-up or solve threw and kept the values held.
    int FailedEvaluations() const { return failedEvaluations_; }

protected:
    // Parses the chemistry the package's compounds call for.
    virtual void ParseChemistry(SpeciationReactionList& list) = 0;
    // Built-in pair parameters over those copied from the NRTL matrix.
    virtual void WriteBuiltInPairs(SpeciationReactionList&) {}
    TOVInteractionMatrix* AprMatrix() const { return aprMatrix_; }

private:
    void CompoundsChanged();
    void Evaluate();

    std::span<const AmineKnownCompoundInfo> knownTable_;
    std::vector<std::pair<std::string, std::string>> auxiliaryPairs_;
    bool activities_;
    bool setUp_ = false;
    TOVProperty* zFactor_ = nullptr;
    TOVProperty* vapourLnPhi_ = nullptr;
    TOVProperty* mechanicalLnPhi_ = nullptr;
    TOVProperty* mechanicalVc_ = nullptr;
    TOVProperty* referenceTerm_ = nullptr;
    TOVProperty* nrtlProperty_ = nullptr;
    TOVProperty* rackett_ = nullptr;
    TOVInteractionMatrix* nrtlMatrix_ = nullptr;
    TOVInteractionMatrix* aprMatrix_ = nullptr;
    int casIndex_ = -12321;
    int lngIndex_ = -12321;
    int failedEvaluations_ = 0;
    SpeciationModel model_;
};
