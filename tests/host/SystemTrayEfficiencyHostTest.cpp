// The tray-efficiency exports as a column host calls them: no package, no
// start-up, the command words, the two estimates and the method list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// One tray of water, H2S, CO2 and an amine (MDEA unless changed).
struct TrayHost {
    // Index 0 is water, 1 H2S, 2 CO2 and 3 the amine in each array here. Efficiencies start at -7,
    // which no expected result equals, so an entry the call leaves alone stays recognizable.
    std::vector<std::string> ids{"7732-18-5", "7783-06-4", "124-38-9", "105-59-9"};
    std::vector<double> x{0.88, 0.01, 0.01, 0.10}, y{0.90, 0.05, 0.05, 0.0}, K{0.01, 3.0, 2.0, 0.0},
        feed{0.0, 0.08, 0.10, 0.02}, eff{-7.0, -7.0, -7.0, -7.0};
    // messageLength must equal the size of message below unless a test means to overstate it.
    long trays = 1, compounds = 4, active = 1, messageLength = 64;
    bool lengthGiven = true;
    double diameter = 1.5, weir = 1.0, weirHeight = 0.05, T = 320.0, P = 5000.0, L = 500.0, V = 300.0, F = 300.0,
           rhoL = 1000.0, rhoV = 40.0, mwL = 20.0, mwV = 18.0, mu = 0.002;
    char message[64] = {};

    // Calls the export without factors when h2sFactor is null, else the one that takes both. A
    // co2Factor alone is therefore ignored, and a test that wants to change CO2 passes an H2S
    // factor of 1 as well.
    long Run(const char* command, const double* h2sFactor = nullptr, const double* co2Factor = nullptr)
    {
        std::vector<char*> idPointers;
        for (std::string& id : ids) idPointers.push_back(id.data());
        // The export takes one row pointer per tray; with one tray each of these tables has a
        // single row.
        char* messages[1] = {message};
        const long* length = lengthGiven ? &messageLength : nullptr;
        double* xr[1] = {x.data()};
        double* yr[1] = {y.data()};
        double* kr[1] = {K.data()};
        double* fr[1] = {feed.data()};
        double* er[1] = {eff.data()};
        // The two start values differ, so a call that returns its result but never writes code
        // fails the comparison after it.
        long code = 12345;
        long result = 0;
        if (h2sFactor == nullptr)
            result = TovTrayTowerEfficiency(command, idPointers.data(), messages, length, &trays, &compounds,
                                            &active, &diameter, &weir, &weirHeight, &T, &P, &L, &V, &F, &rhoL,
                                            &rhoV, &mwL, &mwV, &mu, nullptr, nullptr, xr, yr, kr, fr, nullptr, er,
                                            &code);
        else
            result = TovTrayTowerEfficiency1(command, idPointers.data(), messages, length, &trays,
                                             &compounds, &active, &diameter, &weir, &weirHeight, &T, &P, &L, &V, &F,
                                             &rhoL, &rhoV, &mwL, &mwV, &mu, nullptr, nullptr, xr, yr, kr, fr, nullptr,
                                             er, h2sFactor, co2Factor, &code);
        EXPECT_EQ(result, code);
        return code;
    }
};

TEST(TrayEfficiencyHost, CommandWordsChooseTheMethod)
{
    // The bare word must act exactly as the full phrase for a regenerator with automatic
    // calculation.
    TrayHost alias, spelled;
    ASSERT_EQ(alias.Run("KYRAmine"), 0) << Message();
    ASSERT_EQ(spelled.Run("KYRAmine Regenerator AutoCalc"), 0) << Message();
    EXPECT_EQ(alias.eff, spelled.eff);
    // Without this the equality above would also hold if neither call had written anything.
    EXPECT_GT(alias.eff[1], 0.0);
    EXPECT_EQ(alias.eff[0], -7.0);

    // In turn: an unknown column word, no method word, a wrong first word, an empty command and an
    // unknown method word.
    for (const char* refused : {"KYRAmine Stripper AutoCalc", "KYRAmine Absorber", "Amine Absorber AutoCalc", "",
                                "KYRAmine Absorber Guess"}) {
        TrayHost t;
        EXPECT_EQ(t.Run(refused), TOV_E_FAIL) << refused;
        EXPECT_EQ(t.eff, std::vector<double>(4, -7.0)) << refused;
    }

    TrayHost guess, aliasGuess;
    ASSERT_EQ(guess.Run("KYRAmine Absorber InitialGuess"), 0);
    // Unlike the estimates, the initial guess fills all four places, with 1 for water and the
    // amine, 0.5 for H2S and 0.05 for CO2.
    EXPECT_EQ(guess.eff, (std::vector<double>{1.0, 0.5, 0.05, 1.0}));
    ASSERT_EQ(aliasGuess.Run("KYRAmine-InitialGuess"), 0);
    EXPECT_EQ(aliasGuess.eff, guess.eff);
}

