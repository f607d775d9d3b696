/*
 * Checks how a property package passes a text message to its properties and counts the
 * acceptances, and how it answers an export request itself. The fixture holds three properties, of
 * which one declines, one throws and one accepts, plus two compounds. A message therefore counts 1
 * from the accepting property, and 2 when the package also carries out the export and posts its
 * name and text as a result.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "properties/framework/PackageTestSupport.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Accepts every message and remembers what it was sent.
class AcceptingProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Returning 1 marks the message as accepted. The three parts are stored joined, so one
    // comparison covers sender, target and text.
    int CustomCommand(const std::string& sender, const std::string& target, const std::string& text) override
    {
        received.push_back(sender + "|" + target + "|" + text);
        return 1;
    }
    std::vector<std::string> received;
};

class ThrowingProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    int CustomCommand(const std::string&, const std::string&, const std::string&) override
    {
        // The package must catch this and go on to the next property, or the accepting one would
        // never be asked.
        throw std::runtime_error("model failed");
    }
};

class PackageMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A rejecting base property and a throwing one before the accepting
        // one: neither may hide its answer.
        package.AppendProperty(new TOVProperty(&package, "Silent"));
        package.AppendProperty(new ThrowingProperty(&package, "Throwing"));
        package.AppendProperty(accepting);
        package.SetCompoundMapping(tovtest::MakeMapping());
        tovtest::AddCompound(package, {"Methane", "74-82-8", "AA", 16.0});
        tovtest::AddCompound(package, {"Ethane", "74-84-0", "AA", 30.0});
    }

    TOVPropertyPackage package;
    // Declared after the package because its initializer takes the package's address, and members
    // are built in declaration order.
    AcceptingProperty* accepting = new AcceptingProperty(&package, "Accepting");
};

TEST_F(PackageMessages, ExportRequestCountsOnlyForTheKyrPackageTargetAndAKnownCompound)
{
    struct Case {
        const char* sender;
        const char* target;
        const char* text;
        int count;
    };
    // Case and extra spaces do not matter, but the command word must match whole and the index
    // must name compound 0 or 1. For example, exportcompounds 0 fails on the word and
    // exportcompound 2 on the index, so both count 1.
    const Case cases[] = {
        {"USER", "KYRPROPPKG", "exportcompound 0", 2},
        {"user", "kyrproppkg", "exportcompound 1", 2},
        {"User", "KyrPropPkg", "ExportCompound 1", 2},
        {"user", "kyrproppkg", "  exportcompound   0  ", 2},
        {"user", "kyrproppkg", "exportcompound", 1},
        {"USER", "KYRPROPPKG", "exportcompound x", 1},
        {"user", "kyrproppkg", "exportcompound 2", 1},   // no third compound
        {"user", "kyrproppkg", "exportcompound -1", 1},
        {"user", "kyrproppkg", "exportcompounds 0", 1},
        {"user", "kyrproppkg", "", 1},
        {"users", "kyrproppkg", "exportcompound 0", 1},
        {"host", "kyrproppkg", "exportcompound 0", 1},
        {"user", "kyrthermo", "exportcompound 0", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.sender) + " " + k.target + " '" + k.text + "'");
        package.SetExtraOutputText("", "");
        EXPECT_EQ(package.SendKyrMessage(k.sender, k.target, k.text), k.count);
        // The properties receive the message exactly as sent, with its original case and spacing,
        // even where the package itself matches loosely.
        EXPECT_EQ(accepting->received.back(), std::string(k.sender) + "|" + k.target + "|" + k.text);
        EXPECT_EQ(package.GetPostedResultName(), k.count == 2 ? "exportcompound" : "");
    }
}

TEST_F(PackageMessages, ExportTextIsTheCompoundWithItsPairs)
{
    ASSERT_EQ(package.SendKyrMessage("user", "kyrproppkg", "exportcompound 1"), 2);
    std::ostringstream expected;
    package.ExportCompoundWithPairs(1, expected);
    ASSERT_FALSE(expected.str().empty());
    EXPECT_EQ(package.GetPostedResultText(), expected.str());
    EXPECT_NE(package.GetPostedResultText().find("Ethane"), std::string::npos);
}

TEST(PackageMessagesEmpty, PackageWithoutPropertiesOrCompounds)
{
    TOVPropertyPackage package;
    EXPECT_EQ(package.SendKyrMessage("kyrthermo", "kyrthermo", "ioncomposition"), 0);
    // A well-formed request still counts 0, as there is neither a property to accept it nor a
    // compound 0 to export.
    EXPECT_EQ(package.SendKyrMessage("user", "kyrproppkg", "exportcompound 0"), 0);
}

}  // namespace
