// The gasification commands as a host sends them: the species and ash lists,
// the make-up of the undetermined ash, and the pseudo-component of a fuel
// from its ultimate analysis (element balance, products, oxygen demand and
// the heats), read back field by field from the result text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

struct GasifyReply {
    long code = -1;
    std::string text, status;
};

GasifyReply Gasify(long pkg, const std::string& command, long size = 8192)
{
    std::vector<char> text(static_cast<size_t>(size > 0 ? size : 1), 'x'), status(64, 'x');
    const long statusSize = static_cast<long>(status.size());
    GasifyReply r;
    TovGasificationCharacterization(&pkg, command.c_str(), &size, &statusSize, text.data(), status.data(), &r.code);
    r.text = size > 0 ? text.data() : "";
    r.status = status.data();
    return r;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t stop; (stop = text.find(';', start)) != std::string::npos; start = stop + 1)
        out.push_back(text.substr(start, stop - start));
    out.push_back(text.substr(start));
    return out;
}

// Numbers of the text carry eight significant digits ("%14.7e").
double Tol(double v) { return 1e-7 * (1.0 + std::fabs(v)); }

// The pseudo-component text read back.
struct Pseudo {
    double MW = 0, Hx = 0, oxygen = 0, HV = 0;
    std::vector<std::pair<std::string, double>> elements;
    struct Product {
        std::string name, formula;
        double moles, mw;
    };
    std::vector<Product> products;
};

Pseudo Parse(const std::string& text)
{
    const std::vector<std::string> t = Split(text);
    Pseudo p;
    EXPECT_GT(t.size(), 37u) << text;
    if (t.size() < 38) return p;
    const auto num = [&](size_t i) { return std::strtod(t.at(i).c_str(), nullptr); };
    EXPECT_EQ(num(0), -38.0);
    EXPECT_EQ(t[6], "5000.0");
    p.MW = num(7);
    EXPECT_EQ(t[18], "1196.00");
    EXPECT_EQ(t[19], "2300.00");
    EXPECT_NEAR(num(20), 1.3 * p.MW, Tol(1.3 * p.MW));
    EXPECT_NEAR(num(25), 1060.0 * p.MW, Tol(1060.0 * p.MW));
    EXPECT_NEAR(num(31), 106.0 * p.MW, Tol(106.0 * p.MW));
    p.Hx = num(33);
    size_t i = 35;
    const long ne = std::atol(t.at(i++).c_str());
    for (long k = 0; k < ne; ++k, i += 2) p.elements.push_back({t.at(i), num(i + 1)});
    const long np = std::atol(t.at(i++).c_str());
    for (long k = 0; k < np; ++k, i += 4) p.products.push_back({t.at(i), t.at(i + 1), num(i + 2), num(i + 3)});
    p.oxygen = num(i++);
    p.HV = num(i++);
    EXPECT_EQ(i, t.size()) << "no ';' after the heating value";
    return p;
}

// Hx = Cprod + HV - k MW with the fixed heat-capacity terms of the text.
constexpr double kHeatTerms = 2001.85 - 10.0 * 106.0 - 1104.0 - 106.0 - 897.85 * 1.3;

class GasificationHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Peng-Robinson", &pkg_));
    }
    void TearDown() override { hosttest::Terminate(); }
    long pkg_ = -1;
};

