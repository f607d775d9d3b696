// The "NH3FlueGasTreating" package over the shipped databases: ammonium
// carbamate and bicarbonate speciation, the built-in pair parameters, the
// ammonia correlations and the flue-gas heat of absorption.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flash/FlashPTTestSupport.h"
#include "models/amines/SpeciationReactionList.h"
#include "models/amines/SpeciationSolver.h"
#include "models/amines/SpeciatingPackageTestSupport.h"
#include "models/sour/KYRSuperSourEnthalpy.h"
#include "models/sour/KYRSuperSourLnFugCoef.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

// The order of the names fixes the compound numbers used below: 0 water, 1 ammonia, 2 carbon
// dioxide, 3 nitrogen. Each test builds its own package, because one of them rewrites a compound
// record.
class NH3Package : public ::testing::Test {
protected:
    explicit NH3Package(std::vector<std::string> names = {"Water", "Ammonia", "Carbon Dioxide", "Nitrogen"})
        : sys(TOVDB_LIBRARY_FOLDER, names, "NH3FlueGasTreating"), n(static_cast<int>(names.size()))
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(sys.ok) << sys.setupError;
        model = dynamic_cast<KYRSuperSourLnFugCoef*>(sys.package.GetStdProperty(kStdLnFugacityCoefficient));
        ASSERT_NE(model, nullptr);
    }
    // Evaluating ln phi also runs the speciation, so the model's results, species list and solver
    // state describe the latest call. Tests that read them call this first.
    std::vector<double> LnPhi(int phase, double T, double P, const std::vector<double>& x)
    {
        return flashtest::PhaseLnPhi(sys.package, phase, T, P, x);
    }
    double Result(const char* name) { return model->GetExtraResult(model->FindExtraResult(name)); }

    flashtest::PrSystem sys;
    int n;
    KYRSuperSourLnFugCoef* model = nullptr;
    // Mole fractions in the order of the default names, 0.04 carbon dioxide to 0.08 ammonia;
    // vectors for a package with other compounds must be given separately.
    const std::vector<double> loaded = {0.86, 0.08, 0.04, 0.02};
};

TEST_F(NH3Package, BuildsFromItsTextWithTheRealClasses)
{
    for (auto [id, name] : {std::pair{kStdLnFugacity, "KYRSuperSourLnFug"}, {kStdLnActivityCoefficient, "KYRSuperSourLnActCoef"},
                            {kStdEnthalpy, "KYRSuperSourEnthalpy"}, {kStdCp, "KYRSuperSourCp"}, {kStdPH, "TovUnknownpH"}}) {
        const TOVProperty* p = sys.package.GetStdProperty(id);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->Name(), name);
    }
}

TEST_F(NH3Package, AmmoniaWaterAndCO2FormAmmoniumCarbamateAndBicarbonate)
{
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, loaded);
    EXPECT_EQ(model->FailedEvaluations(), 0);
    const SpeciationReactionList& list = *model->Definition();
    EXPECT_EQ(list.ReactionCount(), 2);
    // Four compounds and three ions make seven species. The compounds come first, which is why
    // each ion must have an index of 4 or more.
    EXPECT_EQ(list.SpeciesCount(), 7);
    EXPECT_EQ(list.IndexOf("NH3"), 1);
    for (const char* ion : {"NH4+", "NH2COO-", "HCO3-"}) EXPECT_GE(list.IndexOf(ion), 4) << ion;
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(phi[i])) << i;
    // True fractions, not activities; charge balance ties them.
    const double nh4 = Result("xNH4+"), hco3 = Result("xHCO3-"), carbamate = Result("xNH2COO-");
    EXPECT_GT(nh4, 1e-3);
    EXPECT_EQ(nh4, model->Solver()->reactionSet->moleFractions[list.IndexOf("NH4+")]);
    // Ammonium is the one cation in this balance, so its fraction equals the sum of bicarbonate
    // and carbamate.
    EXPECT_NEAR(nh4, hco3 + carbamate, 1e-10);
    // Built-in pair parameters over the matrices.
    EXPECT_EQ(list.pairMatrices[5][0][1], -15.9678);  // H2O, NH3
    EXPECT_EQ(list.pairMatrices[8][2][0], 0.3);       // CO2, H2O
    const int h = list.IndexOf("HCO3-"), c = list.IndexOf("NH2COO-");
    // Ion numbers depend on how the list was built, so they are looked up by name and not written
    // as constants.
    EXPECT_EQ(list.pairMatrices[0][c][h], 21.8117);
    EXPECT_EQ(list.pairMatrices[3][h][c], -0.0633526);
    const TOVInteractionMatrix* apr = sys.package.GetPropertyByName("TovStdPengRobinsonZFactor")->GetMatrix();
    // Here too the first argument is the matrix and the next two are compounds, so (1, 1, 0) is
    // the ammonia and water pair in matrix 1.
    EXPECT_DOUBLE_EQ(apr->GetValue(1, 1, 0), 29.7958);
    EXPECT_DOUBLE_EQ(apr->GetValue(0, 2, 1), 0.90457);
    EXPECT_EQ(apr->GetParameterSource(2, 0), "NH3FlueGasTreating Model - Ammonia + Water + Carbon Dioxide Mixtures");
    // Nitrogen is a dissolved gas beside the chemistry.
    EXPECT_EQ(list.typeTable[3], kSpeciesOwnerCompound);
}