TEST(TrayEfficiencyHost, SimpleEstimateByTheAminesFed)
{
    // Factors multiply the estimate: 1 leaves the CO2 value at 0.05, while 30 makes it 30 * 0.05 =
    // 1.5, above the limit of 1.
    const double one = 1.0, thirty = 30.0;
    TrayHost mdea;
    ASSERT_EQ(mdea.Run("KYRAmine Absorber SimpleEstimate", &one, &one), 0) << Message();
    EXPECT_DOUBLE_EQ(mdea.eff[2], 0.05);
    EXPECT_DOUBLE_EQ(mdea.eff[1], 0.6);
    EXPECT_EQ(mdea.eff[0], -7.0);
    TrayHost boosted;
    ASSERT_EQ(boosted.Run("KYRAmine Absorber SimpleEstimate", &one, &thirty), 0);
    EXPECT_EQ(boosted.eff[2], 1.0) << "1.5 is cut to 1";

    TrayHost sulfolane;
    // Replaces MDEA by sulfolane. This run also names a regenerator and passes no factors, so it
    // differs from the first case in more than the amine.
    sulfolane.ids[3] = "126-33-0";
    ASSERT_EQ(sulfolane.Run("KYRAmine Regenerator SimpleEstimate"), 0);
    EXPECT_DOUBLE_EQ(sulfolane.eff[2], 0.05);
    EXPECT_DOUBLE_EQ(sulfolane.eff[1], 0.1);

    TrayHost noFeed;
    // A zero feed flow leaves no acid gas to base an estimate on. The call still succeeds: H2S and
    // CO2 get 1, water and the amine keep -7, and the message tells why.
    noFeed.F = 0.0;
    ASSERT_EQ(noFeed.Run("KYRAmine Absorber SimpleEstimate"), 0);
    EXPECT_EQ(Message(), "Efficiencies set to unity as there is not significant amount of feed");
    EXPECT_EQ(noFeed.eff, (std::vector<double>{-7.0, 1.0, 1.0, -7.0}));
}

TEST(TrayEfficiencyHost, MissingArraysAndBadCountsAreRefused)
{
    TrayHost t;
    long code = 0, negative = -1, count = 4, length = 64, trays = 1, active = 1;
    double v = 1.0;
    // One valid row stands in for all the tables and v for all the scalars, so that the count or
    // the missing identifiers are what is refused.
    double* rows[1] = {t.eff.data()};
    EXPECT_EQ(TovTrayTowerEfficiency("KYRAmine", nullptr, nullptr, &length, &negative, &count, &active, &v, &v, &v, &v,
                                     &v, &v, &v, &v, &v, &v, &v, &v, &v, nullptr, nullptr, rows, rows, rows, rows,
                                     nullptr, rows, &code),
              TOV_E_INVALIDARG);
    // The tray count is valid now, which leaves the null identifier list as the cause; the message
    // has to name it.
    EXPECT_EQ(TovTrayTowerEfficiency("KYRAmine", nullptr, nullptr, &length, &trays, &count, &active, &v, &v, &v, &v,
                                     &v, &v, &v, &v, &v, &v, &v, &v, &v, nullptr, nullptr, rows, rows, rows, rows,
                                     nullptr, rows, &code),
              TOV_E_INVALIDARG);
    EXPECT_NE(Message().find("compound identifier"), std::string::npos) << Message();
}

// Numbers the call would read and that are no numbers, or no physical
// state on an active tray, are refused before anything is written: an
// infinite vapour flow gave efficiencies above 1.
TEST(TrayEfficiencyHost, ValuesThatAreNoNumbersAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Each case spoils one input of an otherwise valid tray and gives the text the refusal must
    // contain, so a refusal for another reason does not pass.
    const struct {
        const char* named;
        std::function<void(TrayHost&)> spoil;
    } cases[] = {
        {"temperatures", [&](TrayHost& t) { t.T = nan; }},
        {"temperature of tray 0", [&](TrayHost& t) { t.T = 0.0; }},
        {"pressures", [&](TrayHost& t) { t.P = inf; }},
        {"pressure of tray 0", [&](TrayHost& t) { t.P = -1.0; }},
        {"vapour flows", [&](TrayHost& t) { t.V = inf; }},
        {"liquid flows", [&](TrayHost& t) { t.L = -inf; }},
        {"weir heights", [&](TrayHost& t) { t.weirHeight = nan; }},
        {"K-values of tray 0", [&](TrayHost& t) { t.K[1] = nan; }},
        {"liquid fractions of tray 0", [&](TrayHost& t) { t.x[3] = inf; }},
        {"message length", [&](TrayHost& t) { t.messageLength = -1; }},
        {"message length is missing", [&](TrayHost& t) { t.lengthGiven = false; }},
    };
    for (const auto& c : cases) {
        TrayHost t;
        c.spoil(t);
        // The filler shows whether a refused call touched the caller's message buffer, as -7 does
        // for the efficiencies.
        std::memset(t.message, 'x', sizeof t.message);
        EXPECT_EQ(t.Run("KYRAmine"), TOV_E_INVALIDARG) << c.named;
        EXPECT_NE(Message().find(c.named), std::string::npos) << Message();
        EXPECT_EQ(t.eff, std::vector<double>(4, -7.0)) << c.named;
        EXPECT_EQ(t.message[0], 'x') << c.named;
    }
    // An inactive tray may carry zeros for its state.
    TrayHost idle;
    // With the tray inactive, the zero temperature and pressure that are refused on an active one
    // are accepted, and its efficiencies stay unwritten.
    idle.active = 0;
    idle.T = idle.P = 0.0;
    EXPECT_EQ(idle.Run("KYRAmine"), 0) << Message();
    EXPECT_EQ(idle.eff, std::vector<double>(4, -7.0));
}

