// Compound data through the C exports: database fields and package
// constants of compounds, CAPE-OPEN constants, the browse queries of the
// selected database, general compounds, and the database administration
// calls, on a Peng-Robinson package of methane, ethane and propane.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::kMissing;
using hosttest::Message;

// Several tests compare this by exact vector equality, so it must carry the digits of the database
// record; a rounded 16.04 would fail them.
constexpr double kMethaneMolecularWeight = 16.04246;
// Serves two ways: as the expected content of the IdentificationNumber field, and as the key
// handed to the browse queries.
constexpr long kMethaneId = 24;

// The base fixture supplies pkg, Register, Define and SelectedNames. The helpers here give the
// three numeric exports one shape: a space-separated list of names and a slot count go in, and a
// vector of that many doubles comes back.
class HostCompoundData : public hosttest::PackageSession {
protected:
    std::vector<double> Database(const char* compound, const char* names, long count, long* code)
    {
        // The fill of 7.0 differs from the missing-value marker and from the expected values, so a
        // slot the export leaves alone stays recognisable.
        std::vector<double> values(static_cast<size_t>(count), 7.0);
        TovCompoundDoubleProperty1(&pkg, compound, names, values.data(), &count, code);
        return values;
    }

    // Reads from the compound held in the package at a zero-based position, not from the database
    // by name; Selected(0, ...) is Methane in a fresh fixture.
    std::vector<double> Selected(long index, const char* names, long count, long* code)
    {
        std::vector<double> values(static_cast<size_t>(count), 7.0);
        TovSelectedCompoundDoubleProperty(&pkg, &index, names, values.data(), &count, code);
        return values;
    }

    // Takes CAPE-OPEN identifiers, which differ from the database field names in spelling and in
    // unit. The 7.0 fill matters here, because a test counts on seeing it in a slot that was not
    // written.
    std::vector<double> CapeOpen(const char* compound, const char* identifiers, long count, long* code)
    {
        std::vector<double> values(static_cast<size_t>(count), 7.0);
        TovCompoundDoublePropertyCAPEOPEN(&pkg, compound, identifiers, values.data(), &count, code);
        return values;
    }

    // The code is dropped, so use this for fields known to hold a number. A missing one would
    // bring the marker into the arithmetic of the expected value.
    double DatabaseValue(const char* compound, const char* field)
    {
        long code = 0;
        return Database(compound, field, 1, &code)[0];
    }
};

