// A C++ host: the shared library seen through tovpkg.hpp alone. The main
// road runs on the methods only; the overload table holds each method form
// against the C export of the same name on the same session.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "tovpkg.hpp"

namespace {

CAPIInstance& Api() { return CAPIInstance::Instance(); }

const std::vector<std::string> kCompounds{"Methane", "Ethane", "Propane", "n-Butane"};
const std::vector<double> kFeed{0.80, 0.10, 0.06, 0.04};
constexpr long kOverall = 6;  // phase type: the overall fluid
constexpr long kPTFlash = 0;
constexpr long kSI = 2;  // unit set

std::string CMessage()
{
    char buffer[1024] = {};
    long length = sizeof buffer;
    TovMessageString(buffer, &length);
    return buffer;
}

class CxxSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string message;
        Api().TovTerminatePkg(message);
        ASSERT_EQ(Api().TovInitializePkg(message), 0) << message;
        ASSERT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &pkg, message), 0) << message;
        for (const std::string& name : kCompounds) ASSERT_GE(Api().TovAddCompound(pkg, name, message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg, "Feed", &feed, message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg, "Vapour", &phases[0], message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg, "Liquid", &phases[1], message), 0) << message;
        long obj = feed;
        ASSERT_EQ(Api().TovDefineObject(pkg, &obj, kOverall, 3000.0, 230.0, kFeed.data(), 0, message), 0) << message;
    }
    void TearDown() override
    {
        std::string message;
        Api().TovTerminatePkg(message);
    }

    // PT flash of the feed through the vector form; the code.
    long Flash(std::vector<double>& fractions, std::vector<double>& values, const std::vector<long>& ids)
    {
        std::string message;
        const long code = Api().TovEquilibriumObjectFlashWithProps(pkg, 0, kPTFlash, 1, 0, 0, feed,
                                                                   {phases[0], phases[1]}, 0.5, fractions, ids,
                                                                   values, kSI, message);
        EXPECT_GE(code, 0) << message;
        return code;
    }

    long pkg = -1;
    long feed = -1;
    long phases[2] = {-1, -1};
};

TEST_F(CxxSession, MainRoadThroughTheMethodsAlone)
{
    std::string message;
    long count = -1;
    ASSERT_EQ(Api().TovGetSelectedCompoundCount(pkg, &count, message), 0) << message;
    EXPECT_EQ(count, 4);
    std::vector<std::string> names;
    ASSERT_EQ(Api().TovSelectedCompoundNames(pkg, names, message), 0) << message;
    EXPECT_EQ(names, kCompounds);
    std::vector<double> mw;
    ASSERT_EQ(Api().TovSelectedCompoundDoubleProperty(pkg, 0, "MolecularWeight", mw, message), 0) << message;
    ASSERT_EQ(mw.size(), 1u);
    EXPECT_NEAR(mw[0], 16.04, 0.01);

    // Values in SI come back in Pa and K: the flash conditions were given in kPa.
    std::vector<double> fractions, values;
    ASSERT_GE(Flash(fractions, values, {-1, -2}), 0);
    ASSERT_EQ(fractions.size(), 2u);
    EXPECT_GT(fractions[0], 0.0);
    EXPECT_GT(fractions[1], 0.0);
    EXPECT_NEAR(fractions[0] + fractions[1], 1.0, 1e-9);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 3.0e6, 1.0);
    EXPECT_NEAR(values[1], 230.0, 1e-9);
    std::vector<double> vapour;
    ASSERT_EQ(Api().TovGetMultipleObjectDoubleValuesWithUnit(pkg, phases[0], {-1, 0}, vapour, kSI, message), 0)
        << message;
    ASSERT_EQ(vapour.size(), 2u);
    EXPECT_NEAR(vapour[0], 3.0e6, 1.0);

    // The envelope's vector form sizes its points itself.
    std::vector<double> points;
    long items = 0;
    ASSERT_EQ(Api().TovEnvelop(pkg, feed, {}, 0.0, 400, points, &items, message), 0) << message;
    EXPECT_EQ(items, 4 + 3);
    ASSERT_GT(points.size(), 0u);
    EXPECT_EQ(points.size() % static_cast<size_t>(items), 0u);

    std::string result, status;
    ASSERT_EQ(Api().TovSpecialProperties(pkg, feed, "bubblepoint 101.325", result, status, message), 0) << message;
    EXPECT_EQ(status, "OK");
    EXPECT_FALSE(result.empty());

    // Shut-down, then a second start on the same instance.
    ASSERT_EQ(Api().TovTerminatePkg(message), 0) << message;
    long again = -1;
    EXPECT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &again, message), TOV_E_FAIL);
    EXPECT_EQ(message, "Property package system has not been initialized");
    ASSERT_EQ(Api().TovInitializePkg(message), 0) << message;
    ASSERT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &again, message), 0) << message;
    EXPECT_GE(again, 0);
}

