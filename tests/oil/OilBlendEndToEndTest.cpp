// Two assays characterised, cut and blended through a package's oil
// commands, then kept across a store and recall of the collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "foundation/CLocale.h"
#include "oil/OilManager.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace oil_blend_end_to_end_test {

// Holds a property package and sends it oil commands as a host would, checking the reply to each.
// Every test gets a fresh package, so no oils carry over from one test to another.
class OilBlendEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        // The mapping tells the package which compound variables exist; it is filled and handed
        // over before the package is initialised.
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily", "Owner"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : {"NormalBoilingPoint", "MolecularWeight", "LiquidDensity@298"})
            mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        package.InitializePropertyPackage();
    }

    // The line's reply: result text, status text and the dispatch's code.
    void Expect(const std::string& line, const std::string& result, const std::string& status, long code = 0)
    {
        // The reply strings are members reused by all commands, so they are emptied first; an old
        // reply can then never satisfy the checks. This does not touch the result text kept by the
        // manager, which a later command may still hand back.
        out.clear();
        action.clear();
        EXPECT_EQ(package.OilCommand(line, out, action), code) << line;
        EXPECT_EQ(out, result) << line;
        EXPECT_EQ(action, status) << line;
    }

    // For replies whose text is not known beforehand. The call must still succeed with "OK", and
    // the reply is returned as a copy, so it outlives the next command's use of the buffer.
    std::string Send(const std::string& line)
    {
        out.clear();
        action.clear();
        EXPECT_EQ(package.OilCommand(line, out, action), 0) << line;
        EXPECT_EQ(action, "OK") << line;
        return out;
    }

    // An assay from bulk values and a five-point TBP curve, then cut.
    void Characterise(const std::string& assay, const char* ld60, const char* mw, const double (&tbp)[5][2])
    {
        // Replies name the assay as a pair, for example "(Crude,Light)".
        const std::string where = "(Crude," + assay + ")";
        Expect("AddAssay Crude " + assay, "Added Assay " + assay + " to Oil Crude", "OK");
        Expect("AssayBulkValue Crude " + assay + " LD60 " + ld60,
               "Set Bulk Property LD60 to " + std::string(ld60) + " in " + where, "OK");
        Expect("AssayBulkValue Crude " + assay + " MW " + mw, "Set Bulk Property MW to " + std::string(mw) + " in " + where,
               "OK");
        // The curve goes in one point per command, as percent distilled and temperature; {25, 400}
        // is sent as "25 400".
        for (const auto& p : tbp)
            Expect("AddDistillationCurve Crude " + assay + " " + tov::CFormat("%g %g", p[0], p[1]),
                   "Added Distillation Curve Point to " + where, "OK");
        // Cutting comes last because it works from the bulk values and curve points entered above.
        Expect("Cut Crude " + assay, "Cut assay " + assay + " from oil Crude", "OK");
        Expect("IsAssayCut Crude " + assay, "YES", "OK");
    }

    TOVPropertyPackage package;
    std::string out, action;
};

// Splits at semicolons. A closing semicolon adds no empty field, so "A;B;" and "A;B" both give A
// and B, while "A;;B" keeps the empty one between them. Without a further semicolon the end is the
// text's size, and stepping past it ends the loop.
std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(';', at), text.size());
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

// Names and families alike, numbers alike to their last printed digit: the
// stored text keeps eight digits, so a value printed with six may round the
// other way once it has been stored.
void ExpectSameProperties(const std::string& recalled, const std::string& original)
{
    const std::vector<std::string> a = Fields(recalled), b = Fields(original);
    // A fatal check, because the loop uses the index of one list in the other.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // The reply repeats every 19 fields, the first two of each group being text: indexes 0 and
        // 1, then 19 and 20, must match exactly.
        if (i % 19 < 2) {
            EXPECT_EQ(a[i], b[i]) << i;
            continue;
        }
        const double x = tov::CAtof(a[i].c_str()), y = tov::CAtof(b[i].c_str());
        // With six digits, one step in the last place is largest relative to the value just above
        // a power of ten: 1.00001 against 1.00000 differs by 1e-5. The extra hundredth absorbs
        // floating-point error. An original of zero leaves no tolerance, so zero must come back as
        // zero.
        EXPECT_NEAR(x, y, 1.01e-5 * std::fabs(y)) << i << " " << a[i] << " " << b[i];
    }
}

// Splits at any white space, so two stored texts can be compared without regard to spacing or line
// breaks.
std::vector<std::string> WordsOilBlendEndToEnd(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string w; stream >> w;) words.push_back(w);
    return words;
}

size_t CountOilBlendEndToEnd(const std::string& text, char c)
{
    size_t n = 0;
    for (char k : text) n += k == c;
    return n;
}

