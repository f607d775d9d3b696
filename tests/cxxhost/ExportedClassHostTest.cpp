// A C++ host: the shared library seen through tovpkg.hpp alone. The main
// road runs on the methods only; the overload table holds each method form
// against the C export of the same name on the same session.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "CxxHostSupport.h"
#include "tovpkg.hpp"

namespace {

// There is one instance for the whole process, so the state a test leaves behind is seen by the
// next one. That is why the tests here terminate the system before they start it.
CAPIInstance& Api() { return CAPIInstance::Instance(); }

// The order matters: a compound's position in the package is its place here, counted from 0, so
// Propane is 2.
const std::vector<std::string> kCompounds{"Methane", "Ethane", "Propane", "n-Butane"};
// One mole fraction for each entry of kCompounds, in the same order; 0.80 + 0.10 + 0.06 + 0.04 =
// 1.
const std::vector<double> kFeed{0.80, 0.10, 0.06, 0.04};
constexpr long kOverall = 6;  // phase type: the overall fluid
constexpr long kPTFlash = 0;
constexpr long kSI = 2;  // unit set

using cxxhosttest::CMessage;

// Gives each test a freshly started system with one Peng-Robinson package, four compounds and
// three objects: a defined feed and two phase objects for a flash to fill. The handles are valid
// only until the package or the system is ended, so a test that does so must not go on using them.
class CxxSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string message;
        // Ends whatever an earlier test left running. The code is not checked, because there may
        // be nothing to end.
        Api().TovTerminatePkg(message);
        ASSERT_EQ(Api().TovInitializePkg(message), 0) << message;
        ASSERT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &pkg, message), 0) << message;
        // Success is any code from 0 up here, not just 0, so the check is GE.
        for (const std::string& name : kCompounds) ASSERT_GE(Api().TovAddCompound(pkg, name, message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg, "Feed", &feed, message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg, "Vapour", &phases[0], message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg, "Liquid", &phases[1], message), 0) << message;
        // A copy is passed by address, so feed keeps its handle whatever the call writes there.
        long obj = feed;
        // The pressure is in kPa and the temperature in K: 3000 kPa and 230 K, which the tests
        // read back as 3.0e6 Pa and 230 K.
        ASSERT_EQ(Api().TovDefineObject(pkg, &obj, kOverall, 3000.0, 230.0, kFeed.data(), 0, message), 0) << message;
    }
    // Runs even when SetUp stopped at a failed ASSERT, so a half-built session is ended too.
    void TearDown() override
    {
        std::string message;
        Api().TovTerminatePkg(message);
    }

    // PT flash of the feed through the vector form; the code.
    long Flash(std::vector<double>& fractions, std::vector<double>& values, const std::vector<long>& ids)
    {
        std::string message;
        // The 1 asks for one liquid, which together with the vapour makes the two phase objects in
        // the list. They are passed vapour first, and the fractions come back in that order. The
        // 0.5 is the starting fraction; the C call in the overload table has to fill its array
        // with 0.5 to match it.
        const long code = Api().TovEquilibriumObjectFlashWithProps(pkg, 0, kPTFlash, 1, 0, 0, feed,
                                                                   {phases[0], phases[1]}, 0.5, fractions, ids,
                                                                   values, kSI, message);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_GE(code, 0) << message;
        return code;
    }

    long pkg = -1;
    long feed = -1;
    // Index 0 is the vapour and index 1 the liquid, the order in which the flash calls expect
    // them.
    long phases[2] = {-1, -1};
};

// Follows the order a host would use: read the selection, flash, read a phase, trace the envelope,
// ask for a text property, shut down and start again. Later steps lean on earlier ones; the vapour
// can only be read once the flash has filled it.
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
    // The vector form sizes its output: one property name gives one value.
    ASSERT_EQ(mw.size(), 1u);
    EXPECT_NEAR(mw[0], 16.04, 0.01);

    // Values in SI come back in Pa and K: the flash conditions were given in kPa.
    std::vector<double> fractions, values;
    // Identifier -1 returns the pressure and -2 the temperature, in the order asked for, so
    // values[0] is 3000 kPa as 3.0e6 Pa.
    ASSERT_GE(Flash(fractions, values, {-1, -2}), 0);
    ASSERT_EQ(fractions.size(), 2u);
    // Both fractions have to be above zero: the conditions are chosen inside the two-phase region,
    // so a single-phase answer fails here even though its fractions would also add up to 1.
    EXPECT_GT(fractions[0], 0.0);
    EXPECT_GT(fractions[1], 0.0);
    EXPECT_NEAR(fractions[0] + fractions[1], 1.0, 1e-9);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 3.0e6, 1.0);
    EXPECT_NEAR(values[1], 230.0, 1e-9);
    std::vector<double> vapour;
    // Reads the phase object itself, not the flash's return values, which shows that the flash
    // stored its result there. The vapour must have the feed's pressure.
    ASSERT_EQ(Api().TovGetMultipleObjectDoubleValuesWithUnit(pkg, phases[0], {-1, 0}, vapour, kSI, message), 0)
        << message;
    ASSERT_EQ(vapour.size(), 2u);
    EXPECT_NEAR(vapour[0], 3.0e6, 1.0);

    // The envelope's vector form sizes its points itself.
    std::vector<double> points;
    long items = 0;
    // The empty list means no set pressures, 0.0 is the vapour fraction and 400 the largest number
    // of points allowed.
    ASSERT_EQ(Api().TovEnvelop(pkg, feed, {}, 0.0, 400, points, &items, message), 0) << message;
    // Each point takes one number per compound and three more, so 4 + 3 = 7.
    EXPECT_EQ(items, 4 + 3);
    ASSERT_GT(points.size(), 0u);
    // The points lie one after another in a flat vector, so its size must be a whole multiple of
    // 7; ten points would be 70 numbers.
    EXPECT_EQ(points.size() % static_cast<size_t>(items), 0u);

    std::string result, status;
    ASSERT_EQ(Api().TovSpecialProperties(pkg, feed, "bubblepoint 101.325", result, status, message), 0) << message;
    EXPECT_EQ(status, "OK");
    EXPECT_FALSE(result.empty());

    // Shut-down, then a second start on the same instance.
    ASSERT_EQ(Api().TovTerminatePkg(message), 0) << message;
    long again = -1;
    // The system is down at this point, so adding a package must fail with this exact text. It
    // must not start the system by itself.
    EXPECT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &again, message), TOV_E_FAIL);
    EXPECT_EQ(message, "Property package system has not been initialized");
    ASSERT_EQ(Api().TovInitializePkg(message), 0) << message;
    ASSERT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &again, message), 0) << message;
    EXPECT_GE(again, 0);
}

