// A package that reaches a compound list by any road is the package built
// fresh with that list: added one by one, added after the buffer was made
// large, added in another order with extras that are deleted again and put
// in place by exchanges and moves, and an oil installed, dropped and
// installed again. Every pane of every interaction matrix with its source
// texts, and a two-phase flash, must agree bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "OilHostSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Twelve compounds, so that every road crosses the first growth of the
// matrices at the tenth.
const std::vector<std::string> kFinalList{"Methane",  "Ethane",         "Propane",  "n-Butane",
                                          "n-Pentane", "Carbon Dioxide", "Nitrogen", "Hydrogen Sulfide",
                                          "n-Hexane",  "n-Octane",       "n-Heptane", "Benzene"};
const std::vector<std::string> kExtras{"Water", "Toluene", "Propylene"};

struct Pane {
    std::vector<std::uint64_t> bits;  // values[i][j] as their bit patterns
    std::vector<std::string> texts;   // pane 0 only
};

struct Matrix {
    std::string name;
    std::vector<Pane> panes;
};

// What the comparison reads of a package.
struct Snapshot {
    std::vector<std::string> names;
    std::vector<Matrix> matrices;
    std::vector<std::uint64_t> flash;  // phase fractions, then y and x
};

std::vector<std::uint64_t> Bits(const std::vector<double>& values)
{
    std::vector<std::uint64_t> bits;
    for (double v : values) bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

long CompoundCount(long pkg)
{
    long count = -1, code = -1;
    TovGetSelectedCompoundCount(&pkg, &count, &code);
    EXPECT_EQ(code, 0) << Message();
    return count;
}

std::vector<std::string> CompoundNames(long pkg)
{
    const long n = CompoundCount(pkg), size = 64;
    std::vector<std::vector<char>> storage(static_cast<size_t>(n), std::vector<char>(size, '\0'));
    std::vector<char*> buffers;
    for (auto& b : storage) buffers.push_back(b.data());
    long count = -1, code = -1;
    TovSelectedCompoundNames(&pkg, buffers.data(), &n, &size, &count, &code);
    EXPECT_EQ(code, 0) << Message();
    return {buffers.begin(), buffers.begin() + std::min(count, n)};
}

// The matrix names: the second word of each "; "-separated description.
std::vector<std::string> MatrixNames(long pkg)
{
    std::vector<char> text(8192, '\0');
    const long size = static_cast<long>(text.size());
    long code = -1;
    TovGetInteractionParameterMatrixNames(&pkg, &size, text.data(), &code);
    EXPECT_EQ(code, 0) << Message();
    std::vector<std::string> names;
    for (const std::string& part : hosttest::SplitText(text.data())) {
        std::istringstream words(part);
        std::string property, matrix;
        if (words >> property >> matrix && std::find(names.begin(), names.end(), matrix) == names.end())
            names.push_back(matrix);
    }
    return names;
}

Matrix ReadMatrix(long pkg, const std::string& name)
{
    Matrix m{name, {}};
    long panes = -1, code = -1;
    TovGetNumberOfPanes(&pkg, name.c_str(), &panes, &code);
    EXPECT_EQ(code, 0) << Message();
    const long n = CompoundCount(pkg), textSize = 4096;
    if (panes < 1 || n < 1) return m;
    std::vector<double> cells(static_cast<size_t>(panes * n * n), -99.0);
    std::vector<double*> rows;
    std::vector<double**> paneRows;
    for (long r = 0; r < panes * n; ++r) rows.push_back(&cells[static_cast<size_t>(r * n)]);
    for (long k = 0; k < panes; ++k) paneRows.push_back(&rows[static_cast<size_t>(k * n)]);
    std::vector<std::vector<char>> textStorage(static_cast<size_t>(n * n), std::vector<char>(textSize, '\0'));
    std::vector<char*> textCells;
    std::vector<char**> textRows;
    for (auto& t : textStorage) textCells.push_back(t.data());
    for (long i = 0; i < n; ++i) textRows.push_back(&textCells[static_cast<size_t>(i * n)]);
    TovGetInteractionMatrixAll(&pkg, name.c_str(), paneRows.data(), textRows.data(), &n, &panes, &textSize, &code);
    EXPECT_EQ(code, 0) << Message();
    for (long k = 0; k < panes; ++k) {
        Pane pane;
        const auto begin = cells.begin() + k * n * n;
        pane.bits = Bits({begin, begin + n * n});
        if (k == 0)
            for (char* t : textCells) pane.texts.emplace_back(t);
        m.panes.push_back(std::move(pane));
    }
    return m;
}

// A PT flash of a feed with a share per compound that follows its name, at
// a state where the feed splits into vapour and liquid.
std::vector<std::uint64_t> Flash(long pkg, const std::vector<std::string>& names)
{
    const long n = static_cast<long>(names.size());
    std::vector<double> z;
    double sum = 0.0;
    for (const std::string& name : names) {
        z.push_back(1.0 + static_cast<double>(name.size() % 7));
        sum += z.back();
    }
    for (double& v : z) v /= sum;
    long feed = hosttest::Object(pkg, "Feed");
    long phases[2] = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid")};
    EXPECT_EQ(hosttest::Define(pkg, feed, 6, 2000.0, 300.0, z), 0) << Message();
    const long init = 0, kind = 0, liquids = 1, solid = 0, others = 0;
    std::vector<double> values(2, -1.0);
    long code = -1;
    TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases, values.data(), &code);
    EXPECT_GE(code, 0) << Message();
    for (long phase : phases) {
        const std::vector<double> x = hosttest::Array(pkg, phase, hosttest::kComposition, n, &code);
        EXPECT_GE(code, 0) << Message();
        values.insert(values.end(), x.begin(), x.end());
    }
    for (long obj : {feed, phases[0], phases[1]}) TovUnregisterObject(&pkg, &obj, &code);
    return Bits(values);
}

