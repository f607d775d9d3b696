/*
 * Feeds a small tray tower to the amine tray loop and checks which efficiencies and messages come
 * back. Tower owns the vectors; its Run method copies the compositions to each tray, builds the
 * pointer tables the loop expects and returns the first tray's efficiencies. A test edits a
 * default tower, runs it and compares. Marker values placed in the efficiencies and message
 * buffers beforehand show what the loop has written and what it has left alone.
 */
#include "interface/operations/AmineTrayEfficiency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Lies outside the range 0 to 1 of an efficiency, so an entry still holding it was not written.
constexpr double kUntouched = -7.0;

// A two-tray absorber of water, MDEA, CO2 and H2S; each test edits it.
struct Tower {
    // The position in this list is the compound index of x, y, K and feed, so a test that adds an
    // id has to lengthen those four as well.
    std::vector<std::string> ids{"7732-18-5", "105-59-9", "124-38-9", "7783-06-4"};
    std::vector<double> x{0.88, 0.10, 0.01, 0.01}, y{0.90, 0.0, 0.05, 0.05}, K{0.01, 0.0, 2.0, 3.0},
        feed{0.0, 0.0, 0.10, 0.08};
    long trays = 2;
    std::vector<long> active{1, 1};
    std::vector<double> diameter{1.5, 1.5}, weir{1.0, 1.0}, weirHeight{0.05, 0.05}, T{320.0, 320.0},
        P{5000.0, 5000.0}, L{500.0, 500.0}, V{300.0, 300.0}, F{300.0, 300.0}, rhoL{1000.0, 1000.0}, rhoV{40.0, 40.0},
        mwL{20.0, 20.0}, mwV{18.0, 18.0}, mu{0.002, 0.002};
    // Left empty, these three are passed as null pointers, and the tray then works from the weir
    // length given above.
    std::vector<long> passes;
    std::vector<double> activeArea, downcomerArea;
    double co2Factor = 1.0, h2sFactor = 1.0;
    long messageLength = 128;

    // The row tables further down point into these vectors, so they are members and outlive the
    // call; the tests read the results from them.
    std::vector<std::vector<double>> xs, ys, ks, feeds, effs;
    std::vector<const char*> idPointers;
    std::vector<std::vector<char>> messages;
    std::vector<const double*> xRows, yRows, kRows, feedRows;
    std::vector<double*> effRows;

    // Runs the tray loop and returns the first tray's efficiencies.
    std::vector<double> Run()
    {
        const size_t n = ids.size();
        xs.assign(trays, x);
        ys.assign(trays, y);
        ks.assign(trays, K);
        feeds.assign(trays, feed);
        // Filled with the marker on the first run. A later run with the same number of trays keeps
        // the earlier results.
        if (effs.size() != static_cast<size_t>(trays)) effs.assign(trays, std::vector<double>(n, kUntouched));
        // Eight bytes more than the loop is told about, all set to 'x', so a write past the stated
        // length shows up without leaving the allocation. A length of 0 still gets 9 bytes.
        messages.assign(trays, std::vector<char>(static_cast<size_t>(std::max(messageLength, 1L)) + 8, 'x'));
        idPointers.clear();
        for (const std::string& id : ids) idPointers.push_back(id.c_str());
        std::vector<char*> messagePointers;
        xRows.clear(), yRows.clear(), kRows.clear(), feedRows.clear(), effRows.clear();
        // Pointers are collected after all the vectors have their final size, since assigning to
        // them later could move the data.
        for (long t = 0; t < trays; ++t) {
            xRows.push_back(xs[t].data()), yRows.push_back(ys[t].data()), kRows.push_back(ks[t].data());
            feedRows.push_back(feeds[t].data()), effRows.push_back(effs[t].data());
            messagePointers.push_back(messages[t].data());
        }
        tov::TrayTowerArguments a;
        a.compoundIds = idPointers.data();
        a.trayMessages = messagePointers.data();
        a.messageLength = messageLength;
        a.trayCount = trays;
        a.compoundCount = static_cast<long>(n);
        a.trayActive = active.data();
        a.trayDiameter = diameter.data(), a.weirLength = weir.data(), a.weirHeight = weirHeight.data();
        a.temperature = T.data(), a.pressure = P.data(), a.liquidFlow = L.data(), a.vapourFlow = V.data();
        a.feedFlow = F.data(), a.liquidDensity = rhoL.data(), a.vapourDensity = rhoV.data();
        a.liquidMolarMass = mwL.data(), a.vapourMolarMass = mwV.data(), a.liquidViscosity = mu.data();
        a.liquidFractions = xRows.data(), a.vapourFractions = yRows.data(), a.kValues = kRows.data();
        a.feedFractions = feedRows.data(), a.efficiencies = effRows.data();
        a.co2Factor = co2Factor, a.h2sFactor = h2sFactor;
        a.passCount = passes.empty() ? nullptr : passes.data();
        a.activeArea = activeArea.empty() ? nullptr : activeArea.data();
        a.downcomerArea = downcomerArea.empty() ? nullptr : downcomerArea.data();
        tov::AmineTrayLoop(a);
        return effs[0];
    }
    // Reads up to the terminator, so it needs a tray that has written its message. For untouched
    // buffers the tests look at single characters instead.
    std::string Message(long t = 0) const { return messages[t].data(); }
};

