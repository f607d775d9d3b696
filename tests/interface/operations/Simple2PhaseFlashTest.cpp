/*
 * Checks the two-phase flash's solver record, the binding of a flash to a property package, and
 * the copying of phase compositions. TemplatePackage builds a package whose mapping and compound
 * count the test chooses. Attaching it with SetPackage sizes the solver's work arrays by the
 * compound count and, for the flash, also copies row numbers, property indexes and settings. What
 * the package holds at the time of the attach is therefore what counts.
 */
#include "interface/operations/Simple2PhaseFlash.h"

#include <gtest/gtest.h>

#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// A package whose template maps the given double variables, with n
// compounds of that layout.
struct TemplatePackage {
    // The order of the names fixes the row of each double variable in the mapping, which the
    // binding test relies on.
    explicit TemplatePackage(std::initializer_list<const char*> doubles, int n = 0)
    {
        auto* mapping = new TOVPureComponent();
        mapping->AppendStringVariable(TOVFSStringVariable("CASN"));
        for (const char* name : doubles) mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        for (int i = 0; i < n; ++i) Add();
    }
    void Add()
    {
        auto* c = new TOVPureComponent();
        c->AppendStringVariable(TOVFSStringVariable("CASN"));
        package.AppendCompound(c);
    }
    TOVPropertyPackage package;
};

TEST(Simple2PhaseSolver, DefaultsSurviveAttaches)
{
    Simple2PhaseSolver solver;
    // Captures the solver by reference, so the same checks read its current state after each
    // attach.
    const auto expectDefaults = [&] {
        EXPECT_EQ(solver.tolerance, 1e-8);
        EXPECT_EQ(solver.iterationLimit, 1000);
        EXPECT_EQ(solver.damping, 0.5);
        EXPECT_EQ(solver.lastResult, -12321.0);
        EXPECT_EQ(solver.ready, 0);
        EXPECT_TRUE(solver.name.empty());
    };
    expectDefaults();
    for (int k = 0; k < Simple2PhaseSolver::kWorkArrayCount; ++k) EXPECT_EQ(solver.WorkArray(k), nullptr);

    TemplatePackage empty({"CriticalTemperature"});
    // Changed on purpose so that the check after the attach shows SetPackage putting it back to 0.
    solver.ready = 1;
    solver.SetPackage(&empty.package);
    expectDefaults();
    EXPECT_EQ(solver.WorkLength(), 0);
    EXPECT_EQ(solver.Package(), &empty.package);

    // Compounds added since: the next attach sizes the arrays anew; two
    // attaches in a row release the first set (the sanitizer run checks).
    empty.Add();
    empty.Add();
    solver.SetPackage(&empty.package);
    solver.SetPackage(&empty.package);
    EXPECT_EQ(solver.WorkLength(), 2);
    for (int k = 0; k < Simple2PhaseSolver::kWorkArrayCount; ++k) EXPECT_NE(solver.WorkArray(k), nullptr);
    expectDefaults();
}

TEST(Simple2PhaseSolver, NeverAttachedRecordIsDestroyed)
{
    // Without an attach the work arrays are still null, so destruction has to cope with that.
    // There is no value to compare: the test passes if the destructor returns.
    auto solver = std::make_unique<Simple2PhaseSolver>();
    solver->name = "a name";
    solver.reset();
    SUCCEED();
}

TEST(TovSimple2PhaseFlash, BindingCopiesRowsIndexesAndSettingsInOrder)
{
    TemplatePackage p({"MolecularWeight", "CriticalTemperature"}, 2);
    // Settings 16 to 19 get 116 to 119. The flash reads them from the top down, so its setting 0
    // is 119 and its setting 3 is 116.
    for (int i = 16; i < 20; ++i) ASSERT_TRUE(p.package.SetIntegerSetting(i, 100 + i));
    // Eight properties, so that the indexes up to 7 assigned below refer to something that exists.
    for (int k = 0; k < 8; ++k) p.package.AppendProperty(new TOVProperty(&p.package, "P" + std::to_string(k)));
    p.package.SetStdPropertyIndex(kStdLnFugacityCoefficient, 7);
    p.package.SetStdPropertyIndex(kStdEnthalpy, 5);
    p.package.SetStdPropertyIndex(kStdMassDensity, 3);
    p.package.SetStdPropertyIndex(kStdMolecularWeight, 1);
    TovSimple2PhaseFlash flash(nullptr);
    flash.SetPackage(&p.package);
    EXPECT_EQ(flash.Package(), &p.package);
    EXPECT_EQ(flash.Solver().WorkLength(), 2);
    // CriticalTemperature is the second name in the template, hence row 1. The critical pressure
    // is not in it, and its row reads -12321.
    EXPECT_EQ(flash.CriticalTemperatureRow(), 1);
    EXPECT_EQ(flash.CriticalPressureRow(), -12321);
    const int properties[] = {7, 5, 3, 1};
    const int settings[] = {119, 118, 117, 116};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(flash.PropertyIndex(k), properties[k]) << k;
        EXPECT_EQ(flash.Setting(k), settings[k]) << k;
    }
    EXPECT_EQ(p.package.GetIntegerSetting(20), 0);
    EXPECT_FALSE(p.package.SetIntegerSetting(-1, 1));
}

TEST(FlashPhase, CopyCompositionCopiesTheFirstNOnly)
{
    FlashPhase phase;
    phase.Composition() = {0.1, 0.2, 0.3};
    const double source[] = {0.7, 0.8, 0.9, 1.0};
    FlashPhase::CopyComposition(0, phase, source);
    EXPECT_EQ(phase.Composition(), (std::vector<double>{0.1, 0.2, 0.3}));
    FlashPhase::CopyComposition(2, phase, source);
    EXPECT_EQ(phase.Composition(), (std::vector<double>{0.7, 0.8, 0.3}));
    // Never beyond the phase's own array.
    FlashPhase::CopyComposition(4, phase, source);
    // The source has four values and the phase three, so the phase sets the limit: the third entry
    // changes from 0.3 to 0.9 and the 1.0 is dropped.
    EXPECT_EQ(phase.Composition(), (std::vector<double>{0.7, 0.8, 0.9}));
}

}  // namespace