TEST_F(CxxSession, StringFormsIgnoreTheStringMode)
{
    // In mode 1 the C exports read and write a length byte first; the
    // methods take and give plain strings all the same.
    long mode = 1;
    TovStringOption(&mode);
    std::string message, name;
    EXPECT_EQ(Api().TovGetObjectName(pkg, phases[1], name, message), 0) << message;
    EXPECT_EQ(name, "Liquid");
    long index = -1;
    EXPECT_EQ(Api().TovGetCompoundIndexFromName(pkg, "Propane", &index, message), 0) << message;
    EXPECT_EQ(index, 2);
    std::vector<std::string> names;
    EXPECT_EQ(Api().TovSelectedCompoundNames(pkg, names, message), 0) << message;
    EXPECT_EQ(names, kCompounds);
    mode = 0;
    TovStringOption(&mode);
}

TEST_F(CxxSession, MembersWithoutACExport)
{
    std::string message = "unchanged";
    // For a host about to end abnormally: nothing changes.
    Api().TerminatePropPkgSystem();
    long count = -1;
    ASSERT_EQ(Api().TovGetSelectedCompoundCount(pkg, &count, message), 0) << message;
    EXPECT_EQ(count, 4);

    // Value paths: the package hangs under the root by its handle.
    const std::string package = "PropertyPackage(" + std::to_string(pkg) + ")";
    std::string text;
    ASSERT_EQ(Api().GetTokenObjChildNames("", text, message), 0) << message;
    EXPECT_EQ(text, package);
    ASSERT_EQ(Api().GetTokenObjChildNames(package, text, message), 0) << message;
    EXPECT_NE(text.find("Methane\n"), std::string::npos) << text;
    ASSERT_EQ(Api().GetTokenObjVarNames(package + ".Feed", text, message), 0) << message;
    EXPECT_EQ(text, "phaseProperty");
    const std::string methane = "/" + package + ".Methane";
    double weight = 0.0;
    ASSERT_EQ(Api().GetDoubleValue(methane + ".MolecularWeight", weight, message), 0) << message;
    EXPECT_NEAR(weight, 16.04, 0.01);
    ASSERT_EQ(Api().SetDoubleValue(methane + ".MolecularWeight", 17.5, message), 0) << message;
    ASSERT_EQ(Api().GetDoubleValue(methane + ".MolecularWeight", weight, message), 0) << message;
    EXPECT_EQ(weight, 17.5);
    ASSERT_EQ(Api().SetStringValue(methane + ".Notes", "road", message), 0) << message;
    ASSERT_EQ(Api().GetStringValue(methane + ".Notes", text, message), 0) << message;
    EXPECT_EQ(text, "road");
    // A text has no dimensions: its size reads as -1.
    long size = 0;
    ASSERT_EQ(Api().GetLongValue(methane + ".Name:size0", size, message), 0) << message;
    EXPECT_EQ(size, -1);
    EXPECT_EQ(Api().SetLongValue(methane + ".Name:size0", 1L << 40, message), TOV_E_FAIL);
    ASSERT_EQ(Api().RenderTokenObj(methane, text, message), 0) << message;
    EXPECT_NE(text.find("road"), std::string::npos) << text;

    // The callback is only registered: nothing is sent.
    static int calls = 0;
    Api().InitializeCallback([](long*) -> long {
        ++calls;
        return 0;
    });
    Api().InitializeCallback(nullptr);
    EXPECT_EQ(calls, 0);

    // DeleteAllPkgs destroys every package and keeps the system started.
    EXPECT_EQ(Api().DeleteAllPkgs(), 0);
    EXPECT_LT(Api().TovGetSelectedCompoundCount(pkg, &count, message), 0);
    long fresh = -1;
    ASSERT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &fresh, message), 0) << message;
}

