// An oil made of equal volumes of the n-alkanes C6 to C20 from the
// project's compound data, cut through the oil commands: the cuts must
// look like the alkanes that boil where they boil.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "oil/OilManager.h"

namespace {

// One reference compound: boiling point, molecular weight and density. The braces in the reader
// fill the fields in this order.
struct Alkane {
    double nbp, mw, density;
};

// Finds the columns by their header names, so the file may order them freely. The result follows
// the list of names and not the file, which gives Between the rising boiling points it needs.
std::vector<Alkane> NormalAlkanesC6ToC20()
{
    std::ifstream in(std::string(TOVPKG_SOURCE_DATA_DIR) + "/compounds/compounds.tsv");
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    {
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, '\t');) header.push_back(f);
    }
    // Gives the number of columns when the name is absent, an index past the last one.
    auto column = [&](const char* name) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        return header.size();
    };
    const size_t cName = column("Name"), cNbp = column("NormalBoilingPoint"), cMw = column("MolecularWeight"),
                 cLd = column("StandardLiquidDensity");
    const char* names[] = {"n-Hexane",      "n-Heptane",     "n-Octane",      "n-Nonane",     "n-Decane",
                           "n-Undecane",    "n-Dodecane",    "n-Tridecane",   "n-Tetradecane", "n-Pentadecane",
                           "n-Hexadecane",  "n-Heptadecane", "n-Octadecane",  "n-Nonadecane", "n-Eicosane"};
    // A compound that is not found keeps its zeros, and the test stops on them later. The same
    // happens when the file cannot be opened.
    std::vector<Alkane> found(15, Alkane{0, 0, 0});
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string v; std::getline(s, v, '\t');) f.push_back(v);
        // Skips rows too short to have a density, because f[cLd] would read past their end.
        if (f.size() <= cLd) continue;
        for (int i = 0; i < 15; ++i)
            if (f[cName] == names[i])
                found[static_cast<size_t>(i)] = {tov::CAtof(f[cNbp].c_str()), tov::CAtof(f[cMw].c_str()),
                                                  tov::CAtof(f[cLd].c_str())};
    }
    return found;
}

// Linear in the boiling point between the two alkanes around T.
double Between(const std::vector<Alkane>& a, double T, double Alkane::*field)
{
    // Starts at the second alkane, as the first pair also serves a T below the first boiling
    // point. With boiling points 400 and 450 and weights 150 and 200, T = 410 gives w = 0.2 and a
    // weight of 160. Two equal boiling points would divide by zero.
    for (size_t i = 1; i < a.size(); ++i)
        if (T <= a[i].nbp) {
            const double w = (T - a[i - 1].nbp) / (a[i].nbp - a[i - 1].nbp);
            return a[i - 1].*field + w * (a[i].*field - a[i - 1].*field);
        }
    // Above the last boiling point the last value is held rather than extended.
    return a.back().*field;
}

// A refused command is recorded together with its line and answer, but the test goes on; callers
// that depend on the answer must assert it themselves.
std::string ResultOf(OilManager& m, const std::string& line)
{
    std::string status, result;
    EXPECT_TRUE(m.Command(line, status, result)) << line << ": " << result;
    return result;
}

// The curve gets fifteen points at 3.333333, 10, 16.666667 and so on up to 96.666667 percent. The
// options and the curve must be in place before Cut, and the cuts are read afterwards.
TEST(SyntheticOil, NormalAlkanesCutByTheDefaultRanges)
{
    const std::vector<Alkane> alkanes = NormalAlkanesC6ToC20();
    double meanDensity = 0.0;
    for (const Alkane& a : alkanes) {
        // Catches a compound missing from the data, whose boiling point would still be 0.
        ASSERT_GT(a.nbp, 300.0);
        // With equal volumes the density of the mixture is the plain mean of the densities.
        meanDensity += a.density / 15.0;
    }
    OilManager m;
    ResultOf(m, "AddOil Synth");
    ResultOf(m, "AddAssay Synth Alkanes");
    ResultOf(m, "AssayBulkValue Synth Alkanes LD60 " + tov::CFormatExponent3(meanDensity, 14, 7));
    // Twu's correlation rests on the n-alkanes; the default Hariu-Sage runs
    // 8 to 18 % high on them even at their own densities.
    ResultOf(m, "AssayBulkValue Synth Alkanes MWESTIMATION TWU");
    // Each alkane fills one fifteenth of the volume; its boiling point sits
    // at the middle of its share.
    for (int i = 0; i < 15; ++i)
        ResultOf(m, "AddDistillationCurve Synth Alkanes " + tov::CFormat("%.6f", (i + 0.5) / 15.0 * 100.0) + " " +
                    tov::CFormat("%.4f", alkanes[static_cast<size_t>(i)].nbp));
    // Asserted, because the checks below have nothing to look at without cuts.
    ASSERT_EQ(ResultOf(m, "Cut Synth Alkanes"), "Cut assay Alkanes from oil Synth");
    EXPECT_EQ(ResultOf(m, "IsAssayCut Synth Alkanes"), "YES");

    const KYRAssay& assay = *m.oils[0]->assays[0];
    ASSERT_GT(assay.cuts.size(), 10u);
    double sum = 0.0;
    int compared = 0;
    for (size_t i = 0; i < assay.cuts.size(); ++i) {
        const KYROilCut& cut = *assay.cuts[i];
        sum += cut.xvolume;
        // Cuts must come in strictly rising order of boiling point; the first has no neighbour to
        // compare with.
        if (i > 0) {
            EXPECT_GT(cut.nbp, assay.cuts[i - 1]->nbp);
        }
        EXPECT_EQ(cut.name.rfind("Synth_Alkanes_ABP[", 0), 0u) << cut.name;
        // Cuts lighter than the first alkane or heavier than the last have no reference value.
        // They still count in the volume sum.
        if (cut.nbp < alkanes.front().nbp || cut.nbp > alkanes.back().nbp) continue;
        ++compared;
        const double mw = Between(alkanes, cut.nbp, &Alkane::mw);
        const double ld = Between(alkanes, cut.nbp, &Alkane::density);
        // The tolerance grows with the value: 8 % of a weight of 200 allows 16 either way. Density
        // is held tighter, at 3 %.
        EXPECT_NEAR(cut.mw, mw, 0.08 * mw) << cut.name << " nbp " << cut.nbp;
        EXPECT_NEAR(cut.ld60, ld, 0.03 * ld) << cut.name << " nbp " << cut.nbp;
    }
    // Without this, the comparisons above could pass because nearly every cut had been skipped.
    EXPECT_GT(compared, 10);
    EXPECT_NEAR(sum, 1.0, 1e-9);

    double fractions = 0.0;
    std::stringstream text(ResultOf(m, "GetPseudoFraction Synth Alkanes VOLUME"));
    for (std::string v; std::getline(text, v, ';');) fractions += tov::CAtof(v.c_str());
    // The fractions come back through text here, so the tolerance is wider than for the sum taken
    // from the cuts.
    EXPECT_NEAR(fractions, 1.0, 1e-6);
}

}  // namespace
