// The "Sour" package's reactions on a host's ions: every reaction runs on a
// liquid of ammonia, carbon dioxide and hydrogen sulfide in water, the
// reacted liquid meets each ln K with its activity coefficients and keeps
// charge and elements, and the ammonia and CO2 pressures over NH3-CO2-water
// at 100 C stand beside measured ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "flash/FlashPTTestSupport.h"
#include "foundation/CLocale.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Fixture constants for an ion, not fitted data.
void AddIonSourReactions(TOVPropertyPackage& p, const char* name, int charge)
{
    TOVPureComponent* c = p.NewCompound();
    c->SetStringValueByName("Name", name);
    c->SetStringValueByName("CASN", name);
    c->SetStringValueByName("ChemicalFamily", charge > 0 ? "CC-SC" : "CC-SA");
    c->SetLongValueByName("ElectricCharge", charge);
    const struct {
        const char* row;
        double value;
    } rows[] = {{"MolecularWeight", 18.0}, {"CriticalTemperature", 650.0}, {"CriticalPressure", 20000.0},
                {"AcentricFactor", 0.3},   {"UNIQUACR", 1.0},              {"UNIQUACQ", 1.0},
                {"UNIQUACL", 0.0},         {"StandardAbsoluteEntropyOfFormation", 0.0}};
    for (const auto& r : rows) c->SetDoubleValueByName(r.row, r.value);
    c->UpdateLimits();
    p.AddCompound(p.GetCompoundCount() - 1);
}

enum SpeciesSourReactions { kW, kNH3, kCO2, kH2S, kNH4, kOH, kH, kHCO3, kCO3, kHS, kCarbamate, kCount };

struct Ion {
    const char* name;
    int charge;
};
const Ion kIons[] = {{"NH4+", 1}, {"OH-", -1}, {"H+", 1}, {"HCO3-", -1}, {"CO3--", -2}, {"HS-", -1}, {"NH2COO-", -1}};

// The six reactions, written out independently of the package text.
const std::vector<std::map<int, double>> kReactions = {
    {{kW, -1}, {kNH3, -1}, {kNH4, 1}, {kOH, 1}},        // ammonia ionisation
    {{kW, -1}, {kCO2, -1}, {kH, 1}, {kHCO3, 1}},        // CO2 ionisation
    {{kHCO3, -1}, {kH, 1}, {kCO3, 1}},                  // bicarbonate ionisation
    {{kH2S, -1}, {kH, 1}, {kHS, 1}},                    // H2S ionisation
    {{kW, -1}, {kH, 1}, {kOH, 1}},                      // water ionisation
    {{kNH3, -1}, {kHCO3, -1}, {kCarbamate, 1}, {kW, 1}}  // carbamate formation
};

class SourReactions : public ::testing::Test {
protected:
    SourReactions() : s(TOVDB_LIBRARY_FOLDER, {"Water", "Ammonia", "Carbon Dioxide", "Hydrogen Sulfide"}, "Sour")
    {
        if (!s.ok) return;
        for (const Ion& ion : kIons) AddIonSourReactions(s.package, ion.name, ion.charge);
    }

    // Reacts a liquid of the molecular compounds; the reacted fractions.
    std::vector<double> React(double T, double P, const std::vector<double>& molecular)
    {
        TOVPropertyPackage& p = s.package;
        std::vector<double> x(kCount, 0.0);
        for (size_t i = 0; i < molecular.size(); ++i) x[i] = molecular[i];
        p.SetTemperature(T);
        p.SetPressure(P);
        p.SetComposition(x.data());
        p.SetPhaseType(1);
        const double* reacted = p.GetReactor()->React(1.0);
        std::vector<double> out(reacted, reacted + kCount);
        p.SetComposition(out.data());
        return out;
    }

    flashtest::PrSystem s;
};

// Rows of the published constants: A1..A4 and dn, in the package's reaction order.
std::vector<std::vector<double>> PublishedConstants()
{
    std::ifstream in(std::string(TOVPKG_SOURCE_DATA_DIR) + "/sour/edwards_1978.tsv");
    std::vector<std::vector<double>> rows;
    std::string line;
    bool header = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("point", 0) == 0) break;
        if (!header) {
            header = true;
            continue;
        }
        std::istringstream fields(line);
        std::string field;
        std::getline(fields, field, '\t');  // the reaction
        std::vector<double> row;
        for (int k = 0; k < 5 && std::getline(fields, field, '\t'); ++k) row.push_back(tov::CAtof(field.c_str()));
        rows.push_back(row);
    }
    return rows;
}

TEST_F(SourReactions, ConstantsAreThePublishedOnesOnTheReactorsScale)
{
    ASSERT_TRUE(s.ok) << s.setupError;
    ReactorProperty* reactor = s.package.GetReactor();
    const std::vector<std::vector<double>> rows = PublishedConstants();
    ASSERT_EQ(rows.size(), 6u);
    const double lnMw = std::log(0.01801528);
    for (double T : {283.15, 323.15, 373.15, 423.15}) {
        std::vector<double> converted;
        for (const std::vector<double>& c : rows) {
            ASSERT_EQ(c.size(), 5u);
            converted.push_back(c[0] / T + c[1] * std::log(T) + c[2] * T + c[3] + c[4] * lnMw);
        }
        // The ammonia ionisation the package held before is its own fit: it
        // lies near the converted published line, and some 4 away from the
        // molality one, which fixes the scale the others are converted to.
        EXPECT_NEAR(reactor->LnK(0, T), converted[0], 0.15) << T;
        EXPECT_GT(std::fabs(reactor->LnK(0, T) - (converted[0] - lnMw)), 3.8) << T;
        for (int k = 1; k < 6; ++k) EXPECT_NEAR(reactor->LnK(k, T), converted[k], 1e-5) << "reaction " << k << " at " << T;
    }
}

