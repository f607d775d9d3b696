/*
 * Tests special parameters on three levels: a single record with its views and display text, the
 * index that groups record numbers by name without regard to case, and the package calls built on
 * both. Adding or deleting through the package rebuilds the index, so an id is a current position
 * and not a lasting handle. The package calls answer with a success or failure code plus a
 * message, and a failed look-up yields -12321 as a number or as text. Most refusal tests fill
 * their buffers with marker values first, to show that nothing was written.
 */
#include "properties/framework/SpecialParameters.h"

#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace special_parameters_test {

// The index groups by name alone, so all other parts of the record stay empty.
tov::Owned<SpecialParameter> Named(const std::string& name)
{
    return tov::MakeOwned(new SpecialParameter(name, std::span<const int>{}, std::span<const double>{},
                                              std::span<const std::string>{}, std::span<const std::string>{},
                                              std::span<const std::string>{}, std::span<const int>{},
                                              std::span<const std::string>{}, std::span<const double>{}));
}

// Copies the ids into a vector so that a test can compare number, order and content in one
// expression.
std::vector<int> Ids(const SpecialParameterIndex& index, const std::string& name)
{
    const auto ids = index.GetIds(name);
    return {ids.begin(), ids.end()};
}

// An amine-style record with every part filled.
struct FullRecord {
    // The part lengths are 3 compounds, 2 values, 2 texts, 1 integer and 2 reals. The length tests
    // further down rely on these counts, so a change here must be carried over to them.
    std::vector<int> compounds{3, 5, 8};
    std::vector<double> values{0.1, 2.0};
    std::vector<std::string> keys{"Type", "Name1"};
    std::vector<std::string> texts{"Binary", "MDEA"};
    std::vector<std::string> intNames{"Symmetric"};
    std::vector<int> ints{1};
    std::vector<std::string> realNames{"Alpha", "Tref"};
    std::vector<double> reals{0.3, 298.15};

    SpecialParameter Make(const std::string& name = "Amine_NRTL") const
    {
        return SpecialParameter(name, compounds, values, keys, texts, intNames, ints, realNames, reals);
    }
};

TEST(SpecialParametersRecord, KeepsEveryPartInItsOwnView)
{
    const FullRecord in;
    const SpecialParameter p = in.Make();
    EXPECT_EQ(p.GetName(), "Amine_NRTL");
    // Each view is copied into a vector before comparing, so a wrong length fails as well as a
    // wrong element.
    EXPECT_EQ(std::vector<int>(p.CompoundIndexes().begin(), p.CompoundIndexes().end()), in.compounds);
    EXPECT_EQ(std::vector<double>(p.Values().begin(), p.Values().end()), in.values);
    EXPECT_EQ(std::vector<std::string>(p.Keys().begin(), p.Keys().end()), in.keys);
    EXPECT_EQ(std::vector<std::string>(p.Texts().begin(), p.Texts().end()), in.texts);
    EXPECT_EQ(std::vector<std::string>(p.IntegerNames().begin(), p.IntegerNames().end()), in.intNames);
    EXPECT_EQ(std::vector<int>(p.Integers().begin(), p.Integers().end()), in.ints);
    EXPECT_EQ(std::vector<std::string>(p.RealNames().begin(), p.RealNames().end()), in.realNames);
    EXPECT_EQ(std::vector<double>(p.Reals().begin(), p.Reals().end()), in.reals);
}

TEST(SpecialParametersRecord, MismatchedPairKeepsTheShorterCount)
{
    // Three keys meet one text, so min(3, 1) = 1 pair is kept. "B" is then as unknown as a key
    // that was never given, while "a" still finds "A".
    const std::vector<std::string> keys{"A", "B", "C"};
    const std::vector<std::string> texts{"x"};
    const SpecialParameter p("P", {}, {}, keys, texts, {}, {}, {}, {});
    EXPECT_EQ(p.KeyedTextCount(), 1);
    EXPECT_EQ(p.GetTextValue("B"), "-12321");
    EXPECT_EQ(p.GetTextValue("a"), "x");
}

TEST(SpecialParametersRecord, KeyLookUpsIgnoreCaseAndReportMissingKeys)
{
    // The temporary FullRecord is gone after this statement, so the look-ups below work only
    // because the record holds copies of its parts.
    const SpecialParameter p = FullRecord().Make();
    // An absent key answers with the text "-12321" and not with an empty string; the empty key
    // matches nothing either.
    struct Case {
        const char* key;
        const char* text;
    } textCases[] = {{"Type", "Binary"}, {"TYPE", "Binary"}, {"name1", "MDEA"}, {"Name2", "-12321"}, {"", "-12321"}};
    for (const auto& c : textCases) EXPECT_EQ(p.GetTextValue(c.key), c.text) << c.key;
    EXPECT_EQ(p.GetIntValue("symmetric"), 1);
    EXPECT_EQ(p.GetIntValue("Type"), -12321);  // a text key is not an integer name
}