TEST_F(GasificationHost, SpeciesAndAshLists)
{
    const GasifyReply species = Gasify(pkg_, "GETSPECIESFORTABLE");
    ASSERT_EQ(species.code, 0);
    EXPECT_EQ(species.status, "OK");
    std::vector<std::string> names = Split(species.text);
    ASSERT_EQ(names.back(), "") << "every name ends with ';'";
    names.pop_back();
    ASSERT_EQ(names.size(), 65u);
    EXPECT_EQ(names[0], "gCARBON");
    EXPECT_EQ(names[31], "WATER");
    EXPECT_EQ(names[44], "gMOLYBDENUM(IV) OXIDE");
    EXPECT_EQ(names[50], "gMOLYBDENUM(IV) OXIDE") << "listed twice";
    EXPECT_EQ(names[64], "gZINC OXIDE");
    for (const std::string& n : names) EXPECT_EQ(n.find('_'), std::string::npos) << n;

    struct Case {
        const char* command;
        long code;
        const char* text;
        const char* status;
    } cases[] = {
        {"GETASHLIST", 0, "UnknownAsh;", "OK"},
        {"GETASHCOMPOSITION UnknownAsh", 0,
         "gIRON;48.0;CHLORINE;3.0;gALUMINUM OXIDE;6.0;gMAGNESIUM;3.0;gSILICON DIOXIDE;34.0;gDISODIUM OXIDE;6.0", ""},
        {"GETASHCOMPOSITION Coal", TOV_E_FAIL, "-12321", "Error"},
        {"NOSUCHCOMMAND", TOV_E_FAIL, "Gasification command \"NOSUCHCOMMAND\" was not found", "Error"},
        // Without a blank after the command word the whole text is one word.
        {"GETASHLIST;", TOV_E_FAIL, "Gasification command \"GETASHLIST;\" was not found", "Error"},
    };
    for (const Case& c : cases) {
        const GasifyReply r = Gasify(pkg_, c.command);
        EXPECT_EQ(r.code, c.code) << c.command;
        EXPECT_EQ(r.text, c.text) << c.command;
        EXPECT_EQ(r.status, c.status) << c.command;
    }
    // A short buffer keeps the first size - 1 characters and a NUL.
    EXPECT_EQ(Gasify(pkg_, "GETASHLIST", 5).text, "Unkn");
}

