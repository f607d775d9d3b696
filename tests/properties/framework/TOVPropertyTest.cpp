/*
 * Checks what TOVProperty gives a model before the model adds its own formulas: cached results,
 * phase lookup, matrix and speciation handling, notices and lists. Caching rests on stamps. The
 * package bumps a counter when a state value really changes, the property keeps the counter it
 * last saw, and a refresh both reports a difference and takes over the new number. Counters start
 * at -12321 and fresh or invalidated stamps at -12322, so the two cannot match before a first
 * evaluation. Many tests pass a null package, which works for calls that need no state.
 */
#include "properties/framework/TOVProperty.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/KYRException.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/SpeciationSolverBase.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace tov_property_test {

// A temperature-only correlation that caches as models do and counts how
// often it really computes.
class CountingProperty : public TOVProperty {
public:
    CountingProperty(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    double CalculateScalar() override
    {
        // One call both answers and brings the stamp up to date, so a second call at the same
        // state returns false. The result must therefore be computed and stored right after a true
        // answer, or the old one would be served as current.
        if (RefreshStamps(kDependsOnTemperature)) {
            ++computations;
            scalarResult_ = 2.0 * package_->GetTemperature();
        }
        return scalarResult_;
    }
    void UseStoredPhase() { usesContextPhase_ = 0; }
    int computations = 0;
};

// Registered as every built-in property class is: type id 0, version 0, the package as context.
class TOVPropertyTestRegistered : public TOVProperty {
public:
    // The factory calls this with the creation context as the package and the registered class
    // name as the property name, so the parameters must keep this form.
    TOVPropertyTestRegistered(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
};
TOV_REGISTER_CLASS(TOVPropertyTestRegistered, TOVProperty, TOVPropertyPackage, 0, 0);

// Records the compound notices the property forwards.
class RecordingMatrix : public TOVInteractionMatrix {
public:
    explicit RecordingMatrix(const std::string& dataSet) { SetDataSetName(dataSet); }
    bool OnCompoundAdded() override { return Note("added"); }
    bool OnCompoundDeleted(int i) override { return Note("deleted " + std::to_string(i)); }
    bool OnCompoundsExchanged(int i, int j) override
    {
        return Note("exchanged " + std::to_string(i) + " " + std::to_string(j));
    }
    bool OnCompoundMoved(int from, int to) override
    {
        return Note("moved " + std::to_string(from) + " " + std::to_string(to));
    }
    std::vector<std::string> notices;

private:
    bool Note(const std::string& notice)
    {
        notices.push_back(notice);
        return true;
    }
};

class LoggingSolver : public SpeciationSolverBase {
public:
    explicit LoggingSolver(std::vector<std::string>& log) : log_(log) {}
    ~LoggingSolver() override { log_.push_back("solver deleted"); }
    // Only logs and frees nothing: the owner calls Destroy first and deletes afterwards, and the
    // two log lines let a test see both steps and their order.
    void Destroy() override { log_.push_back("solver destroyed"); }

private:
    std::vector<std::string>& log_;
};

class LoggingReactionList : public SpeciationReactionListBase {
public:
    explicit LoggingReactionList(std::vector<std::string>& log) : log_(log) {}
    ~LoggingReactionList() override { log_.push_back("list deleted"); }
    void Destroy() override { log_.push_back("list destroyed"); }
    void ReleaseAuxiliary() override { log_.push_back("auxiliary released"); }

private:
    std::vector<std::string>& log_;
};

class TOVPropertyCacheTest : public ::testing::Test {
protected:
    // Declared before the property, which takes its address: members are built in this order and
    // destroyed in reverse. The property is never appended to the package, so the package does not
    // delete it.
    TOVPropertyPackage package;
    CountingProperty property{&package, "TestCounting"};
};

TEST(TOVProperty, ConstructionGivesTheDocumentedState)
{
    TOVPropertyPackage package;
    TOVProperty property(&package, "TovSomeModel");
    EXPECT_EQ(property.GetPropertyName(), "TovSomeModel");
    EXPECT_EQ(property.GetPackage(), &package);
    for (int i = 0; i < TOVProperty::kStampCount; ++i) EXPECT_EQ(property.GetStamp(i), -12322) << i;
    EXPECT_EQ(property.CalculateScalar(), 0.0);
    EXPECT_EQ(property.GetTemperatureStep(), 0.01);
    EXPECT_EQ(property.GetReactivePressureStep(), 0.05);
    EXPECT_EQ(property.GetRelativeDerivativeStep(), 1e-5);
    EXPECT_FALSE(property.IsBound());
    EXPECT_TRUE(property.IsActive());
    EXPECT_TRUE(property.HasPrimaryCapability());
    EXPECT_FALSE(property.HasSecondaryCapability());
    EXPECT_FALSE(property.IsReactive());
    EXPECT_FALSE(property.HasLnFugDerivatives());
    EXPECT_FALSE(property.HasDeclaredReactions());
    EXPECT_TRUE(property.UsesContextPhase());
    EXPECT_EQ(property.GetMatrix(), nullptr);
    EXPECT_EQ(property.CalculateVector(), nullptr);
    for (int phase = 0; phase < TOVProperty::kPhaseLinkCount; ++phase) EXPECT_EQ(property.GetPhaseLink(phase), nullptr);

    // The base offers binding but never claims it: the package asks again harmlessly.
    property.Bind();
    EXPECT_FALSE(property.IsBound());
}

TEST(TOVProperty, UnsupportedOperationsAnswerWithMarkers)
{
    TOVPropertyPackage package;
    TOVProperty property(&package, "TovSomeModel");
    // Callers must know each marker: 0, a null pointer, -12321.0, or 1.0 for the auxiliary value.
    // None of these calls throws.
    EXPECT_EQ(property.CustomCommand("kyrthermo", "ioncomposition", ""), 0);
    EXPECT_EQ(property.AsReactorProperty(), nullptr);
    EXPECT_EQ(property.AsReactiveProperty(), nullptr);
    EXPECT_EQ(property.CalculatePressure(), -12321.0);
    EXPECT_EQ(property.GetAuxiliaryVector(), nullptr);
    EXPECT_EQ(property.GetAuxiliaryValue(), 1.0);
    EXPECT_EQ(property.GetExtraVector(), nullptr);
    EXPECT_EQ(property.ReservedSlot(), nullptr);
}

TEST(TOVProperty, GetAuxiliaryNamesEmptiesTheCallersList)
{
    TOVProperty property(nullptr, "TovSomeModel");
    std::vector<std::string> names = {"left", "over"};
    EXPECT_EQ(property.GetAuxiliaryNames(names), 0);
    EXPECT_TRUE(names.empty());
}

TEST(TOVProperty, BaseLnFugDerivativesOnlyMarksTheCovolume)
{
    TOVProperty property(nullptr, "TovSomeModel");
    const double x[2] = {0.5, 0.5};
    double z = 7.0, lnf[2] = {3.0, 4.0};
    int phase = 9;
    // Without a covolume pointer nothing at all is written.
    property.CalculateLnFugDerivatives(x, 0.1, 300.0, nullptr, 1, &phase, 0, &z, nullptr, nullptr, nullptr, lnf,
                                       nullptr, nullptr, nullptr);
    EXPECT_EQ(z, 7.0);
    EXPECT_EQ(phase, 9);
    EXPECT_EQ(lnf[0], 3.0);

    double b = 1.0;
    property.CalculateLnFugDerivatives(x, 0.1, 300.0, &b, 1, &phase, 0, &z, nullptr, nullptr, nullptr, lnf, nullptr,
                                       nullptr, nullptr);
    // The marker in the covolume is the only sign that nothing was computed. The other outputs
    // keep what they held before, so a caller has to look at b first.
    EXPECT_EQ(b, -12321.0);
    EXPECT_EQ(z, 7.0);
}

TEST(TOVProperty, PhaseIndexFollowsPackageOrStoredIndex)
{
    TOVProperty orphan(nullptr, "TovSomeModel");
    EXPECT_EQ(orphan.GetPhaseIndex(), -12321);

    TOVPropertyPackage package;
    package.SetPhaseType(3);
    CountingProperty property(&package, "TovSomeModel");
    // Stored but without effect for now: while the context phase is in use, the package's 3 wins
    // over this 1. After UseStoredPhase the 1 counts, and later phase changes in the package no
    // longer matter.
    property.SetPhaseIndex(1);
    EXPECT_EQ(property.GetPhaseIndex(), 3);
    property.UseStoredPhase();
    EXPECT_EQ(property.GetPhaseIndex(), 1);
    package.SetPhaseType(0);
    EXPECT_EQ(property.GetPhaseIndex(), 1);
}

TEST_F(TOVPropertyCacheTest, FirstEvaluationComputesAlthoughCountersWereNeverBumped)
{
    ASSERT_EQ(package.GetTemperatureCounter(), -12321);
    property.CalculateScalar();
    EXPECT_EQ(property.computations, 1);
    // The stamp took over the counter's starting value, one above its own -12322. Had stamps
    // started at -12321 too, the first call would have returned a result never computed.
    EXPECT_EQ(property.GetStamp(0), -12321);
    property.CalculateScalar();
    EXPECT_EQ(property.computations, 1);
}

TEST_F(TOVPropertyCacheTest, StateChangesWithinToleranceReuseTheCachedResult)
{
    package.SetTemperature(300.0);
    EXPECT_EQ(property.CalculateScalar(), 600.0);
    package.SetTemperature(300.0 + 5e-13);
    package.SetPressure(50.0);  // not a dependency of this model
    // The temperature moved by only 5e-13, which the package does not count as a change, and the
    // pressure counter is not in this model's mask, so 2 * 300 = 600 comes from the cache.
    EXPECT_EQ(property.CalculateScalar(), 600.0);
    EXPECT_EQ(property.computations, 1);
    package.SetTemperature(310.0);
    EXPECT_EQ(property.CalculateScalar(), 620.0);
    EXPECT_EQ(property.computations, 2);
}

TEST_F(TOVPropertyCacheTest, InvalidateForcesRecomputationAtAnUnchangedState)
{
    package.SetTemperature(300.0);
    property.CalculateScalar();
    // Answers with the value it writes into the stamps, and that gap to the counter is enough to
    // force a computation at the same 300.0.
    EXPECT_EQ(property.Invalidate(), -12322);
    for (int i = 0; i < TOVProperty::kStampCount; ++i) EXPECT_EQ(property.GetStamp(i), -12322) << i;
    property.CalculateScalar();
    EXPECT_EQ(property.computations, 2);
}

TEST_F(TOVPropertyCacheTest, CompoundNoticesInvalidateTheStamps)
{
    struct Notice {
        const char* name;
        void (*send)(TOVProperty&);
    } notices[] = {
        {"added", [](TOVProperty& p) { p.OnCompoundAdded(0); }},
        {"deleted", [](TOVProperty& p) { p.OnCompoundDeleted(0); }},
        {"exchanged", [](TOVProperty& p) { p.OnCompoundsExchanged(0, 1); }},
        {"moved", [](TOVProperty& p) { p.OnCompoundMoved(1, 0); }},
    };
    package.SetTemperature(300.0);
    property.CalculateScalar();
    for (const auto& notice : notices) {
        const int before = property.computations;
        // Proves the cache is valid before the notice, so that the one extra computation below can
        // only come from the notice itself.
        property.CalculateScalar();
        EXPECT_EQ(property.computations, before) << notice.name;
        notice.send(property);
        EXPECT_EQ(property.GetStamp(0), -12322) << notice.name;
        property.CalculateScalar();
        EXPECT_EQ(property.computations, before + 1) << notice.name;
    }
}

TEST(TOVProperty, AttachMatrixAcceptsOnlyOneDataSet)
{
    TOVProperty property(nullptr, "TovStdPengRobinsonZFactor");
    // The matrix same is a different object from first but shares its name, which shows that names
    // are compared. The matrices live on the stack, so the property may only borrow them.
    RecordingMatrix first("PengRobinson"), same("PengRobinson"), other("SRK");
    property.AttachMatrix(&first);
    EXPECT_EQ(property.GetMatrix(), &first);

    property.AttachMatrix(&same);
    EXPECT_EQ(property.GetMatrix(), &same);

    try {
        // The names are checked before the pointer is stored, so the throw leaves the earlier
        // matrix attached.
        property.AttachMatrix(&other);
        ADD_FAILURE() << "a second data set was accepted";
    } catch (const KYRException& e) {
        EXPECT_STREQ(e.what(),
                     "Inconsistant kij Association: Property TovStdPengRobinsonZFactor is associated with both "
                     "PengRobinson and SRK");
    }
    EXPECT_EQ(property.GetMatrix(), &same);

    // SetMatrix is the unchecked store; a null attach changes nothing.
    property.AttachMatrix(nullptr);
    EXPECT_EQ(property.GetMatrix(), &same);
    property.SetMatrix(&other);
    EXPECT_EQ(property.GetMatrix(), &other);
}

TEST(TOVProperty, MatrixNoticesReachTheAttachedMatrixOnly)
{
    TOVProperty property(nullptr, "TovSomeModel");
    // Without a matrix every notice is dropped.
    property.MatrixCompoundAdded();
    property.MatrixCompoundDeleted(0);
    property.MatrixCompoundsExchanged(0, 1);
    property.MatrixCompoundMoved(0, 1);

    RecordingMatrix matrix("PengRobinson");
    property.SetMatrix(&matrix);
    property.MatrixCompoundAdded();
    property.MatrixCompoundDeleted(2);
    property.MatrixCompoundsExchanged(0, 3);
    property.MatrixCompoundMoved(4, 1);
    EXPECT_EQ(matrix.notices, (std::vector<std::string>{"added", "deleted 2", "exchanged 0 3", "moved 4 1"}));
}

TEST(TOVProperty, DependencyNamesAndExtraResults)
{
    TOVProperty property(nullptr, "TovSomeModel");
    property.AddDependencyName("ZFactor");
    property.AddDependencyName("Alpha");
    EXPECT_EQ(property.GetNameCount(), 2);
    EXPECT_EQ(property.GetNameCount2(), 2);
    EXPECT_EQ(property.GetName(1), "Alpha");
    EXPECT_EQ(property.GetName(2), "");
    EXPECT_EQ(property.GetName(-1), "");

    // The record belongs to the property, and models write through the returned pointer. Its
    // address has to survive the 40 additions below, so the records cannot sit directly in an
    // array that moves its elements when it grows.
    TovExtraResult* alpha = property.AddExtraResult("d2AlphadT");
    EXPECT_EQ(alpha->value, -12321.0);
    EXPECT_EQ(alpha->data, nullptr);
    // Models keep the record's address across later additions.
    for (int i = 0; i < 40; ++i) property.AddExtraResult("part" + std::to_string(i));
    alpha->value = 0.25;
    int token = 0;
    alpha->data = &token;
    EXPECT_EQ(property.GetExtraResult(0), 0.25);
    EXPECT_EQ(property.GetExtraResultData(0), &token);

    property.AddExtraResult("d2AlphadT");
    // A second add under the same name leaves the search at the first position, 0. The record
    // part0 sits at 1, so part7 is at 8, and the search minds upper and lower case.
    EXPECT_EQ(property.FindExtraResult("d2AlphadT"), 0);
    EXPECT_EQ(property.FindExtraResult("part7"), 8);
    EXPECT_EQ(property.FindExtraResult("D2ALPHADT"), -12321);
    // Out-of-range positions answer with markers instead of reading past the list.
    EXPECT_EQ(property.GetExtraResult(property.GetExtraResultCount()), -12321.0);
    EXPECT_EQ(property.GetExtraResult(-1), -12321.0);
    EXPECT_EQ(property.GetExtraResultData(99), nullptr);
}

TEST(TOVProperty, DeclaredReactionsAndPhaseLinks)
{
    TOVProperty property(nullptr, "TovSomeModel");
    property.AddReaction("CO2(l) + 2NH3(l) = H2NCOONH4", 1);
    ASSERT_EQ(property.GetReactions().size(), 1u);
    EXPECT_EQ(property.GetReactions()[0].equation, "CO2(l) + 2NH3(l) = H2NCOONH4");
    EXPECT_EQ(property.GetReactions()[0].flag, 1);
    EXPECT_TRUE(property.HasDeclaredReactions());

    TOVProperty liquid(nullptr, "TovLiquidModel");
    property.SetPhaseLink(TOVProperty::kLiquidPhase, &liquid);
    // Positions outside the link table are ignored without an error, and reading them gives null.
    property.SetPhaseLink(7, &liquid);
    property.SetPhaseLink(-1, &liquid);
    EXPECT_EQ(property.GetPhaseLink(1), &liquid);
    EXPECT_EQ(property.GetPhaseLink(7), nullptr);
    EXPECT_EQ(property.GetPhaseLink(-1), nullptr);
}

TEST(TOVProperty, DestructionReleasesSpeciationObjectsInOrder)
{
    std::vector<std::string> log;
    {
        auto* property = new TOVProperty(nullptr, "TovAmineModel");
        // The property takes ownership: its deletion must call Destroy before the destructor of
        // each object, release the solver before the list, and free the list's auxiliary data
        // before the list itself is destroyed.
        property->SetSpeciationSolver(new LoggingSolver(log));
        property->SetSpeciationReactionList(new LoggingReactionList(log));
        delete property;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"solver destroyed", "solver deleted", "auxiliary released",
                                             "list destroyed", "list deleted"}));