// The C exports and the methods share one library, so a mode set through the C side could leak
// into the methods. This test switches the mode on and checks both directions: names that come
// back and a name that is passed in.
TEST_F(CxxSession, StringFormsIgnoreTheStringMode)
{
    // In mode 1 the C exports read and write a length byte first; the
    // methods take and give plain strings all the same.
    long mode = 1;
    // The option takes no package handle. It therefore outlives this session unless it is set
    // back.
    TovStringOption(&mode);
    std::string message, name;
    // The checks up to the reset are EXPECT, since a failed ASSERT would return early and leave
    // mode 1 on for the tests that follow.
    EXPECT_EQ(Api().TovGetObjectName(pkg, phases[1], name, message), 0) << message;
    EXPECT_EQ(name, "Liquid");
    long index = -1;
    EXPECT_EQ(Api().TovGetCompoundIndexFromName(pkg, "Propane", &index, message), 0) << message;
    EXPECT_EQ(index, 2);
    std::vector<std::string> names;
    EXPECT_EQ(Api().TovSelectedCompoundNames(pkg, names, message), 0) << message;
    EXPECT_EQ(names, kCompounds);
    // Later tests read C buffers as plain zero-ended strings, which holds only in mode 0.
    mode = 0;
    TovStringOption(&mode);
}

TEST_F(CxxSession, MembersWithoutACExport)
{
    std::string message = "unchanged";
    // For a host about to end abnormally: nothing changes.
    Api().TerminatePropPkgSystem();
    long count = -1;
    // The old handle still answers with four compounds, so the call above ended neither the system
    // nor the package.
    ASSERT_EQ(Api().TovGetSelectedCompoundCount(pkg, &count, message), 0) << message;
    EXPECT_EQ(count, 4);

    // Value paths: the package hangs under the root by its handle.
    const std::string package = "PropertyPackage(" + std::to_string(pkg) + ")";
    std::string text;
    // The empty path stands for the root. It has one child here, so the text is that name alone
    // with no line break, while in the longer list below Methane is followed by one.
    ASSERT_EQ(Api().GetTokenObjChildNames("", text, message), 0) << message;
    EXPECT_EQ(text, package);
    ASSERT_EQ(Api().GetTokenObjChildNames(package, text, message), 0) << message;
    EXPECT_NE(text.find("Methane\n"), std::string::npos) << text;
    ASSERT_EQ(Api().GetTokenObjVarNames(package + ".Feed", text, message), 0) << message;
    EXPECT_EQ(text, "phaseProperty");
    // The value calls get the path with a leading slash; the calls above that list names take it
    // without.
    const std::string methane = "/" + package + ".Methane";
    double weight = 0.0;
    ASSERT_EQ(Api().GetDoubleValue(methane + ".MolecularWeight", weight, message), 0) << message;
    EXPECT_NEAR(weight, 16.04, 0.01);
    ASSERT_EQ(Api().SetDoubleValue(methane + ".MolecularWeight", 17.5, message), 0) << message;
    ASSERT_EQ(Api().GetDoubleValue(methane + ".MolecularWeight", weight, message), 0) << message;
    // Exact comparison is right because 17.5 has an exact binary form and is only stored and read
    // back.
    EXPECT_EQ(weight, 17.5);
    ASSERT_EQ(Api().SetStringValue(methane + ".Notes", "road", message), 0) << message;
    ASSERT_EQ(Api().GetStringValue(methane + ".Notes", text, message), 0) << message;
    EXPECT_EQ(text, "road");
    // A text has no dimensions: its size reads as -1.
    long size = 0;
    ASSERT_EQ(Api().GetLongValue(methane + ".Name:size0", size, message), 0) << message;
    EXPECT_EQ(size, -1);
    // 2^40 is beyond a 32-bit int, and the write must fail rather than store a cut-down number.
    // The constant needs a 64-bit long.
    EXPECT_EQ(Api().SetLongValue(methane + ".Name:size0", 1L << 40, message), TOV_E_FAIL);
    ASSERT_EQ(Api().RenderTokenObj(methane, text, message), 0) << message;
    // The rendered text must hold the note written a few lines above, so it shows current values
    // and not those the compound was created with.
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
    // Cut to 32 bits this is 0, and the + 1 and + 2 used below become 1 and 2, all of which look
    // like ordinary positions or handles. The shift needs a 64-bit long.
    constexpr long kWrapsToZero = 1L << 32;
    std::vector<std::string> before;
    std::string message;
    ASSERT_EQ(Api().TovSelectedCompoundNames(pkg, before, message), 0) << message;
    // A value no call here should produce, so the check at the end can tell whether a refused call
    // wrote to its output.
    long next = -7;
    bool valid = false;
    std::vector<double> z(kFeed), lnPhi, dT, dP, dN;
    // In each row the wide number is the only bad argument; the others, such as position 1 in the
    // exchange and the move, are valid. The refusal can then only be about the range.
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
             // Conditions and composition are those of the feed, so the wide argument is the one
             // thing to refuse.
             return Api().TovGetFugacityCoeff(pkg, 0, 3000.0, 230.0, kWrapsToZero, z, lnPhi, dT, dP, dN, 0, m);
         }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        std::string m;
        // Both the code and the text are checked, because another failure, such as an unknown
        // handle, would also give a negative code without showing that the range was tested.
        EXPECT_EQ(c.run(m), TOV_E_INVALIDARG) << m;
        EXPECT_NE(m.find("out of range"), std::string::npos) << m;
    }
    std::vector<std::string> after;
    ASSERT_EQ(Api().TovSelectedCompoundNames(pkg, after, message), 0) << message;
    // Had 2^32 been cut to 0, the delete would have dropped Methane and the exchange would have
    // swapped it with Ethane. Comparing the whole list finds either.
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
    // The system is taken down first, so the folder is set and the package information read before
    // any start.
    Api().TovTerminatePkg(message);
    Api().SetCaloramaFolder(folder.string(), "CLHypo.ASC");
    std::vector<std::string> lines;
    // Read before TovInitializePkg, which proves that the path joins the list when it is set and
    // not at the next start.
    ASSERT_EQ(Api().TovGetPackageInfo(lines, message), 0) << message;
    std::string userDatabases;
    // rfind with position 0 can match only at the beginning of the line, so this is a prefix test.
    // If no line matches, the text stays empty and the check below fails.
    for (const std::string& line : lines)
        if (line.rfind("UserDatabasePath = ", 0) == 0) userDatabases = line;
    // The path is looked for with its quotation marks, so a longer path that merely contains this
    // one does not pass.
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
    // The logger is a static member, so it is read through the class and not the instance, and
    // only while the system is running.
    EXPECT_NE(CAPIInstance::logger, nullptr);
    Api().TovTerminatePkg(message);
}