// Positions and handles are long, as in the C exports; the library holds
// them as int, so one beyond that range must be refused, not wrapped onto a
// valid one (2^32 would be compound 0, 2^32 + 1 object 1).
TEST_F(CxxSession, PositionsBeyondTheLibrarysRangeAreRefused)
{
    constexpr long kWrapsToZero = 1L << 32;
    std::vector<std::string> before;
    std::string message;
    ASSERT_EQ(Api().TovSelectedCompoundNames(pkg, before, message), 0) << message;
    long next = -7;
    bool valid = false;
    std::vector<double> z(kFeed), lnPhi, dT, dP, dN;
    const struct {
        const char* call;
        std::function<long(std::string&)> run;
    } calls[] = {
        {"TovDeleteCompound", [&](std::string& m) { return Api().TovDeleteCompound(pkg, kWrapsToZero, m); }},
        {"TovExchangeCompound", [&](std::string& m) { return Api().TovExchangeCompound(pkg, kWrapsToZero, 1, m); }},
        {"TovMoveCompound", [&](std::string& m) { return Api().TovMoveCompound(pkg, 1, kWrapsToZero, m); }},
        {"TovObjectGetNext", [&](std::string& m) { return Api().TovObjectGetNext(pkg, kWrapsToZero + 1, &next, m); }},
        {"TovObjectGetPrev", [&](std::string& m) { return Api().TovObjectGetPrev(pkg, kWrapsToZero + 2, &next, m); }},
        {"TovIsValidObjectHandle",
         [&](std::string& m) { return Api().TovIsValidObjectHandle(pkg, kWrapsToZero + 1, &valid, m); }},
        {"TovGetFugacityCoeff", [&](std::string& m) {
             return Api().TovGetFugacityCoeff(pkg, 0, 3000.0, 230.0, kWrapsToZero, z, lnPhi, dT, dP, dN, 0, m);
         }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        std::string m;
        EXPECT_EQ(c.run(m), TOV_E_INVALIDARG) << m;
        EXPECT_NE(m.find("out of range"), std::string::npos) << m;
    }
    std::vector<std::string> after;
    ASSERT_EQ(Api().TovSelectedCompoundNames(pkg, after, message), 0) << message;
    EXPECT_EQ(after, before);
    EXPECT_EQ(next, -7);
    EXPECT_FALSE(valid);
}

TEST(CxxHost, CaloramaFolderFileJoinsTheUserDatabases)
{
    // The companion folder's file joins the user databases at once; the
    // folder need not hold it for a start to succeed.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tovpkg-cxxhost-calorama";
    std::string message;
    Api().TovTerminatePkg(message);
    Api().SetCaloramaFolder(folder.string(), "CLHypo.ASC");
    std::vector<std::string> lines;
    ASSERT_EQ(Api().TovGetPackageInfo(lines, message), 0) << message;
    std::string userDatabases;
    for (const std::string& line : lines)
        if (line.rfind("UserDatabasePath = ", 0) == 0) userDatabases = line;
    EXPECT_NE(userDatabases.find("\"" + (folder / "CLHypo.ASC").string() + "\""), std::string::npos)
        << userDatabases;
    EXPECT_EQ(Api().TovInitializePkg(message), 0) << message;
    long pkg = -1;
    EXPECT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &pkg, message), 0) << message;
    Api().TovTerminatePkg(message);
}

TEST(CxxHost, LoggerIsTheInterfaceLogger)
{
    std::string message;
    Api().TovTerminatePkg(message);
    ASSERT_EQ(Api().TovInitializePkg(message), 0) << message;
    EXPECT_NE(CAPIInstance::logger, nullptr);
    Api().TovTerminatePkg(message);
}

