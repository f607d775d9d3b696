/*
 * Checks TOVPropertyPackage from outside: its fresh state, the temperature counter, binding, the
 * standard table, how its lists grow and shrink, and the order in which it frees what it owns.
 * Objects handed over with new belong to the package from then on. The Noting helpers report their
 * destruction through Note into the list gEvents points to, which only the destruction test sets.
 * The number -12321 marks an unset index and is also where the temperature counter starts.
 */
#include "oil/OilManager.h"
#include "properties/framework/TOVPropertyPackage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "properties/framework/MixedProp.h"
#include "properties/framework/PackageTestSupport.h"
#include "properties/framework/RxnSystem.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

std::vector<std::string>* gEvents = nullptr;

void Note(const std::string& event)
{
    if (gEvents != nullptr) gEvents->push_back(event);
}

// Each part of the package notes its destruction. The property also notes
// whether the reaction system and the compound mapping were already gone.
class NotingProperty : public TOVProperty {
public:
    explicit NotingProperty(TOVPropertyPackage* package) : TOVProperty(package, "TovNoting") {}
    // Runs while the package is itself being torn down and reads back through package_. The
    // package must therefore have cleared its child entry and its mapping when it released them; a
    // leftover pointer would be noted as alive.
    ~NotingProperty() override
    {
        Note(std::string("property; rxn ") + (package_->FindChild("RxnSystem") ? "alive" : "gone") + "; mapping " +
             (package_->GetCompoundMapping() ? "alive" : "gone"));
    }
};
class NotingCompound : public TOVPureComponent {
public:
    explicit NotingCompound(const char* what) : what_(what) {}
    ~NotingCompound() override { Note(what_); }

private:
    const char* what_;
};
class NotingMatrix : public TOVInteractionMatrix {
public:
    ~NotingMatrix() override { Note("matrix"); }
};
class NotingRule : public MixedProp {
public:
    NotingRule() : MixedProp(kMoleMixing, 0, kNoSecondary, 0.0) {}
    ~NotingRule() override { Note("blend override"); }
    double Mix(const FlashPhaseSet&, FlashPkgAccess&) const override { return 0.0; }
};

// Stand-ins for records whose classes live elsewhere: the deleter only notes.
template <class T>
tov::Owned<T> NotingHandle(const char* what)
{
    // These statics exist once per T. A second call for the same T would return the same address
    // and overwrite the first name, so use each record type for one handle at a time.
    static char storage[4];
    static const char* name;
    name = what;
    // The address serves as an identity only: no T is built there, so nothing may read through the
    // handle.
    return tov::Owned<T>(reinterpret_cast<T*>(storage), tov::ErasedDelete<T>{[](T*) { Note(name); }});
}

// Appends a second property while it binds.
class SpawningProperty : public TOVProperty {
public:
    SpawningProperty(TOVPropertyPackage* package, int* binds) : TOVProperty(package, "TovSpawning"), binds_(binds) {}
    // Lengthens the property list in the middle of the package's binding pass, so that pass has to
    // notice the new entry instead of stopping at the count it started with. Setting bound_ is
    // what keeps a later pass from calling Bind here again.
    void Bind() override
    {
        ++*binds_;
        bound_ = 1;
        package_->AppendProperty(new tovtest::RecordingProperty(package_, "TovSpawned"));
    }

private:
    int* binds_;
};

}  // namespace

