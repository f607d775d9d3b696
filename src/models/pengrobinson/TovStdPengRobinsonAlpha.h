#pragma once
// sqrt(alpha_i(T)) of the Peng-Robinson attraction term with its first and
// second temperature derivatives. Standard compounds use the acentric-factor
// correlation (its m stored as "PengRobinson_fw"); a set of special compounds,
// recognised by CAS text, use a three-coefficient polynomial in 1 - sqrt(Tr)
// with an exponential continuation above Tc.
#include <cstdint>
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovStdPengRobinsonAlpha : public TOVProperty {
public:
    static constexpr int kSpecialCount = 25;

    TovStdPengRobinsonAlpha(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Also forgets the temperature of the derivative vectors.
    int Invalidate() override;
    double* CalculateVector() override;
    // Both derivative vectors are kept while the temperature and its
    // counter stay (like the vector itself).
    double* CalculateVectorDT() override;
    double* CalculateVectorDT2() override;

    void ResolveSpecialCompounds();
    bool IsSpecialCompound(int i) const { return SpecialRow(i) >= 0; }
    // c1, c2, c3 of compound i; zeros when it is not special.
    void SpecialCoefficients(int i, double& c1, double& c2, double& c3) const;
    // Slot row holding compound i, -1 when none.
    int SpecialRow(int i) const;
    int SpecialSlot(int row) const { return row >= 0 && row < kSpecialCount ? special_[row] : kNotFound; }

    // m of the acentric-factor correlation (the object's coefficients after binding).
    double MCorrelation(double w) const;

private:
    double MValue(int i) const;
    bool IsLightGas(int row) const { return row == 1 || row == 2; }  // hydrogen, helium
    void Notice();

    TOVPropertyPackage* owner_ = nullptr;
    int tcRow_ = kNotFound;
    int omegaRow_ = kNotFound;
    int fwRow_ = kNotFound;
    int casRow_ = kNotFound;
    int special_[kSpecialCount];
    std::vector<double> dT_;
    std::vector<double> dT2_;
    double derivativesT_ = 0.0;
    int32_t derivativesCounter_ = 0;
    bool derivativesValid_ = false;
};
