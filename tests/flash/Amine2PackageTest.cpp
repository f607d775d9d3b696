// The "Amine2" package over the shipped databases: vapour and speciated
// liquid ln phi, the built-in correlations, the user's parameter blocks and
// the secondary classes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "models/amines/KYRAmines2Enthalpy.h"
#include "models/amines/KYRAmines2LnFug.h"
#include "models/amines/KYRAmines2LnFugCoef.h"
#include "models/amines/KYRAmines2pH.h"
#include "models/amines/KYRAminespH.h"
#include "models/amines/SpeciationReactionList.h"
#include "models/amines/SpeciationSolver.h"
#include "models/amines/SpeciatingPackageTestSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

// Each test gets its own package, puts it at a phase, temperature, pressure and composition
// through LnPhi, and then looks at what that evaluation left behind: true fractions, activity
// coefficients, the reaction list and the solver. The order of calls matters, because Vector and
// the secondary properties work at the state of the latest LnPhi call. Parameter rows added to the
// package take effect at a following evaluation, so the override tests compare results from before
// and after one.
constexpr double kWaterCap = 647.13;

using amines_test::AddRow;
using amines_test::Row;

// Holds the package and a typed pointer to its ln phi model, so tests can read internals that the
// general property interface does not offer.
class Amine2Package : public ::testing::Test {
protected:
    // The default list serves the tests of this fixture; a derived fixture passes other compounds
    // and reuses everything else.
    explicit Amine2Package(std::vector<std::string> names = {"Water", "Methyldiethanolamine", "Piperazine",
                                                             "Carbon Dioxide"})
        : sys(TOVDB_LIBRARY_FOLDER, names, "Amine2"), n(static_cast<int>(names.size()))
    {
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use model
        // without a null check.
        ASSERT_TRUE(sys.ok) << sys.setupError;
        model = dynamic_cast<KYRAmines2LnFugCoef*>(sys.package.GetPropertyByName("KYRAmines2LnFugCoef"));
        ASSERT_NE(model, nullptr);
        // The model must be the very object behind the standard property; otherwise the internals
        // read through it would belong to another calculation.
        ASSERT_EQ(sys.package.GetStdProperty(kStdLnFugacityCoefficient), model);
    }
    // Phase 1 is the liquid and 0 the vapour. Besides returning the values, the call leaves the
    // package at this state for later reads.
    std::vector<double> LnPhi(int phase, double T, double P, const std::vector<double>& x)
    {
        return flashtest::PhaseLnPhi(sys.package, phase, T, P, x);
    }
    // Copies n values out, so the result stays valid when a later evaluation changes the
    // property's own array. The class name must exist in the package, as the lookup is not
    // checked.
    std::vector<double> Vector(const char* className)
    {
        const double* v = sys.package.GetPropertyByName(className)->CalculateVector();
        return std::vector<double>(v, v + n);
    }
    // The index is used unchecked, so the name must be one the model knows.
    const BuiltInCompound& Known(const char* name)
    {
        return model->Model().known[static_cast<size_t>(model->Model().FindKnownCompound(name))];
    }

    flashtest::PrSystem sys;
    int n;
    KYRAmines2LnFugCoef* model = nullptr;
    // 40 wt% MDEA + 5 wt% piperazine, loaded with 0.2 mol CO2 per mol amine.
    const std::vector<double> loaded = {0.885, 0.075, 0.013, 0.027};
};

TEST_F(Amine2Package, BuildsFromItsTextWithTheRealClasses)
{
    // Pairs each standard property with the class the package text must map to it; a wrong mapping
    // shows up as another name.
    for (auto [id, name] : {std::pair{kStdLnFugacity, "KYRAmines2LnFug"}, {kStdLnActivityCoefficient, "KYRAmines2LnActCoef"},
                            {kStdEnthalpy, "KYRAmines2Enthalpy"}, {kStdCp, "KYRAmines2Cp"}, {kStdPH, "KYRAmines2pH"}}) {
        const TOVProperty* p = sys.package.GetStdProperty(id);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->Name(), name);
    }
    EXPECT_NE(dynamic_cast<KYRAmines2Enthalpy*>(sys.package.GetPropertyByName("KYRAmines2Enthalpy")), nullptr);
    EXPECT_NE(dynamic_cast<KYRAmines2pH*>(sys.package.GetPropertyByName("KYRAmines2pH")), nullptr);
    // The shared Peng-Robinson and NRTL classes must carry the electrolyte data sets, or the right
    // classes would run on other pair parameters.
    EXPECT_EQ(sys.package.GetPropertyByName("TovStdPengRobinsonZFactor")->GetMatrix()->GetDataSetName(), "KYRElectrolyteAPR");
    EXPECT_EQ(sys.package.GetPropertyByName("TovNRTLLnFugCoef")->GetMatrix()->GetDataSetName(), "KYRElectrolyteNRTL");
}

