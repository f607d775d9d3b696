#pragma once
// The standard UNIFAC model as the compound estimator sees it. The model
// family itself is not part of this library yet: this holder loads nothing,
// so an estimator never gets a model and every group-contribution source
// reports the missing marker.
#include <string>
#include <vector>

class TovStandardUNIFAC {
public:
    TovStandardUNIFAC() = default;
    virtual ~TovStandardUNIFAC() = default;

    // No parameter source is available: always false.
    bool LoadParameters(const std::string& dataSetName);

    // Group sums and group contributions of a structure; -12321 (or a
    // result of -12321 with every output -12321) for a structure the model
    // cannot interpret.

    virtual double GroupVolumeSum(const std::string& structure) const;
    virtual double GroupAreaSum(const std::string& structure) const;
    virtual double JobackBoilingPoint(const std::string& structure) const;
    virtual double JobackEnthalpyOfFormation(const std::string& structure) const;
    virtual double JobackGibbsEnergyOfFormation(const std::string& structure) const;
    virtual int JobackIdealGasCp(const std::string& structure, double out[4]) const;
    virtual int FormationEnthalpyCoefficients(const std::string& structure, double out[3]) const;
    virtual int FormationGibbsCoefficients(const std::string& structure, double out[3]) const;

    bool AddCompound(const std::string& structure);
    void DeleteCompound(int index);
    void ClearCompounds();
    void BuildGroupTables() {}
    bool LnGamma(double T, const double* composition, double* lnGamma) const;
    bool SetInteractionParameter(int kind, int groupA, int groupB, double value);
    double GetInteractionParameter(int kind, int groupA, int groupB) const;

    int CompoundCount() const { return static_cast<int>(structures_.size()); }

private:
    std::vector<std::string> structures_;
};