// First flashes each package on one thread to get reference values and a reference message, then
// repeats the same flashes from several threads at once and counts the answers that differ. The
// comparison is exact, so another call's data mixed into the work shows up even in the last bit.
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
    // All packages, objects and reference results are made before a thread exists. An ASSERT may
    // return from here, which would not be possible later: destroying a thread that has not been
    // joined ends the process.
    for (int p = 0; p < kPackages; ++p) {
        ASSERT_EQ(Api().TovAddPkgFromName("Peng-Robinson", &pkg[p], message), 0) << message;
        for (const std::string& name : kCompounds) ASSERT_GE(Api().TovAddCompound(pkg[p], name, message), 0);
        ASSERT_EQ(Api().TovRegisterObject(pkg[p], "Feed", &feed[p], message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg[p], "Vapour", &phases[p][0], message), 0) << message;
        ASSERT_EQ(Api().TovRegisterObject(pkg[p], "Liquid", &phases[p][1], message), 0) << message;
        long obj = feed[p];
        // The two packages get different temperatures so that their results differ. If both had
        // 230 K, an answer meant for the other package would go unnoticed.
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
    // Each thread writes only its own slot and the main thread reads them after the joins, so the
    // counters need no lock or atomic type.
    int mismatches[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs. The
        // rest is captured by reference and outlives the threads, which are joined in this
        // function.
        threads.emplace_back([&, t] {
            // With four threads and two packages, threads 0 and 2 share package 0 while 1 and 3
            // share package 1. The calls therefore compete both across packages and within one.
            const int p = t % kPackages;
            std::string own;
            for (int round = 0; round < kRounds; ++round) {
                std::vector<double> fractions, values;
                // Set afresh in each round, so a text written during this call, by this thread's
                // flash or by another's, is noticed in this very round.
                own = "stale";
                const long code = Api().TovEquilibriumObjectFlashWithProps(pkg[p], 0, kPTFlash, 1, 0, 0, feed[p],
                                                                           {phases[p][0], phases[p][1]}, 0.5,
                                                                           fractions, ids, values, kSI, own);
                // Counts instead of asserting, and the main thread reports after the joins.
                // Comparing the vectors covers their length as well as each value.
                if (code < 0 || values != alone[p] || own != aloneMessage[p]) ++mismatches[t];
            }
        });
    }
    // Must come before the counters are read: the join is what makes the threads' writes visible
    // here.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    Api().TovTerminatePkg(message);
}

// One row per export: the method form's outcome and the C export's, as
// texts, on the same session.
using cxxhosttest::Buffers;
using cxxhosttest::Join;
using cxxhosttest::Outcome;

// Each row holds two closures that make the same request, one through the class and one through
// the C export, and return code and values as an Outcome. The method runs first and the export
// second on one session, so a row should leave nothing behind that changes the answer of the
// other.
TEST_F(CxxSession, EachOverloadFamilyAnswersAsItsCExport)
{
    const long n = static_cast<long>(kCompounds.size());
    struct Row {
        const char* name;
        std::function<Outcome()> method;
        std::function<Outcome()> cExport;
        // Most rows also demand a code of 0 or more. Without that, two faces failing in the same
        // way would count as agreement. Rows that test a refusal set this to false.
        bool succeeds = true;
    };
    // Five identifiers, which is why the fixed arrays below have five values; a longer list here
    // needs larger arrays there.
    const std::vector<long> ids{-2, -1, 0, 3, 8};
    const long nIds = static_cast<long>(ids.size());
    // The C exports take their numbers by address, so even constants need a named variable.
    const long ptKind = kPTFlash, zero = 0, liquids = 1, si = kSI;
    // The C export's envelope of the feed, against which both method forms are held.
    const auto cEnvelope = [&] {
        // items and count work both ways: they go in as the room available, 7 numbers for each of
        // 300 points, and come back as what was used.
        long code = 0, items = n + 3, count = 300;
        const double beta = 0.0;
        std::vector<double> points(static_cast<size_t>(items * count));
        TovEnvelop(&pkg, &feed, &zero, nullptr, &beta, &items, &count, points.data(), &code);
        // Cuts the 2100 numbers of room down to the part filled. The unused zeros would otherwise
        // make the text differ from the vector form, which returns only real points.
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
             // The C way takes two calls: the count comes first, so that enough buffers of 128
             // characters can be made, and then the names. The vector form does this for its
             // caller.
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
             // One text can ask for several properties, separated by a blank, and the values come
             // back in the same order. Position 2 is Propane.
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
             // The export takes the address of a pointer to the buffer, so the array's address has
             // to be put in a variable first.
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
             // The raw form writes into the caller's memory and cannot enlarge it, so the vector
             // is given one place per identifier beforehand.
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
             // The C caller must state its room, here one number per compound. The vector form
             // starts from an empty vector, so matching texts also show that it found the length 4
             // by itself.
             long code = 0, id = -4, keep = 0, capacity = n;
             std::vector<double> v(static_cast<size_t>(n));
             TovGetObjectDoubleArrayValue2(&pkg, &feed, &id, v.data(), &capacity, &keep, &code);
             return Outcome{code, Join(v)};
         }},
        {"TovEquilibriumObjectFlashWithProps (raw)",
         [&] {
             std::string m;
             // The fractions start at 0 here and in the C half of this row. The flash takes this
             // array as input too, so both halves must begin with the same numbers.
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
             // Both entries start at 0.5 to match the single 0.5 that the vector form is given for
             // its fractions.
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
             // Same trimming as in cEnvelope, since count has been changed from the room to the
             // number of points found.
             points.resize(static_cast<size_t>(items * count));
             return Outcome{code, std::to_string(items) + ": " + Join(points)};
         },
         cEnvelope},
        {"TovEnvelop (vector)",
         [&] {
             std::string m;
             std::vector<double> points;
             // Starts at 0 and is filled by the call. The vector form needs no room stated, only
             // the upper limit of 300 points, which must equal the one in cEnvelope.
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
             // One size is passed for both texts, so the two buffers must be equally long.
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
             // With a tray count of -1 the call has to be refused before any of the null pointers
             // is read. The message serves as the value, so the wording is compared as well as the
             // code.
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
             // The package has four compounds, so 99 is a position no compound has, yet one that
             // fits an int. This tests the check against the list and not the one against the
             // range.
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
        // Both closures run once per row, method first. The C message has to be fetched inside the
        // C closure, right after its call, because the next call may replace it.
        const Outcome method = row.method();
        const Outcome cExport = row.cExport();
        // Numbers were turned into text with 17 significant digits, which tells any two different
        // doubles apart, so equal texts mean equal values and not just close ones.
        EXPECT_EQ(method, cExport) << row.name;
        if (row.succeeds) {
            EXPECT_GE(cExport.code, 0) << row.name << ": " << CMessage();
        }
    }
}

