// The oil export as a host drives it: an assay cut by the oil manager is
// installed in a Peng-Robinson package as compounds owned by the assay,
// listed, replaced after a new cut, read back as a package composition and
// flashed.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "OilHostSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;
using hosttest::OilReply;
using hosttest::SplitText;

// These stay at positions 0 to 2, in this order. The literal 3 in the tests below is both this
// list's length and the position of the first installed cut, so a change here has to be carried
// through to each of them.
const std::vector<std::string> kSessionCompounds{"Methane", "Ethane", "Propane"};

class OilCommandsHost : public hosttest::OilSession {
protected:
    // The light ends an assay may name are the package's light compounds as
    // the oil manager last listed them; a recalled oil lists them again.
    void ListLightCompounds()
    {
        // The Seed oil is there only so that the stored text has an oil to recall. It is deleted
        // before the recall because recalling an oil whose name is still held leaves two of that
        // name, and deleted again afterwards so that the test starts without it.
        Send("AddOil Seed");
        const std::string stored = Send("Store");
        Send("DeleteOil Seed");
        Send("Recall", stored);
        Send("DeleteOil Seed");
    }

    // Vapour fraction of a PT flash of composition z.
    double VapourFraction(const std::vector<double>& z, double T, double P)
    {
        // The feed and both phase objects are defined with the same P, T and z. The flash reads
        // the feed and is handed the two phase objects as an array, matching the two entries of
        // fractions.
        long feed = -1;
        EXPECT_EQ(Define(feed, 6, P, T, z), 0) << Message();
        std::vector<long> phases(2, -1);
        for (long& phase : phases) EXPECT_EQ(Define(phase, 6, P, T, z), 0) << Message();
        const long init = 0, kind = 0, liquids = 1, solid = 0, others = 0;
        std::vector<double> fractions(2, -1.0);
        long code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        // Only a negative code counts as failure here, so a flash that ends with a positive code
        // still passes.
        EXPECT_GE(code, 0) << "T = " << T << ": " << Message();
        // The entries start at -1.0, so a flash that wrote no result returns -1 and fails the
        // caller's check that the middle fraction is above 0.
        return fractions[0];
    }
};