TEST_F(GasificationHost, PseudoComponentBalances)
{
    const double mCaCO3 = 40.078 + 12.0107 + 3 * 15.9994;
    struct Case {
        const char* name;
        std::string command;
        std::vector<std::pair<std::string, double>> elements;  // atoms per mole
        std::vector<std::pair<std::string, double>> products;  // moles per mole
        double oxygen, HV, Cprod;
    } cases[] = {
        {"no positive amount", ";MW;50;LHV;20000;gCARBON;0;gIRON;0", {}, {}, 0.0, 20000.0, 0.0},
        // Oxygen has no combustion product: 0 to Cprod and no product.
        {"oxygen", ";MW;32;OXYGEN;16", {{"O", 2.0 * 16.0 / 15.9994}}, {}, -16.0 / 15.9994, 0.0, 0.0},
        // The carbonate's own heat of formation; its carbon ends as CO2.
        {"calcium carbonate",
         ";MW;" + std::to_string(mCaCO3) + ";LHV;0;gCALCIUM CARBONATE;" + std::to_string(mCaCO3),
         {{"Ca", 1.0}, {"C", 1.0}, {"O", 3.0}},
         {{"gCALCIUM OXIDE", 1.0}, {"CARBON DIOXIDE", 1.0}},
         0.0,
         0.0,
         -1207600.0},
        // A higher heating value loses 44004 kJ per kmol of water formed;
        // water's formation enthalpy is the gas value while an HV is given.
        {"hydrogen by HHV", ";MW;2.01588;HHV;285830;HYDROGEN;2.01588", {{"H", 2.0}}, {{"WATER", 1.0}}, 0.5,
         285830.0 - 44004.0, -241826.0},
        // One mole of carbon and two of hydrogen scaled to a molecular weight
        // of 28.05316: C2H4 per mole.
        {"carbon and hydrogen by LHV", ";MW;28.05316;LHV;1000;gCARBON;12.0107;HYDROGEN;2.01588",
         {{"C", 2.0}, {"H", 4.0}},
         {{"CARBON DIOXIDE", 2.0}, {"WATER", 2.0}},
         3.0,
         1000.0,
         2.0 * -393500.0 + 2.0 * -241826.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GasifyReply r = Gasify(pkg_, "CALCULATEPSEUDOPROPERTIES " + c.command);
        ASSERT_EQ(r.code, 0) << Message();
        EXPECT_EQ(r.status, "OK");
        const Pseudo p = Parse(r.text);
        ASSERT_EQ(p.elements.size(), c.elements.size()) << r.text;
        for (size_t i = 0; i < c.elements.size(); ++i) {
            EXPECT_EQ(p.elements[i].first, c.elements[i].first);
            EXPECT_NEAR(p.elements[i].second, c.elements[i].second, Tol(c.elements[i].second));
        }
        ASSERT_EQ(p.products.size(), c.products.size()) << r.text;
        for (size_t i = 0; i < c.products.size(); ++i) {
            EXPECT_EQ(p.products[i].name, c.products[i].first);
            EXPECT_NEAR(p.products[i].moles, c.products[i].second, Tol(c.products[i].second));
        }
        EXPECT_NEAR(p.oxygen, c.oxygen, Tol(c.oxygen));
        EXPECT_NEAR(p.HV, c.HV, Tol(c.HV));
        const double Hx = c.Cprod + c.HV - kHeatTerms * p.MW;
        EXPECT_NEAR(p.Hx, Hx, Tol(Hx) + Tol(kHeatTerms * p.MW));
    }
    // Products carry their formula and molecular weight.
    const Pseudo p = Parse(Gasify(pkg_, "CALCULATEPSEUDOPROPERTIES ;MW;100;LHV;0;gCALCIUM CARBONATE;100").text);
    ASSERT_EQ(p.products.size(), 2u);
    EXPECT_EQ(p.products[0].formula, "CaO");
    EXPECT_NEAR(p.products[0].mw, 40.078 + 15.9994, 1e-5);
    EXPECT_EQ(p.products[1].formula, "CO2");
}

TEST_F(GasificationHost, EachRequestStartsFromNothingAndWaterEndsLiquid)
{
    // Whatever ran before in this process, after a request water forms as the
    // liquid, and amounts of an earlier request do not carry over.
    Gasify(pkg_, "CALCULATEPSEUDOPROPERTIES ;MW;12;LHV;0;gCARBON;12.0107");
    const std::string water = "CALCULATEPSEUDOPROPERTIES ;MW;18.01528;WATER;18.01528";
    const GasifyReply first = Gasify(pkg_, water);
    const Pseudo p = Parse(first.text);
    ASSERT_EQ(p.elements.size(), 2u) << "no carbon from the earlier request";
    EXPECT_NEAR(p.Hx, -285830.0 - kHeatTerms * 18.01528, Tol(285830.0));
    EXPECT_EQ(Gasify(pkg_, water).text, first.text);
    // The first key holds what follows the command word: a blank before "MW"
    // makes " MW", which is no key, and the request fails naming it.
    const GasifyReply blank = Gasify(pkg_, "CALCULATEPSEUDOPROPERTIES MW;12;gCARBON;12");
    EXPECT_EQ(blank.code, TOV_E_FAIL);
    EXPECT_EQ(blank.text, "Key \" MW\" is not known");
}

TEST(GasificationHostProcess, FirstRequestUsesTheShippedWaterValue)
{
    // A re-executed child: a forked one would inherit this process's table.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    hosttest::InChildProcess([] {
        hosttest::Terminate();
        long code = -1, pkg = -1;
        TovInitializePkg(&code);
        TovAddPkgFromName("Peng-Robinson", &pkg, &code);
        const std::string water = "CALCULATEPSEUDOPROPERTIES ;MW;18.01528;WATER;18.01528";
        const double k = kHeatTerms * 18.01528;
        EXPECT_NEAR(Parse(Gasify(pkg, water).text).Hx, -284579.19 - k, Tol(284579.19));
        EXPECT_NEAR(Parse(Gasify(pkg, water).text).Hx, -285830.0 - k, Tol(285830.0));
        hosttest::Terminate();
    });
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(GasificationHostRefusals, DeletedOrMissingPackage)
{
    hosttest::Terminate();
    long code = -1, pkg = -1;
    TovInitializePkg(&code);
    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    TovDeletePkg(&pkg, &code);
    for (const long handle : {pkg, 987654L}) {
        const GasifyReply r = Gasify(handle, "GETASHLIST");
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(r.status, "Error");
        EXPECT_EQ(r.text, "");
    }
    hosttest::Terminate();
}

}  // namespace
