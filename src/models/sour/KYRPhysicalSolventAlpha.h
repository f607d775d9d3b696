#pragma once
// sqrt(alpha_i(T)) of the physical-solvent Peng-Robinson equation with its
// first and second temperature derivatives. Ordinary compounds use the
// acentric-factor m (stored as "PengRobinson_fw") at every temperature; the
// solvents, glycols, water and light polar gases recognised by CAS number use
// a fitted polynomial in 1 - sqrt(Tr), continued exponentially above Tc
// except for hydrogen and helium.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class KYRPhysicalSolventAlpha : public TOVProperty {
public:
    static constexpr int kSpecialCount = 16;
    enum Special : int {
        kWater, kAmmonia, kMethanol, kEG, kDEG, kTEG, kUrea, kHelium, kHF, kNFM, kPropyleneCarbonate,
        kGenosorb1, kGenosorb2, kGenosorb3, kHydrogen, kNMP
    };

    KYRPhysicalSolventAlpha(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;
    // Recomputed at every call; also fills the second derivatives ("d2AlphadT").
    double* CalculateVectorDT() override;
    double* CalculateVectorDT2() override;

    void FindSpecialCompounds();
    // Table row of compound i, -1 when it has no fitted set.
    int SpecialRow(int i) const;
    int SpecialIndex(int row) const { return row >= 0 && row < kSpecialCount ? special_[row] : kNotFound; }
    double MCorrelation(double omega) const;

private:
    double MValue(int i) const;
    void Notice();

    TOVPropertyPackage* owner_ = nullptr;
    int tcRow_ = kNotFound;
    int omegaRow_ = kNotFound;
    int fwRow_ = kNotFound;
    int casRow_ = kNotFound;
    int special_[kSpecialCount];
    std::vector<double> dT_;
    std::vector<double> dT2_;
};