// The display text by record, section mask and precision: an odd mask shows
// the name, indexes and values, its higher bits the other sections; an even
// mask shows nothing; a precision below 1 gives 14 decimals in 21 characters.
TEST(SpecialParametersRecord, DisplayBySectionMaskAndPrecision)
{
    const std::vector<int> compounds{3, 5, 8};
    const std::vector<double> values{0.1, 2.0};
    const std::vector<double> one{0.1};
    // This record has no keyed parts, so even mask 63 prints only its name, indexes and values.
    const SpecialParameter amine("Amine_NRTL", compounds, values, {}, {}, {}, {}, {}, {});
    const SpecialParameter full = FullRecord().Make("N");
    const SpecialParameter q("Q", {}, one, {}, {}, {}, {}, {}, {});
    // Precision counts significant digits, and a number fills precision + 6 characters. Precision
    // 3 gives 9, so 1.00E-01 gets one blank in front besides the separator; precision 1 gives 7,
    // so 1E-01 gets two and 298.15 rounds to 3E+02. Precision 15 gives 21 and matches the form
    // used below 1. Mask 0 stands apart from the other even masks and prints every section, and -5
    // prints as an odd mask does. An empty index list leaves two blanks after CompoundIndex.
    const struct {
        const SpecialParameter& record;
        int mask;
        int precision;
        std::string expected;
    } cases[] = {
        {amine, 63, 3, "ParameterName Amine_NRTL CompoundIndex 3 5 8 ParameterValues  1.00E-01  2.00E+00"},
        {full, 0, 1,
         "ParameterName N CompoundIndex 3 5 8 ParameterValues   1E-01   2E+00 Type Binary Name1 MDEA "
         "Symmetric 1 Alpha   3E-01 Tref   3E+02"},
        {q, -5, 0, "ParameterName Q CompoundIndex  ParameterValues  1.00000000000000E-01"},
        {q, 1, 15, q.DisplayString(1, 0)},
        {full, 2, 3, ""},
        {full, 62, 3, ""},
        {full, 3, 3, full.DisplayString(63, 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.record.DisplayString(c.mask, c.precision), c.expected) << c.mask << " " << c.precision;
}

TEST(SpecialParametersRecord, DisplayIgnoresTheHostLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale changes.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore. The
    // German locale is chosen for its decimal comma, which would turn 1.00E-01 into 1,00E-01.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale installed";
    const std::vector<double> values{0.1};
    const SpecialParameter p("L", {}, values, {}, {}, {}, {}, {}, {});
    const std::string text = p.DisplayString(1, 3);
    // The locale belongs to the whole process, so it is put back before the check and later tests
    // run with the former one.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "ParameterName L CompoundIndex  ParameterValues  1.00E-01");
}

TEST(SpecialParametersIndex, NamesDifferingInCaseShareOneEntry)
{
    std::vector<tov::Owned<SpecialParameter>> records;
    records.push_back(Named("Amine_NRTL"));
    records.push_back(Named("Other"));
    records.push_back(Named("AMINE_nrtl"));
    SpecialParameterIndex index;
    index.Rebuild(records);

    EXPECT_EQ(index.GetParameterCount(), 3);
    ASSERT_EQ(index.GetNameCount(), 2);
    EXPECT_EQ(index.GetName(0), "Amine_NRTL");  // spelling of the first appearance
    EXPECT_EQ(index.GetName(1), "Other");
    // A name number past the end gives an empty string, unlike the -12321 of the numeric look-ups.
    EXPECT_EQ(index.GetName(2), "");
    EXPECT_EQ(Ids(index, "amine_nrtl"), (std::vector<int>{0, 2}));
    EXPECT_EQ(Ids(index, "AMINE_NRTL"), (std::vector<int>{0, 2}));
    EXPECT_EQ(Ids(index, "Other"), (std::vector<int>{1}));
    EXPECT_TRUE(index.GetIds("Absent").empty());
    // Maps a record number back to its name number: record 2 is spelled AMINE_nrtl but belongs to
    // name 0.
    EXPECT_EQ(index.GetNameNumber(2), 0);
    EXPECT_EQ(index.GetNameNumber(3), -12321);
    EXPECT_EQ(index.GetNameNumber(-1), -12321);

    // One range comes back per requested name, in the order asked for. An unknown name keeps its
    // place with an empty range, so results can be matched to requests by position.
    const std::vector<std::string> names{"other", "none", "Amine_NRTL"};
    const auto ranges = index.GetValueRanges(names);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].size(), 1u);
    EXPECT_TRUE(ranges[1].empty());
    EXPECT_EQ(ranges[2].size(), 2u);
}