// The argument rules live where both faces pass: the same bad value through
// a method and through its C export gives the same code and message, and
// leaves the package as it was.
TEST_F(CxxSession, BadArgumentsAreRefusedAlikeThroughBothFaces)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::vector<long> ids{-2, -1, 0, 3, 8};
    // What a refused call must leave: compounds, objects, records, two pair
    // parameters and the feed's flash.
    const auto state = [&] {
        // Takes a picture of the session as one text. It is compared after each refused call, so
        // anything a row might alter has to be part of it.
        std::string m;
        std::vector<std::string> names;
        Api().TovSelectedCompoundNames(pkg, names, m);
        long objects = 0, records = 0;
        Api().TovObjectGetCount(pkg, &objects, m);
        Api().TovGetNumberOfSpecialParameters(pkg, records, m);
        double kij = 0.0, unifac = 0.0;
        // Reads the pair 0 and 1, and below it the groups 4 and 6. These are the places that the
        // coefficient rows try to overwrite; a row that aims at another place needs it read here
        // as well.
        Api().TovGetBinaryPairValue(pkg, "KYRPR", 0, 1, 0, &kij, m);
        Api().TovGetUNIFACCoeff(pkg, 4, 6, 0, &unifac, m);
        std::vector<double> fractions, values;
        // The feed is flashed again each time, so a change in the feed, the compounds or the flash
        // settings can show in the numbers even where no direct reading is taken.
        Flash(fractions, values, ids);
        std::string text = std::to_string(objects) + " " + std::to_string(records) + " " + Join(&kij, 1) +
                           Join(&unifac, 1) + Join(fractions) + Join(values);
        for (const std::string& name : names) text += name + ";";
        return text;
    };
    // For an export that has no code argument: it asks the library for the code of the last call,
    // so it must follow that call directly.
    const auto cCode = [] {
        long code = 0;
        TovMethodReturnCode(&code);
        return code;
    };
    const long n = static_cast<long>(kCompounds.size());
    // huge fits an int and so has to be stopped by a limit on counts. wide does not fit: cut to 32
    // bits it becomes 1, and must be stopped by the range check.
    const long zero = 0, one = 1, huge = 1000000000, wide = (1L << 32) + 1;
    const double half = 0.5, p = 3000.0, t = 230.0, fine = 0.5, start = 0.0, end = 1.0;
    // One work area for all rows, used in slices of eight: out, out + 8 and so on up to out + 32.
    // Five curve points or four compounds fit a slice, and an envelope of 4 points with 7 numbers
    // takes 28 of the 64.
    double out[64] = {}, result = 0.0;
    // Three ways to be too large: a count that fits an int, one of just 101, and LONG_MAX, which
    // would turn into -1 if cut to 32 bits.
    const long liquids[] = {huge, 101, LONG_MAX};
    const long testPhases[2] = {phases[0], phases[1]};
    double matrix[4][4] = {};
    // The matrix calls want pointers to panes of pointers to rows, so these arrays build that
    // shape around one 4 by 4 block.
    double* rows[4] = {matrix[0], matrix[1], matrix[2], matrix[3]};
    double** panes[1] = {rows};
    // Arrays and not literals, because the calls take char* and a literal cannot be passed as one.
    char typeText[] = "Mole", nameText[] = "Methane";
    char* types[1] = {typeText};
    char* sourceNames[1] = {nameText};
    struct Row {
        std::string name;
        std::function<Outcome()> method;  // code and message
        std::function<Outcome()> cExport;
    };
    std::vector<Row> table;
    const auto method = [](long code, const std::string& m) { return Outcome{code, m}; };
    // Reads the C side's last message, so it may only be called once the export has returned and
    // before another call is made.
    const auto viaC = [](long code) { return Outcome{code, CMessage()}; };
    // 1e308 is finite but must be refused for a coefficient too. The next loop leaves it out and
    // keeps to values that are not finite.
    for (const double bad : {nan, inf, -inf, 1e308}) {
        const std::string value = std::to_string(bad);
        table.push_back({"TovLetBinaryCoeff " + value,
                         [=, this] {
                             std::string m;
                             return method(Api().TovLetBinaryCoeff(pkg, "KYRPR", 0, 1, 0, bad, m), m);
                         },
                         [=, this, &zero, &one] {
                             long code = 0;
                             TovLetBinaryCoeff(&pkg, "KYRPR", &zero, &one, &zero, &bad, &code);
                             return viaC(code);
                         }});
        table.push_back({"TovLetBinaryCoeff2 " + value,
                         [=, this] {
                             std::string m;
                             return method(Api().TovLetBinaryCoeff2(pkg, "KYRPR", 0, 1, 0, bad, "host", m), m);
                         },
                         [=, this, &zero, &one] {
                             long code = 0;
                             TovLetBinaryCoeff2(&pkg, "KYRPR", &zero, &one, &zero, &bad, "host", &code);
                             return viaC(code);
                         }});
        table.push_back({"TovLetUNIFACCoeff " + value,
                         [=, this] {
                             std::string m;
                             return method(Api().TovLetUNIFACCoeff(pkg, 4, 6, 0, bad, m), m);
                         },
                         [=, this, &zero] {
                             long code = 0;
                             // The same two groups that state() reads, so a value stored in spite
                             // of the refusal would be seen.
                             const long g1 = 4, g2 = 6;
                             TovLetUNIFACCoeff(&pkg, &g1, &g2, &zero, &bad, &code);
                             return viaC(code);
                         }});
    }
    // Adds a row from two functions that return only a code, and supplies the message on each
    // side. The name is copied into the row, so it may be a temporary.
    const auto both = [&](const std::string& name, std::function<long(std::string&)> m, std::function<long()> c) {
        table.push_back({name,
                         [=, this] {
                             std::string text;
                             const long code = m(text);
                             return Outcome{code, text};
                         },
                         [=, this] {
                             // The code is taken first and the message second. Written as one
                             // expression without this order, the text could belong to an earlier
                             // call.
                             const long code = c();
                             return Outcome{code, CMessage()};
                         }});
    };
    for (const double bad : {nan, inf, -inf}) {
        const std::string value = std::to_string(bad);
        both("TovLetFlashSetting " + value,
             [=, this](std::string& m) { return Api().TovLetFlashSetting(pkg, 1, bad, m); },
             [=, this, &one] {
                 long code = 0;
                 TovLetFlashSetting(&pkg, &one, &bad, &code);
                 return code;
             });
        both("TovAddPhaseIdentifierRule threshold " + value,
             [=, this](std::string& m) { return Api().TovAddPhaseIdentifierRule(pkg, 1, 1, 0, 1, "Methane", bad, m); },
             [=, this, &one, &zero] {
                 long code = 0;
                 TovAddPhaseIdentifierRule(&pkg, &one, &one, &zero, &one, "Methane", &bad, &code);
                 return code;
             });
        both("TovMixTwoObjects fraction " + value,
             [=, this](std::string& m) {
                 return Api().TovMixTwoObjects(pkg, phases[0], feed, phases[1], bad, 0, nullptr, m);
             },
             [=, this, &zero] {
                 long code = 0;
                 TovMixTwoObjects(&pkg, &phases[0], &feed, &phases[1], &bad, &zero, nullptr, &code);
                 return code;
             });
        both("TovReactObject argument " + value,
             [=, this, &result](std::string& m) { return Api().TovReactObject(pkg, feed, &result, bad, m); },
             [=, this, &result] {
                 long code = 0;
                 TovReactObject(&pkg, &feed, &result, &bad, &code);
                 return code;
             });
        both("TovSplitObject share " + value,
             [=, this, &result](std::string& m) {
                 // Only the second of four shares is bad, so the call must look at each entry, and
                 // must refuse before it has changed either phase object.
                 const double shares[4] = {0.5, bad, 0.5, 0.5};
                 return Api().TovSplitObject(pkg, feed, phases[0], phases[1], shares, 0, &result, m);
             },
             [=, this, &zero, &result] {
                 long code = 0;
                 const double shares[4] = {0.5, bad, 0.5, 0.5};
                 TovSplitObject(&pkg, &feed, &phases[0], &phases[1], shares, &zero, &result, &code);
                 return code;
             });
        both("TovEnvelop vapour fraction " + value,
             [=, this, &out](std::string& m) {
                 // Room for 4 points of 7 numbers is stated, which the work area really has, so
                 // the fraction is the only thing left to refuse.
                 long items = n + 3, count = 4;
                 return Api().TovEnvelop(pkg, feed, 0, nullptr, bad, &items, &count, out, m);
             },
             [=, this, &zero, &out] {
                 long code = 0, items = n + 3, count = 4;
                 TovEnvelop(&pkg, &feed, &zero, nullptr, &bad, &items, &count, out, &code);
                 return code;
             });
        both("TovEnvelop set pressure " + value,
             [=, this, &out](std::string& m) {
                 long items = n + 3, count = 4;
                 // A list of one set pressure, passed as the address of the single number. The
                 // vapour fraction is now the good value.
                 return Api().TovEnvelop(pkg, feed, 1, &bad, fine, &items, &count, out, m);
             },
             [=, this, &one, &out] {
                 long code = 0, items = n + 3, count = 4;
                 TovEnvelop(&pkg, &feed, &one, &bad, &fine, &items, &count, out, &code);
                 return code;
             });
        both("TovGibbsCurve start " + value,
             [=, this, &out](std::string& m) {
                 // Start is bad and end is fine; the XY curve further down does it the other way
                 // round, so both ends of a range are covered.
                 return Api().TovGibbsCurve(pkg, feed, phases[0], 5, bad, end, out, out + 8, out + 16, m);
             },
             [=, this, &out] {
                 long code = 0;
                 const long points = 5;
                 TovGibbsCurve(&pkg, &feed, &phases[0], &points, &bad, &end, out, out + 8, out + 16, &code);
                 return code;
             });
        both("TovXYCurve end " + value,
             [=, this, &out](std::string& m) {
                 return Api().TovXYCurve(pkg, 0, 0, 0, feed, phases[0], 5, start, bad, out, out + 8, out + 16,
                                         out + 24, out + 32, m);
             },
             [=, this, &zero, &out] {
                 long code = 0;
                 const long points = 5;
                 TovXYCurve(&pkg, &zero, &zero, &zero, &feed, &phases[0], &points, &start, &bad, out, out + 8,
                            out + 16, out + 24, out + 32, &code);
                 return code;
             });
        both("TovGetFugacityCoeff pressure (vector) " + value,
             [=, this](std::string& m) {
                 // The fourth output vector stays empty, and the C call passes a null pointer in
                 // its place. The closure owns its vectors, since the call takes them as outputs.
                 std::vector<double> x(kFeed), a(kFeed.size()), b(kFeed.size()), c(kFeed.size()), d;
                 return Api().TovGetFugacityCoeff(pkg, 0, bad, t, 0, x, a, b, c, d, n, m);
             },
             [=, this, &zero, &out] {
                 long code = 0;
                 TovGetFugacityCoeff(&pkg, &zero, &bad, &t, &zero, kFeed.data(), out, out + 8, out + 16, nullptr,
                                     &n, &code);
                 return code;
             });
        both("TovGetFugacityCoeff temperature (raw) " + value,
             [=, this, &out](std::string& m) {
                 // Here the pressure is good and the temperature bad, the reverse of the row
                 // before, and the raw form is used in place of the vector form.
                 return Api().TovGetFugacityCoeff(pkg, 0, p, bad, 0, kFeed.data(), out, out + 8, out + 16, nullptr,
                                                  n, m);
             },
             [=, this, &zero, &out] {
                 long code = 0;
                 TovGetFugacityCoeff(&pkg, &zero, &p, &bad, &zero, kFeed.data(), out, out + 8, out + 16, nullptr,
                                     &n, &code);
                 return code;
             });
        both("TovConvertItemToItem " + value,
             [=, this, &result](std::string& m) { return Api().TovConvertItemToItem(bad, "", "K", "C", &result, m); },
             [=, this, &result, &cCode] {
                 // This export returns its result but no code, so the code is asked for separately
                 // right after it.
                 TovConvertItemToItem(&bad, "", "K", "C", &result);
                 return cCode();
             });
    }
    for (const long points : {-1L, huge}) {
        both("TovEnvelop maximum points " + std::to_string(points),
             [=, this, &out](std::string& m) {
                 // The work area holds 64 numbers, while 1e9 points of 7 would need 7e9. The
                 // refusal must come before anything is written.
                 long items = n + 3, count = points;
                 return Api().TovEnvelop(pkg, feed, 0, nullptr, fine, &items, &count, out, m);
             },
             [=, this, &zero, &out] {
                 long code = 0, items = n + 3, count = points;
                 TovEnvelop(&pkg, &feed, &zero, nullptr, &fine, &items, &count, out, &code);
                 return code;
             });
    }
    both("TovEnvelop without a point count",
         [=, this, &out](std::string& m) {
             long items = n + 3;
             // The count is an input and an output, so a null pointer must be noticed before it is
             // read.
             return Api().TovEnvelop(pkg, feed, 0, nullptr, fine, &items, nullptr, out, m);
         },
         [=, this, &zero, &out] {
             long code = 0, items = n + 3;
             TovEnvelop(&pkg, &feed, &zero, nullptr, &fine, &items, nullptr, out, &code);
             return code;
         });
    both("TovEnvelop (vector) maximum points LONG_MAX",
         [=, this](std::string& m) {
             std::vector<double> points;
             long items = 0;
             // The vector form makes its own storage, and LONG_MAX points times 7 numbers does not
             // fit a long. The limit has to be tested before that product is formed.
             return Api().TovEnvelop(pkg, feed, {}, fine, LONG_MAX, points, &items, m);
         },
         [=, this, &zero, &out] {
             long code = 0, items = n + 3, count = LONG_MAX;
             TovEnvelop(&pkg, &feed, &zero, nullptr, &fine, &items, &count, out, &code);
             return code;
         });
    both("TovGetInteractionMatrixAll panes 1e9",
         [=, this, &panes](std::string& m) {
             // panes holds one pointer, so with 1e9 panes announced the count must be refused
             // before a second one is looked at.
             return Api().TovGetInteractionMatrixAll(pkg, "KYRPR", panes, nullptr, n, huge, m);
         },
         [=, this, &panes, &huge] {
             long code = 0;
             // Only the C export takes this text length; the method has no argument for it.
             const long size = 64;
             TovGetInteractionMatrixAll(&pkg, "KYRPR", panes, nullptr, &n, &huge, &size, &code);
             return code;
         });
    both("TovLetInteractionMatrixAll compounds 1e9",
         [=, this, &panes](std::string& m) {
             // Only four row pointers exist, so the number of compounds has to be checked before
             // the rows are walked.
             return Api().TovLetInteractionMatrixAll(pkg, 0, "KYRPR", panes, nullptr, huge, 1, m);
         },
         [=, this, &panes, &zero, &one, &huge] {
             long code = 0;
             TovLetInteractionMatrixAll(&pkg, &zero, "KYRPR", panes, nullptr, &huge, &one, &zero, &code);
             return code;
         });
    both("TovCompositionMapper without source names",
         [=, this, &out, &types](std::string& m) {
             return Api().TovCompositionMapper(pkg, 1, nullptr, types, out, out + 8, 0, nullptr, nullptr, nullptr,
                                               nullptr, 0, m);
         },
         [=, this, &one, &zero, &out, &types] {
             // This export gives its code as the return value and not through a last argument.
             return TovCompositionMapper(&pkg, &one, nullptr, types, out, out + 8, &zero, nullptr, nullptr, nullptr,
                                         nullptr, &zero);
         });
    both("TovCompositionMapper without source amounts",
         [=, this, &out, &types, &sourceNames](std::string& m) {
             // Names are present now and the amounts are missing. Together with the row above this
             // shows that each of the two lists is tested by itself.
             return Api().TovCompositionMapper(pkg, 1, sourceNames, types, nullptr, out + 8, 0, nullptr, nullptr,
                                               nullptr, nullptr, 0, m);
         },
         [=, this, &one, &zero, &out, &types, &sourceNames] {
             return TovCompositionMapper(&pkg, &one, sourceNames, types, nullptr, out + 8, &zero, nullptr, nullptr,
                                         nullptr, nullptr, &zero);
         });
    both("TovMakeCustomMenu without rows",
         [=, this](std::string& m) { return Api().TovMakeCustomMenu("Formula", nullptr, 1, 64, m); },
         [=, this, &one] {
             const long size = 64;
             return TovMakeCustomMenu("Formula", nullptr, &one, &size);
         });
    // The phase list has two handles whatever count is announced, so a count that passed the check
    // would send the flash past its end.
    for (const long count : liquids) {
        both("TovTestFlash liquids " + std::to_string(count),
             [=, this](std::string& m) { return Api().TovTestFlash(pkg, 0, 0, count, 0, 0, feed, testPhases, m); },
             [=, this, &zero] {
                 long code = 0;
                 TovTestFlash(&pkg, &zero, &zero, &count, &zero, &zero, &feed, testPhases, &code);
                 return code;
             });
    }
    both("TovMixTwoObjects count -1",
         [=, this](std::string& m) {
             return Api().TovMixTwoObjects(pkg, phases[0], feed, phases[1], half, -1, nullptr, m);
         },
         [=, this] {
             long code = 0;
             const long count = -1;
             TovMixTwoObjects(&pkg, &phases[0], &feed, &phases[1], &half, &count, nullptr, &code);
             return code;
         });
    both("TovCriticalPoint flags 2^32 + 1",
         [=, this, &out](std::string& m) {
             // Cut to an int the flags would read 1, so a call that narrows before it checks would
             // carry on.
             return Api().TovCriticalPoint(pkg, wide, 0, kFeed.data(), out, out + 1, 0, m);
         },
         [=, this, &zero, &wide, &out] {
             long code = 0;
             TovCriticalPoint(&pkg, &wide, &zero, kFeed.data(), out, out + 1, &zero, &code);
             return code;
         });
    both("TovAddSpecialParameter value NaN",
         [=, this](std::string& m) {
             // The first value is good and the second is NaN. Stopping after the first entry would
             // let it through, and a record added before the check would raise the count that
             // state() reads.
             return Api().TovAddSpecialParameter(pkg, "P", {}, {1.0, nan}, CAPIInstance::TextPairs{},
                                                 CAPIInstance::NamedLongs{}, CAPIInstance::NamedReals{}, m);
         },
         [=, this, &zero] {
             long code = 0;
             const long two = 2;
             const double values[2] = {1.0, nan};
             TovAddSpecialParameter(&pkg, "P", &zero, nullptr, &two, values, &zero, nullptr, nullptr, &zero, nullptr,
                                    nullptr, &zero, nullptr, nullptr, &code);
             return code;
         });
    both("TovAddGeneralCompound real inf",
         [=, this](std::string& m) {
             // The text list is complete and only the number is bad. The compound must not stay in
             // the package half made; state() lists the names and would show it.
             return Api().TovAddGeneralCompound(pkg, {"Name"}, {"X3"}, {}, {}, {"MolecularWeight"}, {inf}, m);
         },
         [=, this, &one, &zero] {
             long code = 0;
             char name[] = "Name", value[] = "X3", weight[] = "MolecularWeight";
             char* names[1] = {name};
             char* values[1] = {value};
             char* reals[1] = {weight};
             TovAddGeneralCompound(&pkg, &one, names, values, &zero, nullptr, nullptr, &one, reals, &inf, &code);
             return code;
         });
    // The other three entries, 0.5, 0.3 and 0.2, add up to 1, so the sum of the good ones gives no
    // hint that something is wrong.
    const double nanFeed[4] = {0.5, nan, 0.3, 0.2};
    both("TovCriticalPoint composition NaN",
         [=, this, &out](std::string& m) { return Api().TovCriticalPoint(pkg, 2, 0, nanFeed, out, out + 1, 0, m); },
         [=, this, &zero, &out] {
             long code = 0;
             const long flags = 2;
             TovCriticalPoint(&pkg, &flags, &zero, nanFeed, out, out + 1, &zero, &code);
             return code;
         });
    // Zero is an ordinary number that a test for finite values lets pass, yet a step of 0 gets
    // nowhere along a curve. It needs its own rule beside the one for NaN.
    for (const double step : {0.0, nan}) {
        both("TovSpinodalCurve step " + std::to_string(step),
             [=, this](std::string& m) {
                 std::vector<double> ps, vs, ts;
                 std::vector<long> codes;
                 return Api().TovSpinodalCurve(pkg, 2, step, 0, kFeed.data(), 8, ps, vs, ts, codes, 0, m);
             },
             [=, this, &zero, &out] {
                 long code = 0, count = 8, codes[8] = {};
                 const long flags = 2;
                 TovSpinodalCurve(&pkg, &flags, &step, &zero, kFeed.data(), &count, out, out + 8, out + 16, codes,
                                  &zero, &code);
                 return code;
             });
    }
    both("TovSetRxnCoeffs NaN",
         [=, this](std::string& m) { return Api().TovSetRxnCoeffs(pkg, 0, std::vector<double>{1.0, nan}, m); },
         [=, this, &zero] {
             long code = 0;
             const long two = 2;
             const double coefficients[2] = {1.0, nan};
             TovSetRxnCoeffs(&pkg, &zero, &two, coefficients, &code);
             return code;
         });
    both("TovMinimizeGibbs temperature NaN",
         [=, this, &out](std::string& m) {
             // Four handles are passed although the session has two phase objects, so each appears
             // twice. The temperature is the only argument that is not finite.
             const long objects[4] = {phases[0], phases[1], phases[0], phases[1]};
             return Api().TovMinimizeGibbs(pkg, feed, objects, nullptr, nullptr, kFeed.data(), out, out, out, nan, p, 1,
                                           out, nullptr, m);
         },
         [=, this, &one, &out] {
             long code = 0;
             const long objects[4] = {phases[0], phases[1], phases[0], phases[1]};
             TovMinimizeGibbs(&pkg, &feed, objects, nullptr, nullptr, kFeed.data(), out, out, out, &nan, &p, &one, out,
                              nullptr, &code);
             return code;
         });
    both("TovEquilibriumFlash setting value inf",
         [=, this](std::string& m) {
             double fractions[2] = {0.5, 0.5};
             const long id = 1;
             // Settings come as a list of identifiers and a list of values with one count; here
             // that is identifier 1 with an infinite value.
             return Api().TovEquilibriumFlash(pkg, 0, 1, 0, 0, feed, testPhases, fractions, 1, &id, &inf, m);
         },
         [=, this, &zero, &one] {
             long code = 0;
             double fractions[2] = {0.5, 0.5};
             TovEquilibriumFlash(&pkg, &zero, &one, &zero, &zero, &feed, testPhases, fractions, &one, &one, &inf,
                                 &code);
             return code;
         });
    both("TovEquilibriumFlash liquids 1e9",
         [=, this](std::string& m) {
             double fractions[2] = {0.5, 0.5};
             // The handle and fraction arrays have two entries each. A liquid count of 1e9 must be
             // refused before either is read beyond that.
             return Api().TovEquilibriumFlash(pkg, 0, huge, 0, 0, feed, testPhases, fractions, 0, nullptr, nullptr, m);
         },
         [=, this, &zero, &huge] {
             long code = 0;
             double fractions[2] = {0.5, 0.5};
             TovEquilibriumFlash(&pkg, &zero, &huge, &zero, &zero, &feed, testPhases, fractions, &zero, nullptr,
                                 nullptr, &code);
             return code;
         });
    both("TovEquilibriumObjectFlashWithProps others 101",
         [=, this](std::string& m) {
             double fractions[2] = {0.5, 0.5};
             return Api().TovEquilibriumObjectFlashWithProps(pkg, 0, 0, 1, 0, 101, feed, testPhases, fractions, 0,
                                                             nullptr, nullptr, 0, m);
         },
         [=, this, &zero, &one] {
             long code = 0;
             // The liquid count is a valid 1 here, so the limit has to be applied to this count by
             // itself.
             const long others = 101;
             double fractions[2] = {0.5, 0.5};
             TovEquilibriumObjectFlashWithProps(&pkg, &zero, &zero, &one, &zero, &others, &feed, testPhases,
                                                fractions, &zero, nullptr, nullptr, &zero, &code);
             return code;
         });
    both("TovGetMultipleBulkObjectDoubleValues liquids 1e9",
         [=, this, &out](std::string& m) {
             const double fractions[2] = {0.5, 0.5};
             const long id = 8;
             // Both the phase list and the fractions are shorter than the count claims, and one
             // identifier with room for its value is given, so only the count is at fault.
             return Api().TovGetMultipleBulkObjectDoubleValues(pkg, huge, 0, 0, feed, testPhases, fractions, 1, &id,
                                                               out, 0, m);
         },
         [=, this, &zero, &one, &huge, &out] {
             long code = 0;
             const double fractions[2] = {0.5, 0.5};
             const long id = 8;
             TovGetMultipleBulkObjectDoubleValues(&pkg, &huge, &zero, &zero, &feed, testPhases, fractions, &one, &id,
                                                  out, &zero, &code);
             return code;
         });
    both("TovCalculateUserDistribution amounts NaN",
         [=, this, &result](std::string& m) {
             return Api().TovCalculateUserDistribution(pkg, result, nanFeed, 1.0, "o", "a", "p", m);
         },
         [=, this, &result] {
             long code = 0;
             const double total = 1.0;
             TovCalculateUserDistribution(&pkg, &result, nanFeed, &total, "o", "a", "p", &code);
             return code;
         });
    both("TovEditUserDistribution value inf",
         [=, this](std::string& m) { return Api().TovEditUserDistribution(pkg, inf, 0, "o", "a", "p", m); },
         [=, this, &zero] {
             long code = 0;
             TovEditUserDistribution(&pkg, &inf, &zero, "o", "a", "p", &code);
             return code;
         });
    both("TovCompoundDoubleProperty count -1",
         [=, this, &out](std::string& m) {
             // A negative count would become an enormous one if converted to an unsigned size, so
             // it has to be refused before the output is touched.
             return Api().TovCompoundDoubleProperty(pkg, "Methane", "MolecularWeight", out, -1, m);
         },
         [=, this, &out] {
             long code = 0;
             const long count = -1;
             double* values = out;
             TovCompoundDoubleProperty(&pkg, "Methane", "MolecularWeight", &values, &count, &code);
             return code;
         });
    both("TovGetUnitItems capacity above the ceiling",
         [=, this](std::string& m) {
             long count = 0, ids[4] = {};
             // One above the ceiling, the nearest value that must fail. The array has room for
             // four, so the refusal has to come before any identifier is written.
             return Api().TovGetUnitItems(&count, ids, TOV_MAX_COUNT + 1, m);
         },
         [=, this] {
             long code = 0, count = 0, ids[4] = {};
             const long capacity = TOV_MAX_COUNT + 1;
             TovGetUnitItems(&count, ids, &capacity, &code);
             return code;
         });
    both("TovRegisterObject without a handle",
         [=, this](std::string& m) { return Api().TovRegisterObject(pkg, "Lost", nullptr, m); },
         [=, this] {
             long code = 0;
             TovRegisterObject(&pkg, "Lost", nullptr, &code);
             return code;
         });
    // Filling the table has run none of its closures, so this is the session before the first bad
    // call.
    const std::string before = state();
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // The state is checked after each of the two calls, so a failure tells which face did the
        // damage. Both outcomes already hold their message at that time, and the many calls inside
        // state() cannot disturb them.
        const Outcome cxx = row.method();
        EXPECT_EQ(state(), before);
        const Outcome c = row.cExport();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(cxx, c);
        // Equality is not enough, since both faces could accept the value. The code must also be
        // negative and the text a real message, neither empty nor "OK".
        EXPECT_LT(cxx.code, 0);
        EXPECT_NE(cxx.values, "OK");
        EXPECT_FALSE(cxx.values.empty());
    }
}