TEST(CxxHost, MethodsCalledFromSeveralThreadsTakeTurns)
{
    // Each thread flashes its own package again and again; every result must
    // be bit for bit the one flash gave alone, and each message the thread's.
    std::string message;
    Api().TovTerminatePkg(message);
    ASSERT_EQ(Api().TovInitializePkg(message), 0) << message;
    constexpr int kPackages = 2;
    long pkg[kPackages], feed[kPackages], phases[kPackages][2];
    std::vector<double> alone[kPackages];
    std::string aloneMessage[kPackages];
    const std::vector<long> ids{8, 9, 3};
    for (int p = 0; p < kPackages; ++p) {
        ASSERT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &pkg[p], message), 0) << message;
        for (const std::string& name : kCompounds) ASSERT_GE(Api().TovAddCompound(pkg[p], name, message), 0);
        ASSERT_EQ(Api().TovRegisterObject(pkg[p], "Feed", &feed[p], message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg[p], "Vapour", &phases[p][0], message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg[p], "Liquid", &phases[p][1], message), 0) << message;
        long obj = feed[p];
        const double T = p == 0 ? 230.0 : 240.0;
        ASSERT_EQ(Api().TovDefineObject(pkg[p], &obj, kOverall, 3000.0, T, kFeed.data(), 0, message), 0) << message;
        std::vector<double> fractions;
        aloneMessage[p] = "stale";  // a successful flash keeps the caller's text
        ASSERT_GE(Api().TovEquilibriumObjectFlashWithProps(pkg[p], 0, kPTFlash, 1, 0, 0, feed[p],
                                                           {phases[p][0], phases[p][1]}, 0.5, fractions, ids,
                                                           alone[p], kSI, aloneMessage[p]),
                  0)
            << aloneMessage[p];
    }
    constexpr int kThreads = 4, kRounds = 25;
    int mismatches[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const int p = t % kPackages;
            std::string own;
            for (int round = 0; round < kRounds; ++round) {
                std::vector<double> fractions, values;
                own = "stale";
                const long code = Api().TovEquilibriumObjectFlashWithProps(pkg[p], 0, kPTFlash, 1, 0, 0, feed[p],
                                                                           {phases[p][0], phases[p][1]}, 0.5,
                                                                           fractions, ids, values, kSI, own);
                if (code < 0 || values != alone[p] || own != aloneMessage[p]) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    Api().TovTerminatePkg(message);
}

// One row per export: the method form's outcome and the C export's, as
// texts, on the same session.
struct Outcome {
    long code = 0;
    std::string values;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) { return out << o.code << " [" << o.values << "]"; }

template <class T>
std::string Join(const T* values, size_t n)
{
    std::string text;
    char number[40];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(number, sizeof number, "%.17g ", static_cast<double>(values[i]));
        text += number;
    }
    return text;
}

std::string Join(const std::vector<double>& v) { return Join(v.data(), v.size()); }

std::vector<char*> Buffers(std::vector<std::vector<char>>& storage, size_t count, size_t size)
{
    storage.assign(count, std::vector<char>(size, '\0'));
    std::vector<char*> pointers;
    for (auto& b : storage) pointers.push_back(b.data());
    return pointers;
}