TEST(AmineTrayEfficiency, ChecksStopTheTrayWithTheirReasonAndKeepItsEfficiencies)
{
    // Each edit breaks the default tower in a way that leads to one message. An amine fraction of
    // 5e-7 is 0.5 ppm, below the limit of 1 ppm. The weir height row also has a weir of 1.6 in a
    // tray of 1.5, so the height is checked before the diameter. Six passes is a count for which
    // MultipassTrayGeometry gives no weir length.
    const struct {
        const char* expected;
        std::function<void(Tower&)> edit;
    } cases[] = {
        {"Tray contains less than 1 ppm of amine, efficiencies not calculated",
         [](Tower& t) { t.x = {0.98, 5e-7, 0.01, 0.01}; }},
        {"No CO2 or H2S present in mixture", [](Tower& t) { t.ids[2] = "74-82-8", t.ids[3] = "74-84-0"; }},
        {"Tray does not contain water", [](Tower& t) { t.ids[0] = "67-56-1"; }},
        {"Tray has too little solvent for reliable amine efficiency estimation",
         [](Tower& t) {
             t.ids.push_back("126-33-0");
             t.x = {0.6, 0.3, 0.025, 0.025, 0.05}, t.y.push_back(0.0), t.K.push_back(0.0), t.feed.push_back(0.0);
         }},
        {"Tray is physically impossible - tray diameter < tray weir length", [](Tower& t) { t.weir = {1.6, 1.6}; }},
        {"Invalid weir height", [](Tower& t) { t.weir = {1.6, 1.6}, t.weirHeight = {0.0, 0.0}; }},
        {"Liquid density is zero", [](Tower& t) { t.rhoL = {0.0, 0.0}; }},
        {"Vapour density is zero", [](Tower& t) { t.rhoV = {0.0, 0.0}; }},
        {"Liquid viscosity is zero", [](Tower& t) { t.mu = {0.0, 0.0}; }},
        {"Invalid tray geometry",
         [](Tower& t) { t.passes = {6, 6}, t.activeArea = {2.0, 2.0}, t.downcomerArea = {0.2, 0.2}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Tower t;
        c.edit(t);
        for (double e : t.Run()) EXPECT_EQ(e, kUntouched);
        EXPECT_EQ(t.Message(), c.expected);
    }
}

TEST(AmineTrayEfficiency, WaterAloneIsEnoughSolventAndComputedTraysClearTheirMessage)
{
    Tower t;
    // Water at 0.7 passes here with nearly the same amine fraction as the refused case above,
    // where water was 0.6.
    t.x = {0.7, 0.28, 0.01, 0.01};
    const std::vector<double> e = t.Run();
    // The buffer starts full of 'x', so an empty text means the loop wrote a terminator at its
    // start.
    EXPECT_EQ(t.Message(), "");
    EXPECT_EQ(e[0], kUntouched) << "only the acid gases are written";
    EXPECT_EQ(e[1], kUntouched);
    for (int g : {2, 3}) {
        EXPECT_GT(e[g], 0.0) << g;
        EXPECT_LE(e[g], 1.0) << g;
    }
    EXPECT_GT(e[3], e[2]) << "MDEA takes up H2S faster than CO2";
}

TEST(AmineTrayEfficiency, TheMultiplierScalesTheTransferCoefficient)
{
    // With constant coefficients E = 1 - (1 - k h/(20 V))^20: doubling k
    // through the multiplier gives the efficiency that formula predicts.
    Tower once, twice;
    twice.co2Factor = 2.0;
    const double e1 = once.Run()[2], e2 = twice.Run()[2];
    // Solves the formula for the single-step term. If e1 were 0.2, a would be 1 - 0.8^(1/20),
    // about 0.0111; doubling it gives about 0.362 and not 0.4, so the multiplier must act on the
    // coefficient and not on the efficiency.
    const double a = 1.0 - std::pow(1.0 - e1, 1.0 / 20.0);
    EXPECT_NEAR(e2, 1.0 - std::pow(1.0 - 2.0 * a, 20.0), 1e-12);
    EXPECT_EQ(twice.effs[0][3], once.effs[0][3]) << "H2S keeps its own multiplier";
}

TEST(AmineTrayEfficiency, InletsAndPositions)
{
    // Vapour already at equilibrium with the liquid: efficiency 1.
    Tower atEquilibrium;
    // 0.01 times 2.0 makes 0.02, the vapour fraction in equilibrium with the liquid. Writing it as
    // the same product allows an exact comparison with 1.
    atEquilibrium.y[2] = atEquilibrium.x[2] * atEquilibrium.K[2];
    EXPECT_EQ(atEquilibrium.Run()[2], 1.0);

    // The last tray's vapour comes from its own feed.
    Tower lastFromFeed;
    // The feed is set to 0.03 on both trays, yet the first stays below 1, so it does not take its
    // vapour from the feed.
    lastFromFeed.feed[3] = lastFromFeed.x[3] * lastFromFeed.K[3];
    lastFromFeed.Run();
    EXPECT_EQ(lastFromFeed.effs[1][3], 1.0);
    EXPECT_LT(lastFromFeed.effs[0][3], 1.0);

    // CO2 without H2S: only the CO2 entry.
    Tower noH2S;
    noH2S.ids[3] = "74-82-8";
    const std::vector<double> e = noH2S.Run();
    EXPECT_NE(e[2], kUntouched);
    EXPECT_EQ(e[3], kUntouched);

    // A CAS number listed twice: the later position is the gas.
    Tower twice;
    twice.ids[3] = "124-38-9";
    const std::vector<double> r = twice.Run();
    EXPECT_EQ(r[2], kUntouched);
    EXPECT_NE(r[3], kUntouched);
}

TEST(AmineTrayEfficiency, InactiveTraysAndMessageBuffers)
{
    Tower t;
    // Both 0 and -1 count as inactive, while the default of 1 is active.
    t.active = {0, -1};
    t.Run();
    for (long k = 0; k < 2; ++k) {
        for (double e : t.effs[k]) EXPECT_EQ(e, kUntouched);
        EXPECT_EQ(t.messages[k][0], 'x') << "the message buffer is left alone";
    }

    // A short buffer gets what fits and a terminator; a size of 0 nothing.
    Tower shortBuffer;
    shortBuffer.ids[0] = "67-56-1";
    // Five bytes hold four characters and the terminator, so the message about water is cut to
    // "Tray".
    shortBuffer.messageLength = 5;
    shortBuffer.Run();
    EXPECT_EQ(std::string(shortBuffer.messages[0].data()), "Tray");
    EXPECT_EQ(shortBuffer.messages[0][5], 'x') << "nothing past the buffer";
    Tower none;
    none.ids[0] = "67-56-1";
    none.messageLength = 0;
    none.Run();
    EXPECT_EQ(none.messages[0][0], 'x');
}

TEST(AmineTrayEfficiency, SulfolaneCoefficientsArePositiveAndFavourH2S)
{
    const double h2s = tov::SulfolaneTransferCoefficient(320.0, 5000.0, 1.0, 0.1, tov::TrayGas::kH2S);
    const double co2 = tov::SulfolaneTransferCoefficient(320.0, 5000.0, 1.0, 0.1, tov::TrayGas::kCO2);
    EXPECT_GT(h2s, 0.0);
    EXPECT_GT(co2, 0.0);
    // A positive infinity would pass the two checks above, so finiteness is tested separately.
    EXPECT_TRUE(std::isfinite(h2s) && std::isfinite(co2));
    EXPECT_GT(h2s, co2) << "H2S dissolves more readily";
}

}  // namespace