TEST(TOVPropertyPackage, FreshPackageHasItsDefaultState)
{
    GetPackageProcessDefaults() = TovPackageProcessDefaults{};
    GetPackageProcessDefaults().maxFluidPhases = 2;
    TOVPropertyPackage package;
    // Restored right after construction: the 2 checked below can then only come from the package's
    // own copy, and a failing check cannot leave the changed global for other tests.
    GetPackageProcessDefaults() = TovPackageProcessDefaults{};

    EXPECT_EQ(package.GetPropertyPackageType(), "Activity");
    EXPECT_FALSE(package.IsEquationOfState());
    EXPECT_EQ(package.GetPropertyPackagePhaseApplicability(), "VL");
    EXPECT_EQ(package.GetPropertyCount(), 0);
    EXPECT_EQ(package.GetCompoundCount(), 0);
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id)
        EXPECT_EQ(package.GetStdPropertyIndex(id), -12321) << id;
    EXPECT_EQ(package.GetStdPropertyIndex(81), -12321);
    EXPECT_FALSE(package.StandardPropertiesComplete());

    // Room reserved for a package's worth of objects.
    EXPECT_EQ(package.GetPropertyCapacity(), 100);
    EXPECT_EQ(package.GetCompoundCapacity(), 30);

    ASSERT_NE(package.GetReactionSystem(), nullptr);
    EXPECT_EQ(package.FindChild("RxnSystem"), package.GetReactionSystem());
    EXPECT_EQ(package.GetReactionSystem()->GetClassName(), "RxnSystem");
    EXPECT_EQ(package.GetReactionSystem()->IsPrepared(), false);
    EXPECT_EQ(package.GetReactionSystem()->OwningPackage(), &package);

    EXPECT_EQ(package.GetMaxFluidPhases(), 2);  // copied when built
    EXPECT_EQ(package.GetExergyBasisTemperature(), 298.15);
    EXPECT_EQ(package.GetLiquidVolumeBasisPressure(), 101.325);
    EXPECT_EQ(package.GetCachedCO2Index(), -12321);
    EXPECT_EQ(package.GetEnthalpyBasis(), 0);
    EXPECT_EQ(package.GetKeyComponentCount(), 0);
    EXPECT_EQ(package.GetReactorProperty(), nullptr);
    EXPECT_EQ(package.GetEstimator(), nullptr);
    EXPECT_EQ(package.GetPkgConfig(0), nullptr);
    EXPECT_EQ(package.GetScratchBuffer(0), nullptr);
    EXPECT_EQ(package.GetOilManager().Oils().size(), 0u);
}

// The second value is a different double, about 16 representable steps above 300, so an exact
// comparison would count it. The counter moves once, from -12321 to -12320, and the inverse and
// square stay those of 300.
TEST(TOVPropertyPackage, TemperatureWithinToleranceCountsOnce)
{
    TOVPropertyPackage package;
    package.SetTemperature(300.0);
    package.SetTemperature(300.0 + 0.9e-12);
    EXPECT_EQ(package.GetTemperatureCounter(), -12320);
    EXPECT_EQ(package.GetTemperature(), 300.0);
    EXPECT_EQ(package.GetInverseTemperature(), 1.0 / 300.0);
    EXPECT_EQ(package.GetTemperatureSquared(), 90000.0);
}

TEST(TOVPropertyPackage, InitializeBindsPropertiesAppendedWhileBindingAndResetsState)
{
    TOVPropertyPackage package;
    int binds = 0;
    package.AppendProperty(new SpawningProperty(&package, &binds));
    package.SetTemperature(300.0);
    package.SetPhaseType(1);
    package.GetReactionSystem()->SetPrepared(true);

    package.InitializePropertyPackage();
    EXPECT_EQ(binds, 1);
    ASSERT_EQ(package.GetPropertyCount(), 2);
    EXPECT_TRUE(package.GetPropertyAt(1)->IsBound());  // bound in the same pass
    EXPECT_EQ(package.GetReactionSystem()->IsPrepared(), false);

    // The same temperature counts again after the reset.
    EXPECT_EQ(package.GetTemperatureCounter(), -12321);
    package.SetTemperature(300.0);
    // Had the reset cleared only the counter and kept the remembered 300.0, this call would look
    // like no change and the counter would stay at -12321.
    EXPECT_EQ(package.GetTemperatureCounter(), -12320);

    // A second pass binds nothing bound already.
    package.InitializePropertyPackage();
    EXPECT_EQ(binds, 1);
    EXPECT_EQ(package.GetPropertyCount(), 2);
}

