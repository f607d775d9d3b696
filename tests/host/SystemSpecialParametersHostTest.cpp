// Special parameters of a package through the C exports only: adding,
// the two-call reading and list protocols, display texts and deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Caller-owned text buffers.
struct TextsSystemSpecialParametersHost {
    // Each buffer gets four characters more than the length told to the library, and all start as
    // '#'. With length 11 the buffer has 15 characters, and indices 11 to 14 must still be '#'
    // after a call that respects its length.
    TextsSystemSpecialParametersHost(size_t n, long length) : storage(n, std::vector<char>(static_cast<size_t>(length) + 4, '#'))
    {
        // The pointers lead into the inner vectors, so storage must not be resized after this
        // loop. A copy of the struct would still point into the buffers of its source.
        for (auto& s : storage) pointers.push_back(s.data());
    }
    // Reads up to the first zero character, so the library must have written a terminated text
    // into buffer i first; the '#' fill contains no zero.
    std::string operator[](size_t i) const { return pointers[i]; }
    std::vector<std::vector<char>> storage;
    // The char** form the exports take for a list of texts.
    std::vector<char*> pointers;
};

// The add helpers return the library's code without checking it, so a test can also use them where
// a refusal is expected. Count and NameAt read the package back and check their own calls. All of
// them work on the package handle of the base class.
class HostSpecialParameters : public hosttest::PackageSession {
protected:
    // Adds a record that has a name and nothing else: one zero serves as all five counts, and
    // every array is null.
    long AddBare(const char* name)
    {
        // Starting code at -1 keeps a call that leaves it untouched from passing as success.
        long zero = 0, code = -1;
        TovAddSpecialParameter(&pkg, name, &zero, nullptr, &zero, nullptr, &zero, nullptr, nullptr, &zero, nullptr,
                               nullptr, &zero, nullptr, nullptr, &code);
        return code;
    }

    // Two indices, three values, one text pair, one named integer, two named reals.
    long AddFull(const char* name)
    {
        const long indices[] = {0, 2};
        const double values[] = {1.5, -2.25, 1e-3};
        // These are writable arrays because the export takes char*, to which a string literal does
        // not convert. The lengths matter to the reading test: "LongerName" with 10 characters is
        // the longest of the key and the names, and "Extended" has 8.
        char key[] = "Model", text[] = "Extended", intName[] = "Order", realA[] = "Alpha", realB[] = "LongerName";
        char* keys[] = {key};
        char* texts[] = {text};
        char* intNames[] = {intName};
        const long ints[] = {4};
        char* realNames[] = {realA, realB};
        const double reals[] = {0.5, 7.0};
        // The export sees bare pointers, so each count must equal the size of its array above. The
        // reading tests expect the same 2, 3, 1, 1, 2 in this order.
        long nIndex = 2, nValue = 3, nPair = 1, nInt = 1, nReal = 2, code = -1;
        TovAddSpecialParameter(&pkg, name, &nIndex, indices, &nValue, values, &nPair, keys, texts, &nInt, intNames,
                               ints, &nReal, realNames, reals, &code);
        return code;
    }

    // Reads the number of records from the library each time, so it shows whether an add or a
    // delete really took effect.
    long Count()
    {
        long count = -1, code = -1;
        TovGetNumberOfSpecialParameters(&pkg, &count, &code);
        EXPECT_EQ(code, 0) << Message();
        return count;
    }

