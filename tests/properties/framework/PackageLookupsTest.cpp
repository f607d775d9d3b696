/*
 * Exercises the lookups and configuration queries of a property package: properties, databases,
 * compounds and string constants by name or number, settings read through a chain of configuration
 * engines, and flags gathered over a property and its phase links. The tests share a fixture whose
 * package starts with three compounds and no properties or engines, so each test appends what it
 * needs before asking. A lookup that finds nothing answers -12321 for an index and null for a
 * pointer. The last test covers the free functions that work on a package or a property from
 * outside.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compounds/TOVVariables.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PackageTestSupport.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

using tovtest::RecordingProperty;

namespace package_lookups_test {

// Counts its per-compound evaluations; the result is the package temperature.
class FugacityProperty : public RecordingProperty {
public:
    using RecordingProperty::RecordingProperty;
    // Writes the temperature into each compound's slot, so a test can tell from the result which
    // state the package held during the call, and from the counter whether the model ran again.
    double* CalculateVector() override
    {
        ++evaluations;
        for (int i = 0; i < GetCompoundArrayLength(); ++i) values_[i] = package_->GetTemperature();
        return values_.get();
    }
    int evaluations = 0;
};

// Compounds 0 and 2 share one CAS number on purpose, with water between them at 1, so the tests
// can tell a first match from a last match.
class PackageLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        package.SetCompoundMapping(tovtest::MakeMapping());
        tovtest::AddCompound(package, {"Methane", "74-82-8", "AA", 16.0});
        tovtest::AddCompound(package, {"Water", "7732-18-5", "", 18.0});
        tovtest::AddCompound(package, {"Methane2", "74-82-8", "AA", 16.0});
    }
    TOVPropertyPackage package;
};

TEST_F(PackageLookups, PropertiesAreFoundByNameWithoutCase)
{
    auto* srk = new RecordingProperty(&package, "TovSRKLnFugacity");
    package.AppendProperty(new RecordingProperty(&package, "TovIdealGas"));
    package.AppendProperty(srk);
    // Both lookups ignore case but need the whole name: the prefix TovSRK is not a match.
    // Positions follow append order, so this property is at 1.
    EXPECT_EQ(package.GetPropertyByName("tovsrklnfugacity"), srk);
    EXPECT_EQ(package.GetPropertyIndex("TOVSRKLNFUGACITY"), 1);
    EXPECT_EQ(package.GetPropertyIndex("TovSRK"), -12321);
    EXPECT_EQ(package.GetPropertyByName("Missing"), nullptr);
    EXPECT_EQ(package.GetPropertyAt(2), nullptr);

    EXPECT_EQ(TOVPropertyPackage::PropertyMatrixName(srk), "NoMatrixAttached");
    EXPECT_EQ(TOVPropertyPackage::PropertyMatrixName(nullptr), "NoMatrixAttached");
    auto* matrix = new TOVInteractionMatrix();
    matrix->SetMatrixName("SRKKij");
    package.AppendMatrix(matrix);
    // The name is read through the property's attached matrix; with no attachment, or a null
    // property, the answer is the fixed text checked above.
    srk->AttachMatrix(matrix);
    EXPECT_EQ(TOVPropertyPackage::PropertyMatrixName(srk), "SRKKij");
}

TEST_F(PackageLookups, EstimatorDatabaseNamesAreCaseSensitive)
{
    package.AppendObjectC(new TOVFSStringVariable("StandardUNIFAC", "KYRUnifac"));
    package.AppendObjectC(nullptr);
    // Two appends give a count of one, because the null entry is not counted.
    EXPECT_EQ(package.GetEstimatorDatabaseCount(), 1);
    EXPECT_EQ(package.GetStdEstimatorDatabaseIndex("StandardUNIFAC"), 0);
    EXPECT_EQ(package.GetStdEstimatorDatabaseIndex("standardunifac"), -12321);
}

TEST_F(PackageLookups, CompoundsAreFoundByCasNumber)
{
    // A single lookup returns the first match, 0, whereas the batch resolution below leaves the
    // last match, 2, for the same CAS number.
    EXPECT_EQ(package.FindCompoundByCasn("74-82-8"), 0);
    EXPECT_EQ(package.FindCompoundByCasn("7732-18-5"), 1);
    EXPECT_EQ(package.FindCompoundByCasn("124-38-9"), -12321);
    EXPECT_EQ(package.GetWaterIndex(), 1);

    // Preset to 5, which is no expected answer, so the checks prove each slot was written,
    // including the one for the absent compound. The entry with a null slot must be passed over.
    int methane = 5, water = 5, carbonDioxide = 5;
    const std::vector<TovCasnSlot> pairs = {
        {"74-82-8", &methane}, {"7732-18-5", &water}, {"124-38-9", &carbonDioxide}, {"1-1-1", nullptr}};
    package.ResolveCompoundIndicesByCasn(pairs);
    EXPECT_EQ(methane, 2);  // the later of two compounds of one CAS number
    EXPECT_EQ(water, 1);
    EXPECT_EQ(carbonDioxide, -12321);

    // Zero is neither expected result, so 1 and -12321 both show that the table form writes
    // through its pointers as well.
    static int tableWater = 0, tableMissing = 0;
    static const TovCasnTableEntry table[] = {{"7732-18-5", &tableWater}, {"0-0-0", &tableMissing}};
    package.ResolveCompoundIndicesByCasnTable(table);
    EXPECT_EQ(tableWater, 1);
    EXPECT_EQ(tableMissing, -12321);

    // A mapping without CASN finds nothing, not every compound's default text.
    TOVPropertyPackage bare;
    bare.NewCompound();
    bare.AddCompound(0);
    EXPECT_EQ(bare.FindCompoundByCasn("Unknown"), -12321);
}

TEST_F(PackageLookups, StringConstantsByStoredPosition)
{
    // Unlike property names, string constant names are matched with case. Position 1 holds the CAS
    // number, after the compound's name at 0.
    EXPECT_EQ(package.GetStringConstantIndex("CASN"), 1);
    EXPECT_EQ(package.GetStringConstantIndex("casn"), -12321);
    // The string position comes first and the compound second: (1, 1) reads the CAS number of the
    // second compound, water.
    EXPECT_EQ(package.CompoundStringValue(1, 1), "7732-18-5");
    EXPECT_EQ(package.CompoundStringValue(-12321, 1), "Unknown");  // the compound's default string
    EXPECT_EQ(package.CompoundStringValue(3, 1), "Unknown");
    EXPECT_EQ(package.CompoundStringValue(1, 3), "Unknown");  // no such compound
    EXPECT_EQ(package.CompoundStringValue(1, -1), "Unknown");

    // With no compound mapping set, there are no constant names to search, so both lookups report
    // not found.
    TOVPropertyPackage noMapping;
    EXPECT_EQ(noMapping.GetStringConstantIndex("CASN"), -12321);
    EXPECT_EQ(noMapping.FindCompoundDoublePropIndex("MolecularWeight"), -12321);
}

TEST_F(PackageLookups, ConfigurationAccessorsFollowTheInheritChain)
{
    // These engines become the parents of the package's own engines 0 and 2. The setting is
    // disabled on the parent before the children are created, so a child without a value of its
    // own must read it as off.
    PkgConfig global0(0), global2(2);
    std::string message;
    ASSERT_EQ(global0.LetPkgConfigCommand("Asme95", "Disable", 0, message), 0) << message;

    // Before the engines exist the process-wide ones answer.
    EXPECT_EQ(&package.ActivePkgConfig(), &GetGlobalPkgConfig(0));

    package.CreatePkgConfigs(global0, global2);
    ASSERT_NE(package.GetPkgConfig(0), nullptr);
    EXPECT_EQ(package.GetPkgConfig(0)->Parent(), &global0);
    EXPECT_EQ(package.GetPkgConfig(2)->Owner(), &package);
    // Only configurations 0 and 2 get an engine here; asking for 1 gives null.
    EXPECT_EQ(package.GetPkgConfig(1), nullptr);
    EXPECT_FALSE(package.UseAsme95());  // inherited from the global engine
    // A value set on the child wins over the parent: the parent still says off, yet the package
    // now answers on.
    ASSERT_EQ(package.GetPkgConfig(0)->LetPkgConfigCommand("Asme95", "Enable", 0, message), 0) << message;
    EXPECT_TRUE(package.UseAsme95());

    package.SetActiveConfiguration(2);
    EXPECT_EQ(&package.ActivePkgConfig(), package.GetPkgConfig(2));
    // The enable above was written to engine 0, so it no longer counts once engine 2 is active and
    // the answers come from its parent.
    EXPECT_EQ(package.UseAsme95(), global2.Asme95Enabled());
    EXPECT_EQ(package.GetStabTestInitFlag(), global2.GetStabTestInitFlag());
    EXPECT_EQ(package.GetVapOrderSinglePropEnum(), global2.GetVapOrderSinglePropEnum());

    TOVPropertyPackage other;
    // Kept before the swap to show that the engine object itself changes hands and is not copied.
    // Its owner must be redirected too, and the first package is left without engines because the
    // other had none.
    PkgConfig* mine0 = package.GetPkgConfig(0);
    package.SwapPkgConfigs(other);
    EXPECT_EQ(package.GetPkgConfig(0), nullptr);
    EXPECT_EQ(other.GetPkgConfig(0), mine0);
    EXPECT_EQ(mine0->Owner(), &other);
}

TEST_F(PackageLookups, PseudoRootAnswerFollowsEveryEngineChange)
{
    // The same question is asked again after each kind of change, so an answer remembered by the
    // package and not refreshed would fail at the next check.
    PkgConfig global0(0), global2(2);
    std::string message;
    // Asked first of the process-wide engine, then of the package's own.
    const bool processWide = package.UsePseudoVolumeRoot();
    EXPECT_EQ(processWide, GetGlobalPkgConfig(0).UsesPseudoRoot());
    package.CreatePkgConfigs(global0, global2);
    EXPECT_FALSE(package.UsePseudoVolumeRoot());

    // Writes to the parent the child inherits from: the method, then its
    // pseudo-root switch off and on.
    ASSERT_EQ(global0.LetPkgConfigCommand("VolRoot", "PseudoMethod", 0, message), 0) << message;
    // Compared with the parent's own answer, since the switch has not been written yet; the next
    // two writes fix it to off and then on.
    EXPECT_EQ(package.UsePseudoVolumeRoot(), global0.UsesPseudoRoot());
    ASSERT_EQ(global0.LetPkgConfigCommand("VolRootPseudoMethod", "0", 0, message), 0) << message;
    EXPECT_FALSE(package.UsePseudoVolumeRoot());
    ASSERT_EQ(global0.LetPkgConfigCommand("VolRootPseudoMethod", "1", 0, message), 0) << message;
    EXPECT_TRUE(package.UsePseudoVolumeRoot());

    // The child's own setting, then the other configuration and back.
    ASSERT_EQ(package.GetPkgConfig(0)->LetPkgConfigCommand("VolRoot", "Standard", 0, message), 0) << message;
    EXPECT_FALSE(package.UsePseudoVolumeRoot());
    ASSERT_EQ(global2.LetPkgConfigCommand("VolRoot", "PseudoMethod", 0, message), 0) << message;
    ASSERT_EQ(global2.LetPkgConfigCommand("VolRootPseudoMethod", "1", 0, message), 0) << message;
    package.SetActiveConfiguration(2);
    EXPECT_TRUE(package.UsePseudoVolumeRoot());
    package.SetActiveConfiguration(0);
    EXPECT_FALSE(package.UsePseudoVolumeRoot());

    // Engines handed to another package: this one reads the process-wide engine again.
    TOVPropertyPackage other;
    package.SwapPkgConfigs(other);
    EXPECT_EQ(package.UsePseudoVolumeRoot(), GetGlobalPkgConfig(0).UsesPseudoRoot());
    EXPECT_FALSE(other.UsePseudoVolumeRoot());
    // Dropping the child's own setting exposes the parent again, which was left on the pseudo
    // method with its switch at 1, hence true.
    ASSERT_EQ(other.GetPkgConfig(0)->LetPkgConfigCommand("VolRoot", "Inherit", 0, message), 0) << message;
    EXPECT_TRUE(other.UsePseudoVolumeRoot());
}

TEST_F(PackageLookups, FugacityChainFlags)
{
    // Without a LnFugacityCoefficient entry.
    EXPECT_TRUE(package.LnFugCoefChainHasPrimaryFlag());
    // With no entry to inspect, both flag questions answer true, while the reacting question
    // answers false.
    EXPECT_TRUE(package.LnFugCoefChainHasSecondaryFlag());
    EXPECT_FALSE(package.IsReactingSystem());

    auto* main = new RecordingProperty(&package, "TovMain");
    auto* vapour = new RecordingProperty(&package, "TovVapour");
    auto* liquid = new RecordingProperty(&package, "TovLiquid");
    for (TOVProperty* p : {static_cast<TOVProperty*>(main), static_cast<TOVProperty*>(vapour),
                           static_cast<TOVProperty*>(liquid)})
        package.AppendProperty(p);
    main->SetPhaseLink(TOVProperty::kVapourPhase, vapour);
    main->SetPhaseLink(TOVProperty::kLiquidPhase, liquid);
    ASSERT_TRUE(package.SetStdPropertyIndex(kStdLnFugacityCoefficient, 0));

    // The primary answer turns false as soon as one of the three properties lacks the flag: the
    // vapour in row two, the liquid in row three, the main property in row four. For the secondary
    // flag, row four has it on the main property and the vapour but not on the liquid, and the
    // answer is false. Row three shows that a reactive liquid alone makes the system reacting.
    struct Case {
        bool mainPrimary, vapourPrimary, liquidPrimary;
        bool mainSecondary, liquidSecondary;
        bool liquidReactive;
        bool primary, secondary, reacting;
    } cases[] = {
        {true, true, true, false, false, false, true, false, false},
        {true, false, true, false, false, false, false, false, false},
        {true, true, false, true, true, true, false, true, true},
        {false, true, true, true, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        main->SetFlags(c.mainPrimary, c.mainSecondary, false);
        vapour->SetFlags(c.vapourPrimary, true, false);
        liquid->SetFlags(c.liquidPrimary, c.liquidSecondary, c.liquidReactive);
        EXPECT_EQ(package.LnFugCoefChainHasPrimaryFlag(), c.primary);
        EXPECT_EQ(package.StdPropertyChainHasPrimaryFlag(kStdLnFugacityCoefficient), c.primary);
        EXPECT_EQ(package.LnFugCoefChainHasSecondaryFlag(), c.secondary);
        EXPECT_EQ(package.IsReactingSystem(), c.reacting);
    }
    EXPECT_TRUE(package.StdPropertyChainHasPrimaryFlag(kStdZFactor));  // no entry
    EXPECT_TRUE(package.StdPropertyChainHasPrimaryFlag(99));
}

TEST_F(PackageLookups, LnFugacityAtStateNeedsTheProperty)
{
    const double x[3] = {0.2, 0.3, 0.5};
    // No LnFugacityCoefficient property: a clear code, the state untouched.
    EXPECT_EQ(package.ComputeLnFugCoefAtState(100.0, 300.0, 1, x, 2), TOVPropertyPackage::kMissingFugacityModel);
    // The missing property is detected before the state is set: the counter keeps its initial
    // value and configuration 0 stays active although 2 was requested.
    EXPECT_EQ(package.GetTemperatureCounter(), -12321);
    EXPECT_EQ(package.GetActiveConfiguration(), 0);

    auto* property = new FugacityProperty(&package, "TovFugacity");
    package.AppendProperty(property);
    ASSERT_TRUE(package.SetStdPropertyIndex(kStdLnFugacityCoefficient, 0));
    // The package's address serves merely as a non-null pointer; the check after the loop asks
    // only that the hint was reset to null.
    PropertyResultCache* someHint = reinterpret_cast<PropertyResultCache*>(&package);
    package.SetEvaluationHint(someHint);

    // Row order matters, since the package keeps its configuration between rows. Engines 1 and -5
    // have no configuration here, and the expected values, 2 and 0, are those the preceding rows
    // left.
    struct Case {
        int engine;
        int expectedConfiguration;
    } cases[] = {{2, 2}, {1, 2}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        const int before = property->evaluations;
        EXPECT_EQ(package.ComputeLnFugCoefAtState(150.0, 310.0, 1, x, c.engine), 1) << c.engine;
        EXPECT_EQ(package.GetActiveConfiguration(), c.expectedConfiguration) << c.engine;
        // Pressure, temperature, phase and composition are the same in each row, yet each call
        // must run the model exactly once more.
        EXPECT_EQ(property->evaluations, before + 1);
        EXPECT_EQ(property->GetValueArray()[2], 310.0);
    }
    EXPECT_EQ(package.GetEvaluationHint(), nullptr);
    EXPECT_EQ(package.GetPressure(), 150.0);
    EXPECT_EQ(package.GetPhaseType(), 1);
    EXPECT_DOUBLE_EQ(package.GetCompositionSum(), 1.0);
}

TEST(PackageLookupsServices, KnownCompoundsAndOutputs)
{
    EXPECT_EQ(GetKnownCompoundCAS(0), "7732-18-5");
    EXPECT_EQ(GetKnownCompoundCAS(4), "124-38-9");
    // Indices outside the table, above or below, give an empty string instead of a failure.
    EXPECT_EQ(GetKnownCompoundCAS(36), "");
    EXPECT_EQ(GetKnownCompoundCAS(-1), "");

    TOVPropertyPackage package;
    package.SetCompoundMapping(tovtest::MakeMapping());
    // The result is the position within the compound mapping; MinT is not a name found there.
    EXPECT_EQ(FindCompoundDoublePropIndex(package, "AcentricFactor"), 7);
    EXPECT_EQ(FindCompoundDoublePropIndex(package, "MinT"), -12321);

    TOVProperty property(&package, "TovOutputs");
    // Results are numbered in the order they are added, so Second is 1. A result that was added
    // but not set reads -12321.0.
    property.AddExtraResult("First");
    property.AddExtraResult("Second");
    EXPECT_TRUE(SetPropertyOutputValue(2.5, property, 1));
    EXPECT_EQ(property.GetExtraResult(1), 2.5);
    EXPECT_EQ(property.GetExtraResult(0), -12321.0);
    EXPECT_FALSE(SetPropertyOutputValue(1.0, property, 2));
    EXPECT_FALSE(SetPropertyOutputValue(1.0, property, -1));
    EXPECT_EQ(GetPropertyOutputValue(property, 1), 2.5);
    // An invalid position reads the same -12321.0 as an unset result, so only the setter's return
    // value tells the two apart.
    EXPECT_EQ(GetPropertyOutputValue(property, 2), -12321.0);
    EXPECT_EQ(GetPropertyOutputValue(property, -1), -12321.0);
}

}  // namespace package_lookups_test