    // A replaced object is released at once, the same way.
    log.clear();
    // Declared after log, so it dies first and the kept solver can still write its last entries
    // into a live vector.
    TOVProperty property(nullptr, "TovAmineModel");
    auto* kept = new LoggingSolver(log);
    property.SetSpeciationSolver(new LoggingSolver(log));
    property.SetSpeciationSolver(kept);
    EXPECT_EQ(log, (std::vector<std::string>{"solver destroyed", "solver deleted"}));
    // Setting the held object again must be recognized; releasing it here would leave the property
    // with a pointer to a deleted solver.
    property.SetSpeciationSolver(kept);  // the same object again is not released
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(property.GetSpeciationSolver(), kept);
}

TEST(TOVProperty, RegisteredClassIsCreatedByNameWithThePackageAsContext)
{
    CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName("tovpropertytestregistered");
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->TypeId(), 0);
    EXPECT_EQ(factory->Version(), 0);
    EXPECT_TRUE(factory->IsStatic());

    TOVPropertyPackage package;
    auto* property = static_cast<TOVProperty*>(factory->CreateInstance(&package));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetPropertyName(), "TOVPropertyTestRegistered");
    EXPECT_EQ(property->GetPackage(), &package);
    // A plain TOVProperty with the right name and package would pass the checks above; the cast
    // shows that the derived class was built.
    EXPECT_NE(dynamic_cast<TOVPropertyTestRegistered*>(property), nullptr);
    package.AppendProperty(property);  // the package deletes it
}

