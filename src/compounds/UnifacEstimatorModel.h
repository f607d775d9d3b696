#pragma once
// The UNIFAC group-contribution model as the compound layer sees it. The
// model itself lives with the activity models above this layer; it installs
// its creator here, so an estimator built from a package's "StandardUNIFAC"
// mapping gets a working model without this layer reaching upwards.
#include <memory>
#include <string>

#include "compounds/TOVSimpleEstimator.h"

class UnifacEstimatorModel : public TOVSimpleEstimator {
public:
    // Fills the group tables from the named data set; throws when its files
    // are there but do not hold what they must.
    virtual bool LoadParameters(const std::string& dataSetName) = 0;
    // A model left without subgroups is no estimator.
    virtual bool HasSubgroups() const = 0;

    // Group-contribution estimates of a structure text; -12321 (results of
    // -12321, outputs untouched) for a structure that cannot be read.
    virtual double CalculateR(const std::string& structure) = 0;
    virtual double CalculateQ(const std::string& structure) = 0;
    virtual double EstimateNormalBoilingPoint(const std::string& structure) = 0;
    virtual double EstimateEnthalpyOfFormation(const std::string& structure) = 0;
    virtual double EstimateGibbsEnergyOfFormation(const std::string& structure) = 0;
    virtual int EstimateIdealGasCp(const std::string& structure, double out[4]) = 0;
    virtual int FitEnthalpyOfFormation(const std::string& structure, double out[3]) = 0;
    virtual int FitGibbsEnergyOfFormation(const std::string& structure, double out[3]) = 0;

    // The model's own compound list and ln gamma.
    virtual bool AddCompound(const std::string& structure) = 0;
    virtual void DeleteCompound(int index) = 0;
    virtual void ClearCompounds() = 0;
    virtual void BuildGroupTables() = 0;
    virtual bool LnGamma(double T, const double* x, double* lnGamma) = 0;
    // Main-group indices (MainGroup - 1); kind 0 a, 1 b, 2 c.
    virtual bool SetInteractionParameter(int groupA, int groupB, int kind, double value) = 0;
    virtual double GetInteractionParameter(int groupA, int groupB, int kind) const = 0;
};

namespace tov {
using UnifacModelCreator = std::unique_ptr<UnifacEstimatorModel> (*)();
// The model library installs its creator at load; null until then.
void SetUnifacModelCreator(UnifacModelCreator creator);
// A new, unloaded model; null when no creator is installed.
std::unique_ptr<UnifacEstimatorModel> CreateUnifacModel();
}  // namespace tov