TEST_F(OilBlendEndToEnd, CutBlendStoreAndRecall)
{
    const double light[5][2] = {{0, 340}, {25, 400}, {50, 450}, {75, 510}, {100, 600}};
    const double heavy[5][2] = {{0, 450}, {25, 530}, {50, 590}, {75, 650}, {100, 750}};
    // The oil must exist before Characterise, which adds its assays to "Crude" by name.
    Expect("AddOil Crude", "Added Oil Crude", "OK");
    Characterise("Light", "790", "160", light);

    const std::string names = Send("GetPseudoCompNames Crude Light");
    const KYRAssay& assay = *package.GetOilManager().oils[0]->assays[0];
    // Stops the test here if there are no cuts, since the first one is read below.
    ASSERT_FALSE(assay.cuts.empty());
    // Each name is followed by its own semicolon, so semicolons and cuts are equal in number.
    EXPECT_EQ(CountOilBlendEndToEnd(names, ';'), assay.cuts.size());
    EXPECT_EQ(names.substr(0, assay.cuts[0]->name.size() + 1), assay.cuts[0]->name + ";");

    // 29 points of the complete TBP curve, rising from the initial boiling point.
    const std::string tbp = Send("GetCurve Crude Light TBP");
    // 29 points of two values make 58 numbers, and with no closing semicolon that leaves 57
    // separators.
    EXPECT_EQ(CountOilBlendEndToEnd(tbp, ';'), 57u);
    std::vector<double> values;
    for (size_t at = 0; at < tbp.size();) {
        const size_t end = tbp.find(';', at);
        // The last number has no semicolon after it, so it is taken up to the end of the text.
        values.push_back(tov::CAtof(tbp.substr(at, end == std::string::npos ? std::string::npos : end - at).c_str()));
        at = end == std::string::npos ? tbp.size() : end + 1;
    }
    // Guards the fixed indexes up to 57 used below.
    ASSERT_EQ(values.size(), 58u);
    EXPECT_EQ(values[0], 0.0);
    // Even indexes hold the distilled part as a fraction, so the 100 percent entered comes back as
    // 1.
    EXPECT_EQ(values[56], 1.0);
    // Odd indexes hold the temperatures: index 3 is compared with 1, then 5 with 3, and so on.
    // Equal neighbours are allowed.
    for (size_t i = 3; i < values.size(); i += 2) EXPECT_GE(values[i], values[i - 2]) << i;
    // The complete curve must keep the end points entered for Light, 340 and 600, to within one
    // degree.
    EXPECT_NEAR(values[1], 340.0, 1.0);
    EXPECT_NEAR(values[57], 600.0, 1.0);

    Characterise("Heavy", "880", "330", heavy);
    Expect("AddBlend Crude Mix 2 Light Heavy", "Added Blend Mix to Oil Crude using assays: Light Heavy ", "OK");
    // These flows go to Mix's own members, while BlendWithFlows below is given the same 40 and 60
    // for the oil's assays.
    Expect("SetFlowInBlend Crude Mix Light 40 STDVOLUME", "Set Flow in Assay Light to 40 in STDVOLUME", "OK");
    Expect("SetFlowInBlend Crude Mix Heavy 60 STDVOLUME", "Set Flow in Assay Heavy to 60 in STDVOLUME", "OK");
    // A direct blend leaves the result text of the command before it.
    Expect("BlendWithFlows Blended Crude 2 Light Heavy 40 60 STDVOLUME STDVOLUME",
           "Set Flow in Assay Heavy to 60 in STDVOLUME", "OK");
    Expect("IsAssayCut Crude Blended", "YES", "OK");
    Expect("GetAssayNamesUsedInBlend Crude Blended", "Light;Heavy", "OK");
    Expect("GetFlowBasisUsedInBlend Crude Blended", "STDVOLUME;STDVOLUME", "OK");
    Expect("GetNamesFromBlendColl Crude Mix Assays x", "Light;Heavy;", "OK");
    const std::string properties = Send("GetPseudoCompProperties Crude Blended");
    ASSERT_FALSE(properties.empty());
    const std::string blendedNames = Send("GetPseudoCompNames Crude Blended");
    // Keep this as the last command before "Store": the same query is repeated before the second
    // store, so that both follow the same answer.
    const std::string flows = Send("GetAssayFlowsUsedInBlend Crude Blended");

    const std::string stored = Send("Store");
    Expect("DeleteOil Crude", "Deleted Oil Crude", "OK");
    // With no oil left, everything checked after the recall must have come from the stored text.
    Expect("GetNumberOfOils", "0", "OK");
    // The host puts its stored text into the result before "Recall".
    package.GetOilManager().resultText = stored;
    EXPECT_EQ(package.OilCommand("Recall", out, action), 0);
    // The result of the direct blend is stored as an assay like the others, and the order is kept.
    // Mix is a blend, not an assay, so it is checked separately further down.
    Expect("GetAssayNames Crude", "Light;Heavy;Blended;", "OK");
    ExpectSameProperties(Send("GetPseudoCompProperties Crude Blended"), properties);
    Expect("GetPseudoCompNames Crude Blended", blendedNames, "OK");
    Expect("GetAssayFlowsUsedInBlend Crude Blended", flows, "OK");
    Expect("IsAssayCut Crude Blended", "YES", "OK");
    Expect("GetNamesFromBlendColl Crude Mix Assays x", "Light;Heavy;", "OK");
    // Nothing is lost beyond the stored digits: after the same last answer
    // the recalled collection stores to the same words.
    Expect("GetAssayFlowsUsedInBlend Crude Blended", flows, "OK");
    // Storing the recalled collection must reproduce the first text word for word, which also
    // covers stored data that none of the queries above ask for.
    EXPECT_EQ(WordsOilBlendEndToEnd(Send("Store")), WordsOilBlendEndToEnd(stored));
}

}  // namespace oil_blend_end_to_end_test