// Exposes the stamp checks so that the inline forms can be held against the
// general one.
class StampProbe : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    bool General(unsigned mask) { return RefreshStamps(mask); }
    bool State() { return RefreshStateStamps(); }
    bool Temperature() { return RefreshTemperatureStamp(); }
};

// The inline checks give the answers and stamps of RefreshStamps with the
// same mask over a run of state changes, a counter reset included.
TEST(TOVProperty, InlineStampChecksMatchTheGeneralOne)
{
    TOVPropertyPackage package;
    // Each check consumes the change it reports, so each form needs its own object. The probe
    // general pairs with state, and generalT with temperature, and both in a pair see the same
    // steps.
    StampProbe general(&package, "A"), state(&package, "B"), temperature(&package, "C"), generalT(&package, "D");
    const double x[1] = {1.0};
    // The empty first step tests fresh stamps against counters that never moved. Repeating a
    // temperature or phase gives steps without a change, and the counter reset moves counters back
    // down, which an inline check testing only for larger numbers would miss.
    std::vector<std::function<void()>> steps = {
        [] {},
        [&] { package.SetTemperature(300.0); },
        [&] { package.SetTemperature(300.0); },
        [&] { package.SetPressure(100.0); },
        [&] { package.SetComposition(x); },
        [&] { package.SetPhaseType(1); },
        [&] { package.SetPhaseType(1); },
        [&] { package.ResetChangeCounters(); },
        [&] { package.SetTemperature(310.0); },
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        steps[k]();
        // The first round meets whatever the step changed; the second meets stamps just refreshed,
        // so the no-change answer is compared as well.
        for (int repeat = 0; repeat < 2; ++repeat) {
            EXPECT_EQ(state.State(), general.General(TOVProperty::kDependsOnState)) << k;
            EXPECT_EQ(temperature.Temperature(), generalT.General(TOVProperty::kDependsOnTemperature)) << k;
            // Stamps outside the mask are compared too, so a form that refreshes too many or too
            // few is caught.
            for (int i = 0; i < TOVProperty::kStampCount; ++i) {
                EXPECT_EQ(state.GetStamp(i), general.GetStamp(i)) << k << " " << i;
                EXPECT_EQ(temperature.GetStamp(i), generalT.GetStamp(i)) << k << " " << i;
            }
        }
    }
    // Without a package there are no counters to compare, so both forms ask for a computation.
    StampProbe orphan(nullptr, "E");
    EXPECT_TRUE(orphan.State());
    EXPECT_TRUE(orphan.Temperature());
}

}  // namespace tov_property_test
