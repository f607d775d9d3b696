// Configuration settings, reference bases, property-class names and the
// small package queries, through the C exports only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::LastCode;
using hosttest::Message;

// One answer from the settings getter. The starting values of needed (-1) and inherited (-5)
// differ from what the tests expect back (0 or a full length, and 0 or -1), so a call that leaves
// either one unwritten shows up as a mismatch.
struct Setting {
    long code = 0;
    std::string value;
    long needed = -1;
    long inherited = -5;
};

// The buffer is eight characters longer than the length passed and is filled with '#'. The value
// is read up to the first terminator, so the helper relies on the call writing one, on refusal
// too.
Setting GetSetting(long handle, long engine, const char* name, long length = 64)
{
    Setting s;
    std::vector<char> buffer(static_cast<size_t>(length) + 8, '#');
    TovGetPkgConfigCommand(&handle, &engine, name, buffer.data(), &length, &s.needed, &s.inherited, &s.code);
    s.value = buffer.data();
    return s;
}

// Hands the code back instead of asserting on it, so the tests can use it for refused writes as
// well as accepted ones.
long LetSetting(long handle, long engine, const char* name, const char* value, long inherited = 0)
{
    long code = 0;
    TovLetPkgConfigCommand(&handle, &engine, name, value, &inherited, &code);
    return code;
}

// Adds nothing to its base, whose pkg the tests use as a live package handle. Handle -1 addresses
// the process-wide settings instead.
class HostConfiguration : public hosttest::PackageSession {};

TEST_F(HostConfiguration, EngineNumberOtherThanZeroOrTwoIsRefusedForEveryHandle)
{
    // Process-wide, live package and a handle this test never created: the same message for all
    // three shows the engine number is refused before the handle matters.
    for (long handle : {-1L, pkg, 7L}) {
        const Setting s = GetSetting(handle, 1, "VolRoot");
        EXPECT_EQ(s.code, TOV_E_FAIL) << handle;
        EXPECT_EQ(Message(), "The configEngine was not recognized") << handle;
        // The buffer went in full of '#', so an empty value means the refused call still wrote a
        // terminator at its start.
        EXPECT_EQ(s.value, "");
        EXPECT_EQ(s.inherited, 0);
    }
    EXPECT_EQ(LetSetting(-1, 1, "VolRoot", "Standard"), TOV_E_FAIL);
    EXPECT_EQ(Message(), "The configEngine was not recognized");
}

TEST_F(HostConfiguration, GlobalEngineChangeIsSeenAtOnceByAnInheritingPackageSetting)
{
    const Setting before = GetSetting(pkg, 2, "VapOrder");
    ASSERT_EQ(before.code, 0) << Message();
    // An inherited flag of -1 marks a setting the package takes from the process-wide engine, so
    // the two values must agree.
    EXPECT_EQ(before.inherited, -1);
    EXPECT_EQ(before.value, GetSetting(-1, 2, "VapOrder").value);

    // Picks whichever value is not in force: "Standard" becomes "SingleProp", and anything else
    // becomes "Standard". Writing the current value again would let the test pass without any
    // change being seen.
    const std::string other = before.value == "Standard" ? "SingleProp" : "Standard";
    ASSERT_EQ(LetSetting(-1, 2, "VapOrder", other.c_str()), 0) << Message();
    EXPECT_EQ(GetSetting(-1, 2, "VapOrder").value, other);
    // Nothing was written to the package itself, so the new value can only have come through
    // inheritance, and the flag must still say so.
    const Setting after = GetSetting(pkg, 2, "VapOrder");
    EXPECT_EQ(after.value, other);
    EXPECT_EQ(after.inherited, -1);
    // Engine 0 is a separate chain.
    EXPECT_EQ(GetSetting(-1, 0, "VapOrder").code, 0);
}

