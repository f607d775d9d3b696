// The argument rules where hosts found them missing: size and count pointers
// left null while their buffers are given, per-compound arrays that are no
// numbers, missing handle pointers where a negative handle means "every
// package", values to convert that are no numbers, by-value lengths above
// the ceiling and temporary flash settings that name no setting.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"
#include "tovpkg_vb.h"

namespace {

using hosttest::kInf;
using hosttest::kNaN;
using hosttest::kOverall;
using hosttest::LastCode;
using hosttest::Message;

class HostArgumentResidue : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        feed = Register("Feed");
        ASSERT_EQ(Define(feed, kOverall, 2000.0, 250.0, z), 0) << Message();
        std::memset(text, 'x', sizeof text);
        for (int k = 0; k < 4; ++k) buffers[k] = text[k];
    }

    // The feed's state and composition: what a refused call must leave alone.
    std::vector<double> FeedState()
    {
        long code = 0;
        return Read(feed, {-3, -2, -1}, &code);
    }

    bool TextsUntouched() const
    {
        for (const auto& row : text)
            for (const char c : row)
                if (c != 'x') return false;
        return true;
    }

    const std::vector<double> z{0.6, 0.3, 0.1};
    long feed = 0;
    char text[4][64] = {};
    char* buffers[4] = {};
};

struct RefusedCase {
    const char* name;
    const char* named;  // the argument the message names
    std::function<void(long*)> call;
};

void ExpectRefused(const std::vector<RefusedCase>& cases, long expected, const std::function<bool()>& untouched)
{
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        long code = 0;
        c.call(&code);
        EXPECT_EQ(code, expected);
        EXPECT_NE(Message().find(c.named), std::string::npos) << Message();
        EXPECT_TRUE(untouched());
    }
}