    // Reads a name with the two calls: a null name buffer asks for the length, then a buffer of
    // that length plus one is filled. The other arrays stay null in both calls, which fits the
    // records added by AddBare, whose counts are all zero.
    std::string NameAt(long index)
    {
        long nameLength = -1, code = -1;
        long counts[5] = {-1, -1, -1, -1, -1};
        TovCheckSpecialParameter(&pkg, &index, nullptr, &nameLength, &counts[0], nullptr, &counts[1], nullptr,
                                 nullptr, nullptr, &counts[2], nullptr, nullptr, &counts[3], nullptr, nullptr,
                                 &counts[4], nullptr, nullptr, &code);
        EXPECT_EQ(code, 0) << Message();
        std::vector<char> name(static_cast<size_t>(nameLength) + 1, '#');
        // The reported length leaves out the terminating zero, while the length passed in is the
        // size of the buffer: "Empty" is reported as 5 and needs 6.
        long length = nameLength + 1;
        TovCheckSpecialParameter(&pkg, &index, name.data(), &length, &counts[0], nullptr, &counts[1], nullptr,
                                 nullptr, nullptr, &counts[2], nullptr, nullptr, &counts[3], nullptr, nullptr,
                                 &counts[4], nullptr, nullptr, &code);
        EXPECT_EQ(code, 0) << Message();
        return name.data();
    }
};