// The cut names are read once, right after the cut, and serve as the yardstick for every later
// step: install, repeated install, a second assay beside the first, and removal of one set.
TEST_F(OilCommandsHost, InstallAddsTheCutsOwnedByTheAssayOnce)
{
    CutAssay("Crude1", "A1");
    const std::vector<std::string> cuts = CutNames("Crude1", "A1");
    // Without this floor the list comparisons below could pass on an empty set of cuts.
    ASSERT_GT(cuts.size(), 5u);

    const OilReply r = Oil("InstallOil Crude1 A1");
    EXPECT_EQ(r.code, 0) << Message();
    EXPECT_EQ(r.text, "Installed pseudo components based on data from Crude1 assay A1");
    EXPECT_EQ(r.status, "OK");
    std::vector<std::string> expected = kSessionCompounds;
    expected.insert(expected.end(), cuts.begin(), cuts.end());
    EXPECT_EQ(Names(), expected);
    // Ownership is written as oil name, dot, assay name. The session's own compounds have an empty
    // owner, which is how they are told apart from installed cuts.
    for (long i = 0; i < Count(); ++i) EXPECT_EQ(Text(i, "Owner"), i < 3 ? "" : "Crude1.A1") << i;
    EXPECT_EQ(SplitText(Send("PseudoList Crude1 A1")), cuts);

    // A second install replaces the first set.
    EXPECT_EQ(Oil("InstallOil Crude1 A1").code, 0) << Message();
    EXPECT_EQ(Names(), expected);

    // A second assay keeps its own set beside the first.
    CutAssay("Crude1", "A2", {"LD60 900"});
    Send("InstallOil Crude1 A2");
    EXPECT_EQ(Count(), static_cast<long>(3 + cuts.size() + CutNames("Crude1", "A2").size()));
    EXPECT_EQ(SplitText(Send("PseudoList Crude1 A1")), cuts);

    Send("DeletePseudos Crude1 A1");
    // Removal goes by owner: A1's set is gone while A2's cuts and the three session compounds
    // remain.
    EXPECT_EQ(Send("PseudoList Crude1 A1"), "");
    EXPECT_EQ(SplitText(Send("PseudoList Crude1 A2")), CutNames("Crude1", "A2"));
    for (size_t i = 0; i < kSessionCompounds.size(); ++i) EXPECT_EQ(Names()[i], kSessionCompounds[i]);
    // Deleting the pseudo components leaves the assay itself in the oil manager, so the answer is
    // that it is not installed, rather than that it could not be found.
    const OilReply gone = Oil("GetOilComposition Crude1 A1");
    EXPECT_EQ(gone.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Not installed");
}

TEST_F(OilCommandsHost, LightEndsAreThePackagesCompoundsAndComeBackWhenMissing)
{
    ListLightCompounds();
    CutAssay("Crude1", "A1", {"LIGHTENDS YES"}, {"Propane 3", "Ethane 1"});
    const std::vector<std::string> cuts = CutNames("Crude1", "A1");
    Send("InstallOil Crude1 A1");
    // Both light ends are compounds of the package already.
    EXPECT_EQ(Count(), static_cast<long>(3 + cuts.size()));

    // The values follow the package's compound order, not the order in which the assay names its
    // light ends: ethane is at 1 and propane at 2, although Propane 3 was given before Ethane 1.
    std::vector<double> z = Composition("Crude1", "A1");
    ASSERT_EQ(z.size(), 3 + cuts.size());
    EXPECT_EQ(z[0], 0.0);  // methane is no light end of the assay
    EXPECT_GT(z[1], 0.0);
    EXPECT_GT(z[2], z[1]);
    EXPECT_NEAR(std::accumulate(z.begin(), z.end(), 0.0), 1.0, 1e-5);

    // A light end the package lost is added again from the database, ahead
    // of the cuts.
    Send("DeletePseudos Crude1 A1");
    // Position 2 is Propane. With the cuts already removed, the package is down to Methane and
    // Ethane, so the install has to put Propane back at position 2 before it appends the cuts.
    long propane = 2, code = -1;
    TovDeleteCompound(&pkg, &propane, &code);
    ASSERT_EQ(code, 0) << Message();
    Send("InstallOil Crude1 A1");
    std::vector<std::string> expected{"Methane", "Ethane", "Propane"};
    expected.insert(expected.end(), cuts.begin(), cuts.end());
    EXPECT_EQ(Names(), expected);
    // An empty owner shows that the light end came back as an ordinary compound and not as one
    // belonging to the assay.
    EXPECT_EQ(Text(2, "Owner"), "");
    EXPECT_EQ(Composition("Crude1", "A1"), z);
}

TEST_F(OilCommandsHost, CompositionHasOneValuePerCompoundAndFlashesInsideTheBoilingRange)
{
    CutAssay("Crude1", "A1");
    CutAssay("Crude1", "Other", {"LD60 900"});
    Send("InstallOil Crude1 A1");
    Send("InstallOil Crude1 Other");
    long code = -1;
    // Added last, this gives the package a compound without an owner behind both sets of cuts. The
    // order is now session compounds, A1's cuts, Other's cuts, n-Butane.
    TovAddCompound(&pkg, "n-Butane", &code);
    ASSERT_EQ(code, 0) << Message();

    const OilReply r = Oil("GetOilComposition Crude1 A1");
    ASSERT_EQ(r.code, 0) << Message();
    EXPECT_EQ(r.status, "OK");
    const std::vector<std::string> values = SplitText(r.text);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(values.size(), names.size());
    const std::vector<std::string> cutFractions = SplitText(Send("GetPseudoFraction Crude1 A1 MOLE"));
    const std::vector<std::string> cuts = CutNames("Crude1", "A1");
    ASSERT_EQ(cutFractions.size(), cuts.size());
    std::vector<double> z;
    for (size_t i = 0; i < names.size(); ++i) {
        z.push_back(std::strtod(values[i].c_str(), nullptr));
        // A1 was installed first, so its cuts start at 3. With 20 cuts, for example, positions 3
        // to 22 are its own, and position 3 pairs with cutFractions[0].
        const bool own = i >= 3 && i < 3 + cuts.size();
        if (!own) {
            // Compounds of other owners, and none, are written literally.
            EXPECT_EQ(values[i], "0.0000000E+00") << names[i];
            continue;
        }
        // The literal zero above has 13 characters with its two-digit exponent. A computed value
        // has 14, which fits seven decimals and a three-digit exponent, as in 1.2500000e-002.
        EXPECT_EQ(values[i].size(), 14u) << values[i];
        EXPECT_NEAR(z.back(), std::strtod(cutFractions[i - 3].c_str(), nullptr), 1e-12) << names[i];
    }
    EXPECT_NEAR(std::accumulate(z.begin(), z.end(), 0.0), 1.0, 1e-5);

    // At 1 atm the oil boils across its TBP range: part vapour at its 50 %
    // point, and more vapour the hotter it is.
    const double atm = 101.325;
    const double low = VapourFraction(z, hosttest::kCrudeTbp[1].kelvin, atm);
    const double middle = VapourFraction(z, hosttest::kCrudeTbp[3].kelvin, atm);
    const double high = VapourFraction(z, hosttest::kCrudeTbp[5].kelvin, atm);
    EXPECT_GT(middle, 0.0);
    EXPECT_LT(middle, 1.0);
    // Neighbouring points may tie, but the strict comparison of low with high rules out a fraction
    // that does not respond to temperature at all.
    EXPECT_LE(low, middle);
    EXPECT_LE(middle, high);
    EXPECT_LT(low, high);
}

TEST_F(OilCommandsHost, UpdateKeepsThePlacesOfFixedCuts)
{
    // FIXEDCUTS is a precondition of UpdateOil: an assay cut without it is refused, as the refusal
    // table further down shows.
    CutAssay("Crude1", "A1", {"SLICESTYLE FIXEDCUTS", "NUMBEROFCUTS 8"});
    Send("InstallOil Crude1 A1");
    long code = -1;
    // This compound marks the end of the list. If the update removed the old cuts and appended new
    // ones, they would land behind n-Butane and it would no longer be last.
    TovAddCompound(&pkg, "n-Butane", &code);
    ASSERT_EQ(code, 0) << Message();
    const std::vector<std::string> before = Names();
    const long n = Count();
    const long first = 3;
    double mwBefore = 0.0;
    const long one = 1;
    TovSelectedCompoundDoubleProperty(&pkg, &first, "MolecularWeight", &mwBefore, &one, &code);

    // Cut again heavier: the new cuts take the places of the old ones.
    Send("AssayBulkValue Crude1 A1 LD60 900");
    Send("Cut Crude1 A1");
    const OilReply r = Oil("UpdateOil Crude1 A1");
    EXPECT_GE(r.code, 0) << Message();
    EXPECT_EQ(r.status, "OK");
    EXPECT_EQ(Count(), n);
    EXPECT_EQ(Names().back(), "n-Butane");
    const std::vector<std::string> cuts = CutNames("Crude1", "A1");
    for (size_t k = 0; k < cuts.size(); ++k) {
        EXPECT_EQ(Text(first + static_cast<long>(k), "Name"), cuts[k]);
        EXPECT_EQ(Text(first + static_cast<long>(k), "Owner"), "Crude1.A1");
    }
    double mwAfter = 0.0;
    TovSelectedCompoundDoubleProperty(&pkg, &first, "MolecularWeight", &mwAfter, &one, &code);
    // Matching names and owners alone would not show that the data was renewed; a changed
    // molecular weight in the first cut's place does.
    EXPECT_NE(mwAfter, mwBefore);

    // Fewer cuts cannot take every old place: refused, nothing changes.
    const std::vector<std::string> installed = Names();
    Send("AssayBulkValue Crude1 A1 NUMBEROFCUTS 5");
    Send("Cut Crude1 A1");
    // The refusal is only meaningful if the new cut really gave fewer components, so the test
    // stops here otherwise.
    ASSERT_LT(CutNames("Crude1", "A1").size(), cuts.size());
    const OilReply fewer = Oil("UpdateOil Crude1 A1");
    EXPECT_EQ(fewer.code, TOV_E_FAIL);
    EXPECT_EQ(fewer.status, "Error");
    EXPECT_EQ(Message(), "The number of pseudo components changed; install the assay again");
    EXPECT_EQ(Names(), installed);
    EXPECT_EQ(before.size(), installed.size());
}

TEST_F(OilCommandsHost, RefusalsNameWhatIsMissing)
{
    CutAssay("Crude1", "A1");
    // This assay exists but is never cut, so the lookup succeeds and the command fails on the
    // missing cut instead.
    Send("AddAssay Crude1 Uncut");
    struct Case {
        const char* command;
        const char* message;
    };
    // The rows cover missing arguments, unknown names and assays in the wrong state. Wording
    // depends on the command: DeletePseudos and PseudoList give one message for an unknown oil or
    // assay, while InstallOil says which of the two was not found. A1 is cut but never installed
    // in this test, which its last two states rely on.
    const Case cases[] = {
        {"InstallOil", "Error processing Install oil command - no oil specified"},
        {"InstallOil Crude1", "Error processing Install oil command - no assay specified"},
        {"DeletePseudos Crude1", "Error processing Install oil command - no assay specified"},
        {"GetOilComposition Crude1", "Error processing Install oil command - no assay specified"},
        {"InstallOil Nowhere A1", "Could not find oil named Nowhere"},
        {"InstallOil Crude1 Nothing", "Could not find assay named Nothing"},
        {"DeletePseudos Crude1 Nothing", "Oil or assay not found."},
        {"PseudoList Nowhere A1", "Oil or assay not found."},
        {"InstallOil Crude1 Uncut", "Error processing Install oil command. Oil has not been cut"},
        {"UpdateOil Crude1 A1", "Error processing oil update command. The oil original cut style is not FIXEDCUTS"},
        {"UpdateOil Crude1 Nothing", "Could not find assay named Nothing"},
        {"GetOilComposition Crude1 A1", "Not installed"},
        {"GetOilComposition Crude1 Nothing", "Could not find assay named Nothing"},
    };
    for (const Case& c : cases) {
        const OilReply r = Oil(c.command);
        EXPECT_EQ(r.code, TOV_E_FAIL) << c.command;
        EXPECT_EQ(Message(), c.message) << c.command;
    }
    // None of the refused commands may have added a compound, so only the session's three are
    // left.
    EXPECT_EQ(Count(), 3);
    // A failed install tells the host in the text and the status too.
    const OilReply r = Oil("InstallOil Crude1 Uncut");
    EXPECT_EQ(r.text, "Error processing Install oil command. Oil has not been cut");
    EXPECT_EQ(r.status, "Error");
}

TEST_F(OilCommandsHost, OtherCommandsAnswerAsTheOilManagerDoes)
{
    OilReply r = Oil("AddOil Crude1");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.text, "Added Oil Crude1");
    EXPECT_EQ(r.status, "OK");
    r = Oil("Bogus Crude1");
    EXPECT_EQ(r.code, TOV_E_FAIL);
    EXPECT_EQ(r.text, "Invalid command");
    EXPECT_EQ(r.status, "Error");
    EXPECT_EQ(Message(), "Error processing oil commandBogus Crude1");

    // Store and Recall carry the oils through the host's text.
    CutAssay("Crude1", "A1");
    const std::string stored = Send("Store");
    // With the oil deleted and the count confirmed as zero, whatever is listed after the recall
    // can only have come from the stored text.
    Send("DeleteOil Crude1");
    EXPECT_EQ(Send("GetNumberOfOils"), "0");
    Send("Recall", stored);
    EXPECT_EQ(Send("GetAssayNames Crude1"), "A1;");
    // The install succeeds without a new Cut, so the stored text carries the cut results as well
    // as the assay's input.
    EXPECT_EQ(Oil("InstallOil Crude1 A1").code, 0) << Message();
    EXPECT_EQ(Count(), static_cast<long>(3 + CutNames("Crude1", "A1").size()));
}

TEST(OilCommandsHostRefusals, NoPackageNoOil)
{
    const long pkg = hosttest::DeletedPackageHandle();
    long code = -1;
    for (const long handle : {pkg, 42L}) {
        // Both buffers are filled anew for each handle, so the status check cannot pass on text
        // left by the previous call.
        char text[64] = "x", status[64] = "x";
        const long size = sizeof text;
        TovOil(&handle, "AddOil Crude1", &size, &size, text, status, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << handle;
        EXPECT_STREQ(status, "Error") << handle;
        EXPECT_EQ(Message(), "No thermo container available") << handle;
    }
    hosttest::Terminate();
}

}  // namespace
