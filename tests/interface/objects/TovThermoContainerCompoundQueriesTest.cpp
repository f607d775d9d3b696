// Compound queries, general compounds and clone lists of the thermo container.
#include <gtest/gtest.h>

#include <algorithm>

#include "compounds/TOVPureComponent.h"
#include "properties/framework/FlashPhase.h"
#include "interface/ThermoContainerTestSupport.h"
#include "tovpkg.h"

namespace {

using tctest::ContainerTest;

TEST_F(ContainerTest, CompoundPropertyTypesEachRequestedField)
{
    CompoundPropertyValue values[4];
    // The braced remark takes no slot, so three words fill the first three of the four values. The
    // unknown field marks only its own entry and the call still returns 0.
    EXPECT_EQ(container.CompoundProperty(values, 4, "Methane", "Name {a remark} MolecularWeight NoSuchField",
                                         message),
              0);
    // The type tells which member holds the result: 0 for text, 2 for real, and -1 for a field
    // that was not found.
    EXPECT_EQ(values[0].type, 0);
    EXPECT_EQ(values[0].text, "Methane");
    EXPECT_EQ(values[1].type, 2);
    EXPECT_NEAR(values[1].real, 16.04246, 1e-9);
    EXPECT_EQ(values[2].type, -1);
    EXPECT_EQ(values[3].type, -12321);  // past the words: untouched

    // The CAS number finds the record as well.
    CompoundPropertyValue byCas;
    container.CompoundProperty(&byCas, 1, "74-82-8", "Name", message);
    EXPECT_EQ(byCas.text, "Methane");
}

TEST_F(ContainerTest, AGeneralCompoundGrowsEveryRegisteredObject)
{
    Add({"Methane"});
    // The object is registered while the package has one compound, so the count of 2 checked later
    // shows that the add reached it.
    const long object = Register();
    CompoundCreationSpec spec;
    spec.textPairs = {{"Name", "Hypo"}};
    // The unknown property name does not stop the add, which still returns 0.
    spec.doublePairs = {{"MolecularWeight", 90.0}, {"CriticalTemperature", 520.0}, {"NoSuchProperty", 1.0}};
    ASSERT_EQ(container.AddGeneralCompound(spec, message), 0) << message;
    EXPECT_EQ(message, "OK");
    EXPECT_EQ(CompoundName(1), "Hypo");
    EXPECT_EQ(container.GetObject(object)->CompoundCount(), 2);

    // Changing the package name is enough to trigger the refusal. The same spec was accepted just
    // before, and the count stays at 2 afterwards.
    Package().SetPropertyPackageName(TovThermoContainer::kRefPropPackageName);
    EXPECT_EQ(container.AddGeneralCompound(spec, message), TOV_E_FAIL);
    EXPECT_EQ(message, "Hypothetical compounds and oils not allowed in KYRRefProp");
    EXPECT_EQ(container.CompoundCount(), 2);
}

// Compares with exact equality, so a value must pass through the lists unchanged. It is satisfied
// by one matching pair and does not notice a second entry of the same name.
bool Holds(const CompoundCreationSpec& spec, const std::string& name, double value)
{
    return std::any_of(spec.doublePairs.begin(), spec.doublePairs.end(),
                       [&](const auto& pair) { return pair.first == name && pair.second == value; });
}

TEST_F(ContainerTest, CloneListsKeepTheCallersEntriesAndAddTheSources)
{
    CompoundCreationSpec spec;
    spec.doublePairs = {{"CriticalTemperature", 250.0}};
    ASSERT_EQ(container.CloneGeneralCompound("Methane", spec, message), 0) << message;
    EXPECT_TRUE(Holds(spec, "CriticalTemperature", 250.0));
    // Counts the entries because Holds would also pass if the source's own critical temperature
    // had been appended beside the caller's 250.0.
    EXPECT_EQ(std::count_if(spec.doublePairs.begin(), spec.doublePairs.end(),
                            [](const auto& pair) { return pair.first == "CriticalTemperature"; }),
              1);
    EXPECT_TRUE(Holds(spec, "MolecularWeight", 16.04246));
    const auto name = std::find_if(spec.textPairs.begin(), spec.textPairs.end(),
                                   [](const auto& pair) { return pair.first == "Name"; });
    ASSERT_NE(name, spec.textPairs.end());
    // The caller gave no name, so the clone takes the source's name with a star appended.
    EXPECT_EQ(name->second, "Methane*");

    // A general compound of the package is cloned from the lists it was made from.
    ASSERT_EQ(container.AddGeneralCompound(spec, message), 0) << message;
    CompoundCreationSpec again;
    ASSERT_EQ(container.CloneGeneralCompound("Methane*", again, message), 0) << message;
    // The list passed in was empty, so 250.0 has to come from the compound added above.
    EXPECT_TRUE(Holds(again, "CriticalTemperature", 250.0));

    // A clone whose name the package holds already leaves the caller's lists.
    CompoundCreationSpec empty;
    // Depends on the add above: cloning "Methane" would again produce "Methane*", which the
    // package now holds. The refusal comes with the lists still empty, so no partly filled spec
    // reaches the caller.
    EXPECT_EQ(container.CloneGeneralCompound("Methane", empty, message), TOV_E_FAIL);
    EXPECT_EQ(message, "Cannot add compound.  Compound with name 'Methane*' already exists in property package.");
    EXPECT_TRUE(empty.textPairs.empty() && empty.longPairs.empty() && empty.doublePairs.empty());
}

}  // namespace