// Lists that pair entry by entry must be as long as each other in the vector
// forms: the C exports take one count for both.
TEST_F(CxxSession, VectorsThatDoNotFitTheCallAreRefused)
{
    // Names and the number of records are noted first, because the calls below would add a
    // compound or a record if they went ahead with the entries that do match.
    std::vector<std::string> names;
    std::string m;
    ASSERT_EQ(Api().TovSelectedCompoundNames(pkg, names, m), 0) << m;
    long records = -1;
    ASSERT_EQ(Api().TovGetNumberOfSpecialParameters(pkg, records, m), 0) << m;
    const struct {
        const char* call;
        std::function<long(std::string&)> run;
    } calls[] = {
        {"TovDefineObject with ten fractions",
         [&](std::string& text) {
             long obj = -1;
             // Ten fractions of 0.1 add up to 1, so the sum is in order and only the length is
             // wrong: the package has four compounds.
             return Api().TovDefineObject(pkg, feed, &obj, kOverall, 3000.0, 230.0, std::vector<double>(10, 0.1), 0,
                                          text);
         }},
        {"TovLetListPkgConfigCommands",
         [&](std::string& text) {
             // Two names but one value. Taking the count from the names would read past the end of
             // the values.
             return Api().TovLetListPkgConfigCommands(pkg, 0, {"FlashTolerance", "FlashTolerance"}, {"1e-7"}, {0, 0},
                                                      text);
         }},
        {"TovAddSpecialParameter",
         [&](std::string& text) {
             // One pair of lists has more names than values, and the other has one name for two
             // numbers, so the lengths disagree in both directions.
             return Api().TovAddSpecialParameter(pkg, "P", {}, {}, {"a", "b"}, {"x"}, {}, {}, {"r"}, {1.0, 2.0}, text);
         }},
        {"TovAddGeneralCompound",
         [&](std::string& text) {
             // The second name, Formula, has no value to go with it. The number list is one to
             // one, so the text lists alone cause the refusal.
             return Api().TovAddGeneralCompound(pkg, {"Name", "Formula"}, {"X3"}, {}, {},
                                                {"MolecularWeight"}, {100.0}, text);
         }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        std::string text;
        EXPECT_LT(c.run(text), 0);
        EXPECT_NE(text, "OK");
    }
    std::vector<std::string> after;
    ASSERT_EQ(Api().TovSelectedCompoundNames(pkg, after, m), 0) << m;
    // Comparing the names shows that the compound X3 was not added from the part of its lists that
    // fits.
    EXPECT_EQ(after, names);
    // Starts at -1, which no valid count equals, so a reading that fails here cannot pass as an
    // unchanged number of records.
    long recordsAfter = -1;
    Api().TovGetNumberOfSpecialParameters(pkg, recordsAfter, m);
    EXPECT_EQ(recordsAfter, records);
}

}  // namespace
