/*
 * Exercises the factories that create objects by name and the registry that finds them by name or
 * by type id and version. Constructing a factory enters it in the process registry, which may
 * refuse it, so the tests declare factories with names of their own and then query Registry().
 * Ownership follows the static flag: the registry deletes factories made with 0 and leaves those
 * made with 1 alone. The last test walks the whole registry and leaves out this code's fixtures by
 * their "TestOnly" prefix or type id.
 */
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

// Test factories live in static storage (or are owned by a registry): the
// process registry keeps pointers to them until the process ends.

namespace {

// Keeps the two arguments of the create function, so a test can check what the factory passed on.
struct TestThing {
    TestThing(void* context, const std::string& name) : context(context), name(name) {}
    virtual ~TestThing() = default;
    void* context;
    std::string name;
};

struct TestBase {
    virtual ~TestBase() = default;
    // Differs from extraMark, so a pointer that lands on the wrong subobject does not read 11.
    int baseMark = 11;
};
struct TestExtra {
    virtual ~TestExtra() = default;
    int extraMark = 22;
};
struct TestContext {
    int id = 5;
};
// The base is not the first subobject: a cast through void* must still land on it.
struct TestDerived : TestExtra, TestBase {
    TestDerived(TestContext* context, const std::string& name) : context(context), name(name) {}
    TestContext* context;
    std::string name;
};

// The result leaves as void*, so the caller has to cast it back to exactly TestThing* and delete
// it.
void* CreateTestThing(void* context, const std::string& name) { return new TestThing(context, name); }
// For factories that are only looked up or deleted, never used to make an object.
void* CreateNone(void*, const std::string&) { return nullptr; }

// Counts deletions of owned factories.
class CountedFactory : public CObjectFactory {
public:
    // The counter is written by the destructor, so it must outlive the factory. The test keeps its
    // counters in static storage for this reason.
    CountedFactory(const std::string& name, int32_t typeId, int32_t version, uint8_t staticFlag, int* deletions)
        : CObjectFactory(name, &CreateNone, typeId, version, staticFlag), deletions_(deletions)
    {
    }
    ~CountedFactory() override { ++*deletions_; }

private:
    int* deletions_;
};

CObjectFactoryRegistry& Registry() { return CObjectFactoryRegistry::Instance(); }

// A test-only class registered like the built-in ones, with a class id no
// built-in family uses.
constexpr int32_t kTestBuiltInId = 30999;
CObjectFactory testBuiltIn("TestOnlyBuiltInThing", &CreateTestThing, kTestBuiltInId, 0, 1);

// The macro takes the class name as the factory name. Type id -1 keeps this class out of the walk
// over the built-in classes.
TOV_REGISTER_CLASS(TestDerived, TestBase, TestContext, -1, -1);

}  // namespace

TEST(CObjectFactory, DuplicateNameAndIdIsRefusedAndFoundByNeitherLookUp)
{
    static CObjectFactory first("TestOnlyDuplicate", &CreateTestThing, 0, 0, 1);
    static CObjectFactory second("TestOnlyDuplicate", &CreateNone, 0, 0, 1);
    EXPECT_TRUE(first.IsRegistered());
    EXPECT_FALSE(second.IsRegistered());
    EXPECT_EQ(Registry().FindByName("TestOnlyDuplicate"), &first);
    int32_t version = 0;
    // Other classes also use type id 0, so the look-up may return any of them; all that can be
    // checked is that it is not the refused one.
    EXPECT_NE(Registry().FindLatestById(0, version), &second);
    // A refused factory stays refused when offered again, and null is refused without a crash.
    EXPECT_FALSE(Registry().Register(&second));
    EXPECT_FALSE(Registry().Register(nullptr));

    // The same name under a new key is entered by id only.
    static CObjectFactory third("TestOnlyDuplicate", &CreateNone, 91003, 0, 1);
    EXPECT_TRUE(third.IsRegistered());
    EXPECT_EQ(Registry().FindByName("TestOnlyDuplicate"), &first);
    version = 0;
    EXPECT_EQ(Registry().FindLatestById(91003, version), &third);
}