// A message length or name size only bounds what is written: the text and
// its NUL, never a padding of that many bytes into the caller's buffer.
TEST(TrayEfficiencyHost, SizesBeyondTheBufferWriteOnlyTheText)
{
    TrayHost t;
    t.messageLength = 1000000000L;
    std::memset(t.message, 'x', sizeof t.message);
    // Keeps strlen inside the array even if the call writes no text.
    t.message[63] = '\0';
    ASSERT_EQ(t.Run("KYRAmine"), 0) << Message();
    const size_t end = std::strlen(t.message);
    // Index end holds the NUL, so the filler must survive from end + 1 on; 63 is left out because
    // the test put its own NUL there.
    for (size_t k = end + 1; k < 63; ++k) ASSERT_EQ(t.message[k], 'x') << k;

    const long huge = 1000000000L, one = 1;
    long code = 0;
    char name[16];
    std::memset(name, 'x', sizeof name);
    char* names[1] = {name};
    EXPECT_EQ(TovTrayTowerEfficiencyMethods(names, nullptr, &one, &huge, nullptr, &code), 0) << Message();
    EXPECT_STREQ(name, "KYRAmine");
    // The eight letters fill 0 to 7 and the NUL is at 8, so 9 is the first byte that must be
    // untouched.
    EXPECT_EQ(name[9], 'x');

    // A size is missing only together with its list; the count is never missing.
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(TovTrayTowerEfficiencyMethods(names, nullptr, &one, nullptr, nullptr, &code), TOV_E_INVALIDARG);
    EXPECT_NE(Message().find("name size"), std::string::npos) << Message();
    EXPECT_EQ(TovTrayTowerEfficiencyMethods(names, nullptr, nullptr, &huge, nullptr, &code), TOV_E_INVALIDARG);
    EXPECT_NE(Message().find("count"), std::string::npos) << Message();
    // Neither of the two refused calls wrote a name.
    EXPECT_EQ(name[0], 'x');
    // With both lists absent their sizes may be absent too, and the count alone is enough.
    EXPECT_EQ(TovTrayTowerEfficiencyMethods(nullptr, nullptr, &one, nullptr, nullptr, &code), 0) << Message();
}

// The first call reports the sizes and the number of methods; the caller then allocates its
// buffers and passes the same sizes to the second.
TEST(TrayEfficiencyHost, MethodListByTheTwoCallProtocol)
{
    long nameSize = 0, descriptionSize = 0, methods = 0, code = -1;
    EXPECT_EQ(TovTrayTowerEfficiencyStringSizes(&nameSize, &descriptionSize, &methods, &code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(nameSize, 256);
    EXPECT_EQ(descriptionSize, 1024);
    EXPECT_EQ(methods, 2);

    // A count of 5 copies the two names that exist.
    std::vector<std::vector<char>> names(5, std::vector<char>(256, 'x')), descriptions(5, std::vector<char>(1024, 'x'));
    // These point into the vectors above, which must not be resized before the call.
    std::vector<char*> namePointers, descriptionPointers;
    for (int i = 0; i < 5; ++i) namePointers.push_back(names[i].data()), descriptionPointers.push_back(descriptions[i].data());
    const long five = 5;
    EXPECT_EQ(TovTrayTowerEfficiencyMethods(namePointers.data(), descriptionPointers.data(), &five, &nameSize,
                                            &descriptionSize, &code),
              0);
    EXPECT_STREQ(names[0].data(), "KYRAmine");
    EXPECT_STREQ(names[1].data(), "KYRAmine-InitialGuess");
    EXPECT_EQ(std::string(descriptions[1].data()), "KYR Amine efficient model - initial guess for CO2 and H2S");
    // The third buffer lies past the last method and keeps its filler although the count allowed
    // for it.
    EXPECT_EQ(names[2][0], 'x');

    // A buffer of eight gets seven characters and a terminator.
    const long eight = 8, one = 1;
    std::vector<char> small(16, 'x');
    char* smallPointer = small.data();
    // A cut name is reported by its own code instead of 0, but the shortened text is still
    // delivered.
    EXPECT_EQ(TovTrayTowerEfficiencyMethods(&smallPointer, nullptr, &one, &eight, &descriptionSize, &code),
              TOV_S_TEXT_CUT);
    EXPECT_STREQ(small.data(), "KYRAmin");
    // Seven letters and the NUL take indices 0 to 7, so index 8 lies just beyond the stated size.
    EXPECT_EQ(small[8], 'x');
}

}  // namespace