TEST_F(Amine2Package, BothBasesShareTheMolecularSpeciesAndBicarbonate)
{
    LnPhi(1, 313.15, 200.0, loaded);
    const SpeciationReactionList& list = *model->Definition();
    // 4 compounds; H2S HCO3- MDEAH+ HS- from MDEA; PIPC PIPC1 PIPC2 PIP3 PIP4 from piperazine.
    EXPECT_EQ(list.SpeciesCount(), 13);
    EXPECT_EQ(list.ReactionCount(), 6);
    // The four compounds take indexes 0 to 3, H2S takes 4 and bicarbonate 5. Both bases form
    // bicarbonate, and a second entry for it would push the count above 13.
    EXPECT_EQ(list.IndexOf("HCO3-"), 5);
    EXPECT_EQ(list.IndexOf("H2O"), 0);
    EXPECT_EQ(list.IndexOf("PIP"), 2);
    EXPECT_EQ(list.IndexOf("H2S"), 4);  // named by the texts, no package compound
    EXPECT_EQ(list.firstParameterTable[5], -692.4383e3);  // HCO3- as the MDEA text (parsed first) gives it
}

TEST_F(Amine2Package, LoadedLiquidIsSpeciatedAndConsistent)
{
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, loaded);
    EXPECT_EQ(model->FailedEvaluations(), 0);
    const SpeciationModel& m = model->Model();
    // Read after LnPhi so that the reference state is taken at the same temperature and pressure
    // as phi.
    const std::vector<double> ref = Vector("TovStdPengRobinsonPureLiqRefStateLnFug");
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(std::isfinite(phi[i])) << i;
        // The coefficient refers to the apparent fraction, so it carries the ratio of true to
        // apparent. If 0.001 of the 0.027 CO2 stayed free, the first term would be ln(0.037),
        // about -3.3.
        EXPECT_NEAR(phi[i], std::log(m.trueFractions[i] / loaded[i]) + m.lnGamma[i] + ref[i], 1e-9) << i;
    }
    // Most CO2 is bound: its true fraction is far below the apparent one.
    EXPECT_LT(m.trueFractions[3], 0.2 * loaded[3]);
    EXPECT_GT(model->GetExtraResult(model->FindExtraResult("x_hco3")), 1e-4);
    EXPECT_GT(model->GetExtraResult(model->FindExtraResult("x_h2o")), 0.5);
    // H2S is in the species list, but the feed holds no sulphur, so its fraction must be exactly
    // zero and not merely small.
    EXPECT_EQ(model->GetExtraResult(model->FindExtraResult("x_h2s")), 0.0);
    EXPECT_EQ(model->GetAuxiliaryVector()[3], m.trueFractions[3]);
    EXPECT_GT(model->GetAuxiliaryValue(), 0.9);
    const std::vector<double> lng = Vector("KYRAmines2LnActCoef");
    for (int i = 0; i < n; ++i) EXPECT_EQ(lng[i], m.lnGamma[i]) << i;
    // No side calculation: a repeated call is answered from the cache.
    const double* again = model->CalculateVector();
    // phi is a copy made at the first call, so this compares two answers and not one array with
    // itself.
    EXPECT_EQ(again[3], phi[3]);
}

TEST_F(Amine2Package, VapourIsPengRobinson)
{
    const std::vector<double> y = {0.1, 0.0, 0.0, 0.9};
    const std::vector<double> phi = LnPhi(0, 313.15, 200.0, y);
    const std::vector<double> pr = Vector("TovStdPengRobinsonLnFugCoef");
    // Exact equality: in the vapour the model must pass the Peng-Robinson values on without any
    // further arithmetic.
    for (int i = 0; i < n; ++i) EXPECT_EQ(phi[i], pr[i]) << i;
    EXPECT_EQ(model->GetAuxiliaryValue(), 1.0);
    // The species results stay readable in the vapour, where there is no speciation, and must give
    // zero.
    EXPECT_EQ(model->GetExtraResult(model->FindExtraResult("x_hco3")), 0.0);
}