TEST(SpecialParametersIndex, RebuildForgetsOldNamesAndRaisesTheCounter)
{
    SpecialParameterIndex index;
    EXPECT_EQ(index.GetChangeCounter(), 0);
    std::vector<tov::Owned<SpecialParameter>> records;
    // Forty records over 17 names: N3 occurs at 3, 3 + 17 = 20 and 20 + 17 = 37, and the next
    // would be 54, past the end.
    for (int i = 0; i < 40; ++i) records.push_back(Named("N" + std::to_string(i % 17)));
    index.Rebuild(records);
    EXPECT_EQ(index.GetChangeCounter(), 1);
    EXPECT_EQ(index.GetNameCount(), 17);
    EXPECT_EQ(Ids(index, "n3"), (std::vector<int>{3, 20, 37}));

    // The second list is far shorter, so any name or id left from the first would show up in the
    // counts or in the look-up of N3.
    records.clear();
    records.push_back(Named("Only"));
    index.Rebuild(records);
    EXPECT_EQ(index.GetChangeCounter(), 2);
    EXPECT_EQ(index.GetNameCount(), 1);
    EXPECT_EQ(index.GetParameterCount(), 1);
    EXPECT_TRUE(index.GetIds("N3").empty());
    EXPECT_EQ(Ids(index, "only"), (std::vector<int>{0}));

    records.clear();
    // Rebuilding from an empty list is allowed and leaves no names behind.
    index.Rebuild(records);
    EXPECT_EQ(index.GetNameCount(), 0);
    EXPECT_TRUE(index.GetIds("Only").empty());
}

// ---------------------------------------------------------------------------
// Package operations

class StampingPropertySpecialParameters : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Brings the stamps up to the current package state without calculating anything, so a test
    // can see them being reset later.
    void Touch() { RefreshStamps(kDependsOnState); }
};

class SpecialParametersPackageTest : public ::testing::Test {
protected:
    // The local message hides the fixture's member, so adding a record never disturbs the text a
    // test is about to check.
    void Add(const std::string& name, const FullRecord& in = FullRecord())
    {
        std::string message;
        EXPECT_EQ(package.AddSpecialParameter(name, in.compounds, in.values, in.keys, in.texts, in.intNames, in.ints,
                                              in.realNames, in.reals, message),
                  kSpecialParameterSuccess);
        EXPECT_EQ(message, "Special parameter successfully added.");
    }

    // Asks for the count first and then lists with exactly that size, because the list call
    // refuses any other. An absent name gives count 0 and an empty array, which still counts as
    // success.
    std::vector<int> PackageIds(const std::string& name)
    {
        int count = -1;
        std::string message;
        EXPECT_EQ(package.CountSpecialParameterIdsFromName(name, count, message), kSpecialParameterSuccess);
        EXPECT_EQ(message, "Number of special parameter ids retrieved successfully.");
        std::vector<int> ids(static_cast<size_t>(count));
        EXPECT_EQ(package.ListSpecialParameterIdsFromName(name, count, ids.data(), message), kSpecialParameterSuccess);
        return ids;
    }

    TOVPropertyPackage package;
    std::string message;
};

TEST_F(SpecialParametersPackageTest, AddingInvalidatesPropertiesAndIndexesTheName)
{
    auto* property = new StampingPropertySpecialParameters(&package, "Amine");
    package.AppendProperty(property);
    package.SetTemperature(320.0);
    property->Touch();
    // If the stamp already were -12322, the loop after the addition would pass without proving
    // anything.
    ASSERT_NE(property->GetStamp(0), -12322);

    Add("Amine_NRTL");
    EXPECT_EQ(package.GetSpecialParameterCount(), 1);
    // Adding a parameter resets every stamp, so the property cannot take its earlier values for
    // current.
    for (int s = 0; s < TOVProperty::kStampCount; ++s) EXPECT_EQ(property->GetStamp(s), -12322);
    EXPECT_EQ(package.GetTemperatureCounter(), -12321);
    ASSERT_NE(package.GetSpecialParameterIndex(), nullptr);
    EXPECT_EQ(package.GetSpecialParameterIndex()->GetChangeCounter(), 1);
    EXPECT_EQ(package.GetSpecialParameterText(0, "name1"), "MDEA");
    EXPECT_EQ(package.GetSpecialParameterText(0, "Name2"), "-12321");
    // Index 1 lies past the only record and gives the same text as an unknown key, so the caller
    // cannot tell the two cases apart.
    EXPECT_EQ(package.GetSpecialParameterText(1, "Type"), "-12321");
}

