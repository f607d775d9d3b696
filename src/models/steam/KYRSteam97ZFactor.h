#pragma once
// Compressibility factor of a steam-table mixture package: every compound
// solved pure by Peng-Robinson (the per-compound A_i, B_i and a_i are left in
// the package's compound table for the sibling classes), the mixture the
// mole-fraction average with water's term from the steam tables.
#include <string>

#include "foundation/CubicEOSKernels.h"
#include "models/steam/SteamModel.h"
#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/TOVProperty.h"

class KYRSteam97ZFactor : public TOVProperty {
public:
    enum ParameterRow : int {
        kTcRow, kPcRow, kAcRow, kSqrtAcRow, kBRow, kFamilyRow, kCasRow, kOmegaRow, kVcRow, kMwRow,
        kDensityRow, kTbRow, kAiRow, kBiRow, kaiRow, kRowCount
    };

    KYRSteam97ZFactor(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97ZFactor(package, name, SteamTables::kIF97)
    {
    }
    ~KYRSteam97ZFactor() override;

    // Throws KYRException when the package lacks the family's alpha class.
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;   // mixture Z, evaluated at every call
    double* CalculateVector() override;  // pure-compound Peng-Robinson Z_i

    int Row(int r) const { return r >= 0 && r < kRowCount ? rows_[r] : kNotFound; }
    int WaterSlot() const { return water_; }
    double OmegaA() const { return omegaA_; }
    double OmegaB() const { return omegaB_; }

protected:
    KYRSteam97ZFactor(TOVPropertyPackage* package, const std::string& name, SteamTables tables);

private:
    double WaterZ(double T, double P, int phase, double xw);

    SteamTables tables_;
    int rows_[kRowCount];
    double omegaA_ = -12321.0, omegaB_ = -12321.0;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    CubicZWork roots_{};
    int water_ = kNotFound;
    WaterPropertyRecord record_;
};

// Water from the scientific formulation at the total pressure in every
// phase; water keeps its database critical constants.
class KYRSteam95ZFactor : public KYRSteam97ZFactor {
public:
    KYRSteam95ZFactor(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97ZFactor(package, name, SteamTables::kIAPWS95)
    {
    }
};