TEST_F(Amine2Package, BuiltInCorrelations)
{
    const double epsW = WaterDielectricConstant(298.15, &kWaterCap);
    // The bracket is about -3.07e-4, so the sum is 35.76 - 4.554 = 31.206. The next check repeats
    // it as a plain number and through a lower-case name, which shows that the lookup ignores
    // case.
    EXPECT_NEAR(Known("MEA").DielectricConstant(298.15, epsW), 35.76 + 14836.0 * (1 / 298.15 - 1 / 273.15), 1e-9);
    EXPECT_NEAR(Known("mea").DielectricConstant(298.15, epsW), 31.2057, 1e-4);
    // DGA: 25.97 eps_w(T) / eps_w(298.15).
    const double epsW350 = WaterDielectricConstant(350.0, &kWaterCap);
    // At 298.15 K the ratio is 1 and the result is 25.97 itself; at other temperatures the
    // compound follows water.
    EXPECT_NEAR(Known("DGA").DielectricConstant(350.0, epsW350), 25.97 * epsW350 / epsW, 1e-12);
    // Above Tmax and Tc the values at those temperatures hold.
    EXPECT_EQ(Known("MEA").DielectricConstant(700.0, 1.0), Known("MEA").DielectricConstant(638.0, 1.0));
    EXPECT_EQ(Known("MEA").MolarVolume(700.0, 1.0, 1.0), Known("MEA").MolarVolume(638.0, 1.0, 1.0));
    // Water returns the second argument and CO2 the third. The two inputs differ, so a mix-up
    // between them would show.
    EXPECT_EQ(Known("H2O").MolarVolume(300.0, 1.8e-5, 1.0), 1.8e-5);
    EXPECT_EQ(Known("CO2").MolarVolume(300.0, 1.8e-5, 4e-5), 4e-5);
}

TEST_F(Amine2Package, ParameterBlocksOverrideTheBuiltInData)
{
    const std::vector<double> before = LnPhi(1, 313.15, 200.0, loaded);
    // This row and the next must leave the liquid results unchanged to 1e-12. The second spells
    // the name in lower case and has four numbers where this one has five.
    AddRow(sys.package, {"Amine_v", {}, {322.53, 0.2543, 0.2857, 119.16, 678.0}, {{"Name", "MDEA"}}, {}});
    AddRow(sys.package, {"Amine_v", {}, {1.0, 2.0, 3.0, 4.0}, {{"Name", "mdea"}}, {{"Type", 1}}});
    std::vector<double> after = LnPhi(1, 313.15, 200.0, loaded);
    EXPECT_TRUE(model->IsSetUp());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(after[i], before[i], 1e-12) << i;

    // Type 2 gives a value and its temperature, 30 at 298.15 K, to be scaled with water's
    // dielectric constant.
    AddRow(sys.package, {"Amine_es", {}, {30.0, 298.15}, {{"Name", "MDEA"}}, {{"Type", 2}}});
    // Names MDEA by its CAS number and lists water a second time with a 5. The row must still
    // match one reaction, and its leading coefficient 1.0 serves as the mark by which the loop
    // below finds it.
    AddRow(sys.package, {"Amine_lnK_Rxn", {}, {1.0, 2.0, 3.0, 4.0},
                         {{"MoleBalanceSpecies", "H2O CO2 105-59-9 HCO3- MDEAH+ H2O"},
                          {"MoleBalanceValues", "-1 -1 -1 1 1 5"}}, {}});
    // Addresses the pair by index and carries no Symmetric flag, so only the 0 to 1 direction may
    // change; the next row uses species names and sets the flag.
    AddRow(sys.package, {"Amine_NRTL", {0, 1}, {1.5, 2.5, 3.5, 0.2}, {}, {}});
    AddRow(sys.package, {"Amine_NRTL", {}, {4.0, 0.0, 0.0, 0.1}, {{"Name1", "MDEAH+"}, {"Name2", "HCO3-"}},
                         {{"Symmetric", 1}}});
    AddRow(sys.package, {"Amine_APR", {1, 3}, {0.11, 0.0, 0.0}, {}, {{"Symmetric", 1}}});
    AddRow(sys.package, {"Amine_MR", {}, {0.5, 0, 0, 0.01, 0}, {{"Name1", "PIP3"}, {"Name2", "HCO3-"}}, {}});
    // The shift of 1e-9 K makes this a new state, so the answer can't come from the cache, yet it
    // is too small to disturb the comparisons at 313.15 K below.
    after = LnPhi(1, 313.15 + 1e-9, 200.0, loaded);
    EXPECT_EQ(model->FailedEvaluations(), 0);

    const SpeciationReactionList& list = *model->Definition();
    const SpeciationSolver& solver = *model->Solver();
    int replaced = 0;
    for (const auto& record : list.reactionRecords)
        if (record->lnKCoefficients[0] == 1.0) {
            // Exactly one hit is expected: none would mean that the row was ignored, more than one
            // that it matched too widely.
            ++replaced;
            // The record uses the model's own name although the row gave a CAS number.
            EXPECT_EQ(record->componentNames[3], "MDEA");
        }
    EXPECT_EQ(replaced, 1);
    // Index 1 is MDEA. The 30 from the row is multiplied by water's value at 313.15 K over that at
    // 298.15 K.
    EXPECT_NEAR(solver.longRange->dielectricConstant[1],
                30.0 * WaterDielectricConstant(313.15, &kWaterCap) / WaterDielectricConstant(298.15, &kWaterCap), 1e-9);
    // The first number of an NRTL row lands in table 5 and the fourth in table 8.
    EXPECT_EQ(list.pairMatrices[5][0][1], 1.5);
    EXPECT_EQ(list.pairMatrices[8][0][1], 0.2);
    EXPECT_NE(list.pairMatrices[5][1][0], 1.5);  // not symmetric
    // Ions come after the compounds, at positions that depend on the species found, so they are
    // looked up by name.
    const int meah = list.IndexOf("MDEAH+"), hco3 = list.IndexOf("HCO3-"), pip3 = list.IndexOf("PIP3");
    EXPECT_EQ(list.pairMatrices[5][meah][hco3], 4.0);
    EXPECT_EQ(list.pairMatrices[5][hco3][meah], 4.0);
    // An Amine_MR row fills both directions without a Symmetric flag. Its first number goes to
    // table 0 and its fourth to table 3.
    EXPECT_EQ(list.pairMatrices[0][pip3][hco3], 0.5);
    EXPECT_EQ(list.pairMatrices[0][hco3][pip3], 0.5);
    EXPECT_EQ(list.pairMatrices[3][hco3][pip3], 0.01);
    // Amine_APR rows end up in the matrix of the package's Peng-Robinson class, not in the model's
    // reaction list.
    const TOVInteractionMatrix* apr = sys.package.GetPropertyByName("TovStdPengRobinsonZFactor")->GetMatrix();
    EXPECT_DOUBLE_EQ(apr->GetValue(0, 1, 3), 0.11);
    EXPECT_DOUBLE_EQ(apr->GetValue(0, 3, 1), 0.11);
    EXPECT_EQ(apr->GetParameterSource(1, 3), "User Defined.");
}