TEST(TOVPropertyPackage, DestructionFollowsTheOwnershipOrder)
{
    std::vector<std::string> events;
    gEvents = &events;
    {
        // The block ends the package's life while gEvents still points at the list; the pointer is
        // cleared before the list itself goes away.
        TOVPropertyPackage package;
        package.SetCompoundMapping(new NotingCompound("mapping"));
        package.SetEstimator(NotingHandle<TOVPureComponentEstimator>("estimator"));
        package.AppendProperty(new NotingProperty(&package));
        package.AppendCompound(new NotingCompound("compound"));
        package.AppendMatrix(new NotingMatrix());
        package.AppendObjectD(NotingHandle<SpecialParameter>("special parameter"));
        package.UserDistributions().push_back(NotingHandle<KYRThermoDistribution>("distribution"));
        package.SetPhaseBlendOverride(8, std::make_unique<NotingRule>());
    }
    gEvents = nullptr;
    // The order is the package's own, not that of the calls above: the mapping was set first, yet
    // the estimator goes first. The reaction system and mapping are gone before the property, so
    // its destructor must not count on either.
    const std::vector<std::string> expected = {"estimator", "mapping", "property; rxn gone; mapping gone",
                                               "compound", "matrix", "special parameter", "distribution",
                                               "blend override"};
    EXPECT_EQ(events, expected);
}

TEST(TOVPropertyPackage, SpecialParameterStorageFollowsItsGrowthRule)
{
    TOVPropertyPackage package;
    // For n of 0 or more the capacities fit 2 * (n / 2 + 1) in whole numbers: 5 gives 2 * (2 + 1)
    // = 6. A negative n empties the storage. The cases share one package, so the last one also
    // shows the capacity dropping from 6 to 0.
    struct Case {
        int n;
        int capacity;
        int count;
    } cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 4, 2}, {5, 6, 5}, {-3, 0, 0}};
    for (const auto& c : cases) {
        package.ResizeSpecialParameters(c.n);
        EXPECT_EQ(package.GetSpecialParameterCapacity(), c.capacity) << c.n;
        EXPECT_EQ(package.GetSpecialParameterCount(), c.count) << c.n;
    }

    static int destroyed = 0;
    static char records[3];
    auto handle = [](int k) {
        return tov::Owned<SpecialParameter>(reinterpret_cast<SpecialParameter*>(&records[k]),
                                            tov::ErasedDelete<SpecialParameter>{[](SpecialParameter*) { ++destroyed; }});
    };
    for (int k = 0; k < 3; ++k) package.AppendObjectD(handle(k));
    package.AppendObjectD(tov::Owned<SpecialParameter>());  // null: ignored
    EXPECT_EQ(package.GetSpecialParameterCount(), 3);

    EXPECT_FALSE(package.RemoveSpecialParameter(3));
    ASSERT_TRUE(package.RemoveSpecialParameter(0));
    // Removal destroys one record and shifts the later ones down; the shift itself must destroy
    // nothing, so the count is 1 while records 1 and 2 move to positions 0 and 1.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(package.GetSpecialParameterCount(), 2);
    EXPECT_EQ(package.GetSpecialParameter(0), reinterpret_cast<SpecialParameter*>(&records[1]));
    EXPECT_EQ(package.GetSpecialParameter(1), reinterpret_cast<SpecialParameter*>(&records[2]));
    EXPECT_EQ(package.GetSpecialParameter(2), nullptr);

    // Shrinking below the records destroys them, also those within the
    // capacity, so growing again shows empty slots.
    package.ResizeSpecialParameters(0);
    EXPECT_EQ(destroyed, 3);
    package.ResizeSpecialParameters(1);
    EXPECT_EQ(package.GetSpecialParameter(0), nullptr);
}

TEST(TOVPropertyPackage, StandardTableRefusesInvalidEntries)
{
    TOVPropertyPackage package;
    package.AppendProperty(new TOVProperty(&package, "TovOne"));
    // With one property in the list, 0 is the only real index; 1 and -1 are refused. The marker
    // -12321 is accepted too and leaves the slot empty, and ids end at 80.
    struct Case {
        int id;
        int index;
        bool accepted;
    } cases[] = {{0, 0, true}, {80, 0, true}, {4, -12321, true}, {81, 0, false},
                 {-1, 0, false}, {5, 1, false}, {5, -1, false}};
    for (const auto& c : cases) EXPECT_EQ(package.SetStdPropertyIndex(c.id, c.index), c.accepted) << c.id << " " << c.index;
    EXPECT_EQ(package.GetStdProperty(0), package.GetPropertyAt(0));
    EXPECT_EQ(package.GetStdProperty(5), nullptr);
    EXPECT_FALSE(package.UpdateStandardPropertiesComplete());
    // Several ids may share one property: completeness asks that the slots are filled, not that
    // the entries differ.
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) package.SetStdPropertyIndex(id, 0);
    EXPECT_TRUE(package.UpdateStandardPropertiesComplete());
    package.ClearStdProperties();
    EXPECT_FALSE(package.StandardPropertiesComplete());
    EXPECT_EQ(package.GetStdPropertyIndex(80), -12321);
}