TEST_F(SpecialParametersPackageTest, DeletingRenumbersAndRebuilds)
{
    // "A" and "a" share one name, so its ids are 0 and 2. Once record 0 is deleted, "B" moves to 0
    // and "a" to 1.
    Add("A");
    Add("B");
    Add("a");
    EXPECT_EQ(PackageIds("A"), (std::vector<int>{0, 2}));

    EXPECT_EQ(package.DeleteSpecialParameter(0, message), kSpecialParameterSuccess);
    EXPECT_EQ(message, "SpecialParameter was deleted successfully.");
    ASSERT_EQ(package.GetSpecialParameterCount(), 2);
    EXPECT_EQ(package.GetSpecialParameter(0)->GetName(), "B");
    EXPECT_EQ(package.GetSpecialParameter(1)->GetName(), "a");
    EXPECT_EQ(PackageIds("A"), (std::vector<int>{1}));
    EXPECT_EQ(PackageIds("b"), (std::vector<int>{0}));
    // The surviving spelling of the name is the one now seen first.
    std::vector<std::string> names(2);
    EXPECT_EQ(package.ListSpecialParameterNames(names.data(), 2, message), kSpecialParameterSuccess);
    EXPECT_EQ(message, "Short index retrieved successfully.");
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a"}));

    // 2 equals the new count and is therefore the first invalid index.
    for (int bad : {2, -1}) {
        // Without the clear, the second round would pass on the message left by the first.
        message.clear();
        EXPECT_EQ(package.DeleteSpecialParameter(bad, message), kSpecialParameterFailure);
        EXPECT_EQ(message, "ParameterIndex was out-of-bounds.");
    }
    EXPECT_EQ(package.GetSpecialParameterCount(), 2);
}

TEST_F(SpecialParametersPackageTest, CheckCopiesOnlyWhenAllLengthsMatch)
{
    Add("Amine_NRTL");
    struct Lengths {
        // The right lengths are 3, 2, 2, 1, 2, and each row is wrong in exactly one of them. This
        // shows that every length is checked by itself.
        int compounds, values, texts, ints, reals;
    } mismatches[] = {{2, 2, 2, 1, 2}, {3, 3, 2, 1, 2}, {3, 2, 1, 1, 2}, {3, 2, 2, 0, 2}, {3, 2, 2, 1, 3}};
    for (const auto& l : mismatches) {
        std::string name = "untouched";
        // The arrays have eight places, more than any length passed, and carry marker values. A
        // copy begun before all lengths were checked would overwrite some of them.
        std::vector<int> compounds(8, -7);
        std::vector<double> values(8, -7.0);
        std::vector<std::string> keys(8, "-"), texts(8, "-"), intNames(8, "-"), realNames(8, "-");
        std::vector<int> ints(8, -7);
        std::vector<double> reals(8, -7.0);
        EXPECT_EQ(package.CheckSpecialParameter(0, name, l.compounds, compounds.data(), l.values, values.data(), l.texts,
                                                keys.data(), texts.data(), l.ints, intNames.data(), ints.data(),
                                                l.reals, realNames.data(), reals.data(), message),
                  kSpecialParameterFailure);
        EXPECT_EQ(message, "Special parameter could not be retrieved successfully.");
        EXPECT_EQ(name, "untouched");
        EXPECT_EQ(compounds, std::vector<int>(8, -7));
        EXPECT_EQ(keys, std::vector<std::string>(8, "-"));
        EXPECT_EQ(reals, std::vector<double>(8, -7.0));
    }

    // Matching lengths: the given arrays are filled, a null one is skipped.
    std::string name;
    std::vector<int> compounds(3);
    std::vector<std::string> keys(2), texts(2), realNames(2);
    std::vector<double> reals(2);
    // The values, integer names and integers are passed as null with their correct lengths: a null
    // array still needs the right length to pass.
    EXPECT_EQ(package.CheckSpecialParameter(0, name, 3, compounds.data(), 2, nullptr, 2, keys.data(), texts.data(), 1,
                                            nullptr, nullptr, 2, realNames.data(), reals.data(), message),
              kSpecialParameterSuccess);
    EXPECT_EQ(message, "Special parameter retrieved successfully.");
    EXPECT_EQ(name, "Amine_NRTL");
    EXPECT_EQ(compounds, (std::vector<int>{3, 5, 8}));
    EXPECT_EQ(texts, (std::vector<std::string>{"Binary", "MDEA"}));
    EXPECT_EQ(realNames, (std::vector<std::string>{"Alpha", "Tref"}));
    EXPECT_EQ(reals, (std::vector<double>{0.3, 298.15}));

    // The lengths are right here, so only the record index can cause the failure.
    EXPECT_EQ(package.CheckSpecialParameter(1, name, 3, compounds.data(), 2, nullptr, 2, nullptr, nullptr, 1, nullptr,
                                            nullptr, 2, nullptr, nullptr, message),
              kSpecialParameterFailure);
    EXPECT_EQ(message, "ParameterIndex was out-of-bounds.");
}