TEST_F(Amine2Package, ShortAndOutOfRangeRowsAreSkipped)
{
    LnPhi(1, 313.15, 200.0, loaded);
    // Baselines taken before any row is added; the loops at the end compare every element with
    // them.
    const RowTable nrtl = model->Definition()->pairMatrices[5];
    const RowTable pairs = model->Definition()->pairMatrices[0];
    const TOVInteractionMatrix* apr = sys.package.GetPropertyByName("TovStdPengRobinsonZFactor")->GetMatrix();
    const double k01 = apr->GetValue(0, 0, 1);
    // Each row breaks a rule: too few numbers or none, a reaction without its stoichiometric
    // values, a single index where a pair is needed, a name that matches no species, or an index
    // out of range. With four compounds the valid indexes are 0 to 3, so the 4 in the Amine_APR
    // row is just past the end.
    const std::vector<Row> rows = {
        {"Amine_v", {}, {1.0, 2.0}, {{"Name", "MDEA"}}, {{"Type", 2}}},
        {"Amine_v", {}, {}, {{"Name", "MDEA"}}, {{"Type", 3}}},
        {"Amine_es", {}, {30.0}, {{"Name", "MDEA"}}, {{"Type", 2}}},
        {"Amine_lnK_Rxn", {}, {1.0, 2.0, 3.0},
         {{"MoleBalanceSpecies", "H2O CO2 MDEA HCO3- MDEAH+"}, {"MoleBalanceValues", "-1 -1 -1 1 1"}}, {}},
        {"Amine_lnK_Rxn", {}, {1.0, 2.0, 3.0, 4.0}, {{"MoleBalanceSpecies", "H2O CO2 MDEA HCO3- MDEAH+"}}, {}},
        {"Amine_NRTL", {0, 1}, {1.0, 2.0, 3.0}, {}, {}},
        {"Amine_NRTL", {0, 99}, {1.0, 2.0, 3.0, 4.0}, {}, {}},
        {"Amine_NRTL", {-3, 0}, {1.0, 2.0, 3.0, 4.0}, {}, {}},
        {"Amine_NRTL", {}, {1.0, 2.0, 3.0, 4.0}, {{"Name1", "nothing"}, {"Name2", "H2O"}}, {}},
        {"Amine_APR", {0}, {0.3, 0.0, 0.0}, {}, {}},
        {"Amine_APR", {0, 1}, {0.3, 0.0}, {}, {}},
        {"Amine_APR", {0, 4}, {0.3, 0.0, 0.0}, {}, {}},
        {"Amine_MR", {}, {1.0, 2.0, 3.0, 4.0}, {{"Name1", "PIP3"}, {"Name2", "HCO3-"}}, {}},
    };
    for (const Row& row : rows) AddRow(sys.package, row);
    // The temperature differs from the first call, so the model evaluates again with the new rows
    // present instead of repeating a cached answer.
    LnPhi(1, 313.2, 200.0, loaded);
    EXPECT_EQ(model->FailedEvaluations(), 0);
    const SpeciationReactionList& list = *model->Definition();
    // All the reaction rows above start with 1.0, so finding that value would mean that one was
    // accepted.
    for (const auto& record : list.reactionRecords) EXPECT_NE(record->lnKCoefficients[0], 1.0);
    for (int i = 0; i < nrtl.RowCount(); ++i)
        for (int j = 0; j < nrtl.ColumnCount(); ++j) {
            // Exact comparison over the whole table, so a row written to the wrong place is caught
            // as well.
            EXPECT_EQ(list.pairMatrices[5][i][j], nrtl[i][j]) << i << " " << j;
            EXPECT_EQ(list.pairMatrices[0][i][j], pairs[i][j]) << i << " " << j;
        }
    EXPECT_EQ(apr->GetValue(0, 0, 1), k01);
    // The skipped rows asked for types 2 and 3; type 1 shows that they did not change the type
    // before being dropped.
    EXPECT_EQ(Known("MDEA").volumeType, 1);
    EXPECT_EQ(Known("MDEA").dielectricType, 1);
}

