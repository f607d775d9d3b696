#pragma once
// sqrt(alpha_i(T)) of the water Peng-Robinson family with its first and
// second temperature derivatives. Ordinary compounds use the acentric-factor
// m (stored as "PengRobinson_fw"); fourteen special compounds use a
// three-coefficient polynomial in 1 - sqrt(Tr) with an exponential
// continuation above Tc, and mercury, the glycols and glycerol forms fitted
// to their vapour pressure through the Peng-Robinson alpha correlation.
#include <cstdint>
#include <string>
#include <vector>

#include "compounds/AlphaCorrelation.h"
#include "properties/framework/TOVProperty.h"

class TovWaterPengRobinsonAlpha : public TOVProperty {
public:
    static constexpr int kSpecialCount = 14;
    // Rows of the special-compound table.
    enum Special : int {
        kWater, kAmmonia, kHydrogen, kHelium, kMethanol, kEG, kDEG, kTEG, kUrea, kMercury, kGlycerol,
        kPropyleneGlycol, kPropanediol, kEthanol
    };

    TovWaterPengRobinsonAlpha(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;
    // Recomputed at every call; also fills the second derivatives.
    double* CalculateVectorDT() override;
    double* CalculateVectorDT2() override;

    void ResetSpecialIndexes();
    void FindSpecialCompounds();
    bool IsSpecialCompound(int i) const { return SpecialRow(i) >= 0; }
    // c1, c2, c3 of compound i; zeros when it is not special.
    void SpecialCoefficients(int i, double& c1, double& c2, double& c3) const;
    int SpecialRow(int i) const;
    int SpecialIndex(int row) const { return row >= 0 && row < kSpecialCount ? special_[row] : kNotFound; }

    double MCorrelation(double omega) const;
    // s of the vapour-pressure form of a glycol, glycerol or mercury row at T
    // (T >= 273.15 K); the polynomial when the correlation has no answer.
    double VapourPressureForm(int row, double T, double Tr) const;

private:
    double MValue(int i) const;
    void Notice();

    TOVPropertyPackage* owner_ = nullptr;
    int tcRow_ = kNotFound;
    int omegaRow_ = kNotFound;
    int fwRow_ = kNotFound;
    int casRow_ = kNotFound;
    AlphaCorrelationSet correlation_;
    bool correlationReady_ = false;
    int special_[kSpecialCount];
    std::vector<double> dT_;
    std::vector<double> dT2_;
};