// An exact hit comes first, and only then a match that ignores letter case. "testonlymixed" fits
// two names and gets TESTONLYMIXED, because 'E' sorts before 'e' in byte order. A hyphen for an
// underscore or a trailing space is a different name.
TEST(CObjectFactory, NameLookUpIgnoresLetterCaseOnly)
{
    static CObjectFactory exact("TestOnlyCase_Name-1", &CreateTestThing, -1, -1, 1);
    static CObjectFactory upper("TESTONLYMIXED", &CreateNone, -1, -1, 1);
    static CObjectFactory mixed("TestOnlyMixed", &CreateNone, -1, -1, 1);
    struct Case {
        const char* asked;
        const CObjectFactory* expected;
    } cases[] = {
        {"TestOnlyCase_Name-1", &exact}, {"testonlycase_name-1", &exact}, {"TESTONLYCASE_NAME-1", &exact},
        {"TestOnlyCase-Name-1", nullptr}, {"TestOnlyCase_Name_1", nullptr}, {"TestOnlyCase_Name-1 ", nullptr},
        {"TestOnlyMixed", &mixed}, {"TESTONLYMIXED", &upper},
        {"testonlymixed", &upper},  // no exact hit: the first in byte order
    };
    for (const auto& c : cases) EXPECT_EQ(Registry().FindByName(c.asked), c.expected) << c.asked;
}

// The versions are registered as 0, 3, 1, so the highest is not simply the last one entered.
// Asking for 2 finds no exact match and falls back to 3. Negative versions take no part in the
// fallback: -2 is found only when asked for exactly, and a factory with version -1 is not found by
// id at all, only by name.
TEST(CObjectFactory, LatestByIdPicksTheHighestVersionWhenTheExactOneIsMissing)
{
    static CObjectFactory v0("TestOnlyVersioned0", &CreateNone, 91001, 0, 1);
    static CObjectFactory v3("TestOnlyVersioned3", &CreateNone, 91001, 3, 1);
    static CObjectFactory v1("TestOnlyVersioned1", &CreateNone, 91001, 1, 1);
    static CObjectFactory unversioned("TestOnlyUnversioned", &CreateNone, 91002, -1, 1);
    static CObjectFactory negative("TestOnlyNegative", &CreateNone, 91004, -2, 1);

    struct Case {
        int32_t typeId;
        int32_t asked;
        const CObjectFactory* expected;
        int32_t versionAfter;
    } cases[] = {
        {91001, 2, &v3, 3},    {91001, 1, &v1, 1},    {91001, 0, &v0, 0},
        {91001, 7, &v3, 3},    {91001, -1, &v3, 3},   {91002, -1, nullptr, -1},
        {91002, 0, nullptr, 0}, {91004, -2, &negative, -2}, {91004, 0, nullptr, 0},
        {91099, 4, nullptr, 4},
    };
    for (const auto& c : cases) {
        // FindLatestById overwrites its second argument with the version found and leaves it
        // unchanged on a miss, so each case works on a copy.
        int32_t version = c.asked;
        EXPECT_EQ(Registry().FindLatestById(c.typeId, version), c.expected) << c.typeId << " v" << c.asked;
        EXPECT_EQ(version, c.versionAfter) << c.typeId << " v" << c.asked;
    }
    EXPECT_EQ(Registry().FindByName("TestOnlyUnversioned"), &unversioned);
}

TEST(CObjectFactory, OwnedFactoriesAreDeletedOnceByTheTeardown)
{
    static int deletions = 0;
    static int staticDeletions = 0;
    // Held by name in the process registry first, so that registry refuses
    // the owned factory below and leaves it to the local one.
    static CObjectFactory holder("TestOnlyOwnedByLocal", &CreateNone, -1, -1, 1);
    // Registered in both registries, which is harmless only because its static flag keeps either
    // from deleting it.
    static CountedFactory notOwned("TestOnlyStaticInLocal", -1, -1, 1, &staticDeletions);
    {
        CObjectFactoryRegistry local;
        auto* owned = new CountedFactory("TestOnlyOwnedByLocal", -1, -1, 0, &deletions);
        // Must hold before the local registration: had the process registry accepted the factory
        // as well, two registries would own it and delete it twice.
        ASSERT_FALSE(owned->IsRegistered());
        EXPECT_TRUE(local.Register(owned));
        EXPECT_FALSE(local.Register(owned));  // refused duplicates are not owned twice
        EXPECT_TRUE(local.Register(&notOwned));
        EXPECT_EQ(local.FindByName("testonlyownedbylocal"), owned);
        EXPECT_EQ(deletions, 0);
    }
    // Exactly one, although the same pointer was offered to the local registry twice.
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(staticDeletions, 0);
}