TEST_F(HostCompoundData, DatabaseFieldsComeBackAsNumbersWithMarkersForTheRest)
{
    // Starting at -1 means that an export which forgets to set the code cannot pass for one that
    // reported success.
    long code = -1;
    // A field without a number is marked and the code says so.
    std::vector<double> values = Database("Methane", "MolecularWeight CASN", 2, &code);
    EXPECT_EQ(code, TOV_S_MISSING_ENTRIES) << Message();
    EXPECT_DOUBLE_EQ(values[0], kMethaneMolecularWeight);
    EXPECT_EQ(values[1], kMissing);  // a text field

    // An integer field reads as a real; positions past the words get the marker.
    values = Database("Methane", "IdentificationNumber", 3, &code);
    // One word against three slots: the surplus slots get the marker, yet the code stays 0. The
    // missing-entries code is about named fields without a number, not about spare room.
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(values, (std::vector<double>{static_cast<double>(kMethaneId), kMissing, kMissing}));

    // The pointer-to-array form reads the same.
    double buffer[1] = {0.0};
    // This form takes the address of a pointer to the values, so a named pointer variable is
    // needed; the result still lands in buffer.
    double* array = buffer;
    const long one = 1;
    TovCompoundDoubleProperty(&pkg, "Propylene", "CriticalPressure", &array, &one, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(buffer[0], 4600.0);
}

// An unknown compound gives the same code as a known compound with an empty field. A caller who
// must tell the two apart has to read the message.
TEST_F(HostCompoundData, AnUnknownCompoundIsToldInTheMessageOnly)
{
    long code = -1;
    const std::vector<double> values = Database("Xyzzy", "MolecularWeight", 1, &code);
    EXPECT_EQ(code, TOV_S_MISSING_ENTRIES);
    EXPECT_EQ(Message(), "Unrecognized comp Name 'Xyzzy' or comp not in databases");
    EXPECT_EQ(values[0], kMissing);
}

TEST_F(HostCompoundData, StringFieldsRefuseNumericFields)
{
    char buffer[32];
    const long size = sizeof buffer;
    long code = -1;
    TovCompoundStringProperty1(&pkg, "Methane", "Formula", buffer, &size, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(buffer, "CH4");

    // Without the refill the buffer would still hold CH4. Filling it with '#' shows that the
    // refused call itself writes the terminator at the first position.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    char* pointer = buffer;
    TovCompoundStringProperty(&pkg, "Methane", "MolecularWeight", &pointer, &size, &code);
    // Asking the string call for a number is a failure, whereas asking the numeric call for text
    // gives a marker and a success code.
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Incorrect data type, expects strings");
    EXPECT_STREQ(buffer, "");
}

TEST_F(HostCompoundData, SelectedCompoundConstantsAsThePackageHoldsThem)
{
    long code = -1;
    std::vector<double> values = Selected(0, "MolecularWeight IdentificationNumber Name", 3, &code);
    // Name is text and takes the marker, which is enough to raise the missing-entries code
    // although the other two values were read.
    EXPECT_EQ(code, TOV_S_MISSING_ENTRIES);
    EXPECT_EQ(values, (std::vector<double>{kMethaneMolecularWeight, kMethaneId, kMissing}));

    // An index below the list is not a failure here: both slots are marked and the code reports
    // missing entries.
    values = Selected(-1, "MolecularWeight IdentificationNumber", 2, &code);
    EXPECT_EQ(code, TOV_S_MISSING_ENTRIES);
    EXPECT_EQ(values, (std::vector<double>{kMissing, kMissing}));

    values = Selected(0, "MolecularWeight CriticalTemperature", 1, &code);  // the count bounds the writes
    EXPECT_EQ(values, (std::vector<double>{kMethaneMolecularWeight}));

    char buffer[32];
    const long size = sizeof buffer;
    const long index = 1;
    TovSelectedCompoundStringProperty(&pkg, &index, "Name", buffer, &size, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(buffer, "Ethane");
    // The code is 0 even for an unknown property; the message and the emptied buffer are what tell
    // the caller.
    TovSelectedCompoundStringProperty(&pkg, &index, "Bogus", buffer, &size, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Message(), "Unknown property Bogus");
    EXPECT_STREQ(buffer, "");
}

// --- CAPE-OPEN constants --------------------------------------------------------------

TEST_F(HostCompoundData, CapeOpenConstantsInStandardUnits)
{
    long code = -1;
    // The database field CriticalPressure of the same compound reads 4600, so this identifier is
    // scaled by 1000 on its way out.
    EXPECT_EQ(CapeOpen("Propylene", "criticalPressure", 1, &code)[0], 4600000.0);
    EXPECT_EQ(code, 0);
    // A compound no database holds: the marker, not a scaled one.
    EXPECT_EQ(CapeOpen("Xyzzy", "criticalPressure criticalVolume", 2, &code),
              (std::vector<double>{kMissing, kMissing}));

    const double volume = DatabaseValue("Methane", "CriticalVolume");  // m3/kmol
    // Dividing by 1000 turns m3/kmol into m3/mol. A field value of 0.1 would come back as 0.0001.
    EXPECT_DOUBLE_EQ(CapeOpen("Methane", "criticalVolume", 1, &code)[0], volume / 1000.0);
    const double density = DatabaseValue("Methane", "LiquidDensity@298");  // kg/m3
    // kg/kmol over kg/m3 leaves m3/kmol, and the last division gives m3/mol. At an assumed density
    // of 300, 16.04246 / 300 / 1000 is about 5.35e-5.
    EXPECT_DOUBLE_EQ(CapeOpen("Methane", "liquidVolumeAt25C", 1, &code)[0],
                     kMethaneMolecularWeight / density / 1000.0);
}

TEST_F(HostCompoundData, CapeOpenIdentifiersAreExactAndGiveOneValueEach)
{
    long code = -1;
    // A known identifier without a value keeps its place and gets the marker, so the molecular
    // weight stays second. This differs from an unrecognised word, which takes no place.
    EXPECT_EQ(CapeOpen("Methane", "bornRadius molecularWeight", 2, &code),
              (std::vector<double>{kMissing, kMethaneMolecularWeight}));
    EXPECT_EQ(CapeOpen("Methane", "molecularWeight acentricFactor", 2, &code)[1],
              DatabaseValue("Methane", "AcentricFactor"));

    // The wrong case names nothing: the next value moves up, and nothing is
    // written past the identifiers the table knows.
    const std::vector<double> values =
        CapeOpen("Methane", "CriticalTemperature criticalTemperature molecularWeight", 3, &code);
    // Three words went in and two were recognised, so slots 0 and 1 are written and slot 2 keeps
    // the 7.0 that CapeOpen filled in. Callers cannot match values to words by position unless
    // they know that the words are valid.
    EXPECT_EQ(values, (std::vector<double>{DatabaseValue("Methane", "CriticalTemperature"), kMethaneMolecularWeight,
                                           7.0}));

    // The fitted enthalpy of vaporisation at the boiling point, inside its
    // range (published: 8.19 kJ/mol).
    const double tb = DatabaseValue("Methane", "NormalBoilingPoint");
    // The form is A * (1 - Tb / B)^N. B is the temperature at which the heat falls to zero; Tb
    // must lie below it, or the base turns negative and pow gives NaN for a fractional N.
    const double heat = DatabaseValue("Methane", "EnthalpyOfVapourizationA") *
                        std::pow(1.0 - tb / DatabaseValue("Methane", "EnthalpyOfVapourizationB"),
                                 DatabaseValue("Methane", "EnthalpyOfVapourizationN"));
    EXPECT_DOUBLE_EQ(CapeOpen("Methane", "heatOfVaporizationAtNormalBoilingPoint", 1, &code)[0], heat);
    // The comparison above uses the same coefficients on both sides and would hold even with wrong
    // data. This one ties the result to the published figure, in J/mol and within 100.
    EXPECT_NEAR(heat, 8190.0, 100.0);
}

// --- browse queries ----------------------------------------------------------------------

std::string Browse(void (*query)(const long*, const long*, char*, long*), long id, long* code)
{
    char buffer[64];
    // The array holds no terminator until the query writes one. The return below builds a string
    // from it, so it relies on the query ending its text on failure too.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const long size = sizeof buffer;
    query(&id, &size, buffer, code);
    return buffer;
}

// These queries take no package handle. They look up a record by the number stored in it, so 24 is
// Methane's key and not its position in a list.
TEST_F(HostCompoundData, TheSelectedDatabaseIsBrowsedByIdentificationNumber)
{
    long code = -1;
    EXPECT_EQ(Browse(TovGetCompoundName, kMethaneId, &code), "Methane");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Browse(TovGetCompoundFormula, kMethaneId, &code), "CH4");
    EXPECT_EQ(Browse(TovGetCompoundCASN, kMethaneId, &code), "74-82-8");

    const long helium = 3;
    long synonyms = -1;
    TovGetNumberOfSynonyms(&helium, &synonyms, &code);
    EXPECT_EQ(code, 0);
    EXPECT_GT(synonyms, 0);
    char buffer[64] = "#";
    const long size = sizeof buffer;
    // The count just returned is used as the position, which lies past the last synonym. The
    // answer is an empty string with code 0, not a failure.
    TovGetCompoundSynonym(&helium, &synonyms, &size, buffer, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(buffer, "");

    // A number no record carries.
    const long nobody = 99999;
    EXPECT_EQ(Browse(TovGetCompoundName, nobody, &code), "");
    EXPECT_EQ(code, 0);
    // synonyms still holds helium's positive count, so reading 0 proves that the call wrote its
    // output for the unknown number.
    TovGetNumberOfSynonyms(&nobody, &synonyms, &code);
    EXPECT_EQ(synonyms, 0);
}

TEST_F(HostCompoundData, ASuccessfulQueryKeepsTheMessageAndAnUnusableSelectionFails)
{
    long code = -1;
    // The failed lookup is there to leave a known message behind; the successful query that
    // follows must not replace it.
    Database("Xyzzy", "MolecularWeight", 1, &code);
    const std::string before = Message();
    Browse(TovGetCompoundName, kMethaneId, &code);
    EXPECT_EQ(Message(), before);

    const long outOfRange = 99;
    // Selecting a database that does not exist reports success. The failure surfaces at the next
    // query, so code 0 here is no proof of a usable selection.
    TovSelectCompDB(&outOfRange, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Browse(TovGetCompoundName, kMethaneId, &code), "");
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Database not open");
    const long first = 0;
    // The selection outlasts the call that made it, so it is set back to the first database; the
    // query then shows that a bad choice does no lasting harm.
    TovSelectCompDB(&first, &code);
    EXPECT_EQ(Browse(TovGetCompoundName, kMethaneId, &code), "Methane");
}

// --- general compounds ------------------------------------------------------------------

struct Lists {
    // Names and values of one kind run in parallel. The helpers take the counts from the name
    // vectors, so a value vector must be at least as long as its names.
    std::vector<const char*> textNames, textValues, integerNames, realNames;
    std::vector<long> integers;
    std::vector<double> reals;
};

// The initialisers follow the order of the members: both text lists, the integer names, the real
// names, then the integers and the reals. The name is kept as a pointer, so the caller's string
// must outlive the result.
Lists Hypothetical(const char* name)
{
    return {{"Name"},
            {name},
            {},
            {"MolecularWeight", "NormalBoilingPoint", "CriticalTemperature", "CriticalPressure", "AcentricFactor"},
            {},
            {100.0, 370.0, 540.0, 2700.0, 0.35}};
}

// The exports take char** while the tests hold string literals. The cast suits calls that read the
// texts; writing through these pointers would be undefined.
char** Texts(std::vector<const char*>& texts) { return const_cast<char**>(texts.data()); }

// The lists come in by value because the casts and data() need vectors that can be modified. An
// empty list gives count 0, and its data pointer may then be null.
long Add(long pkg, Lists lists)
{
    long code = 0;
    const long nText = static_cast<long>(lists.textNames.size());
    const long nInteger = static_cast<long>(lists.integerNames.size());
    const long nReal = static_cast<long>(lists.realNames.size());
    TovAddGeneralCompound(&pkg, &nText, Texts(lists.textNames), Texts(lists.textValues), &nInteger,
                          Texts(lists.integerNames), lists.integers.data(), &nReal, Texts(lists.realNames),
                          lists.reals.data(), &code);
    return code;
}

// Passes no integer fields whatever the lists contain: the count is fixed at 0 and both integer
// pointers are null. The index is the compound's position in the package.
long Edit(long pkg, long index, Lists lists)
{
    long code = 0;
    const long nText = static_cast<long>(lists.textNames.size());
    const long nInteger = 0;
    const long nReal = static_cast<long>(lists.realNames.size());
    TovEditGeneralCompound(&pkg, &index, &nText, Texts(lists.textNames), Texts(lists.textValues), &nInteger, nullptr,
                           nullptr, &nReal, Texts(lists.realNames), lists.reals.data(), &code);
    return code;
}

// The source is chosen by name, and the lists hold what the copy should have instead of the
// source's values. Integer fields are left out, as in Edit.
long Clone(long pkg, const char* source, Lists lists)
{
    long code = 0;
    const long nText = static_cast<long>(lists.textNames.size());
    const long nInteger = 0;
    const long nReal = static_cast<long>(lists.realNames.size());
    TovCloneGeneralCompound(&pkg, source, &nText, Texts(lists.textNames), Texts(lists.textValues), &nInteger,
                            nullptr, nullptr, &nReal, Texts(lists.realNames), lists.reals.data(), &code);
    return code;
}

TEST_F(HostCompoundData, AnAddedGeneralCompoundCanBeFlashed)
{
    long feed = Register("Feed");
    const long vapour = Register("Vapour");
    const long liquid = Register("Liquid");
    // The three objects are registered before this call on purpose: the compound must reach
    // objects that were made when the package held three.
    ASSERT_EQ(Add(pkg, Hypothetical("Hypo")), 0) << Message();
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Methane", "Ethane", "Propane", "Hypo"}));

    // The objects registered before the add hold four compounds.
    ASSERT_EQ(Define(feed, 6, 3000.0, 300.0, {0.4, 0.2, 0.2, 0.2}), 0) << Message();
    // A fill of -1 cannot be a mole fraction, so the 0.2 checked at index 3 must come from the
    // call.
    std::vector<double> composition(4, -1.0);
    const long id = -4, capacity = 4, keep = 0;
    long code = 0;
    TovGetObjectDoubleArrayValue2(&pkg, &feed, &id, composition.data(), &capacity, &keep, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_DOUBLE_EQ(composition[3], 0.2);

    const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
    // One vapour and one liquid, to suit a liqCount of 1. The fractions come back in the same
    // order as these handles.
    long phases[2] = {vapour, liquid};
    double fractions[2] = {-1.0, -1.0};
    TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases, fractions, &code);
    // Codes above zero are successes with a remark, so the test is for not negative rather than
    // for zero.
    EXPECT_GE(code, 0) << Message();
    EXPECT_NEAR(fractions[0] + fractions[1], 1.0, 1e-12);
}

TEST_F(HostCompoundData, EditReplacesInPlaceAndAnIndexOutsideChangesNothing)
{
    // With three compounds the valid positions are 0 to 2, so 3 is the first one outside. The call
    // returns 0, and the unchanged list is the sole sign that nothing happened.
    EXPECT_EQ(Edit(pkg, 3, Hypothetical("Hypo")), 0);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Methane", "Ethane", "Propane"}));

    // The new compound takes position 0 under its own name, and the neighbours keep their places;
    // an edit neither appends nor reorders.
    ASSERT_EQ(Edit(pkg, 0, Hypothetical("Hypo")), 0) << Message();
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Hypo", "Ethane", "Propane"}));
}

TEST_F(HostCompoundData, CloneNamesTheCopyAndKeepsTheCallersValues)
{
    ASSERT_EQ(Clone(pkg, "Methane", {}), 0) << Message();
    EXPECT_EQ(SelectedNames().back(), "Methane*");
    // Without a name from the caller, the copy is called after its source with a '*' added. A
    // second plain clone arrives at the same name and is refused as a duplicate.
    EXPECT_EQ(Clone(pkg, "Methane", {}), TOV_E_FAIL);
    EXPECT_EQ(Message(),
              "Cannot add compound.  Compound with name 'Methane*' already exists in property package.");
    EXPECT_EQ(SelectedNames().size(), 4u);

    // The name given here avoids the clash with 'Methane*', so a second copy of the same source
    // can be added.
    ASSERT_EQ(Clone(pkg, "Methane", {{"Name"}, {"Warm methane"}, {}, {"CriticalTemperature"}, {}, {250.0}}), 0)
        << Message();
    long code = 0;
    // Position 4 is the new copy: the three original compounds are 0 to 2 and 'Methane*' is 3. The
    // 250 must be the caller's value rather than one taken from the source.
    EXPECT_EQ(Selected(4, "CriticalTemperature", 1, &code)[0], 250.0);

    EXPECT_EQ(Clone(pkg, "Xyzzy", {}), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unrecognized compound index for compound 'Xyzzy'.");
}

// --- database administration ---------------------------------------------------------

TEST_F(HostCompoundData, DefaultStructureReportsItsFullLength)
{
    char small[1] = {'#'};
    // A size of 1 leaves room for the terminator alone. The call still reports the whole length,
    // so a host can ask first and allocate afterwards.
    long size = 1;
    long full = -1;
    long code = -1;
    TovDatabaseDefaultStructure(&pkg, small, &size, &full, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(small[0], '\0');
    ASSERT_GT(full, 0);
    std::vector<char> buffer(static_cast<size_t>(full) + 1);
    // The reported length leaves out the terminator, hence the extra byte in both the buffer and
    // the size.
    size = full + 1;
    TovDatabaseDefaultStructure(&pkg, buffer.data(), &size, &full, &code);
    EXPECT_EQ(std::string(buffer.data()).size(), static_cast<size_t>(full));
    // rfind with position 0 tries a match at the start alone, which makes this a test of the
    // prefix without a search through the long text.
    EXPECT_EQ(std::string(buffer.data()).rfind("(Name,Name,VT_BSTR,", 0), 0u);

    const long deleted = 99;
    TovDatabaseDefaultStructure(&deleted, small, &size, &full, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Error accessing ThermoContainer in TovDatabaseDefaultStructure");
}

TEST_F(HostCompoundData, MenuRowsMarkMissingFieldsAndStayInTheirBuffers)
{
    std::vector<std::vector<char>> storage(2, std::vector<char>(64, '#'));
    char* rows[2] = {storage[0].data(), storage[1].data()};
    long maxRows = 0;
    long rowSize = 64;
    // With no rows allowed the call succeeds and writes nothing, not even a terminator; the '#'
    // below shows it.
    EXPECT_EQ(TovMakeCustomMenu("Name Notes MolecularWeight", rows, &maxRows, &rowSize), 0);
    EXPECT_EQ(storage[0][0], '#');

    maxRows = 2;
    EXPECT_EQ(TovMakeCustomMenu("Name Notes MolecularWeight", rows, &maxRows, &rowSize), 0);
    // Notes has no value for Water, and its place is filled with -12321 so that the columns keep
    // their order. The number carries a leading blank and five decimals.
    EXPECT_STREQ(rows[0], "Water;-12321; 1.80153e+01;");
    rowSize = 8;
    EXPECT_EQ(TovMakeCustomMenu("Name Notes MolecularWeight", rows, &maxRows, &rowSize), 0);
    // Eight bytes hold seven characters and the terminator, so 'Hydrogen' loses its last letter.
    // The ';' checked next is at offset 8, left by the wider row of the call before.
    EXPECT_STREQ(rows[1], "Hydroge");
    EXPECT_EQ(storage[1][8], ';');  // the old row beyond the size is left alone
}

TEST_F(HostCompoundData, TheWrittenDatabaseReadsBackWithTheCompoundsValues)
{
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::string path = ::testing::TempDir() + "compound-db-" + std::to_string(getpid()) + ".txt";
    ASSERT_EQ(TovWritePureComponentDB(path.c_str(), "Name Notes MolecularWeight"), 0) << Message();
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // every line follows a line break
    std::getline(in, line);
    // Names are quoted and fields are parted by commas, unlike the semicolons of the menu rows;
    // the missing field uses the same -12321.
    EXPECT_EQ(line, "\"Water\",-12321, 1.80153e+01");
    std::getline(in, line);
    std::istringstream fields(line);
    std::string name, notes, weight;
    std::getline(fields, name, ',');
    std::getline(fields, notes, ',');
    std::getline(fields, weight, ',');
    EXPECT_EQ(name, "\"Hydrogen\"");
    EXPECT_EQ(notes, "-12321");
    // stod skips the blank before the number. The file keeps six significant digits, so the
    // tolerance matches the last one written for 2.01588.
    EXPECT_NEAR(std::stod(weight), 2.01588, 1e-5);
    std::remove(path.c_str());

    // The parent folder does not exist, so opening the file for writing fails, and the message
    // must repeat the whole path.
    const std::string unwritable = ::testing::TempDir() + "no-such-folder/db.txt";
    EXPECT_EQ(TovWritePureComponentDB(unwritable.c_str(), "Name"), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Error opening file at: " + unwritable);
}

TEST_F(HostCompoundData, CompositionMapperCarriesDefinedCompoundsByName)
{
    const char* sourceNames[] = {"Methane", "Ethane"};
    const char* sourceTypes[] = {"", ""};
    const double sourceAmounts[] = {0.3, 0.7};
    const double sourceKeys[] = {111.7, 184.6};
    // The targets are listed in the opposite order to the sources, so copying by position would
    // give 0.3 and 0.7 and fail.
    const char* targetNames[] = {"Ethane", "Methane"};
    const char* targetTypes[] = {"", ""};
    double targetAmounts[] = {-1.0, -1.0};
    const double targetKeys[] = {184.6, 111.7};
    const long n = 2, sort = 0;
    EXPECT_EQ(TovCompositionMapper(&pkg, &n, const_cast<char**>(sourceNames), const_cast<char**>(sourceTypes),
                                   sourceAmounts, sourceKeys, &n, const_cast<char**>(targetNames),
                                   const_cast<char**>(targetTypes), targetAmounts, targetKeys, &sort),
              0);
    EXPECT_DOUBLE_EQ(targetAmounts[0], 0.7);
    EXPECT_DOUBLE_EQ(targetAmounts[1], 0.3);

    const long deleted = 99;
    EXPECT_EQ(TovCompositionMapper(&deleted, &n, const_cast<char**>(sourceNames), const_cast<char**>(sourceTypes),
                                   sourceAmounts, sourceKeys, &n, const_cast<char**>(targetNames),
                                   const_cast<char**>(targetTypes), targetAmounts, targetKeys, &sort),
              TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown Package handle '99'");
}

TEST(HostCompoundDataExports, EveryExportIsADynamicSymbol)
{
    const std::string path = std::string(TOVDB_LIBRARY_FOLDER) + "/libTovPkg.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Stops the test if loading fails. A null handle passed to dlsym can mean a search of the
    // whole process, where the names might be found elsewhere.
    ASSERT_NE(library, nullptr) << dlerror();
    const char* names[] = {
        "TovCompoundDoubleProperty1", "TovCompoundDoubleProperty", "TovCompoundStringProperty1",
        "TovCompoundStringProperty", "TovSelectedCompoundDoubleProperty", "TovSelectedCompoundStringProperty",
        "TovCompoundDoublePropertyCAPEOPEN", "TovSelectCompDB", "TovGetCompoundName", "TovGetCompoundFormula",
        "TovGetCompoundCASN", "TovGetNumberOfSynonyms", "TovGetCompoundSynonym", "TovAddGeneralCompound",
        "TovEditGeneralCompound", "TovCloneGeneralCompound", "TovGetInteractionParameterMatrixNames",
        "TovPkgKijNamesNames", "TovPkgMatrixForRegression", "TovGetNumberOfPanes", "TovResetAijChanged",
        "TovResetInteractionParameters", "TovGetBinaryPairInformation", "TovGetBinaryPairValue", "TovLetBinaryCoeff",
        "TovLetBinaryCoeff2", "TovGetUNIFACCoeff", "TovLetUNIFACCoeff", "TovGetInteractionMatrixAll",
        "TovLetInteractionMatrixAll", "TovModifyInteractionMatrix", "TovDatabaseDefaultStructure",
        "TovMakeCustomMenu", "TovWritePureComponentDB", "TovMakeUserPureComponentDatabase", "TovCompositionMapper",
    };
    // dlsym looks for the plain C name, so a C++-mangled or hidden function gives null. The
    // expectation does not stop the loop, and the remaining names are still checked.
    for (const char* name : names) EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

TEST(HostCompoundDataExports, HolderCallsRefuseBeforeStartUp)
{
    // An earlier test in the same process may have started the system, so it is shut down first.
    hosttest::Terminate();
    char* rows[1] = {nullptr};
    const long one = 1;
    // The single row pointer is null and the call must return its refusal without writing to it.
    EXPECT_EQ(TovMakeCustomMenu("Name", rows, &one, &one), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Could not access a valid KYR Pure component database");
    long code = 0;
    TovMakeUserPureComponentDatabase("a", "b", &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    const long id = kMethaneId;
    long count = -1;
    TovGetNumberOfSynonyms(&id, &count, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Database not open");
    // A refused count leaves the caller's variable as it was, so the code must be checked before
    // the count is used.
    EXPECT_EQ(count, -1);
}

// The normal boiling point of a pure compound, as a host finds it: the
// bubble-point flash at 101.325 kPa of the compound alone, in packages whose
// liquid takes its vapour pressure from the shipped correlation. The shipped
// correlations meet 101.325 kPa at Tb within 0.3 %; at ethanol's
// Tb d ln P / dT is 0.0376 1/K, so 0.3 % in pressure is 0.08 K.
constexpr double kEthanolNormalBoilingPoint = 351.44;  // K, the evaluated normal boiling point
// This comes to about 0.08 K, which accepts 351.36 to 351.52 K.
constexpr double kNormalBoilingPointSlack = 0.003 / 0.0376;

class HostPureBoilingPoint : public ::testing::TestWithParam<const char*> {
protected:
    // Shuts the system down after each package, so the next parameter starts from nothing.
    void TearDown() override { hosttest::Terminate(); }
};

TEST_P(HostPureBoilingPoint, EthanolBoilsAtItsEvaluatedNormalBoilingPoint)
{
    long pkg = -1, code = -1;
    // A fatal assertion inside StartPackage returns from that function alone; the wrapper makes it
    // end this test as well.
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(GetParam(), &pkg));
    TovAddCompound(&pkg, "Ethanol", &code);
    ASSERT_EQ(code, 0) << Message();
    const long feed = hosttest::Object(pkg, "Feed");
    const std::vector<long> phases = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid")};
    // The feed starts at 340 K, over 11 K below the expected answer, so a flash that merely handed
    // back the feed temperature would fail.
    ASSERT_EQ(hosttest::Define(pkg, feed, 6, 101.325, 340.0, {1.0}), 0) << Message();

    // Kind 2: the temperature at which the given pressure gives vapour fraction 0.
    const long init = 0, kind = 2, liqCount = 1, withSolid = 0, others = 0, unitSet = 0;
    // The order of the ids fixes the order of the results: values[0] is the pressure and values[1]
    // the temperature.
    const std::vector<long> ids{hosttest::kPressure, hosttest::kTemperature};
    const long n = static_cast<long>(ids.size());
    // Follows the order of phases: vapour 0 and liquid 1, which is the bubble point.
    std::vector<double> fractions = {0.0, 1.0};
    std::vector<double> values(ids.size(), -1.0);
    code = 12345;
    TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases.data(),
                                       fractions.data(), &n, ids.data(), values.data(), &unitSet, &code);
    ASSERT_GE(code, 0) << Message();
    // The flash must keep the pressure it was given; otherwise the temperature checked next would
    // belong to another point on the curve.
    EXPECT_NEAR(values[0], 101.325, 1e-9);
    // 351.81 K with the databank's boiling point and correlation.
    EXPECT_NEAR(values[1], kEthanolNormalBoilingPoint, kNormalBoilingPointSlack);
}

INSTANTIATE_TEST_SUITE_P(Packages, HostPureBoilingPoint,
                         ::testing::Values("IdealLiquid/Ideal/Chemical", "NRTL/Ideal/Chemical", "UNIQUAC/Ideal",
                                           "Wilson/Ideal/Chemical", "UNIFAC/Ideal/Chemical"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold letters, digits and underscores, so
                             // 'UNIQUAC/Ideal' becomes 'UNIQUAC_Ideal'. The cast in the loop is
                             // needed because isalnum is undefined for negative char values.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
