// The reaction-list, reacting and blend-rule methods on a Peng-Robinson
// package given a reactor of fixed result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/PackageSystemTestSupport.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FugacityExports.h"
#include "interface/exports/ObjectOperationExports.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/MixedProp.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Turns any state into the amounts it was given.
class FixedReactor : public ReactorProperty {
public:
    // The name is fixed, while amounts starts empty. A test must fill it with one value per
    // compound before anything reacts.
    explicit FixedReactor(TOVPropertyPackage* package) : ReactorProperty(package, "FixedReactor") {}
    double* React(double) override
    {
        // The pointer leads into the vector itself, so amounts must not be resized while a caller
        // still reads the result. The argument of React plays no part.
        SetResultVector(amounts.data());
        return amounts.data();
    }
    std::vector<double> amounts;
};

// Gives a three-compound package two reactions and one feed object. The reactor belongs to the
// fixture, and its result can be changed between calls through amounts.
class ReactorMethods : public pstest::RunningSystemTest {
protected:
    void SetUp() override
    {
        pstest::RunningSystemTest::SetUp();
        pkg = AddLightHydrocarbons();
        // A fatal assertion in a helper ends only that helper, so the set-up has to look for a
        // failure itself before it uses the package.
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(Api().SafeGetPropertyPackagePointer(pkg, package, message), 0) << message;
        reactor = std::make_unique<FixedReactor>(package);
        const double coefficients[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const double stoichiometry[2] = {-1.0, 1.0};
        const std::string names[2] = {"Methane", "Ethane"};
        // Reaction 3 gets 4 coefficients and reaction 5 gets 8, which puts one below and one above
        // the six places that are stored.
        ASSERT_NE(reactor->AddReaction(3, 2, 4, coefficients, stoichiometry, names), nullptr);
        ASSERT_NE(reactor->AddReaction(5, 2, 8, coefficients, stoichiometry, names), nullptr);
        package->SetReactorProperty(reactor.get());
        obj = -1;
        ASSERT_EQ(tov::TovDefineObject(pkg, &obj, 0, 1000.0, 300.0, z.data(), 0, message), 0) << message;
    }
    // The package was given a plain pointer to a reactor the fixture owns, so it is detached
    // before the system is taken down and the reactor is destroyed.
    void TearDown() override
    {
        package->SetReactorProperty(nullptr);
        pstest::RunningSystemTest::TearDown();
    }

    // Returns the reported count and two places more, so that a test sees where writing stopped.
    // Ten places are enough for the largest count here, 8 + 2, and -7 marks those not written.
    std::vector<double> Coefficients(long id)
    {
        std::vector<double> values(10, -7.0);
        long count = -1;
        EXPECT_EQ(tov::TovGetRxnCoeffs(pkg, id, &count, values.data(), message), 0) << message;
        values.resize(static_cast<size_t>(count) + 2);
        return values;
    }

    long pkg = -1;
    long obj = -1;
    TOVPropertyPackage* package = nullptr;
    std::unique_ptr<FixedReactor> reactor;
    const std::vector<double> z{0.6, 0.3, 0.1};
};

TEST_F(ReactorMethods, CoefficientsAreEditedInTheSixPlacesAndTheCountStays)
{
    long count = 0;
    ASSERT_EQ(tov::TovGetRxnCount(pkg, &count, message), 0);
    EXPECT_EQ(count, 2);
    const double eight[8] = {11, 12, 13, 14, 15, 16, 17, 18};
    // Eight values are offered to a reaction of count 4. The count is not raised, so only the
    // first four can be read back.
    ASSERT_EQ(tov::TovSetRxnCoeffs(pkg, 3, 8, eight, message), 0) << message;
    EXPECT_EQ(Coefficients(3), (std::vector<double>{11, 12, 13, 14, -7, -7})) << "the count stays 4";
    ASSERT_EQ(tov::TovSetRxnCoeffs(pkg, 3, 2, eight, message), 0) << message;
    // A shorter list clears the rest: 13 and 14 from the call before become 0.
    EXPECT_EQ(Coefficients(3), (std::vector<double>{11, 12, 0, 0, -7, -7}));
    ASSERT_EQ(tov::TovSetRxnCoeffs(pkg, 3, -4, eight, message), 0) << message;
    EXPECT_EQ(Coefficients(3), (std::vector<double>{0, 0, 0, 0, -7, -7})) << "a negative count stores none";

    // A count above six: six written, however large the count reported.
    EXPECT_EQ(Coefficients(5), (std::vector<double>{1, 2, 3, 4, 5, 6, -7, -7, -7, -7}));
    // With no array to fill, the call reports the count only. It gives 8 although no more than six
    // values are ever written.
    ASSERT_EQ(tov::TovGetRxnCoeffs(pkg, 5, &count, nullptr, message), 0);
    EXPECT_EQ(count, 8);

    EXPECT_EQ(tov::TovSetRxnCoeffs(pkg, 7, 2, eight, message), -1);
    EXPECT_EQ(message, "reaction with Id = 7 is not found in the reactor");
    // The start text shows that a failed lookup empties the caller's string and does not leave it
    // alone.
    std::string description = "unchanged";
    EXPECT_EQ(tov::TovGetRxnDesc(pkg, 7, description, message), -1);
    EXPECT_EQ(description, "");
    ASSERT_EQ(tov::TovGetRxnDesc(pkg, 3, description, message), 0);
    EXPECT_EQ(description, reactor->GetReactionDesc(3));
}

TEST_F(ReactorMethods, ReactingNormalisesTheReactorAmountsAndRefusesNothingLeft)
{
    // The amounts add up to 2.0, which is reported as the total. Divided by it they become the
    // composition 0.5, 0.25, 0.25.
    reactor->amounts = {1.0, 0.5, 0.5};
    double total = 0.0;
    ASSERT_EQ(tov::TovReactObject(pkg, obj, &total, 0.0, message), 0) << message;
    EXPECT_DOUBLE_EQ(total, 2.0);
    std::vector<double> values;
    FlashPhase* object = nullptr;
    TovThermoContainer* container = nullptr;
    ASSERT_EQ(Api().GetContainer(pkg, container, message), 0);
    // The pointer is kept so that the same object can be looked at again after the refused
    // reaction below.
    object = container->GetObject(obj);
    EXPECT_EQ(object->Composition(), (std::vector<double>{0.5, 0.25, 0.25}));
    EXPECT_DOUBLE_EQ(object->Temperature(), 300.0);

    // A sum of zero cannot be normalised. The call fails before it touches either the total, which
    // keeps its -1, or the object.
    reactor->amounts = {0.0, 0.0, 0.0};
    total = -1.0;
    EXPECT_EQ(tov::TovReactObject(pkg, obj, &total, 0.0, message), TOV_E_FAIL);
    EXPECT_EQ(total, -1.0);
    EXPECT_EQ(object->Composition(), (std::vector<double>{0.5, 0.25, 0.25})) << "unchanged";
}

TEST_F(ReactorMethods, ReactiveFlashReportsItsMolesAfterReaction)
{
    // 0.3 + 0.3 + 0.1 = 0.7, so the reaction loses moles against a feed whose fractions add up to
    // 1.
    reactor->amounts = {0.3, 0.3, 0.1};
    long vapour = -1, liquid = -1;
    ASSERT_EQ(tov::TovRegisterObject(pkg, "Vapour", &vapour, message), 0);
    ASSERT_EQ(tov::TovRegisterObject(pkg, "Liquid", &liquid, message), 0);
    const std::vector<long> phases{vapour, liquid};
    std::vector<double> fractions;
    double total = -1.0;
    const long code = tov::TovEquilibriumObjectRxnFlash(pkg, 0, 10, 1, 0, 0, obj, phases, 0.0, fractions, &total,
                                                        message);
    // Positive codes are accepted, as they report a result with remarks. Only a negative code is a
    // failure.
    ASSERT_GE(code, 0) << message;
    EXPECT_NEAR(total, 0.7, 1e-9) << "the reactor's amounts per mole of feed";
}

TEST_F(ReactorMethods, FlexRulesRoundTheirMethodNumber)
{
    // 2.6 becomes 3 but 2.5 becomes 2, so a half is not rounded up. Adding 0.5 and cutting would
    // give 3 for both.
    for (const auto& [parameter, mode] : {std::pair{2.6, 3}, std::pair{2.5, 2}}) {
        long rule = MixedProp::kTCondFlexMixing;
        double p = parameter;
        ASSERT_EQ(tov::PhaseBlendRule(pkg, 20, &rule, 1, &p, message), 0) << message;
        // The cast checks the type as well: it gives null if another kind of rule was stored for
        // this property.
        const auto* flex = dynamic_cast<const TCondFlexMixing*>(package->GetPhaseBlendOverride(20));
        ASSERT_NE(flex, nullptr);
        EXPECT_EQ(flex->Mode(), mode) << parameter;
    }
    long rule = MixedProp::kPowerMixing;
    double factor = 2.0;
    ASSERT_EQ(tov::PhaseBlendRule(pkg, 21, &rule, 1, &factor, message), 0) << message;
    // With -1 and no parameters the call is a query. It leaves the rule in place and writes its
    // number over the -1.
    rule = -1;
    ASSERT_EQ(tov::PhaseBlendRule(pkg, 21, &rule, 0, nullptr, message), 0) << message;
    EXPECT_EQ(rule, MixedProp::kPowerMixing);
}

}  // namespace
