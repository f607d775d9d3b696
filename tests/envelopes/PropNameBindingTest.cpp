// Compound key bindings resolved against a real package's CAS numbers.
#include "envelopes/PropNameBinding.h"

#include <gtest/gtest.h>

#include <memory>

#include "EnvelopeTestSupport.h"

namespace {

constexpr const char* kCO2 = "124-38-9";
constexpr const char* kN2 = "7727-37-9";
constexpr const char* kMethane = "74-82-8";

TEST(PropNameBinding, ResolvesKeysToCompoundIndices)
{
    ResetFlashOptionsForTesting();
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Methane", "Carbon Dioxide", "Nitrogen", "Methane"});
    ASSERT_TRUE(sys.ok);
    std::vector<PropNameBinding> records{PropNameBinding(kCO2), PropNameBinding("0-00-0"), PropNameBinding(kN2),
                                         PropNameBinding(kCO2), PropNameBinding(kMethane)};
    records[1].SetIndex(7);  // a stale value the reset clears
    std::vector<int> positions;
    ResolvePropNameBindings(records, sys.package, true, &positions);
    EXPECT_EQ(records[0].Index(), 1);
    EXPECT_EQ(records[1].Index(), PropNameBinding::kNotFound);  // no compound carries it
    EXPECT_EQ(records[2].Index(), 2);
    EXPECT_EQ(records[3].Index(), PropNameBinding::kNotFound);  // repeated record: only the first is filled
    EXPECT_EQ(records[4].Index(), 3);                           // key carried twice: the later compound wins
    EXPECT_EQ(positions, (std::vector<int>{4, 0, 2, 4}));

    // Deleting a compound shifts the others; resolving again follows them.
    sys.package.DeleteCompound(0);
    ResolvePropNameBindings(records, sys.package, true);
    EXPECT_EQ(records[0].Index(), 0);
    EXPECT_EQ(records[2].Index(), 1);
    EXPECT_EQ(records[4].Index(), 2);
}

}  // namespace