Snapshot TakeSnapshot(long pkg)
{
    Snapshot s;
    s.names = CompoundNames(pkg);
    for (const std::string& name : MatrixNames(pkg)) s.matrices.push_back(ReadMatrix(pkg, name));
    s.flash = Flash(pkg, s.names);
    return s;
}

// withTexts false: the package names a pair's two cells by which compound
// stood first when the pair was filled, so only the values must agree.
void ExpectSame(const Snapshot& fresh, const Snapshot& other, const char* road, bool withTexts = true)
{
    SCOPED_TRACE(road);
    ASSERT_EQ(other.names, fresh.names);
    ASSERT_EQ(other.matrices.size(), fresh.matrices.size());
    EXPECT_FALSE(fresh.matrices.empty());
    for (size_t m = 0; m < fresh.matrices.size(); ++m) {
        const Matrix& a = fresh.matrices[m];
        const Matrix& b = other.matrices[m];
        ASSERT_EQ(b.name, a.name);
        ASSERT_EQ(b.panes.size(), a.panes.size()) << a.name;
        for (size_t k = 0; k < a.panes.size(); ++k) {
            EXPECT_EQ(b.panes[k].bits, a.panes[k].bits) << a.name << " pane " << k;
            if (withTexts) {
                EXPECT_EQ(b.panes[k].texts, a.panes[k].texts) << a.name << " pane " << k;
            }
        }
    }
    EXPECT_EQ(other.flash, fresh.flash);
}

class CompoundRoadsHost : public hosttest::OilSession {
protected:
    long NewPackage()
    {
        long handle = -1, code = -1;
        TovAddPkgFromName(package_.c_str(), &handle, &code);
        EXPECT_EQ(code, 0) << package_ << ": " << Message();
        return handle;
    }

    static void Add(long handle, const std::string& name)
    {
        long code = -1;
        TovAddCompound(&handle, name.c_str(), &code);
        ASSERT_EQ(code, 0) << name << ": " << Message();
    }

    long Fresh(const std::vector<std::string>& names)
    {
        const long handle = NewPackage();
        for (const std::string& name : names) Add(handle, name);
        return handle;
    }

    void ExpectEveryRoadGivesTheFreshPackage();

    std::string package_ = "Peng-Robinson";
};

// The cubic families that fill missing pairs with their own defaults,
// Lee-Kesler-Plocker, and UNIFAC with its Henry-constant pairs.
TEST_F(CompoundRoadsHost, EveryRoadToACompoundListGivesTheFreshPackage)
{
    for (const char* package : {"Peng-Robinson", "SRK", "APRD", "APRNGL", "LKP", "UNIFAC/Ideal/Chemical",
                                "NRTL/Ideal/Chemical", "UNIQUAC/Ideal/Chemical", "Wilson/Ideal/Chemical"}) {
        SCOPED_TRACE(package);
        package_ = package;
        ExpectEveryRoadGivesTheFreshPackage();
    }
}