TEST_F(HostConfiguration, ShortValueBufferHoldsTheCutValueAndReportsTheFullLength)
{
    const Setting full = GetSetting(-1, 0, "VolRoot");
    ASSERT_EQ(full.code, 0) << Message();
    // Zero means the value fitted; a length is reported only when the buffer was too short.
    EXPECT_EQ(full.needed, 0);
    // The cut below keeps three characters, so a shorter value would not be cut at all.
    ASSERT_GT(full.value.size(), 3u);
    // The length counts the terminator: 4 leaves room for three characters. A value of "Standard"
    // would come back as "Sta" with needed 8, the full length without its terminator. The cut is
    // not an error, so the code stays 0.
    const Setting cut = GetSetting(-1, 0, "VolRoot", 4);
    EXPECT_EQ(cut.code, 0);
    EXPECT_EQ(cut.value, full.value.substr(0, 3));
    EXPECT_EQ(cut.needed, static_cast<long>(full.value.size()));
}

TEST_F(HostConfiguration, ListReportsWhatItNeedsThenFills)
{
    long handle = pkg, engine = 0, count = -1, code = -1;
    TovGetNumberOfPkgConfigCommands(&handle, &engine, &count, &code);
    ASSERT_EQ(code, 0) << Message();
    ASSERT_GT(count, 0);

    // The first call offers no room: capacity 0, lengths of 1 and null arrays. It only asks for
    // the sizes, which the second call then uses.
    long capacity = 0, neededCount = -1, nameLength = 1, neededName = -1, valueLength = 1, neededValue = -1;
    TovGetListPkgConfigCommands(&handle, &engine, &capacity, &neededCount, nullptr, &nameLength, &neededName,
                                nullptr, &valueLength, &neededValue, nullptr, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(neededCount, count);
    EXPECT_GT(neededName, 0);
    EXPECT_GT(neededValue, 0);

    capacity = neededCount;
    // The needed lengths leave out the terminator, so one is added; otherwise the longest entry
    // would be cut.
    nameLength = neededName + 1;
    valueLength = neededValue + 1;
    // Each row has four spare '#' characters past the length passed, so a write beyond the end can
    // be detected.
    std::vector<std::vector<char>> names(static_cast<size_t>(capacity), std::vector<char>(nameLength + 4, '#'));
    std::vector<std::vector<char>> values(static_cast<size_t>(capacity), std::vector<char>(valueLength + 4, '#'));
    std::vector<char*> namePointers, valuePointers;
    for (auto& n : names) namePointers.push_back(n.data());
    for (auto& v : values) valuePointers.push_back(v.data());
    // 99 marks a flag the call did not write; the loop below checks that none is left.
    std::vector<long> flags(static_cast<size_t>(capacity), 99);
    TovGetListPkgConfigCommands(&handle, &engine, &capacity, &neededCount, namePointers.data(), &nameLength,
                                &neededName, valuePointers.data(), &valueLength, &neededValue, flags.data(), &code);
    ASSERT_EQ(code, 0) << Message();
    // With enough room for every entry, all three needed values drop to 0, just as for a single
    // setting.
    EXPECT_EQ(neededCount, 0);
    EXPECT_EQ(neededName, 0);
    EXPECT_EQ(neededValue, 0);
    EXPECT_STREQ(namePointers[0], "PhaseId");
    for (long i = 0; i < capacity; ++i) {
        EXPECT_GT(std::string(namePointers[static_cast<size_t>(i)]).size(), 0u) << i;
        // Terminated inside the buffer, nothing written past it.
        EXPECT_EQ(names[static_cast<size_t>(i)][static_cast<size_t>(nameLength)], '#') << i;
        EXPECT_EQ(values[static_cast<size_t>(i)][static_cast<size_t>(valueLength)], '#') << i;
        EXPECT_NE(flags[static_cast<size_t>(i)], 99) << i;
    }
}

TEST_F(HostConfiguration, ListCopiesOnlyUpToTheCapacity)
{
    // Capacity 2 against arrays of three: the third row and flag are guards that must keep their
    // '#' and 99.
    long handle = -1, engine = 2, capacity = 2, neededCount = -1, nameLength = 40, neededName = -1, valueLength = 40,
         neededValue = -1, code = -1;
    std::vector<std::vector<char>> names(3, std::vector<char>(40, '#')), values(3, std::vector<char>(40, '#'));
    char* namePointers[3] = {names[0].data(), names[1].data(), names[2].data()};
    char* valuePointers[3] = {values[0].data(), values[1].data(), values[2].data()};
    long flags[3] = {99, 99, 99};
    TovGetListPkgConfigCommands(&handle, &engine, &capacity, &neededCount, namePointers, &nameLength, &neededName,
                                valuePointers, &valueLength, &neededValue, flags, &code);
    ASSERT_EQ(code, 0) << Message();
    // The full count is reported although only two entries were copied, so a caller can tell that
    // the list was cut.
    EXPECT_GT(neededCount, 2);
    EXPECT_EQ(names[2][0], '#');
    EXPECT_EQ(flags[2], 99);
}

TEST_F(HostConfiguration, LetListSetsEveryEntry)
{
    long handle = -1, engine = 0, count = 2, code = -1;
    // Writable arrays, because the pointer lists below hold char* and a string literal does not
    // convert to that.
    char name0[] = "VolRoot", name1[] = "Asme95", value0[] = "PseudoMethod", value1[] = "Disable";
    char* names[] = {name0, name1};
    char* values[] = {value0, value1};
    const long flags[] = {0, 0};
    TovLetListPkgConfigCommands(&handle, &engine, &count, names, values, flags, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(GetSetting(-1, 0, "VolRoot").value, "PseudoMethod");
    EXPECT_EQ(GetSetting(-1, 0, "Asme95").value, "Disable");
}

TEST_F(HostConfiguration, DeletedHandleIsRefusedByTheConfigurationCalls)
{
    long code = 0;
    TovDeletePkg(&pkg, &code);
    ASSERT_EQ(code, 0);
    // Engine 0 is a valid number, so here it is the deleted handle that is refused, with a message
    // of its own.
    EXPECT_EQ(GetSetting(pkg, 0, "VolRoot").code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property package was not initialized correctly.");
}

// --- reference bases ------------------------------------------------------------

struct Pair {
    // Temperature in K and pressure in kPa.
    double T = 0, P = 0;
    long code = 0;
};

// Handle -1 reads the process-wide defaults, a package handle that package's own pair.
Pair Exergy(long handle)
{
    Pair p;
    TovGetExergyBasis(&handle, &p.T, &p.P, &p.code);
    return p;
}

Pair LiquidVolume(long handle)
{
    Pair p;
    TovGetLiquidVolumeBasis(&handle, &p.T, &p.P, &p.code);
    return p;
}

TEST_F(HostConfiguration, ReferenceStatesOutsideTheRangesAreRefusedAndChangeNothing)
{
    struct Case {
        double T, P;
        const char* message;
    };
    // Pressure is checked before temperature: 10 K is too cold in the first four cases, yet it is
    // named only once the pressure is acceptable (100 kPa). In the last case -12321 means "not
    // given", so the pressure is skipped and 6000 K is what gets refused.
    const Case cases[] = {
        {10.0, 2e7, "Reference pressure was above 1.0E+7 kPa"},
        {10.0, 1e8, "Reference pressure was above 1.0E+7 kPa"},
        {10.0, 1e-7, "Reference pressure was below 1.0E-6 kPa"},
        {10.0, 100.0, "Reference temperature was below 20.0 K"},
        {6000.0, -12321.0, "Reference temperature was above 5000.0 K"},
    };
    for (long handle : {-1L, pkg}) {
        const Pair before = Exergy(handle);
        for (const Case& c : cases) {
            long code = 0;
            TovLetExergyBasis(&handle, &c.T, &c.P, &code);
            EXPECT_EQ(code, TOV_E_FAIL) << c.T << " " << c.P;
            EXPECT_EQ(Message(), c.message) << c.T << " " << c.P;
            TovLetLiquidVolumeBasis(&handle, &c.T, &c.P, &code);
            EXPECT_EQ(code, TOV_E_FAIL);
        }
        // A refused call must not store the acceptable half either, so both numbers are compared
        // with the pair read before.
        const Pair after = Exergy(handle);
        EXPECT_EQ(after.T, before.T);
        EXPECT_EQ(after.P, before.P);
    }
}

TEST_F(HostConfiguration, UnsetHalfOfABasisLeavesItAlone)
{
    const Pair before = LiquidVolume(pkg);
    ASSERT_EQ(before.code, 0) << Message();
    // -12321 marks the half to leave alone; only the pressure is to change.
    const double T = -12321.0, P = 200.0;
    long code = -1;
    TovLetLiquidVolumeBasis(&pkg, &T, &P, &code);
    ASSERT_EQ(code, 0) << Message();
    const Pair after = LiquidVolume(pkg);
    EXPECT_EQ(after.T, before.T);
    EXPECT_EQ(after.P, 200.0);
    // The process-wide defaults are a separate pair.
    EXPECT_EQ(LiquidVolume(-1).P, 101.325);
}

TEST_F(HostConfiguration, DefaultsGoToPackagesCreatedAfterwards)
{
    const long global = -1;
    const double T = 310.0, P = 150.0;
    long code = -1;
    TovLetExergyBasis(&global, &T, &P, &code);
    ASSERT_EQ(code, 0) << Message();
    // The package existed before the defaults changed and keeps its 298.15 K; only the one created
    // next starts from 310 K and 150 kPa.
    EXPECT_EQ(Exergy(pkg).T, 298.15);
    long second = -1;
    TovAddPkgFromName("Peng-Robinson", &second, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(Exergy(second).T, 310.0);
    EXPECT_EQ(Exergy(second).P, 150.0);
    // The defaults belong to the process and not to a package, so the test puts them back itself.
    const double back[] = {298.15, 101.325};
    TovLetExergyBasis(&global, &back[0], &back[1], &code);
}

TEST_F(HostConfiguration, EnthalpyBasisBelongsToAPackageOnly)
{
    long basis = 0, code = 0;
    const long global = -1;
    TovGetEnthalpyBasis(&global, &basis, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    // The refused read overwrites the 0 set above with the unset marker, so the output does change
    // on failure.
    EXPECT_EQ(basis, -12321);
    EXPECT_EQ(Message(), "Property package was not initialized correctly.");

    const long value = 3;
    TovLetEnthalpyBasis(&pkg, &value, &code);
    ASSERT_EQ(code, 0) << Message();
    TovGetEnthalpyBasis(&pkg, &basis, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(basis, 3);
}

TEST_F(HostConfiguration, PhysicalPropertyNameExplainsImproperIndices)
{
    struct Case {
        long phase, property;
        const char* text;
    };
    // An improper index is explained in the text while the code stays 0. Phases 0 and 1 pass the
    // phase check, so there the property index, 81 or -1, is what the text names.
    const Case cases[] = {
        {2, 8, "<Improper Phase Index - should be Vapour, Liquid or Solid>"},
        {0, 81, "<Improper Property Index - Check the TovProps Enumeration for valid values>"},
        {1, -1, "<Improper Property Index - Check the TovProps Enumeration for valid values>"},
    };
    for (const Case& c : cases) {
        char buffer[128] = {};
        long length = sizeof buffer, code = -1;
        TovGetPhysicalPropertyName(&pkg, &c.phase, &c.property, &length, buffer, &code);
        EXPECT_EQ(code, 0) << c.phase << " " << c.property;
        EXPECT_STREQ(buffer, c.text);
    }
    char buffer[128] = {};
    long length = sizeof buffer, code = -1, phase = 0, property = 1;
    TovGetPhysicalPropertyName(&pkg, &phase, &property, &length, buffer, &code);
    EXPECT_EQ(code, 0);
    EXPECT_GT(std::string(buffer).size(), 0u);
    // The explanations start with '<', so a real name must not.
    EXPECT_NE(buffer[0], '<') << buffer;
}

// --- small queries -------------------------------------------------------------------

long RootMethod(long handle)
{
    // A failed read is reported here and the caller still gets a number: -5 if the call wrote
    // none, which matches no method the tests expect.
    long method = -5, code = -1;
    TovGetCubicRootCalculationMethod(&handle, &method, &code);
    EXPECT_EQ(code, 0) << Message();
    return method;
}

long LetRootMethod(long handle, long method)
{
    long code = -1;
    TovLetCubicRootCalculationMethod(&handle, &method, &code);
    return code;
}

TEST_F(HostConfiguration, CubicRootMethodIsTheGlobalOneForEveryHandle)
{
    // 42 is a handle this test never created; it is answered with the global method like the
    // others.
    const long handles[] = {-1, pkg, 42};
    for (long h : handles) EXPECT_EQ(RootMethod(h), 0) << h;
    // Setting through the package handle changes the method for every handle, and method 1 also
    // appears as two process-wide engine 0 settings, checked below.
    ASSERT_EQ(LetRootMethod(pkg, 1), 0) << Message();
    for (long h : handles) EXPECT_EQ(RootMethod(h), 1) << h;
    EXPECT_EQ(GetSetting(-1, 0, "VolRoot").value, "PseudoMethod");
    EXPECT_EQ(GetSetting(-1, 0, "VolRootPseudoMethod").value, "1");
    // A number such as 7 is not refused: it reads back as method 0, "Standard".
    ASSERT_EQ(LetRootMethod(-1, 7), 0) << Message();
    for (long h : handles) EXPECT_EQ(RootMethod(h), 0) << h;
    EXPECT_EQ(GetSetting(-1, 0, "VolRoot").value, "Standard");
}

TEST_F(HostConfiguration, CubicRootMethodInheritIsRefusedByTheGlobalEngine)
{
    ASSERT_EQ(LetRootMethod(-1, 1), 0) << Message();
    // -1 asks to inherit, which the global engine cannot do. Method 1, set just before, must
    // survive the refusal.
    EXPECT_LT(LetRootMethod(-1, -1), 0);
    EXPECT_NE(Message().find("Global package cannot be set to inherit"), std::string::npos) << Message();
    EXPECT_EQ(RootMethod(pkg), 1);
}

TEST_F(HostConfiguration, ThermoVariablesAreTheReferenceStates)
{
    double value = 0;
    long code = 0;
    // Variable names are case-sensitive: the lower-case first letter is refused here, while
    // "ExergyReferenceT" is answered below.
    TovGetThermoVariableValue(&pkg, "exergyReferenceT", &value, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Do not know how to handle variable exergyReferenceT");

    const double T = 350.0, P = -12321.0;
    TovLetExergyBasis(&pkg, &T, &P, &code);
    ASSERT_EQ(code, 0) << Message();
    TovGetThermoVariableValue(&pkg, "ExergyReferenceT", &value, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(value, 350.0);

    const double volumeP = 250.0;
    // Writing one variable changes one half of the pair, so the volume temperature stays at 298.15
    // K.
    TovLetThermoVariableValue(&pkg, "LiquidVolumeReferenceP", &volumeP, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(LiquidVolume(pkg).P, 250.0);
    EXPECT_EQ(LiquidVolume(pkg).T, 298.15);
    TovGetThermoVariableValue(&pkg, "LiquidVolumeReferenceT", &value, &code);
    EXPECT_EQ(value, 298.15);

    // This route keeps the same limits as the basis call: 10 K is refused with the same message.
    const double tooCold = 10.0;
    TovLetThermoVariableValue(&pkg, "ExergyReferenceT", &tooCold, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Reference temperature was below 20.0 K");
}

TEST_F(HostConfiguration, PackageNameAndTypeOfALivePackageOnly)
{
    char buffer[64] = {};
    long length = sizeof buffer, code = -1, type = -1;
    TovGetPropertyPackageName(&pkg, buffer, &length, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_GT(std::string(buffer).size(), 0u);
    TovGetPropertyPackageType(&pkg, &type, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(type, 0);

    TovDeletePkg(&pkg, &code);
    TovGetPropertyPackageName(&pkg, buffer, &length, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    // The buffer still held the name from the first call, so an empty string shows that the
    // refused call cleared it.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(Message(), "Property package was not initialized correctly.");
    TovGetPropertyPackageType(&pkg, &type, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(LastCode(), TOV_E_FAIL);
}

}  // namespace