TEST(TOVPropertyPackage, TypeSetsTheEquationOfStateFlagWithoutCase)
{
    // The whole word is compared, so the extra s in the last case is no match, and the text is
    // kept in the caller's spelling.
    struct Case {
        const char* type;
        bool eos;
    } cases[] = {{"EquationOfState", true}, {"EQUATIONOFSTATE", true}, {"Activity", false}, {"EquationOfStates", false}};
    for (const auto& c : cases) {
        TOVPropertyPackage package;
        package.SetPropertyPackageType(c.type);
        EXPECT_EQ(package.IsEquationOfState(), c.eos) << c.type;
        EXPECT_EQ(package.GetPropertyPackageType(), c.type);
    }
}

TEST(TOVPropertyPackage, ListsGrowByTheirStep)
{
    TOVPropertyPackage package;
    for (int i = 0; i < 99; ++i) package.AppendProperty(new TOVProperty(&package, "TovP" + std::to_string(i)));
    EXPECT_EQ(package.GetPropertyCapacity(), 100);
    package.AppendProperty(new TOVProperty(&package, "TovLast"));
    // The list grows when the count reaches the capacity, not when it passes it: 99 entries leave
    // 100, and the 100th already brings 20 more slots.
    EXPECT_EQ(package.GetPropertyCapacity(), 120);
    EXPECT_EQ(package.GetPropertyAt(99)->Name(), "TovLast");
    EXPECT_EQ(package.GetPropertyAt(100), nullptr);
    EXPECT_EQ(package.GetPropertyAt(-1), nullptr);
}

TEST(TOVPropertyPackage, PhaseBlendOverridesAreBoundsChecked)
{
    TOVPropertyPackage package;
    EXPECT_TRUE(package.SetPhaseBlendOverride(89, std::make_unique<NotingRule>()));
    EXPECT_NE(package.GetPhaseBlendOverride(89), nullptr);
    // Positions 0 to 89 are valid. A refused rule is not kept, and an empty position reads the
    // same as one outside the range.
    EXPECT_FALSE(package.SetPhaseBlendOverride(90, std::make_unique<NotingRule>()));
    EXPECT_FALSE(package.SetPhaseBlendOverride(-1, std::make_unique<NotingRule>()));
    EXPECT_EQ(package.GetPhaseBlendOverride(90), nullptr);
    EXPECT_EQ(package.GetPhaseBlendOverride(0), nullptr);
}

TEST(TOVPropertyPackage, OilManagerFindsByNameAndRefusesUnknownCommands)
{
    TOVPropertyPackage package;
    OilManager& oils = package.GetOilManager();
    // The inner handler checks the text and rethrows so that EXPECT_THROW still sees an exception;
    // without one, EXPECT_THROW fails and the text check never runs.
    EXPECT_THROW(
        {
            try {
                oils.FindOil("Crude");
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "Could not find oil named Crude");
                throw;
            }
        },
        std::exception);
    // The oil is built with a pointer to its manager and the assay with one to its oil. Moving the
    // unique_ptr into the list leaves the oil at the same address, so the assay's pointer stays
    // good.
    auto oil = std::make_unique<KYROilNode>(&oils);
    oil->name = "Crude";
    oil->assays.push_back(std::make_unique<KYRAssay>(oil.get(), false));
    oil->assays.back()->SetBulk(kBulkName, "Assay1");
    oils.oils.push_back(std::move(oil));
    EXPECT_EQ(oils.FindOil("Crude"), 0);
    EXPECT_EQ(oils.FindAssay(0, "Assay1"), 0);
    try {
        oils.FindAssay(3, "Assay1");  // an oil position outside the list
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Could not find assay named Assay1");
    }
    std::string status, result;
    EXPECT_FALSE(oils.Command("ListOils", status, result));
    EXPECT_EQ(result, "Invalid command");
    EXPECT_EQ(status, "Error");
}