TEST_F(CxxSession, EachOverloadFamilyAnswersAsItsCExport)
{
    const long n = static_cast<long>(kCompounds.size());
    struct Row {
        const char* name;
        std::function<Outcome()> method;
        std::function<Outcome()> cExport;
        bool succeeds = true;
    };
    const std::vector<long> ids{-2, -1, 0, 3, 8};
    const long nIds = static_cast<long>(ids.size());
    const long ptKind = kPTFlash, zero = 0, liquids = 1, si = kSI;
    // The C export's envelope of the feed, against which both method forms are held.
    const auto cEnvelope = [&] {
        long code = 0, items = n + 3, count = 300;
        const double beta = 0.0;
        std::vector<double> points(static_cast<size_t>(items * count));
        TovEnvelop(&pkg, &feed, &zero, nullptr, &beta, &items, &count, points.data(), &code);
        points.resize(static_cast<size_t>(items * count));
        return Outcome{code, std::to_string(items) + ": " + Join(points)};
    };
    const std::vector<Row> rows{
        {"TovGetPkgNames (vector)",
         [&] {
             std::string m;
             std::vector<std::string> names;
             Outcome o{Api().TovGetPkgNames(names, m), ""};
             for (auto& s : names) o.values += s + ";";
             return o;
         },
         [&] {
             long count = 0, code = 0, capacity = 0, length = 128;
             TovGetPkgCount(&count, &code);
             capacity = count;
             std::vector<std::vector<char>> storage;
             auto buffers = Buffers(storage, static_cast<size_t>(count), 128);
             TovGetPkgNames(buffers.data(), &capacity, &length, &count, &code);
             Outcome o{code, ""};
             for (long k = 0; k < count; ++k) o.values += std::string(buffers[static_cast<size_t>(k)]) + ";";
             return o;
         }},
        {"TovSelectedCompoundDoubleProperty (raw)",
         [&] {
             std::string m;
             double v[2] = {};
             return Outcome{Api().TovSelectedCompoundDoubleProperty(pkg, 2, "MolecularWeight CriticalTemperature",
                                                                    v, 2, m),
                            Join(v, 2)};
         },
         [&] {
             long code = 0, index = 2, count = 2;
             double v[2] = {};
             TovSelectedCompoundDoubleProperty(&pkg, &index, "MolecularWeight CriticalTemperature", v, &count,
                                               &code);
             return Outcome{code, Join(v, 2)};
         }},
        {"TovCompoundStringProperty (string)",
         [&] {
             std::string m, value;
             return Outcome{Api().TovCompoundStringProperty(pkg, "Ethane", "CASN", value, m), value};
         },
         [&] {
             long code = 0, size = 64;
             char value[64] = {};
             char* buffer = value;
             TovCompoundStringProperty(&pkg, "Ethane", "CASN", &buffer, &size, &code);
             return Outcome{code, value};
         }},
        {"TovGetObjectName (string)",
         [&] {
             std::string m, name;
             return Outcome{Api().TovGetObjectName(pkg, phases[1], name, m), name};
         },
         [&] {
             long code = 0, size = 64;
             char name[64] = {};
             TovGetObjectName(&pkg, &phases[1], name, &size, &code);
             return Outcome{code, name};
         }},
        {"TovGetMultipleObjectDoubleValuesWithUnit (raw)",
         [&] {
             std::string m;
             std::vector<double> v(ids.size());
             return Outcome{
                 Api().TovGetMultipleObjectDoubleValuesWithUnit(pkg, feed, nIds, ids.data(), v.data(), si, m),
                 Join(v)};
         },
         [&] {
             long code = 0;
             std::vector<double> v(ids.size());
             TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &nIds, ids.data(), v.data(), &si, &code);
             return Outcome{code, Join(v)};
         }},
        {"TovGetObjectDoubleArrayValue2 (vector)",
         [&] {
             std::string m;
             std::vector<double> v;
             return Outcome{Api().TovGetObjectDoubleArrayValue2(pkg, feed, -4, v, 0, m), Join(v)};
         },
         [&] {
             long code = 0, id = -4, keep = 0, capacity = n;
             std::vector<double> v(static_cast<size_t>(n));
             TovGetObjectDoubleArrayValue2(&pkg, &feed, &id, v.data(), &capacity, &keep, &code);
             return Outcome{code, Join(v)};
         }},
        {"TovEquilibriumObjectFlashWithProps (raw)",
         [&] {
             std::string m;
             double fractions[2] = {}, values[5] = {};
             const long objects[2] = {phases[0], phases[1]};
             const long code = Api().TovEquilibriumObjectFlashWithProps(pkg, 0, kPTFlash, 1, 0, 0, feed, objects,
                                                                        fractions, nIds, ids.data(), values, si, m);
             return Outcome{code, Join(fractions, 2) + Join(values, 5)};
         },
         [&] {
             long code = 0;
             double fractions[2] = {}, values[5] = {};
             TovEquilibriumObjectFlashWithProps(&pkg, &zero, &ptKind, &liquids, &zero, &zero, &feed, phases,
                                                fractions, &nIds, ids.data(), values, &si, &code);
             return Outcome{code, Join(fractions, 2) + Join(values, 5)};
         }},
        {"TovEquilibriumObjectFlashWithProps (vector)",
         [&] {
             std::string m;
             std::vector<double> fractions, values;
             const long code = Api().TovEquilibriumObjectFlashWithProps(pkg, 0, kPTFlash, 1, 0, 0, feed,
                                                                        {phases[0], phases[1]}, 0.5, fractions, ids,
                                                                        values, si, m);
             return Outcome{code, Join(fractions) + Join(values)};
         },
         [&] {
             long code = 0;
             double fractions[2] = {0.5, 0.5}, values[5] = {};
             TovEquilibriumObjectFlashWithProps(&pkg, &zero, &ptKind, &liquids, &zero, &zero, &feed, phases,
                                                fractions, &nIds, ids.data(), values, &si, &code);
             return Outcome{code, Join(fractions, 2) + Join(values, 5)};
         }},
        {"TovEnvelop (raw)",
         [&] {
             std::string m;
             long items = n + 3, count = 300;
             std::vector<double> points(static_cast<size_t>(items * count));
             const long code = Api().TovEnvelop(pkg, feed, 0, nullptr, 0.0, &items, &count, points.data(), m);
             points.resize(static_cast<size_t>(items * count));
             return Outcome{code, std::to_string(items) + ": " + Join(points)};
         },
         cEnvelope},
        {"TovEnvelop (vector)",
         [&] {
             std::string m;
             std::vector<double> points;
             long items = 0;
             const long code = Api().TovEnvelop(pkg, feed, {}, 0.0, 300, points, &items, m);
             return Outcome{code, std::to_string(items) + ": " + Join(points)};
         },
         cEnvelope},
        {"TovSpecialProperties (string)",
         [&] {
             std::string m, result, status;
             const long code = Api().TovSpecialProperties(pkg, feed, "bubblepoint 101.325", result, status, m);
             return Outcome{code, result + "|" + status};
         },
         [&] {
             long code = 0, size = 256;
             char result[256] = {}, status[256] = {};
             TovSpecialProperties(&pkg, &feed, "bubblepoint 101.325", &size, &size, result, status, &code);
             return Outcome{code, std::string(result) + "|" + status};
         }},
        {"TovGetUserDistributionNames (string)",
         [&] {
             std::string m, text;
             return Outcome{Api().TovGetUserDistributionNames(pkg, text, m), text};
         },
         [&] {
             long code = 0, size = 256;
             char text[256] = {};
             TovGetUserDistributionNames(&pkg, text, &size, &code);
             return Outcome{code, text};
         }},
        {"TovRegressionPropertyType (raw)",
         [&] {
             std::string m;
             long id = 1, type = -1;
             return Outcome{Api().TovRegressionPropertyType(&id, &type, m), std::to_string(type)};
         },
         [&] {
             long id = 1, type = -1, code = 0;
             TovRegressionPropertyType(&id, &type, &code);
             return Outcome{code, std::to_string(type)};
         }},
        {"TovGetRxnCount (raw)",
         [&] {
             std::string m;
             long count = -1;
             return Outcome{Api().TovGetRxnCount(pkg, &count, m), std::to_string(count)};
         },
         [&] {
             long count = -1, code = 0;
             TovGetRxnCount(&pkg, &count, &code);
             return Outcome{code, std::to_string(count)};
         }},
        {"TovTrayTowerEfficiency with a negative tray count",
         [&] {
             std::string m;
             const long length = 64, trays = -1, compounds = 0;
             const long code = Api().TovTrayTowerEfficiency(
                 "KYRAmine Absorber SimpleEstimate", nullptr, nullptr, &length, &trays, &compounds, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, m);
             return Outcome{code, m};
         },
         [&] {
             long code = 0;
             const long length = 64, trays = -1, compounds = 0;
             TovTrayTowerEfficiency("KYRAmine Absorber SimpleEstimate", nullptr, nullptr, &length, &trays, &compounds,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, &code);
             return Outcome{code, CMessage()};
         },
         false},
        {"TovDeleteCompound on a bad position", [&] {
             std::string m;
             return Outcome{Api().TovDeleteCompound(pkg, 99, m), m};
         },
         [&] {
             long code = 0, index = 99;
             TovDeleteCompound(&pkg, &index, &code);
             return Outcome{code, CMessage()};
         },
         false},
    };
    for (const Row& row : rows) {
        const Outcome method = row.method();
        const Outcome cExport = row.cExport();
        EXPECT_EQ(method, cExport) << row.name;
        if (row.succeeds) {
            EXPECT_GE(cExport.code, 0) << row.name << ": " << CMessage();
        }
    }
}

}  // namespace
