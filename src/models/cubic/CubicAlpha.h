#pragma once
// sqrt(alpha_i(T)) of a cubic family with its first and second temperature
// derivatives. Ordinary compounds take the family's form (Soave's
// 1 + m (1 - sqrt(Tr)) with m stored in the family's fw row, or Redlich-Kwong's
// Tr^(-1/4)); the family's light and polar compounds, found by CAS text, take
// a fitted polynomial in 1 - sqrt(Tr), continued above Tc by an exponential
// of equal value and slope (helium keeps its polynomial at every Tr).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVProperty.h"

class CubicAlpha : public TOVProperty {
public:
    // Floor of the Soave form far above Tc.
    static constexpr double kSoaveFloor = 1e-38;
    // Relative temperature step of the numeric derivatives.
    static constexpr double kNumericStep = 1e-5;
    static constexpr int kMaxSpecialRows = 32;

    CubicAlpha(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    int Invalidate() override;
    // Cached by the temperature counter.
    double* CalculateVector() override;
    // Kept while the temperature and its counter stay; also points the named
    // result "d2AlphadT" at the second derivatives.
    double* CalculateVectorDT() override;
    double* CalculateVectorDT2() override;

    // The family's slope m(w) (standard SRK: 0.48 + 1.574 w - 0.176 w^2).
    double MCorrelation(double w) const { return (*mRule_)(w); }
    // Package index of special compound row r of the family's table (SRK:
    // water, ammonia, helium, methanol, ethylene, diethylene, triethylene
    // glycol); -12321 when absent.
    int SpecialIndex(int row) const
    {
        return row >= 0 && row < specials_->count ? special_[static_cast<size_t>(row)] : kNotFound;
    }
    const CubicFamilySpec& Family() const { return family_; }
    // Row of compound i in the family's table, -1 when it has none.
    int SpecialRow(int i) const;
    bool IsSpecialCompound(int i) const { return SpecialRow(i) >= 0; }
    // c1, c2, c3 of compound i; zeros when it is not special.
    void SpecialCoefficients(int i, double& c1, double& c2, double& c3) const;

private:
    void ResolveSpecialCompounds();
    double SqrtAlphaAt(int i, double T) const { return SqrtAlphaAt(i, T, T); }
    // As above in the form that holds at formT: a light compound's fitted
    // branch, its blend or the generalised form, carried past their seam.
    double SqrtAlphaAt(int i, double T, double formT) const;
    // Row of the fitted light-compound table, or -1.
    int TableRow(int i) const;
    // c1, c2, c3 of compound i: unless the family requires them, missing c2
    // and c3 read 0 and a missing c1 gives the Soave slope with c2 = c3 = 0.
    void MathiasCopeman(int i, double& c1, double& c2, double& c3) const;
    double MValue(int i) const;
    // The Soave form is floored where 1 + m (1 - sqrt(Tr)) falls below 0.
    bool SoaveFloored(int i, double Tr) const
    {
        return family_.floorSoave && 1.0 + MValue(i) * (1.0 - std::sqrt(Tr)) < 0.0;
    }
    void Notice();

    const CubicFamilySpec& family_;
    TOVPropertyPackage* owner_ = nullptr;
    int tcRow_ = kNotFound;
    int omegaRow_ = kNotFound;
    int fwRow_ = kNotFound;
    int sqrtAcRow_ = kNotFound;
    int mcRows_[3] = {kNotFound, kNotFound, kNotFound};
    std::vector<int> tableRowOf_;
    const CubicMRule* mRule_;
    const CubicSpecialAlphaTable* specials_;
    std::vector<int> special_;
    std::vector<int> specialOf_;  // per compound: special row or -1
    std::vector<double> dT_, dT2_;
    double derivativesT_ = 0.0;
    int32_t derivativesCounter_ = 0;
    bool derivativesValid_ = false;
};