TEST_F(HostSpecialParameters, RecordWithAllCountsZeroHoldsOnlyItsName)
{
    // Success sets a message too, so the text checked next belongs to this add.
    ASSERT_EQ(AddBare("Empty"), 0) << Message();
    EXPECT_EQ(Message(), "Special parameter successfully added.");
    EXPECT_EQ(Count(), 1);
    // All outputs start at -1, so the zeros expected below must have been written by the call.
    long index = 0, nameLength = -1, textLength = -1, valueTextLength = -1, code = -1;
    long counts[5] = {-1, -1, -1, -1, -1};
    TovCheckSpecialParameter(&pkg, &index, nullptr, &nameLength, &counts[0], nullptr, &counts[1], nullptr, &textLength,
                             &valueTextLength, &counts[2], nullptr, nullptr, &counts[3], nullptr, nullptr, &counts[4],
                             nullptr, nullptr, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(nameLength, 5);
    for (long c : counts) EXPECT_EQ(c, 0);
    EXPECT_EQ(textLength, 0);
    EXPECT_EQ(valueTextLength, 0);
    EXPECT_EQ(NameAt(0), "Empty");
}

// The filling call with a name buffer shorter than the name cuts it and
// says so; the length the counting call gives holds it whole.
TEST_F(HostSpecialParameters, ACutNameGivesTheCutCode)
{
    ASSERT_EQ(AddBare("Empty"), 0) << Message();
    long index = 0, code = -1;
    // In the filling call the counts are inputs that must match the record, and a bare record has
    // zero of everything.
    long counts[5] = {0, 0, 0, 0, 0};
    // "Empty" needs 6 characters with its terminating zero. Size 3 leaves room for "Em" and the
    // zero, so the name is cut; size 6 holds it exactly and must give code 0.
    for (const long size : {3L, 6L}) {
        std::vector<char> name(16, '#');
        // The length goes in by address, so each round hands over a fresh copy.
        long length = size;
        TovCheckSpecialParameter(&pkg, &index, name.data(), &length, &counts[0], nullptr, &counts[1], nullptr,
                                 nullptr, nullptr, &counts[2], nullptr, nullptr, &counts[3], nullptr, nullptr,
                                 &counts[4], nullptr, nullptr, &code);
        EXPECT_EQ(code, size < 6 ? TOV_S_TEXT_CUT : 0) << size << ": " << Message();
        EXPECT_EQ(std::string(name.data()), std::string("Empty").substr(0, static_cast<size_t>(size - 1)));
    }
}

// Reads a record with something in all five lists: the first call gives counts and text lengths,
// the second fills arrays of just those sizes. The values checked are mostly the last of their
// lists, so a list filled only in part would show.
TEST_F(HostSpecialParameters, FullRecordComesBackThroughTheTwoCalls)
{
    ASSERT_EQ(AddFull("Full"), 0) << Message();
    long index = 0, nameLength = 0, textLength = 0, valueTextLength = 0, code = -1;
    long counts[5] = {};
    TovCheckSpecialParameter(&pkg, &index, nullptr, &nameLength, &counts[0], nullptr, &counts[1], nullptr, &textLength,
                             &valueTextLength, &counts[2], nullptr, nullptr, &counts[3], nullptr, nullptr, &counts[4],
                             nullptr, nullptr, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(counts[4], 2);
    // One length covers the pair key, the integer name and both real names: the longest of 5, 5, 5
    // and 10.
    EXPECT_EQ(textLength, 10);      // "LongerName"
    EXPECT_EQ(valueTextLength, 8);  // "Extended"

    // The counting call leaves out the terminating zero. After these steps the lengths are buffer
    // sizes: 5 for the name, 11 for keys and names, 9 for the text values.
    ++nameLength;
    ++textLength;
    ++valueTextLength;
    std::vector<char> name(static_cast<size_t>(nameLength));
    long indices[2] = {}, ints[1] = {};
    double values[3] = {}, reals[2] = {};
    // Keys, integer names and real names share textLength, while the text values have a length of
    // their own, just as the call takes them.
    TextsSystemSpecialParametersHost keys(1, textLength), texts(1, valueTextLength), intNames(1, textLength), realNames(2, textLength);
    TovCheckSpecialParameter(&pkg, &index, name.data(), &nameLength, &counts[0], indices, &counts[1], values,
                             &textLength, &valueTextLength, &counts[2], keys.pointers.data(), texts.pointers.data(),
                             &counts[3], intNames.pointers.data(), ints, &counts[4], realNames.pointers.data(), reals,
                             &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_STREQ(name.data(), "Full");
    EXPECT_EQ(indices[1], 2);
    EXPECT_EQ(values[1], -2.25);
    EXPECT_EQ(keys[0], "Model");
    EXPECT_EQ(texts[0], "Extended");
    EXPECT_EQ(intNames[0], "Order");
    EXPECT_EQ(ints[0], 4);
    EXPECT_EQ(realNames[1], "LongerName");
    EXPECT_EQ(reals[1], 7.0);
    // "LongerName" and its zero fill indices 0 to 10 of a buffer declared as 11 long, so index 11
    // is the first guard character and must be untouched.
    EXPECT_EQ(realNames.storage[1][static_cast<size_t>(textLength)], '#');
}

// A count that differs from the record and a count pointer that is null are refused with different
// messages, and in both cases the refusal must come before anything is written.
TEST_F(HostSpecialParameters, FillingCallRefusesMissingOrWrongCounts)
{
    ASSERT_EQ(AddFull("Full"), 0) << Message();
    // Lengths of 16 are enough for all texts of the record, so the counts are the one thing that
    // can be refused.
    long index = 0, nameLength = 16, textLength = 16, valueTextLength = 16, code = 0;
    struct Case {
        int missing;  // count left out, or -1
        int shorter;  // count one too small, or -1
        const char* message;
    };
    // The numbers are positions in the counts array: 0 indices, 1 values, 2 text pairs, 3
    // integers, 4 reals. The case {-1, 1} therefore asks for two values where the record has
    // three, and {4, -1} passes no count for the reals.
    const Case cases[] = {
        {-1, 1, "Array dimensions do not match."},
        {-1, 4, "Array dimensions do not match."},
        {4, -1, "Insufficient array dimensions specified."},
        {0, -1, "Insufficient array dimensions specified."},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case from the true counts of AddFull, so the change made for one case
        // does not carry over to the next.
        long counts[5] = {2, 3, 1, 1, 2};
        if (c.shorter >= 0) --counts[c.shorter];
        long* given[5] = {&counts[0], &counts[1], &counts[2], &counts[3], &counts[4]};
        if (c.missing >= 0) given[c.missing] = nullptr;
        // No value of the record is -7, so a changed element would mean that the call wrote before
        // it refused.
        long indices[2] = {-7, -7};
        double values[3] = {-7, -7, -7};
        std::vector<char> name(16, '#');
        TovCheckSpecialParameter(&pkg, &index, name.data(), &nameLength, given[0], indices, given[1], values,
                                 &textLength, &valueTextLength, given[2], nullptr, nullptr, given[3], nullptr, nullptr,
                                 given[4], nullptr, nullptr, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << c.message;
        EXPECT_EQ(Message(), c.message);
        // The name buffer was long enough, yet it must stay unfilled: the counts are checked
        // before any output, the name included.
        EXPECT_EQ(name[0], '#');
        EXPECT_EQ(indices[0], -7);
        EXPECT_EQ(values[0], -7);
    }
}

// An index is a position and not a lasting id: after a delete the same index stands for another
// record, so a host must read its indices again.
TEST_F(HostSpecialParameters, DeletingMovesTheLaterRecordsUp)
{
    for (const char* name : {"A", "B", "C"}) ASSERT_EQ(AddBare(name), 0);
    long index = 0, code = -1;
    TovDeleteSpecialParameter(&pkg, &index, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(Message(), "SpecialParameter was deleted successfully.");
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(NameAt(0), "B");
    EXPECT_EQ(NameAt(1), "C");

    // Index 2 was valid before the first delete. With two records left the range is 0 to 1, so
    // this is the first index past the end, and the refusal must leave both records in place.
    index = 2;
    TovDeleteSpecialParameter(&pkg, &index, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "ParameterIndex was out-of-bounds.");
    EXPECT_EQ(Count(), 2);

    TovDeleteAllSpecialParameters(&pkg, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Message(), "All special parameters deleted successfully.");
    EXPECT_EQ(Count(), 0);
}

TEST_F(HostSpecialParameters, NamesAndIdsOfANameFollowTheTwoCalls)
{
    long count = -1, length = -1, code = -1;
    // A null array makes this the counting call. A package without special parameters is no error:
    // the count is 0 and the code 0.
    TovListSpecialParameterNames(&pkg, &count, nullptr, &length, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(count, 0);

    // The repeated name gives three records but two distinct names, with "Kappa" at indices 0 and
    // 2.
    for (const char* name : {"Kappa", "Beta", "Kappa"}) ASSERT_EQ(AddBare(name), 0);
    TovListSpecialParameterNames(&pkg, &count, nullptr, &length, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(length, 5);
    ++length;
    TextsSystemSpecialParametersHost names(2, length);
    TovListSpecialParameterNames(&pkg, &count, names.pointers.data(), &length, &code);
    ASSERT_EQ(code, 0) << Message();
    // Names come in the order of their first record, not sorted: "Kappa" stands before "Beta".
    EXPECT_EQ(names[0], "Kappa");
    EXPECT_EQ(names[1], "Beta");

    // Three is the number of records, but the list holds distinct names, so the count must be the
    // 2 of the counting call.
    long wrong = 3;
    TovListSpecialParameterNames(&pkg, &wrong, names.pointers.data(), &length, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Array dimensions do not match.");
    TovListSpecialParameterNames(&pkg, &count, names.pointers.data(), nullptr, &code);
    EXPECT_EQ(Message(), "Insufficient array dimensions specified.");

    TovListSpecialParameterIdsFromName(&pkg, "Kappa", &count, nullptr, &code);
    ASSERT_EQ(code, 0) << Message();
    ASSERT_EQ(count, 2);
    long ids[2] = {-1, -1};
    TovListSpecialParameterIdsFromName(&pkg, "Kappa", &count, ids, &code);
    ASSERT_EQ(code, 0) << Message();
    // The ids are record indices, the same numbers the delete and check calls take; index 1
    // belongs to "Beta" and is left out.
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 2);
    // An array too small for both ids is refused rather than filled with the first one.
    long one = 1;
    TovListSpecialParameterIdsFromName(&pkg, "Kappa", &one, ids, &code);
    EXPECT_EQ(Message(), "Array dimensions do not match.");
}

TEST_F(HostSpecialParameters, DisplayTextsBySections)
{
    ASSERT_EQ(AddFull("Full"), 0) << Message();
    long index = 0, length = -1, sections = 0, digits = 0, code = -1;
    TovSpecialParameterDisplayString(&pkg, &index, nullptr, &length, &sections, &digits, &code);
    ASSERT_EQ(code, 0) << Message();
    ASSERT_GT(length, 0);
    // The buffer is sized before length is raised, so both come to the text length plus one for
    // the terminating zero.
    std::vector<char> whole(static_cast<size_t>(length) + 1);
    ++length;
    TovSpecialParameterDisplayString(&pkg, &index, whole.data(), &length, &sections, &digits, &code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(std::string(whole.data()).find("Full"), std::string::npos) << whole.data();

    // Asking for a section the record has no text for is no failure: the code is 0 and the text is
    // empty. The buffer starts as "#", so the empty string must have been written.
    sections = 2;
    char buffer[32] = "#";
    long size = sizeof buffer;
    TovSpecialParameterDisplayString(&pkg, &index, buffer, &size, &sections, &digits, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(buffer, "");

    index = 5;
    // Back to 0, the value that gave the whole text above. The list call further down uses it too,
    // and its first text is compared with that one.
    sections = 0;
    TovSpecialParameterDisplayString(&pkg, &index, buffer, &size, &sections, &digits, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "ParameterIndex was out-of-bounds.");

    ASSERT_EQ(AddBare("Second"), 0);
    long count = -1, textLength = -1;
    TovListAllSpecialParameterDisplayStrings(&pkg, &count, nullptr, &textLength, &sections, &digits, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(count, 2);
    // One length serves all texts of the list, so each buffer has room for the longest and its
    // zero.
    ++textLength;
    TextsSystemSpecialParametersHost texts(2, textLength);
    TovListAllSpecialParameterDisplayStrings(&pkg, &count, texts.pointers.data(), &textLength, &sections, &digits,
                                             &code);
    ASSERT_EQ(code, 0) << Message();
    // The list and the single call must agree to the character when sections and digits are the
    // same.
    EXPECT_EQ(texts[0], std::string(whole.data()));
    EXPECT_NE(texts[1].find("Second"), std::string::npos);
}

// Reading, adding, listing and deleting must all refuse a handle whose package is gone, with the
// same message.
TEST_F(HostSpecialParameters, DeletedHandleIsRefusedByEveryCall)
{
    ASSERT_EQ(AddBare("A"), 0);
    long code = 0;
    TovDeletePkg(&pkg, &code);
    ASSERT_EQ(code, 0);
    const std::string refused = "Property package was not initialized correctly.";
    EXPECT_EQ(AddBare("B"), TOV_E_FAIL);
    EXPECT_EQ(Message(), refused);
    // The 5 shows that the refused call still writes its output: the count must come back as 0.
    long count = 5;
    TovGetNumberOfSpecialParameters(&pkg, &count, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Message(), refused);
    long index = 0;
    TovDeleteSpecialParameter(&pkg, &index, &code);
    EXPECT_EQ(Message(), refused);
    long length = 0;
    TovListSpecialParameterNames(&pkg, &count, nullptr, &length, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), refused);
    TovDeleteAllSpecialParameters(&pkg, &code);
    EXPECT_EQ(Message(), refused);
}

TEST_F(HostSpecialParameters, FailedFillingCallMarksTheCallersArrays)
{
    // The count and length must be right even though the call fails, because the library marks the
    // arrays by them. The marker "-12321" takes 7 characters with its zero and fits the length of
    // 8.
    long count = 2, length = 8, code = 0, ids[2] = {0, 0};
    TovDeletePkg(&pkg, &code);
    TextsSystemSpecialParametersHost names(2, length);
    TovListSpecialParameterNames(&pkg, &count, names.pointers.data(), &length, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(names[0], "-12321");
    EXPECT_EQ(names[1], "-12321");
    TovListSpecialParameterIdsFromName(&pkg, "A", &count, ids, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    // Integer arrays get the marker as a number. Checking the last element shows that the whole
    // array was marked and not just its start.
    EXPECT_EQ(ids[1], -12321);
}

}  // namespace