// The block runs in a child process, where std::exit destroys static objects and with them the
// process registry. A second deletion would print another line, and the pattern, tied to the end
// of the output, would no longer match. std::_Exit(3) skips that teardown and reports a failed
// registration by its exit code.
TEST(CObjectFactoryDeathTest, ProcessRegistryDeletesItsOwnedFactoriesAtExit)
{
    struct Reporting : CObjectFactory {
        Reporting() : CObjectFactory("TestOnlyOwnedAtExit", &CreateNone, -1, -1, 0) {}
        ~Reporting() override
        {
            // A plain static int has no destructor, so it can still be counted up while the
            // process is being torn down.
            static int deletions = 0;
            std::fprintf(stderr, "owned factory deleted %d\n", ++deletions);
        }
    };
    EXPECT_EXIT(
        {
            auto* owned = new Reporting();
            if (!owned->IsRegistered()) std::_Exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "owned factory deleted 1\n$");
}

TEST(CObjectFactory, CreateFunctionGetsTheContextAndTheFactoryName)
{
    int context = 0;
    CObjectFactory* factory = Registry().FindByName("testonlybuiltinthing");
    ASSERT_EQ(factory, &testBuiltIn);
    void* made = factory->CreateInstance(&context);
    ASSERT_NE(made, nullptr);
    auto* thing = static_cast<TestThing*>(made);
    EXPECT_EQ(thing->context, &context);
    EXPECT_EQ(thing->name, "TestOnlyBuiltInThing");
    delete thing;
    // No extension creator was given to this factory, so the answer is null.
    EXPECT_EQ(factory->CreateExtensionInstance(&context), nullptr);

    // The registration macro hands the object out as its base.
    TestContext testContext;
    CObjectFactory* derivedFactory = Registry().FindByName("TestDerived");
    ASSERT_NE(derivedFactory, nullptr);
    EXPECT_TRUE(derivedFactory->IsStatic());
    // A void* may only be cast back to the type it was made from, here the base. Casting straight
    // to TestDerived would be wrong, since TestBase is not at its start.
    auto* base = static_cast<TestBase*>(derivedFactory->CreateInstance(&testContext));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->baseMark, 11);
    auto* derived = dynamic_cast<TestDerived*>(base);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->context, &testContext);
    EXPECT_EQ(derived->name, "TestDerived");
    // Deletes the whole object through the base, which relies on the virtual destructor.
    delete base;

    // A factory without a create function answers null and does not call through the null pointer.
    static CObjectFactory none("TestOnlyNoCreator", nullptr, -1, -1, 1);
    EXPECT_EQ(none.CreateInstance(&context), nullptr);
}

// A linker may drop an object file from a static library when nothing refers to it, and its
// registrations would vanish with it. Finding the probe shows that such a source was kept.
TEST(CObjectFactoryRegistry, KeepsRegistrationsOfSourcesNothingRefersTo)
{
    const CObjectFactory* probe = Registry().FindByName("tov registry probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->IsStatic());
    EXPECT_EQ(probe->CreateInstance(nullptr), nullptr);
}

TEST(CObjectFactoryRegistry, CreatesEveryRegisteredClassByName)
{
    // How to make and dispose of an instance of each built-in family, by
    // class id. Families without an entry are only checked for their look-up.
    struct Family {
        std::function<void*()> context;
        std::function<void(void*)> dispose;
    };
    // Property classes (class id 0) are built for a package.
    static TOVPropertyPackage package;
    // Each dispose function must cast to the type that its family's creators hand out as void*. A
    // new family needs its own entry here before its classes are created by this test.
    const std::map<int32_t, Family> families = {
        {kTestBuiltInId, {[] { return nullptr; }, [](void* p) { delete static_cast<TestThing*>(p); }}},
        {0, {[] { return static_cast<void*>(&package); }, [](void* p) { delete static_cast<TOVProperty*>(p); }}},
    };

    int builtIns = 0;
    int created = 0;
    Registry().ForEachFactory([&](const CObjectFactory& factory) {
        // Keeps static factories with type id 0 or from 30000 up; TestDerived, with type id -1,
        // drops out here.
        if (!factory.IsStatic() || (factory.TypeId() != 0 && factory.TypeId() < 30000)) return;
        // This file's own look-up fixtures are not built-in classes.
        if (factory.Name().rfind("TestOnly", 0) == 0) return;
        ++builtIns;
        // Fails when another factory has taken the same name, since the class could then no longer
        // be reached by it.
        EXPECT_EQ(Registry().FindByName(factory.Name()), &factory) << factory.Name();
        auto family = families.find(factory.TypeId());
        if (family == families.end()) return;
        void* object = factory.CreateInstance(family->second.context());
        EXPECT_NE(object, nullptr) << factory.Name();
        if (object != nullptr) {
            family->second.dispose(object);
            ++created;
        }
    });
    // An empty registry would pass the loop without a single check, so at least one class must
    // have been seen and one created.
    EXPECT_GE(builtIns, 1);
    EXPECT_GE(created, 1);
}
