#pragma once
// Tower (amine package) viscosity: the pure-compound correlations and gas
// treatment of TovEmpirical1Viscosity, a built-in table of water-solvent
// excess parameters (glycols, amines, potassium carbonate) for liquids, and
// water always from the IAPWS-95 water routines.
#include <string>
#include <vector>

#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/TOVProperty.h"

class TovEmpirical1TowerViscosity : public TOVProperty {
public:
    static constexpr int kSolventCount = 11;

    TovEmpirical1TowerViscosity(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    int WaterIndex() const { return waterIndex_; }
    // Package index of solvent s of the built-in table; -12321 when absent.
    int SolventIndex(int s) const { return s >= 0 && s < kSolventCount ? solventIndex_[s] : -12321; }
    // (1/T) sum_i sum_j P_ij x_i^2 x_j with the water-solvent table P.
    double ExcessLnViscosity(const double* x, int n, double T) const;

protected:
    enum Row : int {
        kLiqA,
        kLiqB,
        kLiqC,
        kLiqD,
        kLiqTmin,
        kLiqTmax,
        kGasA,
        kGasB,
        kGasC,
        kGasTmin,
        kGasTmax,
        kTc,
        kPc,
        kZc,
        kMw,
        kRowCount
    };
    // Looks the rows and "CASN" up; the bound flag is the caller's.
    void BindRows();
    double Value(int i, int row) const;

    int rows_[kRowCount];
    int casRow_ = -12321;
    int waterIndex_ = -12321;

private:
    void BuildPairTable();

    int solventIndex_[kSolventCount];
    int tableSize_ = 0;
    std::vector<double> pairTable_;
    std::vector<double> mu_, mw_, tc_, pc_;
    WaterPropertyRecord water_;
};