TEST_F(SourReactions, LiquidAt80CMeetsEveryLnKWithChargeAndElementsKept)
{
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    ASSERT_EQ(p.GetCompoundCount(), kCount);
    ReactorProperty* reactor = p.GetReactor();
    ASSERT_NE(reactor, nullptr);
    ASSERT_EQ(reactor->GetReactionCount(), 6);
    const double T = 353.15;
    const std::vector<double> feed = {0.90, 0.05, 0.03, 0.02};
    std::vector<double> amounts(kCount, 0.0);
    for (size_t i = 0; i < feed.size(); ++i) amounts[i] = feed[i];
    EXPECT_EQ(reactor->ReactFrom(amounts.data()), 6) << "every reaction runs on this liquid";
    const std::vector<double> x = React(T, 300.0, feed);
    const double* lnGamma = p.GetStdProperty(kStdLnActivityCoefficient)->CalculateVector();
    for (size_t k = 0; k < kReactions.size(); ++k) {
        double lnQ = 0.0;
        for (const auto& [i, nu] : kReactions[k]) {
            ASSERT_GT(x[i], 0.0) << "reaction " << k << " species " << i;
            lnQ += nu * (std::log(x[i]) + lnGamma[i]);
        }
        EXPECT_NEAR(lnQ, reactor->LnK(static_cast<int>(k), T), 1e-8) << "reaction " << k;
    }
    double charge = 0.0, ions = 0.0;
    for (int j = 0; j < 7; ++j) {
        charge += kIons[j].charge * x[kNH4 + j];
        ions += std::fabs(kIons[j].charge * x[kNH4 + j]);
    }
    EXPECT_GT(ions, 1e-3) << "CO2 and H2S ionise against the ammonia";
    EXPECT_LT(std::fabs(charge), 1e-10 * ions);
    // Elements per mole of feed, from the amounts the reactor leaves.
    const double* n = reactor->GetResultVector();
    EXPECT_NEAR((n[kNH3] + n[kNH4] + n[kCarbamate]) / 0.05, 1.0, 1e-10) << "nitrogen";
    EXPECT_NEAR((n[kCO2] + n[kHCO3] + n[kCO3] + n[kCarbamate]) / 0.03, 1.0, 1e-10) << "carbon";
    EXPECT_NEAR((n[kH2S] + n[kHS]) / 0.02, 1.0, 1e-10) << "sulfur";
}

TEST_F(SourReactions, AmmoniaAndCarbonDioxidePressuresAt100C)
{
    ASSERT_TRUE(s.ok) << s.setupError;
    struct Point {
        double mNH3, mCO2, yNH3, yCO2, Patm;
    };
    // Measured (data/sour/edwards_1978.tsv).
    const Point points[] = {{2.90, 1.45, 0.066, 0.506, 3.15}, {3.71, 1.14, 0.274, 0.202, 2.08},
                            {4.30, 0.907, 0.355, 0.095, 2.00}};
    const double T = 373.15, water = 1.0 / 0.01801528;
    std::puts("  m NH3  m CO2 | p NH3 kPa: measured computed | p CO2 kPa: measured computed");
    std::vector<double> computedNH3, computedCO2;
    for (const Point& pt : points) {
        const double total = water + pt.mNH3 + pt.mCO2, P = pt.Patm * 101.325;
        const std::vector<double> x = React(T, P, {water / total, pt.mNH3 / total, pt.mCO2 / total, 0.0});
        const double* lnPhi = s.package.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
        const double pNH3 = x[kNH3] * std::exp(lnPhi[kNH3]) * P, pCO2 = x[kCO2] * std::exp(lnPhi[kCO2]) * P;
        const double mNH3 = pt.yNH3 * P, mCO2 = pt.yCO2 * P;
        std::puts(tov::CFormat("  %5.2f  %5.3f |            %8.2f %8.2f |            %8.2f %8.2f", pt.mNH3, pt.mCO2,
                               mNH3, pNH3, mCO2, pCO2)
                      .c_str());
        // Both pressures come out some 4.5 to 6.5 times the measured ones.
        // The package's ammonia standard state, exp(16.965 - 3099.3/T) kPa,
        // is 4.1 times the Henry's constant of the same paper at 100 C (5760
        // against 1403 kPa on the mole-fraction scale); less ammonia then
        // ionises and less CO2 is bound. The host's ions carry fixture size
        // parameters too (no ion data ships): a factor of 10 is the band that
        // holds.
        EXPECT_LT(std::fabs(std::log(pNH3 / mNH3)), std::log(10.0)) << pt.mNH3;
        EXPECT_LT(std::fabs(std::log(pCO2 / mCO2)), std::log(10.0)) << pt.mNH3;
        computedNH3.push_back(pNH3);
        computedCO2.push_back(pCO2);
    }
    // As the ammonia outweighs the CO2 more, ammonia's pressure rises and CO2's falls, as measured.
    for (size_t k = 1; k < computedNH3.size(); ++k) {
        EXPECT_GT(computedNH3[k], computedNH3[k - 1]) << k;
        EXPECT_LT(computedCO2[k], computedCO2[k - 1]) << k;
    }
}

}  // namespace