void CompoundRoadsHost::ExpectEveryRoadGivesTheFreshPackage()
{
    const long freshPackage = Fresh(kFinalList);
    ASSERT_GE(freshPackage, 0);
    const Snapshot fresh = TakeSnapshot(freshPackage);
    ASSERT_EQ(fresh.names, kFinalList);

    // A large buffer first, as a host that knows its count does.
    const long reserved = NewPackage();
    long code = -1;
    const long buffer = 300;
    TovLetCompoundBufferSize(&reserved, &buffer, &code);
    ASSERT_EQ(code, 0) << Message();
    for (const std::string& name : kFinalList) Add(reserved, name);
    ExpectSame(fresh, TakeSnapshot(reserved), "buffer made large first");

    // Backwards with extras between, which then go; exchanges and moves put
    // the rest in order. `list` follows every change the package makes.
    const long edited = NewPackage();
    std::vector<std::string> list;
    for (size_t k = kFinalList.size(); k-- > 0;) {
        Add(edited, kFinalList[k]);
        list.push_back(kFinalList[k]);
        if (k % 4 == 0) {
            Add(edited, kExtras[k / 4 % kExtras.size()]);
            list.push_back(kExtras[k / 4 % kExtras.size()]);
        }
    }
    const auto at = [&](const std::string& name) {
        return static_cast<long>(std::find(list.begin(), list.end(), name) - list.begin());
    };
    for (const std::string& extra : kExtras) {
        long index = at(extra);
        if (index == static_cast<long>(list.size())) continue;
        TovDeleteCompound(&edited, &index, &code);
        ASSERT_EQ(code, 0) << Message();
        list.erase(list.begin() + index);
    }
    // A move up ends one short of its target, a move down on it.
    const auto move = [&](long from, long to) {
        TovMoveCompound(&edited, &from, &to, &code);
        ASSERT_EQ(code, 0) << Message();
        const std::string moving = list[static_cast<size_t>(from)];
        list.erase(list.begin() + from);
        list.insert(list.begin() + (from < to ? to - 1 : to), moving);
    };
    move(static_cast<long>(list.size()) - 1, 0);
    move(0, 5);
    move(2, static_cast<long>(list.size()) - 1);
    for (long i = 0; i < static_cast<long>(kFinalList.size()); ++i) {
        long j = at(kFinalList[static_cast<size_t>(i)]);
        if (j == i) continue;
        TovExchangeCompound(&edited, &i, &j, &code);
        ASSERT_EQ(code, 0) << Message();
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
    ASSERT_EQ(CompoundNames(edited), kFinalList);
    // Lee-Kesler-Plocker gives a hydrocarbon pair's first cell its own text.
    ExpectSame(fresh, TakeSnapshot(edited), "reordered with extras deleted", package_ != "LKP");
    for (const long handle : {freshPackage, reserved, edited}) TovDeletePkg(&handle, &code);
}

TEST_F(CompoundRoadsHost, AnOilInstalledAgainGivesTheFreshInstall)
{
    // The session's package gets n-butane as fourth light compound and two
    // assays of 12 cuts each.
    Add(pkg, "n-Butane");
    for (const char* assay : {"A1", "A2"})
        CutAssay("Crude1", assay, {"SLICESTYLE FIXEDCUTS", "NUMBEROFCUTS 12"});
    Send("InstallOil Crude1 A1");
    Send("InstallOil Crude1 A2");
    const Snapshot fresh = TakeSnapshot(pkg);
    ASSERT_EQ(fresh.names.size(), 4u + 24u);

    // Dropped and installed again, the first assay comes back behind the
    // second; in the first order once both are installed anew.
    Send("DeletePseudos Crude1 A1");
    Send("InstallOil Crude1 A1");
    Send("DeletePseudos Crude1 A1");
    Send("DeletePseudos Crude1 A2");
    Send("InstallOil Crude1 A1");
    Send("InstallOil Crude1 A2");
    ExpectSame(fresh, TakeSnapshot(pkg), "installed again");
}

}  // namespace