// A null size or count read as "copy nothing" dropped what the caller gave
// or asked for; it is refused when its buffer, list or array is given.
TEST_F(HostArgumentResidue, SizesAndCountsMissingBesideTheirBuffersAreRefused)
{
    const long size = 64, zero = 0, index0 = 0;
    long indices[1] = {0}, out = 0;
    const std::vector<RefusedCase> cases = {
        {"TovOil", "text size", [&](long* c) { TovOil(&pkg, "Store", nullptr, &size, text[0], text[1], c); }},
        {"TovOil status", "status size",
         [&](long* c) { TovOil(&pkg, "Store", &size, nullptr, text[0], text[1], c); }},
        {"TovSpecialProperties", "result size",
         [&](long* c) { TovSpecialProperties(&pkg, &feed, "nothing", nullptr, &size, text[0], text[1], c); }},
        {"TovGasificationCharacterization", "status size",
         [&](long* c) { TovGasificationCharacterization(&pkg, "GETASHLIST", &size, nullptr, text[0], text[1], c); }},
        {"TovCustomCommand", "result length",
         [&](long* c) { TovCustomCommand(&pkg, "Pkg", "ActiveCount", text[0], nullptr, c); }},
        {"TovGetUserDistributionNames", "buffer size",
         [&](long* c) { TovGetUserDistributionNames(&pkg, text[0], nullptr, c); }},
        {"TovGetUserDistributionData", "buffer size",
         [&](long* c) { TovGetUserDistributionData(&pkg, text[0], nullptr, "o", "a", "p", c); }},
        {"TovGetUserDistributionIndexes", "buffer size",
         [&](long* c) { TovGetUserDistributionIndexes(&pkg, text[0], nullptr, "o", "a", "p", c); }},
        {"TovAddSpecialParameter", "index count",
         [&](long* c) {
             TovAddSpecialParameter(&pkg, "p", nullptr, indices, &zero, nullptr, &zero, nullptr, nullptr, &zero,
                                    nullptr, nullptr, &zero, nullptr, nullptr, c);
         }},
        {"TovCheckSpecialParameter", "name length",
         [&](long* c) {
             TovCheckSpecialParameter(&pkg, &index0, text[0], nullptr, &out, nullptr, &out, nullptr, &out, &out, &out,
                                      nullptr, nullptr, &out, nullptr, nullptr, &out, nullptr, nullptr, c);
         }},
        {"TovAddGeneralCompound", "text count",
         [&](long* c) {
             TovAddGeneralCompound(&pkg, nullptr, buffers, buffers, &zero, nullptr, nullptr, &zero, nullptr, nullptr,
                                   c);
         }},
        {"TovGetInteractionMatrixAll", "source text size",
         [&](long* c) {
             char* row[3] = {text[0], text[1], text[2]};
             char** rows[3] = {row, row, row};
             const long three = 3, one = 1;
             TovGetInteractionMatrixAll(&pkg, "KYRPR", nullptr, rows, &three, &one, nullptr, c);
         }},
        {"TovPhaseBlendRule", "count",
         [&](long* c) {
             const long id = 0;
             long rule = -1;
             double parameters[2] = {0.0, 0.0};
             TovPhaseBlendRule(&pkg, &id, &rule, nullptr, parameters, c);
         }},
    };
    const std::vector<double> before = FeedState();
    long count = -1, code = 0;
    TovGetNumberOfSpecialParameters(&pkg, &count, &code);
    ExpectRefused(cases, TOV_E_INVALIDARG, [&] { return TextsUntouched(); });
    long after = -1;
    TovGetNumberOfSpecialParameters(&pkg, &after, &code);
    EXPECT_EQ(after, count);
    long compounds = 0;
    TovGetSelectedCompoundCount(&pkg, &compounds, &code);
    EXPECT_EQ(compounds, 3);
    EXPECT_EQ(FeedState(), before);

    // Without a buffer the size may stay null: the call then copies nothing.
    TovCustomCommand(&pkg, "Pkg", "ActiveCount", nullptr, nullptr, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(TovGetUserDistributionNames(&pkg, nullptr, nullptr, &code), 0) << Message();
}

// One amount per compound, each a number; a free energy may be the -12321
// marker but no NaN.
TEST_F(HostArgumentResidue, PerCompoundArraysThatAreNoNumbersAreRefused)
{
    const double total = 1.0, t = 1000.0, p = 101.325;
    std::vector<double> nanAmounts{0.5, kNaN, 0.5}, infAmounts{kInf, 0.5, 0.5}, fine{0.5, 0.3, 0.2};
    double result = 77.0, out[16] = {};
    long objects[4] = {feed, feed, feed, feed}, flags[3] = {2, 2, 2};
    const long method = 1;
    const std::vector<RefusedCase> cases = {
        {"TovCalculateUserDistribution null", "amounts are missing",
         [&](long* c) { TovCalculateUserDistribution(&pkg, &result, nullptr, &total, "o", "a", "p", c); }},
        {"TovCalculateUserDistribution nan", "amounts",
         [&](long* c) { TovCalculateUserDistribution(&pkg, &result, nanAmounts.data(), &total, "o", "a", "p", c); }},
        {"TovCalculateUserDistribution inf", "amounts",
         [&](long* c) { TovCalculateUserDistribution(&pkg, &result, infAmounts.data(), &total, "o", "a", "p", c); }},
        {"TovMinimizeGibbs amounts", "amounts",
         [&](long* c) {
             TovMinimizeGibbs(&pkg, &feed, objects, nullptr, flags, nanAmounts.data(), fine.data(), fine.data(),
                              fine.data(), &t, &p, &method, out, nullptr, c);
         }},
        {"TovMinimizeGibbs gas G", "gas free energies",
         [&](long* c) {
             TovMinimizeGibbs(&pkg, &feed, objects, nullptr, flags, fine.data(), fine.data(), fine.data(),
                              infAmounts.data(), &t, &p, &method, out, nullptr, c);
         }},
    };
    const std::vector<double> before = FeedState();
    ExpectRefused(cases, TOV_E_INVALIDARG, [&] { return result == 77.0 && out[0] == 0.0; });
    EXPECT_EQ(FeedState(), before);
    // The same call with numbers is answered (no distribution: the marker).
    long code = 0;
    TovCalculateUserDistribution(&pkg, &result, fine.data(), &total, "o", "a", "p", &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(result, -12321.0);
}

// A negative handle means the process-wide settings in the configuration,
// basis and thermo-variable calls, so a missing handle pointer is no -1.
TEST_F(HostArgumentResidue, MissingHandlePointersAreNoNegativeHandle)
{
    const long engine = 0, length = 64, basis = 0;
    long out = 0, flag = 0;
    double T = 5.0, P = 5.0;
    const double t = 300.0;
    const std::vector<RefusedCase> cases = {
        {"TovGetPkgConfigCommand", "handle",
         [&](long* c) { TovGetPkgConfigCommand(nullptr, &engine, "x", text[0], &length, &out, &flag, c); }},
        {"TovLetPkgConfigCommand", "handle",
         [&](long* c) { TovLetPkgConfigCommand(nullptr, &engine, "x", "y", &flag, c); }},
        {"TovGetNumberOfPkgConfigCommands", "handle",
         [&](long* c) { TovGetNumberOfPkgConfigCommands(nullptr, &engine, &out, c); }},
        {"TovGetEnthalpyBasis", "handle", [&](long* c) { TovGetEnthalpyBasis(nullptr, &out, c); }},
        {"TovLetEnthalpyBasis", "handle", [&](long* c) { TovLetEnthalpyBasis(nullptr, &basis, c); }},
        {"TovGetExergyBasis", "handle", [&](long* c) { TovGetExergyBasis(nullptr, &T, &P, c); }},
        {"TovLetLiquidVolumeBasis", "handle", [&](long* c) { TovLetLiquidVolumeBasis(nullptr, &t, nullptr, c); }},
        {"TovGetThermoVariableValue", "handle",
         [&](long* c) { TovGetThermoVariableValue(nullptr, "ExergyReferenceT", &T, c); }},
        {"TovLetThermoVariableValue", "handle",
         [&](long* c) { TovLetThermoVariableValue(nullptr, "ExergyReferenceT", &t, c); }},
    };
    double defaultT = 0.0, defaultP = 0.0;
    long code = 0;
    const long minus = -1;
    TovGetExergyBasis(&minus, &defaultT, &defaultP, &code);
    ASSERT_EQ(code, 0) << Message();
    ExpectRefused(cases, TOV_E_INVALIDARG, [&] { return out == 0 && T == 5.0 && P == 5.0 && TextsUntouched(); });
    // The defaults are as they were, and a negative handle still reads them.
    for (const long handle : {-1L, LONG_MIN}) {
        double t2 = 0.0, p2 = 0.0;
        TovGetExergyBasis(&handle, &t2, &p2, &code);
        EXPECT_EQ(code, 0) << Message();
        EXPECT_EQ(t2, defaultT);
        EXPECT_EQ(p2, defaultP);
    }
}

// -12321 leaves a half of a reference pair unchanged; a missing value pointer
// is no such marker, for the process-wide pair and a package's alike.
TEST_F(HostArgumentResidue, MissingReferenceValuesAreRefused)
{
    const double t = 310.0, p = 150.0;
    for (const long handle : {-1L, pkg}) {
        SCOPED_TRACE(handle);
        const std::vector<RefusedCase> cases = {
            {"TovLetExergyBasis T", "TovLetExergyBasis: the temperature is missing",
             [&](long* c) { TovLetExergyBasis(&handle, nullptr, &p, c); }},
            {"TovLetExergyBasis P", "TovLetExergyBasis: the pressure is missing",
             [&](long* c) { TovLetExergyBasis(&handle, &t, nullptr, c); }},
            {"TovLetLiquidVolumeBasis T", "TovLetLiquidVolumeBasis: the temperature is missing",
             [&](long* c) { TovLetLiquidVolumeBasis(&handle, nullptr, &p, c); }},
            {"TovLetLiquidVolumeBasis P", "TovLetLiquidVolumeBasis: the pressure is missing",
             [&](long* c) { TovLetLiquidVolumeBasis(&handle, &t, nullptr, c); }},
            {"TovLetThermoVariableValue", "TovLetThermoVariableValue: the value is missing",
             [&](long* c) { TovLetThermoVariableValue(&handle, "LiquidVolumeReferenceP", nullptr, c); }},
        };
        double exergy[2] = {}, volume[2] = {};
        long code = 0;
        TovGetExergyBasis(&handle, &exergy[0], &exergy[1], &code);
        TovGetLiquidVolumeBasis(&handle, &volume[0], &volume[1], &code);
        ExpectRefused(cases, TOV_E_INVALIDARG, [] { return true; });
        double after[4] = {};
        TovGetExergyBasis(&handle, &after[0], &after[1], &code);
        TovGetLiquidVolumeBasis(&handle, &after[2], &after[3], &code);
        EXPECT_EQ(after[0], exergy[0]);
        EXPECT_EQ(after[1], exergy[1]);
        EXPECT_EQ(after[2], volume[0]);
        EXPECT_EQ(after[3], volume[1]);
        // The marker itself still leaves its half alone.
        const double unset = -12321.0;
        TovLetLiquidVolumeBasis(&handle, &unset, &p, &code);
        EXPECT_EQ(code, 0) << Message();
        TovGetLiquidVolumeBasis(&handle, &after[2], &after[3], &code);
        EXPECT_EQ(after[2], volume[0]);
        EXPECT_EQ(after[3], p);
        TovLetLiquidVolumeBasis(&handle, &volume[0], &volume[1], &code);
    }
}

// The conversions by name tell their code only through TovMethodReturnCode.
TEST_F(HostArgumentResidue, ValuesToConvertThatAreNoNumbersAreRefused)
{
    const long kelvin = 0, celsius = 1, type = 0;
    for (const double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        double result = 5.0;
        TovConvertItemToItem(&bad, "Temperature", "K", "C", &result);
        EXPECT_EQ(LastCode(), TOV_E_INVALIDARG);
        EXPECT_NE(Message().find("TovConvertItemToItem: the value"), std::string::npos);
        TovConvertSetToSet(&bad, "Temperature", "SI", "SI", &result);
        EXPECT_EQ(LastCode(), TOV_E_INVALIDARG);
        EXPECT_EQ(TovConvertItemToItemFromId(&bad, &kelvin, &celsius, &result), TOV_E_INVALIDARG);
        EXPECT_EQ(TovConvertSetToSetFromId(&bad, &type, &kelvin, &celsius, &result), TOV_E_INVALIDARG);
        EXPECT_NE(Message().find("TovConvertSetToSetFromId: the value"), std::string::npos);
        EXPECT_EQ(result, 5.0);
    }
}

// Temporary settings give a number; 17 and 20 are cut to a whole number,
// so theirs must fit one (1e300 was a cast past the range of a long).
TEST_F(HostArgumentResidue, TemporaryFlashSettingsBeyondAWholeNumberAreRefused)
{
    const long one = 1, zero = 0;
    long phases[2] = {Register("Vapour"), Register("Liquid")};
    const struct {
        long id;
        double value;
        const char* named;
    } cases[] = {
        {17, 1e300, "of setting 17"},
        {17, -3e9, "of setting 17"},
        {20, -1e19, "of setting 20"},
    };
    const std::vector<double> before = FeedState();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        double fractions[2] = {0.25, 0.75};
        long code = 0;
        TovEquilibriumFlash(&pkg, &zero, &one, &zero, &zero, &feed, phases, fractions, &one, &c.id, &c.value, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG);
        EXPECT_NE(Message().find(c.named), std::string::npos) << Message();
        EXPECT_EQ(fractions[0], 0.25);
    }
    EXPECT_EQ(FeedState(), before);
}

// The numbers of a special-parameter record and the reals of a general
// compound are finite, and a new object needs a place for its handle: each
// refused, the package as it was.
TEST_F(HostArgumentResidue, RecordsAndCompoundsOfNoNumbersAreRefused)
{
    const auto counts = [&] {
        long records = -1, compounds = -1, objects = -1, code = 0;
        TovGetNumberOfSpecialParameters(&pkg, &records, &code);
        TovGetSelectedCompoundCount(&pkg, &compounds, &code);
        TovObjectGetCount(&pkg, &objects, &code);
        return std::vector<long>{records, compounds, objects};
    };
    const long zero = 0, one = 1, two = 2;
    char realName[] = "R", integerName[] = "I", textName[] = "Name", textValue[] = "X3", weight[] = "MolecularWeight";
    char* realNames[1] = {realName};
    char* integerNames[1] = {integerName};
    char* textNames[1] = {textName};
    char* textValues[1] = {textValue};
    char* compoundReals[1] = {weight};
    const long wideInteger = (1L << 32) + 1;
    const auto record = [&](const double* values, long valueCount, const long* integers, const double* reals,
                            long* c) {
        TovAddSpecialParameter(&pkg, "P", &zero, nullptr, &valueCount, values, &zero, nullptr, nullptr,
                               integers != nullptr ? &one : &zero, integers != nullptr ? integerNames : nullptr,
                               integers, reals != nullptr ? &one : &zero, reals != nullptr ? realNames : nullptr,
                               reals, c);
    };
    const auto compound = [&](double molecularWeight, long* c) {
        TovAddGeneralCompound(&pkg, &one, textNames, textValues, &zero, nullptr, nullptr, &one, compoundReals,
                              &molecularWeight, c);
    };
    std::vector<RefusedCase> cases;
    for (const double bad : {kNaN, kInf, -kInf}) {
        const double values[2] = {1.0, bad};
        cases.push_back({"TovAddSpecialParameter values", "values",
                         [=, &record](long* c) { record(values, two, nullptr, nullptr, c); }});
        cases.push_back({"TovAddSpecialParameter named real", "real 'R'",
                         [=, &record](long* c) { record(nullptr, zero, nullptr, &bad, c); }});
        cases.push_back({"TovAddGeneralCompound real", "real 'MolecularWeight'",
                         [=, &compound](long* c) { compound(bad, c); }});
    }
    cases.push_back({"TovAddSpecialParameter integer past 32 bits", "integer 'I'",
                     [&](long* c) { record(nullptr, zero, &wideInteger, nullptr, c); }});
    cases.push_back({"TovRegisterObject without a handle", "object handle",
                     [&](long* c) { TovRegisterObject(&pkg, "Lost", nullptr, c); }});
    const std::vector<long> before = counts();
    ExpectRefused(cases, TOV_E_INVALIDARG, [&] { return counts() == before; });
    // The same record and compound with numbers are taken.
    long code = 0;
    const double fine[2] = {1.0, 2.0}, real = 3.0;
    const long integer = 5;
    record(fine, two, &integer, &real, &code);
    EXPECT_EQ(code, 0) << Message();
    compound(100.0, &code);
    // Taken; a compound of a weight alone lacks what the fugacities read, which the positive code says.
    EXPECT_EQ(code, TOV_S_MISSING_ENTRIES) << Message();
    EXPECT_EQ(counts(), (std::vector<long>{before[0] + 1, before[1] + 1, before[2]}));
}

// A listing that cannot be written is a failure naming the file.
TEST_F(HostArgumentResidue, PackageStructureIntoAMissingFolderFails)
{
    const std::string path = "/nonexistent-folder-of-the-host/structure.txt";
    long code = 0;
    TovPrintPkgStructure(&pkg, path.c_str(), &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_NE(Message().find(path), std::string::npos) << Message();
}

// A length or count passed by value obeys the ceiling as one by pointer does:
// a text is never read for a length its caller could not have given.
TEST(HostByValueCounts, LengthsAboveTheCeilingMakeNothing)
{
    const TovWideChar units[2] = {'a', 'b'};
    EXPECT_EQ(TovWideStringCreate(units, 1000000000u), nullptr);
    EXPECT_EQ(TovWideStringCreate(nullptr, static_cast<uint32_t>(TOV_MAX_COUNT) + 1), nullptr);
    TovWideString two = TovWideStringCreate(units, 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(TovWideStringByteLength(two), 4u);
    TovWideStringFree(two);
    for (const long bad : {-1L, LONG_MIN, TOV_MAX_COUNT + 1, LONG_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(TovSafeArrayCreateDoubles(0, bad), nullptr);
        EXPECT_EQ(TovSafeArrayCreateWideStrings(0, bad), nullptr);
    }
}

}  // namespace