TEST_F(Amine2Package, EveryMappedStandardPropertyOfTheLoadedLiquidIsFinite)
{
    // The state is passed as a callable, so the helper can put the package at the loaded liquid
    // itself.
    amines_test::ExpectMappedPropertiesFinite(sys.package, n, [&] { LnPhi(1, 313.15, 200.0, loaded); });
}

TEST_F(Amine2Package, SecondaryClassesReadTheSpeciatedLiquid)
{
    LnPhi(1, 313.15, 200.0, loaded);
    const double pH = sys.package.GetStdProperty(kStdPH)->CalculateScalar();
    EXPECT_GT(pH, 7.5);
    EXPECT_LT(pH, 12.0);
    LnPhi(0, 313.15, 200.0, loaded);
    // -12321 marks a result that does not exist: there is no pH in a vapour. IndexOf uses the same
    // number for a species it can't find.
    EXPECT_EQ(sys.package.GetStdProperty(kStdPH)->CalculateScalar(), -12321.0);

    const std::vector<double> unloaded = {0.91, 0.075, 0.015, 0.0};
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, unloaded);
    const double* lnF = sys.package.GetStdProperty(kStdLnFugacity)->CalculateVector();
    // The CO2 fraction is zero and has no logarithm. The constant used in its place equals
    // ln(1e-38), which keeps ln f finite.
    EXPECT_NEAR(lnF[3], std::log(200.0) - 87.49823353 + phi[3], 1e-9);

    auto* h = dynamic_cast<KYRAmines2Enthalpy*>(sys.package.GetStdProperty(kStdEnthalpy));
    ASSERT_NE(h, nullptr);
    // Called for its effect on the object, before the heats of absorption are requested; the
    // returned value is not needed.
    h->CalculateScalar();
    EXPECT_EQ(h->HeatOfAbsorption(unloaded.data()), 0.0);
    // The composition comes in as an argument. Binding CO2 releases heat, hence the negative sign,
    // while the CO2-free liquid gives exactly zero.
    EXPECT_LT(h->HeatOfAbsorption(loaded.data()), 0.0);
    LnPhi(1, 313.15, 200.0, loaded);
    const double h0 = h->CalculateScalar();
    // Must be read before the next LnPhi moves the package to 314.15 K.
    const double cp = sys.package.GetStdProperty(kStdCp)->CalculateScalar();
    LnPhi(1, 314.15, 200.0, loaded);
    // The step is 1 K, so the enthalpy difference is itself the mean heat capacity over it; 1 %
    // leaves room for the change of cp within the step.
    EXPECT_NEAR(cp, h->CalculateScalar() - h0, 1e-2 * std::fabs(cp));
}

