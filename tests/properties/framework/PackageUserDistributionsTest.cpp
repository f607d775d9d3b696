/*
 * Checks how user distributions are mixed and how a package keeps them. The first tests run the
 * mixing rules on a bare distribution. The others copy the distributions of an assay from the oil
 * list into records of the package, then read, calculate, edit and remove those records. An oil's
 * position in the oil list and its record's position in the package are separate numbers, and
 * several tests add the second oil first to keep them apart. The value -12321 stands for an
 * undefined result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "foundation/KYRException.h"
#include "properties/framework/KYRThermoDistribution.h"
#include "oil/OilManager.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// One mixing rule with the two parameters it is run with; a tolerance of 0 demands the exact
// value.
struct RuleCase {
    const char* rule;
    double a, b;
    double expected;
    double tolerance;
};

TEST(KYRThermoDistribution, MixingRules)
{
    KYRThermoDistribution d;
    d.values = {2.0, 4.0};
    const double s[] = {0.25, 0.75};
    const double sqrtMean = 0.25 * std::sqrt(2.0) + 0.75 * 2.0;
    // With values 2 and 4 and fractions 0.25 and 0.75, MIX1 gives 3.5 for parameter A of 1 and the
    // square root of 13 for 2. MIX2 is the geometric mean, 2^0.25 * 4^0.75 = 2^1.75. MIX3 averages
    // 10^x to 7525 and takes the logarithm, about 3.8765; its root is found by iteration, hence
    // the wider tolerance. An unknown rule gives 0, and so does "mix1", because rule names are
    // case-sensitive.
    const RuleCase cases[] = {
        {"MIX1", 1.0, 1.0, 0.25 * 2.0 + 0.75 * 4.0, 1e-12},
        {"MIX1", 2.0, 1.0, std::sqrt(0.25 * 4.0 + 0.75 * 16.0), 1e-12},
        {"MIX2", 1.0, 1.0, std::pow(2.0, 1.75), 1e-12},
        {"MIX3", 0.0, 1.0, std::log10(0.25 * 100.0 + 0.75 * 10000.0), 1e-4},
        {"MIX4", 0.0, 0.0, sqrtMean * sqrtMean, 1e-12},
        {"MIX5", 0.0, 0.0, sqrtMean * sqrtMean, 1e-12},
        {"MIX9", 1.0, 1.0, 0.0, 0.0},
        {"mix1", 1.0, 1.0, 0.0, 0.0},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.rule);
        d.mixingRule = c.rule;
        d.parameterA = c.a;
        d.parameterB = c.b;
        EXPECT_NEAR(d.Mix(s), c.expected, c.tolerance);
    }
}

TEST(KYRThermoDistribution, IndexThatCannotConvergeGivesUndefined)
{
    KYRThermoDistribution d;
    d.values = {2.0, 4.0};
    d.mixingRule = "MIX3";
    d.parameterA = 0.0;
    d.parameterB = 1.0;
    const double s[] = {-1.0, 0.0};  // 10^x = -100 has no root
    // The fractions make the index sum -1 * 10^2 = -100. Mix answers with the undefined value,
    // while the direct call below throws for the same sum.
    EXPECT_EQ(d.Mix(s), -12321.0);
    try {
        d.CalculateIndexProperty(-100.0);
        FAIL() << "no exception";
    } catch (const KYRException& e) {
        EXPECT_STREQ(e.what(),
                     "Error during convergence of index calculation in KYRThermoDistribution::CalculateIndexProperty");
    }
}

// N2 and two pseudo components of equal molecular weight; oils "OilA" and
// "OilB", each with one assay "Assay1" holding one distribution "Pour".
class DistributionBed : public testing::Test {
protected:
    // N2 has no value in any assay, and the assays name an NBP999 that the package lacks, so both
    // kinds of mismatch are covered. The oils go straight into the oil list, OilA at position 0
    // and OilB at 1.
    void SetUp() override
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN"}) mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : {"MolecularWeight", "LiquidDensity@298"})
            mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        package.InitializePropertyPackage();
        Add("N2", 28.0, 800.0);
        Add("NBP300", 100.0, 700.0);
        Add("NBP400", 100.0, 750.0);

        auto& oils = package.GetOilManager().oils;
        oils.push_back(MakeOil("OilA", "10.5", "20"));
        oils.push_back(MakeOil("OilB", "100", "200"));
    }

    void Add(const std::string& name, double weight, double density)
    {
        TOVPureComponent* c = package.NewCompound();
        c->SetStringValueByName("Name", name);
        c->SetDoubleValueByName("MolecularWeight", weight);
        c->SetDoubleValueByName("LiquidDensity@298", density);
        package.AddCompound(package.GetCompoundCount() - 1);
    }

    // The assay and the distribution receive plain pointers to their parents. Those stay valid
    // when the unique pointers are moved, since the objects themselves do not change address.
    static std::unique_ptr<KYROilNode> MakeOil(const std::string& name, const std::string& v300,
                                               const std::string& v400)
    {
        auto oil = std::make_unique<KYROilNode>();
        oil->name = name;
        auto assay = std::make_unique<KYRAssay>(oil.get(), false);
        assay->SetBulk(kBulkName, "Assay1");
        auto d = std::make_unique<KYRDistributedProperty>(assay.get());
        d->name = "Pour";
        d->basis = "MOLE";
        d->type = "MIX1";
        d->e1 = 1.0;
        d->e2 = 1.0;
        d->components = {{"NBP300", v300}, {"NBP400", v400}, {"NBP999", "7"}};
        assay->distributions.push_back(std::move(d));
        oil->assays.push_back(std::move(assay));
        return oil;
    }

    TOVPropertyPackage package;
};

TEST_F(DistributionBed, RecordsCopyTheAssayValuesPerCompound)
{
    // The second oil first: record positions then differ from oil positions.
    EXPECT_EQ(package.AddOilUserDistributions(1, 0), 0);
    EXPECT_EQ(package.AddOilUserDistributions(0, 0), 0);
    ASSERT_EQ(package.UserDistributions().size(), 2u);
    // This refers to a record that is replaced when OilB is added again below, so b is not read
    // after that point.
    const KYRThermoDistribution& b = *package.UserDistributions()[0];
    EXPECT_EQ(b.oilName, "OilB");
    EXPECT_EQ(b.compoundNames, (std::vector<std::string>{"N2", "NBP300", "NBP400"}));
    // The values follow the package's compound order: N2, absent from the assay, gets 0, and
    // NBP999, absent from the package, is dropped.
    EXPECT_EQ(b.values, (std::vector<double>{0.0, 100.0, 200.0}));
    EXPECT_EQ(b.package, &package);
    EXPECT_EQ(package.GetUserDistributionNames(), "Pour;OilB;Assay1;Pour;OilA;Assay1");

    // Adding again replaces that oil's records.
    EXPECT_EQ(package.AddOilUserDistributions(1, 0), 0);
    // The old OilB record is removed and the new one appended, so OilA moves up to the first
    // place.
    EXPECT_EQ(package.GetUserDistributionNames(), "Pour;OilA;Assay1;Pour;OilB;Assay1");
    package.RemoveDistributions(0, 0);
    EXPECT_EQ(package.GetUserDistributionNames(), "Pour;OilB;Assay1");
    // There is no oil 5, and oil 0 has no assay 3; either is refused with -1.
    EXPECT_EQ(package.AddOilUserDistributions(5, 0), -1);
    EXPECT_EQ(package.AddOilUserDistributions(0, 3), -1);
}

TEST_F(DistributionBed, SecondOilReadsItsOwnRecord)
{
    package.AddOilUserDistributions(1, 0);
    package.AddOilUserDistributions(0, 0);
    // The third index is the record's place in the package's list.
    EXPECT_EQ(package.GetUserDistributionIndexes("OilB", "Assay1", "Pour"), "1;0;0");
    EXPECT_EQ(package.GetUserDistributionIndexes("OilA", "Assay1", "Pour"), "0;0;1");
    EXPECT_EQ(package.GetUserDistributionIndexes("OilC", "Assay1", "Pour"), "-12321;-12321;-12321");
    // The fields are distribution, oil, assay, basis, rule and its two numbers, then a name and
    // value for each compound. Each number carries a leading blank.
    EXPECT_EQ(package.GetUserDistributionData("OilB", "Assay1", "Pour"),
              "Pour;OilB;Assay1;MOLE;MIX1; 1.00000e+00; 1.00000e+00;N2; 0.00000e+00;NBP300; 1.00000e+02;NBP400;"
              " 2.00000e+02");
    EXPECT_EQ(package.GetUserDistributionData("OilA", "Assay1", "Cloud"), "");
    const double amounts[] = {0.0, 0.5, 0.5};
    // Here the order is assay, distribution, oil, unlike the calls above, which start with the
    // oil. Half of 100 plus half of 200 is 150; OilA gives 0.5 * 10.5 + 0.5 * 20 = 15.25.
    EXPECT_DOUBLE_EQ(package.CalculateUserDistribution("Assay1", "Pour", "OilB", amounts, 1.0), 150.0);
    EXPECT_DOUBLE_EQ(package.CalculateUserDistribution("Assay1", "Pour", "OilA", amounts, 1.0), 15.25);
    EXPECT_EQ(package.CalculateUserDistribution("Assay1", "Cloud", "OilB", amounts, 1.0), -12321.0);
    // In the oil list but without a record in the package.
    package.RemoveDistributions(1, 0);
    // RemoveDistributions counts by oil position: OilB's record stood at place 0 and OilA's at 1,
    // yet the call with 1 removed OilB's.
    EXPECT_EQ(package.GetUserDistributionData("OilB", "Assay1", "Pour"), "");
    EXPECT_EQ(package.CalculateUserDistribution("Assay1", "Pour", "OilB", amounts, 1.0), -12321.0);
    EXPECT_EQ(package.GetUserDistributionIndexes("OilB", "Assay1", "Pour"), "-12321;-12321;-12321");
}

// The basis is changed on the stored record itself, so each calculation sees the same values under
// another weighting. The mole result is 0.25 * 100 + 0.75 * 200 = 175.
TEST_F(DistributionBed, BasesAndFlows)
{
    package.AddOilUserDistributions(1, 0);
    KYRThermoDistribution& record = *package.UserDistributions()[0];
    const double amounts[] = {0.0, 0.25, 0.75};
    const double mole = package.CalculateUserDistribution("Assay1", "Pour", "OilB", amounts, 1.0);
    EXPECT_DOUBLE_EQ(mole, 175.0);
    record.basis = "MASS";  // equal molecular weights: the mole fractions again
    EXPECT_DOUBLE_EQ(package.CalculateUserDistribution("Assay1", "Pour", "OilB", amounts, 1.0), mole);
    record.basis = "MOLEFLOW";
    EXPECT_DOUBLE_EQ(package.CalculateUserDistribution("Assay1", "Pour", "OilB", amounts, 4.0), 4.0 * mole);
    record.basis = "VOLUME";
    // The volume share of a compound is its mole fraction times molecular weight over density:
    // about 0.0357 and 0.1, which gives a mean near 173.68.
    const double v300 = 0.25 * 100.0 / 700.0, v400 = 0.75 * 100.0 / 750.0;
    const double volume = (v300 * 100.0 + v400 * 200.0) / (v300 + v400);
    EXPECT_NEAR(package.CalculateUserDistribution("Assay1", "Pour", "OilB", amounts, 1.0), volume, 1e-12);
    record.basis = "MASSFLOW";  // fractions times the total mass q * sum(M x)
    // All the material present weighs 100 per mole, so a flow of 2 carries a mass of 200, and the
    // result is 200 * 175 = 35000.
    EXPECT_NEAR(package.CalculateUserDistribution("Assay1", "Pour", "OilB", amounts, 2.0), 200.0 * mole, 1e-9);
}

TEST_F(DistributionBed, EditChangesOnlyExistingValues)
{
    package.AddOilUserDistributions(0, 0);
    KYRThermoDistribution& record = *package.UserDistributions()[0];
    package.EditUserDistribution(0, 3, 99.0);  // k equal to the number of values
    package.EditUserDistribution(0, -1, 99.0);
    package.EditUserDistribution(1, 1, 99.0);  // no such record
    // A value index equal to the count, a negative one and a missing record are all ignored, and
    // the record is not marked as changed.
    EXPECT_EQ(record.values, (std::vector<double>{0.0, 10.5, 20.0}));
    EXPECT_EQ(record.changed, 0);
    package.EditUserDistribution(0, 2, 30.0);
    EXPECT_EQ(record.values[2], 30.0);
    EXPECT_EQ(record.changed, 1);
    package.EditUserDistribution("OilA", "Assay1", "Pour", 0, 5.0);
    package.EditUserDistribution("OilB", "Assay1", "Pour", 0, 6.0);
    // The edit by names found OilA's record and set its first value. The one for OilB, which has
    // no record, had no effect, or 6 could stand here.
    EXPECT_EQ(record.values[0], 5.0);
}

}  // namespace