TEST_F(NH3Package, AmmoniaCorrelations)
{
    LnPhi(1, 313.15, 200.0, loaded);
    const SpeciationModel& m = model->Model();
    const BuiltInCompound& nh3 = m.known[static_cast<size_t>(m.FindKnownCompound("NH3"))];
    // By hand: 1/298.15 - 1/273.15 is about -0.00030698, times 7481 gives -2.2965, and 19.31 -
    // 2.2965 = 17.0135, the rounded figure checked next.
    EXPECT_NEAR(nh3.DielectricConstant(298.15, 78.0), 19.31 + 7481.0 * (1 / 298.15 - 1 / 273.15), 1e-9);
    EXPECT_NEAR(nh3.DielectricConstant(298.15, 78.0), 17.0135, 1e-4);
    // At 450 K the value must be the one at 405.65 K; the correlation is not carried on to the
    // higher temperature.
    EXPECT_EQ(nh3.DielectricConstant(450.0, 78.0), nh3.DielectricConstant(405.65, 78.0));
    EXPECT_EQ(m.FindKnownCompound("K2CO3"), 5);
    EXPECT_TRUE(model->HasKnownCompound("nh3"));
    EXPECT_FALSE(model->HasKnownCompound("SO2"));
}

TEST_F(NH3Package, EveryMappedStandardPropertyOfTheLoadedLiquidIsFinite)
{
    // The callback sets the loaded liquid at 313.15 K and 200 kPa as the state, so the helper can
    // bring it about itself before it reads properties.
    amines_test::ExpectMappedPropertiesFinite(sys.package, n, [&] { LnPhi(1, 313.15, 200.0, loaded); });
}

TEST_F(NH3Package, PotassiumCarbonateKeepsTheRackettVolume)
{
    // The nitrogen record stands in for potassium carbonate (absent from
    // the shipped database): compounds are recognised by CAS number.
    sys.package.GetCompoundAt(3)->SetStringValue(sys.package.GetStringConstantIndex("CASN"), "584-08-7");
    // The CAS number was changed after the package had been built, so the model has to be told
    // again about compound 3 before it is evaluated.
    model->OnCompoundAdded(3);
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, loaded);
    // A fixed ln phi of -150 makes phi about 1e-65, which keeps the compound out of the vapour for
    // practical purposes.
    EXPECT_EQ(phi[3], -150.0);
    const double* rackett = sys.package.GetPropertyByName("TovRackettVolume")->CalculateVector();
    EXPECT_EQ(model->Solver()->longRange->molarVolume[3], rackett[3] / 1000.0);
    EXPECT_EQ(model->Model().knownIndex[3], -12321);
    // The same position was kSpeciesOwnerCompound when it held nitrogen; as a recognised compound
    // it now belongs to the solvents.
    EXPECT_EQ(model->Definition()->typeTable[3], kSpeciesSolvent);
}

TEST_F(NH3Package, FlueGasHeatOfAbsorption)
{
    auto* h = dynamic_cast<KYRSuperSourEnthalpy*>(sys.package.GetStdProperty(kStdEnthalpy));
    ASSERT_NE(h, nullptr);
    LnPhi(1, 313.15, 200.0, loaded);
    h->CalculateScalar();
    // The smaller of x(CO2) and 1.05 x(NH3) counts. Here 0.04 is below 1.05 * 0.08 = 0.084, so all
    // the carbon dioxide counts and the result is about -1803.8.
    EXPECT_NEAR(h->HeatOfAbsorption(loaded.data()), 4184.0 * -10.77825 * 0.04, 1e-9);
    // CO2 capped at 1.05 NH3.
    const std::vector<double> rich = {0.80, 0.05, 0.13, 0.02};
    // Now 1.05 * 0.05 = 0.0525 is below 0.13, so only 0.0525 enters the product.
    EXPECT_NEAR(h->HeatOfAbsorption(rich.data()), 4184.0 * -10.77825 * 1.05 * 0.05, 1e-9);
    // Without ammonia CO2 counts uncapped.
    const std::vector<double> none = {0.80, 0.0, 0.18, 0.02};
    EXPECT_NEAR(h->HeatOfAbsorption(none.data()), 4184.0 * -10.77825 * 0.18, 1e-9);
    // Enthalpy and Cp must both be read while the state is still 313.15 K, because the next LnPhi
    // moves the package to 314.15 K. The one-sided difference over 1 K equals Cp only roughly,
    // hence the bound of 1 %.
    const double h0 = h->CalculateScalar();
    const double cp = sys.package.GetStdProperty(kStdCp)->CalculateScalar();
    LnPhi(1, 314.15, 200.0, loaded);
    EXPECT_NEAR(cp, h->CalculateScalar() - h0, 1e-2 * std::fabs(cp));
}

// The same fixture with two compounds. Water and ammonia keep the numbers 0 and 1, but the
// four-entry loaded vector does not fit this package.
class NH3AndWater : public NH3Package {
protected:
    NH3AndWater() : NH3Package({"Water", "Ammonia"}) {}
};

TEST_F(NH3AndWater, WithoutCO2NoReactionsButThePairParameters)
{
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, {0.9, 0.1});
    EXPECT_EQ(model->Definition()->ReactionCount(), 0);
    // The ion is not formed without carbon dioxide, and asking for its result by name must still
    // give 0.
    EXPECT_EQ(Result("xNH4+"), 0.0);
    EXPECT_EQ(model->Definition()->pairMatrices[5][1][0], 10.5933);
    const TOVInteractionMatrix* apr = sys.package.GetPropertyByName("TovStdPengRobinsonZFactor")->GetMatrix();
    EXPECT_DOUBLE_EQ(apr->GetValue(0, 0, 1), 0.116663);
    EXPECT_DOUBLE_EQ(apr->GetValue(2, 1, 0), -0.141168);
    for (double v : phi) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