TEST(Amine2pH, GuardsTheLogarithm)
{
    // h far below e^-150 reads as pH 150 / ln 10.
    EXPECT_NEAR(AminepHFromActivities(300.0, 1.0, 0.0, 1e-40, 1e-40, 0.0, true), 150.0 / std::log(10.0), 1e-12);
    EXPECT_NEAR(AminepHFromActivities(300.0, 1.0, 0.0, 1e-40, 1e-40, 0.0, true), 65.1442, 1e-4);
    // Equal results at 200 K and 250 K show that the temperature is held at a lower bound.
    EXPECT_EQ(AminepHFromActivities(200.0, 1e-3, 0, 0.9, 1e-6, 0, true), AminepHFromActivities(250.0, 1e-3, 0, 0.9, 1e-6, 0, true));
}

class Amine2WaterAndCO2 : public Amine2Package {
protected:
    // Neither compound is an amine, so the model has to work without any base to react with.
    Amine2WaterAndCO2() : Amine2Package({"Water", "Carbon Dioxide"}) {}
};

TEST_F(Amine2WaterAndCO2, WithoutBaseNoReactionAndTrueFractionsAreApparent)
{
    const std::vector<double> x = {0.99, 0.01};
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, x);
    EXPECT_EQ(model->Definition()->ReactionCount(), 0);
    EXPECT_EQ(model->Definition()->SpeciesCount(), 2);
    const std::vector<double> ref = Vector("TovStdPengRobinsonPureLiqRefStateLnFug");
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(model->Model().trueFractions[i], x[i], 1e-14) << i;
        // True and apparent fractions agree, so the ln(true / apparent) term of the loaded case is
        // ln 1 = 0 and drops out.
        EXPECT_NEAR(phi[i], model->Model().lnGamma[i] + ref[i], 1e-12) << i;
    }
}

TEST_F(Amine2Package, PotassiumCarbonateIsHeldAtTheNegatedOuterLimit)
{
    // The piperazine record stands in for potassium carbonate, which the
    // shipped database lacks: the model recognises compounds by CAS number.
    TOVPureComponent* c = sys.package.GetCompoundAt(2);
    c->SetStringValue(sys.package.GetStringConstantIndex("CASN"), "584-08-7");
    // Editing the string adds no compound, so the notification is sent by hand to make the model
    // identify compound 2 again.
    model->OnCompoundAdded(2);
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, loaded);
    // The salt's ln phi is pinned at -150, which keeps it practically out of the vapour.
    EXPECT_EQ(phi[2], -150.0);
    for (int i : {0, 1, 3}) EXPECT_TRUE(std::isfinite(phi[i])) << i;
    // KHCO3 must now be found, while the piperazine species PIPC1 must be gone, since no compound
    // carries that CAS number any more.
    EXPECT_NE(model->Definition()->IndexOf("KHCO3"), -12321);
    EXPECT_EQ(model->Definition()->IndexOf("PIPC1"), -12321);
}

TEST_F(Amine2Package, PTFlashOfAnOverloadedSolutionMeetsEqualFugacities)
{
    // More CO2 than the solvent binds: a CO2-rich vapour over the liquid.
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 0, nullptr));
    ASSERT_TRUE(flash);
    // Gives the flash its access to the package, so it has to come before Flash.
    flash->Prepare(&sys.access);
    const std::vector<double> z = {0.80, 0.07, 0.012, 0.118};
    // Pressure comes before temperature here, the reverse of LnPhi.
    auto fluid = sys.Fluid(2, 200.0, 313.15, z);
    ASSERT_GE(flash->Flash(*fluid, 0), 0);
    int present = 0;
    // Also sets present to the number of phases found. That is checked first, because equal
    // fugacities say little if just one phase exists.
    const double spread = flashtest::FugacitySpread(sys.access, n, *fluid, present);
    EXPECT_EQ(present, 2);
    EXPECT_LT(spread, 1e-6);
    EXPECT_GT(fluid->Phase(FlashFluid::kVapour)->Composition()[3], 0.5);
}

}  // namespace