TEST_F(SpecialParametersPackageTest, LengthsAndDisplayRefuseOutOfRangeIndexes)
{
    Add("P");
    int c = -1, v = -1, t = -1, i = -1, r = -1;
    EXPECT_EQ(package.GetSpecialParameterLengths(0, c, v, t, i, r, message), kSpecialParameterSuccess);
    EXPECT_EQ(message, "Retrieved special parameter lengths successfully.");
    EXPECT_EQ((std::vector<int>{c, v, t, i, r}), (std::vector<int>{3, 2, 2, 1, 2}));
    EXPECT_EQ(package.GetSpecialParameterLengths(1, c, v, t, i, r, message), kSpecialParameterFailure);
    EXPECT_EQ(message, "ParameterIndex was out-of-bounds.");
    // A failed call sets all five lengths to 0, so the caller does not keep the counts of the
    // record asked for before.
    EXPECT_EQ((std::vector<int>{c, v, t, i, r}), (std::vector<int>(5, 0)));

    std::string text;
    // An even mask selects nothing, which is still a success with an empty text.
    EXPECT_EQ(package.SpecialParameterDisplayString(0, 2, 3, text, message), kSpecialParameterSuccess);
    EXPECT_EQ(text, "");
    EXPECT_EQ(message, "Special parameter retrieved successfully.");
    EXPECT_EQ(package.SpecialParameterDisplayString(0, 1, 3, text, message), kSpecialParameterSuccess);
    // rfind with position 0 can match only at the start, so this checks the beginning of the text
    // and leaves the rest open.
    EXPECT_EQ(text.rfind("ParameterName P CompoundIndex 3 5 8 ParameterValues  1.00E-01  2.00E+00", 0), 0u);
    EXPECT_EQ(package.SpecialParameterDisplayString(-1, 1, 3, text, message), kSpecialParameterFailure);
    // On failure the text itself is replaced, so the output of the previous call does not linger.
    EXPECT_EQ(text, "-12321");
    EXPECT_EQ(message, "ParameterIndex was out-of-bounds.");
}

TEST_F(SpecialParametersPackageTest, ListSizesMustMatch)
{
    std::vector<std::string> names(4, "keep");
    // No parameters yet: only a size of 0 is right.
    EXPECT_EQ(package.ListSpecialParameterNames(names.data(), 0, message), kSpecialParameterSuccess);
    EXPECT_EQ(PackageIds("X"), std::vector<int>{});
    Add("X");
    Add("Y");
    Add("x");
    // X, Y and x make two names, so 2 is the only right size; one less and one more are both
    // refused before any name is written.
    for (int size : {1, 3}) {
        EXPECT_EQ(package.ListSpecialParameterNames(names.data(), size, message), kSpecialParameterFailure);
        EXPECT_EQ(message, "List size in GetListSizeOfSpecialParameterNames was incorrect");
    }
    EXPECT_EQ(names, std::vector<std::string>(4, "keep"));
    // The size is right, so the null list alone causes the refusal.
    EXPECT_EQ(package.ListSpecialParameterNames(nullptr, 2, message), kSpecialParameterFailure);

    // Records 0 and 2 carry the name X, so here too only size 2 is accepted.
    std::vector<int> ids(4, -7);
    for (int size : {1, 3}) {
        EXPECT_EQ(package.ListSpecialParameterIdsFromName("X", size, ids.data(), message), kSpecialParameterFailure);
        EXPECT_EQ(message, "List size in GetListSpecialParameterIdsFromName was incorrect");
    }
    EXPECT_EQ(ids, std::vector<int>(4, -7));
    EXPECT_EQ(package.ListSpecialParameterIdsFromName("X", 2, ids.data(), message), kSpecialParameterSuccess);
    EXPECT_EQ(message, "Special parameter ids retrieved successfully.");
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(package.ListSpecialParameterIdsFromName("X", 2, nullptr, message), kSpecialParameterFailure);
}

}  // namespace special_parameters_test
