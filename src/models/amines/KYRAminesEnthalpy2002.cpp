/*
 * Lowers a Peng-Robinson enthalpy by the heat that dissolved acid gases give off to the amines
 * around them. Bind looks up the enthalpy source, the solubility model and the CAS number column,
 * and the compound index of each gas is found again when the compound list changes.
 * CalculateScalar then takes the base value, checks that the correction applies, and keeps the
 * result for calls at an unchanged state.
 */
#include "models/amines/KYRAminesEnthalpy2002.h"

#include <string>

#include "models/amines/AcidGasSolubilityLnFugCoef.h"
#include "models/cubic/SpecialCompoundScan.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRAminesEnthalpy2002, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

struct GasRow {
    int knownRow;
    const char* literal;
};
constexpr GasRow kAcidGasRows[] = {{5, ""}, {4, ""}};  // H2S, CO2

// MEA, DEA, MDEA, DIPA and their heats of absorption, kJ per kmol of gas.
constexpr const char* kAmineCas[] = {"141-43-5", "111-42-2", "105-59-9", "110-97-4"};
constexpr double kCO2Heat[] = {117207.6103, 159692.3045, 61000.0, 61000.0};
constexpr double kH2SHeat[] = {116497.2611, 124965.9535, 41200.0, 41200.0};

}  // namespace

KYRAminesEnthalpy2002::KYRAminesEnthalpy2002(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void KYRAminesEnthalpy2002::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonEnthalpy");
    solubility_ = dynamic_cast<AcidGasSolubilityLnFugCoef*>(package_->GetStdProperty(kStdLnFugacityCoefficient));
    casIndex_ = package_->GetStringConstantIndex("CASN");
    IndexAcidGases();
    bound_ = 1;
}

void KYRAminesEnthalpy2002::IndexAcidGases()
{
    if (package_ == nullptr) return;
    if (casIndex_ == kNotFound) casIndex_ = package_->GetStringConstantIndex("CASN");
    int found[2];
    // The entries of found follow the order of kAcidGasRows, H2S first and CO2 second, so the two
    // must be changed together.
    tov::ScanSpecialCompounds(*package_, casIndex_, kAcidGasRows, found, kNotFound);
    h2s_ = found[0];
    co2_ = found[1];
}

double KYRAminesEnthalpy2002::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    // Without a Peng-Robinson source the marker -12321 is returned as it stands, since the test
    // below then skips the correction.
    double H = pengRobinson_ != nullptr ? pengRobinson_->CalculateScalar() : -12321.0;
    const int n = package_->GetCompoundCount();
    const double* x = package_->GetComposition();
    // The heats belong to the solubility data's ln phi of the gases, which
    // only a liquid in the acid-gas range holding the data's amine takes.
    if (package_->GetPhaseType() != 0 && pengRobinson_ != nullptr && (co2_ >= 0 || h2s_ >= 0) &&
        (solubility_ == nullptr || solubility_->InAcidGasRange(x))) {
        double shares[4] = {0.0, 0.0, 0.0, 0.0}, S = 0.0;
        for (int i = 0; i < n; ++i) {
            const std::string& cas = package_->CompoundStringValue(casIndex_, i);
            for (int a = 0; a < 4; ++a)
                if (cas == kAmineCas[a]) {
                    shares[a] += x[i];
                    S += x[i];
                    break;
                }
        }
        // Dividing by S makes the heat a mean over the listed amines, and an S of zero leaves H
        // alone. With MEA 0.1, MDEA 0.3 and CO2 0.05, co2Heat / S is 30020.76 / 0.4 = 75051.9, and
        // H drops by about 3752.6.
        if (S >= 1e-38) {
            double co2Heat = 0.0, h2sHeat = 0.0;
            for (int a = 0; a < 4; ++a) {
                co2Heat += kCO2Heat[a] * shares[a];
                h2sHeat += kH2SHeat[a] * shares[a];
            }
            if (co2_ >= 0 && co2_ < n) H -= x[co2_] * co2Heat / S;
            if (h2s_ >= 0 && h2s_ < n) H -= x[h2s_] * h2sHeat / S;
        }
    }
    scalarResult_ = H;
    return H;
}
